#include "host/core/session.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "host/core/comm_error_policy.h"
#include "host/core/errors.h"
#include "host/core/json_output.h"
#include "host/core/null_method_services.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {
const std::string& nameOf(const CDDDefinition& definition) {
  return definition.getName().bytes();
}

nlohmann::json namesOf(const CDDDefinitionSet& set) {
  nlohmann::json names = nlohmann::json::array();
  for (int i = 0; i < set.Count(); ++i) names.push_back(cp1252ToUtf8(nameOf(set.getItem(i))));
  return names;
}
}  // namespace

Session::Session(const std::string& modulePath, Trace& trace) : trace_(trace), loader_(modulePath) {
  methodServicesFactory = [](CalculationContext*) { return new NullMethodServices(); };
}

Session::~Session() {
  if (calculation_ && !exited_) calculation_->Exit();
  calculation_.reset();
}

void Session::exitForProcessEnd() {
  if (calculation_ && !exited_) calculation_->Exit();
  exited_ = true;
}

void Session::open() {
  calculation_.reset(loader_.getAttributeCalculation());
  if (!calculation_) throw ModuleLoadError("the module could not create its calculation object");
  calculation_->Init(this);
  calculation_->BuildCatalogue();
}

ValueStore& Session::values() {
  seedDefaults();
  return values_;
}

namespace {

// While alive, the value questions of a calculation go into `asked`; the
// collector that was set before is put back at the end, also when the
// calculation throws. passOn() hands the questions on to it as well.
class QuestionsInto {
 public:
  QuestionsInto(std::vector<std::string>*& slot, std::vector<std::string>& asked)
      : slot_(slot), outer_(slot), asked_(asked) {
    slot_ = &asked_;
  }
  QuestionsInto(const QuestionsInto&) = delete;
  QuestionsInto& operator=(const QuestionsInto&) = delete;
  ~QuestionsInto() { slot_ = outer_; }
  void passOn() const {
    if (outer_ != nullptr) outer_->insert(outer_->end(), asked_.begin(), asked_.end());
  }

 private:
  std::vector<std::string>*& slot_;
  std::vector<std::string>* const outer_;
  std::vector<std::string>& asked_;
};

}  // namespace

// Every variable's default, calculated once, before the first request that
// can read or change a value. Commands that only show the module's identity
// or its catalogue never pay for it.
void Session::seedDefaults() {
  if (seeded_ || !calculation_) return;
  seeded_ = true;
  Trace::Suspend quiet(trace_);
  const size_t reportsBefore = reports_.size();
  seededObjects_.resize(items_.size());
  values_.reserve(items_.size());
  std::vector<std::string> asked;
  for (const ItemEntry& item : items_) {
    if (item.kindCode != DDKIND_VARIABLE) continue;
    const size_t questionsBefore = hostQuestions_;
    asked.clear();
    std::unique_ptr<CDDObject> object;
    {
      const QuestionsInto recording(valueQuestions, asked);
      object = calculateNow(item);
    }
    // Asked only for values: it holds while they stay as they were now
    // (one not seeded yet counts as changed once it is).
    ReadingCopy kept;
    if (hostQuestions_ - questionsBefore == asked.size() && !asked.empty()) {
      for (const std::string& name : asked) kept.asked.emplace_back(name, values_.revisionOf(name));
    }
    const CDDType* type = object->CastToVariable()->getTypeInfo();
    if (type && type->getDefaultValue()) {
      values_.set(item.name, *typedDefault(*type));
    } else {
      values_.set(item.name, zeroOfType(variableTypeCode(item)));
    }
    if (hostQuestions_ == questionsBefore) {
      // Asked nothing: the next calculation would give the same object.
      seededObjects_[positionOf(item)] = std::move(object);
    } else if (!kept.asked.empty()) {
      kept.object = std::move(object);
      *slotOf(readingCopies_, item) = std::move(kept);
    }
  }
  seedCommErrorDefaults(*this, values_);
  // What the module reported while the host sought defaults is not news.
  reports_.resize(reportsBefore);
}

