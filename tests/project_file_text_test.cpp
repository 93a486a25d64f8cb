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
#include "host/core/text.h"

namespace {

// The file as the document form writes it.
std::string documentText(const host::ValueStore& store, const host::HostSettings& settings) {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [name, value] : store.all()) {
    values[host::cp1252ToUtf8(name)] = host::variantJson(value);
  }
  const nlohmann::json project = {
      {"format", "ddhost-project"},
      {"version", host::kProjectFormatVersion},
      {"host", {{host::kBusAddressName, {{"int", settings.busAddress}}}}},
      {"values", values},
      {"edited", settings.edited}};
  return project.dump(2) + "\n";
}

TEST(ProjectFileText, IsTheDocumentsDumpByteForByte) {
  host::ValueStore typical;
  typical.set("phys_tag_desc", CDDCommonVariant(CStrPP(std::string("F\xfcllstand \"7\"\t\x01\\"))));
  typical.set("a_int", CDDCommonVariant(-120));
  typical.set("b_long", CDDCommonVariant(static_cast<long>(4294967295LL)));
  typical.set("c_double", CDDCommonVariant(0.1));
  typical.set("d_nan", CDDCommonVariant(std::numeric_limits<double>::quiet_NaN()));
  typical.set("e_inf", CDDCommonVariant(-std::numeric_limits<double>::infinity()));
  typical.set("f_bool", CDDCommonVariant(true));
  typical.set("g_empty", CDDCommonVariant(CStrPP(std::string())));
  host::ValueStore oddName = typical;
  oddName.set("na\"me \xe4", CDDCommonVariant(1));

  const host::ValueStore none;
  host::HostSettings marked;
  marked.busAddress = 12;
  marked.edited = {"phys_tag_desc", "a_int"};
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

}  // namespace
