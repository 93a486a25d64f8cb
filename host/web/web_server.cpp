#include "host/web/web_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "host/core/action_methods.h"
#include "host/core/errors.h"
#include "host/core/host_items.h"
#include "host/core/item_view.h"
#include "host/core/json_output.h"
#include "host/core/module_info.h"
#include "host/core/text.h"
#include "host/web/embedded_assets.h"
#include "host/web/web_security.h"
#include "host/web/web_views.h"

namespace host::web {

using json = nlohmann::json;

namespace {

constexpr const char* kTokenHeader = "X-DDHost-Token";
// The id a page gives itself, so that a job's result reaches the page that
// started it, and only that page.
constexpr const char* kPageHeader = "X-DDHost-Page";

// The entry menus a page offers, by well-known code.
constexpr std::pair<const char*, const char*> kEntryMenus[] = {
    {"offline", "4"},    {"online", "2"}, {"diagnosis", "9"}, {"writeLocking", "10004"},
    {"reset", "10003"},  {"upload", "0"}, {"download", "1"},  {"observe", "6"},
    {"simulation", "8"}, {"trend", "14"},
};

void sendJson(httplib::Response& response, const json& body, int status = 200) {
  response.status = status;
  response.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendError(httplib::Response& response, int status, const std::string& message) {
  sendJson(response, {{"error", message}}, status);
}

// Runs a handler and maps the core's refusals to HTTP statuses.
template <class Handler>
httplib::Server::Handler guarded(Handler handler) {
  return [handler](const httplib::Request& request, httplib::Response& response) {
    try {
      handler(request, response);
    } catch (const UsageError& e) {
      sendError(response, 400, e.what());
    } catch (const json::exception& e) {
      sendError(response, 400,
                std::string("the request body is no JSON of the expected form: ") + e.what());
    } catch (const NotFound& e) {
      sendError(response, 404, e.what());
    } catch (const Busy& e) {
      sendError(response, 409, e.what());
    } catch (const DeviceFailed& e) {
      sendError(response, 502, e.what());
    } catch (const std::exception& e) {
      sendError(response, 500, e.what());
    }
  };
}

json body(const httplib::Request& request) {
  if (request.body.empty()) return json::object();
  json parsed = json::parse(request.body);
  if (!parsed.is_object()) throw UsageError("the request body must be a JSON object");
  return parsed;
}

// The asking page's id: up to 64 letters, digits, '-' and '_'; "" for none.
std::string pageOf(const httplib::Request& request) {
  const std::string page = request.get_header_value(kPageHeader);
  const bool fits = page.size() <= 64 && std::all_of(page.begin(), page.end(), [](char c) {
                      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                    });
  if (!fits) throw UsageError("X-DDHost-Page takes up to 64 letters, digits, '-' and '_'");
  return page;
}

bool onlineView(const httplib::Request& request) {
  return request.get_param_value("online") == "1";
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

WebServer::WebServer(WebHost& host, Session& session, ServerOptions options)
    : host_(host), session_(session), options_(std::move(options)) {
  if (options_.token.empty()) options_.token = randomToken();
  moduleInfo_ = moduleInfoJson(session_.module());
}

WebServer::~WebServer() {
  stop();
}

std::string WebServer::languageOf(const std::string& requested) const {
  if (requested.empty()) {
    std::lock_guard lock(languageMutex_);
    return options_.language;
  }
  if (!isSupportedLanguage(requested))
    throw UsageError("unknown language '" + requested + "'; use en, de, fr, it or es");
  return requested;
}

std::string WebServer::url() const {
  const bool v6 = options_.host.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + options_.host + "]" : options_.host;
  return "http://" + host + ":" + std::to_string(port_) + "/?token=" + options_.token;
}

json WebServer::identity(const std::string& language) {
  json entry = json::object();
  for (const auto& [key, code] : kEntryMenus) {
    const std::string name = moduleInfo_["wellKnownItemNames"].value(code, "");
    if (!name.empty()) entry[key] = name;
  }
  entry["communication"] = kCommunicationMenuName;  // the host's own
  json out = {
      {"deviceName", moduleInfo_["deviceName"]},          {"vendor", moduleInfo_["vendorName"]},
      {"description", moduleInfo_["description"]},        {"version", moduleInfo_["versionA"]},
      {"identNumber", moduleInfo_["identNumber"]},        {"entryMenus", entry},
      {"languages", {"en", "de", "fr", "it", "es"}},      {"language", language},
      {"connection", "connected to the simulated device"}};
  json pictures = json::object();
  const json& files = moduleInfo_["files"];
  if (!files["icon"].is_null()) pictures["icon"] = "/module/102";
  if (!files["logoBitmap"].is_null()) pictures["logo"] = "/module/103";
  if (!files["deviceBitmap"].is_null()) pictures["device"] = "/module/104";
  out["pictures"] = pictures;
  if (!files["helpFile"].is_null()) out["helpPage"] = "/module/help";
  // What the device itself says about who it is; left out while a job
  // holds the session, so the header still loads.
  try {
    out["device"] =
        host_.withSession([&](HostState& state) { return deviceFacts(state, language); });
  } catch (const Busy&) {
    out["busy"] = true;
  }
  return out;
}

void WebServer::routes() {
  httplib::Server& s = *server_;
  const auto lang = [this](const httplib::Request& r) {
    return languageOf(r.get_param_value("lang"));
  };

  s.Get("/api/identity", guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          sendJson(w, identity(lang(r)));
        }));

  s.Get(
      "/api/language", guarded([this](const httplib::Request&, httplib::Response& w) {
        sendJson(w, {{"language", languageOf("")}, {"languages", {"en", "de", "fr", "it", "es"}}});
      }));
  s.Put("/api/language", guarded([this](const httplib::Request& r, httplib::Response& w) {
          const std::string language = body(r).at("language").get<std::string>();
          if (language.empty()) throw UsageError("name a language: en, de, fr, it or es");
          const std::string chosen = languageOf(language);
          {
            std::lock_guard lock(languageMutex_);
            options_.language = chosen;
          }
          sendJson(w, {{"language", chosen}});
        }));

  s.Get(R"(/api/menus/([^/]+))",
        guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          const std::string language = lang(r);
          const std::string name = r.matches[1];
          sendJson(w, host_.withSession(
                          [&](HostState& state) { return menuNamed(state, name, language); }));
        }));

