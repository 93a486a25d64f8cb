#include "host/core/value_store.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "ddlib/enums.h"

namespace host {

std::optional<CDDCommonVariant> ValueStore::get(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

CDDCommonVariant zeroOfType(int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return CDDCommonVariant(0.0);
    case DDTYPE_ASCII:
      return CDDCommonVariant("");
    default:
      return CDDCommonVariant(0);
  }
}

namespace {

// 64 bits wide on every platform (long has only 32 on Windows), so that the
// range check below sees the number as written.
long long parseInteger(const std::string& text) {
  if (text.empty()) throw std::invalid_argument("empty number");
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0') {
    throw std::invalid_argument("'" + text + "' is not an integer");
  }
  return value;
}

double parseReal(const std::string& text) {
  if (text.empty()) throw std::invalid_argument("empty number");
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end == nullptr || *end != '\0' || !std::isfinite(value)) {
    throw std::invalid_argument("'" + text + "' is not a number");
  }
  return value;
}

}  // namespace

std::string utf8ToCp1252(const std::string& text) {
  static const char32_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    int length = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      length = 4;
    } else {
      throw std::invalid_argument("text is not valid UTF-8");
    }
    if (i + static_cast<size_t>(length) > text.size()) {
      throw std::invalid_argument("text is not valid UTF-8");
    }
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) throw std::invalid_argument("text is not valid UTF-8");
      cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(length);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    bool found = false;
    for (int k = 0; k < 32 && !found; ++k) {
      if (kHigh[k] != 0 && kHigh[k] == cp) {
        out += static_cast<char>(0x80 + k);
        found = true;
      }
    }
    if (!found) throw std::invalid_argument("text holds a character outside Windows-1252");
  }
  return out;
}

CDDCommonVariant parseValue(const std::string& text, int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return CDDCommonVariant(parseReal(text));
    case DDTYPE_ASCII:
      return CDDCommonVariant(CStrPP(utf8ToCp1252(text)));
    default: {
      const long long value = parseInteger(text);
      if (value < -2147483648LL || value > 4294967295LL) {
        throw std::invalid_argument("'" + text + "' is out of range");
      }
      // Values above the int range (unsigned 4-byte) are kept as long.
      if (value > 2147483647LL) return CDDCommonVariant(static_cast<long>(value));
      return CDDCommonVariant(static_cast<int>(value));
    }
  }
}

}  // namespace host
