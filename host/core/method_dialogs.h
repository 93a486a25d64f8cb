// The dialogs of a method run: on the terminal when a person is there,
// otherwise from answers given on the command line.
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace host {

class MethodDialogs {
 public:
  virtual ~MethodDialogs() = default;
  // Shows the text (UTF-8, one language) and returns the user's answer.
  virtual int acknowledge(const std::string& text) = 0;
  // Asks for a new value of the variable. `accept` takes the entered text
  // and returns an error message, or the empty string when the text is a
  // value of the variable. Returns the accepted text, or nothing when the
  // user keeps the current value.
  virtual std::optional<std::string> edit(
      const std::string& prompt, const std::string& variable, const std::string& current,
      const std::function<std::string(const std::string&)>& accept) = 0;
  // Asked once before the first write command of a run that has asked the
  // person nothing yet: false leaves the command unsent and aborts the run.
  // Dialogs without a person to ask let every write go.
  virtual bool confirmWrite(const std::string& /*command*/) { return true; }
};

// Answers from --answer N (in order; 0 once they are used up) and
// --edit VAR=VALUE (keyed by the variable's name; no entry keeps the value).
class ScriptedDialogs final : public MethodDialogs {
 public:
  ScriptedDialogs(std::deque<int> answers, std::map<std::string, std::string> edits)
      : answers_(std::move(answers)), edits_(std::move(edits)) {}
  int acknowledge(const std::string& text) override;
  std::optional<std::string> edit(
      const std::string& prompt, const std::string& variable, const std::string& current,
      const std::function<std::string(const std::string&)>& accept) override;

 private:
  std::deque<int> answers_;
  std::map<std::string, std::string> edits_;
};

// Asks on a terminal: Enter acknowledges with 0 (or type a number); an empty
// line keeps a variable's value, anything else must be a value of it.
class TerminalDialogs final : public MethodDialogs {
 public:
  TerminalDialogs(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  int acknowledge(const std::string& text) override;
  std::optional<std::string> edit(
      const std::string& prompt, const std::string& variable, const std::string& current,
      const std::function<std::string(const std::string&)>& accept) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};

}  // namespace host
