// ddhost as a person or a script uses it: exit statuses, one-line errors,
// JSON shapes and the trace.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/shell_run.h"

namespace {

using shell_run::Result;

// Runs ddhost with the arguments; stdout (with stderr in it when asked).
Result ddhost(const std::string& arguments, bool withStderr = false) {
  // The merged flag folds stderr into the same captured text as stdout, so the error tests below
  // can check status and message from one string.
  return shell_run::ddhost(arguments, {.merged = withStderr});
}

// Each argument string must end with status 2 and a single line that starts with "ddhost: ",
// whatever part of the input is wrong: the item name, the value or name in --set, a missing '=',
// the module path or the language.
TEST(DdhostCliTest, BadInputIsOneLineOnStderrWithStatusTwo) {
  const char* cases[] = {
      "show no_such_item",
      "show trans1_blk_object --set phys_write_locking=abc",
      "show trans1_blk_object --set no_such_variable=1",
      "show trans1_blk_object --set read_pv_d=1",
      "show trans1_blk_object --set missing_equals",
      "--module /nonexistent/module.so catalogue",
      "--lang xx catalogue",
      "valid read_pv_d",
  };
  for (const char* arguments : cases) {
    const Result r = ddhost(arguments, true);
    EXPECT_EQ(r.status, 2) << arguments;
    // rfind with position 0 only matches at the very start, so this is a prefix test for "ddhost:
    // ".
    EXPECT_EQ(r.out.rfind("ddhost: ", 0), 0u) << arguments << ": " << r.out;
    // The first newline has to be the last character, which means the message is exactly one line
    // and ends with a newline.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << arguments << ": " << r.out;
  }
}

TEST(DdhostCliTest, ModuleWithoutTheExportsIsRefused) {
  // The library is built next to ddhost and is passed as a module, but it lacks the exports a
  // module needs, so loading it must be refused with status 2.
  const Result r =
      ddhost(std::string("--module ") + DD_BINARY_DIR + "/libTSRPBE15StdLibCOM.so catalogue", true);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("lacks the export"), std::string::npos) << r.out;
}

TEST(DdhostCliTest, CatalogueListsEveryItemInTheOrderItArrived) {
  const Result r = ddhost("--json catalogue");
  ASSERT_EQ(r.status, 0);
  const auto json = nlohmann::json::parse(r.out);
  // The catalogue must hold 483 items, with the first and last entries pinned so that any
  // reordering or loss shows up.
  ASSERT_EQ(json["items"].size(), 483u);
  EXPECT_EQ(json["items"][0],
            (nlohmann::json{{"id", 3}, {"kindCode", 12}, {"name", "transducer_block_1"}}));
  EXPECT_EQ(json["items"][482]["name"], "phys_write_locking_trans1_overfill_protection");
}

TEST(DdhostCliTest, ValidFollowsSetValues) {
  // Each call runs the validity question for the same variable under a different --set value and
  // returns the "valid" flag of the first JSON entry.
  auto valid = [](const std::string& set) {
    const Result r = ddhost("--json valid func1_DI_fsafe_value " + set);
    EXPECT_EQ(r.status, 0);
    return nlohmann::json::parse(r.out)[0]["valid"].get<bool>();
  };
  EXPECT_FALSE(valid("--set func1_DI_fsafe_type=1"));
  EXPECT_TRUE(valid("--set func1_DI_fsafe_type=0"));
}

TEST(DdhostCliTest, TraceShowsEachTemplateAndTheValueQuestions) {
  // The trace goes to "-", which lands in the merged output next to stdout, so the AddItem calls
  // can be counted there.
  const Result r = ddhost("--trace - catalogue", true);
  ASSERT_EQ(r.status, 0);
  int added = 0;
  size_t pos = 0;
  // pos is moved one past each match, so the next find starts after it and no occurrence is
  // counted twice; the count must equal the 483 catalogue items.
  while ((pos = r.out.find("\"call\":\"ItemStore.AddItem\"", pos)) != std::string::npos) {
    ++added;
    ++pos;
  }
  EXPECT_EQ(added, 483);
}

TEST(DdhostCliTest, ShowKeepsArgumentOrderAndMarksValidity) {
  const Result r = ddhost("--json show trans1_frequency_switch_low_ld read_pv_d");
  ASSERT_EQ(r.status, 0);
  const auto json = nlohmann::json::parse(r.out);
  // Two names were given, so two entries come back, in argument order; the command entry carries
  // no "valid" key at all.
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["name"], "trans1_frequency_switch_low_ld");
  EXPECT_EQ(json[0]["valid"], false);
  EXPECT_EQ(json[1]["kind"], "command");
  EXPECT_FALSE(json[1].contains("valid"));
}

}  // namespace

namespace {

// Each case gives the arguments, the expected exit status and a piece of text that must appear in
// the merged output.
TEST(DdhostCliTest, CommandLineRoughEdges) {
  struct Case {
    const char* arguments;
    int status;
    const char* shown;  // in stdout or stderr
  };
  const Case cases[] = {
      // A repeatable option takes one value; the next word is the command's.
      {"valid --set phys_write_locking=0 phys_tag_desc", 0, "phys_tag_desc"},
      {"run GetNumericSoftwareRevision --answer 1 --answer 2 --set phys_write_locking=0", 0,
       "result 0"},
      {"catalog", 2, "ddhost: unknown command 'catalog' (did you mean 'catalogue'?)\n"},
      {"--json catalogu", 2, "(did you mean 'catalogue'?)"},
      {"frobnicate", 2, "ddhost: unknown command 'frobnicate' (see ddhost help)\n"},
      {"", 2, "ddhost: no command given (see ddhost help)\n"},
      {"help", 0, "Subcommands:"},
      {"--help", 0, "Subcommands:"},
      {"--version", 0, "ddhost "},
      {"run phys_factory_reset", 2, "ddhost: 'phys_factory_reset' is not a method\n"},
      {"menu phys_factory_reset", 2, "is not a menu"},
  };
  for (const Case& c : cases) {
    const Result r = ddhost(c.arguments, true);
    EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.out;
    // A plain substring search, so a case can pin a whole line or just a fragment of it.
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.arguments << "\n" << r.out;
  }
}

}  // namespace
