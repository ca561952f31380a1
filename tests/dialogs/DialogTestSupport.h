// What the dialog tests do to a window as a user would: type into a box, press a button by its caption,
// read the text of a message box.
#pragma once

#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::test {

// Replaces the text of a box as an edit by the user does.
inline void Type(QLineEdit& edit, const QString& text)
{
  edit.setFocus();
  edit.selectAll();
  edit.insert(text);
}

inline void Press(QWidget& window, const QString& caption)
{
  QPushButton* button = FindByText<QPushButton>(window, caption);
  ASSERT_NE(button, nullptr) << caption.toStdString();
  button->click();
}

// The text of a message box: its one label with text (the icon is a label without).
inline QString MessageOf(QWidget& box)
{
  for (const QLabel* label : box.findChildren<QLabel*>())
    if (!label->text().isEmpty()) return label->text();
  return {};
}

} // namespace vt::test
