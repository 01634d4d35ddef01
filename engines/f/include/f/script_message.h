// The field scripts' messages: printed into the running script's message
// window (opened and framed on first use), formatted with its template,
// at the player's text speed or at once.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageLoader;
struct ScriptContext;
struct String;
struct StringTemplate;
struct Window;

// The script manager's members a message uses.
struct ScriptMessage {
  String *message;
  String *temp;
  StringTemplate *strTemplate;
  Window *window;
  u8 *windowOpen;
  u8 *printerId;
};

struct ScriptMessageOptions {
  u8 textFrameDelay;
  u8 autoScrollFlags;
  u8 font;
};

enum : u8 { SCRIPT_MESSAGE_INSTANT = 0xFF };  // a sentence's speed-up mode printed at once

void ScriptMessageOptions_Init(ScriptMessageOptions *options, ScriptContext *ctx);
void ScriptMessage_Show(ScriptContext *ctx, MessageLoader *loader, u32 messageId, u8 canSkipWithAB,
                        const ScriptMessageOptions *options);
void ScriptMessage_ShowInstant(ScriptContext *ctx, MessageLoader *loader, u32 messageId);
void ScriptMessage_ShowSentence(ScriptContext *ctx, u16 sentenceType, u16 sentenceId, u16 word0, u16 word1,
                                u8 speedUpMode);
void ScriptMessage_ShowTemplate(ScriptContext *ctx, StringTemplate *strTemplate, u32 messageId, u8 canSkipWithAB);

// The same over a record the caller holds: what the functions above do
// once they have read the running script's members. A record without a
// window or strings prints nothing.
void ScriptMessage_ShowWith(FieldSystem *fieldSystem, const ScriptMessage *msg, MessageLoader *loader,
                            u32 messageId, u8 canSkipWithAB, const ScriptMessageOptions *options);
void ScriptMessage_ShowInstantWith(FieldSystem *fieldSystem, const ScriptMessage *msg, MessageLoader *loader,
                                   u32 messageId);
void ScriptMessage_ShowSentenceWith(FieldSystem *fieldSystem, const ScriptMessage *msg, u16 sentenceType,
                                    u16 sentenceId, u16 word0, u16 word1, u8 speedUpMode);

}  // namespace QZ_NS
