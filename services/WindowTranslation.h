// The window half of a translation: texts that a translation table keys to window properties.
//
// A key is the window's class name, ": ", the component's object name, "." and the property: Caption
// (a window's title, the text of a button, label or action, the title of a menu or group box), Hint (tool
// tip and status tip), TextHint (an edit box's placeholder) and Items.Strings (the items of a list or
// combo box, one per line of the text). A key not found under the window's class is looked up under the
// classes it derives from, as long as they are the program's own (the window itself is then named after
// that class without its first letter: "TStyleForm: StyleForm.Caption"). Empty texts are left alone, and
// windows owned by the window are translated on their own.
#pragma once

class QWidget;

namespace vt {

class TTranslationManager;

void ApplyWindowTranslation(QWidget& window, const TTranslationManager& translation);

} // namespace vt
