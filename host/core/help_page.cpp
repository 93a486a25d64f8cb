/*
 * Renders one HTML help page for a module: an identity table, the entry menus, the blocks, and
 * then a section for each parameter, menu and method. Page calculates every non-auxiliary item
 * once in its constructor, in item-id order, and keeps the objects so that any section can look up
 * labels. Each item that is calculated is recorded as an anchor, and link() makes hyperlinks only
 * to those. Every text passes through htmlText, and host words and labels appear in the page's
 * language.
 */
#include "host/core/help_page.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "host/core/display_label.h"
#include "host/core/host_words.h"
#include "host/core/human_output.h"
#include "host/core/item_label.h"
#include "host/core/text.h"
#include "host/core/value_store.h"

namespace host {

namespace {

// Items of the converter's own making, which a user never meets.
bool isAuxiliary(const std::string& name) {
  // A name is auxiliary when it starts with an underscore; rfind from position 0 tests only that
  // prefix.
  return name.rfind("_", 0) == 0;
}

// The kind of value, in a user's words (English; host_words.h translates).
const char* valueKind(int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return "decimal number";
    case DDTYPE_INTEGER:
    case DDTYPE_UNSIGNED:
      return "whole number";
    case DDTYPE_ENUMERATED:
      return "selection";
    case DDTYPE_BIT_ENUMERATED:
      return "set of flags";
    case DDTYPE_INDEX:
      return "index";
    case DDTYPE_ASCII:
      return "text";
    default:
      return "value";
  }
}

const char* blockKind(const std::optional<enumDDBlockType>& type) {
  // An absent type compares unequal to every constant and falls through to "Block".
  if (type == DDBLOCK_PHYSICAL) return "Physical Block";
  if (type == DDBLOCK_TRANSDUCER) return "Transducer Block";
  if (type == DDBLOCK_FUNCTION) return "Function Block";
  return "Block";
}

class Page {
 public:
  Page(Session& session, std::string language) : session_(session), language_(std::move(language)) {
    // Sorting by id gives one order that every section follows.
    for (const ItemEntry& entry : session.items()) entries_.push_back(&entry);
    std::sort(entries_.begin(), entries_.end(),
              [](const ItemEntry* a, const ItemEntry* b) { return a->id < b->id; });
    for (const ItemEntry* entry : entries_) {
      // Auxiliary items get neither an object nor an anchor, so any link to them stays plain text.
      if (isAuxiliary(entry->name)) continue;
      objects_[entry->name] = session.calculate(*entry);
      anchors_.insert(entry->name);
    }
  }

  std::string render(const nlohmann::json& info) {
    // deviceName, description and vendorName are read as strings; only moduleBasePath has a
    // default.
    const std::string device = htmlText(info["deviceName"].get<std::string>());
    out_ << "<!DOCTYPE html>\n<html lang=\"" << language_ << "\">\n<head>\n"
         << "<meta charset=\"utf-8\">\n<title>" << device << "</title>\n"
         << "<style>body{font-family:sans-serif;max-width:60em;margin:auto;padding:1em}"
            "table{border-collapse:collapse}td,th{border:1px solid #bbb;padding:.2em .5em;"
            "text-align:left;vertical-align:top}code{color:#555}section{margin-bottom:1.5em}"
            "</style>\n</head>\n<body>\n";
    out_ << "<h1>" << device << "</h1>\n<p>" << htmlText(info["description"].get<std::string>())
         << ", " << htmlText(info["vendorName"].get<std::string>()) << "</p>\n";
    // The device's picture lies beside the help page (resource 104).
    const std::string base = info.value("moduleBasePath", "");
    if (!base.empty()) {
      // Only the file name of the module path is used, so the image is found beside the page, e.g.
      // base "/x/dev" gives "dev.104.bmp".
      out_ << "<img src=\"" << htmlText(std::filesystem::path(base).filename().string())
           << ".104.bmp\" alt=\"\" width=\"128\" height=\"189\">\n";
    }
    // The order of these calls is the order of the sections on the page.
    identity(info);
    entryMenus(info);
    blocks();
    parameters();
    menus();
    procedures();
    out_ << "</body>\n</html>\n";
    return out_.str();
  }

 private:
  std::string text(const CStrPP& bytes) const {
    return htmlText(displayText(bytes.bytes(), language_));
  }
  std::string name(const std::string& bytes) const { return htmlText(cp1252ToUtf8(bytes)); }
  // The host's own word in the page's language.
  std::string word(const char* english) const { return htmlText(hostWord(language_, english)); }

