// What a page fetch costs the frame loop. The transfer runs on the client's worker; the main thread
// only asks, once a frame, whether anything finished, and the probe's sequence checks its handle.
//   build/release/bench/net/bench_net
#include "platform/core/engine.h"
#include "platform/net/web_client.h"

#include "support/loopback_http_server.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace sl {
namespace {

// The main thread's share of one frame while a request is in flight: the client's delivery check and
// the caller's look at its handle.
void BM_ProbeFrameWhileInFlight(benchmark::State& state) {
    test::LoopbackHttpServer server;
    WebClient client;
    WebRequest request = client.Get(server.Url("/slow"));
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto _ : state) {
        client.BeginFrame();
        benchmark::DoNotOptimize(request.IsDone());
    }
}
BENCHMARK(BM_ProbeFrameWhileInFlight);

// A whole empty engine frame, without and with the client and a request in flight: the difference
// is what the probe adds to a frame.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_EmptyFrameWithRequestInFlight(benchmark::State& state) {
    test::LoopbackHttpServer server;
    Engine engine;
    WebRequest request = WebClient::Of(engine).Get(server.Url("/slow"));
    while (server.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (auto _ : state) {
        engine.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(request.IsDone());
    }
}
BENCHMARK(BM_EmptyFrameWithRequestInFlight);

// Starting a request: what the probe's loop pays on the frame it asks again.
void BM_StartRequest(benchmark::State& state) {
    test::LoopbackHttpServer server;
    WebClient client;
    std::string url = server.Url("/content");
    for (auto _ : state) {
        WebRequest request = client.Get(url);
        benchmark::DoNotOptimize(request.Valid());
        state.PauseTiming();
        while (!request.IsDone()) client.BeginFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartRequest)->Iterations(200);

}  // namespace
}  // namespace sl

BENCHMARK_MAIN();
