// The template every menu is calculated by: access, label, help, action lists
// and the items in order, from the menu's row in the device's menu tables.
#include <optional>

#include "engine/attribute_calculation.h"
#include "engine/cleanup_chain.h"
#include "engine/module_owned.h"
#include "items/data/menus.h"
#include "items/item_functions.h"
#include "items/menu_member_reference.h"

namespace items {

namespace {

// The catalogue's definition of an item; null for a number it lacks.
CDDDefinition* definitionOf(AttributeCalculation& calc, const ItemRef& item) {
  return engine::isItemId(item.id) && calc.hasDefinition(item.id) ? &calc.definition(item.id)
                                                                  : nullptr;
}

CDDDefinitionList* actionList(AttributeCalculation& calc, std::initializer_list<ItemRef> methods) {
  auto* list = engine::makeOwned<CDDDefinitionList>();
  for (const ItemRef& method : methods) {
    if (CDDDefinition* definition = definitionOf(calc, method)) list->Add(*definition, -1, -1);
  }
  return list;
}

void putActions(AttributeCalculation& calc, CDDMenu& menu, const MenuActions& actions) {
  if (actions.preRead.size() != 0) menu.setPreReadActions(actionList(calc, actions.preRead));
  if (actions.preWrite.size() != 0) menu.setPreWriteActions(actionList(calc, actions.preWrite));
  if (actions.postWrite.size() != 0) menu.setPostWriteActions(actionList(calc, actions.postWrite));
}

// Whether the controlling variable has the value now. A host without a value
// for it leaves the item out.
bool conditionHolds(AttributeCalculation& calc, CalculationContext* context,
                    engine::CleanupChain& chain, const MenuItemCondition& condition) {
  CDDDefinition* variable = definitionOf(calc, condition.variable);
  if (variable == nullptr) return false;
  const CDDCommonVariant expected(condition.equals);
  const CDDCommonVariant* current = chain.Add(calc.itemStore().GetVariableValue(context, variable));
  return current != nullptr && *current == expected;
}

// The menu item of one entry, or null when it is not shown now or the host
// cannot supply what it needs.
std::optional<CDDMenuItem> buildEntry(AttributeCalculation& calc, CalculationContext* context,
                                      engine::CleanupChain& chain, const MenuEntry& entry) {
  if (entry.condition && !conditionHolds(calc, context, chain, *entry.condition)) {
    return std::nullopt;
  }
  if (entry.member != nullptr) {
    CDDDefinition* collection = definitionOf(calc, entry.item);
    if (collection == nullptr) return std::nullopt;
    return buildMemberReference(calc, context, chain, *collection, entry.member);
  }
  CDDDefinition* shown = definitionOf(calc, entry.item);
  if (shown == nullptr) return std::nullopt;
  return std::optional<CDDMenuItem>(std::in_place, *shown);
}

}  // namespace

CDDObject* calculateMenu(AttributeCalculation& calc, CalculationContext* context,
                         CDDObject* object) {
  CDDMenu* menu = object->CastToMenu();
  const MenuRow* row = menuRow(static_cast<engine::ItemId>(object->getcDefinition()->getID()));
  if (menu == nullptr || row == nullptr) return object;

  engine::CleanupChain chain;
  menu->putAccess(row->access);
  // A menu without a label of its own still gets one: the empty text.
  menu->putLabel(row->label != nullptr ? row->label : "");
  if (row->help != nullptr) menu->putHelp(row->help);
  if (row->actions != nullptr) putActions(calc, *menu, *row->actions);

  // The list is handed over even when it stays empty.
  auto* items = engine::makeOwned<CDDMenuItemList>();
  menu->setMenuItems(items);
  for (const MenuEntry& entry : row->items) {
    std::optional<CDDMenuItem> item = buildEntry(calc, context, chain, entry);
    if (!item) continue;
    if (entry.readOnly) item->putQualification(DDQUALIFIER_READ_ONLY, true);
    items->Add(std::move(*item), -1, -1);
  }

  menu->putAttributesAvailable(true);
  return menu;
}

}  // namespace items
