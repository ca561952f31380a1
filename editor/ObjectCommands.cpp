/*
 * Carries out the selection, order and grouping commands on the active layer that the host
 * reports, and does nothing when there is none. The commands that delete objects clear the active
 * object first, so the host isn't left pointing at one that is gone. Those that put objects in
 * then make the topmost one active, which is the last in the layer's list. The undo step is
 * recorded at the end, once the layer has its final content.
 */
#include "editor/ObjectCommands.h"

#include "editor/CommandParts.h"
#include "editor/EditorHost.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "model/DiagramLayer.h"
#include "objects/GroupObject.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vt {

void CheckRoomForObjects(const TBaseObjectList& list, int64_t added)
{
  // Reaching the limit exactly is allowed. The sum is made in 64 bits, so a large number of added
  // objects can't overflow it.
  if (list.Count() + added > TBaseObjectList::MaxStoredCount) {
    throw Exception(FormatText(LookupString("A layer can hold at most %d objects"),
                               {std::to_string(TBaseObjectList::MaxStoredCount)}));
  }
}

void SelectAllActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer || layer->Count() == 0) return;
  layer->SelectAll();
  // An object that is already active stays so; otherwise the topmost one is taken.
  if (!parts.Host.ActiveObject()) parts.Host.SetActiveObject((*layer)[layer->Count() - 1]);
  parts.Host.InvalidateCanvas();
}

void DeleteActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  parts.Host.SetActiveObject(nullptr);
  layer->DeleteSelected();
  parts.RecordStep("DeleteAction", true);
}

namespace {

// Without an active object, the object chosen in the object tree (a group member) moves within its list.
void MoveInZOrder(const TCommandParts& parts, bool toFront, const char* actionName)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  if (parts.Host.ActiveObject()) {
    if (toFront) {
      layer->BringSelectedToFront();
    } else {
      layer->SendSelectedToBack();
    }
  } else if (TBaseObject* chosen = parts.Host.TreeNodeObject(); chosen && chosen->Owner) {
    if (toFront) {
      chosen->Owner->BringToFront(*chosen);
    } else {
      chosen->Owner->SendToBack(*chosen);
    }
  } else {
    // With nothing to move, no undo step is recorded.
    return;
  }
  parts.RecordStep(actionName, true);
}

} // namespace

void BringToFrontActionExecute(const TCommandParts& parts) { MoveInZOrder(parts, true, "BringToFrontAction"); }

void SendToBackActionExecute(const TCommandParts& parts) { MoveInZOrder(parts, false, "SendToBackAction"); }

void GroupActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer || layer->SelectedCount() < 2) return;
  // The group is complete (or has refused, for nesting too deep) before anything in the layer changes.
  auto group = std::make_unique<TGroupObject>(*layer);
  parts.Host.SetActiveObject(nullptr);
  layer->DeleteSelected();
  // No room check is needed, as at least two objects went and one comes in.
  const int index = layer->AddObject(std::move(group));
  parts.Host.SetActiveObject((*layer)[index]);
  parts.RecordStep("GroupAction", true);
}

void UngroupActionExecute(const TCommandParts& parts)
{
  TDiagramLayer* layer = parts.Host.ActiveLayer();
  if (!layer) return;
  // The groups to open are those selected now. Each ungrouping selects only what it brought out, and a
  // nested group among the members must not be taken for one of them.
  std::vector<TGroupObject*> groups;
  int64_t members = 0;
  for (TBaseObject* object : *layer) {
    // The tag test is what makes the static cast below valid.
    if (!object->Selected || object->TypeTag() != TGroupObject::Tag) continue;
    auto* group = static_cast<TGroupObject*>(object);
    groups.push_back(group);
    members += group->Members.Count();
  }
  if (groups.empty()) return;
  // Each group leaves as its members arrive: two groups with 3 and 4 members add 7 - 2 = 5
  // objects. The check must come before the first change to the layer.
  CheckRoomForObjects(*layer, members - static_cast<int64_t>(groups.size()));
  parts.Host.SetActiveObject(nullptr);
  const int firstMember = layer->Count();
  for (TGroupObject* group : groups) TGroupObject::Ungroup(*group, *layer);
  const std::unordered_set<const TBaseObject*> opened(groups.begin(), groups.end());
  // Going backwards keeps the positions still to be visited unchanged by a delete. The set is only
  // compared by address, so it may hold groups already deleted.
  for (int i = firstMember - 1; i >= 0; --i) {
    if (opened.contains((*layer)[i])) layer->Delete(i);
  }
  // The members moved down by one place for each deleted group. With 5 objects, 2 of them groups,
  // they start at 5 - 2 = 3.
  const int membersFrom = firstMember - static_cast<int>(groups.size());
  for (int i = 0; i < layer->Count(); ++i) (*layer)[i]->Selected = i >= membersFrom;
  layer->StoreAllLinkIndices();
  if (layer->Count() > 0) parts.Host.SetActiveObject((*layer)[layer->Count() - 1]);
  parts.RecordStep("UngroupAction", true);
}

} // namespace vt
