/*
 * Runs a loopback HTTP server on its own thread: the constructor binds a kernel-chosen port,
 * listens and starts Serve, which accepts one client at a time and passes it to Handle. Handle
 * reads the request, records it, then answers according to whichever of Reply, CloseWithoutReply,
 * Hang or Flood was called last. The test thread and the server thread share the mode, status,
 * body, recorded requests and counters under m_mutex. m_stop is atomic and is read without the
 * lock.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// kLifetime ends Serve even if the server is never destroyed. kRequestDeadline bounds the reading
// of one request. kHangLimit bounds a hang that never gets a Release.
constexpr auto kLifetime = std::chrono::seconds(60);
constexpr auto kRequestDeadline = std::chrono::seconds(5);
constexpr auto kHangLimit = std::chrono::seconds(20);

// Binding port 0 lets the kernel pick a free port, and getsockname reads back which one. On
// failure the socket is closed, -1 is returned and *port is left as it was.
int BindLoopback(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// Returns true only when poll reports data. A timeout and an error both give false, so callers
// simply poll again.
bool WaitReadable(int fd, int milliseconds) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, milliseconds) > 0;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Strips only spaces and tabs at both ends. For example, " 12\t" becomes "12", and an all-blank
// string becomes empty.
std::string Trim(const std::string& text) {
  std::size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  return text.substr(b, e - b);
}

// Reads until the head and Content-Length bytes of body are in, the peer
// closes, or the deadline passes.
bool ReadRequest(int client, LocalHttpServer::Request* request) {
  const auto deadline = Clock::now() + kRequestDeadline;
  std::string data;
  std::size_t headEnd = std::string::npos;
  std::size_t bodyLength = 0;
  while (Clock::now() < deadline) {
    // Stops once the head, its four-byte blank line and bodyLength bytes are in. For example, with
    // headEnd 40 and Content-Length 5, 49 bytes are needed.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
    if (!WaitReadable(client, 50)) continue;
    char buffer[4096];
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    // Zero means the peer closed and a negative value means an error. Either way the request
    // counts as incomplete, even if part of it arrived.
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
    // The head is parsed only once, when the blank line first shows up. Later chunks only add body
    // bytes.
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      std::size_t lineStart = 0;
      std::size_t lineEnd = data.find("\r\n");
      request->requestLine = data.substr(0, lineEnd);
      // Lines without a colon are skipped. A repeated header name keeps its last value.
      while (lineEnd < headEnd) {
        lineStart = lineEnd + 2;
        lineEnd = data.find("\r\n", lineStart);
        const std::string line = data.substr(lineStart, lineEnd - lineStart);
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        request->headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
      }
      const auto length = request->headers.find("content-length");
      if (length != request->headers.end())
        bodyLength = std::strtoul(length->second.c_str(), nullptr, 10);
    }
  }
  if (headEnd == std::string::npos || data.size() < headEnd + 4 + bodyLength) return false;
  // Bytes past Content-Length are dropped.
  request->body = data.substr(headEnd + 4, bodyLength);
  return true;
}

// False when the peer is gone.
bool SendAll(int client, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    const ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  m_listener = BindLoopback(&m_port);
  // The thread starts only when bind and listen both succeed. If bind fails, m_port stays 0.
  if (m_listener >= 0 && listen(m_listener, 8) == 0) m_thread = std::thread(&LocalHttpServer::Serve, this);
}

LocalHttpServer::~LocalHttpServer() {
  // m_stop is set before Release so that a hang in progress sees it in its wait predicate. The
  // listener is closed only after the join, so Serve never polls a closed descriptor.
  m_stop = true;
  Release();
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
}

std::string LocalHttpServer::Host() const { return "127.0.0.1:" + std::to_string(m_port); }

void LocalHttpServer::Reply(int status, const std::string& body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_mode = Mode::kReply;
  m_status = status;
  m_body = body;
}

void LocalHttpServer::CloseWithoutReply() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_mode = Mode::kClose;
}

void LocalHttpServer::Hang() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_mode = Mode::kHang;
  // Clearing m_release keeps a Release from before this call from ending the new hang at once.
  m_release = false;
}

void LocalHttpServer::Release() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_release = true;
  }
  // The notify comes after the lock is dropped, so the woken thread does not block on it again.
  m_released.notify_all();
}

std::vector<LocalHttpServer::Request> LocalHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

void LocalHttpServer::Flood(int status, const std::string& head) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_mode = Mode::kFlood;
  m_status = status;
  m_body = head;
  m_floodCutShort = false;
}

bool LocalHttpServer::FloodCutShort() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_floodCutShort;
}

int LocalHttpServer::Connections() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_connections;
}

// Returns 0 when no port could be bound.
int LocalHttpServer::RefusedPort() {
  int port = 0;
  const int fd = BindLoopback(&port);
  if (fd >= 0) close(fd);
  return port;
}

void LocalHttpServer::Serve() {
  const auto end = Clock::now() + kLifetime;
  // The 50 ms polls let m_stop be noticed between connections.
  while (!m_stop && Clock::now() < end) {
    if (!WaitReadable(m_listener, 50)) continue;
    const int client = accept(m_listener, nullptr, nullptr);
    if (client < 0) continue;
    Handle(client);
    close(client);
  }
}

void LocalHttpServer::Handle(int client) {
  Request request;
  // The request is read before the lock is taken. A mode set while the request is arriving
  // therefore still applies to this connection.
  const bool complete = ReadRequest(client, &request);
  std::unique_lock<std::mutex> lock(m_mutex);
  // Every accepted connection is counted, but incomplete requests are not stored.
  ++m_connections;
  if (complete) m_requests.push_back(request);
  switch (m_mode) {
    case Mode::kClose:
      // Nothing is written; Serve closes the socket.
      return;
    case Mode::kHang:
      // wait_for releases m_mutex while it waits and ends on Release, on destruction or after
      // kHangLimit.
      m_released.wait_for(lock, kHangLimit, [this] { return m_release || m_stop.load(); });
      return;
    case Mode::kReply: {
      const std::string response = "HTTP/1.1 " + std::to_string(m_status) + " Scripted\r\n" +
                                   "Content-Length: " + std::to_string(m_body.size()) + "\r\n" +
                                   "Connection: close\r\n\r\n" + m_body;
      // Unlocking before the send keeps a slow client from blocking the test thread's calls.
      lock.unlock();
      SendAll(client, response);
      return;
    }
    case Mode::kFlood: {
      // No length: the body ends when the connection does.
      const std::string head = "HTTP/1.1 " + std::to_string(m_status) + " Scripted\r\n" +
                               "Connection: close\r\n\r\n" + m_body;
      lock.unlock();
      const std::string filler(64 * 1024, 'z');
      bool open = SendAll(client, head);
      // With 64 KiB chunks the limit is reached after 1024 sends.
      for (std::size_t sent = 0; open && sent < kFloodLimit && !m_stop; sent += filler.size())
        open = SendAll(client, filler);
      lock.lock();
      // A failed send before the limit means the client hung up first.
      m_floodCutShort = !open;
      return;
    }
  }
}
