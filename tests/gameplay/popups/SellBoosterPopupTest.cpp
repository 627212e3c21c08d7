// The booster sale popup in the real game: a purchase at exactly the price and one coin short,
// where too few coins lead, arming from the in-level display, and what it shows.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameDataHooks.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/PrePlayPopup.h"
#include "gameplay/ui/popups/SellBoosterPopup.h"
#include "tests/support/GameHarness.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace game;
using testsupport::GameHarness;

namespace {

// Opens the sale popup in the running game and clicks its real buttons, then compares coins,
// stock, open menus and the reported coin spending. The fixture swaps the global spend hook for a
// recorder and registers empty popups where a destination menu is needed but not registered; both
// are undone in TearDown. Coins and stock are set before an opening, so the expected result
// follows from the catalogue's price and pack size.
const std::string kSell(GlobalInfo::UISellBoosterPopup);
const std::string kShop(GlobalInfo::UIShopPopup);
const std::string kFreeCoin(GlobalInfo::UIFreeCoinPopup);

// Has no behaviour of its own. It only lets a test see which menu id was opened.
class StandInPopup : public BaseUIMenu {};

class SellBoosterPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Boot());
        RegisterPrePlayPopups();
        // The very first run goes straight into level 1, with the in-level display up.
        ASSERT_TRUE(game_.StepUntil([&] { return Hud() != nullptr; }, 12));
        game_.StepSeconds(0.5);
        data_ = GameData::I();
        ASSERT_NE(data_, nullptr);
        spendHook_ = GameDataHooks::TrackCoinSpend;
        // The recorder captures this fixture, so it must not outlive it. The earlier hook is saved
        // first and put back in TearDown, because a later call would otherwise write into a
        // destroyed object.
        GameDataHooks::TrackCoinSpend = [this](int amount, const std::string& reason) {
            spent_.push_back({amount, reason});
        };
    }
    void TearDown() override {
        GameDataHooks::TrackCoinSpend = spendHook_;
        GameManager::IsChina = false;
        // Only ids that StandIn registered are listed, so real popups keep their templates.
        for (const std::string& id : standIns_) engine::Templates::Unregister(MenuPath(id));
    }

    // Gives null both when the display is not up and when another type of menu holds its id. SetUp
    // polls this to know when the first level has appeared.
    InGameMenu* Hud() const {
        return dynamic_cast<InGameMenu*>(game_.Screen(std::string(GlobalInfo::UIMenuInGame)));
    }
    // The shop and free-coins popups belong to the shop; a plain stand-in takes their place
    // here when they are not there yet.
    void StandIn(const std::string& id) {
        if (engine::Templates::Has(MenuPath(id))) return;
        // The factory is kept and called later, so it captures the id by value and not the
        // caller's reference.
        RegisterMenu(id, [id](engine::Scene& scene, engine::GameObject* parent) {
            return CreateMenuRoot<StandInPopup>(scene, parent, id, eUILayer::Popup)->gameObject();
        });
        standIns_.push_back(id);
    }
    // The array holds the booster, whether the sale was opened from the in-level display, and the
    // action run after a purchase. An empty action is allowed.
    SellBoosterPopup* Open(BoosterType type, bool fromHud, std::function<void()> onBuy) {
        auto* popup = CanvasManager::PushAs<SellBoosterPopup>(kSell, UIParamList{type, fromHud, std::move(onBuy)});
        game_.Step();
        return popup;
    }
    const BoosterConfigItem& Catalogue(BoosterType type) const {
        return *GameConfig::Values().BoosterConfig.GetBoosterConfigItem(type);
    }
    int Stock(BoosterType type) { return data_->GetBoosterDataSave(type)->Amount; }

    struct Spend {
        int amount;
        std::string reason;
    };
    GameHarness game_;
    GameData* data_ = nullptr;
    std::vector<Spend> spent_;
    std::vector<std::string> standIns_;
    std::function<void(int, const std::string&)> spendHook_;
};

