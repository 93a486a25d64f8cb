// The device's memory: the directory, every parameter record and every
// View_1, by slot and absolute index, in that order. Parameter records hold
// their bytes; the views are strung together from other records on reading.
#pragma once

#include <cstdint>
#include <vector>

#include "device/blocks.h"
#include "device/parameter_row.h"

namespace pa {

enum class RecordKind { Directory, Parameter, View };

struct Record {
  RecordKind kind;
  Block block;
  std::uint8_t slot;
  std::uint8_t index;                 // absolute
  const ParameterRow* row;            // parameters only
  std::vector<std::uint8_t> bytes;    // stored bytes (views: empty)
  std::vector<std::uint8_t> factory;  // the factory bytes of a parameter
  int length;                         // bytes a full read gives
};

class ParameterMemory {
 public:
  // Every record at its factory data.
  ParameterMemory();

  bool hasSlot(std::uint8_t slot) const;
  Record* find(std::uint8_t slot, std::uint8_t index);
  const Record* find(std::uint8_t slot, std::uint8_t index) const;
  // The parameter record with the role in the block; the device's table has
  // exactly one.
  Record& withRole(Block block, Role role);
  const Record& withRole(Block block, Role role) const;
  const Record& relative(Block block, int relativeIndex) const;

  std::vector<Record>& records() { return records_; }
  const std::vector<Record>& records() const { return records_; }

 private:
  std::vector<Record> records_;
};

}  // namespace pa
