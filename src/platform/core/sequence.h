#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>

namespace sl {

struct SequenceTask;

// A resumable routine (C++20 coroutine) driven by the engine. A body does not run until it is started
// with Component::StartSequence or awaited by another sequence.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a sequence runs it inside the awaiting one and continues when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

enum class WaitKind { None, Scaled, Realtime, NextFrame, NextFixedStep, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    std::function<bool()> predicate;
};

struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

// Scaled game time: frozen while the time scale is 0.
inline WaitAwaiter Wait(float seconds) { return {{WaitKind::Scaled, seconds, {}}}; }
inline WaitAwaiter WaitRealtime(float seconds) { return {{WaitKind::Realtime, seconds, {}}}; }
inline WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0.0f, {}}}; }
inline WaitAwaiter NextFixedStep() { return {{WaitKind::NextFixedStep, 0.0f, {}}}; }
// Checked once per frame, in the resume phase; passes at its first check when already true.
// GCC 12 mishandles a temporary with a destructor inside a co_await expression: a condition that
// captures a Ref (or any owning value) must be a named local, `auto ready = [r] {...}; co_await
// WaitUntil(ready);`, or the capture is released twice. Capturing only `this` is safe either way.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {{WaitKind::Until, 0.0f, std::move(predicate)}};
}

}  // namespace sl
