// A stand-in for the device behind the edit cycle and the transfers: answers
// every command as done, moving the variables the module says it carries,
// and records the commands in the order they were sent.
#pragma once

#include <string>
#include <vector>

#include "host/core/command_port.h"

namespace commission_test {

class RecordingPort final : public host::CommandPort {
 public:
  explicit RecordingPort(host::Session& session) : session_(session) {}

  host::CommandOutcome execute(const host::ItemEntry& command) override {
    sent.push_back(command.name);
    host::CommandOutcome outcome;
    outcome.command = command.name;
    for (const host::CommandRelation& relation : session_.relations()) {
      if (relation.command != command.name) continue;
      outcome.moved = relation.request.empty() ? relation.reply : relation.request;
    }
    if (command.name == failing) {
      outcome.error = host::DeviceError{0xB6, 0, "access denied (0xB6)"};
      outcome.moved.clear();
    }
    return outcome;
  }
  std::vector<const host::ItemEntry*> readCommandsOf(const std::string& variable) const override {
    return carrying(variable, false);
  }
  std::vector<const host::ItemEntry*> writeCommandsOf(const std::string& variable) const override {
    return carrying(variable, true);
  }

  std::vector<std::string> sent;
  std::string failing;  // this command gets a negative response

 private:
  std::vector<const host::ItemEntry*> carrying(const std::string& variable, bool write) const {
    std::vector<const host::ItemEntry*> commands;
    for (const host::CommandRelation& relation : session_.relations()) {
      const auto& carried = write ? relation.request : relation.reply;
      for (const std::string& name : carried) {
        if (name == variable) {
          commands.push_back(session_.find(relation.command));
          break;
        }
      }
    }
    return commands;
  }
  host::Session& session_;
};

}  // namespace commission_test
