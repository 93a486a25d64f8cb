// The device's methods: what their attribute calculation puts and which
// statements their run executes.
#pragma once

#include <span>

#include "engine/item_id.h"
#include "methods/method_frame.h"

namespace methods {

struct MethodRow {
  engine::ItemId id;
  const char* name;
  int classCode;   // the library's method class code
  int accessCode;  // the library's access code
  const char* label;
  const char* help;  // null: the method has no help text
  MethodStatements statements;
};

// Rows in ItemId order.
std::span<const MethodRow> methodTable();

// The row of a method item; null for any other ItemId.
const MethodRow* methodRow(engine::ItemId id);

}  // namespace methods
