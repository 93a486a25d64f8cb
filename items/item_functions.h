// The calculation functions of the item kinds. Each fills the object the host
// handed in from the item's data row (found by the object's ItemId) and
// returns it.
#pragma once

#include <cstdint>

#include "ddsdk/host_interfaces.h"
#include "engine/item_id.h"

namespace engine {
class AttributeCalculation;
}

namespace items {

using engine::AttributeCalculation;

CDDObject* calculateVariable(AttributeCalculation& calc, CalculationContext* context,
                             CDDObject* object);
CDDObject* calculateCommand(AttributeCalculation& calc, CalculationContext* context,
                            CDDObject* object);
CDDObject* calculateMenu(AttributeCalculation& calc, CalculationContext* context,
                         CDDObject* object);
CDDObject* calculateCollection(AttributeCalculation& calc, CalculationContext* context,
                               CDDObject* object);
CDDObject* calculateBlock(AttributeCalculation& calc, CalculationContext* context,
                          CDDObject* object);
CDDObject* calculateRefresh(AttributeCalculation& calc, CalculationContext* context,
                            CDDObject* object);

// What the catalogue's variable template carries: the type code and the
// class flags as a 19-bit mask (bit n = class code n).
struct VariableTemplateInfo {
  int typeCode;
  uint32_t classMask;
};
VariableTemplateInfo variableTemplateInfo(engine::ItemId variable);

}  // namespace items
