// The variables and commands the method bodies name, by ItemId. Bodies pass
// these numbers; the frame turns each into the item's name from the
// catalogue's definition at the moment of the call.
#pragma once

#include "engine/item_id.h"

// X(name, ItemId): the name is the item's catalogue name.
#define METHOD_ITEMS_USED(X)                    \
  X(phys_software_rev_numeric, 68)              \
  X(phys_software_rev_001, 70)                  \
  X(phys_software_rev_002, 71)                  \
  X(phys_software_rev_003, 72)                  \
  X(phys_software_rev_004, 73)                  \
  X(phys_software_rev_005, 74)                  \
  X(read_phys_software_rev_numeric, 76)         \
  X(phys_factory_reset, 115)                    \
  X(read_phys_write_locking, 143)               \
  X(write_phys_write_locking, 144)              \
  X(write_phys_factory_reset, 146)              \
  X(func1_DI_target_mode, 174)                  \
  X(func1_DI_out_status_quality, 187)           \
  X(func1_DI_out_status_limit, 188)             \
  X(func1_DI_simulate_status_quality, 194)      \
  X(func1_DI_simulate_status_limit, 195)        \
  X(PROFIBUS_Profile_Features_Supported, 243)   \
  X(PROFIBUS_Features_Supported, 244)           \
  X(PROFIBUS_Poll_Timeout, 245)                 \
  X(CommParamSetting, 246)                      \
  X(CommError_0000_009F, 251)                   \
  X(CommError_00A0_00A0, 252)                   \
  X(CommError_00A1_00A1, 253)                   \
  X(CommError_00A2_00A2, 254)                   \
  X(CommError_00A3_00A7, 255)                   \
  X(CommError_00A8_00A8, 256)                   \
  X(CommError_00A9_00A9, 257)                   \
  X(CommError_00AA_00AF, 258)                   \
  X(CommError_00B0_00B0, 259)                   \
  X(CommError_00B1_00B1, 260)                   \
  X(CommError_00B2_00B2, 261)                   \
  X(CommError_00B3_00B3, 262)                   \
  X(CommError_00B4_00B4, 263)                   \
  X(CommError_00B5_00B5, 264)                   \
  X(CommError_00B6_00B6, 265)                   \
  X(CommError_00B7_00B7, 266)                   \
  X(CommError_00B8_00B8, 267)                   \
  X(CommError_00B9_00B9, 268)                   \
  X(CommError_00BA_00BF, 269)                   \
  X(CommError_00C0_00C0, 270)                   \
  X(CommError_00C1_00C1, 271)                   \
  X(CommError_00C2_00C2, 272)                   \
  X(CommError_00C3_00C3, 273)                   \
  X(CommError_00C4_00C7, 274)                   \
  X(CommError_00C8_00CF, 275)                   \
  X(CommError_00D0_00FF, 276)                   \
  X(CommError_ShowIgnoredErrors, 277)           \
  X(CommError_Delay_Read, 278)                  \
  X(CommError_Delay_Write, 279)                 \
  X(CommErrorSetting, 288)                      \
  X(CommErrorSettingSav, 289)                   \
  X(trans1_density_switch, 336)                 \
  X(trans1_overfill_protection, 344)            \
  X(write_trans1_density_switch, 360)           \
  X(write_trans1_frequency_air_base, 362)       \
  X(write_trans1_frequency_switch_low_ld, 364)  \
  X(write_trans1_frequency_switch_high_ld, 366) \
  X(write_trans1_frequency_switch_low_hd, 368)  \
  X(write_trans1_frequency_switch_high_hd, 370) \
  X(write_phys_device_ser_num, 377)             \
  X(local_abort, 398)                           \
  X(phys_write_locking_BACKUP, 434)             \
  X(phys_write_locking_DIAGNOSTIC, 435)         \
  X(phys_write_locking, 437)                    \
  X(var_locking_local, 438)

namespace methods::item {

// For each X entry this defines a constexpr engine::ItemId named after the item, so
// X(phys_write_locking, 437) yields item::phys_write_locking equal to 437. Every name in the list
// must be unique, or the second constant is a redefinition and compilation fails. The number is
// all a body passes: the frame looks up the catalogue definition for that ItemId and sends its
// name to the host. A wrong number therefore makes a body read or write whatever item carries that
// ItemId, and no compile error shows it.
#define METHOD_ITEM_CONSTANT(name, id) constexpr engine::ItemId name = id;
// Expands the list once inside methods::item, and the helper macro is undefined right after so its
// name does not reach files that include this header. Adding an item means one more X line with
// its catalogue ItemId. Line order does not affect the constants, though the list is kept
// ascending by ItemId.
METHOD_ITEMS_USED(METHOD_ITEM_CONSTANT)
#undef METHOD_ITEM_CONSTANT

}  // namespace methods::item
