/*
 * Serves one device's session, or a plant view, over HTTP. start() builds the HttpServer,
 * registers every route, binds, and installs a guard that checks Host, Origin, the token, the
 * plant restriction and UTF-8 addresses before any handler runs. Handlers are wrapped by
 * guarded(), which turns the core's exceptions into HTTP statuses. Session-lane handlers reach the
 * device only through host_.withSession, and job routes pass the asking page's id so each result
 * goes back to that page. A watcher thread calls server_->nudge() whenever the host's state
 * version moves; parked /api/job long polls wait on such changes. stop() ends that thread before
 * it stops the server.
 */
#include "host/web/web_server.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include "host/core/action_methods.h"
#include "host/core/atomic_file.h"
#include "host/core/errors.h"
#include "host/core/help_page.h"
#include "host/core/host_items.h"
#include "host/core/host_words.h"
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

// The guard takes the token from this header when it is present, and otherwise from the "token"
// address parameter.
constexpr const char* kTokenHeader = "X-DDHost-Token";
// The id a page gives itself, so that a job's result reaches the page that
// started it, and only that page.
constexpr const char* kPageHeader = "X-DDHost-Page";

// The entry menus a page offers, by well-known code. The kinds that show
// the device as it is now (its live values, its simulation, their trend)
// mean something online only.
struct EntryMenuKind {
  // The name this menu goes by in the page's entryMenus object.
  const char* key;
  // The key looked up in the module's wellKnownItemNames.
  const char* code;
  // When set, the key is also listed in onlineEntryMenus.
  bool onlineOnly;
};
constexpr EntryMenuKind kEntryMenus[] = {
    {"offline", "4", false},   {"online", "2", false},
    {"diagnosis", "9", false}, {"writeLocking", "10004", false},
    {"reset", "10003", false}, {"upload", "0", false},
    {"download", "1", false},  {"observe", "6", true},
    {"simulation", "8", true}, {"trend", "14", true},
};

// Bytes that are no UTF-8 (an echoed name, a device's text) are sent as
// U+FFFD rather than failing the answer.
void sendJson(HttpResponse& response, const json& body, int status = 200) {
  // dump(-1) gives compact JSON with no indentation, and ensure_ascii is off, so valid UTF-8
  // passes through unchanged.
  response.status = status;
  response.setContent(body.dump(-1, ' ', false, json::error_handler_t::replace),
                      "application/json; charset=utf-8");
}

// Every error answer has the form {"error": message}; a Conflict answer also carries a "conflicts"
// field.
void sendError(HttpResponse& response, int status, const std::string& message) {
  sendJson(response, {{"error", message}}, status);
}

// Runs a handler and maps the core's refusals to HTTP statuses.
template <class Handler>
HttpHandler guarded(Handler handler) {
  // Each specific catch comes before the std::exception catch-all; json::exception also derives
  // from std::exception, so moving the catch-all up would turn those 400 answers into 500.
  // NotFound, DeviceFailed and other failures are sent with their text unchanged, not translated.
  return [handler](const HttpRequest& request, HttpResponse& response) {
    // The host's fixed refusals in the page's language; others as composed.
    const auto shown = [&](const char* message) {
      // The lang parameter is passed as given, without the validation languageOf applies.
      return hostWord(request.param("lang"), message);
    };
    try {
      handler(request, response);
    } catch (const UsageError& e) {
      sendError(response, 400, shown(e.what()));
    } catch (const json::exception& e) {
      sendError(response, 400,
                std::string("the request body is no JSON of the expected form: ") + e.what());
    } catch (const NotFound& e) {
      sendError(response, 404, e.what());
    } catch (const Busy& e) {
      sendError(response, 409, shown(e.what()));
    } catch (const Conflict& e) {
      sendJson(response, {{"error", shown(e.what())}, {"conflicts", e.conflicts}}, 409);
    } catch (const DeviceFailed& e) {
      sendError(response, 502, e.what());
    } catch (const std::exception& e) {
      sendError(response, 500, e.what());
    }
  };
}

