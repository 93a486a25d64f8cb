#include "host/core/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host {

namespace {

// Windows-1252 positions 0x80..0x9F; 0 marks the five it leaves undefined,
// which stand for the code point of the same number (U+0081 ...), as Windows
// converts them: every byte the device sends comes back as it was.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char* cp1252ByteAsUtf8(unsigned char c, char* out) {
  char32_t cp = c;
  if (c >= 0x80 && c < 0xA0) cp = kHighControls[c - 0x80] ? kHighControls[c - 0x80] : c;
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

namespace {

bool isTagAt(std::string_view text, size_t pos) {
  return pos + 3 < text.size() && text[pos] == '|' &&
         std::islower(static_cast<unsigned char>(text[pos + 1])) &&
         std::islower(static_cast<unsigned char>(text[pos + 2])) && text[pos + 3] == '|';
}

std::string_view trimmed(std::string_view section) {
  size_t end = section.size();
  while (end > 0 && (section[end - 1] == ' ' || section[end - 1] == '\n')) --end;
  return section.substr(0, end);
}

}  // namespace

// Runs of ASCII go over in one piece; only the bytes above 0x7F are
// converted one by one.
void appendCp1252AsUtf8(std::string& out, std::string_view bytes) {
  size_t ascii = 0;  // start of the current ASCII run
  for (size_t i = 0; i < bytes.size(); ++i) {
    // ASCII passes eight bytes at a time.
    while (i + 8 <= bytes.size()) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i == bytes.size()) break;
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) continue;
    out.append(bytes.data() + ascii, i - ascii);
    ascii = i + 1;
    if (c < 0xA0) {
      const char32_t cp = kHighControls[c - 0x80];
      appendUtf8(out, cp ? cp : c);
    } else {
      appendUtf8(out, c);
    }
  }
  out.append(bytes.data() + ascii, bytes.size() - ascii);
}

std::string cp1252ToUtf8(const std::string& bytes) {
  // The exact size ahead: one reservation (none for short ASCII), no regrowth.
  size_t size = bytes.size();
  for (unsigned char c : bytes) {
    if (c >= 0x80) size += c < 0xA0 && kHighControls[c - 0x80] != 0 ? 2 : 1;
  }
  std::string out;
  out.reserve(size);
  appendCp1252AsUtf8(out, bytes);
  return out;
}

// One pass over the text, nothing copied: every label, enumerator and help
// text of a page goes through here.
std::string_view languageSection(std::string_view text, std::string_view language) {
  const bool wantEnglish = language == "en";
  std::string_view english;
  bool englishSeen = false;
  std::string_view tag;  // "" for the untagged start
  size_t begin = 0;
  for (size_t pos = 0;; ++pos) {
    pos = std::min(text.find('|', pos), text.size());  // tags start with a bar
    const bool last = pos >= text.size();
    if (!last && !isTagAt(text, pos)) continue;
    const std::string_view section = text.substr(begin, (last ? text.size() : pos) - begin);
    // A later non-empty English section wins over an earlier one.
    if ((tag.empty() || tag == "en") && (!englishSeen || !section.empty())) {
      english = section;
      englishSeen = true;
    }
    if (!wantEnglish && (tag == language || (language == "es" && tag == "sp"))) {
      return trimmed(section);
    }
    if (last) break;
    tag = text.substr(pos + 1, 2);
    begin = pos + 4;
    pos += 3;
  }
  return trimmed(english);
}

std::string pickLanguage(const std::string& text, const std::string& language) {
  return std::string(languageSection(text, language));
}

std::string displayText(const std::string& text, const std::string& language) {
  const std::string_view section = languageSection(text, language);
  std::string out;
  out.reserve(section.size() + section.size() / 2);
  appendCp1252AsUtf8(out, section);
  return out;
}

bool isSupportedLanguage(const std::string& language) {
  return language == "en" || language == "de" || language == "fr" || language == "it" ||
         language == "es";
}

}  // namespace host
