// Menus calculated against the recording host, which hands out copies of the
// module's own collections. The host can be told to answer null for given
// calls, and counts what it handed out and the module still holds.
#pragma once

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/attribute_calculation.h"
#include "items/data/catalogue.h"
#include "tests/support/recording_host.h"

namespace menus_test {

inline engine::ItemId idOf(const std::string& name) {
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (name == row.name) return row.id;
  }
  return 0;
}

class MenuHost {
 public:
  MenuHost() {
    calc.Init(&host);
    calc.BuildCatalogue();
    host.calls.clear();
    host.collectionCopy = [this](const CDDDefinition& c) { return copyOf(c); };
    host.memberObject = [this](const CDDCollection& c, const CStrPP& m) { return member(c, m); };
  }
  ~MenuHost() { calc.Exit(); }

  // ---- what the test sets up
  std::set<int> nullCopies;            // CopyCollection call numbers (1-based) answered null
  std::set<int> copiesWithoutMembers;  // ... answered with an empty member set
  std::set<std::string> unresolvable;  // member names ResolveMember answers null for
  bool resolvingThrows = false;        // ResolveMember throws instead of answering

  testing_support::RecordingHost host;
  engine::AttributeCalculation calc;

  // The menu of that name, calculated by the module.
  std::unique_ptr<CDDMenu> menu(const std::string& name) {
    auto menu = std::make_unique<CDDMenu>(calc.definition(idOf(name)));
    calc.Calculate(nullptr, menu.get());
    return menu;
  }

  // The ItemStore calls, as "CopyCollection stdView".
  std::vector<std::string> storeCalls() const {
    std::vector<std::string> out;
    for (const testing_support::HostCall& c : host.calls) {
      if (c.call.rfind("ItemStore.", 0) != 0) continue;
      std::string line = c.call.substr(sizeof("ItemStore.") - 1);
      for (const std::string& item : c.items) line += " " + item;
      out.push_back(line);
    }
    return out;
  }

  // Copies, members and values handed to the module and not yet released.
  int alive() const { return host.liveValues; }

 private:
  CDDCollection* copyOf(const CDDDefinition& collection) {
    ++copyCalls_;
    if (nullCopies.count(copyCalls_)) return nullptr;
    // The module's own collection, as a host keeps it.
    auto* copy = new testing_support::Counted<CDDCollection>(&host.liveValues, collection);
    calc.Calculate(nullptr, copy);
    if (copiesWithoutMembers.count(copyCalls_)) copy->setMemberSet(new CDDMemberSet());
    return copy;
  }

  CDDObject* member(const CDDCollection& collection, const CStrPP& name) {
    if (resolvingThrows) throw std::runtime_error("host failure");
    if (unresolvable.count(name.bytes()) || collection.getMemberSet() == nullptr) return nullptr;
    const CDDMember* found = collection.getMemberSet()->getItem(name);
    if (found == nullptr) return nullptr;
    return new testing_support::Counted<CDDVariable>(&host.liveValues, found->getDefinition());
  }

  int copyCalls_ = 0;
};

// The names of a menu's items, in order.
inline std::vector<std::string> itemNames(const CDDMenu& menu) {
  std::vector<std::string> names;
  const CDDMenuItemList* list = menu.getMenuItems();
  for (int i = 0; list && i < list->Count(); ++i) {
    names.push_back(list->getItem(i).getDefinition().getName().bytes());
  }
  return names;
}

}  // namespace menus_test
