// The car series: the card list (one card per car, locked, open or completed, and the prestige
// button after the last), each card's mission list with the lease tags and the race details, the
// lease offer and the prestige pop-up.
#include "career/car_series.h"
#include "career/send_level_name.h"
#include "career/series_content.h"
#include "menus/back_button.h"
#include "menus/garage_refs.h"
#include "menus/popup_buttons.h"
#include "platform/core/game_object.h"
#include "scenes/garage_screens.h"
#include "scenes/garage_ui.h"
#include "scenes/start_look.h"

namespace sl::garagescreens {
namespace {
namespace style = ui::style;

// Builds the car series from SeriesContent: a grid with one card per car, a mission panel for each
// card, and the lease and prestige pop-ups. BuildSeriesScreens makes the pop-ups first, because
// the buttons made later store pointers to them. Each card's MyCarSeries component receives its
// mission panel from MissionList, and each mission button's GetCarSeries component receives that
// panel's shared details and RACE button. Clicks go by name to a component on the pressed button,
// which works with the references stored here.
const ui::Place kScreen = ui::At(24, 104, 600, 592);
// Two cards and the 12 between columns are 2 * 270 + 12 = 552, which is kScreen's width of 600
// less a margin of 24 on each side. Rows are 70 + 8 = 78 apart.
constexpr float kCardW = 270, kCardH = 70, kCardGap = 8;

// Returns the label so the caller can change the text later, and gives the chip's object through
// `holder` so it can be shown or hidden. `holder` may be null when that is not needed.
Label* Chip(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& text, Color color,
            GameObject** holder) {
    Sprite* chip = ui::MakeSprite(parent, name, place, color);
    chip->cornerRadius = 6;
    Label* l = ui::MakeLabel(chip, "Text", ui::Fill(), text, style::kSmallSize - 2, Color{0, 0, 0, 0.9f});
    l->bold = true;
    if (holder) *holder = chip->gameObject();
    return l;
}

// A half-transparent cover over the whole parent with its text at `where`. Call it after the
// parent's other contents are made, so that it dims them. It is left visible, and neither caller
// hides it, so missions and cards start locked.
GameObject* Cover(ui::Parent parent, const std::string& text, const ui::Place& where) {
    Sprite* lock = ui::MakeSprite(parent, "LockedSprite", ui::Fill(), Color{0, 0, 0, 0.55f});
    lock->cornerRadius = style::kButtonRadius;
    ui::MakeLabel(lock, "Text", where, text, style::kSmallSize - 2, style::kTextDim, TextAlign::Right)->bold = true;
    return lock->gameObject();
}

// Fills one page of a pop-up, starting 70 below the top to leave room for the title. With a null
// `button` the OK button is wired to close `popUp`; otherwise the caller gets the button and must
// wire it. `out` is written unchecked, so it may not be null.
void Pop(GameObject* popUp, Sprite* card, const std::string& name, const std::string& text, const std::string& ok,
         GameObject** out, Button** button, const ui::Place& okPlace = ui::Anchored({0.5f, 1}, {0, -22}, {240, 60})) {
    GameObject* part = ui::MakeNode(card, name, ui::Fill(0, 70, 0, 0));
    Label* t = ui::MakeLabel(part, "Message", ui::At(24, 8, 472, 70), text, style::kBodySize - 2, style::kTextDim,
                             TextAlign::TopLeft);
    t->wrap = true;
    Button* b = ui::MakeButton(part, "OkButton", okPlace, ok);
    if (!button) {
        // PopupOkay sits on the button itself, which is why the click names the button's own
        // object as its target.
        b->gameObject()->AddComponent<PopupOkay>()->MainPopUp = popUp;
        b->AddOnClick(b->gameObject(), "OnClick");
    } else {
        *button = b;
    }
    *out = part;
}

// The lease offer over the series screens.
GameObject* LeasePopUp(GarageRefs& g) {
    Sprite* card = nullptr;
    GameObject* popUp = garageui::PopUp(g.canvas, "LeasePopUp", 520, 280, "LEASE THIS CAR", &card);
    // On the pop-up's root, not on one of its pages, so hiding a page does not switch the
    // component off.
    auto* lease = popUp->AddComponent<LeaseReward>();
    GameObject *offer = nullptr, *granted = nullptr, *noAds = nullptr;
    Button* watch = nullptr;
    // The button is asked for because it starts the video instead of closing the pop-up. It sits
    // bottom right from x = 236, leaving the bottom left for LATER, which ends at 184.
    Pop(popUp, card, "RewardMain",
        "You have not built this car yet. Watch a short video to lease it for two series races.", "WATCH VIDEO", &offer,
        &watch, ui::At(24, 22, 260, 60).Anchor({1, 1}));
    watch->AddOnClick(popUp, "Watch");
    // Pop makes one button per page, so the second is added and wired by hand. As a child of the
    // offer it disappears with it when another page is shown.
    Button* later =
        ui::MakeButton(offer, "LaterButton", ui::At(24, 22, 160, 60).Anchor({0, 1}), "LATER", style::kPanelRaised);
    later->gameObject()->AddComponent<PopupOkay>()->MainPopUp = popUp;
    later->AddOnClick(later->gameObject(), "OnClick");
    Pop(popUp, card, "RewardReceived", "Leased: two series races in this car are yours.", "OK", &granted, nullptr);
    Pop(popUp, card, "NoAds", "No video is ready right now. Try again in a moment.", "OK", &noAds, nullptr);
    lease->RewardMain = offer;
    lease->RewardReceived = granted;
    lease->NoAds = noAds;
    // The three pages fill the same area of the card, so the offer alone is visible at first;
    // LeaseReward holds all three to switch between them.
    granted->SetActive(false);
    noAds->SetActive(false);
    return popUp;
}

GameObject* PrestigePopUp(GarageRefs& g, GameObject* seriesMain) {
    Sprite* card = nullptr;
    GameObject* popUp = garageui::PopUp(g.canvas, "PrestigePopUp", 520, 280, "PRESTIGE UP", &card);
    GameObject* part = nullptr;
    Button* ok = nullptr;
    // The button is taken back from Pop because its PopupOkay also needs BackMenu, which Pop's own
    // wiring does not set. `part` is there just because Pop always writes it.
    Pop(popUp, card, "Body",
        "Every series race is open again. The rivals are faster and the deliveries stricter at this level.",
        "RACE AGAIN", &part, &ok);
    auto* okay = ok->gameObject()->AddComponent<PopupOkay>();
    okay->MainPopUp = popUp;
    okay->BackMenu = seriesMain;
    ok->AddOnClick(ok->gameObject(), "OnClick");
    return popUp;
}

// What every mission list needs, bundled to keep the parameters short. It holds references, so it
// is for use during BuildSeriesScreens and must not be stored.
struct ListContext {
    GarageRefs& g;
    GarageMenus& m;
    GameObject* leasePopUp;
};

// Besides returning the panel, this fills the prestige chip and label of `seriesCard`, so the
// component must exist before the call.
GameObject* MissionList(const ListContext& c, const SeriesCard& sc, MyCarSeries* seriesCard) {
    GameObject* panel = garageui::AnimatedPanel(c.g.canvas, "Series_" + sc.CarName, kScreen);
    Sprite* card = garageui::Card(panel, "Card", ui::Fill(), sc.Title, "Raced in the " + sc.DisplayName);
    card->color = style::kPanelRaised;
    GameObject* chip = nullptr;
    seriesCard->InternalLabel =
        Chip(card, "InternalPrestige", ui::At(24, 24, 64, 28).Anchor({1, 0}), "P0", style::kGold, &chip);
    seriesCard->InternalPrestige = chip;
    // Hidden from the start; MyCarSeries has both the chip and its label, to set the level and
    // show it.
    chip->SetActive(false);

    // The details of the chosen race, under the list.
    Sprite* details = ui::MakeSprite(card, "DetailsBase", ui::At(24, 370, 552, 198), style::kTrack);
    details->cornerRadius = style::kButtonRadius;
    // Makes one column, a small caption over a large value, and returns the value label, which
    // stays empty until a race is chosen. Columns 170 wide at 20, 200 and 380 leave gaps of 10.
    auto stat = [&](const char* name, float x, const std::string& caption, Color color) {
        ui::MakeLabel(details, std::string(name) + "Caption", ui::At(x, 12, 170, 20), caption, style::kSmallSize - 3,
                      style::kTextDim, TextAlign::Left);
        Label* l =
            ui::MakeLabel(details, name, ui::At(x, 32, 170, 34), "", style::kHeadingSize - 6, color, TextAlign::Left);
        l->bold = true;
        return l;
    };
    Label* pr = stat("PRLabel", 20, "RIVAL RATING", style::kDanger);
    Label* cash = stat("GameCashLabel", 200, "PRIZE", style::kSuccess);
    Label* gold = stat("GoldLabel", 380, "GOLD", style::kGold);
    Label* detail = ui::MakeLabel(details, "DetailLabel", ui::At(20, 78, 512, 40), "", style::kBodySize - 2,
                                  style::kText, TextAlign::TopLeft);
    detail->wrap = true;
    Button* go = ui::MakeButton(details, "ContinueButton", ui::At(20, 16, 240, 60).Anchor({1, 1}), "RACE");
    // One RACE button serves all the missions of this card. The car is the same for each and is
    // set here; the mission buttons get a pointer to this component for the part that differs.
    auto* send = go->gameObject()->AddComponent<SendLevelName>();
    send->isCarSeries = true;
    send->CarName = sc.CarName;
    go->AddOnClick(go->gameObject(), "OnClick");
    // Hidden together with its RACE button, so no race can be started before a mission is chosen.
    details->gameObject()->SetActive(false);

    float y = 96;
    for (const SeriesMission& mission : sc.Missions) {
        // Mission indices run on from card to card, and the player sees a count from 1 within the
        // card: index 7 on a card starting at 5 is number 3.
        const int n = mission.index - sc.myStartIndex + 1;
        Button* b =
            ui::MakeButton(card, "Mission" + std::to_string(n), ui::At(24, y, 552, 82), "", style::kPanelRaised);
        ui::MakeSprite(b, "Accent", ui::At(0, 0, 6, 82), style::kAccent)->cornerRadius = 3;
        ui::MakeLabel(b, "Number", ui::At(20, 0, 40, 82), std::to_string(n), style::kHeadingSize, style::kAccent,
                      TextAlign::Left)
            ->bold = true;
        ui::MakeLabel(b, "Title", ui::At(64, 10, 330, 30), mission.RaceTitle, style::kBodySize, style::kText,
                      TextAlign::Left)
            ->bold = true;
        // An exact comparison with the content's strings. "Race" is shown as a drag race, and
        // whatever is neither "Delivery" nor "Race" is shown as a street race.
        const std::string kind = mission.GameType == "Delivery" ? "DELIVERY"
                                 : mission.GameType == "Race"   ? "DRAG RACE"
                                                                : "STREET RACE";
        ui::MakeLabel(b, "Kind", ui::At(64, 42, 330, 24), kind + "  \u00b7  $" + std::to_string(mission.MissionReward),
                      style::kSmallSize - 1, style::kTextDim, TextAlign::Left);
        Sprite* done = ui::MakeSprite(b, "CompletedSprite", ui::At(16, 10, 80, 26).Anchor({1, 0}), style::kSuccess);
        done->cornerRadius = 6;
        ui::MakeLabel(done, "Text", ui::Fill(), "WON", style::kSmallSize - 2, Color{0, 0, 0, 0.9f})->bold = true;
        GameObject* leaseTag = nullptr;
        Label* leaseCount =
            Chip(b, "LeaseDetail", ui::At(16, 10, 110, 24).Anchor({1, 1}), "0", style::kAccentAlt, &leaseTag);
        ui::MakeLabel(leaseTag, "Caption", ui::At(6, 0, 60, 24), "LEASE", style::kSmallSize - 5, Color{0, 0, 0, 0.8f},
                      TextAlign::Left);
        // The count's label covers the whole chip, and so would run into the LEASE caption at its
        // left if it stayed centred.
        leaseCount->alignment = TextAlign::Right;
        // Made last so that it covers the title, the WON mark and the lease tag. Its text uses the
        // corner of the WON mark.
        GameObject* lock = Cover(b, "LOCKED", ui::At(16, 10, 120, 26).Anchor({1, 0}));
        auto* mb = b->gameObject()->AddComponent<GetCarSeries>();
        mb->UseMission(mission, sc.PlayerIndex, sc.CarName);
        // From here on, every mission button gets the same RACE component, details panel and
        // labels, so choosing another mission rewrites those instead of opening a second set.
        mb->continueButton = send;
        mb->ButtonEffect = c.g.buttonEffect;
        mb->DetailsBase = details->gameObject();
        mb->PRLabel = pr;
        mb->GameCashLabel = cash;
        mb->GoldLabel = gold;
        mb->DetailLabel = detail;
        mb->LeaseToken = leaseCount;
        mb->LockedSprite = lock;
        mb->CompletedSprite = done->gameObject();
        mb->LeaseDetail = leaseTag;
        mb->LeasePopup = c.leasePopUp;
        mb->CarsMain = c.m.carSeriesMain;
        mb->myMain = panel;
        b->AddOnClick(b->gameObject(), "OnClick");
        // The WON mark and the lease tag start hidden while the lock stays visible, so an unset
        // mission looks locked.
        done->gameObject()->SetActive(false);
        leaseTag->SetActive(false);
        // The button's height of 82 and a gap of 8.
        y += 90;
    }
    return panel;
}

}  // namespace

void BuildSeriesScreens(GarageRefs& g, GarageMenus& m) {
    const SeriesContent& content = SeriesContent::Game();
    // Both pop-ups are made once and shared: the lease offer by all mission buttons, the prestige
    // pop-up by the button after the last card.
    GameObject* leasePopUp = LeasePopUp(g);
    GameObject* prestigePopUp = PrestigePopUp(g, m.carSeriesMain);
    GameObject* cards = m.carSeriesCards;
    Transform* seriesCard = m.carSeriesMain->transform()->Find("Card");
    GameObject* chip = nullptr;
    // One chip for the whole series screen, which is why every card below gets the same two
    // pointers. It goes on the screen's "Card", or on the screen itself if there is none.
    Label* prestigeLabel = Chip(seriesCard ? seriesCard->gameObject() : m.carSeriesMain, "PrestigeShow",
                                ui::At(24, 24, 64, 28).Anchor({1, 0}), "P0", style::kGold, &chip);
    chip->SetActive(false);
    ListContext c{g, m, leasePopUp};
    GameObject* grid = ui::MakeNode(cards, "Grid", ui::Fill(24, 96, 24, 24));
    for (size_t i = 0; i < content.Cards.size(); ++i) {
        const SeriesCard& sc = content.Cards[i];
        // Cards fill the grid left to right, two in a row. Card 3 is column 1, row 1, so x = 282
        // and y = 78.
        const float x = static_cast<float>(i % 2) * (kCardW + 12);
        const float y = static_cast<float>(i / 2) * (kCardH + kCardGap);
        Button* b = ui::MakeButton(grid, "Card_" + sc.CarName, ui::At(x, y, kCardW, kCardH), "", style::kPanelRaised);
        ui::MakeSprite(b, "Accent", ui::At(0, 0, 5, kCardH), style::kSuccess)->cornerRadius = 3;
        ui::MakeLabel(b, "Title", ui::At(16, 8, kCardW - 24, 26), sc.Title, style::kBodySize - 4, style::kText,
                      TextAlign::Left)
            ->bold = true;
        ui::MakeLabel(b, "Car", ui::At(16, 36, kCardW - 24, 22),
                      sc.DisplayName + "  \u00b7  " + std::to_string(sc.Missions.size()) + " races",
                      style::kSmallSize - 2, style::kTextDim, TextAlign::Left);
        Sprite* done = ui::MakeSprite(b, "CompletedSprite", ui::At(10, 8, 70, 22).Anchor({1, 0}), style::kSuccess);
        done->cornerRadius = 6;
        ui::MakeLabel(done, "Text", ui::Fill(), "DONE", style::kSmallSize - 4, Color{0, 0, 0, 0.9f})->bold = true;
        auto* card = b->gameObject()->AddComponent<MyCarSeries>();
        card->myStartIndex = sc.myStartIndex;
        card->MyIndex = sc.MyIndex;
        card->CompletedSprite = done->gameObject();
        card->LockedSprite = Cover(b, "LOCKED", ui::At(12, 8, 100, 22).Anchor({1, 1}));
        card->myMain = m.carSeriesMain;
        card->backButton = g.backButton;
        card->ButtonEffect = g.buttonEffect;
        card->isLast = i + 1 == content.Cards.size();
        card->PrestigeShow = chip;
        card->PrestigeLabel = prestigeLabel;
        card->SeriesData = MissionList(c, sc, card);
        // The Back button has to know each mission panel; they are added in card order. It is used
        // unchecked, so it must be built before this screen.
        g.backButton->CarSeriesSubs.push_back(card->SeriesData);
        b->AddOnClick(b->gameObject(), "OnClick");
        done->gameObject()->SetActive(false);
        if (card->isLast) {
            // The prestige button takes the grid slot after the last card. With five cards that is
            // slot 5, at x = 282, y = 156; with six it begins a new row. As it is made inside the
            // loop, empty content gives no button.
            const size_t slot = i + 1;
            Button* p = ui::MakeButton(grid, "PrestigeButton",
                                       ui::At(static_cast<float>(slot % 2) * (kCardW + 12),
                                              static_cast<float>(slot / 2) * (kCardH + kCardGap), kCardW, kCardH),
                                       "PRESTIGE", style::kGold);
            auto* prestige = p->gameObject()->AddComponent<PrestigeSeries>();
            prestige->PrestigePopup = prestigePopUp;
            prestige->CarSeriesMain = m.carSeriesMain;
            p->AddOnClick(p->gameObject(), "OnClick");
            // Hidden and handed to the last card, the one card whose PrestigeButton is set here.
            p->gameObject()->SetActive(false);
            card->PrestigeButton = p->gameObject();
        }
    }
}

}  // namespace sl::garagescreens
