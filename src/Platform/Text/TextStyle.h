// How a text is drawn: size, face, colours, outline, alignment and line breaking.
#pragma once

#include "Platform/Math/Vector.h"

namespace Match3::Platform {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    // Em size in the label's units (pixels at scale 1).
    float fontSize = 36.0f;
    bool bold = false;
    // Titles and numbers: the display face, or the bold one for a text with a character it lacks.
    bool display = false;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Lines are aligned among themselves and the block within its rectangle.
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    // Lines wider than this break between words (a word wider than it, between characters); 0: only "\n" breaks.
    float wrapWidth = 0.0f;
    // Multiplies the font's line height.
    float lineSpacing = 1.0f;
    // Thickness relative to the font size, 1 being a quarter of it; 0 draws no outline.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace Match3::Platform