json body(const HttpRequest& request) {
  // An empty body counts as {}, so a required field read with at() then throws json::exception,
  // which guarded() answers with 400.
  if (request.body.empty()) return json::object();
  if (!isValidUtf8(request.body)) throw UsageError("the request body is not valid UTF-8");
  json parsed = json::parse(request.body);
  if (!parsed.is_object()) throw UsageError("the request body must be a JSON object");
  return parsed;
}

// The asking page's id: up to 64 letters, digits, '-' and '_'; "" for none.
std::string pageOf(const HttpRequest& request) {
  const std::string page = request.header(kPageHeader);
  // A missing header yields "", which fits because all_of holds on an empty range.
  const bool fits = page.size() <= 64 && std::all_of(page.begin(), page.end(), [](char c) {
                      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
                    });
  if (!fits) throw UsageError("X-DDHost-Page takes up to 64 letters, digits, '-' and '_'");
  return page;
}

bool onlineView(const HttpRequest& request) {
  // Only the exact value "1" selects the online view; any other value, or none, shows offline
  // values.
  return request.param("online") == "1";
}

// A module file the page shows (icon, bitmaps, help page), read as every
// file of the host is (atomic_file.h).
std::string fileText(const std::string& path) {
  // A file the module names but which is absent from disk becomes a 404.
  std::optional<std::string> text = readFileIfExists(path);
  if (!text) throw NotFound("no module file " + path);
  return std::move(*text);
}

}  // namespace

WebServer::WebServer(WebHost& host, Session& session, ServerOptions options)
    : host_(host), session_(session), options_(std::move(options)) {
  // Without a configured token, a fresh random one is made; url() puts it in the address a browser
  // opens.
  if (options_.token.empty()) options_.token = randomToken();
  // Computed once here and then only read, by identity() and the /module route.
  moduleInfo_ = moduleInfoJson(session_.module());
}

WebServer::~WebServer() {
  stop();
}

std::string WebServer::languageOf(const std::string& requested) const {
  if (requested.empty()) {
    // The lock is held because PUT /api/language replaces options_.language while other requests
    // read it.
    std::lock_guard lock(languageMutex_);
    return options_.language;
  }
  // A language that is not supported is a 400 answer through guarded().
  if (!isSupportedLanguage(requested))
    throw UsageError("unknown language '" + requested + "'; use en, de, fr, it or es");
  return requested;
}

std::string WebServer::url() const {
  const bool v6 = options_.host.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + options_.host + "]" : options_.host;
  const std::string page = options_.plant ? "/plant.html" : "/";
  return "http://" + host + ":" + std::to_string(port_) + page + "?token=" + options_.token;
}

std::chrono::steady_clock::duration WebServer::idleFor() const {
  const std::chrono::steady_clock::time_point last{
      std::chrono::steady_clock::duration(lastRequest_.load())};
  return std::chrono::steady_clock::now() - last;
}

json WebServer::identity(const std::string& language) {
  json entry = json::object();
  json onlineOnly = json::array();
  for (const EntryMenuKind& kind : kEntryMenus) {
    // A code the module does not name yields "", and that menu is left out of both lists.
    const std::string name = moduleInfo_["wellKnownItemNames"].value(kind.code, "");
    if (name.empty()) continue;
    entry[kind.key] = name;
    if (kind.onlineOnly) onlineOnly.push_back(kind.key);
  }
  entry["communication"] = kCommunicationMenuName;  // the host's own
  json out = {{"deviceName", moduleInfo_["deviceName"]},
              {"vendor", moduleInfo_["vendorName"]},
              {"description", moduleInfo_["description"]},
              {"version", moduleInfo_["versionA"]},
              {"identNumber", moduleInfo_["identNumber"]},
              {"entryMenus", entry},
              {"onlineEntryMenus", onlineOnly},
              {"languages", {"en", "de", "fr", "it", "es"}},
              {"language", language},
              {"connection", "connected to the simulated device"}};
  json pictures = json::object();
  const json& files = moduleInfo_["files"];
  // The 102–104 addresses are the keys the /module route serves, and each is offered only when the
  // module names that file.
  if (!files["icon"].is_null()) pictures["icon"] = "/module/102";
  if (!files["logoBitmap"].is_null()) pictures["logo"] = "/module/103";
  if (!files["deviceBitmap"].is_null()) pictures["device"] = "/module/104";
  out["pictures"] = pictures;
  // The help link carries the language, so that the /module route builds the page in it instead of
  // serving the built file.
  if (!files["helpFile"].is_null()) out["helpPage"] = "/module/help?lang=" + language;
  // What the device itself says about who it is; left out while a job
  // holds the session, so the header still loads.
  try {
    // When a job holds the session, Busy leaves "device" out and sets "busy", so the rest of the
    // identity is still answered.
    out["device"] =
        host_.withSession([&](HostState& state) { return deviceFacts(state, language); });
  } catch (const Busy&) {
    out["busy"] = true;
  }
  return out;
}

