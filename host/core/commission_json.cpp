/*
 * Turns the results of an edit, a transfer and a comparison into nlohmann::json. Each command of
 * an edit or a transfer goes through commandJson, which errorJson feeds, and each result then adds
 * its own per-command field: "values" for an edit, "moved" for a transfer. Command and variable
 * names are converted from Windows-1252 to UTF-8 only where a conversion call appears; other names
 * go out as they stand. editOutcomeJson reads the session's value store, so the values it shows
 * are the ones held when it is called.
 */
#include "host/core/commission_json.h"

#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host {

namespace {

using json = nlohmann::json;

// A null "error" means the command got no negative response. A code1 of -1 marks a failure where
// no valid response came at all.
json errorJson(const CommandOutcome& sent) {
  if (!sent.error) return nullptr;
  return {{"code1", sent.error->code1}, {"code2", sent.error->code2}, {"text", sent.error->text}};
}

// What an edit and a transfer both tell of one command sent to the device.
json commandJson(const CommandOutcome& sent) {
  return {{"command", cp1252ToUtf8(sent.command)},
          {"slot", sent.slot},
          {"index", sent.index},
          {"error", errorJson(sent)},
          {"ignored", sent.ignored}};
}

// Keeps the order of the actions. An empty list gives an empty JSON array, never null.
json actionsJson(const std::vector<std::pair<std::string, int>>& actions) {
  json out = json::array();
  for (const auto& [method, result] : actions)
    out.push_back({{"method", method}, {"result", result}});
  return out;
}

}  // namespace

json editOutcomeJson(Session& session, const EditOutcome& outcome) {
  json changes = json::array();
  for (const ValueChange& change : outcome.dataSet) {
    changes.push_back({{"name", change.name},
                       {"before", change.before ? variantJson(*change.before) : json()},
                       {"after", variantJson(change.after)}});
  }
  json commands = json::array();
  for (const CommandOutcome& sent : outcome.commands) {
    json values = json::object();
    // Only moved variables the store still has a value for appear in "values". A name missing from
    // the store is left out rather than written as null.
    for (const std::string& name : sent.moved) {
      if (auto value = session.values().get(name)) values[cp1252ToUtf8(name)] = variantJson(*value);
    }
    json command = commandJson(sent);
    command["values"] = std::move(values);
    commands.push_back(std::move(command));
  }
  // "refusal" is null whenever accepted() is true, whatever the outcome's refusal field holds.
  return {{"name", outcome.name},
          {"accepted", outcome.accepted()},
          {"refusal", outcome.accepted() ? json() : json(outcome.refusal)},
          {"actions", actionsJson(outcome.actions)},
          {"dataSet", changes},
          {"device", commands}};
}

json transferResultJson(const TransferResult& result) {
  json commands = json::array();
  for (const CommandOutcome& sent : result.commands) {
    json moved = json::array();
    for (const std::string& name : sent.moved) moved.push_back(cp1252ToUtf8(name));
    json command = commandJson(sent);
    command["moved"] = std::move(moved);
    commands.push_back(std::move(command));
  }
  json notWritten = json::array();
  for (const auto& [name, why] : result.notWritten)
    notWritten.push_back({{"name", name}, {"reason", why}});
  // "moved" and "errors" are taken from the result as they stand. The per-command "moved" lists
  // above are separate from them.
  json out = {{"actions", actionsJson(result.actions)},
              {"moved", result.moved},
              {"commands", commands},
              {"errors", result.errors},
              {"edited", result.edited},
              {"notWritten", notWritten}};
  // "writeLock" appears only when a lock state before the transfer was recorded. Its "after" is
  // null when no state after was recorded.
  if (result.lockBefore) {
    out["writeLock"] = {{"before", *result.lockBefore},
                        {"after", result.lockAfter ? json(*result.lockAfter) : json()}};
  }
  return out;
}

json comparisonJson(const std::vector<ComparedParameter>& rows) {
  json all = json::array();
  for (const ComparedParameter& row : rows) {
    json item = {{"name", row.name},
                 {"label", row.label},
                 {"offline", row.offline ? variantJson(*row.offline) : json()},
                 {"device", row.device ? variantJson(*row.device) : json()},
                 {"differs", row.differs}};
    // "error" and "not_allowed" are added only when there is something to show. "not_allowed"
    // carries only the sides that have a reason.
    if (!row.error.empty()) item["error"] = row.error;
    if (row.offlineNotAllowed || row.deviceNotAllowed) {
      json why = json::object();
      if (row.offlineNotAllowed) why["offline"] = *row.offlineNotAllowed;
      if (row.deviceNotAllowed) why["device"] = *row.deviceNotAllowed;
      item["not_allowed"] = why;
    }
    all.push_back(item);
  }
  return all;
}

}  // namespace host
