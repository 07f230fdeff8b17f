// Vec2: the drawing code's plain float pair (screen pixels, y downwards).
#pragma once

namespace vk {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr void set(float x_, float y_) {
    x = x_;
    y = y_;
  }
  constexpr Vec2& operator+=(Vec2 b) {
    x += b.x;
    y += b.y;
    return *this;
  }
  // Component-wise product.
  constexpr Vec2& operator*=(Vec2 b) {
    x *= b.x;
    y *= b.y;
    return *this;
  }
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr bool operator!=(Vec2 a, Vec2 b) { return a.x != b.x || a.y != b.y; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) { return !(a != b); }

  // Rotation about a pivot; on screen a positive angle turns clockwise.
  Vec2 rotateAbout(Vec2 pivot, float radians) const;
};

}  // namespace vk