  // The item's label, or its name when the module gives none.
  std::string labelOf(const std::string& item) const {
    // Only variables, menus and methods carry a label here; other kinds fall back to the readable
    // name.
    const auto it = objects_.find(item);
    if (it != objects_.end()) {
      CDDObject& object = *it->second;
      std::optional<CStrPP> label;
      if (auto* v = object.CastToVariable()) label = v->getLabel();
      if (auto* m = object.CastToMenu()) label = m->getLabel();
      if (auto* m = object.CastToMethod()) label = m->getLabel();
      if (label) {
        const std::string shown = displayLabel(label->bytes(), language_, item).text;
        // A label that merely repeats the readable form of the name counts as none, so the host's
        // own translation of that name can be used.
        if (shown != readableName(item)) return htmlText(shown);
      }
    }
    // A name made readable is the host's word: said in the page's language
    // where the host has one.
    return htmlText(hostWord(language_, readableItemName(session_, item)));
  }

  std::string link(const std::string& item, const std::string& shown) const {
    // Items without an anchor show their text unlinked.
    if (!anchors_.count(item)) return shown;
    return "<a href=\"#" + name(item) + "\">" + shown + "</a>";
  }

  void heading(const std::string& item) {
    // The name stays the anchor; a person reads the label.
    out_ << "<section id=\"" << name(item) << "\">\n<h3>" << labelOf(item) << "</h3>\n";
  }

  void help(const std::optional<CStrPP>& help) {
    // A missing or empty help text produces no paragraph.
    if (help && help->Length() > 0) out_ << "<p>" << text(*help) << "</p>\n";
  }

  template <class Each>
  void forEach(int kind, Each each) {
    // objects_ finds the object that the constructor stored for each non-auxiliary entry, under
    // the same filter.
    for (const ItemEntry* entry : entries_) {
      if (entry->kindCode == kind && !isAuxiliary(entry->name))
        each(*entry, *objects_[entry->name]);
    }
  }

  void identity(const nlohmann::json& info) {
    const std::pair<const char*, const char*> rows[] = {
        {"Vendor", "vendorName"},
        {"Device", "deviceName"},
        {"Description", "description"},
        {"Manufacturer", "manufacturerId"},
        {"Ident number", "identNumber"},
        {"Module version", "versionA"},
        {"Description version", "versionB"},
        {"Created", "creationDate"},
    };
    out_ << "<h2>" << word("Identity") << "</h2>\n<table>\n";
    for (const auto& [label, key] : rows) {
      const nlohmann::json& value = info[key];
      // Values that are not strings, such as numbers, are shown as their JSON text.
      out_ << "<tr><th>" << word(label) << "</th><td>"
           << htmlText(value.is_string() ? value.get<std::string>() : value.dump());
      // The ident number is also shown in hexadecimal, e.g. 4660 as "4660 (0x1234)", so this key's
      // value must be a number.
      if (std::string(key) == "identNumber") {
        std::ostringstream hex;
        hex << std::hex << std::uppercase << value.get<int>();
        out_ << " (0x" << hex.str() << ")";
      }
      out_ << "</td></tr>\n";
    }
    out_ << "</table>\n";
  }

  void entryMenus(const nlohmann::json& info) {
    out_ << "<h2>" << word("Where to start") << "</h2>\n<ul>\n";
    std::map<int, std::string> byCode;
    // Keys are decimal texts; the int map orders them numerically, e.g. 10 after 9. Names are
    // converted to Windows-1252 to match the item names.
    for (const auto& [code, item] : info["wellKnownItemNames"].items()) {
      byCode[std::stoi(code)] = utf8ToCp1252(item.get<std::string>());
    }
    std::set<std::string> shown;
    for (const auto& [code, item] : byCode) {
      // Skips names that have no section, as well as names already listed under an earlier code.
      if (!anchors_.count(item) || !shown.insert(item).second) continue;
      out_ << "<li>" << link(item, labelOf(item)) << "</li>\n";
    }
    out_ << "</ul>\n";
  }

  void blocks() {
    out_ << "<h2>" << word("Blocks") << "</h2>\n<table>\n<tr><th>" << word("Block") << "</th><th>"
         << word("Number") << "</th></tr>\n";
    forEach(DDKIND_BLOCK, [&](const ItemEntry&, CDDObject& object) {
      const CDDBlock* block = object.CastToBlock();
      // A block without a number shows an empty cell.
      out_ << "<tr><td>" << word(blockKind(block->getType())) << "</td><td>"
           << (block->getNumber() ? std::to_string(*block->getNumber()) : "") << "</td></tr>\n";
    });
    out_ << "</table>\n";
  }

