#pragma once

#include "drag/shift_bands.h"
#include "platform/core/math.h"

#include <array>

// How the shift bands show themselves besides their place on the dial: their colours (the usual set or
// one chosen for red-green colour blindness), the icon each grade's banner carries, and the player's
// choices of palette and of a sound where the perfect band starts.
namespace sl::shiftcues {

// Early, perfect, late.
using Palette = std::array<Color, 3>;
const Palette& UsualPalette();
// Yellow, blue and vermillion: apart in lightness and hue for every kind of red-green blindness.
const Palette& ColourBlindPalette();
// The palette the player chose in the settings.
const Palette& ChosenPalette();

bool ColourBlindChosen();
void ChooseColourBlind(bool on);
bool PerfectSoundChosen();
void ChoosePerfectSound(bool on);

// The icon a grade's banner leads with: early points back, perfect is a tick, late points on.
const char* Icon(shiftbands::Grade grade);

// A colour as a viewer with that deficiency sees it (full severity), for checking the palettes.
enum class Vision { Usual, Protanopia, Deuteranopia };
Color Seen(Color c, Vision vision);
// How far apart two colours look (CIE 1976 delta E in CIELAB under D65).
float Difference(Color a, Color b);

}  // namespace sl::shiftcues
