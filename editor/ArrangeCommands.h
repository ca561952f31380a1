// The commands that place the selected objects of the active layer: the seven align commands, Mirror,
// Flip and the rotations. Each ends in one undo step named after the command; the object tree keeps its
// shape, so it is not rebuilt.
//
// Aligning one object lines it up with the page; aligning several lines each of them up with the bounds
// of all of them. What lines up are the visual bounds (GetBounds), which include line widths and texts.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>

namespace vt {

struct TCommandParts;

enum class TAlignment : uint8_t { Left, CenterH, Right, Top, CenterV, Bottom, Fill };

// How far an object with visual bounds r moves to line up with reference: the centre is the mean of the two
// edges' sums, halved toward zero (so an object one unit narrower than the reference stays at its left).
// For Fill it is the move of the top-left corner; FillGrowth gives what the bottom-right corner then adds.
TPoint AlignOffset(TAlignment alignment, const TRect& r, const TRect& reference);
TPoint FillGrowth(const TRect& r, const TRect& reference);

void AlignActionExecute(const TCommandParts& parts, TAlignment alignment, const char* actionName);
// Mirror (left to right), Flip (top to bottom) and the turns, about the centre of the selection's bounds.
// A positive angle turns counter-clockwise on the screen.
void RotateFlipActionExecute(const TCommandParts& parts, bool flipX, bool flipY, double degrees,
                             const char* actionName);
// "Any angle...": asks for the angle in degrees first; cancelling ends the command.
void RotateActionExecute(const TCommandParts& parts);

} // namespace vt
