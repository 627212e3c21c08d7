#pragma once
// "Popup/SyncDataPopup": the choice between the cloud progress of the linked account and this
// device's, when the two differ. Each side shows its level and its coins and boosters; a tag marks
// the side with more progress. Choosing a side opens a confirmation board that says what keeping
// it means; only its confirm button syncs (AuthenManager::SyncData). The close button chooses
// neither and unlinks the account, so nothing of the cloud ever reaches this device unasked.

#include "framework/ui/BaseUIMenu.h"
#include "online/ServerRecords.h"

#include "engine/core/Object.h"

#include <array>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class LocalizedText;
class OutlinedText;

class SyncDataPopup : public BaseUIMenu {
public:
    enum class Side { None, Cloud, Device };
    // The level, coins and the four boosters (Bomb, Rainbow, Thunder, Laser) of one side.
    struct Column {
        engine::Handle<OutlinedText> Level;
        std::array<engine::Handle<OutlinedText>, 5> Resources;
    };

    engine::Handle<engine::ui::Button> ButtonQuit, ButtonCloud, ButtonDevice;
    engine::Handle<engine::ui::Button> ButtonCloseBoardConfirm, ButtonCancel, ButtonConfirm;
    Column CloudColumn, DeviceColumn, ConfirmColumn;
    engine::Handle<engine::GameObject> TagCloud, TagDevice, BoardConfirm;
    engine::Handle<LocalizedText> TextContentTitleConfirm, TextContentConfirm;

    // The side with more progress: the higher level; at equal levels, with both resource lists
    // complete, more coins, then more boosters in all; otherwise neither.
    static Side MoreProgress(const Vorn_Server::ProfileFullInfo& cloud, const Vorn_Server::ProfileFullInfo& device);

    void Init(const UIParams& initParams) override;
    // The back key only closes the confirmation board: it never unlinks the account.
    void HandleSafeChoice() override;
    void UpdateUI();
    void ChooseCloud();
    void ChooseDevice();
    void CloseBoardConfirm();
    // The confirmation: syncs the remembered side and closes.
    void SyncData();
    // Neither side: unlinks the account and closes.
    void Quit();
    Side Chosen() const { return chosen_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateBoardConfirmUI();

    Side chosen_ = Side::None;
};

void RegisterSyncDataPopup();

}  // namespace game
