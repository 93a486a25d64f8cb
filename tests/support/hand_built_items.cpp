/*
 * Builds a new object of a reference object's kind by copying each attribute the reference holds
 * through the library's own put, set and Add calls. rebuild hands the reference to built, which
 * tries the kind casts in a fixed order and passes the first match to that kind's builder. Each
 * builder makes an object on the reference's definition and copies only the attributes that are
 * present. Helpers copy lists, types, data items and definition sets into newly allocated
 * containers for the setters. Kinds with no builder are cloned, and rebuild copies the
 * attributes-available mask last.
 */
#include "tests/support/hand_built_items.h"

#include <bit>
#include <utility>

namespace handbuilt {

namespace {

// Every flag code that was put, with its value.
template <class Code, class Target>
void putFlags(const CDDFlags& flags, Target& target) {
  // rest &= rest - 1 clears the lowest set bit, and countr_zero gives that bit's index. For a put
  // mask of 0b1010 the loop visits codes 1 and then 3. A flag that was put as false is still
  // copied, with isSet giving false.
  for (uint32_t rest = flags.putMask(); rest != 0; rest &= rest - 1) {
    const int code = std::countr_zero(rest);
    target.putClassInfo(static_cast<Code>(code), flags.isSet(code));
  }
}

// A null source gives null, so the setter gets null when the reference has no list; each entry
// keeps its definition and both numbers.
CDDDefinitionList* listOf(const CDDDefinitionList* source) {
  if (source == nullptr) return nullptr;
  auto* list = new CDDDefinitionList();
  for (int i = 0; i < source->Count(); ++i) {
    const CDDDefinitionList::Entry& e = source->getEntry(i);
    list->Add(e.definition, e.first, e.second);
  }
  return list;
}

// Each optional field is copied only when its getter returns a value. The min and max maps are
// copied one range at a time. Enumerators and bit enumerators keep the reference's order.
CDDType* typeOf(const CDDType& r) {
  auto* t = new CDDType(r.getType());
  if (r.getSize()) t->putSize(*r.getSize());
  if (r.getScalingFactor()) t->putScalingFactor(*r.getScalingFactor());
  if (r.getDisplayFormat()) t->putDisplayFormat(*r.getDisplayFormat());
  if (r.getEditFormat()) t->putEditFormat(*r.getEditFormat());
  if (r.getMaxRangeNo()) t->putMaxRangeNo(*r.getMaxRangeNo());
  for (const auto& [range, value] : r.getMinValues()) t->putMinValues(range, value);
  for (const auto& [range, value] : r.getMaxValues()) t->putMaxValues(range, value);
  if (r.getDefaultValue()) t->putDefaultValue(*r.getDefaultValue());
  if (r.getMaxEnumIndex()) t->putMaxEnumIndex(*r.getMaxEnumIndex());
  if (r.getMaxBitEnumIndex()) t->putMaxBitEnumIndex(*r.getMaxBitEnumIndex());
  for (int i = 0; i < r.enumerators().Count(); ++i) {
    const CDDEnumerator& source = r.enumerators().getItem(i);
    // Each enumerator is built fresh from its value, description and help, then moved into the
    // set.
    CDDEnumerator e;
    e.putValue(source.getValue());
    e.putDescription(source.getDescription());
    e.putHelp(source.getHelp());
    t->getEnumeratorSet()->Add(std::move(e));
  }
  for (int i = 0; i < r.bitEnumerators().Count(); ++i) {
    const CDDBitEnumerator& source = r.bitEnumerators().getItem(i);
    CDDBitEnumerator b(source.getValue());
    b.putDescription(source.getDescription());
    b.putHelp(source.getHelp());
    b.putMethod(source.getMethod());
    t->getBitEnumeratorSet()->Add(std::move(b));
  }
  return t;
}

std::unique_ptr<CDDObject> variable(const CDDVariable& r) {
  auto v = std::make_unique<CDDVariable>(*r.getcDefinition());
  if (r.getLabel()) v->putLabel(*r.getLabel());
  if (r.getHelp()) v->putHelp(*r.getHelp());
  putFlags<enumDDVariableClassType>(r.classInfo().getFlags(), *v->getClass());
  // Read and write handling are copied separately, only when the reference has each one.
  if (auto read = r.getHandling(DDHANDLING_READ)) v->putHandling(DDHANDLING_READ, *read);
  if (auto write = r.getHandling(DDHANDLING_WRITE)) v->putHandling(DDHANDLING_WRITE, *write);
  if (r.getTypeInfo()) v->setTypeInfo(typeOf(*r.getTypeInfo()));
  if (r.getConstantUnit()) v->putConstantUnit(*r.getConstantUnit());
  // The action lists are set even when absent, because listOf turns a missing list into null.
  v->setPreEditActions(listOf(r.getPreEditActions()));
  v->setPostEditActions(listOf(r.getPostEditActions()));
  return v;
}

// Each data item is rebuilt from its kind, referenced definition and mask; a null source gives
// null.
CDDDataItemList* dataItemsOf(const CDDDataItemList* source) {
  if (source == nullptr) return nullptr;
  auto* list = new CDDDataItemList();
  for (int i = 0; i < source->Count(); ++i) {
    const CDDDataItem& s = source->getItem(i);
    CDDDataItem d;
    d.putKind(s.getKind());
    d.getReference()->putDefinition(s.reference().getDefinition());
    d.putMask(s.getMask());
    list->Add(std::move(d), 0, 0);
  }
  return list;
}

std::unique_ptr<CDDObject> command(const CDDCommand& r) {
  auto c = std::make_unique<CDDCommand>(*r.getcDefinition());
  if (r.getBlock()) c->putBlock(*r.getBlock());
  // The index is a new CDDIndex built from the reference's index number.
  if (r.getIndex()) c->setIndex(new CDDIndex(r.getIndex()->getIndex()));
  if (r.getOperation()) c->putOperation(*r.getOperation());
  // Transactions keep their numbers and the reference's order; request and reply lists go through
  // dataItemsOf.
  if (const CDDTransactionSet* source = r.getTransactionSet()) {
    auto* set = new CDDTransactionSet();
    for (int i = 0; i < source->Count(); ++i) {
      const CDDTransaction& s = source->getItem(i);
      CDDTransaction t(s.getNumber());
      t.setRequest(dataItemsOf(s.getRequest()));
      t.setReply(dataItemsOf(s.getReply()));
      set->Insert(std::move(t));
    }
    c->setTransactionSet(set);
  }
  return c;
}

std::unique_ptr<CDDObject> menu(const CDDMenu& r) {
  auto m = std::make_unique<CDDMenu>(*r.getcDefinition());
  if (r.getAccess()) m->putAccess(*r.getAccess());
  if (r.getLabel()) m->putLabel(*r.getLabel());
  if (r.getHelp()) m->putHelp(*r.getHelp());
  m->setPreReadActions(listOf(r.getPreReadActions()));
  m->setPreWriteActions(listOf(r.getPreWriteActions()));
  m->setPostWriteActions(listOf(r.getPostWriteActions()));
  if (const CDDMenuItemList* source = r.getMenuItems()) {
    auto* list = new CDDMenuItemList();
    for (int i = 0; i < source->Count(); ++i) {
      const CDDMenuItem& s = source->getItem(i);
      CDDMenuItem item(s.getDefinition());
      if (s.getDescription()) item.putDescription(*s.getDescription());
      if (s.getHelp()) item.putHelp(*s.getHelp());
      // Of the qualifications, only read-only is copied, and only when it is set.
      if (s.getQualification(DDQUALIFIER_READ_ONLY)) {
        item.putQualification(DDQUALIFIER_READ_ONLY, true);
      }
      list->Add(std::move(item), 0, 0);
    }
    m->setMenuItems(list);
  }
  return m;
}

std::unique_ptr<CDDObject> method(const CDDMethod& r) {
  auto m = std::make_unique<CDDMethod>(*r.getcDefinition());
  putFlags<enumDDMethodClass>(r.classInfo().getFlags(), *m->getClass());
  if (r.getAccess()) m->putAccess(*r.getAccess());
  if (r.getLabel()) m->putLabel(*r.getLabel());
  if (r.getHelp()) m->putHelp(*r.getHelp());
  if (r.getValidity()) m->putValidity(*r.getValidity());
  return m;
}

std::unique_ptr<CDDObject> collection(const CDDCollection& r) {
  auto c = std::make_unique<CDDCollection>(*r.getcDefinition());
  if (r.getLabel()) c->putLabel(*r.getLabel());
  if (const CDDMemberSet* source = r.getMemberSet()) {
    auto* set = new CDDMemberSet();
    for (int i = 0; i < source->Count(); ++i) {
      const CDDMember& s = source->getMember(i);
      CDDMember member(s.getName());
      member.putDefinition(s.getDefinition());
      member.putDescription(s.getDescription());
      member.putHelp(s.getHelp());
      set->Add(std::move(member));
    }
    c->setMemberSet(set);
  }
  return c;
}

std::unique_ptr<CDDObject> block(const CDDBlock& r) {
  auto b = std::make_unique<CDDBlock>(*r.getcDefinition(), r.getBlockKind());
  if (r.getType()) b->putType(*r.getType());
  if (r.getNumber()) b->putNumber(*r.getNumber());
  return b;
}

CDDVariableDefinitionSet* setOf(const CDDVariableDefinitionSet* source) {
  if (source == nullptr) return nullptr;
  auto* set = new CDDVariableDefinitionSet();
  for (int i = 0; i < source->Count(); ++i) set->Insert(source->getItem(i));
  return set;
}

std::unique_ptr<CDDObject> refresh(const CDDRefresh& r) {
  auto f = std::make_unique<CDDRefresh>(*r.getcDefinition());
  f->setReread(setOf(r.getReread()));
  f->setChanged(setOf(r.getChanged()));
  return f;
}

std::unique_ptr<CDDObject> built(const CDDObject& reference) {
  auto& r = const_cast<CDDObject&>(reference);  // the casts are not const
  // The first cast that matches decides the builder, so the order of these checks matters for any
  // object that more than one cast accepts.
  if (auto* v = r.CastToVariable()) return variable(*v);
  if (auto* c = r.CastToCommand()) return command(*c);
  if (auto* m = r.CastToMenu()) return menu(*m);
  if (auto* m = r.CastToMethod()) return method(*m);
  if (auto* c = r.CastToCollection()) return collection(*c);
  if (auto* b = r.CastToBlock()) return block(*b);
  if (auto* f = r.CastToRefresh()) return refresh(*f);
  return reference.Clone();  // kinds without attributes of their own
}

}  // namespace

std::unique_ptr<CDDObject> rebuild(const CDDObject& reference) {
  std::unique_ptr<CDDObject> object = built(reference);
  // The mask is copied from the reference after building, so the result carries the same mask
  // whether a builder or Clone made it.
  object->putAttributesAvailable(reference.getAttributesAvailable());
  return object;
}

}  // namespace handbuilt
