/*
 * Lays out a canvas of sample widgets (buttons, toggles, a text field, fills, lists, text and a
 * grid of the sprites) and can run it as an app with a script and a final screenshot. Small Add
 * helpers create a widget with shared defaults and return it, and the Build functions adjust it
 * from there. BuildGallery creates the whole tree in one batch, then scrolls the carousel and the
 * list once the objects are awake. RunGallery brings up the renderer and the art first, because
 * the widgets look up their sprites by name while they are built.
 */
#include "tests/support/Gallery.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptRunner.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace testsupport {

using namespace engine;
using namespace engine::ui;

namespace {

constexpr Color kInk{0.17f, 0.13f, 0.30f, 1};
constexpr Color kPaper{1, 1, 1, 1};

RectTransform* Place(GameObject* g, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = RectOf(g);
    rt->Place(anchor, pos, size);
    return rt;
}

Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 anchor, Vec2 pos,
                Vec2 size, ImageType type = ImageType::Simple) {
    GameObject* g = CreateUIObject(name, parent);
    Place(g, anchor, pos, size);
    auto* image = g->AddComponent<Image>();
    // An empty name leaves the image without a sprite, for callers that only want a plain
    // rectangle.
    if (!sprite.empty()) image->SetSprite(Art::Sprite(sprite));
    image->SetType(type);
    return image;
}

Text* AddText(GameObject* parent, const std::string& s, float size, Color color, Alignment align,
              bool stretch = true) {
    GameObject* g = CreateUIObject("Text", parent);
    if (stretch) RectOf(g)->Stretch();
    auto* t = g->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    // Labels lie over buttons and toggles; as raycast targets they could take the pointer from the
    // control below.
    t->SetRaycastTarget(false);
    return t;
}

// Takes the centre, whereas Place is given a corner: centre (128, 1690) with size (196, 112)
// becomes (30, 1634). With an empty label no Text child is made, so a later search for one finds
// null.
Button* AddButton(GameObject* parent, const std::string& sprite, const std::string& label, Vec2 center, Vec2 size) {
    Image* image = AddImage(parent, "Button " + label, sprite, {0, 0}, center - size * 0.5f, size, ImageType::Sliced);
    image->SetPixelsPerUnitMultiplier(1.25f);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetPressScale(0.94f);
    if (!label.empty()) {
        Text* t = AddText(image->gameObject(), label, 40, kPaper, Alignment::MiddleCenter);
        // The rect is cut by 14 at the bottom and not at the top, so the centred label sits 7
        // units above the button's middle.
        t->GetRectTransform()->Stretch({10, 14}, {-10, 0});
    }
    return button;
}

Toggle* AddToggle(GameObject* parent, const std::string& label, Vec2 pos, float width, bool on, ToggleGroup* group) {
    GameObject* g = CreateUIObject("Toggle " + label, parent);
    Place(g, {0, 0}, pos, {width, 64});
    auto* hit = g->AddComponent<Image>();
    hit->SetColor(Color::Clear());  // an invisible target over the whole row
    Image* box = AddImage(g, "Box", "panel_inset", {0, 0.5f}, {0, 0}, {64, 64}, ImageType::Sliced);
    box->SetPixelsPerUnitMultiplier(1.6f);
    Image* check = AddImage(box->gameObject(), "Check", "icon_check", {0.5f, 0.5f}, {0, 0}, {52, 52});
    check->SetRaycastTarget(false);
    Text* t = AddText(g, label, 30, kInk, Alignment::MiddleLeft);
    // The box is 64 wide, so a left inset of 72 leaves 8 units between it and the label.
    t->GetRectTransform()->Stretch({72, 0}, {0, 0});
    t->SetWrap(false);
    auto* toggle = g->AddComponent<Toggle>();
    toggle->SetTargetGraphic(box);
    toggle->SetCheckGraphic(check);
    // The starting state is set without notifying, so building the gallery triggers no change
    // callbacks.
    toggle->SetIsOnWithoutNotify(on);
    // A null group leaves the toggle independent of the others.
    if (group) toggle->SetGroup(group);
    return toggle;
}

