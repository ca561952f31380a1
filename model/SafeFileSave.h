// Saving a file without ever destroying the one it replaces, through a stream (the replacing itself is
// foundation/SafeFileReplace.h).
#pragma once

#include "foundation/Streams.h"

#include <functional>
#include <string>

namespace vt {

// Calls write with a buffered stream over a new temporary file in the target's folder, flushes the buffer,
// hands the data to the storage device, and only then renames the temporary file over fileName (keeping the
// old file's permissions). On any error the temporary file is removed, the old file stays as it was, and the
// error propagates. A symbolic link is followed, so the file it points to is the one replaced. A file that
// exists but may not be written is refused as opening it for writing would be.
void SaveFileSafely(const std::string& fileName, const std::function<void(TBaseStream&)>& write);

} // namespace vt
