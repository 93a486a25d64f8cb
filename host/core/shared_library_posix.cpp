#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/core/shared_library.h"

namespace host {

namespace {

// The file's bytes at `offset` into `out`; false when the file is shorter.
template <class T>
bool readAt(int file, std::uintmax_t offset, T& out) {
  return pread(file, &out, sizeof out, static_cast<off_t>(offset)) ==
         static_cast<ssize_t>(sizeof out);
}

// The bytes an ELF file's headers say it has: the program and section header
// tables and every segment. The loader maps a file as its headers describe
// it, and touching a page past the end of a truncated one is a SIGBUS, so
// the file is measured before it is handed over.
template <class Header, class ProgramHeader>
std::string elfShortfall(int file, std::uintmax_t size) {
  Header header{};
  if (!readAt(file, 0, header)) return "no ELF header";
  std::uintmax_t needed = sizeof header;
  const auto extend = [&needed](std::uintmax_t offset, std::uintmax_t length) {
    needed = std::max(needed, offset + length);
  };
  extend(header.e_phoff, std::uintmax_t{header.e_phnum} * header.e_phentsize);
  extend(header.e_shoff, std::uintmax_t{header.e_shnum} * header.e_shentsize);
  if (needed > size) return "it is truncated";
  if (header.e_phentsize != sizeof(ProgramHeader)) return "its program headers are malformed";
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ProgramHeader segment{};
    if (!readAt(file, header.e_phoff + i * sizeof segment, segment)) return "it is truncated";
    extend(segment.p_offset, segment.p_filesz);
  }
  return needed > size ? "it is truncated" : "";
}

// An open file, closed when it goes.
struct FileDescriptor {
  explicit FileDescriptor(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
  int fd;
};

// Why the file is no loadable shared object, or "". Read with a file
// descriptor: a stream's set-up costs more than the few headers.
std::string unloadableReason(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return "it is no regular file";
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  const FileDescriptor file(path);
  unsigned char ident[EI_NIDENT] = {};
  if (file.fd < 0 || !readAt(file.fd, 0, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) {
    return "it is no ELF file";
  }
  if (ident[EI_CLASS] == ELFCLASS64) return elfShortfall<Elf64_Ehdr, Elf64_Phdr>(file.fd, size);
  if (ident[EI_CLASS] == ELFCLASS32) return elfShortfall<Elf32_Ehdr, Elf32_Phdr>(file.fd, size);
  return "it is no ELF file";
}

}  // namespace

const char* const kModuleFileName = "TSRHVPB152b0102M.so";

std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string& path, std::string& reason) {
  // A relative path without a slash would make the loader search the
  // library path instead of the named file.
  const std::string absolute =
      !path.empty() && path[0] == '/' ? path : std::filesystem::absolute(path).string();
  reason = unloadableReason(absolute);
  if (!reason.empty()) return nullptr;
  void* handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    reason = error ? error : "unknown error";
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
  dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const {
  return dlsym(handle_, name);
}

// Without a path object: read at the start of nearly every run, where the
// path's parsing into parts costs more than the rest.
std::string besideExecutable(const char* fileName) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
  if (length <= 0 || static_cast<size_t>(length) == sizeof self) {
    return (executableDirectory() / fileName).string();
  }
  const std::string_view program(self, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  if (slash == std::string_view::npos || slash == 0) {
    return (executableDirectory() / fileName).string();
  }
  std::string path(program.substr(0, slash));
  path += '/';
  path += fileName;
  return path;
}

std::filesystem::path executableDirectory() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace host
