#include "monetisation/subscriptions/SubScriptionRewardPanel.h"

#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

SubScriptionRewardPanel BuildSubScriptionRewardPanel(engine::GameObject* root, std::string_view titleTerm,
                                                     std::string_view pictureSprite, std::string_view bodyTerm) {
    SubScriptionRewardPanel out;
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {860, 900}, titleTerm);
    engine::GameObject* panel = frame.panel;
    auto* glow = kit::AddImage(panel, "Glow", "glow", {0.5f, 0.5f}, {0, 150}, {480, 480});
    glow->SetColor({1, 1, 1, 0.85f});
    out.picture = kit::AddImage(panel, "Picture", pictureSprite, {0.5f, 0.5f}, {0, 150}, {260, 260});
    out.picture->SetPreserveAspect(true);
    kit::AddIdleBob(out.picture->gameObject(), {0, 12}, 2.4f);
    engine::GameObject* amount = kit::Node(panel, "Amount", {0.5f, 0.5f}, {0, -70}, {500, 120});
    out.amount = kit::AddLabel(amount, "", "", 90, {1, 1, 1, 1}, {1, 0.9f, 0.6f, 1}, kit::kNavy, 6);
    kit::AddBodyText(panel, bodyTerm, {0.5f, 0.5f}, {0, -185}, {720, 100}, 44);
    out.claim = kit::AddButton(panel, "ButtonClaim", kit::ButtonColour::Green, "Claim_Name", {0.5f, 0}, {0, 70}, {440, 150});
    return out;
}

}  // namespace game
