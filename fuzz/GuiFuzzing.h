// For the targets that draw through the Qt canvas: the application object the canvas needs, made once. (The
// leak checker's suppressions for the font matcher come with every fuzz target, see vt_add_fuzz.)
#pragma once

#include "platform/GuiSession.h"

namespace vt::fuzz {

inline void EnsureGui()
{
  static const bool ready = (EnsureGuiApplication(), true);
  (void)ready;
}

} // namespace vt::fuzz
