#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sl::test {

// A small web server on 127.0.0.1 (a free port) for the tests of anything that fetches pages. Each
// path answers one way:
//   /content     200 with a short page
//   /empty       200 with no body
//   /slow        never answers (the connection stays open until the server goes)
//   /loop        302 back to itself, for ever
//   /to-content  302 to /content
//   /to-file     302 to a file:// address
//   /missing     404 with a page
//   /huge        200 with a body far larger than any reader wants (8 MiB)
// The server stops and joins its threads when it goes.
class LoopbackHttpServer {
public:
    static constexpr size_t kContentBytes = 46;  // the length of /content's page
    static constexpr size_t kHugeBytes = size_t{8} << 20;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // An address on 127.0.0.1 where nothing listens (a port taken and given back).
    static std::string RefusedUrl();
    // The paths asked for so far, in order.
    std::vector<std::string> Requests() const;

private:
    void Accept();
    void Serve(int fd);

    int listen_ = -1;
    int wake_[2] = {-1, -1};  // written once when the server stops; every wait watches it
    int port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> requests_;
};

}  // namespace sl::test
