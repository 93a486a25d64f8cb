// A plant device's own page (`ddhost --plant DB --tag TAG serve`): the page's
// routes over the device's data set in the plant. Each request reads it
// anew; what the page changes lands in the data set and its history, signed
// with the user and the page's source; a parameter another engineer changed
// since the page read it is refused, not overwritten.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "host/core/plant/plant_data_set.h"
#include "host/core/plant/plant_device_data_set.h"
#include "host/core/simulated_bus.h"
#include "host/core/trace.h"
#include "host/web/web_host.h"
#include "host/web/web_server.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/host_session.h"
#include "tests/support/identity_temp_dir.h"

namespace plant_test {
namespace {

using host::plant::Engine;
using host::plant::PlantDeviceDataSet;
using host::plant::PlantStore;
using nlohmann::json;

constexpr char kToken[] = "test-token-0123456789";

class PlantDevicePageTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    where_ = GetParam() == Engine::Sqlite ? folder_.file("plant.db")
                                          : PostgresServer::shared().freshDatabaseUrl();
    {
      commission_test::OpenSession defaults;
      PlantStore::open(where_, "setup")
          ->addDevice({"LS-101", "1", 5, "1.3"}, host::plant::dataSetOf(defaults.session.values()),
                      "plant add");
    }
    session_ = std::make_unique<host::Session>(DD_MODULE_PATH, trace_);
    session_->open();
    auto dataSet =
        std::make_unique<PlantDeviceDataSet>(PlantStore::open(where_, "alice"), "LS-101");
    const host::HostSettings settings = dataSet->load(*session_);
    const std::string bus = folder_.path().string();
    host_ = std::make_unique<host::web::WebHost>(
        *session_, settings, std::move(dataSet),
        host::web::WebHost::Files{"", host::busDeviceFile(bus, "1", 5, true),
                                  host::busSegmentLock(bus, "1")});
    host::web::ServerOptions options;
    options.token = kToken;
    server_ = std::make_unique<host::web::WebServer>(*host_, *session_, options);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->start());
    client_->set_read_timeout(30, 0);
  }
  void TearDown() override {
    host_->shutdown();
    server_->stop();
  }

  json call(const httplib::Result& result, int& status) {
    status = result ? result->status : -1;
    return result ? json::parse(result->body, nullptr, false) : json();
  }
  json get(const std::string& path, int& status) {
    return call(client_->Get(path.c_str(), {{"X-DDHost-Token", kToken}}), status);
  }
  json put(const std::string& path, const json& body, int& status) {
    return call(
        client_->Put(path.c_str(), {{"X-DDHost-Token", kToken}}, body.dump(), "application/json"),
        status);
  }

  // Another engineer's offline edit of the same device (`ddhost edit` does
  // the same): loaded, changed, saved against the versions it read.
  void editElsewhere(const std::string& name, const std::string& text) {
    commission_test::OpenSession bob;
    PlantDeviceDataSet dataSet(PlantStore::open(where_, "bob"), "LS-101");
    host::HostSettings settings = dataSet.load(bob.session);
    bob.session.setFromText(name, text);
    dataSet.save(bob.session.values(), settings, "edit");
  }

  std::string stored(const std::string& name) {
    std::string value;
    PlantStore::open(where_, "check")->readDataSet("LS-101", [&](const auto& parameter) {
      if (parameter.name == name) value = parameter.value;
    });
    return value;
  }

  // The device's history after `plant add`: "user source parameter old -> new [command answer]".
  std::vector<std::string> changes() {
    std::vector<std::string> rows;
    PlantStore::open(where_, "check")->history("LS-101", std::nullopt, [&](const auto& row) {
      if (row.source == "plant add") return;
      rows.push_back(
          row.user + " " + row.source + " " + row.parameter.value_or("-") + " " +
          row.oldValue.value_or("-") + " -> " + row.newValue.value_or("-") +
          (row.command ? " [" + *row.command + " " + row.answer.value_or("") + "]" : ""));
    });
    return rows;
  }

  identity_test::TempDir folder_;
  std::string where_;
  host::Trace trace_;
  std::unique_ptr<host::Session> session_;
  std::unique_ptr<host::web::WebHost> host_;
  std::unique_ptr<host::web::WebServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

