/*
 * Sends output to a std::tmpfile through an unbuffered streambuf: overflow writes single
 * characters and xsputn whole blocks straight to the FILE. replay flushes the file, rewinds it and
 * reads it back line by line.
 */
#include "host/cli/output_spool.h"

#include <stdexcept>

namespace host {

OutputSpool::OutputSpool() : file_(std::tmpfile()), buffer_(file_), stream_(&buffer_) {
  if (file_ == nullptr) throw std::runtime_error("cannot make a temporary file for the output");
}

OutputSpool::~OutputSpool() {
  std::fclose(file_);
}

OutputSpool::Buffer::int_type OutputSpool::Buffer::overflow(int_type c) {
  // An eof handed to overflow only asks for a flush with nothing to write; not_eof reports
  // success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
}

std::streamsize OutputSpool::Buffer::xsputn(const char* text, std::streamsize count) {
  return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(count), file_));
}

bool OutputSpool::replay(const std::function<bool(const std::string&)>& onLine) {
  if (!stream_ || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  std::string line;
  char chunk[8192];
  while (std::fgets(chunk, sizeof chunk, file_) != nullptr) {
    line += chunk;
    // A line longer than the 8191 bytes one fgets fills is joined from several chunks before it is
    // handed on.
    if (line.back() != '\n') continue;
    // A callback returning false ends the replay without counting as a read failure.
    if (!onLine(line)) return true;
    line.clear();
  }
  // A last line with no line break is still handed out.
  if (!line.empty()) onLine(line);
  return std::ferror(file_) == 0;
}

}  // namespace host
