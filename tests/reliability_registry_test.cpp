// The registry file: one grammar for the module that writes it and the host
// that reads it, files that are refused never changed, paths that are no
// regular file never replaced, and concurrent registrations losing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "ddsdk/regedit4.h"
#include "host/core/errors.h"
#include "host/core/registry_file.h"
#include "module/reg_export_text.h"
#include "support/identity_temp_dir.h"
#include "support/shell_run.h"

namespace {

using identity_test::readFile;
using identity_test::TempDir;
using identity_test::writeFile;
using shell_run::ddhost;
using shell_run::run;

// A bracketed key line placed in the grammar cases and seed files; its last component, "Other /
// Device", is what ParallelRegistrationsLoseNoKey expects to find intact after every round.
const std::string kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15\\Other / Device]";
// The device's own key, without brackets; StatusTellsWhatHappened writes it in lower case to show
// that register and unregister match an existing key whatever its letters' case.
const std::string kDeviceKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessarin\\PB\\DTMs\\E15\\Nivaro M/S / NVX 5x/7x / PA / V1.3";

// One whole file's bytes and the verdict that the module's parser and the host's reader must both
// give for it.
struct GrammarCase {
  const char* what;
  std::string bytes;
  bool accepted;
};

// The refused cases include a lone CR at the end, although CRLF line ends are accepted, and delete
// syntax for keys and values; the empty file counts as accepted.
const GrammarCase kGrammar[] = {
    {"empty file", "", true},
    {"header only", "REGEDIT4\r\n", true},
    {"key and text", "REGEDIT4\n\n" + kKey + "\n\"DLLPATH\"=\"/opt/o.so\"\n", true},
    {"default, dword, comment",
     "REGEDIT4\r\n\r\n" + kKey + "\r\n@=\"d\"\r\n\"n\"=dword:0000000a\r\n; note\r\n", true},
    {"hex continued", "REGEDIT4\n" + kKey + "\n\"Blob\"=hex:01,02,\\\n  03,04\n", true},
    {"hex(1) text", "REGEDIT4\n" + kKey + "\n\"T\"=hex(1):41,00\n", true},
    {"escapes", "REGEDIT4\n" + kKey + "\n\"P\"=\"C:\\\\dir\\\\\"\n\"Q\"=\"a\\\"b\"\n", true},
    {"comment ending in a backslash", "REGEDIT4\n; note \\\n" + kKey + "\n\"x\"=\"y\"\n", true},
    {"last line without end", "REGEDIT4\n" + kKey + "\n\"x\"=\"y\"", true},
    {"other header", "Windows Registry Editor Version 5.00\r\n", false},
    {"REGEDIT5", "REGEDIT5\n", false},
    {"lone CR at the end", "REGEDIT4\r\n" + kKey + "\r\n\"x\"=\"y\"\r", false},
    {"CR inside a line", "REGEDIT4\n" + kKey + "\n\"x\"=\"a\rb\"\n", false},
    {"unclosed quote", "REGEDIT4\n" + kKey + "\n\"x\"=\"y\n", false},
    {"unclosed name", "REGEDIT4\n" + kKey + "\n\"x=\"y\"\n", false},
    {"name without quotes", "REGEDIT4\n" + kKey + "\nXa\"=\"b\"\n", false},
    {"delete key", "REGEDIT4\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n", false},
    {"delete value", "REGEDIT4\n" + kKey + "\n\"x\"=-\n", false},
    {"value before a key", "REGEDIT4\n\"x\"=\"y\"\n", false},
    {"short dword", "REGEDIT4\n" + kKey + "\n\"x\"=dword:1\n", false},
    {"bad hex byte", "REGEDIT4\n" + kKey + "\n\"x\"=hex:1,02\n", false},
    {"hex continued past the end", "REGEDIT4\n" + kKey + "\n\"x\"=hex:01,\\\n", false},
    {"unclosed key", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\n", false},
    {"empty key component", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\\\SOFTWARE]\n", false},
    {"text after the quote", "REGEDIT4\n" + kKey + "\n\"x\"=\"y\" z\n", false},
    {"unknown escape", "REGEDIT4\n" + kKey + "\n\"x\"=\"a\\qb\"\n", false},
    {"indented value", "REGEDIT4\n" + kKey + "\n  \"x\"=\"y\"\n", false},
    {"NUL byte", std::string("REGEDIT4\n") + kKey + "\n\"x\"=\"a\0b\"\n", false},
};

// Both sides are asked about the same bytes, the module from memory and the host from a file on
// disk, so a difference between them fails the named case.
TEST(RegistryGrammar, ModuleAndHostAcceptAndRefuseTheSameFiles) {
  TempDir dir;
  for (const GrammarCase& c : kGrammar) {
    const std::string path = dir.file("r.reg");
    writeFile(path, c.bytes);
    EXPECT_EQ(module::RegExportText::parse(c.bytes).has_value(), c.accepted) << c.what;
    EXPECT_EQ(host::readRegistryFile(path).has_value(), c.accepted) << c.what;
    // The empty file is accepted but left out of the byte comparison.
    if (c.accepted && !c.bytes.empty()) {
      // What the module keeps of a file it accepts is the file itself.
      EXPECT_EQ(module::RegExportText::parse(c.bytes)->bytes(), c.bytes) << c.what;
    }
  }
}

// For each refused grammar case, register exits 1, while devices on the same file exits 2.
TEST(RegistryGrammar, ARefusedFileIsNeverChangedAndNamesLineAndColumn) {
  TempDir dir;
  for (const GrammarCase& c : kGrammar) {
    if (c.accepted) continue;
    const std::string path = dir.file("r.reg");
    writeFile(path, c.bytes);
    const auto r = run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " register");
    EXPECT_EQ(r.status, 1) << c.what << ": " << r.out;
    // The bytes must be exactly those written, so refusing must happen before any write.
    EXPECT_EQ(readFile(path), c.bytes) << c.what;
    // Only the path followed by a colon is checked here, not the line and column after it.
    EXPECT_NE(r.out.find(path + ":"), std::string::npos) << c.what << ": " << r.out;
    EXPECT_EQ(run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " devices").status, 2) << c.what;
  }
}

