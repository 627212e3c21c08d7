// The screen manager's contract: layers, the cache of hidden instances, Init on every opening,
// the popups a full screen closes, the queries, and the routing of keys to the front screen.

#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"

#include "engine/assets/Templates.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using game::BaseUIMenu;
using game::CanvasManager;
using game::eUILayer;
using game::UIParamList;
using game::UIParams;

// Probe screens write their hooks into one shared log, and the tests compare it with the order the
// manager must keep when it opens, hides, reuses and closes screens. The fixture registers small
// templates, puts a CanvasManager on a canvas in a headless app and lets CanvasManager::Init open
// the background screen. A test then drives the manager's static functions, steps frames by hand
// where keys or timing matter, and reads the log, the factory counts and the probes' fields. Log,
// counts, templates and time reporter outlive a single test, so the fixture resets them around
// each one.
std::vector<std::string> gLog;
std::map<std::string, int> gBuilt;  // factory runs per template

class ProbeMenu : public BaseUIMenu {
public:
    void Awake() override { gLog.push_back("awake " + Name()); }
    void OnEnable() override { gLog.push_back("enable " + Name()); }
    void OnDisable() override { gLog.push_back("disable " + Name()); }
    void Init(const UIParams& params) override {
        BaseUIMenu::Init(params);
        ++inits;
        lastParams = params;
        gLog.push_back("init " + Name());
    }
    // Logs before handing on to the base, so a test can tell a close that went through the
    // screen's own Pop from one the manager did by identifier, which leaves only a "disable" line.
    void Pop() override {
        gLog.push_back("own pop " + Name());
        BaseUIMenu::Pop();
    }
    void HandleSafeChoice() override { gLog.push_back("back " + Name()); }
    void HandleNextChoice() override { gLog.push_back("next " + Name()); }
    void HandleOtherKeys() override { gLog.push_back("other " + Name()); }

    std::string Name() const { return gameObject()->Name(); }
    int inits = 0;
    // Kept as the optional itself, not unpacked, so that "no parameters" and "an empty list" can
    // still be told apart after Init.
    UIParams lastParams;
};

// The factory captures its arguments by value because it runs long after this call, whenever the
// manager needs a new instance. The root is named after the part behind the slash, so "T/PopA"
// logs as "PopA", while gBuilt is keyed by the full id.
void RegisterProbe(const std::string& id, eUILayer layer, bool inactive = false, bool canDestroy = false,
                   bool track = false) {
    game::RegisterMenu(id, [=](engine::Scene& scene, engine::GameObject* parent) {
        ++gBuilt[id];
        auto* menu = game::CreateMenuRoot<ProbeMenu>(scene, parent, id.substr(id.find('/') + 1), layer);
        menu->SetCanDestroy(canDestroy);
        menu->SetTrackMenu(track);
        if (inactive) menu->gameObject()->SetActive(false);
        return menu->gameObject();
    });
}

