// A project file's text read straight into what loading it needs, without
// building a JSON document first: the common case of a file ddhost wrote.
// The scan takes a text only when it can take all of it exactly as the
// document would: the five keys of the format in sorted order, each value
// in its one-key form, numbers and texts of the usual kinds. Anything else
// (other keys, a key twice, escapes of surrogates, a text with a control
// byte, numbers beyond 64 bits, text that does not parse) gives nothing,
// and the file is read through the document, which reads what it can and
// refuses the rest with its line and column as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ddlib/variant.h"

namespace host {

struct ProjectText {
  std::optional<std::string> format;
  std::optional<long long> version;
  bool hasValues = false;
  // UTF-8 names in the file's order (ascending), values as their one-key
  // form gives them (texts in Windows-1252).
  std::vector<std::pair<std::string, CDDCommonVariant>> values;
  bool hasHost = false;
  std::vector<std::pair<std::string, long long>> host;  // {"int": N} each
  bool hasEdited = false;
  std::vector<std::string> edited;  // UTF-8
};

std::optional<ProjectText> scanProjectText(std::string_view text);

}  // namespace host
