/*
 * Serves HTTP through a libmicrohttpd daemon running on its own epoll thread, while handlers run
 * on other threads. Each request is gathered into an Exchange and checked by the guard. It is then
 * matched to the first route with its method and pattern, and queued for its lane's worker pool
 * while its connection is suspended. A worker runs the handler and resumes the connection, and the
 * event loop then queues the answer. A handler that leaves a deferred answer parks the exchange
 * with a notifier thread, which asks it again when nudged or at its deadline. Calls go bind, then
 * routes and setters, then start, then stop.
 */
#include "host/web/http_server.h"

#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace host::web {

namespace {

using Clock = std::chrono::steady_clock;

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What the process's file limit leaves for connections, both ends of a
// test's or benchmark's own clients included.
size_t defaultCapacity() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4096;
  const size_t files = static_cast<size_t>(limit.rlim_cur);
  // Half of what remains after 64 files, since a local client holds one end and the server the
  // other. A limit of 1024 gives 480, one of 100 gives 16, and anything that would give more is
  // capped at 4096.
  return std::clamp<size_t>(files > 128 ? (files - 64) / 2 : 16, 16, 4096);
}

}  // namespace

std::string HttpRequest::param(const std::string& name) const {
  const auto found = params.find(name);
  return found == params.end() ? std::string() : found->second;
}

bool HttpRequest::hasHeader(const std::string& name) const {
  return headers.count(lowered(name)) != 0;
}

std::string HttpRequest::header(const std::string& name) const {
  const auto found = headers.find(lowered(name));
  return found == headers.end() ? std::string() : found->second;
}

void HttpResponse::setHeader(const std::string& name, const std::string& value) {
  const std::string key = lowered(name);
  // Any header of that name, in any letter case, is replaced; the new name keeps the case given.
  std::erase_if(headers, [&](const auto& header) { return lowered(header.first) == key; });
  headers.emplace_back(name, value);
}

namespace {

struct Route {
  std::string method;
  std::regex pattern;
  HttpServer::Lane lane;
  HttpHandler handler;
};

// One TCP connection, to choose which one to close when they run out.
// Touched on the event loop's thread only.
struct Connection {
  int fd = -1;
  Clock::time_point idleSince;
  bool busy = false;  // a request under way (running, queued or parked)
  bool closing = false;
  // Its own place in Impl::connections, so it can be erased without a search.
  std::list<Connection*>::iterator where;
};

// One request from its headers to its answer.
struct Exchange {
  MHD_Connection* connection = nullptr;
  Connection* tracked = nullptr;
  HttpRequest request;
  HttpResponse response;
  const Route* route = nullptr;
  // Body bytes received so far, still counted after the body stops being kept.
  size_t received = 0;
  bool tooLarge = false;
  // Set once the request has gone to the guard and routing, or was refused early. Later calls of
  // the loop without body bytes then do not dispatch it again.
  bool dispatched = false;
  bool answered = false;  // set by a worker or the notifier before it resumes
};

MHD_Result collectInto(void* into, MHD_ValueKind, const char* key, const char* value, bool lower) {
  auto& map = *static_cast<std::map<std::string, std::string>*>(into);
  // The first of repeated keys is kept. Header names are lowered so header() can lower its
  // argument to find them, and a missing value becomes "".
  if (key != nullptr) map.emplace(lower ? lowered(key) : std::string(key), value ? value : "");
  return MHD_YES;
}

MHD_Result collectParam(void* into, MHD_ValueKind kind, const char* key, const char* value) {
  return collectInto(into, kind, key, value, false);
}

MHD_Result collectHeader(void* into, MHD_ValueKind kind, const char* key, const char* value) {
  return collectInto(into, kind, key, value, true);
}

}  // namespace

struct HttpServer::Impl {
  explicit Impl(HttpLimits l) : limits(l) {
    // 0 asks for the capacity the process's file limit leaves.
    if (limits.maxConnections == 0) limits.maxConnections = defaultCapacity();
  }

  HttpLimits limits;
  std::vector<Route> routes;
  std::function<bool(const HttpRequest&, HttpResponse&)> guard;
  std::function<void(HttpResponse&)> errorHandler;
  std::vector<std::pair<std::string, std::string>> commonHeaders;
  int listenFd = -1;
  bool v6 = false;
  MHD_Daemon* daemon = nullptr;

