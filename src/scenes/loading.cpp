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
#include "core/widget_text.h"
#include "scenes/persistent_objects.h"
#include "scenes/start_widgets.h"

namespace sl {
namespace {
using namespace startui;

void BuildLoading() {
    EnsureAdObject();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = kBackdrop;

    GameObject* canvas = Canvas("LoadingCanvas");
    Panel("Backdrop", canvas, {0, 0, 1280, 720}, kBackdrop);
    Text("Title", canvas, {80, 470, 600, 48}, "LOADING", 36, kText, Align::Left);

    GameObject* loader = GameObject::Create("Loader");
    auto* load = loader->AddComponent<LoadLevel>();
    load->Progress = Bar("Progress", canvas, {80, 530, 1120, 14});
    load->ProgressLabel = Text("ProgressLabel", canvas, {900, 470, 300, 48}, "LOADING 0%", 22, kMuted, Align::Right);
    load->StatusLabel = Text("StatusLabel", canvas, {80, 560, 1120, 32}, "", 20, kAccent, Align::Left);
    if (GameObject* status = WidgetObject(load->StatusLabel.TokenPtr())) status->SetActive(false);

    GameObject* tipBox = Panel("TipBox", canvas, {80, 600, 1120, 70}, kPanel);
    Panel("TipAccent", tipBox, {80, 600, 6, 70}, kAccent);
    Text("TipCaption", tipBox, {104, 604, 200, 24}, "TIP", 16, kAccent, Align::Left);
    auto* tips = tipBox->AddComponent<TipsLoader>();
    tips->myLabel = Text("Tip", tipBox, {104, 626, 1080, 36}, "", 20, kText, Align::Left);
    std::string error;
    if (!TipsLoader::LoadTips(ContentPath("tips.json"), tips->Tips, error)) Log::Error(error);

    // The information panel, shown on the first load of a run.
    GameObject* panel = Panel("MainPanel", canvas, {0, 0, 1280, 720}, kShade);
    Panel("Card", panel, {300, 130, 680, 400}, kPanel);
    Panel("Accent", panel, {300, 130, 680, 6}, kAccent);
    Text("Title", panel, {300, 164, 680, 44}, "REAL DRAG RACING", 34, kText);
    Text("Line1", panel, {340, 236, 600, 30}, "On a real strip, racers launch from a tree of lights", 20, kText);
    Text("Line2", panel, {340, 270, 600, 30}, "with safety crews, timing gear and closed roads.", 20, kText);
    Text("Line3", panel, {340, 316, 600, 30}, "Read how the sport works before you try it for real.", 20, kMuted);
    auto* link = panel->AddComponent<URLClick>();
    link->MainPanel = panel;
    link->MainLoader = loader;
    link->url = GameSettings::Get().InformationURL;
    ActionButton("LinkButton", panel, {340, 420, 280, 60}, "READ MORE", link, "OpenURL");
    ActionButton("ContinueButton", panel, {660, 420, 280, 60}, "CONTINUE", link, "Hide", false);
    ActionButton("DismissButton", panel, {920, 140, 50, 40}, "X", load, "DontShowAgain", false);
    panel->SetActive(false);
    load->MainPanel = panel;
}

SceneRegistrar reg("Loading", &BuildLoading);
}  // namespace
}  // namespace sl
