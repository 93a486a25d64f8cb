// The plant view's routes of `ddhost --plant DB serve` over a SQLite plant:
// what they answer, what they refuse, and that every answer reads the plant
// anew.
#include <gtest/gtest.h>

#include <map>

#include "host/core/device_contact.h"
#include "host/core/plant/plant_store.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/web_server_fixture.h"

namespace {

using host::plant::PlantStore;
using web_test::json;
using web_test::Reply;

class PlantViewTest : public web_test::ServerFixture {
 protected:
  void SetUp() override {
    where = folder.file("plant.db");
    auto store = PlantStore::open(where, "alice");
    const std::vector<std::pair<std::string, std::string>> dataSet = {
        {"phys_tag_desc", R"({"string":""})"}, {"phys_dev_add", R"({"int":5})"}};
    store->addDevice({"LS-201", "2", 7, "1.3"}, dataSet, "plant add");
    store->addDevice({"LS-101", "1", 5, "1.3"}, dataSet, "plant add");
    store->addDevice({"LS/102", "1", 4, "1.3"}, {}, "plant add");
    host::plant::DataSetWrite inSync;
    inSync.state = host::kStateInSync;
    store->writeDataSet("LS-201", inSync, "plant upload");
    // Five edits of one parameter: seven history rows for LS-101.
    for (int i = 1; i <= 5; ++i) {
      std::string value;
      long long version = 0;
      store->readDataSet("LS-101", [&](const host::plant::StoredParameter& p) {
        if (p.name == "phys_tag_desc") value = p.value, version = p.rowVersion;
      });
      store->writeDataSet(
          "LS-101",
          {{"phys_tag_desc", value, version, R"({"string":"TANK-)" + std::to_string(i) + R"("})",
            std::nullopt, std::nullopt}},
          "edit", host::kStateEditedOffline);
    }
    plant = host::web::PlantSource{where, "alice"};
    devicePage = [this](const std::string& tag) {
      started.push_back(tag);
      return 4242;
    };
    ServerFixture::SetUp();
  }

  std::vector<std::string> tags(const json& devices) {
    std::vector<std::string> found;
    for (const json& device : devices) found.push_back(device["tag"]);
    return found;
  }

