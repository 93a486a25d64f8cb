// The device's menus: for every menu its access, label, help, action lists
// and the items it shows, in order.
#pragma once

#include <initializer_list>
#include <span>

#include "ddlib/enums.h"
#include "engine/item_id.h"
#include "items/data/item_ref.h"

namespace items {

// An item that a menu shows only while a variable has a given value.
struct MenuItemCondition {
  ItemRef variable;
  int equals;
};

// One entry of a menu: a variable, method or menu shown as itself, or one
// member of a collection (then `item` is the collection and `member` the
// member's name in it).
struct MenuEntry {
  ItemRef item;
  const char* member;                  // null for a plain item
  bool readOnly;                       // shown with its value but not editable here
  const MenuItemCondition* condition;  // null: always present
};

// Methods the host runs around a transfer of the whole parameter list; an
// empty list is not handed to the menu at all.
struct MenuActions {
  std::initializer_list<ItemRef> preRead = {};
  std::initializer_list<ItemRef> preWrite = {};
  std::initializer_list<ItemRef> postWrite = {};
};

// What identifies a menu and how it is titled.
struct MenuHead {
  engine::ItemId id;
  const char* name;
  enumDDAccessType access;
  const char* label;  // null: the menu has no label of its own
  const char* help;   // null: the menu has no help
};

struct MenuRow : MenuHead {
  std::initializer_list<MenuEntry> items;
  const MenuActions* actions = nullptr;
};

// The words the menu tables are written in.
namespace menu_rows {

constexpr MenuEntry item(engine::ItemId id, const char* name) {
  return {{id, name}, nullptr, false, nullptr};
}
constexpr MenuEntry readOnly(engine::ItemId id, const char* name) {
  return {{id, name}, nullptr, true, nullptr};
}
constexpr MenuEntry member(engine::ItemId collectionId, const char* collection, const char* name) {
  return {{collectionId, collection}, name, false, nullptr};
}
constexpr MenuEntry readOnlyMember(engine::ItemId collectionId, const char* collection,
                                   const char* name) {
  return {{collectionId, collection}, name, true, nullptr};
}
constexpr MenuEntry onlyIf(const MenuItemCondition& condition, engine::ItemId id,
                           const char* name) {
  return {{id, name}, nullptr, false, &condition};
}

// The fail-safe value means something only in fail-safe mode 0, so the
// parameter lists carry it only then.
inline constexpr MenuItemCondition kFailSafeTypeIs0{{191, "func1_DI_fsafe_type"}, 0};

inline constexpr enumDDAccessType kOnline = DDACCESS_ONLINE;
inline constexpr enumDDAccessType kOffline = DDACCESS_OFFLINE;
inline constexpr const char* kNoLabel = nullptr;
inline constexpr const char* kNoHelp = nullptr;
inline constexpr const char* kEmptyHelp = "";

}  // namespace menu_rows

// The menus by area, each in ItemId order.
std::span<const MenuRow> diagnosisDisplayMenus();
std::span<const MenuRow> lockingResetMenus();
std::span<const MenuRow> specialistTabMenus();
std::span<const MenuRow> maintenanceTabMenus();
std::span<const MenuRow> onlineTabMenus();
std::span<const MenuRow> simulationObserveMenus();
std::span<const MenuRow> communicationMenus();
std::span<const MenuRow> parameterListMenus();

// The row of a menu item; null for any number that names no menu.
const MenuRow* menuRow(engine::ItemId id);

// Every menu row, ordered by ItemId.
std::span<const MenuRow* const> allMenuRows();

}  // namespace items
