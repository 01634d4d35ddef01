// The message and text window commands: the script's dialogue printed into
// the field's message window, the waits for the printer and the keys, and
// the window opened and closed.
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/map_object.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/script_message.h"
#include "f/services.h"
#include "f/string.h"
#include "f/system.h"
#include "f/trainer_data.h"
#include "f/window.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {

// PAD_AB is the set that moves dialogue on; PAD_DIRECTIONS adds the four arrows for the waits that
// also end when the player wants to walk off.
enum : u32 {
  PAD_AB = PAD_BUTTON_A | PAD_BUTTON_B,
  PAD_DIRECTIONS = PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT,
  SCRIPT_BANK_HEAP = HEAP_FIELD_TASKS,
};

// Untyped on purpose of reuse: the cast at the call must match what the member id stands for, and
// the compiler cannot check it.
void *Member(ScriptContext *context, u32 id) { return FieldSystem_GetScriptMemberPtr(context->fieldSystem, id); }

u8 *PrinterId(ScriptContext *context) { return (u8 *)Member(context, SCRIPT_MANAGER_PRINTER_ID); }

// A missing printer slot counts as finished, so a message that had nowhere to print cannot hold
// the script for ever.
BOOL WaitForPrinter(ScriptContext *context) {
  const u8 *printerId = PrinterId(context);
  return !printerId || FieldMessage_FinishedPrinting(*printerId);
}

// Shows the message with the given options (null: the player's), then
// waits for the printer.
BOOL ShowAndWait(ScriptContext *context, u32 messageId, u8 canSkip, const ScriptMessageOptions *options) {
  // The text comes from the script's own bank. The message is started before the wait is set, so
  // the wait finds this message's printer id and not an older one.
  ScriptMessage_Show(context, context->loader, messageId, canSkip, options);
  ScriptContext_Pause(context, ScriptContext_WaitForFinishedPrinting);
  return TRUE;
}

// Fetched from the save at each use, so a changed text speed applies from the next message.
const Options *SavedOptions(ScriptContext *context) {
  return (const Options *)SaveData_GetOptions(context->fieldSystem->saveData);
}

}  // namespace

// Called again on each pass while the script is paused; TRUE lets the script go on. The second
// name below runs the same check.
BOOL ScriptContext_WaitForFinishedPrinting(ScriptContext *context) { return WaitForPrinter(context); }

BOOL ScriptContext_WaitForFinishedPrinting2(ScriptContext *context) { return WaitForPrinter(context); }

// Tests pressedKeys, whereas ScrCmd_CheckABPress tests heldKeys; the two are not interchangeable
// in a wait.
BOOL ScriptContext_CheckABPress(ScriptContext *) { return (gSystem.pressedKeys & PAD_AB) != 0; }

BOOL ScriptContext_CheckABXPadPress(ScriptContext *context) {
  const u32 pressed = gSystem.pressedKeys;
  // A or B wins over everything else pressed in the same pass, so the player is not turned and no
  // start menu opens then.
  if (pressed & PAD_AB) return TRUE;
  // The order sets the direction number given to PlayerAvatar_TryFace: up 0, down 1, left 2, right
  // 3. The first match ends the search, so up and left together turn the player up.
  static const u32 kDirections[] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  for (s32 dir = 0; dir < 4; dir++) {
    if (pressed & kDirections[dir]) {
      PlayerAvatar_TryFace(context->fieldSystem->playerAvatar, dir);
      return TRUE;
    }
  }
  // Comes last, so X opens the start menu only when none of the keys above was pressed; it ends
  // the wait as they do.
  if (pressed & PAD_BUTTON_X) {
    FieldSystem_ShowStartMenu(context->fieldSystem);
    return TRUE;
  }
  return FALSE;
}

// Ends on the same keys as the wait above apart from X, but leaves the player's facing alone.
BOOL ScriptContext_CheckABPadPress(ScriptContext *) { return (gSystem.pressedKeys & (PAD_AB | PAD_DIRECTIONS)) != 0; }

