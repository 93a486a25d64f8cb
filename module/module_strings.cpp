// One translation unit, so that the strings are built in the order written
// here and released in the reverse order at unload: the nine constant texts,
// then the two path strings, then the start-up object that fills the paths.
#include "module/module_strings.h"

#include "module/module_path.h"
#include "module/platform.h"

namespace module::strings {

const CStrPP vendorName("Harnveld");
const CStrPP deviceName("Nivaro M/S / NVX 5x/7x / PA / V1.3");
const CStrPP description("Level (Discrete In)");
const CStrPP helpFileName("TSRHVPB152b0102M.html");
const CStrPP versionCaption("Version:");
const CStrPP versionA("1.5.153.348");
const CStrPP versionB("1.0.1");
const CStrPP technicalDescription("1:17;5419,2,1");
const CStrPP creationDate("Tue Oct 27 16:10:39 2015");

namespace {

CStrPP moduleBasePathAtLoad;
CStrPP modulePathAtLoad;

// Runs during load, after the strings above exist. Never fails the load: a
// path the platform cannot tell leaves both strings empty.
struct ModuleStartup {
  ModuleStartup() {
    modulePathAtLoad = platform::ownModulePath();
    moduleBasePathAtLoad = basePathOf(modulePathAtLoad);
  }
};
const ModuleStartup startup;

}  // namespace

const CStrPP& moduleBasePath() {
  return moduleBasePathAtLoad;
}
const CStrPP& modulePath() {
  return modulePathAtLoad;
}

}  // namespace module::strings
