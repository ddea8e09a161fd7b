#pragma once
// An in-process HTTP/1.1 server on a loopback address for tests that need answers the
// development server does not give (redirects, hostile bodies). One connection at a time, one
// request per connection; every request is counted.
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace test {

struct TinyRequest {
  std::string method;
  std::string target;  // "/path?query"
  std::string body;
};

struct TinyResponse {
  int status = 200;
  std::map<std::string, std::string> headers;
  std::string body;
};

class TinyHttpServer {
 public:
  using Handler = std::function<TinyResponse(const TinyRequest&)>;

  // `address` is any loopback address: "127.0.0.2" stands for a host the game must not reach.
  explicit TinyHttpServer(Handler handler, const std::string& address = "127.0.0.1");
  ~TinyHttpServer();
  TinyHttpServer(const TinyHttpServer&) = delete;
  TinyHttpServer& operator=(const TinyHttpServer&) = delete;

  bool Running() const { return m_Port > 0; }
  int Port() const { return m_Port; }
  // "http://<address>:<port>" followed by `path`.
  std::string Url(const std::string& path = "") const;
  int Requests() const { return m_Requests; }

  // A response that sends the client on to `location`.
  static TinyResponse Redirect(const std::string& location, int status = 302);

 private:
  void Serve();
  void Answer(int client);

  Handler m_Handler;
  std::string m_Address;
  int m_Listener = -1;
  int m_Port = 0;
  std::atomic<int> m_Requests{0};
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};

}  // namespace test
