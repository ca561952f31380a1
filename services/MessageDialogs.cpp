/*
 * Builds message boxes from a set of standard buttons or from a list of captions and runs them.
 * CreateMessageDialog and CreateChoiceDialog work out the button row, the default and Escape
 * buttons and the close result, and hand them to TMessageForm; the Show functions create such a
 * form, run it and return its result. Help buttons share one handler, which SetHelpHandler
 * installs and which should be set before a box is created.
 */
#include "services/MessageForm.h"

#include "services/UiText.h"

#include "foundation/TextFormat.h"

#include <QPoint>
#include <QPushButton>

#include <algorithm>

namespace vt {

namespace {

struct TStandardButton {
  // Kept untranslated; CreateMessageDialog passes it through UiText each time, so the caption
  // follows the language loaded by then.
  const char* Caption;
  TModalResult Result;
};

// Indexed by TMsgDlgBtn; Help gives no result, it shows the help topic.
constexpr TStandardButton StandardButtons[MsgDlgBtnCount] = {
    {Translatable("&Yes"), mrYes},     {Translatable("&No"), mrNo},
    {Translatable("Yes to &All"), mrYesToAll}, {Translatable("N&o to All"), mrNoToAll},
    {Translatable("&All"), mrAll},     {Translatable("OK"), mrOk},
    {Translatable("&Retry"), mrRetry}, {Translatable("&Ignore"), mrIgnore},
    {Translatable("&Abort"), mrAbort}, {Translatable("Cancel"), mrCancel},
    {Translatable("&Help"), mrNone},
};

THelpHandler& HelpHandler()
{
  // Created on first use, so it exists even if a handler is set during static initialisation. It
  // stays empty until SetHelpHandler is called.
  static THelpHandler handler;
  return handler;
}

bool Has(TMsgDlgButtons buttons, TMsgDlgBtn button)
{
  return (buttons & ButtonBit(button)) != 0;
}

// The position of `button` among the buttons of the set, or -1.
int PositionIn(TMsgDlgButtons buttons, TMsgDlgBtn button)
{
  if (!Has(buttons, button)) return -1;
  // Counts the present buttons that come earlier. With Yes, No and Cancel in the set, Cancel is at
  // 2. This holds only as long as CreateMessageDialog fills its row in the same ascending order.
  int position = 0;
  for (int i = 0; i < static_cast<int>(button); ++i)
    if (buttons & (1u << i)) ++position;
  return position;
}

int FirstPresent(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> candidates)
{
  // The order of the candidates is the preference and need not be that of the buttons in the row.
  for (TMsgDlgBtn candidate : candidates)
    if (Has(buttons, candidate)) return PositionIn(buttons, candidate);
  return -1;
}

} // namespace

void SetHelpHandler(THelpHandler handler)
{
  HelpHandler() = std::move(handler);
}

std::unique_ptr<TMessageForm> CreateMessageDialog(std::string_view text, TMsgDlgType kind,
                                                  TMsgDlgButtons buttons, int helpContext)
{
  std::vector<TMessageButton> row;
  for (int i = 0; i < MsgDlgBtnCount; ++i) {
    if (!(buttons & (1u << i))) continue;
    TMessageButton button{UiText(StandardButtons[i].Caption),
                          StandardButtons[i].Result, {}};
    // The handler is looked up at the click, not here, so one replaced while the box is open is
    // respected, and one removed meanwhile does no harm.
    if (static_cast<TMsgDlgBtn>(i) == TMsgDlgBtn::Help)
      button.Action = [helpContext] { if (HelpHandler()) HelpHandler()(helpContext); };
    row.push_back(std::move(button));
  }
  // For Yes, No and Cancel this gives Yes (0) as default and Cancel (2) for Escape; with only Yes
  // and No, Escape means No (1).
  const int defaultIndex = FirstPresent(buttons, {TMsgDlgBtn::OK, TMsgDlgBtn::Yes, TMsgDlgBtn::Retry});
  const int escapeIndex = FirstPresent(buttons, {TMsgDlgBtn::Cancel, TMsgDlgBtn::No, TMsgDlgBtn::OK});
  // The close box means what Escape means; a box without any of those buttons closes with no result.
  const TModalResult closeResult =
      escapeIndex >= 0 ? row[static_cast<size_t>(escapeIndex)].Result : mrNone;

  auto form = std::make_unique<TMessageForm>(ToQString(text),
                                             kind, row, defaultIndex, escapeIndex, closeResult);
  // Decided once, at creation: a handler installed later does not enable the button of this box.
  if (const int help = PositionIn(buttons, TMsgDlgBtn::Help); help >= 0)
    form->Button(help)->setEnabled(static_cast<bool>(HelpHandler()));
  return form;
}

std::unique_ptr<TMessageForm> CreateChoiceDialog(std::string_view text, TMsgDlgType kind,
                                                 const std::vector<std::string>& captions, int cancelIndex)
{
  std::vector<TMessageButton> row;
  // Results count from 1 in the order of the captions, which are shown as given, without
  // translation.
  for (size_t i = 0; i < captions.size(); ++i)
    row.push_back({QString::fromStdString(captions[i]), static_cast<TModalResult>(i + 1), {}});
  const int count = static_cast<int>(row.size());
  // cancelIndex counts from 1 as well: with three captions, 3 makes the last one (index 2) the
  // Escape button, and so does 7. Zero or less falls back to the first.
  const int escapeIndex = cancelIndex <= 0 ? 0 : std::min(cancelIndex, count) - 1;
  // The close result is mrNone here, not that of the Escape button, unlike in CreateMessageDialog.
  return std::make_unique<TMessageForm>(ToQString(text),
                                        kind, row, 0, escapeIndex, mrNone);
}

TModalResult ShowMessageDialog(std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext)
{
  // The temporary form lives until the end of the statement, thus until exec has returned.
  return CreateMessageDialog(text, kind, buttons, helpContext)->exec();
}

TModalResult ShowMessageDialog(std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons, int helpContext,
                               const QPoint& position)
{
  const std::unique_ptr<TMessageForm> form = CreateMessageDialog(text, kind, buttons, helpContext);
  // The position has to be set before exec, which returns only once the box is closed.
  form->PlaceOnScreen(position);
  return form->exec();
}

int ShowChoiceDialog(std::string_view text, TMsgDlgType kind, const std::vector<std::string>& captions,
                     int cancelIndex)
{
  // The result is the 1-based number of the caption, ready to compare with cancelIndex.
  return CreateChoiceDialog(text, kind, captions, cancelIndex)->exec();
}

} // namespace vt
