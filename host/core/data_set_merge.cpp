/*
 * Merges by comparing three states: what the store holds now and what the owner holds now are each
 * compared with what the owner last read or wrote. mergeStored visits only the names in `here`. A
 * name found only in the store keeps the value the load gave it.
 */
#include "host/core/data_set_merge.h"

#include "host/core/text.h"

namespace host {

namespace {

std::optional<CDDCommonVariant> valueIn(const ValueMap& values, const std::string& name) {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// Two absent values are the same. Types are compared first, so values of different types never
// count as the same here.
bool same(const std::optional<CDDCommonVariant>& a, const std::optional<CDDCommonVariant>& b) {
  if (!a || !b) return !a && !b;
  return a->getType() == b->getType() && *a == *b;
}

}  // namespace

std::vector<DataSetConflict> mergeStored(ValueStore& store, const ValueMap& here,
                                         const ValueMap& before,
                                         const std::set<std::string>& changing, OnConflict rule) {
  const ValueMap stored = store.all();
  std::vector<DataSetConflict> conflicts;
  for (const auto& [name, value] : here) {
    const auto was = valueIn(before, name);
    const auto fromStore = valueIn(stored, name);
    const bool storeChanged = !same(fromStore, was);
    // A name in `changing` counts as changed here even while its value still equals `before`.
    const bool changedHere = changing.count(name) != 0 || !same(value, was);
    // Example with before 1: store 2 and here 3 is a conflict. Store 1 and here 3 writes 3. Store
    // 2 and here 1 (not changing) writes nothing, so the loaded 2 stays. Equal values on both
    // sides are no conflict. kTakeStored leaves the loaded value in place.
    if (storeChanged && changedHere && !same(fromStore, value)) {
      conflicts.push_back({cp1252ToUtf8(name), was, fromStore, value});
      if (rule == OnConflict::kKeepHere) store.set(name, value);
    } else if (!storeChanged) {
      store.set(name, value);
    }
  }
  return conflicts;
}

HostSettings mergedSettings(const HostSettings& current, const HostSettings& before,
                            const HostSettings& stored) {
  HostSettings merged = current;
  // Marks the store added since `before` are added to `current`. Marks it removed are removed. All
  // other marks are kept as they are in `current`.
  for (const std::string& name : stored.edited) {
    if (!before.edited.count(name)) merged.edited.insert(name);
  }
  for (const std::string& name : before.edited) {
    if (!stored.edited.count(name)) merged.edited.erase(name);
  }
  // The bus address follows the store only if the store changed it since `before`.
  if (stored.busAddress != before.busAddress) merged.busAddress = stored.busAddress;
  return merged;
}

}  // namespace host
