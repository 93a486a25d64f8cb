// A JSON writer that streams straight into a string in exactly the form of
// nlohmann::json::dump(2): two-space indentation, "key": value, empty
// containers as {} and [], the same escapes and number forms. Used where the
// output is large (dump --json), so that no tree is built first. Keys are
// written in the order given: callers give them sorted, as nlohmann's
// objects keep them.
//
// The bytes gather in a small buffer of the writer's own and go over to the
// string a chunk at a time: one append per chunk instead of several per
// token. They are in the string once the outermost container is closed,
// after flush(), and when the writer ends.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ddlib/variant.h"

namespace host {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter() { flush(); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name);

  // A Windows-1252 text, written as its UTF-8 form.
  void text(std::string_view cp1252);
  // A text already in UTF-8: its bytes from 0x80 on stand for themselves.
  void utf8Text(std::string_view utf8);
  void integer(long long value);
  void unsignedInteger(unsigned long long value);
  void boolean(bool value);
  void real(double value);
  void null();
  // An already formatted value (nlohmann's dump(2) of a nested value, which
  // is re-indented to this depth).
  void formatted(std::string_view json);

  // Moves the buffered bytes to the string.
  void flush() {
    out_.append(buffer_, static_cast<size_t>(next_ - buffer_));
    next_ = buffer_;
  }

 private:
  // Small enough that each chunk is copied with vector moves, not rep movs.
  static constexpr size_t kBufferSize = 2048;

  // Room for `count` more bytes in the buffer; count <= kBufferSize.
  char* room(size_t count) {
    if (static_cast<size_t>(buffer_ + kBufferSize - next_) < count) flush();
    return next_;
  }
  void put(std::string_view bytes);
  template <bool kFromCp1252>
  void quoted(std::string_view bytes);
  void open(char bracket);
  void close(char bracket);
  char* lead(size_t extra);
  void newLine(size_t depth);

  std::string& out_;
  std::vector<char> hasItems_;  // one per open container: whether it has an element yet
  bool afterKey_ = false;
  char* next_ = buffer_;
  char buffer_[kBufferSize];
};

// A value in its one-key form, as variantJson (json_output.h) gives it:
// {"int": 5}, {"string": "x"}, {"double": "NaN"}, ...; null for an empty one.
void writeVariant(JsonWriter& out, const CDDCommonVariant& value);

}  // namespace host