  // The connections, oldest first; on the loop's thread only.
  std::list<Connection*> connections;
  // Atomic because connectionCount reads it from other threads.
  std::atomic<size_t> open{0};

  std::mutex workMutex;
  std::condition_variable workReady;
  // Indexed by the lane's integer value: start gives queue 0 sessionWorkers threads and queue 1
  // quickWorkers threads.
  std::deque<Exchange*> queues[2];
  bool stopping = false;
  std::vector<std::thread> workers;

  std::mutex parkMutex;
  std::condition_variable parkChanged;
  std::vector<Exchange*> parked;
  // Set by nudge or park. The notifier then asks every parked exchange, not only those past their
  // deadline.
  bool nudged = false;
  bool parkStopping = false;
  std::thread notifier;

  // ---- on the event loop's thread

  static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url,
                              const char* method, const char*, const char* upload,
                              size_t* uploadSize, void** context) {
    Impl& impl = *static_cast<Impl*>(self);
    auto* exchange = static_cast<Exchange*>(*context);
    // The daemon calls this first with no context (headers only), then once per body chunk, then
    // once with no bytes left, and again after each resume.
    if (exchange == nullptr) return impl.begin(connection, url, method, context);
    if (*uploadSize != 0) {
      // Every chunk is counted, kept or not. The size is then set to zero to tell the daemon the
      // chunk is used up.
      exchange->received += *uploadSize;
      if (exchange->received > impl.limits.maxBody) {
        // Read to its end and dropped, so the client reads the refusal.
        exchange->tooLarge = true;
        // Swapping with an empty string frees the buffer, not just its contents.
        std::string().swap(exchange->request.body);
      } else {
        exchange->request.body.append(upload, *uploadSize);
      }
      *uploadSize = 0;
      return MHD_YES;
    }
    // The worker or the notifier has resumed the connection with an answer ready.
    if (exchange->answered) return impl.queue(*exchange);
    // Still suspended and waiting for its worker; there is nothing to do yet.
    if (exchange->dispatched) return MHD_YES;
    exchange->dispatched = true;
    return impl.dispatch(*exchange);
  }

  MHD_Result begin(MHD_Connection* connection, const char* url, const char* method,
                   void** context) {
    auto* exchange = new Exchange;
    *context = exchange;
    exchange->connection = connection;
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info != nullptr && info->socket_context != nullptr) {
      exchange->tracked = static_cast<Connection*>(info->socket_context);
      exchange->tracked->busy = true;
    }
    HttpRequest& request = exchange->request;
    // Routes registered for GET also answer HEAD.
    request.method = std::string(method) == "HEAD" ? "GET" : method;
    request.path = url;
    // The whole path as the only match, for a request that never reaches a route.
    request.matches = {request.path};
    MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, collectParam, &request.params);
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collectHeader, &request.headers);
    // A body announced far larger than any taken is refused before it is
    // sent; the connection closes after the refusal.
    const std::string length = request.header("content-length");
    // Example: with maxBody at 1 MiB, an announced length above 16 MiB is refused now. A smaller
    // excess is read to its end, dropped, and refused in dispatch.
    if (!length.empty() && std::strtoull(length.c_str(), nullptr, 10) > limits.maxBody * 16) {
      exchange->dispatched = true;
      return refuse(*exchange, 413);
    }
    return MHD_YES;
  }

  MHD_Result dispatch(Exchange& exchange) {
    if (exchange.tooLarge) return refuse(exchange, 413);
    try {
      // A guard returning true has written the answer itself. One that throws gets 500, and the
      // request reaches no route.
      if (guard && guard(exchange.request, exchange.response)) return queue(exchange);
    } catch (...) {
      return refuse(exchange, 500);
    }
    exchange.route = find(exchange.request);
    if (exchange.route == nullptr) return refuse(exchange, 404);
    std::unique_lock lock(workMutex);
    if (stopping) {
      lock.unlock();
      return refuse(exchange, 503);
    }
    // Suspended before a worker can see it, so its resume comes after.
    MHD_suspend_connection(exchange.connection);
    queues[static_cast<int>(exchange.route->lane)].push_back(&exchange);
    lock.unlock();
    // notify_all because one condition variable serves both lanes' workers; those whose queue is
    // empty go back to waiting.
    workReady.notify_all();
    return MHD_YES;
  }

  const Route* find(HttpRequest& request) const {
    std::smatch match;
    for (const Route& route : routes) {
      if (route.method != request.method) continue;
      if (!std::regex_match(request.path, match, route.pattern)) continue;
      // matches[0] is the whole path, followed by the pattern's groups.
      request.matches.assign(match.begin(), match.end());
      return &route;
    }
    return nullptr;
  }

  MHD_Result refuse(Exchange& exchange, int status) {
    exchange.response.status = status;
    // The body is cleared so the error handler, when one is set, writes the error page.
    exchange.response.body.clear();
    return queue(exchange);
  }

  MHD_Result queue(Exchange& exchange) {
    HttpResponse& w = exchange.response;
    if (w.status >= 400 && w.body.empty() && errorHandler) errorHandler(w);
    MHD_Response* response = MHD_create_response_from_buffer(
        w.body.size(), const_cast<char*>(w.body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", w.contentType.c_str());
    for (const auto& [name, value] : commonHeaders) {
      const std::string key = lowered(name);
      // A common header is left out when the handler set one of the same name in any case.
      const bool replaced = std::any_of(w.headers.begin(), w.headers.end(),
                                        [&](const auto& h) { return lowered(h.first) == key; });
      if (!replaced) MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    for (const auto& [name, value] : w.headers)
      MHD_add_response_header(response, name.c_str(), value.c_str());
    const MHD_Result queued =
        MHD_queue_response(exchange.connection, static_cast<unsigned>(w.status), response);
    // The queued response holds its own reference, so this one can be released.
    MHD_destroy_response(response);
    return queued;
  }

  static void onCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto* exchange = static_cast<Exchange*>(*context);
    if (exchange == nullptr) return;
    if (exchange->tracked != nullptr) {
      exchange->tracked->busy = false;
      // The connection counts as idle from the end of its last request, which is the time
      // closeLongestIdle compares.
      exchange->tracked->idleSince = Clock::now();
    }
    // Called once per request that got a context, answered or not; the exchange begin allocated is
    // freed here.
    delete exchange;
    *context = nullptr;
  }

  static void onConnection(void* self, MHD_Connection* connection, void** socketContext,
                           MHD_ConnectionNotificationCode code) {
    Impl& impl = *static_cast<Impl*>(self);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* tracked = new Connection;
      const MHD_ConnectionInfo* info =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      tracked->fd = info != nullptr ? info->connect_fd : -1;
      tracked->idleSince = Clock::now();
      tracked->where = impl.connections.insert(impl.connections.end(), tracked);
      *socketContext = tracked;
      // Only idle connections are closed to make room. When none is idle, the count stays above
      // the limit.
      if (++impl.open > impl.limits.maxConnections) impl.closeLongestIdle();
    } else if (auto* tracked = static_cast<Connection*>(*socketContext)) {
      impl.connections.erase(tracked->where);
      delete tracked;
      *socketContext = nullptr;
      --impl.open;
    }
  }

  // Makes room: the connection idle longest (between requests, or one whose
  // request never arrived) is shut down; the loop closes it.
  void closeLongestIdle() {
    Connection* chosen = nullptr;
    for (Connection* c : connections) {
      if (c->busy || c->closing || c->fd < 0) continue;
      if (chosen == nullptr || c->idleSince < chosen->idleSince) chosen = c;
    }
    if (chosen == nullptr) return;
    // Shutting the socket down makes the daemon's next read or write fail. The daemon then closes
    // the connection on its own thread, and the closed notification removes this entry.
    chosen->closing = true;
    ::shutdown(chosen->fd, SHUT_RDWR);
  }

  // ---- on the workers and the notifier

  void work(std::deque<Exchange*>& queue) {
    for (;;) {
      std::unique_lock lock(workMutex);
      workReady.wait(lock, [&] { return stopping || !queue.empty(); });
      // Only when stopping and this lane's queue is empty, so exchanges queued before stop still
      // run.
      if (queue.empty()) return;  // stopping, and nothing left
      Exchange* exchange = queue.front();
      queue.pop_front();
      lock.unlock();
      run(*exchange);
    }
  }

  void run(Exchange& exchange) {
    try {
      exchange.route->handler(exchange.request, exchange.response);
    } catch (...) {
      exchange.response.status = 500;
      exchange.response.body.clear();
      // The deferred answer is dropped so the exchange is not parked and the 500 goes out now.
      exchange.response.deferred.reset();
    }
    if (exchange.response.deferred) return park(exchange);
    finish(exchange);
  }

  void finish(Exchange& exchange) {
    // Set before the resume so the loop's next call for this connection sees it and queues the
    // answer.
    exchange.answered = true;
    MHD_resume_connection(exchange.connection);
  }

  void park(Exchange& exchange) {
    std::unique_lock lock(parkMutex);
    if (parkStopping) {
      lock.unlock();
      // Once the notifier is stopping, the deferred answer is asked a single time, as the last,
      // and is finished either way.
      ask(exchange, true);
      return;
    }
    parked.push_back(&exchange);
    nudged = true;  // what it waits for may have come meanwhile
    lock.unlock();
    parkChanged.notify_all();
  }

  // True when the parked request has been answered.
  bool ask(Exchange& exchange, bool last) {
    bool answered = false;
    try {
      answered = exchange.response.deferred->answer(exchange.response, last);
    } catch (...) {
      exchange.response.status = 500;
      exchange.response.body.clear();
      answered = true;
    }
    // When last is set, the exchange is finished even without an answer, with whatever the
    // response holds.
    if (!answered && !last) return false;
    exchange.response.deferred.reset();
    finish(exchange);
    return true;
  }

  void notify() {
    std::unique_lock lock(parkMutex);
    for (;;) {
      // Ends only after stop, once every parked exchange has been finished.
      if (parkStopping && parked.empty()) return;
      if (!nudged && !parkStopping) {
        auto next = Clock::time_point::max();
        for (const Exchange* e : parked) next = std::min(next, e->response.deferred->deadline);
        const auto woken = [&] { return nudged || parkStopping; };
        // With no deadline among the parked exchanges, only a nudge or stop wakes the notifier.
        if (next == Clock::time_point::max())
          parkChanged.wait(lock, woken);
        else
          parkChanged.wait_until(lock, next, woken);
      }
      // A nudge or stop asks every parked exchange; a timeout asks only those whose deadline has
      // passed.
      const bool everyone = nudged || parkStopping;
      const bool last = parkStopping;
      nudged = false;
      const auto now = Clock::now();
      std::vector<Exchange*> asking;
      std::erase_if(parked, [&](Exchange* e) {
        const bool due = everyone || e->response.deferred->deadline <= now;
        if (due) asking.push_back(e);
        return due;
      });
      // Unlocked while asking, so park and nudge are not held up by slow answers. The exchanges
      // taken out are handled by this thread alone meanwhile.
      lock.unlock();
      std::vector<Exchange*> waiting;
      // An exchange past its deadline is asked for the last time and is finished either way.
      for (Exchange* e : asking)
        if (!ask(*e, last || e->response.deferred->deadline <= now)) waiting.push_back(e);
      lock.lock();
      // Those not yet answered go back, and the next pass waits again.
      parked.insert(parked.end(), waiting.begin(), waiting.end());
    }
  }
};

