// The host's current values of the device's variables, by item name.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ddlib/variant.h"

namespace host {

class ValueStore {
 public:
  ValueStore() = default;
  ValueStore(const ValueStore& other);
  ValueStore& operator=(const ValueStore& other);
  ValueStore(ValueStore&&) = default;  // the map's nodes stay where they are
  ValueStore& operator=(ValueStore&&) = default;

  void set(const std::string& name, const CDDCommonVariant& value);
  // Room for that many names without growing the hash (the seeding of a
  // session's defaults).
  void reserve(size_t names) { index_.reserve(names); }
  // Changes with every set that changes a value (same type and equal is no
  // change) and is never the same for two stores that were set apart: an
  // answer worked out from these values holds while it stays.
  uint64_t revision() const { return revision_; }
  // The revision of the set that gave the name its value; 0 while the store
  // holds none. A copy's entries all take the revision of its store.
  uint64_t revisionOf(const std::string& name) const;
  // The value, or nothing when the store holds none for that name.
  std::optional<CDDCommonVariant> get(const std::string& name) const;
  // The stored value itself, or null; valid until the store changes.
  const CDDCommonVariant* find(const std::string& name) const;
  bool has(const std::string& name) const { return index_.count(name) != 0; }
  const std::map<std::string, CDDCommonVariant>& all() const { return values_; }

 private:
  static uint64_t nextRevision();

  using Values = std::map<std::string, CDDCommonVariant>;
  void reindex();

  Values values_;  // in name order, as files and listings show them
  // The same entries by hash: the module asks for values by name many times
  // per calculation. The keys point into values_'s nodes.
  struct Entry {
    Values::iterator value;
    uint64_t revision;
  };
  std::unordered_map<std::string_view, Entry> index_;
  uint64_t revision_ = 0;
};

// Which check a value entering the store passes (value_check.h):
// representable (the type holds it) or allowed (also ranges, enumerations,
// defined bits).
enum class ValueCheck { Representable, Allowed };

// The zero of a variable type code: 0.0 for floating point, "" for strings,
// int 0 otherwise.
CDDCommonVariant zeroOfType(int typeCode);

// The syntax of a value for a variable of that type, without what the module
// says of the variable (size, ranges, choices): checkedValueFromText in
// value_check.h is the check every entering value goes through. Throws
// std::invalid_argument when the text is no value of the type.
CDDCommonVariant parseValue(const std::string& text, int typeCode);

// Converts strict UTF-8 to Windows-1252 (see value_parse.h); throws
// std::invalid_argument for malformed text and characters the code page lacks.
std::string utf8ToCp1252(const std::string& text);

}  // namespace host
