// Item identity (CDDDefinition) and the containers of definitions: action
// lists, definition sets, variable definition sets, transaction references.
#pragma once

#include <vector>

#include "ddlib/enums.h"
#include "ddlib/export.h"
#include "ddlib/strpp.h"

class DDLIB_API CDDDefinition {
 public:
  // The empty definition: ID 0, no name, kind 0. Names no item.
  CDDDefinition() = default;
  CDDDefinition(long id, const CStrPP& name, enumDDObjectKind kind)
      : id_(id), name_(name), kind_(kind) {}
  CDDDefinition(const CDDDefinition&) = default;
  CDDDefinition& operator=(const CDDDefinition&) = default;
  CDDDefinition(CDDDefinition&&) noexcept = default;
  CDDDefinition& operator=(CDDDefinition&&) noexcept = default;
  virtual ~CDDDefinition();

  long getID() const { return id_; }
  const CStrPP& getName() const { return name_; }
  enumDDObjectKind getKind() const { return kind_; }
  bool isEmpty() const { return id_ == 0 && name_.Length() == 0; }

 private:
  long id_ = 0;
  CStrPP name_;
  enumDDObjectKind kind_ = DDKIND_VARIABLE;
};

// Ordered list of definitions, as used for edit and menu action lists. The
// two numbers given with each entry are kept beside it.
class DDLIB_API CDDDefinitionList {
 public:
  struct Entry {
    CDDDefinition definition;
    long first;
    long second;
  };
  CDDDefinitionList() = default;
  CDDDefinitionList(const CDDDefinitionList&) = default;
  CDDDefinitionList& operator=(const CDDDefinitionList&) = default;
  CDDDefinitionList(CDDDefinitionList&&) noexcept = default;
  CDDDefinitionList& operator=(CDDDefinitionList&&) noexcept = default;
  virtual ~CDDDefinitionList();

  void Add(const CDDDefinition& definition, long first, long second);
  int Count() const { return static_cast<int>(entries_.size()); }
  const Entry& getEntry(int index) const { return entries_.at(index); }
  const CDDDefinition& getItem(int index) const { return entries_.at(index).definition; }

 private:
  std::vector<Entry> entries_;
};

// Multiset of definitions in insertion order; a definition inserted twice is
// held twice.
class DDLIB_API CDDDefinitionSet {
 public:
  CDDDefinitionSet() = default;
  CDDDefinitionSet(const CDDDefinitionSet&) = default;
  CDDDefinitionSet& operator=(const CDDDefinitionSet&) = default;
  CDDDefinitionSet(CDDDefinitionSet&&) noexcept = default;
  CDDDefinitionSet& operator=(CDDDefinitionSet&&) noexcept = default;
  virtual ~CDDDefinitionSet();

  void Insert(const CDDDefinition& definition);
  int Count() const { return static_cast<int>(items_.size()); }
  const CDDDefinition& getItem(int index) const { return items_.at(index); }

 private:
  std::vector<CDDDefinition> items_;
};

class DDLIB_API CDDVariableDefinitionSet : public CDDDefinitionSet {
 public:
  CDDVariableDefinitionSet() = default;
  CDDVariableDefinitionSet(const CDDVariableDefinitionSet&) = default;
  CDDVariableDefinitionSet& operator=(const CDDVariableDefinitionSet&) = default;
  CDDVariableDefinitionSet(CDDVariableDefinitionSet&&) noexcept = default;
  CDDVariableDefinitionSet& operator=(CDDVariableDefinitionSet&&) noexcept = default;
  ~CDDVariableDefinitionSet() override;
};

// Names one transaction of one command.
class DDLIB_API CDDTransactionRef {
 public:
  CDDTransactionRef(int transaction, const CDDDefinition& command)
      : transaction_(transaction), command_(command) {}
  CDDTransactionRef(const CDDTransactionRef&) = default;
  CDDTransactionRef& operator=(const CDDTransactionRef&) = default;
  CDDTransactionRef(CDDTransactionRef&&) noexcept = default;
  CDDTransactionRef& operator=(CDDTransactionRef&&) noexcept = default;
  virtual ~CDDTransactionRef();

  int getTransaction() const { return transaction_; }
  const CDDDefinition& getCommand() const { return command_; }

 private:
  int transaction_;
  CDDDefinition command_;
};
