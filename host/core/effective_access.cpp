/*
 * Works out whether a variable may be written at the current values by joining three answers: the
 * session's validity, the write handling the module calculates, and the menu's read-only mark.
 * While calculating, it records which variables the module asks for by swapping a collector into
 * Session::valueQuestions. It then probes each enumerated one by setting each of its enumerator
 * values in turn. KeptDeciders caches decider objects and reason texts across the rows of one
 * answer. validWhen reuses the same probing to list the enumerator values under which a variable
 * is valid.
 */
#include "host/core/effective_access.h"

#include <algorithm>

#include "host/core/display_label.h"
#include "host/core/host_words.h"
#include "host/core/text.h"
#include "host/core/variable_text.h"

namespace host {

namespace {

// The names the module asks for while the scope lives, in order, once each.
class ValueQuestions {
 public:
  // Scopes nest: the previous collector is saved and the destructor restores it, so while an inner
  // scope lives the outer one receives none of the questions.
  explicit ValueQuestions(Session& session) : session_(session) {
    previous_ = session_.valueQuestions;
    session_.valueQuestions = &asked_;
  }
  ~ValueQuestions() { session_.valueQuestions = previous_; }
  ValueQuestions(const ValueQuestions&) = delete;
  ValueQuestions& operator=(const ValueQuestions&) = delete;

  // Duplicates are dropped and first-ask order is kept, e.g. asked A, B, A gives A, B.
  std::vector<std::string> names() const {
    std::vector<std::string> unique;
    for (const std::string& name : asked_) {
      if (std::find(unique.begin(), unique.end(), name) == unique.end()) unique.push_back(name);
    }
    return unique;
  }

 private:
  Session& session_;
  std::vector<std::string>* previous_ = nullptr;
  std::vector<std::string> asked_;
};

// A value changed for a question to the module, put back afterwards.
class ProbeValue {
 public:
  ProbeValue(ValueStore& values, const std::string& name, const CDDCommonVariant& probe)
      : values_(values), name_(name), saved_(values.get(name)) {
    values_.set(name, probe);
  }
  ~ProbeValue() {
    if (saved_) values_.set(name_, *saved_);
  }
  ProbeValue(const ProbeValue&) = delete;
  ProbeValue& operator=(const ProbeValue&) = delete;