void BuildButtons(GameObject* root) {
    const char* colours[] = {"green", "blue", "orange", "red", "grey"};
    const char* labels[] = {"Green", "Blue", "Orange", "Red", "Grey"};
    // Centres run 128, 334, 540, 746 and 952. Buttons 196 wide at a step of 206 leave gaps of 10,
    // and the row spans 30 to 1050, even about the middle of a canvas 1080 wide.
    for (int i = 0; i < 5; ++i)
        AddButton(root, std::string("button_") + colours[i], labels[i], {128.0f + 206 * i, 1690}, {196, 112});

    Button* locked = AddButton(root, "button_green", "Locked", {150, 1560}, {240, 112});
    // The grey look is put on the background, the label and the lock one by one. Interactable is
    // not touched here, unlike on the Disabled button below.
    locked->GetComponent<Image>()->SetGrey(true);
    if (Text* t = locked->gameObject()->GetComponentInChildren<Text>()) t->SetGrey(true);
    Image* lock = AddImage(locked->gameObject(), "Lock", "icon_lock", {1, 1}, {10, 10}, {56, 56});
    lock->SetGrey(true);

    Button* pressed = AddButton(root, "button_blue", "Pressed", {420, 1560}, {240, 112});
    // Shows the pressed look without a press: the tint comes from the button's own pressed colour,
    // and turning the transition off keeps state changes from replacing it.
    pressed->GetComponent<Image>()->SetTint(pressed->Colors().pressed);
    pressed->SetTransition(Selectable::Transition::None);

    Button* disabled = AddButton(root, "button_orange", "Disabled", {690, 1560}, {240, 112});
    disabled->SetInteractable(false);

    Button* close = AddButton(root, "button_close", "", {880, 1560}, {96, 96});
    // AddButton makes sliced images; this icon is drawn whole, so the type goes back to Simple.
    close->GetComponent<Image>()->SetType(ImageType::Simple);

    Image* badge = AddImage(root, "Badge", "badge", {0, 0}, {960, 1530}, {64, 64}, ImageType::Sliced);
    AddText(badge->gameObject(), "3", 36, kPaper, Alignment::MiddleCenter);
}

