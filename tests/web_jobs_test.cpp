// The job a page starts on ddhost serve: its result meant for the pages
// that started or answered it, a dialog nobody answers ended after the
// timeout, a method that writes without a dialog of its own confirmed
// first, and what a page needs to tell parameters apart and to find where
// a lock opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/web_server_fixture.h"

namespace web_test {
namespace {

class WebJobs : public ServerFixture {
 protected:
  Reply asPage(const std::string& page, const std::string& method, const std::string& path,
               const json& body = json::object()) {
    httplib::Headers h = headers();
    h.emplace("X-DDHost-Page", page);
    if (method == "GET") return reply(client->Get(path.c_str(), h));
    return reply(client->Post(path.c_str(), h, body.dump(), "application/json"));
  }
  std::string deviceValue(const std::string& name) {
    return get("/api/values?names=" + name + "&online=1").body["values"][0]["device"]["text"];
  }
};

TEST_F(WebJobs, AResultIsMeantForThePageThatStartedItUntilItIsDismissed) {
  ASSERT_EQ(asPage("page-a", "POST", "/api/methods/method_phys_factory_reset_params").status, 202);
  json job = waitForJob([](const json& j) { return j["status"] == "dialog"; });
  EXPECT_EQ(job["label"], "Factory Reset");
  EXPECT_GT(job["dialog"]["timeoutSeconds"].get<int>(), 0);
  // Another page attaches and answers: the result is meant for it too.
  ASSERT_EQ(asPage("page-b", "POST", "/api/job/answer", {{"answer", 0}}).status, 200);
  job = waitForJob([](const json& j) { return j["status"] == "done"; });
  const uint64_t id = job["id"];

  EXPECT_TRUE(asPage("page-a", "GET", "/api/job").body["job"]["mine"]);
  EXPECT_TRUE(asPage("page-b", "GET", "/api/job").body["job"]["mine"]);
  EXPECT_FALSE(asPage("page-c", "GET", "/api/job").body["job"]["mine"]);
  EXPECT_FALSE(get("/api/job").body["job"]["mine"]) << "a client without a page id";

  ASSERT_EQ(asPage("page-a", "POST", "/api/job/dismiss", {{"job", id}}).status, 200);
  EXPECT_FALSE(asPage("page-a", "GET", "/api/job").body["job"]["mine"]);
  EXPECT_TRUE(asPage("page-b", "GET", "/api/job").body["job"]["mine"]);
  // The result itself stays readable for API clients.
  EXPECT_EQ(asPage("page-a", "GET", "/api/job").body["job"]["result"]["result"], 0);

  EXPECT_EQ(asPage("page-a", "POST", "/api/job/dismiss", {{"job", id + 1}}).status, 404);
  EXPECT_EQ(asPage("", "POST", "/api/job/dismiss", {{"job", id}}).status, 400);
  EXPECT_EQ(asPage("page a/../", "GET", "/api/job").status, 400);
  EXPECT_EQ(asPage(std::string(65, 'a'), "GET", "/api/job").status, 400);
}

TEST_F(WebJobs, ADialogNobodyAnswersEndsTheJobAfterTheTimeout) {
  host->setDialogTimeout(std::chrono::milliseconds(150));
  ASSERT_EQ(post("/api/methods/method_phys_factory_reset_params").status, 202);
  const json job = waitForJob([](const json& j) { return j["status"] == "done"; });
  EXPECT_TRUE(job["result"]["aborted"]) << job;
  EXPECT_TRUE(job["result"]["timedOut"]) << job;
  EXPECT_EQ(deviceValue("phys_factory_reset"), "0") << "nothing was written";
  // The session is free again.
  EXPECT_EQ(get("/api/menus/DTM_reset").status, 200);
}

TEST_F(WebJobs, AMethodThatWritesWithoutADialogIsConfirmedFirst) {
  // Declined: nothing reaches the device, the data set is as it was.
  const std::string before = get("/api/values?names=phys_factory_reset").body["values"][0]["text"];
  ASSERT_EQ(post("/api/methods/method_phys_factory_reset_address?lang=de").status, 202);
  json job = waitForJob([](const json& j) { return j["status"] == "dialog"; });
  EXPECT_EQ(job["dialog"]["kind"], "confirm");
  EXPECT_EQ(job["dialog"]["text"], "Rücksetzen der Adresse auf '126'");
  ASSERT_EQ(post("/api/job/abort").status, 200);
  job = waitForJob([](const json& j) { return j["status"] == "done"; });
  EXPECT_TRUE(job["result"]["aborted"]) << job;
  EXPECT_EQ(deviceValue("phys_factory_reset"), "0");
  EXPECT_EQ(get("/api/values?names=phys_factory_reset").body["values"][0]["text"], before);

  // Confirmed: written once, no second question.
  ASSERT_EQ(post("/api/methods/method_phys_factory_reset_address").status, 202);
  waitForJob([](const json& j) { return j["status"] == "dialog"; });
  ASSERT_EQ(post("/api/job/answer", {{"answer", 0}}).status, 200);
  job = waitForJob([](const json& j) { return j["status"] == "done"; });
  EXPECT_EQ(job["result"]["result"], 0) << job;
  EXPECT_EQ(deviceValue("phys_factory_reset"), "9607");
}

TEST_F(WebJobs, ParametersSayWhereTheyAreValidAndWhatLocksThem) {
  const Reply r =
      get("/api/values?names=trans1_frequency_switch_low_ld,trans1_frequency_switch_low_hd,"
          "trans1_time_delay_cover&lang=de");
  ASSERT_EQ(r.status, 200);
  const json& light = r.body["values"][0];
  const json& heavy = r.body["values"][1];
  ASSERT_EQ(light["label"], heavy["label"]);
  ASSERT_EQ(light["validWhen"].size(), 1u) << light;
  ASSERT_EQ(heavy["validWhen"].size(), 1u) << heavy;
  EXPECT_EQ(light["validWhen"][0]["name"], "trans1_density_switch");
  EXPECT_NE(light["validWhen"][0]["values"], heavy["validWhen"][0]["values"]);
  EXPECT_FALSE(r.body["values"][2].contains("validWhen")) << "valid whatever the values";
  // The heavy-density point is valid at the factory density and kept
  // read-only by the write locking; the light one is invalid.
  EXPECT_TRUE(heavy["valid"]);
  const auto& decided = heavy["dependsOn"];
  EXPECT_NE(std::find(decided.begin(), decided.end(), "phys_write_locking"), decided.end())
      << heavy;
  EXPECT_EQ(light["dependsOn"], json::array({"trans1_density_switch"}));
}

}  // namespace
}  // namespace web_test
