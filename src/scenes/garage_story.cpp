/*
 * Builds the story card's chapter pages and the single details pop-up that all the mission buttons
 * share. BuildStoryChapters first makes the pop-up and a hidden page per chapter, then walks the
 * story book and puts a button for each mission on the page that GetChapterDetails::ChapterFor
 * picks, and finally links neighbouring pages with arrows. The order matters: a mission button
 * stores pointers to the pop-up's labels, and an arrow stores pointers to two pages, so these must
 * exist first. The same page list is given to GetChapterDetails, and the mission buttons are
 * listed in MissionManager.
 */
#include "scenes/garage_story.h"

#include "career/get_chapter_details.h"
#include "career/mission_manager.h"
#include "career/my_mission.h"
#include "career/next_chapter.h"
#include "career/send_level_name.h"
#include "career/story_book.h"
#include "garage/select_car.h"
#include "menus/close_button.h"
#include "menus/garage_refs.h"
#include "platform/anim/animation.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/style.h"
#include "scenes/garage_ui.h"

#include <string>
#include <vector>

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

constexpr Color kLocked{1, 1, 1, 0.16f};
constexpr Color kWon{0.2f, 0.86f, 0.36f, 1};
constexpr float kCellWidth = 184;
constexpr float kCellHeight = 108;
constexpr float kRingSeconds = 2.0f;
constexpr float kRing = 74;  // the outer ring's diameter

// The details pop-up's labels and continue button, shared by every mission button.
struct Details {
    GameObject* menu = nullptr;
    Label* title = nullptr;
    Label* text = nullptr;
    Label* raceType = nullptr;
    Label* rating = nullptr;
    SendLevelName* go = nullptr;
};

// A square sprite whose corner radius is half its side, so it is drawn as a circle.
Sprite* Disc(ui::Parent parent, const std::string& name, float diameter, Color color) {
    Sprite* s = ui::MakeSprite(parent, name, ui::Centered(diameter, diameter), color);
    s->cornerRadius = diameter / 2;
    return s;
}

// A ring that turns: an arc of a disc, its clip "LoaderRotate" one turn in kRingSeconds, looping.
Sprite* Ring(ui::Parent parent, const std::string& name, float diameter, float arc) {
    // Unseen until the mission is won or current, whose tint colours it.
    Sprite* s = Disc(parent, name, diameter, Color::Clear());
    // With a radial fill the amount is the share of the full circle that is drawn: 0.7 shows 252
    // degrees, 0.45 shows 162.
    s->fillMethod = FillMethod::Radial360;
    s->fillAmount = arc;
    auto* anim = s->gameObject()->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClip turn(MyMission::kRingClip, kRingSeconds, WrapMode::Loop);
    // The empty path animates the ring's own transform. Linear keys keep the speed even at 180
    // degrees a second, and as -360 looks the same as 0, the loop restarts without a visible jump.
    turn.Track("", "Transform.localEulerAngles.z", Interpolation::Linear).Key(0, 0.0f).Key(kRingSeconds, -360.0f);
    anim->AddClip(std::move(turn));
    return s;
}

