// A JSON writer that streams straight into a string in exactly the form of
// nlohmann::json::dump(2): two-space indentation, "key": value, empty
// containers as {} and [], the same escapes and number forms. Used where the
// output is large (dump --json), so that no tree is built first. Keys are
// written in the order given: callers give them sorted, as nlohmann's
// objects keep them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name);

  // A Windows-1252 text, written as its UTF-8 form.
  void text(std::string_view cp1252);
  void integer(long long value);
  void unsignedInteger(unsigned long long value);
  void boolean(bool value);
  void real(double value);
  void null();
  // An already formatted value (nlohmann's dump(2) of a nested value, which
  // is re-indented to this depth).
  void formatted(std::string_view json);

 private:
  void open(char bracket);
  void close(char bracket);
  void separate();
  void indent(size_t depth);

  std::string& out_;
  std::vector<bool> hasItems_;  // one per open container
  bool afterKey_ = false;
};

}  // namespace host
