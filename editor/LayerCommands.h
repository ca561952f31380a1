// The layer commands: editing layer 1, 2 or 3 of the active page or the global stencil, inserting a view
// of another page's layer, gluing free connector ends to the link points they lie on, and giving every
// object of the active layer one colour.
//
// Choosing a layer the page does not have yet adds empty layers up to it; switching layers starts the
// undo history afresh (SetActiveLayer).
#pragma once

namespace vt {

struct TCommandParts;

// index: 0, 1 or 2 for the layers, -1 for the global stencil.
void EditLayerActionExecute(const TCommandParts& parts, int index);
// Asks for the page (relative to the active one) and its layer, then puts the view at the bottom of the
// active layer. Cancelling either question ends the command.
void InheritLayerActionExecute(const TCommandParts& parts);
// Every connector end of the active layer that is free and lies exactly on a link point of another of its
// objects is glued there.
void ConnectLinksActionExecute(const TCommandParts& parts);
// Line, fill and text colour of every object of the active layer, group members included, after the
// colour dialog; cancelling changes nothing.
void SetLayerColorActionExecute(const TCommandParts& parts);

} // namespace vt
