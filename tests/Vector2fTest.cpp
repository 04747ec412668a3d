/*
 * Tests Vector2f arithmetic, dot product and length, and that normalise leaves the zero vector at
 * zero and scales other vectors to unit length.
 */
#include <gtest/gtest.h>

#include "Vector2f.h"

using tovi::Vector2f;

TEST(Vector2f, ArithmeticAndLength)
{
    Vector2f a(3.0f, 4.0f);
    const Vector2f b(1.0f, -2.0f);
    EXPECT_FLOAT_EQ((a + b).x, 4.0f);
    EXPECT_FLOAT_EQ((a - b).y, 6.0f);
    EXPECT_FLOAT_EQ((a * 2.0f).y, 8.0f);
    EXPECT_FLOAT_EQ((a / 2.0f).x, 1.5f);
    EXPECT_FLOAT_EQ(a.dot(b), -5.0f);
    EXPECT_FLOAT_EQ(a.lengthSquared(), 25.0f);
    EXPECT_FLOAT_EQ(a.length(), 5.0f);
    // The compound steps chain: (3,4)+(1,-2)=(4,2), minus (1,1) gives (3,1), doubled (6,2),
    // quartered (1.5,0.5).
    a += b;
    a -= Vector2f(1.0f, 1.0f);
    a *= 2.0f;
    a /= 4.0f;
    EXPECT_FLOAT_EQ(a.x, 1.5f);
    EXPECT_FLOAT_EQ(a.y, 0.5f);
}

TEST(Vector2f, NormaliseKeepsZeroVector)
{
    Vector2f zero;
    zero.normalise();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    Vector2f v(0.0f, -3.0f);
    v.normalise();
    EXPECT_FLOAT_EQ(v.y, -1.0f);
    EXPECT_FLOAT_EQ(v.length(), 1.0f);
}
