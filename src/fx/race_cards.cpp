/*
 * Builds the widgets of the race screens under a canvas and returns pointers to the ones the race
 * fills, shows or listens to; no click handler is attached here and nothing is kept between calls.
 * Apart from the intro panel, the roots go through Hidden, so the race has to activate them.
 * Places are fixed offsets from an anchor of the parent, with y growing downwards, so a changed
 * size often means changing its neighbours too. Pop animations go by clip name: AddPop stores the
 * clip, and either autoplay or an AnimSpeed given the same name starts it.
 */
#include "fx/race_cards.h"

#include "fx/anim_speed.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace sl::racecards {
namespace style = ui::style;

namespace {

// Hands the object back so that a builder can hide a widget and store it in one expression.
GameObject* Hidden(GameObject* o) {
    o->SetActive(false);
    return o;
}

// A card that stands out from the race behind it: opaque, edged in the accent, with a deep shadow.
Sprite* Card(ui::Parent parent, const std::string& name, const ui::Place& place, Color fill = style::kPanelRaised) {
    Sprite* card = ui::MakePanel(parent, name, place, fill);
    card->cornerRadius = 20;
    card->borderWidth = 2;
    card->borderColor = style::kAccent;
    card->shadowSize = 24;
    return card;
}

Button* BigButton(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& caption,
                  int fontSize, Color color = style::kAccent) {
    Button* b = ui::MakeButton(parent, name, place, caption, color);
    // The caption is reached through the button's child named "Label"; without such a child the
    // font size stays as MakeButton set it.
    if (auto* label = b->gameObject()->transform()->Find("Label"))
        label->gameObject()->GetComponent<Label>()->fontSize = fontSize;
    return b;
}

void AddPop(GameObject* o, const std::string& clip, float seconds, float overshoot, bool autoPlay) {
    auto* anim = o->AddComponent<Animation>();
    anim->playAutomatically = autoPlay;
    anim->AddClip(clips::ScalePop(clip, seconds, overshoot));
    // Without autoplay the clip is only stored, and something else must start it by this exact
    // name.
    if (autoPlay) anim->clip = clip;
}

}  // namespace

// The pivot in the middle makes the offset count to the box's centre, not its edge: {0.5, 0} with
// offset {0, 90} and height 70 covers 55 to 125 below the parent's top.
ui::Place Around(Vector2 anchor, Vector2 offset, Vector2 size) { return {anchor, anchor, {0.5f, 0.5f}, offset, size}; }

Label* Caption(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& text,
               int fontSize, Color color) {
    Label* l = ui::MakeLabel(parent, name, place, text, fontSize, color);
    l->bold = true;
    l->shadow = true;
    return l;
}

std::vector<GameObject*> BuildCountdown(ui::Parent canvas, int countMax) {
    std::vector<GameObject*> labels;
    // The index equals the number shown, so countMax 3 gives four labels: "GO!", 1, 2, 3. A
    // negative countMax is raised to 0 and still yields "GO!".
    for (int k = 0; k <= std::max(countMax, 0); ++k) {
        // All labels share one centred box, so they would overlap if two were active at once.
        Label* l =
            Caption(canvas, "Count" + std::to_string(k), Around({0.5f, 0.5f}, {0, 0}, {400, 200}),
                    k == 0 ? "GO!" : std::to_string(k), k == 0 ? 150 : 170, k == 0 ? style::kSuccess : style::kText);
        // The sound sits on the label itself with playOnAwake set; the builder returns no separate
        // handle to it.
        auto* beep = l->gameObject()->AddComponent<AudioSource>();
        beep->clip = AudioClips::Get(k == 0 ? AudioClips::kCountdownGo : AudioClips::kCountdownBeep);
        beep->playOnAwake = true;
        labels.push_back(Hidden(l->gameObject()));
    }
    return labels;
}

