#include "host/core/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

#include "host/core/text.h"

namespace host {

namespace {

// A new line and the indentation of up to kIndentDepth levels, in one piece.
constexpr size_t kIndentDepth = 64;
constexpr auto kNewLineIndent = [] {
  std::array<char, 1 + 2 * kIndentDepth> line{};
  line.fill(' ');
  line[0] = '\n';
  return line;
}();

// "\u00XX" for each byte below 0x20, as nlohmann writes those without a
// short escape.
constexpr auto kControlEscapes = [] {
  constexpr char kHex[] = "0123456789abcdef";
  std::array<std::array<char, 6>, 32> escapes{};
  for (size_t c = 0; c < escapes.size(); ++c) {
    escapes[c] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
  }
  return escapes;
}();

// The escape nlohmann writes for a byte below 0x20, '"' and '\\'; "" for a
// byte that stands for itself.
std::string_view escapeOf(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default:
      break;
  }
  if (c >= 0x20) return {};
  return {kControlEscapes[c].data(), 6};
}

// The longest form of one Windows-1252 byte: "\u00XX".
constexpr size_t kLongestByte = 6;

// Bytes that stand for themselves in a JSON string: printable ASCII.
bool plain(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

}  // namespace

void JsonWriter::put(std::string_view bytes) {
  if (bytes.size() > kBufferSize / 2) {
    flush();
    out_.append(bytes);
    return;
  }
  char* at = room(bytes.size());
  std::memcpy(at, bytes.data(), bytes.size());
  next_ = at + bytes.size();
}

void JsonWriter::newLine(size_t depth) {
  const std::string_view indent(kNewLineIndent.data(), kNewLineIndent.size());
  if (depth <= kIndentDepth) {
    put(indent.substr(0, 1 + 2 * depth));
    return;
  }
  put("\n");  // deeper than any item: the blanks in pieces
  for (size_t step = 0; depth > 0; depth -= step) {
    step = std::min(depth, kIndentDepth);
    put(indent.substr(1, 2 * step));
  }
}

// What comes before a value or key: nothing after a key, else the comma of
// the previous element and the new line of this one.
void JsonWriter::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasItems_.empty()) return;
  if (hasItems_.back()) put(",");
  hasItems_.back() = true;
  newLine(hasItems_.size());
}

void JsonWriter::open(char bracket) {
  separate();
  *room(1) = bracket;
  ++next_;
  hasItems_.push_back(false);
}

void JsonWriter::close(char bracket) {
  const bool had = hasItems_.back();
  hasItems_.pop_back();
  if (had) newLine(hasItems_.size());
  *room(1) = bracket;
  ++next_;
  if (hasItems_.empty()) flush();  // the document is complete
}

void JsonWriter::key(std::string_view name) {
  separate();
  if (name.size() + 4 > kBufferSize) {
    put("\"");
    put(name);
    put("\": ");
  } else {
    char* at = room(name.size() + 4);
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    std::memcpy(at, "\": ", 3);
    next_ = at + 3;
  }
  afterKey_ = true;
}

void JsonWriter::text(std::string_view cp1252) {
  separate();
  if (kLongestByte * cp1252.size() + 2 > kBufferSize) {
    textInPieces(cp1252);
    return;
  }
  char* at = room(kLongestByte * cp1252.size() + 2);
  *at++ = '"';
  const char* const end = cp1252.data() + cp1252.size();
  for (const char* p = cp1252.data(); p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (plain(c)) {
      *at++ = static_cast<char>(c);
    } else if (const std::string_view escape = escapeOf(c); !escape.empty()) {
      std::memcpy(at, escape.data(), escape.size());
      at += escape.size();
    } else {
      at = cp1252ByteAsUtf8(c, at);
    }
  }
  *at++ = '"';
  next_ = at;
}

// A text too long for the buffer in one go: a run of plain bytes at a time.
void JsonWriter::textInPieces(std::string_view cp1252) {
  put("\"");
  size_t i = 0;
  while (i < cp1252.size()) {
    size_t run = i;
    while (run < cp1252.size() && plain(static_cast<unsigned char>(cp1252[run]))) ++run;
    put(cp1252.substr(i, run - i));
    if (run == cp1252.size()) break;
    const auto c = static_cast<unsigned char>(cp1252[run]);
    if (const std::string_view escape = escapeOf(c); !escape.empty()) {
      put(escape);
    } else {
      next_ = cp1252ByteAsUtf8(c, room(kLongestByte));
    }
    i = run + 1;
  }
  put("\"");
}

void JsonWriter::integer(long long value) {
  separate();
  char* at = room(24);
  next_ = std::to_chars(at, at + 24, value).ptr;
}

void JsonWriter::unsignedInteger(unsigned long long value) {
  separate();
  char* at = room(24);
  next_ = std::to_chars(at, at + 24, value).ptr;
}

void JsonWriter::boolean(bool value) {
  separate();
  put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::real(double value) {
  separate();
  put(nlohmann::json(value).dump());  // nlohmann's own shortest form
}

void JsonWriter::null() {
  separate();
  put("null");
}

void JsonWriter::formatted(std::string_view json) {
  separate();
  const size_t depth = hasItems_.size();
  size_t line = 0;
  for (size_t i = 0; i <= json.size(); ++i) {
    if (i < json.size() && json[i] != '\n') continue;  // strings hold no raw new lines
    put(json.substr(line, i - line));
    if (i < json.size()) newLine(depth);
    line = i + 1;
  }
}

}  // namespace host
