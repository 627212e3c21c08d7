#pragma once
// How a fired booster is paid: a free use earned on its button's meter first, then (under the
// new booster display, for Rainbow and Thunder) the choice made before the level, then one from
// the player's stock. A booster the player has none of and no free use for is refused, so the
// stock never goes below zero.

#include "state/GameDataSave.h"

namespace game {

enum class BoosterPayment { Free, PrePlay, Stock, Refused };

struct BoosterPurse {
    bool freeReady = false;       // the button's meter is full
    bool newBoosterUi = false;    // the remote switch for the new booster display
    bool rainbowPrePlay = false;  // chosen before the level, unused so far
    bool thunderPrePlay = false;
    int stock = 0;                // the player's stock of this booster
};

// Which way this booster is paid (nothing is changed).
BoosterPayment ChooseBoosterPayment(BoosterType type, const BoosterPurse& purse);

// Applies the payment to the purse: clears the free use or the pre-play choice, or takes one from
// the stock. Returns what was used; Refused leaves the purse as it was.
BoosterPayment PayBooster(BoosterType type, BoosterPurse& purse);

// The remote switch of the new booster display (Rainbow and Thunder chosen before the level), as
// the application's links give it; off while nothing provides it.
bool IsNewBoosterUi();

}  // namespace game
