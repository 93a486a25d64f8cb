#include "host/core/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "host/core/json_output.h"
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
// Up to this depth the new line and indentation are copied as one block of
// fixed size (no call to memcpy); deeper ones are measured out.
constexpr size_t kIndentBlock = 32;
constexpr size_t kBlockDepth = (kIndentBlock - 1) / 2;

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
// Texts go over in pieces of this many bytes at most, each with room for
// its longest form in the buffer.
constexpr size_t kTextPiece = 160;

// Bytes that stand for themselves in a JSON string: printable ASCII.
bool plain(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

// Whether any of the eight bytes of `word` is not plain. Eight bytes are
// tested at once; the device's texts are mostly plain ASCII.
bool anySpecial(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighs = 0x8080808080808080;
  const auto hasZero = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  const uint64_t below20 = (word - 0x20 * kOnes) & ~word;
  return ((below20 | word) & kHighs) != 0 || hasZero(word ^ ('"' * kOnes)) != 0 ||
         hasZero(word ^ ('\\' * kOnes)) != 0;
}

// One byte of a text in its JSON form at `at`; returns the end. A byte from
// 0x80 on is a Windows-1252 character, or part of a UTF-8 one that stands
// for itself.
template <bool kFromCp1252>
char* convert(unsigned char c, char* at) {
  if (plain(c) || (!kFromCp1252 && c >= 0x80)) {
    *at = static_cast<char>(c);
    return at + 1;
  }
  if (const std::string_view escape = escapeOf(c); !escape.empty()) {
    std::memcpy(at, escape.data(), escape.size());
    return at + escape.size();
  }
  return cp1252ByteAsUtf8(c, at);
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

// What comes before a value or key: nothing after a key, else the comma of
// the previous element and the new line of this one. Returns where the
// value goes, with room for `extra` bytes of it (at most kBufferSize / 2).
char* JsonWriter::lead(size_t extra) {
  if (afterKey_) {
    afterKey_ = false;
    return room(extra);
  }
  const size_t depth = hasItems_.size();
  if (depth == 0) return room(extra);
  if (depth > kBlockDepth) {
    if (hasItems_.back()) put(",");
    hasItems_.back() = true;
    newLine(depth);
    return room(extra);
  }
  char* at = room(1 + kIndentBlock + extra);
  if (hasItems_.back()) *at++ = ',';
  hasItems_.back() = true;
  std::memcpy(at, kNewLineIndent.data(), kIndentBlock);
  return at + 1 + 2 * depth;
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

void JsonWriter::open(char bracket) {
  char* at = lead(1);
  *at = bracket;
  next_ = at + 1;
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
  if (name.size() + 4 > kBufferSize / 2) {
    next_ = lead(1);
    put("\"");
    put(name);
    put("\": ");
  } else {
    char* at = lead(name.size() + 4);
    *at++ = '"';
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    std::memcpy(at, "\": ", 3);
    next_ = at + 3;
  }
  afterKey_ = true;
}

void JsonWriter::text(std::string_view cp1252) {
  quoted<true>(cp1252);
}

void JsonWriter::utf8Text(std::string_view utf8) {
  quoted<false>(utf8);
}

template <bool kFromCp1252>
void JsonWriter::quoted(std::string_view bytes) {
  char* at = lead(1);
  *at++ = '"';
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p != end) {
    // A piece at a time, with room for its longest form.
    next_ = at;
    const char* const pieceEnd = p + std::min<ptrdiff_t>(end - p, kTextPiece);
    at = room(kLongestByte * static_cast<size_t>(pieceEnd - p));
    while (p != pieceEnd) {
      for (uint64_t word; pieceEnd - p >= 8; p += 8, at += 8) {
        std::memcpy(&word, p, 8);
        if (anySpecial(word)) break;
        std::memcpy(at, &word, 8);
      }
      // The eight bytes with one that needs converting, or the last few.
      for (const char* stop = p + std::min<ptrdiff_t>(pieceEnd - p, 8); p != stop; ++p) {
        at = convert<kFromCp1252>(static_cast<unsigned char>(*p), at);
      }
    }
  }
  next_ = at;
  *room(1) = '"';
  ++next_;
}

void JsonWriter::integer(long long value) {
  char* at = lead(24);
  next_ = std::to_chars(at, at + 24, value).ptr;
}

void JsonWriter::unsignedInteger(unsigned long long value) {
  char* at = lead(24);
  next_ = std::to_chars(at, at + 24, value).ptr;
}

void JsonWriter::boolean(bool value) {
  char* at = lead(5);
  std::memcpy(at, value ? "true " : "false", 5);
  next_ = at + (value ? 4 : 5);
}

void JsonWriter::real(double value) {
  next_ = lead(0);
  put(nlohmann::json(value).dump());  // nlohmann's own shortest form
}

void JsonWriter::null() {
  char* at = lead(4);
  std::memcpy(at, "null", 4);
  next_ = at + 4;
}

void JsonWriter::formatted(std::string_view json) {
  next_ = lead(0);
  const size_t depth = hasItems_.size();
  size_t line = 0;
  for (size_t i = 0; i <= json.size(); ++i) {
    if (i < json.size() && json[i] != '\n') continue;  // strings hold no raw new lines
    put(json.substr(line, i - line));
    if (i < json.size()) newLine(depth);
    line = i + 1;
  }
}

void writeVariant(JsonWriter& out, const CDDCommonVariant& value) {
  const auto type = value.getType();
  if (type != CDDCommonVariant::Bool && type != CDDCommonVariant::Int &&
      type != CDDCommonVariant::Long && type != CDDCommonVariant::Double &&
      type != CDDCommonVariant::String) {
    out.null();
    return;
  }
  out.beginObject();
  switch (type) {
    case CDDCommonVariant::Bool:
      out.key("bool");
      out.boolean(value.getBool());
      break;
    case CDDCommonVariant::Int:
      out.key("int");
      out.integer(value.getInt());
      break;
    case CDDCommonVariant::Long:
      out.key("long");
      out.integer(value.getLong());
      break;
    case CDDCommonVariant::Double:
      out.key("double");
      if (const char* name = nonFiniteName(value.getDouble())) {
        out.text(name);
      } else {
        out.real(value.getDouble());
      }
      break;
    default:
      out.key("string");
      out.text(value.getString().bytes());
      break;
  }
  out.endObject();
}

}  // namespace host
