/*
 * Translates keys, pad buttons and pad axes to their written names and back through three constant
 * tables indexed by enum value. Two shared templates do the searching and listing, and the public
 * functions pick the table and the index to start from. The order of each table must therefore
 * follow its enum in input.h.
 */
#include "platform/input/input_names.h"

#include <array>
#include <cctype>

namespace sl {
namespace {

// The position is the enum value: Key::F3 is 16, and "F3" sits at index 16. The size checks below
// notice a missing name but not two names in the wrong order.
constexpr auto kKeyNames = std::to_array<const char*>(
    {"Unknown", "Space", "Enter", "Escape", "Up", "Down", "Left", "Right", "W",         "A",
     "S",       "D",     "N",     "P",      "R",  "U",    "F3",   "F11",   "Backspace", "Tab"});
constexpr auto kPadButtonNames =
    std::to_array<const char*>({"A", "B", "X", "Y", "Start", "Back", "LeftShoulder", "RightShoulder", "DpadUp",
                                "DpadDown", "DpadLeft", "DpadRight"});
constexpr auto kPadAxisNames =
    std::to_array<const char*>({"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"});

// A new key, button or axis needs its name here.
static_assert(kKeyNames.size() == static_cast<size_t>(Key::Count));
static_assert(kPadButtonNames.size() == static_cast<size_t>(PadButton::Count));
static_assert(kPadAxisNames.size() == static_cast<size_t>(PadAxis::Count));

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter because std::tolower is undefined for a negative char,
    // which a UTF-8 byte can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// `first` skips entries that are not real inputs (Key::Unknown).
template <class E, size_t N>
bool ParseName(const std::array<const char*, N>& names, size_t first, std::string_view name, E& out) {
    for (size_t i = first; i < N; ++i) {
        if (SameName(names[i], name)) {
            out = static_cast<E>(i);
            return true;
        }
    }
    // With no match `out` keeps the value the caller gave it.
    return false;
}

template <size_t N>
std::string NameList(const std::array<const char*, N>& names, size_t first) {
    std::string s;
    for (size_t i = first; i < N; ++i) s += (s.empty() ? "" : ", ") + std::string(names[i]);
    return s;
}

}  // namespace

// The index is unchecked, so Key::Count (20, one past the last name) must not be passed.
const char* KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }
const char* PadButtonName(PadButton button) { return kPadButtonNames[static_cast<size_t>(button)]; }
const char* PadAxisName(PadAxis axis) { return kPadAxisNames[static_cast<size_t>(axis)]; }

// Starting at 1 makes the text "Unknown" fail to parse, although KeyName can return it.
bool ParseKeyName(std::string_view name, Key& out) { return ParseName(kKeyNames, 1, name, out); }
bool ParsePadButtonName(std::string_view name, PadButton& out) { return ParseName(kPadButtonNames, 0, name, out); }
bool ParsePadAxisName(std::string_view name, PadAxis& out) { return ParseName(kPadAxisNames, 0, name, out); }

std::string KeyNameList() { return NameList(kKeyNames, 1); }
std::string PadButtonNameList() { return NameList(kPadButtonNames, 0); }
std::string PadAxisNameList() { return NameList(kPadAxisNames, 0); }

}  // namespace sl
