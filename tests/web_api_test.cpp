// ddhost serve's API against a server on an ephemeral port: the safety
// checks every request passes, identity and menus from the module, values
// through the value checker, methods with their dialogs, transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/shell_run.h"
#include "tests/support/web_server_fixture.h"

namespace web_test {
namespace {

using WebApi = ServerFixture;

// Table-driven: each case gives a path, request headers and the status the server must answer
// with.
TEST_F(WebApi, RefusesRequestsWithoutTheTokenOrFromOtherSites) {
  struct Case {
    const char* what;
    std::string path;
    httplib::Headers headers;
    int status;
  };
  // The wrong-token case differs from this one only in its last character, so a check that
  // compared only a prefix of the token would let it through.
  const std::string token = "test-token-0123456789";
  // The two "only begins with" cases append a "0" to the port, so port 8080 becomes 80800; a check
  // that tests only the start of Host or Origin would accept them.
  const Case cases[] = {
      {"no token", "/api/identity", {}, 403},
      {"wrong token", "/api/identity", {{"X-DDHost-Token", "test-token-0123456780"}}, 403},
      {"token in the query", "/api/identity?token=" + token, {}, 200},
      {"token header", "/api/identity", {{"X-DDHost-Token", token}}, 200},
      {"module picture without token", "/module/103", {}, 200},
      {"module file outside the set", "/module/..%2f..%2fetc%2fpasswd", {}, 404},
      {"foreign host",
       "/api/identity",
       {{"X-DDHost-Token", token}, {"Host", "evil.example:80"}},
       403},
      {"foreign origin",
       "/api/identity",
       {{"X-DDHost-Token", token}, {"Origin", "http://evil.example"}},
       403},
      {"host that only begins with this server's",
       "/api/identity",
       {{"X-DDHost-Token", token}, {"Host", "127.0.0.1:" + std::to_string(port) + "0"}},
       403},
      {"origin that only begins with this server's",
       "/api/identity",
       {{"X-DDHost-Token", token}, {"Origin", "http://127.0.0.1:" + std::to_string(port) + "0"}},
       403},
      {"own origin",
       "/api/identity",
       {{"X-DDHost-Token", token}, {"Origin", "http://127.0.0.1:" + std::to_string(port)}},
       200},
      {"page without token", "/", {}, 200},
      {"script", "/app.js", {}, 200},
      {"chart library", "/lib/uPlot.iife.min.js", {}, 200},
      {"library folder holds only the libraries", "/lib/app.js", {}, 404},
      {"traversal below the library folder", "/lib/../lib/uPlot.min.css", {}, 404},
      {"traversal", "/../../etc/passwd", {}, 404},
      {"encoded traversal", "/%2e%2e/%2e%2e/etc/passwd", {}, 404},
      {"unknown file", "/secret.txt", {}, 404},
  };
  for (const Case& c : cases) {
    // A false result means the request itself failed, with no status to compare.
    const auto result = client->Get(c.path.c_str(), c.headers);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what;
    // Refusals by the safety checks must carry a JSON body with an "error" member; 404 bodies are
    // not checked.
    if (c.status == 403) {
      EXPECT_TRUE(json::parse(result->body).contains("error")) << c.what;
    }
  }
}

TEST_F(WebApi, RefusesOversizedBodies) {
  // 200 KiB is 204800 bytes before the JSON wrapping; the 413 expected here means the server's
  // body limit lies below that size.
  const std::string big(200 * 1024, 'x');
  const auto result = client->Put("/api/values/phys_tag_desc", headers(),
                                  json{{"value", big}}.dump(), "application/json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 413);
}

TEST_F(WebApi, IdentityNamesTheDeviceItsEntryMenusAndFiles) {
  // get() sends the token headers and returns the status with the body parsed as JSON.
  const Reply r = get("/api/identity");
  ASSERT_EQ(r.status, 200);
  EXPECT_EQ(r.body["deviceName"], "Nivaro M/S / NVX 5x/7x / PA / V1.3");
  EXPECT_EQ(r.body["entryMenus"]["offline"], "DTM_Offline_menu");
  EXPECT_EQ(r.body["entryMenus"]["online"], "DTM_Online_menu");
  EXPECT_EQ(r.body["entryMenus"]["reset"], "DTM_reset");
  EXPECT_EQ(r.body["entryMenus"]["writeLocking"], "DTM_write_locking");
  // The entry menus that show the device as it is now, by their kind.
  EXPECT_EQ(r.body["onlineEntryMenus"], json::array({"observe", "simulation", "trend"}));
  EXPECT_EQ(r.body["device"]["softwareRevision"], "V1.3");
  const auto picture = client->Get("/module/103", headers());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  // A Windows bitmap begins with the bytes "BM", so this checks that the picture's bytes arrive
  // unchanged.
  EXPECT_EQ(picture->body.substr(0, 2), "BM");
  const auto help = client->Get("/module/help", headers());
  ASSERT_TRUE(help);
  EXPECT_NE(help->body.find("<html"), std::string::npos);
}

TEST_F(WebApi, MenusCarryLabelsInTheChosenLanguageWithoutAcceleratorMarks) {
  // The lang query picks the German label of the second item (index 1).
  const Reply de = get("/api/menus/DTM_Offline_menu?lang=de");
  ASSERT_EQ(de.status, 200);
  EXPECT_EQ(de.body["presentation"], "tabs");
  EXPECT_EQ(de.body["items"][1]["label"], "Diskreter Eingang");
  EXPECT_EQ(de.body["items"][1]["presentation"], "tab");

  // Without lang and before the language is set further down, labels come in English; the
  // accelerator key is reported apart from the label.
  const Reply list = get("/api/menus/upload_variables");
  EXPECT_EQ(list.body["label"], "Download Menu");
  EXPECT_EQ(list.body["accessKey"], "D");
  EXPECT_EQ(get("/api/menus/DTM_Trend_menu").body["label"], "Trend menu");
  // A name that exists but is a variable, not a menu, is a 404 just like an unknown name.
  EXPECT_EQ(get("/api/menus/nothing_of_this_name").status, 404);
  EXPECT_EQ(get("/api/menus/phys_tag_desc").status, 404);
  // An unknown language code is refused with 400.
  EXPECT_EQ(get("/api/menus/DTM_Offline_menu?lang=xx").status, 400);

  // Help texts for the page's tooltips, in the chosen language: the
  // menu's own and its methods'.
  const Reply reset = get("/api/menus/OnlineDialog_reset?lang=de");
  ASSERT_EQ(reset.status, 200);
  EXPECT_EQ(reset.body["help"], "Bewirkt ein Rücksetzen der Feldgeräte-Elektronik.");
  const Reply locking = get("/api/menus/Page_write_locking");
  const auto& items = locking.body["items"];
  // Found by name, so the item order of the menu does not matter.
  const auto transfer = std::find_if(items.begin(), items.end(),
                                     [](const auto& item) { return item["name"] == "method_set"; });
  ASSERT_NE(transfer, items.end());
  EXPECT_EQ((*transfer)["help"], "Transfer: Transfers the inputs to the field device");

  // Methods a person starts apart from those the edit and transfer cycles run.
  const Reply methods = get("/api/methods");
  std::map<std::string, bool> action;
  // Maps each listed method name to its action flag; at() below throws if a method is missing from
  // the list.
  for (const auto& method : methods.body["methods"]) action[method["name"]] = method["action"];
  for (const char* name :
       {"method_phys_factory_reset_params", "method_set", "GetNumericSoftwareRevision"})
    EXPECT_FALSE(action.at(name)) << name;
  for (const char* name :
       {"pre_edit_CommParam", "post_edit_CommErrorSetting", "pre_read_download_variables",
        "post_write_upload_variables", "method_phys_write_locking_check"})
    EXPECT_TRUE(action.at(name)) << name;

  // The language for requests that name none.
  EXPECT_EQ(put("/api/language", {{"language", "xx"}}).status, 400);
  // Asserted because the next two checks rely on it: from here on, requests without lang get
  // German labels.
  ASSERT_EQ(put("/api/language", {{"language", "de"}}).status, 200);
  EXPECT_EQ(get("/api/language").body["language"], "de");
  EXPECT_EQ(get("/api/menus/DTM_Offline_menu").body["items"][1]["label"], "Diskreter Eingang");
}

TEST_F(WebApi, OfflineEditsGoThroughTheEditCycleAndAreMarkedChanged) {
  // The value is sent as text and comes back typed, here as {"double": 2.5}.
  Reply r = put("/api/values/trans1_time_delay_cover", {{"value", "2.5"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body["value"], json({{"double", 2.5}}));
  EXPECT_TRUE(r.body["changedOffline"]);
  EXPECT_TRUE(r.body["edit"]["device"].empty()) << "offline sends nothing to the device";
  EXPECT_EQ(r.body["edit"]["dataSet"][0]["name"], "trans1_time_delay_cover");

  // online=1 adds the device's side; without it no "device" member appears, as checked a few lines
  // below.
  const Reply online =
      get("/api/values?names=trans1_time_delay_cover,trans1_density_switch&online=1");
  ASSERT_EQ(online.status, 200);
  EXPECT_EQ(online.body["values"][0]["text"], "2.5");
  EXPECT_EQ(online.body["values"][0]["unit"], "s");
  // The first value was edited offline and differs from the device; the second was left alone.
  EXPECT_TRUE(online.body["values"][0]["differsFromDevice"]);
  EXPECT_FALSE(online.body["values"][1]["differsFromDevice"]);
  EXPECT_FALSE(
      get("/api/values?names=trans1_time_delay_cover").body["values"][0].contains("device"));

  // Refusals carry the cycle's one line: the checker, the handling with the
  // module's condition, the validity.
  struct Refused {
    const char* name;
    const char* value;
    const char* says;
  };
  // Each case names the variable, the value tried and a phrase the error must contain.
  for (const Refused& c : {Refused{"trans1_time_delay_cover", "500", "is outside"},
                           Refused{"trans1_density_switch", "7", "is none of"},
                           Refused{"trans1_frequency_switch_low_ld", "700", "invalid while"},
                           Refused{"phys_software_rev", "X", "read-only"}}) {
    r = put(std::string("/api/values/") + c.name, {{"value", c.value}});
    EXPECT_EQ(r.status, 400) << c.name;
    EXPECT_NE(r.body["error"].get<std::string>().find(c.says), std::string::npos) << r.body;
  }
  // A value the device reported that no person could enter is kept and
  // marked with the reason; an edit of it still needs an allowed value.
  session->values().set("trans1_density_switch", CDDCommonVariant(2));
  const Reply kept = get("/api/values?names=trans1_density_switch,trans1_time_delay_cover");
  EXPECT_EQ(kept.body["values"][0]["not_allowed"], "not in the enumeration") << kept.body;
  EXPECT_FALSE(kept.body["values"][1].contains("not_allowed"));
  // The same value entered through the API is still refused.
  EXPECT_EQ(put("/api/values/trans1_density_switch", {{"value", "2"}}).status, 400);
  EXPECT_EQ(put("/api/values/no_such_variable", {{"value", "1"}}).status, 404);
  // A body with no "value" member is a 400.
  EXPECT_EQ(put("/api/values/trans1_density_switch", {{"target", "offline"}}).status, 400);
  const auto broken =
      client->Put("/api/values/trans1_density_switch", headers(), "{not json", "application/json");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 400);
}

TEST_F(WebApi, OnlineEditsWriteReadBackAndClearTheOfflineMark) {
  // Setting an offline value first leaves an offline mark for the device write to clear.
  ASSERT_EQ(put("/api/values/phys_tag_desc", {{"value", "OLD"}}).status, 200);
  const Reply r = put("/api/values/phys_tag_desc", {{"value", "TANK-07"}, {"target", "device"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_FALSE(r.body["changedOffline"]);
  EXPECT_EQ(r.body["device"]["text"], "TANK-07");
  EXPECT_FALSE(r.body["differsFromDevice"]);
  const json& sent = r.body["edit"]["device"];
  // At least two device exchanges, a write and its read back; the write must report no error.
  ASSERT_GE(sent.size(), 2u) << "a write and its read back";
  EXPECT_TRUE(sent[0]["error"].is_null()) << sent;
}

TEST_F(WebApi, TheHostsBusAddressAndCommunicationMenu) {
  const Reply menu = get("/api/menus/__TSR__CommunicationMenu");
  ASSERT_EQ(menu.status, 200);
  EXPECT_EQ(menu.body["items"][0]["name"], "__TSR__BusAddress");
  // Starts at 126; 127 is refused and 12 is accepted, and identity then reports 12.
  EXPECT_EQ(get("/api/values?names=__TSR__BusAddress").body["values"][0]["text"], "126");
  EXPECT_EQ(put("/api/values/__TSR__BusAddress", {{"value", "127"}}).status, 400);
  const Reply r = put("/api/values/__TSR__BusAddress", {{"value", "12"}});
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(get("/api/identity").body["device"]["busAddress"], 12);
}

TEST_F(WebApi, MethodDialogsAreAnsweredFromThePageAndHoldTheSession) {
  // 202: the method runs as a job; waitForJob polls until its predicate holds for the job's state.
  ASSERT_EQ(post("/api/methods/method_phys_factory_reset_params").status, 202);
  json job = waitForJob([](const json& j) { return j["status"] == "dialog"; });
  EXPECT_EQ(job["dialog"]["kind"], "acknowledge");
  EXPECT_EQ(job["dialog"]["text"], "Factory Reset");

  // While the dialog waits, nothing else may touch the session.
  EXPECT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "2"}}).status, 409);
  EXPECT_EQ(get("/api/menus/DTM_reset").status, 409);
  EXPECT_EQ(post("/api/methods/method_set").status, 409);

  // Answer 0 acknowledges the dialog so the method can go on.
  ASSERT_EQ(post("/api/job/answer", {{"answer", 0}}).status, 200);
  job = waitForJob([](const json& j) { return j["status"] == "done"; });
  EXPECT_EQ(job["result"]["result"], 0);
  EXPECT_EQ(
      get("/api/values?names=phys_factory_reset&online=1").body["values"][0]["device"]["text"],
      "1");
}

TEST_F(WebApi, AbortFromADialogEndsTheMethodWithoutItsCommands) {
  ASSERT_EQ(post("/api/methods/method_phys_factory_reset_warm").status, 202);
  waitForJob([](const json& j) { return j["status"] == "dialog"; });
  ASSERT_EQ(post("/api/job/abort").status, 200);
  const json job = waitForJob([](const json& j) { return j["status"] == "done"; });
  // An abort ends the method with result -2 and the aborted flag set.
  EXPECT_EQ(job["result"]["result"], -2);
  EXPECT_TRUE(job["result"]["aborted"]);
  // The device text is "0", so none of the method's commands was sent.
  EXPECT_EQ(
      get("/api/values?names=phys_factory_reset&online=1").body["values"][0]["device"]["text"],
      "0");
  // With no job left running, another abort is a 400.
  EXPECT_EQ(post("/api/job/abort").status, 400);
  EXPECT_EQ(post("/api/methods/phys_tag_desc").status, 404);
}

TEST_F(WebApi, EditVariableDialogTakesOnlyValuesOfTheVariable) {
  ASSERT_EQ(post("/api/methods/method_phys_factory_reset_device_specific").status, 202);
  json job = waitForJob([](const json& j) { return j["status"] == "dialog"; });
  EXPECT_EQ(job["dialog"]["kind"], "edit");
  EXPECT_EQ(job["dialog"]["variable"], "phys_factory_reset");
  // "abc" is not a value the variable accepts: the method stays in its dialog with a non-empty
  // error instead of ending.
  ASSERT_EQ(post("/api/job/answer", {{"value", "abc"}}).status, 200);
  job = waitForJob([](const json& j) {
    return j["status"] == "dialog" && !j["dialog"]["error"].get<std::string>().empty();
  });
  ASSERT_EQ(post("/api/job/answer", {{"value", "3158"}}).status, 200);
  job = waitForJob([](const json& j) { return j["status"] == "done"; });
  EXPECT_EQ(job["result"]["result"], 0);
  EXPECT_EQ(
      get("/api/values?names=phys_factory_reset&online=1").body["values"][0]["device"]["text"],
      "3158");
}

TEST_F(WebApi, DownloadThenCompareFindsNoDifference) {
  // Collects the names of the compare rows marked as differing.
  const auto differing = [](const json& job) {
    std::vector<std::string> names;
    for (const json& row : job["result"]["parameters"])
      if (row["differs"].get<bool>()) names.push_back(row["name"]);
    return names;
  };
  ASSERT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "3"}}).status, 200);
  ASSERT_EQ(post("/api/transfers/compare").status, 202);
  json job = waitForJob([](const json& j) { return j["status"] == "done"; });
  // Only the parameter just edited offline differs before the download.
  EXPECT_EQ(differing(job), std::vector<std::string>{"trans1_time_delay_cover"}) << job;

  ASSERT_EQ(post("/api/transfers/download").status, 202);
  // Checking the kind as well keeps the earlier compare job's "done" from matching here.
  job = waitForJob([](const json& j) { return j["status"] == "done" && j["kind"] == "download"; });
  EXPECT_TRUE(job["result"]["ok"]) << job;
  EXPECT_EQ(job["progress"]["done"], job["progress"]["total"]);
  // A successful download clears the offline mark.
  EXPECT_FALSE(get("/api/items/trans1_time_delay_cover").body["changedOffline"]);

  ASSERT_EQ(post("/api/transfers/compare").status, 202);
  job = waitForJob([](const json& j) { return j["status"] == "done" && j["kind"] == "compare"; });
  EXPECT_TRUE(differing(job).empty()) << job;
  EXPECT_EQ(job["result"]["differ"], 0);
  // An unknown transfer kind is a 404.
  EXPECT_EQ(post("/api/transfers/sideways").status, 404);
}