void BuildControls(GameObject* root) {
    Image* panel = AddImage(root, "Controls", "panel", {0, 0}, {20, 1000}, {510, 480}, ImageType::Sliced);
    // Children are placed relative to the panel's corner, so a control at (30, 350) lies at (50,
    // 1350) on the canvas. Moving the panel moves them all.
    GameObject* p = panel->gameObject();
    Text* title = AddText(p, "Controls", 40, kInk, Alignment::UpperCenter);
    title->GetRectTransform()->Stretch({0, 0}, {0, -24});

    // A choice of three, and a switch on its own.
    GameObject* choice = CreateUIObject("Difficulty", p);
    // The group's object only holds the component. The toggles stay children of the panel and join
    // through the pointer, with Normal as the one that starts on.
    auto* group = choice->AddComponent<ToggleGroup>();
    AddToggle(p, "Easy", {30, 350}, 140, false, group);
    AddToggle(p, "Normal", {176, 350}, 180, true, group);
    AddToggle(p, "Hard", {356, 350}, 130, false, group);

    // The name field, typed in Japanese.
    Image* fieldBack = AddImage(p, "Name field", "panel_inset", {0, 0}, {40, 250}, {430, 80}, ImageType::Sliced);
    fieldBack->SetPixelsPerUnitMultiplier(1.4f);
    auto* field = fieldBack->gameObject()->AddComponent<InputField>();
    // Value and hint share the same insets, so the typed text starts exactly where the hint did.
    Text* value = AddText(fieldBack->gameObject(), "", 38, kInk, Alignment::MiddleLeft);
    value->GetRectTransform()->Stretch({20, 0}, {-20, 0});
    Text* hint = AddText(fieldBack->gameObject(), "Your name", 38, {0.5f, 0.5f, 0.6f, 1}, Alignment::MiddleLeft);
    hint->GetRectTransform()->Stretch({20, 0}, {-20, 0});
    // Both texts are connected and the limit is set before SetText, so the sample goes through the
    // finished field.
    field->SetTextComponent(value);
    field->SetPlaceholder(hint);
    field->SetCharacterLimit(15);
    // The sample is 10 characters but 30 bytes in UTF-8, so it is within the limit of 15 only when
    // characters are counted.
    field->SetText("プレイヤー名：さくら");

    // A progress bar as a filled image over its trough.
    Image* trough = AddImage(p, "Bar", "bar_bg", {0, 0}, {40, 170}, {300, 56}, ImageType::Sliced);
    // 288 by 44 at (6, 6) leaves a rim of 6 units all round inside the 300 by 56 trough.
    Image* fill = AddImage(trough->gameObject(), "Fill", "bar_fill", {0, 0}, {6, 6}, {288, 44});
    fill->SetType(ImageType::Filled);
    fill->SetFillMethod(FillMethod::Horizontal);
    // The label below is fixed text, so change it together with this amount. At 0.65 the bar shows
    // about 187 of its 288 units.
    fill->SetFillAmount(0.65f);
    Text* percent = AddText(trough->gameObject(), "65%", 30, kPaper, Alignment::MiddleCenter);
    (void)percent;

    // A dial: a radial fill round a dim disc.
    Image* disc = AddImage(p, "Dial", "circle", {0, 0}, {360, 40}, {120, 120});
    disc->SetColor({0.2f, 0.15f, 0.35f, 0.35f});
    Image* dial = AddImage(disc->gameObject(), "Fill", "circle", {0.5f, 0.5f}, {0, 0}, {120, 120});
    dial->SetType(ImageType::Filled);
    dial->SetFillMethod(FillMethod::Radial360);
    dial->SetFillOrigin(RadialOrigin::Top);
    dial->SetFillAmount(0.7f);
    dial->SetColor(Color::Hex(0x4CC26A));
    Image* hole = AddImage(disc->gameObject(), "Hole", "circle", {0.5f, 0.5f}, {0, 0}, {80, 80});
    hole->SetColor(Color::Hex(0xFFF6E8));
    AddText(hole->gameObject(), "70%", 28, kInk, Alignment::MiddleCenter);

    // Stars filled from the bottom, and a star greyed out.
    Image* star = AddImage(p, "Star", "star_full", {0, 0}, {40, 50}, {100, 100});
    star->SetType(ImageType::Filled);
    star->SetFillMethod(FillMethod::Vertical);
    star->SetFillAmount(0.6f);
    AddImage(p, "Star empty", "star_empty", {0, 0}, {150, 50}, {100, 100});
    AddImage(p, "Star grey", "star_full", {0, 0}, {250, 50}, {100, 100})->SetGrey(true);
}

