// ddhost read NAME... / write NAME...: one DP-V1 exchange per name with the
// simulated device, through DeviceAccess. NAME is a command, or a variable
// standing for its (first) read or write command.
#include <iomanip>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/cli/device_command.h"
#include "host/core/device_access.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/record_codec.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {
namespace {

// Filled by CLI11 from the positional arguments of `read`; the registration marks the option
// required, so the list holds at least one name when runTransfer sees it.
std::vector<std::string> readNames;
std::vector<std::string> writeNames;

// Calculates the command object with tracing suspended, so this check leaves nothing in the trace;
// only DDOPERATION_WRITE counts as a write, and any other operation counts as a read.
bool isWriteCommand(Session& session, const ItemEntry& command) {
  Trace::Suspend quiet(session.trace());
  const std::unique_ptr<CDDObject> object = session.calculate(command);
  return object->CastToCommand()->getOperation() == DDOPERATION_WRITE;
}

// The command a name given to `read` or `write` stands for.
const ItemEntry& commandFor(CommandContext& ctx, DeviceAccess& access, const std::string& name,
                            bool writes) {
  const char* verb = writes ? "write" : "read";
  const ItemEntry& item = ctx.item(name);
  // A command name must match the verb it was given to; for example, `read` with a write command
  // throws "X is a write command, not a read command".
  if (item.kindCode == DDKIND_COMMAND) {
    if (isWriteCommand(ctx.session, item) != writes) {
      throw UsageError(name + " is a " + (writes ? "read" : "write") + " command, not a " + verb +
                       " command");
    }
    return item;
  }
  if (item.kindCode != DDKIND_VARIABLE) {
    throw UsageError("'" + name + "' is neither a command nor a variable");
  }
  // A variable stands for the commands DeviceAccess knows for it; when there are several, the
  // first one in the list is used.
  const std::vector<const ItemEntry*> commands =
      writes ? access.writeCommandsOf(item.name) : access.readCommandsOf(item.name);
  if (commands.empty()) throw UsageError(name + " has no " + verb + " command");
  return *commands.front();
}

// Builds one JSON object per exchange: the variables it moved with their values as they now stand
// in the session's store, and names converted from Windows-1252 to UTF-8.
nlohmann::json outcomeJson(const CommandOutcome& outcome, Session& session) {
  nlohmann::json moved = nlohmann::json::object();
  nlohmann::json notAllowed = nlohmann::json::object();
  for (const std::string& name : outcome.moved) {
    moved[cp1252ToUtf8(name)] = variantJson(*session.values().get(name));
    if (const auto why = notAllowedReason(session, name)) notAllowed[cp1252ToUtf8(name)] = *why;
  }
  // "error" stays null when the exchange had none, so the key is present in every object.
  nlohmann::json error = nullptr;
  if (outcome.error) {
    error = {{"code1", outcome.error->code1},
             {"code2", outcome.error->code2},
             {"text", outcome.error->text}};
  }
  nlohmann::json out = {{"command", cp1252ToUtf8(outcome.command)},
                        {"slot", outcome.slot},
                        {"index", outcome.index},
                        {"request", pdu::hex(outcome.request, "")},
                        {"response", pdu::hex(outcome.response, "")},
                        {"error", error},
                        {"ignored", outcome.ignored},
                        {"values", moved}};
  // The "not_allowed" key is added only when at least one moved value has a reason.
  if (!notAllowed.empty()) out["not_allowed"] = notAllowed;
  return out;
}

void describeOutcome(std::ostream& out, const CommandOutcome& outcome, Session& session) {
  out << cp1252ToUtf8(outcome.command) << "  slot " << outcome.slot << "  index " << outcome.index
      << "\n";
  out << "  request   " << pdu::hex(outcome.request) << "\n";
  out << "  response  " << pdu::hex(outcome.response) << "\n";
  if (outcome.error) {
    // A device error is still printed when the outcome was marked ignored, with "(ignored)"
    // appended.
    out << "  error     " << outcome.error->text << (outcome.ignored ? " (ignored)" : "") << "\n";
  }
  for (const std::string& name : outcome.moved) {
    out << "  " << cp1252ToUtf8(name) << " = "
        << markedValue(formatValue(*session.values().get(name)), notAllowedReason(session, name))
        << "\n";
  }
}

int runTransfer(CommandContext& ctx, const std::vector<std::string>& names, bool writes) {
  LocalDevice device = openLocalDevice(ctx);
  DeviceAccess access(ctx.session, device.channel());
  // Every name is checked before anything is sent.
  std::vector<const ItemEntry*> commands;
  // commandFor throws on the first bad name, so a single wrong name means no exchange happens at
  // all.
  for (const std::string& name : names) commands.push_back(&commandFor(ctx, access, name, writes));

  // Remembered so that printReports shows only the reports this transfer added.
  const std::size_t reportsBefore = ctx.session.reports().size();
  nlohmann::json array = nlohmann::json::array();
  bool failed = false;
  std::string refused;
  for (const ItemEntry* command : commands) {
    CommandOutcome outcome;
    try {
      // An encoding error stops the loop, but the exchanges already done are kept, saved and
      // reported before the error is thrown.
      outcome = access.execute(*command);
    } catch (const RecordEncodingError& e) {
      refused = e.what();
      break;
    }
    // Every command is still executed after a failure; one failed outcome makes the exit code 1.
    failed = failed || outcome.failed();
    if (ctx.options.json) {
      array.push_back(outcomeJson(outcome, ctx.session));
    } else {
      describeOutcome(ctx.out, outcome, ctx.session);
    }
  }
  // The device file is saved before any UsageError is thrown, so exchanges that already happened
  // persist.
  device.save();
  printReports(ctx, reportsBefore);
  if (!refused.empty()) throw UsageError(cp1252ToUtf8(refused));
  if (ctx.options.json) ctx.out << array.dump(2) << "\n";
  return failed ? 1 : 0;
}

const CommandRegistrar readRegistrar{
    {"read", "read parameters from the device (commands or variables)",
     [](CLI::App& sub) {
       sub.add_option("names", readNames, "read commands or variables")->required();
     },
     [](CommandContext& ctx) { return runTransfer(ctx, readNames, false); }}};

const CommandRegistrar writeRegistrar{
    {"write", "write parameters to the device (commands or variables)",
     [](CLI::App& sub) {
       sub.add_option("names", writeNames, "write commands or variables")->required();
     },
     [](CommandContext& ctx) { return runTransfer(ctx, writeNames, true); }}};

}  // namespace
}  // namespace host
