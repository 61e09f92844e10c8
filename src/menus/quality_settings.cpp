/*
 * Builds the panel in code and wires its parts together. Each choice button carries its own
 * ChangeQuality, which holds a reference to the one shared GetSetQuality; that component holds the
 * three marks and lights one of them. The volume slider takes no part in this and writes straight
 * to the master volume.
 */
#include "menus/quality_settings.h"

#include "menus/change_quality.h"
#include "menus/get_set_quality.h"
#include "menus/master_volume.h"
#include "menus/quality_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/progress_bar.h"

#include <array>
#include <string>

namespace sl {
namespace {
namespace style = ui::style;

// Three choices and two gaps fill the width exactly: 3 * 168 + 2 * 24 = 552. Change one value and
// the others must follow.
constexpr float kWidth = 552, kChoiceW = 168, kChoiceH = 52, kGap = 24;

GameObject* QualityChoice(GameObject* parent, const std::string& name, float x, const std::string& caption,
                          GameObject** mark) {
    Button* button = ui::MakeButton(parent, name, ui::At(x, 28, kChoiceW, kChoiceH), "", style::kPanel);
    // Alpha 0 keeps the fill invisible, so the mark is a border and a dot, and the button shows
    // through.
    Sprite* m = ui::MakeSprite(button, "Selected", ui::Fill(), Color{1, 1, 1, 0});
    m->cornerRadius = style::kButtonRadius;
    m->borderWidth = 3;
    m->borderColor = style::kAccent;
    // (52 - 14) / 2 = 19 centres the dot in the button's height; the radius of 7, half its size,
    // makes it round.
    Sprite* dot = ui::MakeSprite(m, "Dot", ui::At(12, 19, 14, 14).Anchor({1, 0}), style::kAccent);
    dot->cornerRadius = 7;
    // Marks start hidden; GetSetQuality::Start shows the one for the stored choice.
    m->gameObject()->SetActive(false);
    *mark = m->gameObject();
    ui::MakeLabel(button, "Title", ui::Fill(), caption, style::kBodySize, style::kText)->bold = true;
    return button->gameObject();
}

}  // namespace

QualitySettingsPanel BuildQualitySettings(GameObject* parent, const Ref<GameObject>& buttonEffect) {
    // Made first, because GetSetQuality::Start looks the manager up by name.
    EnsureQualityManager();
    QualitySettingsPanel p;
    p.root = ui::MakeNode(parent, "QualitySettings", ui::Centered(kWidth, 128));
    ui::MakeLabel(p.root, "QualityHeading", ui::At(0, 0, kWidth, 24), "GRAPHICS QUALITY", style::kSmallSize + 2,
                  style::kTextDim, TextAlign::Left)
        ->bold = true;
    p.getSet = p.root->AddComponent<GetSetQuality>();

    struct Def {
        const char* name;
        const char* caption;
        const char* setting;
        int mark;
    };
    // The order here sets the place on screen and which button is returned as low, medium or high.
    // The mark numbers must match the indices GetSetQuality uses.
    constexpr std::array<Def, 3> kDefs{
        {{"LowChoice", "LOW", "Low", 0}, {"MediumChoice", "MEDIUM", "Medium", 1}, {"HighChoice", "HIGH", "High", 2}}};
    std::array<GameObject*, 3> marks{};
    std::array<GameObject*, 3> buttons{};
    for (size_t i = 0; i < kDefs.size(); ++i) {
        const Def& d = kDefs[i];
        // x comes out as 0, 192 and 384, so the last button ends at 384 + 168 = 552.
        buttons[i] = QualityChoice(p.root, d.name, static_cast<float>(i) * (kChoiceW + kGap), d.caption,
                                   &marks[static_cast<size_t>(d.mark)]);
        auto* cq = buttons[i]->AddComponent<ChangeQuality>();
        cq->myIndex = d.mark;
        cq->mySetting = d.setting;
        cq->ButtonEffect = buttonEffect;
        cq->getSet = Ref<GetSetQuality>(p.getSet);
        buttons[i]->GetComponent<Button>()->AddOnClick(buttons[i], "OnClick");
    }
    // The marks were filed by mark number, so Selections gets the order GetSetQuality expects even
    // if kDefs is reordered.
    for (GameObject* mark : marks) p.getSet->Selections.emplace_back(mark);
    p.lowChoice = buttons[0];
    p.mediumChoice = buttons[1];
    p.highChoice = buttons[2];

    ui::MakeLabel(p.root, "VolumeHeading", ui::At(0, 96, 120, 28), "VOLUME", style::kSmallSize + 2, style::kTextDim,
                  TextAlign::Left)
        ->bold = true;
    // Starts at 132 and is 412 wide, so it ends at 544, 8 units inside the panel.
    p.volume = ui::MakeProgressBar(p.root, "VolumeSlider", ui::At(132, 102, kWidth - 140, 16), StoredMasterVolume(),
                                   style::kAccent, style::kTrack, true);
    ProgressBar* bar = p.volume;
    // Captures the bar pointer by value, since p is local to this function. Added after the bar
    // has its starting value, so building the panel does not write the volume back.
    bar->AddOnChange([bar] { SetStoredMasterVolume(bar->value); });
    return p;
}

}  // namespace sl