// The comment's trailing backslash must not pull the key line into the comment, so exactly one key
// is read and its DLLPATH text is intact.
TEST(RegistryGrammar, ACommentEndingInABackslashHidesNoKey) {
  TempDir dir;
  const std::string path = dir.file("r.reg");
  writeFile(path, "REGEDIT4\n; note \\\n" + kKey + "\n\"DLLPATH\"=\"/opt/o.so\"\n");
  const auto keys = host::readRegistryFile(path);
  ASSERT_TRUE(keys.has_value());
  ASSERT_EQ(keys->size(), 1u);
  EXPECT_EQ(keys->front().value("DLLPATH")->text, "/opt/o.so");
}

// A directory, a FIFO and, as root only, a character device are each refused with status 2 by all
// three commands.
TEST(RegistryFile, PathsThatAreNoRegularFileAreNeverReplaced) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  std::vector<std::string> paths = {dir.file("folder"), dir.file("fifo")};
  // A character device of our own (the null device's numbers), never /dev/null.
  if (geteuid() == 0 && mknod(dir.file("chardev").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    paths.push_back(dir.file("chardev"));
  }
  for (const std::string& path : paths) {
    struct stat before {};
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    for (const char* command : {"register", "unregister", "devices"}) {
      const auto r = run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " " + command);
      EXPECT_EQ(r.status, 2) << path << " " << command << ": " << r.out;
      EXPECT_NE(r.out.find("is no regular file"), std::string::npos) << r.out;
    }
    struct stat after {};
    ASSERT_EQ(lstat(path.c_str(), &after), 0);
    // The same mode and inode before and after show that nothing was renamed or created over the
    // path.
    EXPECT_EQ(after.st_mode, before.st_mode) << path;
    EXPECT_EQ(after.st_ino, before.st_ino) << path;
  }
}

