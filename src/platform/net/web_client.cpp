/*
 * Runs HTTP GETs on one worker thread with a libcurl multi handle, counting body bytes rather than
 * keeping them. Get files the caller under a new id and queues a job; the worker's Run loop starts
 * it and posts its outcome under the same id; BeginFrame matches that id on the main loop, fills
 * the shared state and runs the callback. Jobs and results cross between the threads in two lists
 * under one mutex, while the map of waiting callers stays with the main loop and the running
 * transfers with the worker.
 */
#include "platform/net/web_client.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace sl {

// Shared by the caller's handle and the client's waiting entry, so either may go first. It is
// filled in by BeginFrame on the main loop and needs no lock.
struct WebRequest::State {
    bool done = false;
    WebResponse response;
};

// A default-made handle has no state and reads as not done; the two reads below rely on this check
// before they dereference state_.
bool WebRequest::IsDone() const { return state_ && state_->done; }

size_t WebRequest::BytesReceived() const { return IsDone() ? state_->response.bytes : 0; }

WebResponse WebRequest::Response() const { return IsDone() ? state_->response : WebResponse{}; }

bool IsWebUrl(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; });
}

namespace {

// libcurl's process-wide set-up, once, before the first client's worker starts. It is never torn
// down: a worker joined at exit may still be finishing with it, and the process ends anyway.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Job {
    uint64_t id;
    std::string url;
};

struct Finished {
    uint64_t id;
    WebResponse response;
};

// One transfer on the worker thread.
struct Transfer {
    // libcurl keeps raw pointers to this object and its error buffer, so it lives on the heap and
    // must not move or die before its easy handle is cleaned up.
    uint64_t id = 0;
    CURL* easy = nullptr;
    size_t cap = 0;
    size_t bytes = 0;
    bool capped = false;
    const std::atomic<bool>* stopping = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char*, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t length = size * count;
    // Cannot wrap, because bytes never passes cap. With a cap of 65536 and 60000 counted, room is
    // 5536, so a chunk of 10000 sets bytes to 65536 and marks the transfer capped. A chunk that
    // fits exactly does not.
    size_t room = t->cap - t->bytes;
    if (length <= room) {
        t->bytes += length;
        return length;
    }
    // Enough has arrived: count up to the cap and stop reading.
    t->bytes = t->cap;
    t->capped = true;
    // Taking fewer bytes than offered makes libcurl end the transfer with CURLE_WRITE_ERROR, which
    // Outcome accepts when capped is set.
    return 0;
}

// Each response of a redirect chain starts with its status line; only the last one's body counts.
size_t OnHeader(char* line, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t length = size * count;
    // The header data is not null-terminated, so the length is checked before the compare.
    if (length >= 5 && std::memcmp(line, "HTTP/", 5) == 0) {
        t->bytes = 0;
        t->capped = false;
    }
    return length;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes libcurl abort the transfer, so shutdown does not wait for its
    // timeout.
    return static_cast<Transfer*>(user)->stopping->load(std::memory_order_relaxed) ? 1 : 0;
}

WebResponse Outcome(const Transfer& t, CURLcode code) {
    WebResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Stopping at the cap is a success even though libcurl reports a write error. The status is
    // still checked: a capped 404 page ends with zero bytes and "HTTP status 404".
    bool read = code == CURLE_OK || (code == CURLE_WRITE_ERROR && t.capped);
    if (!read) {
        // libcurl may leave the buffer empty, and then the general text for the code stands in.
        r.error = t.error[0] ? t.error : curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.bytes = t.bytes;
        r.capped = t.capped;
    }
    return r;
}

}  // namespace

struct WebClient::Worker {
    struct Waiting {
        std::shared_ptr<WebRequest::State> state;
        Callback onDone;
    };

    WebLimits limits;
    std::string noProxy;  // the system's list, and this machine itself never through a proxy
    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> hasFinished{false};

    std::mutex mutex;  // guards queued and finished
    std::vector<Job> queued;
    std::vector<Finished> finished;

    // Main loop only.
    std::unordered_map<uint64_t, Waiting> waiting;
    // Ids count up and are not reused, so a result cannot reach the wrong caller.
    uint64_t nextId = 1;

    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> transfers;

    void Post(Finished f) {
        std::lock_guard lock(mutex);
        finished.push_back(std::move(f));
        // Set under the same lock as the push. BeginFrame clears it under that lock too, so the
        // flag cannot be lowered while a result is still in the list.
        hasFinished.store(true, std::memory_order_release);
    }

