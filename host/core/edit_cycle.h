// The host's edit cycle, one variable after the other: validity, handling,
// value check, pre-edit actions, assign, post-edit actions; online then the
// write command(s) that carry the variable, a read back and the re-reads the
// refresh relations ask for. `ddhost edit` and the web page call it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/core/command_port.h"
#include "host/core/host_items.h"
#include "host/core/method_actions.h"
#include "host/core/session.h"

namespace host {

struct EditRequest {
  std::string name;  // UTF-8
  std::string text;  // the value as a person types it
};

// A value of the data set before and after (names UTF-8).
struct ValueChange {
  std::string name;
  std::optional<CDDCommonVariant> before;
  CDDCommonVariant after;
};

struct EditOutcome {
  std::string name;  // UTF-8
  // Empty when the edit went through; else one line starting with the name,
  // e.g. "trans1_frequency_switch_low_hd: read-only while phys_write_locking is 5672".
  std::string refusal;
  bool failed = false;  // an action or a command failed (refusal says which)
  std::vector<std::pair<std::string, int>> actions;  // method (UTF-8) and result
  std::vector<ValueChange> dataSet;                  // what changed in the data set
  std::vector<CommandOutcome> commands;              // online: write, read back, re-reads
  bool accepted() const { return refusal.empty(); }
};

struct EditEnvironment {
  Session& session;
  HostSettings& settings;
  ActionRunner& actions;
  CommandPort* device = nullptr;  // null: offline, the data set only
  std::string language = "en";
};

// Runs the requests in order and stops after the first that is refused or
// fails; the edits before it stay done.
std::vector<EditOutcome> runEditCycle(EditEnvironment& environment,
                                      const std::vector<EditRequest>& requests);

// "NAME=VALUE" split; UsageError for text without '=' or a name.
EditRequest editRequestFromText(const std::string& assignment);

// The variables of the refresh relations whose changed set holds `variable`
// (Windows-1252 names), in relation order.
std::vector<std::string> refreshRereads(Session& session, const std::string& variable);

// The data set's changes between two snapshots of the value store.
std::vector<ValueChange> changesBetween(const std::map<std::string, CDDCommonVariant>& before,
                                        const std::map<std::string, CDDCommonVariant>& after);

}  // namespace host
