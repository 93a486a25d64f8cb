// The device's bus commands as data: one row per block parameter, with the
// variables its bytes carry in order. Both the read and the write command of
// a row are built from it.
#pragma once

#include <array>
#include <span>

#include "ddlib/enums.h"
#include "engine/item_id.h"
#include "items/data/item_ref.h"

namespace items {

// Quality (upper six bits) and limit (lower two bits) share the status byte.
constexpr long kQualityMask = 0xFC;
constexpr long kLimitMask = 0x03;

struct DataItemRow {
  engine::ItemId variable = 0;
  const char* name = nullptr;
  long mask = 0;  // 0: the variable takes whole bytes of its own
};

// The longest parameter of the device is a block header of twelve fields.
constexpr int kMaxDataItems = 12;

struct CommandRow {
  ItemRef block;
  long index;  // relative to the start of the block; 0 is the block header
  std::array<DataItemRow, kMaxDataItems> items;
  ItemRef read;
  ItemRef write;  // id 0: the parameter has no write command

  // The data items in order (the unused tail of `items` has id 0).
  std::span<const DataItemRow> dataItems() const;
};

extern const std::span<const CommandRow> kCommandRows;

// A command item: its row and whether it reads or writes the parameter.
struct CommandOfRow {
  const CommandRow* row;
  enumDDCommandOperation operation;
};

// The row of a command ItemId; row null for any other number.
CommandOfRow commandOfItem(engine::ItemId id);

}  // namespace items
