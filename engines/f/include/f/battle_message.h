// Battle texts: the record that names a message and what fills its
// placeholders, built from a script's operands, and its printing with the
// variant that fits the sides of the creatures it names.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;
struct MessageLoader;
struct TextPrinterTemplate;
struct Window;

enum : u8 {
  BMSG_KIND_MASK = 0x3F,
  BMSG_LOCAL = 0x40,
  BMSG_GLOBAL = 0x80,
};
enum : u32 {
  BMSG_LAST_KIND = 60,
  BMSG_ARGS = 6,
  BMSG_PARAM_WORDS = 8,
};

// Travels unchanged through the battler I/O channel and across the link.
struct BattleMessage {
  u8 ioCommand;
  u8 tagByte;
  u16 messageId;
  s32 args[BMSG_ARGS];
  s32 numberDigits;
  s32 sideBattler;
};
static_assert(sizeof(BattleMessage) == 36 && offsetof(BattleMessage, sideBattler) == 32, "the record's layout");

// A script's operand block: id, kind, then the raw operands.
struct BattleMessageParams {
  s32 words[BMSG_PARAM_WORDS];
};

// Reads the block at the script cursor; the operands read.
u32 BattleMessageParams_Make(BattleContext *ctx, BattleMessageParams *params);
void BattleMessage_Make(BattleSystem *sys, BattleContext *ctx, const BattleMessageParams *params,
                        BattleMessage *message);
// The operands a kind takes after its id and kind.
u32 BattleMessage_OperandCount(u32 kind);
// Adds the variant to the id in place, as the printing machine sees the sides.
void BattleMessage_CheckSide(BattleSystem *sys, BattleMessage *message);
// Fills the battle's template slots the kind names from the arguments.
void BattleMessage_FillFormatBuffers(BattleSystem *sys, BattleMessage *message);
// The text, expanded with the battle's template into its message buffer.
void BattleMessage_Format(BattleSystem *sys, MessageLoader *loader, BattleMessage *message);
// The three steps of printing, short of the window: the text is then in
// the battle's message buffer.
void BattleMessage_Expand(BattleSystem *sys, MessageLoader *loader, BattleMessage *message);

// Print in the battle's message window (window 0) or any window at (x, y):
// flags bit 0 clears the window first, bit 1 ends the text at x + width.
// The text printer's id; 0 with no window to print in.
u8 BattleMessage_Print(BattleSystem *sys, MessageLoader *loader, BattleMessage *message, u32 textSpeed);
u8 BattleMessage_PrintToWindow(BattleSystem *sys, Window *window, MessageLoader *loader, BattleMessage *message, u32 x,
                               u32 y, u32 flags, u32 width, u32 textSpeed);
// A trainer's text of the kind in the message window.
u8 BattleMessage_PrintTrainerMessage(BattleSystem *sys, u32 trainerId, u32 battler, u32 messageKind, u32 textSpeed);

// The printer's callback for every battle text: the sound codes 1-5 wait
// for or start the battle's sounds; true holds the printing.
BOOL BattleMessage_Callback(TextPrinterTemplate *printer, u16 code);

}  // namespace QZ_NS