namespace {

// Positions 0..count-1 sorted by `less`, stably, so that of equal keys the
// one that came last stays.
template <class Less, class Same>
std::vector<size_t> sortedPositions(size_t count, Less less, Same same) {
  std::vector<size_t> positions(count);
  std::iota(positions.begin(), positions.end(), size_t{0});
  if (!std::is_sorted(positions.begin(), positions.end(), less)) {
    std::stable_sort(positions.begin(), positions.end(), less);
  }
  auto out = positions.begin();
  for (auto it = positions.begin(); it != positions.end(); ++it) {
    if (std::next(it) != positions.end() && same(*it, *std::next(it))) continue;
    *out++ = *it;
  }
  positions.erase(out, positions.end());
  return positions;
}

}  // namespace

// Sorted lists of positions instead of maps: one allocation each, and nothing
// to build per item while the catalogue arrives.
namespace {

// Brings one of the lazy indexes up to the items it has not seen yet.
template <typename Index, typename Items, typename Key>
const std::vector<size_t>& refreshed(Index& index, const Items& items, Key key) {
  if (index.covered != items.size()) {
    index.positions = sortedPositions(
        items.size(), [&](size_t a, size_t b) { return key(items[a]) < key(items[b]); },
        [&](size_t a, size_t b) { return key(items[a]) == key(items[b]); });
    index.covered = items.size();
  }
  return index.positions;
}

}  // namespace

// A hash of the names: the first look-up costs one pass over the items
// instead of sorting them, each look-up a hash instead of a binary search.
const NameIndex& Session::byName() const {
  if (byName_.covered != items_.size()) {
    byName_.positions.build(items_.size(),
                            [this](size_t i) -> std::string_view { return items_[i].name; });
    byName_.covered = items_.size();
  }
  return byName_.positions;
}

const std::vector<size_t>& Session::byId() const {
  return refreshed(byId_, items_, [](const ItemEntry& e) { return e.id; });
}

const ItemEntry* Session::find(const std::string& name) const {
  const size_t position =
      byName().find(name, [this](size_t i) -> std::string_view { return items_[i].name; });
  return position != NameIndex::kNone ? &items_[position] : nullptr;
}

namespace {
constexpr size_t kNoPosition = static_cast<size_t>(-1);
}  // namespace

// A module's item IDs are small numbers: a table by ID finds an item in one
// step. It stays empty when an ID is negative or far beyond the number of
// items, and the sorted index answers then.
const std::vector<size_t>& Session::positionById() const {
  if (positionById_.covered == items_.size()) return positionById_.positions;
  positionById_.covered = items_.size();
  std::vector<size_t>& table = positionById_.positions;
  table.clear();
  const long limit = 4 * static_cast<long>(items_.size()) + 1024;
  long highest = -1;
  for (const ItemEntry& item : items_) {
    if (item.id < 0 || item.id >= limit) return table;
    highest = std::max(highest, item.id);
  }
  table.assign(static_cast<size_t>(highest + 1), kNoPosition);
  // Where an ID came twice, the later item counts, as in the sorted index.
  for (size_t i = 0; i < items_.size(); ++i) table[static_cast<size_t>(items_[i].id)] = i;
  return table;
}

const ItemEntry* Session::findById(long id) const {
  if (const std::vector<size_t>& table = positionById(); !table.empty()) {
    if (id < 0 || id >= static_cast<long>(table.size())) return nullptr;
    const size_t position = table[static_cast<size_t>(id)];
    return position == kNoPosition ? nullptr : &items_[position];
  }
  const std::vector<size_t>& index = byId();
  const auto it = std::lower_bound(index.begin(), index.end(), id,
                                   [this](size_t i, long n) { return items_[i].id < n; });
  return it != index.end() && items_[*it].id == id ? &items_[*it] : nullptr;
}

std::vector<const ItemEntry*> Session::itemsById() const {
  const std::vector<size_t>& index = byId();
  std::vector<const ItemEntry*> ordered;
  ordered.reserve(index.size());
  for (size_t position : index) ordered.push_back(&items_[position]);
  return ordered;
}

// What the session keeps for an item, by the item's position in items_;
// null for an entry that is not one of the session's own.
template <class T>
T* Session::slotOf(std::vector<T>& slots, const ItemEntry& item) const {
  const ItemEntry* first = items_.data();
  if (std::less<>()(&item, first) || !std::less<>()(&item, first + items_.size())) return nullptr;
  if (slots.size() < items_.size()) slots.resize(items_.size());
  return &slots[static_cast<size_t>(&item - first)];
}

