// The project file is written without building a JSON document first; its
// bytes stay those of the document's dump(2), which stored files and their
// readers know: every value form, texts with escapes and Windows-1252
// letters, names that need escaping, empty and filled edit marks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "host/core/json_output.h"
#include "host/core/project_file.h"
#include "host/core/project_text.h"
#include "host/core/state_file.h"
#include "host/core/text.h"

namespace {

// The file as the document form writes it.
std::string documentText(const host::ValueStore& store, const host::HostSettings& settings) {
  // Names are converted from Windows-1252 to UTF-8 before they become keys, since the JSON library
  // only takes UTF-8 text; each value goes through variantJson, so the reference form matches the
  // writer's value by value.
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [name, value] : store.all()) {
    values[host::cp1252ToUtf8(name)] = host::variantJson(value);
  }
  // The library keeps object keys sorted, so dump writes them as edited, format, host, values,
  // version whatever order they are listed in here; projectFileText must produce exactly that
  // order.
  const nlohmann::json project = {
      {"format", "ddhost-project"},
      {"version", host::kProjectFormatVersion},
      {"host", {{host::kBusAddressName, {{"int", settings.busAddress}}}}},
      {"values", values},
      {"edited", settings.edited}};
  // Two-space indentation plus one trailing newline is the byte form stored files have; the
  // writer's text is compared to this string as a whole.
  return project.dump(2) + "\n";
}

TEST(ProjectFileText, IsTheDocumentsDumpByteForByte) {
  host::ValueStore typical;
  typical.set("phys_tag_desc", CDDCommonVariant(CStrPP(std::string("F\xfcllstand \"7\"\t\x01\\"))));
  typical.set("a_int", CDDCommonVariant(-120));
  // A value too large for a 32-bit signed int, so the long form cannot be written as if it were an
  // int.
  typical.set("b_long", CDDCommonVariant(static_cast<long>(4294967295LL)));
  typical.set("c_double", CDDCommonVariant(0.1));
  // Non-finite doubles have no JSON literal; the writer has to render NaN and negative infinity
  // exactly as the document does.
  typical.set("d_nan", CDDCommonVariant(std::numeric_limits<double>::quiet_NaN()));
  typical.set("e_inf", CDDCommonVariant(-std::numeric_limits<double>::infinity()));
  typical.set("f_bool", CDDCommonVariant(true));
  typical.set("g_empty", CDDCommonVariant(CStrPP(std::string())));
  // Copied from typical, so this case differs only by one name holding a quote, a space and a high
  // Windows-1252 byte, all of which must be escaped or converted in the key.
  host::ValueStore oddName = typical;
  oddName.set("na\"me \xe4", CDDCommonVariant(1));

  const host::ValueStore none;
  host::HostSettings marked;
  marked.busAddress = 12;
  // Edit marks are written in the order given, because dump keeps array order.
  marked.edited = {"phys_tag_desc", "a_int"};
  // Each case holds the store by reference; the stores above outlive the loop.
  const struct {
    const char* what;
    const host::ValueStore& store;
    host::HostSettings settings;
  } cases[] = {
      {"no values", none, host::HostSettings()},
      {"every value form", typical, host::HostSettings()},
      {"edit marks and bus address", typical, marked},
      {"a name that needs escaping", oddName, marked},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::projectFileText(c.store, c.settings), documentText(c.store, c.settings))
        << c.what;
  }
}

