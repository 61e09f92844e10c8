/*
 * Puts the process-wide state back to a known start before a run and clears up after it. The
 * stores, race setup, generator and platform options are shared by the whole process, so runs must
 * follow one another and not overlap.
 */
#include "core/fresh_run.h"

#include "core/race_setup.h"
#include "platform/app/application.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/profile_storage.h"
#include "platform/prefs/profile_store.h"

namespace sl {

bool StartFreshRun(const FreshRunOptions& options, std::string& error) {
    if (ProfileStorage::IsOpen()) ProfileStorage::Close();
    ProfileStore::UseInMemory();
    PlainPrefs::UseInMemory();
    bool ok = true;
    // A folder that fails to open does not end the function: the remaining resets still happen,
    // and only the result reports it.
    if (!options.profileFolder.empty())
        ok = ProfileStorage::Open(options.profileFolder, error) == ProfileStorage::Status::Ok;
    ResetRaceSetup();
    Random::Seed(options.seed);
    Log::ClearSink();
    AppOptions app;
    app.headless = true;
    app.seedSet = true;
    app.seed = options.seed;
    Application::SetOptions(app);
    Application::SetUrlOpener({});
    Application::SetScreenSleepTimeout(false);
    Application::ClearQuit();
    return ok;
}

// The generator's seed and the application options are left as the run had them.
void EndFreshRun() {
    if (ProfileStorage::IsOpen()) ProfileStorage::Close();
    ProfileStore::UseInMemory();
    PlainPrefs::UseInMemory();
    ResetRaceSetup();
    Application::SetUrlOpener({});
    Application::ClearQuit();
}

}  // namespace sl
