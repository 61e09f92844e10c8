/*
 * Keeps a single-line text value that is edited at its end. Update feeds the frame's typed text
 * and keys into Type, Backspace and Deselect while the field is selected, and BeforeDraw copies
 * the result to a label. Select makes the other fields let go first, and its frame stamp holds
 * Update back until the next frame. The text is UTF-8, so limits and deletions work on whole
 * characters rather than bytes.
 */
#include "platform/ui/text_input.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

#include <cctype>
#include <cmath>

namespace sl {
namespace {
// Length of the UTF-8 sequence starting with byte `b`; 0 for a continuation or invalid byte.
size_t Utf8Length(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}
// Counts the bytes that are not continuations, so a two-byte letter counts as one character.
size_t CountChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
bool Accepts(TextInput::Validation v, const std::string& ch) {
    if (ch.size() == 1) {
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (c < 0x20 || c == 0x7F) return false;  // control characters never enter a field
        switch (v) {
            case TextInput::Validation::None:
                return true;
            case TextInput::Validation::Integer:
                return c >= '0' && c <= '9';
            case TextInput::Validation::Alphanumeric:
                return std::isalnum(c) != 0;
        }
    }
    // Characters of several bytes end up here: only None lets them in, which makes the other two
    // modes ASCII only.
    return v == TextInput::Validation::None;
}
std::string NameOf(const Component& c) {
    return "text input \"" + (c.gameObject() ? c.gameObject()->Name() : std::string("?")) + "\"";
}
}  // namespace

// An assigned label wins over the search; the result can be null, which callers must check.
Label* TextInput::TargetLabel() const {
    if (label) return label.Get();
    return gameObject() ? gameObject()->GetComponentInChildren<Label>(true) : nullptr;
}

void TextInput::Select() {
    // Selecting a selected field again changes nothing, so its caret phase and frame stamp stay as
    // they are.
    if (selected_) return;
    // One field takes the keyboard at a time.
    if (Engine* e = Engine::CurrentOrNull())
        for (TextInput* other : e->FindObjectsOfType<TextInput>(true))
            if (other != this) other->Deselect();
    selected_ = true;
    selectedFrame_ = Time::frameCount;
    caretTime_ = 0;
}

void TextInput::Deselect() { selected_ = false; }

void TextInput::OnEnable() {
    if (selectOnEnable) Select();
}

void TextInput::Type(const std::string& utf8) {
    std::string before = text;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t n = Utf8Length(static_cast<unsigned char>(utf8[i]));
        if (n == 0 || i + n > utf8.size()) {
            ++i;  // broken UTF-8 is dropped, not shown
            continue;
        }
        std::string ch = utf8.substr(i, n);
        i += n;
        if (!Accepts(validation, ch)) continue;
        // Checked before each character, so the part that fits is kept: with a limit of 5, "abc"
        // plus "defg" becomes "abcde".
        if (maxLength > 0 && CountChars(text) >= static_cast<size_t>(maxLength)) break;
        text += ch;
    }
    // One event covers the whole call, and none is sent when nothing was accepted.
    if (text != before) onChange.Invoke(NameOf(*this), text);
}

void TextInput::Backspace() {
    if (text.empty()) return;
    // Steps back over continuation bytes to the start of the last character: in "aé" (3 bytes) i
    // moves from 2 to 1, and the erase leaves "a".
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    onChange.Invoke(NameOf(*this), text);
}

bool TextInput::ClaimsKey(Key key) const {
    if (!selected_) return false;
    switch (key) {
        case Key::Enter:
        case Key::Escape:
        case Key::Space:
        case Key::Backspace:
        case Key::Left:
        case Key::Right:
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::N:
        case Key::P:
        case Key::R:
            return true;  // letters type
        default:
            return false;
    }
}

void TextInput::OnPointerUp(const UiPointer&, bool over) {
    if (over) Select();
}

void TextInput::Update() {
    // A field that took the keyboard during this frame (Enter on the field before it) starts on the
    // next one, so that frame's text and Enter are not read twice.
    if (!selected_ || selectedFrame_ == Time::frameCount) return;
    caretTime_ += Time::unscaledDeltaTime;
    // Typed text goes in before the keys are read, so an Enter in the same frame submits it too.
    if (!Input::TextTyped().empty()) Type(Input::TextTyped());
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
    if (Input::GetKeyDown(Key::Escape)) Deselect();
    if (Input::GetKeyDown(Key::Enter)) {
        // Deselecting comes first so that a handler which selects this field again is not undone.
        Deselect();
        onSubmit.Invoke(NameOf(*this), text);
    }
}

// A selected empty field shows the caret instead of the placeholder. The caret is added to the
// label only, never to `text`, so events and limits do not see it.
void TextInput::BeforeDraw() {
    Label* l = TargetLabel();
    if (!l) return;
    if (text.empty() && !selected_) {
        l->text = placeholder;
        l->color = placeholderColor;
        return;
    }
    l->color = textColor;
    // The caret blinks twice a second; typed text is never read as mark-up.
    bool caret = selected_ && std::fmod(caretTime_, 1.0f) < 0.5f;
    l->supportMarkup = false;
    l->text = text + (caret ? "|" : "");
}

SL_REGISTER(TextInput)
void TextInput::Reflect(ClassInfo<TextInput>& c) {
    c.Name("TextInput")
        .Base<Widget>()
        .Field("text", &TextInput::text)
        .Field("placeholder", &TextInput::placeholder)
        .Field("maxLength", &TextInput::maxLength)
        .Field("validation", &TextInput::validation)
        .Field("touchEnabled", &TextInput::touchEnabled)
        .Field("label", &TextInput::label)
        .ReadOnly("isSelected", &TextInput::isSelected)
        .Message("Select", &TextInput::Select)
        .Message("Deselect", &TextInput::Deselect)
        .Message("Type", &TextInput::Type);
}

}  // namespace sl
