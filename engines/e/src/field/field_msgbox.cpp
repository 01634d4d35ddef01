// The script message window at the bottom of the top screen. It stays open
// across the messages of a run: only the first adds and frames it.
#include "e/field_msgbox.h"

#include "e/field_message.h"
#include "e/field_system.h"
#include "e/mail_msg.h"
#include "e/message_format.h"
#include "e/msg_data.h"
#include "e/player_data.h"
#include "e/script.h"
#include "e/string_util.h"
#include "e/text_printer.h"
#include "e/window.h"

namespace QZ_NS {

namespace {
// Opens the script message window, fills in its text and starts a printer on it. The window, both
// strings, the open flag and the printer id live in the script environment, and a
// FieldMsgBoxParams gathers pointers to them for one message. Each show function then works in the
// same order: parameters, window, text, printer. ov01_021EF348 later reads the printer id back to
// tell a script when the message is done.
constexpr u8 MESSAGE_LAYER = 3, FONT_MESSAGE = 1, NO_PRINTER = 0xFF, PRINT_AT_ONCE = 255;
constexpr u32 SENTENCE_HEAP = 32;

// The cast is unchecked, so T must match what the attribute id really holds. Callers test the
// result for null.
template <class T> static T *Attr(FieldSystem *fs, u16 id) { return static_cast<T *>(FieldSysGetAttrAddr(fs, id)); }
} // namespace

BOOL ovFieldMain_GetMsgBoxParametersEx(FieldSystem *fs, MessageFormat *format, FieldMsgBoxParams *out) {
  // Strings are fetched as addresses of their slots, hence the extra pointer level; they are read
  // only after all five addresses prove present. On FALSE, out is left untouched.
  String **text = Attr<String *>(fs, SCRIPTENV_TEXT), **raw = Attr<String *>(fs, SCRIPTENV_RAW_TEXT);
  Window *window = Attr<Window>(fs, SCRIPTENV_WINDOW);
  u8 *open = Attr<u8>(fs, SCRIPTENV_WINDOW_OPEN), *printer = Attr<u8>(fs, SCRIPTENV_PRINTER_ID);
  if (!text || !raw || !window || !open || !printer) return FALSE;
  *out = {*text, *raw, format, window, open, printer};
  return TRUE;
}

BOOL ovFieldMain_GetMsgBoxParameters(FieldSystem *fs, FieldMsgBoxParams *out) {
  MessageFormat **format = Attr<MessageFormat *>(fs, SCRIPTENV_FORMAT);
  // A missing slot fails here, but a slot holding a null format goes on; ReadAndExpand then
  // refuses to expand any text.
  return format ? ovFieldMain_GetMsgBoxParametersEx(fs, *format, out) : FALSE;
}

void ovFieldMain_CreateMessageBox(FieldSystem *fs, FieldMsgBoxParams *params) {
  // Without the field's layers (a field system with no map drawn) there is
  // no window to print into.
  if (!fs->bgConfig) return;
  // The flag is reached through a pointer into the script environment, so it outlasts params, and
  // the next message finds the window already open.
  if (*params->windowOpen == 0) {
    DialogBox_AddWindowToLayer3(fs->bgConfig, params->window, MESSAGE_LAYER);
    DialogBox_LoadFrame(params->window, Save_PlayerData_GetOptionsAddr(fs->saveData));
    *params->windowOpen = 1;
    fs->statusFlags |= FIELD_STATUS_MESSAGE;
  }
  // Runs for each message, which removes the previous text from a window that stays open.
  DialogBox_Clear(params->window);
}

void ovFieldMain_ReadAndExpandMsgDataViaBuffer(FieldMsgBoxParams *params, MsgData *bank, u32 message) {
  // On a missing piece params->text keeps its old contents.
  if (!bank || !params->rawText || !params->text || !params->format) return;
  // The message is read into one string and expanded into the other, so the placeholders stay
  // intact while they are being replaced.
  ReadMsgDataIntoString(bank, message, params->rawText);
  StringExpandPlaceholders(params->format, params->text, params->rawText);
}

namespace {
bool CanPrint(const FieldMsgBoxParams *params) {
  return params->text && WindowIsInUse(params->window);
}
} // namespace

// The id is written even when nothing can be printed, so a later wait does not look at the printer
// of an earlier message.
void ovFieldMain_AddTextPrinterParameterized(FieldMsgBoxParams *params, u32 font) {
  *params->printerId = CanPrint(params)
                           ? AddTextPrinterParameterized(params->window, font, params->text, 0, 0, 0, nullptr)
                           : NO_PRINTER;
}

void ov01_021EF758(FieldMsgBoxParams *params, u32 font, u32 delay, BOOL speedUp, u32 autoScroll) {
  *params->printerId = CanPrint(params)
                           ? DialogBox_PrintMessageEx(params->window, params->text, font, delay, speedUp, autoScroll)
                           : NO_PRINTER;
}

void ovFieldMain_ShowMessageInField(ScriptContext *context, MsgData *bank, u32 message) {
  FieldMsgBoxParams params;
  if (!ovFieldMain_GetMsgBoxParameters(context->fieldSystem, &params)) return;
  ovFieldMain_CreateMessageBox(context->fieldSystem, &params);
  ovFieldMain_ReadAndExpandMsgDataViaBuffer(&params, bank, message);
  ovFieldMain_AddTextPrinterParameterized(&params, FONT_MESSAGE);
}

void ov01_021EF4C4(FieldSystem *fs, FieldPrintParams *out) {
  out->delay = (u8)Options_GetTextFrameDelay(Save_PlayerData_GetOptionsAddr(fs->saveData));
  out->autoScroll = 0;
  out->font = FONT_MESSAGE;
}

void ov01_021EF4DC(ScriptContext *context, MsgData *bank, u32 message, BOOL speedUp, const FieldPrintParams *print) {
  FieldSystem *fs = context->fieldSystem;
  FieldMsgBoxParams params;
  if (!ovFieldMain_GetMsgBoxParameters(fs, &params)) return;
  FieldPrintParams defaults;
  // The comma puts both assignments under the if. The defaults live in this function, so the
  // pointer stays valid until the print call below.
  if (!print) ov01_021EF4C4(fs, &defaults), print = &defaults;
  ovFieldMain_CreateMessageBox(fs, &params);
  ovFieldMain_ReadAndExpandMsgDataViaBuffer(&params, bank, message);
  ov01_021EF758(&params, print->font, print->delay, speedUp, print->autoScroll);
}

BOOL ov01_021EF348(ScriptContext *context) {
  const u8 *printer = Attr<u8>(context->fieldSystem, SCRIPTENV_PRINTER_ID);
  // A missing printer id counts as finished, so a script does not wait for a printer it cannot
  // name.
  return !printer || DialogBox_IsPrintFinished(*printer) ? TRUE : FALSE;
}

void ovFieldMain_GetFormattedECMessage(String *dest, u16 bank, u16 sentence, u16 word1, u16 word2) {
  MailMsg msg;
  MailMsg_Init(&msg);
  MailMsg_SetMsgBankAndNum(&msg, bank, sentence);
  // Fields after the first two, if MAIL_MSG_FIELDS is larger, start at 0.
  const u16 words[MAIL_MSG_FIELDS] = {word1, word2};
  for (u32 i = 0; i < MAIL_MSG_FIELDS; i++) MailMsg_SetFieldI(&msg, i, words[i]);
  // The expanded string belongs to this function and is deleted even when dest is null. If none
  // comes back, dest is unchanged.
  if (String *text = MailMsg_GetExpandedString(&msg, SENTENCE_HEAP)) {
    if (dest) String_Copy(dest, text);
    String_Delete(text);
  }
}

void ov01_021EF564(ScriptContext *context, u16 bank, u16 sentence, u16 word1, u16 word2, u8 mode) {
  FieldSystem *fs = context->fieldSystem;
  FieldMsgBoxParams params;
  if (!ovFieldMain_GetMsgBoxParameters(fs, &params)) return;
  ovFieldMain_CreateMessageBox(fs, &params);
  ovFieldMain_GetFormattedECMessage(params.text, bank, sentence, word1, word2);
  // Mode 255 starts the plain printer. Any other mode uses the player's text delay and serves as
  // the speedUp value, so 0 means no speeding up and 1 allows it.
  if (mode == PRINT_AT_ONCE) return ovFieldMain_AddTextPrinterParameterized(&params, FONT_MESSAGE);
  FieldPrintParams print;
  ov01_021EF4C4(fs, &print);
  ov01_021EF758(&params, FONT_MESSAGE, print.delay, mode, 0);
}

void ov01_021EF5C8(ScriptContext *context, MessageFormat *format, u32 message, BOOL speedUp) {
  FieldSystem *fs = context->fieldSystem;
  FieldMsgBoxParams params;
  // Uses the caller's format in place of the one in the script environment; the strings and the
  // window are still the shared ones.
  if (!ovFieldMain_GetMsgBoxParametersEx(fs, format, &params)) return;
  FieldPrintParams print;
  ov01_021EF4C4(fs, &print);
  ovFieldMain_CreateMessageBox(fs, &params);
  ovFieldMain_ReadAndExpandMsgDataViaBuffer(&params, context->msgData, message);
  ov01_021EF758(&params, print.font, print.delay, speedUp, print.autoScroll);
}

} // namespace QZ_NS