TEST_F(SellBoosterPopupTest, BuysAtExactlyThePriceAndNotOneCoinShort) {
    StandIn(kShop);
    StandIn(kFreeCoin);
    struct Case {
        const char* name;
        int coinsOverPrice;
        bool china;
        int coinAdsWatched;
        bool bought;
        const std::string* opens;  // the popup that opens instead, when not bought
    };
    // The limit for free coins lies between the two last rows: after 4 adverts the restricted
    // region still gets the free-coins popup, after 5 it gets the shop.
    const Case cases[] = {
        {"exactly the price", 0, false, 0, true, nullptr},
        {"more than the price", 250, false, 0, true, nullptr},
        {"one coin short: the shop", -1, false, 0, false, &kShop},
        {"one coin short, restricted region: free coins", -1, true, 4, false, &kFreeCoin},
        {"restricted region with five coin adverts watched: the shop", -1, true, 5, false, &kShop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (BoosterType type : {BoosterType::Rainbow, BoosterType::Laser}) {
            SCOPED_TRACE(static_cast<int>(type));
            const BoosterConfigItem& item = Catalogue(type);
            GameManager::IsChina = c.china;
            data_->Data.NumCoinAds = c.coinAdsWatched;
            // Starting from 1 and not 0 shows that a purchase adds to the stock instead of
            // replacing it.
            data_->SetBoosterAmount(type, 1);
            data_->SetCoin(item.Cost + c.coinsOverPrice);
            spent_.clear();
            int bought = 0;
            SellBoosterPopup* popup = Open(type, false, [&bought] { ++bought; });
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(game_.Screen(kSell), nullptr);
            popup->ButtonBuy.Get()->Click();
            popup->ButtonBuy.Get()->Click();  // a second tap in the same frame buys nothing more
            if (c.bought) {
                // The price is taken once although the button was clicked twice: with 250 coins
                // over the price, 250 remain.
                EXPECT_EQ(data_->Coin(), c.coinsOverPrice);
                EXPECT_EQ(Stock(type), 1 + item.SellAmount);
                EXPECT_EQ(bought, 1);
                ASSERT_EQ(spent_.size(), 1u);
                EXPECT_EQ(spent_[0].amount, item.Cost);
                EXPECT_EQ(spent_[0].reason, GameData::CoinReason::Booster(type));
                EXPECT_EQ(game_.Screen(kSell), nullptr);
                EXPECT_EQ(game_.Screen(kShop), nullptr);
                EXPECT_EQ(game_.Screen(kFreeCoin), nullptr);
            } else {
                // The rows without a purchase are one coin short, so an untouched balance is the
                // price minus one.
                EXPECT_EQ(data_->Coin(), item.Cost - 1);
                EXPECT_EQ(Stock(type), 1);
                EXPECT_EQ(bought, 0);
                EXPECT_TRUE(spent_.empty());
                EXPECT_NE(game_.Screen(kSell), nullptr) << "the sale stays open behind";
                EXPECT_NE(game_.Screen(*c.opens), nullptr);
                EXPECT_EQ(game_.Screen(c.opens == &kShop ? kFreeCoin : kShop), nullptr);
                // The pop is done twice to match the two clicks, so no copy stays open for the
                // next row whether or not the second click opened one.
                CanvasManager::Pop(*c.opens);
                CanvasManager::Pop(*c.opens);
                popup->OnButtonCloseClicked();
            }
            game_.Step();
        }
    }
    EXPECT_EQ(std::string(GameData::CoinReason::Booster(BoosterType::Rainbow)), "booster_rainbow");
}

TEST_F(SellBoosterPopupTest, WithoutAShopTheCoinsShortAreToldOnThePopup) {
    // The notice is the fallback for when no shop menu is registered, so the test has no meaning
    // once one is.
    if (engine::Templates::Has(MenuPath(kShop))) GTEST_SKIP() << "the shop exists";
    const BoosterConfigItem& item = Catalogue(BoosterType::Bomb);
    data_->SetCoin(item.Cost - 1);
    SellBoosterPopup* popup = Open(BoosterType::Bomb, false, {});
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->ObjNotice, nullptr);
    EXPECT_FALSE(popup->ObjNotice->ActiveSelf());
    popup->ButtonBuy.Get()->Click();
    EXPECT_TRUE(popup->ObjNotice->ActiveSelf());
    EXPECT_NE(game_.Screen(kSell), nullptr);
    EXPECT_EQ(data_->Coin(), item.Cost - 1);
    // The next opening starts without the notice.
    popup->OnButtonCloseClicked();
    popup = Open(BoosterType::Bomb, false, {});
    EXPECT_FALSE(popup->ObjNotice->ActiveSelf());
}

