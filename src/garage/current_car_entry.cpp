/*
 * Matches the car manager's index against each entry's position whenever the screen is enabled.
 */
#include "garage/current_car_entry.h"

#include "garage/car_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace sl {

void CurrentCarEntry::OnEnable() {
    // Without a manager, -1 matches no position, so every entry is hidden. Empty entries are
    // skipped.
    const int shown = carManager ? carManager->CarIndex : -1;
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i]) Entries[i]->SetActive(static_cast<int>(i) == shown);
}

SL_REGISTER(CurrentCarEntry)
void CurrentCarEntry::Reflect(ClassInfo<CurrentCarEntry>& c) {
    c.Name("CurrentCarEntry")
        .Field("carManager", &CurrentCarEntry::carManager)
        .Field("Entries", &CurrentCarEntry::Entries);
}

}  // namespace sl
