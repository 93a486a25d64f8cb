// The machine's registry of device modules on Linux: a registry export file
// (see reg_export_text.h) whose place comes from the environment. Every
// change is made under an exclusive lock on a companion lock file and lands
// through a temporary file renamed over the old one, so concurrent writers
// never lose each other's keys and a reader never sees half a file. A file
// that cannot be parsed, or that is read-only, is left as it is.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
  template <class Edit>
  bool change(Edit edit) {
    const FileDescriptor lock(open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!lock.valid() || flock(lock.get(), LOCK_EX) != 0) return false;
    struct stat status {};
    const bool exists = stat(path_.c_str(), &status) == 0;
    // A file without its owner's write permission is read-only, also for
    // the superuser, as a read-only registry would be.
    if (exists && ((status.st_mode & S_IWUSR) == 0 || access(path_.c_str(), W_OK) != 0)) {
      return false;
    }
    std::optional<RegExportText> text = RegExportText::parse(exists ? readAll() : std::string());
    if (!text || !edit(*text)) return false;
    return replaceFile(text->bytes(), exists ? (status.st_mode & 07777) : 0644);
  }

  std::string readAll() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  bool replaceFile(const std::string& bytes, mode_t mode) const {
    std::string temporary = path_ + ".XXXXXX";
    const FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    bool written = fchmod(fd.get(), mode) == 0;
    for (size_t done = 0; written && done < bytes.size();) {
      const ssize_t n = write(fd.get(), bytes.data() + done, bytes.size() - done);
      written = n > 0;
      if (written) done += static_cast<size_t>(n);
    }
    written = written && fsync(fd.get()) == 0 && rename(temporary.c_str(), path_.c_str()) == 0;
    if (!written) unlink(temporary.c_str());
    return written;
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
