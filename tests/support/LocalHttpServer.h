/*
 * Two loopback helpers for testing HTTP clients: one gives the same prepared reply to every
 * connection, the other holds a port where connecting fails. The server listens before its
 * constructor returns, so its address can be used at once. Its thread serves one connection at a
 * time and waits on a pipe along with each socket. The destructor writes one byte to that pipe,
 * which ends every wait, including that of a stalled reply.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace kv::test {

// What the local server does with every request.
struct Reply {
  int status = 200;
  std::string body;
  // Copied into the response as is, so each header in it must end with its own "\r\n".
  std::string extraHeaders;
  bool stallBeforeReply = false;
  bool stallMidBody = false;  // sends the headers and part of the body, then nothing
};

inline Reply replyWith(int status, std::string body = {}, std::string extraHeaders = {}) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  reply.extraHeaders = std::move(extraHeaders);
  return reply;
}

inline Reply stallingBeforeReply() {
  Reply reply;
  reply.stallBeforeReply = true;
  return reply;
}

inline Reply stallingMidBody() {
  // Of these 40 bytes the server announces all and sends 20, leaving the client waiting for the
  // rest.
  Reply reply = replyWith(200, std::string(40, 'b'));
  reply.stallMidBody = true;
  return reply;
}

// A tiny HTTP server on 127.0.0.1 at a free port, answering on its own thread until it is
// destroyed. A stalling reply holds the connection open until then.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, which lets the system pick a free one; getsockname then writes the
    // chosen port back into the address.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(stop_, O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot start the local HTTP server");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses the descriptors set up above.
    thread_ = std::thread([this] { serve(); });
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  ~LocalHttpServer() {
    // Nobody reads this byte, so the pipe stays readable and every later wait ends too. The
    // descriptors are closed only after the join, when the thread no longer polls them.
    [[maybe_unused]] const ssize_t written = ::write(stop_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }

  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  // Waits for `descriptor` to be readable; false once the server is asked to stop.
  bool waitFor(int descriptor) const {
    pollfd watched[] = {{descriptor, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    ::poll(watched, 2, -1);
    // A stop request wins when both are ready. A closed or failed connection also counts as
    // readable here; the recv that follows then reports it.
    return (watched[1].revents & POLLIN) == 0;
  }

  void serve() {
    // While a reply stalls, further clients wait in the listen queue and are not answered.
    while (waitFor(listener_)) {
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      answer(connection);
      ::close(connection);
    }
  }

  void answer(int connection) const {
    std::string request;
    char chunk[1024];
    // Reads up to the blank line that ends the headers, which may arrive in several pieces. A
    // request body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos && waitFor(connection)) {
      const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
      if (got <= 0) return;
      request.append(chunk, static_cast<std::size_t>(got));
    }
    if (reply_.stallBeforeReply) {
      // Watching the stop pipe itself means waiting until the server is destroyed.
      waitFor(stop_[0]);
      return;
    }
    // The length is that of the full body even when only half is sent, so the client can tell that
    // something is missing.
    std::string response = "HTTP/1.1 " + std::to_string(reply_.status) +
                           " Probe\r\nContent-Length: " + std::to_string(reply_.body.size()) +
                           "\r\nConnection: close\r\n" + reply_.extraHeaders + "\r\n";
    response += reply_.stallMidBody ? reply_.body.substr(0, reply_.body.size() / 2) : reply_.body;
    ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
    if (reply_.stallMidBody) waitFor(stop_[0]);
  }

  Reply reply_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
};

// A port on 127.0.0.1 that refuses every connection at once: bound, so nothing else can take
// it while the object lives, but never listening.
class ClosedLocalPort {
 public:
  ClosedLocalPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot reserve a local port");
    }
    port_ = ntohs(address.sin_port);
  }
  // A copy would close the same descriptor a second time.
  ClosedLocalPort(const ClosedLocalPort&) = delete;
  ClosedLocalPort& operator=(const ClosedLocalPort&) = delete;
  ~ClosedLocalPort() { ::close(socket_); }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace kv::test
