// make-crafted-inputs --seeds DIR: writes the seed files of the fuzz corpora that no other tool writes (a
// palette, selection records, JPEG pictures) into DIR/palette, DIR/clipboard and DIR/jpeg.
//
// make-crafted-inputs DIR [NAME...]: writes into DIR (only the files named, when names are given) the hostile files that the batch tools are measured with: files
// of a few bytes to a few megabytes that declare huge pictures or decode to gigabytes, metafiles with
// coordinates at the ends of the integer range, and curves whose points lie far outside the page.
//
// Documents are written through the model's own compressor. The large ones are written record by record:
// one object is saved once and its bytes repeated, so making a file of gigabytes of body needs no more
// memory than one record.
#include "foundation/Deflate.h"
#include "foundation/FileStream.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "foundation/StreamUtils.h"
#include "imaging/LinearBitmap.h"
#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/DocumentFile.h"
#include "model/TemplateObjects.h"
#include "objects/CurveObject.h"
#include "objects/MetafileObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "platform/EmfFormat.h"
#include "platform/Metafile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace vt;
namespace fs = std::filesystem;

using TBytes = std::vector<uint8_t>;

void Put32(TBytes& b, uint32_t v)
{
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(TBytes& b, uint16_t v)
{
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutBig32(TBytes& b, uint32_t v)
{
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void WriteFile(const fs::path& path, const TBytes& bytes)
{
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::cout << path.string() << ": " << bytes.size() << " bytes\n";
}

TBytes RecordOf(TBaseObject& object)
{
  TMemStream stream;
  object.SaveToStream(stream);
  return MemStreamBytes(stream);
}

// A document file written body field by field through the compressor.
void WriteDocument(const fs::path& path, std::string_view signature, const std::function<void(TBaseStream&)>& body)
{
  {
    TFileStream file(path.string(), fmRead | fmWrite | fmCreate);
    WriteCompressedFile(file, signature, body);
  }
  std::cout << path.string() << ": " << fs::file_size(path) << " bytes\n";
}

void DocumentStart(TBaseStream& body, int pages)
{
  WriteShortString("Arial", body);
  WriteValue<int32_t>(body, 10);
  WriteValue<int32_t>(body, 0);
  WriteValue<uint8_t>(body, 0);
  WriteValue<uint16_t>(body, uint16_t(pages));
}

void PageStart(TBaseStream& body, int objects)
{
  WriteValue<int32_t>(body, 529200);
  WriteValue<int32_t>(body, 748440);
  WriteShortString("", body);
  WriteValue<uint16_t>(body, 1);
  WriteValue<int32_t>(body, -1);
  WriteValue<uint16_t>(body, uint16_t(objects));
}

void EmptyGlobalLayer(TBaseStream& body)
{
  WriteValue<int32_t>(body, -1);
  WriteValue<uint16_t>(body, 0);
}

void SaveDocument(const fs::path& path, TDiagramContainer& doc)
{
  doc.SaveToFile(path.string());
  std::cout << path.string() << ": " << fs::file_size(path) << " bytes\n";
}

// The record of a text object, cut around its text: the bytes before the text's length and after its bytes.
std::pair<TBytes, TBytes> TextRecordAround(TTextObject& object)
{
  object.Text = std::string("\x01\x02\x03\x04\x05", 5);
  TBytes record = RecordOf(object);
  const uint8_t marker[] = {5, 0, 0, 0, 1, 2, 3, 4, 5};
  const auto at = std::search(record.begin(), record.end(), std::begin(marker), std::end(marker));
  return {TBytes(record.begin(), at), TBytes(at + sizeof marker, record.end())};
}

// An enhanced metafile: the header record of a picture of frame (in pixels at 96 dpi), then records, then EOF.
TBytes EnhancedMetafile(int32_t width, int32_t height, const std::vector<TBytes>& records, size_t repeat = 1)
{
  TBytes header;
  Put32(header, emf::EMR_HEADER);
  Put32(header, 88);
  for (int32_t v : {0, 0, width - 1, height - 1}) Put32(header, uint32_t(v));
  for (int32_t v : {0, 0, width * 2540 / 96, height * 2540 / 96}) Put32(header, uint32_t(v));
  Put32(header, emf::EmfSignature);
  Put32(header, 0x10000);
  size_t total = 88 + 20;
  for (const TBytes& r : records) total += r.size() * repeat;
  Put32(header, uint32_t(total));
  Put32(header, uint32_t(records.size() * repeat + 2));
  Put16(header, 1);
  Put16(header, 0);
  Put32(header, 0);
  Put32(header, 0);
  Put32(header, 0);
  for (int32_t v : {1024, 768, 320, 240}) Put32(header, uint32_t(v));
  TBytes bytes = header;
  bytes.reserve(total);
  for (size_t k = 0; k < repeat; ++k)
    for (const TBytes& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  TBytes eof;
  Put32(eof, emf::EMR_EOF);
  Put32(eof, 20);
  Put32(eof, 0);
  Put32(eof, 16);
  Put32(eof, 20);
  bytes.insert(bytes.end(), eof.begin(), eof.end());
  return bytes;
}

TBytes Record(uint32_t type, std::initializer_list<uint32_t> fields)
{
  TBytes r;
  Put32(r, type);
  Put32(r, uint32_t(8 + 4 * fields.size()));
  for (uint32_t f : fields) Put32(r, f);
  return r;
}

// An ellipse inside a path whose box lies at the top of the integer range: its centre overflows when the two
// edges are added.
TBytes PathEllipseMetafile()
{
  const uint32_t big = INT_MAX - 8;
  return EnhancedMetafile(200, 100,
                          {Record(emf::EMR_BEGINPATH, {}), Record(emf::EMR_ELLIPSE, {big - 100, big - 100, big, big}),
                           Record(emf::EMR_ENDPATH, {}), Record(emf::EMR_STROKEPATH, {0, 0, 200, 100})});
}

// A font turned by the most negative escapement, then text in it.
TBytes EscapementMetafile()
{
  TBytes font;
  Put32(font, emf::EMR_EXTCREATEFONTINDIRECTW);
  Put32(font, 12 + 92);
  Put32(font, 1);                                  // object index
  Put32(font, uint32_t(-20));                      // lfHeight
  Put32(font, 0);                                  // lfWidth
  Put32(font, uint32_t(INT_MIN));                  // lfEscapement
  Put32(font, uint32_t(INT_MIN));                  // lfOrientation
  Put32(font, 400);                                // lfWeight
  for (int i = 0; i < 8; ++i) font.push_back(0);   // italic .. pitch and family
  const char16_t face[32] = u"Arial";
  for (char16_t c : face) Put16(font, uint16_t(c));
  TBytes text;
  Put32(text, emf::EMR_EXTTEXTOUTW);
  Put32(text, 76 + 8);
  for (int32_t v : {0, 0, 200, 100}) Put32(text, uint32_t(v));  // rclBounds
  Put32(text, 1);                                               // graphics mode
  Put32(text, 0), Put32(text, 0);                               // scales (floats 0)
  Put32(text, 10), Put32(text, 50);                             // reference point
  Put32(text, 2);                                               // characters
  Put32(text, 76);                                              // offset of the string
  Put32(text, 0);                                               // options
  for (int32_t v : {0, 0, 0, 0}) Put32(text, uint32_t(v));       // rectangle
  Put32(text, 0);                                               // offset of the spacing (none)
  Put16(text, 'H'), Put16(text, 'i');
  Put32(text, 0);
  return EnhancedMetafile(200, 100, {font, Record(emf::EMR_SELECTOBJECT, {1}), text});
}

void MetafileDocument(const fs::path& path, const TBytes& emfBytes)
{
  TDiagramContainer doc;
  auto object = std::make_unique<TMetafileObject>(TMetafile(emfBytes));
  object->Bounds = {25200, 25200, 504000, 504000};
  (*doc[0])[0]->AddObject(std::move(object));
  SaveDocument(path, doc);
}

// A PNG chunk with its CRC (the table-free form of the PNG CRC-32).
void Chunk(TBytes& png, std::string_view type, const TBytes& data)
{
  PutBig32(png, uint32_t(data.size()));
  TBytes typed(type.begin(), type.end());
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  uint32_t value = 0xFFFFFFFF;
  for (uint8_t byte : typed) {
    value ^= byte;
    for (int k = 0; k < 8; ++k) value = (value >> 1) ^ (0xEDB88320 & (0 - (value & 1)));
  }
  PutBig32(png, ~value);
}

// 536,870,912 x 1 RGBA: 2 GB a row.
TBytes WidePng()
{
  TBytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  TBytes ihdr;
  PutBig32(ihdr, 536870912);
  PutBig32(ihdr, 1);
  for (uint8_t v : {8, 6, 0, 0, 0}) ihdr.push_back(v);
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
  Chunk(png, "IEND", {});
  return png;
}

TBytes IconWithPng(const TBytes& png)
{
  TBytes ico;
  Put16(ico, 0), Put16(ico, 1), Put16(ico, 1);
  ico.push_back(0), ico.push_back(0), ico.push_back(0), ico.push_back(0);
  Put16(ico, 1), Put16(ico, 32);
  Put32(ico, uint32_t(png.size()));
  Put32(ico, 22);
  ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

// A small real picture in a format, saved by our writer, for headers to be patched.
TBytes SmallPicture(const fs::path& dir, const std::string& ext, int width = 16, int height = 16)
{
  TLinearBitmap picture;
  picture.New(width, height, 0, pf24bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, TColor((x * 37 + y * 91) & 0xFFFFFF));
  const fs::path file = dir / ("small." + ext);
  picture.SaveToFile(file.string());
  std::ifstream in(file, std::ios::binary);
  TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  return bytes;
}

void PatchJpegSize(TBytes& jpeg, uint16_t width, uint16_t height)
{
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      return;
    }
}

void WriteSeeds(const fs::path& dir)
{
  for (const char* sub : {"palette", "clipboard", "jpeg"}) fs::create_directories(dir / sub);
  TTemplateSheet sheet;
  sheet.MakeDefault();
  sheet.SaveToFile((dir / "palette" / "default.vtp").string());
  TTemplateSheet empty;
  empty.SaveToFile((dir / "palette" / "empty.vtp").string());

  // The default palette's objects as one selection record, and the first two alone.
  TDiagramLayer layer;
  for (const TBaseObject* obj : sheet) layer.AddObject(obj->Clone());
  for (int count : {layer.Count(), 2}) {
    for (int i = 0; i < layer.Count(); ++i) layer[i]->Selected = i < count;
    TMemStream record;
    layer.SaveSelection(record);
    WriteFile(dir / "clipboard" / ("selection-" + std::to_string(count) + ".bin"), MemStreamBytes(record));
  }

  for (const auto& [name, width, height, gray] : {std::tuple{"color", 16, 8, false}, std::tuple{"gray", 9, 13, true}}) {
    TLinearBitmap picture;
    picture.New(width, height, 0, pf24bit);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t v = uint8_t(x * 15 + y * 7);
        picture.SetPixel(x, y, gray ? MakeColor(v, v, v) : MakeColor(v, uint8_t(255 - v), uint8_t(y * 20)));
      }
    picture.SaveToFile((dir / "jpeg" / (std::string(name) + ".jpg")).string());
  }
}

} // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::string_view(argv[1]) == "--seeds") {
    try {
      WriteSeeds(argv[2]);
    } catch (const std::exception& e) {
      std::cerr << "make-crafted-inputs: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  if (argc < 2) {
    std::cerr << "Usage: make-crafted-inputs DIR [NAME...]\n";
    return 2;
  }
  const fs::path dir = argv[1];
  const std::vector<std::string> names(argv + 2, argv + argc);
  const auto wanted = [&](std::string_view name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
  };
  fs::create_directories(dir);
  try {
    // 50 curves from one end of the coordinate range through the middle of the page to the other.
    if (wanted("curves.vtl")) {
      TDiagramContainer doc;
      for (int i = 0; i < 50; ++i) {
        auto curve = std::make_unique<TCurveLineObject>();
        curve->Points = {{-2000000000 + i, -2000000000}, {264600, 374220 + 2520 * i}, {2000000000, 2000000000 - i}};
        curve->UpdateBounds();
        (*doc[0])[0]->AddObject(std::move(curve));
      }
      SaveDocument(dir / "curves.vtl", doc);
    }
    // One text of 2,000,000,000 bytes.
    if (wanted("string-2g.vtl")) {
      TTextObject text;
      text.Bounds = {0, 0, 100000, 100000};
      const std::pair<TBytes, TBytes> parts = TextRecordAround(text);
      const TBytes& before = parts.first;
      const TBytes& after = parts.second;
      WriteDocument(dir / "string-2g.vtl", DocumentSignature, [&](TBaseStream& body) {
        DocumentStart(body, 1);
        PageStart(body, 1);
        WriteValue<uint8_t>(body, TTextObject::Tag);
        body.Write(before.data(), int64_t(before.size()));
        const int64_t length = 2000000000;
        WriteValue<int32_t>(body, int32_t(length));
        const std::string piece(1 << 20, 'a');
        for (int64_t done = 0; done < length; done += int64_t(piece.size()))
          body.Write(piece.data(), std::min<int64_t>(int64_t(piece.size()), length - done));
        body.Write(after.data(), int64_t(after.size()));
        EmptyGlobalLayer(body);
      });
    }
    // A palette of 65,535 texts of 30 KB.
    if (wanted("palette-texts.vtp")) {
      TTextObject text;
      text.Bounds = {0, 0, 100000, 10000};
      text.Text = std::string(30000, 'p');
      const TBytes record = RecordOf(text);
      WriteDocument(dir / "palette-texts.vtp", PaletteSignature, [&](TBaseStream& body) {
        WriteValue<int32_t>(body, 216720);
        WriteValue<int32_t>(body, 40320);
        WriteValue<uint16_t>(body, 65535);
        for (int i = 0; i < 65535; ++i) {
          WriteValue<uint8_t>(body, TTextObject::Tag);
          body.Write(record.data(), int64_t(record.size()));
        }
      });
    }
    // 100 pages of 65,535 page-sized rectangles.
    if (wanted("rects-100x65535.vtl")) {
      TRectangleObject box;
      box.Bounds = {0, 0, 529200, 748440};
      const TBytes record = RecordOf(box);
      WriteDocument(dir / "rects-100x65535.vtl", DocumentSignature, [&](TBaseStream& body) {
        DocumentStart(body, 100);
        for (int page = 0; page < 100; ++page) {
          PageStart(body, 65535);
          for (int i = 0; i < 65535; ++i) {
            WriteValue<uint8_t>(body, TRectangleObject::Tag);
            body.Write(record.data(), int64_t(record.size()));
          }
        }
        EmptyGlobalLayer(body);
      });
    }
    // A metafile of 1,000,000 picture-sized rectangles.
    if (wanted("emf-rects.vtl"))
      MetafileDocument(dir / "emf-rects.vtl",
                     EnhancedMetafile(1000, 1000, {Record(emf::EMR_RECTANGLE, {0, 0, 1000, 1000})}, 1000000));
    // The metafile player's overflows, as pictures and inside documents.
    if (wanted("emf-path-ellipse.emf")) WriteFile(dir / "emf-path-ellipse.emf", PathEllipseMetafile());
    if (wanted("emf-path-ellipse.vtl")) MetafileDocument(dir / "emf-path-ellipse.vtl", PathEllipseMetafile());
    if (wanted("emf-escapement.emf")) WriteFile(dir / "emf-escapement.emf", EscapementMetafile());
    if (wanted("emf-escapement.vtl")) MetafileDocument(dir / "emf-escapement.vtl", EscapementMetafile());
    // Pictures whose headers declare far more than their data holds.
    if (wanted("png-wide.png")) WriteFile(dir / "png-wide.png", WidePng());
    if (wanted("ico-png.ico")) WriteFile(dir / "ico-png.ico", IconWithPng(WidePng()));
    if (wanted("gif-huge.gif")) {
      TBytes gif = SmallPicture(dir, "gif");
      // Logical screen (offset 6) and the first image descriptor: 46,000 x 46,000.
      gif[6] = gif[8] = uint8_t(46000 & 0xFF), gif[7] = gif[9] = uint8_t(46000 >> 8);
      for (size_t i = 13; i + 9 < gif.size(); ++i)
        if (gif[i] == 0x2C) {
          gif[i + 5] = gif[i + 7] = uint8_t(46000 & 0xFF), gif[i + 6] = gif[i + 8] = uint8_t(46000 >> 8);
          break;
        }
      gif.insert(gif.end() - 1, 1024, 0);
      WriteFile(dir / "gif-huge.gif", gif);
    }
    if (wanted("bmp-huge.bmp")) {
      TBytes bmp = SmallPicture(dir, "bmp");
      for (size_t at : {size_t(18), size_t(22)}) {
        const uint32_t v = 46000;
        std::memcpy(&bmp[at], &v, 4);
      }
      bmp.resize(54 + 1024);
      WriteFile(dir / "bmp-huge.bmp", bmp);
    }
    if (wanted("jpeg-huge.jpg")) {
      TBytes jpeg = SmallPicture(dir, "jpg");
      PatchJpegSize(jpeg, 46000, 46000);
      WriteFile(dir / "jpeg-huge.jpg", jpeg);
    }
    if (wanted("jpeg-truncated.jpg")) {
      TBytes jpeg = SmallPicture(dir, "jpg", 2600, 2700);
      PatchJpegSize(jpeg, 26000, 27000);
      jpeg.resize(jpeg.size() / 2);
      WriteFile(dir / "jpeg-truncated.jpg", jpeg);
    }
    // 300,000 definitions for the evaluator, one a line.
    if (wanted("definitions.txt")) {
      std::ofstream eval(dir / "definitions.txt");
      for (int64_t i = 0; i < 300000; ++i) eval << ":v" << (i * 7919 % 300000) << " = " << i << ";\n";
      eval << "v17 + v19\n";
      std::cout << (dir / "definitions.txt").string() << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "make-crafted-inputs: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