  s.Get(R"(/api/items/([^/]+))",
        guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          const std::string language = lang(r);
          const std::string name = r.matches[1];
          sendJson(w, host_.withSession([&](HostState& state) {
            if (name == kBusAddressName)
              return busAddressView(state.session, state.settings, language);
            const ItemEntry& entry = itemNamed(state.session, name);
            if (entry.kindCode == DDKIND_VARIABLE)
              return valuesView(state, {name}, onlineView(r), language)[0];
            if (entry.kindCode == DDKIND_MENU) return menuNamed(state, name, language);
            if (entry.kindCode == DDKIND_METHOD) return methodView(state.session, entry, language);
            std::unique_ptr<CDDObject> object = state.session.calculate(entry);
            return itemJson(*object, std::nullopt);
          }));
        }));

  s.Get("/api/values", guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          const std::string language = lang(r);
          std::vector<std::string> names;
          std::stringstream list(r.get_param_value("names"));
          for (std::string name; std::getline(list, name, ',');)
            if (!name.empty()) names.push_back(name);
          sendJson(w, host_.withSession([&](HostState& state) {
            return json{{"values", valuesView(state, names, onlineView(r), language)}};
          }));
        }));

  s.Put(R"(/api/values/([^/]+))",
        guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          const json request = body(r);
          const json& value = request.at("value");
          const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
          const std::string target = request.value("target", "offline");
          if (target != "offline" && target != "device")
            throw UsageError("target must be \"offline\" or \"device\"");
          sendJson(w, host_.editValue(r.matches[1], text, target == "device", lang(r)));
        }));

  s.Get("/api/methods", guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          const std::string language = lang(r);
          sendJson(w, host_.withSession([&](HostState& state) {
            const std::set<std::string> actions = actionMethodNames(state.session);
            json methods = json::array();
            for (const ItemEntry& entry : state.session.items()) {
              if (entry.kindCode != DDKIND_METHOD) continue;
              json method = methodView(state.session, entry, language);
              method["action"] = actions.count(entry.name) != 0;
              methods.push_back(std::move(method));
            }
            return json{{"methods", methods}};
          }));
        }));

  s.Post(R"(/api/methods/([^/]+))",
         guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
           const std::string page = pageOf(r);
           host_.startMethod(r.matches[1], lang(r), page);
           sendJson(w, host_.state(0, std::chrono::milliseconds(0), page), 202);
         }));

  s.Post(R"(/api/transfers/([^/]+))",
         guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
           const std::string page = pageOf(r);
           host_.startTransfer(r.matches[1], lang(r), page);
           sendJson(w, host_.state(0, std::chrono::milliseconds(0), page), 202);
         }));

  s.Get("/api/job", guarded([this](const httplib::Request& r, httplib::Response& w) {
          uint64_t since = 0;
          long wait = 0;
          try {
            if (r.has_param("since")) since = std::stoull(r.get_param_value("since"));
            if (r.has_param("wait")) wait = std::stol(r.get_param_value("wait"));
          } catch (const std::exception&) {
            throw UsageError("since and wait take whole numbers");
          }
          wait = std::clamp(wait, 0L, 25000L);
          sendJson(w, host_.state(since, std::chrono::milliseconds(wait), pageOf(r)));
        }));

  s.Post("/api/job/answer", guarded([this](const httplib::Request& r, httplib::Response& w) {
           const json request = body(r);
           std::optional<int> number;
           std::optional<std::string> text;
           if (request.contains("answer")) number = request.at("answer").get<int>();
           if (request.contains("value")) text = request.at("value").get<std::string>();
           const std::string page = pageOf(r);
           if (!host_.answer(number, text, page)) throw Busy();
           sendJson(w, host_.state(0, std::chrono::milliseconds(0), page));
         }));

  s.Post("/api/job/abort", guarded([this](const httplib::Request& r, httplib::Response& w) {
           const std::string page = pageOf(r);
           if (!host_.abort(page)) throw UsageError("no method or transfer is running");
           sendJson(w, host_.state(0, std::chrono::milliseconds(0), page));
         }));

  // The page has shown the ended job's result; a reload does not show it again.
  s.Post("/api/job/dismiss", guarded([this](const httplib::Request& r, httplib::Response& w) {
           const std::string page = pageOf(r);
           if (page.empty()) throw UsageError("name the page in the X-DDHost-Page header");
           const uint64_t job = body(r).at("job").get<uint64_t>();
           if (!host_.dismiss(job, page))
             throw NotFound("job " + std::to_string(job) + " is not the last ended job");
           sendJson(w, host_.state(0, std::chrono::milliseconds(0), page));
         }));

  // Diagnosis and process value as the device reports them now.
  s.Get("/api/diagnosis", guarded([this, lang](const httplib::Request& r, httplib::Response& w) {
          const std::string language = lang(r);
          sendJson(w, host_.withSession(
                          [&](HostState& state) { return diagnosisView(state, language); }));
        }));

  // The module's own files: its pictures and its help page, and the
  // pictures the help page names beside it.
  s.Get(
      R"(/module/([A-Za-z0-9_.]+))",
      guarded([this](const httplib::Request& r, httplib::Response& w) {
        const json& files = moduleInfo_["files"];
        const std::string what = r.matches[1];
        const std::pair<const char*, const char*> kinds[] = {
            {"102", "icon"}, {"103", "logoBitmap"}, {"104", "deviceBitmap"}, {"help", "helpFile"}};
        for (const auto& [key, file] : kinds) {
          const std::string path = files[file].is_null() ? "" : files[file].get<std::string>();
          const std::string base = std::filesystem::path(path).filename().string();
          if (path.empty() || (what != key && what != base)) continue;
          const std::string type = path.ends_with(".ico")   ? "image/x-icon"
                                   : path.ends_with(".bmp") ? "image/bmp"
                                                            : "text/html; charset=utf-8";
          w.set_content(fileText(path), type);
          return;
        }
        throw NotFound("no module file " + what);
      }));

  // The page's files and, under /lib/, its libraries; only exact names of
  // the embedded set.
  s.Get(R"((/lib)?/[A-Za-z0-9_.\-]*)", [](const httplib::Request& r, httplib::Response& w) {
    const EmbeddedAsset* asset = findAsset(r.path == "/" ? "/index.html" : r.path);
    if (asset == nullptr) return sendError(w, 404, "no such file");
    w.set_header("Cache-Control", "no-cache");
    w.set_content(reinterpret_cast<const char*>(asset->data), asset->size,
                  std::string(asset->contentType));
  });
}

