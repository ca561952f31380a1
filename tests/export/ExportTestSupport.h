// What the export tests share: the sample document, a private folder for the files they write, and
// pictures of pages to compare exports with.
#pragma once

#include "model/DiagramContainer.h"
#include "platform/Canvas.h"
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vt::test {

class ExportTest : public testing::Test {
protected:
  void SetUp() override;

  std::string File(const std::string& name) const { return (dir / name).string(); }

  // examples/sample.vtl: four A4 pages with shadows, text, pictures, a turned metafile and curves.
  TDiagramContainer sample;
  TTempFolder folder_{"export"};
  const std::filesystem::path dir = folder_.Path();
};

// Page index of doc at dpi as the raster export draws it without smoothing, as a picture to compare with.
QImage PlainPagePicture(TDiagramContainer& doc, int index, double dpi);

} // namespace vt::test
