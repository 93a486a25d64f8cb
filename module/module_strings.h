// The module-wide strings of the information object. They are built when the
// library is loaded, before any export can run, and released at unload; the
// information object and self-registration hand out copies of them.
#pragma once

#include "ddlib/strpp.h"

namespace module::strings {

extern const CStrPP vendorName;
extern const CStrPP deviceName;
extern const CStrPP description;
extern const CStrPP helpFileName;
extern const CStrPP versionCaption;
extern const CStrPP versionA;
extern const CStrPP versionB;
extern const CStrPP technicalDescription;
extern const CStrPP creationDate;

// Set once at load from the module's own file path; fixed until unload.
const CStrPP& moduleBasePath();
const CStrPP& modulePath();

}  // namespace module::strings
