/*
 * Carries entries from callers to a back end on a background thread. Submit merges them into the
 * queue, Run takes the whole queue as one batch, writes it with the mutex released, then records
 * the outcome and wakes waiting Flush calls. A refused batch goes back into the queue for another
 * attempt. The mutex guards the queue, flags and counters; wake_ signals the thread and done_
 * signals those waiting for it.
 */
#include "platform/prefs/pref_writer.h"

#include "platform/core/log.h"

namespace sl {

// A back end that is not writable yet starts as failing, so its first refusal is not logged as an
// error, while its first success logs that saving works again.
PrefWriter::PrefWriter(std::unique_ptr<PrefBackend> backend, std::string storeName,
                       std::chrono::milliseconds retryDelay)
    : backend_(std::move(backend)),
      storeName_(std::move(storeName)),
      describe_(backend_->Describe()),
      retryDelay_(retryDelay),
      failing_(!backend_->Writable()) {
    // Started in the body, once the members that Run uses have been initialized.
    thread_ = std::thread([this] { Run(); });
}

PrefWriter::~PrefWriter() {
    Flush(2.0);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PrefWriter::Submit(const std::vector<PrefEntry>& entries) {
    if (entries.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const PrefEntry& e : entries) {
            // Overwriting keeps the key's place: a=1, b=2, a=3 leaves the order a, b with a=3.
            auto [it, inserted] = queued_.insert_or_assign(e.key, e.value);
            if (inserted) order_.push_back(e.key);
        }
    }
    wake_.notify_all();
}

bool PrefWriter::Flush(double timeoutSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // failing_ may still be true from an earlier attempt, so the count is what shows that a newer
    // one has finished.
    const uint64_t startAttempts = attempts_;
    // Done when all is written, or when the disk refused at least one attempt made after this call.
    auto settled = [&] { return Idle() || (!inFlight_ && failing_ && attempts_ > startAttempts); };
    ++flushRequests_;
    wake_.notify_all();
    if (timeoutSeconds < 0)
        done_.wait(lock, settled);
    else
        done_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), settled);
    return Idle();
}

bool PrefWriter::Exclusive(const std::function<bool(PrefBackend&)>& fn) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !inFlight_; });
    // Run checks this flag under the mutex before it takes a batch, so the lock can be released
    // while fn uses the back end.
    exclusive_ = true;
    lock.unlock();
    const bool ok = fn(*backend_);
    lock.lock();
    exclusive_ = false;
    lock.unlock();
    wake_.notify_all();
    return ok;
}

bool PrefWriter::Failing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failing_;
}

size_t PrefWriter::Unwritten() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + inFlightCount_;
}

uint64_t PrefWriter::Commits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commits_;
}

void PrefWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || (!queued_.empty() && !exclusive_); });
        if (stop_) return;
        std::vector<PrefEntry> batch;
        batch.reserve(order_.size());
        for (std::string& key : order_) {
            // order_ and queued_ hold the same keys, so the lookup finds its entry; both are
            // cleared once their contents have been moved out.
            auto it = queued_.find(key);
            batch.push_back({std::move(key), std::move(it->second)});
        }
        queued_.clear();
        order_.clear();
        inFlight_ = true;
        inFlightCount_ = batch.size();
        lock.unlock();

        std::string error;
        const bool ok = backend_->Write(batch, error);

        lock.lock();
        inFlight_ = false;
        inFlightCount_ = 0;
        ++attempts_;
        if (ok) {
            ++commits_;
            if (failing_) Log::Info(storeName_ + " store: saving works again (" + describe_ + ")");
            failing_ = false;
        } else {
            if (!failing_)
                Log::Error(storeName_ + " store: cannot save to " + describe_ + ": " + error +
                           "; the changes are kept in memory and saving is retried");
            failing_ = true;
            // Newer values written meanwhile win over the refused ones.
            for (PrefEntry& e : batch) {
                // If a=1 was refused and a=2 was queued meanwhile, a=2 stays; a refused key not
                // queued again goes behind the newer ones.
                auto [it, inserted] = queued_.try_emplace(e.key, std::move(e.value));
                if (inserted) order_.push_back(std::move(e.key));
            }
        }
        // A flush that was already waiting is answered by this attempt; only one asked after it cuts the
        // retry delay short.
        const uint64_t answered = flushRequests_;
        done_.notify_all();
        // The wait releases the mutex, so Submit can still add entries, but its wake-up does not
        // meet this condition and leaves the delay as it is.
        if (!ok) wake_.wait_for(lock, retryDelay_, [&] { return stop_ || flushRequests_ > answered; });
    }
}

}  // namespace sl
