/*
 * Builds the two switches from one helper that is handed a read and a write function, so the shown
 * state comes from the store and the row keeps no copy of it. A click writes the opposite of what
 * is read, then redraws.
 */
#include "drag/shift_cue_settings.h"

#include "drag/shift_cues.h"
#include "platform/ui/layout.h"

#include <functional>
#include <string>

namespace sl {
namespace {
namespace style = ui::style;

void Switch(GameObject* row, const std::string& name, float x, const std::string& caption, std::function<bool()> read,
            std::function<void(bool)> write) {
    Button* b = ui::MakeButton(row, name, ui::At(x, 0, 200, 36), "", style::kPanel);
    Label* state = ui::MakeLabel(b, "State", ui::Fill(10, 0, 10, 0), "", style::kSmallSize - 1, style::kText);
    state->bold = true;
    // The callback below keeps these Refs and tests them at each redraw, since the closure lives
    // on after this function returns.
    Ref<Label> label = state;
    Ref<Button> button = b;
    // The word says the state (ON / OFF) and the border marks it, so neither rests on colour.
    auto show = [label, button, caption, read] {
        bool on = read();
        if (label) label->text = caption + (on ? "  ON" : "  OFF");
        if (button)
            if (auto* s = button->GetComponent<Sprite>()) {
                s->borderWidth = on ? 3.0f : style::kBorderWidth;
                s->borderColor = on ? style::kAccent : style::kBorder;
            }
    };
    // Drawn once here, as the label was made empty.
    show();
    b->AddOnClick([show, read, write] {
        // Reading back after the write shows the choice as stored.
        write(!read());
        show();
    });
}

}  // namespace

void BuildShiftCueSettings(GameObject* parent) {
    GameObject* row = ui::MakeNode(parent, "ShiftCues", ui::Fill());
    ui::MakeLabel(row, "Caption", ui::At(0, 0, 140, 36), "SHIFT CUES", style::kSmallSize, style::kTextDim,
                  TextAlign::Left)
        ->bold = true;
    Switch(row, "ColourBlindBands", 148, "COLOUR-BLIND", shiftcues::ColourBlindChosen, shiftcues::ChooseColourBlind);
    Switch(row, "PerfectBandSound", 356, "PERFECT BEEP", shiftcues::PerfectSoundChosen, shiftcues::ChoosePerfectSound);
}

}  // namespace sl
