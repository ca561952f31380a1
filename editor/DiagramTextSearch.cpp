/*
 * Finds text in a document's objects, resuming behind the previous match. FindNext loops over a
 * cursor of page, layer and object index: each pass resolves the cursor to a layer, scans what is
 * left of it and then moves on. The remembered page and layer pointers exist for StillInPlace,
 * which compares them with what the indices lead to now. TextMatches applies the same comparison
 * to a single object, without a cursor.
 */
#include "editor/DiagramTextSearch.h"

#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "objects/TextMarkup.h"
#include "objects/TextObject.h"
#include "services/StoredText.h"

#include <QLocale>

namespace vt {

namespace {

QString Compared(const QString& text, bool matchCase) { return matchCase ? text : QLocale::system().toUpper(text); }

// The search text is prepared once; only the objects' texts are converted on each comparison.
bool ContainsCompared(const TBaseObject& object, const QString& compared, bool matchCase)
{
  if (const auto* text = dynamic_cast<const TTextObject*>(&object)) {
    const QString plain = FromStoredText(StripMarkup(text->Text));
    // Case-sensitive in both modes, because without match case both sides are already in upper
    // case: "rate" is found in "Separate" as "RATE" in "SEPARATE".
    return Compared(plain, matchCase).contains(compared, Qt::CaseSensitive);
  }
  if (const auto* group = dynamic_cast<const TGroupObject*>(&object)) {
    for (const TBaseObject* member : group->Members)
      if (ContainsCompared(*member, compared, matchCase)) return true;
  }
  return false;
}

} // namespace

bool TextMatches(const TBaseObject& object, const QString& text, bool matchCase)
{
  return ContainsCompared(object, Compared(text, matchCase), matchCase);
}

TDiagramTextSearch::TDiagramTextSearch(TDiagramContainer& document, bool matchCase, const QString& searchText)
    : document_(document), matchCase_(matchCase), searchText_(searchText), comparedText_(Compared(searchText, matchCase))
{
}

bool TDiagramTextSearch::StillInPlace() const
{
  // No layer has been visited since construction or the last restart, so there is nothing to
  // compare.
  if (!layer_) return true;
  if (layerIndex_ == GlobalStencilLayerIndex) return document_.GlobalLayer.get() == layer_;
  // This check must come before the next line: page_ may point to a deleted page and may be
  // dereferenced only once it is known to be the page at that index.
  if (pageIndex_ >= document_.Count() || document_[pageIndex_] != page_) return false;
  return layerIndex_ < page_->Count() && (*page_)[layerIndex_] == layer_;
}

void TDiagramTextSearch::Restart()
{
  pageIndex_ = 0;
  layerIndex_ = GlobalStencilLayerIndex;
  objectIndex_ = 0;
  page_ = nullptr;
  layer_ = nullptr;
}

std::optional<TTextSearchMatch> TDiagramTextSearch::FindNext()
{
  if (!StillInPlace()) Restart();
  for (;;) {
    const TDiagramPage* page = nullptr;
    TDiagramLayer* layer = nullptr;
    if (layerIndex_ == GlobalStencilLayerIndex) {
      layer = document_.GlobalLayer.get();
    } else if (pageIndex_ < document_.Count()) {
      page = document_[pageIndex_];
      // layer stays null past the last layer, which is what sends the cursor to the next page. A
      // page with two layers is passed at indices 0, 1 and 2, and the pass at 2 scans nothing.
      if (layerIndex_ < page->Count()) layer = (*page)[layerIndex_];
    } else {
      // Every page has been searched.
      Restart();
      return std::nullopt;
    }
    if (layer) {
      page_ = page;
      layer_ = layer;
      while (objectIndex_ < layer->Count()) {
        // The index moves on before the test, so a match at index 4 leaves 5 behind and the next
        // call does not find the same object again.
        TBaseObject* object = (*layer)[objectIndex_++];
        if (ContainsCompared(*object, comparedText_, matchCase_)) return TTextSearchMatch{pageIndex_, layerIndex_, object};
      }
    }
    // On to the next layer: after the stencil the first layer of the page, after the last layer of a page
    // the first layer of the next page.
    objectIndex_ = 0;
    if (layerIndex_ == GlobalStencilLayerIndex) {
      layerIndex_ = 0;
    } else if (layer) {
      ++layerIndex_;
    } else {
      ++pageIndex_;
      layerIndex_ = 0;
    }
  }
}

} // namespace vt
