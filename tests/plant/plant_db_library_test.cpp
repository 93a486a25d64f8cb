// The plant database's engines (SQLite, libpq) live in ddhost_plant_db.so,
// loaded by the plant commands alone: ddhost does not link them, and a plant
// command whose library is missing or broken says so in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {
namespace {

namespace fs = std::filesystem;

TEST(PlantDbLibraryTest, DdhostDoesNotLinkTheDatabaseEngines) {
  const shell_run::Result dynamic =
      shell_run::capture("readelf -d " + shell_run::shellWord(DD_HOST_PATH));
  ASSERT_EQ(dynamic.status, 0) << dynamic.err;
  ASSERT_NE(dynamic.out.find("(NEEDED)"), std::string::npos) << dynamic.out;
  for (const char* engine : {"libsqlite3", "libpq"}) {
    EXPECT_EQ(dynamic.out.find(engine), std::string::npos) << engine << " in\n" << dynamic.out;
  }
}

// ddhost copied to a folder, with the plant database library missing, not a
// library at all, or a library without the entry.
TEST(PlantDbLibraryTest, PlantCommandWithoutAWorkingLibraryFailsInOneLine) {
  struct Case {
    std::string library;  // copied as ddhost_plant_db.so; "" for none, "-" for text
    std::string error;    // after "ddhost: " and before the newline
  };
  const std::string module = DD_MODULE_PATH;
  const Case cases[] = {
      {"", "cannot load the plant database library {}: it is no regular file"},
      {"-", "cannot load the plant database library {}: it is no ELF file"},
      {module, "the plant database library {} has no entry ddhostOpenSqlEngine"},
  };
  for (const Case& c : cases) {
    const identity_test::TempDir temp;
    const fs::path folder = fs::canonical(temp.path());
    // ddhost with the libraries beside it (the module, the object
    // library), all but the plant database's.
    const fs::path build = fs::path(DD_HOST_PATH).parent_path();
    fs::copy_file(DD_HOST_PATH, folder / "ddhost");
    for (const fs::directory_entry& entry : fs::directory_iterator(build)) {
      const fs::path name = entry.path().filename();
      if (entry.is_regular_file() && name.extension() == ".so" && name != "ddhost_plant_db.so") {
        fs::create_symlink(entry.path(), folder / name);
      }
    }
    const std::string library = (folder / "ddhost_plant_db.so").string();
    if (c.library == "-") identity_test::writeFile(library, "no library\n");
    if (!c.library.empty() && c.library != "-") fs::copy_file(c.library, library);

    const shell_run::Result run =
        shell_run::capture("./ddhost --plant plant.db plant list", {.directory = folder.string()});
    std::string expected = c.error;
    expected.replace(expected.find("{}"), 2, library);
    EXPECT_EQ(run.status, 1) << c.error;
    EXPECT_EQ(run.err, "ddhost: " + expected + "\n");
    EXPECT_FALSE(fs::exists(folder / "plant.db")) << c.error;
    // The other commands do not need the library.
    EXPECT_EQ(shell_run::capture("./ddhost info", {.directory = folder.string()}).status, 0);
  }
}

}  // namespace
}  // namespace plant_test