namespace {

// Whole numbers of the address: none when not given, UsageError when not one.
std::optional<long long> wholeNumberParam(const HttpRequest& request, const std::string& name) {
  if (!request.hasParam(name) || request.param(name).empty()) return std::nullopt;
  const std::string text = request.param(name);
  size_t used = 0;
  long long number = 0;
  try {
    // stoll skips leading spaces and accepts a sign, so the front-digit check below also refuses "
    // 5", "-5" and "+5". A value too large for long long throws here, and used = 0 then forces the
    // error.
    number = std::stoll(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // For example, "12x" stops at used = 2, which is not 3, so it is refused.
  if (used != text.size() || !std::isdigit(static_cast<unsigned char>(text.front())))
    throw UsageError(name + " takes a whole number, got '" + text + "'");
  return number;
}

std::optional<std::string> textParam(const HttpRequest& request, const std::string& name) {
  // An empty value counts as absent, so "segment=" applies no filter.
  if (!request.hasParam(name) || request.param(name).empty()) return std::nullopt;
  return request.param(name);
}

// The host name of a Host header ("127.0.0.1:8765", "[::1]:8765") without
// its port.
std::string hostNameOf(const std::string& hostHeader) {
  const size_t colon = hostHeader.rfind(':');
  const size_t bracket = hostHeader.rfind(']');
  if (colon == std::string::npos || (bracket != std::string::npos && colon < bracket))
    return hostHeader;
  return hostHeader.substr(0, colon);
}

}  // namespace

void WebServer::plantRoutes() {
  HttpServer& s = *server_;
  // Copied into each handler, so the routes do not depend on options_ after registration.
  const PlantSource plant = *options_.plant;
  s.route("GET", "/api/plant/devices", HttpServer::Lane::kSession,
          guarded([plant](const HttpRequest& r, HttpResponse& w) {
            sendJson(w, plantDevicesJson(plant, textParam(r, "segment"), textParam(r, "state")));
          }));
  s.route("GET", R"(/api/plant/history/(.+))", HttpServer::Lane::kSession,
          guarded([this, plant](const HttpRequest& r, HttpResponse& w) {
            const long long limit = wholeNumberParam(r, "limit").value_or(kHistoryPageRows);
            // The limit is cut before the int cast: limit=5000 reaches plantHistoryJson as 1001,
            // and a missing limit as 200.
            const int rows = static_cast<int>(std::min<long long>(limit, kMostHistoryPageRows + 1));
            json history =
                plantHistoryJson(plant, r.matches[1], wholeNumberParam(r, "before"), rows);
            const std::string language = languageOf(r.param("lang"));
            // The labels need the module's catalogue, so this step takes the session and can end
            // in Busy, which is a 409.
            host_.withSession([&](HostState& state) {
              addParameterLabels(history, state.session, language);
              return 0;
            });
            sendJson(w, history);
          }));
  // A device's own page: its server is started (or found running) and the
  // browser sent on to it, on this server's host name with this token.
  if (options_.devicePage) {
    s.route("GET", R"(/api/plant/page/(.+))", HttpServer::Lane::kSession,
            guarded([this, plant](const HttpRequest& r, HttpResponse& w) {
              const std::string tag = r.matches[1];
              // An unknown tag is refused before devicePage is called, so no device server is
              // started for it.
              if (!plantHasDevice(plant, tag)) throw NotFound("no device " + tag + " in the plant");
              // The plant view's language, so the page opens in it.
              const std::string lang = r.param("lang");
              // A lang that is given but unsupported is refused here, instead of being passed on
              // to the device page.
              const std::string langParam = lang.empty() ? "" : "&lang=" + languageOf(lang);
              const int port = options_.devicePage(tag);
              // 303 makes the browser fetch Location with GET. Reusing the Host header's name
              // keeps the browser on the address it used, which the device server's own Host check
              // must also accept.
              w.status = 303;
              w.setHeader("Location", "http://" + hostNameOf(r.header("Host")) + ":" +
                                          std::to_string(port) + "/?token=" + options_.token +
                                          langParam);
              w.setContent("", "text/plain; charset=utf-8");
            }));
  }
  // The page: the plant view in place of a device's page.
  s.route("GET", "/", HttpServer::Lane::kQuick, [](const HttpRequest&, HttpResponse& w) {
    const EmbeddedAsset* asset = findAsset("/plant.html");
    w.setHeader("Cache-Control", "no-store");
    w.setContent(std::string(reinterpret_cast<const char*>(asset->data), asset->size),
                 std::string(asset->contentType));
  });
}

void WebServer::routes() {
  HttpServer& s = *server_;
  if (options_.plant) plantRoutes();
  using Lane = HttpServer::Lane;
  // Validates the request's lang, or gives the current default when it is absent.
  const auto lang = [this](const HttpRequest& r) { return languageOf(r.param("lang")); };
  const auto get = [&s](const std::string& path, Lane lane, HttpHandler handler) {
    s.route("GET", path, lane, std::move(handler));
  };

  get("/api/identity", Lane::kSession, guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
        sendJson(w, identity(lang(r)));
      }));

