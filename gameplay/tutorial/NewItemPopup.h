#pragma once
// "Popup/NewItemPopup": the card that introduces a ball kind or a booster the first time the
// player meets it. Parameters: [0] the item name (std::string), as listed by NewItemNames().
//
// The card shows the item's pictures, a title ("New Item!" or "Check It!") and what the item
// does. A name the table lacks changes nothing: the card shows what it showed last. Opening it
// ends any aim in progress. Play and the close button (and the back key) close it.

#include "engine/core/Object.h"
#include "framework/ui/BaseUIMenu.h"
#include "gameplay/tutorial/TutorialConfig.h"

#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LocalizedText;
class OutlinedText;

class NewItemPopup : public BaseUIMenu {
public:
    static constexpr std::string_view kNewItemTitle = "New Item!";
    static constexpr std::string_view kCheckItTitle = "Check It!";

    // Registers the "Popup/NewItemPopup" template.
    static void Register();

    // Parts, set by the template.
    std::vector<NewItemConfig> Items;
    // Weak: the card may outlive a part while the scene closes.
    engine::Handle<engine::ui::Image> ImgIcon1;
    engine::Handle<engine::ui::Image> ImgIcon2;
    engine::Handle<engine::ui::Text> TextContent;
    engine::Handle<OutlinedText> TextTitle;
    engine::Handle<engine::ui::Button> ButtonPlay;
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<LocalizedText> localizeTitle;
    engine::Handle<LocalizedText> localizeContent;

    void Init(const UIParams& initParams) override;
    // Shows an entry of Items (nothing changes for null).
    void ApplyConfig(const NewItemConfig* config);
    // Does what the close button does.
    void Play();
    void Quit();
    void HandleSafeChoice() override;

    // The entry shown now ("" before any).
    const std::string& ShownItem() const { return shown_; }
    std::string TitleTerm() const;
    std::string ContentTerm() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::string shown_;
};

}  // namespace game
