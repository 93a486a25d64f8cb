// The long-name walk on Windows' own file system, for the module's path.
#pragma once

#include "ddlib/strpp.h"

namespace module::platform {

// `reported` with each component after the drive or server part replaced by
// the name FindFirstFileA lists for it; `reported` itself as soon as one
// cannot be looked up.
CStrPP longFormOf(const CStrPP& reported);

}  // namespace module::platform
