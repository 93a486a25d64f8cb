// The data rows of the device's 220 variables, one table per group.
#pragma once

#include "items/data/variable_row.h"

namespace items {

// Groups, each in ItemId order.
VariableRows blockHeaderVariables();       // the three blocks' header records
VariableRows standardBlockVariables();     // tag, strategy, modes, alarm summaries
VariableRows physicalBlockVariables();     // the Physical Block's own parameters
VariableRows transducerBlockVariables();   // sensor, measured value, switching points
VariableRows functionBlockVariables();     // the Discrete Input's batch, output, simulation
VariableRows localVariables();             // host-side auxiliary variables
VariableRows communicationVariables();     // communication settings and error filters
VariableRows busConfigurationVariables();  // the station description's values
VariableRows identityVariables();          // identity pairs and record placeholders

constexpr int kVariableCount = 220;

// The row of a variable; null for any number that names no variable.
const VariableRow* variableRow(engine::ItemId id);

}  // namespace items
