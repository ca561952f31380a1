/*
 * Implements the user prompts with the program's own dialogs, converting between QString and the
 * std::string those dialogs take. The three file selections share Select and differ only in the
 * dialog function they pass to it. The class is local here, so callers get it through
 * CreateDialogPrompts.
 */
#include "editor/UserPrompts.h"

#include "dialogs/PictureOpenDialog.h"
#include "services/FileDialogs.h"

namespace vt {

namespace {

class TDialogPrompts : public TUserPrompts {
public:
  TModalResult Ask(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons) override
  {
    return ShowMessageDialog(text.toStdString(), kind, buttons);
  }

  void ShowError(const QString& text) override
  {
    ShowMessageDialog(text.toStdString(), TMsgDlgType::Error, mbOK);
  }

  bool SelectOpenFile(QString& path, const QString& filter) override
  {
    // The vt:: is needed: without it the name would find this member function instead of the free
    // one.
    return Select(path, filter, [](std::string& p, std::string_view f) { return vt::SelectOpenFile(p, f); });
  }

  bool SelectSaveFile(QString& path, const QString& filter) override
  {
    return Select(path, filter, [](std::string& p, std::string_view f) { return vt::SelectSaveFile(p, f); });
  }

  bool SelectPictureFile(QString& path, const QString& filter) override
  {
    return Select(path, filter, [](std::string& p, std::string_view f) { return vt::SelectPictureFile(p, f); });
  }

private:
  template <class Dialog>
  static bool Select(QString& path, const QString& filter, Dialog dialog)
  {
    // The dialog works on a copy, so path keeps its value when the dialog returns false.
    std::string chosen = path.toStdString();
    if (!dialog(chosen, filter.toStdString())) return false;
    path = QString::fromStdString(chosen);
    return true;
  }
};

} // namespace

std::unique_ptr<TUserPrompts> CreateDialogPrompts() { return std::make_unique<TDialogPrompts>(); }

} // namespace vt
