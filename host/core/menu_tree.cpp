/*
 * Builds a nested MenuNode tree for a menu from what the session calculates now, then renders it
 * either as aligned text or as JSON. TreeBuilder walks the menu depth-first, calculating each menu
 * and describing each item, and keeps the set of menus open on the current path so that a menu
 * containing itself is marked instead of being expanded again. renderMenuTree first flattens the
 * tree into Line rows with branch drawing. It then measures each column in screen characters and
 * writes a header for the root, the rows and a summary of counts. menuTreeJson mirrors the node
 * fields, nesting items only under expanded menus.
 */
#include "host/core/menu_tree.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "host/core/display_label.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/text.h"
#include "host/core/variable_text.h"

namespace host {

namespace {

// Also true for the empty string, because find_first_not_of then finds nothing; only spaces count
// as blank, not tabs or newlines.
bool isBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// An absent label gives the empty string, which title() then treats as blank and passes over.
std::string labelOf(const std::optional<CStrPP>& label, const std::string& language) {
  return label ? displayText(label->bytes(), language) : std::string();
}

class TreeBuilder {
 public:
  TreeBuilder(Session& session, std::string language)
      : session_(session), language_(std::move(language)) {}

  // describe() runs first so that a repeated menu still carries its name and kind. The insert
  // fails when the name is already open on the path: for menu A holding B holding A, the inner A
  // gets repeatsAncestor and comes back without children, which ends the recursion.
  MenuNode menu(const ItemEntry& entry) {
    MenuNode node = describe(entry);
    if (!open_.insert(entry.name).second) {
      node.repeatsAncestor = true;
      return node;
    }
    // The object is read as a menu; child() sends only entries of kind DDKIND_MENU here.
    std::unique_ptr<CDDObject> object = session_.calculate(entry);
    const CDDMenu& menu = *object->CastToMenu();
    node.label = labelOf(menu.getLabel(), language_);
    node.help = labelOf(menu.getHelp(), language_);
    if (menu.getAccess()) node.access = *menu.getAccess();
    const CDDMenuItemList* items = menu.getMenuItems();
    // A null item list leaves the menu without children, which collect() renders as "(no items)".
    for (int i = 0; items && i < items->Count(); ++i)
      node.children.push_back(child(items->getItem(i)));
    // Erasing on the way out keeps open_ to the current path only, so the same submenu reached
    // through two separate branches is expanded in both.
    open_.erase(entry.name);
    return node;
  }

 private:
  // A name missing from the catalogue becomes a node with only its name and kindCode -1. The
  // qualifier and description come from the menu item, so the same variable can differ by the menu
  // that holds it.
  MenuNode child(const CDDMenuItem& item) {
    const std::string name = item.getDefinition().getName().bytes();
    const ItemEntry* entry = session_.find(name);
    MenuNode node;
    if (entry == nullptr) {
      node.name = cp1252ToUtf8(name);
    } else if (entry->kindCode == DDKIND_MENU) {
      node = menu(*entry);
    } else {
      node = describe(*entry);
    }
    // Set after the assignment from menu() or describe(), which would otherwise overwrite it with
    // false.
    node.readOnly = item.getQualification(DDQUALIFIER_READ_ONLY);
    if (entry != nullptr && entry->kindCode == DDKIND_VARIABLE) {
      // Only variables get effective access, and it takes this menu's read-only qualifier into
      // account.
      node.effective = effectiveAccess(session_, *entry, node.readOnly, language_);
    }
    if (item.getDescription())
      node.description = displayText(item.getDescription()->bytes(), language_);
    return node;
  }

