// The numbers of the two metafile formats in one place: record types of enhanced metafiles (EMR_*), function
// numbers of Windows metafiles (META_*), and the GDI constants their records carry (stock objects, pen and
// brush styles, text alignment flags, raster operations). Names follow the formats' own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::emf {

// Enhanced metafile record types.
enum : uint32_t {
  EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5, EMR_POLYLINETO = 6,
  EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9, EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21,
  EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29,
  EMR_INTERSECTCLIPRECT = 30, EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33,
  EMR_RESTOREDC = 34, EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ANGLEARC = 41, EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47, EMR_CREATEPALETTE = 49,
  EMR_LINETO = 54, EMR_ARCTO = 55, EMR_SETARCDIRECTION = 57, EMR_BEGINPATH = 59, EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64, EMR_FLATTENPATH = 65,
  EMR_WIDENPATH = 66, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_GDICOMMENT = 70,
  EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_SETDIBITSTODEVICE = 80,
  EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84,
  EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89,
  EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91, EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94,
  EMR_EXTCREATEPEN = 95, EMR_ALPHABLEND = 114,
};

constexpr uint32_t EmfSignature = 0x464D4520; // " EMF", the header's Signature field

// Where the fields of the enhanced metafile records lie, in bytes from the start of the record. Every record
// begins with its type and its size in bytes; the player reads and the recorder writes the fields by these
// names. Records that share a structure share a layout, as the format's own structures do.
namespace emr {

// Fields of every record.
inline constexpr size_t Type = 0, Size = 4, TypeAndSizeBytes = 8;
// The one field of the records that set a mode, a colour or a level, or name an object: EMR_SETMAPMODE,
// EMR_SETBKCOLOR, EMR_RESTOREDC, EMR_SELECTOBJECT, EMR_SELECTCLIPPATH and their like.
inline constexpr size_t Value = 8;
inline constexpr size_t ValueRecordBytes = 12;
// A point or an extent: EMR_MOVETOEX, EMR_LINETO, EMR_SETWINDOWORGEX, EMR_SETWINDOWEXTEX and their like.
inline constexpr size_t Point = 8;
// A rectangle: EMR_RECTANGLE, EMR_ELLIPSE, EMR_INTERSECTCLIPRECT, EMR_EXCLUDECLIPRECT; with the corner
// size of EMR_ROUNDRECT, or the start and end points of the arc records.
inline constexpr size_t Box = 8, Corner = 24, ArcStart = 24, ArcEnd = 32;
// Objects made by a record: the handle comes first.
inline constexpr size_t Handle = 8;

struct Header {
  static constexpr size_t Bounds = 8, Frame = 24, Signature = 40, Version = 44, FileBytes = 48, Records = 52,
                          Handles = 56, Reserved = 58, DescriptionChars = 60, DescriptionOffset = 64,
                          PaletteEntries = 68, DevicePixels = 72, DeviceMillimetres = 80, PixelFormatBytes = 88,
                          PixelFormatOffset = 92, OpenGL = 96, DeviceMicrometres = 100;
  // The first header had no pixel format fields; the micrometres came last.
  static constexpr size_t MinimumBytes = 88, Bytes = 108;
};

// EMR_EOF: the palette the file ends with, and the size of this record again.
struct Eof {
  static constexpr size_t PaletteEntries = 8, PaletteOffset = 12, LastSize = 16, Bytes = 20;
};

// EMR_POLYLINE, EMR_POLYGON, EMR_POLYBEZIER(TO), EMR_POLYLINETO and their 16-bit forms.
struct Poly {
  static constexpr size_t Bounds = 8, Count = 24, Points = 28;
};

// EMR_POLYPOLYLINE, EMR_POLYPOLYGON and their 16-bit forms: the figures' point counts, then the points.
struct PolyPoly {
  static constexpr size_t Bounds = 8, Figures = 24, Count = 28, FigureCounts = 32;
};

// EMR_SCALEVIEWPORTEXTEX, EMR_SCALEWINDOWEXTEX.
struct ScaleExtent {
  static constexpr size_t XNumerator = 8, XDenominator = 12, YNumerator = 16, YDenominator = 20;
};

// EMR_SETWORLDTRANSFORM; EMR_MODIFYWORLDTRANSFORM adds the mode.
struct Transform {
  static constexpr size_t XForm = 8, Mode = 32;
};

// EMR_CREATEPEN: a LOGPEN.
struct CreatePen {
  static constexpr size_t Handle = 8, Style = 12, Width = 16, Color = 24, Bytes = 28;
};

// EMR_EXTCREATEPEN: a pattern bitmap, then an EXTLOGPEN.
struct ExtCreatePen {
  static constexpr size_t Handle = 8, Style = 28, Width = 32, BrushStyle = 36, Color = 40;
};

// EMR_CREATEBRUSHINDIRECT: a LOGBRUSH.
struct CreateBrush {
  static constexpr size_t Handle = 8, Style = 12, Color = 16, Hatch = 20;
};

// Where a record keeps a device-independent bitmap: the offsets and sizes of its information header (with
// the colour table) and of its bits, counted from the start of the record.
struct BitmapFields {
  static constexpr size_t InfoOffset = 0, InfoBytes = 4, BitsOffset = 8, BitsBytes = 12;
};

// EMR_CREATEDIBPATTERNBRUSHPT, EMR_CREATEMONOBRUSH.
struct PatternBrush {
  static constexpr size_t Handle = 8, Usage = 12, Bitmap = 16, Bytes = 32;
};

// EMR_EXTCREATEFONTINDIRECTW: a LOGFONTW after the handle, with these fields from its start.
struct CreateFont {
  static constexpr size_t Handle = 8, LogFont = 12;
  static constexpr size_t Height = 0, Width = 4, Escapement = 8, Orientation = 12, Weight = 16, Italic = 20,
                          Underline = 21, StrikeOut = 22, CharSet = 23, FaceName = 28, FaceNameChars = 32;
};

// EMR_SETPIXELV.
struct SetPixel {
  static constexpr size_t Point = 8, Color = 16;
};

// EMR_ANGLEARC.
struct AngleArc {
  static constexpr size_t Center = 8, Radius = 16, StartAngle = 20, SweepAngle = 24;
};

// EMR_EXTSELECTCLIPRGN: the size of the region data, the mode, then the region data: its own header (of
// RegionHeaderBytes, with the rectangle count and the bounds) and the rectangles.
struct ClipRegion {
  static constexpr size_t DataBytes = 8, Mode = 12, Region = 16;
  static constexpr size_t RegionCount = 8, RegionBounds = 16, RegionHeaderBytes = 32;
};

// EMR_EXTTEXTOUTA, EMR_EXTTEXTOUTW: the graphics mode and scales, then an EMRTEXT; the text and the
// advances follow at the offsets it gives.
struct ExtTextOut {
  static constexpr size_t Bounds = 8, GraphicsMode = 24, XScale = 28, YScale = 32, Reference = 36, Chars = 44,
                          StringOffset = 48, Options = 52, Rect = 56, DxOffset = 72, Bytes = 76;
};

// EMR_BITBLT and EMR_STRETCHBLT; EMR_ALPHABLEND shares the layout, with its blend function in the place of
// the raster operation.
struct Blt {
  static constexpr size_t Bounds = 8, Dest = 24, DestWidth = 32, DestHeight = 36, Rop = 40, Source = 44,
                          SourceXForm = 52, BackgroundColor = 76, Usage = 80, Bitmap = 84, SourceWidth = 100,
                          SourceHeight = 104, BitBltBytes = 100, StretchBltBytes = 108;
  // The bytes of the blend function: operation, flags, the constant opacity and the alpha format.
  static constexpr size_t BlendOperation = 40, BlendFlags = 41, Opacity = 42, AlphaFormat = 43;
};

// EMR_STRETCHDIBITS and, up to Usage, EMR_SETDIBITSTODEVICE.
struct DibBits {
  static constexpr size_t Bounds = 8, Dest = 24, Source = 32, SourceWidth = 40, SourceHeight = 44, Bitmap = 48,
                          Usage = 64, Rop = 68, DestWidth = 72, DestHeight = 76, StretchBytes = 80;
};

} // namespace emr

