// The commands that change the document outside the active layer: its default font, whether objects cast
// shadows, and a new page after the active one.
//
// None of them is an undo step. Each counts as a change that no undo can take back, so the document stays
// modified however far the user then undoes; the default font also starts the history afresh, since every
// snapshot was taken under the old font.
#pragma once

namespace vt {

struct TCommandParts;

void DiagramFontActionExecute(const TCommandParts& parts);
// The document's shadow flag follows the command's check mark.
void ObjectShadowsActionExecute(const TCommandParts& parts);
// A page of the active page's size with one empty layer, after the active page, shown at once.
void NewPageActionExecute(const TCommandParts& parts);

} // namespace vt