// A server on a project file and a device file.
class WebFiles : public ServerFixture {
 protected:
  void SetUp() override {
    // File names carry the test name so tests never share files; the old project is removed so the
    // server starts without one.
    const std::string base = ::testing::TempDir() + "web_files_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    project = base + "_project.json";
    deviceFile = base + "_device.json";
    std::remove(project.c_str());
    // The device reports two diagnosis bits.
    std::ofstream(deviceFile) << R"({"format": "ddhost-device", "version": 1, "level": "free",
        "records": [{"slot": 0, "index": 29, "hex": "00010080"}]})";
    // Runs after the files are prepared, so the server starts on them.
    ServerFixture::SetUp();
  }
  void TearDown() override {
    // The server goes first: its shutdown saves the project, and the files must not be removed
    // before then.
    ServerFixture::TearDown();
    std::remove(project.c_str());
    std::remove(deviceFile.c_str());
  }
};

TEST_F(WebFiles, DiagnosisListsTheDevicesSetBitsWithTheirTexts) {
  const Reply r = get("/api/diagnosis");
  ASSERT_EQ(r.status, 200);
  const json& bits = r.body["phys_diagnosis"]["setBits"];
  ASSERT_EQ(bits.size(), 2u) << r.body;
  // Bits are listed in this order, each with its text.
  EXPECT_EQ(bits[0]["text"], "Zero point error (limit position).");
  EXPECT_EQ(bits[1]["text"], "More information available.");
  EXPECT_TRUE(r.body["trans1_DI_value"].contains("device"));
}

TEST_F(WebFiles, ShutdownSavesTheProjectAndTheDeviceKeepsWhatWasWritten) {
  ASSERT_EQ(put("/api/values/phys_tag_desc", {{"value", "TANK-07"}, {"target", "device"}}).status,
            200);
  ASSERT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "5"}}).status, 200);
  // Shutting down saves the offline edit to the project file that the command line reads next.
  host->shutdown();
  // The command line on the same files: exactly the offline edit differs.
  const shell_run::Result compare =
      shell_run::run(shell_run::ddhost() + " --json --project " + project + " --device-file " +
                     deviceFile + " compare 2>/dev/null");
  // compare exits with 1 when at least one parameter differs.
  EXPECT_EQ(compare.status, 1) << compare.out;
  std::vector<std::string> differing;
  // The --json output is a list of rows, each with a name and a differs flag.
  for (const json& row : json::parse(compare.out))
    if (row["differs"].get<bool>()) differing.push_back(row["name"]);
  EXPECT_EQ(differing, std::vector<std::string>{"trans1_time_delay_cover"});
}

}  // namespace
}  // namespace web_test