// Windows metafile function numbers (the low byte is the function, the high byte its parameter count in
// early versions; the whole word identifies the record).
enum : uint16_t {
  META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035, META_SETPALENTRIES = 0x0037,
  META_CREATEPALETTE = 0x00F7, META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104,
  META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107, META_RESTOREDC = 0x0127,
  META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
  META_DIBCREATEPATTERNBRUSH = 0x0142, META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9,
  META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D, META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F, META_LINETO = 0x0213,
  META_MOVETO = 0x0214, META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324, META_POLYLINE = 0x0325, META_SCALEWINDOWEXT = 0x0410,
  META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418, META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F, META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538, META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D, META_ESCAPE = 0x0626, META_CREATEREGION = 0x06FF, META_ARC = 0x0817, META_PIE = 0x081A,
  META_CHORD = 0x0830, META_BITBLT = 0x0922, META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32,
  META_STRETCHBLT = 0x0B23, META_DIBSTRETCHBLT = 0x0B41, META_SETDIBTODEV = 0x0D33, META_STRETCHDIB = 0x0F43,
};

constexpr uint32_t PlaceableKey = 0x9AC6CDD7; // first four bytes of a Windows metafile with a placeable header
constexpr uint32_t PlaceableHeaderBytes = 22;
constexpr uint32_t WmfHeaderBytes = 18;

