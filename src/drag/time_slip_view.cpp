/*
 * Turns a finished run's slip into the text and drawing of the result card. SetSlip keeps its own
 * copy, updates the finish menu at once and marks the trace as stale, while the card itself is
 * filled only by Open. Open writes the figures each time but redraws the trace only when the slip
 * has changed since the last drawing. Without a slip Open does nothing, so SetSlip has to come
 * first. The trace is built from thin sprites under Plot, with time, revs and speed each scaled to
 * the same drawing area.
 */
#include "drag/time_slip_view.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {
namespace style = ui::style;

// The trace's drawing area, and what its height spans.
constexpr float kPlotW = 560, kPlotH = 300;
// Revs outside this range are pinned to the foot or the top of the plot by yRpm.
constexpr float kRpmLow = 2000, kRpmHigh = 8000;

std::string Fixed(float v, int decimals) { return SlipNumber(v, decimals); }

// The time's sign is written by hand and its size taken with fabs, so a margin of -0.25 gives one
// minus sign and not two. The distance goes out with whatever sign it has.
std::string Margin(const TimeSlip& s) {
    std::string time = (s.marginTime >= 0 ? "+" : "-") + Fixed(std::fabs(s.marginTime), 3) + " s";
    return time + "  " + Fixed(s.marginDistance, 1) + " m";
}

// Gear 0 is the mark for a run without nitro, so nitroAt is read only when a gear was stored.
std::string Nitro(const TimeSlip& s) {
    if (s.nitroGear == 0) return "NOT USED";
    return "GEAR " + std::to_string(s.nitroGear) + " AT " + Fixed(s.nitroAt, 2) + " s";
}

// A straight stroke from a to b (plot coordinates, y down) drawn as a thin bar turned into place.
void Stroke(GameObject* plot, Vector2 a, Vector2 b, Color color, float width) {
    // From (0, 0) to (30, 40) the length is 50, so a bar of width 3 is centred on (15, 20) and
    // made 51.5 long. The extra half width lets neighbouring strokes overlap at their joints.
    Vector2 d{b.x - a.x, b.y - a.y};
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two samples at the same spot leave nothing to draw.
    if (length < 0.01f) return;
    ui::Place at{
        {0, 0}, {0, 0}, {0.5f, 0.5f}, {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, {length + width * 0.5f, width}};
    Sprite* s = ui::MakeSprite(plot, "Stroke", at, color);
    s->cornerRadius = width * 0.5f;
    // The plot's y runs down, so the angle is negated, and 57.29578 turns radians into degrees.
    // The stroke to (30, 40) is turned by about -53 degrees.
    s->gameObject()->transform()->SetLocalEulerAngles({0, 0, -std::atan2(d.y, d.x) * 57.29578f});
}

// A grade other than the three named ones falls to the dim text colour.
Color GradeColor(shiftbands::Grade g) {
    switch (g) {
        case shiftbands::Grade::Early:
            return style::kGold;
        case shiftbands::Grade::Perfect:
            return style::kSuccess;
        case shiftbands::Grade::Late:
            return style::kDanger;
        default:
            return style::kTextDim;
    }
}

// A launch is stored as a change from gear 0, so it gets a word where a shift gets its two gears.
std::string GradeCaption(const TimeSlip::Grade& g) {
    if (g.fromGear == 0) return "LAUNCH";
    return std::to_string(g.fromGear) + "\u2192" + std::to_string(g.toGear);
}

}  // namespace

// The order here must match the texts array in FillRows, since figures and names are paired by
// position alone.
const std::vector<const char*>& TimeSlipView::SlipRowNames() {
    static const std::vector<const char*> names = {"R/T",      "60 FT",      "330 FT", "1/8 MILE", "1/8 SPEED",
                                                   "1/4 MILE", "TRAP SPEED", "NITRO",  "MARGIN"};
    return names;
}

void TimeSlipView::SetSlip(const TimeSlip& slip) {
    slip_ = slip;
    has_ = true;
    // Cleared before the Open below, or an open card would keep the previous run's trace.
    drawn_ = false;
    if (Button) Button->SetActive(true);
    if (WhyLine) {
        std::string why = WhyILost(slip_);
        WhyLine->text = why.empty() ? "" : "WHY I LOST: " + why;
        // With no reason to give, the whole line is hidden as well as emptied.
        WhyLine->gameObject()->SetActive(!why.empty());
    }
    // A newer slip refreshes a card that is already on show; a closed one waits for Open.
    if (Card && Card->ActiveSelf()) Open();
}

void TimeSlipView::Open() {
    if (!has_ || !Card) return;
    FillRows();
    // DrawTrace sets drawn_ itself, so closing and reopening the card reuses the strokes already
    // there.
    if (!drawn_) DrawTrace();
    Card->SetActive(true);
}

void TimeSlipView::Close() {
    if (Card) Card->SetActive(false);
}

