// For the targets that draw through the Qt canvas: the application object the canvas needs, made once, and
// the leak checker told about the font matcher, which keeps a few allocations of its configuration until the
// process ends. Included by one source file of each such target.
#pragma once

#include "platform/GuiSession.h"

extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libfontconfig.so\n";
}

namespace vt::fuzz {

inline void EnsureGui()
{
  static const bool ready = (EnsureGuiApplication(), true);
  (void)ready;
}

} // namespace vt::fuzz
