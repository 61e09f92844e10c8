/*
 * Builds the time slip: a recorder object for the run, and a full-screen card with the printed
 * slip beside a graph. BuildPaper and BuildTrace lay out blank labels and an empty plot and hand
 * them to the TimeSlipView, which receives the finished slip through SetSlip. When the recorder
 * reports a slip, the onSlip callback puts it in the slip book, except in practice, and then
 * passes it to the view. The card opens from a button on the finish menu, and both start hidden.
 */
#include "core/race_setup.h"
#include "drag/drag_race_builders.h"
#include "drag/finish_line.h"
#include "drag/meter_script.h"
#include "drag/time_slip_book.h"
#include "drag/time_slip_recorder.h"
#include "drag/time_slip_view.h"
#include "fx/race_cards.h"
#include "platform/app/locale.h"
#include "platform/core/game_object.h"
#include "platform/ui/back_action.h"
#include "platform/ui/layout.h"

#include <memory>

namespace sl::dragrig {
namespace {
namespace style = ui::style;
using racecards::Caption;

constexpr Color kPaper{0.95f, 0.93f, 0.86f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.15f, 1};
constexpr Color kInkDim{0.38f, 0.37f, 0.40f, 1};
// Width of the paper. Rows and rules are cut from it, 352 and 360 wide, which leaves margins of 24
// and 20 at each side.
constexpr float kSlipW = 400;
constexpr int kGradeRows = 5;  // the launch and four shifts

// Text stays on one line unless the caller turns wrap back on, as BuildPaper does for the reason
// text.
Label* Ink(ui::Parent parent, const std::string& name, const ui::Place& place, const std::string& text, int size,
           Color color = kInk, TextAlign align = TextAlign::Left) {
    Label* l = ui::MakeLabel(parent, name, place, text, size);
    l->color = color;
    l->alignment = align;
    l->wrap = false;
    return l;
}

// A figure on the slip: its caption on the left, its value on the right.
GameObject* SlipRow(GameObject* paper, const std::string& name, const std::string& caption, float y, Label** value) {
    // The value starts as a dash. Pass null for `value` when no pointer to the label is needed, as
    // for the grade rows, where the view keeps the whole row instead.
    GameObject* row = ui::MakeNode(paper, name, ui::At(0, y, kSlipW - 48, 28).Anchor({0.5f, 0}));
    Ink(row, "Caption", ui::At(0, 0, 150, 28), caption, 18, kInkDim);
    Label* v = Ink(row, "Value", ui::At(0, 0, 210, 28).Anchor({1, 0}), "-", 19, kInk, TextAlign::Right);
    v->bold = true;
    if (value) *value = v;
    return row;
}

void Rule(GameObject* paper, float y) {
    ui::MakeSprite(paper, "Rule", ui::At(0, y, kSlipW - 40, 2).Anchor({0.5f, 0}), kInkDim);
}

// Lays the sheet out from top to bottom with y as a running cursor. With n named rows the grades
// start at 120 + 28n and the reason text ends at 360 + 28n, so a sheet 640 high has room for ten
// named rows at most. Work this out again before adding a row here or in SlipRowNames.
void BuildPaper(GameObject* card, TimeSlipView* view, const std::string& strip, const std::string& car) {
    Sprite* paper = ui::MakeSprite(card, "Slip", ui::Centered(kSlipW, 640, -380, -10), kPaper);
    paper->cornerRadius = 4;
    paper->shadowSize = 18;
    GameObject* p = paper->gameObject();
    Ink(p, "Heading", ui::At(0, 14, kSlipW, 34).Anchor({0.5f, 0}), "TIME SLIP", 30, kInk, TextAlign::Center)->bold =
        true;
    Ink(p, "Strip", ui::At(0, 50, kSlipW, 22).Anchor({0.5f, 0}), strip, 16, kInkDim, TextAlign::Center);
    Ink(p, "Car", ui::At(0, 72, kSlipW, 22).Anchor({0.5f, 0}), car, 16, kInkDim, TextAlign::Center);
    Rule(p, 100);
    float y = 108;
    int row = 0;
    for (const char* name : TimeSlipView::SlipRowNames()) {
        Label* v = nullptr;
        SlipRow(p, "Row" + std::to_string(row++), name, y, &v);
        // Values keeps the order of SlipRowNames, so entry i is the figure beside name i.
        view->Values.push_back(v);
        y += 28;
    }
    Rule(p, y + 4);
    y += 12;
    for (int i = 0; i < kGradeRows; ++i) {
        // All five rows are made up front with blank captions, however many shifts a run turns out
        // to have.
        view->GradeRows.push_back(SlipRow(p, "Grade" + std::to_string(i), "", y, nullptr));
        y += 28;
    }
    Rule(p, y + 4);
    view->Result = Ink(p, "Result", ui::At(0, y + 14, kSlipW, 34).Anchor({0.5f, 0}), "", 26, kInk, TextAlign::Center);
    view->Result->bold = true;
    view->SlipWhy =
        Ink(p, "Why", ui::At(0, y + 52, kSlipW - 40, 48).Anchor({0.5f, 0}), "", 17, kInkDim, TextAlign::Center);
    // Ink turned wrapping off; the box is 48 high so that a longer reason can run on to a second
    // line.
    view->SlipWhy->wrap = true;
}

void BuildTrace(GameObject* card, TimeSlipView* view) {
    Sprite* panel = ui::MakePanel(card, "Trace", ui::Centered(660, 460, 250, -60), style::kPanelRaised);
    panel->cornerRadius = style::kCornerRadius;
    Caption(panel, "Title", ui::At(24, 14, 400, 34), "REVS AND SPEED", 26)->alignment = TextAlign::Left;
    // The legend names each line, so neither needs its colour to be read.
    auto legend = [&](const char* name, const char* text, float x, Color c) {
        // The mark is 28 wide and its text starts 34 in, which leaves a gap of 6 between them.
        ui::MakeSprite(panel, std::string(name) + "Mark", ui::At(x, 58, 28, 4), c)->cornerRadius = 2;
        Label* l = Caption(panel, name, ui::At(x + 34, 46, 160, 26), text, 16, style::kTextDim);
        l->alignment = TextAlign::Left;
    };
    legend("RpmKey", "RPM (2000-8000)", 24, style::kAccent);
    legend("SpeedKey", "SPEED", 250, style::kAccentAlt);
    Caption(panel, "Marks", ui::At(24, 46, 240, 26).Anchor({1, 0}), "| SHIFT POINTS", 16, style::kTextDim)->alignment =
        TextAlign::Right;
    GameObject* frame =
        ui::MakeSprite(panel, "PlotFrame", ui::At(0, 96, 580, 320).Anchor({0.5f, 0}), {0, 0, 0, 0.25f})->gameObject();
    // Smaller than its frame by 20 each way, so a line drawn inside it keeps 10 clear of every
    // edge.
    view->Plot = ui::MakeNode(frame, "Plot", ui::Centered(560, 300));
}

}  // namespace

void BuildTimeSlip(DragRace& r, const DragStripPlan& strip, const CarRoster& roster) {
    // A car that is not in the roster leaves this null, and both of its names are then empty
    // strings.
    const RosterCar* mine = roster.Find(CarActivatorRecord::PlayerIndex);
    std::string carName = mine ? mine->CarName : std::string();

    r.slipRecorder = GameObject::Create("TimeSlip")->AddComponent<TimeSlipRecorder>();
    // The scene name identifies the strip both here and in the BestQuarter lookup below. The
    // display name is only for reading on the card, so don't swap the two.
    r.slipRecorder->Strip = strip.sceneName;
    for (GameObject* c : r.playerCars) r.slipRecorder->PlayerCars.push_back(c);
    for (GameObject* c : r.enemyCars) r.slipRecorder->EnemyCars.push_back(c);
    r.slipRecorder->Meter = r.meter;
    r.slipRecorder->Finish = r.finishLine->transform();
    r.slipRecorder->Line = r.finishLine;
    // The meter and the recorder point at each other; replacing one means setting both links
    // again.
    r.meter->Slip = r.slipRecorder;

    // On the finish menu: the reason for a loss under the title, and the button that opens the slip.
    Label* why = Caption(r.finishMenu, "WhyLost", ui::At(0, 74, 600, 24).Anchor({0.5f, 0}), "", 18, style::kDanger);
    why->shrinkToFit = true;
    why->gameObject()->SetActive(false);
    Button* open = ui::MakeButton(r.finishMenu, "TimeSlipButton", ui::At(20, 22, 150, 64).Anchor({0, 1}), "TIME SLIP",
                                  style::kAccentAlt);
    // The button and the reason line both start hidden. The view is given each of them below, so
    // it can reach them later.
    open->gameObject()->SetActive(false);

    GameObject* card = ui::MakeNode(r.canvas, "TimeSlipCard", ui::Fill());
    ui::MakeInputBlocker(card, "Dim", {0, 0, 0, 0.7f});
    // The view lives on its button, which is up whenever the card can be opened or closed.
    r.slipView = open->gameObject()->AddComponent<TimeSlipView>();
    r.slipView->Card = card;
    r.slipView->Button = open->gameObject();
    r.slipView->WhyLine = why;
    r.slipView->useMiles = CountryDrivesInMiles(SystemCountry());
    BuildPaper(card, r.slipView, strip.displayName.empty() ? strip.sceneName : strip.displayName,
               mine ? mine->DisplayName : std::string());
    BuildTrace(card, r.slipView);
    Button* close = ui::MakeButton(card, "CloseSlip", ui::Centered(220, 60, 250, 215), "CLOSE");
    // CLOSE takes the focus as well as the back action, so the card can be left without a pointer.
    close->preferredFocus = true;
    close->AddOnClick(open->gameObject(), "Close");
    ui::SetBackButton(close);
    // Open and Close go to the button's own object because the view component sits there, not on
    // the card.
    open->AddOnClick(open->gameObject(), "Open");
    card->SetActive(false);

    // Held as a Ref and tested inside the callback, in case a slip arrives when the view is gone.
    Ref<TimeSlipView> view = r.slipView;
    // Shared, so the flag outlives this function and copies of the callback see the same value.
    // The first slip reaches Keep with false and each later one with true, which lets Keep tell a
    // first report from a further one in the same race.
    auto kept = std::make_shared<bool>(false);
    // The practice lane stores nothing: its slips are only shown.
    bool keep = GameManager::GameType != game_type::kPractice;
    r.slipRecorder->onSlip = [view, kept, keep](const TimeSlip& slip) {
        if (keep) slipbook::Keep(slip, *kept);
        *kept = true;
        if (view) view->SetSlip(slip);
    };

    // The intro card names the best quarter mile this car has run on this strip.
    float best = slipbook::BestQuarter(carName, strip.sceneName);
    // A best of zero or less adds no line, and neither does a race without an intro panel.
    // BuildIntro must have run before this for the line to appear.
    if (best > 0 && r.introPanel)
        Caption(r.introPanel, "YourBest", ui::At(0, 228, 580, 26).Anchor({0.5f, 0}),
                "YOUR BEST  " + SlipSeconds(best) + " s", style::kSmallSize + 2, style::kGold);
}

}  // namespace sl::dragrig
