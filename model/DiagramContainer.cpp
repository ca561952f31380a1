/*
 * Builds, saves and loads a whole document. A save to a file name goes through the safe file
 * replacement and the compressed stream down to SaveBody, which lets each page and then the global
 * layer write itself to the same stream. A load fills a temporary container through LoadBody, and
 * TakeContents then moves the result into this one. SaveBody and LoadBody must keep the same field
 * order, because nothing in the body marks where a field begins.
 */
#include "model/DiagramContainer.h"

#include "foundation/SafeFileSave.h"
#include "foundation/TextFormat.h"
#include "model/DocumentFile.h"
#include "model/FileVersions.h"

#include <algorithm>
#include <utility>

namespace vt {

TDiagramContainer::TDiagramContainer()
{
  New();
}

void TDiagramContainer::New()
{
  Clear();
  auto page = std::make_unique<TDiagramPage>();
  page->Reset(nullptr);
  Add(std::move(page));
  GlobalLayer->Clear();
}

void TDiagramContainer::SaveBody(TBaseStream& stream)
{
  WriteShortString(FontName, stream);
  WriteValue<int32_t>(stream, FontSize);
  WriteValue<int32_t>(stream, Reserved);
  WriteValue<uint8_t>(stream, Shadows);
  WriteStoredCount(stream, Count(), Translatable("Too many pages to save: %d (at most 65535)"));
  for (TDiagramPage* page : *this) page->SaveToStream(stream);
  GlobalLayer->SaveToStream(stream);
}

void TDiagramContainer::LoadBody(TBaseStream& stream, int version)
{
  Clear();
  // Emptied up front because a file older than fvGlobalLayer stores no such layer, and the
  // previous one would otherwise stay.
  GlobalLayer->Clear();
  FontName = ReadShortString(stream);
  FontSize = ReadValue<int32_t>(stream);
  Reserved = ReadValue<int32_t>(stream);
  // An older file has no byte here; reading one would consume half of the page count and shift
  // everything after it.
  Shadows = version >= fvDocumentShadows ? ReadValue<uint8_t>(stream) != 0 : false;
  const int count = ReadValue<uint16_t>(stream);
  for (int i = 0; i < count; ++i) {
    auto page = std::make_unique<TDiagramPage>();
    page->LoadVersioned(stream, version);
    Add(std::move(page));
  }
  if (version >= fvGlobalLayer) GlobalLayer->LoadVersioned(stream, version);
}

void TDiagramContainer::SaveToStream(TBaseStream& stream)
{
  WriteCompressedFile(stream, DocumentSignature, [this](TBaseStream& body) { SaveBody(body); });
}

void TDiagramContainer::LoadFromStream(TBaseStream& stream)
{
  TDiagramContainer fresh;
  const int version =
      ReadCompressedFile(stream, DocumentSignature, Translatable("Invalid diagram"),
                         [&](TBaseStream& body, int fileVersion) { fresh.LoadBody(body, fileVersion); });
  TakeContents(fresh);
  // TakeContents does not carry the version over, so it is set here, after the last step that can
  // fail.
  FileVersion = version;
}

void TDiagramContainer::SaveToFile(const std::string& fileName)
{
  SaveFileSafely(fileName, [this](TBaseStream& stream) { SaveToStream(stream); });
}

std::string TDiagramContainer::SaveToFileKeepingBackup(const std::string& fileName)
{
  std::string backupProblem;
  SaveFileSafely(fileName, [this](TBaseStream& stream) { SaveToStream(stream); }, TSaveTemporary::Unnamed,
                 &backupProblem);
  return backupProblem;
}

void TDiagramContainer::TakeContents(TDiagramContainer& other)
{
  // The only step that can fail comes first: room for the new page pointers. After it nothing allocates.
  SetCapacity(std::max(Capacity(), other.Count()));
  while (Count() > 0) Delete(Count() - 1);
  // The page pointers move between the lists; pages, their layers and the objects' owners stay in place.
  other.OwnsObjects = false;
  for (TDiagramPage* page : other) Add(page);
  // With ownership switched off above, this drops the pointers without deleting pages that now
  // belong to this list.
  other.Clear();
  other.OwnsObjects = true;
  // The old global layer goes to the other container and is destroyed with it.
  std::swap(GlobalLayer, other.GlobalLayer);
  FontName = std::move(other.FontName);
  FontSize = other.FontSize;
  Reserved = other.Reserved;
  Shadows = other.Shadows;
}

} // namespace vt
