// One run of the reference host on a module: loads it, drives the
// calculation object in the order a host must (Init, catalogue, requests,
// Exit, destruction, unload) and answers the module's calls on the host
// interfaces from its copies of the items and its value store.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ddsdk/module_interfaces.h"
#include "host/core/module_loader.h"
#include "host/core/name_index.h"
#include "host/core/trace.h"
#include "host/core/value_store.h"

// The host's side of the opaque context: which host a request belongs to.
struct CalculationContext {
  class host_session_tag* unused = nullptr;
};

namespace host {

// One item as ItemStore received it during the catalogue build.
struct ItemEntry {
  long id;
  // Windows-1252 bytes, as the module gave it: the name the prototype
  // holds, not a copy of it (the prototype lives as long as the entry).
  const std::string& name;
  int kindCode;
  std::unique_ptr<CDDObject> prototype;  // the host's copy of the template
};

// The variables one transaction of a command sends and receives.
struct CommandRelation {
  std::string command;
  int transaction = 0;
  std::vector<std::string> request;
  std::vector<std::string> reply;
  bool requestSeen = false;
  bool replySeen = false;
};

class Session final : public CalcHost, public ItemStore, public MessageSink {
 public:
  Session(const std::string& modulePath, Trace& trace);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // Creates the calculation object, hands it this host and builds the
  // catalogue. The value store is seeded with every variable's default on
  // first use (values(), a calculation, a validity question, a method run).
  void open();
  // Tells the module to Exit now, for a process about to end that leaves
  // the session's memory to the process's end (see host/cli/main.cpp).
  void exitForProcessEnd();

  ModuleLoader& module() { return loader_; }
  Trace& trace() { return trace_; }
  ValueStore& values();
  CalculationContext* context() { return &context_; }
  AttributeCalculationInterface& calculation() { return *calculation_; }

  // ---- the catalogue as received
  const std::vector<ItemEntry>& items() const { return items_; }
  const ItemEntry* find(const std::string& name) const;
  const ItemEntry* findById(long id) const;
  // Every item, in ItemId order.
  std::vector<const ItemEntry*> itemsById() const;
  const std::vector<CommandRelation>& relations() const { return relations_; }
  // Each variable's related variables, by item ID.
  const std::vector<std::pair<long, std::vector<long>>>& variableRelations() const {
    return variableRelations_;
  }
  // The type code of a variable's catalogue template (-1 for other items).
  int variableTypeCode(const ItemEntry& item) const;

  // ---- requests to the module
  // A fresh object of the item, calculated by the module.
  std::unique_ptr<CDDObject> calculate(const ItemEntry& item);
  // The item's object as calculate() gives it, for reading its attributes
  // only: a variable whose calculation asked nothing while its default was
  // sought is lent as it came then (it is the same at any values) and stays
  // kept; a variable or command whose last calculation asked only for values
  // (or nothing) is lent again while none of those values has been set since
  // (counting its questions as asked again); any other item is calculated.
  // `holder` shares
  // the object for as long as the caller reads it. Not while tracing, where
  // every calculation shows its calls.
  CDDObject& calculatedForReading(const ItemEntry& item, std::shared_ptr<CDDObject>& holder);
  // The module's validity answer; only variables, menus and methods have one.
  bool hasValidity(const ItemEntry& item) const;
  bool validity(const ItemEntry& item);
  int executeMethod(const ItemEntry& method, bool suppressAbort, MethodArgument argument);

  // Sets a variable from its text form (as given with --set NAME=VALUE: a
  // value the device may hold, so representable is the default), checked by
  // the one value checker (value_check.h). Throws UsageError for an unknown
  // name or a value the variable does not take.
  void setFromText(const std::string& name, const std::string& text,
                   const std::string& language = "en",
                   ValueCheck check = ValueCheck::Representable);

  // While set, GetVariableValue appends the name of every variable the
  // module asks for: how the host learns what a conditional attribute
  // depends on.
  std::vector<std::string>* valueQuestions = nullptr;

  // The texts the module reported through MessageSink.
  const std::vector<std::string>& reports() const { return reports_; }

  // Who builds MethodServices for method runs; by default an object that
  // answers every call neutrally.
  std::function<MethodServices*(CalculationContext*)> methodServicesFactory;

