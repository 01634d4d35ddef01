// The field's one script message window: opened on the first message of a
// run, the text read from a bank and expanded with the run's formatter,
// printed at once or letter by letter, and the wait for the printer.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageFormat;
struct MsgData;
struct ScriptContext;
struct String;
struct Window;

struct FieldMsgBoxParams {
  String *text;
  String *rawText;
  MessageFormat *format;
  Window *window;
  u8 *windowOpen;
  u8 *printerId;
};

struct FieldPrintParams {
  u8 delay;
  u8 autoScroll;
  u8 font;
};

// FALSE without a running environment (nothing is filled).
BOOL ovFieldMain_GetMsgBoxParameters(FieldSystem *fs, FieldMsgBoxParams *out);
BOOL ovFieldMain_GetMsgBoxParametersEx(FieldSystem *fs, MessageFormat *format, FieldMsgBoxParams *out);
void ovFieldMain_CreateMessageBox(FieldSystem *fs, FieldMsgBoxParams *params);
void ovFieldMain_ReadAndExpandMsgDataViaBuffer(FieldMsgBoxParams *params, MsgData *bank, u32 message);
void ovFieldMain_AddTextPrinterParameterized(FieldMsgBoxParams *params, u32 font);
void ov01_021EF758(FieldMsgBoxParams *params, u32 font, u32 delay, BOOL speedUp, u32 autoScroll);
void ovFieldMain_ShowMessageInField(ScriptContext *context, MsgData *bank, u32 message);
void ov01_021EF4C4(FieldSystem *fs, FieldPrintParams *out);
// `print` null takes the defaults above.
void ov01_021EF4DC(ScriptContext *context, MsgData *bank, u32 message, BOOL speedUp, const FieldPrintParams *print);
BOOL ov01_021EF348(ScriptContext *context);
// A fixed-phrase sentence: a bank, a sentence and two words.
void ovFieldMain_GetFormattedECMessage(String *dest, u16 bank, u16 sentence, u16 word1, u16 word2);
// Mode 255 prints at once; any other at text speed, the mode the key speed-up.
void ov01_021EF564(ScriptContext *context, u16 bank, u16 sentence, u16 word1, u16 word2, u8 mode);
// A message of the script's bank expanded with `format`, at text speed.
void ov01_021EF5C8(ScriptContext *context, MessageFormat *format, u32 message, BOOL speedUp);

} // namespace QZ_NS
