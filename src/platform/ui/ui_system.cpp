#include "platform/ui/ui_system.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/draw_list_2d.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/status_notice_view.h"
#include "platform/ui/text_input.h"

#include <algorithm>
#include <exception>

namespace sl {
namespace {

// `prepare`: bring each widget up to date before laying out what is below it (a bar places its thumb,
// a field its label's text).
void CollectFrom(GameObject* o, const RectTransform::Layout& parent, std::vector<UiSystem::Entry>& out, bool prepare,
                 int order) {
    if (!o->ActiveInHierarchy() || o->IsDestroying()) return;
    RectTransform::Layout l = RectTransform::Resolve(*o, parent);
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled()) order = canvas->sortingOrder;
    for (const auto& c : o->Components()) {
        if (!c->Enabled() || c->IsDestroying()) continue;
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w) continue;
        if (prepare) {
            try {
                w->BeforeDraw();
            } catch (const std::exception& ex) {
                Log::Error(std::string("widget update failed: ") + ex.what());
            }
        }
        out.push_back({w, l, order});
    }
    for (GameObject* ch : o->Children()) CollectFrom(ch, l, out, prepare, order);
}

// Whether an object is part of the UI at all: only such trees are walked.
bool HasUi(const GameObject* o) {
    for (const auto& c : o->Components())
        if (c->IsUiPart()) return true;
    return false;
}

void CollectTree(GameObject* root, std::vector<UiSystem::Entry>& out, bool prepare) {
    if (!root->ActiveInHierarchy() || root->IsDestroying()) return;
    if (HasUi(root)) {
        CollectFrom(root, RectTransform::CanvasLayout(), out, prepare, 0);
        return;
    }
    // A 3D object may still hold a UI tree below it (a car's name tag); look further down.
    for (GameObject* ch : root->Children()) CollectTree(ch, out, prepare);
}

UiPointer PointerFor(int finger, Vector2 canvas, const RectTransform::Layout& l) {
    return {finger, canvas, l.toCanvas.Inverse().Apply(canvas)};
}
}  // namespace

void RegisterWidgetLocator() {
    Input::SetWidgetLocator([](GameObject* o, Vector2& centre) {
        if (!o || !o->ActiveInHierarchy() || o->IsDestroying() || !HasUi(o)) return false;
        centre = LayoutCenter(RectTransform::LayoutOf(*o));
        return true;
    });
}

UiSystem::UiSystem() { RegisterWidgetLocator(); }

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Get<UiSystem>() : nullptr;
}

void UiSystem::Collect(std::vector<Entry>& out) { CollectWidgets(out, false); }

void UiSystem::CollectWidgets(std::vector<Entry>& out, bool prepare) {
    out.clear();
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    for (GameObject* root : e->Objects())
        if (!root->Parent()) CollectTree(root, out, prepare);
    // Canvases with a sort order other than 0 are rare: sort only when one is there.
    bool layered = std::any_of(out.begin(), out.end(), [&](const Entry& en) { return en.order != out.front().order; });
    if (layered)
        std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

Widget* UiSystem::WidgetAt(Vector2 p) {
    std::vector<Entry> entries;
    Collect(entries);
    return TopmostAt(entries, p);
}

bool UiSystem::IsTopmost(const Widget& widget) {
    const Widget* one[] = {&widget};
    bool reached[] = {false};
    AreTopmost(one, reached);
    return reached[0];
}

void UiSystem::AreTopmost(std::span<const Widget* const> widgets, std::span<bool> out) {
    std::fill(out.begin(), out.end(), false);
    auto candidate = [](const Widget* w) { return w && w->IsActiveAndEnabled() && w->gameObject(); };
    if (std::none_of(widgets.begin(), widgets.end(), candidate)) return;
    std::vector<Entry> entries;
    Collect(entries);
    for (size_t i = 0; i < widgets.size() && i < out.size(); ++i) {
        if (!candidate(widgets[i])) continue;
        for (const Entry& e : entries)
            if (e.widget == widgets[i]) {
                out[i] = ReachesObject(entries, *widgets[i]->gameObject(), e.layout);
                break;
            }
    }
}

void UiSystem::BeginFrame() {
    if (Input::GetKeyDown(Key::F3)) overlay_.Toggle();
    // Walking the widgets costs a little every frame: a frame without a touch, a mouse, a key, a pad
    // or the focus mark on screen has nothing to route.
    if (!InputArrived()) {
        pointerUsed_ = false;
        return;
    }
    RouteTouches();
    focus_.Update(entries_, pointerUsed_);
}

bool UiSystem::InputArrived() const {
    // A mouse that moved once keeps its hover up to date under screens that change beneath it.
    if (!Input::RawTouches().empty() || !captures_.empty() || mouseMoved_ || focus_.Shown()) return true;
    Vector2 mouse = Input::MousePosition();
    if (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y) return true;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        auto k = static_cast<Key>(i);
        if (Input::GetKey(k) || Input::GetKeyDown(k) || Input::RawKeyDown(k)) return true;
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        auto b = static_cast<PadButton>(i);
        if (Input::GetPadButton(b) || Input::GetPadButtonDown(b) || Input::RawPadButtonDown(b)) return true;
    }
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i)
        if (Input::GetPadAxis(static_cast<PadAxis>(i)) != 0) return true;
    return false;
}

