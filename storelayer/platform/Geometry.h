/*
 * A plain pair of floats, compared exactly, without any tolerance.
 */
#pragma once

namespace store {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

}  // namespace store
