// The field scripts' messages into the script's own message window: the
// window is added and framed once, cleared for every message, and the
// printer's id is left where the script waits on it.
#include "f/script_message.h"

#include <cstdio>

#include "f/easy_chat.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/font.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// The script manager's members a message reads.
enum : u32 {
  // These numbers pick the member in FieldSystem_GetScriptMemberPtr, so they have to agree with
  // the script manager's own numbering.
  MEMBER_MESSAGE_WINDOW = 1,
  MEMBER_PRINTER_ID = 3,
  MEMBER_WINDOW_OPEN = 6,
  MEMBER_STRING_TEMPLATE = 15,
  MEMBER_MESSAGE = 16,
  MEMBER_TEMP = 17,
};

const Options *SavedOptions(FieldSystem *fs) { return (const Options *)SaveData_GetOptions(fs->saveData); }

// The record from the running script; with no script manager its members
// are missing and the record stays empty.
ScriptMessage FromScript(FieldSystem *fs) {
  ScriptMessage msg = {};
  // The two strings and the template are held by the manager as pointers, so their member
  // addresses need one more step below. The window, the open flag and the printer id are used in
  // place, and writes to them reach the script directly.
  String **message = (String **)FieldSystem_GetScriptMemberPtr(fs, MEMBER_MESSAGE);
  String **temp = (String **)FieldSystem_GetScriptMemberPtr(fs, MEMBER_TEMP);
  StringTemplate **strTemplate = (StringTemplate **)FieldSystem_GetScriptMemberPtr(fs, MEMBER_STRING_TEMPLATE);
  msg.window = (Window *)FieldSystem_GetScriptMemberPtr(fs, MEMBER_MESSAGE_WINDOW);
  msg.windowOpen = (u8 *)FieldSystem_GetScriptMemberPtr(fs, MEMBER_WINDOW_OPEN);
  msg.printerId = (u8 *)FieldSystem_GetScriptMemberPtr(fs, MEMBER_PRINTER_ID);
  msg.message = message ? *message : nullptr;
  msg.temp = temp ? *temp : nullptr;
  msg.strTemplate = strTemplate ? *strTemplate : nullptr;
  return msg;
}

BOOL Usable(const ScriptMessage *msg) {
  // The template is left out on purpose of the test: Format copies the text unexpanded when there
  // is none.
  return msg->window && msg->windowOpen && msg->printerId && msg->message && msg->temp;
}

// False when the box can't be had: a layer without a tilemap (or a heap
// without room) refuses the window, and drawing it would go through null.
bool OpenBox(FieldSystem *fs, const ScriptMessage *msg) {
  if (*msg->windowOpen == 0) {
    if (fs->bgConfig) FieldMessage_AddWindow(fs->bgConfig, msg->window, FIELD_MESSAGE_LAYER);
    // Asks the window itself, which also catches a missing bgConfig, where no add was tried.
    if (!Window_IsInUse(msg->window)) {
      // The printer id is reset so that no earlier message's printer is left for the script to
      // wait on. The open flag stays 0, so the next message tries to add the window again.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": the message box can't be put on its layer; the message is not shown\n");
      *msg->printerId = TEXT_PRINTER_NONE;
      return false;
    }
    FieldMessage_DrawWindow(msg->window, SavedOptions(fs));
    *msg->windowOpen = 1;
  }
  FieldMessage_ClearWindow(msg->window);
  return true;
}

void Format(const ScriptMessage *msg, MessageLoader *loader, u32 messageId) {
  // temp receives the raw message and message the finished text that gets printed. Both buffers
  // are overwritten by the next message.
  MessageLoader_GetString(loader, messageId, msg->temp);
  if (msg->strTemplate)
    StringTemplate_Format(msg->strTemplate, msg->message, msg->temp);
  else
    String_Copy(msg->message, msg->temp);
}

// Uses a speed of 0 in place of the player's text delay, but still stores the printer's id, so a
// script can wait on it as on a slow message.
void PrintInstant(const ScriptMessage *msg) {
  *msg->printerId = Text_AddPrinterWithParams(msg->window, FONT_MESSAGE, msg->message, 0, 0, 0, nullptr);
}

ScriptMessageOptions DefaultOptions(FieldSystem *fs) {
  // The values go by position: delay, auto-scroll flags, font. Reordering the struct's fields
  // would swap them without an error.
  return {(u8)Options_TextFrameDelay(SavedOptions(fs)), 0, FONT_MESSAGE};
}

}  // namespace

// Gives the caller the defaults as a starting point, to change single fields before passing them
// to ScriptMessage_Show.
void ScriptMessageOptions_Init(ScriptMessageOptions *options, ScriptContext *ctx) {
  *options = DefaultOptions(ctx->fieldSystem);
}

