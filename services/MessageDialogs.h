// Message boxes with a kind and standard buttons, boxes with the caller's own button captions, and the
// one-line text prompt. Each opens modally over DefaultOwnerWindow() and is freed when it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPoint;

namespace vt {

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// The standard buttons in the order they stand from left to right.
enum class TMsgDlgBtn { Yes, No, YesToAll, NoToAll, All, OK, Retry, Ignore, Abort, Cancel, Help };
inline constexpr int MsgDlgBtnCount = 11;

// A set of standard buttons: bit i stands for the button of index i.
using TMsgDlgButtons = std::uint16_t;
constexpr TMsgDlgButtons ButtonBit(TMsgDlgBtn button) { return TMsgDlgButtons(1u << static_cast<int>(button)); }
inline constexpr TMsgDlgButtons mbYes = ButtonBit(TMsgDlgBtn::Yes);
inline constexpr TMsgDlgButtons mbNo = ButtonBit(TMsgDlgBtn::No);
inline constexpr TMsgDlgButtons mbYesToAll = ButtonBit(TMsgDlgBtn::YesToAll);
inline constexpr TMsgDlgButtons mbNoToAll = ButtonBit(TMsgDlgBtn::NoToAll);
inline constexpr TMsgDlgButtons mbAll = ButtonBit(TMsgDlgBtn::All);
inline constexpr TMsgDlgButtons mbOK = ButtonBit(TMsgDlgBtn::OK);
inline constexpr TMsgDlgButtons mbRetry = ButtonBit(TMsgDlgBtn::Retry);
inline constexpr TMsgDlgButtons mbIgnore = ButtonBit(TMsgDlgBtn::Ignore);
inline constexpr TMsgDlgButtons mbAbort = ButtonBit(TMsgDlgBtn::Abort);
inline constexpr TMsgDlgButtons mbCancel = ButtonBit(TMsgDlgBtn::Cancel);
inline constexpr TMsgDlgButtons mbHelp = ButtonBit(TMsgDlgBtn::Help);
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// What a message box gives back: the result of the pressed button.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

// The message box. The default button is OK when present, else Yes, else Retry; Escape (and the close box)
// presses Cancel when present, else No, else OK. The Help button shows the topic of `helpContext` through
// the help handler and leaves the box open. `position` places the box's top-left corner on the screen; a
// negative coordinate keeps the box centred in that direction.
TModalResult ShowMessageDialog(std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons,
                               int helpContext = 0);
TModalResult ShowMessageDialog(std::string_view text, TMsgDlgType kind, TMsgDlgButtons buttons,
                               int helpContext, const QPoint& position);

// A box with one button per caption, in order; the first is the default. Gives the 1-based number of the
// pressed button, 0 for the close box. Escape presses button min(cancelIndex, count), or the first when
// cancelIndex is 0 or less.
int ShowChoiceDialog(std::string_view text, TMsgDlgType kind, const std::vector<std::string>& captions,
                     int cancelIndex);

// The one-line text prompt. `text` is shown selected and, on OK, replaced by what was typed. `password` shows
// a mask character for each character; `onChange` is called with the text on every edit; `width` is the
// client width in dialog units (a quarter of the average letter width each).
using TTextChanged = std::function<void(const std::string& text)>;
bool AskText(std::string_view caption, std::string_view prompt, std::string& text, bool password = false,
             const TTextChanged& onChange = {}, int width = 180);

// Shows the help topic of a help context; installed by the main window. Without it Help buttons are disabled.
using THelpHandler = std::function<void(int helpContext)>;
void SetHelpHandler(THelpHandler handler);

} // namespace vt
