// The property editor's picture buttons: editing the bitmap in the companion image editor, exporting the
// bitmap and the metafile, and the transparent colour key. They work on the form's own copies; the object
// gets them only when OK writes them.
#include "dialogs/PropertyEditor.h"

#include "dialogs/ColorKeyMask.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/PictureExport.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/WMFLoader.h"
#include "model/PropertyIds.h"
#include "services/BusyCursor.h"

namespace vt {

namespace {

// Where a save dialog starts: the folder, or the dialog's own choice without one.
std::string StartFolder(const QString& folder) { return folder.isEmpty() ? std::string() : folder.toStdString() + "/"; }

} // namespace

const TLinearBitmap* TPropertyEditorForm::WorkingBitmap() const
{
  return editedBitmap_ ? editedBitmap_.get() : sourceBitmap_;
}

const TLinearBitmap* TPropertyEditorForm::WorkingMask() const
{
  return maskEdited_ ? editedMask_.get() : sourceMask_;
}

void TPropertyEditorForm::EditBitmapButtonClick()
{
  const TLinearBitmap* picture = WorkingBitmap();
  if (!picture || !picture->Present()) return;
  std::optional<TEditedPicture> edited = EditPictureExternally(*picture, WorkingMask(), options_.PictureEditor);
  if (!edited) return;
  editedBitmap_ = std::move(edited->Picture);
  editedMask_ = std::move(edited->Mask);
  maskEdited_ = true;
  colorKey_.reset();
  Touch(piBitmap);
  if (mask_ & PropertyBit(piColorKeyMask)) Touch(piColorKeyMask);
}

void TPropertyEditorForm::ExportBitmapButtonClick()
{
  const TLinearBitmap* picture = WorkingBitmap();
  if (!picture) return;
  std::string path = StartFolder(options_.ImageFolder);
  if (!SelectSaveFile(path, BitmapLoaders().GetSaveFilter(), ofOverwritePrompt)) return;
  const TBusyCursor busy;
  ExportPicture(*picture, WorkingMask(), path);
}

void TPropertyEditorForm::ExportMetafileButtonClick()
{
  if (!metafile_) return;
  std::string path = StartFolder(options_.ImageFolder);
  if (!SelectSaveFile(path, TWMFLoader().GetSaveFilter(), ofOverwritePrompt)) return;
  const TBusyCursor busy;
  ExportMetafile(*metafile_, path);
}

void TPropertyEditorForm::ColorKeyButtonClick()
{
  const TLinearBitmap* picture = WorkingBitmap();
  if (!picture || !picture->Present()) return;
  TColor color = picture->GetPixel(0, 0);
  if (!ChooseColor(color, this)) return;
  editedMask_ = MakeKeyMask(*picture, KeyOfColor(*picture, color));
  maskEdited_ = true;
  colorKey_ = color;
  Touch(piColorKeyMask);
}

} // namespace vt
