/*
 * Adds a corner radius to the shared figure code: it is stored after the shape's record, exposed
 * as a property, and turned into pixel diameters for DrawBoxFigure, which paints the figure, its
 * hit area and the text.
 */
#include "objects/RectangleObject.h"

#include "foundation/Rounding.h"
#include "model/FileVersions.h"
#include "model/ObjectFactory.h"

namespace vt {

namespace {

const TObjectClassRegistrar registerRectangle{TRectangleObject::Tag, MakeObjectOfClass<TRectangleObject>};

} // namespace

void TRectangleObject::SaveToStream(TBaseStream& stream)
{
  TShapeObject::SaveToStream(stream);
  WriteValue<int32_t>(stream, CornerRadius);
}

void TRectangleObject::LoadVersioned(TBaseStream& stream, int version)
{
  TShapeObject::LoadVersioned(stream, version);
  // Older records lack the field, so nothing is read for them; reading anyway would consume bytes
  // that belong to whatever follows.
  CornerRadius = version >= fvRectCornerRadius ? ReadValue<int32_t>(stream) : 0;
}

TPropertyValue TRectangleObject::GetProperty(int id) const
{
  if (id == piCornerRadius) return TPropertyValue::Integer(CornerRadius);
  return TShapeObject::GetProperty(id);
}

void TRectangleObject::SetProperty(int id, const TPropertyValue& value)
{
  if (id == piCornerRadius)
    CornerRadius = value.AsInteger();
  else
    TShapeObject::SetProperty(id, value);
}

void TRectangleObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  // The corner ellipse's diameters in pixels.
  const int32_t cornerW = CornerRadius != 0 ? RoundInt(2.0 * CornerRadius * context.ScaleX) : 0;
  const int32_t cornerH = CornerRadius != 0 ? RoundInt(2.0 * CornerRadius * context.ScaleY) : 0;
  // Each axis has its own scale, so radius 10 at scales 0.5 and 1 gives a 10 x 20 ellipse. If both
  // diameters round to 0, the corners are drawn square.
  DrawBoxFigure(canvas, context, hitColor, cornerW, cornerH);
}

} // namespace vt