IntroCard BuildIntroCard(ui::Parent canvas, const IntroText& text) {
    IntroCard c;
    Sprite* card = Card(canvas, "IntroPanel", ui::Centered(640, 370), style::kPanelRaised);
    card->color.a = 1;  // nothing of the scene shows through the text
    c.panel = card->gameObject();
    // The lines below have fixed heights of their own, so leaving this one out moves nothing.
    if (!text.place.empty())
        Caption(c.panel, "Strip", ui::At(0, 14, 580, 24).Anchor({0.5f, 0}), text.place, style::kSmallSize + 2,
                style::kTextDim);
    c.title = Caption(c.panel, "Title", ui::At(0, 45, 580, 70).Anchor({0.5f, 0}), text.title, 52);
    c.detail = Caption(c.panel, "Detail", ui::At(0, 117, 580, 50).Anchor({0.5f, 0}), text.detail, style::kHeadingSize,
                       style::kAccent);
    if (!text.player.empty() && !text.rival.empty()) {
        Sprite* match = ui::MakeSprite(c.panel, "Matchup", ui::At(0, 178, 580, 44).Anchor({0.5f, 0}), {1, 1, 1, 0.06f});
        match->cornerRadius = 10;
        Label* me = Caption(match, "Player", ui::At(14, 2, 250, 40), text.player, style::kBodySize, style::kAccent);
        me->alignment = TextAlign::Left;
        // Shrinking keeps a long name inside its 250. In the 580 wide strip the names take 14 to
        // 264 and 316 to 566, which leaves a gap of 52 for "VS".
        me->shrinkToFit = true;
        Caption(match, "Versus", ui::Centered(60, 40), "VS", 20);
        Label* them = Caption(match, "Rival", ui::At(14, 2, 250, 40).Anchor({1, 0}), text.rival, style::kBodySize,
                              style::kDanger);
        them->alignment = TextAlign::Right;
        them->shrinkToFit = true;
    }
    AddPop(c.panel, "PanelIn", 0.35f, 1.06f, false);
    auto* speed = c.panel->AddComponent<AnimSpeed>();
    // Must be the name given to AddPop above, since the pop does not play automatically.
    speed->Anim = "PanelIn";
    speed->RevSpeed = 4;
    c.playerReady = Caption(c.panel, "PlayerReady", ui::At(0, 230, 580, 30).Anchor({0.5f, 0}),
                            "Waiting for the other player...", style::kSmallSize + 2, style::kSuccess);
    // Starts hidden, so the race has to activate this line as well as set its text.
    c.playerReady->gameObject()->SetActive(false);
    c.start = BigButton(c.panel, "RaceStart", ui::At(0, 25, 260, 70).Anchor({0.5f, 1}), "RACE", 32);
    c.start->preferredFocus = true;
    // startLabel stays null if the button has no "Label" child.
    if (auto* label = c.start->gameObject()->transform()->Find("Label"))
        c.startLabel = label->gameObject()->GetComponent<Label>();
    // The panel is the one root here that is not passed through Hidden; a race that wants the card
    // later must hide it itself.
    return c;
}

TutorialPage BuildTutorialPage(ui::Parent canvas, int step, int steps, const std::string& title,
                               const std::string& body) {
    TutorialPage t;
    t.page = Hidden(ui::MakeNode(canvas, "TutorialPage" + std::to_string(step), ui::Fill()));
    // The blocker is made before the card and the button, which have to stay above it: it takes
    // every touch that reaches it, and would take the press on "Ok" too.
    ui::MakeInputBlocker(t.page, "Dim", {0, 0, 0, 0.45f});
    // Opaque, so the count waiting behind the page does not show through.
    // Narrow enough to leave the timed reward's bar in the top right corner clear.
    Sprite* card = Card(t.page, "Card", ui::Centered(620, 310, 0, -40), {0.06f, 0.07f, 0.1f, 1});
    ui::MakeSprite(card, "Stripe", ui::At(0, 4, 560, 6).Anchor({0.5f, 0}), style::kAccent)->cornerRadius = 3;
    Caption(card, "Step", ui::At(20, 22, 90, 24).Anchor({1, 0}), std::to_string(step) + " / " + std::to_string(steps),
            18, style::kTextDim);
    Caption(card, "Title", ui::At(0, 27, 400, 50).Anchor({0.5f, 0}), title, 38, style::kAccent)->shrinkToFit = true;
    ui::MakeLabel(card, "Body", ui::Centered(560, 110, 0, 4), body, 25)->shadow = true;
    // The button hangs on the page, not on the card, so it repeats the card's numbers: -40 is the
    // card's offset and 155 half its height of 310. The card's bottom edge lies at 115 and the
    // button's centre 48 above it, at 67. Resizing or moving the card means changing this sum.
    t.ok = BigButton(t.page, "Ok", ui::Centered(220, 62, 0, -40 + 155 - 48), "GOT IT", 26);
    t.ok->preferredFocus = true;
    return t;
}

std::vector<GameObject*> BuildGradeBanners(ui::Parent canvas, const std::string& prefix, const BannerText (&text)[3]) {
    std::vector<GameObject*> banners;
    // The array's type fixes the count at three, and a banner's index in `text` is its index in
    // the result and the number in its name.
    for (int i = 0; i < 3; ++i) {
        // High on the screen, clear of the count in the middle and of the car below it.
        Sprite* back = ui::MakePanel(canvas, prefix + std::to_string(i), Around({0.5f, 0}, {0, 160}, {540, 100}),
                                     {0.03f, 0.03f, 0.05f, 0.85f});
        back->cornerRadius = 20;
        back->borderWidth = 3;
        back->borderColor = text[i].color;
        back->shadowSize = 14;
        Caption(back, "Grade", ui::Centered(520, 62, 0, -12), text[i].title, 50, text[i].color);
        Caption(back, "Note", ui::At(0, 8, 520, 24).Anchor({0.5f, 1}), text[i].note, 18, style::kTextDim);
        // Autoplay is on, so unlike the intro panel a banner needs no AnimSpeed to start its pop.
        AddPop(back->gameObject(), "GradeIn", 0.25f, 1.12f, true);
        banners.push_back(Hidden(back->gameObject()));
    }
    return banners;
}

