// Replacing a file without ever destroying the one it replaces: the new content goes into a temporary file
// in the target's folder, which is renamed over the target only once it is complete. The stream form for
// the program's own writers is model/SafeFileSave.h; this is the core below it, for writers that need a
// file name or a descriptor (a plug-in library that opens the file itself).
#pragma once

#include <functional>
#include <string>

namespace vt {

// Creates a new temporary file beside fileName with the old file's permissions (or those of a new file),
// calls write with its open descriptor and its name, closes the descriptor and renames the temporary file
// over fileName. write must hand its data to the storage device itself (fsync) when that matters, and must
// not close the descriptor. On any error the temporary file is removed, the old file stays as it was, and
// the error propagates. A symbolic link is followed, so the file it points to is the one replaced. A file
// that exists but may not be written is refused as opening it for writing would be.
void ReplaceFileSafely(const std::string& fileName,
                       const std::function<void(int descriptor, const std::string& temporaryName)>& write);

} // namespace vt
