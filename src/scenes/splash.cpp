// The start scene: the studio's logo, the game's logo, then the disclaimer or the first-run welcome
// screen.
#include "core/splash.h"

#include "ads/app_open_ad_controller.h"
#include "career/welcome_mission.h"
#include "menus/controls_manager.h"
#include "menus/master_volume.h"
#include "menus/quality_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/layout.h"
#include "scenes/persistent_objects.h"
#include "scenes/start_look.h"

namespace sl {
namespace {
namespace style = ui::style;
using startlook::kBackdrop;

// A row of shift lights: three green, two amber, two red.
void ShiftLights(GameObject* parent, float dy) {
    // One colour for each light: the loop below runs to seven and reads the array by the same
    // index.
    const Color colors[] = {style::kSuccess,   style::kSuccess, style::kSuccess, startlook::kAmber,
                            startlook::kAmber, style::kDanger,  style::kDanger};
    for (int i = 0; i < 7; ++i) {
        // Centres lie 56 apart from -168 to 168, so light 3 is in the exact middle. With 34 wide
        // lights the gaps are 22.
        Sprite* light = ui::MakeSprite(parent, "Light" + std::to_string(i),
                                       ui::Centered(34, 34, -168.0f + 56.0f * static_cast<float>(i), dy), colors[i]);
        light->cornerRadius = 17;
        light->shadowSize = 8;
        // The glow takes the light's own colour at 35% opacity.
        light->shadowColor = Color{colors[i].r, colors[i].g, colors[i].b, 0.35f};
    }
}

// A full-screen card with a title, three lines of text and one button.
GameObject* Card(const std::string& name, const std::string& title, const char* const (&lines)[3],
                 const std::string& caption, Splash* splash, const std::string& buttonName) {
    // Returns the screen hidden, with its button already tied to the splash object. The lines come
    // in as a reference to an array of exactly three, so another count does not compile.
    GameObject* screen = ui::MakeSprite(nullptr, name, ui::Fill(), kBackdrop)->gameObject();
    Sprite* card = ui::MakePanel(screen, "Card", ui::Centered(720, 400), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 720, 6), startlook::kStripe)->cornerRadius = 3;
    Label* t = ui::MakeLabel(card, "Title", ui::At(0, 40, 720, 50).Anchor({0.5f, 0}), title, style::kHeadingSize + 4);
    t->bold = true;
    // Lines start at 116, 154 and 192 below the card's top. The third is dimmed as a closing
    // remark.
    for (int i = 0; i < 3; ++i)
        ui::MakeLabel(card, "Line" + std::to_string(i + 1),
                      ui::At(0, 116.0f + 38.0f * static_cast<float>(i), 640, 36).Anchor({0.5f, 0}), lines[i],
                      style::kBodySize, i == 2 ? style::kTextDim : style::kText);
    Button* b = ui::MakeButton(card, buttonName, ui::At(0, 36, 320, 68).Anchor({0.5f, 1}), caption);
    // The click is sent by method name, so LoadGarage must keep that name in Splash; the compiler
    // does not check it.
    b->AddOnClick(splash->gameObject(), "LoadGarage");
    screen->SetActive(false);
    return screen;
}

// The welcome race beside the way into the garage, on the first-run card.
void WelcomeRaceButton(GameObject* welcome) {
    // Works only on a screen made by Card(), whose panel is named "Card"; the result of the search
    // is used without a test.
    GameObject* card = welcome->transform()->Find("Card")->gameObject();
    // "StartButton" is the button name BuildSplash passes for the welcome screen. Under another
    // name the garage button would stay centred and overlap the race button.
    if (Transform* garage = card->transform()->Find("StartButton")) {
        // The two buttons share the 720 wide card: 40 margin, 300 button, 40 gap, 300 button, 40
        // margin.
        ui::At(40, 36, 300, 68).Anchor({0, 1}).ApplyTo(*garage->gameObject()->GetComponent<RectTransform>());
        // The race is the way the game means a new player to start; the garage is the quieter choice.
        garage->gameObject()->GetComponent<Sprite>()->color = style::kPanel;
        // The button keeps colours of its own for its states, so changing the sprite alone would
        // let the old accent come back.
        garage->gameObject()->GetComponent<Button>()->DeriveColors(style::kPanel);
    }
    Button* race = ui::MakeButton(card, "WelcomeRace", ui::At(40, 36, 300, 68).Anchor({1, 1}), "FIRST RACE");
    race->gameObject()->AddComponent<WelcomeMission>();
    // The button is its own target: the message goes to the WelcomeMission added to it just above.
    race->AddOnClick(race->gameObject(), "OnClick");
}

// Builds all four screens at once and leaves only the company logo active. Splash receives the
// screens at the end and has to show the others. The ad object is fetched first because its
// controller is handed over there too.
void BuildSplash() {
    GameObject* ads = EnsureAdObject();
    EnsureControlsManager();
    EnsureQualityManager();
    ApplyStoredMasterVolume();

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>()->backgroundColor = kBackdrop;

    // Made before the cards, because their buttons need its object as the click target.
    auto* splash = GameObject::Create("Splash")->AddComponent<Splash>();

    GameObject* company = ui::MakeSprite(nullptr, "CompanyLogo", ui::Fill(), kBackdrop)->gameObject();
    Sprite* mark = ui::MakeSprite(company, "Mark", ui::Centered(84, 84, 0, -84), startlook::kStripe);
    mark->cornerRadius = 20;
    mark->shadowSize = 16;
    mark->shadowColor = Color{1.0f, 0.45f, 0.05f, 0.3f};
    // A square in the backdrop's colour on top of the mark, which makes it look like a frame with
    // a hole. If the backdrop changes, both must use the new colour.
    ui::MakeSprite(mark, "Cut", ui::Centered(36, 36), kBackdrop)->cornerRadius = 9;
    Label* studio = ui::MakeLabel(company, "Name", ui::Centered(900, 64, 0, 20), "Shiftlight Studio", 52);
    studio->bold = true;
    ui::MakeLabel(company, "Presents", ui::Centered(900, 30, 0, 72), "PRESENTS", style::kSmallSize, style::kTextDim);

    GameObject* game = ui::MakeSprite(nullptr, "GameLogo", ui::Fill(), kBackdrop)->gameObject();
    ShiftLights(game, -120);
    Label* title = ui::MakeLabel(game, "Title", ui::Centered(1100, 130, 0, 0), "SHIFTLIGHT", 120);
    title->bold = true;
    title->shadow = true;
    ui::MakeLabel(game, "Tagline", ui::Centered(1100, 36, 0, 96), "LAUNCH IN THE GREEN.  SHIFT IN THE PERFECT BAND.",
                  style::kBodySize, style::kAccent);
    game->SetActive(false);

    const char* const disclaimerLines[3] = {"Every car, make and place in Shiftlight is fictional.",
                                            "Street racing belongs in games and on closed tracks.",
                                            "On real roads, keep to the limit and drive safely."};
    GameObject* disclaimer =
        Card("Disclaimer", "BEFORE YOU RACE", disclaimerLines, "ENTER THE GARAGE", splash, "EnterGarage");
    const char* const welcomeLines[3] = {"Race the Harbour Loop for your first car's blueprints,",
                                         "or head straight into the garage.",
                                         "Either way, the Zephra ZR3 is waiting for you."};
    GameObject* welcome =
        Card("WelcomeScreen", "WELCOME TO SHIFTLIGHT", welcomeLines, "THE GARAGE", splash, "StartButton");
    WelcomeRaceButton(welcome);

    // These are filled in after AddComponent has returned, so Splash cannot rely on them while it
    // is being added.
    splash->CompanyLogo = company;
    splash->GameLogo = game;
    splash->Disclaimer = disclaimer;
    splash->WelcomeScreen = welcome;
    splash->AppOpen = ads->GetComponent<AppOpenAdController>();
}

SceneRegistrar reg("Splash", &BuildSplash);
}  // namespace
}  // namespace sl
