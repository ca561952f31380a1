// TAssignObject, the base of every class whose instances can be copied onto each other,
// and small memory routines.
#pragma once

namespace vt {

class TAssignObject {
public:
  virtual ~TAssignObject() = default;
  // Copies source onto this object; the default asks source to do it (AssignTo), once.
  virtual void Assign(const TAssignObject& source);
  // Copies this object onto dest; the default asks dest to do it (Assign), once.
  virtual void AssignTo(TAssignObject& dest) const;
  virtual const char* ClassName() const { return "TAssignObject"; }
};

} // namespace vt
