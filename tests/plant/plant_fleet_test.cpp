// The simulated field under a plant: the bus folder, plant scan, the fleet
// operations over several segments, compare --against; end to end through
// ddhost on a SQLite plant (the store's engines are tested on their own).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {
namespace {

using nlohmann::json;

// Every command runs in the temporary folder, so the relative paths plant.db and bus name files
// inside it.
class PlantFleetTest : public ::testing::Test {
 protected:
  shell_run::Result ddhost(const std::string& arguments) {
    return shell_run::ddhost(arguments, {.directory = folder_.path().string()});
  }
  // On the plant and its bus.
  shell_run::Result plant(const std::string& arguments) {
    // Every plant command here uses plant.db with the bus folder. Tests that need `--bus` missing
    // call `ddhost` directly.
    return ddhost("--plant plant.db --bus bus " + arguments);
  }
  // An `ASSERT` failure inside this void helper returns only from `add`; the test goes on, with
  // the failure recorded.
  void add(const std::string& tag, const std::string& segment, int address,
           const std::string& from = "") {
    const shell_run::Result added =
        plant("plant add " + tag + " --segment " + segment + " --address " +
              std::to_string(address) + (from.empty() ? "" : " --from " + from));
    ASSERT_EQ(added.status, 0) << added.err;
  }
  // A device's file sits at bus/SEGMENT/ADDRESS.json; segment "1", address 5 gives bus/1/5.json.
  std::string busFile(const std::string& segment, int address) {
    return folder_.file("bus/" + segment + "/" + std::to_string(address) + ".json");
  }
  // A device in the field whose tag differs from any data set's.
  void putFieldDevice(const std::string& segment, int address, const std::string& tagDesc) {
    std::filesystem::create_directories(folder_.file("bus/" + segment));
    // Editing with `--device-file` writes `phys_tag_desc` into the device file at that bus
    // position.
    const shell_run::Result edited =
        ddhost("--device-file " + busFile(segment, address) + " edit phys_tag_desc=" + tagDesc);
    ASSERT_EQ(edited.status, 0) << edited.err;
  }
  // This returns the whole show output as JSON text, so callers search it for a substring.
  std::string storedTag(const std::string& tag) {
    const json rows = json::parse(plant("--json --tag " + tag + " show phys_tag_desc").out);
    return rows.dump();
  }

