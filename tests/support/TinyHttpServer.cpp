/*
 * Listens on a port picked by the system and answers requests on one background thread. The
 * constructor starts that thread only once bind and listen have succeeded, so after a failure the
 * port stays 0 and there is nothing to join. Serve accepts a client, Answer reads its request,
 * calls the handler and writes the reply, then Serve closes the socket. The handler runs on the
 * server thread, so state it shares with a test needs its own synchronisation.
 */
#include "support/TinyHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace test {
namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    default: return "Status";
  }
}

// send may accept just part of the data, so the loop drops what went out and goes on with the
// rest. MSG_NOSIGNAL makes a client that has hung up show as a failed send instead of a SIGPIPE
// that would end the test process.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

}  // namespace

TinyHttpServer::TinyHttpServer(Handler handler, const std::string& address)
    : m_Handler(std::move(handler)), m_Address(address) {
  m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_Listener < 0) return;
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = 0;
  if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1 ||
      bind(m_Listener, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 || listen(m_Listener, 16) != 0) {
    close(m_Listener);
    m_Listener = -1;
    return;
  }
  socklen_t length = sizeof where;
  // The socket was bound with port 0, so the number really assigned has to be read back, and
  // converted from network byte order.
  getsockname(m_Listener, reinterpret_cast<sockaddr*>(&where), &length);
  m_Port = ntohs(where.sin_port);
  m_Thread = std::thread([this] { Serve(); });
}

TinyHttpServer::~TinyHttpServer() {
  // The flag must be set before the join, or Serve would loop on. The listener is closed after the
  // join, so the thread cannot poll a descriptor that is already gone.
  m_Stop = true;
  if (m_Thread.joinable()) m_Thread.join();
  if (m_Listener >= 0) close(m_Listener);
}

std::string TinyHttpServer::Url(const std::string& path) const {
  return "http://" + m_Address + ":" + std::to_string(m_Port) + path;
}

TinyResponse TinyHttpServer::Redirect(const std::string& location, int status) {
  TinyResponse response;
  response.status = status;
  response.headers["Location"] = location;
  return response;
}

void TinyHttpServer::Serve() {
  while (!m_Stop) {
    pollfd pfd{m_Listener, POLLIN, 0};
    // The 50 ms limit bounds how long an idle server takes to notice m_Stop.
    if (poll(&pfd, 1, 50) <= 0) continue;
    int client = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    close(client);
  }
}

void TinyHttpServer::Answer(int client) {
  std::string received;
  size_t headEnd = std::string::npos;
  size_t bodyLength = 0;
  char buffer[16384];
  // Reads the head, then as much body as Content-Length announces; gives up after 2 s of silence.
  while (true) {
    // The 4 is the blank line that ends the head. With headEnd at 60 and a Content-Length of 5,
    // reading stops at 69 bytes.
    if (headEnd != std::string::npos && received.size() >= headEnd + 4 + bodyLength) break;
    pollfd pfd{client, POLLIN, 0};
    if (poll(&pfd, 1, 2000) <= 0) return;
    ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    received.append(buffer, static_cast<size_t>(got));
    if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
      const std::string head = received.substr(0, headEnd);
      for (std::string_view name : {"Content-Length:", "content-length:"}) {
        if (size_t at = head.find(name); at != std::string::npos) {
          bodyLength = std::strtoul(head.c_str() + at + name.size(), nullptr, 10);
        }
      }
    }
  }
  // Counted once the request is complete and before the handler runs, so a client that has its
  // reply finds its own request in the count. Connections that break off or go silent earlier are
  // not counted.
  ++m_Requests;
  TinyRequest request;
  const size_t space1 = received.find(' ');
  const size_t space2 = received.find(' ', space1 + 1);
  request.method = received.substr(0, space1);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the two characters from 4.
  request.target = received.substr(space1 + 1, space2 - space1 - 1);
  request.body = received.substr(headEnd + 4, bodyLength);
  const TinyResponse response = m_Handler(request);
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
  if (SendAll(client, out)) SendAll(client, response.body);
}

}  // namespace test
