// The device's three blocks: where each lives (slot, start index, number of
// parameters), what its block header says, and what its View_1 gathers. The
// directory object and the block headers are both made from this table, so
// they cannot disagree.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "device/parameter_row.h"

namespace pa {

struct BlockRow {
  Block block;
  std::uint8_t slot;
  std::uint8_t startIndex;
  std::uint16_t parameterCount;  // relative indices 0 .. count-1; View_1 follows
  // Block header (BLOCK_OBJECT).
  std::uint8_t object;  // 1 physical, 2 function, 3 transducer
  std::uint8_t parentClass;
  std::uint8_t blockClass;
  std::uint16_t profile;
  std::uint16_t profileRevision;
  std::uint8_t executionTime;
  // The relative indices whose records View_1 strings together.
  std::array<int, 4> view1;

  std::uint8_t view1Index() const { return static_cast<std::uint8_t>(startIndex + parameterCount); }
};

inline constexpr std::uint16_t kCompactClassA = 16385;  // PROFIBUS PA, Compact Class A
inline constexpr std::uint16_t kProfile30 = 768;        // profile revision 3.0
inline constexpr std::uint8_t kReserved = 250;          // "not used"

// clang-format off
inline constexpr BlockRow kBlocks[] = {
    {.block = Block::Physical, .slot = 0, .startIndex = 16, .parameterCount = 55,
     .object = 1, .parentClass = 3, .blockClass = 250,
     .profile = kCompactClassA, .profileRevision = kProfile30, .executionTime = 0,
     .view1 = {1, 6, 7, 13}},  // ST_REV, MODE_BLK, ALARM_SUM, DIAGNOSIS
    {.block = Block::Transducer, .slot = 0, .startIndex = 80, .parameterCount = 40,
     .object = 3, .parentClass = 6, .blockClass = 252,
     .profile = kCompactClassA, .profileRevision = kProfile30, .executionTime = 0,
     .view1 = {1, 6, 7, 12}},  // ST_REV, MODE_BLK, ALARM_SUM, PV_D
    {.block = Block::Function, .slot = 1, .startIndex = 16, .parameterCount = 25,
     .object = 2, .parentClass = 1, .blockClass = 2,
     .profile = kCompactClassA, .profileRevision = kProfile30, .executionTime = 20,
     .view1 = {1, 6, 7, 10}},  // ST_REV, MODE_BLK, ALARM_SUM, OUT_D
};
// clang-format on

const BlockRow& blockRow(Block block);

// The 20-byte block header of a block: reserved, object, parent class,
// class, DD reference (4), DD revision (2), profile (2), profile revision
// (2), execution time, number of parameters (2), index of View_1 (2),
// number of view lists.
constexpr Fields blockHeader(const BlockRow& b) {
  return {unsigned8(kReserved),
          unsigned8(b.object),
          unsigned8(b.parentClass),
          unsigned8(b.blockClass),
          unsigned32(0),
          unsigned16(0),
          unsigned16(b.profile),
          unsigned16(b.profileRevision),
          unsigned8(b.executionTime),
          unsigned16(b.parameterCount),
          unsigned16(b.startIndex + b.parameterCount),
          unsigned8(1)};
}

// The directory object at slot 1, index 0.
inline constexpr std::uint8_t kDirectorySlot = 1;
inline constexpr std::uint8_t kDirectoryIndex = 0;
std::vector<std::uint8_t> directoryBytes();

// The block pointers the directory's bytes name, in the order of its
// composite list (physical, transducer, function). Empty when the bytes do
// not hold a directory laid out as directoryBytes() lays it out.
std::vector<BlockPointer> decodeDirectory(std::span<const std::uint8_t> bytes);

}  // namespace pa
