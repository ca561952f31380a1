// Fuzz target of the recovery index entry reader: any file found in the recovery folder must give an entry
// or none, never a crash or a sanitizer report; what it gives must be writable again.
#include "editor/recovery/RecoveryEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<vt::TRecoveryEntry> entry = vt::ParseRecoveryEntry(text)) vt::FormatRecoveryEntry(*entry);
  return 0;
}