void ScriptMessage_ShowWith(FieldSystem *fieldSystem, const ScriptMessage *msg, MessageLoader *loader,
                            u32 messageId, u8 canSkipWithAB, const ScriptMessageOptions *options) {
  // The order counts: Usable vouches for the pointers OpenBox goes through, and OpenBox clears the
  // old text before the new is printed. If either fails, the message is not formatted at all.
  if (!Usable(msg) || !OpenBox(fieldSystem, msg)) return;
  Format(msg, loader, messageId);
  // Null options are replaced at this moment, so a changed text speed takes effect with the next
  // message.
  const ScriptMessageOptions used = options ? *options : DefaultOptions(fieldSystem);
  *msg->printerId = FieldMessage_PrintWithParams(msg->window, msg->message, used.font, used.textFrameDelay,
                                                 canSkipWithAB, used.autoScrollFlags);
}

void ScriptMessage_ShowInstantWith(FieldSystem *fieldSystem, const ScriptMessage *msg, MessageLoader *loader,
                                   u32 messageId) {
  if (!Usable(msg) || !OpenBox(fieldSystem, msg)) return;
  Format(msg, loader, messageId);
  PrintInstant(msg);
}

// Builds the text from a sentence and two words instead of a message bank, so neither a loader nor
// the template takes part.
void ScriptMessage_ShowSentenceWith(FieldSystem *fieldSystem, const ScriptMessage *msg, u16 sentenceType,
                                    u16 sentenceId, u16 word0, u16 word1, u8 speedUpMode) {
  if (!Usable(msg) || !OpenBox(fieldSystem, msg)) return;
  EasyChatSentence sentence;
  EasyChatSentence_Init(&sentence);
  EasyChatSentence_SetTypeAndID(&sentence, sentenceType, sentenceId);
  EasyChatSentence_SetWord(&sentence, 0, word0);
  EasyChatSentence_SetWord(&sentence, 1, word1);
  String *text = EasyChatSentence_ToString(&sentence, HEAP_FIELD_TASKS);
  // The sentence's string is a separate one, freed right after the copy, so the printer works from
  // the record's own buffer.
  String_Copy(msg->message, text);
  String_Free(text);
  // One value of speedUpMode asks for instant printing; the others are passed on as the printer's
  // skip setting.
  if (speedUpMode == SCRIPT_MESSAGE_INSTANT) {
    PrintInstant(msg);
    return;
  }
  *msg->printerId = FieldMessage_PrintWithParams(msg->window, msg->message, FONT_MESSAGE,
                                                 Options_TextFrameDelay(SavedOptions(fieldSystem)), speedUpMode, 0);
}

// Collects the record from the running script and leaves the work to ScriptMessage_ShowWith.
// Without a script manager the record is empty, Usable turns it down and nothing is shown.
void ScriptMessage_Show(ScriptContext *ctx, MessageLoader *loader, u32 messageId, u8 canSkipWithAB,
                        const ScriptMessageOptions *options) {
  const ScriptMessage msg = FromScript(ctx->fieldSystem);
  ScriptMessage_ShowWith(ctx->fieldSystem, &msg, loader, messageId, canSkipWithAB, options);
}

void ScriptMessage_ShowInstant(ScriptContext *ctx, MessageLoader *loader, u32 messageId) {
  const ScriptMessage msg = FromScript(ctx->fieldSystem);
  ScriptMessage_ShowInstantWith(ctx->fieldSystem, &msg, loader, messageId);
}

// The sentence counterpart of ScriptMessage_Show, with the same silent return when no script
// manager is there.
void ScriptMessage_ShowSentence(ScriptContext *ctx, u16 sentenceType, u16 sentenceId, u16 word0, u16 word1,
                                u8 speedUpMode) {
  const ScriptMessage msg = FromScript(ctx->fieldSystem);
  ScriptMessage_ShowSentenceWith(ctx->fieldSystem, &msg, sentenceType, sentenceId, word0, word1, speedUpMode);
}

void ScriptMessage_ShowTemplate(ScriptContext *ctx, StringTemplate *strTemplate, u32 messageId, u8 canSkipWithAB) {
  ScriptMessage msg = FromScript(ctx->fieldSystem);
  // Replaces the template in the local record alone, so the script's own template is back in use
  // for the next message. The null options passed below select the defaults.
  msg.strTemplate = strTemplate;
  ScriptMessage_ShowWith(ctx->fieldSystem, &msg, ctx->loader, messageId, canSkipWithAB, nullptr);
}

}  // namespace QZ_NS