int Session::variableTypeCode(const ItemEntry& item) const {
  auto* variable = item.prototype->CastToVariable();
  if (variable == nullptr || variable->getTypeInfo() == nullptr) return -1;
  return variable->getTypeInfo()->getType();
}

// The position of an entry of items_; items_.size() for an entry from
// elsewhere (a copy).
size_t Session::positionOf(const ItemEntry& item) const {
  const ItemEntry* first = items_.data();
  const ItemEntry* end = first + items_.size();
  if (std::less<>{}(&item, first) || !std::less<>{}(&item, end)) return items_.size();
  return static_cast<size_t>(&item - first);
}

std::unique_ptr<CDDObject> Session::calculate(const ItemEntry& item) {
  seedDefaults();
  // A variable that asked nothing while its default was sought is handed out
  // as a copy of what came then, not calculated again; not while tracing,
  // where every calculation shows its calls.
  if (item.kindCode == DDKIND_VARIABLE && !trace_.active()) {
    if (const size_t position = positionOf(item);
        position < seededObjects_.size() && seededObjects_[position]) {
      return seededObjects_[position]->Clone();
    }
  }
  return calculateNow(item);
}

// A lent object is the one a calculation now would give; the session keeps
// it (or the caller's holder shares it) for as long as it is read.
CDDObject& Session::calculatedForReading(const ItemEntry& item,
                                         std::shared_ptr<CDDObject>& holder) {
  seedDefaults();
  if ((item.kindCode != DDKIND_VARIABLE && item.kindCode != DDKIND_COMMAND) || trace_.active()) {
    holder = calculate(item);
    return *holder;
  }
  if (const size_t position = positionOf(item);
      position < seededObjects_.size() && seededObjects_[position]) {
    return *seededObjects_[position];
  }
  ReadingCopy* kept = slotOf(readingCopies_, item);
  if (kept != nullptr && kept->object && stillHolds(*kept)) {
    hostQuestions_ += kept->asked.size();
    if (valueQuestions != nullptr) {
      for (const auto& [name, revision] : kept->asked) valueQuestions->push_back(name);
    }
    holder = kept->object;
    return *holder;
  }
  const size_t questionsBefore = hostQuestions_;
  const size_t copiesBefore = copyQuestions_;
  const uint64_t revisionBefore = values_.revision();
  std::vector<std::string> asked;
  {
    const QuestionsInto recording(valueQuestions, asked);
    holder = calculate(item);
    recording.passOn();
  }
  kept = slotOf(readingCopies_, item);  // the calculation may have added items
  // Kept only when it asked for values and for copies of other items (whose
  // own questions are among its values) and nothing else, and no value was
  // set meanwhile: then the values it asked for decide it.
  if (kept != nullptr &&
      hostQuestions_ - questionsBefore == asked.size() + (copyQuestions_ - copiesBefore) &&
      values_.revision() == revisionBefore) {
    kept->object = holder;
    kept->asked.clear();
    for (std::string& name : asked) {
      const uint64_t revision = values_.revisionOf(name);
      kept->asked.emplace_back(std::move(name), revision);
    }
  }
  return *holder;
}

bool Session::stillHolds(const ReadingCopy& copy) const {
  for (const auto& [name, revision] : copy.asked) {
    if (values_.revisionOf(name) != revision) return false;
  }
  return true;
}

// A new object of the item's kind made from its definition, as the module
// expects it: the module puts every attribute itself.
std::unique_ptr<CDDObject> Session::freshObject(const ItemEntry& item) const {
  const CDDDefinition& definition = *item.prototype->getcDefinition();
  switch (item.kindCode) {
    case DDKIND_VARIABLE:
      return std::make_unique<CDDVariable>(definition);
    case DDKIND_COMMAND:
      return std::make_unique<CDDCommand>(definition);
    case DDKIND_MENU:
      return std::make_unique<CDDMenu>(definition);
    case DDKIND_METHOD:
      return std::make_unique<CDDMethod>(definition);
    case DDKIND_COLLECTION:
      return std::make_unique<CDDCollection>(definition);
    case DDKIND_REFRESH:
      return std::make_unique<CDDRefresh>(definition);
    default:  // blocks keep their block kind; kinds without attributes as they came
      return item.prototype->Clone();
  }
}

std::unique_ptr<CDDObject> Session::calculateNow(const ItemEntry& item) {
  std::unique_ptr<CDDObject> object = freshObject(item);
  CDDObject* result = ddCalculateAny(*calculation_, &context_, object.get());
  if (result != object.get()) throw std::logic_error("the module returned another object");
  return object;
}

