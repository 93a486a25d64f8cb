// One row of the device's parameter table: the block and relative index of
// a parameter, its fields with factory values and ranges, who may write it,
// and what the device does with it.
#pragma once

#include <array>
#include <span>

#include "device/field.h"
#include "device/simulated_device.h"

namespace pa {

// Who may write a parameter, by the value of the Physical Block's
// WRITE_LOCKING.
enum class Access {
  ReadOnly,      // never
  WriteLocking,  // always: the lock itself
  Standard,      // under 5672 or any service code; never under 0
  HighDensity,   // under service code 41613 only
  Calibration,   // under service code 47250 only
  Overspill,     // under service code 52391 only
};

// Whether an accepted write counts as a change of the block's configuration
// and increases its static revision counter.
enum class Storage { Static, Dynamic };

// What the device itself does with a parameter beyond keeping its bytes.
enum class Role {
  None,
  StaticRevision,     // ST_REV: counts accepted writes of static parameters
  TargetMode,         // a write sets the actual mode too
  Mode,               // MODE_BLK: actual, permitted, normal
  WriteLocking,       // opens and closes the access groups
  FactoryReset,       // codes 1, 3158, 9607
  BusAddress,         // set back to 126 by code 9607
  ProcessValue,       // PV_D: the switching state, from the level
  MeasuredFrequency,  // the fork's frequency, from the level
  Out,                // OUT_D: from PV_D, simulation, invert; kept in MAN
  Invert,
  Simulate,  // status, value, enabled
};

// The longest record is a block header of twelve fields.
constexpr int kMaxFields = 12;
using Fields = std::array<Field, kMaxFields>;

struct ParameterRow {
  Block block;
  int relative;      // index from the block's start index
  const char* name;  // the device's own name of the parameter
  Fields fields;     // in record order; a field of size 0 ends the list
  Access access = Access::ReadOnly;
  Storage storage = Storage::Static;
  Role role = Role::None;

  // The fields in use.
  std::span<const Field> usedFields() const;
  int length() const;
};

}  // namespace pa
