#include <gtest/gtest.h>

#include "platform/KeyState.h"

using namespace qorw;

TEST(KeyState, OnePressGivesOneRequestHoweverLongItIsHeld) {
    keys::Clear();
    EXPECT_FALSE(keys::TakePressed(Key::Escape));
    keys::SetDown(Key::Escape, true);
    keys::SetDown(Key::Escape, true);  // the same press seen again on its way to a parent widget
    EXPECT_TRUE(keys::IsDown(Key::Escape));
    EXPECT_TRUE(keys::TakePressed(Key::Escape));
    EXPECT_FALSE(keys::TakePressed(Key::Escape));
    keys::SetDown(Key::Escape, false);
    EXPECT_FALSE(keys::IsDown(Key::Escape));
    EXPECT_FALSE(keys::TakePressed(Key::Escape));
    keys::SetDown(Key::Escape, true);
    keys::SetDown(Key::Escape, false);  // a quick tap between two looks still counts
    EXPECT_TRUE(keys::TakePressed(Key::Escape));
    EXPECT_FALSE(keys::TakePressed(Key::Space)) << "keys are independent";
}
