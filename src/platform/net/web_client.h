#pragma once

#include "platform/core/engine_system.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace sl {

class Engine;

// Bounds of every request: a page that answers slowly, redirects forever or sends far more than
// asked for ends its request within these.
struct WebLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    size_t maxBytes = 64 * 1024;  // reading stops here; the request still counts as answered
    long maxRedirects = 3;
};

// What a finished request came to. A request that failed (refused, timed out, an address that is not
// http or https, an error status, too many redirects) carries zero bytes and says why in `error`.
struct WebResponse {
    size_t bytes = 0;
    long status = 0;      // the final HTTP status; 0 when no answer came
    bool capped = false;  // reading stopped at WebLimits::maxBytes
    std::string error;
};

// Whether `url` is an http or https address the client will fetch.
bool IsWebUrl(const std::string& url);

// One request as its caller sees it: done or not, and what it came to. Read on the main loop; the
// client fills it in at the start of a frame. Dropping the handle abandons the answer.
class WebRequest {
public:
    WebRequest() = default;
    bool Valid() const { return static_cast<bool>(state_); }
    bool IsDone() const;
    // Zero until done, and for a failed request.
    size_t BytesReceived() const;
    WebResponse Response() const;

    struct State;

private:
    friend class WebClient;
    explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

// Fetches web pages with GET on a worker thread of its own, so a frame never waits for the network.
// Finished requests are handed to the main loop at the start of the next frame: the handle turns
// done and the callback (if any) runs there. Destroying the client aborts what is in flight and
// joins the worker; callbacks of requests that had not finished are never called.
class WebClient final : public EngineSystem {
public:
    using Callback = std::function<void(const WebResponse&)>;

    explicit WebClient(WebLimits limits = {});
    ~WebClient() override;

    // Starts a GET of `url`. An address that is not http or https is answered (failed) at the next
    // delivery without touching the network.
    WebRequest Get(const std::string& url, Callback onDone = {});

    // Hands finished requests to their callers; the engine calls it at the start of each frame.
    void BeginFrame() override;
    void Deliver() { BeginFrame(); }

    // Requests started and not yet handed back.
    size_t InFlight() const;
    const WebLimits& Limits() const { return limits_; }

    // The client of `engine`, made on first use.
    static WebClient& Of(Engine& engine);

    struct Worker;

private:
    WebLimits limits_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace sl
