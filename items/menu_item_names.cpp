/*
 * Looks up a catalogue item's ItemId by name, through a map built from kCatalogue once, on the
 * first call.
 */
#include "items/menu_item_names.h"

#include <string_view>
#include <unordered_map>

#include "items/data/catalogue.h"

namespace items {

engine::ItemId menuItemIdByName(std::string_view name) {
  static const std::unordered_map<std::string_view, engine::ItemId> byName = [] {
    std::unordered_map<std::string_view, engine::ItemId> map;
    // emplace keeps the first row of a name, so a later row with the same name is never found.
    for (const CatalogueRow& row : kCatalogue) map.emplace(row.name, row.id);
    return map;
  }();
  const auto found = byName.find(name);
  return found == byName.end() ? 0 : found->second;
}

}  // namespace items
