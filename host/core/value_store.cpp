#include "host/core/value_store.h"

#include <atomic>
#include <stdexcept>

#include "ddlib/enums.h"
#include "host/core/value_parse.h"

namespace host {

uint64_t ValueStore::nextRevision() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

std::optional<CDDCommonVariant> ValueStore::get(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

const CDDCommonVariant* ValueStore::find(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

CDDCommonVariant zeroOfType(int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return CDDCommonVariant(0.0);
    case DDTYPE_ASCII:
      return CDDCommonVariant("");
    default:
      return CDDCommonVariant(0);
  }
}

std::string utf8ToCp1252(const std::string& text) {
  return utf8ToWindows1252(text);
}

CDDCommonVariant parseValue(const std::string& text, int typeCode) {
  switch (typeCode) {
    case DDTYPE_FLOAT:
    case DDTYPE_DOUBLE:
      return CDDCommonVariant(parseRealText(text));
    case DDTYPE_ASCII:
      return CDDCommonVariant(CStrPP(utf8ToCp1252(text)));
    default: {
      const long long value = parseIntegerText(text, typeCode != DDTYPE_UNSIGNED);
      if (value < -2147483648LL || value > 4294967295LL) {
        throw std::invalid_argument("'" + text + "' is out of range");
      }
      // Values above the int range (unsigned 4-byte) are kept as long.
      if (value > 2147483647LL) return CDDCommonVariant(static_cast<long>(value));
      return CDDCommonVariant(static_cast<int>(value));
    }
  }
}

}  // namespace host