int WebServer::start() {
  server_ = std::make_unique<httplib::Server>();
  server_->set_payload_max_length(options_.maxBody);
  // Small JSON answers must not wait for the peer's delayed ACK.
  server_->set_tcp_nodelay(true);
  server_->new_task_queue = [] { return new httplib::ThreadPool(24); };
  routes();
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.host);
  } else {
    port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0)
    throw UsageError("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  const std::vector<std::string> allowed = allowedAuthorities(options_.host, port_);
  server_->set_pre_routing_handler(
      [this, allowed](const httplib::Request& r, httplib::Response& w) {
        if (!hostAllowed(r.get_header_value("Host"), allowed)) {
          sendError(w, 403, "this server answers only to its own address");
          return httplib::Server::HandlerResponse::Handled;
        }
        if (!originAllowed(r.get_header_value("Origin"), allowed)) {
          sendError(w, 403, "requests from other sites are refused");
          return httplib::Server::HandlerResponse::Handled;
        }
        // The module's pictures and help page are no API: the help page's own
        // picture link cannot carry the token.
        const bool guardedPath = r.path.rfind("/api/", 0) == 0;
        const std::string given = r.has_header(kTokenHeader) ? r.get_header_value(kTokenHeader)
                                                             : r.get_param_value("token");
        if (guardedPath && !sameToken(given, options_.token)) {
          sendError(w, 403, "missing or wrong session token");
          return httplib::Server::HandlerResponse::Handled;
        }
        w.set_header("X-Content-Type-Options", "nosniff");
        // The page loads nothing from elsewhere; the module's help page has its
        // own inline style and no script.
        w.set_header("Content-Security-Policy",
                     r.path.rfind("/module/", 0) == 0
                         ? "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'none'"
                         : "default-src 'self'; img-src 'self' data:; style-src 'self'; "
                           "script-src 'self'; connect-src 'self'; frame-ancestors 'none'");
        return httplib::Server::HandlerResponse::Unhandled;
      });
  server_->set_error_handler([](const httplib::Request&, httplib::Response& w) {
    if (w.body.empty()) {
      const int status = w.status;
      sendError(w, status,
                status == 413 ? "the request body is too large"
                              : "request refused (" + std::to_string(status) + ")");
    }
  });
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return port_;
}

void WebServer::stop() {
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace host::web
