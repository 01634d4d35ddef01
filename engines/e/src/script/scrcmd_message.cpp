// The commands that put a text on the screen and wait on the player during
// it: the script's messages and their window, button waits that may turn
// him, the yes/no prompt, the wait on a sign, the start menu opened once a
// run ends, and the scroll of the message layer.
#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/field_message.h"
#include "e/field_msgbox.h"
#include "e/field_system.h"
#include "e/list_menu.h"
#include "e/map_object.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/menu.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/script_menu.h"
#include "e/player_avatar.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/signpost.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window.h"
#include "e/voskel_forms.h"
#include "e/voskzuv.h"
#include "e/window_frame.h"

namespace QZ_NS {

// Puts messages, prompts, signs and menus on the screen for a script and holds the script until
// the player has dealt with them. A command reads its operands, starts the printing or the menu,
// and passes a wait function to StartWait, which is polled until it returns TRUE. What the wait
// needs later travels in two ways: the number of the result variable in the context's data[0], and
// windows, menus and printer ids in slots of the script environment. FIELD_STATUS_MESSAGE is
// raised when a window or sign opens and dropped when it is taken down or walked away from.
QZ_MACHDATA WindowTemplate sScriptYesNoTemplate;
VAZ_ROM_TABLE("scrcmd_message_sScriptYesNoTemplate", sScriptYesNoTemplate, "u8*6,u16")

namespace {
constexpr u8 MESSAGE_LAYER = 3;

// Tests newly pressed keys, so a button still held from the previous message does not end the next
// wait.
bool AOrB() { return (gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

// The direction newly pressed, up first, then down, left, right; -1 none.
s32 PressedDirection() {
  // Two directions pressed in the same frame give the first one tested: up with left is north.
  const u32 keys = gSystem.newKeys;
  if (keys & PAD_KEY_UP) return DIR_NORTH;
  if (keys & PAD_KEY_DOWN) return DIR_SOUTH;
  if (keys & PAD_KEY_LEFT) return DIR_WEST;
  if (keys & PAD_KEY_RIGHT) return DIR_EAST;
  return -1;
}

// A pressed direction turns the player; TRUE when one was pressed.
bool TurnByPress(FieldSystem *fs) {
  const s32 direction = PressedDirection();
  if (direction < 0) return false;
  // Without an avatar nobody turns, but the press still counts and the wait can end.
  if (fs->playerAvatar) PlayerAvatar_SetFacingDirection(fs->playerAvatar, direction);
  return true;
}

BOOL WaitAOrB(ScriptContext *) { return AOrB() ? TRUE : FALSE; }
BOOL WaitButtonTurning(ScriptContext *context) {
  // A or B is tested first, so when a direction arrives in the same frame the wait ends without
  // turning the player.
  return AOrB() || TurnByPress(context->fieldSystem) ? TRUE : FALSE;
}
// Ends on the same keys as WaitButtonTurning but leaves the player's facing alone.
BOOL WaitButtonOrDirection(ScriptContext *) { return AOrB() || PressedDirection() >= 0 ? TRUE : FALSE; }

// Holds until A, B or a direction is pressed, a direction also turning the player. The result
// variable is looked up from its number in data[0] when the wait ends, then set to 0.
BOOL NativeScript_WaitSignpost(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!AOrB() && !TurnByPress(fs)) return FALSE;
  if (u16 *result = GetVarPointer(fs, (u16)context->data[0])) *result = 0;
  fs->statusFlags = (u8)(fs->statusFlags & ~FIELD_STATUS_MESSAGE);
  return TRUE;
}

u16 Special(FieldSystem *fs, u16 var) { return FieldSystem_VarGet(fs, var); }

// One frame of the layer scroll: both steps while either count runs.
BOOL ScrollMessageLayer(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The counts live in script variables and are counted down there, so the scroll keeps no state
  // of its own between frames. If either variable cannot be found, the wait ends at once.
  u16 *xCount = GetVarPointer(fs, VAR_SPECIAL_x8004), *yCount = GetVarPointer(fs, VAR_SPECIAL_x8005);
  if (!xCount || !yCount || (*xCount == 0 && *yCount == 0)) return TRUE;
  // With counts of 2 and 5 the x step is applied on all five frames, so to keep the layer still
  // along one axis its step must be 0, not just its count.
  const u16 xStep = Special(fs, VAR_SPECIAL_x8008), yStep = Special(fs, VAR_SPECIAL_x800A);
  // Without the field's layers (no field map drawn) the counts still run.
  if (fs->bgConfig && xStep != 0)
    BgSetPosTextAndCommit(fs->bgConfig, MESSAGE_LAYER, Special(fs, VAR_SPECIAL_x8009) == 0 ? BG_POS_ADD_X : BG_POS_SUB_X,
                          xStep);
  if (fs->bgConfig && yStep != 0)
    BgSetPosTextAndCommit(fs->bgConfig, MESSAGE_LAYER, Special(fs, VAR_SPECIAL_x800B) == 0 ? BG_POS_ADD_Y : BG_POS_SUB_Y,
                          yStep);
  // Each count stops at 0 by itself; taking one from an unsigned 0 would wrap to 65535 and keep
  // the scroll running.
  if (*xCount != 0) (*xCount)--;
  if (*yCount != 0) (*yCount)--;
  // Tested after the countdown, so the wait ends in the same frame as the last step: counts of 1
  // and 0 move the layer once.
  return *xCount == 0 && *yCount == 0 ? TRUE : FALSE;
}

// Anything the wait reads, such as data[0] or a menu slot, must be set before this is called.
template <ScrNativeFunc Wait> BOOL StartWait(ScriptContext *context) {
  SetupNativeScript(context, Wait);
  return TRUE;
}
} // namespace

BOOL ScrCmd_WaitABPress(ScriptContext *context) { return StartWait<WaitAOrB>(context); }
BOOL ScrCmd_WaitButton(ScriptContext *context) { return StartWait<WaitButtonTurning>(context); }
BOOL ScrCmd_WaitButtonOrDpad(ScriptContext *context) { return StartWait<WaitButtonOrDirection>(context); }

BOOL ScrCmd_WaitSignpost(ScriptContext *context) {
  // Keeps the variable's number and not its value, so the wait can find where to write the result.
  context->data[0] = ScriptReadHalfword(context);
  return StartWait<NativeScript_WaitSignpost>(context);
}

BOOL ScrCmd_061(ScriptContext *context) {
  ScriptEnvironment_SetStartMenuOnEnd(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_062(ScriptContext *context) {
  // The order is that of the script's bytes: step, count and direction for x, then the same three
  // for y. A direction of 0 adds the step and any other value subtracts it, and each value fits a
  // byte, so a scroll runs at most 255 frames.
  static const u16 kVars[6] = {VAR_SPECIAL_x8008, VAR_SPECIAL_x8004, VAR_SPECIAL_x8009,
                               VAR_SPECIAL_x800A, VAR_SPECIAL_x8005, VAR_SPECIAL_x800B};
  for (u16 var : kVars) FieldSystem_VarSet(context->fieldSystem, var, ScriptReadByte(context));
  return StartWait<ScrollMessageLayer>(context);
}

// ---------------------------------------------------------------- messages

namespace {
constexpr u8 LINK_FRAME_DELAY = 1, YES_NO_FRAME_PALETTE = 11;
constexpr u16 YES_NO_FRAME_TILE = 985;
constexpr u32 MENU_HEAP = 4;

// A link session prints at a fixed pace and scrolls on its own: the
// partners' screens keep step without waiting on a key.
BOOL MessageInField(ScriptContext *context) {
  const u8 message = ScriptReadByte(context);
  FieldPrintParams print;
  // Starts from the field's usual print parameters and changes two of them for a link session, so
  // the rest stay the same for linked and single games.
  ov01_021EF4C4(context->fieldSystem, &print);
  const bool link = sub_02037474();
  if (link) print.delay = LINK_FRAME_DELAY, print.autoScroll = 1;
  ov01_021EF4DC(context, context->msgData, message, link ? FALSE : TRUE, &print);
  return StartWait<ov01_021EF348>(context);
}

// Shared end of closing and holding a window. The message flag and the open mark are reset even
// when no window is on screen, so a script may close twice.
BOOL TakeDownWindow(ScriptContext *context, bool clear) {
  FieldSystem *fs = context->fieldSystem;
  Window *window = ScrAttr<Window>(context, SCRIPTENV_WINDOW);
  u8 *open = ScrAttr<u8>(context, SCRIPTENV_WINDOW_OPEN);
  if (window && WindowIsInUse(window)) {
    // The frame and text are erased while the window is still there; after RemoveWindow it no
    // longer covers any part of the layer.
    if (clear) ClearFrameAndWindow2(window, FALSE);
    RemoveWindow(window);
  }
  fs->statusFlags = (u8)(fs->statusFlags & ~FIELD_STATUS_MESSAGE);
  if (open) *open = 0;
  return FALSE;
}

// Polls the prompt once a frame. A missing menu ends the wait and leaves the result variable as it
// was.
BOOL WaitYesNo(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  Menu **menu = ScrAttr<Menu *>(context, SCRIPTENV_YES_NO);
  if (!menu || !*menu) return TRUE;
  // The highlighted entry is passed on each frame while the prompt is open, and -1 once it has
  // closed.
  RodeReved4_YesNo(Get2dMenuSelection(*menu));
  // A finished menu is deleted by this call, which is why the slot is set to null below and
  // nothing is freed.
  const s32 choice = Handle2dMenuInput_DeleteOnFinish(*menu, MENU_HEAP);
  if (choice == LIST_NOTHING_CHOSEN) return FALSE;
  *menu = nullptr;
  RodeReved4_YesNo(-1);
  // The first entry gives 0 and every other finished choice 1, so backing out counts the same as
  // the second entry.
  if (u16 *result = GetVarPointer(fs, (u16)context->data[0])) *result = choice == 0 ? 0 : 1;
  return TRUE;
}
} // namespace

BOOL ScrCmd_048(ScriptContext *context) { return MessageInField(context); }

// ---------------------------------------------------------------- the script's texts

namespace {
constexpr u8 FONT_MESSAGE = 1, FONT_SMALL = 3, PRINT_AT_ONCE = 255;
constexpr u32 MESSAGE_ARCHIVE = 27, SPECIES_BANK = 237, EXTERN_HEAP = 32, FORMAT_HEAP = 4;
// The 19 slots are one for the number and one for each of the 18 names; raising BANNED_COUNT means
// raising BANNED_SLOTS with it.
constexpr u32 BANNED_COUNT = 18, BANNED_SLOTS = 19, BANNED_SLOT_LENGTH = 14, DIGITS_WIDE = 1;

// Keeps the low byte of the operand, so 300 would pick message 44.
u8 VarMessage(ScriptContext *context) { return (u8)ScrVarOperand(context); }

// A message of the script's bank at the player's speed; the script waits.
BOOL PrintAndWait(ScriptContext *context, u32 message, BOOL speedUp, const FieldPrintParams *print = nullptr) {
  ov01_021EF4DC(context, context->msgData, message, speedUp, print);
  return StartWait<ov01_021EF348>(context);
}

// The parameters are a local that is gone once this returns, so they serve to start the printing
// and the wait cannot refer to them.
BOOL PrintWithOptions(ScriptContext *context, u32 message, u8 font, u8 autoScroll, BOOL speedUp) {
  FieldPrintParams print;
  ov01_021EF4C4(context->fieldSystem, &print);
  print.font = font, print.autoScroll = autoScroll;
  return PrintAndWait(context, message, speedUp, &print);
}

// A bank of the message archive opened for one message; `waits` prints at
// the player's speed. The bank goes as soon as its text is read out.
BOOL PrintFromBank(ScriptContext *context, bool waits) {
  // Both operands are read before the bank is opened, so a bank that is not found still leaves the
  // script at its next command.
  const u16 bankId = ScrVarOperand(context), message = ScrVarOperand(context);
  MsgData *bank = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, bankId, EXTERN_HEAP);
  if (!bank) {
    ScrRefused(context, waits ? 440 : 439, "finds no such message bank");
    return FALSE;
  }
  if (waits)
    ov01_021EF4DC(context, bank, message, TRUE, nullptr);
  else
    ovFieldMain_ShowMessageInField(context, bank, message);
  DestroyMsgData(bank);
  // The printing that does not wait lets the script go straight on; the other holds it until
  // ov01_021EF348 reports the end.
  return waits ? StartWait<ov01_021EF348>(context) : FALSE;
}

// The mode both goes to the printing call and decides the wait: 255 lets the script run on, any
// other value holds it.
BOOL PrintSentence(ScriptContext *context, u8 mode) {
  const u16 bank = ScriptReadHalfword(context), sentence = ScriptReadHalfword(context),
            word1 = ScriptReadHalfword(context), word2 = ScriptReadHalfword(context);
  ov01_021EF564(context, bank, sentence, word1, word2, mode);
  return mode == PRINT_AT_ONCE ? FALSE : StartWait<ov01_021EF348>(context);
}
} // namespace

BOOL ScrCmd_NonNPCMsg(ScriptContext *context) {
  // No wait is set up here, so the script continues as soon as the message has been shown.
  ovFieldMain_ShowMessageInField(context, context->msgData, ScriptReadByte(context));
  return FALSE;
}
BOOL ScrCmd_NPCMsg(ScriptContext *context) { return PrintAndWait(context, ScriptReadByte(context), TRUE); }
BOOL ScrCmd_NonNPCMsgVar(ScriptContext *context) { return PrintAndWait(context, VarMessage(context), TRUE); }
// Unlike the two commands above, this one prints with speed-up off.
BOOL ScrCmd_NPCMsgVar(ScriptContext *context) { return PrintAndWait(context, VarMessage(context), FALSE); }

BOOL ScrCmd_GenderMsgBox(ScriptContext *context) {
  // Both numbers are read whatever the gender, so the script position does not depend on the
  // player.
  const u8 male = ScriptReadByte(context), female = ScriptReadByte(context);
  const u32 gender = PlayerProfile_GetTrainerGender(Save_PlayerData_GetProfile(context->fieldSystem->saveData));
  return PrintAndWait(context, gender == 0 ? male : female, TRUE);
}

BOOL ScrCmd_NonNPCMsgExtern(ScriptContext *context) { return PrintFromBank(context, false); }
BOOL ScrCmd_MsgBoxExtern(ScriptContext *context) { return PrintFromBank(context, true); }
BOOL ScrCmd_441(ScriptContext *context) { return PrintSentence(context, PRINT_AT_ONCE); }
// TRUE arrives as mode 1, which is not PRINT_AT_ONCE, so this one waits.
BOOL ScrCmd_442(ScriptContext *context) { return PrintSentence(context, TRUE); }

// The frontier's opponents exist only inside it: elsewhere nothing to say.
BOOL ScrCmd_443(ScriptContext *context) {
  // The operand still has to be consumed, or the script would take it for its next command.
  ScriptReadByte(context);
  return FALSE;
}

// The message after the base by how many of the banned kinds the player has
// seen, their names in the slots after the number.
BOOL ScrCmd_444(ScriptContext *context) {
  const u8 base = ScriptReadByte(context);
  const u16 number = ScrVarOperand(context), nameMode = ScriptReadHalfword(context);
  // The last operand is read to get past it and has no effect on the message.
  ScriptReadByte(context);
  MessageFormat *format = MessageFormat_New_Custom(BANNED_SLOTS, BANNED_SLOT_LENGTH, FORMAT_HEAP);
  if (!format) return FALSE;
  // The number goes into slot 0 with a width of one digit; the names follow from slot 1.
  BufferIntegerAsString(format, 0, number, 1, FORMAT_LEFT, DIGITS_WIDE);
  const Voskzuv *zuv = Save_Voskzuv_Get(context->fieldSystem->saveData);
  u32 count = 0;
  if (MsgData *names = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, SPECIES_BANK, FORMAT_HEAP)) {
    for (u32 i = 0; i < BANNED_COUNT; i++) {
      const u16 species = GetBannedBattleFrontierVoskel(i);
      // Unseen kinds leave no gap, because the slot comes from the count and not from the position
      // in the table. Without the record of seen creatures, none count as seen.
      if (!zuv || !Voskzuv_CheckVrenSeenFlag(zuv, species)) continue;
      if (String *name = NewString_ReadMsgData(names, species)) {
        BufferString(format, 1 + count, name, nameMode, 1, 2);
        String_Delete(name);
      }
      // Counted even when the name could not be read, since the count also chooses the message.
      count++;
    }
    DestroyMsgData(names);
  }
  // With a base of 10 and three kinds seen this prints message 13. If none are seen, or the names
  // cannot be opened, the count is 0 and the base message itself is printed.
  ov01_021EF5C8(context, format, base + count, TRUE);
  MessageFormat_Delete(format);
  return StartWait<ov01_021EF348>(context);
}

BOOL ScrCmd_455(ScriptContext *context) {
  MapObject **talked = ScrAttr<MapObject *>(context, SCRIPTENV_LAST_TALKED);
  if (!talked || !*talked) {
    ScrRefused(context, 455, "has no object talked to");
    return FALSE;
  }
  // The message number is the object's type, so an object of type 7 speaks message 7 of the
  // script's bank.
  return PrintAndWait(context, MapObject_GetType(*talked), TRUE);
}

// This prints in the small font with neither automatic scrolling nor speed-up, and 592 in the
// message font with both.
BOOL ScrCmd_527(ScriptContext *context) { return PrintWithOptions(context, ScriptReadHalfword(context), FONT_SMALL, 0, FALSE); }
BOOL ScrCmd_592(ScriptContext *context) { return PrintWithOptions(context, VarMessage(context), FONT_MESSAGE, 1, TRUE); }

BOOL ScrCmd_OpenMsg(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  Window *window = ScrAttr<Window>(context, SCRIPTENV_WINDOW);
  u8 *open = ScrAttr<u8>(context, SCRIPTENV_WINDOW_OPEN);
  // A window already on screen keeps its buffer: adding it again lost it.
  if (fs->bgConfig && window && !WindowIsInUse(window)) {
    DialogBox_AddWindowToLayer3(fs->bgConfig, window, MESSAGE_LAYER);
    DialogBox_LoadFrame(window, Save_PlayerData_GetOptionsAddr(fs->saveData));
  }
  // Flag and open mark are set even when no window was added, matching TakeDownWindow, which
  // resets them under the same terms.
  fs->statusFlags |= FIELD_STATUS_MESSAGE;
  if (open) *open = 1;
  return FALSE;
}

// Held, the window leaves its text on the layer for what comes next.
BOOL ScrCmd_CloseMsg(ScriptContext *context) { return TakeDownWindow(context, true); }
BOOL ScrCmd_HoldMsg(ScriptContext *context) { return TakeDownWindow(context, false); }

BOOL ScrCmd_YesNo(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // Read before the checks below, so a refused prompt does not leave its operand behind in the
  // script.
  context->data[0] = ScriptReadHalfword(context);
  Menu **menu = ScrAttr<Menu *>(context, SCRIPTENV_YES_NO);
  // A prompt still asking keeps its menu; without the field's layers there
  // is none to ask in.
  if (!menu || *menu || !fs->bgConfig) {
    ScrRefused(context, 63, "finds no place for its prompt");
    return FALSE;
  }
  // The frame's tiles and palette are loaded before the menu is made, because the menu draws its
  // border from that same tile number and palette.
  LoadUserFrameGfx1(fs->bgConfig, MESSAGE_LAYER, YES_NO_FRAME_TILE, YES_NO_FRAME_PALETTE, 0, MENU_HEAP);
  *menu = Std_CreateYesNoMenu(fs->bgConfig, &sScriptYesNoTemplate, YES_NO_FRAME_TILE, YES_NO_FRAME_PALETTE, MENU_HEAP);
  if (!*menu) return FALSE;
  return StartWait<WaitYesNo>(context);
}

// ---------------------------------------------------------------- signs

namespace {
constexpr u32 SIGN_TEXT_COLOURS = 0x20A0F;

void RaiseMessageFlag(FieldSystem *fs) { fs->statusFlags |= FIELD_STATUS_MESSAGE; }

// The message read and expanded into the run's text, none without a run.
const String *SignText(ScriptContext *context, u8 message) {
  FieldMsgBoxParams params;
  // The parameters are a local, but the text they point to belongs to the run, so the pointer can
  // be returned and callers must not free it.
  if (!ovFieldMain_GetMsgBoxParameters(context->fieldSystem, &params)) return nullptr;
  ovFieldMain_ReadAndExpandMsgDataViaBuffer(&params, context->msgData, message);
  return params.text;
}

// Into the sign's window once it has been added; 0xFF prints nothing.
u8 PrintOnSign(FieldSystem *fs, const String *text, u32 speed) {
  Signposts *sign = fs->signpost;
  // The window must already be in use: text for a sign that is only requested and not yet opened
  // is dropped here.
  if (!sign || !text || !WindowIsInUse(Signpost_GetWindow(sign))) return 0xFF;
  return AddTextPrinterParameterizedWithColor(Signpost_GetWindow(sign), 1, text, 0, 0, speed, SIGN_TEXT_COLOURS,
                                              nullptr);
}

// Kind and picture are set before the show command, so the sign comes up with the right ones. The
// message flag is raised even when the field has no signpost.
void OpenSign(FieldSystem *fs, u8 kind, u16 picture) {
  RaiseMessageFlag(fs);
  if (!fs->signpost) return;
  Signpost_SetParam(fs->signpost, kind, picture);
  Signpost_SetCommand(fs->signpost, SIGNPOST_SHOW);
}

BOOL WaitSignCommand(ScriptContext *context) {
  Signposts *sign = context->fieldSystem->signpost;
  // A field without a signpost counts as finished, so a script cannot hang on a sign that is not
  // there.
  return !sign || Signpost_CommandIsFinished(sign) ? TRUE : FALSE;
}

// Ends in one of two ways: the text runs to its end and the result is 2, or the player presses a
// direction and the result is 0. A and B do not end it.
BOOL NativeScript_WaitTrainerTips(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  u8 *printer = ScrAttr<u8>(context, SCRIPTENV_PRINTER_ID);
  u16 *result = GetVarPointer(fs, (u16)context->data[0]);
  // In this case the message flag stays up, because the sign is still being read and a later
  // command takes it down.
  if (!printer || DialogBox_IsPrintFinished(*printer)) {
    ScrPut(result, 2);
    return TRUE;
  }
  if (PressedDirection() < 0) return FALSE;
  // The printer is stopped before the script moves on, so it does not go on writing to a sign the
  // player has left.
  RemoveTextPrinter(*printer);
  TurnByPress(fs);
  ScrPut(result, 0);
  fs->statusFlags = (u8)(fs->statusFlags & ~FIELD_STATUS_MESSAGE);
  return TRUE;
}
} // namespace

BOOL ScrCmd_DirectionSignpost(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u8 message = ScriptReadByte(context), kind = ScriptReadByte(context);
  const u16 picture = ScriptReadHalfword(context);
  // Read and dropped to reach the next command.
  ScriptReadHalfword(context);
  OpenSign(fs, kind, picture);
  // Runs the show command now and not on a later frame, because PrintOnSign below prints nothing
  // until the window is in use.
  FieldSystem_SetAndExecuteSignpostWindowCommand(fs, SIGNPOST_SHOW);
  PrintOnSign(fs, SignText(context, message), 0);
  return TRUE;
}

BOOL ScrCmd_SetSignpostMap(ScriptContext *context) {
  // Read into a local first: two reads inside one call's arguments could happen in either order,
  // and the byte comes before the halfword.
  const u8 kind = ScriptReadByte(context);
  OpenSign(context->fieldSystem, kind, ScriptReadHalfword(context));
  return TRUE;
}

BOOL ScrCmd_SetSignpostAction(ScriptContext *context) {
  const u8 command = ScriptReadByte(context);
  if (Signposts *sign = context->fieldSystem->signpost) Signpost_SetCommand(sign, command);
  return TRUE;
}

BOOL ScrCmd_WaitSignpostAction(ScriptContext *context) {
  // A sign that has already finished costs no wait, and the script carries straight on.
  if (WaitSignCommand(context)) return FALSE;
  return StartWait<WaitSignCommand>(context);
}

BOOL ScrCmd_TrainerTips(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u8 message = ScriptReadByte(context);
  context->data[0] = ScriptReadHalfword(context);
  const String *text = SignText(context, message);
  // The text flags are set before the printer starts: buttons may speed the text up, touch may
  // not, and it does not scroll by itself.
  TextFlags_SetCanABSpeedUpPrint(TRUE);
  TextFlags_SetAutoScrollParam(0);
  TextFlags_SetCanTouchSpeedUpPrint(FALSE);
  const u8 printer =
      PrintOnSign(fs, text, Options_GetTextFrameDelay(Save_PlayerData_GetOptionsAddr(fs->saveData)));
  // The id goes into the environment because the wait needs it twice, to ask whether the text has
  // ended and to stop it early.
  if (u8 *slot = ScrAttr<u8>(context, SCRIPTENV_PRINTER_ID)) *slot = printer;
  return StartWait<NativeScript_WaitTrainerTips>(context);
}

// ---------------------------------------------------------------- menus

namespace {
ScriptMenu **MenuSlot(ScriptContext *context) { return ScrAttr<ScriptMenu *>(context, SCRIPTENV_MENU); }

// The record the commands add to and show; none refuses the command.
ScriptMenu *BuiltMenu(ScriptContext *context, u32 command) {
  // Refusing here reports the command's number, so callers have just a null to test.
  ScriptMenu **slot = MenuSlot(context);
  if (slot && *slot) return *slot;
  ScrRefused(context, command, "has no menu to work on");
  return nullptr;
}

// Makes a menu and leaves it in the slot, where later commands add entries and one of the show
// commands displays it. With ownBank the texts come from the script's bank; otherwise a null bank
// is passed.
BOOL CreateMenu(ScriptContext *context, u32 command, bool ownBank) {
  const u8 x = ScriptReadByte(context), y = ScriptReadByte(context), cursor = ScriptReadByte(context),
           cancel = ScriptReadByte(context);
  // The number is kept beside the pointer because WaitMenuChoice looks the variable up again
  // through data[0].
  const u16 var = ScriptReadHalfword(context);
  u16 *result = GetVarPointer(context->fieldSystem, var);
  ScriptMenu **slot = MenuSlot(context);
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  // Its wait reads the result: without one the script would wait forever.
  if (!result || !slot || !format) {
    ScrRefused(context, command, "has no result variable");
    return TRUE;
  }
  // One a run: a menu made and never shown gives way to the new one.
  if (*slot) ov01_021EDF00(*slot);
  *slot = ov01_021EDF78(context->fieldSystem, x, y, cursor, cancel, result, *format,
                        ScrAttr<Window>(context, SCRIPTENV_WINDOW), ownBank ? context->msgData : nullptr);
  context->data[0] = var;
  return TRUE;
}

// Ends once the result is no longer open; the menu's task has freed it.
BOOL WaitMenuChoice(ScriptContext *context) {
  // The wait lasts while the variable holds SCRIPT_MENU_OPEN, so the script must not write to it
  // before the choice is made. A variable that cannot be found ends the wait.
  const u16 *result = GetVarPointer(context->fieldSystem, (u16)context->data[0]);
  if (result && *result == SCRIPT_MENU_OPEN) return FALSE;
  // The slot must be emptied, or the next CreateMenu would free a menu that is already gone.
  if (ScriptMenu **slot = MenuSlot(context)) *slot = nullptr;
  return TRUE;
}

// Command 71 shows a list; columns 0xFF one column sized to its texts.
BOOL ShowMenu(ScriptContext *context, u32 command, u8 columns) {
  ScriptMenu *menu = BuiltMenu(context, command);
  // Without a menu the script goes on and no wait is set up.
  if (!menu) return FALSE;
  if (command == 71)
    ov01_021EDFA4(menu);
  else if (columns == 0xFF)
    ov01_021EDC84(menu);
  else
    ov01_021EE974(menu, columns);
  return StartWait<WaitMenuChoice>(context);
}
} // namespace

BOOL ScrCmd_064(ScriptContext *context) { return CreateMenu(context, 64, false); }
BOOL ScrCmd_065(ScriptContext *context) { return CreateMenu(context, 65, true); }
// Does the same as 64, as 69 does the same as 65; the number passed shows up in a refusal and
// changes nothing else.
BOOL ScrCmd_068(ScriptContext *context) { return CreateMenu(context, 68, false); }
BOOL ScrCmd_069(ScriptContext *context) { return CreateMenu(context, 69, true); }

BOOL ScrCmd_066(ScriptContext *context) {
  // Read before the menu is looked up, so the script stays in step when there is none.
  const u8 message = ScriptReadByte(context), value = ScriptReadByte(context);
  ScriptMenu *menu = BuiltMenu(context, 66);
  if (menu && !ov01_021EDC7C(menu, message, value)) ScrRefused(context, 66, "finds the menu full");
  return FALSE;
}

BOOL ScrCmd_070(ScriptContext *context) {
  // Takes its three values through ScrVarOperand, where 66 reads plain bytes, and adds a
  // description to the entry.
  const u16 message = ScrVarOperand(context), description = ScrVarOperand(context), value = ScrVarOperand(context);
  ScriptMenu *menu = BuiltMenu(context, 70);
  if (menu && !MoveTutorMenu_SetListItem(menu, message, description, value)) ScrRefused(context, 70, "finds the menu full");
  return FALSE;
}

BOOL ScrCmd_067(ScriptContext *context) { return ShowMenu(context, 67, 0xFF); }
// The 0 is not used as a column count, since command 71 is handled before the columns are looked
// at.
BOOL ScrCmd_071(ScriptContext *context) { return ShowMenu(context, 71, 0); }
// A column operand of 0xFF makes this behave like 67, with one column sized to its texts.
BOOL ScrCmd_072(ScriptContext *context) { return ShowMenu(context, 72, ScriptReadByte(context)); }

} // namespace QZ_NS
