/*
 * Gathers the names of the methods that variables and menus list as their actions: each variable
 * or menu item of the session is calculated, and every action list it carries goes into one sorted
 * set.
 */
#include "host/core/action_methods.h"

#include <memory>

namespace host {

namespace {

void addNames(std::set<std::string>& names, const CDDDefinitionList* list) {
  // A null list, for an item without such actions, adds nothing; a name several items list appears
  // once.
  for (int i = 0; list != nullptr && i < list->Count(); ++i)
    names.insert(list->getItem(i).getName().bytes());
}

}  // namespace

std::set<std::string> actionMethodNames(Session& session) {
  std::set<std::string> names;
  for (const ItemEntry& entry : session.items()) {
    if (entry.kindCode != DDKIND_VARIABLE && entry.kindCode != DDKIND_MENU) continue;
    const std::unique_ptr<CDDObject> object = session.calculate(entry);
    if (const CDDVariable* v = object->CastToVariable()) {
      addNames(names, v->getPreEditActions());
      addNames(names, v->getPostEditActions());
    } else if (const CDDMenu* m = object->CastToMenu()) {
      addNames(names, m->getPreReadActions());
      addNames(names, m->getPreWriteActions());
      addNames(names, m->getPostWriteActions());
    }
  }
  return names;
}

}  // namespace host
