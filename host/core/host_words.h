// The host's own words in the languages it speaks (en, de, fr, it, es):
// the reasons, refusals and transcript lines the core composes for people.
// The device's texts come from the module; these are the words around them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One word or phrase in every language; {0}, {1}, ... mark what is filled in.
struct HostWord {
  const char* en;
  const char* de;
  const char* fr;
  const char* it;
  const char* es;
};

// The whole table, for checks.
const std::vector<HostWord>& hostWords();

// The phrase whose English form is `english`, in `language` (UTF-8), its
// places filled from `args`. A phrase the table lacks is used as given,
// so a new English message still reads, untranslated.
std::string hostWord(const std::string& language, std::string_view english,
                     const std::vector<std::string>& args = {});

// A line the core composed in English (a refusal, a transfer's error, a
// device's error text), as a reader of `language` reads it: the phrase of
// the table it was made from, in that language, each filled-in part shown
// the same way in turn. A part `label` knows (an item's name) is shown as
// it gives it; a quoted part (what someone typed) is kept. A line no phrase
// makes is kept as given.
std::string shownLine(
    const std::string& language, std::string_view english,
    const std::function<std::optional<std::string>(const std::string&)>& label = {});

// Fills {0}, {1}, ... of `pattern` from `args`; a place without an argument
// stays as written.
std::string fillPlaces(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace host
