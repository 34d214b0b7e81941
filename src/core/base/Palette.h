#pragma once

#include <QtGlobal>

#include <array>

namespace orbit {

// The two colour palettes the screens offer, as the ARGB integers records store. "Black" is black at
// 45 % (alpha 115) in both; the order is part of the data: records of the companion application keep
// the colour itself, but pickers show the entries in exactly this order.
struct Palette {
    // List head colours and card frame colours.
    static constexpr std::array<qint64, 22> colors22{
        0xFF03A9F4, // light blue
        0xFF40C4FF, // light blue accent
        0xFF8BC34A, // light green
        0xFFB2FF59, // light green accent
        0xFFFFD740, // amber accent
        0xFFCDDC39, // lime
        0xFFEEFF41, // lime accent
        0x73000000, // black at 45 %
        0xFFFFC107, // amber
        0xFF2196F3, // blue
        0xFF607D8B, // blue grey
        0xFF795548, // brown
        0xFF00BCD4, // cyan
        0xFF4CAF50, // green
        0xFF3F51B5, // indigo
        0xFFCDDC39, // lime, a second time
        0xFFFF9800, // orange
        0xFFE91E63, // pink
        0xFF9C27B0, // purple
        0xFFF44336, // red
        0xFF009688, // teal
        0xFFFFEB3B, // yellow
    };

    // Kanban colours, label colours and plan category colours.
    static constexpr std::array<qint64, 15> colors15{
        0x73000000, // black at 45 %
        0xFFFFC107, // amber
        0xFF2196F3, // blue
        0xFF607D8B, // blue grey
        0xFF795548, // brown
        0xFF00BCD4, // cyan
        0xFF4CAF50, // green
        0xFF3F51B5, // indigo
        0xFFCDDC39, // lime
        0xFFFF9800, // orange
        0xFFE91E63, // pink
        0xFF9C27B0, // purple
        0xFFF44336, // red
        0xFF009688, // teal
        0xFFFFEB3B, // yellow
    };
};

} // namespace orbit
