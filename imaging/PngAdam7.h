// The seven passes of Adam7 interlacing (PNG standard, section 8.2). Pass p holds the pixels at
// x = X0 + i * DX, y = Y0 + j * DY; together the passes cover every pixel once, in the order of the pattern
//
//   1 6 4 6 2 6 4 6
//   7 7 7 7 7 7 7 7
//   5 6 5 6 5 6 5 6
//   7 7 7 7 7 7 7 7
//   3 6 4 6 3 6 4 6
//   7 7 7 7 7 7 7 7
//   5 6 5 6 5 6 5 6
//   7 7 7 7 7 7 7 7
#pragma once

#include <array>
#include <cstdint>

namespace vt::png {

struct TAdam7Pass {
  uint8_t X0, Y0, DX, DY;

  // Pixels per row of this pass for an image of the given width (0 when the pass has no column).
  uint32_t Width(uint32_t imageWidth) const { return imageWidth > X0 ? (imageWidth - X0 + DX - 1) / DX : 0; }
  uint32_t Height(uint32_t imageHeight) const { return imageHeight > Y0 ? (imageHeight - Y0 + DY - 1) / DY : 0; }
};

inline constexpr std::array<TAdam7Pass, 7> Adam7Passes{{
  {0, 0, 8, 8},
  {4, 0, 8, 8},
  {0, 4, 4, 8},
  {2, 0, 4, 4},
  {0, 2, 2, 4},
  {1, 0, 2, 2},
  {0, 1, 1, 2},
}};

} // namespace vt::png