class CanvasManagerTest : public ::testing::Test {
protected:
    // The app is the first member, so it exists before this body runs and is destroyed after the
    // other members. The log is cleared a second time after Init, which drops the background
    // screen's opening lines and lets a test expect only what it caused itself.
    CanvasManagerTest() : app(Options()) {
        gLog.clear();
        gBuilt.clear();
        RegisterProbe("T/Back", eUILayer::Background);
        RegisterProbe("T/Home", eUILayer::Menu);
        RegisterProbe("T/Shop", eUILayer::Menu, false, false, true);
        RegisterProbe("T/PopA", eUILayer::Popup);
        RegisterProbe("T/PopB", eUILayer::Popup);
        RegisterProbe("T/Top", eUILayer::AlwaysOnTop);
        RegisterProbe("T/Sleeper", eUILayer::Popup, true);
        RegisterProbe("T/Temp", eUILayer::Popup, false, true);
        game::RegisterMenu("T/Plain", [](engine::Scene& scene, engine::GameObject* parent) {
            return engine::ui::CreateUIObject(scene, "Plain", parent);
        });
        engine::GameObject* root = engine::ui::CreateUIObject(app.GetScene(), "Canvas");
        root->AddComponent<engine::ui::Canvas>();
        manager = root->AddComponent<CanvasManager>();
        CanvasManager::Init("UI/", "T/Back");
        back = Menu("T/Back");
        gLog.clear();
        app.Step(1.0 / 60);
    }
    // Runs while the app member is still alive. Templates are removed by MenuPath(id), not by the
    // bare id. The reporter must be cleared because the active-time test installs one that refers
    // to a local vector, which is gone once that test returns.
    ~CanvasManagerTest() override {
        for (const char* id : {"T/Back", "T/Home", "T/Shop", "T/PopA", "T/PopB", "T/Top", "T/Sleeper", "T/Temp", "T/Plain"})
            engine::Templates::Unregister(game::MenuPath(id));
        CanvasManager::SetMenuTimeReporter({});
    }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    // Gives null both when the manager refuses to open the screen and when the opened screen is
    // not a ProbeMenu.
    static ProbeMenu* Push(const std::string& id, UIParams params = std::nullopt) {
        return dynamic_cast<ProbeMenu*>(CanvasManager::Push(id, std::move(params)));
    }
    static ProbeMenu* Menu(const std::string& id) { return dynamic_cast<ProbeMenu*>(CanvasManager::GetMenu(id)); }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) app.Step(dt);
    }
    // Costs exactly one frame, which counts towards the debounce sums below. The release is
    // injected after that frame, so the step sees the key as held.
    void Key(engine::Key key) {
        engine::Input::InjectKey(key, true);
        app.Step(1.0 / 60);
        engine::Input::InjectKey(key, false);
    }

    engine::App app;
    CanvasManager* manager = nullptr;
    ProbeMenu* back = nullptr;
};

TEST_F(CanvasManagerTest, BuildsTheLayerContainersInDrawOrderWithTheBannerStripInFront) {
    engine::GameObject* canvas = manager->gameObject();
    ASSERT_EQ(CanvasManager::UIRectTrans()->gameObject()->Parent(), canvas);
    // A higher sibling index draws later, so the strip lies in front of the whole UI container.
    EXPECT_LT(CanvasManager::UIRectTrans()->gameObject()->SiblingIndex(),
              CanvasManager::AdsRectTrans()->gameObject()->SiblingIndex());
    engine::GameObject* ui = CanvasManager::UIRectTrans()->gameObject();
    const char* names[] = {"Background", "Menu", "Popup", "AlwaysOnTop"};
    for (int l = 0; l < 4; ++l) {
        engine::GameObject* layer = CanvasManager::LayerContainer(static_cast<eUILayer>(l));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->Name(), names[l]);
        EXPECT_EQ(layer->Parent(), ui);
        // The enum value doubles as the sibling index: Background is 0 and AlwaysOnTop is 3.
        // Reordering the enum or the containers alone breaks this.
        EXPECT_EQ(layer->SiblingIndex(), l);
    }
    EXPECT_EQ(CanvasManager::UICanvas(), canvas->GetComponent<engine::ui::Canvas>());
    EXPECT_EQ(CanvasManager::DefaultDataPath(), "UI/");
}

// Home has to be pushed before PopA, since opening a full screen closes the popups and PopA would
// then be missing from the list of open screens.
TEST_F(CanvasManagerTest, EachScreenOpensUnderTheContainerOfItsTemplatesLayer) {
    ProbeMenu* home = Push("T/Home");
    ProbeMenu* pop = Push("T/PopA");
    ProbeMenu* top = Push("T/Top");
    EXPECT_EQ(back->gameObject()->Parent(), CanvasManager::LayerContainer(eUILayer::Background));
    EXPECT_EQ(home->gameObject()->Parent(), CanvasManager::LayerContainer(eUILayer::Menu));
    EXPECT_EQ(pop->gameObject()->Parent(), CanvasManager::LayerContainer(eUILayer::Popup));
    EXPECT_EQ(top->gameObject()->Parent(), CanvasManager::LayerContainer(eUILayer::AlwaysOnTop));
    EXPECT_EQ(CanvasManager::GetAllOpenedUI(), (std::vector<BaseUIMenu*>{back, home, pop, top}));
    EXPECT_EQ(home->UIIdentifier, "T/Home");
    // The template's root wakes under its layer, inside the canvas.
    EXPECT_EQ(home->GetComponent<engine::ui::RectTransform>()->RootCanvas(), CanvasManager::UICanvas());
}

