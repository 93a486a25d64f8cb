// The module's texts are Windows-1252 bytes holding all languages in one
// string ("English  |de|Deutsch  |fr|..."). These helpers turn them into
// UTF-8 for output and pick one language for people to read.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string cp1252ToUtf8(const std::string& bytes);
// Appends the UTF-8 form of Windows-1252 bytes to `out`.
void appendCp1252AsUtf8(std::string& out, std::string_view bytes);
// One Windows-1252 byte as UTF-8 at `out` (1 to 3 bytes); returns the end.
char* cp1252ByteAsUtf8(unsigned char c, char* out);

// The section of one language ("en", "de", "fr", "it", "es"; Spanish may be
// tagged "sp"), without the blanks that separate it from the next section.
// Falls back to English when the text has no section of that language.
std::string pickLanguage(const std::string& text, const std::string& language);
// The same section as a view into `text`.
std::string_view languageSection(std::string_view text, std::string_view language);

// pickLanguage followed by cp1252ToUtf8: what a person should see.
std::string displayText(const std::string& text, const std::string& language);

bool isSupportedLanguage(const std::string& language);

}  // namespace host
