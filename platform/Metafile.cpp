/*
 * Recognises a metafile by its header, keeps its bytes and takes the picture size from the header.
 * The stored format then selects the player in Draw.
 */
#include "platform/Metafile.h"

#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfPlayer.h"
#include "platform/WmfPlayer.h"

#include <utility>

namespace vt {

TMetafile::TMetafile(std::vector<uint8_t> bytes)
{
  // Leaves format None and size zero, for which Draw does nothing.
  if (bytes.empty()) return;
  if (IsEmf(bytes)) {
    format_ = TMetafileFormat::Enhanced;
    size_ = EmfPictureSize(ReadEmfHeader(bytes));
  } else if (IsWmf(bytes)) {
    format_ = TMetafileFormat::Windows;
    size_ = WmfPictureSize(ReadWmfHeader(bytes));
  } else {
    throw EMetafileError(LookupString("Unknown metafile format"));
  }
  bytes_ = std::move(bytes);
}

// The pieces are gathered in a local buffer and assigned only at the end, so an exception from the
// stream or the header check leaves the previous picture in place. A count of zero empties the
// metafile.
void TMetafile::LoadFromStream(TBaseStream& stream, int64_t count)
{
  if (count < 0) throw EMetafileError(LookupString("Unknown metafile format"));
  std::vector<uint8_t> bytes;
  // Read in pieces, so that a size claimed by a damaged record allocates no more than the stream holds.
  constexpr int64_t Piece = 1 << 20;
  while (int64_t(bytes.size()) < count) {
    const size_t at = bytes.size();
    const int64_t wanted = std::min(Piece, count - int64_t(at));
    bytes.resize(at + size_t(wanted));
    stream.Read(bytes.data() + at, wanted);
  }
  *this = TMetafile(std::move(bytes));
}

void TMetafile::SaveToStream(TBaseStream& stream) const
{
  if (!bytes_.empty()) stream.Write(bytes_.data(), int64_t(bytes_.size()));
}

void TMetafile::Draw(TCanvas& canvas, const TRect& dest) const
{
  if (format_ == TMetafileFormat::Enhanced) PlayEmf(bytes_, canvas, dest);
  if (format_ == TMetafileFormat::Windows) PlayWmf(bytes_, canvas, dest);
}

} // namespace vt
