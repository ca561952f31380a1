// Saving a file without ever destroying the one it replaces.
//
// The data goes to a new file in the target's folder, is handed to the storage device, and only then takes
// the target's name, so the target is always either the old file or the complete new one. Where the file
// system supports it the new file is created without a name (O_TMPFILE) and linked into the folder only
// once it is complete: a save that is killed half way leaves nothing behind. Elsewhere it is a hidden file
// next to the target (".NAME.PID.XXXXXX"), removed on every error the process lives to see.
//
// Replacing an existing file still takes a name for the new one during the instant between linking it and
// renaming it over the target (and the same for the link that keeps a backup). A save killed in that
// instant leaves the complete new file under its hidden name; the next save of the same file removes such
// files of processes that no longer run.
#pragma once

#include "foundation/Streams.h"

#include <functional>
#include <string>

namespace vt {

// How the new file is made before it takes the target's name.
enum class TSaveTemporary {
  Unnamed, // without a name where the file system allows it, else a hidden file
  Hidden,  // always a hidden file next to the target
};

// Calls write with a buffered stream over the new file, flushes the buffer, hands the data to the storage
// device, and then puts the new file in fileName's place, keeping the old file's permissions and, where the
// process may set them, its owner and group. On any error the new file is removed, the old file stays as it
// was, and the error propagates. A symbolic link is followed, so the file it points to is the one replaced.
//
// A target that exists and is not a regular file (a folder, a FIFO, a device) is refused with "Not a
// regular file" before anything is written; one that may not be written is refused as opening it for
// writing would be. A file size limit (ulimit -f) makes the write fail with its error instead of ending the
// process: the first save sets the signal it would send (SIGXFSZ) to be ignored, unless the program
// handles it itself.
//
// In the rare system where a file without a name can be made but not linked (no /proc), write is called a
// second time for a hidden file, so it must be able to write the same data again.
//
// With backupProblem, the file that the save replaces is kept beside it under its name + ".bak" (for a
// symbolic link, the name of the file it points to), in place of an older one: the complete new file is
// written first, then the old one gets that second name by a hard link, or where the file system has none
// by renaming it, and only then the new file takes the target's name. The document's bytes are never
// copied for it. Keeping the old file may fail while the save succeeds (say, a folder has that name);
// *backupProblem then says why, and is empty otherwise.
void SaveFileSafely(const std::string& fileName, const std::function<void(TBaseStream&)>& write,
                    TSaveTemporary temporary = TSaveTemporary::Unnamed, std::string* backupProblem = nullptr);

// The same for a writer that opens the file itself by name (an image-format plug-in): write gets the name
// of a new hidden file next to the target, ".NAME-XXXXXX.EXT" with the target's extension kept for writers
// that go by it, already given the old file's permissions, owner and group. Once write returns, the file is
// handed to the storage device and renamed over fileName; on any error it is removed.
void SaveFileSafelyByName(const std::string& fileName, const std::function<void(const std::string& temporaryName)>& write);

} // namespace vt
