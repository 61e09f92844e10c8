// After a build: the new-car panel, the reveal of the car, and the two pop-ups the car list opens for
// cars the player does not own (the test drive and the season's prize car).
#include "core/car_roster.h"
#include "garage/car_locked.h"
#include "garage/car_manager.h"
#include "garage/car_reveal.h"
#include "garage/new_car_continue.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/layout.h"
#include "scenes/garage_car_look.h"
#include "scenes/garage_car_panels.h"

namespace sl::garage {
namespace {
namespace style = ui::style;

// A card over a dimmed screen with a title, a line and a button that hides it again.
GameObject* InfoPopUp(GameObject* canvas, const std::string& name, const std::string& title, const std::string& text,
                      const std::string& button) {
    GameObject* popup = ui::MakeNode(canvas, name, ui::Fill());
    ui::MakeInputBlocker(popup, "Dim");
    Sprite* card = ui::MakePanel(popup, "Card", ui::Centered(600, 300), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 600, 6), style::kAccentAlt)->cornerRadius = 3;
    ui::MakeLabel(card, "Title", ui::At(32, 26, 536, 40), title, style::kHeadingSize, style::kText, TextAlign::Left)
        ->bold = true;
    ui::MakeLabel(card, "Message", ui::At(32, 82, 536, 100), text, style::kBodySize, style::kTextDim,
                  TextAlign::TopLeft);
    // The click keeps a Ref and tests it, so a press after the pop-up has been destroyed does
    // nothing instead of reaching a dead object.
    Ref<GameObject> self = popup;
    Button* close =
        ui::MakeButton(card, "CloseButton", ui::At(0, 28, 240, 68).Anchor({0.5f, 1}), button, style::kAccent, [self] {
            if (self) self->SetActive(false);
        });
    ui::SetBackButton(close);
    // The clip name is made from the pop-up's name, for example "SeasonPopUpIn". The pop-up is
    // switched off right after, so whoever opens it has to activate it.
    carlook::Animate(card->gameObject(), name + "In", true);
    popup->SetActive(false);
    return popup;
}

// What the new-car panel and the reveal say about the car being built: set as the build is tapped.
struct Caption {
    // Each builder fills only the labels it made: BuildNewCarPanel sets panelName and
    // panelPicture, BuildReveal sets revealName. The rest stay empty.
    Ref<Label> panelName, revealName;
    Ref<Sprite> panelPicture;
};

// Adds a click to each listed car's button that writes the car's name and picture into the given
// targets. It is called once for the panel and once for the reveal, so a button gets two such
// clicks. panels.garageCars must be filled by then, and cars the roster does not know are skipped.
void NameTheCar(const Caption& caption, const CarPanels& panels) {
    for (CarLocked* e : panels.garageCars) {
        const RosterCar* car = CarRoster::Game().Find(e->CarIndex);
        if (!car) continue;
        // The click outlives this loop, so it holds a Ref to the entry and its own copies of the
        // name and picture instead of the raw pointers.
        Ref<CarLocked> entry = e;
        std::string display = car->DisplayName;
        auto picture = carlook::CarImage(*car);
        e->gameObject()->GetComponent<Button>()->AddOnClick([entry, caption, display, picture] {
            // Checked at the moment of the tap, not when the click is bound, so a car that becomes
            // buildable later is handled. A tap on any other car leaves the texts as they were.
            if (!entry || !entry->buildable) return;
            SetLabelText(caption.panelName, display);
            SetLabelText(caption.revealName, display);
            if (caption.panelPicture) caption.panelPicture->image = picture;
        });
    }
}

}  // namespace

// Builds the hidden new-car panel and the season pop-up, then links both to the cars in
// out.garageCars. That list has to be filled first, and BuildReveal comes after.
void BuildNewCarPanel(const CarPanelContext& c, CarPanels& out) {
    GameObject* panel = ui::MakeNode(c.canvas, "NewCarEffect", ui::Fill());
    ui::MakeInputBlocker(panel, "Dim", Color{0, 0, 0, 0.7f});
    Sprite* card = ui::MakePanel(panel, "Card", ui::Centered(640, 440), style::kPanelRaised);
    ui::MakeSprite(card, "Stripe", ui::At(0, 0, 640, 6), style::kAccent)->cornerRadius = 3;
    ui::MakeLabel(card, "Title", ui::At(0, 30, 640, 44), "NEW CAR BUILT", style::kTitleSize, style::kAccent)->bold =
        true;
    // Car 0 only gives the picture something to show at first; NameTheCar's click replaces it. If
    // the roster has no car 0 the sprite starts without an image.
    const RosterCar* starter = CarRoster::Game().Find(0);
    Sprite* picture = ui::MakeSprite(card, "Picture", ui::At(0, 92, 320, 144).Anchor({0.5f, 0}), Color::White(),
                                     starter ? carlook::CarImage(*starter) : nullptr);
    Label* name = ui::MakeLabel(card, "CarName", ui::At(0, 248, 640, 40), "", style::kHeadingSize, style::kText);
    name->bold = true;
    ui::MakeLabel(card, "Message", ui::At(0, 292, 640, 30), "Every blueprint found. It is yours to race and tune.",
                  style::kBodySize - 2, style::kTextDim);
    Button* go =
        ui::MakeButton(card, "ContinueButton", ui::At(0, 28, 280, 72).Anchor({0.5f, 1}), "SEE IT", style::kAccent);
    // Both this panel and the reveal use NewCarContinue, told apart by isReveal: true here, false
    // on the reveal's button. CarReveal is not set yet because the reveal does not exist;
    // BuildReveal fills it in.
    auto* next = go->gameObject()->AddComponent<NewCarContinue>();
    next->isReveal = true;
    next->NewCarsMain = panel;
    next->GarageAlpha = c.garageAlpha;
    next->TopBar = c.topBar;
    next->CarsMain = c.carsHolder;
    next->CustomizationMain = c.customizationMain;
    go->AddOnClick(go->gameObject(), "OnClick");
    // The panel covers the Back button; Escape and pad B carry on as the button does.
    ui::SetBackButton(go);
    carlook::Animate(panel, "NewCarIn", false);
    panel->SetActive(false);
    out.newCarEffect = panel;

    GameObject* season =
        InfoPopUp(c.canvas, "SeasonPopUp", "SEASON PRIZE",
                  "This car is the prize of the season pass. Earn it by ranking up in the seasons.", "GOT IT");
    // The cars share one panel and one pop-up, which is why the name and picture must be set at
    // each tap.
    for (CarLocked* e : out.garageCars) {
        e->NewCarEffect = panel;
        e->SeasonPopUp = season;
    }
    Caption caption;
    caption.panelName = name;
    caption.panelPicture = picture;
    // Cleared until BuildReveal sets it. Running this function after BuildReveal would lose the
    // reveal.
    out.carReveal = nullptr;
    NameTheCar(caption, out);
}

