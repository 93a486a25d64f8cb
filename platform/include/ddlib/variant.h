// Values exchanged between module and host: CDDCommonVariant holds one
// typed value (or none); CVBCollection holds named values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ddlib/export.h"
#include "ddlib/strpp.h"

class DDLIB_API CDDCommonVariant {
 public:
  enum Type { Empty, Bool, Int, Long, Double, String };

  CDDCommonVariant() = default;
  explicit CDDCommonVariant(bool value) : type_(Bool), integer_(value ? 1 : 0) {}
  explicit CDDCommonVariant(int value) : type_(Int), integer_(value) {}
  explicit CDDCommonVariant(long value) : type_(Long), integer_(value) {}
  explicit CDDCommonVariant(double value) : type_(Double), real_(value) {}
  explicit CDDCommonVariant(const char* text) : type_(String), text_(text) {}
  explicit CDDCommonVariant(const CStrPP& text) : type_(String), text_(text) {}
  CDDCommonVariant(const CDDCommonVariant&) = default;
  CDDCommonVariant& operator=(const CDDCommonVariant&) = default;
  CDDCommonVariant(CDDCommonVariant&&) noexcept = default;
  CDDCommonVariant& operator=(CDDCommonVariant&&) noexcept = default;
  virtual ~CDDCommonVariant();

  Type getType() const { return type_; }
  bool isEmpty() const { return type_ == Empty; }

  // Numeric reads convert between the numeric kinds; a string or an empty
  // value reads as 0 (false).
  bool getBool() const;
  int getInt() const;
  long getLong() const;
  double getDouble() const;
  // The text of a string value; numbers are not formatted.
  const CStrPP& getString() const { return text_; }

 private:
  Type type_ = Empty;
  long integer_ = 0;
  double real_ = 0.0;
  CStrPP text_;
};

// Two values are equal when both are empty, both are strings with the same
// bytes, or both are numeric with the same value (an int 5 equals a long 5).
DDLIB_API bool operator==(const CDDCommonVariant& left, const CDDCommonVariant& right);
inline bool operator!=(const CDDCommonVariant& left, const CDDCommonVariant& right) {
  return !(left == right);
}

class DDLIB_API CVBCollection {
 public:
  CVBCollection() = default;
  CVBCollection(const CVBCollection&) = default;
  CVBCollection& operator=(const CVBCollection&) = default;
  CVBCollection(CVBCollection&&) noexcept = default;
  CVBCollection& operator=(CVBCollection&&) noexcept = default;
  virtual ~CVBCollection();

  // Stores a copy of the value under the name; entries keep their order.
  void Add(const CStrPP& name, const CDDCommonVariant& value);

  int Count() const { return static_cast<int>(entries_.size()); }
  const CStrPP& getName(int index) const { return entries_.at(index).first; }
  const CDDCommonVariant& getValue(int index) const { return entries_.at(index).second; }

 private:
  std::vector<std::pair<CStrPP, CDDCommonVariant>> entries_;
};
