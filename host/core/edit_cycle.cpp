/*
 * Applies NAME=VALUE edits in order to the session's data set, and optionally to a device.
 * runEditCycle runs one EditOne per request and stops after the first request not accepted.
 * EditOne resolves the variable, checks its access and the typed value, runs pre-edit actions,
 * sets the value, then runs post-edit actions. Online, it then sends the variable's write commands
 * and rereads the variable and what refresh relations name. A failing action puts the value store
 * back to its snapshot, and the outcome records the refusal, the actions, the commands and the
 * data-set changes.
 */
#include "host/core/edit_cycle.h"

#include <algorithm>
#include <optional>

#include "host/core/effective_access.h"
#include "host/core/errors.h"
#include "host/core/text.h"
#include "host/core/transfers.h"
#include "host/core/value_check.h"
#include "host/core/value_overlay.h"

namespace host {

namespace {

using ValueMap = std::map<std::string, CDDCommonVariant>;

bool sameValue(const CDDCommonVariant& a, const CDDCommonVariant& b) {
  // The types must match as well, so values of different types count as a change even if they
  // compare equal.
  return a.getType() == b.getType() && a == b;
}

void restore(ValueStore& values, const ValueMap& snapshot) {
  // Only names present in the snapshot are set back; a name added after the snapshot keeps its
  // value.
  for (const auto& [name, value] : snapshot) values.set(name, value);
}

class EditOne {
 public:
  EditOne(EditEnvironment& env, const EditRequest& request) : env_(env), request_(request) {
    outcome_.name = request.name;
  }

  EditOutcome run() {
    // The bus address is a host setting, not a module variable, so it is handled before any
    // lookup.
    if (request_.name == kBusAddressName) return busAddress();
    std::string name;
    try {
      // A name that Windows-1252 cannot encode leaves name empty and goes on to the lookup below.
      name = utf8ToCp1252(request_.name);
    } catch (const std::invalid_argument&) {
    }
    const ItemEntry* entry = env_.session.find(name);
    if (entry == nullptr || entry->kindCode != DDKIND_VARIABLE) {
      return refuse("no variable of this device");
    }
    // Online the checks hold for the device: what they depend on is read
    // from it first (the data set stays as it is for them).
    std::optional<DeviceReading> reading;
    if (env_.device != nullptr) {
      // Reads from the device the variable itself and the conditions its checks depend on.
      reading = readFromDevice(env_.session, *env_.device,
                               withConditions(env_.session, *env_.device, {name}));
    }
    CDDCommonVariant value;
    {
      std::optional<ValueOverlay> atDevice;
      // The overlay lives only in this block: the access and value checks run while it is in
      // place, and it is gone before the data set is edited.
      if (reading) atDevice.emplace(env_.session.values(), reading->values);
      const EffectiveAccess access = effectiveAccess(env_.session, *entry, false, env_.language);
      if (!access.valid || access.handlingReadOnly) return refuse(access.humanReason());
      try {
        value = checkedValueFromText(env_.session, *entry, request_.text, env_.language);
      } catch (const UsageError& e) {
        // The checker's line names the variable already.
        outcome_.refusal = e.what();
        return std::move(outcome_);
      }
    }

    ValueStore& values = env_.session.values();
    // The snapshot is taken before the device's held value is copied in, so restoring it and the
    // change list both refer to the data set as it was before the edit.
    const ValueMap before = values.all();
    // The pre-edit actions remember the value the device holds (the write
    // lock they put back for a code the device does not know).
    if (reading) {
      if (const auto held = reading->values.find(name); held != reading->values.end())
        values.set(name, held->second);
    }
    // The pre-edit actions run with the device's held value in place and before the new value is
    // set.
    if (!runActions(*entry, true)) return failAndRestore(before, "pre-edit action");
    values.set(name, value);
    if (!runActions(*entry, false)) return failAndRestore(before, "post-edit action");
    // Device commands go out only after both action lists have succeeded.
    if (env_.device != nullptr) online(name);
    // Also reports any other values the actions changed, not only the edited variable.
    outcome_.dataSet = changesBetween(before, values.all());
    return std::move(outcome_);
  }

 private:
  EditOutcome refuse(const std::string& why) {
    outcome_.refusal = request_.name + ": " + why;
    return std::move(outcome_);
  }

  EditOutcome busAddress() {
    const int before = env_.settings.busAddress;
    if (!env_.settings.busAddressFixed.empty()) {
      outcome_.refusal = std::string(kBusAddressName) + ": " + env_.settings.busAddressFixed;
      return std::move(outcome_);
    }
    try {
      env_.settings.busAddress = busAddressFromText(request_.text);
    } catch (const UsageError& e) {
      outcome_.refusal = e.what();
      return std::move(outcome_);
    }
    if (before != env_.settings.busAddress) {
      outcome_.dataSet.push_back(
          {kBusAddressName, CDDCommonVariant(before), CDDCommonVariant(env_.settings.busAddress)});
    }
    return std::move(outcome_);
  }

