// Construction and the operations shared by both directions. The encoder is in DeflateWriter.cpp, the
// decoder in DeflateReader.cpp.
#include "foundation/Deflate.h"


namespace vt {

TDeflateStream::TDeflateStream(TBaseStream* source, int direction) : THuffmanBitStream(source)
{
  if (direction == EitherWay) direction = source->CanWrite ? Compress : Decompress;
  if (direction == Compress && source->CanWrite) {
    MatchFinder.reset(new TMatchFinder); // counts and heads cleared, the rest written before it is read
    Tokens = std::make_unique_for_overwrite<TToken[]>(TokenCapacity);
    Window = std::make_unique<uint8_t[]>(WindowSize + WindowSlack);
    CanWrite = true;
  } else if (direction == Decompress && source->CanRead) {
    Window = std::make_unique_for_overwrite<uint8_t[]>(ReadBufferSize + ReadSlack);
    SeekableSource = dynamic_cast<TSeekableStream*>(source);
    // The tables are filled by each block header before they are read; clearing them first would cost as
    // much as decoding a small document.
    if (SeekableSource) Lookahead = std::make_unique_for_overwrite<uint8_t[]>(LookaheadSize);
    CodeLengthDecoder = std::make_unique_for_overwrite<THuffmanDecoder>();
    DynamicLitLenTable = std::make_unique_for_overwrite<TInflateTable>();
    DynamicDistTable = std::make_unique_for_overwrite<TInflateTable>();
    CanRead = true;
  }
}

TDeflateStream::~TDeflateStream() = default;

int64_t TDeflateStream::Available()
{
  if (!CanRead) return 0;
  // Source bytes after the final block belong to whatever follows, so only decoded bytes count
  // here.
  if (FinalBlock && ReadState == TReadState::BlockHeader) return Pending;
  return Source->Available() + Reader.Count + Pending;
}

void TDeflateStream::Flush()
{
  if (!CanWrite) return;
  // Write clears Finishing after each round, so it is set anew. FinalBlock keeps the loop running
  // with nothing pending until a block header has carried the flag: finishing with a fixed block
  // open closes that block first, then adds an empty final one.
  while (Pending > 0 || BlockOpen || FinalBlock) {
    Finishing = true;
    Write(nullptr, 0);
  }
  FlushOutput();
}

void TDeflateStream::Finish()
{
  if (!CanWrite) return;
  FinalBlock = true;
  Flush();
  AlignOutput();
  FlushOutput();
  // From here Write raises, and a second Finish returns at once.
  CanWrite = false;
}

void TDeflateStream::SetCompression(TDeflateMode mode)
{
  // The emitters and Encode choose by Mode, so changing it inside an open block would mix
  // collected dynamic tokens with directly written fixed codes.
  if (BlockOpen && mode != Mode) Flush();
  Mode = mode;
}

} // namespace vt
