/*
 * Turns a calculated item into the aligned text block people read, in one language, and formats
 * single values. describeItem writes a head line with name, kind and id. It then tries each of the
 * item's casts in turn and hands every one that succeeds to its describer. All describers write
 * through one Lines buffer, which pads each key to a column and shows the module's texts in the
 * chosen language. A list keeps its key on its first line only, so the values stack under it, and
 * formatValue supplies the limits and defaults.
 */
#include "host/core/human_output.h"

#include <iomanip>
#include <sstream>

#include "host/core/json_output.h"
#include "host/core/terminal_text.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

// Maps a type code to its word; any code not listed is shown by number, e.g. an unlisted code 42
// reads "type 42".
std::string typeName(int code) {
  switch (code) {
    case DDTYPE_FLOAT:
      return "float";
    case DDTYPE_DOUBLE:
      return "double";
    case DDTYPE_INTEGER:
      return "integer";
    case DDTYPE_UNSIGNED:
      return "unsigned";
    case DDTYPE_ENUMERATED:
      return "enumerated";
    case DDTYPE_BIT_ENUMERATED:
      return "bit-enumerated";
    case DDTYPE_INDEX:
      return "index";
    case DDTYPE_ASCII:
      return "string";
    default:
      return "type " + std::to_string(code);
  }
}

// Collects the text block: each keyed line is indented two spaces and its key padded to 14 columns
// so values line up; a key of 14 or more characters is not cut but pushes its value right with no
// gap.
class Lines {
 public:
  explicit Lines(std::string language) : language_(std::move(language)) {}
  void add(const std::string& key, const std::string& value) {
    out_ << "  " << std::left << std::setw(14) << key << value << "\n";
  }
  // An absent text writes no line; a present one is shown in language_ and wrapped in quotes.
  void text(const std::string& key, const std::optional<CStrPP>& text) {
    if (text) add(key, quoted(displayText(text->bytes(), language_)));
  }
  // A null list means the attribute is absent and writes nothing; a present empty list writes
  // "(empty)". Names are converted from CP1252 to UTF-8.
  void list(const std::string& key, const CDDDefinitionList* list) {
    if (list == nullptr) return;
    std::string names;
    for (int i = 0; i < list->Count(); ++i) {
      names += (i ? ", " : "") + cp1252ToUtf8(list->getItem(i).getName().bytes());
    }
    add(key, list->Count() ? names : "(empty)");
  }
  void raw(const std::string& line) { out_ << line << "\n"; }
  std::string display(const CStrPP& text) const { return displayText(text.bytes(), language_); }
  static std::string quoted(const std::string& s) { return "\"" + s + "\""; }
  std::string str() const { return out_.str(); }

 private:
  std::string language_;
  std::ostringstream out_;
};

std::string name(const CDDDefinition& d) {
  return cp1252ToUtf8(d.getName().bytes());
}

// Lists the set class flag codes as numbers in ascending order, e.g. codes 2 and 5 give "2, 5";
// none set gives "(none)".
std::string flags(const CDDFlags& put) {
  std::string s;
  for (int code = 0; code < CDDFlags::kCodeCount; ++code) {
    if (put.isSet(code)) s += (s.empty() ? "" : ", ") + std::to_string(code);
  }
  return s.empty() ? "(none)" : s;
}

