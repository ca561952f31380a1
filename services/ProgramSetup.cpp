/*
 * Layers convenience reads over a small set of typed reads that report failure by their return
 * value: one group raises an error, the other falls back to a default. The registry store supplies
 * the typed reads and writes on QSettings. It knows two stored forms, text and byte arrays:
 * Booleans travel as integers and doubles as byte arrays, so their writers reach the read-only
 * check through WriteInteger and WriteBinary.
 */
#include "services/ProgramSetup.h"

#include "services/UiText.h"

#include "foundation/Errors.h"
#include "foundation/TextFormat.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstring>
#include <limits>

namespace vt {

// --- TProgramSetup ---------------------------------------------------------------------------------------

void TProgramSetup::RaiseValueNotFound(std::string_view name) const
{
  // ClassName() is virtual, so the message names the concrete store, as in "TProgramSetupRegistry:
  // Value not found: Zoom".
  throw Exception(std::string(ClassName()) + LookupString(": Value not found: ") + std::string(name));
}

std::string TProgramSetup::ReadStringValue(std::string_view name)
{
  std::string text;
  if (!ReadString(name, text)) RaiseValueNotFound(name);
  return text;
}

std::int32_t TProgramSetup::ReadIntegerValue(std::string_view name)
{
  std::int32_t value = 0;
  if (!ReadInteger(name, value)) RaiseValueNotFound(name);
  return value;
}

bool TProgramSetup::ReadBoolValue(std::string_view name)
{
  bool value = false;
  if (!ReadBool(name, value)) RaiseValueNotFound(name);
  return value;
}

// A stored empty string that ReadString accepts counts as found and wins over the fallback.
std::string TProgramSetup::ReadStringDefault(std::string_view name, std::string_view fallback)
{
  std::string text;
  return ReadString(name, text) ? text : std::string(fallback);
}

std::int32_t TProgramSetup::ReadIntegerDefault(std::string_view name, std::int32_t fallback)
{
  std::int32_t value = 0;
  return ReadInteger(name, value) ? value : fallback;
}

bool TProgramSetup::ReadBoolDefault(std::string_view name, bool fallback)
{
  bool value = false;
  return ReadBool(name, value) ? value : fallback;
}

double TProgramSetup::ReadFloatDefault(std::string_view name, double fallback)
{
  double value = 0;
  return ReadFloat(name, value) ? value : fallback;
}

// --- TProgramSetupRegistry -------------------------------------------------------------------------------

namespace {

// Tests the exact type, because a QVariant holding a byte array would also convert to a string.
bool IsBinary(const QVariant& value)
{
  return value.typeId() == QMetaType::QByteArray;
}

// The text of a value stored as a string or a number; nothing for binary data and lists.
bool ValueText(const QVariant& value, QString& text)
{
  // A missing key gives an invalid QVariant. Lists are ruled out by type, since QVariant can
  // convert a string list to a string too; an unquoted comma in a hand-edited file produces such a
  // list.
  if (!value.isValid() || IsBinary(value) || value.typeId() == QMetaType::QStringList) return false;
  if (!value.canConvert<QString>()) return false;
  text = value.toString();
  return true;
}

} // namespace

// The flag does not change how QSettings is opened; the write and delete methods enforce it
// through CheckWritable().
TProgramSetupRegistry::TProgramSetupRegistry(std::string_view organisation, std::string_view application,
                                             bool readOnly)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, ToQString(organisation),
                                            ToQString(application))),
      readOnly_(readOnly)
{
}

// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares the class.
TProgramSetupRegistry::~TProgramSetupRegistry() = default;

void TProgramSetupRegistry::CheckWritable() const
{
  if (readOnly_) throw Exception(LookupString("The settings are open for reading only"));
}

// Looks at the name only, so a typed read can still fail on a value that exists.
bool TProgramSetupRegistry::ValueExists(std::string_view name)
{
  return settings_->contains(ToQString(name));
}