Details BuildDetails(GarageRefs& g) {
    Details d;
    Sprite* card = nullptr;
    d.menu = garageui::PopUp(g.canvas, "MissionMenu", 680, 420, "MISSION", &card);
    // PopUp builds its card through garageui::Card, which names the heading "Title". The two names
    // must stay equal for this lookup to find the label.
    d.title = card->transform()->Find("Title")->gameObject()->GetComponent<Label>();
    d.text = ui::MakeLabel(card, "Details", ui::At(24, 76, 632, 100), "", style::kBodySize, style::kTextDim,
                           TextAlign::TopLeft);
    d.text->wrap = true;
    Sprite* facts = ui::MakeSprite(card, "Facts", ui::At(24, 190, 632, 92), style::kTrack);
    facts->cornerRadius = style::kButtonRadius;
    d.raceType =
        ui::MakeLabel(facts, "RaceType", ui::At(20, 14, 400, 30), "", style::kBodySize, style::kText, TextAlign::Left);
    d.raceType->bold = true;
    ui::MakeLabel(facts, "RatingCaption", ui::At(20, 50, 300, 26), "OPPONENT RATING", style::kSmallSize,
                  style::kTextDim, TextAlign::Left);
    d.rating = ui::MakeLabel(facts, "PR", ui::At(20, 10, 160, 72).Anchor({1, 0}), "", style::kTitleSize, style::kAccent,
                             TextAlign::Right);
    d.rating->bold = true;
    Button* go =
        ui::MakeButton(card, "ContinueButton", ui::At(24, 24, 300, 64).Anchor({1, 1}), "CONTINUE", style::kAccent);
    // The component sits on the button's own object, which is also the target of the click below.
    // The pointer is kept so that each mission can reach this one button.
    d.go = go->gameObject()->AddComponent<SendLevelName>();
    go->AddOnClick(go->gameObject(), "OnClick");
    Button* close = ui::MakeButton(card, "CloseButton", ui::At(24, 24, 200, 64).Anchor({0, 1}), "BACK", style::kPanel);
    close->gameObject()->AddComponent<CloseButton>()->myMain = d.menu;
    close->AddOnClick(close->gameObject(), "OnClick");
    ui::SetBackButton(close);
    return d;
}

// `alone`: the page's only mission (the finale), which sits in the middle of the page.
MyMission* BuildMission(GarageRefs& g, ui::Parent page, const StoryMission& m, int slot, bool alone, const Details& d) {
    // Three columns, filled row by row: slot 4 lands in column 1 of row 1, at x = 184 and y = 52 +
    // 108 = 160. A lone mission takes the middle column and y = 52 + 54 = 106, halfway between the
    // first two rows. The row relies on integer division, so slot must stay an int.
    const float x = alone ? kCellWidth : kCellWidth * (slot % 3);
    const float y = alone ? 52 + kCellHeight / 2 : 52 + kCellHeight * (slot / 3);
    GameObject* cell = ui::MakeNode(page, "Slot" + std::to_string(slot), ui::At(x, y, kCellWidth, kCellHeight));
    GameObject* spot = ui::MakeNode(cell, "Spot", ui::At(0, 0, kCellWidth, 84));
    Button* b =
        ui::MakeButton(spot, "Mission" + std::to_string(m.index), ui::Centered(kRing, kRing), "", Color::Clear());
    b->autoColors = false;
    GameObject* o = b->gameObject();
    // The button's own sprite is clear and only takes the press. Its border and shadow are removed
    // too, or they would outline the rings drawn on top of it.
    if (auto* face = o->GetComponent<Sprite>()) {
        face->cornerRadius = kRing / 2;
        face->borderWidth = face->shadowSize = 0;
    }
    auto* mission = o->AddComponent<MyMission>();
    AuthorMission(*mission, m);
    // Five discs are stacked from large to small, each drawn over the one before, so their order
    // must not change. The gap discs have the page's own colour and hide the middle of the arc
    // under them: 74 over 68 leaves an outer ring 3 wide, 65 over 59 leaves an inner ring 3 wide,
    // and the 55 disc fills the centre.
    Sprite* outer = Ring(o, "OuterRing", kRing, 0.7f);
    Disc(o, "OuterGap", kRing - 6, style::kPanelRaised);
    Sprite* inner = Ring(o, "InnerRing", kRing - 9, 0.45f);
    Disc(o, "InnerGap", kRing - 15, style::kPanelRaised);
    Sprite* disc = Disc(o, "Disc", kRing - 19, kLocked);
    // Mission indices start at 0 but players see them from 1, so the object "Mission0" shows "1".
    ui::MakeLabel(o, "Number", ui::Centered(kRing - 19, 40), std::to_string(m.index + 1), style::kHeadingSize,
                  style::kText)
        ->bold = true;
    // The gap discs are left out of this list because they must keep the page's colour.
    mission->MySprites = {disc, outer, inner};
    mission->AvailableColor = style::kAccent;
    mission->PlayedColor = kWon;
    mission->ButtonEffect = g.buttonEffect;
    // Each mission points at the same labels, so the pop-up holds the text of one mission at a
    // time and a new one overwrites it.
    mission->TitleLabel = d.title;
    mission->DetailLabel = d.text;
    mission->RaceTypeLabel = d.raceType;
    mission->PRLabel = d.rating;
    mission->MissionMenu = d.menu;
    mission->continueButton = d.go;
    b->AddOnClick(o, "OnClick");
    ui::MakeLabel(cell, "Title", ui::At(4, 86, kCellWidth - 8, 22), m.MissionTitle, style::kSmallSize - 1,
                  style::kTextDim);
    return mission;
}

