/*
 * Reads the device's directory through a record reader and collects the addresses of each block
 * kind. readDeviceDirectory decodes the 12-byte header at index 0. For each of up to four kinds,
 * it follows that kind's composite list entry in the header object to a run of composite entries
 * in some directory object. DirectoryObjects loads each object on first use and caches it by
 * index. Every entry access is bounds-checked. DirectoryError is thrown for a short header, fewer
 * than three kinds, an out-of-range entry or no Physical Block.
 */
#include "host/core/device_directory.h"

#include <map>
#include <string>

namespace host {

namespace {

constexpr int kHeaderSize = 12;
constexpr int kEntrySize = 4;
constexpr int kBlockKinds = 4;

int u16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // Big-endian: bytes 0x01 0x2C give 300.
  return bytes[at] << 8 | bytes[at + 1];
}

// The directory objects as read, entries of each numbered from 1.
class DirectoryObjects {
 public:
  DirectoryObjects(const DirectoryRecordReader& read, std::vector<std::uint8_t> first)
      : read_(read) {
    // The header already read is filed under index 0, so it is never fetched a second time.
    objects_[0] = std::move(first);
  }

  // The 4 bytes of entry `offset` (from 1) in the object at `index`.
  std::vector<std::uint8_t> entry(int index, int offset) {
    const std::vector<std::uint8_t>& object = load(index);
    // In object 0 entries begin after the 12-byte header, elsewhere at byte 0. Example: entry 3 of
    // index 0 starts at 12 + 2*4 = 20, entry 3 of index 2 at 8.
    const int start = (index == 0 ? kHeaderSize : 0) + (offset - 1) * kEntrySize;
    if (offset < 1 || start + kEntrySize > static_cast<int>(object.size())) {
      throw DirectoryError("the directory points at entry " + std::to_string(offset) +
                           " of index " + std::to_string(index) + ", which holds " +
                           std::to_string(object.size()) + " bytes");
    }
    return {object.begin() + start, object.begin() + start + kEntrySize};
  }

 private:
  const std::vector<std::uint8_t>& load(int index) {
    auto it = objects_.find(index);
    // A successful read is cached, so later entries in the same object cost no further request;
    // reader exceptions pass straight out.
    if (it == objects_.end()) it = objects_.emplace(index, read_(index)).first;
    return it->second;
  }

  // Only a reference is kept: the reader must outlive this object, as it does inside
  // readDeviceDirectory.
  const DirectoryRecordReader& read_;
  std::map<int, std::vector<std::uint8_t>> objects_;
};

}  // namespace

std::optional<BlockAddress> DeviceDirectory::find(int blockType, int number) const {
  const std::vector<BlockAddress>* blocks = nullptr;
  switch (blockType) {
    case 0:
      blocks = &physical;
      break;
    case 1:
      blocks = &transducer;
      break;
    case 2:
      blocks = &function;
      break;
    default:
      return std::nullopt;
  }
  // Block numbers count from 1, so number 1 is element 0; out-of-range numbers give nothing.
  if (number < 1 || number > static_cast<int>(blocks->size())) return std::nullopt;
  return (*blocks)[number - 1];
}

DeviceDirectory readDeviceDirectory(const DirectoryRecordReader& read) {
  std::vector<std::uint8_t> header = read(0);
  if (header.size() < kHeaderSize) {
    throw DirectoryError("the directory header has " + std::to_string(header.size()) +
                         " bytes, not 12");
  }
  DeviceDirectory directory;
  directory.dirId = u16(header, 0);
  directory.revision = u16(header, 2);
  directory.directoryObjects = u16(header, 4);
  directory.entries = u16(header, 6);
  const int firstListEntry = u16(header, 8);
  const int listEntries = u16(header, 10);
  if (listEntries < 3) {
    throw DirectoryError("the directory lists " + std::to_string(listEntries) +
                         " kinds of block, fewer than Physical, Transducer and Function");
  }
  DirectoryObjects objects(read, std::move(header));
  std::vector<BlockAddress>* kinds[kBlockKinds] = {&directory.physical, &directory.transducer,
                                                   &directory.function, &directory.linkObjects};
  // A fourth list entry fills linkObjects; any beyond the fourth are ignored.
  for (int kind = 0; kind < std::min(listEntries, kBlockKinds); ++kind) {
    const std::vector<std::uint8_t> pointer = objects.entry(0, firstListEntry + kind);
    // Pointer layout: object index, first entry number there, block count. Example: 01 03 00 02
    // names entries 3 and 4 of object 1.
    const int index = pointer[0];
    const int offset = pointer[1];
    const int count = u16(pointer, 2);
    for (int i = 0; i < count; ++i) {
      const std::vector<std::uint8_t> block = objects.entry(index, offset + i);
      kinds[kind]->push_back(BlockAddress{block[0], block[1], u16(block, 2)});
    }
  }
  if (directory.physical.empty()) throw DirectoryError("the directory lists no Physical Block");
  return directory;
}

}  // namespace host