  identity_test::TempDir folder;
  std::string where;
  std::vector<std::string> started;  // the device pages asked for
};

TEST_F(PlantViewTest, DevicesFilteredBySegmentAndState) {
  const struct {
    const char* query;
    std::vector<std::string> tags;
  } cases[] = {
      {"", {"LS/102", "LS-101", "LS-201"}},
      {"?segment=1", {"LS/102", "LS-101"}},
      {"?segment=9", {}},
      {"?state=in%20sync", {"LS-201"}},
      {"?segment=1&state=edited%20offline", {"LS/102", "LS-101"}},
      {"?segment=2&state=edited%20offline", {}},
      {"?segment=&state=", {"LS/102", "LS-101", "LS-201"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const Reply r = get(std::string("/api/plant/devices") + c.query);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(tags(r.body["devices"]), c.tags);
    EXPECT_EQ(r.body["segments"], json({"1", "2"}));
  }
  // The keys of `plant list --json`.
  const json device = get("/api/plant/devices?segment=2").body["devices"][0];
  EXPECT_EQ(device, json({{"tag", "LS-201"},
                          {"segment", "2"},
                          {"address", 7},
                          {"moduleVersion", "1.3"},
                          {"state", "in sync"},
                          {"lastUpload", nullptr},
                          {"lastDownload", nullptr}}));
}

TEST_F(PlantViewTest, HistoryNewestFirstInPagesThatMissNoRow) {
  const Reply first = get("/api/plant/history/LS-101?limit=3");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body["device"]["tag"], "LS-101");
  ASSERT_EQ(first.body["rows"].size(), 3u);
  EXPECT_TRUE(first.body["more"]);
  const json& newest = first.body["rows"][0];
  EXPECT_EQ(newest["parameter"], "phys_tag_desc");
  EXPECT_EQ(newest["old"], json({{"string", "TANK-4"}}));
  EXPECT_EQ(newest["new"], json({{"string", "TANK-5"}}));
  EXPECT_EQ(newest["user"], "alice");
  EXPECT_EQ(newest["source"], "edit");

  // Paged on by the oldest id shown: every row once, ids falling.
  std::vector<long long> ids;
  std::string before;
  for (int page = 0; page < 10; ++page) {
    const Reply r = get("/api/plant/history/LS-101?limit=3" + before);
    ASSERT_EQ(r.status, 200);
    for (const json& row : r.body["rows"]) ids.push_back(row["id"]);
    if (!r.body["more"]) break;
    before = "&before=" + std::to_string(ids.back());
  }
  EXPECT_EQ(ids.size(), 7u);  // two added parameters, five edits
  EXPECT_TRUE(std::is_sorted(ids.rbegin(), ids.rend()));
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());

  // Without a limit: up to 200 rows. A tag with a slash is a tag.
  EXPECT_EQ(get("/api/plant/history/LS-101").body["rows"].size(), 7u);
  EXPECT_EQ(get("/api/plant/history/LS%2F102").body["rows"].size(), 0u);
  EXPECT_EQ(get("/api/plant/history/LS%2F102").status, 200);
}

// A history row as the device page would show it, in the request's
// language: enumerator texts and units beside the stored values, a value a
// person could not enter marked, the device's answer in words.
TEST_F(PlantViewTest, HistoryShowsValuesAndAnswersInTheRequestsLanguage) {
  {
    auto store = PlantStore::open(where, "bob");
    store->writeDataSet(
        "LS-201",
        {{"phys_target_mode", std::nullopt, 0, R"({"int":8})", "write_phys_target_mode", "ok"},
         {"trans1_time_delay_cover", std::nullopt, 0, R"({"double":2.5})", std::nullopt,
          std::nullopt},
         {"var_locking_local", std::nullopt, 0, R"({"int":2457})", std::nullopt, std::nullopt},
         {"__TSR__phys_software_rev", std::nullopt, 0, R"({"string":"V1.3"})", std::nullopt,
          std::nullopt},
         {"phys_updown_features_supported", std::nullopt, 0, R"({"string":""})", std::nullopt,
          std::nullopt}},
        "edit", host::kStateEditedOffline);
    long long version = 0;
    store->readDataSet("LS-201", [&](const host::plant::StoredParameter& p) {
      if (p.name == "phys_target_mode") version = p.rowVersion;
    });
    // A device that reports a mode the enumeration lacks: kept, marked.
    store->writeDataSet(
        "LS-201",
        {{"phys_target_mode", R"({"int":8})", version, R"({"int":3})", std::nullopt, std::nullopt}},
        "upload", host::kStateInSync);
  }
  const Reply r = get("/api/plant/history/LS-201?limit=6&lang=de");
  ASSERT_EQ(r.status, 200) << r.body;
  std::map<std::string, json> newest;  // by parameter, the newest row
  for (const json& row : r.body["rows"]) newest.emplace(row["parameter"], row);

  const json& reported = newest["phys_target_mode"];
  EXPECT_EQ(reported["label"], "Zielmodus");
  EXPECT_EQ(reported["old"], json({{"int", 8}}));  // the raw values stay
  EXPECT_EQ(reported["shownOld"], "AUTO");
  EXPECT_FALSE(reported.contains("oldNotAllowed"));
  EXPECT_EQ(reported["shownNew"], "3");
  EXPECT_EQ(reported["newNotAllowed"], "not in the enumeration");

  const json& real = newest["trans1_time_delay_cover"];
  EXPECT_TRUE(real["old"].is_null());
  EXPECT_FALSE(real.contains("shownOld"));
  EXPECT_EQ(real["shownNew"], "2.5 s");

  // Variables the module gives no label: by what they hold, in German,
  // never a made-up English name.
  EXPECT_EQ(newest["var_locking_local"]["label"],
            "Schreibverriegelung (zuletzt angenommener Code)");
  EXPECT_EQ(newest["__TSR__phys_software_rev"]["label"], "Software-Revision");
  EXPECT_EQ(newest["phys_updown_features_supported"]["label"],
            "Unterstützte Upload-/Download-Funktionen");

  // The device write: by what it wrote, the answer in words.
  json written;
  for (const json& row : r.body["rows"])
    if (row["command"].is_string()) written = row;
  ASSERT_EQ(written["command"], "write_phys_target_mode") << r.body;
  EXPECT_EQ(written["answer"], "ok");
  EXPECT_EQ(written["shownAnswer"], "angenommen");
  EXPECT_EQ(written["shownCommand"], "Schreiben von Zielmodus");
}

TEST_F(PlantViewTest, RemovedDeviceKeepsItsHistory) {
  PlantStore::open(where, "bob")->removeDevice("LS-201", "plant remove");
  const Reply r = get("/api/plant/history/LS-201");
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(r.body["device"].is_null());
  EXPECT_EQ(r.body["rows"][0]["source"], "plant remove");
  EXPECT_EQ(r.body["rows"][0]["user"], "bob");
}

TEST_F(PlantViewTest, EveryAnswerReadsThePlantAnew) {
  EXPECT_EQ(get("/api/plant/devices").body["devices"].size(), 3u);
  PlantStore::open(where, "bob")->addDevice({"LS-301", "3", 9, "1.3"}, {}, "plant add");
  const Reply r = get("/api/plant/devices");
  EXPECT_EQ(r.body["devices"].size(), 4u);
  EXPECT_EQ(r.body["segments"], json({"1", "2", "3"}));
  EXPECT_EQ(get("/api/plant/history/LS-301").status, 200);
}

TEST_F(PlantViewTest, BadRequestsAreRefusedWithAJsonError) {
  const struct {
    const char* path;
    int status;
  } cases[] = {
      {"/api/plant/devices?state=broken", 400},
      {"/api/plant/devices?segment=123456789012345678901234567890123", 400},
      {"/api/plant/history/LS-101?limit=0", 400},
      {"/api/plant/history/LS-101?limit=1001", 400},
      {"/api/plant/history/LS-101?limit=99999999999999999999", 400},
      {"/api/plant/history/LS-101?limit=3x", 400},
      {"/api/plant/history/LS-101?before=-4", 400},
      {"/api/plant/history/LS-101?before=%2B4", 400},
      {"/api/plant/history/%01LS", 400},
      {"/api/plant/history/%20LS-101", 400},
      {"/api/plant/history/123456789012345678901234567890123", 400},
      {"/api/plant/history/LS-999", 404},
      // A plant server has no device page behind the device's routes.
      {"/api/identity", 404},
      {"/api/values?names=phys_tag_desc", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Reply r = get(c.path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.body.is_object() && r.body["error"].is_string()) << r.body;
  }
}

// A device's Page link: its own server is started and the browser sent on
// to it with the same token; nothing is started for a request refused.
TEST_F(PlantViewTest, APageLinkSendsTheBrowserOnToTheDevicesOwnServer) {
  const auto sent = client->Get("/api/plant/page/LS%2F102?token=test-token-0123456789");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 303);
  EXPECT_EQ(sent->get_header_value("Location"),
            "http://127.0.0.1:4242/?token=test-token-0123456789");
  // The plant view's language goes on to the device's page.
  const auto german = client->Get("/api/plant/page/LS-101?token=test-token-0123456789&lang=de");
  ASSERT_TRUE(german);
  EXPECT_EQ(german->get_header_value("Location"),
            "http://127.0.0.1:4242/?token=test-token-0123456789&lang=de");
  const struct {
    const char* path;
    int status;
  } refused[] = {
      {"/api/plant/page/LS-101", 403},
      {"/api/plant/page/LS-101?token=wrong", 403},
      {"/api/plant/page/LS-999?token=test-token-0123456789", 404},
      {"/api/plant/page/%01LS?token=test-token-0123456789", 400},
      {"/api/plant/page/LS/102?token=test-token-0123456789&lang=xx", 400},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(reply(client->Get(c.path)).status, c.status);
  }
  EXPECT_EQ(started, (std::vector<std::string>{"LS/102", "LS-101"}));
}

TEST_F(PlantViewTest, TokenGuardsThePlantRoutes) {
  for (const char* path : {"/api/plant/devices", "/api/plant/history/LS-101"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(reply(client->Get(path)).status, 403);
    EXPECT_EQ(reply(client->Get(path, {{"X-DDHost-Token", "wrong"}})).status, 403);
    EXPECT_EQ(reply(client->Get(std::string(path) + "?token=test-token-0123456789")).status, 200);
  }
  // The page itself needs no token, and is the plant view.
  const auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("plant.js"), std::string::npos);
}

}  // namespace
