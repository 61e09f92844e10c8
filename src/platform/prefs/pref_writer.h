#pragma once

#include "platform/prefs/pref_cache.h"
#include "platform/prefs/pref_slot.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sl {

// Commits one store's writes on its own thread, so a slow disk never stalls a frame. At most one commit
// is in flight and one batch waits behind it; a key written again while it waits keeps only its newest
// value. A failed commit keeps its entries (under any newer ones) and is tried again, so a full disk
// loses nothing while the game runs. Reads never come here: the cache answers them.
class PrefWriter {
public:
    // After a refused commit the writer tries again after `retryDelay`, or at once when a Flush asks.
    PrefWriter(std::unique_ptr<PrefBackend> backend, std::string storeName,
               std::chrono::milliseconds retryDelay = std::chrono::milliseconds(250));
    ~PrefWriter();  // writes what is queued (Flush without a time limit), then stops the thread
    PrefWriter(const PrefWriter&) = delete;
    PrefWriter& operator=(const PrefWriter&) = delete;

    void Submit(const std::vector<PrefEntry>& entries);
    // Waits until everything submitted is on disk, or until the disk has refused it once more, or for
    // `timeoutSeconds` (negative: no limit). True when nothing is left unwritten.
    bool Flush(double timeoutSeconds = -1);
    // Runs `fn` on the calling thread with the back end to itself (nothing queued, nothing in flight).
    bool Exclusive(const std::function<bool(PrefBackend&)>& fn);

    bool Failing() const;
    size_t Unwritten() const;  // entries queued or in flight
    std::string Describe() const { return describe_; }
    // How many commits reached the disk, for tests and benchmarks.
    uint64_t Commits() const;

private:
    void Run();
    bool Idle() const { return queued_.empty() && !inFlight_; }

    std::unique_ptr<PrefBackend> backend_;
    std::string storeName_, describe_;
    std::chrono::milliseconds retryDelay_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::map<std::string, PrefValue> queued_;
    std::vector<std::string> order_;  // queued keys in first-write order
    size_t inFlightCount_ = 0;
    bool inFlight_ = false, stop_ = false, exclusive_ = false;
    bool failing_;
    uint64_t attempts_ = 0, commits_ = 0;
    uint64_t flushRequests_ = 0;  // a Flush asked after a refused attempt cuts the retry delay short
    std::thread thread_;
};

}  // namespace sl
