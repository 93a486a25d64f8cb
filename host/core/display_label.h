// What a person sees as an item's title. The module's labels follow the
// desktop convention: "&" marks the next letter as the access key
// ("&Download Menu"), "&&" stands for one "&". A label that is empty or
// blank, or only repeats the item's name, falls back to a name a person can
// read, never the raw identifier.
#pragma once

#include <string>

namespace host {

struct DisplayLabel {
  std::string text;       // UTF-8, without the accelerator marks
  std::string accessKey;  // the marked letter (UTF-8), empty when none
};

// `label` as the module gives it (Windows-1252, all languages); `itemName`
// the item's name for the fallback.
DisplayLabel displayLabel(const std::string& label, const std::string& language,
                          const std::string& itemName);

// The accelerator marks of a one-language UTF-8 text resolved.
DisplayLabel withoutAccelerator(const std::string& utf8);

// "DTM_Trend_menu" -> "Trend menu", "Menu_CommError" -> "Comm Error": the
// kind prefix dropped, underscores as blanks, words split at case changes.
std::string readableName(const std::string& itemName);

}  // namespace host
