// The program's command table: every command with its name, category, caption (with the access key of its
// menu entry), shortcuts, hint and icon. The main window makes one QAction per row (Actions.h).
#pragma once

#include <span>

namespace vt {

struct TActionRow {
  const char* Name;
  const char* Category;
  const char* Caption;     // "&" marks the access key
  const char* Shortcut;    // portable key names; empty for none
  const char* Secondary;   // further shortcuts separated by ";"; empty for none
  const char* Hint;        // empty: completed from the caption (CompleteActionHints)
  const char* ThemeIcon;   // freedesktop icon name, or empty
  const char* OwnIcon;     // our own icon in the resources (":/icons/NAME.svg"): fallback or the only one
  bool Checkable = false;
  int Tag = 0;
};

std::span<const TActionRow> ActionTable();

} // namespace vt
