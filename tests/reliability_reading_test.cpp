// Every file the host reads: a regular file of bounded size, read once,
// refused in one line naming it when it is not; CSV cells that span lines;
// no library's own message for bad input; output that fails is reported,
// escapes that would reach a terminal shown, stale temporaries cleaned up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <tuple>

#include "host/core/atomic_file.h"
#include "host/core/csv_records.h"
#include "host/core/errors.h"
#include "host/core/terminal_text.h"
#include "support/identity_temp_dir.h"
#include "support/shell_run.h"

namespace {

using identity_test::readFile;
using identity_test::TempDir;
using identity_test::writeFile;
using shell_run::ddhost;
using shell_run::run;
using shell_run::shellWord;

bool isOneErrorLine(const std::string& out) {
  return out.rfind("ddhost: ", 0) == 0 && out.find('\n') == out.size() - 1;
}

// Each way a file enters the host, with the path in its place.
struct Reader {
  const char* what;
  std::string commandLine;  // "%s" stands for the path
};

std::string withPath(std::string line, const std::string& path) {
  return line.replace(line.find("%s"), 2, shellWord(path));
}

const Reader kReaders[] = {
    {"project", "--project %s params --offline"},
    {"import", "--project p.json import %s"},
    {"device file", "--device-file %s device"},
    {"state file", "run GetNumericSoftwareRevision --state %s"},
};

// A FIFO without a writer and a link to an endless device: refused at once
// (a hang ends in timeout's 124), with no lock file made beside them.
TEST(ReadingFiles, PathsThatAreNoRegularFileAreRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("fifo.csv").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.file("zero.csv"));
  const bool zeroLockBefore = std::filesystem::exists("/dev/zero.lock");
  for (const Reader& reader : kReaders) {
    for (const char* name : {"fifo.csv", "zero.csv"}) {
      const auto r = shell_run::capture(
          "timeout 20 " + shellWord(ddhost()) + " " + withPath(reader.commandLine, dir.file(name)),
          {.merged = true, .directory = dir.path().string()});
      EXPECT_EQ(r.status, 2) << reader.what << " " << name << ": " << r.out;
      EXPECT_NE(r.out.find(dir.file(name) + " is no regular file"), std::string::npos) << r.out;
      EXPECT_TRUE(isOneErrorLine(r.out)) << r.out;
    }
  }
  const auto registry =
      run("DD_REGISTRY_FILE=" + dir.file("zero.csv") + " timeout 20 " + ddhost() + " devices");
  EXPECT_EQ(registry.status, 2) << registry.out;
  EXPECT_NE(registry.out.find("is no regular file"), std::string::npos) << registry.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("fifo.csv.lock")));
  if (!zeroLockBefore) {
    EXPECT_FALSE(std::filesystem::exists("/dev/zero.lock"));
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.csv")));
}

TEST(ReadingFiles, NoLockFileIsMadeBesideAFifo) {
  TempDir dir;
  const std::string fifo = dir.file("d.json");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& commandLine :
       {ddhost() + " --device-file " + fifo + " read read_phys_tag_desc",
        "DD_REGISTRY_FILE=" + fifo + " " + ddhost() + " register"}) {
    const auto r = run("timeout 20 " + commandLine);
    EXPECT_NE(r.status, 0) << commandLine << ": " << r.out;
    EXPECT_NE(r.status, 124) << commandLine;
    EXPECT_FALSE(std::filesystem::exists(fifo + ".lock")) << commandLine;
  }
}

TEST(ReadingFiles, AFileBeyondTheBoundIsRefusedNamingIt) {
  TempDir dir;
  const std::string path = dir.file("big.json");
  writeFile(path, "{\"format\": \"ddhost-project\", \"version\": 1}" +
                      std::string(host::kMaxFileBytes, ' '));
  EXPECT_THROW(host::readFileIfExists(path), host::UsageError);
  EXPECT_EQ(host::readFileIfExists(path, host::kMaxFileBytes + 64)->size(),
            std::filesystem::file_size(path));
  EXPECT_FALSE(host::readFileIfExists(dir.file("none.json")).has_value());
  const auto r = run(ddhost() + " --project " + path + " params --offline");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find(path + ": the file is larger than 4194304 bytes"), std::string::npos)
      << r.out;
}

