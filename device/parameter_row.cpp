/*
 * A row's field list ends at the first field of size 0, or at the end of the array. length() sums
 * the sizes of the fields before that point. allParameters lists the rows in physical, transducer,
 * function order.
 */
#include "device/parameter_row.h"

#include "device/parameters.h"

namespace pa {

std::span<const Field> ParameterRow::usedFields() const {
  std::size_t n = 0;
  while (n < fields.size() && fields[n].size != 0) ++n;
  return std::span(fields).first(n);
}

int ParameterRow::length() const {
  int total = 0;
  for (const Field& field : usedFields()) total += field.size;
  return total;
}

std::vector<const ParameterRow*> allParameters() {
  std::vector<const ParameterRow*> rows;
  for (ParameterRows block :
       {physicalBlockParameters(), transducerBlockParameters(), functionBlockParameters()}) {
    for (const ParameterRow& row : block) rows.push_back(&row);
  }
  return rows;
}

}  // namespace pa
