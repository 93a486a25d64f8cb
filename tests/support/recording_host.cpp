/*
 * Implements the recording host's interface methods: each first appends a HostCall with the call's
 * name and, where there is one, the name of the item it concerned, then answers from the fields
 * the test has set. The item-store and message-sink getters return the host itself, since it
 * derives from both interfaces. Calls that hand over relation sets keep only the names in each
 * set, paired with the command or variable name. Values the module asks for come back as Counted
 * objects, so liveValues rises by one per answer and falls by one when the module deletes it.
 */
#include "tests/support/recording_host.h"

namespace testing_support {

namespace {
// Copies the definitions' names in index order, so only names are kept and not the set.
std::vector<std::string> names(const CDDDefinitionSet& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.Count(); ++i) out.push_back(set.getItem(i).getName().bytes());
  return out;
}
}  // namespace

std::vector<std::string> RecordingHost::callNames() const {
  std::vector<std::string> out;
  for (const HostCall& c : calls) out.push_back(c.call);
  return out;
}

int RecordingHost::count(const std::string& call) const {
  int n = 0;
  // The comparison adds 1 on a match and 0 otherwise.
  for (const HostCall& c : calls) n += c.call == call;
  return n;
}

MethodServices* RecordingHost::CreateMethodServices(CalculationContext*) {
  record("CalcHost.CreateMethodServices");
  // Without a factory set, the module gets null.
  return methodServices ? methodServices() : nullptr;
}

ItemStore* RecordingHost::GetItemStore() {
  record("CalcHost.GetItemStore");
  return this;
}

MessageSink* RecordingHost::GetMessageSink() {
  record("CalcHost.GetMessageSink");
  return this;
}

long RecordingHost::Report(const CStrPP& text) {
  record("MessageSink.Report");
  reports.push_back(text.bytes());
  return 0;
}

long RecordingHost::AddItem(CDDObject* item) {
  record("ItemStore.AddItem", {item->getcDefinition()->getName().bytes()});
  // Keeps a clone in addedItems rather than the module's pointer.
  addedItems.push_back(item->Clone());
  return 0;
}

long RecordingHost::AddRequestVariables(CDDTransactionRef* transaction,
                                        CDDDefinitionSet* variables) {
  record("ItemStore.AddRequestVariables", {transaction->getCommand().getName().bytes()});
  requestSets.emplace_back(transaction->getCommand().getName().bytes(), names(*variables));
  return 0;
}

long RecordingHost::AddReplyVariables(CDDTransactionRef* transaction,
                                      CDDDefinitionSet* variables) {
  record("ItemStore.AddReplyVariables", {transaction->getCommand().getName().bytes()});
  replySets.emplace_back(transaction->getCommand().getName().bytes(), names(*variables));
  return 0;
}

long RecordingHost::AddVariableRelations(CDDDefinition* variable, CDDDefinitionSet* variables) {
  record("ItemStore.AddVariableRelations", {variable->getName().bytes()});
  variableSets.emplace_back(variable->getName().bytes(), names(*variables));
  return 0;
}

CDDBlock* RecordingHost::CopyBlock(CalculationContext*, CDDDefinition* block) {
  record("ItemStore.CopyBlock", {block->getName().bytes()});
  return blockCopy ? blockCopy(*block) : nullptr;
}

CDDCollection* RecordingHost::CopyCollection(CalculationContext*, CDDDefinition* collection) {
  record("ItemStore.CopyCollection", {collection->getName().bytes()});
  return collectionCopy ? collectionCopy(*collection) : nullptr;
}

CDDObject* RecordingHost::ResolveMember(CalculationContext*, CDDCollection* collection,
                                        CStrPP member) {
  record("ItemStore.ResolveMember", {member.bytes()});
  // A null collection yields null even when memberObject is set, so the factory never receives a
  // reference through a null pointer.
  return memberObject && collection ? memberObject(*collection, member) : nullptr;
}

CDDCommonVariant* RecordingHost::GetVariableValue(CalculationContext*, CDDDefinition* variable) {
  record("ItemStore.GetVariableValue", {variable->getName().bytes()});
  // Checked before any lookup, so null comes back even for names that have an entry.
  if (returnNullValues) return nullptr;
  const auto it = values.find(variable->getName().bytes());
  // An unset name answers as int 0; for example, with no entry for "func1_DI_fsafe_type", the
  // answer holds 0.
  const CDDCommonVariant value = it == values.end() ? CDDCommonVariant(0) : it->second;
  // Construction raises liveValues by one, and deleting the answer through its base lowers it
  // again, so a count of 0 after a calculation means every answer was released.
  return new Counted<CDDCommonVariant>(&liveValues, value);
}

}  // namespace testing_support
