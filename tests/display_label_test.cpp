// Labels as people see them: accelerator marks resolved, a readable name
// where the module gives no label; the command line's menus follow suit.
#include "host/core/display_label.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// Each case gives a label, the language to show it in and the item's name, and expects the shown
// text and the access key; a label that is empty, blank, a lone "&" or equal to the name yields
// the name made readable instead.
TEST(DisplayLabel, ResolvesAcceleratorMarksAndFallsBackToAReadableName) {
  struct Case {
    // The expected text and access key are UTF-8, so "\xfc" here must come out as "ü" and "&\xdc"
    // gives the two-byte key "Ü".
    std::string label;  // Windows-1252, all languages
    std::string language;
    std::string name;
    std::string text;
    std::string accessKey;
  };
  const Case cases[] = {
      {"&Download Menu  |de|&Downloadmen\xfc", "en", "upload_variables", "Download Menu", "D"},
      {"&Download Menu  |de|&Downloadmen\xfc", "de", "upload_variables", "Downloadmenü", "D"},
      {"&Main Menu  |it|Menu P&rincipale", "it", "Menu_Main_Specialist", "Menu Principale", "r"},
      {"Fish && Chips", "en", "x", "Fish & Chips", ""},
      {"A&&B &Cde", "en", "x", "A&B Cde", "C"},
      {"&\xdc"
       "bersicht",
       "en", "x", "Übersicht", "Ü"},
      {"Trailing &", "en", "x", "Trailing ", ""},
      {"", "en", "DTM_Trend_menu", "Trend menu", ""},
      {" ", "en", "Menu_CommError", "Comm Error", ""},
      {"", "en", "Tab_s_HV_calibration_online", "HV calibration online", ""},
      {"", "en", "method_set_status_limit_func1_DI", "Set status limit func1 DI", ""},
      {"&", "en", "OnlineDialog_reset", "Reset", ""},
      // A label that repeats the name is no label.
      {"GetNumericSoftwareRevision", "de", "GetNumericSoftwareRevision",
       "Get Numeric Software Revision", ""},
      {"pre_edit_CommParam", "en", "pre_edit_CommParam", "Pre edit Comm Param", ""},
  };
  for (const Case& c : cases) {
    // The label holds every language, split by "|de|"-style marks; the part before the first mark
    // serves "en".
    const host::DisplayLabel shown = host::displayLabel(c.label, c.language, c.name);
    EXPECT_EQ(shown.text, c.text) << c.label;
    EXPECT_EQ(shown.accessKey, c.accessKey) << c.label;
  }
}

TEST(DisplayLabel, CommandLineMenusShowNoRawMarksOrIdentifiersAsTitles) {
  // stderr is discarded, so only the menu listing is checked.
  const std::string command = std::string(DD_HOST_PATH) + " menu upload_variables 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  // rfind at position 0 tests for a prefix: the title must start the output, resolved from
  // "&Download Menu".
  EXPECT_EQ(out.rfind("Download Menu ", 0), 0u) << out;
  EXPECT_EQ(out.find('&'), std::string::npos) << out;

  const std::string trend = std::string(DD_HOST_PATH) + " menu DTM_Trend_menu 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> trendPipe(popen(trend.c_str(), "r"), pclose);
  // Only the first line is read; if fgets gets nothing, first is empty and the prefix check fails.
  std::string first(fgets(buffer.data(), buffer.size(), trendPipe.get()) ? buffer.data() : "");
  EXPECT_EQ(first.rfind("Trend menu ", 0), 0u) << first;
}

}  // namespace