HttpServer::HttpServer(HttpLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

HttpServer::~HttpServer() {
  stop();
  // A socket that was bound but never handed to the daemon by start.
  if (impl_->listenFd >= 0) ::close(impl_->listenFd);
}

void HttpServer::route(const std::string& method, const std::string& pattern, Lane lane,
                       HttpHandler handler) {
  // The pattern is compiled here. Routes are tried in the order added and read by the loop without
  // a lock, so they are all added before start.
  impl_->routes.push_back({method, std::regex(pattern), lane, std::move(handler)});
}

void HttpServer::setGuard(std::function<bool(const HttpRequest&, HttpResponse&)> guard) {
  impl_->guard = std::move(guard);
}

void HttpServer::setErrorHandler(std::function<void(HttpResponse&)> handler) {
  impl_->errorHandler = std::move(handler);
}

void HttpServer::setCommonHeaders(std::vector<std::pair<std::string, std::string>> headers) {
  impl_->commonHeaders = std::move(headers);
}

bool HttpServer::bind(const std::string& host, int port) {
  std::string name = host;
  // "[::1]" becomes "::1" for getaddrinfo.
  if (name.size() > 2 && name.front() == '[' && name.back() == ']')
    name = name.substr(1, name.size() - 2);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  // The first resolved address that both binds and listens is kept; the sockets of failed
  // addresses are closed.
  for (addrinfo* a = found; a != nullptr && impl_->listenFd < 0; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 &&
        ::listen(fd, impl_->limits.listenBacklog) == 0) {
      impl_->listenFd = fd;
      impl_->v6 = a->ai_family == AF_INET6;
    } else {
      ::close(fd);
    }
  }
  freeaddrinfo(found);
  if (impl_->listenFd < 0) return false;
  sockaddr_storage bound{};
  socklen_t size = sizeof bound;
  // With port 0 the system chooses the port, so the real one is read back from the socket.
  getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&bound), &size);
  port_ = ntohs(impl_->v6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                          : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  return true;
}

