// Identity pairs: values read from the device next to the values this module
// expects, and the placeholders that take the other bytes of the Physical
// Block's header record. None has a label or help.
#include "items/data/variables.h"

namespace items {

namespace {

constexpr uint32_t kContained = classFlags({14});
constexpr uint32_t kLocal = classFlags({12});

// Identity texts are padded with blanks to their 16 characters.
constexpr EnumeratorRow kDeviceIds[] = {{0, "Nivaro          "}};
constexpr EnumeratorRow kSoftwareRevisions[] = {{0, "V1.3            "}};
constexpr EnumeratorRow kProfileRevisions[] = {{768, "3.0"}};
constexpr EnumeratorRow kIdentNumbers[] = {{5419, "Nivaro M/S / NVX 5x/7x / PA / V1.3"}};

const VariableRow kRows[] = {
    {.id = 467,
     .name = "__TSR__phys_device_man_id",
     .type = kInteger,
     .size = 2,
     .classMask = kContained,
     .access = kReadOnly},
    {.id = 469,
     .name = "__TSR__device_man_id",
     .type = kInteger,
     .size = 2,
     .classMask = kLocal,
     .defaultValue = intValue(17)},
    {.id = 470,
     .name = "__TSR__phys_device_id",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .access = kReadOnly},
    {.id = 472,
     .name = "__TSR__DD_device_id",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .maxIndex = 0,
     .enumerators = kDeviceIds},
    {.id = 473,
     .name = "__TSR__phys_software_rev",
     .type = kString,
     .size = 16,
     .classMask = kContained,
     .access = kReadOnly},
    {.id = 475,
     .name = "__TSR__software_rev",
     .type = kEnumerated,
     .size = 1,
     .classMask = kLocal,
     .maxIndex = 0,
     .enumerators = kSoftwareRevisions},
    {.id = 476,
     .name = "__TSR__dummy__8bit",
     .type = kUnsigned,
     .size = 1,
     .classMask = kContained},
    {.id = 477,
     .name = "__TSR__dummy__16bit",
     .type = kUnsigned,
     .size = 2,
     .classMask = kContained},
    {.id = 478,
     .name = "__TSR__dummy__32bit",
     .type = kUnsigned,
     .size = 4,
     .classMask = kContained},
    {.id = 479,
     .name = "__TSR__phys_profile_rev",
     .type = kInteger,
     .size = 2,
     .classMask = kContained,
     .access = kReadOnly},
    {.id = 481,
     .name = "__TSR__profile_rev",
     .type = kEnumerated,
     .size = 2,
     .classMask = kLocal,
     .maxIndex = 768,
     .enumerators = kProfileRevisions},
    {.id = 482,
     .name = "__TSR__ident_number",
     .type = kEnumerated,
     .size = 2,
     .classMask = kLocal,
     .maxIndex = 5419,
     .enumerators = kIdentNumbers},
};

}  // namespace

VariableRows identityVariables() {
  return kRows;
}

}  // namespace items
