// The loading screen every scene change passes through: a tip, the load's progress and, once per
// run, the information panel with its link.
#include "core/game_settings.h"
#include "core/load_level.h"
#include "core/tips_loader.h"
#include "core/url_click.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/back_action.h"
#include "platform/ui/layout.h"
#include "scenes/persistent_objects.h"
#include "scenes/start_look.h"

namespace sl {
namespace {
namespace style = ui::style;

void BuildLoading() {
    // Comes from the persistent objects: the first scene to ask creates it, and later loads find
    // the same one.
    EnsureAdObject();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = startlook::kBackdrop;

    // With no parent this sprite becomes a root of its own. It fills the screen in the camera's
    // background colour, so no edge shows between the two.
    GameObject* canvas = ui::MakeSprite(nullptr, "LoadingCanvas", ui::Fill(), startlook::kBackdrop)->gameObject();
    // The game's mark: the row of shift lights over its name.
    const Color lights[] = {style::kSuccess,   style::kSuccess, style::kSuccess, startlook::kAmber,
                            startlook::kAmber, style::kDanger,  style::kDanger};
    // Seven lights 44 apart, from -132 to -132 + 6 * 44 = 132, so the row is centred over the
    // name. The count must match the lights array, and a change of either needs a new starting x.
    for (int i = 0; i < 7; ++i) {
        Sprite* light = ui::MakeSprite(canvas, "Light" + std::to_string(i),
                                       ui::Centered(26, 26, -132.0f + 44.0f * static_cast<float>(i), -196), lights[i]);
        // Half of the 26 width, which turns the square into a disc.
        light->cornerRadius = 13;
        light->color.a = 0.85f;
    }
    Label* brand = ui::MakeLabel(canvas, "Brand", ui::Centered(900, 90, 0, -126), "SHIFTLIGHT", 80, style::kText);
    brand->bold = true;
    brand->shadow = true;
    Label* title = ui::MakeLabel(canvas, "Title", ui::At(80, 520, 600, 40), "GET READY", style::kHeadingSize,
                                 style::kText, TextAlign::Left);
    title->bold = true;

    GameObject* loader = GameObject::Create("Loader");
    auto* load = loader->AddComponent<LoadLevel>();
    // The loader keeps the label and the bar it has to update. Both start at zero, so they agree
    // before the first progress arrives.
    load->ProgressLabel = ui::MakeLabel(canvas, "ProgressLabel", ui::At(880, 520, 320, 40), "LOADING 0%",
                                        style::kBodySize, style::kTextDim, TextAlign::Right);
    load->Progress = ui::MakeProgressBar(canvas, "Progress", ui::At(80, 572, 1120, 14), 0.0f);
    load->StatusLabel = ui::MakeLabel(canvas, "StatusLabel", ui::At(80, 598, 1120, 32), "", style::kBodySize,
                                      style::kAccent, TextAlign::Left);
    // Hidden from the start, as it has no text yet.
    load->StatusLabel->gameObject()->SetActive(false);

    Sprite* tipBox = ui::MakePanel(canvas, "TipBox", ui::At(140, 356, 1000, 104));
    ui::MakeSprite(tipBox, "Stripe", ui::At(0, 0, 6, 104), startlook::kStripe)->cornerRadius = 3;
    Label* caption = ui::MakeLabel(tipBox, "Caption", ui::At(28, 14, 200, 24), "TIP", style::kSmallSize, style::kAccent,
                                   TextAlign::Left);
    caption->bold = true;
    auto* tips = tipBox->gameObject()->AddComponent<TipsLoader>();
    tips->myLabel =
        ui::MakeLabel(tipBox, "Tip", ui::At(28, 36, 950, 60), "", style::kBodySize, style::kText, TextAlign::Left);
    std::string error;
    // A failed read is logged and the scene is built all the same: the tip label then simply has
    // no list to draw from, and loading does not depend on it.
    if (!TipsLoader::LoadTips(ContentPath("tips.json"), tips->Tips, error)) Log::Error(error);

    // The information panel, on the first load of a run.
    GameObject* panel = ui::MakeInputBlocker(canvas, "MainPanel", style::kDim)->gameObject();
    Sprite* card = ui::MakePanel(panel, "Card", ui::Centered(700, 400), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 700, 6), startlook::kStripe)->cornerRadius = 3;
    Label* heading = ui::MakeLabel(card, "Title", ui::At(0, 40, 600, 48).Anchor({0.5f, 0}), "REAL DRAG RACING",
                                   style::kHeadingSize + 4);
    heading->bold = true;
    const char* lines[] = {"On a real strip, racers launch from a tree of lights,",
                           "with safety crews, timing gear and a closed road.",
                           "Read how the sport works before you try it for real."};
    // The lines sit at y = 112, 150 and 188 on the card. The last one, the advice, is dimmer than
    // the two before it.
    for (int i = 0; i < 3; ++i)
        ui::MakeLabel(card, "Line" + std::to_string(i + 1),
                      ui::At(0, 112.0f + 38.0f * static_cast<float>(i), 620, 34).Anchor({0.5f, 0}), lines[i],
                      style::kBodySize, i == 2 ? style::kTextDim : style::kText);
    // Sits on the panel itself, so READ MORE and CONTINUE below send their clicks to the panel
    // object. It holds the loader as well, because the panel and the load are separate objects.
    auto* link = panel->AddComponent<URLClick>();
    link->MainPanel = panel;
    link->MainLoader = loader;
    link->url = GameSettings::Get().InformationURL;
    // The two buttons mirror each other from the bottom corners: 40 + 290 on each side takes 660
    // of the card's 700, which leaves a gap of 40 between them.
    ui::MakeButton(card, "LinkButton", ui::At(40, 36, 290, 64).Anchor({0, 1}), "READ MORE")
        ->AddOnClick(panel, "OpenURL");
    Button* carryOn =
        ui::MakeButton(card, "ContinueButton", ui::At(40, 36, 290, 64).Anchor({1, 1}), "CONTINUE", style::kPanel);
    carryOn->AddOnClick(panel, "Hide");
    carryOn->preferredFocus = true;  // keys land on carrying on, and Escape carries on
    ui::SetBackButton(carryOn);
    Button* dismiss = ui::MakeButton(card, "DismissButton", ui::At(14, 14, 44, 44).Anchor({1, 0}), "X", style::kPanel);
    // Unlike the other two buttons, this one calls the loader object, where LoadLevel sits, and
    // not the URLClick on the panel.
    dismiss->AddOnClick(loader, "DontShowAgain");
    // Built complete but left inactive. LoadLevel receives the reference on the next line, so the
    // panel can be opened later without being built then.
    panel->SetActive(false);
    load->MainPanel = panel;
}

// Constructed during static initialization, which ties the scene name to its builder. The string
// is the key, so it has to match the name used to load the scene.
SceneRegistrar reg("Loading", &BuildLoading);
}  // namespace
}  // namespace sl
