/*
 * Pushes a wait cursor onto Qt's override stack and pops it on destruction.
 */
#include "services/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace vt {

TBusyCursor::TBusyCursor()
{
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor()
{
  QApplication::restoreOverrideCursor();
}

} // namespace vt
