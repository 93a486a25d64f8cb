/*
 * Finds the running program's directory and the module file expected beside it, the path from
 * which the Windows tests load the module.
 */
#include "tests/windows/loaded_dll.h"

namespace wintest {

std::string programDirectory() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path, length);
  // With no backslash, find_last_of returns npos and substr keeps the whole path.
  return program.substr(0, program.find_last_of('\\'));
}

std::string moduleBesideProgram() {
  return programDirectory() + "\\TSRHVPB152b0102M.dll";
}

}  // namespace wintest
