/*
 * Builds every record once at its factory data and finds records by address. The constructor adds
 * the directory, then one record per parameter row, then one View_1 per block, and sorts them all
 * by (slot, index). hasSlot and find depend on that order and binary-search it. withRole and
 * relative scan the records in turn and throw logic_error when nothing matches.
 */
#include "device/parameter_memory.h"

#include <algorithm>
#include <stdexcept>

#include "device/parameters.h"

namespace pa {

ParameterMemory::ParameterMemory() {
  const std::vector<std::uint8_t> directory = directoryBytes();
  // The directory starts with its stored bytes equal to its factory bytes.
  records_.push_back({RecordKind::Directory, Block::Directory, kDirectorySlot, kDirectoryIndex,
                      nullptr, directory, directory, static_cast<int>(directory.size())});
  for (const ParameterRow* row : allParameters()) {
    const BlockRow& block = blockRow(row->block);
    std::vector<std::uint8_t> factory;
    for (const Field& field : row->usedFields()) appendFactoryBytes(field, factory);
    records_.push_back({RecordKind::Parameter, row->block, block.slot,
                        static_cast<std::uint8_t>(block.startIndex + row->relative), row, factory,
                        factory, row->length()});
  }
  for (const BlockRow& block : kBlocks) {
    int length = 0;
    // relative() looks among the records already pushed, so the views must come after the
    // parameters. The physical block's view, for example, is as long as its parameters at relative
    // 1, 6, 7 and 13 together.
    for (int relativeIndex : block.view1) length += relative(block.block, relativeIndex).length;
    records_.push_back(
        {RecordKind::View, block.block, block.slot, block.view1Index(), nullptr, {}, {}, length});
  }
  // Sorting once after every push keeps the binary searches in hasSlot and find correct.
  std::sort(records_.begin(), records_.end(), [](const Record& a, const Record& b) {
    return a.slot != b.slot ? a.slot < b.slot : a.index < b.index;
  });
}

namespace {

bool before(const Record& record, std::pair<std::uint8_t, std::uint8_t> address) {
  return std::pair(record.slot, record.index) < address;
}

}  // namespace

bool ParameterMemory::hasSlot(std::uint8_t slot) const {
  // A search for (slot, 0) lands on the slot's lowest index, so the slot exists only if that
  // record carries it.
  const auto it =
      std::lower_bound(records_.begin(), records_.end(), std::pair(slot, std::uint8_t{0}), before);
  return it != records_.end() && it->slot == slot;
}

// Records are kept in (slot, index) order, so a lookup is a binary search.
Record* ParameterMemory::find(std::uint8_t slot, std::uint8_t index) {
  const auto it =
      std::lower_bound(records_.begin(), records_.end(), std::pair(slot, index), before);
  return it != records_.end() && it->slot == slot && it->index == index ? &*it : nullptr;
}

const Record* ParameterMemory::find(std::uint8_t slot, std::uint8_t index) const {
  return const_cast<ParameterMemory*>(this)->find(slot, index);
}

Record& ParameterMemory::withRole(Block block, Role role) {
  for (Record& r : records_) {
    // Only parameter records have a row, so the directory and the views are skipped.
    if (r.row != nullptr && r.block == block && r.row->role == role) return r;
  }
  throw std::logic_error("the device's table lacks a parameter of this role");
}

const Record& ParameterMemory::withRole(Block block, Role role) const {
  return const_cast<ParameterMemory*>(this)->withRole(block, role);
}

const Record& ParameterMemory::relative(Block block, int relativeIndex) const {
  for (const Record& r : records_) {
    if (r.row != nullptr && r.block == block && r.row->relative == relativeIndex) return r;
  }
  throw std::logic_error("the device's table lacks a parameter at this relative index");
}

}  // namespace pa