BOOL ScriptContext_DecrementABPressTimer(ScriptContext *context) {
  // A press ends the wait at once and leaves the count as it is.
  if (gSystem.pressedKeys & PAD_AB) return TRUE;
  // The count drops before it is tested: a start value of 3 ends the wait on the third call when
  // no key is pressed.
  return --context->data[0] == 0;
}

BOOL ScrCmd_MessageInstant(ScriptContext *context) {
  // The id is a single byte, so this form reaches messages 0-255. No wait follows, and the script
  // goes on in the same pass.
  ScriptMessage_ShowInstant(context, context->loader, ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_Message(ScriptContext *context) { return ShowAndWait(context, ScriptContext_ReadByte(context), TRUE, nullptr); }

// The variable's value is cut to a byte before use: 258 shows message 2.
BOOL ScrCmd_MessageVar(ScriptContext *context) {
  return ShowAndWait(context, (u8)ScriptContext_GetVar(context), TRUE, nullptr);
}

// Like ScrCmd_MessageVar, except that the keys cannot skip the text.
BOOL ScrCmd_MessageNoSkip(ScriptContext *context) {
  return ShowAndWait(context, (u8)ScriptContext_GetVar(context), FALSE, nullptr);
}

// Linked players read at the same pace: one frame a step, scrolling on its own.
BOOL ScrCmd_MessageSynchronized(ScriptContext *context) {
  const u8 messageId = ScriptContext_ReadByte(context);
  // Without a link the message behaves like ScrCmd_Message, with the player's own options and
  // skipping allowed.
  if (!CommSys_IsInitialized()) return ShowAndWait(context, messageId, TRUE, nullptr);
  // The options live on this frame only, which suffices because ShowAndWait passes them on before
  // it returns and the wait does not use them. Skipping is off, so a key on one side cannot put
  // its text ahead.
  const ScriptMessageOptions options = {1, 1, FONT_MESSAGE};
  return ShowAndWait(context, messageId, FALSE, &options);
}

// This and the next two commands only choose which check the pause repeats; the keys are first
// looked at when that check runs.
BOOL ScrCmd_WaitABPress(ScriptContext *context) {
  ScriptContext_Pause(context, ScriptContext_CheckABPress);
  return TRUE;
}

BOOL ScrCmd_WaitButton(ScriptContext *context) {
  ScriptContext_Pause(context, ScriptContext_CheckABXPadPress);
  return TRUE;
}

BOOL ScrCmd_WaitABPadPress(ScriptContext *context) {
  ScriptContext_Pause(context, ScriptContext_CheckABPadPress);
  return TRUE;
}

BOOL ScrCmd_OpenMessage(ScriptContext *context) {
  Window *window = (Window *)Member(context, SCRIPT_MANAGER_WINDOW);
  u8 *open = (u8 *)Member(context, SCRIPT_MANAGER_WINDOW_OPEN);
  // Without its slots the window is not opened, and the script goes on as if the command had done
  // nothing.
  if (!window || !open) return FALSE;
  if (context->fieldSystem->bgConfig) FieldMessage_AddWindow(context->fieldSystem->bgConfig, window, FIELD_MESSAGE_LAYER);
  // Drawn with the saved options, so the player's choices apply. The flag below then takes what
  // Window_IsInUse reports, so it is 0 when the window was not added.
  FieldMessage_DrawWindow(window, SavedOptions(context));
  *open = Window_IsInUse(window) ? 1 : 0;
  return FALSE;
}

namespace {

BOOL CloseMessage(ScriptContext *context, bool erase) {
  Window *window = (Window *)Member(context, SCRIPT_MANAGER_WINDOW);
  u8 *open = (u8 *)Member(context, SCRIPT_MANAGER_WINDOW_OPEN);
  if (!window || !open) return FALSE;
  // A window not in use is neither erased nor removed, so closing twice does no harm; the flag is
  // cleared either way.
  if (Window_IsInUse(window)) {
    // Erasing needs the window, so it has to come before the removal.
    if (erase) Window_EraseMessageBox(window, 0);
    Window_Remove(window);
  }
  *open = 0;
  return FALSE;
}

}  // namespace

BOOL ScrCmd_CloseMessage(ScriptContext *context) { return CloseMessage(context, true); }

// Removes the window but leaves its picture on the screen, for a script that draws over it or
// wants it to stay.
BOOL ScrCmd_CloseMessageWithoutErasing(ScriptContext *context) { return CloseMessage(context, false); }

// The window must be open already: scripts open it first.
BOOL ScrCmd_PrintTrainerDialogue(ScriptContext *context) {
  const u16 trainerId = ScriptContext_GetVar(context);
  const u16 messageType = ScriptContext_GetVar(context);
  Window *window = (Window *)Member(context, SCRIPT_MANAGER_WINDOW);
  String **message = (String **)Member(context, SCRIPT_MANAGER_MESSAGE_BUF);
  u8 *printerId = PrinterId(context);
  // Both operands are read by now, so leaving early keeps the script in step. The inner test on
  // the message matters too: its slot may exist without a string in it.
  if (!window || !message || !*message || !printerId) return FALSE;
  // The text goes into the shared message buffer first. Clearing the window before the print keeps
  // the previous text from showing beneath it.
  Trainer_LoadMessage(trainerId, messageType, *message, HEAP_FIELD);
  FieldMessage_ClearWindow(window);
  *printerId = FieldMessage_Print(window, *message, SavedOptions(context), TRUE);
  ScriptContext_Pause(context, ScriptContext_WaitForFinishedPrinting);
  return TRUE;
}

BOOL ScrCmd_WaitABPressTime(ScriptContext *context) {
  // The count must be in data[0] before the pause, since ScriptContext_DecrementABPressTimer
  // counts down right there.
  context->data[0] = ScriptContext_GetVar(context);
  ScriptContext_Pause(context, ScriptContext_DecrementABPressTimer);
  return TRUE;
}

namespace {

// Message `messageId` of bank `bankId` of the message archive, the bank
// open for this call only.
void ShowFromBank(ScriptContext *context, u16 bankId, u16 messageId, bool instant) {
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, SCRIPT_MESSAGES_ARCHIVE, bankId, SCRIPT_BANK_HEAP);
  // A bank that cannot be opened shows nothing, and there is no loader to free.
  if (!loader) return;
  if (instant)
    ScriptMessage_ShowInstant(context, loader, messageId);
  else
    ScriptMessage_Show(context, loader, messageId, TRUE, nullptr);
  // Freed while the message may still be printing, so ScriptMessage_Show must be done with the
  // loader when it returns.
  MessageLoader_Free(loader);
}

}  // namespace

BOOL ScrCmd_MessageFromBankInstant(ScriptContext *context) {
  const u16 bankId = ScriptContext_GetVar(context);
  const u16 messageId = ScriptContext_GetVar(context);
  ShowFromBank(context, bankId, messageId, true);
  return FALSE;
}

BOOL ScrCmd_MessageFromBank(ScriptContext *context) {
  const u16 bankId = ScriptContext_GetVar(context);
  const u16 messageId = ScriptContext_GetVar(context);
  ShowFromBank(context, bankId, messageId, false);
  // The pause is set here and not in ShowFromBank, because the instant form shares that function
  // and must not wait.
  ScriptContext_Pause(context, ScriptContext_WaitForFinishedPrinting);
  return TRUE;
}

namespace {

BOOL Sentence(ScriptContext *context, u8 speedUpMode) {
  // Each operand gets its own statement because C++ leaves the order of call arguments open, and
  // these reads must follow the script's order.
  const u16 type = ScriptContext_ReadHalfWord(context);
  const u16 id = ScriptContext_ReadHalfWord(context);
  const u16 word0 = ScriptContext_ReadHalfWord(context);
  const u16 word1 = ScriptContext_ReadHalfWord(context);
  ScriptMessage_ShowSentence(context, type, id, word0, word1, speedUpMode);
  return FALSE;
}

}  // namespace

BOOL ScrCmd_SentenceInstant(ScriptContext *context) { return Sentence(context, SCRIPT_MESSAGE_INSTANT); }

BOOL ScrCmd_Sentence(ScriptContext *context) {
  // The FALSE that Sentence returns suits the instant command, so it is dropped here and the wait
  // is added.
  Sentence(context, TRUE);
  ScriptContext_Pause(context, ScriptContext_WaitForFinishedPrinting);
  return TRUE;
}

BOOL ScrCmd_MessageFromTrainerType(ScriptContext *context) {
  MapObject **target = (MapObject **)Member(context, SCRIPT_MANAGER_TARGET_OBJECT);
  if (!target || !*target) return FALSE;
  // The object's trainer type serves as the message id: an object of type 5 speaks message 5 of
  // the script's bank. Without a target object there is no message and no wait.
  return ShowAndWait(context, MapObject_GetTrainerType(*target), TRUE, nullptr);
}

BOOL ScrCmd_MessageMufirk(ScriptContext *context) {
  const u16 messageId = ScriptContext_ReadHalfWord(context);
  // Building options by hand replaces the player's as a whole, so the saved frame delay is fetched
  // explicitly; only the font is meant to differ. The id keeps its 16 bits here.
  const ScriptMessageOptions options = {(u8)Options_TextFrameDelay(SavedOptions(context)), 0, FONT_UNOWN};
  return ShowAndWait(context, messageId, FALSE, &options);
}

BOOL ScrCmd_MessageAutoScroll(ScriptContext *context) {
  const u8 messageId = (u8)ScriptContext_GetVar(context);
  // The middle value turns on scrolling without a key. The speed stays the player's, unlike in
  // ScrCmd_MessageSynchronized, which fixes it at one.
  const ScriptMessageOptions options = {(u8)Options_TextFrameDelay(SavedOptions(context)), 1, FONT_MESSAGE};
  return ShowAndWait(context, messageId, TRUE, &options);
}

// Answers at once from the keys held down and does not pause, so a script can poll it in a loop of
// its own.
BOOL ScrCmd_CheckABPress(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (gSystem.heldKeys & PAD_AB) ? 1 : 0;
  return FALSE;
}

// The underground vendors' commands. An inactive vendor answers 0xFFFE,
// so the query's wait goes on until a vendor answers otherwise.
BOOL ScriptContext_UndergroundVendorsDummy(ScriptContext *context) {
  const u16 answer = UndergroundVendors_ReturnFFFE();
  // Written on each pass, so the variable reads 0xFFFE for as long as the wait goes on.
  if (u16 *result = FieldSystem_GetVarPointer(context->fieldSystem, (u16)context->data[0])) *result = answer;
  return answer != 0xFFFE;
}

BOOL ScrCmd_Dummy19E(ScriptContext *context) {
  ScriptContext_GetVar(context);
  // Keeps the raw id of the result variable; ScriptContext_GetVar would resolve it to a value. The
  // operand before it is read only to reach this one.
  context->data[0] = ScriptContext_ReadHalfWord(context);
  if (void **query = (void **)Member(context, SCRIPT_MANAGER_FIELD_DATA)) *query = UndergroundVendors_ReturnNull();
  ScriptContext_Pause(context, ScriptContext_UndergroundVendorsDummy);
  return TRUE;
}

BOOL ScrCmd_UndergroundNPCMessage(ScriptContext *context) {
  const u16 messageId = ScriptContext_GetVar(context);
  const u8 printerId = UndergroundVendors_PrintNPCMessage(messageId);
  // The vendors' printer is put in the common slot, so the ordinary printing wait works for it
  // unchanged.
  if (u8 *kept = PrinterId(context)) *kept = printerId;
  ScriptContext_Pause(context, ScriptContext_WaitForFinishedPrinting);
  return TRUE;
}

BOOL ScrCmd_CloseUndergroundNPCMessage(ScriptContext *context) {
  UndergroundVendors_EraseMessageBoxWindow();
  return FALSE;
}

BOOL ScrCmd_BufferTreasureNameForUndergroundVendor_Unused(ScriptContext *context) {
  // Read into a local first: inside the call, the slot and the variable could be read in either
  // order.
  const u8 slot = ScriptContext_ReadByte(context);
  UndergroundVendors_SetTreasureNameForPrinter(slot, ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_BufferTrapNameForUndergroundVendor_Unused(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  UndergroundVendors_SetTrapNameForPrinter(slot, ScriptContext_GetVar(context));
  return FALSE;
}

}  // namespace QZ_NS
