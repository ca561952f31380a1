// The editing options: display units, grid, printing, undo depth, clipboard scale, smoothing and the
// dictionary folder. The main window loads them at start and saves them at exit; the options dialog edits
// a copy.
#pragma once

#include "services/ProgramSetup.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

namespace SettingKey {
inline constexpr std::string_view DisplayUnits = "DisplayUnits";
inline constexpr std::string_view GridX = "GridX";
inline constexpr std::string_view GridY = "GridY";
inline constexpr std::string_view ShowGrid = "ShowGrid";
inline constexpr std::string_view ReversePrint = "ReversePrint";
inline constexpr std::string_view UndoHistory = "UndoHistory";
inline constexpr std::string_view ClipboardScale = "ClipboardScale";
inline constexpr std::string_view Antialiasing = "Antialiasing";
inline constexpr std::string_view DictionaryPath = "DictionaryPath";
inline constexpr std::string_view PrintScaling = "PrintScaling";
} // namespace SettingKey

// The number of entries of the display unit table (millimetre, centimetre, inch, point, 300 dpi, 600 dpi).
inline constexpr std::uint8_t DisplayUnitCount = 6;

struct TDesignerSetup {
  std::uint8_t DisplayUnits = 0;     // index into the display unit table; 0 is millimetres
  std::int32_t GridX = 2520;         // document units (1 mm), at least 1
  std::int32_t GridY = 2520;
  bool ShowGrid = false;
  bool ReversePrint = false;
  std::int32_t UndoHistory = 5;      // undo steps kept
  std::int32_t ClipboardScale = 1;   // scale of metafiles put on the clipboard, at least 1
  bool Antialiasing = true;          // smoothing of the slide show and of bitmap export
  std::string DictionaryPath;        // folder of the spell-check dictionaries
  double PrintScaling = 1.0;         // print size relative to the design size, finite and above 0

  bool operator==(const TDesignerSetup&) const = default;
};

// Reads every option; a missing value, one of another type or one outside its range takes the default
// (the dictionary folder defaults to ProgramFolder()).
void LoadDesignerSetup(TDesignerSetup& setup, TProgramSetup& store);
void SaveDesignerSetup(const TDesignerSetup& setup, TProgramSetup& store);

} // namespace vt
