// Shows the busy cursor for the lifetime of a scope. The cursor comes back on every way out of the scope,
// also when an exception passes, and scopes nest.
#pragma once

namespace vt {

class TBusyCursor {
public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace vt
