#include "ddlib/variant.h"

CDDCommonVariant::~CDDCommonVariant() = default;

bool CDDCommonVariant::getBool() const {
  return getLong() != 0;
}

int CDDCommonVariant::getInt() const {
  return static_cast<int>(getLong());
}

long CDDCommonVariant::getLong() const {
  switch (type_) {
    case Bool:
    case Int:
    case Long:
      return integer_;
    case Double:
      return static_cast<long>(real_);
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
