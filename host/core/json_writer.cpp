#include "host/core/json_writer.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "host/core/text.h"

namespace host {

void JsonWriter::indent(size_t depth) {
  out_.append(2 * depth, ' ');
}

// What comes before a value or key: nothing after a key, else the comma of
// the previous element and the new line of this one.
void JsonWriter::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasItems_.empty()) return;
  out_ += hasItems_.back() ? ",\n" : "\n";
  hasItems_.back() = true;
  indent(hasItems_.size());
}

void JsonWriter::open(char bracket) {
  separate();
  out_ += bracket;
  hasItems_.push_back(false);
}

void JsonWriter::close(char bracket) {
  const bool had = hasItems_.back();
  hasItems_.pop_back();
  if (had) {
    out_ += '\n';
    indent(hasItems_.size());
  }
  out_ += bracket;
}

void JsonWriter::key(std::string_view name) {
  separate();
  out_ += '"';
  out_ += name;
  out_ += "\": ";
  afterKey_ = true;
}

void JsonWriter::text(std::string_view cp1252) {
  separate();
  out_ += '"';
  size_t plain = 0;  // start of the run of bytes that need nothing
  for (size_t i = 0; i < cp1252.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp1252[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') continue;
    out_.append(cp1252.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\r':
        out_ += "\\r";
        break;
      default:
        if (c < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 0xF];
        } else {
          appendCp1252AsUtf8(out_, std::string_view(cp1252.data() + i, 1));
        }
    }
  }
  out_.append(cp1252.data() + plain, cp1252.size() - plain);
  out_ += '"';
}

void JsonWriter::integer(long long value) {
  separate();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}

void JsonWriter::unsignedInteger(unsigned long long value) {
  separate();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}

void JsonWriter::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
}

void JsonWriter::real(double value) {
  separate();
  out_ += nlohmann::json(value).dump();  // nlohmann's own shortest form
}

void JsonWriter::null() {
  separate();
  out_ += "null";
}

void JsonWriter::formatted(std::string_view json) {
  separate();
  const size_t depth = hasItems_.size();
  for (char c : json) {
    out_ += c;
    if (c == '\n') indent(depth);  // strings hold no raw new lines
  }
}

}  // namespace host
