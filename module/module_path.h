// The module's path: the long-name walk over a path that may hold short
// directory names, and the base path without the file extension.
#pragma once

#include <optional>
#include <string>

#include "ddlib/strpp.h"

namespace module {

// The file-system questions the long-name walk asks.
class FileSystemLookup {
 public:
  virtual ~FileSystemLookup() = default;
  // The name of the last component of `path` as the file system lists it
  // (its long name), or nothing when the path cannot be looked up.
  virtual std::optional<std::string> listedName(const std::string& path) = 0;
};

// The reported path ("C:\PROGRA~1\X\M.dll" or "\\server\share\M.dll") with
// every component after the drive or server part replaced by its long name.
// When a component cannot be looked up the reported path is kept as it is.
CStrPP longPathName(const CStrPP& reported, FileSystemLookup& fileSystem);

// The path without the extension of its file name. A path whose file name
// has no extension is its own base path; a dot in a directory name is not
// an extension.
CStrPP basePathOf(const CStrPP& path);

}  // namespace module
