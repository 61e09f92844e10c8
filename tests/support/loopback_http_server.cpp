#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace sl::test {
namespace {

constexpr const char kPage[] = "<html><body>Shiftlight test page</body></html>";

sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Binding to port 0 makes the kernel pick a free port, which getsockname then reports, so servers
// running side by side do not collide. The socket is not listening yet, and the caller must close
// it.
int BoundSocket(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket");
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = Loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("loopback server: bind");
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Sends all of `data` unless the reader hangs up or the server stops.
bool SendAll(int fd, int wake, const char* data, size_t size) {
    while (size > 0) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wake, POLLIN, 0}};
        // There is no timeout, so with a reader that has stalled, the wake pipe is what ends the
        // wait at shutdown.
        if (::poll(fds, 2, -1) < 0 || fds[1].revents) return false;
        // MSG_NOSIGNAL turns a hung-up reader into an error instead of a SIGPIPE that would end
        // the process. MSG_DONTWAIT takes only what fits: if 20000 of 65536 bytes go out, 45536
        // remain for the next round.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Each line in `extra` must end with its own line break, since the Connection header follows it
// directly.
std::string Head(int status, const char* reason, size_t length, const std::string& extra = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(length) + "\r\n" + extra +
           "Connection: close\r\n\r\n";
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    // sizeof counts the closing zero byte, which is not sent, hence the minus one.
    static_assert(sizeof kPage - 1 == kContentBytes);
    if (::pipe(wake_) != 0) throw std::runtime_error("loopback server: no pipe");
    listen_ = BoundSocket(port_);
    ::listen(listen_, 16);
    // The thread starts last because Accept uses the pipe and the listening socket. Clients may
    // connect as soon as the constructor returns; they queue until accepted.
    acceptor_ = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &c, 1);
    // The acceptor is joined first because it alone adds to connections_, so the loop below needs
    // no lock. The descriptors are closed only after the threads that poll them have ended.
    acceptor_.join();
    for (std::thread& t : connections_) t.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackHttpServer::RefusedUrl() {
    int port = 0;
    int fd = BoundSocket(port);
    ::close(fd);  // nothing listens there now
    return "http://127.0.0.1:" + std::to_string(port) + "/content";
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackHttpServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // Checked before the listener, so a stop wins over a connection that is waiting.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] {
            Serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    auto Send = [&](const std::string& s) { return SendAll(fd, wake_[0], s.data(), s.size()); };
    std::string request;
    char buf[1024];
    // A request can arrive in pieces, so reading goes on until the blank line that ends the
    // headers, or until 16384 bytes have come in.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || fds[1].revents) return;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        request.append(buf, static_cast<size_t>(n));
    }
    // "GET /path HTTP/1.1"
    size_t start = request.find(' ') + 1;
    // For "GET /content HTTP/1.1" start is 4 and the next space is at 12, so the 8 characters
    // between are "/content".
    std::string path = request.substr(start, request.find(' ', start) - start);
    {
        // The path is recorded before any answer goes out, so a client that has its response will
        // find its request listed.
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
    }
    if (path == "/content") {
        Send(Head(200, "OK", kContentBytes) + kPage);
    } else if (path == "/empty") {
        Send(Head(200, "OK", 0));
    } else if (path == "/slow") {
        // No byte is sent: the connection stays open until the server stops or the client gives
        // up, and then closes.
        pollfd wake{wake_[0], POLLIN, 0};
        ::poll(&wake, 1, -1);
    } else if (path == "/loop" || path == "/to-content") {
        // "/loop" redirects to itself without end, while "/to-content" reaches the page in one
        // hop.
        std::string to = path == "/loop" ? "/loop" : "/content";
        std::string body = "<a href=\"" + to + "\">moved</a>";
        Send(Head(302, "Found", body.size(), "Location: " + to + "\r\n") + body);
    } else if (path == "/to-file") {
        Send(Head(302, "Found", 0, "Location: file:///etc/hostname\r\n"));
    } else if (path == "/huge") {
        if (!Send(Head(200, "OK", kHugeBytes))) return;
        // One 64 KiB chunk is sent repeatedly, so memory use does not grow with kHugeBytes.
        std::string chunk(64 * 1024, 'x');
        for (size_t sent = 0; sent < kHugeBytes; sent += chunk.size())
            if (!Send(chunk)) return;  // the reader hung up, as it should
    } else {
        std::string body = "<html><body>no such page</body></html>";
        Send(Head(404, "Not Found", body.size()) + body);
    }
}

}  // namespace sl::test
