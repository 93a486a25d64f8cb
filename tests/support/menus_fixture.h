// Menus calculated against the recording host, with collection copies built
// from the members the menus refer to. The host can be told to answer null
// for given calls, and counts what it handed out and the module still holds.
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

struct MemberRow {
  const char* collection;
  const char* member;
  const char* target;
  const char* description;
};

// The members the menus refer to, as the device's collections carry them.
inline const std::vector<MemberRow> kMembers = {
    {"trans1", "actual_mode", "trans1_actual_mode",
     "Discrete Input 1  |de|Diskreter Eingang 1  |fr|Entr\xe9"
     "e TOR 1  |it|Ingresso digitale 1  |es|Entrada digital 1"},
    {"func1", "actual_mode", "func1_DI_actual_mode",
     "Discrete Input Function Block 1  |de|Discrete Input Function Block 1  |fr|Entr\xe9"
     "e TOR - Bloc fonctionnel 1  |it|Ingresso digitale Blocco funzionale 1  |es|Entrada digital "
     "Bloque de funci\xf3n 1"},
    {"stdView", "trans1_DI_value", "trans1_DI_value", "Primary value  |de|Primary Value"},
    {"stdView", "func1_DI_invert", "func1_DI_invert", "Invert  |de|Invertieren"},
    {"stdView", "phys_ident_number", "phys_ident_number", "Ident Number  |de|Ident Number"},
    {"stdView", "func1_DI_out_value", "func1_DI_out_value", "Out value  |de|Out Wert"},
    {"stdView", "func1_DI_out_status_limit", "func1_DI_out_status_limit",
     "Out status  |de|Out Status"},
    {"stdView", "phys_blk_profile_rev", "phys_blk_profile_rev",
     "Device profile  |de|Geraeteprofil"},
    {"stdView", "phys_descriptor", "phys_descriptor", "Descriptor  |de|Descriptor"},
    {"stdView", "phys_device_ser_num", "phys_device_ser_num", "Serial number  |de|Serien Nummer"},
    {"stdView", "phys_tag_desc", "phys_tag_desc", "Tag  |de|Messtelle"},
};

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
    auto* copy = new testing_support::Counted<CDDCollection>(&host.liveValues, collection);
    copy->setMemberSet(new CDDMemberSet());
    if (copiesWithoutMembers.count(copyCalls_)) return copy;
    for (const MemberRow& row : kMembers) {
      if (collection.getName().bytes() != row.collection) continue;
      CDDMember member{CStrPP(row.member)};
      member.putDefinition(calc.definition(idOf(row.target)));
      member.putDescription(row.description);
      member.putHelp("");
      copy->getMemberSet()->Add(member);
    }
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
