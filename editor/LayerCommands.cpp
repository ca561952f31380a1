/*
 * Carries out the layer commands on whatever page and layer the host reports as active. Except for
 * the switch of layer, a command returns without a change when there is no active layer or the
 * user cancels, and otherwise ends by recording an undo step.
 */
#include "editor/LayerCommands.h"

#include "dialogs/ColorSwatch.h"
#include "editor/CommandParts.h"
#include "editor/EditorHost.h"
#include "editor/ObjectCommands.h"
#include "expr/widgets/ValuePrompts.h"
#include "model/DiagramContainer.h"
#include "objects/ConnectorObject.h"
#include "objects/InheritedLayerObject.h"
#include "services/BusyCursor.h"
#include "services/UiText.h"

#include <QWidget>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vt {

namespace {

constexpr int PromptWidth = 180;

// X goes to the upper half and Y to the lower. The cast to uint32_t keeps a negative Y from
// spreading its sign bits over X: (1, -1) gives 0x00000001FFFFFFFF.
uint64_t PointKey(TPoint p) { return uint64_t(uint32_t(p.X)) << 32 | uint32_t(p.Y); }

// For every document point where free connector ends lie, the indices of those connectors in list order.
std::unordered_map<uint64_t, std::vector<int>> FreeEnds(const TBaseObjectList& list)
{
  std::unordered_map<uint64_t, std::vector<int>> ends;
  for (int k = 0; k < list.Count(); ++k) {
    const TBaseConnectorObject* connector = AsConnector(list[k]);
    if (!connector) continue;
    for (const int end : {ceStart, ceEnd}) {
      if (connector->Glue(end).Object) continue;
      std::vector<int>& at = ends[PointKey(end == ceStart ? connector->StartPoint() : connector->EndPoint())];
      // A connector whose two free ends share a point is listed there once. As k only grows,
      // comparing with the last entry is enough.
      if (at.empty() || at.back() != k) at.push_back(k);
    }
  }
  return ends;
}

} // namespace

void EditLayerActionExecute(const TCommandParts& parts, int index)
{
  // The layers must exist before one is made active: with one layer and index 2, two are added.
  // Index -1 adds none.
  if (TDiagramPage* page = parts.Host.ActivePage(); page && index >= 0) {
    while (page->Count() <= index) page->Add(std::make_unique<TDiagramLayer>());
  }
  parts.Host.SetActiveLayer(index);
}

void InheritLayerActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  const TDiagramContainer& document = parts.Host.Document();
  const int pageIndex = parts.Host.ActivePageIndex();
  if (!layer || pageIndex < 0 || pageIndex >= document.Count()) return;
  CheckRoomForObjects(*layer, 1);
  const QString caption = parts.Caption("InheritLayerAction");
  // The previous page is offered first, or the nearest page there is (the page itself on the first one).
  const int32_t minRelative = -pageIndex, maxRelative = document.Count() - pageIndex - 1;
  // On the first of three pages the range is 0 to 2 and the offer is 0; on the third it is -2 to 0
  // and the offer is -1.
  int32_t relative = std::clamp(-1, minRelative, maxRelative);
  if (!AskInteger(caption, UiText("Relative page number (-1 = previous page):"), relative, 1, PromptWidth,
                  maxRelative, minRelative)) {
    return;
  }
  const TDiagramPage* shown = document[pageIndex + relative];
  int32_t number = 1;
  // The upper limit is at least 1, so a page without layers still gives a valid range. The user
  // counts from 1, the view object from 0.
  if (!AskInteger(caption, UiText("Layer number:"), number, 1, PromptWidth, std::max(shown->Count(), 1), 1)) return;
  auto view = std::make_unique<TInheritedLayerObject>(relative, shown, number - 1);
  parts.Host.SetActiveObject(nullptr);
  layer->DeselectAll();
  // The unique_ptr keeps the view until Insert has returned, so an exception there does not leak
  // it; only then is it released to the layer. Place 0 is the bottom of the drawing order.
  layer->Insert(0, view.get());
  view.release()->Owner = layer;
  // Every object moved up one place; the glue keeps its targets' places right.
  layer->StoreAllLinkIndices();
  parts.Host.SetActiveObject((*layer)[0]);
  parts.RecordStep("InheritLayerAction", true);
}

void ConnectLinksActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  const TBusyCursor busy;
  // Ends only ever go from free to glued here, so the free ends found first are all that can be glued.
  const std::unordered_map<uint64_t, std::vector<int>> freeEnds = FreeEnds(*layer);
  // Each link point looks up its own position in the map instead of being compared with every
  // connector. The first matching link point in list order gets the end.
  for (int i = 0; i < layer->Count(); ++i) {
    TBaseObject& target = *(*layer)[i];
    for (int j = 0; j < static_cast<int>(target.LinkPoints.size()); ++j) {
      const TPoint at = target.LinkPointPosition(j);
      const auto found = freeEnds.find(PointKey(at));
      if (found == freeEnds.end()) continue;
      for (const int k : found->second) {
        // A connector is not glued to its own link points.
        if (k == i) continue;
        TBaseConnectorObject& connector = *AsConnector((*layer)[k]);
        // The map is not updated as ends are glued, so the state is tested again here. One link
        // point takes at most one end of a connector: if both lie on it, the start is glued and
        // the end stays free for a later link point at the same position.
        if (!connector.StartGlue.Object && connector.StartPoint() == at) {
          connector.Connect(ceStart, target, j);
        } else if (!connector.EndGlue.Object && connector.EndPoint() == at) {
          connector.Connect(ceEnd, target, j);
        }
      }
    }
  }
  parts.RecordStep("ConnectLinksAction", false);
}

void SetLayerColorActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  TColor color = clBlack;
  if (!ChooseColor(color, &parts.Window)) return;
  // The colours are set through the selection, so everything is selected first, and only after the
  // dialog was accepted. The objects are still selected afterwards.
  layer->SelectAll();
  for (const int id : {piLineColor, piFillColor, piTextColor}) {
    layer->SetPropertyOfSelected(id, TPropertyValue::Integer(static_cast<int32_t>(color)), true);
  }
  parts.RecordStep("SetLayerColorAction", false);
}

} // namespace vt
