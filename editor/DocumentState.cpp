#include "editor/DocumentState.h"

#include "services/FileNames.h"

#include <QFileInfo>

namespace vt {

TDocumentState::TDocumentState() : document_(std::make_unique<TDiagramContainer>()) {}

TDiagramPage* TDocumentState::ActivePage() const
{
  if (ActivePageIndex < 0 || ActivePageIndex >= document_->Count()) return nullptr;
  return (*document_)[ActivePageIndex];
}

TDiagramLayer* TDocumentState::ActiveLayer() const
{
  // Tested before the range check, which would reject the stencil's -1.
  if (ActiveLayerIndex == GlobalStencilLayerIndex) return document_->GlobalLayer.get();
  TDiagramPage* page = ActivePage();
  if (!page || ActiveLayerIndex < 0 || ActiveLayerIndex >= page->Count()) return nullptr;
  return (*page)[ActiveLayerIndex];
}

void TDocumentState::LoadFromFile(const QString& fileName)
{
  // TDiagramContainer reads into a fresh document and swaps only after a complete read.
  document_->LoadFromFile(FileSystemName(fileName));
}

int InitialLayerIndex(const TDiagramPage& page)
{
  // Layers holding 2, 0, 3 and 0 objects give index 2.
  for (int i = page.Count() - 1; i >= 0; --i) {
    if (page[i]->Count() > 0) return i;
  }
  return page.Count() > 0 ? 0 : -1;
}

QString WindowCaption(const QString& fileName, const QString& applicationTitle)
{
  // "[*]" is where the window shows that the document is modified; one that is part of the name is
  // written twice so that it is shown as it is.
  const QString mark = QStringLiteral("[*]");
  if (fileName.isEmpty()) return applicationTitle + mark;
  return QFileInfo(fileName).completeBaseName().replace(mark, mark + mark) + mark + QStringLiteral(" - ") +
         applicationTitle;
}

} // namespace vt
