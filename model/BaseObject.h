// TBaseObject, the abstract base of every drawing object: the common fields (name, bounds, selection, link
// points, attached connectors), the numbered properties with their support mask, handles and the hit-colour
// protocol, grid-snapped moves and resizes, scaling, rotation and mirroring, and the common part of every
// stored object record.
//
// Attachments are plain references kept consistent by notifications: a connector glued to this object is in
// LinkedObjects; it hears LinkedObjectMoved after every change of bounds or link points, LinkPointDeleted
// when a link point goes, and LinkedObjectDestroyed when this object is destroyed.
#pragma once

#include "foundation/SmallBlockPool.h"
#include "foundation/StreamUtils.h"
#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/PropertyIds.h"
#include "model/PropertyValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt {

class TBaseObjectList;
class TObjectFieldVisitor;

// Handle ids. Handles 1..8 resize, handle 0 moves the object snapping its nearest link point to the grid,
// handle 9 is an extra handle of some classes; any other value is a plain move.
enum THandle : int {
  hdSnapMove = 0,
  hdTopLeft = 1,
  hdTopRight = 2,
  hdBottomLeft = 3,
  hdBottomRight = 4,
  hdTopMiddle = 5,
  hdBottomMiddle = 6,
  hdLeftMiddle = 7,
  hdRightMiddle = 8,
  hdExtra = 9,
  hdPlainMove = -1,
};

// MoveHandle flag bit 0: the edge opposite each moved edge moves the other way (resize about the centre).
constexpr uint32_t mfResizeFromCenter = 1;

// Anchors bits.
enum : uint8_t {
  anLeft = 1, anRight = 2, anTop = 4, anBottom = 8, anScaleHorizontal = 16, anScaleVertical = 32,
};

class TBaseObject : public TStreamClass, public TSmallBlockObject {
public:
  TBaseObject() = default;
  // Tells every attached object that this one goes.
  ~TBaseObject() override;
  TBaseObject(const TBaseObject&) = delete;
  TBaseObject& operator=(const TBaseObject&) = delete;

  TRect Bounds;
  TBaseObjectList* Owner = nullptr;  // set by TBaseObjectList::AddObject
  TLinkPoints LinkPoints;
  std::string Name;
  uint8_t Anchors = 0;
  bool Selected = false;
  const void* TreeNode = nullptr;    // the object tree's node of this object; not stored

  const std::vector<TBaseObject*>& LinkedObjects() const { return linkedObjects; }

  // Copies every property the source supports (ids of its mask, in id order) through SetProperty, so this
  // object takes what it accepts, then the source's Bounds.
  void Assign(const TAssignObject& source) override;
  // The common record part: Name (short string), Bounds (4 x int32), Anchors (byte).
  void SaveToStream(TBaseStream& stream) override;
  const char* ClassName() const override { return "TBaseObject"; }

  // Numbered properties. GetProperty of an id the class does not support raises
  // "Invalid property for <class>: <id>"; SetProperty ignores such ids.
  virtual TPropertyValue GetProperty(int id) const;
  virtual void SetProperty(int id, const TPropertyValue& value);
  // source, to which this object is attached, moved or changed; false means this object is no longer attached.
  virtual bool LinkedObjectMoved(TBaseObject& source) { return false; }
  virtual void LinkedObjectDestroyed(TBaseObject& source) {}
  virtual void LinkPointDeleted(TBaseObject& source, int index) {}
  // The list order changed: refresh stored list indices of attachment targets.
  virtual void StoreLinkIndices() {}
  // After loading: turn stored list indices into references.
  virtual void ResolveLinkIndices() {}
  // A new object of this object's class, styled from templ when given.
  virtual std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const = 0;
  virtual std::unique_ptr<TBaseObject> Clone() const = 0;
  virtual TRect GetBounds() const { return Bounds; }
  virtual void Draw(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor);
  // Where Draw paints, in the context's device pixels: the rectangle, grown by what a class draws beyond
  // it. Selection handles are not included.
  virtual TRect PaintedExtent(const TDrawContext& context) const;
  virtual void DrawAntialiased(TCanvas& canvas, const TDrawContext& context) {}
  virtual void DrawShadow(TCanvas& canvas, const TDrawContext& context) {}
  virtual void DrawSelection(TCanvas& canvas, const TDrawContext& context, uint32_t hitColor);
  virtual uint32_t GetPropertyMask() const { return BaseObjectMask; }
  virtual std::string GetHint() const { return {}; }
  // Moves handle by (dx, dy) snapping to grid (two steps, at least 1); delta receives what really moved.
  virtual void MoveHandle(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle);
  virtual void Scale(TPoint origin, double factorX, double factorY);
  virtual void RotateFlip(bool flipX, bool flipY, TPoint center, double angle);
  virtual void EndMove() {}
  // The stored type tag of the class (1..12); -1 for classes that are never stored.
  virtual int TypeTag() const = 0;
  // Reads the record written by SaveToStream from a file of the given version.
  virtual void LoadVersioned(TBaseStream& stream, int version);

  // The record of this object in a selection record. Connectors write their glue as positions among the
  // selected objects there; every other class writes its ordinary record.
  virtual void SaveSelectionToStream(TBaseStream& stream) { SaveToStream(stream); }
  // Called by the list loader before the object is appended: stored glue indices that are not negative are
  // increased by offset, the number of objects the list held before. Only connectors store such indices;
  // they answer true, and the loader resolves them (ResolveLinkIndices) once it has read the list.
  virtual bool OffsetLinkIndices(int32_t offset) { return false; }
  // The member list of a group, which takes property changes meant for the group; none for other classes.
  virtual TBaseObjectList* GroupMembers() { return nullptr; }
  // Reports the stored fields that are not numbered properties (see TObjectFieldVisitor).
  virtual void DescribeFields(TObjectFieldVisitor& visitor) const {}

  int64_t ObjectWidth() const { return int64_t(Bounds.Right) - Bounds.Left; }
  int64_t ObjectHeight() const { return int64_t(Bounds.Bottom) - Bounds.Top; }
  // The document position of link point index.
  TPoint LinkPointPosition(int index) const;
  bool SupportsProperty(int id) const { return id >= 0 && id < 32 && (GetPropertyMask() & PropertyBit(id)); }

  void AddLinkedObject(TBaseObject& obj);
  // Removes one attachment of obj, if any.
  void RemoveLinkedObject(TBaseObject& obj);
  // After any change of bounds or link points: every attached object that is not itself selected (those
  // move with the selection) follows; those that answer false are dropped.
  void NotifyLinkedObjects();
  // LinkPointDeleted(this, index) on every attached object, the last first.
  void NotifyLinkPointDeleted(int index);

protected:
  [[noreturn]] void RaiseInvalidProperty(int id) const;

private:
  bool IsAttached(const TBaseObject* obj) const;

  std::vector<TBaseObject*> linkedObjects;
};

// What Clone makes for the classes that copy by their properties: a new object of class T, then
// Assign(original), so that the copy has what the properties carry and nothing the object only caches.
template <class T>
std::unique_ptr<T> AssignedCopy(const T& original)
{
  auto copy = std::make_unique<T>();
  copy->Assign(original);
  return copy;
}

} // namespace vt
