/*
 * Turns a group of lines into a polygon by walking from corner to corner. The polygon first takes
 * over the first member's properties through Assign, then the walk gathers one vertex per pass,
 * and SetDocumentVertices receives the whole list at the end. Failures raise exceptions, and the
 * unique_ptr then frees the half-built polygon.
 */
#include "objects/GroupToPolygon.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "objects/GroupObject.h"
#include "objects/PolygonObject.h"
#include "objects/StraightLineObject.h"

#include <vector>

namespace vt {

namespace {

constexpr std::string_view TooFewLines = Translatable("Too few lines to create polygon");

// Lines keep their ends in the two corners of their rectangle; the walk looks at those corners of every
// member, so it also reaches members that are not lines (and refuses them there).
TPoint StartOf(const TBaseObject& obj) { return {obj.Bounds.Left, obj.Bounds.Top}; }
TPoint EndOf(const TBaseObject& obj) { return {obj.Bounds.Right, obj.Bounds.Bottom}; }

} // namespace

std::unique_ptr<TPolygonObject> GroupToPolygon(const TGroupObject& group)
{
  const TBaseObjectList& members = group.Members;
  const int n = members.Count();
  if (n < 3) throw Exception(LookupString(TooFewLines));

  std::unique_ptr<TPolygonObject> polygon = TPolygonObject::CreatePolygon(nullptr);
  const TBaseObject& first = *members[0];
  polygon->Assign(first);
  // A name that is still the line's default gives way to "Polygon"; any other name is kept.
  if (const auto* text = dynamic_cast<const TTextObject*>(&first); text && polygon->Name == text->DefaultName())
    polygon->Name = "Polygon";

  std::vector<TRealPoint> vertices;
  vertices.reserve(n);
  const TBaseObject* current = &first;
  TPoint s = StartOf(first);
  for (int entry = 0; entry < n; ++entry) {
    if (!dynamic_cast<const TStraightLineObject*>(current))
      throw Exception(LookupString("All objects in group must be simple lines"));
    vertices.push_back({double(s.X), double(s.Y)});
    const TBaseObject* next = nullptr;
    // The current line also touches s, so without skipping it the walk could turn straight back.
    // Lines (0,0)-(10,0), (10,0)-(10,10), (10,10)-(0,0) give the vertices (0,0), (10,10), (10,0).
    for (const TBaseObject* candidate : members)
      if (candidate != current && (StartOf(*candidate) == s || EndOf(*candidate) == s)) {
        next = candidate;
        break;
      }
    if (!next) throw Exception(LookupString("Group must consist of connected lines"));
    s = StartOf(*next) == s ? EndOf(*next) : StartOf(*next);
    current = next;
  }
  if (!polygon->SetDocumentVertices(vertices)) throw Exception(LookupString(TooFewLines));
  return polygon;
}

} // namespace vt