TEST_F(CanvasManagerTest, AClosedScreenIsHiddenAndReusedWithInitRunAgainAfterItsEnableHooks) {
    ProbeMenu* pop = Push("T/PopA", UIParams{UIParamList{7}});
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"awake PopA", "enable PopA", "init PopA"}));

    EXPECT_TRUE(CanvasManager::Pop("T/PopA"));
    EXPECT_FALSE(pop->gameObject()->ActiveSelf());
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("T/PopA"), nullptr);
    EXPECT_EQ(CanvasManager::GetMenu("T/PopA"), pop);  // the hidden one the next push re-uses
    EXPECT_EQ(CanvasManager::GetCachedCount("T/PopA"), 1);

    gLog.clear();
    EXPECT_EQ(Push("T/PopA"), pop);
    // No "awake" this time: the hidden instance is enabled again and Init follows, so per-opening
    // setup belongs in Init or OnEnable rather than in Awake.
    EXPECT_EQ(gLog, (std::vector<std::string>{"enable PopA", "init PopA"}));
    EXPECT_EQ(pop->inits, 2);
    EXPECT_EQ(gBuilt["T/PopA"], 1);
    EXPECT_EQ(CanvasManager::GetCachedCount("T/PopA"), 0);
}

// The same instance is reused for the three openings, which is why the pointer from the first push
// can be read after the later ones. The Pop between pushes is needed: pushing while PopA is open
// would build a second instance and leave this one with its old parameters.
TEST_F(CanvasManagerTest, AbsentParametersStayDistinctFromAnEmptyArray) {
    ProbeMenu* pop = Push("T/PopA");
    EXPECT_FALSE(pop->lastParams.has_value());
    CanvasManager::Pop("T/PopA");
    Push("T/PopA", UIParams{UIParamList{}});
    ASSERT_TRUE(pop->lastParams.has_value());
    EXPECT_TRUE(pop->lastParams->empty());
    CanvasManager::Pop("T/PopA");
    Push("T/PopA", UIParams{UIParamList{3, std::string("x"), std::function<void()>([] {})}});
    // UIParamOr falls back to its last argument, so -1 would show up here if slot 0 did not hold
    // an int. UIParam reports the same misses as a null pointer.
    EXPECT_EQ(game::UIParamOr<int>(pop->lastParams, 0, -1), 3);
    EXPECT_EQ(game::UIParamOr<std::string>(pop->lastParams, 1, ""), "x");
    EXPECT_TRUE(game::UIParamAction(pop->lastParams, 2));
    EXPECT_EQ(game::UIParam<int>(pop->lastParams, 1), nullptr);  // wrong type
    EXPECT_EQ(game::UIParam<int>(pop->lastParams, 5), nullptr);  // past the end
}

TEST_F(CanvasManagerTest, AFullScreenClosesEveryPopupFrontFirstThroughTheirOwnPop) {
    Push("T/Home")->Pop();  // made once, so its enable hook runs at the opening below
    ProbeMenu* a = Push("T/PopA");
    ProbeMenu* b = Push("T/PopB");
    gLog.clear();
    ProbeMenu* home = Push("T/Home");
    // Stops the test before gLog[0] is read from an empty log.
    ASSERT_GE(gLog.size(), 2u);
    EXPECT_EQ(gLog[0], "own pop PopB");
    // One line for PopA means it was asked to close once, not again when PopB's close had already
    // changed the layer.
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "own pop PopA"), 1);
    EXPECT_LT(std::find(gLog.begin(), gLog.end(), "own pop PopB"), std::find(gLog.begin(), gLog.end(), "own pop PopA"));
    EXPECT_FALSE(a->IsOpen());
    EXPECT_FALSE(b->IsOpen());
    EXPECT_FALSE(CanvasManager::IsPopupShown());
    // Popups are closed before the screen shows.
    EXPECT_LT(std::find(gLog.begin(), gLog.end(), "own pop PopA"), std::find(gLog.begin(), gLog.end(), "enable Home"));

    // A popup over a screen leaves the screen open.
    Push("T/PopA");
    EXPECT_TRUE(home->IsOpen());
    EXPECT_TRUE(CanvasManager::IsPopupShown());
}

