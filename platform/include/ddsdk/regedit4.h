// The registry export format (REGEDIT4) as this platform keeps the machine's
// registry of device modules: the one grammar that the modules writing the
// file and the hosts reading it share, so that a file one of them refuses
// the other refuses too (and a refused file is never changed).
//
//   file     := "" | "REGEDIT4" EOL { line EOL } [ line ]
//   EOL      := "\r\n" | "\n"            (a CR anywhere else is refused)
//   line     := blank | comment | key | value
//   blank    := { " " | "\t" }
//   comment  := ";" { any }             (no continuation)
//   key      := "[" path "]"            (path: components joined by "\",
//                                        none empty; "[-...]" is refused)
//   value    := ( "@" | quoted ) "=" data        (only after a key)
//   data     := quoted | "dword:" 8 hex digits | hex
//   hex      := ( "hex:" | "hex(" 1-8 hex digits "):" ) bytes, where a line
//               ending in "\" continues on the next one (its leading blanks
//               skipped); bytes are two hex digits each, comma-separated
//   quoted   := '"' { char | "\\" | "\"" } '"'   (no control characters)
// NUL bytes are refused anywhere, and so is a file larger than kMaxFileBytes.
// Header-only: a module and a host each
// compile it with nothing but the standard library.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ddsdk::regedit4 {

struct Value {
  enum class Type { Text, Dword, Hex };
  std::string name;  // "" for the default value "@"
  Type type = Type::Text;
  std::string text;      // Text (and hex(1) ending in a zero): without the zero
  uint32_t dword = 0;    // Dword
  std::string bytes;     // Hex: the bytes
  uint32_t hexKind = 3;  // Hex: "hex:" is 3 (binary), "hex(N):" is N
};

// One logical line: its physical lines with their line ends, byte for byte.
struct Element {
  enum class Kind { Header, Blank, Comment, Key, Value };
  Kind kind = Kind::Blank;
  std::string bytes;
  std::string path;  // Key
  Value value;       // Value
};

struct Document {
  std::vector<Element> elements;
  std::string lineEnd = "\r\n";  // the header's line end
};

struct Error {
  size_t line = 0;    // 1-based
  size_t column = 0;  // 1-based
  std::string what;
};

namespace detail {

inline bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline unsigned hexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// Reads a quoted text at `pos` (at its opening quote); leaves `pos` after
// the closing quote. Sets `column` (0-based) of a fault.
inline std::optional<std::string> unquote(const std::string& text, size_t& pos, size_t& column) {
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '"') {
      ++pos;
      return out;
    }
    if (c < 0x20 || c == 0x7f) {
      column = pos;
      return std::nullopt;
    }
    if (c == '\\') {
      if (pos + 1 >= text.size() || (text[pos + 1] != '\\' && text[pos + 1] != '"')) {
        column = pos;
        return std::nullopt;
      }
      ++pos;
    }
    out += text[pos];
  }
  column = text.size();
  return std::nullopt;
}

inline bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

