/*
 * Out-of-line destructors for the definition containers, and their two appends, which keep entries
 * in the order they arrive.
 */
#include "ddlib/definition.h"

CDDDefinition::~CDDDefinition() = default;

CDDDefinitionList::~CDDDefinitionList() = default;

void CDDDefinitionList::Add(const CDDDefinition& definition, long first, long second) {
  entries_.push_back(Entry{definition, first, second});
}

CDDDefinitionSet::~CDDDefinitionSet() = default;

// A duplicate definition is appended again; nothing is looked up first.
void CDDDefinitionSet::Insert(const CDDDefinition& definition) {
  items_.push_back(definition);
}

CDDVariableDefinitionSet::~CDDVariableDefinitionSet() = default;

CDDTransactionRef::~CDDTransactionRef() = default;
