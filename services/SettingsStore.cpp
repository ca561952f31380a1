/*
 * Provides the shared settings store, created on first call, and turns stored limits into absolute
 * sizes.
 */
#include "services/SettingsKeys.h"

#include "foundation/InputLimits.h"

#include <QCoreApplication>

namespace vt {

std::string ProgramFolder()
{
  if (!QCoreApplication::instance()) return {};
  return QCoreApplication::applicationDirPath().toStdString();
}

TProgramSetup& SettingsStore()
{
  static TProgramSetupRegistry store(SettingsOrganisation, SettingsApplication);
  return store;
}

void ApplyInputLimitSettings(TProgramSetup& settings)
{
  // A stored 0 or negative number counts as missing, so a picture limit of 0 becomes 256 units.
  // Widening first makes the multiplication 64-bit.
  const auto limit = [&](std::string_view key, std::int32_t fallback) {
    const std::int32_t value = settings.ReadIntegerDefault(key, fallback);
    return int64_t(value > 0 ? value : fallback) * LimitUnit;
  };
  SetPictureLimit(limit(SettingKey::MaxPictureMpx, SettingDefault::MaxPictureMpx));
  SetDocumentLimit(limit(SettingKey::MaxDocumentMB, SettingDefault::MaxDocumentMB));
}

} // namespace vt