// A registry file of blank lines: beyond 1 MiB refused by the host and the
// module alike (register changes nothing and reports the file as bad
// input); within it read in one pass.
TEST(ReadingFiles, ARegistryOfBlankLinesIsBoundedForHostAndModule) {
  TempDir dir;
  const std::string path = dir.file("big.reg");
  const std::string big = "REGEDIT4\n" + std::string(2 << 20, '\n');
  writeFile(path, big);
  const auto devices = run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " devices");
  EXPECT_EQ(devices.status, 2) << devices.out;
  EXPECT_TRUE(isOneErrorLine(devices.out)) << devices.out;
  EXPECT_NE(devices.out.find(path + ":"), std::string::npos) << devices.out;
  const auto reg = run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " register");
  EXPECT_EQ(reg.status, 2) << reg.out;
  EXPECT_EQ(readFile(path), big);

  writeFile(path, "REGEDIT4\n" + std::string((1 << 20) - 4096, '\n'));
  const auto within = run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " register");
  EXPECT_EQ(within.status, 0) << within.out;
  EXPECT_NE(readFile(path).find("DLLPATH"), std::string::npos);
  // A key that would take the file beyond the bound is not written.
  const std::string full = "REGEDIT4\n" + std::string((1 << 20) - 100, '\n');
  writeFile(path, full);
  EXPECT_NE(run("DD_REGISTRY_FILE=" + path + " " + ddhost() + " register").status, 0);
  EXPECT_EQ(readFile(path), full);
}

TEST(CsvRecords, CellsSpanLinesAndFaultsNameTheirLine) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::vector<std::string>> cells;  // per record; empty: refused
    size_t line;  // the last record's first line, or the fault's line
  };
  const Case cases[] = {
      {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, 2},
      {"CRLF", "a,b\r\nc,\"d\"\r\n", {{"a", "b"}, {"c", "d"}}, 2},
      {"line break in quotes", "h\n\"A\nB\",x\nnext\n", {{"h"}, {"A\nB", "x"}, {"next"}}, 4},
      {"CRLF in quotes kept", "\"A\r\nB\"", {{"A\r\nB"}}, 1},
      {"quotes and commas", "\"a \"\"q\"\", b\",\"\"", {{"a \"q\", b", ""}}, 1},
      {"byte order mark", "\xEF\xBB\xBFname,type", {{"name", "type"}}, 1},
      {"blank line", "a\n\nb", {{"a"}, {""}, {"b"}}, 3},
      {"not closed", "h\n\"A\nB\nC", {}, 2},
      {"after the closing quote", "h\n\"A\nB\"x,1\n", {}, 3},
      {"quote inside a cell", "h\nab\"c\n", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.cells.empty()) {
      try {
        host::csvRecords(c.text);
        ADD_FAILURE() << "taken";
      } catch (const host::CsvError& e) {
        EXPECT_EQ(e.line(), c.line) << e.what();
      }
      continue;
    }
    const std::vector<host::CsvRecord> records = host::csvRecords(c.text);
    ASSERT_EQ(records.size(), c.cells.size());
    for (size_t i = 0; i < records.size(); ++i) {
      std::vector<std::string> texts;
      for (const host::CsvCell& cell : records[i].cells) texts.push_back(cell.text);
      EXPECT_EQ(texts, c.cells[i]);
    }
    EXPECT_EQ(records.back().line, c.line);
  }
}

// A text with line breaks, quotes and commas survives export and import into
// a fresh project, byte for byte; a fault after it names the right line.
TEST(ParameterSets, ATextWithALineBreakRoundTripsThroughCsv) {
  TempDir dir;
  const std::string text = "A\nB \"q\", C\r\nD";
  const auto edit = shell_run::capture(ddhost() + " --project p.json edit --offline " +
                                           shellWord("phys_tag_desc=" + text) + " && " + ddhost() +
                                           " --project p.json export s.csv",
                                       {.merged = true, .directory = dir.path().string()});
  ASSERT_EQ(edit.status, 0) << edit.out;
  const auto import = shell_run::capture(
      ddhost() + " --project q.json import s.csv && " + ddhost() + " --project q.json export t.csv",
      {.merged = true, .directory = dir.path().string()});
  ASSERT_EQ(import.status, 0) << import.out;
  EXPECT_EQ(readFile(dir.file("s.csv")), readFile(dir.file("t.csv")));
  EXPECT_NE(readFile(dir.file("q.json")).find("A\\nB \\\"q\\\", C\\r\\nD"), std::string::npos);

  // The record after the three-line cell starts on line 5 of the file.
  writeFile(dir.file("bad.csv"),
            "name,type,value\nphys_tag_desc,string,\"A\nB\nC\"\ntrans1_blk_reserve,int,1e400\n");
  const auto bad = shell_run::capture(ddhost() + " --project r.json import bad.csv",
                                      {.merged = true, .directory = dir.path().string()});
  EXPECT_EQ(bad.status, 2) << bad.out;
  EXPECT_EQ(bad.out, "ddhost: bad.csv:5: '1e400' is beyond every number\n");
}