bool TProgramSetupRegistry::DeleteValue(std::string_view name)
{
  CheckWritable();
  // QSettings::remove() reports nothing, so the answer has to be found before the removal.
  if (!settings_->contains(ToQString(name))) return false;
  settings_->remove(ToQString(name));
  return true;
}

void TProgramSetupRegistry::WriteString(std::string_view name, const std::string& text)
{
  CheckWritable();
  settings_->setValue(ToQString(name), QString::fromStdString(text));
}

void TProgramSetupRegistry::WriteInteger(std::string_view name, std::int32_t value)
{
  CheckWritable();
  settings_->setValue(ToQString(name), value);
}

void TProgramSetupRegistry::WriteFloat(std::string_view name, double value)
{
  // ReadFloat accepts a value only when its length equals sizeof(double), so this size is part of
  // the stored format.
  static_assert(sizeof(double) == 8);
  WriteBinary(name, &value, sizeof value);
}

void TProgramSetupRegistry::WriteBool(std::string_view name, bool value)
{
  WriteInteger(name, value ? 1 : 0);
}

void TProgramSetupRegistry::WriteBinary(std::string_view name, const void* buffer, std::size_t size)
{
  CheckWritable();
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw Exception(LookupString("The setting is too large to be stored"));
  settings_->setValue(ToQString(name), QByteArray(static_cast<const char*>(buffer), static_cast<qsizetype>(size)));
}

bool TProgramSetupRegistry::ReadString(std::string_view name, std::string& text)
{
  QString stored;
  if (!ValueText(settings_->value(ToQString(name)), stored)) return false;
  text = stored.toStdString();
  return true;
}

bool TProgramSetupRegistry::ReadInteger(std::string_view name, std::int32_t& value)
{
  QString stored;
  if (!ValueText(settings_->value(ToQString(name)), stored)) return false;
  bool ok = false;
  // Base 10 is fixed, so "010" reads as 10 and "0x10" fails. " 42 " gives 42, while "4.5" and the
  // out-of-range "3000000000" fail and leave the caller's value alone.
  const int parsed = stored.trimmed().toInt(&ok, 10);
  if (!ok) return false;
  value = parsed;
  return true;
}

bool TProgramSetupRegistry::ReadFloat(std::string_view name, double& value)
{
  // Reads into a local first: a 4-byte array is copied and returns 4, which fails the length test
  // without touching the caller's value. A number stored as text such as "1.5" fails too.
  double stored = 0;
  if (ReadBinary(name, &stored, sizeof stored) != sizeof stored) return false;
  value = stored;
  return true;
}

bool TProgramSetupRegistry::ReadBool(std::string_view name, bool& value)
{
  // The integer form comes first, so 1 and -3 both give true; only text that is no integer goes on
  // to the word comparison, where "yes" fails.
  std::int32_t stored = 0;
  if (ReadInteger(name, stored)) {
    value = stored != 0;
    return true;
  }
  // Written by hand, a Boolean may be Qt's own text for one.
  QString text;
  if (!ValueText(settings_->value(ToQString(name)), text)) return false;
  text = text.trimmed();
  if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
    value = true;
  } else if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
    value = false;
  } else {
    return false;
  }
  return true;
}

std::size_t TProgramSetupRegistry::ReadBinary(std::string_view name, void* buffer, std::size_t size)
{
  const QVariant stored = settings_->value(ToQString(name));
  if (!IsBinary(stored)) return 0;
  const QByteArray bytes = stored.toByteArray();
  const auto count = static_cast<std::size_t>(bytes.size());
  // A value too long for the buffer is refused whole, not cut: with room for 8 bytes, 12 stored
  // bytes give 0 and copy nothing, while 4 give 4. An empty array looks the same as a missing one.
  if (count == 0 || count > size) return 0;
  std::memcpy(buffer, bytes.constData(), count);
  return count;
}

void TProgramSetupRegistry::Flush()
{
  // Besides writing, sync() takes in changes that other processes have made to the settings.
  settings_->sync();
}

} // namespace vt
