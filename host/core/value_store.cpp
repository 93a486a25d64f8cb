/*
 * Keeps each variable's value twice: a name-ordered map that owns the entries, and a hash index
 * whose string_view keys and iterators point into that map's nodes. Lookups by name skip the tree
 * while listings stay sorted. Every real change draws a number from one process-wide counter and
 * stamps it on both the store and the entry, so callers can tell whether a result they worked out
 * is still current. Copying rebuilds the index, because a copied index would still point into the
 * source's nodes.
 */
#include "host/core/value_store.h"

#include <atomic>
#include <stdexcept>

#include "ddlib/enums.h"
#include "host/core/value_parse.h"

namespace host {

// One counter serves all stores and its first result is 1. No two sets anywhere share a revision,
// and 0 stays free for a store or name never set.
uint64_t ValueStore::nextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

ValueStore::ValueStore(const ValueStore& other)
    : values_(other.values_), revision_(other.revision_) {
  // The index is not copied: its views and iterators belong to other's map. It is rebuilt over
  // values_, and each entry takes this store's revision.
  reindex();
}

ValueStore& ValueStore::operator=(const ValueStore& other) {
  if (this != &other) {
    values_ = other.values_;
    revision_ = other.revision_;
    reindex();
  }
  return *this;
}

void ValueStore::reindex() {
  index_.clear();
  index_.reserve(values_.size());
  for (auto it = values_.begin(); it != values_.end(); ++it) {
    index_.emplace(it->first, Entry{it, revision_});
  }
}

void ValueStore::set(const std::string& name, const CDDCommonVariant& value) {
  const auto known = index_.find(name);
  if (known != index_.end()) {
    // The same value again (an upload of what the data set holds) changes
    // nothing: answers worked out from the values still hold.
    const CDDCommonVariant& held = known->second.value->second;
    // The type is compared before ==, so a value of another type always counts as a change.
    if (held.getType() == value.getType() && held == value) return;
  }
  revision_ = nextRevision();
  if (known != index_.end()) {
    known->second.value->second = value;
    known->second.revision = revision_;
  } else {
    // The index key views the key string inside the new map node, which stays in place until the
    // entry is erased.
    const auto added = values_.emplace(name, value).first;
    index_.emplace(added->first, Entry{added, revision_});
  }
}

uint64_t ValueStore::revisionOf(const std::string& name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? 0 : it->second.revision;
}

std::optional<CDDCommonVariant> ValueStore::get(const std::string& name) const {
  const auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  return it->second.value->second;
}

const CDDCommonVariant* ValueStore::find(const std::string& name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &it->second.value->second;
}

CDDCommonVariant zeroOfType(int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return CDDCommonVariant(0.0);
    case DDTYPE_ASCII:
      return CDDCommonVariant("");
    default:
      return CDDCommonVariant(0);
  }
}

std::string utf8ToCp1252(const std::string& text) {
  return utf8ToWindows1252(text);
}

CDDCommonVariant parseValue(const std::string& text, int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return CDDCommonVariant(parseRealText(text));
    case DDTYPE_ASCII:
      return CDDCommonVariant(CStrPP(utf8ToCp1252(text)));
    default: {
      const long long value = parseIntegerText(text, typeCode != DDTYPE_UNSIGNED);
      // Example: "4294967295" passes for an unsigned type, while "4294967296" or "-2147483649" is
      // refused here. A sign on an unsigned type is already refused by parseIntegerText.
      if (value < -2147483648LL || value > 4294967295LL) {
        throw std::invalid_argument("'" + text + "' is out of range");
      }
      // Values above the int range (unsigned 4-byte) are kept as long.
      if (value > 2147483647LL) return CDDCommonVariant(static_cast<long>(value));
      return CDDCommonVariant(static_cast<int>(value));
    }
  }
}

}  // namespace host