// Contrasts the two ways to close. The identifier route returns whether something was open under
// that exact id, so a repeated call gives false. An override of Pop that does clean-up is not
// reached by it.
TEST_F(CanvasManagerTest, PopByIdentifierClosesTheScreenWithoutItsOwnPop) {
    Push("T/PopA");
    gLog.clear();
    EXPECT_TRUE(CanvasManager::Pop("T/PopA"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"disable PopA"}));
    EXPECT_FALSE(CanvasManager::Pop("T/PopA"));
    EXPECT_FALSE(CanvasManager::Pop("T/popa"));  // exact, case-sensitive
    // The popup's own close runs its override.
    ProbeMenu* a = Push("T/PopA");
    gLog.clear();
    a->Pop();
    EXPECT_EQ(gLog, (std::vector<std::string>{"own pop PopA", "disable PopA"}));
}

TEST_F(CanvasManagerTest, PushingAnOpenIdentifierOpensASecondInstanceInFront) {
    ProbeMenu* first = Push("T/PopA");
    ProbeMenu* second = Push("T/PopA");
    ASSERT_NE(first, second);
    EXPECT_EQ(gBuilt["T/PopA"], 2);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Popup), second);
    EXPECT_GT(second->gameObject()->SiblingIndex(), first->gameObject()->SiblingIndex());
    // Lookup and closing by identifier pick the earliest opened instance, while GetCurrentMenu
    // picks the front one. With duplicates open, the two can therefore name different screens.
    EXPECT_EQ(CanvasManager::IsSpecificUIShown("T/PopA"), first);
    EXPECT_TRUE(CanvasManager::Pop("T/PopA"));  // the earlier one
    EXPECT_FALSE(first->IsOpen());
    EXPECT_TRUE(second->IsOpen());
    second->Pop();
    EXPECT_EQ(CanvasManager::GetCachedCount("T/PopA"), 2);
    // Closed instances come back last in, first out: first was closed before second, so second is
    // on top of the cache.
    EXPECT_EQ(Push("T/PopA"), second);  // the later-closed one comes back first
}

TEST_F(CanvasManagerTest, PopAllLayerClosesOneLayerFrontFirstAndLeavesTheOthers) {
    ProbeMenu* home = Push("T/Home");
    Push("T/PopA");
    Push("T/PopB");
    gLog.clear();
    CanvasManager::PopAllLayer(eUILayer::Popup);
    // The lines interleave: PopB is fully closed before PopA's Pop begins, so a popup's override
    // never runs with a closed one still in front of it.
    EXPECT_EQ(gLog, (std::vector<std::string>{"own pop PopB", "disable PopB", "own pop PopA", "disable PopA"}));
    EXPECT_TRUE(home->IsOpen());
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Popup), 0);
}

TEST_F(CanvasManagerTest, CurrentMenuFallsBackToTheHighestNonEmptyLayerAtOrBelow) {
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Popup), back);  // only the background
    ProbeMenu* home = Push("T/Home");
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Popup), home);
    ProbeMenu* pop = Push("T/PopA");
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Popup), pop);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Menu), home);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(eUILayer::Background), back);
    // The ByLayer query looks at the one layer given and does not fall back. GetCurrentMenu asked
    // for Popup above returned the background screen when nothing else was open.
    EXPECT_EQ(CanvasManager::GetCurrentMenuByLayer(eUILayer::AlwaysOnTop), nullptr);
    back->Pop();
    home->Pop();
    pop->Pop();
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), nullptr);
    EXPECT_EQ(CanvasManager::GetMenu("T/Nothing", true), nullptr);  // never creates
    // Uses count because gBuilt["T/Nothing"] would insert the key it is checking for.
    EXPECT_EQ(gBuilt.count("T/Nothing"), 0u);
}

// Key adds its own frame to the idle ones. The second press comes 5 + 1 = 6 frames after the
// first, 0.1 s, and is dropped. The third comes 10 frames after the first, about 0.167 s, but only
// 4 frames after the dropped one, so a dropped press must not restart the wait.
TEST_F(CanvasManagerTest, BackKeyReachesTheFrontScreenAtMostOncePerDebounce) {
    Push("T/Home");
    Push("T/PopA");
    Key(engine::Key::Escape);
    EXPECT_EQ(gLog.back(), "back PopA");
    gLog.clear();
    Frames(5);  // 0.1 s after the first press: too soon
    Key(engine::Key::Escape);
    EXPECT_TRUE(gLog.empty());
    Frames(3);  // now more than 0.15 s after the routed press
    Key(engine::Key::Escape);
    EXPECT_EQ(gLog, (std::vector<std::string>{"back PopA"}));
}

