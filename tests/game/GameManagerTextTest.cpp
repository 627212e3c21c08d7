// The small static services of the application flow: price and countdown texts, the tablet shape.

#include "state/GameManager.h"
#include "framework/config/PackageInfo.h"

#include <gtest/gtest.h>

namespace {

using game::GameManager;

// Each row pins one rule of GetDisplayPrice. A display text that is given is returned as it
// stands, so the EUR row ignores its price. An empty currency means dollars with two decimals,
// dropped when the price is whole: 19.989999 rounds to 19.99, but 5.0 gives 5. VND loses its
// fraction without rounding up, so 1234567.9 ends in 567.
TEST(GameManagerTextTest, DisplayPrices) {
    struct Case {
        const char* currency;
        double price;
        const char* display;
        const char* expected;
    };
    for (const Case& c : {Case{"", 4.99, "", "$ 4.99"},  // never cut to "$ 4"
                          Case{"", 5.0, "", "$ 5"},
                          Case{"", 0.5, "", "$ 0.50"},
                          Case{"", 19.989999, "", "$ 19.99"},
                          Case{"VND", 1234567.9, "", "1,234,567 VND"},
                          Case{"VND", 999, "", "999 VND"},
                          Case{"VND", 1000, "", "1,000 VND"},
                          Case{"EUR", 4.99, "4,99 €", "4,99 €"}}) {
        game::PackageInfo info;
        info.Currency = c.currency;
        info.Price = c.price;
        info.DisplayPrice = c.display;
        EXPECT_EQ(GameManager::GetDisplayPrice(info), c.expected) << c.currency << " " << c.price;
    }
}

// Part seconds round up, so 3661.2 counts as 3662, which is 01:01:02. Exactly 86400 still shows as
// a clock; beyond it the text turns to days, also rounded up, so 86401 is already 2 days. A
// negative time reads like its positive twin.
TEST(GameManagerTextTest, Countdowns) {
    struct Case {
        float seconds;
        const char* expected;
    };
    for (const Case& c : {Case{0, "00:00:00"}, Case{0.2f, "00:00:01"}, Case{3661.2f, "01:01:02"},
                          Case{86400, "24:00:00"}, Case{86401, "2 days"}, Case{90000, "2 days"},
                          Case{172800, "2 days"}, Case{172801, "3 days"}, Case{-90000, "2 days"}}) {
        EXPECT_EQ(GameManager::TimeFormat(c.seconds), c.expected) << c.seconds;
    }
}

TEST(GameManagerTextTest, TabletShapes) {
    EXPECT_FALSE(GameManager::IsTabletAspect(1.3333f));
    EXPECT_TRUE(GameManager::IsTabletAspect(1.3333334f));  // 4:3
    EXPECT_TRUE(GameManager::IsTabletAspect(1.6f));         // 16:10
    EXPECT_TRUE(GameManager::IsTabletAspect(1.7749f));
    EXPECT_FALSE(GameManager::IsTabletAspect(1.775f));
    EXPECT_FALSE(GameManager::IsTabletAspect(1920.0f / 1080.0f));  // a phone
}

}  // namespace
