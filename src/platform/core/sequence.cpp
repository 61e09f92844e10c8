/*
 * Passes control between nested coroutines and the engine's scheduler. Awaiting a sequence jumps
 * straight into its body, and finishing it jumps back to the one that awaited it. A wait hands the
 * handle of the innermost body to the engine, together with the running task.
 */
#include "platform/core/sequence.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    handle_.promise().continuation = awaiting;
    return handle_;
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    SequenceTask* task = Engine::RunningTask();
    // An exception marks the task stopped, so the awaiting sequences are not resumed and the whole
    // chain ends here. The no-op handle gives control back to whoever resumed the coroutine.
    if (h.promise().continuation && !(task && task->stopped)) return h.promise().continuation;
    if (task) task->done = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a sequence threw: ") + e.what());
    } catch (...) {
        Log::Error("a sequence threw an unknown exception");
    }
    if (SequenceTask* task = Engine::RunningTask()) task->stopped = true;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    SequenceTask* task = Engine::RunningTask();
    if (!task) {
        Log::Error("a sequence waited outside the engine's scheduler");
        return;
    }
    Engine::Current().Suspend(task, h, std::move(request));
}

}  // namespace sl
