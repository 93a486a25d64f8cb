// Destructors, deep copies and the few out-of-line operations of the item
// classes. Copies are always made as the library class (see ddCopyOwned).
#include <utility>

#include "ddlib/ddlib.h"

CDDObject::~CDDObject() = default;

// ---- variables
CDDVariableClass::~CDDVariableClass() = default;
CDDEnumerator::~CDDEnumerator() = default;
CDDEnumeratorSet::~CDDEnumeratorSet() = default;
CDDBitEnumerator::~CDDBitEnumerator() = default;
CDDBitEnumeratorSet::~CDDBitEnumeratorSet() = default;
CDDType::~CDDType() = default;

// The CDDObject base is copied first. Plain fields are copied as they are. The type and the pre-
// and post-edit parts go through ddCopyOwned, so the new variable holds its own copies of them
// rather than sharing the source's.
CDDVariable::CDDVariable(const CDDVariable& other)
    : CDDObject(other),
      label_(other.label_),
      help_(other.help_),
      class_(other.class_),
      write_(other.write_),
      read_(other.read_),
      type_(ddCopyOwned(other.type_)),
      unit_(other.unit_),
      preEdit_(ddCopyOwned(other.preEdit_)),
      postEdit_(ddCopyOwned(other.postEdit_)) {}
CDDVariable::~CDDVariable() = default;
// Goes through the copy constructor above, so a clone follows the same rules for owned parts as a
// copy.
std::unique_ptr<CDDObject> CDDVariable::Clone() const {
  return std::make_unique<CDDVariable>(*this);
}
// Any code other than DDHANDLING_WRITE sets the read flag, not only the read code.
void CDDVariable::putHandling(enumDDVariableHandlingType code, bool allowed) {
  (code == DDHANDLING_WRITE ? write_ : read_) = allowed;
}
// Uses the same split as putHandling: the write flag for DDHANDLING_WRITE, the read flag for every
// other code.
std::optional<bool> CDDVariable::getHandling(enumDDVariableHandlingType code) const {
  return code == DDHANDLING_WRITE ? write_ : read_;
}

// ---- commands
CDDIndex::~CDDIndex() = default;
CDDReference::~CDDReference() = default;
CDDDataItem::~CDDDataItem() = default;
CDDDataItemList::~CDDDataItemList() = default;
// The two numbers are accepted and ignored, and items keep the order they are added in.
void CDDDataItemList::Add(const CDDDataItem& item, long, long) {
  items_.push_back(item);
}
// This is the moving form of the same append, for items built only to be handed over.
void CDDDataItemList::Add(CDDDataItem&& item, long, long) {
  items_.push_back(std::move(item));
}

// The number is copied as it is. The request and reply lists are copied through ddCopyOwned, so
// each transaction has its own lists.
CDDTransaction::CDDTransaction(const CDDTransaction& other)
    : number_(other.number_),
      request_(ddCopyOwned(other.request_)),
      reply_(ddCopyOwned(other.reply_)) {}
CDDTransaction& CDDTransaction::operator=(const CDDTransaction& other) {
  // Self-assignment skips the copies and leaves the transaction as it was.
  if (this != &other) {
    number_ = other.number_;
    request_ = ddCopyOwned(other.request_);
    reply_ = ddCopyOwned(other.reply_);
  }
  return *this;
}
CDDTransaction::~CDDTransaction() = default;
CDDTransactionSet::~CDDTransactionSet() = default;

// Block, index and transaction set are each copied through ddCopyOwned; the operation is copied as
// it is.
CDDCommand::CDDCommand(const CDDCommand& other)
    : CDDObject(other),
      block_(ddCopyOwned(other.block_)),
      index_(ddCopyOwned(other.index_)),
      transactions_(ddCopyOwned(other.transactions_)),
      operation_(other.operation_) {}
CDDCommand::~CDDCommand() = default;
std::unique_ptr<CDDObject> CDDCommand::Clone() const {
  return std::make_unique<CDDCommand>(*this);
}

// ---- menus
CDDMenuItem::~CDDMenuItem() = default;
CDDMenuItemList::~CDDMenuItemList() = default;
void CDDMenuItemList::Add(const CDDMenuItem& item, long, long) {
  items_.push_back(item);
}
void CDDMenuItemList::Add(CDDMenuItem&& item, long, long) {
  items_.push_back(std::move(item));
}

// Access, label and help are copied as they are. The three action parts and the item list go
// through ddCopyOwned.
CDDMenu::CDDMenu(const CDDMenu& other)
    : CDDObject(other),
      access_(other.access_),
      label_(other.label_),
      help_(other.help_),
      preRead_(ddCopyOwned(other.preRead_)),
      preWrite_(ddCopyOwned(other.preWrite_)),
      postWrite_(ddCopyOwned(other.postWrite_)),
      items_(ddCopyOwned(other.items_)) {}
