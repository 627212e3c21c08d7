// How a fired booster is paid.

#include "gameplay/boosters/BoosterPayment.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// One row of the payment table: a purse before paying, the way of paying expected for that
// booster, and the purse that must be left.
struct PayCase {
    const char* name;
    BoosterType type;
    BoosterPurse before;
    BoosterPayment how;
    BoosterPurse after;
};

// Compares field by field, so a field added to the purse must be added here too, or the table
// stops noticing changes to it.
bool Same(const BoosterPurse& a, const BoosterPurse& b) {
    return a.freeReady == b.freeReady && a.newBoosterUi == b.newBoosterUi && a.rainbowPrePlay == b.rainbowPrePlay &&
           a.thunderPrePlay == b.thunderPrePlay && a.stock == b.stock;
}

TEST(BoosterPaymentTest, EachWayOfPaying) {
    using P = BoosterPayment;
    using T = BoosterType;
    // Purse braces read: free use ready, new display, rainbow pre-play, thunder pre-play, stock.
    // In the second row a laser has no free use, so stock drops from 2 to 1 and both pre-play
    // flags survive.
    const PayCase cases[] = {
        {"free laser before stock", T::Laser, {true, false, false, false, 2}, P::Free, {false, false, false, false, 2}},
        {"laser from stock", T::Laser, {false, true, true, true, 2}, P::Stock, {false, true, true, true, 1}},
        {"rainbow chosen before the level", T::Rainbow, {false, true, true, false, 3}, P::PrePlay, {false, true, false, false, 3}},
        {"thunder chosen before the level", T::Thunder, {false, true, false, true, 3}, P::PrePlay, {false, true, false, false, 3}},
        {"pre-play ignored without the new display", T::Thunder, {false, false, false, true, 3}, P::Stock, {false, false, false, true, 2}},
        {"bomb always from stock", T::Bomb, {false, true, true, true, 1}, P::Stock, {false, true, true, true, 0}},
        {"free wins over pre-play", T::Rainbow, {true, true, true, false, 0}, P::Free, {false, true, true, false, 0}},
        {"nothing to pay with", T::Bomb, {false, false, false, false, 0}, P::Refused, {false, false, false, false, 0}},
        {"a damaged negative stock", T::Laser, {false, false, false, false, -3}, P::Refused, {false, false, false, false, -3}},
        {"not a booster one can fire", T::Random, {true, false, false, false, 5}, P::Refused, {true, false, false, false, 5}},
    };
    for (const PayCase& c : cases) {
        BoosterPurse purse = c.before;
        // Choosing runs first and must leave the purse untouched; paying then starts from the same
        // state and has to give the same answer.
        EXPECT_EQ(ChooseBoosterPayment(c.type, purse), c.how) << c.name;
        EXPECT_TRUE(Same(purse, c.before)) << c.name;
        EXPECT_EQ(PayBooster(c.type, purse), c.how) << c.name;
        EXPECT_TRUE(Same(purse, c.after)) << c.name;
    }
}

TEST(BoosterPaymentTest, StockNeverGoesBelowZero) {
    BoosterPurse purse;
    // Only the stock is set, so the payments run 2 to 1, 1 to 0, then a refusal that leaves 0.
    purse.stock = 2;
    EXPECT_EQ(PayBooster(BoosterType::Bomb, purse), BoosterPayment::Stock);
    EXPECT_EQ(PayBooster(BoosterType::Bomb, purse), BoosterPayment::Stock);
    EXPECT_EQ(PayBooster(BoosterType::Bomb, purse), BoosterPayment::Refused);
    EXPECT_EQ(purse.stock, 0);
}

}  // namespace
