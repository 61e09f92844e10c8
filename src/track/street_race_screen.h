#pragma once

namespace sl {

struct StreetRace;

// The street race's screens, built in code over the toolkit's layout helpers: the HUD (speed,
// progress, clock, target time or car health, nitro, reset, steering and pedals, wrong-way sign),
// the intro card, the control-scheme chooser and its two instruction panels, the countdown, the finish
// menu and the reward card.
void BuildStreetRaceScreen(StreetRace& race);

// Connects the race's components to each other and to the screens, once everything (the police and
// the pause menu included) has been built.
void WireStreetRace(StreetRace& race);

}  // namespace sl
