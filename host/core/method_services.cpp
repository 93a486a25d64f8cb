/*
 * Serves the MethodServices calls that a device method makes during a run. Every call updates the
 * shared MethodRunHost and records itself: log() adds a call line and a trace record, say() adds a
 * transcript line, and show() adds a line in the chosen language for the page. Values come from
 * and go to the session's value store, while ReadCommand and WriteCommand go through DeviceAccess.
 * A failed command sets abortPending, so the method's next IsAbortRequested reports an abort. In a
 * run that has shown no dialog yet, the first write asks the dialogs for confirmation.
 */
#include "host/core/method_services.h"

#include <climits>
#include <stdexcept>
#include <utility>

#include "host/core/host_words.h"
#include "host/core/human_output.h"
#include "host/core/item_label.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

// Dumping as a JSON string gives a quoted and escaped form, so text containing quotes or newlines
// stays on one call line.
std::string quoted(const std::string& utf8) {
  return nlohmann::json(utf8).dump();
}

std::string utf8Name(const CStrPP& name) {
  return cp1252ToUtf8(name.bytes());
}

// A number assigned by a method, kept in the form the variable's value has.
// Text variables take no number.
std::optional<CDDCommonVariant> numberAs(const std::optional<CDDCommonVariant>& current,
                                         long value) {
  // The current value's type picks the form: a Double variable given 3 holds 3.0, and a Bool given
  // 5 holds true. With no current value, or any other type, the number becomes an int when it
  // fits, otherwise it stays long.
  switch (current ? current->getType() : CDDCommonVariant::Empty) {
    case CDDCommonVariant::String:
      return std::nullopt;
    case CDDCommonVariant::Double:
      return CDDCommonVariant(static_cast<double>(value));
    case CDDCommonVariant::Bool:
      return CDDCommonVariant(value != 0);
    case CDDCommonVariant::Long:
      return CDDCommonVariant(value);
    default:
      if (value < INT_MIN || value > INT_MAX) return CDDCommonVariant(value);
      return CDDCommonVariant(static_cast<int>(value));
  }
}

// The lines of a text after the first, indented under it.
std::string indentFollowingLines(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out += "            ";
  }
  return out;
}

}  // namespace

// Uses the name stored by Initialize; it is empty if Initialize never ran.
HostMethodServices::~HostMethodServices() {
  host_.session.trace().record("MethodServices.Release", {{"method", method_}});
}

void HostMethodServices::log(const std::string& call, const char* traceCall,
                             nlohmann::json traceArguments) {
  host_.calls.push_back(call);
  host_.session.trace().record(traceCall, std::move(traceArguments));
}

void HostMethodServices::Initialize(CalculationContext*, CalcHost*, CDDDefinition* method,
                                    MethodArgument) {
  method_ = utf8Name(method->getName());
  log("Initialize(" + method_ + ")", "MethodServices.Initialize", {{"method", method_}});
}

// Takes ownership of the collection, which frees any earlier one; a null collection logs
// "SetLocals()".
void HostMethodServices::SetLocals(CVBCollection* locals) {
  locals_.reset(locals);
  std::string names;
  nlohmann::json traced = nlohmann::json::array();
  for (int i = 0; locals_ && i < locals_->Count(); ++i) {
    const std::string name = utf8Name(locals_->getName(i));
    names += (i ? ", " : "") + name;
    traced.push_back(name);
  }
  log("SetLocals(" + names + ")", "MethodServices.SetLocals", {{"locals", traced}});
}

// result_ starts at 0, so a GetResult before any SetResult returns 0.
int HostMethodServices::GetResult() {
  log("GetResult() -> " + std::to_string(result_), "MethodServices.GetResult",
      {{"result", result_}});
  return result_;
}

void HostMethodServices::SetResult(int result) {
  result_ = result;
  log("SetResult(" + std::to_string(result) + ")", "MethodServices.SetResult",
      {{"result", result}});
}