// Builds the reveal, hands its parts to the CarReveal component and leaves it switched off. It
// must follow BuildNewCarPanel: without out.newCarEffect the link from the panel's button to the
// reveal is skipped. That button is searched for with true because its panel is already inactive.
void BuildReveal(const CarPanelContext& c, CarPanels& out) {
    GameObject* root = ui::MakeNode(c.canvas, "CarReveal", ui::Fill());
    auto* reveal = root->AddComponent<CarReveal>();
    reveal->CamAnims = c.revealClips;
    reveal->FadeSpeed = 1;
    reveal->carManager = c.carManager;
    // Black, fading out as a shot starts and back in before the cut.
    Sprite* fade = ui::MakeSprite(root, "BlackFade", ui::Fill(), Color{0, 0, 0, 1});
    auto* anim = fade->gameObject()->AddComponent<Animation>();
    // The fade must not run as soon as the object appears. The reveal gets the object through
    // BlackFade instead.
    anim->playAutomatically = false;
    AnimationClip clip("BlackFade", 0.6f);
    clip.Track("", "Sprite.color.a").Key(0, 1.0f).Key(0.6f, 0.0f);
    anim->AddClip(std::move(clip));
    reveal->BlackFade = fade->gameObject();
    // The loader: a turning ring on black while the car is readied.
    GameObject* loader = ui::MakeSprite(root, "Loader", ui::Fill(), Color{0, 0, 0, 1})->gameObject();
    Sprite* ring = ui::MakeSprite(loader, "Ring", ui::Centered(72, 72, 0, -30), style::kAccent);
    // Half of 72, which turns the square into a disc. The hole, 54 across with radius 27, leaves a
    // ring (72 - 54) / 2 = 9 thick.
    ring->cornerRadius = 36;
    ring->fillMethod = FillMethod::Radial360;
    // A quarter of the ring is left open, since a full ring would look still while turning.
    ring->fillAmount = 0.75f;
    // Painted in the loader's own black, so it passes for a hole. As a child it turns with the
    // ring, which a circle does not show.
    ui::MakeSprite(ring, "Hole", ui::Centered(54, 54), Color{0, 0, 0, 1})->cornerRadius = 27;
    auto* spin = ring->gameObject()->AddComponent<Animation>();
    spin->AddClip(clips::Spin("Spin", 2, 1.0f));
    // Names the default clip and must match the name given to clips::Spin above.
    spin->clip = "Spin";
    ui::MakeLabel(loader, "Caption", ui::Centered(600, 40, 0, 40), "ROLLING IT OUT", style::kBodySize, style::kTextDim);
    reveal->Loader = loader;
    Label* name = ui::MakeLabel(root, "CarName", ui::At(40, 40, 700, 48).Anchor({0, 1}), "", style::kTitleSize,
                                style::kText, TextAlign::Left);
    name->bold = true;
    name->shadow = true;
    Button* go =
        ui::MakeButton(root, "ContinueButton", ui::At(40, 32, 260, 72).Anchor({1, 1}), "CONTINUE", style::kAccent);
    auto* next = go->gameObject()->AddComponent<NewCarContinue>();
    next->isReveal = false;
    next->TopBar = c.topBar;
    next->CarReveal = root;
    next->CustomizationMain = c.customizationMain;
    go->AddOnClick(go->gameObject(), "OnClick");
    // Starts hidden on its own, apart from the root, so opening the reveal does not show it. The
    // reveal holds it as ContinueButton.
    go->gameObject()->SetActive(false);
    reveal->ContinueButton = go->gameObject();
    root->SetActive(false);
    out.carReveal = root;
    // The new-car panel hands over to the reveal.
    if (out.newCarEffect)
        if (auto* panelNext = out.newCarEffect->GetComponentInChildren<NewCarContinue>(true))
            panelNext->CarReveal = root;
    // Only the reveal's name is set, so this second round of clicks leaves the panel's picture to
    // the first.
    Caption caption;
    caption.revealName = name;
    NameTheCar(caption, out);
}

}  // namespace sl::garage
