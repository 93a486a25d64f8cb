// The streaming writer of dump --json gives the bytes nlohmann's dump(2)
// gives for the same tree: escapes, Windows-1252 texts, numbers, nesting and
// empty containers.
#include "host/core/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
  tree["f_utf8"] = nlohmann::json::array();
  for (const std::string& t : texts) tree["f_utf8"].push_back(host::cp1252ToUtf8(t));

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
  w.key("f_utf8");
  w.beginArray();
  for (const std::string& t : texts) w.utf8Text(host::cp1252ToUtf8(t));
  w.endArray();
  w.endObject();

  EXPECT_EQ(streamed, tree.dump(2));
}

// Texts of every length around the eight-byte steps and the pieces the
// writer converts at a time, with a byte that needs converting at the
// edges; enough of them that the writer's buffer is handed over many times;
// and nesting deeper than the indentation it writes in one piece.
TEST(JsonWriterTest, LongTextsManyValuesAndDeepNestingAsNlohmann) {
  std::vector<std::string> texts;
  for (size_t length : {7u, 8u, 9u, 15u, 16u, 17u, 159u, 160u, 161u, 1000u, 5000u}) {
    for (const char special : {'\xe4', '"', '\n', '\x80', 'x'}) {
      for (size_t at : {size_t{0}, size_t{7}, size_t{8}, length - 1}) {
        std::string text(length, 'a');
        for (size_t i = 0; i < length; i += 13) text[i] = static_cast<char>('A' + i % 26);
        if (at < length) text[at] = special;
        texts.push_back(text);
      }
    }
  }
  nlohmann::json tree = nlohmann::json::array();
  std::string streamed;
  {
    host::JsonWriter w(streamed);
    w.beginArray();
    for (const std::string& t : texts) {
      tree.push_back(host::cp1252ToUtf8(t));
      w.text(t);
    }
    nlohmann::json* deepest = &tree.emplace_back(nlohmann::json::object());
    w.beginObject();
    for (int depth = 0; depth < 70; ++depth) {
      deepest = &(*deepest)["k"];
      *deepest = nlohmann::json::array({depth});
      deepest = &deepest->emplace_back(nlohmann::json::object());
      w.key("k");
      w.beginArray();
      w.integer(depth);
      w.beginObject();
    }
    for (int depth = 0; depth < 70; ++depth) {
      w.endObject();
      w.endArray();
    }
    w.endObject();
    w.endArray();
  }
  EXPECT_EQ(streamed, tree.dump(2));
}

}  // namespace
