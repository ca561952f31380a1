// The "OK" and "Cancel" buttons of a dialog that closes with them: OK is the default button and accepts,
// Cancel rejects. Named OKButton and CancelButton for the dialog's tests.
#pragma once

class QDialog;
class QDialogButtonBox;

namespace vt {

// Made as a child of dialog, which places it in its layout.
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

} // namespace vt