void describeVariable(Lines& l, const CDDVariable& v) {
  l.text("label", v.getLabel());
  l.text("help", v.getHelp());
  l.add("class", flags(v.classInfo().getFlags()));
  const auto read = v.getHandling(DDHANDLING_READ);
  const auto write = v.getHandling(DDHANDLING_WRITE);
  // Shown only when the module gives read or write handling. Write wins, so write true reads
  // read-write even with read unset, and both false reads none.
  if (read || write) {
    l.add("handling",
          write.value_or(false) ? "read-write" : (read.value_or(false) ? "read-only" : "none"));
  }
  l.text("unit", v.getConstantUnit());
  l.list("pre-edit", v.getPreEditActions());
  l.list("post-edit", v.getPostEditActions());
  const CDDType* t = v.getTypeInfo();
  // Without type information the type, format, limit, default and enumerator lines are all
  // skipped.
  if (t == nullptr) return;
  std::string type = typeName(t->getType());
  if (t->getSize()) type += ", size " + std::to_string(*t->getSize());
  l.add("type", type);
  if (t->getDisplayFormat()) l.add("display", t->getDisplayFormat()->bytes());
  if (t->getEditFormat()) l.add("edit", t->getEditFormat()->bytes());
  // Only the limits at index 0 are shown, and a missing side prints as "-", e.g. only a max of 100
  // gives "- .. 100".
  if (t->getMinValues().count(0) || t->getMaxValues().count(0)) {
    const std::string lo = t->getMinValues().count(0) ? formatValue(t->getMinValues().at(0)) : "-";
    const std::string hi = t->getMaxValues().count(0) ? formatValue(t->getMaxValues().at(0)) : "-";
    l.add("limits", lo + " .. " + hi);
  }
  if (t->getDefaultValue()) {
    // The default as the type holds it; the module's own number beside it
    // where the type holds that only as a bit pattern.
    const CDDCommonVariant held = *typedDefault(*t);
    const std::string given = formatValue(*t->getDefaultValue());
    const std::string shown = formatValue(held);
    // The two are compared as formatted text, so they count as different only where they print
    // differently.
    l.add("default", shown == given ? shown : shown + " (the module gives " + given + ")");
  }
  if (t->getMaxEnumIndex()) l.add("max enum", std::to_string(*t->getMaxEnumIndex()));
  if (t->getMaxBitEnumIndex()) l.add("max bit enum", std::to_string(*t->getMaxBitEnumIndex()));
  // Each enumerator gets its own line; only the first carries the key, the rest stack beneath it
  // under a blank key.
  for (int i = 0; i < t->enumerators().Count(); ++i) {
    const CDDEnumerator& e = t->enumerators().getItem(i);
    l.add(i == 0 ? "enumerators" : "",
          std::to_string(e.getValue()) + "  " + l.display(e.getDescription()));
  }
  for (int i = 0; i < t->bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& b = t->bitEnumerators().getItem(i);
    std::ostringstream bit;
    // Bit values print as uppercase hexadecimal without padding, e.g. 8 gives 0x8.
    bit << "0x" << std::hex << std::uppercase << b.getValue();
    l.add(i == 0 ? "bits" : "", bit.str() + "  " + l.display(b.getDescription()));
  }
}

// A null list writes nothing, an empty one a single "(empty)" line. Each entry is the referenced
// variable's name, plus its mask when nonzero in at least two hex digits, e.g. mask 1 gives "mask
// 0x01".
void describeDataItems(Lines& l, const std::string& key, const CDDDataItemList* list) {
  if (list == nullptr) return;
  if (list->Count() == 0) l.add(key, "(empty)");
  for (int i = 0; i < list->Count(); ++i) {
    const CDDDataItem& d = list->getItem(i);
    std::string entry = name(d.reference().getDefinition());
    if (d.getMask()) {
      std::ostringstream mask;
      mask << "  mask 0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
           << d.getMask();
      entry += mask.str();
    }
    l.add(i == 0 ? key : "", entry);
  }
}

void describeCommand(Lines& l, const CDDCommand& c) {
  if (c.getBlock()) l.add("block", name(*c.getBlock()->getcDefinition()));
  if (c.getIndex()) l.add("index", std::to_string(c.getIndex()->getIndex()));
  if (c.getOperation()) {
    const int op = *c.getOperation();
    // The read and write operation codes are named with their number kept in brackets; any other
    // code is shown as a bare number.
    l.add("operation", op == DDOPERATION_READ    ? "read (2)"
                       : op == DDOPERATION_WRITE ? "write (3)"
                                                 : std::to_string(op));
  }
  if (const CDDTransactionSet* set = c.getTransactionSet()) {
    // Each transaction writes its number line, then its request and reply items, so several
    // transactions repeat the transaction key.
    for (int i = 0; i < set->Count(); ++i) {
      const CDDTransaction& t = set->getItem(i);
      l.add("transaction", std::to_string(t.getNumber()));
      describeDataItems(l, "request", t.getRequest());
      describeDataItems(l, "reply", t.getReply());
    }
  }
}

void describeMenu(Lines& l, const CDDMenu& m) {
  // Any access value other than online is shown as offline.
  if (m.getAccess()) l.add("access", *m.getAccess() == DDACCESS_ONLINE ? "online" : "offline");
  l.text("label", m.getLabel());
  l.text("help", m.getHelp());
  l.list("pre-read", m.getPreReadActions());
  l.list("pre-write", m.getPreWriteActions());
  l.list("post-write", m.getPostWriteActions());
  const CDDMenuItemList* items = m.getMenuItems();
  if (items == nullptr) return;
  if (items->Count() == 0) l.add("items", "(empty)");
  for (int i = 0; i < items->Count(); ++i) {
    const CDDMenuItem& item = items->getItem(i);
    std::string entry = name(item.getDefinition());
    // A menu item's own description follows its name in quotes, and a read-only qualification adds
    // a marker.
    if (item.getDescription()) entry += "  \"" + l.display(*item.getDescription()) + "\"";
    if (item.getQualification(DDQUALIFIER_READ_ONLY)) entry += "  [read-only]";
    l.add(i == 0 ? "items" : "", entry);
  }
}

