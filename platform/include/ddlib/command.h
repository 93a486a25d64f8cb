// Bus commands: block, relative index, operation and transactions with their
// request and reply data items.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ddlib/items.h"

// Holds a relative index exactly as given. No range is checked, and copies and moves carry only
// the number.
class DDLIB_API CDDIndex {
 public:
  explicit CDDIndex(long index) : index_(index) {}
  CDDIndex(const CDDIndex&) = default;
  CDDIndex& operator=(const CDDIndex&) = default;
  CDDIndex(CDDIndex&&) noexcept = default;
  CDDIndex& operator=(CDDIndex&&) noexcept = default;
  virtual ~CDDIndex();
  long getIndex() const { return index_; }

 private:
  long index_;
};

// A default-constructed reference holds the empty definition (ID 0, no name), so isEmpty on
// getDefinition tells a reference never put apart from one that names an item.
class DDLIB_API CDDReference {
 public:
  CDDReference() = default;
  CDDReference(const CDDReference&) = default;
  CDDReference& operator=(const CDDReference&) = default;
  CDDReference(CDDReference&&) noexcept = default;
  CDDReference& operator=(CDDReference&&) noexcept = default;
  virtual ~CDDReference();
  void putDefinition(const CDDDefinition& definition) { definition_ = definition; }
  const CDDDefinition& getDefinition() const { return definition_; }

 private:
  CDDDefinition definition_;
};

// An item never given a kind reads as DDDATAITEM_CONSTANT with mask 0 and an empty reference.
class DDLIB_API CDDDataItem {
 public:
  CDDDataItem() = default;
  CDDDataItem(const CDDDataItem&) = default;
  CDDDataItem& operator=(const CDDDataItem&) = default;
  CDDDataItem(CDDDataItem&&) noexcept = default;
  CDDDataItem& operator=(CDDDataItem&&) noexcept = default;
  virtual ~CDDDataItem();

  void putKind(enumDDDataItemType kind) { kind_ = kind; }
  // Points into this item, so a change made through it changes this item. The pointer dangles once
  // the item is destroyed, and after the item is moved into a list it still refers to the
  // moved-from original, not to the list's element.
  CDDReference* getReference() { return &reference_; }
  void putMask(long mask) { mask_ = mask; }
  enumDDDataItemType getKind() const { return kind_; }
  const CDDReference& reference() const { return reference_; }
  long getMask() const { return mask_; }

 private:
  enumDDDataItemType kind_ = DDDATAITEM_CONSTANT;
  CDDReference reference_;
  long mask_ = 0;
};

// getItem uses at(), so an index outside 0..Count()-1 throws std::out_of_range instead of reading
// past the end.
class DDLIB_API CDDDataItemList {
 public:
  CDDDataItemList() = default;
  CDDDataItemList(const CDDDataItemList&) = default;
  CDDDataItemList& operator=(const CDDDataItemList&) = default;
  CDDDataItemList(CDDDataItemList&&) noexcept = default;
  CDDDataItemList& operator=(CDDDataItemList&&) noexcept = default;
  virtual ~CDDDataItemList();

  void Add(const CDDDataItem& item, long first, long second);
  void Add(CDDDataItem&& item, long first, long second);
  int Count() const { return static_cast<int>(items_.size()); }
  const CDDDataItem& getItem(int index) const { return items_.at(index); }

 private:
  std::vector<CDDDataItem> items_;
};

// Copying is declared rather than defaulted because the unique_ptr members rule out an implicit
// copy. The defaulted move leaves the source with its number but with null lists.
class DDLIB_API CDDTransaction {
 public:
  explicit CDDTransaction(int number) : number_(number) {}
  CDDTransaction(const CDDTransaction& other);
  CDDTransaction& operator=(const CDDTransaction& other);
  CDDTransaction(CDDTransaction&&) noexcept = default;
  CDDTransaction& operator=(CDDTransaction&&) noexcept = default;
  virtual ~CDDTransaction();

  int getNumber() const { return number_; }
  // Take ownership of the lists.
  void setRequest(CDDDataItemList* list) { request_.reset(list); }
  // reset deletes any list held before and takes the new one. The pointer must therefore come from
  // new and must not be deleted by the caller, and passing null clears the reply.
  void setReply(CDDDataItemList* list) { reply_.reset(list); }
  // Null until the matching set call. The list stays owned here and is gone after the next set
  // call or the transaction's destruction.
  CDDDataItemList* getRequest() const { return request_.get(); }
  CDDDataItemList* getReply() const { return reply_.get(); }

 private:
  int number_;
  std::unique_ptr<CDDDataItemList> request_;
  std::unique_ptr<CDDDataItemList> reply_;
};

// Insert appends without checking numbers, so two transactions with the same number are both kept
// and can be told apart only by position. Copies go through CDDTransaction's copy constructor.
class DDLIB_API CDDTransactionSet {
 public:
  CDDTransactionSet() = default;
  CDDTransactionSet(const CDDTransactionSet&) = default;
  CDDTransactionSet& operator=(const CDDTransactionSet&) = default;
  CDDTransactionSet(CDDTransactionSet&&) noexcept = default;
  CDDTransactionSet& operator=(CDDTransactionSet&&) noexcept = default;
  virtual ~CDDTransactionSet();

  void Insert(const CDDTransaction& transaction) { items_.push_back(transaction); }
  void Insert(CDDTransaction&& transaction) { items_.push_back(std::move(transaction)); }
  int Count() const { return static_cast<int>(items_.size()); }
  const CDDTransaction& getItem(int index) const { return items_.at(index); }

 private:
  std::vector<CDDTransaction> items_;
};

// CDDObject deletes copy assignment, so commands can be copied or cloned but never assigned.
// CastToCommand lets a holder of a CDDObject reach the command without dynamic_cast.
class DDLIB_API CDDCommand : public CDDObject {
 public:
  explicit CDDCommand(const CDDDefinition& definition) : CDDObject(definition) {}
  CDDCommand(const CDDCommand& other);
  ~CDDCommand() override;
  std::unique_ptr<CDDObject> Clone() const override;
  CDDCommand* CastToCommand() override { return this; }

  // Keeps its own copy of the block.
  void putBlock(const CDDBlock& block) { block_ = std::make_unique<CDDBlock>(block); }
  // Take ownership.
  void setIndex(CDDIndex* index) { index_.reset(index); }
  // Ownership passes here. getTransactionSet hands out a changeable pointer even from a const
  // command, so a reader can add transactions.
  void setTransactionSet(CDDTransactionSet* set) { transactions_.reset(set); }
  void putOperation(enumDDCommandOperation operation) { operation_ = operation; }

  // Null until putBlock. putBlock stores a copy made as CDDBlock, so later changes to the caller's
  // block are not seen here.
  const CDDBlock* getBlock() const { return block_.get(); }
  const CDDIndex* getIndex() const { return index_.get(); }
  CDDTransactionSet* getTransactionSet() const { return transactions_.get(); }
  // Absent until putOperation. The named codes are 2 for read and 3 for write, and absence stays
  // distinct from both.
  const std::optional<enumDDCommandOperation>& getOperation() const { return operation_; }

 private:
  std::unique_ptr<CDDBlock> block_;
  std::unique_ptr<CDDIndex> index_;
  std::unique_ptr<CDDTransactionSet> transactions_;
  std::optional<enumDDCommandOperation> operation_;
};
