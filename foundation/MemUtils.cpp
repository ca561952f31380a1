#include "foundation/MemUtils.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

namespace vt {

namespace {

// The default Assign and AssignTo hand the work to the other object of the pair. The pair whose exchange is
// under way is remembered, so that when neither class implements it the second hand-over ends with an error
// instead of going round for ever. Only the same pair is refused: an AssignTo that assigns sub-objects
// starts exchanges of other pairs, which go ahead normally.
struct AssignPair {
  const TAssignObject* source = nullptr;
  const TAssignObject* dest = nullptr;
};
thread_local AssignPair PendingFallback;

class FallbackScope {
public:
  FallbackScope(const TAssignObject& source, const TAssignObject& dest) : saved(PendingFallback)
  {
    PendingFallback = {&source, &dest};
  }
  ~FallbackScope() { PendingFallback = saved; }
  FallbackScope(const FallbackScope&) = delete;
  FallbackScope& operator=(const FallbackScope&) = delete;

  static bool Pending(const TAssignObject& source, const TAssignObject& dest)
  {
    return PendingFallback.source == &source && PendingFallback.dest == &dest;
  }

private:
  AssignPair saved;
};

[[noreturn]] void RaiseCannotAssign(const TAssignObject& source, const TAssignObject& dest)
{
  throw Exception(FormatText(LookupString("Cannot assign %s to %s"), {source.ClassName(), dest.ClassName()}));
}

} // namespace

void TAssignObject::Assign(const TAssignObject& source)
{
  if (FallbackScope::Pending(source, *this)) RaiseCannotAssign(source, *this);
  FallbackScope scope(source, *this);
  source.AssignTo(*this);
}

void TAssignObject::AssignTo(TAssignObject& dest) const
{
  if (FallbackScope::Pending(*this, dest)) RaiseCannotAssign(*this, dest);
  FallbackScope scope(*this, dest);
  dest.Assign(*this);
}

} // namespace vt
