// Whether a person may write a variable here and now, and why not: the one
// answer that `menu`, `params`, `edit` and the web page all give. It joins
// the variable's validity, the handling the module calculates from the
// current values, and the read-only mark of the menu that shows it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/core/session.h"

namespace host {

struct EffectiveAccess {
  bool valid = true;
  bool handlingReadOnly = false;  // the module's handling gives no write access
  bool menuReadOnly = false;      // the menu marks the item read-only
  bool writable = true;           // valid, handling writable and not marked
  // UTF-8, empty when writable: "invalid while trans1_density_switch is 1
  // (>0,7 g/cm3)", "read-only while phys_write_locking is 0", "read-only",
  // "read-only in this menu".
  std::string reason;
  // The same for a person, in the chosen language: the deciding variables
  // by their labels, their values as shown ("schreibgeschützt, solange
  // Schreibverriegelung 5672 ist").
  std::string shownReason;
  // What a person reads on the command line: the English reason keeps the
  // variables' names (the tables list them by name), other languages the
  // shown reason.
  const std::string& humanReason() const { return english ? reason : shownReason; }
  bool english = true;
  // The variables the answer depends on (Windows-1252 names).
  std::vector<std::string> dependsOn;
  // The variables the validity asks for, valid or not (Windows-1252 names).
  std::vector<std::string> validityDependsOn;
};

// Where a variable is valid: one enumerated variable its validity depends
// on, and those of its values under which it is (UTF-8 texts in the
// language). Tells two parameters with one label apart: "Density switch:
// >0,5 g/cm3".
struct ValidityCondition {
  std::string name;                 // Windows-1252
  std::string label;                // as shown
  std::vector<std::string> values;  // the enumerators' texts
};

// The variable's effective access at the session's current values.
// `menuReadOnly` is the menu item's read-only mark, false outside menus.
EffectiveAccess effectiveAccess(Session& session, const ItemEntry& variable, bool menuReadOnly,
                                const std::string& language);

// A variable calculated at the session's current values, with the variables
// the module asked for while calculating it (Windows-1252 names, once each,
// in order): what the handling depends on. A caller that reads the object's
// other attributes too calculates it once for both.
struct CalculatedVariable {
  std::unique_ptr<CDDObject> object;
  std::vector<std::string> asked;
  const CDDVariable& variable() const { return *object->CastToVariable(); }
};
CalculatedVariable calculateAsking(Session& session, const ItemEntry& variable);

// The variables that decide the access of several variables (the write
// lock, a block's mode) and the words that name them, worked out on first
// use and kept for the rows of one answer, a table say: only while the
// values stay as they are, and for one language.
class KeptDeciders {
 public:
  CDDObject& object(Session& session, const ItemEntry& decider);
  struct Reason {
    std::string english;  // "read-only while A is 1 (text) and B is 0"
    std::string shown;    // "schreibgeschützt, solange Schreibverriegelung 5672 ist"
  };
  // `word` ("invalid", "read-only") alone, or `withCondition` with the
  // variables `names` by their values.
  const Reason& reason(Session& session, const char* word, const char* withCondition,
                       const std::vector<std::string>& names, const std::string& language);

 private:
  std::map<std::string, std::unique_ptr<CDDObject>> objects_;
  std::map<std::pair<std::string, std::vector<std::string>>, Reason> reasons_;
};

// effectiveAccess() from a calculation the caller made at the current values
// (nothing changed since), with the deciders kept by the caller.
EffectiveAccess effectiveAccess(Session& session, const ItemEntry& variable,
                                const CalculatedVariable& calculated, bool menuReadOnly,
                                const std::string& language, KeptDeciders& deciders);

// The conditions under which the variable is valid, from the enumerated
// variables `access.validityDependsOn` names; none for a variable valid at
// every value of them.
std::vector<ValidityCondition> validWhen(Session& session, const ItemEntry& variable,
                                         const EffectiveAccess& access,
                                         const std::string& language);

}  // namespace host