void HttpServer::start() {
  Impl& impl = *impl_;
  if (impl.listenFd < 0) throw std::logic_error("HttpServer::start before bind");
  // Workers start before the daemon, so a dispatched exchange never waits for a thread that has
  // not been created.
  for (size_t i = 0; i < impl.limits.sessionWorkers; ++i)
    impl.workers.emplace_back([&impl] { impl.work(impl.queues[0]); });
  for (size_t i = 0; i < impl.limits.quickWorkers; ++i)
    impl.workers.emplace_back([&impl] { impl.work(impl.queues[1]); });
  impl.notifier = std::thread([&impl] { impl.notify(); });
  const unsigned flags =
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | (impl.v6 ? MHD_USE_IPv6 : 0);
  // The daemon's own limit sits 64 above maxConnections, so an excess connection is accepted and
  // an idle one closed to make room. Idle connections also time out after idleTimeout seconds.
  impl.daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Impl::onRequest, &impl, MHD_OPTION_LISTEN_SOCKET,
      static_cast<MHD_socket>(impl.listenFd), MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned>(impl.limits.maxConnections + 64), MHD_OPTION_CONNECTION_TIMEOUT,
      static_cast<unsigned>(impl.limits.idleTimeout.count()), MHD_OPTION_NOTIFY_COMPLETED,
      &Impl::onCompleted, &impl, MHD_OPTION_NOTIFY_CONNECTION, &Impl::onConnection, &impl,
      MHD_OPTION_END);
  if (impl.daemon == nullptr) {
    // Joins the workers and the notifier that were just started.
    stop();
    throw std::runtime_error("the HTTP server could not start");
  }
  impl.listenFd = -1;  // the daemon's now; it closes it
}

void HttpServer::stop() {
  Impl& impl = *impl_;
  {
    std::lock_guard lock(impl.workMutex);
    // Set under the lock so a waiting worker cannot miss the flag between its check and its wait.
    impl.stopping = true;
  }
  impl.workReady.notify_all();
  // Workers are joined before the notifier is told to stop. An exchange that a draining worker
  // parks therefore still reaches the notifier and is finished along with the last ones.
  for (std::thread& worker : impl.workers) worker.join();
  impl.workers.clear();
  {
    std::lock_guard lock(impl.parkMutex);
    impl.parkStopping = true;
  }
  impl.parkChanged.notify_all();
  if (impl.notifier.joinable()) impl.notifier.join();
  // The daemon stops last; requests arriving before then get 503 in dispatch.
  if (impl.daemon != nullptr) MHD_stop_daemon(impl.daemon);
  impl.daemon = nullptr;
}

void HttpServer::nudge() {
  {
    std::lock_guard lock(impl_->parkMutex);
    // Makes the notifier ask every parked request at once, for example after what their deferred
    // answers wait for has changed.
    impl_->nudged = true;
  }
  impl_->parkChanged.notify_all();
}

size_t HttpServer::connectionCount() const {
  return impl_->open.load();
}

}  // namespace host::web