// Stock objects: an object index with this bit set names one.
constexpr uint32_t StockObjectFlag = 0x80000000;
enum : uint32_t {
  WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
  WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13, DC_BRUSH = 18, DC_PEN = 19,
};

enum : uint32_t { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                  PS_STYLE_MASK = 0xF, PS_GEOMETRIC = 0x10000 };
enum : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3, BS_DIBPATTERN = 5, BS_DIBPATTERNPT = 6 };
enum : uint32_t { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                  HS_DIAGCROSS = 5 };

enum : uint32_t { TRANSPARENT = 1, OPAQUE = 2 };
enum : uint32_t { ALTERNATE = 1, WINDING = 2 };
enum : uint32_t { TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24 };
enum : uint32_t { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };
enum : uint32_t { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6,
                  MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };
enum : uint32_t { MWT_IDENTITY = 1, MWT_LEFTMULTIPLY = 2, MWT_RIGHTMULTIPLY = 3, MWT_SET = 4 };
enum : uint32_t { RGN_AND = 1, RGN_COPY = 5 };
enum : uint32_t { COLORONCOLOR = 3, HALFTONE = 4 };
enum : uint32_t { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : uint32_t { R2_BLACK = 1, R2_NOT = 6, R2_XORPEN = 7, R2_NOP = 11, R2_COPYPEN = 13, R2_WHITE = 16 };
enum : uint32_t { AC_SRC_ALPHA = 1 };
enum : uint32_t { DIB_RGB_COLORS = 0 };

// Ternary raster operations of the bitmap records.
enum : uint32_t {
  SRCCOPY = 0x00CC0020, MERGECOPY = 0x00C000CA, PATCOPY = 0x00F00021, BLACKNESS = 0x00000042,
  WHITENESS = 0x00FF0062,
};

// Metric map modes measure from this many device pixels per millimetre unless a header says otherwise.
constexpr double DefaultPixelsPerMillimetre = 96.0 / 25.4;

} // namespace vt::emf
