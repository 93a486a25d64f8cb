/*
 * Builds the eight rows with relative indices 0 to 7 that withStandardRows places before each
 * block's own rows. Only the block and the allowed target modes vary, so all three block tables
 * share this one definition. Access and storage that a row leaves out keep their defaults:
 * read-only and static.
 */
#include "device/standard_rows.h"

#include "device/blocks.h"
#include "device/enumerations.h"

namespace pa {

// TARGET_MODE starts in Auto, and a write must be one of targetModes. MODE_BLK has three bytes,
// all Auto (actual, permitted, normal); writeRecord changes only its first byte when TARGET_MODE
// is written. BLOCK_OBJECT, ST_REV, MODE_BLK and ALARM_SUM stay read-only. The writable rows 2 to
// 5 are Static, so each accepted write of them raises the block's ST_REV.
std::array<ParameterRow, kStandardRowCount> standardBlockRows(Block block,
                                                              std::span<const long> targetModes) {
  return {{
      {.block = block,
       .relative = 0,
       .name = "BLOCK_OBJECT",
       .fields = blockHeader(blockRow(block))},
      {.block = block,
       .relative = 1,
       .name = "ST_REV",
       .fields = {unsigned16(0)},
       .role = Role::StaticRevision},
      {.block = block,
       .relative = 2,
       .name = "TAG_DESC",
       .fields = {visible(32)},
       .access = Access::Standard},
      {.block = block,
       .relative = 3,
       .name = "STRATEGY",
       .fields = {unsigned16(0)},
       .access = Access::Standard},
      {.block = block,
       .relative = 4,
       .name = "ALERT_KEY",
       .fields = {unsigned8(0)},
       .access = Access::Standard},
      {.block = block,
       .relative = 5,
       .name = "TARGET_MODE",
       .fields = {unsigned8(kModeAuto).oneOf(targetModes)},
       .access = Access::Standard,
       .role = Role::TargetMode},
      {.block = block,
       .relative = 6,
       .name = "MODE_BLK",  // actual, permitted, normal
       .fields = {unsigned8(kModeAuto), unsigned8(kModeAuto), unsigned8(kModeAuto)},
       .role = Role::Mode},
      {.block = block,
       .relative = 7,
       .name = "ALARM_SUM",
       .fields = {unsigned16(0), unsigned16(0), unsigned16(0), unsigned16(0)}},
  }};
}

}  // namespace pa
