/*
 * Produces the status texts, tooltips and cursors for the object under the mouse or being dragged.
 * The free functions work from their arguments alone, while the TCanvasTools methods fetch the
 * object and the chosen display unit from the host and pass the results back to it. Hover finds
 * its object through HitAt, so it sees the hit bitmap as last painted. Position and object texts
 * go to separate status panels and do not overwrite each other.
 */
#include "editor/canvas/CanvasToolsStatus.h"

#include "editor/canvas/CanvasTools.h"
#include "editor/canvas/CanvasToolsHitPass.h"
#include "model/DiagramLayer.h"
#include "objects/CurveObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "services/DesignerSetup.h"
#include "services/StoredText.h"

#include <QLocale>

#include <cmath>

namespace vt {

namespace {

QString NameOf(const TBaseObject& object) { return FromStoredText(object.Name); }

// The separator the desktop puts between items of a list: a semicolon where the comma is the decimal point.
QChar ListSeparator() { return QLocale().decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(','); }

} // namespace

// UnitsPerUnit is the number of document units in one display unit: with 64008 and two decimals,
// 32004 gives "0.50".
QString FormatLength(double documentUnits, const TDisplayUnit& unit)
{
  return QString::number(documentUnits / unit.UnitsPerUnit, 'f', unit.Decimals);
}

QString PositionText(TPoint position, const TDisplayUnit& unit)
{
  // The label follows the number directly, so a space between them has to be part of unit.Label.
  const QString label = QString::fromUtf8(unit.Label);
  return QStringLiteral("x=") + FormatLength(position.X, unit) + label + QStringLiteral("  y=") +
         FormatLength(position.Y, unit) + label;
}

QString DraggedSizeText(const TBaseObject& object, const TDisplayUnit& unit)
{
  const QString label = QString::fromUtf8(unit.Label);
  const TRect& b = object.Bounds;
  if (dynamic_cast<const TStraightLineObject*>(&object)) {
    // The coordinates are widened before subtracting so that distant corners cannot overflow an
    // integer. Sides of 3000 and 4000 give a length of 5000.
    const double length = std::hypot(double(b.Right) - b.Left, double(b.Bottom) - b.Top);
    return NameOf(object) + QStringLiteral(" (L=") + FormatLength(length, unit) + label + QLatin1Char(')');
  }
  if (dynamic_cast<const TRectangleObject*>(&object)) {
    return NameOf(object) + QStringLiteral(" (W=") + FormatLength(double(object.ObjectWidth()), unit) + label +
           ListSeparator() + QStringLiteral(" H=") + FormatLength(double(object.ObjectHeight()), unit) + label +
           QLatin1Char(')');
  }
  // The empty text tells ShowDraggedSize to leave the status panel as it is.
  return {};
}

TCanvasCursor HandleCursor(const TBaseObject& object, int handle)
{
  // Every point of a curve is a handle of its own.
  if (handle != 0 && dynamic_cast<const TCurveLineObject*>(&object)) return TCanvasCursor::Move;
  // Opposite corners and opposite sides share a cursor because they stretch along the same line.
  // The body of a curve also arrives here, as handle 0.
  switch (handle) {
  case 0: return TCanvasCursor::SizeAll;
  case hdTopLeft:
  case hdBottomRight: return TCanvasCursor::SizeNWSE;
  case hdTopRight:
  case hdBottomLeft: return TCanvasCursor::SizeNESW;
  case hdTopMiddle:
  case hdBottomMiddle: return TCanvasCursor::SizeNS;
  case hdLeftMiddle:
  case hdRightMiddle: return TCanvasCursor::SizeWE;
  case hdExtra: return TCanvasCursor::Rotate;
  default: return TCanvasCursor::Arrow;
  }
}

void TCanvasTools::Hover(const TCanvasMouseEvent& event)
{
  const THit hit = HitAt(event.Pixel);
  // Over empty canvas all three are reset; otherwise the name and tooltip of the last object would
  // remain.
  if (!hit.Object) {
    host_.SetStatusText(spHint, QString());
    host_.SetCanvasHint(QString());
    host_.SetCanvasCursor(TCanvasCursor::Arrow);
    return;
  }
  host_.SetStatusText(spHint, NameOf(*hit.Object));
  host_.SetCanvasHint(FromStoredText(hit.Object->GetHint()));
  // With Shift a press only toggles the selection and drags nothing (see ClickObject), so no move
  // or resize cursor is offered.
  host_.SetCanvasCursor(event.With(kmShift) ? TCanvasCursor::Arrow : HandleCursor(*hit.Object, hit.Handle));
}

void TCanvasTools::ShowPosition(TPoint position)
{
  // The unit is read from the options each time, so a changed setting shows with the next
  // position.
  host_.SetStatusText(spPosition, PositionText(position, DisplayUnit(host_.Options().DisplayUnits)));
}

void TCanvasTools::ShowDraggedSize()
{
  const TBaseObject* active = host_.ActiveObject();
  if (!active) return;
  const QString text = DraggedSizeText(*active, DisplayUnit(host_.Options().DisplayUnits));
  if (!text.isEmpty()) host_.SetStatusText(spHint, text);
}

} // namespace vt
