/*
 * Implements the loader and the executable's location with the Windows API. `load` makes the path
 * absolute and hands it to LoadLibraryExA, turning a failure's error code into text through
 * systemMessage. The destructor and `symbol` cast the stored handle back to an HMODULE.
 * besideExecutable always goes through executableDirectory, which uses the current directory when
 * the program's file name cannot be read whole.
 */
#include <windows.h>

#include <string>

#include "host/core/shared_library.h"

namespace host {

const char* const kModuleFileName = "TSRHVPB152b0102M.dll";

namespace {

// The system's text for an error code, without the trailing line break FormatMessage leaves on it.
// When there is no text, it gives "error" and the number instead.
std::string systemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
    message.pop_back();
  }
  return message;
}

}  // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string& path, std::string& reason) {
  // With an absolute path and the altered search order the libraries the
  // module depends on are looked for beside the module first.
  const std::string absolute = std::filesystem::absolute(path).make_preferred().string();
  HMODULE handle = LoadLibraryExA(absolute.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (handle == nullptr) {
    reason = systemMessage(GetLastError());
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
  FreeLibrary(static_cast<HMODULE>(handle_));
}

void* SharedLibrary::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::filesystem::path executableDirectory() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length equal to MAX_PATH means the name was cut off, so the current directory is used rather
  // than the parent of a truncated path.
  if (length == 0 || length == MAX_PATH) return std::filesystem::current_path();
  return std::filesystem::path(std::string(path, length)).parent_path();
}

std::string besideExecutable(const char* fileName) {
  return (executableDirectory() / fileName).string();
}

}  // namespace host
