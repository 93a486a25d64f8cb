/*
 * Produces the title a person sees for an item. displayLabel takes the label text for the language
 * and strips accelerator marks with withoutAccelerator. If the result is blank or only repeats the
 * item name, it falls back to readableName, which drops a kind prefix and spaces out underscores
 * and lower-to-upper case changes.
 */
#include "host/core/display_label.h"

#include <array>
#include <cctype>
#include <string_view>

#include "host/core/text.h"

namespace host {

namespace {

// Name prefixes that say what kind of menu an item is, longest first where
// one begins another.
constexpr std::array<std::string_view, 15> kKindPrefixes = {
    "OnlineWindow_", "OnlineDialog_", "OfflineDialog_", "_TSRGSD_", "__TSR__",
    "Table_",        "Tab_s_",        "Tab_m_",         "BarVal_",  "Page_",
    "Group_",        "Menu_",         "DTM_",           "meth_",    "method_"};

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// The length of the UTF-8 sequence that starts with `lead`.
size_t sequenceLength(unsigned char lead) {
  // Example: lead byte 0xC3 gives 2. A continuation byte (0x80 to 0xBF) gives 1, so a stray one is
  // copied as a single byte.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

DisplayLabel withoutAccelerator(const std::string& utf8) {
  DisplayLabel shown;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '&') {
      shown.text += utf8[i];
      continue;
    }
    if (i + 1 >= utf8.size()) break;  // a lone trailing mark shows nothing
    if (utf8[i + 1] == '&') {
      shown.text += '&';
      ++i;
      continue;
    }
    // The marked letter may be multi-byte, so its whole sequence is copied. Example: "&Über" gives
    // text "Über" and key "Ü".
    const size_t length = sequenceLength(static_cast<unsigned char>(utf8[i + 1]));
    const std::string letter = utf8.substr(i + 1, length);
    // Only the first marked letter becomes the key; a marked blank is still shown but is no key.
    if (shown.accessKey.empty() && letter != " ") shown.accessKey = letter;
    shown.text += letter;
    // substr stops at the string's end, so a truncated sequence just ends the loop.
    i += length;
  }
  return shown;
}

std::string readableName(const std::string& itemName) {
  std::string_view rest = itemName;
  for (std::string_view prefix : kKindPrefixes) {
    // The strict ">" keeps a name that is nothing but a prefix, such as "Menu_", whole. Only the
    // first matching prefix in list order is removed.
    if (rest.size() > prefix.size() && rest.substr(0, prefix.size()) == prefix) {
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  std::string words;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '_') {
      if (!words.empty() && words.back() != ' ') words += ' ';
      continue;
    }
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(rest[i - 1])) != 0;
    // Words split only where a lower-case letter is followed by an upper-case one: "CommError"
    // becomes "Comm Error", while "ABCValue" stays one word.
    if (upper && afterLower && !words.empty() && words.back() != ' ') words += ' ';
    words += c;
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  // A name made only of underscores, or only of a prefix plus underscores, falls back to the name
  // itself.
  if (words.empty()) return cp1252ToUtf8(itemName);
  words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
  return cp1252ToUtf8(words);
}

DisplayLabel displayLabel(const std::string& label, const std::string& language,
                          const std::string& itemName) {
  DisplayLabel shown = withoutAccelerator(displayText(label, language));
  // A label that only repeats the item's name is no title for a person.
  if (isBlank(shown.text) || shown.text == cp1252ToUtf8(itemName)) {
    // The fallback has no access key, since the name carries no accelerator mark.
    return {readableName(itemName), ""};
  }
  return shown;
}

}  // namespace host
