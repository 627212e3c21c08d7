#include "tests/meta/home/HomeTestSupport.h"

#include "engine/ui/Button.h"

using namespace game;
using hometest::HomeTest;

TEST_F(HomeTest, DebugShot) {
    MainMenu* home = Home();
    ASSERT_NE(home, nullptr);
    game_.Step(5);
    game_.Screenshot("/tmp/home_debug.png");
    auto c = game_.ReferenceCentreOf("MainMenu", "ButtonFB");
    ASSERT_TRUE(c);
    printf("FB at %f %f active %d\n", c->x, c->y, (int)home->ButtonFB->gameObject()->ActiveInHierarchy());
}
