/*
 * Decides how a booster is paid for and applies that decision to the caller's purse. PayBooster
 * takes its answer from ChooseBoosterPayment, so asking first and paying afterwards agree as long
 * as the purse has not changed in between.
 */
#include "gameplay/boosters/BoosterPayment.h"

#include "state/GlobalInfo.h"

namespace game {

BoosterPayment ChooseBoosterPayment(BoosterType type, const BoosterPurse& purse) {
    if (type != BoosterType::Bomb && type != BoosterType::Rainbow && type != BoosterType::Thunder &&
        type != BoosterType::Laser)
        return BoosterPayment::Refused;
    if (purse.freeReady) return BoosterPayment::Free;
    // The laser has no pre-play choice; a bomb is always paid from the stock.
    if (purse.newBoosterUi) {
        if (type == BoosterType::Thunder && purse.thunderPrePlay) return BoosterPayment::PrePlay;
        if (type == BoosterType::Rainbow && purse.rainbowPrePlay) return BoosterPayment::PrePlay;
    }
    return purse.stock > 0 ? BoosterPayment::Stock : BoosterPayment::Refused;
}

BoosterPayment PayBooster(BoosterType type, BoosterPurse& purse) {
    BoosterPayment how = ChooseBoosterPayment(type, purse);
    switch (how) {
        case BoosterPayment::Free: purse.freeReady = false; break;
        case BoosterPayment::PrePlay:
            // PrePlay is chosen for Thunder and Rainbow alone, so the other branch is Rainbow.
            if (type == BoosterType::Thunder)
                purse.thunderPrePlay = false;
            else
                purse.rainbowPrePlay = false;
            break;
        // Stock is chosen only above zero, so the last one goes from 1 to 0.
        case BoosterPayment::Stock: --purse.stock; break;
        case BoosterPayment::Refused: break;
    }
    return how;
}

bool IsNewBoosterUi() {
    // The link may be empty, and calling an empty one would fail.
    const auto& link = GlobalInfo::GetLinks().newBoosterUI;
    return link && link();
}

}  // namespace game