bool HostMethodServices::IsAbortRequested() {
  // Every call counts as a question. An abort left pending by a failed command is consumed here
  // and answers true once. With abortAfter 3, calls 1 and 2 answer false and every call from the
  // third on answers true.
  ++host_.abortQuestions;
  const bool requested = std::exchange(host_.abortPending, false) ||
                         (host_.abortAfter > 0 && host_.abortQuestions >= host_.abortAfter);
  log(std::string("IsAbortRequested() -> ") + (requested ? "true" : "false"),
      "MethodServices.IsAbortRequested", {{"result", requested}});
  if (requested) {
    say("abort     requested");
    show("Abort requested");
  }
  return requested;
}

void HostMethodServices::NotifyAbort(int reason) {
  log("NotifyAbort(" + std::to_string(reason) + ")", "MethodServices.NotifyAbort",
      {{"reason", reason}});
  say("abort     the method stops");
  show("The procedure stops");
}

int HostMethodServices::Acknowledge(const CStrPP& text, int options) {
  const std::string shown = displayText(text.bytes(), host_.language);
  // Set before the dialog, so a later WriteCommand in this run goes without asking for
  // confirmation.
  host_.personAsked = true;
  const int answer = host_.dialogs.acknowledge(shown);
  log("Acknowledge(" + quoted(shown) + ", " + std::to_string(options) + ") -> " +
          std::to_string(answer),
      "MethodServices.Acknowledge",
      {{"text", cp1252ToUtf8(text.bytes())}, {"options", options}, {"result", answer}});
  say("dialog    " + indentFollowingLines(shown));
  say("          answered " + std::to_string(answer));
  show("Question: {0}", {shown});
  return answer;
}

void HostMethodServices::ShowMessage(const CStrPP& text, int options) {
  const std::string shown = displayText(text.bytes(), host_.language);
  log("ShowMessage(" + quoted(shown) + ", " + std::to_string(options) + ")",
      "MethodServices.ShowMessage", {{"text", cp1252ToUtf8(text.bytes())}, {"options", options}});
  say("message   " + indentFollowingLines(shown));
  show("Message: {0}", {shown});
}

// Answers 0 when the variable exists and the entry is accepted, or nothing was entered; -1 when
// the entered text is rejected or the name is no variable.
int HostMethodServices::EditVariable(const CStrPP& prompt, int options, const CStrPP& variable) {
  const std::string shown = displayText(prompt.bytes(), host_.language);
  const std::string name = utf8Name(variable);
  const ItemEntry* item = host_.session.find(variable.bytes());
  int answer = -1;
  if (item != nullptr && item->kindCode == DDKIND_VARIABLE) {
    Session& session = host_.session;
    ValueStore& values = session.values();
    const std::optional<CDDCommonVariant> current = values.get(variable.bytes());
    std::optional<CDDCommonVariant> checked;
    host_.personAsked = true;
    // On success checked holds the parsed value, and on failure it is cleared, so it always
    // matches the last text tried.
    auto accept = [&](const std::string& text) -> std::string {
      try {
        checked = checkedValueFromText(session, *item, text, host_.language);
        return {};
      } catch (const UsageError& e) {
        checked.reset();
        return e.what();
      }
    };
    const std::optional<std::string> entered =
        host_.dialogs.edit(shown, name, current ? formatValue(*current) : "-", accept);
    say("edit      " + indentFollowingLines(shown));
    show("Entry: {0}", {shown});
    answer = 0;
    // The text is checked again here because ScriptedDialogs returns its edits without calling
    // accept. This call both validates the text and fills checked for the store.
    if (entered && accept(*entered).empty()) {
      values.set(variable.bytes(), *checked);
      say("          " + name + " = " + formatValue(*values.get(variable.bytes())));
      show("Set: {0}", {labelAndValue(session, variable.bytes(), host_.language)});
    } else if (entered) {
      answer = -1;
      say("          " + name + ": '" + *entered + "' is no value of it, kept");
      show("{0}: '{1}' is no value of it, kept", {labelOf(variable.bytes()), *entered});
    } else {
      say("          " + name + " kept");
      show("{0} kept", {labelOf(variable.bytes())});
    }
  } else {
    say("edit      " + name + " is no variable of this device");
    show("{0} is no variable of this device", {name});
  }
  log("EditVariable(" + quoted(shown) + ", " + std::to_string(options) + ", " + name + ") -> " +
          std::to_string(answer),
      "MethodServices.EditVariable",
      {{"prompt", cp1252ToUtf8(prompt.bytes())},
       {"options", options},
       {"variable", name},
       {"result", answer}});
  return answer;
}

