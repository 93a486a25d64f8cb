// A menu and everything below it, as the module calculates it now: the
// nested form that `ddhost menu` prints for people and as JSON.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ddlib/ddlib.h"
#include "host/core/effective_access.h"
#include "host/core/session.h"

namespace host {

struct MenuNode {
  std::string name;   // the item's name, UTF-8
  int kindCode = -1;  // DDKIND_..., -1 for a name the catalogue lacks
  std::string label;  // in the chosen language, UTF-8; empty when the item has none
  std::string help;   // menus and methods: their help text, the same way; may be empty
  std::optional<std::string> description;    // a collection member's own text
  bool readOnly = false;                     // qualified read-only in its menu
  std::optional<EffectiveAccess> effective;  // variables: may it be written here
  std::optional<int> access;                 // menus: 0 online, 1 offline
  std::optional<CDDCommonVariant> value;     // variables: the current value
  std::string shownValue;                    // the value as a person reads it, with unit
  bool repeatsAncestor = false;              // a menu already open above: not expanded again
  std::vector<MenuNode> children;

  // What a person sees as the item's title: description, label or name.
  std::string title() const;
};

// The menu and its submenus, recursively, texts in `language`.
MenuNode buildMenuTree(Session& session, const ItemEntry& menu, const std::string& language);

// The indented tree, one item a line, columns aligned.
std::string renderMenuTree(const MenuNode& root);

nlohmann::json menuTreeJson(const MenuNode& root);

}  // namespace host
