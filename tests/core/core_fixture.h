#pragma once

#include "support/game_harness.h"

namespace sl::test {

// A fresh run of the game for one test (the shared harness): an empty profile, the race setup record
// at its launch values and an engine with nothing in it.
class CoreTest : public GameTest {};

}  // namespace sl::test
