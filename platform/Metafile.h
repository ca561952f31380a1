// TMetafile: a vector picture in one of the platform's metafile formats, the enhanced metafile (EMF) or the
// Windows metafile (WMF, with or without its placeable header), kept as the bytes it was given. Documents
// store those bytes and get exactly them back; drawing plays them onto any canvas (EmfPlayer.h,
// WmfPlayer.h). New metafiles are recorded with TEmfRecorder (EmfRecorder.h).
//
// The bytes come from documents, the clipboard and other people's files. Loading checks only the header;
// playback checks every record, and a broken one ends the drawing with EMetafileError (EmfBytes.h) after
// what came before it was drawn, leaving the canvas as it was.
#pragma once

#include "foundation/SmallBlockPool.h"
#include "platform/Canvas.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vt {

class TBaseStream;

enum class TMetafileFormat : uint8_t { None, Enhanced, Windows };

// Every metafile object of a document holds one, so they come from the pool.
class TMetafile : public TSmallBlockObject {
public:
  TMetafile() = default;
  // Raises EMetafileError "Unknown metafile format" when the bytes are neither format; no bytes give an
  // empty metafile.
  explicit TMetafile(std::vector<uint8_t> bytes);

  // Reads count bytes of the stream as the metafile.
  void LoadFromStream(TBaseStream& stream, int64_t count);
  // Reads a whole metafile file.
  void LoadFromFile(const std::string& fileName);
  // Writes the bytes unchanged.
  void SaveToStream(TBaseStream& stream) const;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  bool Empty() const { return format_ == TMetafileFormat::None; }
  TMetafileFormat Format() const { return format_; }
  // The picture's own size in pixels at 96 per inch (from the frame of an enhanced metafile, the placeable
  // header or window of a Windows metafile).
  TSize Size() const { return size_; }
  int32_t Width() const { return size_.Width; }
  int32_t Height() const { return size_.Height; }
  // The picture's size in hundredths of a millimetre: the frame of an enhanced metafile, the box of a
  // placeable Windows metafile by its units per inch, and the size at 96 pixels per inch otherwise. A
  // frame given from right to left or bottom to top gives negative values. Zero for an empty metafile.
  double WidthHundredthsMm() const { return hundredthsMm_[0]; }
  double HeightHundredthsMm() const { return hundredthsMm_[1]; }

  // Plays the picture stretched into dest, in the canvas's coordinates and under its world transform. A
  // rectangle given right to left or bottom to top mirrors the picture.
  void Draw(TCanvas& canvas, const TRect& dest) const;

private:
  std::vector<uint8_t> bytes_;
  TMetafileFormat format_ = TMetafileFormat::None;
  TSize size_;
  double hundredthsMm_[2] = {0, 0};
};

} // namespace vt
