// Playback of Windows metafiles (WMF), with or without the placeable header that tells their size.
//
// A Windows metafile has no device of its own: its logical coordinates are mapped through the window
// (origin and extent records) onto a frame, and the frame onto the destination. The frame is the placeable
// header's box, or else the first window origin and extent the file sets. Records are walked with every size
// checked against the file as in the enhanced player (EmfPlayer.h); unknown records and escapes are skipped.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <span>

namespace vt {

struct TWmfHeader {
  bool Placeable = false;
  TRect Frame;             // logical units
  uint32_t UnitsPerInch = 0; // placeable files only
  size_t RecordsOffset = 0;
  uint32_t Objects = 0;
};

// True when the bytes start with a Windows metafile header, placeable or not.
bool IsWmf(std::span<const uint8_t> bytes);
// The header and the frame; raises EMetafileError when the bytes do not start with a Windows metafile.
TWmfHeader ReadWmfHeader(std::span<const uint8_t> bytes);
// The picture's size in pixels at 96 per inch; files without a placeable header count a logical unit as a pixel.
TSize WmfPictureSize(const TWmfHeader& header);

void PlayWmf(std::span<const uint8_t> bytes, TCanvas& canvas, const TRect& dest);

} // namespace vt