// Shared by AssignInt and AssignLong, which differ only in the logged name. An unknown name, a
// non-variable or a text variable leaves assigned empty, so nothing is stored and the call answers
// false.
bool HostMethodServices::assign(const char* form, const CStrPP& variable, long value) {
  const ItemEntry* item = host_.session.find(variable.bytes());
  ValueStore& values = host_.session.values();
  std::optional<CDDCommonVariant> assigned;
  std::string refusal = " (refused)";
  if (item != nullptr && item->kindCode == DDKIND_VARIABLE) {
    assigned = numberAs(values.get(variable.bytes()), value);
  }
  // A method may assign what it read from the device: kept when the type
  // holds it, refused (and nothing stored) when it does not.
  if (assigned && assigned->getType() != CDDCommonVariant::Bool) {
    try {
      assigned = checkedValue(host_.session, *item, *assigned, ValueCheck::Representable);
    } catch (const UsageError& e) {
      assigned.reset();
      refusal = " (refused: " + std::string(e.what()) + ")";
    }
  }
  if (assigned) values.set(variable.bytes(), *assigned);
  const std::string name = utf8Name(variable);
  log(std::string(form) + "(" + name + ", " + std::to_string(value) + ") -> " +
          (assigned ? "true" : "false"),
      (std::string("MethodServices.") + form).c_str(),
      {{"variable", name}, {"value", value}, {"result", assigned.has_value()}});
  // The held value is noted only when the stored value, read back as a long, differs from the
  // number the method assigned.
  const std::string held = assigned && assigned->getLong() != value
                               ? " (held as " + formatValue(*assigned) + ")"
                               : std::string();
  say("assign    " + name + " = " + std::to_string(value) + (assigned ? held : refusal));
  show(assigned ? "Set: {0}" : "Not set: {0}",
       {assigned ? labelAndValue(host_.session, variable.bytes(), host_.language)
                 : labelOf(variable.bytes()) + " = " + std::to_string(value)});
  return assigned.has_value();
}

// A name without a stored value reads as 0; any stored value is converted with getLong, whatever
// its type.
long HostMethodServices::read(const char* form, const CStrPP& variable) {
  const std::optional<CDDCommonVariant> value = host_.session.values().get(variable.bytes());
  const long number = value ? value->getLong() : 0;
  const std::string name = utf8Name(variable);
  log(std::string(form) + "(" + name + ") -> " + std::to_string(number),
      (std::string("MethodServices.") + form).c_str(), {{"variable", name}, {"result", number}});
  return number;
}

bool HostMethodServices::AssignInt(const CStrPP& variable, long value) {
  return assign("AssignInt", variable, value);
}

long HostMethodServices::GetIntValue(const CStrPP& variable) {
  return read("GetIntValue", variable);
}

bool HostMethodServices::AssignLong(const CStrPP& variable, long value) {
  return assign("AssignLong", variable, value);
}

long HostMethodServices::GetLongValue(const CStrPP& variable) {
  return read("GetLongValue", variable);
}

// Always answers 0 and adds only a bare "close" to the transcript.
int HostMethodServices::ClosingCall() {
  log("ClosingCall() -> 0", "MethodServices.ClosingCall", {{"result", 0}});
  say("close");  // the page says the end with the result
  return 0;
}

// Lists the variables a command moved with their stored values, in the form ": a = 1, b = 2".
std::string HostMethodServices::movedText(const std::vector<std::string>& names) const {
  if (names.empty()) return " (no variables)";
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? ": " : ", ") + cp1252ToUtf8(name) + " = " +
            formatValue(*host_.session.values().get(name));
  }
  return text;
}