FinishMenu BuildFinishMenu(ui::Parent canvas, const std::string& bonusCaption) {
    FinishMenu f;
    Sprite* card = Card(canvas, "FinishMenu", ui::Centered(640, 490));
    card->color.a = 1;  // opaque where the earnings are, over the finish camera's shot
    f.menu = Hidden(card->gameObject());
    f.title = Caption(f.menu, "TitleMain", ui::At(0, 10, 600, 80).Anchor({0.5f, 0}), "", 64, style::kAccent);
    // Title and menu are hidden separately: activating the menu alone does not bring up the title,
    // whose text is still empty.
    f.titleMain = Hidden(f.title->gameObject());
    // Makes a caption on the left and a value on the right, and returns the value label for the
    // race to fill. It captures `f` by reference and hangs the row on f.menu, so the menu must be
    // set before the first call.
    auto row = [&](const char* name, const std::string& caption, float y) {
        GameObject* r = ui::MakeNode(f.menu, name, ui::At(0, y, 520, 44).Anchor({0.5f, 0}));
        Caption(r, "Caption", ui::At(0, 0, 320, 44), caption, 28, style::kTextDim)->alignment = TextAlign::Left;
        Label* v = Caption(r, "Value", ui::At(0, 0, 200, 44).Anchor({1, 0}), "0", style::kHeadingSize);
        v->alignment = TextAlign::Right;
        return v;
    };
    // Rows are 44 high and 48 apart. The last one ends at 242 + 44 = 286, 12 above the total box
    // at 298, so another row needs the box moved down.
    f.bonus = row("Bonus", "WIN BONUS", 98);
    // The field names do not tell what is shown: `cops` holds the row captioned by bonusCaption,
    // and `drift` the mod points.
    f.cops = row("Shifts", bonusCaption, 146);
    f.drift = row("ModPoints", "MOD POINTS", 194);
    f.gold = row("Gold", "GOLD", 242);
    // The cash the continue button pays, and the mod points beside it, each with its own caption.
    Sprite* base = ui::MakeSprite(f.menu, "Totalbase", ui::At(0, 298, 560, 84).Anchor({0.5f, 0}), {1, 1, 1, 0.08f});
    base->cornerRadius = 10;
    // Both the cash total and the mod points below are children of this box, so they appear only
    // once it is activated.
    f.totalBase = Hidden(base->gameObject());
    Caption(base, "Caption", ui::At(24, 4, 280, 48), "TOTAL CASH", 32, style::kAccent)->alignment = TextAlign::Left;
    f.total = Caption(base, "Value", ui::At(24, 4, 220, 48).Anchor({1, 0}), "0", 36);
    f.total->alignment = TextAlign::Right;
    Caption(base, "ModsCaption", ui::At(24, 50, 280, 26), "+ MOD POINTS", 18, style::kTextDim)->alignment =
        TextAlign::Left;
    f.mods = Caption(base, "Mods", ui::At(24, 50, 220, 26).Anchor({1, 0}), "0", 20, style::kTextDim);
    f.mods->alignment = TextAlign::Right;
    f.proceed = BigButton(f.menu, "FinishContinue", ui::At(0, 22, 260, 64).Anchor({0.5f, 1}), "CONTINUE", 30);
    f.proceed->preferredFocus = true;
    return f;
}

