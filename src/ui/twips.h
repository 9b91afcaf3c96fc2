#pragma once
// Twips (1440 per inch) against pixels at a logical resolution, truncating toward zero.
namespace ui {

constexpr int kTwipsPerInch = 1440;

constexpr int TwipsToPixels(int twips, int dpi) { return twips * dpi / kTwipsPerInch; }
constexpr int PixelsToTwips(int pixels, int dpi) { return dpi > 0 ? pixels * kTwipsPerInch / dpi : 0; }

}  // namespace ui
