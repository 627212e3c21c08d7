/*
 * Runs the toast from request to close. Show either restarts the live, active instance or pushes
 * the menu with two parameters that Init reads back, and both paths end in ShowMessage.
 * ShowMessage sets the localised text, returns the panel to its start and launches the rise and
 * fade, and the end of the fade pops the menu. Awake has to run first, because it records the
 * start position and panel alpha that later steps work from.
 */
#include "framework/screens/MessageMenu.h"

#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/PopupKit.h"

#include <fmt/format.h>

namespace game {

using engine::GameObject;
using engine::Vec2;

std::string_view MessageTextName(eMessageText type) {
    switch (type) {
        case eMessageText::ErrorAPI: return "ErrorAPI";
        case eMessageText::InvalidChar: return "InvalidChar";
        case eMessageText::Need3Char: return "Need3Char";
        case eMessageText::Inappropriate: return "Inappropriate";
        case eMessageText::RequiredLevel: return "RequiredLevel";
        case eMessageText::RequiredLeague: return "RequiredLeague";
        case eMessageText::FullMember: return "FullMember";
        case eMessageText::ReachLevel: return "ReachLevel";
        case eMessageText::ReachLeague: return "ReachLeague";
        case eMessageText::ComingSoon: return "ComingSoon";
        case eMessageText::Connected: return "Connected";
        case eMessageText::Disconnected: return "Disconnected";
    }
    // Reached when an integer outside the enumeration was cast to the type, which Init can do.
    return {};
}

std::string MessageTerm(eMessageText type) {
    std::string_view name = MessageTextName(type);
    // Stopping here keeps an unknown value from becoming the bare term "Message_Name", and the
    // empty result is what ShowMessage tests for.
    if (name.empty()) return {};
    return fmt::format("Message{}{}", name, GlobalInfo::ParamName);
}

void MessageMenu::Show(eMessageText type, std::vector<std::string> paramValues) {
    MessageMenu* live = I();
    // An instance can exist while its object is inactive, and a toast restarted there would not be
    // seen, so that case goes through Push.
    if (live && live->gameObject()->ActiveInHierarchy()) {
        live->ShowMessage(type, paramValues);
        return;
    }
    CanvasManager::Push(std::string(GlobalInfo::UIMessageMenu), UIParams{UIParamList{type, std::move(paramValues)}});
}

void MessageMenu::Awake() {
    instance_.Reset(this);
    // Read before any rise has moved the rectangle. Reading it when a toast restarts could catch
    // it halfway up.
    if (auto* rect = Rect.Get()) originAnchor = rect->AnchoredPosition();
    if (auto* bg = Background.Get()) backgroundAlpha_ = bg->Alpha();
}

void MessageMenu::OnDestroy() {
    // A newer instance may have registered itself since, and its registration must survive this
    // one's destruction.
    if (instance_.Get() == this) instance_.Reset();
}

void MessageMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    std::optional<eMessageText> type;
    // The message may arrive as the enum itself or as a plain number, so 7 becomes ReachLevel. The
    // range is not checked here, since ShowMessage replaces unknown values with the general error.
    if (const auto* t = UIParam<eMessageText>(initParams, 0))
        type = *t;
    else if (auto n = UIParamNumber(initParams, 0))
        type = static_cast<eMessageText>(static_cast<int32_t>(*n));
    // Closing normally hangs on the fade's completion, and without a message no fade is started,
    // so the menu pops itself here.
    if (!type) {
        engine::Log::Warning("toast opened without a message; it closes");
        Pop();
        return;
    }
    std::vector<std::string> values;
    if (const auto* v = UIParam<std::vector<std::string>>(initParams, 1)) values = *v;
    ShowMessage(*type, values);
}

void MessageMenu::ShowMessage(eMessageText type, const std::vector<std::string>& paramValues) {
    std::string term = MessageTerm(type);
    if (term.empty()) {
        engine::Log::Warning("toast asked for unknown message {}; it shows the general error", static_cast<int>(type));
        term = MessageTerm(eMessageText::ErrorAPI);
    }
    auto* rect = Rect.Get();
    auto* text = TextMessage.Get();
    auto* loc = TextLocalize.Get();
    if (!rect || !text || !loc) {
        engine::Log::Error("toast template lacks its rectangle or text");
        return;
    }

    // The same text object serves one message after another, so values from the last one are
    // dropped before the new ones are numbered from 1.
    loc->ClearParameters();
    for (size_t i = 0; i < paramValues.size(); ++i)
        loc->SetParameterValue(fmt::format("{}{}", GlobalInfo::ParamMessage, i + 1), paramValues[i], true);
    loc->SetTerm(term);

    // Both tweens of an earlier toast must go before the reset. With a second message at 2.2 s,
    // the old fade would still end at 2.5 s and close the toast 0.3 s into the new text.
    engine::Tweens::Kill(rect->gameObject());
    engine::Tweens::Kill(text->gameObject());
    rect->SetAnchoredPosition(originAnchor);
    text->SetAlpha(1);

    // The rise is relative to the current position, so it depends on the reset above: restarting
    // from the top without it would climb to 400 instead of 200.
    engine::ui::AnchorPosTo(rect, {0, kRise}, kRiseSeconds)
        .SetRelative(true)
        .SetEase(engine::Ease::InOutSine)
        .SetUpdate(true);
    // The menu can be destroyed before the fade ends. The handle then yields null and the callback
    // does nothing, where a raw pointer would dangle.
    engine::Handle<MessageMenu> self(this);
    engine::ui::Fade(text, 0, kFadeSeconds)
        .SetDelay(kFadeDelay)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] {
            if (MessageMenu* m = self.Get()) m->Pop();
        });
}

void MessageMenu::LateUpdate() {
    auto* bg = Background.Get();
    auto* text = TextMessage.Get();
    // The panel has no tween of its own and follows the text. With a recorded alpha of 0.94 and
    // the text half faded, it gets 0.94 * 0.5 = 0.47.
    if (bg && text) bg->SetAlpha(backgroundAlpha_ * text->Alpha());
}

GameObject* BuildMessageMenu(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<MessageMenu>(scene, parent, "MessageMenu", eUILayer::AlwaysOnTop);
    GameObject* root = menu->gameObject();

    GameObject* rectObject = kit::Node(root, "Rect", {0.5f, 0.5f}, {0, -160}, {900, 150});
    auto* bg = rectObject->AddComponent<engine::ui::Image>();
    bg->SetSprite(engine::Art::Sprite("panel_dark"));
    bg->SetType(engine::ui::ImageType::Sliced);
    bg->SetColor({1, 1, 1, 0.94f});
    bg->SetRaycastTarget(false);

    GameObject* textObject = kit::FillNode(rectObject, "TextMessage", {48, 22}, {-48, -22});
    auto* text = textObject->AddComponent<engine::ui::Text>();
    text->SetFontSize(46);
    text->SetBestFit(true);
    text->SetBestFitRange(26, 46);
    text->SetAlignment(engine::ui::Alignment::MiddleCenter);
    text->SetColor(engine::Color::White());
    // Values come from players and the server (names, leagues): never read as markup.
    text->SetRichText(false);
    text->SetRaycastTarget(false);
    auto* loc = textObject->AddComponent<LocalizedText>();

    // ShowMessage gives up unless the first three handles are set, while Background may be empty
    // and then simply does not fade.
    menu->Rect.Reset(engine::ui::RectOf(rectObject));
    menu->TextMessage.Reset(text);
    menu->TextLocalize.Reset(loc);
    menu->Background.Reset(bg);
    root->SetActive(false);
    return root;
}

}  // namespace game