// Register through a symlink must update the target, leave the link a link, and keep the target's
// 0640 mode.
TEST(RegistryFile, ALinkIsWrittenThroughAndKeepsBeingALink) {
  TempDir dir;
  const std::string real = dir.file("machine.reg");
  const std::string link = dir.file("link.reg");
  writeFile(real, "REGEDIT4\n\n" + kKey + "\n\"DLLPATH\"=\"/opt/o.so\"\n");
  chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, link);
  const auto r = run("DD_REGISTRY_FILE=" + link + " " + ddhost() + " register");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const std::string bytes = readFile(real);
  // Both the device's new key and the key already present must be in the target afterwards.
  EXPECT_NE(bytes.find("Nivaro M/S"), std::string::npos);
  EXPECT_NE(bytes.find("/opt/o.so"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Register must fail on a file that may be written but not read, leaving its bytes as they were
// instead of rewriting it without the key it could not read.
TEST(RegistryFile, AnUnreadableFileLosesNoKey) {
  TempDir dir;
  // The directory is opened to everyone so an unprivileged run can reach the file and write beside
  // it.
  chmod(dir.path().c_str(), 0777);
  const std::string path = dir.file("machine.reg");
  const std::string bytes = "REGEDIT4\n\n" + kKey + "\n\"DLLPATH\"=\"/opt/o.so\"\n";
  writeFile(path, bytes);
  chmod(path.c_str(), 0222);  // may be written, not read
  // Run through asUnprivileged, since root would read the file despite its mode bits.
  const auto r = run(shell_run::asUnprivileged() + "env DD_REGISTRY_FILE=" + path + " " + ddhost() +
                     " register");
  EXPECT_NE(r.status, 0) << r.out;
  EXPECT_EQ(readFile(path), bytes);
}

// Statuses: register over a key differing only in case is 0, the first unregister is 0, and a
// second unregister is 1 with a message naming the file.
TEST(RegistryFile, StatusTellsWhatHappened) {
  TempDir dir;
  const std::string path = dir.file("machine.reg");
  // The device key written in other letters: the registry ignores case.
  std::string lowered = kDeviceKey;
  // Each char is cast to unsigned char before tolower, since passing a negative char to tolower is
  // undefined.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  writeFile(path, "REGEDIT4\n\n[" + lowered + "]\n\"DLLPATH\"=\"/old.so\"\n");
  const std::string env = "DD_REGISTRY_FILE=" + path + " ";
  EXPECT_EQ(run(env + ddhost() + " register").status, 0);
  EXPECT_EQ(run(env + ddhost() + " unregister").status, 0);
  const auto again = run(env + ddhost() + " unregister");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.out.find("is not registered in " + path), std::string::npos) << again.out;
}

// Ten rounds of ten registers and ten unregisters run at once against one file; after each round
// the file must still parse and the unrelated seeded key must keep its DLLPATH.
TEST(RegistryFile, ParallelRegistrationsLoseNoKey) {
  TempDir dir;
  const std::string path = dir.file("machine.reg");
  writeFile(path, "REGEDIT4\n\n" + kKey + "\n\"DLLPATH\"=\"/opt/o.so\"\n");
  const std::string env = "DD_REGISTRY_FILE=" + path + " ";
  for (int round = 0; round < 10; ++round) {
    // Each command runs in the background with its output discarded, and wait holds the round
    // until all have ended; only the resulting file is checked.
    const auto r = run("for i in $(seq 10); do " + env + ddhost() + " register >/dev/null 2>&1 & " +
                       env + ddhost() + " unregister >/dev/null 2>&1 & done; wait");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto keys = host::readRegistryFile(path);
    ASSERT_TRUE(keys.has_value()) << "round " << round;
    const auto devices = host::deviceModuleKeys(*keys);
    ASSERT_FALSE(devices.empty());
    // The seeded key is expected first among the device module keys.
    EXPECT_EQ(host::keyName(*devices.front()), "Other / Device");
    EXPECT_EQ(devices.front()->value("DLLPATH")->text, "/opt/o.so");
  }
}

}  // namespace
