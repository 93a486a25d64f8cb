// The module's multilingual texts as a person reads them: one language's
// section, blanks before the next tag dropped, English where the language
// has none, converted from Windows-1252.
#include <gtest/gtest.h>

#include "host/core/text.h"

namespace {

TEST(LanguageText, PicksOneLanguagesSection) {
  struct Case {
    std::string text;  // Windows-1252, all languages
    std::string language;
    std::string picked;  // UTF-8
  };
  const Case cases[] = {
      {"Density  |de|Dichte  |fr|Densit\xe9", "en", "Density"},
      {"Density  |de|Dichte  |fr|Densit\xe9", "de", "Dichte"},
      {"Density  |de|Dichte  |fr|Densit\xe9", "fr", "Densité"},
      // No section of the language: English.
      {"Density  |de|Dichte", "it", "Density"},
      // Spanish may be tagged "sp".
      {"Yes  |sp|S\xed", "es", "Sí"},
      {"Yes  |es|S\xed  |sp|No", "es", "Sí"},
      // An empty untagged start gives way to a later English section, a
      // first non-empty one is kept.
      {"|de|Dichte  |en|Density", "en", "Density"},
      {"|de|Dichte  |en|Density", "fr", "Density"},
      {"Density|en|Other", "en", "Other"},
      {"|en|", "en", ""},
      // Only blanks and new lines before a tag are dropped.
      {"Line\n  |de|Zeile \n", "de", "Zeile"},
      {"  Lead", "en", "  Lead"},
      // Not tags: capitals, digits, an unclosed bar.
      {"A|DE|B", "de", "A|DE|B"},
      {"A|d1|B", "de", "A|d1|B"},
      {"A |de", "de", "A |de"},
      // A tag at the very end: an empty section.
      {"Text  |de|", "de", ""},
      {"", "de", ""},
      {"\x80 5  |de|\x93x\x94", "de", "“x”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.language);
    EXPECT_EQ(host::displayText(c.text, c.language), c.picked);
  }
  EXPECT_EQ(host::pickLanguage("Caf\xe9  |de|Kaffee", "en"), "Caf\xe9");
}

}  // namespace
