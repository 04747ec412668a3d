// Two-float vector used for screen points, sprite origins and board motion.
#pragma once

namespace tovi {

// A plain value type: two public floats and component-wise arithmetic.
class Vector2f {
public:
    Vector2f() : x(0.0f), y(0.0f) {}
    Vector2f(float x_, float y_) : x(x_), y(y_) {}
    Vector2f(const Vector2f&) = default;
    Vector2f& operator=(const Vector2f&) = default;
    // The virtual destructor gives every Vector2f a vtable pointer, so it is larger than two
    // floats.
    virtual ~Vector2f() = default;

    // Each arithmetic operator works on x and y separately; the scalar ones scale both by the same
    // factor.
    Vector2f operator+(const Vector2f& o) const { return Vector2f(x + o.x, y + o.y); }
    Vector2f operator-(const Vector2f& o) const { return Vector2f(x - o.x, y - o.y); }
    Vector2f operator*(float f) const { return Vector2f(x * f, y * f); }
    Vector2f operator/(float f) const { return Vector2f(x / f, y / f); }
    // The compound operators change this vector and return it, so they can be chained.
    Vector2f& operator+=(const Vector2f& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2f& operator*=(float f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    Vector2f& operator/=(float f)
    {
        x /= f;
        y /= f;
        return *this;
    }

    float dot(const Vector2f& o) const { return x * o.x + y * o.y; }
    // Without the square root, this is enough for comparing distances.
    float lengthSquared() const { return x * x + y * y; }
    float length() const;
    // Leaves a zero vector unchanged instead of dividing by zero.
    void normalise();

    // Public, and read and written directly by callers such as Sprite.
    float x;
    float y;
};

}  // namespace tovi
