// Playback of enhanced metafiles (EMF) onto a canvas.
//
// The file is a chain of records, each starting with its type and its size in bytes. The chain is walked
// with every size checked against the file before the record is touched; a record too short for what it
// claims, or one that runs past the file, ends playback with EMetafileError naming the record. Records the
// player does not know, comments (and with them the EMF+ records of dual files, which live in comments,
// so those files show their plain part) and escapes are skipped by their size.
#pragma once

#include "platform/Canvas.h"

#include <cstdint>
#include <span>

namespace vt {

struct TEmfHeader {
  TRect Bounds;      // device pixels, inclusive
  TRect Frame;       // hundredths of a millimetre, inclusive
  TSize Device;      // the reference device in pixels
  TSize Millimetres; // and in millimetres
  TSize Micrometres; // and in micrometres, when the header is long enough to say (0 otherwise)
  uint32_t Handles = 0;
};

// True when the bytes start with an enhanced metafile header.
bool IsEmf(std::span<const uint8_t> bytes);
// The header record; raises EMetafileError when the bytes do not start with one.
TEmfHeader ReadEmfHeader(std::span<const uint8_t> bytes);
// The picture's size in pixels at 96 per inch.
TSize EmfPictureSize(const TEmfHeader& header);

// Plays the records, the frame stretched onto dest in the canvas's coordinates (under its world transform).
void PlayEmf(std::span<const uint8_t> bytes, TCanvas& canvas, const TRect& dest);

} // namespace vt