  identity_test::TempDir folder_;
};

TEST_F(PlantFleetTest, ScanListsWhatAnswersAndWhatThePlantLacks) {
  add("LS-1", "1", 5);
  // Segment 2 gets no bus folder at all.
  add("LS-2", "2", 3);  // nothing at its address yet
  putFieldDevice("1", 5, "TANK-1");
  putFieldDevice("1", 9, "STRAY");
  // The file "{}" is valid JSON but holds no device; scan lists address 12 as not answering, with
  // an error naming the file.
  identity_test::writeFile(busFile("1", 12), "{}\n");  // no device file

  const shell_run::Result scan = plant("--json plant scan");
  ASSERT_EQ(scan.status, 0) << scan.err;
  const json rows = json::parse(scan.out);
  // Four rows come back, ordered by segment and address: 5, 9 and 12 on segment 1, then LS-2 on
  // segment 2, which is in the plant but has no file.
  ASSERT_EQ(rows.size(), 4u) << rows.dump(1);
  EXPECT_EQ(rows[0]["address"], 5);
  EXPECT_EQ(rows[0]["answers"], true);
  EXPECT_EQ(rows[0]["tag"], "LS-1");
  EXPECT_EQ(rows[0]["deviceId"], "Nivaro");
  EXPECT_EQ(rows[0]["tagDesc"], "TANK-1");
  EXPECT_EQ(rows[1]["address"], 9);
  EXPECT_EQ(rows[1]["answers"], true);
  // A null tag marks a device that answers at an address no plant device holds.
  EXPECT_TRUE(rows[1]["tag"].is_null());
  EXPECT_EQ(rows[2]["address"], 12);
  EXPECT_EQ(rows[2]["answers"], false);
  EXPECT_NE(rows[2]["error"].get<std::string>().find("12.json"), std::string::npos);
  EXPECT_EQ(rows[3]["segment"], "2");
  EXPECT_EQ(rows[3]["answers"], false);
  EXPECT_EQ(rows[3]["tag"], "LS-2");

  const shell_run::Result one = plant("plant scan --segment 1");
  ASSERT_EQ(one.status, 0) << one.err;
  // The expected line fixes the table's column widths and the "not in the plant" mark for address
  // 9.
  EXPECT_NE(
      one.out.find("\n1        9        17     Nivaro            V1.3      not in the plant\n"),
      std::string::npos)
      << one.out;
  // On segment 1 only, addresses 5 and 9 answer, and 9 is missing from the plant; LS-2 is left
  // out.
  EXPECT_NE(one.out.find("\n2 devices answer, 1 not in the plant\n"), std::string::npos) << one.out;
  // `ddhost` is called directly so that `--bus` is absent.
  EXPECT_EQ(ddhost("--plant plant.db plant scan").err, "ddhost: plant scan needs --bus DIR\n");
}

TEST_F(PlantFleetTest, UploadOverSegmentsDoesTheOthersWhenOneFails) {
  add("LS-A1", "a", 1);
  add("LS-A2", "a", 2);
  add("LS-B1", "b", 1);
  add("LS-C1", "c", 4);
  putFieldDevice("a", 1, "FIELD-A1");
  putFieldDevice("b", 1, "FIELD-B1");
  std::filesystem::create_directories(folder_.file("bus/c"));
  // "not json" makes LS-C1's device unreadable while the other three stay usable.
  identity_test::writeFile(busFile("c", 4), "not json\n");

  const shell_run::Result upload = plant("--user eve --json plant upload --all");
  // One failed device makes the exit status 1, yet the other three still finish: done 3, failed 1.
  EXPECT_EQ(upload.status, 1) << upload.err;
  const json result = json::parse(upload.out);
  EXPECT_EQ(result["done"], 3);
  EXPECT_EQ(result["failed"], 1);
  for (const json& device : result["devices"]) {
    // `ok` must be false for LS-C1 and true for every other device.
    EXPECT_EQ(device["ok"], device["tag"] != "LS-C1") << device.dump();
  }
  // Each device's values are in its data set, on record as the upload's.
  EXPECT_NE(storedTag("LS-A1").find("FIELD-A1"), std::string::npos);
  EXPECT_NE(storedTag("LS-B1").find("FIELD-B1"), std::string::npos);
  const json history = json::parse(plant("--json plant history LS-B1").out);
  // `back()` is the latest row, which must be the upload signed by eve.
  EXPECT_EQ(history.back()["source"], "upload");
  EXPECT_EQ(history.back()["user"], "eve");
  // A device never used before gets factory data at its address.
  EXPECT_TRUE(std::filesystem::exists(busFile("a", 2)));
  // Not a terminal: one plain line per device on stderr, the failure named.
  EXPECT_NE(upload.err.find("segment c  1/1  LS-C1  failed: "), std::string::npos) << upload.err;
  // Each progress line gives the segment, the device's place within that segment's count, and its
  // tag.
  EXPECT_NE(upload.err.find("segment a  2/2  LS-A2  "), std::string::npos) << upload.err;

  // Without `--json`, the summary goes to stdout and names each failure with its segment and
  // address.
  const shell_run::Result human = plant("plant upload LS-C1 LS-B1");
  EXPECT_EQ(human.status, 1);
  EXPECT_EQ(
      human.out.rfind("upload: 1 of 2 devices done, 1 failed:\n  LS-C1  segment c, address 4: ", 0),
      0u)
      << human.out;

  // Argument errors give status 2 with one stderr line.
  const struct {
    std::string arguments;
    std::string error;
  } refused[] = {
      {"plant upload", "ddhost: plant upload takes TAG... or --all\n"},
      {"plant upload LS-A1 --all", "ddhost: plant upload takes TAG... or --all\n"},
      {"plant download LS-X", "ddhost: no device 'LS-X' in the plant\n"},
  };
  for (const auto& c : refused) {
    const shell_run::Result run = plant(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.err, c.error) << c.arguments;
  }
  // This goes through `ddhost` so that no `--bus` is given.
  EXPECT_EQ(ddhost("--plant plant.db plant download --all").err,
            "ddhost: plant download needs --bus DIR\n");
}

TEST_F(PlantFleetTest, DownloadThenCompareFindsTheFleetInSync) {
  add("LS-A1", "a", 1);
  add("LS-B1", "b", 1);
  // The offline edit marks `phys_tag_desc` in LS-B1's data set, so the download has a value to
  // write.
  ASSERT_EQ(plant("--tag LS-B1 edit --offline phys_tag_desc=TANK-B").status, 0);
  const shell_run::Result download = plant("plant download --all");
  ASSERT_EQ(download.status, 0) << download.out << download.err;
  const shell_run::Result compare = plant("--json plant compare --all");
  // Status 0 from compare means no device differs from its data set.
  EXPECT_EQ(compare.status, 0) << compare.out << compare.err;
  // The field holds the data set's value now.
  EXPECT_NE(
      ddhost("--device-file " + busFile("b", 1) + " read read_phys_tag_desc").out.find("TANK-B"),
      std::string::npos);
}

TEST_F(PlantFleetTest, CompareAgainstAStandardSetTablesTheDifferences) {
  // std.json gets `phys_tag_desc`=STD and is exported as the parameter set set.json.
  ASSERT_EQ(ddhost("--project std.json edit --offline phys_tag_desc=STD").status, 0);
  ASSERT_EQ(ddhost("--project std.json export set.json").status, 0);
  // LS-1 takes std.json's values; LS-2 keeps the default empty tag, which becomes the one
  // difference.
  add("LS-1", "1", 1, "std.json");
  add("LS-2", "1", 2);

  const shell_run::Result compare =
      ddhost("--plant plant.db --json plant compare --against set.json");
  // Status 1 means at least one device differs from the standard set.
  EXPECT_EQ(compare.status, 1) << compare.err;
  const json result = json::parse(compare.out);
  EXPECT_EQ(result["differ"], 1);
  ASSERT_EQ(result["devices"].size(), 2u);
  // Devices come in plant order. LS-1 matches; LS-2 differs only in `phys_tag_desc`, as the next
  // checks show.
  EXPECT_TRUE(result["devices"][0]["differing"].empty()) << result.dump(1);
  const json differing = result["devices"][1]["differing"];
  ASSERT_EQ(differing.size(), 1u) << differing.dump();
  EXPECT_EQ(differing[0]["parameter"], "phys_tag_desc");
  EXPECT_EQ(differing[0]["standard"], json({{"string", "STD"}}));
  EXPECT_EQ(differing[0]["value"], json({{"string", ""}}));

  // Comparing LS-1 alone finds nothing that differs, so the status is 0.
  const shell_run::Result one = ddhost("--plant plant.db plant compare LS-1 --against set.json");
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("\n0 of 1 devices differ from set.json"), std::string::npos) << one.out;

  // A parameter set naming the unknown parameter "nope" is used to test refusal.
  identity_test::writeFile(
      folder_.file("bad.json"),
      R"({"format": "ddhost-parameters", "version": 1, "parameters": {"nope": 1}})");
  const shell_run::Result bad = ddhost("--plant plant.db plant compare --against bad.json");
  // An unusable standard set is bad input: status 2, with the message beginning with the file
  // name.
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("ddhost: bad.json", 0), 0u) << bad.err;
}

}  // namespace
}  // namespace plant_test
