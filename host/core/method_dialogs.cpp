/*
 * Two answer sources for a method's dialogs: ScriptedDialogs replays answers and edits given in
 * advance; TerminalDialogs asks on a stream pair and asks again until its input is accepted.
 */
#include "host/core/method_dialogs.h"

#include <cstdint>
#include <cstdlib>

namespace host {

int ScriptedDialogs::acknowledge(const std::string&) {
  // Once the queued answers are used up, every acknowledgement answers 0.
  if (answers_.empty()) return 0;
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptedDialogs::edit(
    const std::string&, const std::string& variable, const std::string&,
    const std::function<std::string(const std::string&)>&) {
  const auto it = edits_.find(variable);
  if (it == edits_.end()) return std::nullopt;
  return it->second;
}

int TerminalDialogs::acknowledge(const std::string& text) {
  out_ << "\n" << text << "\n[Enter: OK, or a number] " << std::flush;
  std::string line;
  // An empty line or end of input answers 0. Text such as "12x", or a number outside the int
  // range, fails the check and asks again.
  while (std::getline(in_, line) && !line.empty()) {
    char* end = nullptr;
    const long answer = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() && *end == '\0' && answer >= INT32_MIN && answer <= INT32_MAX) {
      return static_cast<int>(answer);
    }
    out_ << "a number, please: " << std::flush;
  }
  return 0;
}

std::optional<std::string> TerminalDialogs::edit(
    const std::string& prompt, const std::string& variable, const std::string& current,
    const std::function<std::string(const std::string&)>& accept) {
  out_ << "\n" << prompt << "\n" << variable << " [" << current << "] " << std::flush;
  std::string line;
  // An empty line or end of input returns nothing, which keeps the value; otherwise accept's error
  // message is shown and the question repeats.
  while (std::getline(in_, line) && !line.empty()) {
    const std::string error = accept(line);
    if (error.empty()) return line;
    out_ << error << "\n" << variable << " [" << current << "] " << std::flush;
  }
  return std::nullopt;
}

}  // namespace host
