// The streaming writer of dump --json gives the bytes nlohmann's dump(2)
// gives for the same tree: escapes, Windows-1252 texts, numbers, nesting and
// empty containers.
#include "host/core/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/core/text.h"

namespace {

TEST(JsonWriterTest, WritesWhatNlohmannDumpsWithIndentTwo) {
  const std::string texts[] = {"",
                               "plain",
                               "quote \" and \\ back",
                               "tab\tline\nfeed\r\f\b",
                               "\x01\x1f\x7f",
                               "F\xfcllstand \x80 \x81 \x9f \xa0 \xff"};
  const double reals[] = {0.0, 1.0, 0.5, -2.25, 1e-7, 123456789.125, 1e300};

  nlohmann::json tree = nlohmann::json::object();
  tree["a_empty_array"] = nlohmann::json::array();
  tree["b_empty_object"] = nlohmann::json::object();
  tree["c_texts"] = nlohmann::json::array();
  for (const std::string& t : texts) tree["c_texts"].push_back(host::cp1252ToUtf8(t));
  tree["d_reals"] = reals;
  tree["e_nested"] = {{"int", -5}, {"null", nullptr}, {"true", true}, {"unsigned", 4294967295u}};

  std::string streamed;
  host::JsonWriter w(streamed);
  w.beginObject();
  w.key("a_empty_array");
  w.beginArray();
  w.endArray();
  w.key("b_empty_object");
  w.beginObject();
  w.endObject();
  w.key("c_texts");
  w.beginArray();
  for (const std::string& t : texts) w.text(t);
  w.endArray();
  w.key("d_reals");
  w.beginArray();
  for (double r : reals) w.real(r);
  w.endArray();
  w.key("e_nested");
  w.formatted(tree["e_nested"].dump(2));
  w.endObject();

  EXPECT_EQ(streamed, tree.dump(2));
}

}  // namespace
