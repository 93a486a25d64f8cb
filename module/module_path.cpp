/*
 * Rebuilds a reported path from the names the file system lists for each of its components, and
 * strips the extension from a file name.
 */
#include "module/module_path.h"

#include <algorithm>

namespace module {

CStrPP longPathName(const CStrPP& reported, FileSystemLookup& fileSystem) {
  const std::string& path = reported.bytes();
  // The drive ("C:") or server part ("\\server") ends at the first
  // backslash from the third character on.
  const size_t rootEnd = path.size() > 2 ? path.find('\\', 2) : std::string::npos;
  if (rootEnd == std::string::npos) return reported;

  std::string longPath = path.substr(0, rootEnd);
  size_t begin = rootEnd + 1;
  while (begin <= path.size()) {
    size_t end = path.find('\\', begin);
    if (end == std::string::npos) end = path.size();
    // The lookup gets the prefix ending at this component, so the name it lists is this
    // component's long form.
    const std::optional<std::string> name = fileSystem.listedName(path.substr(0, end));
    if (!name) return reported;
    longPath += '\\';
    longPath += *name;
    begin = end + 1;
  }
  return CStrPP(std::move(longPath));
}

CStrPP basePathOf(const CStrPP& path) {
  const int dot = path.FindLast('.');
  const int separator = std::max(path.FindLast('/'), path.FindLast('\\'));
  // For "C:\a.b\M" the dot comes before the last backslash, so the path is kept; "C:\X\M.dll"
  // becomes "C:\X\M".
  if (dot < 0 || dot < separator) return path;
  return path.Left(dot);
}

}  // namespace module