// Bad input is status 2 with the file's name, never the JSON library's text.
TEST(ReadingFiles, BadContentIsNamedInPlainWords) {
  TempDir dir;
  struct Case {
    const char* file;
    std::string content;
    std::string commandLine;
    std::string shown;
  };
  const std::string nulAndGarbage =
      std::string("{\"format\": \"ddhost-project\", \"version\": 1}\n") + '\0' + "garbage";
  const Case cases[] = {
      {"p.json", R"({"format":5,"version":1})", "--project p.json params --offline",
       "p.json: not a ddhost project file"},
      {"p.json", nulAndGarbage, "--project p.json params --offline",
       "p.json:2:1: no JSON: a NUL byte"},
      {"p.json", "{\"format\": \"ddhost-project\",\n \"version\": 1e400}",
       "--project p.json params --offline", "p.json:2:13: no JSON the host can read: number"},
      {"d.json", R"({"format":5,"version":1})", "--device-file d.json device",
       "the device file d.json: \"format\" is not \"ddhost-device\""},
      {"s.json", R"({"format":[],"version":1,"parameters":{}})", "--project p.json import s.json",
       "s.json: not a ddhost parameter set"},
      {"s.csv", "name,type,value\ntrans1_blk_reserve,int,1e400\n", "--project p.json import s.csv",
       "s.csv:2: '1e400' is beyond every number"},
      {"s.csv", "name,type,value\nphys_tag_desc,string,\"A\n", "--project p.json import s.csv",
       "s.csv:2: a quoted cell is not closed"},
  };
  for (const Case& c : cases) {
    writeFile(dir.file(c.file), c.content);
    std::filesystem::remove(dir.file("p.json.lock"));
    if (std::string(c.file) != "p.json") std::filesystem::remove(dir.file("p.json"));
    const auto r = shell_run::capture(ddhost() + " " + c.commandLine,
                                      {.merged = true, .directory = dir.path().string()});
    EXPECT_EQ(r.status, 2) << c.commandLine << ": " << r.out;
    EXPECT_TRUE(isOneErrorLine(r.out)) << r.out;
    EXPECT_NE(r.out.find("ddhost: " + c.shown), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("json.exception"), std::string::npos) << r.out;
    EXPECT_EQ(readFile(dir.file(c.file)), c.content);
  }
}

TEST(TerminalText, ControlCharactersAreShownEscaped) {
  using host::LineBreaks;
  const std::tuple<std::string, LineBreaks, std::string> cases[] = {
      {"TANK-07 äöü", LineBreaks::Escaped, "TANK-07 äöü"},
      {"A\x1B[2J\nB\tC\rD\x7F", LineBreaks::Escaped, "A\\x1B[2J\\nB\\tC\\rD\\x7F"},
      {"line\n\tnext\x07\n", LineBreaks::Kept, "line\n\tnext\\x07\n"},
      {"osc \xC2\x9D and \xC2\xA0nbsp", LineBreaks::Kept, "osc \\u009D and \xC2\xA0nbsp"},
  };
  for (const auto& [text, lineBreaks, shown] : cases) {
    EXPECT_EQ(host::escapedControls(text, lineBreaks), shown);
    std::string inPlace = text;
    host::escapeControls(inPlace, lineBreaks);
    EXPECT_EQ(inPlace, shown);
  }
}

