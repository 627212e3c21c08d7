/*
 * Runs the widget gallery headless in two ways. The first test builds the gallery in a scene of
 * its own, steps the app by hand, checks which sprites and widgets are present, then injects a
 * tap. The second hands a written script to the gallery's run function and judges it by its exit
 * code and the picture it leaves on disk. Both go through process-wide state: the renderer, the
 * input queue and the screen size.
 */
#include "tests/support/Gallery.h"
#include "tests/support/TempDir.h"

#include "engine/art/Art.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
using namespace engine::ui;

namespace {

TEST(GalleryTest, ShowsEveryWidgetAndEverySprite) {
    AppOptions o;
    o.headless = true;
    App app(o);
    Renderer::I().Init(RenderMode::Offscreen, 540, 960);
    GameObject* root = testsupport::BuildGallery(app.GetScene());
    app.Step(1.0 / 60);

    // A set, since several images may share a sprite. Images without one are skipped, and sprites
    // outside the art list do no harm.
    std::set<std::string> shown;
    for (Image* image : root->GetComponentsInChildren<Image>())
        if (image->GetSprite()) shown.insert(image->GetSprite()->name);
    for (const std::string& name : Art::Names()) EXPECT_TRUE(shown.count(name)) << name;
    // Exact counts: adding a button or toggle to the gallery means changing these numbers.
    EXPECT_EQ(root->GetComponentsInChildren<Button>().size(), 9u);
    EXPECT_EQ(root->GetComponentsInChildren<Toggle>().size(), 3u);
    EXPECT_NE(root->GetComponentInChildren<InputField>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<RecyclingList>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<SnapCarousel>(), nullptr);

    // The widgets work: a tap on "Hard" moves the group's choice there.
    Toggle* hard = root->Find("Controls/Toggle Hard")->GetComponent<Toggle>();
    Toggle* normal = root->Find("Controls/Toggle Normal")->GetComponent<Toggle>();
    // Without this starting state, the later check that Normal is off would prove nothing.
    ASSERT_TRUE(normal->IsOn());
    Vec2 at = hard->GetComponent<RectTransform>()->PixelRect().Center();
    // Press and release share one point, with a step after each so that they fall in separate
    // frames.
    Input::InjectPointer(0, PointerPhase::Down, at);
    app.Step(1.0 / 60);
    Input::InjectPointer(0, PointerPhase::Up, at);
    app.Step(1.0 / 60);
    EXPECT_TRUE(hard->IsOn());
    EXPECT_FALSE(normal->IsOn());
    EXPECT_GT(Renderer::I().FramesRendered(), 0);
}

// The same screen driven by a script, as the gallery program runs it, photographed offscreen.
// With ZEP_GALLERY_PNG set, the picture is also kept there.
TEST(GalleryTest, ScriptDrivesTheGalleryAndTakesAPicture) {
    testsupport::TempDir dir;
    std::string shot = (dir / "gallery.png").string();
    {
        // The inner block closes the stream, which flushes the script to disk before the gallery
        // reads it.
        std::ofstream script(dir / "gallery.txt");
        script << "wait 0.2\n"
                  "drag 805 700 805 560 0.3\n"
                  "wait 0.6\n"
                  "screenshot " << shot << "\n"
                  "quit\n";
    }
    AppOptions o;
    o.headless = true;
    o.script = (dir / "gallery.txt").string();
    EXPECT_EQ(testsupport::RunGallery(o, 1080, 1920), 0);
    ASSERT_TRUE(std::filesystem::exists(shot));
    SDL_Surface* png = IMG_Load(shot.c_str());
    // Stops the test here on a failed load, as the size checks dereference the surface.
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1080);
    EXPECT_EQ(png->h, 1920);
    SDL_FreeSurface(png);
    if (const char* keep = std::getenv("ZEP_GALLERY_PNG"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    // The screen size outlives this test, so it goes back to the size the first test uses.
    Screen::SetSize(540, 960);
}

}  // namespace