void BuildLists(GameObject* root) {
    Image* panel = AddImage(root, "Lists", "panel", {0, 0}, {550, 1000}, {510, 480}, ImageType::Sliced);
    GameObject* p = panel->gameObject();
    Text* title = AddText(p, "Lists", 40, kInk, Alignment::UpperCenter);
    title->GetRectTransform()->Stretch({0, 0}, {0, -24});

    // A recycling list of a hundred rows.
    Image* view = AddImage(p, "Scroll", "panel_inset", {0, 0}, {30, 180}, {450, 220}, ImageType::Sliced);
    view->SetPixelsPerUnitMultiplier(1.4f);
    // The mask, the scroll and the list share the view object, while Content is the child that
    // moves. Without the mask, rows would show outside the 220 units of the view.
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = CreateUIObject("Content", view->gameObject());
    scroll->SetContent(RectOf(content));
    auto* list = view->gameObject()->AddComponent<RecyclingList>();
    list->SetItemSize(64);
    list->SetSpacing(6);
    list->SetPadding(8, 8);
    // The factory builds what is the same for all rows and leaves the label empty. Rows are reused
    // for other indices, so whatever depends on the index belongs in the binder.
    list->SetFactory([](GameObject* parent) {
        GameObject* row = CreateUIObject("Row", parent);
        // The size here does not matter, as the next line stretches the image across the row.
        Image* back = AddImage(row, "Back", "panel_header", {0, 0}, {0, 0}, {10, 10}, ImageType::Sliced);
        back->GetRectTransform()->Stretch({10, 0}, {-10, 0});
        back->SetPixelsPerUnitMultiplier(1.8f);
        Text* label = AddText(row, "", 32, kPaper, Alignment::MiddleLeft);
        label->GetRectTransform()->Stretch({40, 0}, {-110, 0});
        AddImage(row, "Coin", "coin", {1, 0.5f}, {-60, 0}, {44, 44});
        return row;
    });
    list->SetBinder([](int index, GameObject* row) {
        // The label is the row's only Text, so the search finds it. Index 0 reads "Row 1 +25" and
        // index 99 "Row 100 +2500".
        if (Text* t = row->GetComponentInChildren<Text>()) t->SetText(fmt::format("Row {}  <color=#FFE066>+{}</color>", index + 1, (index + 1) * 25));
    });
    // Set last, when the item size, factory and binder are in place for making rows. At 64 units
    // plus 6 of spacing, about three rows fit in the view at a time.
    list->SetItemCount(100);

    // A carousel of pages.
    GameObject* carouselView = CreateUIObject("Carousel", p);
    Place(carouselView, {0, 0}, {30, 24}, {450, 140});
    carouselView->AddComponent<RectMask>();
    auto* hit = carouselView->AddComponent<Image>();
    // A clear image over the whole view, so that a drag can also start in the gaps between pages.
    hit->SetColor(Color::Clear());
    auto* carousel = carouselView->AddComponent<SnapCarousel>();
    GameObject* pages = CreateUIObject("Pages", carouselView);
    auto* prt = RectOf(pages);
    // Anchored to the left edge at full height with no width of its own. The fitter below sets the
    // width from the pages, and the pivot at x 0 makes it grow to the right.
    prt->SetAnchors({0, 0}, {0, 1});
    prt->SetPivot({0, 0.5f});
    prt->SetSizeDelta({0, 0});
    auto* row = pages->AddComponent<HorizontalLayoutGroup>();
    // A page is 300 wide in a view of 450, so 75 on each side lets the first and last pages rest
    // in the middle. Vertically 130 plus 5 and 5 fills the height of 140. A change to either size
    // needs new padding.
    row->SetPadding({75, 75, 5, 5});
    row->SetSpacing(16);
    row->SetChildForceExpand(false, false);
    row->SetChildAlignment(Alignment::MiddleLeft);
    pages->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::Fit::PreferredSize);
    const char* icons[] = {"trophy", "chest_star", "gift", "piggy_bank", "spin_wheel"};
    const char* names[] = {"Ranking", "Chest", "Gift", "Piggy", "Wheel"};
    for (int i = 0; i < 5; ++i) {
        Image* page = AddImage(pages, names[i], "panel_dark", {0, 0}, {0, 0}, {300, 130}, ImageType::Sliced);
        page->SetPixelsPerUnitMultiplier(1.6f);
        AddImage(page->gameObject(), "Icon", icons[i], {0, 0.5f}, {20, 0}, {100, 100})->SetPreserveAspect(true);
        Text* t = AddText(page->gameObject(), names[i], 40, kPaper, Alignment::MiddleLeft);
        t->GetRectTransform()->Stretch({130, 0}, {-10, 0});
        t->SetWrap(false);
    }
    // Handed over once all pages are in place.
    carousel->SetContent(prt);
}

