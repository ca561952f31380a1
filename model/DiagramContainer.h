// TDiagramContainer, the document: its pages, the global stencil layer drawn beneath every page, the
// default text font and the shadow flag, and the document file (".vtl").
//
// File layout: the 6-byte header (DocumentFile.h), then the DEFLATE-compressed body:
//   FontName short string, FontSize int32, Reserved int32, Shadows byte (version 19 on),
//   page count uint16, each page's record, GlobalLayer's layer record (version 5 on).
#pragma once

#include "model/DiagramPage.h"
#include "model/FileVersions.h"

#include <memory>
#include <string>
#include <string_view>

namespace vt {

// The clipboard format of the document model's selection records (a length, then the record). Qt names
// clipboard formats by MIME type, so there is nothing to register with the system.
inline constexpr std::string_view DiagramClipboardFormat = "application/x-vantrel-diagram";

class TDiagramContainer : public TDynamicObjectList<TDiagramPage> {
public:
  TDiagramContainer();

  std::string FontName;  // the default text font; empty means the program default
  int32_t FontSize = 10; // points
  int32_t Reserved = 0;  // stored and read back unchanged
  std::unique_ptr<TDiagramLayer> GlobalLayer = std::make_unique<TDiagramLayer>();
  bool Shadows = false;  // "Objects cast shadows"
  int FileVersion = CurrentFileVersion;  // the version of the file this document was read from

  const char* ClassName() const override { return "TDiagramContainer"; }

  // One A4 page with one layer and an empty global layer; font, Reserved and Shadows stay.
  void New();

  // The whole file: header and compressed body. The compressor is finished explicitly, so an error in
  // writing its last block reaches the caller.
  void SaveToStream(TBaseStream& stream) override;
  // Reads a whole file into a fresh document, which replaces this one only when everything was read: after
  // a failure this document is as it was.
  void LoadFromStream(TBaseStream& stream) override;
  // Through a temporary file renamed over fileName (SaveFileSafely): a failed save keeps the old file.
  void SaveToFile(const std::string& fileName) override;
  // The same, keeping the file it replaces as NAME.bak beside it (SaveFileSafely); returns why that could
  // not be done, or empty. Whether the save itself succeeds does not depend on it.
  std::string SaveToFileKeepingBackup(const std::string& fileName);

  // The uncompressed body alone, as written in the current version and read for a given version. LoadBody
  // replaces the contents as it reads; LoadFromStream is the form that keeps them on failure.
  void SaveBody(TBaseStream& stream);
  void LoadBody(TBaseStream& stream, int version);

private:
  // Takes over the pages and fields of other, which is left without pages. Either everything moves or, when
  // the room for the page list cannot be had, nothing changes.
  void TakeContents(TDiagramContainer& other);
};

} // namespace vt
