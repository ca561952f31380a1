// The commands that change which objects the active layer holds and in what order: Select all, Delete
// (also the second half of Cut), Bring to front, Send to back, Group and Ungroup. Each change ends in one
// undo step named after the command, with the object tree rebuilt; Select all changes only the selection
// and records nothing.
//
// Bring to front and Send to back move the selected objects; without an active object they move the group
// member chosen in the object tree within its group.
//
// Grouping copies the selection through a selection record, so glue among the grouped objects stays and
// glue to objects left outside comes off; ungrouping copies the members back the same way.
#pragma once

#include <cstdint>

namespace vt {

class TBaseObjectList;
struct TCommandParts;

void SelectAllActionExecute(const TCommandParts& parts);
void DeleteActionExecute(const TCommandParts& parts);
void BringToFrontActionExecute(const TCommandParts& parts);
void SendToBackActionExecute(const TCommandParts& parts);
// With two or more selected objects: one group of them in their place on top.
void GroupActionExecute(const TCommandParts& parts);
// Every selected group gives its members back, on top of the layer and selected, in the order of the
// groups; exactly the groups that were selected go. A group among the members stays a group.
void UngroupActionExecute(const TCommandParts& parts);

// Raises "A layer can hold at most %d objects" when adding added objects to list would take it past what a
// document file can store.
void CheckRoomForObjects(const TBaseObjectList& list, int64_t added);

} // namespace vt