  // ---- CalcHost
  MethodServices* CreateMethodServices(CalculationContext* context) override;
  ItemStore* GetItemStore() override;
  MessageSink* GetMessageSink() override;

  // ---- MessageSink
  long Report(const CStrPP& text) override;

  // ---- ItemStore
  long AddItem(CDDObject* item) override;
  long AddRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override;
  long AddReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override;
  long AddVariableRelations(CDDDefinition* variable, CDDDefinitionSet* variables) override;
  CDDBlock* CopyBlock(CalculationContext* context, CDDDefinition* block) override;
  CDDCollection* CopyCollection(CalculationContext* context, CDDDefinition* collection) override;
  CDDObject* ResolveMember(CalculationContext* context, CDDCollection* collection,
                           CStrPP member) override;
  CDDCommonVariant* GetVariableValue(CalculationContext* context, CDDDefinition* variable) override;

 private:
  CommandRelation& relationFor(const CDDTransactionRef& transaction);
  void placeRelation(size_t position);
  void seedDefaults();
  std::unique_ptr<CDDObject> calculateNow(const ItemEntry& item);
  std::unique_ptr<CDDObject> freshObject(const ItemEntry& item) const;
  size_t positionOf(const ItemEntry& item) const;
  void traceAddItem(CDDObject& item);
  // A calculated copy of an item for the module (owned by the caller).
  CDDObject* calculatedCopy(const ItemEntry& item);

  Trace& trace_;
  ModuleLoader loader_;
  CalculationContext context_;
  std::unique_ptr<AttributeCalculationInterface> calculation_;
  std::vector<ItemEntry> items_;
  // Positions in items_ by name (hashed) and by ID (sorted); where a name or
  // an ID came twice, the later item counts. Each is built on its first use
  // (a command that only lists the catalogue never needs one) and again when
  // items_ has grown since (the names' keys point into items_); like the
  // value store, not for use from several threads.
  const NameIndex& byName() const;
  const std::vector<size_t>& byId() const;
  struct Index {
    std::vector<size_t> positions;
    size_t covered = 0;  // how many items it was built from
  };
  struct NamesByHash {
    NameIndex positions;
    size_t covered = 0;
  };
  mutable NamesByHash byName_;
  mutable Index byId_;
  std::vector<CommandRelation> relations_;
  // Positions in relations_ plus one (0: a free slot), placed by a hash of
  // the command's name and the transaction and kept at most half full: a
  // new command is not looked for through every other, and no node is
  // allocated per command.
  std::vector<uint32_t> relationSlots_;
  std::vector<std::pair<long, std::vector<long>>> variableRelations_;
  ValueStore values_;
  bool seeded_ = false;
  bool exited_ = false;  // the module was told to Exit
  // By position in items_: variables calculated while seeding that asked
  // nothing: lent for reading and copied for calculate(), for the session.
  std::vector<std::unique_ptr<CDDObject>> seededObjects_;
  // Calls on the host that can make a calculation depend on the host's state.
  size_t hostQuestions_ = 0;
  // Of those, the requests for a copy of another item: what the copy asked is
  // counted in hostQuestions_ and the value questions as well.
  size_t copyQuestions_ = 0;
  // Calculated items kept to answer the module's copy requests, by position
  // in items_ (see calculatedCopy()).
  struct KeptCopy {
    std::unique_ptr<CDDObject> object;
    bool pure = false;                   // asked nothing: holds for the whole session
    uint64_t valuesRevision = 0;         // else: holds while the values are these
    std::vector<std::string> questions;  // the values it asked for, in order
  };
  std::vector<KeptCopy> keptCopies_;
  // The last object calculatedForReading() calculated per position in items_,
  // with the values it asked for and the revision each had then.
  struct ReadingCopy {
    std::shared_ptr<CDDObject> object;
    std::vector<std::pair<std::string, uint64_t>> asked;
  };
  std::vector<ReadingCopy> readingCopies_;
  bool stillHolds(const ReadingCopy& copy) const;
  // A table from item ID to position in items_, while the IDs are small.
  const std::vector<size_t>& positionById() const;
  mutable Index positionById_;
  template <class T>
  T* slotOf(std::vector<T>& slots, const ItemEntry& item) const;
  // The object validity is asked on, per position in items_ (see validity()).
  std::vector<std::unique_ptr<CDDObject>> validityObjects_;
  std::vector<std::string> reports_;
};

}  // namespace host