void HostMethodServices::show(const char* pattern, const std::vector<std::string>& args) {
  host_.shownTranscript.push_back(hostWord(host_.language, pattern, args));
}

std::string HostMethodServices::labelOf(const std::string& name) const {
  return itemLabel(host_.session, name, host_.language);
}

// The same list for the page, each item by its label and shown value, joined with ", ".
std::string HostMethodServices::shownMoved(const std::vector<std::string>& names) const {
  if (names.empty()) return hostWord(host_.language, "no values");
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + labelAndValue(host_.session, name, host_.language);
  }
  return text;
}

// The result stays -1 unless DeviceAccess executed the command without failing. An ignored error
// still counts as success, with result 0. Checked failures and exceptions set abortPending; an
// unknown command does not.
int HostMethodServices::transfer(const char* form, const char* said, const CStrPP& command) {
  const std::string name = utf8Name(command);
  const ItemEntry* item = host_.session.find(command.bytes());
  int result = -1;
  std::string what;
  // The shown line: what went to or came from the device, or why not.
  const bool reading = std::string(form) == "ReadCommand";
  const char* shownPattern =
      reading ? "Reading from the device failed: {0}" : "Writing to the device failed: {0}";
  std::string shownWhat;
  // A name that is unknown or is not a command gives -1 without setting abortPending.
  if (item == nullptr || item->kindCode != DDKIND_COMMAND) {
    what = ": no command of this device";
    shownWhat = hostWord(host_.language, "no command of this device");
  } else {
    try {
      const CommandOutcome outcome = host_.device.execute(*item);
      if (outcome.failed()) {
        what = ": " + outcome.error->text;
        shownWhat = shownWithLabels(host_.session, host_.language, outcome.error->text);
        host_.abortPending = true;
      } else {
        result = 0;
        what =
            outcome.ignored ? ": " + outcome.error->text + ", ignored" : movedText(outcome.moved);
        if (outcome.ignored) {
          shownWhat =
              hostWord(host_.language, "{0}, ignored",
                       {shownWithLabels(host_.session, host_.language, outcome.error->text)});
        } else {
          shownPattern = reading ? "Read from the device: {0}" : "Written to the device: {0}";
          shownWhat = shownMoved(outcome.moved);
        }
      }
    } catch (const std::exception& e) {
      // The host could not even build the request (a value that does not
      // fit its field): the command fails like a checked error.
      host_.session.Report(CStrPP(command.bytes() + ": " + e.what()));
      what = ": " + cp1252ToUtf8(e.what());
      shownWhat = cp1252ToUtf8(e.what());
      host_.abortPending = true;
    }
  }
  show(shownPattern, {shownWhat});
  log(std::string(form) + "(" + name + ") -> " + std::to_string(result),
      (std::string("MethodServices.") + form).c_str(), {{"command", name}, {"result", result}});
  say(std::string(said) + name + what);
  return result;
}

int HostMethodServices::ReadCommand(const CStrPP& command) {
  return transfer("ReadCommand", "read      ", command);
}

int HostMethodServices::WriteCommand(const CStrPP& command) {
  // A run that changes the device without a dialog of its own is confirmed
  // by the person first.
  if (!host_.personAsked) {
    host_.personAsked = true;
    const std::string name = utf8Name(command);
    if (!host_.dialogs.confirmWrite(name)) {
      // A declined write never reaches transfer, so nothing is sent; abortPending makes the next
      // IsAbortRequested stop the method.
      host_.writeDeclined = true;
      host_.abortPending = true;
      log("WriteCommand(" + name + ") -> -1", "MethodServices.WriteCommand",
          {{"command", name}, {"result", -1}, {"declined", true}});
      say("write     " + name + ": not confirmed, not sent");
      return -1;
    }
  }
  return transfer("WriteCommand", "write     ", command);
}

}  // namespace host
