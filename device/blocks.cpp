// The directory object, laid out as a PA device's directory: a 12-byte
// header, then 4-byte entries numbered from 1. The composite list entries
// (one per kind of block: physical, transducer, function) say where that
// kind's block pointers are (directory object index, entry number) and how
// many there are; each block pointer gives slot, start index and number of
// parameters of one block.
#include "device/blocks.h"

#include <stdexcept>

namespace pa {

namespace {

constexpr std::size_t kHeaderLength = 12;
constexpr std::size_t kEntryLength = 4;
constexpr std::uint16_t kDirectoryId = 0;
constexpr std::uint16_t kDirectoryRevision = 1;

// The kinds of block in the order of the composite list.
constexpr Block kListOrder[] = {Block::Physical, Block::Transducer, Block::Function};

std::size_t entryOffset(std::size_t entryNumber) {
  return kHeaderLength + (entryNumber - 1) * kEntryLength;
}

}  // namespace

const BlockRow& blockRow(Block block) {
  for (const BlockRow& row : kBlocks) {
    if (row.block == block) return row;
  }
  throw std::logic_error("the directory is not a block");
}

std::vector<std::uint8_t> directoryBytes() {
  constexpr std::uint16_t kLists = std::size(kListOrder);
  constexpr std::uint16_t kPointers = std::size(kBlocks);
  std::vector<std::uint8_t> out;
  appendUnsigned(kDirectoryId, 2, out);
  appendUnsigned(kDirectoryRevision, 2, out);
  appendUnsigned(1, 2, out);                   // Num_Dir_Obj
  appendUnsigned(kLists + kPointers, 2, out);  // Num_Dir_Entry
  appendUnsigned(1, 2, out);                   // First_Comp_List_Dir_Entry
  appendUnsigned(kLists, 2, out);              // Num_Comp_List_Dir_Entry
  // Composite list: one block of each kind, its pointer right after the list.
  std::uint8_t pointerEntry = kLists + 1;
  for (Block kind : kListOrder) {
    (void)kind;
    out.push_back(kDirectoryIndex);
    out.push_back(pointerEntry++);
    appendUnsigned(1, 2, out);
  }
  for (Block kind : kListOrder) {
    const BlockRow& row = blockRow(kind);
    out.push_back(row.slot);
    out.push_back(row.startIndex);
    appendUnsigned(row.parameterCount, 2, out);
  }
  return out;
}

std::vector<BlockPointer> decodeDirectory(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderLength) return {};
  const std::size_t entries = readUnsigned(bytes.subspan(6, 2));
  const std::size_t firstList = readUnsigned(bytes.subspan(8, 2));
  const std::size_t lists = readUnsigned(bytes.subspan(10, 2));
  if (firstList == 0 || lists > std::size(kListOrder) || entryOffset(entries + 1) > bytes.size())
    return {};
  std::vector<BlockPointer> pointers;
  for (std::size_t i = 0; i < lists; ++i) {
    const std::size_t at = entryOffset(firstList + i);
    if (firstList + i > entries || bytes[at] != kDirectoryIndex) return {};
    const std::size_t first = bytes[at + 1];
    const std::size_t count = readUnsigned(bytes.subspan(at + 2, 2));
    for (std::size_t k = 0; k < count; ++k) {
      if (first == 0 || first + k > entries) return {};
      const std::size_t p = entryOffset(first + k);
      pointers.push_back({kListOrder[i], bytes[p], bytes[p + 1],
                          static_cast<std::uint16_t>(readUnsigned(bytes.subspan(p + 2, 2)))});
    }
  }
  return pointers;
}

}  // namespace pa