TEST_F(SellBoosterPopupTest, BuyingFromTheDisplayArmsThatBoosterAndLocksTheBoardBriefly) {
    // A level past the Laser's unlock level.
    const int laserButton = static_cast<int>(BoosterType::Laser) - 1;  // the buttons follow the catalogue
    const int level = Catalogue(BoosterType::Laser).LevelUnlock + 2;
    data_->SetMaxLevelPlayed(level);
    for (int i = 0; i <= level; ++i) data_->Data.Levels[size_t(i)].IsUnlocked = true;
    data_->SetBoosterAmount(BoosterType::Laser, 0);
    GameManager::RequestedLevelIndex = level;
    GameManager::I()->StartGame();
    game_.StepSeconds(3);
    InGameMenu* hud = Hud();
    ASSERT_NE(hud, nullptr);
    std::vector<int> tapped;
    // The listener writes to a local vector, so it is removed by its id before the test returns.
    const auto id = hud->OnBoosterTapped.Add([&tapped](int index) { tapped.push_back(index); });
    const BoosterConfigItem& laser = Catalogue(BoosterType::Laser);
    data_->SetCoin(laser.Cost);
    int refreshed = 0;
    SellBoosterPopup* popup = Open(BoosterType::Laser, true, [&refreshed] { ++refreshed; });
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(LevelManager::I(), nullptr);
    // Zeroed so that the 0.1 read after the purchase can only have been set by it.
    LevelManager::I()->_swapTime = 0;
    popup->ButtonBuy.Get()->Click();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(tapped, std::vector<int>{laserButton});
    EXPECT_FLOAT_EQ(LevelManager::I()->_swapTime, 0.1f);
    EXPECT_EQ(game_.Screen(kSell), nullptr);

    // From the level start only the item refreshes: the display is not touched.
    tapped.clear();
    // The first purchase used up the exact price, so the coins are filled up again for the second.
    data_->SetCoin(laser.Cost);
    popup = Open(BoosterType::Laser, false, {});
    popup->ButtonBuy.Get()->Click();
    EXPECT_TRUE(tapped.empty());
    hud->OnBoosterTapped.Remove(id);
}

TEST_F(SellBoosterPopupTest, ShowsTheBoosterOnSaleAndRefusesToOpenForNone) {
    const BoosterConfigItem& thunder = Catalogue(BoosterType::Thunder);
    SellBoosterPopup* popup = Open(BoosterType::Thunder, false, {});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TextBoosterName.Get()->Term(), "Thunder_Name");
    EXPECT_EQ(popup->TextDescription.Get()->Term(), "ThunderDescription_Name");
    EXPECT_EQ(popup->TextCoin.Get()->GetText(), std::to_string(thunder.Cost));
    EXPECT_EQ(popup->TextRewardAmount.Get()->GetText(), fmt::format("x{}", thunder.SellAmount));
    EXPECT_EQ(popup->ImgIcon.Get()->GetSprite(), engine::Art::Sprite(thunder.Icon));
    // The back key is the close button.
    game_.PressKey(engine::Key::Escape);
    game_.Step(2);
    EXPECT_EQ(game_.Screen(kSell), nullptr);

    // The display's catalogue entry and the type's number name the same booster.
    popup = CanvasManager::PushAs<SellBoosterPopup>(kSell, UIParamList{&Catalogue(BoosterType::Bomb), false,
                                                                       std::function<void()>{}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->config->Type, BoosterType::Bomb);
    popup->OnButtonCloseClicked();
    // The caller's entry only names the booster. The popup takes its price from the catalogue, so
    // the -100 in this copy never becomes the cost.
    BoosterConfigItem entry = Catalogue(BoosterType::Rainbow);
    entry.Cost = -100;  // a changed copy does not change the price
    popup = CanvasManager::PushAs<SellBoosterPopup>(kSell, UIParamList{&entry, true, std::function<void()>{}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->config->Cost, Catalogue(BoosterType::Rainbow).Cost);
    EXPECT_TRUE(popup->isInGameMenu);
    popup->OnButtonCloseClicked();
    // A plain number works as the type, and the action may be left out of the array.
    popup = CanvasManager::PushAs<SellBoosterPopup>(kSell, UIParamList{4, false});
    EXPECT_EQ(popup->config->Type, BoosterType::Laser);
    popup->OnButtonCloseClicked();

    // Nothing to sell: logged, and no empty popup is left open.
    const int coins = data_->Coin();
    // The three inputs are no parameters, a type that has nothing to sell, and text where a type
    // belongs. A fresh log capture per input means an earlier error cannot satisfy a later check.
    for (const UIParams& params : {UIParams{}, UIParams{UIParamList{BoosterType::Random, false}},
                                   UIParams{UIParamList{std::string("Bomb")}}}) {
        engine::LogCapture log;
        CanvasManager::Push(kSell, params);
        EXPECT_EQ(game_.Screen(kSell), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "booster sale"));
    }
    EXPECT_EQ(data_->Coin(), coins);
}

}  // namespace