// The scan reads a file straight into its values; it must read every text
// it takes exactly as the document does, and leave to the document every
// text it cannot take that way (the document then reads it or refuses it
// with its line and column).
TEST(ProjectFileText, ScanReadsWhatTheDocumentReadsOrLeavesItToIt) {
  // The same value forms as the writer test, but with a false bool so both bool spellings are
  // read.
  host::ValueStore store;
  store.set("phys_tag_desc", CDDCommonVariant(CStrPP(std::string("F\xfcllstand \"7\"\t\x01\\"))));
  store.set("a_int", CDDCommonVariant(-120));
  store.set("b_long", CDDCommonVariant(static_cast<long>(4294967295LL)));
  store.set("c_double", CDDCommonVariant(0.1));
  store.set("d_nan", CDDCommonVariant(std::numeric_limits<double>::quiet_NaN()));
  store.set("e_inf", CDDCommonVariant(-std::numeric_limits<double>::infinity()));
  store.set("f_bool", CDDCommonVariant(false));
  host::HostSettings settings;
  settings.busAddress = 12;
  // Out of name order, which shows that the edited array is read in file order and not sorted.
  settings.edited = {"a_int", "phys_tag_desc"};
  // The start of a file with a values section already open; the last case appends an edited key
  // after values, which breaks the sorted key order.
  const std::string head = R"({"format": "ddhost-project", "version": 1, "values": )";
  // A true flag means the scan must take the text itself. A false flag means it must return
  // nothing: keys out of order or repeated, unknown keys, an int past 2147483647, a fraction or
  // leading zero in an int, a double that overflows, a surrogate-pair escape, broken UTF-8, raw
  // control bytes, null or doubled value forms, text after or missing from the end, and a
  // byte-order mark.
  const struct {
    std::string text;
    bool scanned;
  } cases[] = {
      {host::projectFileText(store, settings), true},
      {host::projectFileText(host::ValueStore(), host::HostSettings()), true},
      {"\n\t{\"format\":\"ddhost-project\",\"values\":{\"a\":{\"double\":2},"
       "\"b\":{\"string\":\"\\u00e4\\/\\u20ac\"},\"c\":{\"double\":-1.5e-3}},\"version\":2} \r\n",
       true},
      {R"({"version": 1, "format": "ddhost-project"})", false},  // keys out of order
      {R"({"format": "ddhost-project", "format": "x", "version": 1})", false},
      {R"({"format": "ddhost-project", "other": 1, "version": 1})", false},
      {R"({"format": "ddhost-project", "values": {"a": {"int": 1}, "a": {"int": 2}}, "version": 1})",
       false},
      {R"({"format": "ddhost-project", "values": {"a": {"int": 2147483648}}, "version": 1})",
       false},
      {R"({"format": "ddhost-project", "values": {"a": {"int": 1.0}}, "version": 1})", false},
      {R"({"format": "ddhost-project", "values": {"a": {"int": 01}}, "version": 1})", false},
      {R"({"format": "ddhost-project", "values": {"a": {"double": 1e999}}, "version": 1})", false},
      {R"({"format": "ddhost-project", "values": {"a": {"string": "\ud83d\ude00"}}, "version": 1})",
       false},
      {R"({"format": "ddhost-project", "values": {"a": {"string": "€"}}, "version": 1})", true},
      {"{\"format\": \"ddhost-project\", \"values\": {\"a\": {\"string\": \"\xc3\"}}, \"version\": "
       "1}",
       false},  // a cut UTF-8 character
      {"{\"format\": \"ddhost-project\", \"values\": {\"a\": {\"string\": \"\x01\"}}, \"version\": "
       "1}",
       false},  // a raw control byte
      {R"({"format": "ddhost-project", "values": {"a": null}, "version": 1})", false},
      {R"({"format": "ddhost-project", "values": {"a": {"int": 1, "long": 1}}, "version": 1})",
       false},
      {R"({"format": "ddhost-project", "version": 1} x)", false},
      {R"({"format": "ddhost-project", "version": 1)", false},
      {"\xef\xbb\xbf"
       R"({"format": "ddhost-project", "version": 1})",
       false},
      {head + R"({"a": {"bool": true}}, "edited": []})", false},  // edited after values
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // nullopt means the text is left to the document; a value means the scan's reading must equal
    // the document's on every field.
    const std::optional<host::ProjectText> scanned = host::scanProjectText(c.text);
    ASSERT_EQ(scanned.has_value(), c.scanned);
    if (!scanned) continue;
    // Only reached for scanned texts, all of which the parser accepts; texts the scan refuses are
    // never parsed here.
    const nlohmann::json document = nlohmann::json::parse(c.text);
    EXPECT_EQ(*scanned->format, document["format"].get<std::string>());
    EXPECT_EQ(*scanned->version, document["version"].get<long long>());
    // A file without values, host or edited reads as an empty section, so a missing key and an
    // empty one compare the same.
    const nlohmann::json values = document.value("values", nlohmann::json::object());
    ASSERT_EQ(scanned->values.size(), values.size());
    // The document's items come out in sorted key order, so the scan must return the values in
    // that order too, compared one by one as both are walked.
    auto expected = values.items().begin();
    for (const auto& [name, value] : scanned->values) {
      EXPECT_EQ(name, expected.key());
      // The values are compared through variantJson, not directly, so NaN still matches NaN; the
      // type check catches an int read as a long.
      const CDDCommonVariant fromDocument = host::variantFromJson(expected.value());
      EXPECT_EQ(value.getType(), fromDocument.getType()) << name;
      EXPECT_EQ(host::variantJson(value), host::variantJson(fromDocument)) << name;
      ++expected;
    }
    const nlohmann::json hostSection = document.value("host", nlohmann::json::object());
    // The host section holds each name with an int object; the scan must keep the same count and
    // each address.
    ASSERT_EQ(scanned->host.size(), hostSection.size());
    for (const auto& [name, address] : scanned->host) {
      EXPECT_EQ(address, hostSection.at(name).at("int").get<long long>());
    }
    // Compared as a JSON array, so the edit marks must match in content and in order.
    EXPECT_EQ(nlohmann::json(scanned->edited), document.value("edited", nlohmann::json::array()));
  }
}

}  // namespace
