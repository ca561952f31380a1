// What the export tests share: the sample document, a private folder for the files they write, and
// pictures of pages to compare exports with.
#pragma once

#include "model/DiagramContainer.h"
#include "platform/Canvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vt::test {

class ExportTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  std::string File(const std::string& name) const { return (dir / name).string(); }
  static std::string Contents(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& contents);

  // examples/sample.vtl: four A4 pages with shadows, text, pictures, a turned metafile and curves.
  TDiagramContainer sample;
  std::filesystem::path dir;
};

// Page index of doc at dpi as the raster export draws it without smoothing, as a picture to compare with.
QImage PlainPagePicture(TDiagramContainer& doc, int index, double dpi);

} // namespace vt::test
