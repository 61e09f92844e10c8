#pragma once

#include "core/race_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/profile_store.h"

#include <gtest/gtest.h>

namespace sl::test {

// A fresh run of the game for one test: an empty profile in memory, the race setup record at its
// launch values and an engine with nothing in it.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        ProfileStore::UseInMemory();
        PlainPrefs::UseInMemory();
        ResetRaceSetup();
        Log::ClearSink();
    }
    ~CoreTest() override { ResetRaceSetup(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
    }

    Engine engine;
};

}  // namespace sl::test
