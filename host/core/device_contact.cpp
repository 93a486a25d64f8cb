/*
 * Turns the command outcomes of a transfer, a comparison or an online edit into a DeviceContact:
 * the state the plant device is left in and the write rows sent to it. stateAfterContact is the
 * only place where the states are ranked. transferContact, comparisonContact and editContact each
 * derive its incomplete, marks-left and lock-refused inputs from their own results. deviceWritesOf
 * expands each write command into one row per variable it carried, taking the value from the
 * session's value store.
 */
#include "host/core/device_contact.h"

#include "host/core/text.h"

namespace host {

namespace {

constexpr int kNoValidResponse = -1;  // DeviceError::code1 when no answer came

// A write is recognised by the function code in the first request byte; an empty request counts as
// no write.
bool isWrite(const CommandOutcome& outcome) {
  return !outcome.request.empty() && outcome.request.front() == dpv1::kWrite;
}

bool deniedWrite(const CommandOutcome& outcome) {
  // Only a denied write locks the device; a read answered with access denied does not.
  return isWrite(outcome) && outcome.error && outcome.error->code1 == dpv1::kAccessDenied;
}

bool unanswered(const CommandOutcome& outcome) {
  return outcome.error && outcome.error->code1 == kNoValidResponse;
}

// The variables a command's request carries (Windows-1252 names).
std::vector<std::string> requestOf(Session& session, const std::string& command) {
  // The first relation naming the command wins; an unknown command gives an empty list, which
  // deviceWritesOf turns into a single row with no parameter.
  for (const CommandRelation& relation : session.relations()) {
    if (relation.command == command) return relation.request;
  }
  return {};
}

}  // namespace

std::string stateAfterContact(const std::vector<CommandOutcome>& commands, bool incomplete,
                              bool marksLeft, bool lockRefused) {
  // With no commands at all the device counts as answering, so an empty contact can still come out
  // as differs, edited offline or in sync rather than unreachable.
  bool anyAnswer = commands.empty();
  bool denied = lockRefused;
  for (const CommandOutcome& outcome : commands) {
    anyAnswer = anyAnswer || !unanswered(outcome);
    denied = denied || deniedWrite(outcome);
  }
  // Precedence is unreachable, then locked, then differs, then edited offline. Example: one
  // answered read plus one write denied access, with incomplete true, gives locked, not differs.
  if (!anyAnswer) return kStateUnreachable;
  if (denied) return kStateLocked;
  if (incomplete) return kStateDiffers;
  return marksLeft ? kStateEditedOffline : kStateInSync;
}

std::vector<DeviceWrite> deviceWritesOf(Session& session,
                                        const std::vector<CommandOutcome>& commands) {
  std::vector<DeviceWrite> writes;
  for (const CommandOutcome& outcome : commands) {
    if (!isWrite(outcome)) continue;
    const std::string command = cp1252ToUtf8(outcome.command);
    // Any error on a write shows its text here, not only a denial.
    const std::string answer = outcome.error ? outcome.error->text : "ok";
    // The names the write actually moved are preferred; when it moved none, the command's declared
    // request variables are listed instead.
    const std::vector<std::string> carried =
        outcome.moved.empty() ? requestOf(session, outcome.command) : outcome.moved;
    // A write that carries no variables still gets one row, so it is not dropped from the list.
    if (carried.empty()) writes.push_back({std::nullopt, std::nullopt, command, answer});
    for (const std::string& name : carried) {
      // The value is whatever the session's store holds when this runs, not bytes decoded from the
      // PDU.
      writes.push_back({cp1252ToUtf8(name), session.values().get(name), command, answer});
    }
  }
  return writes;
}

DeviceContact transferContact(Session& session, const TransferResult& result, bool download,
                              const HostSettings& settings) {
  DeviceContact contact;
  contact.kind = download ? DeviceContact::Kind::Download : DeviceContact::Kind::Upload;
  // An edited parameter the device's write lock keeps read-only is not sent
  // at all: the device is locked for it as if it had denied the write.
  bool lockRefused = false;
  // The reason text is searched for the write lock's name as a substring; one match marks the
  // whole contact locked.
  for (const auto& [name, why] : result.notWritten) {
    lockRefused = lockRefused || why.find(kWriteLockName) != std::string::npos;
  }
  contact.state =
      stateAfterContact(result.commands, !result.ok(), !settings.edited.empty(), lockRefused);
  // Only a download reports writes; an upload's contact keeps an empty list.
  if (download) contact.writes = deviceWritesOf(session, result.commands);
  return contact;
}

DeviceContact comparisonContact(const std::vector<ComparedParameter>& rows,
                                const std::vector<CommandOutcome>& commands,
                                const HostSettings& settings) {
  // An edited parameter differs from the device until it is downloaded:
  // that is the device's edited-offline state, not a difference.
  bool differs = false;
  for (const ComparedParameter& row : rows) {
    // A row with no device value always differs. An unequal row differs only if it is not an
    // edited parameter. Example: with edited {A}, A unequal and B equal, differs stays false, and
    // the edited mark gives edited offline.
    differs = differs || !row.device || (row.differs && !settings.edited.count(row.name));
  }
  DeviceContact contact;
  contact.kind = DeviceContact::Kind::Compare;
  contact.state = stateAfterContact(commands, differs, !settings.edited.empty());
  return contact;
}

DeviceContact editContact(Session& session, const std::vector<EditOutcome>& outcomes) {
  DeviceContact contact;
  contact.kind = DeviceContact::Kind::Edit;
  std::vector<CommandOutcome> commands;
  for (const EditOutcome& outcome : outcomes) {
    commands.insert(commands.end(), outcome.commands.begin(), outcome.commands.end());
  }
  contact.writes = deviceWritesOf(session, commands);
  // With incomplete and marksLeft false, the result can only be unreachable, locked or in sync.
  // Only the first two are kept; otherwise state stays empty, meaning as it was.
  const std::string state = stateAfterContact(commands, false, false);
  if (state == kStateUnreachable || state == kStateLocked) contact.state = state;
  return contact;
}

}  // namespace host
