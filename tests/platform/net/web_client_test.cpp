/*
 * Tests WebClient against a small HTTP server on the loopback address. Get starts a request that a
 * worker thread carries out, and its result reaches the WebRequest and the callback only when
 * Deliver runs on the calling thread. The tests therefore deliver and sleep in turn, or let
 * Engine::Frame do the delivering. The server's list of requests shows what was really asked for,
 * and handles that outlive their client show what became of a request cut short.
 */
#include "platform/net/web_client.h"

#include "platform/core/engine.h"

#include "support/loopback_http_server.h"
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace sl {
namespace {

using test::LoopbackHttpServer;

// Delivers on this thread, as the frame loop does, until `request` is done (a generous bound only
// keeps a broken client from hanging the run).
void DeliverUntilDone(WebClient& client, const WebRequest& request) {
    // The steady clock does not jump when the system time is changed, so the bound holds.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        client.Deliver();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion leaves only this helper. The calling test is marked as failed but goes on
    // with its next line.
    ASSERT_TRUE(request.IsDone());
}

struct FetchCase {
    const char* name;
    const char* path;  // on the loopback server; "refused" for a port where nothing listens
    // What the request must count: 0 for one that fails, and the limit itself for one that is
    // capped.
    size_t bytes;
    // 0 when no HTTP answer came at all, as for the slow page and the refused connection.
    long status;
    bool capped;
    // Whether an error text is expected; an answer cut off at the limit is not a failure.
    bool failed;
};

class WebClientTest : public ::testing::TestWithParam<FetchCase> {
protected:
    // A fixture member outlives the locals of the test body, so the server is still there while
    // the client shuts down.
    LoopbackHttpServer server;
};

TEST_P(WebClientTest, CountsOnlyWhatAGoodAnswerBrought) {
    const FetchCase& c = GetParam();
    WebLimits limits;
    limits.totalTimeoutMs = 400;  // the slow page never answers
    WebClient client(limits);
    // The path is a plain char pointer, so it is made a string first; == on the pointers would
    // compare addresses.
    std::string url = std::string(c.path) == "refused" ? LoopbackHttpServer::RefusedUrl() : server.Url(c.path);
    WebRequest request = client.Get(url);
    DeliverUntilDone(client, request);
    WebResponse r = request.Response();
    EXPECT_EQ(r.bytes, c.bytes);
    EXPECT_EQ(request.BytesReceived(), c.bytes);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.capped, c.capped);
    EXPECT_EQ(!r.error.empty(), c.failed) << r.error;
    EXPECT_EQ(client.InFlight(), 0u);
}

// The tests change only the time-out and keep the default size limit, so the huge page must be cut
// off at exactly this many bytes.
constexpr size_t kCap = WebLimits{}.maxBytes;

// The two redirects that fail keep the status 302, since no page came after them. The names at the
// end become part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Loopback, WebClientTest,
                         ::testing::Values(FetchCase{"Content", "/content", LoopbackHttpServer::kContentBytes, 200,
                                                     false, false},
                                           FetchCase{"Empty", "/empty", 0, 200, false, false},
                                           FetchCase{"Huge", "/huge", kCap, 200, true, false},
                                           FetchCase{"RedirectToContent", "/to-content",
                                                     LoopbackHttpServer::kContentBytes, 200, false, false},
                                           FetchCase{"RedirectLoop", "/loop", 0, 302, false, true},
                                           FetchCase{"RedirectToFile", "/to-file", 0, 302, false, true},
                                           FetchCase{"ErrorStatus", "/missing", 0, 404, false, true},
                                           FetchCase{"Slow", "/slow", 0, 0, false, true},
                                           FetchCase{"Refused", "refused", 0, 0, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebClient, RefusesAddressesThatAreNotWebPagesWithoutAsking) {
    LoopbackHttpServer server;
    WebClient client;
    // The ftp address carries the port of the running server, so a client that asked anyway could
    // show up in its list. The last address has the right scheme and host but a space in its path,
    // and is refused with the same error.
    for (std::string url :
         {"ftp://127.0.0.1:" + std::to_string(server.Port()) + "/content", std::string("file:///etc/hostname"),
          std::string("javascript:alert(1)"), std::string(""), server.Url("/content bad")}) {
        WebRequest request = client.Get(url);
        DeliverUntilDone(client, request);
        EXPECT_EQ(request.BytesReceived(), 0u) << url;
        EXPECT_EQ(request.Response().error, "not an http or https address") << url;
    }
    EXPECT_TRUE(server.Requests().empty());
    // The scheme is matched without regard to case.
    EXPECT_TRUE(IsWebUrl("HTTPS://example.com/"));
}

TEST(WebClient, AnswersOnlyWhenTheLoopDeliversAndCallsBackOnItsThread) {
    LoopbackHttpServer server;
    WebClient client;
    int calls = 0;
    std::thread::id caller;
    size_t seen = 0;
    WebRequest request = client.Get(server.Url("/content"), [&](const WebResponse& r) {
        ++calls;
        caller = std::this_thread::get_id();
        seen = r.bytes;
    });
    // However long the worker takes, nothing is handed over until the loop asks.
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The server has seen the request, but the answer may still be on its way. The pause gives the
    // worker time to finish, so the checks below test the holding back rather than a slow answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(calls, 0);
    DeliverUntilDone(client, request);
    // One more delivery after the request is done must not call back a second time.
    client.Deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(seen, LoopbackHttpServer::kContentBytes);
}

TEST(WebClient, GoingAwayMidRequestAbortsItAndNeverCallsBack) {
    LoopbackHttpServer server;
    // The flag and the handle live outside the client's scope, so a callback made during its
    // destruction would be noticed and the request can still be asked afterwards.
    bool called = false;
    WebRequest request;
    {
        WebClient client;  // the default time-outs: the slow page would hold it for seconds
        request = client.Get(server.Url("/slow"), [&](const WebResponse&) { called = true; });
        while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(request.BytesReceived(), 0u);
}

TEST(WebClient, TheEngineDeliversAtTheStartOfAFrameAndJoinsTheWorkerWhenItGoes) {
    LoopbackHttpServer server;
    WebRequest done, pending;
    {
        Engine engine;
        WebClient& client = WebClient::Of(engine);
        // The first call puts a client into the engine and later calls find that same one, so no
        // other set-up is needed for frames to deliver.
        EXPECT_EQ(&WebClient::Of(engine), &client);
        done = client.Get(server.Url("/content"));
        pending = client.Get(server.Url("/slow"));
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done.IsDone() && std::chrono::steady_clock::now() < giveUp) {
            engine.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    EXPECT_EQ(done.BytesReceived(), LoopbackHttpServer::kContentBytes);
    // The slow request was still open when the engine went, so it stays not done.
    EXPECT_FALSE(pending.IsDone());
}

}  // namespace
}  // namespace sl