TEST_F(CanvasManagerTest, ReturnAndOtherKeysGoToTheirOwnHandlers) {
    Push("T/Home");
    gLog.clear();
    Key(engine::Key::Return);
    // Puts the Space press 11 frames, about 0.18 s, after Return, beyond the 0.15 s within which a
    // second key press can be dropped.
    Frames(10);
    Key(engine::Key::Space);
    EXPECT_EQ(gLog, (std::vector<std::string>{"next Home", "other Home"}));
}

TEST_F(CanvasManagerTest, NoKeyIsRoutedWhileTheOverlayIsUpOrTheWindowHasNoFocus) {
    Push("T/Home");
    gLog.clear();
    CanvasManager::ShowSystemLoadingPopup(true);
    EXPECT_TRUE(CanvasManager::IsSystemLoadingScreenShowing());
    Key(engine::Key::Escape);
    CanvasManager::ShowSystemLoadingPopup(false);
    app.NotifyFocus(false);
    Frames(10);
    Key(engine::Key::Escape);
    // Covers both blocked presses at once: the one under the overlay and the one without focus.
    // The press after focus returns shows that routing resumes.
    EXPECT_TRUE(gLog.empty());
    app.NotifyFocus(true);
    Frames(10);
    Key(engine::Key::Escape);
    EXPECT_EQ(gLog, (std::vector<std::string>{"back Home"}));
}

TEST_F(CanvasManagerTest, TheFallbackOverlayIsBuiltOnceUnderTheCanvasInFrontOfEverything) {
    EXPECT_FALSE(CanvasManager::IsSystemLoadingScreenShowing());
    CanvasManager::ShowSystemLoadingPopup(false);  // hiding before it exists builds nothing
    EXPECT_EQ(CanvasManager::SystemLoadingPopup(), nullptr);
    CanvasManager::ShowSystemLoadingPopup(true);
    engine::GameObject* overlay = CanvasManager::SystemLoadingPopup();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Parent(), manager->gameObject());
    auto* popup = overlay->GetComponent<game::SystemLoadingPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->UILayer(), eUILayer::AlwaysOnTop);
    Frames(70);  // a little over a second of unscaled time
    EXPECT_EQ(popup->WaitText()->GetText(), "Loading.. ");
    // Last child of the canvas itself, not of a layer container, so it also covers the banner
    // strip, which lies in front of the layers.
    EXPECT_EQ(overlay->SiblingIndex(), static_cast<int>(manager->gameObject()->ChildCount()) - 1);
    CanvasManager::ShowSystemLoadingPopup(false);
    CanvasManager::ShowSystemLoadingPopup(true);
    EXPECT_EQ(CanvasManager::SystemLoadingPopup(), overlay);
}

// The clock belongs to the front full screen, and popups do not stop it: 30 frames alone plus 30
// behind PopA make 60 / 60 = 1 s. Reopening starts again from 0.
TEST_F(CanvasManagerTest, ActiveTimeCountsForTheFrontFullScreenAndIsReportedWhenATrackedOneCloses) {
    std::vector<std::pair<std::string, float>> reports;
    CanvasManager::SetMenuTimeReporter([&](const std::string& id, float s) { reports.emplace_back(id, s); });
    ProbeMenu* shop = Push("T/Shop");
    Frames(30);
    Push("T/PopA");  // time behind a popup counts
    Frames(30);
    EXPECT_NEAR(shop->MenuActiveTime, 1.0f, 1e-3f);
    shop->Pop();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "T/Shop");
    EXPECT_NEAR(reports[0].second, 1.0f, 1e-3f);
    Push("T/Shop");
    EXPECT_EQ(shop->MenuActiveTime, 0.0f);
    ProbeMenu* home = Push("T/Home");  // untracked
    Frames(6);
    home->Pop();
    // Still one report: Home is not tracked, and Shop, reopened and then covered by Home, has not
    // been closed.
    EXPECT_EQ(reports.size(), 1u);
}

