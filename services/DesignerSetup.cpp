/*
 * Copies the editing options between the settings store and a plain struct, one key for each
 * field. Loading repairs as it reads: a number outside its range is replaced before it reaches the
 * struct, so the ranges hold for code that uses the fields afterwards. Saving writes the same ten
 * keys and checks nothing, so it relies on the struct already being in range.
 */
#include "services/DesignerSetup.h"

#include "services/SettingsKeys.h"

#include <algorithm>
#include <cmath>

namespace vt {

void LoadDesignerSetup(TDesignerSetup& setup, TProgramSetup& store)
{
  // The member initialisers of the struct are the source of the fallback values here.
  const TDesignerSetup defaults;

  // The unit indexes a table: anything outside it would read past the table's end.
  const std::int32_t units = store.ReadIntegerDefault(SettingKey::DisplayUnits, defaults.DisplayUnits);
  // The range is tested on the 32-bit value, before narrowing: a stored 256 cast first would
  // become 0 and pass.
  setup.DisplayUnits = units >= 0 && units < DisplayUnitCount ? static_cast<std::uint8_t>(units)
                                                              : defaults.DisplayUnits;
  // The grid is clamped, not reset: a stored 0 or -5 gives 1, and only a missing value gives 2520.
  setup.GridX = std::max(1, store.ReadIntegerDefault(SettingKey::GridX, defaults.GridX));
  setup.GridY = std::max(1, store.ReadIntegerDefault(SettingKey::GridY, defaults.GridY));
  setup.ShowGrid = store.ReadBoolDefault(SettingKey::ShowGrid, defaults.ShowGrid);
  setup.ReversePrint = store.ReadBoolDefault(SettingKey::ReversePrint, defaults.ReversePrint);

  // A negative history length or a clipboard scale below 1 would size buffers from garbage.
  const std::int32_t undo = store.ReadIntegerDefault(SettingKey::UndoHistory, defaults.UndoHistory);
  setup.UndoHistory = undo >= 0 ? undo : defaults.UndoHistory;
  const std::int32_t scale = store.ReadIntegerDefault(SettingKey::ClipboardScale, defaults.ClipboardScale);
  setup.ClipboardScale = scale >= 1 ? scale : defaults.ClipboardScale;

  setup.Antialiasing = store.ReadBoolDefault(SettingKey::Antialiasing, defaults.Antialiasing);
  // The struct's own default is an empty path, so the fallback is asked for here.
  setup.DictionaryPath = store.ReadStringDefault(SettingKey::DictionaryPath, ProgramFolder());

  // Eight damaged bytes can spell NaN, an infinity or a negative size.
  const double printScaling = store.ReadFloatDefault(SettingKey::PrintScaling, defaults.PrintScaling);
  // Infinity passes the test for above 0, so isfinite is needed as well.
  setup.PrintScaling = std::isfinite(printScaling) && printScaling > 0 ? printScaling : defaults.PrintScaling;
}

void SaveDesignerSetup(const TDesignerSetup& setup, TProgramSetup& store)
{
  store.WriteInteger(SettingKey::DisplayUnits, setup.DisplayUnits);
  store.WriteInteger(SettingKey::GridX, setup.GridX);
  store.WriteInteger(SettingKey::GridY, setup.GridY);
  store.WriteBool(SettingKey::ShowGrid, setup.ShowGrid);
  store.WriteBool(SettingKey::ReversePrint, setup.ReversePrint);
  store.WriteInteger(SettingKey::UndoHistory, setup.UndoHistory);
  store.WriteInteger(SettingKey::ClipboardScale, setup.ClipboardScale);
  store.WriteBool(SettingKey::Antialiasing, setup.Antialiasing);
  store.WriteString(SettingKey::DictionaryPath, setup.DictionaryPath);
  store.WriteFloat(SettingKey::PrintScaling, setup.PrintScaling);
}

} // namespace vt
