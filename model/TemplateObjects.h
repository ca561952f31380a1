// TTemplateSheet, a template palette: ready-made drawing objects stacked top to bottom on a narrow sheet,
// from which the user drags copies into the diagram. Palettes have their own file type (".vtp") that shares
// its framing with the document file.
#pragma once

#include "model/ObjectList.h"

#include <string>

namespace vt {

class TDiagramPage;

class TTemplateSheet : public TBaseObjectList {
public:
  static constexpr int32_t DefaultSheetWidth = 216720;  // 86 mm
  static constexpr int32_t LeftMargin = 20160;          // 8 mm: the first column
  static constexpr int32_t SecondColumn = 118440;       // 47 mm
  static constexpr int32_t RowGap = 20160;              // below each row
  // The largest width and height the sheet is shown or laid out with (about 426 m). SheetWidth and NextY
  // come from files as they are; where they size the panel, its picture or a page they are clamped to
  // 0..MaxShownExtent, so a palette claiming a height of two billion units allocates nothing of that size.
  static constexpr int32_t MaxShownExtent = 1 << 30;

  int32_t SheetWidth = DefaultSheetWidth;
  int32_t NextY = LeftMargin;  // where the next template goes; also the sheet's height

  const char* ClassName() const override { return "TTemplateSheet"; }

  // Replaces the contents with the built-in palette: text, rectangle, diamond, ellipse, square polygon,
  // six flowchart symbols and the four line classes, two to a row, each with its class's defaults. The
  // classes come from the type-tag table, so a program without the object classes cannot make it.
  void MakeDefault();
  // Adds a clone of obj at the left margin below everything else.
  void InsertTemplate(const TBaseObject& obj);
  // NextY := bottom of the union of all objects' bounds + RowGap (saturated at the int32 range).
  void UpdateNextY();
  // Gives page the sheet's shown size (at least one unit each way) and adds a clone of every template, in
  // order, to its layer 0. A template that cannot be copied raises before the page changes.
  void PlaceOnPage(TDiagramPage& page) const;
  // The sheet's templates become clones of objects, in their order and at their places; NextY follows,
  // SheetWidth stays. An object that cannot be copied raises before the sheet changes.
  void ReplaceWithCopiesOf(const TBaseObjectList& objects);
  // SheetWidth and NextY clamped to 0..MaxShownExtent.
  TSize ShownSize() const;
  // Removes templ from the sheet and destroys it; false (and nothing changes) when it is not in the sheet.
  // Connectors glued to it come loose; the stored glue indices of the others are renumbered, so that the
  // saved palette keeps their glue.
  bool RemoveTemplate(const TBaseObject* templ);

  // The palette file: header "VTp" with the current version, then the compressed body (SheetWidth, NextY,
  // the object list).
  void SaveToStream(TBaseStream& stream) override;
  // Reads a palette file. The sheet is replaced only when the whole file was read, so a failed load leaves
  // it as it was.
  void LoadFromStream(TBaseStream& stream) override;
  // Saves through a temporary file that replaces fileName only when everything was written.
  void SaveToFile(const std::string& fileName) override;

  // The version the last load read from the header (the current version for a sheet never loaded).
  int FileVersion;

  TTemplateSheet();
};

} // namespace vt