bool Session::hasValidity(const ItemEntry& item) const {
  return item.kindCode == DDKIND_VARIABLE || item.kindCode == DDKIND_MENU ||
         item.kindCode == DDKIND_METHOD;
}

// The module reads only the definition of the object it is asked about, so
// a bare object of the item's kind does; no copy of the template is needed.
// One is made per item of the session on its first question and kept.
bool Session::validity(const ItemEntry& item) {
  if (!hasValidity(item)) throw std::invalid_argument(item.name + " has no validity");
  seedDefaults();
  std::unique_ptr<CDDObject> once;
  std::unique_ptr<CDDObject>* kept = slotOf(validityObjects_, item);
  std::unique_ptr<CDDObject>& bare = kept != nullptr ? *kept : once;
  if (!bare) bare = freshObject(item);
  switch (item.kindCode) {
    case DDKIND_VARIABLE:
      return calculation_->CalculateVariableValidity(&context_, bare->CastToVariable());
    case DDKIND_MENU:
      return calculation_->CalculateMenuValidity(&context_, bare->CastToMenu());
    default:
      return calculation_->CalculateMethodValidity(&context_, bare->CastToMethod());
  }
}

int Session::executeMethod(const ItemEntry& method, bool suppressAbort, MethodArgument argument) {
  seedDefaults();
  // What a calculation that asked nothing gave stays: a method changes
  // values, which such a calculation does not read (the module's copy
  // requests are answered the same way).
  std::unique_ptr<CDDObject> object = method.prototype->Clone();
  CDDMethod* asMethod = object->CastToMethod();
  // A host may hand any item to ExecuteMethod; the module checks the kind.
  std::unique_ptr<CDDMethod> stand_in;
  if (asMethod == nullptr) {
    stand_in = std::make_unique<CDDMethod>(*object->getcDefinition());
    asMethod = stand_in.get();
  }
  return calculation_->ExecuteMethod(&context_, asMethod, argument, suppressAbort);
}

void Session::setFromText(const std::string& name, const std::string& text,
                          const std::string& language, ValueCheck check) {
  const ItemEntry* item = find(name);
  if (item == nullptr) throw UsageError("unknown item '" + cp1252ToUtf8(name) + "'");
  values().set(name, checkedValueFromText(*this, *item, text, language, check));
}

// ---- CalcHost

MethodServices* Session::CreateMethodServices(CalculationContext* context) {
  trace_.record("CalcHost.CreateMethodServices");
  return methodServicesFactory(context);
}

ItemStore* Session::GetItemStore() {
  trace_.record("CalcHost.GetItemStore");
  return this;
}

MessageSink* Session::GetMessageSink() {
  trace_.record("CalcHost.GetMessageSink");
  return this;
}

// ---- MessageSink

long Session::Report(const CStrPP& text) {
  ++hostQuestions_;
  if (trace_.active()) trace_.record("MessageSink.Report", {{"text", cp1252ToUtf8(text.bytes())}});
  reports_.push_back(text.bytes());
  return 0;
}

// ---- ItemStore

long Session::AddItem(CDDObject* item) {
  const CDDDefinition& definition = *item->getcDefinition();
  if (trace_.active()) traceAddItem(*item);
  std::unique_ptr<CDDObject> prototype = item->Clone();
  const std::string& name = nameOf(*prototype->getcDefinition());
  items_.push_back(ItemEntry{definition.getID(), name, static_cast<int>(definition.getKind()),
                             std::move(prototype)});
  return 0;
}

void Session::traceAddItem(CDDObject& item) {
  const CDDDefinition& definition = *item.getcDefinition();
  nlohmann::json args = {{"id", definition.getID()},
                         {"name", cp1252ToUtf8(nameOf(definition))},
                         {"kindCode", static_cast<int>(definition.getKind())}};
  if (auto* variable = item.CastToVariable()) {
    if (variable->getTypeInfo())
      args["typeCode"] = static_cast<int>(variable->getTypeInfo()->getType());
    args["classFlags"] = classFlagsJson(variable->classInfo().getFlags());
  }
  if (auto* block = item.CastToBlock()) args["blockKind"] = static_cast<int>(block->getBlockKind());
  trace_.record("ItemStore.AddItem", std::move(args));
}

