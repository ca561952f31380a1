#include "model/SafeFileSave.h"

#include "foundation/BufferedStream.h"
#include "foundation/FileStream.h"
#include "foundation/SafeFileReplace.h"

#include <cerrno>
#include <unistd.h>

namespace vt {

void SaveFileSafely(const std::string& fileName, const std::function<void(TBaseStream&)>& write)
{
  ReplaceFileSafely(fileName, [&](int descriptor, const std::string&) {
    // The stream closes what it is given; the replacement closes its own descriptor.
    const int handle = ::dup(descriptor);
    if (handle < 0) RaiseInOutError("Error opening \"%s\" - %s", {fileName, SystemErrorText(errno)});
    TFileStream file(handle);
    TBufferedStream buffered(&file, 0, -1);
    write(buffered);
    buffered.Flush();
    file.Flush();
  });
}

} // namespace vt
