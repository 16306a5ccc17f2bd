// The picture's one real-to-integer conversion: to the nearest integer, halves away from zero.
#pragma once
#include <cmath>

namespace picture {

inline long Round(double value) { return std::lround(value); }

}  // namespace picture
