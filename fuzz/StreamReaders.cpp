// Fuzz target for the readers of stored records: long and short strings and list contents, read through
// a buffered stream over the input with read sizes, seeks and skips chosen by the input itself.
//
// Input: byte 0 chooses strictness (bit 0) and the read buffer size (bits 1-7, 0 = unbuffered); byte 1 is the
// number of operations; then the stored data. Operations are taken from the data itself as it is read.
#include "foundation/BufferedStream.h"
#include "foundation/DynamicLists.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/StreamUtils.h"

#include <cstddef>
#include <cstdint>

using namespace vt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2) return 0;
  const bool strict = data[0] & 1;
  const int64_t bufferSize = (data[0] >> 1) < 2 ? 0 : (data[0] >> 1);
  const int operations = data[1];
  TMemBlockStream block(static_cast<const void*>(data + 2), static_cast<int64_t>(size - 2));
  block.SetStrict(strict);
  TBufferedStream stream(&block, bufferSize, 0);
  try {
    for (int i = 0; i < operations && !stream.EndOfStream(); ++i) {
      switch (ReadValue<uint8_t>(stream) % 5) {
      case 0: ReadLongString(stream); break;
      case 1: ReadShortString(stream); break;
      case 2: {
        TTypedList<int32_t> list;
        list.LoadFromStream(stream);
        break;
      }
      case 3: stream.CopyTo(nullptr, ReadValue<uint8_t>(stream)); break;
      case 4: {
        char buffer[300];
        stream.Read(buffer, ReadValue<uint16_t>(stream) % sizeof buffer);
        break;
      }
      }
    }
  } catch (const Exception&) {
    // Corrupt or truncated records end in an error; anything else (a crash, a hang, a huge allocation) is
    // what the fuzzer looks for.
  }
  return 0;
}
