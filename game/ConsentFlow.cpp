// The tracking-consent flow: the explanation before the system's tracking prompt, and the
// reminder for a player who refused. It runs only where the system has such a prompt; on a
// desktop ATTCheck returns at once.
#include "state/GameManager.h"

#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/TimeServer.h"
#include "services/gate/iOSATTConfig.h"
#include "services/tracking/TrackingManager.h"

#include "engine/core/Task.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

void PlaceAt(engine::ui::RectTransform* rect, engine::Vec2 min, engine::Vec2 max) {
    if (!rect) return;
    rect->SetAnchors(min, max);
    rect->SetAnchoredPosition({0, 0});
}

}  // namespace

void GameManager::ATTCheck(engine::ui::RectTransform* ObjectPopup) {
    GameData* data = GameData::I();
    if (!iOSATTConfig::IsOSReady() || !data || !data->IsLoaded() || data->AttChecked()) return;
    data->SetAttChecked(true);
    data->SetDataChanged(true);
    // The popup under the explanation steps aside to the right until the prompt is answered.
    PlaceAt(ObjectPopup, {1.1f, 0}, {2.1f, 1});
    engine::Handle<engine::ui::RectTransform> over(ObjectPopup);
    std::function<void()> ask = [over] {
        // Run on the analytics hub (the scene's, found on first use), so the request outlives the
        // popup that asked for it.
        if (TrackingManager* hub = TrackingManager::I()) hub->StartCoroutine(CRATTCheck(over));
    };
    CanvasManager::Push(std::string(GlobalInfo::UIAllowPolicyPopup), UIParams{UIParamList{ask}});
}

engine::Task GameManager::CRATTCheck(engine::Handle<engine::ui::RectTransform> ObjectPopup) {
    co_await engine::EndOfFrame{};
    TrackingManager* hub = TrackingManager::I();
    if (!hub) co_return;
    hub->RequestATTracking(0);
    if (hub->GetATState() < 0) {
        StartToReturnAttCheck = TimeServer::CurrentDateTime();
        if (GameData* data = GameData::I()) {
            data->SetDurationToReturnAttCheck(StartToReturnAttCheck.ToFileTime());
            data->SetStatusShowTutorialAtt(true);
        }
        CanvasManager::Push(std::string(GlobalInfo::UITutorialAllowPolicyPopup));
    }
    if (!ObjectPopup.Get()) co_return;
    co_await engine::WaitUntil([] {
        return !TrackingManager::IsInstanceValid() || !TrackingManager::I()->CanRequestATTracking();
    });
    PlaceAt(ObjectPopup.Get(), {0, 0}, {1, 1});
}

engine::Task GameManager::TutorialATTCheckDuration() {
    GameData* data = GameData::I();
    if (!data || data->DurationToReturnAttCheck() < 0 || !data->StatusShowTutorialAtt()) co_return;
    std::optional<DateTime> start = DateTime::FromFileTime(data->DurationToReturnAttCheck());
    if (!start) co_return;
    StartToReturnAttCheck = *start;
    EndToReturnAttCheck = start->AddDays(DurationAttCheck);
    for (;;) {
        data = GameData::I();
        if (!data || !data->StatusShowTutorialAtt()) co_return;
        if (TimeServer::CurrentDateTime() >= EndToReturnAttCheck) break;
        co_await engine::WaitSeconds(1.0);
    }
    data->SetStatusShowTutorialAtt(false);
    CanvasManager::Push(std::string(GlobalInfo::UITutorialAllowPolicyPopup));
}

}  // namespace game