namespace {
size_t relationHash(std::string_view command, int transaction) {
  return std::hash<std::string_view>()(command) ^
         static_cast<size_t>(transaction) * 0x9E3779B97F4A7C15ULL;
}
}  // namespace

// Puts relations_[position] into the first free slot from its hash on.
void Session::placeRelation(size_t position) {
  const CommandRelation& relation = relations_[position];
  const size_t mask = relationSlots_.size() - 1;
  size_t slot = relationHash(relation.command, relation.transaction) & mask;
  while (relationSlots_[slot] != 0) slot = (slot + 1) & mask;
  relationSlots_[slot] = static_cast<uint32_t>(position + 1);
}

CommandRelation& Session::relationFor(const CDDTransactionRef& transaction) {
  const std::string& command = nameOf(transaction.getCommand());
  const int number = transaction.getTransaction();
  // The module names a command's request and reply one after the other.
  if (!relations_.empty() && relations_.back().command == command &&
      relations_.back().transaction == number) {
    return relations_.back();
  }
  if (2 * (relations_.size() + 1) > relationSlots_.size()) {
    // The catalogue is complete by now: about one relation per command.
    const auto commands =
        static_cast<size_t>(std::count_if(items_.begin(), items_.end(), [](const ItemEntry& e) {
          return e.kindCode == DDKIND_COMMAND;
        }));
    size_t slots = 64;
    while (slots < 2 * std::max(commands, 2 * (relations_.size() + 1))) slots *= 2;
    relations_.reserve(std::max(commands, relations_.size() + 1));
    relationSlots_.assign(slots, 0);
    for (size_t i = 0; i < relations_.size(); ++i) placeRelation(i);
  }
  // A command named again (a later transaction's lists, or the same lists
  // in parts) is found in its slot or in one of the next.
  const size_t mask = relationSlots_.size() - 1;
  size_t slot = relationHash(command, number) & mask;
  for (; relationSlots_[slot] != 0; slot = (slot + 1) & mask) {
    CommandRelation& relation = relations_[relationSlots_[slot] - 1];
    if (relation.transaction == number && relation.command == command) return relation;
  }
  // A new command: it takes the free slot the search ended on.
  relationSlots_[slot] = static_cast<uint32_t>(relations_.size() + 1);
  CommandRelation& relation = relations_.emplace_back();
  relation.command = command;
  relation.transaction = number;
  return relation;
}

long Session::AddRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) {
  if (trace_.active()) {
    trace_.record("ItemStore.AddRequestVariables",
                  {{"command", cp1252ToUtf8(nameOf(transaction->getCommand()))},
                   {"transaction", transaction->getTransaction()},
                   {"variables", namesOf(*variables)}});
  }
  CommandRelation& relation = relationFor(*transaction);
  relation.requestSeen = true;
  relation.request.reserve(relation.request.size() + static_cast<size_t>(variables->Count()));
  for (int i = 0; i < variables->Count(); ++i)
    relation.request.push_back(nameOf(variables->getItem(i)));
  return 0;
}

long Session::AddReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) {
  if (trace_.active()) {
    trace_.record("ItemStore.AddReplyVariables",
                  {{"command", cp1252ToUtf8(nameOf(transaction->getCommand()))},
                   {"transaction", transaction->getTransaction()},
                   {"variables", namesOf(*variables)}});
  }
  CommandRelation& relation = relationFor(*transaction);
  relation.replySeen = true;
  relation.reply.reserve(relation.reply.size() + static_cast<size_t>(variables->Count()));
  for (int i = 0; i < variables->Count(); ++i)
    relation.reply.push_back(nameOf(variables->getItem(i)));
  return 0;
}

long Session::AddVariableRelations(CDDDefinition* variable, CDDDefinitionSet* variables) {
  if (trace_.active()) {
    trace_.record("ItemStore.AddVariableRelations", {{"variable", cp1252ToUtf8(nameOf(*variable))},
                                                     {"variables", namesOf(*variables)}});
  }
  std::vector<long> ids;
  ids.reserve(static_cast<size_t>(variables->Count()));
  for (int i = 0; i < variables->Count(); ++i) ids.push_back(variables->getItem(i).getID());
  variableRelations_.emplace_back(variable->getID(), std::move(ids));
  return 0;
}

