/*
 * Runs device commands. Each command's plan (block, relative index, record fields, variables) is
 * computed once and cached by name. The device directory is read once through the same exchange
 * path. send resolves the slot and absolute index, builds a read or write PDU, exchanges it, waits
 * the configured delay and decodes a read's reply into the value store. Exchange and directory
 * failures become a DeviceError in the outcome through handleError, which applies the CommError_*
 * policy. A separate cache per direction answers which commands read or write a variable.
 */
#include "host/core/device_access.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "host/core/comm_error_policy.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/record_codec.h"
#include "host/core/record_layout.h"

namespace host {

namespace {

// What the host cannot get from the device at all: no answer, an answer
// that is no DP-V1 response, a block or index the directory does not have.
// No CommError_* setting covers it; it is always checked.
constexpr int kNoValidResponse = -1;

// A command as the host sends it: where its parameter lies and how its
// variables sit in the record. Commands do not depend on values, so the
// plan is made once per command.
struct CommandPlan {
  bool writes = false;
  // Stays -1 only until planFor fills it. planFor throws rather than keep a plan without a block
  // type.
  int blockType = -1;
  int blockNumber = 0;
  int relativeIndex = 0;
  std::vector<CodecField> fields;
  // The record's byte count: a write encodes exactly this many bytes, and a read's reply must have
  // exactly this many.
  int length = 0;
  std::vector<std::string> variables;  // each once, in record order
};

// The device's answer did not come, or came in no usable form.
struct ExchangeFailure {
  std::string text;
};

}  // namespace

struct DeviceAccess::Impl {
  Impl(Session& session, dpv1::Channel& channel)
      : session(session), channel(channel), policy(session) {}

  // Both references must outlive this object. Nothing here clears `directory` or `plans` once they
  // are filled.
  Session& session;
  dpv1::Channel& channel;
  CommErrorPolicy policy;
  std::optional<DeviceDirectory> directory;
  std::map<std::string, CommandPlan> plans;
  // Which commands carry a variable (request: written, reply: read), from
  // one pass over the catalogue's relations, made again if they grew.
  struct Carriers {
    std::unordered_map<std::string, std::vector<const ItemEntry*>> byVariable;
    // Starts at the largest size_t so that the first question always differs from any real
    // relation count.
    size_t relationsSeen = static_cast<size_t>(-1);
    // Counts the scans made while relationsSeen still differs from the relation count. It is only
    // incremented while the first test of the condition in carrying holds.
    int scans = 0;
    // Each new scan overwrites this vector. The public callers return copies, so an earlier answer
    // survives.
    std::vector<const ItemEntry*> scanned;  // the last scan's answer
  };
  // After 48 scans in one direction, the next question builds the per-variable index instead of
  // scanning again.
  static constexpr int kScansBeforeIndex = 48;
  Carriers writers;
  Carriers readers;
  const std::vector<const ItemEntry*>& carrying(const std::string& variable, bool request);
  std::function<void(const CommandOutcome&)> observer;
  // By default the delay really sleeps. setPause replaces it.
  std::function<void(int)> pause = [](int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };

