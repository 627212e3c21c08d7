/*
 * Buys one pack without a tap when the setting kSetting names it. Start launches Run, which waits
 * out the loading screen, checks the pack and sends it through the ordinary purchase path.
 */
#include "monetisation/purchases/StoreTryout.h"

#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "monetisation/purchases/GameIAP.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace game {

void StoreTryout::Start() {
    std::string pack = engine::Settings::I().GetString(kSetting);
    if (!pack.empty()) StartCoroutine(Run(std::move(pack)));
}

// The name is taken by value so that the coroutine keeps it across its waits.
engine::Task StoreTryout::Run(std::string pack) {
    // Once the loading screen is gone (the home screen, or level 1 on the very first run).
    const std::string loading(GlobalInfo::UILoading);
    // WaitUntil passes at once if the loading screen is not up yet, so this pause gives it time to
    // appear.
    co_await engine::WaitSeconds(0.5);
    co_await engine::WaitUntil([&] { return CanvasManager::IsSpecificUIShown(loading) == nullptr; });
    co_await engine::WaitSeconds(1.0);
    GameIAP* iap = GameIAP::Instance();
    const PackageInfo* info = GameIAP::GetPack(pack);
    if (!iap || !info) {
        engine::Log::Warning("{}: there is no pack \"{}\" to try", kSetting, pack);
        co_return;
    }
    // Summed beforehand and captured by value; with a callback waiting, the manager leaves the
    // coins pending for it to credit.
    int coins = 0;
    for (const RewardInfo& r : info->Rewards)
        if (r.Name == "Coin") coins += r.Amount;
    iap->PurchaseItem(
        pack,
        [coins](bool ok, const std::string& text) {
            if (ok)
                GameIAP::GrantPurchasedCoins(coins);
            else
                engine::Log::Info("{}: {}", kSetting, text);
        },
        "tester");
}

}  // namespace game
