// ddhost serve's transport under the load of many open pages and of
// connections that send nothing or too little: waiting pages and idle
// connections never keep a request out; malformed addresses are refused;
// the page opened with the token in its address is neither stored nor
// named to others.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/web_server_fixture.h"

namespace web_test {
namespace {

using WebTransport = ServerFixture;
// The token the raw requests send in X-DDHost-Token; the servers this file starts itself are given
// it as their token.
const std::string kToken = "test-token-0123456789";

// A bare TCP connection to the server, to send exactly what a test needs.
class RawConnection {
 public:
  // A failed connect is recorded in connected_ rather than thrown. The 10-second receive timeout
  // makes recv in answer() fail on a silent server, so answer() returns empty instead of blocking.
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  // Copying is deleted so that only one object ever closes the descriptor.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  ~RawConnection() { ::close(fd_); }

  bool connected() const { return connected_; }
  bool send(const std::string& text) {
    // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
    // SIGPIPE. The result is true only when one call sends the whole text.
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // One answer's head and body (by Content-Length); empty when the
  // connection closed or stayed silent.
  std::string answer() {
    // Bytes read past the previous answer wait in pending_ and start this one, so answers sent
    // back to back on one connection are split correctly.
    std::string text = std::move(pending_);
    pending_.clear();
    char buffer[4096];
    for (;;) {
      const size_t head = text.find("\r\n\r\n");
      if (head != std::string::npos) {
        const size_t length = text.find("Content-Length: ");
        // The offset 16 skips "Content-Length: ". A match found only after the head counts as
        // absent, giving a size of 0. For example, a head ending at 40 with Content-Length 10
        // needs 40 + 4 + 10 = 54 bytes.
        const size_t size = length < head ? std::stoul(text.substr(length + 16)) : 0;
        if (text.size() >= head + 4 + size) {
          const std::string one = text.substr(0, head + 4 + size);
          pending_ = text.substr(one.size());
          return one;
        }
      }
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      // 0 means the peer closed the connection; a negative value covers the receive timeout and
      // other errors.
      if (got <= 0) return {};
      text.append(buffer, static_cast<size_t>(got));
    }
  }

 private:
  int fd_;
  bool connected_ = false;
  std::string pending_;
};

// The Host header names the loopback address and this port, the token header is added, and the
// blank line ends the head.
std::string getRequest(int port, const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nX-DDHost-Token: " + kToken + "\r\n\r\n";
}

TEST_F(WebTransport, ParkedLongPollsHoldBackNoRequestAndAllHearOfTheChange) {
  // Taken before any page waits, so each poll can only be answered by a later change.
  const uint64_t since = get("/api/job").body["version"].get<uint64_t>();
  constexpr int kPages = 100;
  std::vector<Reply> polls(kPages);
  std::vector<std::thread> pages;
  for (int i = 0; i < kPages; ++i) {
    pages.emplace_back([&, i] {
      httplib::Client page("127.0.0.1", port);
      // The 40-second client timeout exceeds the 20000 ms wait, so the server, not the client,
      // ends each poll.
      page.set_read_timeout(40, 0);
      polls[i] = reply(
          page.Get(("/api/job?since=" + std::to_string(since) + "&wait=20000").c_str(), headers()));
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let them park

  // A page that reads values is answered while all the others wait.
  httplib::Client reader("127.0.0.1", port);
  reader.set_read_timeout(8, 0);
  const Reply values = reply(reader.Get("/api/values?names=trans1_time_delay_cover", headers()));
  EXPECT_EQ(values.status, 200) << "a value request waited behind the long polls";

  // An edit changes the state: every waiting page hears of it.
  EXPECT_EQ(put("/api/values/trans1_time_delay_cover", {{"value", "2.5"}}).status, 200);
  // Each thread ends only once its long poll has been answered.
  for (std::thread& page : pages) page.join();
  for (const Reply& poll : polls) {
    ASSERT_EQ(poll.status, 200);
    EXPECT_GT(poll.body["version"].get<uint64_t>(), since) << "answered without the change";
  }
}

TEST_F(WebTransport, IdleAndSlowConnectionsKeepNoRequestOut) {
  struct Case {
    const char* what;
    int idle;        // connected, nothing sent
    int slow;        // a request begun and never finished
    size_t maximum;  // connections the server holds; 0: its default
  };
  // The second case opens 50 connections against a limit of 16, and the request must still be
  // answered beyond that limit.
  for (const Case& c : {Case{"many idle and slow ones", 300, 30, 0},
                        Case{"more than the server holds", 40, 10, 16}}) {
    host::web::ServerOptions options;
    options.token = kToken;
    options.maxConnections = c.maximum;
    // Each case builds its own server so that its own maxConnections takes effect.
    host::web::WebServer server(*host, *session, options);
    const int serverPort = server.start();
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < c.idle + c.slow; ++i) {
      held.push_back(std::make_unique<RawConnection>(serverPort));
      ASSERT_TRUE(held.back()->connected()) << c.what;
      // The last c.slow connections send a head cut off inside the Host header and never send the
      // blank line, so the server waits for the rest.
      if (i >= c.idle) held.back()->send("GET /api/identity HTTP/1.1\r\nHost: 127.0");
    }
    RawConnection request(serverPort);
    ASSERT_TRUE(request.send(getRequest(serverPort, "/api/values?names=trans1_time_delay_cover")))
        << c.what;
    // The first 12 characters are the status line's version and code.
    EXPECT_EQ(request.answer().substr(0, 12), "HTTP/1.1 200") << c.what;
    server.stop();
  }
}

TEST_F(WebTransport, OneConnectionServesAPageThatPolls) {
  RawConnection page(port);
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(page.send(getRequest(port, "/api/job"))) << "request " << i;
    const std::string answer = page.answer();
    ASSERT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << "request " << i;
    // Without "Connection: close", the same socket must stay open for the next request.
    EXPECT_EQ(answer.find("Connection: close"), std::string::npos) << "request " << i;
  }
}

TEST_F(WebTransport, AddressesAndBodiesThatAreNoUtf8AreRefused) {
  struct Case {
    const char* what;
    std::string path;
    int status;
  };
  // Percent-decoded bytes must form valid UTF-8 to pass. "%c3%a4" is a valid two-byte sequence, so
  // it reaches the item lookup and gets 404.
  const Case cases[] = {
      {"invalid bytes in the path", "/api/items/%ff%fe", 400},
      {"overlong form of '/'", "/api/items/%c0%af", 400},
      {"surrogate", "/api/menus/%ed%a0%80", 400},
      {"cut short", "/api/items/abc%e2%82", 400},
      {"invalid bytes in the query", "/api/values?names=%ff", 400},
      {"invalid language", "/api/identity?lang=%fe", 400},
      {"well-formed, no such item", "/api/items/%c3%a4", 404},
  };
  for (const Case& c : cases) {
    const Reply r = get(c.path);
    EXPECT_EQ(r.status, c.status) << c.what;
    // Every refusal still answers with a JSON object that carries "error".
    EXPECT_TRUE(r.body.is_object() && r.body.contains("error")) << c.what;
  }
  // The raw 0xff byte inside the JSON string makes the body invalid UTF-8.
  const auto body = client->Put("/api/values/phys_tag_desc", headers(), "{\"value\": \"TANK\xff\"}",
                                "application/json");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->status, 400);
}

TEST_F(WebTransport, TheTokenPageIsNeitherStoredNorNamedToOthers) {
  // Without headers(), the token travels only in the query.
  const auto page = client->Get(("/?token=" + kToken).c_str());
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(page->get_header_value("Referrer-Policy"), "no-referrer");
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  const auto api = client->Get("/api/identity", headers());
  ASSERT_TRUE(api);
  // API answers must not be cached either.
  EXPECT_EQ(api->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(api->get_header_value("Referrer-Policy"), "no-referrer");
}

}  // namespace
}  // namespace web_test