 private:
  ValueStore& values_;
  std::string name_;
  std::optional<CDDCommonVariant> saved_;
};

bool writeAllowed(const CDDVariable& variable) {
  // A variable whose description names no handling keeps the library's
  // default: the host lets it be written.
  return variable.getHandling(DDHANDLING_WRITE).value_or(true);
}

// Recalculates the variable at the current values, so under a ProbeValue the answer reflects the
// probed decider.
bool writeAllowed(Session& session, const ItemEntry& variable) {
  const std::unique_ptr<CDDObject> object = session.calculate(variable);
  return writeAllowed(*object->CastToVariable());
}

// Whether the asked variable decides the handling. A variable without
// enumerators may be compared with any number: it counts. An enumerated one
// counts when one of its values gives write access; otherwise it was asked
// for another attribute (a conditional enumeration, say).
bool decidesHandling(Session& session, const ItemEntry& variable, const ItemEntry& asked,
                     KeptDeciders& deciders) {
  // The asked variable's object comes from the KeptDeciders cache rather than from a fresh
  // calculation.
  const CDDVariable* askedVariable = deciders.object(session, asked).CastToVariable();
  const CDDType* type = askedVariable ? askedVariable->getTypeInfo() : nullptr;
  if (type == nullptr || type->enumerators().Count() == 0) return true;
  // Each enumerator is set in turn, and its probe is restored before the next one. For example, a
  // decider with enumerators 0 and 1 counts if writing is allowed at either of them.
  for (int i = 0; i < type->enumerators().Count(); ++i) {
    ProbeValue probe(session.values(), asked.name,
                     CDDCommonVariant(static_cast<int>(type->enumerators().getItem(i).getValue())));
    if (writeAllowed(session, variable)) return true;
  }
  return false;
}

// The reason in both forms: `english` ("invalid", "read-only") with the
// clause, and the shown reason in the language.
void explain(EffectiveAccess& access, Session& session, const char* english,
             const char* withCondition, const std::vector<std::string>& names,
             const std::string& language, KeptDeciders& deciders) {
  const KeptDeciders::Reason& reason =
      deciders.reason(session, english, withCondition, names, language);
  access.reason = reason.english;
  access.shownReason = reason.shown;
  access.dependsOn = names;
}

}  // namespace

// Each decider is calculated once per name and kept; the returned reference lives as long as this
// KeptDeciders.
CDDObject& KeptDeciders::object(Session& session, const ItemEntry& decider) {
  std::unique_ptr<CDDObject>& kept = objects_[decider.name];
  if (!kept) kept = session.calculate(decider);
  return *kept;
}

// Each deciding variable by its name and value for the English reason, and
// by its label with its value as the page shows it for the shown reason.
const KeptDeciders::Reason& KeptDeciders::reason(Session& session, const char* word,
                                                 const char* withCondition,
                                                 const std::vector<std::string>& names,
                                                 const std::string& language) {
  // The key holds the word and the names only, not their values or the language, so a kept reason
  // holds only while those stay fixed.
  auto key = std::make_pair(std::string(word), names);
  if (const auto kept = reasons_.find(key); kept != reasons_.end()) return kept->second;
  std::string clause;
  std::string condition;
  for (const std::string& name : names) {
    const ItemEntry* entry = session.find(name);
    const auto value = session.values().get(name);
    // Names without an entry or without a current value are left out of both texts.
    if (entry == nullptr || !value) continue;
    const CDDVariable& decider = *object(session, *entry).CastToVariable();
    // The first name opens with " while " and each later one with " and ", e.g. names A and B give
    // " while A is 1 (text) and B is 0".
    clause += (clause.empty() ? " while " : " and ") + cp1252ToUtf8(name) + " is " +
              valueWithMeaning(decider, *value, language);
    const std::string label =
        displayLabel(decider.getLabel() ? decider.getLabel()->bytes() : "", language, name).text;
    const std::string part =
        hostWord(language, "{0} is {1}", {label, shownValue(decider, *value, language)});
    // Shown parts are joined pairwise through the translated "{0} and {1}" pattern, so the
    // language decides the conjunction.
    condition = condition.empty() ? part : hostWord(language, "{0} and {1}", {condition, part});
  }
  // With no usable decider the reason is the bare word, e.g. just "read-only" and its translation.
  Reason reason{word + clause, condition.empty() ? hostWord(language, word)
                                                 : hostWord(language, withCondition, {condition})};
  return reasons_.emplace(std::move(key), std::move(reason)).first->second;
}

CalculatedVariable calculateAsking(Session& session, const ItemEntry& variable) {
  Trace::Suspend quiet(session.trace());
  // The session seeds every default on first use: those questions are not
  // this variable's.
  session.values();
  ValueQuestions questions(session);
  CalculatedVariable calculated;
  // Only the questions raised during this calculate call land in asked.
  calculated.object = session.calculate(variable);
  calculated.asked = questions.names();
  return calculated;
}

EffectiveAccess effectiveAccess(Session& session, const ItemEntry& variable, bool menuReadOnly,
                                const std::string& language) {
  KeptDeciders deciders;
  return effectiveAccess(session, variable, calculateAsking(session, variable), menuReadOnly,
                         language, deciders);
}

EffectiveAccess effectiveAccess(Session& session, const ItemEntry& variable,
                                const CalculatedVariable& calculated, bool menuReadOnly,
                                const std::string& language, KeptDeciders& deciders) {
  Trace::Suspend quiet(session.trace());
  EffectiveAccess access;
  access.menuReadOnly = menuReadOnly;
  access.english = language == "en";
  std::vector<std::string> validityDepends;
  {
    // A separate collector keeps validity's questions apart from the handling questions already in
    // calculated.asked.
    ValueQuestions questions(session);
    access.valid = session.validity(variable);
    validityDepends = questions.names();
  }
  access.handlingReadOnly = !writeAllowed(calculated.variable());
  std::vector<std::string> handlingDepends;
  // Deciders are sought only when the handling is read-only; a writable handling needs no reason.
  if (access.handlingReadOnly) {
    // An asked name is kept only if one of its values grants write access. This drops variables
    // asked for other attributes.
    for (const std::string& name : calculated.asked) {
      const ItemEntry* asked = session.find(name);
      if (asked != nullptr && decidesHandling(session, variable, *asked, deciders))
        handlingDepends.push_back(name);
    }
  }
  // All three must hold. Validity, then handling, then menu is the order in which the first one
  // that fails picks the reason below.
  access.writable = access.valid && !access.handlingReadOnly && !access.menuReadOnly;
  access.validityDependsOn = validityDepends;
  if (!access.valid) {
    explain(access, session, "invalid", "invalid while {0}", validityDepends, language, deciders);
  } else if (access.handlingReadOnly) {
    explain(access, session, "read-only", "read-only while {0}", handlingDepends, language,
            deciders);
  } else if (access.menuReadOnly) {
    access.reason = "read-only in this menu";
    access.shownReason = hostWord(language, access.reason);
  }
  return access;
}

std::vector<ValidityCondition> validWhen(Session& session, const ItemEntry& variable,
                                         const EffectiveAccess& access,
                                         const std::string& language) {
  Trace::Suspend quiet(session.trace());
  std::vector<ValidityCondition> conditions;
  for (const std::string& name : access.validityDependsOn) {
    const ItemEntry* asked = session.find(name);
    // Only variables that hold a stored value can be probed and put back.
    if (asked == nullptr || asked->kindCode != DDKIND_VARIABLE || !session.values().has(name))
      continue;
    const std::unique_ptr<CDDObject> object = session.calculate(*asked);
    const CDDVariable* askedVariable = object->CastToVariable();
    const CDDType* type = askedVariable ? askedVariable->getTypeInfo() : nullptr;
    // Deciders without enumerators give no finite list of values and are skipped.
    if (type == nullptr || type->enumerators().Count() == 0) continue;
    ValidityCondition condition{
        name,
        displayLabel(askedVariable->getLabel() ? askedVariable->getLabel()->bytes() : "", language,
                     name)
            .text,
        {}};
    // Probes each enumerator and keeps the text of those under which the variable is valid.
    for (int i = 0; i < type->enumerators().Count(); ++i) {
      const CDDEnumerator& e = type->enumerators().getItem(i);
      ProbeValue probe(session.values(), name, CDDCommonVariant(static_cast<int>(e.getValue())));
      if (session.validity(variable))
        condition.values.push_back(displayText(e.getDescription().bytes(), language));
    }
    const auto count = static_cast<size_t>(type->enumerators().Count());
    // A condition is kept only when it narrows. With three enumerators, being valid at one or two
    // of them is kept; being valid at none or all three says nothing.
    if (!condition.values.empty() && condition.values.size() < count)
      conditions.push_back(std::move(condition));
  }
  return conditions;
}

}  // namespace host