  get("/api/language", Lane::kQuick, guarded([this](const HttpRequest&, HttpResponse& w) {
        sendJson(w, {{"language", languageOf("")}, {"languages", {"en", "de", "fr", "it", "es"}}});
      }));
  s.route("PUT", "/api/language", Lane::kQuick,
          guarded([this](const HttpRequest& r, HttpResponse& w) {
            // A missing or non-string "language" throws json::exception (400); an empty one is
            // refused with its own message.
            const std::string language = body(r).at("language").get<std::string>();
            if (language.empty()) throw UsageError("name a language: en, de, fr, it or es");
            // Validated before the lock is taken, so a bad value never reaches options_.language.
            const std::string chosen = languageOf(language);
            {
              std::lock_guard lock(languageMutex_);
              options_.language = chosen;
            }
            sendJson(w, {{"language", chosen}});
          }));

  get(R"(/api/menus/([^/]+))", Lane::kSession,
      guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
        const std::string language = lang(r);
        const std::string name = r.matches[1];
        sendJson(w, host_.withSession(
                        [&](HostState& state) { return menuNamed(state, name, language); }));
      }));

  get(R"(/api/items/([^/]+))", Lane::kSession,
      guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
        const std::string language = lang(r);
        const std::string name = r.matches[1];
        sendJson(w, host_.withSession([&](HostState& state) {
          // The bus address name is tested before itemNamed, so it never goes through the module's
          // item lookup.
          if (name == kBusAddressName)
            return busAddressView(state.session, state.settings, language);
          const ItemEntry& entry = itemNamed(state.session, name);
          if (entry.kindCode == DDKIND_VARIABLE)
            return valuesView(state, {name}, onlineView(r), language)[0];
          if (entry.kindCode == DDKIND_MENU) return menuNamed(state, name, language);
          if (entry.kindCode == DDKIND_METHOD) return methodView(state.session, entry, language);
          // Any other kind is calculated and shown as a plain item.
          std::unique_ptr<CDDObject> object = state.session.calculate(entry);
          return itemJson(*object, std::nullopt);
        }));
      }));

  get("/api/values", Lane::kSession, guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
        const std::string language = lang(r);
        std::vector<std::string> names;
        std::stringstream list(r.param("names"));
        // Splitting on commas drops empty pieces: "a,,b" gives a and b, and a missing names
        // parameter gives an empty list.
        for (std::string name; std::getline(list, name, ',');)
          if (!name.empty()) names.push_back(name);
        sendJson(w, host_.withSession([&](HostState& state) {
          return json{{"values", valuesView(state, names, onlineView(r), language)}};
        }));
      }));

  s.route("PUT", R"(/api/values/([^/]+))", Lane::kSession,
          guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
            const json request = body(r);
            const json& value = request.at("value");
            // A JSON string is used as it is; any other value is passed as its JSON text, so 3.5
            // becomes "3.5" and true becomes "true".
            const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            // "offline" is the default; "device" makes editValue write to the device.
            const std::string target = request.value("target", "offline");
            if (target != "offline" && target != "device")
              throw UsageError("target must be \"offline\" or \"device\"");
            sendJson(w, host_.editValue(r.matches[1], text, target == "device", lang(r)));
          }));

  get("/api/methods", Lane::kSession, guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
        const std::string language = lang(r);
        sendJson(w, host_.withSession([&](HostState& state) {
          // Marks each method the session counts as an action, so the page can tell those apart
          // from the other methods.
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

  s.route("POST", R"(/api/methods/([^/]+))", Lane::kSession,
          guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
            const std::string page = pageOf(r);
            // The job starts under this page's id, so its prompts and result go back to the page
            // that started it.
            host_.startMethod(r.matches[1], lang(r), page);
            // 202 with the current state, with no wait, because the job runs on after the answer.
            sendJson(w, host_.state(0, std::chrono::milliseconds(0), page), 202);
          }));

  s.route("POST", R"(/api/transfers/([^/]+))", Lane::kSession,
          guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
            const std::string page = pageOf(r);
            host_.startTransfer(r.matches[1], lang(r), page);
            sendJson(w, host_.state(0, std::chrono::milliseconds(0), page), 202);
          }));

  // The long poll: answered at once when the state is newer than `since`,
  // else parked (no thread held) until it changes or `wait` has passed.
  get("/api/job", Lane::kQuick, guarded([this](const HttpRequest& r, HttpResponse& w) {
        uint64_t since = 0;
        long wait = 0;
        try {
          if (r.hasParam("since")) since = std::stoull(r.param("since"));
          // Any unparsable value becomes one 400 message for both parameters.
          if (r.hasParam("wait")) wait = std::stol(r.param("wait"));
        } catch (const std::exception&) {
          throw UsageError("since and wait take whole numbers");
        }
        // The wait is kept between 0 and 25 seconds; a negative wait answers at once.
        wait = std::clamp(wait, 0L, 25000L);
        // Sends the state and returns true when it is newer than since, or when last is set;
        // otherwise it returns false and sends nothing.
        const auto answer = [this, since, page = pageOf(r)](HttpResponse& reply, bool last) {
          json state = host_.state(since, std::chrono::milliseconds(0), page);
          if (!last && state["version"].get<uint64_t>() <= since) return false;
          sendJson(reply, state);
          return true;
        };
        // With wait 0 the first call is the last one and always answers; otherwise an unchanged
        // state is deferred until the deadline.
        if (answer(w, wait == 0)) return;
        w.defer(std::chrono::steady_clock::now() + std::chrono::milliseconds(wait), answer);
      }));

  s.route("POST", "/api/job/answer", Lane::kQuick,
          guarded([this](const HttpRequest& r, HttpResponse& w) {
            const json request = body(r);
            std::optional<int> number;
            std::optional<std::string> text;
            // Either field may be given, a numbered choice or a typed value; a wrongly typed one
            // throws json::exception, which is a 400.
            if (request.contains("answer")) number = request.at("answer").get<int>();
            if (request.contains("value")) text = request.at("value").get<std::string>();
            const std::string page = pageOf(r);
            // When the host does not take the answer for this page, the request becomes a 409.
            if (!host_.answer(number, text, page)) throw Busy();
            sendJson(w, host_.state(0, std::chrono::milliseconds(0), page));
          }));

  s.route("POST", "/api/job/abort", Lane::kQuick,
          guarded([this](const HttpRequest& r, HttpResponse& w) {
            const std::string page = pageOf(r);
            if (!host_.abort(page)) throw UsageError("no method or transfer is running");
            sendJson(w, host_.state(0, std::chrono::milliseconds(0), page));
          }));

  // The page has shown the ended job's result; a reload does not show it again.
  s.route("POST", "/api/job/dismiss", Lane::kQuick,
          guarded([this](const HttpRequest& r, HttpResponse& w) {
            const std::string page = pageOf(r);
            // Dismissing is per page, so an unnamed page cannot dismiss anything.
            if (page.empty()) throw UsageError("name the page in the X-DDHost-Page header");
            const uint64_t job = body(r).at("job").get<uint64_t>();
            if (!host_.dismiss(job, page))
              throw NotFound("job " + std::to_string(job) + " is not the last ended job");
            sendJson(w, host_.state(0, std::chrono::milliseconds(0), page));
          }));

  // Diagnosis and process value as the device reports them now.
  get("/api/diagnosis", Lane::kSession,
      guarded([this, lang](const HttpRequest& r, HttpResponse& w) {
        const std::string language = lang(r);
        sendJson(
            w, host_.withSession([&](HostState& state) { return diagnosisView(state, language); }));
      }));

  // The module's own files: its pictures and its help page, and the
  // pictures the help page names beside it.
  get(R"(/module/([A-Za-z0-9_.]+))", Lane::kQuick,
      guarded([this](const HttpRequest& r, HttpResponse& w) {
        const json& files = moduleInfo_["files"];
        const std::string what = r.matches[1];
        // The help page in the page's language, made from the module now;
        // the built (English) file while a job holds the session.
        if (what == "help" && r.hasParam("lang") && !files["helpFile"].is_null()) {
          const std::string language = languageOf(r.param("lang"));
          try {
            w.setContent(host_.withSession([&](HostState& state) {
              return helpPageHtml(state.session, moduleInfo_, language);
            }),
                         "text/html; charset=utf-8");
            return;
          } catch (const Busy&) {
          }
        }
        // Each file can be asked for by its key or by its own file name, so the pictures the help
        // page links by name are found. Only files named in moduleInfo_ are served, and the
        // route's pattern allows no slash.
        const std::pair<const char*, const char*> kinds[] = {
            {"102", "icon"}, {"103", "logoBitmap"}, {"104", "deviceBitmap"}, {"help", "helpFile"}};
        for (const auto& [key, file] : kinds) {
          const std::string path = files[file].is_null() ? "" : files[file].get<std::string>();
          const std::string base = std::filesystem::path(path).filename().string();
          if (path.empty() || (what != key && what != base)) continue;
          // The type follows the extension: .ico and .bmp are images, and anything else is sent as
          // HTML.
          const std::string type = path.ends_with(".ico")   ? "image/x-icon"
                                   : path.ends_with(".bmp") ? "image/bmp"
                                                            : "text/html; charset=utf-8";
          w.setContent(fileText(path), type);
          return;
        }
        throw NotFound("no module file " + what);
      }));

  // The page's files and, under /lib/, its libraries; only exact names of
  // the embedded set. The page itself is opened with the token in its
  // address: it is never stored.
  get(R"((/lib)?/[A-Za-z0-9_.\-]*)", Lane::kQuick, [](const HttpRequest& r, HttpResponse& w) {
    // "/" means /index.html here; on a plant server the "/" route registered earlier sends
    // plant.html.
    const std::string path = r.path == "/" ? "/index.html" : r.path;
    const EmbeddedAsset* asset = findAsset(path);
    if (asset == nullptr) return sendError(w, 404, "no such file");
    const bool opened = path == "/index.html" || path == "/plant.html";
    // The two pages a browser opens carry the token in their address, so they are never stored;
    // the other files may be cached but must be revalidated.
    w.setHeader("Cache-Control", opened ? "no-store" : "no-cache");
    w.setContent(std::string(reinterpret_cast<const char*>(asset->data), asset->size),
                 std::string(asset->contentType));
  });
}

