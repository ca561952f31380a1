// TPictureObject, the abstract base of the objects that show a picture in their rectangle (bitmaps,
// metafiles, inherited layers): a corner drag keeps the picture's proportions unless Ctrl is held, and the
// link points are part of the stored record.
//
// Stored record part, after the common part of every object and before the class's own fields:
//   link point count  uint16      version 2 on (fvPictureLinkPoints); older files have none
//   link points       count x (X float64, Y float64)
#pragma once

#include "model/BaseObject.h"

#include <memory>

namespace vt {

// MoveHandle flag bit 2 (the editor's Ctrl key): a corner drag resizes freely.
constexpr uint32_t mfFreeResize = 4;

class TPictureObject : public TBaseObject {
public:
  // Height / width remembered during a proportional corner drag; 0 while none is remembered.
  double AspectRatio = 0;

  const char* ClassName() const override { return "TPictureObject"; }
  void SaveToStream(TBaseStream& stream) override;
  // 1 gives Bounds, 17 the link points.
  TPropertyValue GetProperty(int id) const override;
  // 1 takes new bounds and forgets the proportions; 17 takes new link points, and the glued ends of the
  // indices that no longer exist come off, the highest first.
  void SetProperty(int id, const TPropertyValue& value) override;
  // Pictures are made by their own constructors, never as a styled default object: a plain object of the
  // class. The template is ignored, since a style's fill colour would replace a bitmap's picture.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override { return NewEmpty(); }
  // Corner handles keep the proportions the picture had at the first corner step: the left or right
  // edge follows the mouse and the top or bottom edge follows the width. Every other move, and Ctrl,
  // resizes as any object does and forgets the proportions.
  void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle) override;
  void LoadVersioned(TBaseStream& stream, int version) override;

protected:
  TPictureObject() = default;

  // A plain-constructed object of the same class, for CreateFrom.
  virtual std::unique_ptr<TPictureObject> NewEmpty() const = 0;

  // Re-expresses the link points after the picture turned by angle (clockwise on the screen) about its
  // centre while its size went from oldWidth x oldHeight to newWidth x newHeight. A new size with a zero
  // side cannot hold relative positions; the points then stay as they were.
  void TurnLinkPoints(double angle, int64_t oldWidth, int64_t oldHeight, int64_t newWidth, int64_t newHeight);
  // Bounds of width x height around the integer centre of the current bounds.
  void CenterBounds(int64_t width, int64_t height);
  // A stored record that cannot belong to a diagram ("Invalid diagram").
  [[noreturn]] static void RaiseInvalidRecord();
};

} // namespace vt
