#include "TextRules.h"

#include <gtest/gtest.h>

TEST(Smoke, NumberText)
{
    EXPECT_EQ(valdorane::TextRules::numberText(15.0 / 68 * 100, {",", " "}), "22,0588235294118");
}
