// TPropertyObject, a holder of property values on the object contract. The property dialog edits several
// selected objects through one (LoadFromSelection, then WriteBackToSelection), and the editor keeps one as
// the style given to new objects, whose Assign then copies exactly the ids the holder has.
//
// The holder's values are copies (see TPropertyValue), so it never refers into objects destroyed since.
#pragma once

#include "model/BaseObject.h"

#include <array>

namespace vt {

class TBaseObjectList;

class TPropertyObject : public TBaseObject {
public:
  uint32_t Mask = 0;  // the ids that hold a value
  std::array<TPropertyValue, PropertyCount> Values;
  TBaseObjectList* EditedList = nullptr;  // the list whose selected objects are being edited, or none

  const char* ClassName() const override { return "TPropertyObject"; }
  TPropertyValue GetProperty(int id) const override;
  void SetProperty(int id, const TPropertyValue& value) override;
  uint32_t GetPropertyMask() const override { return Mask; }
  // A new, empty holder; the template is ignored.
  std::unique_ptr<TBaseObject> CreateFrom(const TBaseObject* templ) const override;
  // A holder is never cloned: none.
  std::unique_ptr<TBaseObject> Clone() const override { return nullptr; }
  int TypeTag() const override { return -1; }

  // Starts editing the selected objects of list: every id that a selected object supports and the holder
  // does not hold yet is taken from it, so each value comes from the first selected object that has it.
  // When Bounds are held, the holder's own Bounds become that rectangle.
  void LoadFromSelection(TBaseObjectList& list);
  // Writes the ids of changedIds that the holder has to every selected object of EditedList that supports
  // them, through the object's own SetProperty: a group takes them itself, never its members. What was not
  // changed stays each object's own; for Bounds that means each edge and size separately (see EditedBounds).
  void WriteBackToSelection(uint32_t changedIds) const;
  // The rectangle an object of the selection gets when the holder's Bounds were edited: the holder's own
  // Bounds are what the dialog showed and Values[Bounds] what it wrote. A new left or top moves the object's
  // rectangle there keeping its size; a new width or height sizes it from its own left or top edge.
  TRect EditedBounds(const TRect& own) const;
};

} // namespace vt