void TimeSlipView::FillRows() {
    const TimeSlip& s = slip_;
    const std::string texts[] = {SlipSeconds(s.reaction),
                                 SlipSeconds(s.sixtyFoot),
                                 SlipSeconds(s.threeThirty),
                                 SlipSeconds(s.eighth),
                                 SlipSpeed(s.eighthSpeed, useMiles),
                                 SlipSeconds(s.quarter),
                                 SlipSpeed(s.trapSpeed, useMiles),
                                 Nitro(s),
                                 Margin(s)};
    // Stops at the shorter of the two lists, so a view with fewer labels just leaves out the last
    // figures.
    for (size_t i = 0; i < Values.size() && i < std::size(texts); ++i)
        if (Values[i]) Values[i]->text = texts[i];
    // The sign is dropped because the words won and lost already carry it.
    std::string by = Fixed(std::fabs(s.marginTime), 3) + " s";
    if (Result) Result->text = s.won ? "WON BY " + by : "LOST BY " + by;
    if (SlipWhy) {
        std::string why = WhyILost(s);
        SlipWhy->text = why.empty() ? "" : "Why: " + why;
    }
    // Rows are reused from slip to slip: those beyond the last grade are hidden, and grades beyond
    // the last row are not listed.
    for (size_t i = 0; i < GradeRows.size(); ++i) {
        GameObject* row = GradeRows[i].Get();
        if (!row) continue;
        bool used = i < s.grades.size();
        row->SetActive(used);
        if (!used) continue;
        const TimeSlip::Grade& g = s.grades[i];
        if (auto* c = row->transform()->Find("Caption")) c->gameObject()->GetComponent<Label>()->text = GradeCaption(g);
        if (auto* v = row->transform()->Find("Value")) {
            Label* l = v->gameObject()->GetComponent<Label>();
            l->text = std::string(GradeWord(g.grade)) + "  " + std::to_string(g.rpm) + " RPM";
        }
    }
}

void TimeSlipView::DrawTrace() {
    GameObject* plot = Plot.Get();
    if (!plot) return;
    // Clears the previous slip's strokes, marks and labels, which would otherwise stay under the
    // new ones.
    for (Transform* child : plot->transform()->Children()) Destroy(child->gameObject());
    // Set before the size check, so a trace too short to draw counts as done. A missing plot
    // returns earlier and leaves it unset, so the next Open tries again.
    drawn_ = true;
    const auto& trace = slip_.trace;
    if (trace.size() < 2) return;
    // The last sample sets the time span, which relies on the trace being in time order. The floor
    // of 1 here and for vMax keeps the divisions below away from zero.
    float tMax = std::max(1.0f, trace.back().at);
    float vMax = 1;
    for (const auto& p : trace) vMax = std::max(vMax, p.speed);
    // Leaves headroom above the fastest sample: a top speed of 50 gives a scale of 55 and peaks
    // about 27 units below the plot's top.
    vMax *= 1.1f;
    auto x = [&](float t) { return t / tMax * kPlotW; };
    auto yRpm = [&](int rpm) {
        // 5000 revs is halfway from 2000 to 8000, so it lands at y = 150 of 300.
        return kPlotH - std::clamp((rpm - kRpmLow) / (kRpmHigh - kRpmLow), 0.0f, 1.0f) * kPlotH;
    };
    auto ySpeed = [&](float v) { return kPlotH - v / vMax * kPlotH; };
    // Second marks along the foot, every two seconds.
    for (float t = 0; t <= tMax + 1e-3f; t += 2) {
        ui::MakeSprite(plot, "Grid", ui::At(x(t), 0, 1, kPlotH), style::kTrack);
        Label* l = ui::MakeLabel(plot, "Second", ui::At(x(t) - 20, kPlotH + 4, 40, 18), Fixed(t, 0) + " s",
                                 style::kSmallSize - 2);
        l->color = style::kTextDim;
    }
    // Each sample is joined to the one before it, so the loop starts at 1; the revs are added
    // after the speed.
    for (size_t i = 1; i < trace.size(); ++i) {
        Stroke(plot, {x(trace[i - 1].at), ySpeed(trace[i - 1].speed)}, {x(trace[i].at), ySpeed(trace[i].speed)},
               style::kAccentAlt, 3);
        Stroke(plot, {x(trace[i - 1].at), yRpm(trace[i - 1].rpm)}, {x(trace[i].at), yRpm(trace[i].rpm)}, style::kAccent,
               3);
    }
    // Each launch and shift: a line across the plot in its grade's colour, with the gear change and
    // the grade's word on it, so the mark reads without its colour.
    int n = 0;
    for (const auto& g : slip_.grades) {
        Color c = GradeColor(g.grade);
        float gx = x(g.at);
        ui::MakeSprite(plot, "ShiftMark", ui::At(gx - 1, 0, 2, kPlotH), c);
        std::string word = GradeWord(g.grade);
        // Words alternate between y = 4 and y = 22, so two shifts close together don't write over
        // each other.
        Label* l = ui::MakeLabel(plot, "ShiftWord", ui::At(gx + 3, 4 + (n++ % 2) * 18, 110, 18),
                                 GradeCaption(g) + " " + word, style::kSmallSize - 3);
        l->color = c;
        l->alignment = TextAlign::Left;
    }
}

SL_REGISTER(TimeSlipView)
void TimeSlipView::Reflect(ClassInfo<TimeSlipView>& c) {
    using T = TimeSlipView;
    c.Name("TimeSlipView")
        .Field("Card", &T::Card)
        .Field("Button", &T::Button)
        .Field("WhyLine", &T::WhyLine)
        .Field("Result", &T::Result)
        .Field("SlipWhy", &T::SlipWhy)
        .Field("Plot", &T::Plot)
        .Field("Values", &T::Values)
        .Field("GradeRows", &T::GradeRows)
        .Field("useMiles", &T::useMiles)
        .Message("Open", &T::Open)
        .Message("Close", &T::Close);
}

}  // namespace sl
