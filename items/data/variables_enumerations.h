// Enumerations that several variables share.
#pragma once

#include "items/data/variable_row.h"

namespace items {

// Block modes (the permitted modes use the same values as bits).
extern const Enumerators kModesAll;         // RCAS, AUTO, MAN, LO, O/S
extern const Enumerators kModesAutoMan;     // AUTO, MAN
extern const Enumerators kModesAuto;        // AUTO
extern const Enumerators kModesAutoManOos;  // AUTO, MAN, O/S

// Bits of the four alarm summaries of each block.
extern const Enumerators kAlarmSummaryBits;

// Status of a measured or output value.
extern const Enumerators kStatusQualities;        // the 25 qualities
extern const Enumerators kManualStatusQualities;  // the five a user may enter
extern const Enumerators kStatusLimits;           // OK, underflow, overflow, constant
extern const Enumerators kStatusLimitsConstant;   // OK, constant

// 250 "Not used", 251 "None", 252 "Unknown", 253 "Special".
extern const Enumerators kReservedClassValues;
extern const Enumerators kNotUsed;
// "Discrete Input", its Spanish section tagged "sp".
extern const char* const kDiscreteInputText;

extern const Enumerators kDisabledEnabled;

}  // namespace items