// Plain text is passed over many bytes at a time: a control character is
// found at every position of a word and of the short end, and a C1 control
// whose two bytes straddle two words as well.
TEST(TerminalText, ControlCharactersAreFoundAtEveryPosition) {
  using host::LineBreaks;
  const std::tuple<std::string, LineBreaks, std::string> sequences[] = {
      {"\x1B", LineBreaks::Kept, "\\x1B"},
      {"\x7F", LineBreaks::Kept, "\\x7F"},
      {"\r", LineBreaks::Kept, "\\r"},
      {"\n", LineBreaks::Escaped, "\\n"},
      {"\n", LineBreaks::Kept, "\n"},
      {"\xC2\x9D", LineBreaks::Kept, "\\u009D"},
      {"\xC2\xB0", LineBreaks::Kept, "\xC2\xB0"},
  };
  const std::string plain = "Level switch NVX, tag TANK-07";
  for (const auto& [sequence, lineBreaks, shown] : sequences) {
    for (size_t at = 0; at <= plain.size(); ++at) {
      const std::string text = plain.substr(0, at) + sequence + plain.substr(at);
      const std::string expected = plain.substr(0, at) + shown + plain.substr(at);
      EXPECT_EQ(host::escapedControls(text, lineBreaks), expected) << "at " << at;
      EXPECT_EQ(host::escapedControls(text + sequence, lineBreaks), expected + shown)
          << "at " << at;
    }
  }
}

// What a project holds reaches the terminal escaped, in values and in the
// one error line alike.
TEST(TerminalText, FilesAndArgumentsNeverSendEscapesRaw) {
  TempDir dir;
  const std::string project = dir.file("p.json");
  const auto edit = run(ddhost() + " --project " + project + " edit --offline " +
                        shellWord("phys_tag_desc=A\x1B]0;owned\x07\nB"));
  ASSERT_EQ(edit.status, 0) << edit.out;
  EXPECT_EQ(edit.out.find('\x1B'), std::string::npos) << edit.out;
  for (const char* command : {"params --offline", "compare"}) {
    const auto r = run(ddhost() + " --project " + project + " " + command);
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos) << command;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << command;
    EXPECT_NE(r.out.find("\"A\\x1B]0;owned\\x07\\nB\""), std::string::npos) << command << r.out;
  }
  const auto unknown = run(ddhost() + " show " + shellWord("x\x1B[2J\ny"));
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "ddhost: unknown item 'x\\x1B[2J\\ny'\n");
}

TEST(Output, AWriteThatFailsIsStatusOneWithOneLine) {
  TempDir dir;
  struct Case {
    std::string commandLine;
    std::string shown;
  };
  const Case cases[] = {
      {"{ " + ddhost() + " dump; echo \"status $?\" >&2; } | head -c1 >/dev/null",
       "cannot write the output: Broken pipe"},
      {"{ " + ddhost() + " --version; echo \"status $?\" >&2; } >/dev/full",
       "cannot write the output: No space left on device"},
      {"{ " + ddhost() + " help; echo \"status $?\" >&2; } >/dev/full",
       "cannot write the output: No space left on device"},
      {"{ " + ddhost() + " --project " + dir.file("p.json") +
           " upload; echo \"status $?\" >&2; } >/dev/full",
       "cannot write the output: No space left on device (the project " + dir.file("p.json") +
           " was saved)"},
  };
  for (const Case& c : cases) {
    const auto r = run(c.commandLine);
    EXPECT_EQ(r.out, "ddhost: " + c.shown + "\nstatus 1\n") << c.commandLine;
  }
  // The upload's data set is there, as the message says.
  EXPECT_NE(readFile(dir.file("p.json")).find("phys_tag_desc"), std::string::npos);
}

// Temporaries beside a file: one whose writer is gone and that is old goes
// with the next save; a young one, one still locked by its writer, a link
// and another file's stay.
TEST(WritingFiles, StaleTemporariesOfAGoneWriterAreRemoved) {
  TempDir dir;
  const std::string project = dir.file("p.json");
  const auto age = [](const std::string& path) {
    const timeval old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
    ASSERT_EQ(lutimes(path.c_str(), old), 0);
  };
  const std::string stale = dir.file(".p.json.Ab12Cd");
  const std::string young = dir.file(".p.json.Ef34Gh");
  const std::string locked = dir.file(".p.json.Ij56Kl");
  const std::string link = dir.file(".p.json.Mn78Op");
  const std::string other = dir.file(".q.json.Qr90St");
  for (const std::string& path : {stale, young, locked, other}) writeFile(path, "{\"half");
  std::filesystem::create_symlink(dir.file("victim"), link);
  writeFile(dir.file("victim"), "keep");
  for (const std::string& path : {stale, locked, other, link}) age(path);
  const int held = open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  const auto r = run(ddhost() + " --project " + project + " edit --offline phys_tag_desc=T");
  close(held);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(std::filesystem::exists(stale));
  for (const std::string& path : {young, locked, other}) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(dir.file("victim")), "keep");
}

}  // namespace
