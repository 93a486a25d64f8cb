/*
 * Reports the SDK version numbers the library was built with.
 */
#include "ddsdk/version.h"

DdsdkVersion ddsdkLibraryVersion() {
  return DdsdkVersion{DDSDK_VERSION_MAJOR, DDSDK_VERSION_MINOR, DDSDK_VERSION_PATCH};
}
