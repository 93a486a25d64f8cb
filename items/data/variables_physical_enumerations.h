// The Physical Block's long enumerations: manufacturers, diagnosis bits and
// diagnostic codes.
#pragma once

#include "items/data/variable_row.h"

namespace items {

extern const Enumerators kManufacturers;      // 117 codes, 17 being this device's maker
extern const Enumerators kDiagnosisBits;      // with 0 "Status OK"
extern const Enumerators kDiagnosisMaskBits;  // the same bits without 0
extern const Enumerators kDiagnosticCodes;    // current and last diagnostic code

}  // namespace items
