// The byte layout of the parameter a command transfers: each data item is a
// field of its variable's size, in order; items with a mask share one byte
// (the status byte's quality and limit bits). This is what a host needs to
// pack a write request and unpack a read reply.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ddlib/ddlib.h"

namespace host {

class Session;
struct ItemEntry;

struct RecordField {
  std::string variable;  // Windows-1252 bytes, as the module names it
  int offset;            // from the start of the parameter
  int size;              // bytes; masked fields report the byte they share
  long mask;             // 0: the field has its bytes to itself
};

struct RecordLayout {
  std::vector<RecordField> fields;
  int length = 0;  // bytes of the whole parameter
};

// The command's data cannot be laid out: no transaction, or a variable whose
// size is unknown.
class RecordLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A variable's size in bytes; nullopt when it is not known.
using VariableSizeOf = std::function<std::optional<int>(const CDDDefinition& variable)>;

// The layout of transaction 0: its request for a write command, its reply
// otherwise.
RecordLayout recordLayout(const CDDCommand& command, const VariableSizeOf& sizeOf);

// A variable's size from its calculated type: the size it puts, else 4 for a
// float and 8 for a double; nullopt for any other type without a size.
std::optional<int> variableSize(const CDDVariable& variable);

// The layout of a catalogue command with the variable sizes the module
// calculates for the session.
RecordLayout recordLayout(Session& session, const ItemEntry& command);

// The same for a command the caller has calculated already.
RecordLayout recordLayout(Session& session, const CDDCommand& calculated);

}  // namespace host
