// A reference-host session on the built module for the variable tests, with
// the calls the module makes on the host recorded, and helpers to read
// multilingual texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "host/core/session.h"

namespace variables_test {

class HostSession {
 public:
  HostSession() : session_(DD_MODULE_PATH, trace_) {
    session_.open();
    trace_.attach(&log_);
  }

  host::Session& session() { return session_; }

  // Sets a value as the device could report it: the syntax of its type only,
  // not the checks a value a person enters goes through.
  void set(const std::string& name, const std::string& value) {
    const host::ItemEntry* item = session_.find(name);
    if (item == nullptr) throw std::invalid_argument("unknown item " + name);
    session_.values().set(name, host::parseValue(value, session_.variableTypeCode(*item)));
  }

  // The variable as the module calculates it now; the call log starts anew.
  std::unique_ptr<CDDObject> calculate(const std::string& name) {
    log_.str("");
    const host::ItemEntry* item = session_.find(name);
    if (item == nullptr) throw std::invalid_argument("unknown item " + name);
    return session_.calculate(*item);
  }

  // How often the last calculation asked the host for a variable's value.
  int valueRequests() const {
    const std::string log = log_.str();
    int count = 0;
    for (size_t at = log.find("ItemStore.GetVariableValue"); at != std::string::npos;
         at = log.find("ItemStore.GetVariableValue", at + 1)) {
      ++count;
    }
    return count;
  }

 private:
  host::Trace trace_;
  std::ostringstream log_;
  host::Session session_;
};

// The untagged leading part of a multilingual text, without the separator
// that precedes the first tag.
inline std::string englishPart(const std::string& text) {
  std::string english = text.substr(0, text.find('|'));
  if (english.size() != text.size() && english.size() >= 2 &&
      english.compare(english.size() - 2, 2, "  ") == 0) {
    english.resize(english.size() - 2);
  }
  return english;
}

// The language tags of a multilingual text in order, e.g. "de fr it es".
inline std::string languageTags(const std::string& text) {
  static const std::regex tag(R"(\|([a-z]{2})\|)");
  std::string tags;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator();
       ++it) {
    if (!tags.empty()) tags += ' ';
    tags += (*it)[1].str();
  }
  return tags;
}

}  // namespace variables_test
