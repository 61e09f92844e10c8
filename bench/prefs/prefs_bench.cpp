// What saving costs the game: a cached read, a frame with one write and its commit, a frame with 50
// writes; next to the same upserts on raw SQLite in one transaction (the floor) and next to rewriting a
// whole JSON file of 300 keys per write (what a naive store does). Every disk write is made durable
// (fsync), like the store's own commits. Files go to $SL_BENCH_DIR, else the system's temporary folder:
// point it at the disk you care about. For a slow disk, preload the shim built beside the benchmark:
//   LD_PRELOAD=build/release/bench/prefs/libslow_fsync.so build/release/bench/prefs/bench_prefs
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace sl {
namespace {

constexpr int kKeys = 300;  // about what a played profile holds

std::string BenchFolder(const std::string& name) {
    const char* base = std::getenv("SL_BENCH_DIR");
    std::filesystem::path root = base ? base : std::filesystem::temp_directory_path();
    std::filesystem::path p = root / ("shiftlight-bench-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::string Key(int i) { return "Car" + std::to_string(i % 30) + "Part" + std::to_string(i); }

struct OpenProfile {
    explicit OpenProfile(const std::string& name) : folder(BenchFolder(name)) {
        std::string error;
        if (ProfileStorage::Open(folder, error) != ProfileStorage::Status::Ok)
            std::fprintf(stderr, "%s\n", error.c_str());
        for (int i = 0; i < kKeys; ++i) ProfileStore::SetInt(Key(i), i);
        ProfileStore::SetInt("Money", 15000);
        ProfileStorage::CommitAll();
    }
    ~OpenProfile() {
        ProfileStorage::Close();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

void BM_CachedRead(benchmark::State& state) {
    OpenProfile p("read");
    for (auto _ : state) benchmark::DoNotOptimize(ProfileStore::GetInt("Money"));
}
BENCHMARK(BM_CachedRead);

void BM_FrameWrites(benchmark::State& state) {
    OpenProfile p("frame");
    const int writes = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < writes; ++i) ProfileStore::SetInt(Key(i), ++n);
        ProfileStorage::CommitAll();
    }
}
BENCHMARK(BM_FrameWrites)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the frame loop does: the writes, then the hand-over to the background writer. The game's thread
// never waits for the disk; on a slow one (the slow_fsync shim) commits merge behind the one in flight.
void BM_FrameHandOver(benchmark::State& state) {
    OpenProfile p("handover");
    const int writes = static_cast<int>(state.range(0));
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < writes; ++i) ProfileStore::SetInt(Key(i), ++n);
        ProfileStorage::CommitInBackground();
    }
    ProfileStorage::CommitAll();  // after the timed loop: the writer catches up before the store closes
}
BENCHMARK(BM_FrameHandOver)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A pause or quit: the last write, the journal folded in, every one of the ~300 rows stamped with a new
// commit counter in one transaction, and the counter recorded in its own synced file.
void BM_PauseCommit(benchmark::State& state) {
    OpenProfile p("pause");
    int n = 0;
    for (auto _ : state) {
        ProfileStore::SetInt("Money", ++n);
        ProfileStorage::CommitForPause();
    }
}
BENCHMARK(BM_PauseCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: the same number of upserts in one transaction, same journal and sync settings, no sealing.
void BM_RawSqlite(benchmark::State& state) {
    const std::string folder = BenchFolder("raw");
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/raw.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE kv (k BLOB PRIMARY KEY, v BLOB) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* up = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (k, v) VALUES (?1, ?2)", -1, &up, nullptr);
    const int writes = static_cast<int>(state.range(0));
    const std::string value(64, 'v');  // about the size of a sealed value
    int n = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < writes; ++i) {
            const std::string k = Key(i) + std::to_string(++n % 7);
            sqlite3_bind_blob(up, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_blob(up, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            sqlite3_step(up);
            sqlite3_reset(up);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(up);
    sqlite3_close(db);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RawSqlite)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a naive store does: every write rewrites the whole file (written aside, synced, renamed).
void BM_NaiveJsonFile(benchmark::State& state) {
    const std::string folder = BenchFolder("json");
    Json doc = Json::object();
    for (int i = 0; i < kKeys; ++i) doc[Key(i)] = i;
    const int writes = static_cast<int>(state.range(0));
    const std::string path = folder + "/profile.json", tmp = path + ".tmp";
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < writes; ++i) {
            doc[Key(i)] = ++n;
            const std::string text = doc.dump();
            int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (::write(fd, text.data(), text.size()) < 0) state.SkipWithError("write failed");
            ::fsync(fd);
            ::close(fd);
            ::rename(tmp.c_str(), path.c_str());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NaiveJsonFile)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each run's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
                times[r.benchmark_name()] = r.GetAdjustedRealTime() * toNs;
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime() * toNs;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // nanoseconds of wall time per iteration
    std::map<std::string, double> cpu;    // nanoseconds of this thread's CPU time per iteration
};

}  // namespace
}  // namespace sl

int main(int argc, char** argv) {
    sl::Log::SetConsoleLevel(sl::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    sl::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Wall time is mostly the disk's fsync and swings with the machine's load; CPU time is what the
    // store itself adds on the game's thread.
    auto ratio = [&](const char* what, const std::string& a, const std::string& b) {
        auto& t = reporter.times;
        auto& c = reporter.cpu;
        if (t.count(a) && t.count(b) && t[b] > 0 && c[b] > 0)
            std::printf("%-44s %8.2fx wall %8.2fx cpu\n", what, t[a] / t[b], c[a] / c[b]);
    };
    std::printf("\n");
    if (reporter.times.count("BM_CachedRead"))
        std::printf("%-44s %8.1f ns (aim: under 50)\n", "cached read", reporter.times["BM_CachedRead"]);
    ratio("one-write frame / raw SQLite (aim: <= 1.5)", "BM_FrameWrites/1/real_time", "BM_RawSqlite/1/real_time");
    ratio("50-write frame / raw SQLite", "BM_FrameWrites/50/real_time", "BM_RawSqlite/50/real_time");
    ratio("frame waiting for the disk / frame handing over", "BM_FrameWrites/1/real_time",
          "BM_FrameHandOver/1/real_time");
    ratio("pause (every row stamped, counter recorded) / one-write frame", "BM_PauseCommit/real_time",
          "BM_FrameWrites/1/real_time");
    ratio("naive JSON, one write / one-write frame", "BM_NaiveJsonFile/1/real_time", "BM_FrameWrites/1/real_time");
    ratio("naive JSON, 50 writes / 50-write frame", "BM_NaiveJsonFile/50/real_time", "BM_FrameWrites/50/real_time");
    return 0;
}
