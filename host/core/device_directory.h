// The device's directory object (slot 1, index 0, continued at the indices
// its pointers name): a header, one composite list directory entry per kind
// of block (Physical, Transducer, Function, Link Objects) pointing at that
// kind's composite directory entries, and one composite directory entry per
// block with its slot, start index and number of parameters.
//
//   header            Dir_ID u16, Rev_Number u16, Num_Dir_Obj u16,
//                     Num_Dir_Entry u16, First_Comp_List_Dir_Entry u16,
//                     Num_Comp_List_Dir_Entry u16
//   composite list    Index u8, Offset u8, Number of blocks u16
//   composite entry   Slot u8, Start index u8, Number of parameters u16
//
// Entries are 4 bytes and numbered from 1, counting on from the header
// through the directory objects in index order; a pointer's Index names the
// directory object and its Offset the entry number in that object (the
// header taking no number).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace host {

struct BlockAddress {
  int slot = 0;
  int startIndex = 0;
  int parameters = 0;
};

// The directory's block kinds, in the order of its composite list entries.
enum class DirectoryBlockKind { kPhysical = 0, kTransducer = 1, kFunction = 2, kLinkObject = 3 };

struct DeviceDirectory {
  int dirId = 0;
  int revision = 0;
  int directoryObjects = 0;
  int entries = 0;
  // The blocks of each kind, in directory order (block number 1 first).
  std::vector<BlockAddress> physical;
  std::vector<BlockAddress> transducer;
  std::vector<BlockAddress> function;
  std::vector<BlockAddress> linkObjects;

  // The block of that kind (0 physical, 1 transducer, 2 function) and number
  // (from 1); nothing when the device has none.
  std::optional<BlockAddress> find(int blockType, int number) const;
};

// The directory does not describe the device's blocks the way the profile
// lays it out.
class DirectoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the record at slot 1 and that index (throws when the device refuses).
using DirectoryRecordReader = std::function<std::vector<std::uint8_t>(int index)>;

// The slot of the directory object.
inline constexpr int kDirectorySlot = 1;

// Reads and checks the directory; throws DirectoryError.
DeviceDirectory readDeviceDirectory(const DirectoryRecordReader& read);

}  // namespace host