// TryCacheUI builds an instance ahead of time without opening it, so the log stays empty and the
// first Push brings awake, enable and init together. A null result here means that a hidden
// instance already exists, not that building failed.
TEST_F(CanvasManagerTest, ATemplateSavedInactiveWakesOnlyWhenFirstOpened) {
    BaseUIMenu* made = CanvasManager::TryCacheUI("T/Sleeper");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, Menu("T/Sleeper"));
    EXPECT_FALSE(made->gameObject()->ActiveSelf());
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(CanvasManager::TryCacheUI("T/Sleeper"), nullptr);  // one is already waiting
    Push("T/Sleeper");
    EXPECT_EQ(gLog, (std::vector<std::string>{"awake Sleeper", "enable Sleeper", "init Sleeper"}));
}

TEST_F(CanvasManagerTest, UnknownTemplatesAndRootsWithoutAScreenAreRefusedAndLogged) {
    engine::LogCapture log;
    EXPECT_EQ(CanvasManager::Push("T/Missing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "T/Missing"));
    EXPECT_EQ(CanvasManager::Push("T/Plain"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BaseUIMenu"));
    // A refused root must leave nothing behind, neither a cache entry that a later Push could hand
    // out nor a stray child in the Menu layer.
    EXPECT_EQ(CanvasManager::GetCachedCount("T/Plain"), 0);
    EXPECT_EQ(CanvasManager::LayerContainer(eUILayer::Menu)->ChildCount(), 0u);
    // T/Home has a template, yet null comes back: this call opens only an instance that was closed
    // before and does not build one.
    EXPECT_EQ(CanvasManager::PushNoneCache("T/Home"), nullptr);  // nothing closed to open
    EXPECT_FALSE(CanvasManager::PopSelf(nullptr));
}

TEST_F(CanvasManagerTest, PopSelfOfAScreenThatIsNotOpenChangesNothing) {
    ProbeMenu* a = Push("T/PopA");
    a->Pop();
    EXPECT_FALSE(CanvasManager::PopSelf(a));  // its layer is empty: still not open
    // The count stays 1. A second entry for the same screen would let two pushes hand out one
    // instance.
    EXPECT_EQ(CanvasManager::GetCachedCount("T/PopA"), 1);
}

TEST_F(CanvasManagerTest, DestroyAllUICanDestroyDropsOnlyClosedDestroyableInstances) {
    ProbeMenu* t1 = Push("T/Temp");
    ProbeMenu* t2 = Push("T/Temp");
    ProbeMenu* a = Push("T/PopA");
    t1->Pop();
    a->Pop();
    // Handles turn false once their object is destroyed, which a raw pointer cannot show. They are
    // read after one step, so a destroy that finishes with the frame has taken effect.
    engine::Handle<ProbeMenu> h1(t1), h2(t2), ha(a);
    CanvasManager::DestroyAllUICanDestroy();
    Frames(1);
    EXPECT_FALSE(h1);           // closed and destroyable
    EXPECT_TRUE(h2);            // still open
    EXPECT_TRUE(ha);            // closed but kept
    EXPECT_EQ(CanvasManager::GetMenu("T/PopA"), a);
    // t1 has to leave the cache as well as the scene, or the next push would return a destroyed
    // screen. t2 is open and so does not count as cached.
    EXPECT_EQ(CanvasManager::GetCachedCount("T/Temp"), 0);
}

// The object's name becomes the identifier, so it has to be the full "T/Adopted", unlike
// factory-made roots, which carry only the short name.
TEST_F(CanvasManagerTest, AnAdoptedInstanceIsCachedHiddenUnderItsObjectName) {
    engine::GameObject* g = engine::ui::CreateUIObject(app.GetScene(), "T/Adopted",
                                                       CanvasManager::LayerContainer(eUILayer::Popup));
    auto* menu = g->AddComponent<ProbeMenu>();
    CanvasManager::AddUIToCache(menu);
    EXPECT_FALSE(g->ActiveSelf());
    EXPECT_EQ(menu->UIIdentifier, "T/Adopted");
    EXPECT_EQ(CanvasManager::Push("T/Adopted"), menu);  // no template needed
}

}  // namespace