  // Name, kind, label and, for a variable, its current value.
  MenuNode describe(const ItemEntry& entry) {
    MenuNode node;
    node.name = cp1252ToUtf8(entry.name);
    node.kindCode = entry.kindCode;
    // Menus stop at name and kind here; menu() fills their label, help and access after
    // calculating them.
    if (entry.kindCode == DDKIND_MENU) return node;
    std::unique_ptr<CDDObject> object = session_.calculate(entry);
    if (const CDDVariable* variable = object->CastToVariable()) {
      node.label = labelOf(variable->getLabel(), language_);
      // A variable without a stored value keeps value empty and shownValue "".
      if (auto value = session_.values().get(entry.name)) {
        node.shownValue = shownValue(*variable, *value, language_);
        node.value = *value;
      }
    } else if (const CDDMethod* method = object->CastToMethod()) {
      node.label = labelOf(method->getLabel(), language_);
      node.help = labelOf(method->getHelp(), language_);
    }
    return node;
  }

  Session& session_;
  std::string language_;
  std::set<std::string> open_;  // the menus on the path from the root
};

// Characters on screen: UTF-8 continuation bytes take no column.
size_t columns(const std::string& text) {
  // For example, "é" is the bytes 0xC3 0xA9; 0xA9 & 0xC0 is 0x80, so it counts once. "├─ " is 7
  // bytes but 3 columns.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// One row of the rendered tree; renderMenuTree pads each of the four fields to its own column
// width.
struct Line {
  std::string tree;  // branch drawing and title
  std::string value;
  std::string mark;
  std::string name;
};

// Any value other than DDACCESS_ONLINE prints as offline.
std::string accessName(int access) {
  return access == DDACCESS_ONLINE ? "online" : "offline";
}

// Pre-order walk: each child's row comes before its descendants. The indent grows by "│  " under
// children that have later siblings and by spaces under the last one, so vertical lines stop after
// a branch's last item.
void collect(const MenuNode& node, const std::string& indent, std::vector<Line>& lines) {
  for (size_t i = 0; i < node.children.size(); ++i) {
    const MenuNode& child = node.children[i];
    const bool last = i + 1 == node.children.size();
    // The name column stays empty where the title already is the name.
    const std::string title = child.title();
    // For example, a node with label "Damping" and name "damping" keeps "damping" in the name
    // column. A node titled by readableName(name) keeps it only if that differs from the name.
    Line line{indent + (last ? "└─ " : "├─ ") + title, child.shownValue, "",
              title == child.name ? "" : child.name};
    if (child.kindCode == DDKIND_METHOD) line.value = "▶ method";
    // Each later mark overwrites an earlier one, so the order sets priority: repeated menu, then
    // unknown item, access difference, the effective reason, and plain read-only last.
    if (child.readOnly) line.mark = "read-only";
    if (child.effective && !child.effective->writable) line.mark = child.effective->humanReason();
    // A submenu is marked where its access differs from the menu holding it.
    if (child.access && node.access && *child.access != *node.access) {
      line.mark = accessName(*child.access);
    }
    if (child.kindCode < 0) line.mark = "unknown item";
    if (child.repeatsAncestor) line.mark = "contains itself: not expanded";
    lines.push_back(line);
    const std::string deeper = indent + (last ? "   " : "│  ");
    // Only an expanded menu gets the placeholder; a repeated one was never expanded, and its mark
    // already says so.
    if (child.kindCode == DDKIND_MENU && child.children.empty() && !child.repeatsAncestor) {
      lines.push_back({deeper + "(no items)", "", "", ""});
    }
    collect(child, deeper, lines);
  }
}

// Counts every descendant but not the root, by kind. Each non-writable variable is counted once
// more under exactly one reason: invalid first, then read-only by handling, otherwise read-only by
// the menu.
void count(const MenuNode& node, std::map<std::string, int>& counts) {
  for (const MenuNode& child : node.children) {
    ++counts[child.kindCode < 0 ? "unknown" : kindName(child.kindCode)];
    if (child.effective && !child.effective->writable) {
      ++counts["not writable"];
      const EffectiveAccess& a = *child.effective;
      ++counts[!a.valid ? "invalid" : a.handlingReadOnly ? "by handling" : "by menu"];
    }
    count(child, counts);
  }
}

// counted(1, "menu") gives "1 menu"; counted(0, "method") gives "0 methods".
std::string counted(int count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string padded(const std::string& text, size_t width) {
  // Pads by columns, not bytes, so UTF-8 titles line up; text already at or past the width comes
  // back unchanged.
  return text + std::string(width > columns(text) ? width - columns(text) : 0, ' ');
}

}  // namespace

// The description wins over the label, and the label over the readable name; accelerator marking
// is stripped from the first two.
std::string MenuNode::title() const {
  if (description && !isBlank(*description)) return withoutAccelerator(*description).text;
  if (!isBlank(label)) return withoutAccelerator(label).text;
  return readableName(name);
}

// A fresh builder per call, so the set of open menus starts empty.
MenuNode buildMenuTree(Session& session, const ItemEntry& menu, const std::string& language) {
  return TreeBuilder(session, language).menu(menu);
}

std::string renderMenuTree(const MenuNode& root) {
  std::vector<Line> lines;
  collect(root, "", lines);
  // The root's title is counted because the header prints it in the tree column.
  size_t treeWidth = columns(root.title());
  size_t valueWidth = 0;
  size_t markWidth = 0;
  for (const Line& line : lines) {
    treeWidth = std::max(treeWidth, columns(line.tree));
    valueWidth = std::max(valueWidth, columns(line.value));
    markWidth = std::max(markWidth, columns(line.mark));
  }
  const std::string access = root.access ? accessName(*root.access) : "";
  // The root's access goes in the header's mark column, so it can widen that column.
  markWidth = std::max(markWidth, columns(access));
  std::ostringstream out;
  // Every column is followed by a two-space gap.
  out << padded(root.title(), treeWidth + 2) << padded("", valueWidth + 2)
      << padded(access, markWidth + 2) << root.name << "\n";
  for (const Line& line : lines) {
    std::string text = padded(line.tree, treeWidth + 2) + padded(line.value, valueWidth + 2) +
                       padded(line.mark, markWidth + 2) + line.name;
    // Strips the padding left when the later columns are empty.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  // std::map::operator[] inserts 0 for keys never counted, so the summary prints 0 for them.
  std::map<std::string, int> counts;
  count(root, counts);
  out << "\n"
      << counted(counts["menu"], "menu") << ", " << counted(counts["variable"], "variable") << ", "
      << counted(counts["method"], "method") << " below " << root.name << "; "
      << counts["not writable"] << " cannot be written (" << counts["invalid"] << " invalid, "
      << counts["by handling"] << " read-only by the module, " << counts["by menu"]
      << " read-only in the menu)\n";
  return out.str();
}

// Optional fields appear only when set. Expanded menus always get an "items" array, empty when the
// menu has no items. A repeated menu gets "repeatsAncestor" and no "items".
nlohmann::json menuTreeJson(const MenuNode& node) {
  nlohmann::json out = {{"name", node.name},
                        {"kind", node.kindCode < 0 ? "unknown" : kindName(node.kindCode)},
                        {"label", node.label},
                        {"readOnly", node.readOnly}};
  if (node.description) out["description"] = *node.description;
  if (node.effective) {
    out["valid"] = node.effective->valid;
    out["writable"] = node.effective->writable;
    if (!node.effective->writable) out["reason"] = node.effective->reason;
  }
  if (node.access) out["access"] = accessName(*node.access);
  if (node.value) {
    out["value"] = variantJson(*node.value);
    out["shownValue"] = node.shownValue;
  }
  if (node.repeatsAncestor) out["repeatsAncestor"] = true;
  if (node.kindCode == DDKIND_MENU && !node.repeatsAncestor) {
    nlohmann::json items = nlohmann::json::array();
    for (const MenuNode& child : node.children) items.push_back(menuTreeJson(child));
    out["items"] = items;
  }
  return out;
}

}  // namespace host
