// Construction and the operations shared by both directions. The encoder is in DeflateWriter.cpp, the
// decoder in DeflateReader.cpp.
#include "foundation/Deflate.h"

#include <cstdlib>
#include <new>

namespace vt {

void TDeflateStream::TFreeMatchTable::operator()(TMatchTable* table) const
{
  std::free(table);
}

TDeflateStream::TDeflateStream(TBaseStream* source, int direction) : THuffmanBitStream(source)
{
  if (direction == EitherWay) direction = source->CanWrite ? Compress : Decompress;
  if (direction == Compress && source->CanWrite) {
    // calloc hands out fresh zero pages, which the XOR-0x80 representation reads as the initial state.
    MatchTable.reset(static_cast<TMatchTable*>(std::calloc(1, sizeof(TMatchTable))));
    if (!MatchTable) throw std::bad_alloc();
    Tokens = std::make_unique<TToken[]>(TokenCapacity);
    Window = std::make_unique<uint8_t[]>(WindowSize + WindowSlack);
    CanWrite = true;
  } else if (direction == Decompress && source->CanRead) {
    Window = std::make_unique<uint8_t[]>(WindowSize);
    SeekableSource = dynamic_cast<TSeekableStream*>(source);
    if (SeekableSource) Lookahead = std::make_unique<uint8_t[]>(LookaheadSize);
    DynamicLitLen = std::make_unique<THuffmanDecoder>();
    DynamicDist = std::make_unique<THuffmanDecoder>();
    CanRead = true;
  }
}

TDeflateStream::~TDeflateStream() = default;

int64_t TDeflateStream::Available()
{
  if (!CanRead) return 0;
  if (FinalBlock && ReadState == TReadState::BlockHeader) return Pending;
  return Source->Available() + Reader.Count + Pending;
}

void TDeflateStream::Flush()
{
  if (!CanWrite) return;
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
  CanWrite = false;
}

void TDeflateStream::SetCompression(TDeflateMode mode)
{
  if (BlockOpen && mode != Mode) Flush();
  Mode = mode;
}

} // namespace vt
