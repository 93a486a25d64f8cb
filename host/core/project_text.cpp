/*
 * Scans a project file's text into a ProjectText without building a JSON document. Any unexpected
 * token becomes JsonScan::NotTaken inside the helpers. At the top that becomes an empty result, so
 * the caller reads the file the slower way instead of failing.
 */
#include "host/core/project_text.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "host/core/json_output.h"
#include "host/core/json_scan.h"
#include "host/core/unsigned_long.h"
#include "host/core/value_store.h"

namespace host {

namespace {

// A value in its one-key form, converted as variantFromJson (state_file.h)
// converts it when that takes it.
CDDCommonVariant oneKeyValue(JsonScan& in) {
  in.expect('{');
  const std::string kind = in.string();
  in.expect(':');
  CDDCommonVariant value;
  if (kind == "int") {
    const long long number = in.integer();
    // Numbers outside 32 bits are refused rather than narrowed.
    if (number < INT32_MIN || number > INT32_MAX) throw JsonScan::NotTaken{};
    value = CDDCommonVariant(static_cast<int>(number));
  } else if (kind == "long") {
    const long long number = in.integer();
    // This is reachable only where long has 32 bits: 4000000000 exceeds LONG_MAX 2147483647 yet
    // fits UINT32_MAX, so it is kept as the unsigned pattern. With a 64-bit long, LONG_MAX equals
    // LLONG_MAX and this branch never runs.
    if (number > LONG_MAX && number <= UINT32_MAX) {
      value = wholeNumberVariant(number);  // 32-bit long: the unsigned bit pattern
    } else {
      if (number < LONG_MIN || number > LONG_MAX) throw JsonScan::NotTaken{};
      value = CDDCommonVariant(static_cast<long>(number));
    }
  } else if (kind == "double") {
    // A quoted value names a non-finite double and must match the name nonFiniteName gives NaN,
    // +infinity or -infinity, else the scan gives up.
    if (in.at('"')) {
      const std::string name = in.string();
      bool known = false;
      for (const double special : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        if (name == nonFiniteName(special)) {
          value = CDDCommonVariant(special);
          known = true;
        }
      }
      if (!known) throw JsonScan::NotTaken{};
    } else {
      value = CDDCommonVariant(in.real());
    }
  } else if (kind == "bool") {
    value = CDDCommonVariant(in.boolean());
  } else if (kind == "string") {
    try {
      value = CDDCommonVariant(CStrPP(utf8ToCp1252(in.string())));
    } catch (const std::invalid_argument&) {
      throw JsonScan::NotTaken{};
    }
  } else {
    throw JsonScan::NotTaken{};
  }
  in.expect('}');
  return value;
}

}  // namespace

std::optional<ProjectText> scanProjectText(std::string_view text) {
  ProjectText project;
  try {
    JsonScan in(text);
    in.members([&](const std::string& key) {
      if (key == "format") {
        project.format = in.string();
      } else if (key == "version") {
        project.version = in.integer();
      } else if (key == "values") {
        // The has-flags record that the key was present even when its object or array is empty.
        project.hasValues = true;
        in.members(
            [&](const std::string& name) { project.values.emplace_back(name, oneKeyValue(in)); });
      } else if (key == "host") {
        project.hasHost = true;
        in.members([&](const std::string& name) {
          in.expect('{');
          if (in.string() != "int") throw JsonScan::NotTaken{};
          in.expect(':');
          project.host.emplace_back(name, in.integer());
          in.expect('}');
        });
      } else if (key == "edited") {
        project.hasEdited = true;
        in.elements([&] { project.edited.push_back(in.string()); });
      } else {
        throw JsonScan::NotTaken{};
      }
    });
    // Any text after the closing brace rejects the whole scan.
    if (!in.atEnd()) return std::nullopt;
  } catch (const JsonScan::NotTaken&) {
    return std::nullopt;
  }
  // Format and version are both required; without either the scan gives nothing.
  if (!project.format || !project.version) return std::nullopt;
  return project;
}

}  // namespace host
