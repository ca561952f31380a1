// TBaseObjectList, an owning list of drawing objects in drawing order (the last is on top), with the
// operations the editor uses on the objects of a layer: selection, z-order, bounds, hit testing, moves and
// grouped property changes, and the stored form of a list (count, then tag and record of every object).
#pragma once

#include "foundation/DynamicLists.h"
#include "model/BaseObject.h"
#include "model/ObjectPositions.h"

#include <memory>

namespace vt {

class TBaseObjectList : public TDynamicObjectList<TBaseObject> {
public:
  // The largest number of objects a stored list can hold (the count is a uint16).
  static constexpr int MaxStoredCount = 65535;

  const char* ClassName() const override { return "TBaseObjectList"; }

  // Appends obj, makes this list its Owner and returns its index.
  int AddObject(std::unique_ptr<TBaseObject> obj)
  {
    obj->Owner = this;
    return Add(std::move(obj));
  }

  // The topmost object whose normalised stored rectangle, widened by tolerance, contains the point. x, y and
  // tolerance are device pixels of context.
  TBaseObject* ObjectAt(int32_t x, int32_t y, int32_t tolerance, const TDrawContext& context) const;

  void SelectAll();
  void DeselectAll();
  int SelectedCount() const;
  // The topmost selected object, or none.
  TBaseObject* LastSelected() const;
  // The number of selected objects before obj; -1 when obj is not selected or not in the list.
  int SelectedIndexOf(const TBaseObject* obj) const;
  // The index of obj, or -1. Both are scans, or lookups while a TObjectPositionScope is open on the list.
  int PositionOf(const TBaseObject* obj) const;

  void DeleteSelected();
  // Both keep the relative order of the moved objects.
  void BringSelectedToFront();
  void SendSelectedToBack();
  void BringToFront(TBaseObject& obj);
  void SendToBack(TBaseObject& obj);

  void StoreAllLinkIndices();

  // Unions of GetBounds of all or of the selected objects, and of the normalised stored rectangles of all
  // objects; (0, 0, 0, 0) for an empty set.
  TRect GetObjectsBounds() const;
  TRect GetSelectionBounds() const;
  TRect GetExtent() const;

  // One selected object moves its handle; two or more move together by the grid-rounded offset, which
  // delta receives.
  void MoveSelected(int32_t dx, int32_t dy, TPoint& delta, uint32_t flags, TPoint grid, int handle);
  void RotateFlipSelected(bool flipX, bool flipY, TPoint center, double angle);
  // Sets the property on every selected object that supports it (or on all of them when force is set);
  // groups pass it on to their members.
  void SetPropertyOfSelected(int id, const TPropertyValue& value, bool force);

  // Each object draws with its list index as hit colour.
  virtual void DrawObjects(TCanvas& canvas, const TDrawContext& context);
  virtual void DrawObjectsAntialiased(TCanvas& canvas, const TDrawContext& context);
  virtual void DrawShadows(TCanvas& canvas, const TDrawContext& context);

  // Appends the objects of a stored list. Glue indices are shifted past the objects already there, then the
  // glue of the whole list is resolved. A failed read removes what it appended, so the list stays as it was.
  virtual void LoadVersioned(TBaseStream& stream, int version);
  // The object count (at most MaxStoredCount, else an error before anything is written), then each object's
  // type tag and record.
  void SaveToStream(TBaseStream& stream) override;

protected:
  // Writes the selected objects as SaveToStream writes all, through their selection records.
  void SaveSelectedObjects(TBaseStream& stream);

private:
  friend class TObjectPositionScope;
  // The table of an open position scope, built at its first question.
  const TObjectPositions* Positions() const;
  mutable bool positionScope_ = false;
  mutable std::unique_ptr<TObjectPositions> positions_;
};

// Writes a list count as uint16; a count beyond 65535 raises message (a pattern with the count's %d) instead
// of storing a truncated count that would corrupt the file.
void WriteStoredCount(TBaseStream& stream, int count, std::string_view message);

} // namespace vt