CDDMenu::~CDDMenu() = default;
std::unique_ptr<CDDObject> CDDMenu::Clone() const {
  return std::make_unique<CDDMenu>(*this);
}

// ---- methods
CDDMethodClass::~CDDMethodClass() = default;
CDDMethod::~CDDMethod() = default;
std::unique_ptr<CDDObject> CDDMethod::Clone() const {
  return std::make_unique<CDDMethod>(*this);
}

// ---- blocks, refresh relations, collections
CDDBlock::~CDDBlock() = default;
std::unique_ptr<CDDObject> CDDBlock::Clone() const {
  return std::make_unique<CDDBlock>(*this);
}

// The reread and changed lists are each copied through ddCopyOwned.
CDDRefresh::CDDRefresh(const CDDRefresh& other)
    : CDDObject(other),
      reread_(ddCopyOwned(other.reread_)),
      changed_(ddCopyOwned(other.changed_)) {}
CDDRefresh::~CDDRefresh() = default;
std::unique_ptr<CDDObject> CDDRefresh::Clone() const {
  return std::make_unique<CDDRefresh>(*this);
}

CDDMember::~CDDMember() = default;
CDDMemberSet::~CDDMemberSet() = default;
// Delegates to the const lookup and casts constness back off. This object is non-const here, so
// handing out a mutable pointer is allowed.
CDDMember* CDDMemberSet::getItem(const CStrPP& name) {
  return const_cast<CDDMember*>(std::as_const(*this).getItem(name));
}
const CDDMember* CDDMemberSet::getItem(const CStrPP& name) const {
  // A linear search in insertion order: with duplicate names the first match wins, and no match
  // gives nullptr.
  for (const auto& member : members_) {
    if (member.getName() == name) return &member;
  }
  return nullptr;
}

// A copy of a copy shares the member set: neither can change it without
// copying it first (getMemberSet()). A set someone else made or may still
// change is copied, as the library class, and the copy is then shareable.
CDDCollection::CDDCollection(const CDDCollection& other)
    : CDDObject(other), label_(other.label_), membersShareable_(true) {
  // A shareable set is shared by reference count. Either way the new copy is marked shareable,
  // because nobody outside holds a pointer to change its set. For example, a collection built with
  // members a and b and copied keeps 2 members when c is later added through the builder's
  // pointer.
  if (other.membersShareable_) {
    members_ = other.members_;
  } else if (other.members_) {
    members_ = std::make_shared<CDDMemberSet>(*other.members_);
  }
}
// The shared_ptr takes ownership of the raw pointer and drops this collection's hold on its old
// set. The caller may still change the set through its pointer, so the set is marked not
// shareable.
void CDDCollection::setMemberSet(CDDMemberSet* set) {
  members_.reset(set);
  membersShareable_ = false;
}
CDDMemberSet* CDDCollection::getMemberSet() {
  // This is copy on write: only a shareable set that has other owners is copied first. After
  // second(first), both hold one set with use_count 2, so second's call gets it a fresh copy and
  // first keeps the original.
  if (members_ && membersShareable_ && members_.use_count() > 1) {
    members_ = std::make_shared<CDDMemberSet>(*members_);
  }
  // The returned pointer may be used to change the set, so it is never shared again, even when no
  // copy was made.
  membersShareable_ = false;
  return members_.get();
}
CDDCollection::~CDDCollection() = default;
// The clone copies through the constructor above, so it shares or copies the member set by the
// same rules.
std::unique_ptr<CDDObject> CDDCollection::Clone() const {
  return std::make_unique<CDDCollection>(*this);
}

// Gives each listed item class a defaulted destructor and a Clone that copies through the class's
// copy constructor.
#define DDLIB_PLAIN_ITEM_IMPL(Class)                \
  Class::~Class() = default;                        \
  std::unique_ptr<CDDObject> Class::Clone() const { \
    return std::make_unique<Class>(*this);          \
  }

DDLIB_PLAIN_ITEM_IMPL(CDDEditDisplay)
DDLIB_PLAIN_ITEM_IMPL(CDDUnit)
DDLIB_PLAIN_ITEM_IMPL(CDDWriteAsOne)
DDLIB_PLAIN_ITEM_IMPL(CDDArray)
DDLIB_PLAIN_ITEM_IMPL(CDDItemArray)
DDLIB_PLAIN_ITEM_IMPL(CDDConnection)
DDLIB_PLAIN_ITEM_IMPL(CDDRecord)
DDLIB_PLAIN_ITEM_IMPL(CDDVariableList)
DDLIB_PLAIN_ITEM_IMPL(CDDChart)
DDLIB_PLAIN_ITEM_IMPL(CDDGraph)
DDLIB_PLAIN_ITEM_IMPL(CDDResponseCodes)