void BuildTexts(GameObject* root) {
    Image* panel = AddImage(root, "Texts", "panel", {0, 0}, {20, 790}, {1040, 200}, ImageType::Sliced);
    GameObject* p = panel->gameObject();
    Text* rich = AddText(p, "<b>Rich</b> <color=#E84A5F>red</color>, <color=#2E9E5B>green</color>, <size=52>big</size>",
                         34, kInk, Alignment::UpperLeft);
    // The panel is 1040 wide, so a right inset of 540 ends the text at 500, clear of the best-fit
    // box that starts at 520.
    rich->GetRectTransform()->Stretch({40, 20}, {-540, -36});
    Text* plain = AddText(p, "Off: <b>as typed</b>", 32, {0.42f, 0.36f, 0.55f, 1}, Alignment::LowerLeft);
    plain->GetRectTransform()->Stretch({40, 34}, {-540, -36});
    // With rich text off the tags appear as typed, in contrast to the line above.
    plain->SetRichText(false);

    Image* box = AddImage(p, "Best fit", "panel_inset", {0, 0}, {520, 40}, {480, 120}, ImageType::Sliced);
    box->SetPixelsPerUnitMultiplier(1.4f);
    Text* fit = AddText(box->gameObject(), "Best fit shrinks this long sentence until every word of it fits the box",
                        80, kInk, Alignment::MiddleCenter);
    fit->GetRectTransform()->Stretch({16, 10}, {-16, -10});
    fit->SetBestFit(true);
    // The upper bound equals the font size asked for. At 80 the sentence could not fit the 448 by
    // 100 units inside the insets, so this shows the shrinking at work.
    fit->SetBestFitRange(12, 80);
}

void BuildSpriteGrid(GameObject* root) {
    Image* panel = AddImage(root, "Sprites", "panel_dark", {0, 0}, {20, 20}, {1040, 750}, ImageType::Sliced);
    panel->SetPixelsPerUnitMultiplier(1.5f);
    GameObject* gridObject = CreateUIObject("Grid", panel->gameObject());
    RectOf(gridObject)->Stretch({20, 20}, {-20, -20});
    // As many columns as make the largest cells that hold every sprite in the panel.
    const auto& names = Art::Names();
    // The panel of 1040 by 750 less the grid's inset of 20 on each side. Keep it in step with
    // both, or the cells will not fill the panel.
    const Vec2 room{1000, 710};
    const float gap = 3;
    // At least 1, so an empty sprite list still gives one row and the height below is not divided
    // by zero.
    int n = std::max<int>(1, static_cast<int>(names.size()));
    int bestColumns = 1;
    float bestCell = 0;
    for (int columns = 6; columns <= 24; ++columns) {
        int rows = (n + columns - 1) / columns;
        float w = (room.x - gap * (columns - 1)) / columns, h = (room.y - gap * (rows - 1)) / rows;
        // A cell scores by its width or 1.3 times its height, whichever is smaller, so neither
        // very flat nor very narrow cells win. For 100 sprites, 10 columns in 10 rows give cells
        // of 97.3 by 68.3 and a score of 88.8; 11 columns score 88.2, so 10 win. On a tie the
        // fewer columns stay.
        float cell = std::min(w, h * 1.3f);
        if (cell > bestCell) {
            bestCell = cell;
            bestColumns = columns;
        }
    }
    // Rounds up so that a part-filled last row is counted: 100 sprites in 12 columns need 9 rows.
    int rows = (n + bestColumns - 1) / bestColumns;
    Vec2 cellSize{(room.x - gap * (bestColumns - 1)) / bestColumns, (room.y - gap * (rows - 1)) / rows};
    // A cell 68.3 high asks for 15 and gets the cap of 13, which leaves 49.3 for the sprite after
    // the margin of 6.
    float labelSize = std::clamp(cellSize.y * 0.22f, 7.0f, 13.0f);
    Vec2 spriteSize{cellSize.x * 0.62f, cellSize.y - labelSize - 6};
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    // The column count is fixed to the one the cell size was worked out for; any other would
    // overflow the panel or leave it part empty.
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, bestColumns);
    grid->SetCellSize(cellSize);
    grid->SetSpacing({gap, gap});
    grid->SetChildAlignment(Alignment::MiddleCenter);
    for (const std::string& name : names) {
        GameObject* cell = CreateUIObject(name, gridObject);
        Image* sprite = AddImage(cell, "Sprite", name, {0.5f, 1}, {0, -2}, spriteSize);
        sprite->SetPreserveAspect(true);
        sprite->SetRaycastTarget(false);
        // Sprites with a border are meant to be stretched, so they are shown sliced and nearly as
        // wide as the cell, with their aspect given up. The null test covers a name that yields no
        // sprite.
        if (sprite->GetSprite() && sprite->GetSprite()->HasBorder()) {
            sprite->SetType(ImageType::Sliced);
            sprite->SetPreserveAspect(false);
            sprite->SetPixelsPerUnitMultiplier(4);
            sprite->GetRectTransform()->SetSizeDelta({cellSize.x - 8, spriteSize.y});
        }
        Text* label = AddText(cell, name, labelSize, {0.92f, 0.9f, 1, 1}, Alignment::LowerCenter);
        label->SetBestFit(true);
        label->SetBestFitRange(6, labelSize);
        // Without wrapping, a long name has to shrink on its single line, down to 6, instead of
        // running up over the sprite.
        label->SetWrap(false);
    }
}