// Only the pointer for the arrow's own direction is set here, and isPre has to agree with it.
void BuildArrow(GarageRefs& g, GameObject* page, GameObject* to, bool back) {
    Button* b =
        ui::MakeButton(page, back ? "PreviousButton" : "NextButton",
                       ui::At(0, 0, 48, 42).Anchor({back ? 0.0f : 1.0f, 0}), back ? "<" : ">", style::kPanelRaised);
    auto* arrow = b->gameObject()->AddComponent<NextChapter>();
    arrow->MyChapter = page;
    (back ? arrow->PreviousChapter : arrow->nextChapter) = to;
    arrow->isPre = back;
    arrow->ButtonEffect = g.buttonEffect;
    b->AddOnClick(b->gameObject(), "OnClick");
}

}  // namespace

void BuildStoryChapters(GarageRefs& g) {
    // Without the story panel or its "Chapters" node nothing is built and g is left as it was.
    Transform* slot = g.storyMain ? g.storyMain->transform()->Find("Card/Chapters") : nullptr;
    if (!slot) return;
    GameObject* holder = slot->gameObject();
    const StoryBook& book = StoryBook::Game();
    const Details d = BuildDetails(g);
    auto* chapters = g.storyMain->AddComponent<GetChapterDetails>();
    auto* missions = g.storyMain->AddComponent<MissionManager>();
    // The car tile is optional; without it the two car fields keep their defaults.
    if (g.selectCar) {
        chapters->CarNameLabel = g.selectCar->NameLabel;
        chapters->SelectCarIcon = g.selectCar->SelectIcon;
    }
    std::vector<GameObject*> pages;
    for (int p = 0; p < kChapterPages; ++p) {
        Sprite* page = ui::MakeSprite(holder, "Chapter" + std::to_string(p), ui::Fill(), style::kPanelRaised);
        page->cornerRadius = style::kButtonRadius;
        Label* heading = ui::MakeLabel(page, "Heading", ui::At(0, 2, 440, 40).Anchor({0.5f, 0}),
                                       "CHAPTER " + std::to_string(p + 1) + "  " + book.ChapterName(p),
                                       style::kBodySize, style::kText);
        heading->bold = true;
        page->gameObject()->SetActive(false);
        pages.push_back(page->gameObject());
        // A page's position in this list is its chapter number, the same number ChapterFor
        // returns, so pages must be added in order.
        chapters->Chapters.push_back(page->gameObject());
    }
    // The missions are counted in a pass of their own because BuildMission must know, before it
    // places the first button, whether the page will hold only that one. ChapterFor has to return
    // 0 to kChapterPages - 1, as it indexes both vectors and the page list.
    std::vector<int> count(kChapterPages, 0), used(kChapterPages, 0);
    for (const StoryMission& m : book.Missions()) ++count[GetChapterDetails::ChapterFor(m.index)];
    for (const StoryMission& m : book.Missions()) {
        const int p = GetChapterDetails::ChapterFor(m.index);
        // The post-increment hands out slots 0, 1, 2 and so on, separately for each page and in
        // book order.
        MyMission* mission = BuildMission(g, pages[p], m, used[p]++, count[p] == 1, d);
        missions->MissionInUse.push_back(mission->gameObject());
    }
    // The first page gets no previous arrow and the last gets no next one, so the chapters do not
    // wrap round.
    for (int p = 0; p < kChapterPages; ++p) {
        if (p > 0) BuildArrow(g, pages[p], pages[p - 1], true);
        if (p + 1 < kChapterPages) BuildArrow(g, pages[p], pages[p + 1], false);
    }
}

}  // namespace sl::garagescreens
