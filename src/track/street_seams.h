#pragma once

namespace sl {

struct StreetRace;

// The parts of a street race built beside the race itself, called by BuildStreetRace once every race
// object exists: the police (their radio, notices, chasers and the triggers along the course), the
// pause menu, and the control schemes on the chooser's buttons. Each may set the race's slots
// (copManagerSlot, notificationSlot, pauseButtonSlot) for the race to talk to.
void BuildStreetPolice(StreetRace& race);
void BuildStreetPauseMenu(StreetRace& race);
void BuildStreetControls(StreetRace& race);

}  // namespace sl