GameObject* BuildGalleryObjects(Scene& scene) {
    GameObject* root = CreateUIObject(scene, "Gallery");
    root->AddComponent<Canvas>();
    // Created first so that everything else is drawn over it. The zero size is replaced by the
    // stretch below.
    Image* background = AddImage(root, "Background", "background_menu", {0, 0}, {0, 0}, {0, 0});
    background->GetRectTransform()->Stretch();
    background->SetRaycastTarget(false);
    Image* header = AddImage(root, "Header", "panel_header", {0.5f, 1}, {0, -16}, {900, 112}, ImageType::Sliced);
    AddText(header->gameObject(), "Widget <color=#FFE066>gallery</color>", 56, kPaper, Alignment::MiddleCenter);
    BuildButtons(root);
    BuildControls(root);
    BuildLists(root);
    BuildTexts(root);
    BuildSpriteGrid(root);
    return root;
}

// Positions that need the layout, which runs once the objects are awake.
void SettleGallery(GameObject* root) {
    // Indices count from 0, so the list goes to "Row 4" and the carousel to its second page. Each
    // search returns the first match, which is enough as the gallery has one of each.
    if (auto* carousel = root->GetComponentInChildren<SnapCarousel>()) carousel->SnapTo(1, false);
    if (auto* list = root->GetComponentInChildren<RecyclingList>()) list->ScrollToIndex(3);
}

}  // namespace

GameObject* BuildGallery(Scene& scene) {
    GameObject* root = nullptr;
    {
        // Every object exists before any wakes up.
        Scene::Batch batch(scene);
        root = BuildGalleryObjects(scene);
    }
    // Must stay outside the block: the batch ends at its closing brace, and only then are the
    // objects awake.
    SettleGallery(root);
    return root;
}

// Returns 1 when there is no render target, the script runner's error code when the script cannot
// be loaded, and otherwise what the app's run returns.
int RunGallery(const AppOptions& options, int width, int height) {
    App app(options);
    if (!Renderer::I().Init(options.headless ? RenderMode::Offscreen : RenderMode::Window, width, height)) {
        Log::Error("gallery: no render target");
        return 1;
    }
    Art::Init();
    BuildGallery(app.GetScene());
    // Declared in the function's scope, not inside the branch, so that a started script outlives
    // it and lasts until Run returns.
    ScriptRunner runner;
    if (!options.script.empty()) {
        if (!runner.LoadFile(options.script)) return ScriptRunner::kErrorExitCode;
        // Set before Start, so a screenshot asked for by the script's first command already has a
        // handler.
        runner.SetScreenshotHandler([](const std::string& path) { return Renderer::I().SaveScreenshot(path); });
        runner.Start();
    }
    if (!options.screenshot.empty()) {
        // Made absolute now because the hook runs at shutdown, when the working directory may have
        // changed. The lambda keeps its own copy, as this string ends with the block.
        std::string path = std::filesystem::absolute(options.screenshot).string();
        app.AddShutdownHook([path] { Renderer::I().SaveScreenshot(path); });
    }
    return app.Run();
}

}  // namespace testsupport
