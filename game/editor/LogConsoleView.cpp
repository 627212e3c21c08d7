/*
 * Mirrors the tail of the shared log console into a UI text. The registered listener hands log
 * lines to kits::LogConsole, and the view polls that console's append counter each frame,
 * rebuilding its text only when the counter has moved. The template must be registered before it
 * can be built by name.
 */
#include "game/editor/LogConsoleView.h"

#include "state/GameManager.h"
#include "kits/console/LogConsole.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void LogConsoleView::OnEnable() {
    kits::LogConsole::I().Show();
    // The all-ones value means nothing has been shown yet, so the first Update after opening
    // rebuilds the text even if no line arrived while the window was closed.
    shown_ = ~std::uint64_t(0);
}

void LogConsoleView::OnDisable() { kits::LogConsole::I().Hide(); }

void LogConsoleView::Update() {
    auto& console = kits::LogConsole::I();
    const std::uint64_t appended = console.Appended();
    if (appended == shown_) return;
    shown_ = appended;
    const std::vector<std::string> lines = console.Lines();
    std::string text;
    const size_t first = lines.size() > kShownLines ? lines.size() - kShownLines : 0;
    for (size_t i = first; i < lines.size(); ++i) {
        if (!text.empty()) text += '\n';
        text += lines[i];
    }
    if (auto* t = Lines.Get()) t->SetText(text);
}

engine::GameObject* BuildLogConsole(engine::Scene& scene, engine::GameObject* parent) {
    engine::GameObject* root = engine::ui::CreateUIObject(scene, "InGameDebugConsole", parent);
    engine::ui::RectOf(root)->Place({0.5f, 0}, {0, 20}, {1040, 760});
    auto* back = root->AddComponent<engine::ui::Image>();
    back->SetColor({0.03f, 0.04f, 0.07f, 0.86f});
    back->SetRaycastTarget(false);
    engine::GameObject* label = engine::ui::CreateUIObject(scene, "Lines", root);
    engine::ui::RectOf(label)->Stretch({20, 16}, {-20, -16});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetFontSize(26);
    text->SetWrap(false);
    text->SetRichText(false);
    text->SetColor({0.82f, 0.95f, 0.82f, 1});
    text->SetAlignment(engine::ui::Alignment::LowerLeft);
    text->SetRaycastTarget(false);
    auto* view = root->AddComponent<LogConsoleView>();
    view->Lines.Reset(text);
    return root;
}

void RegisterLogConsole() {
    engine::Templates::Register(GameManager::kLogConsoleTemplate, BuildLogConsole);
    static constexpr const char* kLevel[] = {"info", "warning", "error"};
    engine::Log::SetListener([](engine::LogLevel level, std::string_view line) {
        // The level is used directly as an index, so kLevel needs one entry per LogLevel value, in
        // the enum's order.
        kits::LogConsole::I().Append(std::string(kLevel[static_cast<int>(level)]) + ": " + std::string(line));
    });
}

}  // namespace game
