// The machine's registry of device modules on Linux: a registry export file
// (see reg_export_text.h) whose place comes from the environment. Every
// change is made under an exclusive lock on a companion lock file and lands
// through a unique temporary file, fsynced and renamed over the old one, so
// concurrent writers never lose each other's keys and a reader never sees
// half a file. A file that does not parse (ddsdk/regedit4.h, the grammar
// hosts read it with), that cannot be read or written, or that is no regular
// file is left as it is. The file keeps its permission bits.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "ddsdk/regedit4.h"
#include "ddsdk/registry_location.h"
#include "module/platform.h"
#include "module/reg_export_text.h"

namespace module::platform {

namespace {

constexpr const char* kRoot = "HKEY_LOCAL_MACHINE\\";

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

class FileRegistry final : public RegistryWriter {
 public:
  explicit FileRegistry(std::string path) : path_(std::move(path)) {}

  bool setValues(const std::string& keyPath, std::span<const RegistryValue> values) override {
    return change([&](RegExportText& text) {
      text.setValues(kRoot + keyPath, values);
      return true;
    });
  }

  bool deleteSubkey(const std::string& parentPath, const std::string& subkey) override {
    // No file, no parent key: nothing to change, not even a lock file.
    if (!std::filesystem::exists(path_)) return false;
    return change([&](RegExportText& text) {
      return text.hasKey(kRoot + parentPath) && text.deleteKey(kRoot + parentPath + "\\" + subkey);
    });
  }

 private:
  // Runs `edit` on the file's text under the lock and writes the result when
  // it reports a change.
  // Runs `edit` on the file's text under the lock and writes the result when
  // it reports a change. The file is only ever replaced when it is a regular
  // file (a link is followed to one) that could be read whole first.
  template <class Edit>
  bool change(Edit edit) {
    const std::string target = resolved();
    if (target.empty()) return false;
    // No lock file beside a device, a FIFO or a folder.
    struct stat named {};
    if (stat(target.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) return false;
    const FileDescriptor lock(
        open((target + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!lock.valid() || flock(lock.get(), LOCK_EX) != 0) return false;
    struct stat status {};
    const bool exists = stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(status.st_mode)) return false;
    // A file without its owner's write permission is read-only, also for
    // the superuser, as a read-only registry would be.
    if (exists && ((status.st_mode & S_IWUSR) == 0 || access(target.c_str(), W_OK) != 0)) {
      return false;
    }
    std::string bytes;
    if (exists && !readAll(target, bytes)) return false;
    std::optional<RegExportText> text = RegExportText::parse(bytes);
    if (!text || !edit(*text)) return false;
    // A file no host would read afterwards is not written.
    const std::string result = text->bytes();
    if (result.size() > ddsdk::regedit4::kMaxFileBytes) return false;
    return replaceFile(target, result, exists ? (status.st_mode & 07777) : 0644);
  }

  // The file a change goes to: a link's target, else the path; "" for a
  // link that leads nowhere.
  std::string resolved() const {
    struct stat status {};
    if (lstat(path_.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path_;
    char* real = realpath(path_.c_str(), nullptr);
    if (real == nullptr) return {};
    std::string target = real;
    std::free(real);
    return target;
  }

  // The whole file, when it is a regular file (checked on the opened file)
  // of no more than the grammar's bound.
  static bool readAll(const std::string& path, std::string& bytes) {
    const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return false;
    struct stat opened {};
    if (fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        static_cast<size_t>(opened.st_size) > ddsdk::regedit4::kMaxFileBytes) {
      return false;
    }
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (bytes.size() + static_cast<size_t>(n) > ddsdk::regedit4::kMaxFileBytes) return false;
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }

  static bool replaceFile(const std::string& target, const std::string& bytes, mode_t mode) {
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // O_EXCL inside: a planted file or link of that name is never written.
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    bool written = fchmod(fd.get(), mode) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
      const ssize_t n = write(fd.get(), bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      written = n > 0;
      if (written) done += static_cast<size_t>(n);
    }
    written = written && fsync(fd.get()) == 0 && rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
      unlink(temporary.c_str());
      return false;
    }
    const FileDescriptor directory(
        open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) fsync(directory.get());
    return true;
  }

  std::string path_;
};

}  // namespace

std::unique_ptr<RegistryWriter> machineRegistry() {
  const char* chosen = std::getenv(ddsdk::kRegistryFileVariable);
  const std::string path = chosen && *chosen ? chosen : ddsdk::kMachineRegistryFile;
  // The machine-wide file's directory may not exist yet on a fresh machine.
  std::error_code error;
  const auto directory = std::filesystem::path(path).parent_path();
  if (!directory.empty()) std::filesystem::create_directories(directory, error);
  return std::make_unique<FileRegistry>(path);
}

}  // namespace module::platform