  const CommandPlan& planFor(const ItemEntry& command);
  // One exchange: trace line, response checked. Throws ExchangeFailure.
  pdu::Response exchange(const std::string& command, const dpv1::Pdu& request, dpv1::Pdu& response);
  const DeviceDirectory& ensureDirectory();
  void handleError(CommandOutcome& outcome, int code1, int code2, std::string text);
};

// Plans are cached by command name. A command whose planning throws is not cached and throws again
// on each try.
const CommandPlan& DeviceAccess::Impl::planFor(const ItemEntry& command) {
  const auto known = plans.find(command.name);
  if (known != plans.end()) return known->second;
  if (command.kindCode != DDKIND_COMMAND) {
    throw std::invalid_argument(command.name + " is not a command");
  }
  Trace::Suspend quiet(session.trace());
  std::shared_ptr<CDDObject> holder;
  const CDDCommand& calculated = *session.calculatedForReading(command, holder).CastToCommand();
  CommandPlan plan;
  plan.writes = calculated.getOperation() == DDOPERATION_WRITE;
  const CDDBlock* block = calculated.getBlock();
  // The block needs both a type and a number to be found in the directory later.
  if (block == nullptr || !block->getType() || !block->getNumber()) {
    throw std::runtime_error(command.name + " names no block");
  }
  plan.blockType = *block->getType();
  plan.blockNumber = *block->getNumber();
  if (calculated.getIndex() == nullptr) throw std::runtime_error(command.name + " has no index");
  // The index is relative to the block's start index. send and addressOf add the start index found
  // in the directory.
  plan.relativeIndex = static_cast<int>(calculated.getIndex()->getIndex());
  const RecordLayout layout = recordLayout(session, calculated);
  plan.length = layout.length;
  for (const RecordField& field : layout.fields) {
    const ItemEntry* variable = session.find(field.variable);
    // A field whose variable the session cannot find is given the encoding for type code -1.
    const int typeCode = variable ? session.variableTypeCode(*variable) : -1;
    plan.fields.push_back(CodecField{field, encodingOfType(typeCode)});
    // A variable spread over several fields is listed once, at its first field.
    if (std::find(plan.variables.begin(), plan.variables.end(), field.variable) ==
        plan.variables.end()) {
      plan.variables.push_back(field.variable);
    }
  }
  // The reference returned stays valid, because nodes of a std::map do not move when others are
  // inserted.
  return plans.emplace(command.name, std::move(plan)).first->second;
}

pdu::Response DeviceAccess::Impl::exchange(const std::string& command, const dpv1::Pdu& request,
                                           dpv1::Pdu& response) {
  try {
    response = channel.transact(request);
  } catch (const std::runtime_error& e) {
    // A failed transaction is recorded without checking active(), while a successful one is
    // recorded only when the trace is active.
    session.trace().record(
        "Channel.Transact",
        {{"command", command}, {"request", pdu::hex(request, "")}, {"error", e.what()}});
    throw ExchangeFailure{std::string("no answer from the device: ") + e.what()};
  }
  if (session.trace().active()) {
    session.trace().record("Channel.Transact", {{"command", command},
                                                {"request", pdu::hex(request, "")},
                                                {"response", pdu::hex(response, "")}});
  }
  try {
    return pdu::parseResponse(request, response);
  } catch (const pdu::MalformedResponse& e) {
    throw ExchangeFailure{std::string("malformed response: ") + e.what()};
  }
}

// The directory is kept only when reading it succeeds. After a failure `directory` stays empty,
// and the next call reads it again.
const DeviceDirectory& DeviceAccess::Impl::ensureDirectory() {
  if (directory) return *directory;
  directory = readDeviceDirectory([this](int index) {
    dpv1::Pdu response;
    const pdu::Response answer =
        exchange("directory", pdu::readRequest(kDirectorySlot, index), response);
    // A negative answer to any directory index stops the whole read with the device's code1 text.
    if (answer.negative) {
      throw DirectoryError("the device refuses the directory at index " + std::to_string(index) +
                           ": " + errorText(answer.code1));
    }
    return answer.data;
  });
  return *directory;
}

void DeviceAccess::Impl::handleError(CommandOutcome& outcome, int code1, int code2,
                                     std::string text) {
  // The error is always stored. `ignored` can be true only for a real device code that the policy
  // does not check, never for -1.
  outcome.error = DeviceError{code1, code2, std::move(text)};
  const ValueStore& values = session.values();
  outcome.ignored = code1 != kNoValidResponse && !policy.checks(code1, values);
  // Everything else is reported: checked errors always, ignored ones only when the settings show
  // them.
  if (outcome.ignored && !policy.showsIgnored(values)) return;
  const std::string report = outcome.command + ": " + outcome.error->text +
                             (outcome.ignored ? " (ignored by the error settings)" : "");
  session.Report(CStrPP(report));
}

DeviceAccess::DeviceAccess(Session& session, dpv1::Channel& channel)
    : impl_(std::make_unique<Impl>(session, channel)) {}

DeviceAccess::~DeviceAccess() = default;

CommandOutcome DeviceAccess::execute(const ItemEntry& command) {
  CommandOutcome outcome = send(command);
  // The observer sees failed outcomes too, but not commands whose send threw.
  if (impl_->observer) impl_->observer(outcome);
  return outcome;
}

void DeviceAccess::observe(std::function<void(const CommandOutcome&)> observer) {
  impl_->observer = std::move(observer);
}

CommandOutcome DeviceAccess::send(const ItemEntry& command) {
  Impl& impl = *impl_;
  const CommandPlan& plan = impl.planFor(command);
  CommandOutcome outcome;
  outcome.command = command.name;

  std::optional<BlockAddress> block;
  try {
    block = impl.ensureDirectory().find(plan.blockType, plan.blockNumber);
  } catch (const ExchangeFailure& failure) {
    impl.handleError(outcome, kNoValidResponse, 0, "directory: " + failure.text);
    return outcome;
  } catch (const DirectoryError& e) {
    impl.handleError(outcome, kNoValidResponse, 0, std::string("directory: ") + e.what());
    return outcome;
  }
  if (!block) {
    impl.handleError(outcome, kNoValidResponse, 0,
                     "the device's directory has no block of type " +
                         std::to_string(plan.blockType) + " number " +
                         std::to_string(plan.blockNumber));
    return outcome;
  }
  outcome.slot = block->slot;
  // Example: a block starting at index 16 and a command at relative index 3 give absolute index
  // 19.
  outcome.index = block->startIndex + plan.relativeIndex;
  // A DP-V1 index is one byte, so a sum above 255 cannot be sent.
  if (outcome.index > 255) {
    impl.handleError(outcome, kNoValidResponse, 0,
                     "index " + std::to_string(outcome.index) + " lies beyond the slot");
    return outcome;
  }

  ValueStore& values = impl.session.values();
  if (plan.writes) {
    // Encodes with the store's current values. An encoding error throws here, before anything is
    // sent.
    const std::vector<std::uint8_t> record = encodeRecord(
        plan.fields, plan.length, [&values](const std::string& name) { return values.get(name); });
    outcome.request = pdu::writeRequest(outcome.slot, outcome.index, record);
  } else {
    outcome.request = pdu::readRequest(outcome.slot, outcome.index);
  }

  pdu::Response answer;
  try {
    answer = impl.exchange(command.name, outcome.request, outcome.response);
  } catch (const ExchangeFailure& failure) {
    // The error is recorded without returning, so the configured delay is still spent after a
    // failed exchange.
    impl.handleError(outcome, kNoValidResponse, 0, failure.text);
  }
  const int delay =
      plan.writes ? impl.policy.writeDelayMs(values) : impl.policy.readDelayMs(values);
  if (delay > 0) impl.pause(delay);
  if (outcome.error) return outcome;

  if (answer.negative) {
    impl.handleError(outcome, answer.code1, answer.code2, errorText(answer.code1));
    return outcome;
  }
  if (!plan.writes) {
    // Example: a 6-byte reply to an 8-byte record is an error, and the store is left untouched.
    if (static_cast<int>(answer.data.size()) != plan.length) {
      impl.handleError(outcome, kNoValidResponse, 0,
                       "the device answered " + std::to_string(answer.data.size()) +
                           " bytes for a record of " + std::to_string(plan.length));
      return outcome;
    }
    for (auto& [name, value] : decodeRecord(plan.fields, answer.data)) values.set(name, value);
  }
  // `moved` is filled only on success, for writes as well as reads.
  outcome.moved = plan.variables;
  return outcome;
}

// Uses only the cached plan. It reads no directory and sends nothing to the device.
std::vector<std::pair<std::string, CDDCommonVariant>> DeviceAccess::decode(
    const ItemEntry& readCommand, const std::vector<std::uint8_t>& record) {
  const CommandPlan& plan = impl_->planFor(readCommand);
  if (static_cast<int>(record.size()) != plan.length) {
    throw std::invalid_argument(readCommand.name + " reads " + std::to_string(plan.length) +
                                " bytes, the record has " + std::to_string(record.size()));
  }
  return decodeRecord(plan.fields, record);
}

// Failures give nothing here: unlike send, there is no handleError, no report and no check against
// index 255.
std::optional<CommandAddress> DeviceAccess::addressOf(const ItemEntry& command) {
  const CommandPlan& plan = impl_->planFor(command);
  std::optional<BlockAddress> block;
  try {
    block = impl_->ensureDirectory().find(plan.blockType, plan.blockNumber);
  } catch (const ExchangeFailure&) {
    return std::nullopt;
  } catch (const DirectoryError&) {
    return std::nullopt;
  }
  if (!block) return std::nullopt;
  return CommandAddress{block->slot, block->startIndex + plan.relativeIndex};
}

// The pointer stays valid as long as this DeviceAccess does.
const DeviceDirectory* DeviceAccess::directory() {
  try {
    return &impl_->ensureDirectory();
  } catch (const ExchangeFailure&) {
    return nullptr;
  } catch (const DirectoryError&) {
    return nullptr;
  }
}

void DeviceAccess::setPause(std::function<void(int milliseconds)> pause) {
  impl_->pause = std::move(pause);
}

// Answers from a fresh scan of the relations for the first 48 questions. After that it answers
// from an index it builds once, and builds again whenever the relation count changes.
const std::vector<const ItemEntry*>& DeviceAccess::Impl::carrying(const std::string& variable,
                                                                  bool request) {
  Carriers& carriers = request ? writers : readers;
  const std::vector<CommandRelation>& relations = session.relations();
  // A few questions (an edit, a download) are answered by a look through the
  // relations; a whole table's (every parameter) by the index.
  if (carriers.relationsSeen != relations.size() && ++carriers.scans <= kScansBeforeIndex) {
    carriers.scanned.clear();
    for (const CommandRelation& relation : relations) {
      const std::vector<std::string>& list = request ? relation.request : relation.reply;
      if (std::find(list.begin(), list.end(), variable) == list.end()) continue;
      const ItemEntry* command = session.find(relation.command);
      if (command != nullptr && std::find(carriers.scanned.begin(), carriers.scanned.end(),
                                          command) == carriers.scanned.end()) {
        carriers.scanned.push_back(command);
      }
    }
    // Sorting by address gives catalogue order, because the entries sit in one vector in that
    // order.
    std::sort(carriers.scanned.begin(), carriers.scanned.end(), std::less<const ItemEntry*>());
    return carriers.scanned;
  }
  if (carriers.relationsSeen != relations.size()) {
    carriers.byVariable.clear();
    for (const CommandRelation& relation : relations) {
      const ItemEntry* command = session.find(relation.command);
      if (command == nullptr) continue;
      for (const std::string& name : request ? relation.request : relation.reply) {
        // operator[] creates the list on first use. Duplicate commands are kept out by the check
        // below.
        std::vector<const ItemEntry*>& commands = carriers.byVariable[name];
        if (std::find(commands.begin(), commands.end(), command) == commands.end()) {
          commands.push_back(command);
        }
      }
    }
    // Entries live in one vector in catalogue order.
    for (auto& [name, commands] : carriers.byVariable) {
      std::sort(commands.begin(), commands.end(), std::less<const ItemEntry*>());
    }
    carriers.relationsSeen = relations.size();
  }
  // A variable that no command carries gets this shared empty list.
  static const std::vector<const ItemEntry*> kNone;
  const auto found = carriers.byVariable.find(variable);
  return found == carriers.byVariable.end() ? kNone : found->second;
}

// Returns a copy, so the caller's vector is unaffected by later scans.
std::vector<const ItemEntry*> DeviceAccess::readCommandsOf(const std::string& variable) const {
  return impl_->carrying(variable, false);
}

std::vector<const ItemEntry*> DeviceAccess::writeCommandsOf(const std::string& variable) const {
  return impl_->carrying(variable, true);
}

}  // namespace host