  // The variable's pre- or post-edit actions as the module calculates them
  // now (a post-edit list may depend on other values).
  bool runActions(const ItemEntry& entry, bool pre) {
    // Calculated afresh on each call, so the post-edit list reflects values changed by the
    // pre-edit actions.
    const std::unique_ptr<CDDObject> object = env_.session.calculate(entry);
    const CDDVariable& variable = *object->CastToVariable();
    const auto results =
        env_.actions.runList(pre ? variable.getPreEditActions() : variable.getPostEditActions());
    for (const auto& [method, result] : results) {
      outcome_.actions.emplace_back(cp1252ToUtf8(method), result);
    }
    // An empty list succeeds; otherwise only the last result decides, and a negative one fails.
    return results.empty() || results.back().second >= 0;
  }

  EditOutcome failAndRestore(const ValueMap& before, const std::string& what) {
    restore(env_.session.values(), before);
    // Only reached when runActions returned false, which needs a non-empty result list, so back()
    // names the action that failed.
    const auto& [method, result] = outcome_.actions.back();
    outcome_.failed = true;
    outcome_.refusal = request_.name + ": the " + what + " " + method + " ended with " +
                       std::to_string(result) + "; the data set is unchanged";
    return std::move(outcome_);
  }

  void send(const ItemEntry& command) {
    CommandOutcome sent = env_.device->execute(command);
    // Only the first failing command sets the refusal; later commands are still sent and recorded.
    if (sent.failed() && outcome_.refusal.empty()) {
      outcome_.failed = true;
      outcome_.refusal = request_.name + ": " + cp1252ToUtf8(sent.command) + ": " +
                         (sent.error ? sent.error->text : std::string("failed"));
    }
    outcome_.commands.push_back(std::move(sent));
  }

  void online(const std::string& name) {
    for (const ItemEntry* command : env_.device->writeCommandsOf(name)) send(*command);
    // The edited variable is reread first, then each name a refresh relation triggers, each name
    // once.
    std::vector<std::string> rereads{name};
    for (const std::string& other : refreshRereads(env_.session, name)) {
      if (std::find(rereads.begin(), rereads.end(), other) == rereads.end()) {
        rereads.push_back(other);
      }
    }
    for (const std::string& variable : rereads) {
      const auto readers = env_.device->readCommandsOf(variable);
      // Only the first read command found for a variable is sent.
      if (!readers.empty()) send(*readers.front());
    }
  }

  EditEnvironment& env_;
  const EditRequest& request_;
  EditOutcome outcome_;
};

}  // namespace

EditRequest editRequestFromText(const std::string& assignment) {
  const auto eq = assignment.find('=');
  // A leading '=' is refused, but the value may be empty or contain '=': "A=b=c" gives name "A"
  // and text "b=c".
  if (eq == std::string::npos || eq == 0) {
    throw UsageError("edit expects NAME=VALUE, got '" + assignment + "'");
  }
  return {assignment.substr(0, eq), assignment.substr(eq + 1)};
}

std::vector<std::string> refreshRereads(Session& session, const std::string& variable) {
  // Calculating every refresh item would otherwise be traced; Suspend quiets the trace for this
  // scope.
  Trace::Suspend quiet(session.trace());
  std::vector<std::string> rereads;
  for (const ItemEntry& entry : session.items()) {
    if (entry.kindCode != DDKIND_REFRESH) continue;
    const std::unique_ptr<CDDObject> object = session.calculate(entry);
    const CDDRefresh& refresh = *object->CastToRefresh();
    const CDDDefinitionSet* changed = refresh.getChanged();
    const CDDDefinitionSet* reread = refresh.getReread();
    bool triggered = false;
    for (int i = 0; changed != nullptr && i < changed->Count(); ++i) {
      // The refresh fires when the variable appears anywhere in its changed set.
      triggered = triggered || changed->getItem(i).getName().bytes() == variable;
    }
    for (int i = 0; triggered && reread != nullptr && i < reread->Count(); ++i) {
      rereads.push_back(reread->getItem(i).getName().bytes());
    }
  }
  return rereads;
}

std::vector<ValueChange> changesBetween(const ValueMap& before, const ValueMap& after) {
  std::vector<ValueChange> changes;
  for (const auto& [name, value] : after) {
    const auto it = before.find(name);
    // A name new in after is reported with no old value; a name missing from after is not reported
    // at all.
    if (it == before.end()) {
      changes.push_back({cp1252ToUtf8(name), std::nullopt, value});
    } else if (!sameValue(it->second, value)) {
      changes.push_back({cp1252ToUtf8(name), it->second, value});
    }
  }
  return changes;
}

std::vector<EditOutcome> runEditCycle(EditEnvironment& environment,
                                      const std::vector<EditRequest>& requests) {
  std::vector<EditOutcome> outcomes;
  for (const EditRequest& request : requests) {
    outcomes.push_back(EditOne(environment, request).run());
    // An edit that is not accepted ends the cycle, so later requests are never tried.
    if (!outcomes.back().accepted()) break;
  }
  return outcomes;
}

}  // namespace host
