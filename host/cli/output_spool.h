// A command's output too large to hold in memory (a plant's whole history):
// written to an anonymous temporary file as it is made and printed after the
// command succeeds, so the output stays all-or-nothing at a bounded size.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace host {

class OutputSpool {
 public:
  OutputSpool();  // std::runtime_error when no temporary file can be made
  ~OutputSpool();
  OutputSpool(const OutputSpool&) = delete;
  OutputSpool& operator=(const OutputSpool&) = delete;

  std::ostream& stream() { return stream_; }
  // Hands the spooled text back a line at a time (with its line break); false
  // when the file cannot be read back.
  bool replay(const std::function<bool(const std::string&)>& onLine);

 private:
  class Buffer final : public std::streambuf {
   public:
    explicit Buffer(std::FILE* file) : file_(file) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

   private:
    std::FILE* file_;
  };

  std::FILE* file_;
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace host
