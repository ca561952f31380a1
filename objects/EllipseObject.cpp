/*
 * Draws an ellipse as a box figure whose corner roundings are so large that no straight edge
 * remains.
 */
#include "objects/EllipseObject.h"

#include "model/ObjectFactory.h"

namespace vt {

namespace {

const TObjectClassRegistrar registerEllipse{TEllipseObject::Tag, MakeObjectOfClass<TEllipseObject>};

} // namespace

void TEllipseObject::Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor)
{
  DrawBoxFigure(canvas, context, hitColor, EllipseCorners, EllipseCorners);
}

} // namespace vt
