// TDiagramTextSearch walks through the text of a document, one matching object per call: first the global
// stencil, then every layer of every page, each layer from its first object to its last. A text object
// matches when its plain text (the markup stripped) contains the search text; a group matches when one of
// its members does, at any depth, and is reported as the match itself. Without match case both texts are
// compared in upper case by the rules of the system's locale.
//
// The search remembers where it stopped: page, layer and the next object. The document may change between
// two calls (objects deleted, pages removed, another file opened), so each call first checks that the page
// and layer it stopped in are still the ones at those indices, and starts again from the beginning when they
// are not. An object index beyond the end of a shortened layer simply moves on to the next layer.
#pragma once

#include "editor/DocumentState.h"

#include <QString>

#include <optional>

namespace vt {

class TBaseObject;

struct TTextSearchMatch {
  int PageIndex;  // the page being searched; for a match in the stencil the page to stay on
  int LayerIndex; // GlobalStencilLayerIndex for the stencil
  TBaseObject* Object;  // the object in the layer, a group for a match among its members
};

// Whether object's text, or the text of one of its members, contains text.
bool TextMatches(const TBaseObject& object, const QString& text, bool matchCase);

class TDiagramTextSearch {
public:
  TDiagramTextSearch(TDiagramContainer& document, bool matchCase, const QString& searchText);

  const QString& SearchText() const { return searchText_; }
  bool MatchCase() const { return matchCase_; }

  // The next matching object after the last one found; none once everything has been visited, and the
  // next call starts again with the stencil.
  std::optional<TTextSearchMatch> FindNext();

private:
  bool StillInPlace() const;
  void Restart();

  TDiagramContainer& document_;
  bool matchCase_;
  QString searchText_;
  QString comparedText_;  // the search text as it is compared
  int pageIndex_ = 0;
  int layerIndex_ = GlobalStencilLayerIndex;
  int objectIndex_ = 0;
  // The page and layer at those indices when the search last stopped; none before the first call.
  const TDiagramPage* page_ = nullptr;
  const TDiagramLayer* layer_ = nullptr;
};

} // namespace vt
