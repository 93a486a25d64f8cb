#include "ddlib/variant.h"

#include <climits>
#include <cmath>

CDDCommonVariant::~CDDCommonVariant() = default;

bool CDDCommonVariant::getBool() const {
  return getLong() != 0;
}

int CDDCommonVariant::getInt() const {
  const long value = getLong();
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

namespace {

// A real as the nearest long: a cast of one beyond the range (or of NaN) is
// undefined, so the ends of the range stand for what lies beyond them.
long saturatedLong(double real) {
  if (std::isnan(real)) return 0;
  if (real >= static_cast<double>(LONG_MAX)) return LONG_MAX;
  if (real <= static_cast<double>(LONG_MIN)) return LONG_MIN;
  return static_cast<long>(real);
}

}  // namespace

long CDDCommonVariant::getLong() const {
  switch (type_) {
    case Bool:
    case Int:
    case Long:
      return integer_;
    case Double:
      return saturatedLong(real_);
    default:
      return 0;
  }
}

double CDDCommonVariant::getDouble() const {
  return type_ == Double ? real_ : static_cast<double>(getLong());
}

bool operator==(const CDDCommonVariant& left, const CDDCommonVariant& right) {
  using T = CDDCommonVariant::Type;
  const T a = left.getType();
  const T b = right.getType();
  if (a == T::Empty || b == T::Empty) return a == b;
  if (a == T::String || b == T::String) {
    return a == b && left.getString() == right.getString();
  }
  if (a == T::Double || b == T::Double) return left.getDouble() == right.getDouble();
  return left.getLong() == right.getLong();
}

CVBCollection::~CVBCollection() = default;

void CVBCollection::Add(const CStrPP& name, const CDDCommonVariant& value) {
  entries_.emplace_back(name, value);
}
