#pragma once

namespace orbit {

// A colour with four channels in 0.0–1.0; records store colours as 32-bit ARGB integers instead
// (Utils::getARGBFromColor / getColorFromARGB convert).
struct Color {
    double a = 1.0;
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    bool operator==(const Color&) const = default;
};

} // namespace orbit