void describeMethod(Lines& l, const CDDMethod& m) {
  l.text("label", m.getLabel());
  l.text("help", m.getHelp());
  l.add("class", flags(m.classInfo().getFlags()));
  if (m.getAccess()) l.add("access", *m.getAccess() == DDACCESS_ONLINE ? "online" : "offline");
  if (m.getValidity()) l.add("validity", *m.getValidity() ? "valid" : "invalid");
}

void describeCollection(Lines& l, const CDDCollection& c) {
  l.text("label", c.getLabel());
  const CDDMemberSet* set = c.getMemberSet();
  if (set == nullptr) return;
  for (int i = 0; i < set->Count(); ++i) {
    const CDDMember& m = set->getMember(i);
    l.add(i == 0 ? "members" : "", cp1252ToUtf8(m.getName().bytes()) + " -> " +
                                       name(m.getDefinition()) + "  \"" +
                                       l.display(m.getDescription()) + "\"");
  }
}

// A null set and an empty set both give "(empty)".
std::string setNames(const CDDDefinitionSet* set) {
  std::string s;
  for (int i = 0; set && i < set->Count(); ++i) s += (i ? ", " : "") + name(set->getItem(i));
  return s.empty() ? "(empty)" : s;
}

}  // namespace

// Int and Long both read through getLong. A double uses the stream's default format of six
// significant digits, so 0.1234567 prints as 0.123457. Any other variant type shows as "-".
std::string formatValue(const CDDCommonVariant& value) {
  switch (value.getType()) {
    case CDDCommonVariant::Bool:
      return value.getBool() ? "true" : "false";
    case CDDCommonVariant::Int:
    case CDDCommonVariant::Long:
      return std::to_string(value.getLong());
    case CDDCommonVariant::Double: {
      std::ostringstream s;
      s << value.getDouble();
      return s.str();
    }
    case CDDCommonVariant::String:
      // A text from a file or the device stays on its line, escapes shown.
      return "\"" + escapedControls(cp1252ToUtf8(value.getString().bytes()), LineBreaks::Escaped) +
             "\"";
    default:
      return "-";
  }
}

std::string describeItem(const CDDObject& item, std::optional<bool> valid,
                         const std::string& language) {
  Lines l(language);
  const CDDDefinition& d = *item.getcDefinition();
  std::string head =
      name(d) + "  (" + kindName(d.getKind()) + " " + std::to_string(d.getID()) + ")";
  // The marker appears only when validity was given and is false; true or absent adds nothing.
  if (valid) head += *valid ? "" : "  [invalid]";
  if (!item.getAttributesAvailable()) head += "  [attributes not available]";
  l.raw(head);
  // The Cast methods are not const. Every cast that succeeds adds its section, in the fixed order
  // variable, command, menu, method, collection, block, refresh.
  auto& any = const_cast<CDDObject&>(item);
  if (auto* v = any.CastToVariable()) describeVariable(l, *v);
  if (auto* c = any.CastToCommand()) describeCommand(l, *c);
  if (auto* m = any.CastToMenu()) describeMenu(l, *m);
  if (auto* m = any.CastToMethod()) describeMethod(l, *m);
  if (auto* c = any.CastToCollection()) describeCollection(l, *c);
  if (auto* b = any.CastToBlock()) {
    if (b->getType()) {
      const int t = *b->getType();
      // Block types 0 to 2 are named with their code kept; others print as a number.
      l.add("type", t == 0   ? "physical block (0)"
                    : t == 1 ? "transducer block (1)"
                    : t == 2 ? "function block (2)"
                             : std::to_string(t));
    }
    if (b->getNumber()) l.add("number", std::to_string(*b->getNumber()));
    l.add("block kind", std::to_string(b->getBlockKind()));
  }
  // A refresh always writes both lines, with "(empty)" for an absent or empty set.
  if (auto* r = any.CastToRefresh()) {
    l.add("changed", setNames(r->getChanged()));
    l.add("re-read", setNames(r->getReread()));
  }
  return l.str();
}

}  // namespace host
