/*
 * Converts between what a property editor shows and the codes, opacity values and radians it
 * stores, through pure functions that share nothing but two constant alignment tables.
 */
#include "dialogs/PropertyLists.h"

#include <cmath>

namespace vt {

namespace {

constexpr TListEntry FullHorizontalAlignments[] = {{Translatable("Left"), -1},
                                                   {Translatable("Center"), 2},
                                                   {Translatable("Right"), 1},
                                                   {Translatable("Block left"), 0},
                                                   {Translatable("Block right"), 3}};

constexpr TListEntry BlockHorizontalAlignments[] = {
    {Translatable("Block left"), 0}, {Translatable("Center"), 2}, {Translatable("Block right"), 3}};

} // namespace

std::span<const TListEntry> HorizontalAlignments(bool blockOnly)
{
  if (blockOnly) return BlockHorizontalAlignments;
  return FullHorizontalAlignments;
}

int32_t BlockAlignment(int32_t value)
{
  // The block list has no entry for -1 and 1. Other values pass unchanged, even unknown ones, for
  // which EntryOfCode then finds no entry.
  switch (value) {
  case -1: return 0;
  case 1: return 3;
  default: return value;
  }
}

int EntryOfCode(std::span<const TListEntry> entries, int32_t code)
{
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Code == code) return static_cast<int>(i);
  return -1;
}

int32_t LineEndCode(uint8_t style, int32_t size)
{
  if (style == 0) return 0;
  // Style 2 with size 3 gives 2 + 3 * 256 = 770; the mask keeps a larger size out of the higher
  // bytes.
  return style | (size & 0xFF) << 8;
}

int32_t OpacityFromPercent(long double percent)
{
  // 50 percent gives 127.5, which becomes the even neighbour 128 in the default rounding mode.
  return static_cast<int32_t>(std::nearbyint(percent / 100 * 255));
}

long double PercentFromOpacity(int32_t opacity) { return opacity / 255.0L * 100; }

float RadiansFromDegrees(long double degrees) { return static_cast<float>(-degrees * 0.017453292519943295L); }

long double DegreesFromRadians(float radians) { return -radians * 57.29577951308232L; }

} // namespace vt
