#pragma once
// The toast: one localised line that rises and fades out by itself ("MessageMenu").
//
//   MessageMenu::Show(eMessageText::ReachLevel, {"90"});
//
// The text is the term "Message" + the message's name + "_Name" (MessageReachLevel_Name), its
// named parameters ValueMessage1, ValueMessage2... filled from the values in order (a value that
// is itself a term shows that term's text). The toast rises 200 units over 1 s and, after 2 s,
// fades out over 0.5 s and closes; both on unscaled time, so it also finishes while the game is
// paused. A new toast while one is showing replaces its text and starts again from the bottom;
// there is only ever one toast.
//
// It sits over everything (AlwaysOnTop) but takes no touches, and keys reach the screen behind
// it: a toast must never swallow the back key of the popup it reports on.

#include "framework/ui/PassThroughMenu.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LocalizedText;

enum class eMessageText : int32_t {
    ErrorAPI = 0,
    InvalidChar = 1,
    Need3Char = 2,
    Inappropriate = 3,
    RequiredLevel = 4,
    RequiredLeague = 5,
    FullMember = 6,
    ReachLevel = 7,
    ReachLeague = 8,
    ComingSoon = 9,
    Connected = 10,
    Disconnected = 11,
};

// "ErrorAPI" for ErrorAPI...; empty for a value outside the enumeration.
std::string_view MessageTextName(eMessageText type);
// "MessageErrorAPI_Name"...; empty for a value outside the enumeration.
std::string MessageTerm(eMessageText type);

class MessageMenu : public PassThroughMenu {
public:
    static constexpr float kRise = 200;
    static constexpr float kRiseSeconds = 1.0f;
    static constexpr float kFadeDelay = 2.0f;
    static constexpr float kFadeSeconds = 0.5f;

    // The instance while it lives (set when it first wakes).
    static MessageMenu* I() { return instance_.Get(); }

    // Restarts the showing toast with the new message, or opens the toast.
    static void Show(eMessageText type, std::vector<std::string> paramValues = {});

    // Parameters: [0] the eMessageText, [1] the std::vector<std::string> of values (may be absent).
    void Init(const UIParams& initParams) override;

    // Shows the toast on this instance.
    void ShowMessage(eMessageText type, const std::vector<std::string>& paramValues);

    // Set by the template.
    engine::Handle<engine::ui::RectTransform> Rect;
    engine::Handle<engine::ui::Text> TextMessage;
    engine::Handle<LocalizedText> TextLocalize;
    engine::Handle<engine::ui::Image> Background;  // fades with the text
    engine::Vec2 originAnchor{};

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    static inline engine::Handle<MessageMenu> instance_;
    float backgroundAlpha_ = 1;
};

// Builds the toast's template; registered as "MessageMenu".
engine::GameObject* BuildMessageMenu(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
