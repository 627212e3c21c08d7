/*
 * Adds the game's own effects around the base purchase flow. A purchase of a known pack raises the
 * shared PauseAds flag and the store's success or failure report lowers it; a granted success is
 * then counted in the player's progress and saved. Pack rewards end in one name-to-effect routine,
 * whether they come through the base or from an advert unlock. A refresh first matches the
 * subscription to the store's status and then hands out a due daily gift, so the gift depends on
 * the status just settled.
 */
#include "monetisation/purchases/GameIAP.h"

#include "state/GameData.h"
#include "state/GameDataSave.h"
#include "state/GameManager.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/Log.h"

namespace game {

// Built on the first call and kept for the run, so callers may hold on to the reference.
const std::vector<std::string>& GameIAP::AllPackNames() {
    static const std::vector<std::string> names{
        WeekendSale, StarterBundle, PopBundle,          GreateBundle, MightyBundle, SuperiorBundle, LegendaryBundle,
        CoinPack1,   CoinPack2,     CoinPack3,          CoinPack4,    CoinPack5,    CoinPack6,      RemovePopupAds,
        RemovePopupAdsSale,         PiggyBank,          SubScriptionWeek, SubScriptionMonth, SubScriptionYear};
    return names;
}

// The cast gives null both when there is no manager and when the manager is of another type, so
// callers must test the result.
GameIAP* GameIAP::Instance() { return dynamic_cast<GameIAP*>(IAPManager::I()); }

void GameIAP::Awake() {
    IAPManager::Awake();
    IsNotChina = true;
    InitPack();
}

// --- packs for the screens ----------------------------------------------------------------------

const PackageInfo* GameIAP::GetPack(const std::string& packName) {
    // The product sold now in each group, as the store last priced it (the groups never change
    // after set-up, so the pointer stays good for the run).
    GameIAP* self = Instance();
    if (!self) return nullptr;
    for (const auto& [name, group] : self->ActivePackages())
        if (group.CurrentActivePackage.PackageName == packName) return &group.CurrentActivePackage;
    // Reached for an unknown name and also for a catalogue pack that its group is not selling at
    // the moment.
    return nullptr;
}

// Pays straight through MyHandle, past the purchase events, so an advert unlock adds no purchase
// count here.
void GameIAP::UnlockPack(const PackageInfo& pack) {
    for (const RewardInfo& reward : pack.Rewards) MyHandle(reward.Name, reward.Amount);
}

// Names are compared exactly, case included. With no game data a booster reward adds nothing.
void GameIAP::MyHandle(const std::string& rewardName, int amount) {
    GameData* game = GameData::I();
    auto boost = [&](BoosterType type) {
        if (game) game->AddBooster(type, amount);
    };
    if (rewardName == "Bomb") {
        boost(BoosterType::Bomb);
    } else if (rewardName == "Rainbow") {
        boost(BoosterType::Rainbow);
    } else if (rewardName == "Thunder") {
        boost(BoosterType::Thunder);
    } else if (rewardName == "Laser") {
        boost(BoosterType::Laser);
    } else if (rewardName == "RemoveAds") {
        // The amount plays no part in this reward. The event below goes out even when there is no
        // adverts manager, so listeners hear of it each time.
        if (AdsManager* ads = AdsManager::I()) {
            ads->PurchaseRemoveAds();
            ads->HideBanner();
        }
        GameAds::OnRemoveAdsChanged().Invoke();
    }
    // "Coin" is paid by the screen through its coin fly; other names do nothing.
}

bool GameIAP::IsIAPOfferAds(const std::string& packName) {
    // A pack the remote list names but that has no unlock entry cannot be counted, so it is
    // sold for money as usual.
    GameIAP* self = Instance();
    if (!self || !self->GetIapConfigExt(packName)) return false;
    // The instance is asked for only once it is known to be valid. Without remote settings the
    // answer is false and the pack stays sold for money.
    GameRemoteConfig* remote = GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr;
    return remote && remote->IsIAPOfferAds(packName);
}

std::string GameIAP::GetDisplayPrice(const PackageInfo& info) { return GameManager::GetDisplayPrice(info); }

int GameIAP::GrantPurchasedCoins(int amount) {
    GameData* game = GameData::I();
    return game ? game->ClaimPendingIapCoins(amount) : 0;
}

const IapConfigExt* GameIAP::GetIapConfigExt(const std::string& packName) const {
    for (const IapConfigExt& e : IapConfigExtList)
        if (e.Key == packName) return &e;
    return nullptr;
}

// Changes existing entries only: names without an entry are ignored, and entries that the map does
// not mention keep their count. InitPack must therefore have filled the list first.
void GameIAP::UpdateIapConfigExt(const std::map<std::string, int>& counts) {
    for (const auto& [name, count] : counts)
        for (IapConfigExt& e : IapConfigExtList)
            if (e.Key == name) e.Count = count;
}

// Clearing first avoids duplicate entries on a repeated call, but it also puts every count back to
// 0, so remote counts have to be applied again afterwards. With no catalogue the list stays empty
// and IsIAPOfferAds answers false for every pack.
void GameIAP::InitPack() {
    IapConfigExtList.clear();
    if (const IAPPackages* config = PackageConfig())
        for (const PackageInfo& p : config->CurrentData()) IapConfigExtList.push_back(IapConfigExt{p.PackageName, 0});
}

// --- overrides ----------------------------------------------------------------------------------

void GameIAP::PurchaseItem(const std::string& packageName, CallbackDelegate callback,
                           const std::string& purchaseLocation) {
    // The flag goes up before the base call, so a result reported during that call still leaves it
    // lowered. An unknown name leaves the flag alone.
    const bool known = ActivePackages().Find(packageName) != nullptr;
    if (known) GameManager::PauseAds = true;
    IAPManager::PurchaseItem(packageName, std::move(callback), purchaseLocation);
    // Runs for every attempt, whatever its outcome and even for an unknown pack name.
    if (GameData* game = GameData::I(); game && game->StatusShowTutorialAtt()) game->SetStatusShowTutorialAtt(false);
}

void GameIAP::OnPurchaseSucceededEvent(const std::string& id, const std::string& orderId) {
    // On the main thread: the store's report was handed over by the dispatcher.
    GameManager::PauseAds = false;
    IAPManager::OnPurchaseSucceededEvent(id, orderId);
    // Reads the outcome of the report the base has just handled, so it must stay after that call.
    // A report that granted nothing is neither counted nor saved.
    if (!LastSuccessGranted()) return;
    const ActivePackageInfo* group = PackageIdentifierToActivePackage(id);
    const PackageInfo* product = PackageIdentifierToPackageInfo(id, false);
    std::string name = product ? product->PackageName : std::string();
    // The group's default pack takes precedence over the product's own name, so a price variant
    // counts towards its base pack. If neither is found the name stays empty, and both the count
    // and the save are skipped.
    if (group) {
        auto base = group->PackageList().Find(group->DefaultPackageIdentifier);
        if (base) name = base->PackageName;
    }
    if (GameData* game = GameData::I(); game && !name.empty()) {
        game->PurchasePackage(name);
        // The count (and the spending segment it feeds) survives a kill like the grant does.
        SaveGameManager::I().Save(true, true, true);
    }
}

void GameIAP::OnPurchaseFailedEvent(const std::string& message) {
    GameManager::PauseAds = false;
    IAPManager::OnPurchaseFailedEvent(message);
}

// The subscription is settled before the gift: one the store has just ended earns no gift, and one
// just started can earn it in the same pass.
void GameIAP::OnIAPPackRefreshed() {
    IAPManager::OnIAPPackRefreshed();
    CheckSubsciption();
    OnNewDay();
}

// Calls the refresh again after the gift, and the refresh calls this method again. The cycle stops
// when GetNewDay answers false, so the reset has to come before the refresh.
void GameIAP::OnNewDay() {
    SubScriptionManager* sub = SubScriptionManager::I();
    if (!sub || !sub->IsHaveSubScription() || !sub->GetNewDay()) return;
    sub->CheckReset();
    sub->UpdateRewardGiftSubScription();
    OnIAPPackRefreshed();
}

void GameIAP::HandleReward(const std::string& rewardName, int rewardAmount) {
    // The base only warns that it was not overridden.
    MyHandle(rewardName, rewardAmount);
}

// --- the subscription from the store ------------------------------------------------------------

namespace {

// Fallback length for when the store gives no expiry: "SubScription Month" gives 30, and a name
// with neither "Year" nor "Month" counts as a week.
int SubscriptionDays(const std::string& packName) {
    if (packName.find("Year") != std::string::npos) return 365;
    if (packName.find("Month") != std::string::npos) return 30;
    return 7;
}

}  // namespace

void GameIAP::OnSubscriptionBought(const PackageInfo& product) {
    SubScriptionManager* sub = SubScriptionManager::I();
    if (!sub) return;
    // An estimate counted from now, replaced below when the store lists this product with a real
    // expiry (above 0).
    DateTime expiry = Utility::GetCurrentTime().AddDays(SubscriptionDays(product.PackageName));
    if (kits::Store* store = StoreComponent(); store && store->CanListProducts()) {
        for (const auto& status : store->Products())
            if (status.id == product.PackageIdentifier.getString() && status.expiresUtcMs > 0)
                expiry = DateTime::FromUnixMs(status.expiresUtcMs);
    }
    sub->StartSubScription(product.PackageName, expiry, true);
}

void GameIAP::CheckSubsciption() {
    SubScriptionManager* sub = SubScriptionManager::I();
    kits::Store* store = StoreComponent();
    // A store that cannot list its products says nothing about the subscription, so a running one
    // is left untouched instead of being ended.
    if (!sub || !store || !store->CanListProducts()) return;
    const kits::StoreProductStatus* best = nullptr;
    std::vector<kits::StoreProductStatus> products = store->Products();
    for (const auto& status : products) {
        if (status.type != kits::StoreProductType::Subscription || !status.hasReceipt || !status.subscribedNow) continue;
        // Keeps the latest expiry; on a tie the first one stays. An expiry of 0 loses to any known
        // one. The pointer refers into the local products list, which must stay unchanged while it
        // is used.
        if (!best || status.expiresUtcMs > best->expiresUtcMs) best = &status;
    }
    if (!best) {
        if (sub->IsHaveSubScription()) {
            engine::Log::Info("the store reports no running subscription; the subscription ends");
            sub->EndSubScription();
        }
        return;
    }
    const PackageInfo* product = PackageIdentifierToPackageInfo(best->id, false);
    // A product the catalogue does not know is treated as the weekly pack, which also makes its
    // estimated length 7 days.
    const std::string name = product ? product->PackageName : std::string(SubScriptionWeek);
    const DateTime expiry = best->expiresUtcMs > 0 ? DateTime::FromUnixMs(best->expiresUtcMs)
                                                   : Utility::GetCurrentTime().AddDays(SubscriptionDays(name));
    if (!sub->IsHaveSubScription()) {
        sub->StartSubScription(name, expiry, false);
    } else if (best->expiresUtcMs > 0) {
        // Only an expiry from the store may extend a running subscription. The estimate counts
        // from now, so using it here would push the end further away at every refresh. An earlier
        // date never shortens the subscription.
        const auto current = sub->ExpireDateTime();
        if (!current || *current < expiry) sub->AddExpireDate(expiry);
    }
}

}  // namespace game