namespace {

GameObject* RewardFace(GameObject* screen, const char* name, const char* caption, const char* mark, Color color) {
    // Same size and place as the card's back, so a face can take the back's position when the card
    // is flipped.
    Sprite* face = ui::MakePanel(screen, name, ui::Centered(300, 400, 0, 10), color);
    face->cornerRadius = 22;
    face->borderWidth = 3;
    face->borderColor = style::kText;
    face->gradient = 0.4f;
    face->shadowSize = 28;
    // An emblem on each face: a ring with the reward's mark in it.
    Sprite* ring = ui::MakeSprite(face, "Emblem", ui::At(0, 60, 130, 130).Anchor({0.5f, 0}), {1, 1, 1, 0.16f});
    // Half of the 130 side, which rounds the square into a circle; the two must change together.
    ring->cornerRadius = 65;
    ring->borderWidth = 4;
    ring->borderColor = {1, 1, 1, 0.85f};
    Caption(ring, "Mark", ui::Fill(), mark, 56);
    Caption(face, "Caption", ui::Centered(280, 90, 0, 35), caption, 32);
    Caption(face, "Kind", ui::At(0, 18, 280, 24).Anchor({0.5f, 0}), "MISSION REWARD", style::kSmallSize,
            {1, 1, 1, 0.7f});
    return Hidden(face->gameObject());
}

// The card's back: a big question mark over the caption and a chequered band.
Button* CardBack(GameObject* screen) {
    Button* card = BigButton(screen, "FlipCard", ui::Centered(300, 400, 0, 10), "TAP TO FLIP", 30);
    Sprite* back = card->GetComponent<Sprite>();
    back->cornerRadius = 22;
    back->gradient = 0.4f;
    back->shadowSize = 28;
    back->borderWidth = 3;
    back->borderColor = style::kText;
    Sprite* mark = ui::MakeSprite(card, "Mystery", ui::At(0, 40, 140, 140).Anchor({0.5f, 0}), {0, 0, 0, 0.25f});
    mark->cornerRadius = 70;
    Caption(mark, "Mark", ui::Fill(), "?", 90);
    // Ten columns of 30 fill the card's width of 300, with centres from -135 to 135. The two rows
    // are centred 70 and 55 above the bottom edge, and the parity of column plus row alternates
    // the colours.
    for (int i = 0; i < 10; ++i)
        for (int row = 0; row < 2; ++row)
            ui::MakeSprite(card, "Chequer", Around({0.5f, 1}, {-135.0f + 30 * i, -70.0f + 15 * row}, {30, 15}),
                           (i + row) % 2 ? Color{1, 1, 1, 0.85f} : Color{0, 0, 0, 0.55f});
    // Moves the caption from where MakeButton put it to 60 below the card's middle. It then covers
    // 230 to 290 from the top, between the question mark, which ends at 180, and the chequered
    // band, which starts at 322.5.
    ui::Centered(284, 60, 0, 60)
        .ApplyTo(*card->transform()->Find("Label")->gameObject()->GetComponent<RectTransform>());
    return card;
}

}  // namespace

RewardCard BuildRewardCard(ui::Parent canvas) {
    RewardCard r;
    r.screen = Hidden(ui::MakeSprite(canvas, "RewardScreen", ui::Fill(), {0, 0, 0, 0.65f})->gameObject());
    Caption(r.screen, "Title", Around({0.5f, 0}, {0, 90}, {800, 70}), "YOUR REWARD", 52, style::kAccent);
    // The order is a rule: callers pick a face by index, and the blueprint's labels below are
    // attached to faces[2]. The amounts in the first two captions are fixed text, so they must
    // agree with what the race pays out.
    r.faces = {RewardFace(r.screen, "ModFace", "+2500 MOD POINTS", "MP", {0.45f, 0.2f, 0.8f, 1}),
               RewardFace(r.screen, "TokenFace", "+3 TOKENS", "T", {0.1f, 0.55f, 0.9f, 1}),
               RewardFace(r.screen, "BlueprintFace", "BLUEPRINT", "BP", {0.1f, 0.35f, 0.75f, 1})};
    r.carName = Caption(r.faces[2], "CarName", Around({0.5f, 1}, {0, -120}, {280, 40}), "", 28);
    r.amount = Caption(r.faces[2], "Amount", Around({0.5f, 1}, {0, -70}, {280, 50}), "x 1", 40, style::kAccent);
    r.flip = CardBack(r.screen);
    r.flip->preferredFocus = true;
    // Centred on the card and 30 larger each way, so a rim of 15 shows all round it.
    Sprite* flash = ui::MakeSprite(r.screen, "ButtonEffect", ui::Centered(330, 430, 0, 10), {1, 1, 1, 0.25f});
    flash->cornerRadius = 26;
    r.effect = Hidden(flash->gameObject());
    // ShowPressEffect looks the clip up by this name and waits a sixth of its length, here 0.3 / 6
    // = 0.05 s.
    AddPop(r.effect, "ButtonEffect", 0.3f, 1.1f, false);
    auto* off = r.effect->AddComponent<AnimSpeed>();  // the flash goes out by itself
    off->Anim = "ButtonEffect";
    off->SelfOff = true;
    off->RevSpeed = 1;
    r.proceed = BigButton(r.screen, "RewardContinue", ui::At(0, 35, 280, 70).Anchor({0.5f, 1}), "GARAGE", 30);
    // Both buttons ask for the focus, but this one starts hidden, so at first only the flip button
    // is there to take it.
    r.proceed->preferredFocus = true;
    Hidden(r.proceed->gameObject());
    return r;
}

}  // namespace sl::racecards
