// Item classes with few attributes: blocks, refresh relations, collections
// and the kinds this library knows but which carry no attributes of their own.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ddlib/object.h"

class DDLIB_API CDDBlock : public CDDObject {
 public:
  CDDBlock(const CDDDefinition& definition, enumDDBlockKind kind)
      : CDDObject(definition), kind_(kind) {}
  CDDBlock(const CDDBlock&) = default;
  ~CDDBlock() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDBlock* CastToBlock() override { return this; }

  void putType(enumDDBlockType type) { type_ = type; }
  void putNumber(int number) { number_ = number; }
  void putBlockKind(enumDDBlockKind kind) { kind_ = kind; }
  const std::optional<enumDDBlockType>& getType() const { return type_; }
  const std::optional<int>& getNumber() const { return number_; }
  enumDDBlockKind getBlockKind() const { return kind_; }

 private:
  enumDDBlockKind kind_;
  std::optional<enumDDBlockType> type_;
  std::optional<int> number_;
};

class DDLIB_API CDDRefresh : public CDDObject {
 public:
  explicit CDDRefresh(const CDDDefinition& definition) : CDDObject(definition) {}
  CDDRefresh(const CDDRefresh& other);
  ~CDDRefresh() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDRefresh* CastToRefresh() override { return this; }

  // Take ownership of the sets.
  void setReread(CDDVariableDefinitionSet* set) { reread_.reset(set); }
  void setChanged(CDDVariableDefinitionSet* set) { changed_.reset(set); }
  CDDVariableDefinitionSet* getReread() const { return reread_.get(); }
  CDDVariableDefinitionSet* getChanged() const { return changed_.get(); }

 private:
  std::unique_ptr<CDDVariableDefinitionSet> reread_;
  std::unique_ptr<CDDVariableDefinitionSet> changed_;
};

class DDLIB_API CDDMember {
 public:
  explicit CDDMember(const CStrPP& name) : name_(name) {}
  explicit CDDMember(CStrPP&& name) : name_(std::move(name)) {}
  CDDMember(const CDDMember&) = default;
  CDDMember& operator=(const CDDMember&) = default;
  CDDMember(CDDMember&&) noexcept = default;
  CDDMember& operator=(CDDMember&&) noexcept = default;
  virtual ~CDDMember();

  void putDefinition(const CDDDefinition& definition) { definition_ = definition; }
  void putDescription(const CStrPP& text) { description_ = text; }
  void putDescription(CStrPP&& text) { description_ = std::move(text); }
  void putHelp(const CStrPP& text) { help_ = text; }
  void putHelp(CStrPP&& text) { help_ = std::move(text); }
  const CStrPP& getName() const { return name_; }
  const CDDDefinition& getDefinition() const { return definition_; }
  const CStrPP& getDescription() const { return description_; }
  const CStrPP& getHelp() const { return help_; }

 private:
  CStrPP name_;
  CDDDefinition definition_;
  CStrPP description_;
  CStrPP help_;
};

class DDLIB_API CDDMemberSet {
 public:
  CDDMemberSet() = default;
  CDDMemberSet(const CDDMemberSet&) = default;
  CDDMemberSet& operator=(const CDDMemberSet&) = default;
  CDDMemberSet(CDDMemberSet&&) noexcept = default;
  CDDMemberSet& operator=(CDDMemberSet&&) noexcept = default;
  virtual ~CDDMemberSet();

  void Add(const CDDMember& member) { members_.push_back(member); }
  void Add(CDDMember&& member) { members_.push_back(std::move(member)); }
  // The first member of that name; null when there is none.
  CDDMember* getItem(const CStrPP& name);
  const CDDMember* getItem(const CStrPP& name) const;
  int Count() const { return static_cast<int>(members_.size()); }
  const CDDMember& getMember(int index) const { return members_.at(index); }

 private:
  std::vector<CDDMember> members_;
};

class DDLIB_API CDDCollection : public CDDObject {
 public:
  explicit CDDCollection(const CDDDefinition& definition) : CDDObject(definition) {}
  CDDCollection(const CDDCollection& other);
  ~CDDCollection() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDCollection* CastToCollection() override { return this; }

  void putLabel(const CStrPP& text) { label_ = text; }
  void putLabel(CStrPP&& text) { label_ = std::move(text); }
  const std::optional<CStrPP>& getLabel() const { return label_; }
  // Takes ownership of the set.
  void setMemberSet(CDDMemberSet* set);
  // The set to change: a set this collection shares with copies of it is
  // copied first, and from then on copies of this collection copy the set.
  CDDMemberSet* getMemberSet();
  // The set to read.
  const CDDMemberSet* getMemberSet() const { return members_.get(); }

 private:
  std::optional<CStrPP> label_;
  // Copies share a member set the library made itself and that no one can
  // change from outside (see CDDCollection's copy constructor); a set given
  // with setMemberSet or handed out by the non-const getMemberSet is never
  // shared, since its owner may still change it.
  std::shared_ptr<CDDMemberSet> members_;
  bool membersShareable_ = false;
};

// Kinds that this device does not use; the library knows them so that a host
// can hold any item.
#define DDLIB_PLAIN_ITEM(Class, Cast)                                          \
  class DDLIB_API Class : public CDDObject {                                   \
   public:                                                                     \
    explicit Class(const CDDDefinition& definition) : CDDObject(definition) {} \
    Class(const Class&) = default;                                             \
    ~Class() override;                                                         \
    std::unique_ptr<CDDObject> Clone() const override;                         \
    Class* Cast() override { return this; }                                    \
  };

DDLIB_PLAIN_ITEM(CDDEditDisplay, CastToEditDisplay)
DDLIB_PLAIN_ITEM(CDDUnit, CastToUnit)
DDLIB_PLAIN_ITEM(CDDWriteAsOne, CastToWriteAsOne)
DDLIB_PLAIN_ITEM(CDDArray, CastToArray)
DDLIB_PLAIN_ITEM(CDDItemArray, CastToItemArray)
DDLIB_PLAIN_ITEM(CDDConnection, CastToConnection)
DDLIB_PLAIN_ITEM(CDDRecord, CastToRecord)
DDLIB_PLAIN_ITEM(CDDVariableList, CastToVariableList)
DDLIB_PLAIN_ITEM(CDDChart, CastToChart)
DDLIB_PLAIN_ITEM(CDDGraph, CastToGraph)
DDLIB_PLAIN_ITEM(CDDResponseCodes, CastToResponseCodes)

#undef DDLIB_PLAIN_ITEM