  void parameters() {
    out_ << "<h2>" << word("Parameters") << "</h2>\n";
    forEach(DDKIND_VARIABLE, [&](const ItemEntry& entry, CDDObject& object) {
      const CDDVariable& v = *object.CastToVariable();
      heading(entry.name);
      help(v.getHelp());
      out_ << "<table>\n";
      const CDDType* type = v.getTypeInfo();
      // Each row appears only for what the module defines. Kind and limits need a type, the unit
      // row needs a non-empty constant unit, and the access row needs an explicit write handling.
      if (type)
        out_ << "<tr><th>" << word("Kind") << "</th><td>" << word(valueKind(type->getType()))
             << "</td></tr>\n";
      if (v.getConstantUnit() && v.getConstantUnit()->Length() > 0)
        out_ << "<tr><th>" << word("Unit") << "</th><td>" << text(*v.getConstantUnit())
             << "</td></tr>\n";
      if (const auto write = v.getHandling(DDHANDLING_WRITE))
        out_ << "<tr><th>" << word("Access") << "</th><td>"
             << word(*write ? "read and write" : "read only") << "</td></tr>\n";
      if (type) limits(*type);
      out_ << "</table>\n";
      // Enumerations get their own table, after the properties table has closed.
      if (type) enumerations(*type);
      out_ << "</section>\n";
    });
  }

  void limits(const CDDType& type) {
    const auto& low = type.getMinValues();
    const auto& high = type.getMaxValues();
    // Only the bounds under key 0 are shown, and a missing bound leaves its side empty, e.g. " –
    // 100" when only a maximum exists.
    if (low.count(0) || high.count(0)) {
      out_ << "<tr><th>" << word("Range") << "</th><td>"
           << htmlText(low.count(0) ? formatValue(low.at(0)) : "") << " &ndash; "
           << htmlText(high.count(0) ? formatValue(high.at(0)) : "") << "</td></tr>\n";
    }
    if (type.getDefaultValue())
      out_ << "<tr><th>" << word("Default") << "</th><td>"
           << htmlText(formatValue(*type.getDefaultValue())) << "</td></tr>\n";
  }

  void enumerations(const CDDType& type) {
    // No table is written when the type has neither kind of enumerator.
    if (type.enumerators().Count() == 0 && type.bitEnumerators().Count() == 0) return;
    out_ << "<table>\n<tr><th>" << word("Value") << "</th><th>" << word("Meaning")
         << "</th></tr>\n";
    for (int i = 0; i < type.enumerators().Count(); ++i) {
      const CDDEnumerator& e = type.enumerators().getItem(i);
      out_ << "<tr><td>" << e.getValue() << "</td><td>" << text(e.getDescription())
           << "</td></tr>\n";
    }
    for (int i = 0; i < type.bitEnumerators().Count(); ++i) {
      const CDDBitEnumerator& b = type.bitEnumerators().getItem(i);
      std::ostringstream bit;
      // Bit values are written in uppercase hexadecimal, e.g. 16 as 0x10.
      bit << "0x" << std::hex << std::uppercase << b.getValue();
      out_ << "<tr><td>" << bit.str() << "</td><td>" << text(b.getDescription()) << "</td></tr>\n";
    }
    out_ << "</table>\n";
  }

  void menus() {
    out_ << "<h2>" << word("Menus") << "</h2>\n";
    forEach(DDKIND_MENU, [&](const ItemEntry& entry, CDDObject& object) {
      const CDDMenu& menu = *object.CastToMenu();
      heading(entry.name);
      help(menu.getHelp());
      if (const CDDMenuItemList* items = menu.getMenuItems(); items && items->Count() > 0) {
        out_ << "<ul>\n";
        for (int i = 0; i < items->Count(); ++i) {
          const CDDMenuItem& item = items->getItem(i);
          // The target is the item that the menu entry refers to, by its Windows-1252 name; it
          // serves both the link and the label lookup.
          const std::string target = item.getDefinition().getName().bytes();
          const auto& description = item.getDescription();
          // The entry's own description comes first, with its accelerator mark removed; otherwise
          // the target's label is used.
          const std::string shown =
              description && description->Length() > 0
                  ? htmlText(withoutAccelerator(displayText(description->bytes(), language_)).text)
                  : labelOf(target);
          out_ << "<li>" << link(target, shown) << "</li>\n";
        }
        out_ << "</ul>\n";
      }
      out_ << "</section>\n";
    });
  }

  void procedures() {
    out_ << "<h2>" << word("Procedures") << "</h2>\n";
    // Methods get only a heading and their help text.
    forEach(DDKIND_METHOD, [&](const ItemEntry& entry, CDDObject& object) {
      heading(entry.name);
      help(object.CastToMethod()->getHelp());
      out_ << "</section>\n";
    });
  }

  Session& session_;
  std::string language_;
  std::vector<const ItemEntry*> entries_;
  std::map<std::string, std::unique_ptr<CDDObject>> objects_;
  std::set<std::string> anchors_;
  std::ostringstream out_;
};

}  // namespace

// Escapes &, <, > and the double quote, and turns newlines into <br>. Every other byte, including
// UTF-8 sequences and single quotes, passes unchanged, so text may sit in element content or in
// double-quoted attributes.
std::string htmlText(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string helpPageHtml(Session& session, const nlohmann::json& info,
                         const std::string& language) {
  // render appends to the page's out_ stream, so each call builds a fresh Page.
  return Page(session, language).render(info);
}

}  // namespace host
