// JPEG through libjpeg (the libjpeg-turbo implementation of its interface).
//
// libjpeg reports fatal errors through error_exit, whose default ends the process. Ours jumps back with
// longjmp into RunCodec, the one place that sets a codec up and releases it, which then raises ELinearBitmap
// with libjpeg's message. No C++ object with a destructor lives in the frames a jump skips: the codec state
// sits on the heap, and stream failures inside the source and destination callbacks are caught there,
// kept, and raised again after the codec is released. Truncated files are errors, not silently gray rows.
// The picture limit is checked as soon as the header is read, before libjpeg allocates for the picture.
#include "imaging/JPEGLoader.h"

#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/Streams.h"
#include "foundation/TextFormat.h"
#include "imaging/LinearBitmap.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace vt {

namespace {

// On libjpeg's scale of 0 to 100; it applies to gray and coloured images alike.
constexpr int Quality = 90;
constexpr size_t TransferBytes = 65536;

// libjpeg knows only pub, through codec->err. It must stay the first member, because the callbacks
// cast that pointer back to the whole struct.
struct TErrorManager {
  jpeg_error_mgr pub;
  // Set by setjmp in LoadFromStream or SaveToStream before the first call that creates a codec,
  // and usable only while that function is still running.
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  std::exception_ptr streamError;  // a failure of our stream, raised as it was
};

// The text is formatted before the jump, while the codec still exists; RaiseCodecError reads it
// after the codec has been destroyed. libjpeg relies on this function not returning.
[[noreturn]] void ErrorExit(j_common_ptr codec)
{
  auto* errors = reinterpret_cast<TErrorManager*>(codec->err);
  codec->err->format_message(codec, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (corrupt data that libjpeg can skip) are not shown: loaders never talk to the user.
void OutputMessage(j_common_ptr) {}

[[noreturn]] void RaiseCodecError(TErrorManager& errors)
{
  // The stream's own exception wins, since libjpeg's message would then only describe its
  // consequence.
  if (errors.streamError) std::rethrow_exception(errors.streamError);
  throw ELinearBitmap(LookupString("Error in bitmap data") + " (" + errors.message + ")");
}

void CreateCodec(jpeg_decompress_struct& codec) { jpeg_create_decompress(&codec); }
void CreateCodec(jpeg_compress_struct& codec) { jpeg_create_compress(&codec); }

// Makes a decompressor or a compressor with our error handling, runs work(codec) on it and releases it on
// every way out: a normal return, a libjpeg error (a jump back here, raised as ELinearBitmap) and an
// exception. work must keep objects with destructors out of its own frames, which a jump would skip.
template <typename TCodec, typename TWork>
void RunCodec(TWork&& work)
{
  const auto codec = std::make_unique<TCodec>();
  const auto errors = std::make_unique<TErrorManager>();
  codec->err = jpeg_std_error(&errors->pub);
  errors->pub.error_exit = ErrorExit;
  errors->pub.output_message = OutputMessage;
  auto* common = reinterpret_cast<j_common_ptr>(codec.get());
  if (setjmp(errors->jump)) {
    jpeg_destroy(common);
    RaiseCodecError(*errors);
  }
  CreateCodec(*codec);
  try {
    work(*codec);
  } catch (...) {
    jpeg_destroy(common);
    throw;
  }
  jpeg_destroy(common);
}

// pub comes first so that codec->src can be cast back to reach stream and buffer.
struct TSource {
  jpeg_source_mgr pub;
  TBaseStream* stream;
  JOCTET buffer[TransferBytes];
};

void InitSource(j_decompress_ptr) {}

// With enough data in the stream, a file of 150000 bytes arrives as blocks of 65536, 65536 and
// 18928 bytes.
boolean FillInputBuffer(j_decompress_ptr codec)
{
  auto* source = reinterpret_cast<TSource*>(codec->src);
  int64_t got = 0;
  try {
    const int64_t wanted = std::min<int64_t>(TransferBytes, source->stream->Available());
    if (wanted > 0) got = source->stream->Read(source->buffer, wanted);
  } catch (...) {
    reinterpret_cast<TErrorManager*>(codec->err)->streamError = std::current_exception();
  }
  // Raised here and not in the catch block, because a longjmp out of a handler would skip the
  // cleanup of the caught exception. After a failed read got is still 0, so that case and a plain
  // end of data both arrive here.
  if (got <= 0) ERREXIT(codec, JERR_INPUT_EOF);
  source->pub.next_input_byte = source->buffer;
  source->pub.bytes_in_buffer = size_t(got);
  return TRUE;
}

// Skipping 100000 bytes with 20000 buffered drops those, then a full block of 65536, and moves
// 14464 bytes into the next one. A skip past the end of the data ends in FillInputBuffer's error;
// a count of 0 or less does nothing.
void SkipInputData(j_decompress_ptr codec, long count)
{
  auto* source = &codec->src[0];
  while (count > long(source->bytes_in_buffer)) {
    count -= long(source->bytes_in_buffer);
    FillInputBuffer(codec);
  }
  if (count > 0) {
    source->next_input_byte += count;
    source->bytes_in_buffer -= size_t(count);
  }
}

// Nothing is given back to the stream, so it stands after the last block read, which can lie
// beyond the end of the image.
void TermSource(j_decompress_ptr) {}

struct TDestination {
  jpeg_destination_mgr pub;
  TBaseStream* stream;
  JOCTET buffer[TransferBytes];
};

// Passes count bytes on and marks the whole buffer as free again. As in FillInputBuffer, the codec
// error waits until the catch block has ended.
void WriteOut(j_compress_ptr codec, size_t count)
{
  auto* dest = reinterpret_cast<TDestination*>(codec->dest);
  bool failed = false;
  try {
    dest->stream->Write(dest->buffer, int64_t(count));
  } catch (...) {
    reinterpret_cast<TErrorManager*>(codec->err)->streamError = std::current_exception();
    failed = true;
  }
  if (failed) ERREXIT(codec, JERR_FILE_WRITE);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = TransferBytes;
}

void InitDestination(j_compress_ptr codec)
{
  auto* dest = reinterpret_cast<TDestination*>(codec->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = TransferBytes;
}

// libjpeg calls this when the buffer is full and expects all of it to be written, whatever
// free_in_buffer says at that moment.
boolean EmptyOutputBuffer(j_compress_ptr codec)
{
  WriteOut(codec, TransferBytes);
  return TRUE;
}

// Writes the tail that never filled a buffer: with 60000 bytes free, the first 5536 go out.
void TermDestination(j_compress_ptr codec)
{
  WriteOut(codec, TransferBytes - codec->dest->free_in_buffer);
}

// Adobe files store CMYK inverted, so that each ink value times the key gives the colour directly.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, int width, bool inverted)
{
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    // From here on 255 means no ink. Plain CMYK 0, 255, 255, 0 becomes 255, 0, 0, 255 and gives
    // blue 0, green 0, red 255.
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = uint8_t(y * k / 255);
    bgr[1] = uint8_t(m * k / 255);
    bgr[2] = uint8_t(c * k / 255);
  }
}

// The work between setjmp and the codec's release; returns normally or jumps back.
void Decompress(jpeg_decompress_struct& codec, TLinearBitmap& result, std::vector<uint8_t>& cmykRow)
{
  jpeg_read_header(&codec, TRUE);
  CheckPictureSize(codec.image_width, codec.image_height);
  const bool gray = codec.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = codec.jpeg_color_space == JCS_CMYK || codec.jpeg_color_space == JCS_YCCK;
  codec.out_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
  codec.scale_num = codec.scale_denom = 1;
  codec.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&codec);
  if (codec.output_width == 0 || codec.output_height == 0) return;
  result.New(int(codec.output_width), int(codec.output_height), 0, gray ? pf8bit : pf24bit);
  if (gray) result.SetGrayPalette();
  if (cmyk) cmykRow.resize(size_t(codec.output_width) * 4);
  while (codec.output_scanline < codec.output_height) {
    uint8_t* out = result.ScanLine(int(codec.output_scanline));
    JSAMPROW row = cmyk ? cmykRow.data() : out;
    jpeg_read_scanlines(&codec, &row, 1);
    if (cmyk) CmykRowToBgr(cmykRow.data(), out, result.Width(), codec.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&codec);
}

void Compress(jpeg_compress_struct& codec, const TLinearBitmap& bitmap, std::vector<uint8_t>& rowBuffer)
{
  const bool gray = bitmap.IsGray();
  const TPixelFormat format = bitmap.PixelFormat();
  codec.image_width = JDIMENSION(bitmap.Width());
  codec.image_height = JDIMENSION(bitmap.Height());
  codec.in_color_space = gray ? JCS_GRAYSCALE : format == pf32bit ? JCS_EXT_BGRX : JCS_EXT_BGR;
  codec.input_components = gray ? 1 : format == pf32bit ? 4 : 3;
  // The defaults depend on in_color_space, so that must be set before; they also include
  // quantisation tables, so the quality must be set after.
  jpeg_set_defaults(&codec);
  jpeg_set_quality(&codec, Quality, TRUE);
  jpeg_start_compress(&codec, TRUE);
  const int width = bitmap.Width();
  // Rows that already have the announced layout go to libjpeg as they are. Gray 24-bit and 16-bit
  // rows shrink to one byte per pixel, and 8-bit rows with a colour palette grow to three.
  const bool direct = (gray && format == pf8bit) || (!gray && format != pf8bit);
  rowBuffer.resize(size_t(width) * 3);
  while (codec.next_scanline < codec.image_height) {
    const uint8_t* in = bitmap.ScanLine(int(codec.next_scanline));
    JSAMPROW row = const_cast<uint8_t*>(in);
    if (!direct) {
      row = rowBuffer.data();
      for (int x = 0; x < width; ++x) {
        switch (format) {
          case pf8bit: std::memcpy(row + 3 * x, bitmap.Palette() + 3 * in[x], 3); break;  // colour palette
          case pf16bitGray: row[x] = in[2 * x + 1]; break;
          default: row[x] = in[bitmap.BytesPerPixel() * x]; break;                       // gray 24/32-bit
        }
      }
    }
    jpeg_write_scanlines(&codec, &row, 1);
  }
  jpeg_finish_compress(&codec);
}

} // namespace

std::string TJPEGLoader::GetLoadFilter() const
{
  return LookupString("Joint Picture Expert Group") + " (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe";
}

std::string TJPEGLoader::GetSaveFilter() const
{
  return LookupString("Joint Picture Expert Group") + " (*.jpg)|*.jpg";
}

void TJPEGLoader::LoadFromStream(TBaseStream& stream, const std::string& ext, TLinearBitmap& bitmap)
{
  const auto source = std::make_unique<TSource>();
  const auto result = std::make_unique<TLinearBitmap>();
  const auto cmykRow = std::make_unique<std::vector<uint8_t>>();
  RunCodec<jpeg_decompress_struct>([&](jpeg_decompress_struct& codec) {
    source->pub = {};
    source->stream = &stream;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    codec.src = &source->pub;
    Decompress(codec, *result, *cmykRow);
  });
  if (!result->Present()) throw ELinearBitmap(LookupString("Error in bitmap data"));
  bitmap.TakeOver(*result);
}

void TJPEGLoader::SaveToStream(TBaseStream& stream, const std::string& ext, const TLinearBitmap& bitmap)
{
  if (!bitmap.Present()) throw ELinearBitmap(LookupString("Invalid bitmap size"));
  const auto dest = std::make_unique<TDestination>();
  const auto rowBuffer = std::make_unique<std::vector<uint8_t>>();
  RunCodec<jpeg_compress_struct>([&](jpeg_compress_struct& codec) {
    dest->pub = {};
    dest->stream = &stream;
    dest->pub.init_destination = InitDestination;
    dest->pub.empty_output_buffer = EmptyOutputBuffer;
    dest->pub.term_destination = TermDestination;
    codec.dest = &dest->pub;
    Compress(codec, bitmap, *rowBuffer);
  });
}

} // namespace vt
