/*
 * Lets keys and a gamepad work the buttons on screen, and runs the topmost back action. Update
 * tries Back first, then replaces a focus that was lost, then turns a held direction into a step
 * or a confirm key into a Submit. The entries come in drawing order, last on top, and both focus
 * and back actions use the same hit test on them to leave out what is covered. The focused button,
 * the history of earlier ones and the held direction last between frames. Presses that were acted
 * on are used up, so nothing later reacts to them as well.
 */
#include "platform/ui/focus_navigator.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/back_action.h"
#include "platform/ui/button.h"
#include "platform/ui/painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/style.h"

#include <algorithm>
#include <cmath>

namespace sl {
namespace {

// An object counts as under itself, and a null object is under nothing.
bool IsUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

UiRect CanvasBox(const RectTransform::Layout& l) {
    const UiRect& r = l.rect;
    // All four corners are needed because the layout may be rotated: a square of side 100 turned
    // by 45 degrees needs a box about 141 wide.
    Vector2 c[4] = {l.toCanvas.Apply(r.min()), l.toCanvas.Apply({r.xMax(), r.y}), l.toCanvas.Apply(r.max()),
                    l.toCanvas.Apply({r.x, r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

UiRect Inflated(const UiRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The keys game controls claim this frame, gathered the first time one is asked about.
class Claims {
public:
    bool Key(Key k) {
        Gather();
        return std::any_of(list_.begin(), list_.end(), [k](const KeyClaimer* c) { return c->ClaimsKey(k); });
    }
    bool Pad(PadButton b) {
        Gather();
        return std::any_of(list_.begin(), list_.end(), [b](const KeyClaimer* c) { return c->ClaimsPadButton(b); });
    }
    bool Stick() {
        Gather();
        return std::any_of(list_.begin(), list_.end(), [](const KeyClaimer* c) { return c->ClaimsLeftStick(); });
    }
    // A claimed key reads as not pressed here, so a game control that uses the arrows keeps them
    // from moving the focus.
    bool Down(sl::Key k) { return Input::GetKeyDown(k) && !Key(k); }
    bool Held(sl::Key k) { return Input::GetKey(k) && !Key(k); }
    bool PadDown(PadButton b) { return Input::GetPadButtonDown(b) && !Pad(b); }
    bool PadHeld(PadButton b) { return Input::GetPadButton(b) && !Pad(b); }

private:
    void Gather() {
        if (gathered_) return;
        // Set before the engine check, so the scene is walked at most once per Claims, even when
        // there is no engine.
        gathered_ = true;
        Engine* e = Engine::CurrentOrNull();
        if (!e) return;
        for (GameObject* o : e->Objects()) {
            // Controls that are inactive, disabled or being destroyed claim nothing, which frees
            // their keys for the focus.
            if (!o->ActiveInHierarchy() || o->IsDestroying()) continue;
            for (const auto& c : o->Components())
                if (c->Enabled() && !c->IsDestroying())
                    if (auto* k = dynamic_cast<const KeyClaimer*>(c.get())) list_.push_back(k);
        }
    }
    bool gathered_ = false;
    // Plain pointers into the scene, so a Claims lives as a local of one call and is not asked
    // again once a handler has run.
    std::vector<const KeyClaimer*> list_;
};

// The result points into `entries`; TopBackAction subtracts the start of the vector from it to get
// the drawing position.
const UiEntry* EntryOf(const std::vector<UiEntry>& entries, const Widget* w) {
    for (const UiEntry& e : entries)
        if (e.widget == w) return &e;
    return nullptr;
}

// Drawing position of the last widget on `o` or below it; -1 when nothing of it is drawn.
int LastDrawnUnder(const std::vector<UiEntry>& entries, const GameObject* o) {
    for (size_t i = entries.size(); i-- > 0;)
        if (IsUnder(entries[i].widget->gameObject(), o)) return static_cast<int>(i);
    return -1;
}

// Whether `a` comes before `b` in reading order: rows from the top, then from the left.
bool ReadsBefore(const UiRect& a, const UiRect& b) {
    float ay = a.center().y, by = b.center().y;
    // Centres within half the smaller height share a row: with heights 40 and 60 the limit is 20,
    // so buttons 15 apart vertically are ordered from left to right.
    if (std::fabs(ay - by) > 0.5f * std::min(a.height, b.height)) return ay < by;
    return a.center().x < b.center().x;
}

}  // namespace

// Walks from the last drawn to the first. Widgets that do not accept touch are looked through, so
// a label over a button does not hide it.
Widget* TopmostAt(const std::vector<UiEntry>& entries, Vector2 p) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->widget->AcceptsTouch() && it->widget->IsActiveAndEnabled() && ContainsPoint(it->layout, p))
            return it->widget;
    return nullptr;
}

bool ReachesObject(const std::vector<UiEntry>& entries, const GameObject& object, const RectTransform::Layout& layout) {
    Widget* hit = TopmostAt(entries, LayoutCenter(layout));
    // No hit at all means nothing covers the centre. A hit on the object's own child counts as
    // reaching the object too.
    return !hit || IsUnder(hit->gameObject(), &object);
}

bool FocusNavigator::CanFocus(const std::vector<UiEntry>& entries, const Button& b,
                              const RectTransform::Layout& layout) {
    if (!b.focusable || !b.isEnabled || !b.touchEnabled || !b.IsActiveAndEnabled()) return false;
    Vector2 c = LayoutCenter(layout);
    if (c.x < 0 || c.y < 0 || c.x > kCanvasWidth || c.y > kCanvasHeight) return false;  // slid off screen
    return ReachesObject(entries, *b.gameObject(), layout);
}

void FocusNavigator::Collect(const std::vector<UiEntry>& entries, std::vector<Candidate>& out) const {
    out.clear();
    for (const UiEntry& e : entries) {
        auto* b = dynamic_cast<Button*>(e.widget);
        // Each button gets its own hit test through all entries, so a covered one never becomes a
        // candidate.
        if (b && CanFocus(entries, *b, e.layout)) out.push_back({b, CanvasBox(e.layout)});
    }
}

Button* FocusNavigator::Focused() const { return focused_.Get(); }

void FocusNavigator::SetFocused(Button* button) {
    Button* before = focused_.Get();
    // Focusing the same button again only refreshes its mark and leaves the history alone.
    if (before == button) {
        if (button) button->SetFocused(shown_);
        return;
    }
    if (before) {
        before->SetFocused(false);
        // The button being left is taken out before it is appended, so the history has no
        // duplicates and ends with the latest: leaving A with A, B, C stored gives B, C, A.
        // References to buttons that are gone are dropped on the way.
        history_.erase(std::remove_if(history_.begin(), history_.end(),
                                      [before](const Ref<Button>& r) { return !r || r.Get() == before; }),
                       history_.end());
        history_.push_back(Ref<Button>(before));
        // Keeps the last eight, dropping the oldest.
        if (history_.size() > 8) history_.erase(history_.begin());
    }
    focused_ = Ref<Button>(button);
    if (button) button->SetFocused(shown_);
}

void FocusNavigator::Focus(Button* button) {
    // Must be set first, since SetFocused passes it on to the button as its focused flag.
    shown_ = button != nullptr;
    SetFocused(button);
}

void FocusNavigator::Hide() {
    // The focused button itself is kept, so the next key can bring the mark back to the same
    // place.
    shown_ = false;
    if (Button* b = focused_.Get()) b->SetFocused(false);
}

void FocusNavigator::Reset() {
    // Has to come before the reference is dropped, or the button would keep its focused flag.
    Hide();
    focused_.Reset();
    history_.clear();
    held_ = Dir::None;
}

// Looks for a place for the focus in a fixed order: the present button, the most recently left one
// that can still take it, a preferred one, and last the first in reading order.
void FocusNavigator::Restore(const std::vector<UiEntry>& entries) {
    std::vector<Candidate> cands;
    Collect(entries, cands);
    auto isCand = [&](const Button* b) {
        return b && std::any_of(cands.begin(), cands.end(), [b](const Candidate& c) { return c.button == b; });
    };
    if (isCand(focused_.Get())) {
        SetFocused(focused_.Get());
        return;
    }
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (isCand(it->Get())) {
            // SetFocused edits history_, which ends the life of the iterator, so the loop must
            // return straight after.
            SetFocused(it->Get());
            return;
        }
    const Candidate* best = nullptr;
    for (const Candidate& c : cands) {
        if (!best) {
            best = &c;
        } else if (c.button->preferredFocus != best->button->preferredFocus) {
            if (c.button->preferredFocus) best = &c;
        } else if (ReadsBefore(c.box, best->box)) {
            best = &c;
        }
    }
    // With no candidate the focus becomes null.
    SetFocused(best ? best->button : nullptr);
}

void FocusNavigator::Move(const std::vector<UiEntry>& entries, Dir dir) {
    std::vector<Candidate> cands;
    Collect(entries, cands);
    const UiEntry* cur = EntryOf(entries, focused_.Get());
    // A focused button that is not among the entries has no box to measure from, so nothing moves.
    if (!cur) return;
    UiRect from = CanvasBox(cur->layout);
    const bool horizontal = dir == Dir::Left || dir == Dir::Right;
    const float sign = dir == Dir::Right || dir == Dir::Down ? 1.0f : -1.0f;
    const Button* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : cands) {
        if (c.button == focused_.Get()) continue;
        const UiRect& to = c.box;
        // Along the move: the candidate's centre must lie ahead; the gap between the facing edges
        // counts. Across it: nothing while the two overlap, else the gap between them, weighted more.
        float ahead = horizontal ? (to.center().x - from.center().x) * sign : (to.center().y - from.center().y) * sign;
        // A centre must be more than one unit ahead, which keeps buttons in the same column out of
        // a sideways move.
        if (ahead <= 1.0f) continue;
        float gap = horizontal ? (sign > 0 ? to.x - from.xMax() : from.x - to.xMax())
                               : (sign > 0 ? to.y - from.yMax() : from.y - to.yMax());
        float lo = horizontal ? std::max(from.y, to.y) : std::max(from.x, to.x);
        float hi = horizontal ? std::min(from.yMax(), to.yMax()) : std::min(from.xMax(), to.xMax());
        // Overlapping spans give a negative difference, which becomes 0.
        float across = std::max(0.0f, lo - hi);
        float offset =
            horizontal ? std::fabs(to.center().y - from.center().y) : std::fabs(to.center().x - from.center().x);
        // Moving right from (100, 100) with size 200 by 60, a button at (340, 100) scores 40 + 0 +
        // 0 + 2.4 = 42.4. One at (320, 180) is nearer but a row lower and scores 20 + 60 + 8 + 2.2
        // = 90.2, so the one in line wins.
        float score = std::max(0.0f, gap) + 3.0f * across + 0.1f * offset + 0.01f * ahead;
        if (!best || score < bestScore) {
            best = c.button;
            bestScore = score;
        }
    }
    // With nothing ahead the focus stays where it is; it does not wrap round to the other side.
    if (best) SetFocused(const_cast<Button*>(best));
}

BackAction* FocusNavigator::TopBackAction(const std::vector<UiEntry>& entries) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    BackAction* top = nullptr;
    // Actions outside the UI rank -1 and drawn ones from 0 up, so starting at -2 lets an outside
    // action win when it is the only one.
    int topRank = -2;
    for (BackAction* a : e->FindObjectsOfType<BackAction>()) {
        if (!a->IsActiveAndEnabled()) continue;
        const GameObject* o = a->gameObject();
        int rank = -1;
        if (Button* b = a->ClickedButton()) {
            const UiEntry* be = EntryOf(entries, b);
            if (!be || !b->isEnabled || !b->touchEnabled || !ReachesObject(entries, *o, be->layout)) continue;
            rank = static_cast<int>(be - entries.data());
        } else if (o->GetComponent<RectTransform>() || LastDrawnUnder(entries, o) >= 0) {
            // Ranked by the last widget drawn in its tree, so a panel's action stands as high as
            // the panel's topmost child. A UI object with nothing drawn is skipped.
            rank = LastDrawnUnder(entries, o);
            if (rank < 0 || !ReachesObject(entries, *o, RectTransform::LayoutOf(*o))) continue;
        }
        if (rank >= topRank) {  // ties (actions outside the UI): the one made last
            top = a;
            topRank = rank;
        }
    }
    return top;
}

bool FocusNavigator::HandleBack(const std::vector<UiEntry>& entries) {
    Claims claims;
    bool back = claims.Down(Key::Escape) || claims.PadDown(PadButton::B);
    bool other = false;
    if (!back) {
        // This scan is a cheap gate: the scene is searched for actions only when something went
        // down. Claims are ignored here and checked below for the keys that matter.
        for (int k = 0; k < static_cast<int>(Key::Count) && !other; ++k) other = Input::GetKeyDown(static_cast<Key>(k));
        for (int b = 0; b < static_cast<int>(PadButton::Count) && !other; ++b)
            other = Input::GetPadButtonDown(static_cast<PadButton>(b));
        if (!other) return false;
    }
    BackAction* top = TopBackAction(entries);
    if (!top) return false;
    if (!back) {
        // Only the topmost action's own list is asked, so a key listed by an action beneath it
        // does nothing.
        for (Key k : top->extraKeys) back = back || claims.Down(k);
        for (PadButton b : top->extraPadButtons) back = back || claims.PadDown(b);
        if (!back) return false;
    }
    top->Run();
    // Every key that could have triggered the action is used up, not just the one that did, so
    // Escape and an extra key pressed together still run one action.
    Input::UseKeyDown(Key::Escape);
    for (sl::Key k : top->extraKeys) Input::UseKeyDown(k);
    Input::UsePadButtonDown(PadButton::B);
    for (PadButton b : top->extraPadButtons) Input::UsePadButtonDown(b);
    return true;
}

// Gives one direction at a time. Keys and the D-pad come before the stick, and Up and Down before
// Left and Right, so holding Up and Right moves up.
FocusNavigator::Dir FocusNavigator::HeldDirection() const {
    Claims claims;
    if (claims.Held(Key::Up) || claims.PadHeld(PadButton::DpadUp)) return Dir::Up;
    if (claims.Held(Key::Down) || claims.PadHeld(PadButton::DpadDown)) return Dir::Down;
    if (claims.Held(Key::Left) || claims.PadHeld(PadButton::DpadLeft)) return Dir::Left;
    if (claims.Held(Key::Right) || claims.PadHeld(PadButton::DpadRight)) return Dir::Right;
    float x = Input::GetPadAxis(PadAxis::LeftX), y = Input::GetPadAxis(PadAxis::LeftY);  // y: down is positive
    // The stick must be pushed at least halfway along one axis; x = 0.4, y = 0.7 gives Down.
    if (std::max(std::fabs(x), std::fabs(y)) < 0.5f || claims.Stick()) return Dir::None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? Dir::Right : Dir::Left;
    return y > 0 ? Dir::Down : Dir::Up;
}

void FocusNavigator::Update(const std::vector<UiEntry>& entries, bool pointerUsed) {
    pulse_ += Time::unscaledDeltaTime;
    // Done before the keys are read, so a key pressed in the same frame can show the mark again.
    if (pointerUsed) Hide();
    if (HandleBack(entries)) {
        // Forgetting the direction makes one that is still held count as a new press on the next
        // frame.
        held_ = Dir::None;
        return;
    }
    // Looser than CanFocus, as covered and off-screen buttons count too. With none at all the
    // method returns before using up any key, which leaves them to the game.
    bool anyFocusable = std::any_of(entries.begin(), entries.end(), [](const UiEntry& e) {
        auto* b = dynamic_cast<const Button*>(e.widget);
        return b && b->focusable && b->isEnabled && b->touchEnabled;
    });
    if (!anyFocusable) {
        if (Button* b = focused_.Get()) b->SetFocused(false);
        focused_.Reset();
        held_ = Dir::None;
        return;
    }
    // While the mark shows, a focused button that went away hands the focus on.
    if (shown_) {
        const UiEntry* cur = EntryOf(entries, focused_.Get());
        if (!cur || !CanFocus(entries, *focused_, cur->layout)) Restore(entries);
    }
    Dir dir = HeldDirection();
    bool step = false;
    if (dir != held_) {
        held_ = dir;
        // A new direction steps at once and then waits this longer delay before it repeats.
        repeatIn_ = kRepeatDelay;
        step = dir != Dir::None;
    } else if (dir != Dir::None) {
        repeatIn_ -= Time::unscaledDeltaTime;
        if (repeatIn_ <= 0) {
            // Adding instead of assigning carries the overshoot over: if the timer ended at -0.01,
            // the next wait is 0.01 shorter and the rate stays even.
            repeatIn_ += kRepeatInterval;
            step = true;
        }
    }
    Claims claims;
    bool confirm = claims.Down(Key::Enter) || claims.Down(Key::Space) || claims.PadDown(PadButton::A);
    if (!step && !confirm) return;
    // The keys that worked the focus this frame work nothing else.
    for (sl::Key k : {Key::Enter, Key::Space, Key::Up, Key::Down, Key::Left, Key::Right})
        if (!claims.Key(k)) Input::UseKeyDown(k);
    for (PadButton b :
         {PadButton::A, PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight})
        if (!claims.Pad(b)) Input::UsePadButtonDown(b);
    if (!shown_ || !focused_) {
        // The first key shows where the focus is.
        shown_ = true;
        Restore(entries);
        // Returns without stepping or submitting, so a confirm key does not press a button the
        // player has not yet seen marked.
        return;
    }
    // When a step and a confirm fall in the same frame the step wins and nothing is pressed.
    if (step)
        Move(entries, dir);
    else if (Button* b = focused_.Get())
        b->Submit();
}

void FocusNavigator::FillMark(DrawList2D& list, const RectTransform::Layout& layout) const {
    const Button* b = focused_.Get();
    if (!shown_ || !b) return;
    Painter paint(list, layout);
    // Keeps the mark equally thick on scaled buttons: at scale 2 the unit is 0.5, so a gap of 4 is
    // 2 layout units. The lower limit prevents a division by zero for a button shrunk to nothing.
    const float unit = 1.0f / std::max(paint.Scale(), 1e-3f);  // layout units per canvas unit
    const float gap = 4 * unit, width = 3 * unit, glow = 12 * unit;
    const Sprite* s = b->GetComponent<Sprite>();
    const float radius = s ? s->cornerRadius : 0;
    const int seg = 8;
    const UiRect& r = layout.rect;
    // Each radius grows by as much as its rectangle, which keeps the rounded corners concentric
    // and the ring evenly wide.
    auto inner = shape::RoundedRect(Inflated(r, gap), radius + gap, seg);
    auto outer = shape::RoundedRect(Inflated(r, gap + width), radius + gap + width, seg);
    auto halo = shape::RoundedRect(Inflated(r, gap + width + glow), radius + gap + width + glow, seg);
    // A slow breath, so the mark reads as alive without flashing.
    const float breath = 0.5f + 0.5f * std::sin(pulse_ * 2 * 3.14159265f / 1.4f);
    Color ring = ui::style::kFocusRing;
    Color haloIn = ui::style::kFocusGlow;
    haloIn.a *= 0.6f + 0.4f * breath;
    // The outer edge has the same colour with alpha 0, so the glow fades out without changing hue.
    paint.Ring(halo, outer, {haloIn.r, haloIn.g, haloIn.b, 0}, haloIn);
    paint.Ring(outer, inner, ring, ring);
}

}  // namespace sl
