// Every write command of the module against the simulated device: a value
// the device accepts, chosen from the variable's type, range and enumerators,
// written with the lock opened by the code the description's handling names,
// then read back through the command that reads the same parameter.
#include <gtest/gtest.h>

#include <cmath>

#include "host/core/device_access.h"
#include "host/core/local_device.h"
#include "host/core/session.h"

namespace {

using namespace host;

// The lock codes that open parameter groups, the standard one first.
constexpr int kLockCodes[] = {5672, 47250, 41613, 52391};

// Values the description gives no range for but the device checks: the
// reset codes are those the reset methods write (3158, the warm start, keeps
// every parameter).
const std::map<std::string, int> kCodes = {{"phys_factory_reset", 3158},
                                           {"phys_write_locking", 5672}};

// Writes a command needs before it: OUT_D takes writes only in MAN.
const std::map<std::string, std::vector<std::pair<std::string, int>>> kBefore = {
    {"write_func1_DI_out", {{"func1_DI_target_mode", 16}}},
};

class DeviceWriteRead : public ::testing::Test {
 protected:
  void SetUp() override { session.open(); }

  std::unique_ptr<CDDObject> calculated(const std::string& name) {
    return session.calculate(*session.find(name));
  }

  // A value of the variable's type that lies in its range or is one of its
  // enumerators, and that differs from zero where the type allows.
  CDDCommonVariant acceptedValue(const std::string& name) {
    const auto object = calculated(name);
    const CDDType& type = *object->CastToVariable()->getTypeInfo();
    const int size = type.getSize().value_or(4);
    const auto& mins = type.getMinValues();
    const auto& maxs = type.getMaxValues();
    const bool ranged = mins.count(0) && maxs.count(0);
    switch (type.getType()) {
      case DDTYPE_ENUMERATED:
        return CDDCommonVariant(static_cast<int>(
            type.enumerators().getItem(type.enumerators().Count() - 1).getValue()));
      case DDTYPE_BIT_ENUMERATED:
        return CDDCommonVariant(static_cast<int>(
            type.bitEnumerators().getItem(type.bitEnumerators().Count() - 1).getValue()));
      case DDTYPE_ASCII:
        return CDDCommonVariant(std::string("LS-7 ").append(name).substr(0, size).c_str());
      case DDTYPE_FLOAT:
      case DDTYPE_DOUBLE:
        if (ranged) {
          const double middle = (mins.at(0).getDouble() + maxs.at(0).getDouble()) / 2;
          return CDDCommonVariant(std::floor(middle * 4) / 4);
        }
        return CDDCommonVariant(2.5);
      default:
        if (ranged) {
          return CDDCommonVariant(
              static_cast<int>((mins.at(0).getLong() + maxs.at(0).getLong()) / 2));
        }
        return CDDCommonVariant(size == 1 ? 0x12 : size == 2 ? 0x1234 : 0x12345678);
    }
  }

  bool writable(const std::string& variable) {
    const auto object = calculated(variable);
    return object->CastToVariable()->getHandling(DDHANDLING_WRITE).value_or(true);
  }

  // The code under which the description lets the host write every
  // variable of the command.
  int lockCodeFor(const std::vector<std::string>& variables) {
    for (int code : kLockCodes) {
      session.values().set("phys_write_locking", CDDCommonVariant(code));
      if (std::all_of(variables.begin(), variables.end(),
                      [this](const std::string& v) { return writable(v); })) {
        return code;
      }
    }
    ADD_FAILURE() << "no lock code opens " << variables.front();
    return kLockCodes[0];
  }

  void sendOk(const char* command) {
    const CommandOutcome outcome = access.execute(*session.find(command));
    ASSERT_FALSE(outcome.error) << command << ": " << outcome.error->text;
  }

  Trace trace;
  Session session{DD_MODULE_PATH, trace};
  LocalDevice device;
  DeviceAccess access{session, device.channel()};
};

TEST_F(DeviceWriteRead, EveryWriteCommandReadsBackWhatItWrote) {
  int commands = 0;
  for (const CommandRelation& relation : session.relations()) {
    if (relation.request.empty()) continue;  // a read command
    const ItemEntry& write = *session.find(relation.command);
    ++commands;
    SCOPED_TRACE(write.name);
    std::vector<std::string> variables;
    for (const std::string& v : relation.request) {
      if (std::find(variables.begin(), variables.end(), v) == variables.end())
        variables.push_back(v);
    }

    for (const auto& [variable, value] :
         kBefore.count(write.name) ? kBefore.at(write.name) : decltype(kBefore)::mapped_type{}) {
      session.values().set(variable, CDDCommonVariant(value));
      for (const ItemEntry* command : access.writeCommandsOf(variable))
        sendOk(command->name.c_str());
    }

    std::map<std::string, CDDCommonVariant> written;
    for (const std::string& v : variables) {
      if (kCodes.count(v)) {
        written[v] = CDDCommonVariant(kCodes.at(v));
      } else {
        written[v] = acceptedValue(v);
      }
      session.values().set(v, written[v]);
    }
    // The handling may depend on the values just chosen (a simulation is
    // writable only while enabled), so the lock is chosen after them.
    const int code = lockCodeFor(variables);
    session.values().set("phys_write_locking", CDDCommonVariant(code));
    sendOk("write_phys_write_locking");
    if (written.count("phys_write_locking")) written["phys_write_locking"] = CDDCommonVariant(code);
    const CommandOutcome sent = access.execute(write);
    if (sent.error) {
      ADD_FAILURE() << sent.error->text;
      continue;
    }
    EXPECT_EQ(sent.moved, variables);

    // The read command of the same parameter and items.
    const std::optional<CommandAddress> address = access.addressOf(write);
    if (!address) {
      ADD_FAILURE() << "no address";
      continue;
    }
    const ItemEntry* read = nullptr;
    for (const ItemEntry* candidate : access.readCommandsOf(variables.front())) {
      const auto at = access.addressOf(*candidate);
      if (at && at->slot == address->slot && at->index == address->index) read = candidate;
    }
    if (read == nullptr) {
      ADD_FAILURE() << "no read command at the same place";
      continue;
    }
    for (const std::string& v : variables) session.values().set(v, CDDCommonVariant());
    const CommandOutcome back = access.execute(*read);
    if (back.error) {
      ADD_FAILURE() << back.error->text;
      continue;
    }
    for (const auto& [name, value] : written) {
      const CDDCommonVariant now = *session.values().get(name);
      EXPECT_TRUE(now == value) << name << ": wrote " << value.getDouble() << " '"
                                << value.getString().bytes() << "', read " << now.getDouble()
                                << " '" << now.getString().bytes() << "'";
    }
  }
  EXPECT_EQ(commands, 41);
}

}  // namespace