    void Begin(const Job& job) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->cap = limits.maxBytes;
        t->stopping = &stopping;
        t->easy = curl_easy_init();
        if (!t->easy) {
            // Even this failure is posted, or the caller's entry would stay in `waiting` and its
            // handle would never turn done.
            Post({job.id, WebResponse{0, 0, false, "cannot start a transfer"}});
            return;
        }
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
        // Keeps libcurl from using signals for its timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Shiftlight");
        curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        // libcurl calls OnProgress only when progress reporting is switched on, which this 0 does.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi, e);
        transfers.push_back(std::move(t));
    }

    void End(CURL* easy, CURLcode code) {
        auto it = std::find_if(transfers.begin(), transfers.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == transfers.end()) return;
        // Outcome reads from the easy handle, so it runs before the cleanup. The handle then
        // leaves the multi handle before it is freed, and the Transfer it points to goes last.
        Post({(*it)->id, Outcome(**it, code)});
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        transfers.erase(it);
    }

    void Run() {
        while (!stopping.load(std::memory_order_relaxed)) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(mutex);
                // Swapping the list out keeps the lock short, so Get on the main loop does not
                // wait while transfers are set up.
                jobs.swap(queued);
            }
            for (const Job& job : jobs) Begin(job);
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            // A message is no longer valid once its handle is removed, so End receives the easy
            // handle and result by value.
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE) End(msg->easy_handle, msg->data.result);
            // Sleeps for up to a second unless a socket or curl_multi_wakeup ends the wait. A
            // wakeup sent just before the poll still counts, so a job queued after the swap above
            // is not held back.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by shutdown are freed without posting a result.
        for (auto& t : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
        transfers.clear();
    }
};

WebClient::WebClient(WebLimits limits) : limits_(limits), worker_(std::make_unique<Worker>()) {
    InitCurlOnce();
    // The worker reads limits, noProxy and multi without a lock, so they must be set before the
    // thread starts below.
    worker_->limits = limits;
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* list = std::getenv(name); list && *list) {
            worker_->noProxy = std::string(list) + ",";
            break;
        }
    worker_->noProxy += "127.0.0.1,localhost,::1";
    worker_->multi = curl_multi_init();
    if (worker_->multi)
        worker_->thread = std::thread([w = worker_.get()] { w->Run(); });
    else
        Log::Error("web: cannot start the transfer engine; every request fails");
}

WebClient::~WebClient() {
    // The order matters: raise the flag, wake the poll so that it is seen at once, join, and free
    // the multi handle only when the worker has let go of it.
    worker_->stopping.store(true);
    if (worker_->thread.joinable()) {
        curl_multi_wakeup(worker_->multi);
        worker_->thread.join();
    }
    if (worker_->multi) curl_multi_cleanup(worker_->multi);
}

WebRequest WebClient::Get(const std::string& url, Callback onDone) {
    Worker& w = *worker_;
    uint64_t id = w.nextId++;
    auto state = std::make_shared<WebRequest::State>();
    // Refused requests are registered too and answered through Post, so their callback runs from
    // BeginFrame and not inside Get.
    w.waiting.emplace(id, Worker::Waiting{state, std::move(onDone)});
    if (!IsWebUrl(url)) {
        w.Post({id, WebResponse{0, 0, false, "not an http or https address"}});
    } else if (!w.thread.joinable()) {
        w.Post({id, WebResponse{0, 0, false, "the transfer engine is not running"}});
    } else {
        {
            std::lock_guard lock(w.mutex);
            w.queued.push_back({id, url});
        }
        curl_multi_wakeup(w.multi);
    }
    return WebRequest(std::move(state));
}

void WebClient::BeginFrame() {
    Worker& w = *worker_;
    // Lets a frame with nothing finished return without taking the lock.
    if (!w.hasFinished.load(std::memory_order_acquire)) return;
    std::vector<Finished> done;
    {
        std::lock_guard lock(w.mutex);
        // The callbacks below run outside the lock, because one may call Get, which locks the same
        // mutex.
        done.swap(w.finished);
        w.hasFinished.store(false, std::memory_order_relaxed);
    }
    for (Finished& f : done) {
        auto it = w.waiting.find(f.id);
        if (it == w.waiting.end()) continue;
        // Moved out and erased before the callback runs, since a Get made there inserts into the
        // map and may invalidate the iterator.
        Worker::Waiting waiting = std::move(it->second);
        w.waiting.erase(it);
        waiting.state->response = std::move(f.response);
        // Set before the callback, so the handle already reads as done inside it.
        waiting.state->done = true;
        if (waiting.onDone) waiting.onDone(waiting.state->response);
    }
}

size_t WebClient::InFlight() const { return worker_->waiting.size(); }

WebClient& WebClient::Of(Engine& engine) { return engine.GetOrAdd<WebClient>(); }

}  // namespace sl
