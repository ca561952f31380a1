// The editor's state of the open document, apart from any window: the document itself, the file it is
// bound to, the modification counter and which page, layer and object are active. The main window drives
// it and mirrors its changes on screen; tests drive it directly.
#pragma once

#include "model/DiagramContainer.h"

#include <QString>

#include <memory>

namespace vt {

class TBaseObject;

// The layer index that stands for the document's global stencil layer.
constexpr int GlobalStencilLayerIndex = -1;

class TDocumentState {
public:
  TDocumentState();

  TDiagramContainer& Document() { return *document_; }
  const TDiagramContainer& Document() const { return *document_; }

  QString FileName;
  bool HasFileName = false;   // the document was opened from or saved to FileName
  int ModifiedCount = 0;      // 0 means not modified
  int ActivePageIndex = -1;   // -1 until the view is reset
  int ActiveLayerIndex = 0;   // GlobalStencilLayerIndex for the stencil
  TBaseObject* ActiveObject = nullptr;

  bool IsModified() const { return ModifiedCount != 0; }

  // The page at ActivePageIndex, or none while no page is active or the index lies outside the document.
  TDiagramPage* ActivePage() const;
  // The global stencil for GlobalStencilLayerIndex, else that layer of the active page; none when it does
  // not exist.
  TDiagramLayer* ActiveLayer() const;

  // Reads the file into a fresh document first; only a complete read replaces the open one, so a failed
  // open leaves the document, its file name and the view as they were. Raises the load error.
  void LoadFromFile(const QString& fileName);

private:
  std::unique_ptr<TDiagramContainer> document_;
};

// The layer a page opens on: the highest one that holds an object, or layer 0 when none does; -1 for a page
// without layers.
int InitialLayerIndex(const TDiagramPage& page);

// The caption shown for a file: its name without folder and extension, " - ", the application title; the
// application title alone without a file name. The modified mark "[*]" follows the name (or the title
// alone), for QWidget::setWindowModified.
QString WindowCaption(const QString& fileName, const QString& applicationTitle);

} // namespace vt
