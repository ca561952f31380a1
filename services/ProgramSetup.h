// The settings store: typed named values with defaults.
//
// TProgramSetup is the abstract store every part of the program reads its settings through; the program has
// one instance on the user's own settings (SettingsStore() in SettingsKeys.h). TProgramSetupRegistry keeps the values in Qt's
// native settings (~/.config/<organisation>/<application>.conf on Linux).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QSettings;

namespace vt {

class TProgramSetup {
public:
  virtual ~TProgramSetup() = default;

  virtual bool ValueExists(std::string_view name) = 0;
  // True when the value existed and was deleted.
  virtual bool DeleteValue(std::string_view name) = 0;
  virtual void WriteString(std::string_view name, const std::string& text) = 0;
  virtual void WriteInteger(std::string_view name, std::int32_t value) = 0;
  // A double is stored as its 8 bytes of binary data.
  virtual void WriteFloat(std::string_view name, double value) = 0;
  virtual void WriteBool(std::string_view name, bool value) = 0;
  virtual void WriteBinary(std::string_view name, const void* buffer, std::size_t size) = 0;

  // The typed reads succeed only when the value exists and is stored in that form; `value` is left alone
  // otherwise.
  virtual bool ReadString(std::string_view name, std::string& text) = 0;
  virtual bool ReadInteger(std::string_view name, std::int32_t& value) = 0;
  // Succeeds only for exactly 8 bytes of binary data.
  virtual bool ReadFloat(std::string_view name, double& value) = 0;
  // Booleans are stored as integers; any non-zero integer reads as true, and so does "true" (and "false" as
  // false) in any case, as Qt writes Booleans and as a hand-edited store may hold them.
  virtual bool ReadBool(std::string_view name, bool& value) = 0;
  // The number of bytes copied into `buffer`; 0 on any error, also when the value does not fit.
  virtual std::size_t ReadBinary(std::string_view name, void* buffer, std::size_t size) = 0;

  // These raise "<class name>: Value not found: <name>" when the typed read fails.
  virtual std::string ReadStringValue(std::string_view name);
  virtual std::int32_t ReadIntegerValue(std::string_view name);
  virtual bool ReadBoolValue(std::string_view name);

  // Never fail: the stored value when the typed read succeeds, the default otherwise (a value of
  // another type counts as missing).
  std::string ReadStringDefault(std::string_view name, std::string_view fallback);
  std::int32_t ReadIntegerDefault(std::string_view name, std::int32_t fallback);
  bool ReadBoolDefault(std::string_view name, bool fallback);
  double ReadFloatDefault(std::string_view name, double fallback);

protected:
  virtual const char* ClassName() const { return "TProgramSetup"; }

private:
  [[noreturn]] void RaiseValueNotFound(std::string_view name) const;
};

// The store on Qt's native settings of one organisation and application ("Kelmaro", "Vantrel").
// The native format on Linux is a text file that cannot tell a string from a number, so an integer is a
// value whose whole text is a decimal 32-bit number, and binary data is kept as a byte array, which the
// file marks as such. A read-only store raises an error on every write.
class TProgramSetupRegistry : public TProgramSetup {
public:
  TProgramSetupRegistry(std::string_view organisation, std::string_view application, bool readOnly = false);
  ~TProgramSetupRegistry() override;

  bool ValueExists(std::string_view name) override;
  bool DeleteValue(std::string_view name) override;
  void WriteString(std::string_view name, const std::string& text) override;
  void WriteInteger(std::string_view name, std::int32_t value) override;
  void WriteFloat(std::string_view name, double value) override;
  void WriteBool(std::string_view name, bool value) override;
  void WriteBinary(std::string_view name, const void* buffer, std::size_t size) override;
  bool ReadString(std::string_view name, std::string& text) override;
  bool ReadInteger(std::string_view name, std::int32_t& value) override;
  bool ReadFloat(std::string_view name, double& value) override;
  bool ReadBool(std::string_view name, bool& value) override;
  std::size_t ReadBinary(std::string_view name, void* buffer, std::size_t size) override;

  // Writes pending changes to disk now (they are written at destruction anyway).
  void Flush();

protected:
  const char* ClassName() const override { return "TProgramSetupRegistry"; }

private:
  void CheckWritable() const;

  std::unique_ptr<QSettings> settings_;
  bool readOnly_;
};

} // namespace vt
