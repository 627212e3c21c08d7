// A player on a Japanese phone: every screen the game has built so far, opened one after the
// other over a level in play, and the level itself with its banners and effects, shows no English
// word. Every text the player sees comes through the localisation terms.

#include "tests/support/GameHarness.h"

#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/effects/InGameEffects.h"
#include "gameplay/ui/InGameMenu.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/render/WorldText.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// Two Latin letters in a row make an English word; "x2" or "+3" do not.
bool HasEnglishWord(const std::string& text) {
    int run = 0;
    for (unsigned char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        run = letter ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// The text one of the Japanese terms makes ("OK" is Japanese too), its parameters filled with
// anything.
bool MadeByATerm(const std::string& text, const std::vector<std::string>& values) {
    for (const std::string& value : values) {
        std::vector<std::string> pieces;
        size_t at = 0;
        while (true) {
            size_t open = value.find("{[", at);
            pieces.push_back(value.substr(at, open == std::string::npos ? std::string::npos : open - at));
            if (open == std::string::npos) break;
            size_t close = value.find("]}", open);
            if (close == std::string::npos) break;
            at = close + 2;
        }
        size_t pos = 0;
        bool ok = text.compare(0, pieces.front().size(), pieces.front()) == 0;
        pos = pieces.front().size();
        for (size_t i = 1; ok && i < pieces.size(); ++i) {
            size_t found = pieces[i].empty() ? text.size() : text.find(pieces[i], pos);
            ok = found != std::string::npos && (i + 1 < pieces.size() || found + pieces[i].size() == text.size());
            pos = found + pieces[i].size();
        }
        if (ok && (pieces.size() > 1 || text == value)) return true;
    }
    return false;
}

// The game's own name is no English word.
const std::set<std::string> kNames{"Zepporine"};

void CollectTexts(engine::GameObject* g, const std::string& where, const std::vector<std::string>& japanese,
                  std::vector<std::string>& out) {
    if (!g || !g->ActiveSelf()) return;
    auto note = [&](const std::string& text) {
        if (HasEnglishWord(text) && !kNames.contains(text) && !MadeByATerm(text, japanese))
            out.push_back(where + " / " + g->Name() + ": \"" + text + "\"");
    };
    if (auto* t = g->GetComponent<engine::ui::Text>(); t && t->Enabled()) note(t->GetText());
    if (auto* t = g->GetComponent<OutlinedText>(); t && t->Enabled()) note(t->GetText());
    if (auto* t = g->GetComponent<engine::WorldText>(); t && t->Enabled()) note(t->Text());
    for (size_t i = 0; i < g->ChildCount(); ++i) CollectTexts(g->Child(i), where, japanese, out);
}

// Screens that only a tester opens, or that show the player's own words.
const std::set<std::string> kNotForPlayers{"GameEditorMenu"};

TEST(JapaneseWalkTest, EveryScreenBuiltSoFarSpeaksJapanese) {
    testsupport::GameHarnessOptions o;
    o.locale = "ja_JP.UTF-8";
    testsupport::GameHarness game(o);
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return GameManager::CurrentLevelSession() && LevelManager::I()->InputReady(); }, 20.0));
    ASSERT_EQ(engine::Localization::CurrentLanguage(), engine::Language::Japanese);

    std::vector<std::string> japanese;
    {
        std::ifstream in(engine::Resources::Root() / "Localization" / "Japanese.json");
        nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(table.is_object());
        for (auto& [term, value] : table.items())
            if (value.is_string()) japanese.push_back(value.get<std::string>());
    }
    std::vector<std::string> english;
    // The level: the display, its banners and the board's floating words.
    auto* menu = dynamic_cast<InGameMenu*>(game.Screen(std::string(GlobalInfo::UIMenuInGame)));
    ASSERT_NE(menu, nullptr);
    for (engine::GameObject* banner : {menu->ReadyBanner, menu->ClearBanner, menu->SkipBanner})
        if (banner) banner->SetActive(true);
    menu->ShowComboBanner(2);
    menu->ButtonCancel->gameObject()->SetActive(true);
    if (auto* effects = LevelManager::I()->gameObject()->GetComponent<InGameEffects>())
        effects->ShowDropCompliment({0, 0}, 0, 120);
    game.Step(2);
    CollectTexts(menu->gameObject(), "InGameMenu", japanese, english);
    CollectTexts(LevelManager::I()->gameObject(), "board", japanese, english);
    for (engine::GameObject* banner : {menu->ReadyBanner, menu->ClearBanner, menu->ComboBanner, menu->SkipBanner})
        if (banner) banner->SetActive(false);
    menu->ButtonCancel->gameObject()->SetActive(false);

    // Every other screen, opened over the level and closed again.
    const std::string root = CanvasManager::DefaultDataPath();
    int opened = 0;
    for (const std::string& path : engine::Templates::Paths()) {
        if (path.rfind(root, 0) != 0) continue;
        const std::string id = path.substr(root.size());
        if (kNotForPlayers.contains(id) || id == GlobalInfo::UIMenuInGame) continue;
        if (game.Screen(id)) continue;
        BaseUIMenu* screen = CanvasManager::Push(id);
        if (!screen) continue;
        ++opened;
        game.Step(3);
        if (screen->gameObject()) CollectTexts(screen->gameObject(), id, japanese, english);
        if (CanvasManager::IsSpecificUIShown(id)) CanvasManager::Pop(id);
        game.Step(2);
        if (!GameManager::CurrentLevelSession()) break;  // a screen took the player home: done
    }
    std::printf("the walk opened %d screens\n", opened);
    EXPECT_GE(opened, 10) << "the walk opened too few screens to mean anything";
    for (const std::string& line : english) ADD_FAILURE() << "English in Japanese: " << line;
}

}  // namespace
}  // namespace game
