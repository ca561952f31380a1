/*
 * Replaces the visible texts of one window and of the objects it owns with entries from a
 * translation table. ApplyWindowTranslation makes a translator for a single call: the constructor
 * gathers the class names that can start a key, and Translate then walks the tree of child
 * objects. For each object TranslateComponent reads the present text according to the object's
 * type, and Apply asks Find for a replacement and hands it to a setter. The translator keeps
 * nothing between calls, so each call starts from the texts the window shows at that moment.
 */
#include "services/WindowTranslation.h"

#include "services/TranslationManager.h"
#include "services/UiText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>

#include <vector>

namespace vt {

namespace {

constexpr char OwnNamespace[] = "vt::";

class TWindowTranslator {
public:
  TWindowTranslator(QWidget& window, const TTranslationManager& translation)
      : window_(window), translation_(translation)
  {
    // Goes from the window's own class up through its bases and stops at the first one outside vt,
    // so a vt form derived from QDialog yields its own name and not Qt's. When the window's own
    // class is outside vt the list stays empty, and Find then has no key to try for any object.
    for (const QMetaObject* meta = window.metaObject(); meta; meta = meta->superClass()) {
      const QString name = QString::fromLatin1(meta->className());
      if (!name.startsWith(QLatin1String(OwnNamespace))) break;
      // sizeof counts the terminating null, so 5 - 1 = 4 characters are cut and "vt::TStyleForm"
      // becomes "TStyleForm".
      classes_.push_back(name.mid(int(sizeof(OwnNamespace)) - 1));
    }
  }

  void Translate(QObject& component)
  {
    TranslateComponent(component);
    for (QObject* child : component.children()) {
      // Dialogs and main windows owned by this one are windows of their own.
      if (qobject_cast<QDialog*>(child) || qobject_cast<QMainWindow*>(child)) continue;
      Translate(*child);
    }
  }

private:
  const std::string* Find(QObject& component, const QString& property) const
  {
    for (const QString& className : classes_) {
      const QString name = &component == &window_ ? className.mid(1) : component.objectName();
      // A child without an object name has no key under any class, so the search ends here.
      if (name.isEmpty()) return nullptr;
      const QString key = className + QStringLiteral(": ") + name + QLatin1Char('.') + property;
      // Classes are tried from the most derived on, so a text keyed to the window's own class wins
      // over one keyed to a base.
      if (const std::string* text = translation_.FindKey(key.toStdString())) return text;
    }
    return nullptr;
  }

  // Sets a property from the table when it has a text now and the table has one for it.
  template <class Setter>
  void Apply(QObject& component, const QString& property, const QString& current, Setter set)
  {
    if (current.isEmpty()) return;
    if (const std::string* text = Find(component, property)) set(ToQString(*text));
  }

  void TranslateComponent(QObject& component)
  {
    const QString caption = QStringLiteral("Caption");
    const QString hint = QStringLiteral("Hint");
    // An action is a QObject but no widget, so it has to be handled before the cast to QWidget
    // below.
    if (auto* action = qobject_cast<QAction*>(&component)) {
      Apply(component, caption, action->text(), [&](const QString& t) { action->setText(t); });
      // An action without a tip of its own reports one made from its text, so the Hint key is
      // tried for it as well.
      Apply(component, hint, action->toolTip(), [&](const QString& t) {
        action->setToolTip(t);
        action->setStatusTip(t);
      });
      return;
    }
    auto* widget = qobject_cast<QWidget*>(&component);
    if (!widget) return;
    // Tested first, so the window gets its title translated even if its type would also fit a
    // branch below.
    if (widget == &window_) {
      Apply(component, caption, widget->windowTitle(), [&](const QString& t) { widget->setWindowTitle(t); });
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
      Apply(component, caption, menu->title(), [&](const QString& t) { menu->setTitle(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Apply(component, caption, button->text(), [&](const QString& t) { button->setText(t); });
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      Apply(component, caption, label->text(), [&](const QString& t) { label->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      Apply(component, caption, group->title(), [&](const QString& t) { group->setTitle(t); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      Apply(component, QStringLiteral("TextHint"), edit->placeholderText(),
            [&](const QString& t) { edit->setPlaceholderText(t); });
    }
    // Stands outside the chain, so the tip is also translated for the window and for widgets that
    // no branch matched.
    Apply(component, hint, widget->toolTip(), [&](const QString& t) {
      widget->setToolTip(t);
      widget->setStatusTip(t);
    });
    TranslateItems(*widget);
  }

  void TranslateItems(QWidget& widget)
  {
    const QString property = QStringLiteral("Items.Strings");
    // The pair comes first so that CR LF counts as one break: "A\r\nB" gives two items, not three
    // with an empty one between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->count() > 0) {
      // The first item stands for the whole list in Apply's test for empty text, so a list that
      // begins with a blank item is left as it is.
      Apply(widget, property, combo->itemText(0), [&](const QString& t) {
        const QStringList items = t.split(lineBreak);
        // Items keep their data where the count stays; a list of another length replaces them.
        if (items.size() == combo->count()) {
          for (int i = 0; i < items.size(); ++i) combo->setItemText(i, items[i]);
        } else {
          // clear() also drops the data stored with the items and the current choice.
          combo->clear();
          combo->addItems(items);
        }
      });
    } else if (auto* list = qobject_cast<QListWidget*>(&widget); list && list->count() > 0) {
      Apply(widget, property, list->item(0)->text(), [&](const QString& t) {
        const QStringList items = t.split(lineBreak);
        if (items.size() == list->count()) {
          for (int i = 0; i < items.size(); ++i) list->item(i)->setText(items[i]);
        } else {
          // clear() deletes the item objects, so QListWidgetItem pointers kept elsewhere are no
          // longer valid after it.
          list->clear();
          list->addItems(items);
        }
      });
    }
  }

  QWidget& window_;
  const TTranslationManager& translation_;
  std::vector<QString> classes_;
};

} // namespace

void ApplyWindowTranslation(QWidget& window, const TTranslationManager& translation)
{
  TWindowTranslator(window, translation).Translate(window);
}

} // namespace vt
