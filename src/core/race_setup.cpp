/*
 * Expands the field tables of the race setup record into code, once as assignments and once as
 * script bindings, so neither function names a field itself.
 */
#include "core/race_setup.h"

#include "platform/app/script_record.h"

namespace sl {

// For the row (int, EnemyPR, 0) this yields GameManager::EnemyPR = 0.
#define SL_RESET_GAME_MANAGER(type, name, launch) GameManager::name = launch;
#define SL_RESET_CAR_ACTIVATOR(type, name, launch) CarActivatorRecord::name = launch;
#define SL_RESET_LOAD_LEVEL(type, name, launch) LoadLevelRecord::name = launch;
void ResetRaceSetup() {
    SL_GAME_MANAGER_FIELDS(SL_RESET_GAME_MANAGER)
    SL_CAR_ACTIVATOR_FIELDS(SL_RESET_CAR_ACTIVATOR)
    SL_LOAD_LEVEL_FIELDS(SL_RESET_LOAD_LEVEL)
}
#undef SL_RESET_GAME_MANAGER
#undef SL_RESET_CAR_ACTIVATOR
#undef SL_RESET_LOAD_LEVEL

// The script name is the bare field name without its struct, so a name used in two tables would be
// bound twice.
#define SL_BIND_GAME_MANAGER(type, name, launch) ScriptRecord::Bind(#name, GameManager::name);
#define SL_BIND_CAR_ACTIVATOR(type, name, launch) ScriptRecord::Bind(#name, CarActivatorRecord::name);
#define SL_BIND_LOAD_LEVEL(type, name, launch) ScriptRecord::Bind(#name, LoadLevelRecord::name);
void RegisterRaceSetupForScripts() {
    SL_GAME_MANAGER_FIELDS(SL_BIND_GAME_MANAGER)
    SL_CAR_ACTIVATOR_FIELDS(SL_BIND_CAR_ACTIVATOR)
    SL_LOAD_LEVEL_FIELDS(SL_BIND_LOAD_LEVEL)
}
#undef SL_BIND_GAME_MANAGER
#undef SL_BIND_CAR_ACTIVATOR
#undef SL_BIND_LOAD_LEVEL

}  // namespace sl
