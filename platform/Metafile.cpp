/*
 * Turns raw bytes into a picture with known sizes and plays it back. The constructor recognises
 * the format and takes both sizes from the header alone; the records are left to the player that
 * Draw picks by format. Both loaders end in that constructor and assign its result over the
 * object, so bytes that are refused leave the previous picture in place.
 */
#include "platform/Metafile.h"

#include "foundation/FileStream.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "platform/EmfBytes.h"
#include "platform/EmfPlayer.h"
#include "platform/WmfPlayer.h"

#include <utility>

namespace vt {

namespace {

constexpr double HundredthsMmPerInch = 2540;

} // namespace

TMetafile::TMetafile(std::vector<uint8_t> bytes)
{
  if (bytes.empty()) return;
  if (IsEmf(bytes)) {
    format_ = TMetafileFormat::Enhanced;
    const TEmfHeader header = ReadEmfHeader(bytes);
    size_ = EmfPictureSize(header);
    // Subtracting as doubles keeps corners that lie far apart from overflowing an integer.
    hundredthsMm_[0] = double(header.Frame.Right) - header.Frame.Left;
    hundredthsMm_[1] = double(header.Frame.Bottom) - header.Frame.Top;
  } else if (IsWmf(bytes)) {
    format_ = TMetafileFormat::Windows;
    const TWmfHeader header = ReadWmfHeader(bytes);
    size_ = WmfPictureSize(header);
    // A placeable header with 1440 units per inch and a frame 2880 wide gives 2880 * 2540 / 1440 =
    // 5080 hundredths of a millimetre. Without a usable value, 96 units make an inch.
    const double unitsPerInch = header.Placeable && header.UnitsPerInch != 0 ? header.UnitsPerInch : 96.0;
    hundredthsMm_[0] = (double(header.Frame.Right) - header.Frame.Left) * HundredthsMmPerInch / unitsPerInch;
    hundredthsMm_[1] = (double(header.Frame.Bottom) - header.Frame.Top) * HundredthsMmPerInch / unitsPerInch;
  } else {
    throw EMetafileError(LookupString("Unknown metafile format"));
  }
  bytes_ = std::move(bytes);
}

void TMetafile::LoadFromStream(TBaseStream& stream, int64_t count)
{
  if (count < 0) throw EMetafileError(LookupString("Unknown metafile format"));
  std::vector<uint8_t> bytes;
  // Read in pieces, so that a size claimed by a damaged record allocates no more than the stream holds.
  constexpr int64_t Piece = 1 << 20;
  // A count of zero skips the loop and gives an empty metafile.
  while (int64_t(bytes.size()) < count) {
    const size_t at = bytes.size();
    const int64_t wanted = std::min(Piece, count - int64_t(at));
    bytes.resize(at + size_t(wanted));
    stream.Read(bytes.data() + at, wanted);
  }
  *this = TMetafile(std::move(bytes));
}

void TMetafile::LoadFromFile(const std::string& fileName)
{
  TFileStream file(fileName, fmRead | fmShareRead);
  LoadFromStream(file, file.GetSize());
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
