#include "module/registration.h"

namespace module {

int32_t registerModule() {
  return 0;
}
int32_t unregisterModule() {
  return 0;
}

}  // namespace module
