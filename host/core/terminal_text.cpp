#include "host/core/terminal_text.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
constexpr uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of each byte of `word` that equals `byte` (exact per byte:
// no carry crosses from one byte into the next).
constexpr uint64_t bytesEqual(uint64_t word, unsigned char byte) {
  const uint64_t x = word ^ (kOnes * byte);
  return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

// The high bit of each byte below 0x20.
constexpr uint64_t bytesBelowSpace(uint64_t word) {
  return ~(((word & kLowBits) + kOnes * (0x80 - 0x20)) | word) & kHighBits;
}

// The high bit of each byte of a word that may need an escape: a C0 control (line
// breaks and tabs only where they are escaped), DEL, or 0xC2, the lead
// byte of a C1 control in UTF-8. The words are read in memory order: byte
// k of a word is its k-th lowest on a little-endian machine, which every
// target is.
uint64_t candidates(uint64_t word, LineBreaks lineBreaks) {
  uint64_t controls = bytesBelowSpace(word);
  if (lineBreaks == LineBreaks::Kept) {
    controls &= ~(bytesEqual(word, '\n') | bytesEqual(word, '\t'));
  }
  return controls | bytesEqual(word, 0x7F) | bytesEqual(word, 0xC2);
}

int lowestByte(uint64_t bits) {
#if defined(__GNUC__)
  return __builtin_ctzll(bits) / 8;
#else
  int byte = 0;
  while ((bits & 0x80) == 0) bits >>= 8, ++byte;
  return byte;
#endif
}

// The position of the first byte from `from` on that needs an escape, or
// the text's size. Whole words are tested at once (sixteen bytes with SSE2,
// else eight); a candidate byte is then looked at on its own.
size_t nextToEscape(std::string_view text, size_t from, LineBreaks lineBreaks) {
  size_t i = from;
#if defined(__SSE2__)
  const __m128i highestControl = _mm_set1_epi8(0x1F);
  const __m128i newLine = _mm_set1_epi8('\n');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(0xC2));
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    __m128i controls = _mm_cmpeq_epi8(_mm_max_epu8(bytes, highestControl), highestControl);
    if (lineBreaks == LineBreaks::Kept) {
      const __m128i kept = _mm_or_si128(_mm_cmpeq_epi8(bytes, newLine), _mm_cmpeq_epi8(bytes, tab));
      controls = _mm_andnot_si128(kept, controls);
    }
    const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpeq_epi8(bytes, c1Lead));
    for (unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controls, others)));
         bits != 0; bits &= bits - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctz(bits));
      if (needsEscape(text, at, lineBreaks)) return at;  // else 0xC2 of a letter
    }
  }
#endif
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    for (uint64_t bits = candidates(word, lineBreaks); bits != 0; bits &= bits - 1) {
      const size_t at = i + static_cast<size_t>(lowestByte(bits));
      if (needsEscape(text, at, lineBreaks)) return at;  // else 0xC2 of a letter
    }
  }
  for (; i < text.size(); ++i) {
    if (needsEscape(text, i, lineBreaks)) return i;
  }
  return text.size();
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

// The text escaped, given the position of its first byte to escape: the
// runs between escapes are copied in one piece.
std::string escapedFrom(std::string_view text, size_t first, LineBreaks lineBreaks) {
  std::string out;
  out.reserve(text.size() + 16);
  size_t runStart = 0;
  for (size_t i = first; i < text.size(); i = nextToEscape(text, runStart, lineBreaks)) {
    out.append(text.data() + runStart, i - runStart);
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == 0xC2) {
      appendHex(out, "\\u", static_cast<unsigned char>(text[++i]), 4);
    } else {
      appendHex(out, "\\x", c, 2);
    }
    runStart = i + 1;
  }
  out.append(text.data() + runStart, text.size() - runStart);
  return out;
}

}  // namespace

std::string escapedControls(std::string_view text, LineBreaks lineBreaks) {
  const size_t first = nextToEscape(text, 0, lineBreaks);
  if (first == text.size()) return std::string(text);  // the common case: nothing to do
  return escapedFrom(text, first, lineBreaks);
}

void escapeControls(std::string& text, LineBreaks lineBreaks) {
  const size_t first = nextToEscape(text, 0, lineBreaks);
  if (first != text.size()) text = escapedFrom(text, first, lineBreaks);
}

}  // namespace host
