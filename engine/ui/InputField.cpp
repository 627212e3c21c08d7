/*
 * Runs a one-line text field: a click gives it the focus, typed text is added at the end, and
 * Return or a press elsewhere ends the edit. Changes to the text go through Assign, which cleans,
 * limits, stores, shows and then announces them. Focus is kept in three places that must agree:
 * the field's own flag, the input system's text focus and the event system's selected object. The
 * caret is a small image under the text component, placed again in each late update.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine::ui {

std::string DropLastCodePoint(std::string_view text) {
    if (text.empty()) return {};
    size_t end = text.size();
    size_t i = end - 1;
    // Step back over continuation bytes, at most three, to the lead byte.
    int steps = 0;
    // Bytes of the form 10xxxxxx continue a sequence.
    while (i > 0 && steps < 3 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
        ++steps;
    }
    // Only a lead byte whose sequence ends exactly here makes one code point; otherwise the last
    // byte is a stray one and goes alone.
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the sequence length. C3 A9 wants 2 and has 2, so both go; for 'a'
    // followed by a stray 80, 'a' wants 1 but 2 remain, so just the 80 goes.
    size_t want = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (want != end - i) i = end - 1;
    return std::string(text.substr(0, i));
}

void InputField::SetTextComponent(Text* text) {
    textComponent_.Reset(text);
    // What players type is shown as typed, never read as markup.
    if (text) text->SetRichText(false);
    Refresh();
}

void InputField::SetPlaceholder(Text* placeholder) {
    placeholder_.Reset(placeholder);
    Refresh();
}

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative values become zero.
    characterLimit_ = limit < 0 ? 0 : limit;
    if (characterLimit_ > 0 && Utf8::Length(text_) > static_cast<size_t>(characterLimit_))
        Assign(Utf8::Cut(text_, static_cast<size_t>(characterLimit_)), true);
}

void InputField::SetText(std::string_view text) { Assign(std::string(text), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(std::string(text), false); }

void InputField::Assign(std::string text, bool notify) {
    // Cleaning comes before the length check, so the limit counts code points of valid text.
    if (!Utf8::IsValid(text)) text = Utf8::Sanitize(text);
    if (characterLimit_ > 0 && Utf8::Length(text) > static_cast<size_t>(characterLimit_))
        text = Utf8::Cut(text, static_cast<size_t>(characterLimit_));
    // Unchanged text stops here, so listeners hear of real changes only.
    if (text == text_) return;
    // Stored before the callback, so a listener that reads the field sees the new text.
    text_ = std::move(text);
    Refresh();
    if (notify) onValueChanged_.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) t->SetText(text_);
    if (Text* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    // A second click while focused changes nothing, so the caret's blink does not restart.
    if (focused_ || !IsInteractable() || !IsActiveAndEnabled()) return;
    focused_ = true;
    focusTime_ = Time::UnscaledTime();
    Input::SetTextFocus(true);
    // Update drops the focus when another object is selected, so the field must select itself
    // here.
    if (EventSystem* es = EventSystem::Find()) es->SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so UpdateCaret hides the caret and a listener that deactivates the field
    // again returns at once.
    focused_ = false;
    Input::SetTextFocus(false);
    UpdateCaret();
    onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

bool InputField::CaretVisible() const {
    if (!focused_) return false;
    double t = Time::UnscaledTime() - focusTime_;
    // The caret shows in the first half of each period, counted from the focus, so it is visible
    // as soon as editing starts.
    return std::fmod(t, static_cast<double>(caretBlink_)) < caretBlink_ * 0.5;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // A press anywhere else takes the focus away.
    if (EventSystem* es = EventSystem::Find(); es && es->Selected() != gameObject()) {
        DeactivateInputField();
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string typed = Input::TextInput();
    if (!typed.empty()) {
        // Line breaks and other control characters do not belong in a one-line field.
        std::string clean;
        auto decoded = Utf8::Decode(Utf8::Sanitize(typed));
        if (decoded)
            for (char32_t c : *decoded)
                if (c >= 0x20 && c != 0x7F) clean += Utf8::Encode(c);
        if (characterLimit_ > 0) {
            size_t have = Utf8::Length(text_);
            // The comparison avoids an unsigned wrap when the text already fills the limit. With
            // limit 10 and 8 present, room is 2, and five typed characters are cut to two.
            size_t room = have >= static_cast<size_t>(characterLimit_) ? 0 : characterLimit_ - have;
            clean = Utf8::Cut(clean, room);
        }
        if (!clean.empty()) Assign(text_ + clean, true);
    }
    // Runs after typed text is added, so Backspace in the same frame removes the newest character.
    if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) Assign(DropLastCodePoint(text_), true);
    // Comes last, so the end-edit event carries everything typed this frame.
    if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::LateUpdate() { UpdateCaret(); }

void InputField::UpdateCaret() {
    Text* text = textComponent_.Get();
    Image* caret = caret_.Get();
    if (!focused_ || !text) {
        if (caret) caret->SetEnabled(false);
        return;
    }
    // The caret is made at the first focused update that finds none, then reused through its
    // handle.
    if (!caret) {
        GameObject* g = CreateUIObject("Caret", text->gameObject());
        caret = g->AddComponent<Image>();
        // Presses on the caret must pass through to the field below.
        caret->SetRaycastTarget(false);
        caret_.Reset(caret);
    }
    caret->SetColor(text->GetColor());
    Rect r = text->CaretRect();
    RectTransform* rt = caret->GetRectTransform();
    RectTransform* parent = text->GetRectTransform();
    // The caret's parent is the text: place it by the text's local rectangle.
    Rect pr = parent->LocalRect();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.w, r.h});
    // Anchors and pivot sit at the parent's lower left corner, so its origin is taken off: a caret
    // at x -40 in a text starting at -100 is placed at 60.
    rt->SetAnchoredPosition({r.x - pr.x, r.y - pr.y});
    caret->SetEnabled(CaretVisible());
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Disabling ends the edit in the usual way, with the end-edit event.
    DeactivateInputField();
}

void InputField::OnDestroy() {
    // Destruction just gives back the input system's text focus if this field holds it, with no
    // event and no caret work.
    if (focused_) Input::SetTextFocus(false);
    focused_ = false;
}

}  // namespace engine::ui
