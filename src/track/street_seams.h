#pragma once

namespace sl {

struct StreetRace;

// The parts of a street race built beside the race itself, called by BuildStreetRace once every race
// object exists: the police along the course (their radio, notices, patrols, radio triggers with their
// parked chasers and the road block set pieces) and the pause menu. Each sets the race's slots
// (copManagerSlot, notificationSlot, pauseButtonSlot) that the race talks to.
void BuildStreetPolice(StreetRace& race);
void BuildStreetPauseMenu(StreetRace& race);

}  // namespace sl