void UiSystem::RouteTouches() {
    Collect(entries_);
    pointerUsed_ = false;
    // Handlers may destroy or deactivate widgets: every widget is reached through a reference, and a
    // widget that went away in the middle of a press gets nothing more.
    auto layoutOf = [](Widget* w) { return w->Layout(); };
    // Raw: while an ad pauses the game its card, on top of everything, still takes the touches.
    for (const Touch& t : Input::RawTouches()) {
        Vector2 p = Input::PixelsToCanvas(t.position);
        auto cap = std::find_if(captures_.begin(), captures_.end(),
                                [&](const Capture& c) { return c.fingerId == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            pointerUsed_ = true;
            if (cap != captures_.end()) captures_.erase(cap);  // a lost release: start over
            Widget* w = HitTest(p);
            // A press anywhere else takes the keyboard from a selected text field.
            if (Engine* e = Engine::CurrentOrNull())
                for (TextInput* field : e->FindObjectsOfType<TextInput>())
                    if (field != w && field->isSelected()) field->Deselect();
            if (!w) continue;
            captures_.push_back({t.fingerId, Ref<Widget>(w)});
            w->OnPointerDown(PointerFor(t.fingerId, p, layoutOf(w)));
            continue;
        }
        if (cap == captures_.end()) continue;
        Widget* w = cap->widget.Get();
        if (!w || !w->IsActiveAndEnabled()) {
            captures_.erase(cap);
            continue;
        }
        bool over = HitTest(p) == w;
        UiPointer ptr = PointerFor(t.fingerId, p, layoutOf(w));
        if (t.phase == TouchPhase::Moved) {
            w->OnPointerDrag(ptr, over);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            captures_.erase(cap);
            w->OnPointerUp(ptr, over && t.phase == TouchPhase::Ended);
        }
    }
    Vector2 mouse = Input::MousePosition();
    if (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y) {
        if (lastMouse_.x >= 0) mouseMoved_ = pointerUsed_ = true;
        lastMouse_ = mouse;
    }
    HoverWith(Input::PixelsToCanvas(mouse), mouseMoved_);
}

void UiSystem::HoverWith(Vector2 p, bool mouseKnown) {
    Widget* now = mouseKnown ? HitTest(p) : nullptr;
    Widget* before = hovered_.Get();
    if (now == before) return;
    if (before) before->OnHover(false);
    hovered_ = now;
    if (now) now->OnHover(true);
}

void UiSystem::SceneUnloading() {
    captures_.clear();
    hovered_.Reset();
}

void UiSystem::Render() { FillDrawList(OverlayDrawList()); }

void UiSystem::FillDrawList(DrawList2D& list) {
    CollectWidgets(entries_, true);
    const Widget* focused = focus_.Shown() ? focus_.Focused() : nullptr;
    for (const Entry& e : entries_) {
        e.widget->Fill(list, e.layout);
        if (e.widget == focused) focus_.FillMark(list, e.layout);
    }
    entries_.clear();
    FillStatusNotices(list);
    overlay_.Sample(Time::unscaledDeltaTime);
    overlay_.Fill(list);
}

}  // namespace sl