int WebServer::start() {
  HttpLimits limits;
  limits.maxBody = options_.maxBody;
  limits.maxConnections = options_.maxConnections;
  server_ = std::make_unique<HttpServer>(limits);
  // Routes are registered before bind.
  routes();
  if (!server_->bind(options_.host, options_.port))
    throw UsageError("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  // The bound port is read back from the server, and the allowed authorities are built from it,
  // not from options_.port.
  port_ = server_->port();
  const std::vector<std::string> allowed = allowedAuthorities(options_.host, port_);
  server_->setCommonHeaders(
      {{"X-Content-Type-Options", "nosniff"}, {"Referrer-Policy", "no-referrer"}});
  // The guard runs before every handler: returning true means it has answered and the handler is
  // skipped, while false lets the request go on. The checks run in a fixed order: Host, Origin,
  // token, plant restriction, then UTF-8.
  server_->setGuard([this, allowed](const HttpRequest& r, HttpResponse& w) {
    lastRequest_ = std::chrono::steady_clock::now().time_since_epoch().count();
    const bool api = r.path.rfind("/api/", 0) == 0;
    // The page loads nothing from elsewhere; the module's help page has its
    // own inline style and no script.
    w.setHeader("Content-Security-Policy",
                r.path.rfind("/module/", 0) == 0
                    ? "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'none'"
                    : "default-src 'self'; img-src 'self' data:; style-src 'self'; "
                      "script-src 'self'; connect-src 'self'; frame-ancestors 'none'");
    // The session's data is not to be kept by the browser or a proxy.
    if (api) w.setHeader("Cache-Control", "no-store");
    if (!hostAllowed(r.header("Host"), allowed)) {
      sendError(w, 403, "this server answers only to its own address");
      return true;
    }
    if (!originAllowed(r.header("Origin"), allowed)) {
      sendError(w, 403, "requests from other sites are refused");
      return true;
    }
    // The module's pictures and help page are no API: the help page's own
    // picture link cannot carry the token.
    const std::string given = r.hasHeader(kTokenHeader) ? r.header(kTokenHeader) : r.param("token");
    // Only /api/ paths need the token, so pages, assets and module files load without it.
    if (api && !sameToken(given, options_.token)) {
      sendError(w, 403, "missing or wrong session token");
      return true;
    }
    // A plant server has no device behind the device's routes.
    const bool plantOnly =
        options_.plant && api && r.path.rfind("/api/plant/", 0) != 0 && r.path != "/api/language";
    if (plantOnly) {
      sendError(w, 404, "this server shows a plant, not a device");
      return true;
    }
    bool readable = isValidUtf8(r.path);
    // Every parameter name and value must be valid UTF-8, as well as the path.
    for (const auto& [name, value] : r.params)
      readable = readable && isValidUtf8(name) && isValidUtf8(value);
    if (!readable) {
      sendError(w, 400, "the request's address is not valid UTF-8");
      return true;
    }
    return false;
  });
  server_->setErrorHandler([](HttpResponse& w) {
    // The server's own refusals are answered in the same {"error": …} form as the handlers'
    // errors.
    sendError(w, w.status,
              w.status == 413   ? "the request body is too large"
              : w.status == 404 ? "no such address"
                                : "request refused (" + std::to_string(w.status) + ")");
  });
  server_->start();
  {
    // Set under the lock before the thread starts, so the loop's first check sees it as true.
    std::lock_guard lock(watchMutex_);
    watching_ = true;
  }
  watcher_ = std::thread([this] { watchJobState(); });
  return port_;
}

void WebServer::watchJobState() {
  // Each turn, host_.state waits up to 250 ms for a version newer than seen.
  constexpr auto kTurn = std::chrono::milliseconds(250);
  uint64_t seen = 0;
  std::unique_lock lock(watchMutex_);
  while (watching_) {
    // The lock is released during the wait, so stop() can clear watching_ without waiting for a
    // whole turn.
    lock.unlock();
    const auto begun = std::chrono::steady_clock::now();
    const uint64_t version = host_.state(seen, kTurn)["version"].get<uint64_t>();
    lock.lock();
    // Any change of version nudges the server once.
    if (version != seen) {
      seen = version;
      server_->nudge();
    } else {
      // Back early without news: the host is shutting down. Rest the turn.
      watchStop_.wait_until(lock, begun + kTurn, [this] { return !watching_; });
    }
  }
}

// The destructor also calls this; the joinable and server_ checks let it run after a failed or
// missing start().
void WebServer::stop() {
  {
    std::lock_guard lock(watchMutex_);
    watching_ = false;
  }
  watchStop_.notify_all();
  // The watcher is joined before the server stops, because the watcher calls server_->nudge().
  if (watcher_.joinable()) watcher_.join();
  if (server_) server_->stop();
}

}  // namespace host::web