inline bool validKeyPath(const std::string& path) {
  if (path.empty() || path[0] == '-' || path.front() == '\\' || path.back() == '\\') return false;
  if (path.find("\\\\") != std::string::npos) return false;
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace detail

// The most a registry file may hold: some two thousand device modules'
// keys. A bigger file is refused whole, by the modules and the hosts alike.
constexpr size_t kMaxFileBytes = size_t{1} << 20;  // 1 MiB

// Hands each element of the bytes to `onElement` in file order (the element
// is only valid during the call) and returns true; false (and where and why
// in `error`) when the bytes are no registry export of this grammar, after
// the elements before the fault. One pass over the bytes, nothing kept per
// line: any number of lines costs no more than reading them.
template <class OnElement>
bool parseEach(const std::string& bytes, Error* error, OnElement&& onElement) {
  using detail::isHex;
  const auto fail = [&](size_t line, size_t column, const char* what) {
    if (error != nullptr) *error = Error{line, column + 1, what};
    return false;
  };
  if (bytes.size() > kMaxFileBytes) return fail(1, 0, "the file is larger than 1 MiB");
  // The physical line at `begin`: its content without the line end, and the
  // offset of the next one. Refuses a stray CR and a NUL byte.
  size_t begin = 0;
  size_t lineNumber = 0;
  std::string text;
  const char* fault = nullptr;
  size_t faultColumn = 0;
  const auto nextLine = [&](size_t& lineBegin) -> bool {
    lineBegin = begin;
    size_t end = bytes.find('\n', begin);
    end = end == std::string::npos ? bytes.size() : end + 1;
    size_t contentEnd = end;
    if (contentEnd > begin && bytes[contentEnd - 1] == '\n') {
      --contentEnd;
      if (contentEnd > begin && bytes[contentEnd - 1] == '\r') --contentEnd;
    }
    text.assign(bytes, begin, contentEnd - begin);
    begin = end;
    ++lineNumber;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\0') {
        fault = text[i] == '\r' ? "a carriage return that ends no line" : "a NUL byte";
        faultColumn = i;
        return false;
      }
    }
    return true;
  };
  if (bytes.empty()) return true;
  Element element;
  size_t lineBegin = 0;
  if (!nextLine(lineBegin)) return fail(lineNumber, faultColumn, fault);
  if (text != "REGEDIT4") return fail(1, 0, "the first line is not REGEDIT4");
  element.kind = Element::Kind::Header;
  element.bytes.assign(bytes, 0, begin);
  onElement(static_cast<const Element&>(element));

  bool inKey = false;
  while (begin < bytes.size()) {
    if (!nextLine(lineBegin)) return fail(lineNumber, faultColumn, fault);
    const size_t at = lineNumber;
    element.bytes.assign(bytes, lineBegin, begin - lineBegin);
    element.path.clear();
    element.value = Value{};
    if (detail::isBlank(text)) {
      element.kind = Element::Kind::Blank;
    } else if (text[0] == ';') {
      element.kind = Element::Kind::Comment;
    } else if (text[0] == '[') {
      if (text.back() != ']') return fail(at, text.size() - 1, "a key line must end in ]");
      element.kind = Element::Kind::Key;
      element.path = text.substr(1, text.size() - 2);
      if (!detail::validKeyPath(element.path)) return fail(at, 1, "no valid key path");
      inKey = true;
    } else if (text[0] == '"' || text[0] == '@') {
      if (!inKey) return fail(at, 0, "a value before the first key");
      element.kind = Element::Kind::Value;
      Value& value = element.value;
      size_t pos = 0;
      size_t column = 0;
      if (text[0] == '@') {
        pos = 1;
      } else {
        const auto name = detail::unquote(text, pos, column);
        if (!name) return fail(at, column, "a value name that is no quoted text");
        value.name = *name;
      }
      if (pos >= text.size() || text[pos] != '=') return fail(at, pos, "= expected");
      ++pos;
      if (pos < text.size() && text[pos] == '"') {
        const auto data = detail::unquote(text, pos, column);
        if (!data) return fail(at, column, "a text that is no quoted text");
        if (pos != text.size()) return fail(at, pos, "something after the closing quote");
        value.type = Value::Type::Text;
        value.text = *data;
      } else if (text.compare(pos, 6, "dword:") == 0) {
        const std::string digits = text.substr(pos + 6);
        if (digits.size() != 8 || !std::all_of(digits.begin(), digits.end(), isHex)) {
          return fail(at, pos + 6, "dword: takes eight hex digits");
        }
        value.type = Value::Type::Dword;
        for (char c : digits) value.dword = value.dword * 16 + detail::hexValue(c);
      } else if (text.compare(pos, 3, "hex") == 0) {
        pos += 3;
        value.type = Value::Type::Hex;
        if (pos < text.size() && text[pos] == '(') {
          const size_t close = text.find(')', pos);
          const size_t count = close == std::string::npos ? 0 : close - pos - 1;
          if (count == 0 || count > 8 ||
              !std::all_of(text.begin() + static_cast<long>(pos) + 1,
                           text.begin() + static_cast<long>(close), isHex)) {
            return fail(at, pos, "hex( takes one to eight hex digits and )");
          }
          value.hexKind = 0;
          for (size_t k = pos + 1; k < close; ++k) {
            value.hexKind = value.hexKind * 16 + detail::hexValue(text[k]);
          }
          pos = close + 1;
        }
        if (pos >= text.size() || text[pos] != ':') return fail(at, pos, ": expected");
        ++pos;
        // The byte list, continued over lines ending in a backslash.
        std::string list = text.substr(pos);
        while (!list.empty() && list.back() == '\\') {
          list.pop_back();
          if (begin >= bytes.size()) return fail(lineNumber, 0, "a continued line at the end");
          if (!nextLine(lineBegin)) return fail(lineNumber, faultColumn, fault);
          element.bytes.append(bytes, lineBegin, begin - lineBegin);
          list.append(text, std::min(text.size(), text.find_first_not_of(" \t")));
        }
        for (size_t k = 0; k < list.size();) {
          if (k + 2 > list.size() || !isHex(list[k]) || !isHex(list[k + 1]) ||
              (k + 2 < list.size() && list[k + 2] != ',') || (k + 3 == list.size())) {
            return fail(at, pos, "hex bytes are two hex digits each, comma-separated");
          }
          value.bytes +=
              static_cast<char>(detail::hexValue(list[k]) * 16 + detail::hexValue(list[k + 1]));
          k += 3;
        }
        if (value.hexKind == 1 && !value.bytes.empty() && value.bytes.back() == '\0' &&
            value.bytes.find('\0') == value.bytes.size() - 1) {
          value.type = Value::Type::Text;
          value.text = value.bytes.substr(0, value.bytes.size() - 1);
        }
      } else {
        return fail(at, pos, "the data is no text, dword: or hex");
      }
    } else {
      return fail(at, 0, "no key, value, comment or blank line");
    }
    onElement(static_cast<const Element&>(element));
  }
  return true;
}

// The document, or nothing (and where and why in `error`) when the bytes
// are no registry export of this grammar.
inline std::optional<Document> parse(const std::string& bytes, Error* error = nullptr) {
  Document document;
  const bool parsed = parseEach(bytes, error, [&document](const Element& element) {
    if (element.kind == Element::Kind::Header) {
      const std::string& first = element.bytes;
      document.lineEnd = first.size() >= 2 && first[first.size() - 2] == '\r' ? "\r\n" : "\n";
    }
    document.elements.push_back(element);
  });
  if (!parsed) return std::nullopt;
  return document;
}

}  // namespace ddsdk::regedit4
