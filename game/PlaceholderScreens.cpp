/*
 * Builds a plain level screen and two level-end popups from a few shared helpers and hands their
 * builders to the menu registry. Each builder creates a menu root, hangs images, texts and buttons
 * under it, and wires clicks that reach the menu object through a handle. GameManager supplies
 * both the level number on show and the way home, so the screens hold no game state of their own.
 */
#include "game/PlaceholderScreens.h"

#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"

#include "engine/art/Art.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"

#include <fmt/format.h>

namespace game {

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

constexpr engine::Color kPaper{1.0f, 0.98f, 0.94f, 1};
constexpr engine::Color kInk{0.25f, 0.2f, 0.35f, 1};

Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite) {
    GameObject* g = CreateUIObject(name, parent);
    auto* image = g->AddComponent<Image>();
    // An empty name leaves the Image without a sprite; the popup's dimmer uses it that way, as a
    // plain tinted area.
    if (!sprite.empty()) image->SetSprite(engine::Art::Sprite(sprite));
    return image;
}

Text* AddText(GameObject* parent, const std::string& s, float size, engine::Color color) {
    GameObject* g = CreateUIObject("Text", parent);
    RectOf(g)->Stretch();
    auto* t = g->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(Alignment::MiddleCenter);
    // The text covers its whole parent, so as a raycast target it would take the press meant for
    // the button underneath.
    t->SetRaycastTarget(false);
    return t;
}

Button* AddButton(GameObject* parent, const std::string& sprite, const std::string& label, Vec2 anchor, Vec2 pos,
                  Vec2 size) {
    Image* image = AddImage(parent, "Button" + label, sprite);
    image->SetType(ImageType::Sliced);
    image->GetRectTransform()->Place(anchor, pos, size);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetPressScale(0.94f);
    // The second Stretch replaces the full one AddText has just applied, which gives the label its
    // margins inside the button.
    if (!label.empty()) AddText(image->gameObject(), label, 52, kPaper)->GetRectTransform()->Stretch({10, 14}, {-10, 0});
    return button;
}

GameObject* BuildInGame(engine::Scene& scene, GameObject* parent) {
    auto* menu = CreateMenuRoot<PlaceholderInGameMenu>(scene, parent, "InGameMenu", eUILayer::Menu);
    GameObject* root = menu->gameObject();
    // The board draws itself in the world behind this screen; keep the middle and the launcher clear.
    Image* header = AddImage(root, "Header", "panel_header");
    header->SetType(ImageType::Sliced);
    header->GetRectTransform()->Place({0.5f, 1}, {0, -40}, {560, 120});
    // This text is provisional: Init overwrites it with the requested level through the LevelText
    // pointer stored here.
    menu->LevelText = AddText(header->gameObject(), "Level 1", 64, kPaper);
    Button* home = AddButton(root, "button_green", "Home", {0, 0}, {40, 40}, {260, 120});
    // The click captures a handle and not the raw pointer, so a menu that is already gone gives
    // null and the click does nothing.
    engine::Handle<PlaceholderInGameMenu> self(menu);
    home->OnClick().Add([self] {
        if (auto* m = self.Get()) m->GoHome();
    });
    return root;
}

GameObject* BuildPopup(engine::Scene& scene, GameObject* parent, const std::string& name, const std::string& title) {
    auto* popup = CreateMenuRoot<PlaceholderPopup>(scene, parent, name, eUILayer::Popup);
    GameObject* root = popup->gameObject();
    // Added before the panel so that it is drawn behind it and darkens only what lies below the
    // popup.
    Image* dim = AddImage(root, "Dim", "");
    dim->SetColor({0, 0, 0, 0.6f});
    dim->GetRectTransform()->Stretch();
    Image* panel = AddImage(root, "Panel", "panel");
    panel->SetType(ImageType::Sliced);
    panel->GetRectTransform()->Place({0.5f, 0.5f}, {0, 0}, {860, 640});
    Text* t = AddText(panel->gameObject(), title, 84, kInk);
    t->GetRectTransform()->Stretch({40, 200}, {-40, -60});
    Button* close = AddButton(panel->gameObject(), "button_green", "OK", {0.5f, 0}, {0, 130}, {360, 140});
    engine::Handle<PlaceholderPopup> self(popup);
    close->OnClick().Add([self] {
        // Nothing after Pop touches the popup again. The next test reads GameManager alone, so a
        // popup closed with no level session simply closes.
        if (auto* p = self.Get()) p->Pop();
        // The level's result popups lead home until the real ones arrive.
        if (GameManager::CurrentLevelSession()) GameManager::LeaveLevelForHome();
    });
    return root;
}

}  // namespace

void PlaceholderInGameMenu::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // The requested index counts from zero and players count from one: index 4 shows "Level 5".
    if (LevelText) LevelText->SetText(fmt::format("Level {}", GameManager::RequestedLevelIndex + 1));
}

void PlaceholderInGameMenu::GoHome() { GameManager::LeaveLevelForHome(); }

void RegisterPlaceholderScreens() {
    RegisterMenuIfMissing(GlobalInfo::UIMenuInGame, BuildInGame);
    // The lambda fixes the name and title, so one BuildPopup serves both popups behind the
    // scene-and-parent signature the registry calls.
    RegisterMenuIfMissing(GlobalInfo::UICompletePopup, [](engine::Scene& s, GameObject* p) {
        return BuildPopup(s, p, "CompletePopup", "Level complete!");
    });
    RegisterMenuIfMissing(GlobalInfo::UIGameoverPopup,
                          [](engine::Scene& s, GameObject* p) { return BuildPopup(s, p, "GameoverPopup", "Game over"); });
}

}  // namespace game