TEST_P(PlantDevicePageTest, EditsThroughThePageLandInThePlantAndItsHistory) {
  int status = 0;
  put("/api/values/phys_tag_desc", {{"value", "TANK-07"}}, status);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(stored("phys_tag_desc"), R"({"string":"TANK-07"})");
  const json online =
      put("/api/values/trans1_time_delay_cover", {{"value", "5"}, {"target", "device"}}, status);
  ASSERT_EQ(status, 200) << online.dump();
  EXPECT_EQ(stored("trans1_time_delay_cover"), R"({"double":5.0})");

  const std::vector<std::string> rows = changes();
  ASSERT_EQ(rows.size(), 2u) << ::testing::PrintToString(rows);
  EXPECT_EQ(rows[0], R"(alice serve edit phys_tag_desc {"string":""} -> {"string":"TANK-07"})");
  // The device write is on record with its command and the device's answer.
  EXPECT_EQ(
      rows[1].rfind(
          R"(alice serve edit trans1_time_delay_cover {"double":0.5} -> {"double":5.0} [)", 0),
      0u)
      << rows[1];
  EXPECT_NE(rows[1].find(" ok]"), std::string::npos) << rows[1];
  // The device at its place on the bus has it.
  EXPECT_TRUE(std::filesystem::exists(folder_.file("1/5.json")));
}

TEST_P(PlantDevicePageTest, AChangeElsewhereBetweenLoadAndEditIsRefusedNotOverwritten) {
  int status = 0;
  get("/api/values?names=phys_tag_desc,trans1_time_delay_cover", status);  // the page loads
  ASSERT_EQ(status, 200);
  editElsewhere("phys_tag_desc", "BOB-1");

  const json refused = put("/api/values/phys_tag_desc", {{"value", "ALICE-1"}}, status);
  EXPECT_EQ(status, 409) << refused.dump();
  ASSERT_EQ(refused["conflicts"].size(), 1u) << refused.dump();
  EXPECT_EQ(refused["conflicts"][0]["name"], "phys_tag_desc");
  EXPECT_EQ(refused["conflicts"][0]["onDisk"], json({{"string", "BOB-1"}}));
  EXPECT_EQ(stored("phys_tag_desc"), R"({"string":"BOB-1"})");
  // The page shows what is stored now, and another parameter is not held up.
  const json shown = get("/api/values?names=phys_tag_desc", status);
  EXPECT_NE(shown.dump().find("BOB-1"), std::string::npos) << shown.dump();
  put("/api/values/trans1_time_delay_cover", {{"value", "2"}}, status);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(stored("phys_tag_desc"), R"({"string":"BOB-1"})");
  for (const std::string& row : changes()) EXPECT_EQ(row.find("ALICE"), std::string::npos) << row;
}

// An upload from the page reads the device into the data set and leaves the
// device's state and last upload in the plant, as `ddhost upload` does.
TEST_P(PlantDevicePageTest, AnUploadFromThePageLeavesTheDeviceStateInThePlant) {
  int status = 0;
  client_->Post("/api/transfers/upload", {{"X-DDHost-Token", kToken}}, "{}", "application/json");
  json job = json::object();
  uint64_t since = 0;
  for (int i = 0; i < 100 && job.value("status", "") != "done"; ++i) {
    const json state = get("/api/job?wait=200&since=" + std::to_string(since), status);
    job = state["job"];
    since = state["version"].get<uint64_t>();
  }
  ASSERT_EQ(job["status"], "done") << job.dump();
  ASSERT_EQ(job["result"]["ok"], true) << job.dump();
  const auto device = PlantStore::open(where_, "check")->device("LS-101");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->state, host::kStateInSync);
  EXPECT_TRUE(device->lastUpload.has_value());
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantDevicePageTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace plant_test
