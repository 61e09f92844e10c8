// The start scene: the studio's logo, the game's logo, then the disclaimer or the first-run welcome
// screen.
#include "ads/app_open_ad_controller.h"
#include "core/splash.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "scenes/persistent_objects.h"
#include "scenes/start_widgets.h"

namespace sl {
namespace {
using namespace startui;

constexpr Box kFull{0, 0, 1280, 720};

// A row of shift lights: three green, two amber, two red.
void ShiftLights(GameObject* parent, float y) {
    const Color amber{1.0f, 0.75f, 0.1f, 1.0f};
    const Color red{0.95f, 0.2f, 0.2f, 1.0f};
    const Color colors[] = {kGreen, kGreen, kGreen, amber, amber, red, red};
    for (int i = 0; i < 7; ++i)
        Panel("Light" + std::to_string(i), parent, {472.0f + 48.0f * static_cast<float>(i), y, 32, 16}, colors[i]);
}

GameObject* Card(const std::string& name, GameObject* canvas, const std::string& title) {
    GameObject* screen = Panel(name, canvas, kFull, kBackdrop);
    Panel("Card", screen, {290, 140, 700, 440}, kPanel);
    Panel("Accent", screen, {290, 140, 700, 6}, kAccent);
    Text("Title", screen, {290, 176, 700, 48}, title, 36, kText);
    return screen;
}

void BuildSplash() {
    GameObject* ads = EnsureAdObject();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = kBackdrop;

    GameObject* canvas = Canvas("SplashCanvas");
    auto* splash = GameObject::Create("Splash")->AddComponent<Splash>();

    GameObject* company = Panel("CompanyLogo", canvas, kFull, kBackdrop);
    Panel("Mark", company, {610, 250, 60, 60}, kAccent);
    Panel("MarkCut", company, {626, 266, 28, 28}, kBackdrop);
    Text("Name", company, {0, 336, 1280, 56}, "Shiftlight Studio", 44, kText);
    Text("Presents", company, {0, 396, 1280, 28}, "PRESENTS", 16, kMuted);

    GameObject* game = Panel("GameLogo", canvas, kFull, kBackdrop);
    ShiftLights(game, 250);
    Text("Title", game, {0, 284, 1280, 110}, "SHIFTLIGHT", 96, kText);
    Text("Tagline", game, {0, 404, 1280, 32}, "LAUNCH IN THE GREEN.  SHIFT IN THE PERFECT BAND.", 20, kAccent);
    game->SetActive(false);

    GameObject* disclaimer = Card("Disclaimer", canvas, "BEFORE YOU RACE");
    Text("Line1", disclaimer, {330, 250, 620, 32}, "Every car, make and place in Shiftlight is fictional.", 20, kText);
    Text("Line2", disclaimer, {330, 290, 620, 32}, "Street racing belongs in games and on closed tracks.", 20, kText);
    Text("Line3", disclaimer, {330, 330, 620, 32}, "On real roads, keep to the limit and drive safely.", 20, kText);
    ActionButton("EnterGarage", disclaimer, {490, 470, 300, 64}, "ENTER THE GARAGE", splash, "LoadGarage");
    disclaimer->SetActive(false);

    GameObject* welcome = Card("WelcomeScreen", canvas, "WELCOME TO SHIFTLIGHT");
    Text("Line1", welcome, {330, 250, 620, 32}, "Your first car is waiting in the garage:", 20, kText);
    Text("Line2", welcome, {330, 290, 620, 32}, "you already hold every blueprint it needs.", 20, kText);
    Text("Line3", welcome, {330, 330, 620, 32}, "Build it, then take it to the strip.", 20, kMuted);
    ActionButton("StartButton", welcome, {490, 470, 300, 64}, "LET'S GO", splash, "LoadGarage");
    welcome->SetActive(false);

    splash->CompanyLogo = company;
    splash->GameLogo = game;
    splash->Disclaimer = disclaimer;
    splash->WelcomeScreen = welcome;
    splash->AppOpen = ads->GetComponent<AppOpenAdController>();
}

SceneRegistrar reg("Splash", &BuildSplash);
}  // namespace
}  // namespace sl
