#pragma once
// A one-field text editor: a tap focuses it (the platform then sends typed text), typed text is
// appended up to a limit counted in code points, Backspace removes the last code point, Return or
// a press anywhere else ends the editing.
//
// The text shown goes to a Text component with rich text switched off, so that what a player
// types is always shown as typed. The placeholder shows while the text is empty. A caret blinks
// after the last character while the field has focus.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <string>

namespace engine::ui {

class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& GetText() const { return text_; }
    // Invalid UTF-8 becomes U+FFFD; the limit applies. Raises OnValueChanged when it changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Text* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Text* placeholder);

    // Most code points the text may hold; 0 is unlimited. Shortens the current text.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    bool IsFocused() const { return focused_; }
    // Focus from code, as a tap gives it (only when interactable).
    void ActivateInputField();
    // Ends the editing: raises OnEndEdit.
    void DeactivateInputField();

    bool CaretVisible() const;
    // Seconds for one blink (on, then off).
    void SetCaretBlinkRate(float seconds) { caretBlink_ = seconds > 0 ? seconds : 0.85f; }

    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Assign(std::string text, bool notify);
    void Refresh();
    void UpdateCaret();

    std::string text_;
    Handle<Text> textComponent_;
    Handle<Text> placeholder_;
    Handle<Image> caret_;
    int characterLimit_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
    float caretBlink_ = 0.85f;
    Event<const std::string&> onValueChanged_;
    Event<const std::string&> onEndEdit_;
};

// UTF-8 editing helpers the field uses.
// The text without its last code point (an invalid trailing byte counts as one).
std::string DropLastCodePoint(std::string_view text);

}  // namespace engine::ui
