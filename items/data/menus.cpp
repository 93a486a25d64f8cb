// One index over the menu tables of all areas, by ItemId.
#include "items/data/menus.h"

#include <algorithm>
#include <array>
#include <vector>

namespace items {

namespace {

struct MenuIndex {
  std::array<const MenuRow*, engine::kItemTableSize> byId{};
  std::vector<const MenuRow*> ordered;

  // Built once, on first use, by menuIndex's function-local static. byId.at throws
  // std::out_of_range for an id beyond the table. A later row with an id already seen replaces the
  // earlier one in byId, but both stay in ordered.
  MenuIndex() {
    for (auto area :
         {diagnosisDisplayMenus, lockingResetMenus, specialistTabMenus, maintenanceTabMenus,
          onlineTabMenus, simulationObserveMenus, communicationMenus, parameterListMenus}) {
      for (const MenuRow& row : area()) {
        byId.at(row.id) = &row;
        ordered.push_back(&row);
      }
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const MenuRow* a, const MenuRow* b) { return a->id < b->id; });
  }
};

const MenuIndex& menuIndex() {
  static const MenuIndex index;
  return index;
}

}  // namespace

const MenuRow* menuRow(engine::ItemId id) {
  // The range is checked first because byId is indexed with [] here; ids that name no menu stay
  // null from the value-initialised array.
  if (id < 0 || id >= engine::kItemTableSize) return nullptr;
  return menuIndex().byId[id];
}

std::span<const MenuRow* const> allMenuRows() {
  return menuIndex().ordered;
}

}  // namespace items
