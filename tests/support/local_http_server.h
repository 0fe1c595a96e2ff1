// A small HTTP server on 127.0.0.1 for the hall-of-fame client's tests: it
// records each request and answers as the test scripts it. It serves one
// connection at a time and stops by itself after a minute at the latest.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  struct Request {
    std::string requestLine;                     // without CRLF
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
  };

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "127.0.0.1:<port>"
  std::string Host() const;

  // What the next connections get.
  void Reply(int status, const std::string& body);
  void CloseWithoutReply();
  // Sends the status, no length, the head of the body and then filler bytes
  // until the client hangs up or kFloodLimit bytes are out.
  void Flood(int status, const std::string& head);
  // True once a flood ended because the client hung up first.
  bool FloodCutShort() const;
  static constexpr std::size_t kFloodLimit = 64u << 20;
  void Hang();     // reads the request, then answers nothing until Release
  void Release();  // ends a hang by closing the connection

  std::vector<Request> Requests() const;
  int Connections() const;

  // A loopback port nobody listens on.
  static int RefusedPort();

 private:
  enum class Mode { kReply, kClose, kHang, kFlood };
  void Serve();
  void Handle(int client);

  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::condition_variable m_released;
  bool m_release = false;
  Mode m_mode = Mode::kReply;
  int m_status = 200;
  std::string m_body;
  std::vector<Request> m_requests;
  int m_connections = 0;
  bool m_floodCutShort = false;
  std::thread m_thread;
};
