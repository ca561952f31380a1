// The object, layer and page commands of the main window and its property buttons: their wiring to the
// command table and to the buttons' wheel. Each command runs guarded (an error it raises is shown, not
// passed on) and ends by giving the keys back to the window.
#include "editor/MainWindow.h"

#include "editor/Actions.h"
#include "editor/ArrangeCommands.h"
#include "editor/CommandParts.h"
#include "editor/ConvertCommands.h"
#include "editor/DiagramCommands.h"
#include "editor/GuardedCommand.h"
#include "editor/LayerCommands.h"
#include "editor/ObjectCommands.h"
#include "editor/PropertyButtons.h"
#include "editor/ToolBar.h"

#include <QAction>

namespace vt {

namespace {

// Ties an alignment to its action. The name serves twice: to find the action when wiring, and as
// an argument to AlignActionExecute.
struct TAlignCommand {
  const char* ActionName;
  TAlignment Alignment;
};

constexpr TAlignCommand AlignCommands[] = {
    {"AlignLeftAction", TAlignment::Left},   {"AlignCenterHAction", TAlignment::CenterH},
    {"AlignRightAction", TAlignment::Right}, {"AlignTopAction", TAlignment::Top},
    {"AlignCenterVAction", TAlignment::CenterV}, {"AlignBottomAction", TAlignment::Bottom},
    {"AlignPageAction", TAlignment::Fill},
};

// One row describes a flip or a rotation, and both go through RotateFlipActionExecute. Flips carry
// 0 degrees and rotations have both flags false.
struct TTurnCommand {
  const char* ActionName;
  bool FlipX;
  bool FlipY;
  double Degrees;  // counter-clockwise on the screen
};

// Angles run counter-clockwise, so Rotate270Action with 270 ends where a quarter turn clockwise
// would.
constexpr TTurnCommand TurnCommands[] = {
    {"FlipLRAction", true, false, 0},     {"FlipUDAction", false, true, 0},
    {"Rotate90Action", false, false, 90}, {"Rotate180Action", false, false, 180},
    {"Rotate270Action", false, false, 270},
};

// The order of the names carries no meaning: the layer index comes from each action's data, not
// from the position here.
constexpr const char* LayerCommands[] = {"EditLayer1Action", "EditLayer2Action", "EditLayer3Action",
                                         "EditStencilAction"};

} // namespace

// Must run after interaction_, the actions, the canvas, the status bar and the tool bar exist,
// because they are dereferenced at once. interaction_ in particular starts as null.
void TMainForm::ConnectObjectCommands()
{
  // Built before propertyCommands_, which is constructed from it. The members are declared in the
  // same order, so propertyCommands_ is also destroyed first.
  commandParts_.reset(new TCommandParts{*this, *interaction_, *actions_, *canvas_, editorOptions_, *statusBar_,
                                        defaultProperties_, *prompts_, *this});
  propertyCommands_ = std::make_unique<TPropertyCommands>(*commandParts_, *toolBar_);

  // Binds a command that takes the shared parts to a named action. The command is moved into the
  // handler, which keeps it for as long as it is set; commandParts_ is looked up at each run.
  const auto attach = [this](const char* name, std::function<void(const TCommandParts&)> command) {
    actions_->SetHandler(QString::fromLatin1(name), [this, command = std::move(command)] {
      RunGuardedCommand(*this, *prompts_, [&] { command(*commandParts_); });
    });
  };
  attach("SelectAllAction", SelectAllActionExecute);
  attach("DeleteAction", DeleteActionExecute);
  attach("BringToFrontAction", BringToFrontActionExecute);
  attach("SendToBackAction", SendToBackActionExecute);
  attach("GroupAction", GroupActionExecute);
  attach("UngroupAction", UngroupActionExecute);
  attach("MakePolygonAction", MakePolygonActionExecute);
  attach("MakeMetafileAction", MakeMetafileActionExecute);
  attach("RotateAction", RotateActionExecute);
  for (const TAlignCommand& align : AlignCommands) {
    // The row is captured by value, so the handler does not hang on the loop's reference. The name
    // inside it is a string literal and stays valid.
    attach(align.ActionName, [align](const TCommandParts& parts) {
      AlignActionExecute(parts, align.Alignment, align.ActionName);
    });
  }
  for (const TTurnCommand& turn : TurnCommands) {
    attach(turn.ActionName, [turn](const TCommandParts& parts) {
      RotateFlipActionExecute(parts, turn.FlipX, turn.FlipY, turn.Degrees, turn.ActionName);
    });
  }
  for (const char* name : LayerCommands) {
    // The index is read once, at wiring, so the action's data must already be set and later
    // changes to it have no effect. Data that is missing or not a number would give 0, since toInt
    // reports no error here.
    const int index = (*actions_)[QString::fromLatin1(name)]->data().toInt();
    attach(name, [index](const TCommandParts& parts) { EditLayerActionExecute(parts, index); });
  }
  attach("InheritLayerAction", InheritLayerActionExecute);
  attach("ConnectLinksAction", ConnectLinksActionExecute);
  attach("SetLayerColorAction", SetLayerColorActionExecute);
  attach("DiagramFontAction", DiagramFontActionExecute);
  attach("ObjectShadowsAction", ObjectShadowsActionExecute);
  attach("NewPageAction", NewPageActionExecute);

  for (const TPropertyButtonInfo& button : PropertyButtons()) {
    const TPropertyKind kind = button.Kind;
    // Clicks go through attach like other commands, but the parts are ignored because
    // propertyCommands_ already has them.
    attach(button.ActionName, [this, kind](const TCommandParts&) { propertyCommands_->Click(kind); });
    // The text colour has no wheel form.
    if (kind == TPropertyKind::TextColor) continue;
    // A wheel turn does not pass through the action, so it misses the guard that attach adds and
    // needs its own. The button is found by the same name as its action.
    connect(toolBar_->PropertyButton(QString::fromLatin1(button.ActionName)), &TPropertyButton::WheelTurned, this,
            [this, kind](int direction) {
              RunGuardedCommand(*this, *prompts_, [&] { propertyCommands_->Step(kind, direction); });
            });
  }
}

// propertyCommands_ is null until ConnectObjectCommands has run; a refresh asked for before then
// does nothing.
void TMainForm::UpdatePropertyButtons()
{
  if (propertyCommands_) propertyCommands_->UpdatePropertyButtons();
}

} // namespace vt
