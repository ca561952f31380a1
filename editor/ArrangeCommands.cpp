/*
 * Moves, stretches, mirrors and turns the selected objects of the active layer. Aligning works out
 * an offset per object from its visual bounds and a reference rectangle, then applies it through
 * the object's own handle moves. Mirroring and turning go to the layer as one operation about a
 * common centre. Without a layer or a selection these commands end with no undo step.
 */
#include "editor/ArrangeCommands.h"

#include "editor/CommandParts.h"
#include "editor/EditorHost.h"
#include "expr/widgets/ValuePrompts.h"
#include "model/DiagramPage.h"
#include "services/UiText.h"

#include <numbers>

namespace vt {

namespace {

// The angle the any-angle prompt offers first, and the range it accepts, in degrees.
constexpr long double InitialAngle = 45;
constexpr long double AngleLimit = 1000;
constexpr int PromptWidth = 180;

// The sum is taken in 64 bits, so two 32-bit edges cannot overflow it; the half is cut toward
// zero, so -3 and 0 give -1.
int64_t Mid(int64_t a, int64_t b) { return (a + b) / 2; }

void MoveBy(TBaseObject& object, TPoint offset, int handle)
{
  TPoint moved;
  object.MoveHandle(offset.X, offset.Y, moved, 0, {1, 1}, handle);
}

void Align(TBaseObject& object, TAlignment alignment, const TRect& reference)
{
  // The bounds are read once, before the move. That still suits the second step of Fill, because
  // FillGrowth compares sizes only: an object from 10 to 30 against 0 to 100 moves by -10 and then
  // grows by 80.
  const TRect r = object.GetBounds();
  MoveBy(object, AlignOffset(alignment, r, reference), hdPlainMove);
  if (alignment == TAlignment::Fill) MoveBy(object, FillGrowth(r, reference), hdBottomRight);
}

} // namespace

TPoint AlignOffset(TAlignment alignment, const TRect& r, const TRect& reference)
{
  const TRect& R = reference;
  int64_t dx = 0, dy = 0;
  switch (alignment) {
  case TAlignment::Left: dx = int64_t(R.Left) - r.Left; break;
  // With a reference from 0 to 100 and an object from 10 to 31, this is 79 / 2 = 39, less 10: a
  // move of 29 that puts the object at 39 to 60.
  case TAlignment::CenterH: dx = (int64_t(R.Left) + R.Right + r.Left - r.Right) / 2 - r.Left; break;
  case TAlignment::Right: dx = int64_t(R.Right) - r.Right; break;
  case TAlignment::Top: dy = int64_t(R.Top) - r.Top; break;
  case TAlignment::CenterV: dy = (int64_t(R.Top) + R.Bottom + r.Top - r.Bottom) / 2 - r.Top; break;
  case TAlignment::Bottom: dy = int64_t(R.Bottom) - r.Bottom; break;
  case TAlignment::Fill:
    dx = int64_t(R.Left) - r.Left;
    dy = int64_t(R.Top) - r.Top;
    break;
  }
  // The differences are formed in 64 bits and limited to the 32-bit range here, so extreme
  // coordinates stop at the limit instead of wrapping round.
  return {SaturatedInt32(dx), SaturatedInt32(dy)};
}

TPoint FillGrowth(const TRect& r, const TRect& reference)
{
  const TRect& R = reference;
  return {SaturatedInt32((int64_t(R.Right) - R.Left) - (int64_t(r.Right) - r.Left)),
          SaturatedInt32((int64_t(R.Bottom) - R.Top) - (int64_t(r.Bottom) - r.Top))};
}

void AlignActionExecute(const TCommandParts& parts, TAlignment alignment, const char* actionName)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  const TDiagramPage* page = parts.Host.ActivePage();
  if (!layer || !page) return;
  const int selected = layer->SelectedCount();
  if (selected == 0) return;
  if (selected == 1) {
    // The active object takes precedence; the layer's last selected one stands in when there is
    // none.
    TBaseObject* object = parts.Host.ActiveObject() ? parts.Host.ActiveObject() : layer->LastSelected();
    Align(*object, alignment, {0, 0, page->Width, page->Height});
  } else {
    // Taken before the loop, because each move can change the selection's bounds and later objects
    // would then be lined up with a different rectangle.
    const TRect reference = layer->GetSelectionBounds();
    for (TBaseObject* object : *layer) {
      if (object->Selected) Align(*object, alignment, reference);
    }
  }
  parts.RecordStep(actionName, false);
}

void RotateFlipActionExecute(const TCommandParts& parts, bool flipX, bool flipY, double degrees,
                             const char* actionName)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer || layer->SelectedCount() == 0) return;
  const TRect bounds = layer->GetSelectionBounds();
  const TPoint center{SaturatedInt32(Mid(bounds.Left, bounds.Right)), SaturatedInt32(Mid(bounds.Top, bounds.Bottom))};
  // Converts degrees to radians and reverses the sign, so 90 is passed on as minus half pi.
  layer->RotateFlipSelected(flipX, flipY, center, -degrees * std::numbers::pi / 180);
  parts.RecordStep(actionName, false);
}

void RotateActionExecute(const TCommandParts& parts)
{
  // The prompt shows this value and overwrites it with the answer.
  long double degrees = InitialAngle;
  if (!AskFloat(UiText("Rotate"), UiText("Rotation angle") + QLatin1Char(':'), degrees, 1, PromptWidth, AngleLimit,
                -AngleLimit)) {
    return;
  }
  RotateFlipActionExecute(parts, false, false, static_cast<double>(degrees), "RotateAction");
}

} // namespace vt
