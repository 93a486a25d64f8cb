// The catalogue build: one definition per item, kept by the calculation
// object, and one template object per item handed to the host's ItemStore.
#include "items/data/catalogue.h"

#include <functional>

#include "engine/attribute_calculation.h"
#include "engine/module_owned.h"
#include "engine/relation_sets.h"
#include "items/item_functions.h"

namespace engine {

namespace {

// Only bits 0..18 of classMask become class flags; higher bits are ignored.
constexpr int kClassFlagCount = 19;

// The template object of an item of the given kind.
CDDObject* makeTemplate(const CDDDefinition& definition, enumDDObjectKind kind) {
  switch (kind) {
    case DDKIND_VARIABLE: {
      auto* variable = makeOwned<CDDVariable>(definition);
      const items::VariableTemplateInfo info =
          items::variableTemplateInfo(static_cast<ItemId>(definition.getID()));
      variable->setTypeInfo(makeOwned<CDDType>(static_cast<enumDDVariableType>(info.typeCode)));
      for (int code = 0; code < kClassFlagCount; ++code) {
        // Every flag is written, clear bits included. For example, classMask 0b101 sets codes 0
        // and 2 true and codes 1 and 3..18 false.
        variable->getClass()->putClassInfo(static_cast<enumDDVariableClassType>(code),
                                           (info.classMask >> code) & 1U);
      }
      return variable;
    }
    case DDKIND_COMMAND:
      return makeOwned<CDDCommand>(definition);
    case DDKIND_MENU:
      return makeOwned<CDDMenu>(definition);
    case DDKIND_EDIT_DISPLAY:
      return makeOwned<CDDEditDisplay>(definition);
    case DDKIND_METHOD:
      return makeOwned<CDDMethod>(definition);
    case DDKIND_REFRESH:
      return makeOwned<CDDRefresh>(definition);
    case DDKIND_UNIT:
      return makeOwned<CDDUnit>(definition);
    case DDKIND_WRITE_AS_ONE:
      return makeOwned<CDDWriteAsOne>(definition);
    case DDKIND_ARRAY:
      return makeOwned<CDDArray>(definition);
    case DDKIND_COLLECTION:
      return makeOwned<CDDCollection>(definition);
    case DDKIND_ITEM_ARRAY:
      return makeOwned<CDDItemArray>(definition);
    case DDKIND_CONNECTION:
      return makeOwned<CDDConnection>(definition);
    case DDKIND_BLOCK:
      // Every block template is made as a standard block.
      return makeOwned<CDDBlock>(definition, DDBLOCKKIND_STANDARD);
    case DDKIND_RECORD:
      return makeOwned<CDDRecord>(definition);
    case DDKIND_VARIABLE_LIST:
      return makeOwned<CDDVariableList>(definition);
    case DDKIND_RESPONSE_CODES:
      return makeOwned<CDDResponseCodes>(definition);
    // createItem passes this null on to AddItem unchanged.
    default:
      return nullptr;
  }
}

// The passes of the build, in their order; a kind without items in this
// device makes an empty pass.
constexpr enumDDObjectKind kPasses[] = {
    DDKIND_CONNECTION,   DDKIND_BLOCK,    DDKIND_RECORD,        DDKIND_ITEM_ARRAY, DDKIND_ARRAY,
    DDKIND_EDIT_DISPLAY, DDKIND_VARIABLE, DDKIND_COMMAND,       DDKIND_MENU,       DDKIND_METHOD,
    DDKIND_COLLECTION,   DDKIND_REFRESH,  DDKIND_VARIABLE_LIST,
};

}  // namespace

// A definition is created only the first time an id is seen. A second row with the same id keeps
// the first name and kind but still produces another template. The template is deleted when this
// returns, so AddItem must copy anything it keeps.
void AttributeCalculation::createItem(ItemId id, const char* name, enumDDObjectKind kind) {
  if (!definitions_[id]) definitions_[id].reset(makeOwned<CDDDefinition>(id, CStrPP(name), kind));
  std::unique_ptr<CDDObject> item(makeTemplate(*definitions_[id], kind));
  itemStore().AddItem(item.get());
}

void AttributeCalculation::BuildCatalogue() {
  // Each pass scans the whole catalogue, so items reach the host grouped by kind in kPasses order,
  // and in catalogue order within a kind. Rows of a kind missing from kPasses (unit, write-as-one,
  // response codes) are never created.
  for (enumDDObjectKind pass : kPasses) {
    for (const items::CatalogueRow& row : items::kCatalogue) {
      if (row.kind == pass) createItem(row.id, row.name, row.kind);
    }
  }
  // Comes last because it looks up definitions with definition(), which needs every item created
  // first.
  buildRelationSets(*this);
}

}  // namespace engine