// An item the module calculated without asking the host anything or
// reporting anything depends on nothing that can change: it is calculated
// once and handed out as copies. One that asked only for values holds as
// long as the values stay as they were; handing it out again counts its
// questions as asked again.
CDDObject* Session::calculatedCopy(const ItemEntry& item) {
  KeptCopy* kept = slotOf(keptCopies_, item);
  if (kept != nullptr && kept->object &&
      (kept->pure || kept->valuesRevision == values_.revision())) {
    hostQuestions_ += kept->questions.size();
    if (valueQuestions != nullptr) {
      valueQuestions->insert(valueQuestions->end(), kept->questions.begin(), kept->questions.end());
    }
    return kept->object->Clone().release();
  }
  seedDefaults();  // before the revision is taken: seeding sets values
  const size_t questionsBefore = hostQuestions_;
  const uint64_t revisionBefore = values_.revision();
  std::vector<std::string> asked;
  std::unique_ptr<CDDObject> object;
  {
    const QuestionsInto recording(valueQuestions, asked);
    object = calculate(item);
    recording.passOn();
  }
  const size_t questions = hostQuestions_ - questionsBefore;
  kept = slotOf(keptCopies_, item);  // the calculation may have added items
  if (kept != nullptr && questions == asked.size() && values_.revision() == revisionBefore) {
    kept->object = object->Clone();
    kept->pure = questions == 0;
    kept->valuesRevision = revisionBefore;
    kept->questions = std::move(asked);
  }
  return object.release();
}

CDDBlock* Session::CopyBlock(CalculationContext*, CDDDefinition* block) {
  ++hostQuestions_;
  ++copyQuestions_;
  if (trace_.active())
    trace_.record("ItemStore.CopyBlock", {{"block", cp1252ToUtf8(nameOf(*block))}});
  const ItemEntry* item = findById(block->getID());
  if (item == nullptr || item->kindCode != DDKIND_BLOCK) return nullptr;
  Trace::Suspend quiet(trace_);
  return calculatedCopy(*item)->CastToBlock();
}

CDDCollection* Session::CopyCollection(CalculationContext*, CDDDefinition* collection) {
  ++hostQuestions_;
  ++copyQuestions_;
  if (trace_.active()) {
    trace_.record("ItemStore.CopyCollection", {{"collection", cp1252ToUtf8(nameOf(*collection))}});
  }
  const ItemEntry* item = findById(collection->getID());
  if (item == nullptr || item->kindCode != DDKIND_COLLECTION) return nullptr;
  Trace::Suspend quiet(trace_);
  return calculatedCopy(*item)->CastToCollection();
}

CDDObject* Session::ResolveMember(CalculationContext*, CDDCollection* collection, CStrPP member) {
  ++hostQuestions_;
  ++copyQuestions_;
  if (trace_.active()) {
    trace_.record("ItemStore.ResolveMember",
                  {{"collection", collection ? cp1252ToUtf8(nameOf(*collection->getcDefinition()))
                                             : std::string()},
                   {"member", cp1252ToUtf8(member.bytes())}});
  }
  // Read through the const view: the copy's member set stays shared.
  const CDDMemberSet* members = collection ? std::as_const(*collection).getMemberSet() : nullptr;
  if (members == nullptr) return nullptr;
  const CDDMember* found = members->getItem(member);
  if (found == nullptr) return nullptr;
  const ItemEntry* item = findById(found->getDefinition().getID());
  if (item == nullptr) return nullptr;
  Trace::Suspend quiet(trace_);
  return calculatedCopy(*item);
}

CDDCommonVariant* Session::GetVariableValue(CalculationContext*, CDDDefinition* variable) {
  ++hostQuestions_;
  const std::string& name = nameOf(*variable);
  if (valueQuestions != nullptr) valueQuestions->push_back(name);
  std::unique_ptr<CDDCommonVariant> value;
  if (const CDDCommonVariant* stored = values().find(name)) {
    value = std::make_unique<CDDCommonVariant>(*stored);
  } else {
    const ItemEntry* item = find(name);
    value = std::make_unique<CDDCommonVariant>(
        zeroOfType(item ? variableTypeCode(*item) : DDTYPE_INTEGER));
  }
  if (trace_.active()) {
    trace_.record("ItemStore.GetVariableValue",
                  {{"variable", cp1252ToUtf8(name)}, {"value", variantJson(*value)}});
  }
  return value.release();
}

}  // namespace host
