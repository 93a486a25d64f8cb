#include "host/core/terminal_text.h"

#include <cstdio>

namespace host {

namespace {

bool isC1Lead(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

bool needsEscape(std::string_view text, size_t i, LineBreaks lineBreaks) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == '\n' || c == '\t') return lineBreaks == LineBreaks::Escaped;
  return c < 0x20 || c == 0x7F || isC1Lead(text, i);
}

}  // namespace

std::string escapedControls(std::string_view text, LineBreaks lineBreaks) {
  size_t first = 0;
  while (first < text.size() && !needsEscape(text, first, lineBreaks)) ++first;
  if (first == text.size()) return std::string(text);  // the common case: nothing to do
  std::string out(text.substr(0, first));
  out.reserve(text.size() + 16);
  char escape[8];
  for (size_t i = first; i < text.size(); ++i) {
    if (!needsEscape(text, i, lineBreaks)) {
      out += text[i];
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == 0xC2) {
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned char>(text[++i]));
      out += escape;
    } else {
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      out += escape;
    }
  }
  return out;
}

}  // namespace host
