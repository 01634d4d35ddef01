// Battle texts. A record names a message and fills its slots from its
// arguments by the roles its tag kind gives each position; printing adds
// the variant that fits the sides of the creatures it names. Records cross
// the link, so a battler or party slot an argument names is checked before
// a creature is read.
#include "f/battle_message.h"

#include <cstring>

#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/easy_chat.h"
#include "f/font.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/party.h"
#include "f/player.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// Roles: N name, V species, M move, I item, A ability, S stat, Y type,
// C status, F flavor, K treat, U number, D digits, R trainer, L class,
// X box, B battler (no slot).
enum Rule : u8 { kNone, kSide, kThree, kPair };
// Six roles at most, plus the terminator that the loops over roles stop at. The fields a and b are
// positions in the argument list, not battlers: they pick the arguments whose side chooses the
// variant. kSide and kThree use a alone, and kNone uses neither.
struct Kind {
  char roles[7];
  Rule rule;
  u8 a, b;
};
// Indexed by tag kind, 0 to 60, so the order of entries is fixed by the kind numbers that scripts
// and records carry. For instance NAN has a = 0 and b = 2 because its names sit at positions 0 and
// 2, with the ability between them. A new or moved entry must also agree with the ranges in
// BattleMessage_OperandCount.
constexpr Kind kKinds[BMSG_LAST_KIND + 1] = {
    {"", kNone, 0, 0},       {"B", kSide, 0, 0},      {"N", kThree, 0, 0},     {"M", kNone, 0, 0},
    {"S", kNone, 0, 0},      {"I", kNone, 0, 0},      {"U", kNone, 0, 0},      {"D", kNone, 0, 0},
    {"R", kNone, 0, 0},      {"NN", kPair, 0, 1},     {"NM", kThree, 0, 0},    {"NA", kThree, 0, 0},
    {"NS", kThree, 0, 0},    {"NY", kThree, 0, 0},    {"NV", kThree, 0, 0},    {"NI", kThree, 0, 0},
    {"NK", kThree, 0, 0},    {"NU", kThree, 0, 0},    {"NR", kThree, 0, 0},    {"NX", kThree, 0, 0},
    {"MB", kSide, 1, 0},     {"MN", kThree, 1, 0},    {"MM", kNone, 0, 0},     {"AN", kThree, 1, 0},
    {"IM", kNone, 0, 0},     {"UU", kNone, 0, 0},     {"RR", kNone, 0, 0},     {"RN", kNone, 0, 0},
    {"RI", kNone, 0, 0},     {"RU", kNone, 0, 0},     {"LR", kNone, 0, 0},     {"NNM", kPair, 0, 1},
    {"NNA", kPair, 0, 1},    {"NNI", kPair, 0, 1},    {"NMM", kThree, 0, 0},   {"NMU", kThree, 0, 0},
    {"NAN", kPair, 0, 2},    {"NAM", kThree, 0, 0},   {"NAI", kThree, 0, 0},   {"NAS", kThree, 0, 0},
    {"NAY", kThree, 0, 0},   {"NAC", kThree, 0, 0},   {"NAU", kThree, 0, 0},   {"NIN", kPair, 0, 2},
    {"NIM", kThree, 0, 0},   {"NIS", kThree, 0, 0},   {"NIC", kThree, 0, 0},   {"NXX", kThree, 0, 0},
    {"INF", kThree, 1, 0},   {"RNN", kNone, 0, 0},    {"LRN", kNone, 0, 0},    {"LRI", kNone, 0, 0},
    {"NANM", kPair, 0, 2},   {"NANA", kPair, 0, 2},   {"NANS", kPair, 0, 2},   {"NINI", kPair, 0, 2},
    {"RNRN", kNone, 0, 0},   {"LRNN", kNone, 0, 0},   {"LRNR", kNone, 0, 0},   {"LRLR", kNone, 0, 0},
    {"LRNLRN", kNone, 0, 0},
};

constexpr u32 kSelectorSwitchingIn = 22, kSelectorScript = 255;
constexpr u16 kCode3Fanfare = 1156, kCode5Fanfare = 1155, kCode4Effect = 1510;
constexpr u32 kItemAttacker = 1, kItemDefender = 2, kItemScriptBattler = 21, kMoveCurrent = 1;

u32 Selected(BattleSystem *sys, BattleContext *ctx, u32 selector) { return BattleScript_Battler(sys, ctx, selector); }

// battler | party slot << 8; a battler past the four shows no creature.
s32 CreatureArg(BattleSystem *sys, BattleContext *ctx, u32 selector, bool name) {
  const u32 b = Selected(sys, ctx, selector);
  // The slot byte is set to BATTLE_NO_SLOT here, and partySlot and switchSlot are not indexed with
  // a battler they have no entry for.
  if (b >= BATTLERS_MAX) return (s32)(b & 0xFF) | (s32)(BATTLE_NO_SLOT << 8);
  // Only a nickname asked for through selector 22 takes the switch slot. A species role with the
  // same selector still takes the current party slot. Battler 2 with slot 3 packs to 0x302.
  const u32 slot = name && selector == kSelectorSwitchingIn ? ctx->switchSlot[b] : ctx->partySlot[b];
  return (s32)(b | slot << 8);
}

s32 BattleMessage_NameTag(BattleSystem *sys, BattleContext *ctx, u32 o) { return CreatureArg(sys, ctx, o, true); }
s32 BattleMessage_VoskTag(BattleSystem *sys, BattleContext *ctx, u32 o) { return CreatureArg(sys, ctx, o, false); }
// Two selectors have a meaning here: 1 gives the current move and 255 the move the script set.
// Anything else gives 0.
s32 BattleMessage_MoveTag(BattleContext *ctx, u32 o) {
  return o == kMoveCurrent ? (s32)ctx->moveCurrent : o == kSelectorScript ? (s32)ctx->scriptMove : 0;
}
// Reading a battler's held item also hands it to BattleAI_SetHeldItem, so building a record
// changes battle state. The script's own item, selector 255, returns before that step.
s32 BattleMessage_ItemTag(BattleContext *ctx, u32 o) {
  if (o == kSelectorScript) return (s32)ctx->scriptItem;
  // A selector outside these three falls to BATTLE_NO_BATTLER, which has to lie at or above
  // BATTLERS_MAX for the range check below to turn it into 0.
  const u32 b = o == kItemAttacker ? ctx->attacker : o == kItemDefender ? ctx->defender
                : o == kItemScriptBattler ? ctx->scriptBattler : BATTLE_NO_BATTLER;
  if (b >= BATTLERS_MAX) return 0;
  const u32 item = BattleVren_Get(ctx, b, BVP_HELD_ITEM, nullptr);
  BattleAI_SetHeldItem(ctx, b, item);
  return (s32)item;
}
// Works like the item tag, with the same side effect on the AI's record, but the battler comes
// from the general script selector instead of a short list of its own.
s32 BattleMessage_AbilityTag(BattleSystem *sys, BattleContext *ctx, u32 o) {
  if (o == kSelectorScript) return (s32)ctx->scriptAbility;
  const u32 b = Selected(sys, ctx, o);
  if (b >= BATTLERS_MAX) return 0;
  const u32 ability = BattleVren_Get(ctx, b, BVP_ABILITY, nullptr);
  BattleAI_SetAbility(ctx, b, ability);
  return (s32)ability;
}
// Stats, types, statuses, flavors, treats and numbers.
s32 BattleMessage_NumTag(BattleContext *ctx, u32 o) { return o == kSelectorScript ? (s32)ctx->scriptNumber : 0; }

// Turns one script operand into the value stored in the record. The shape of the result depends on
// the role: N and V pack battler and slot, R, L and B give a bare battler, and X passes the
// operand through as the box number. Fill and Side rely on these shapes.
s32 Argument(BattleSystem *sys, BattleContext *ctx, char role, u32 o) {
  switch (role) {
    case 'N': return BattleMessage_NameTag(sys, ctx, o);
    case 'V': return BattleMessage_VoskTag(sys, ctx, o);
    case 'M': return BattleMessage_MoveTag(ctx, o);
    case 'I': return BattleMessage_ItemTag(ctx, o);
    case 'A': return BattleMessage_AbilityTag(sys, ctx, o);
    case 'R':
    case 'L':
    case 'B': return (s32)Selected(sys, ctx, o);
    case 'X': return (s32)o;
    default: return BattleMessage_NumTag(ctx, o);
  }
}

// The creature an argument names, or none past the battlers or the party.
Voskel *Creature(BattleSystem *sys, s32 arg) {
  const u32 b = (u32)arg & 0xFF, slot = ((u32)arg >> 8) & 0xFF;
  // The battler is tested first, so the party count is asked only for a battler that takes part in
  // this battle. The slot test then rejects an empty or out-of-range slot before the party is
  // read.
  if (b >= (u32)BattleSystem_GetMaxBattlers(sys) || slot >= BattleSystem_GetPartyCount(sys, b)) return nullptr;
  return BattleSystem_GetPartyVoskel(sys, b, slot);
}

TrainerData *Trainer(BattleSystem *sys, s32 arg) {
  // The whole argument is compared, not its low byte, since trainer roles carry no slot. The
  // unsigned cast makes a negative value fail as well.
  return (u32)arg < BATTLERS_MAX ? BattleSystem_GetTrainer(sys, (u32)arg) : nullptr;
}

// Writes one argument into the template slot of the same position. Roles that name a creature or
// trainer skip the write when the lookup finds none.
void Fill(BattleSystem *sys, StringTemplate *t, u32 slot, char role, s32 arg) {
  switch (role) {
    case 'N':
    case 'V':
      if (Voskel *z = Creature(sys, arg)) {
        if (role == 'N') StringTemplate_SetNickname(t, slot, Voskel_GetBoxVoskel(z));
        else StringTemplate_SetSpeciesName(t, slot, Voskel_GetBoxVoskel(z));
      }
      break;
    case 'M': StringTemplate_SetMoveName(t, slot, (u32)arg); break;
    case 'I': StringTemplate_SetItemName(t, slot, (u32)arg); break;
    case 'A': StringTemplate_SetAbilityName(t, slot, (u32)arg); break;
    case 'S': StringTemplate_SetVoskelStatName(t, slot, (u32)arg); break;
    case 'Y': StringTemplate_SetVoskelTypeName(t, slot, (u32)arg); break;
    case 'C': StringTemplate_SetStatusConditionName(t, slot, (u32)arg); break;
    case 'F': StringTemplate_SetFlavorName(t, slot, (u32)arg); break;
    // Up to five digits without padding, unlike kind 7, which BattleMessage_FillFormatBuffers
    // handles itself with space padding.
    case 'U': StringTemplate_SetNumber(t, slot, arg, 5, PADDING_NONE, 1); break;
    case 'R':
      if (TrainerData *tr = Trainer(sys, arg)) StringTemplate_SetTrainerNameBattle(t, slot, tr);
      break;
    case 'L':
      if (TrainerData *tr = Trainer(sys, arg)) StringTemplate_SetTrainerClassNameBattle(t, slot, tr);
      break;
    case 'X':
      if (sys->pcBoxes) StringTemplate_SetPCBoxName(t, slot, (const PCBoxes *)sys->pcBoxes, (u32)arg);
      break;
    default: break;  // the battler role and the treat fill nothing
  }
}

// Gives 0 or 1. Only the low byte is used, so a packed name argument and a bare battler both work.
// A battler outside the battle counts as side 0.
u32 Side(BattleSystem *sys, s32 arg) {
  const u32 b = (u32)arg & 0xFF;
  return b < (u32)BattleSystem_GetMaxBattlers(sys) ? BattleSystem_GetBattlerSide(sys, b) & 1 : 0;
}

}  // namespace

// Must equal the length of the kind's role string in kKinds: BattleMessageParams_Make reads this
// many script words, and BattleMessage_Make then uses one for each role. Too small a count would
// also leave the script position in the middle of the operands.
u32 BattleMessage_OperandCount(u32 kind) {
  if (kind >= 1 && kind <= 8) return 1;
  if (kind >= 9 && kind <= 30) return 2;
  if (kind >= 31 && kind <= 51) return 3;
  if (kind >= 52 && kind <= 59) return 4;
  return kind == 60 ? 6 : 0;
}

// Consumes the script in a fixed order: message id, kind, then the operands. The result counts
// operands only, so kind 34 (NMM) reads five words and returns 3.
u32 BattleMessageParams_Make(BattleContext *ctx, BattleMessageParams *params) {
  params->words[0] = BattleScript_Read(ctx);
  params->words[1] = BattleScript_Read(ctx);
  const u32 n = BattleMessage_OperandCount((u32)params->words[1]);
  for (u32 i = 0; i < n; i++) params->words[2 + i] = BattleScript_Read(ctx);
  return n;
}

void BattleMessage_Make(BattleSystem *sys, BattleContext *ctx, const BattleMessageParams *params,
                        BattleMessage *message) {
  message->messageId = (u16)params->words[0];
  message->tagByte = (u8)params->words[1];
  const u32 kind = (u32)params->words[1];
  // For a kind beyond the table the id and tag byte are already set, but the arguments are left as
  // they were.
  if (kind > BMSG_LAST_KIND) return;
  const char *roles = kKinds[kind].roles;
  for (u32 n = 0; roles[n]; n++) message->args[n] = Argument(sys, ctx, roles[n], (u32)params->words[2 + n]);
}

// Adds the variant offset to messageId in place, so it must run once per record: a second run
// would add the offset again. BMSG_GLOBAL keeps the id as it is and wins over BMSG_LOCAL, which
// uses sideBattler instead of the arguments.
void BattleMessage_CheckSide(BattleSystem *sys, BattleMessage *message) {
  if (message->tagByte & BMSG_GLOBAL) return;
  if (message->tagByte & BMSG_LOCAL) {
    message->messageId += (u16)Side(sys, message->sideBattler);
    return;
  }
  const u32 kind = message->tagByte & BMSG_KIND_MASK;
  if (kind > BMSG_LAST_KIND) {
    ErrorHandling_AssertFail();
    return;
  }
  const Kind &k = kKinds[kind];
  const bool trainer = BattleSystem_GetBattleType(sys) & BT_TRAINER;
  const u32 a = Side(sys, message->args[k.a]), b = Side(sys, message->args[k.b]);
  // Indexed by first side times two plus second side. Together the tables cover seven consecutive
  // messages: offset 0 is shared, 1, 3 and 4 are for battles without BT_TRAINER, and 2, 5 and 6
  // for those with it. First creature on side 1 and second on side 0 gives index 2, so offset 3 or
  // 5.
  static constexpr u8 kPairWild[4] = {0, 1, 3, 4}, kPairTrainer[4] = {0, 2, 5, 6};
  u32 offset = 0;
  switch (k.rule) {
    case kSide: offset = a; break;
    // Three consecutive messages: side 0, then side 1 without a trainer, then side 1 in a trainer
    // battle. Base id 200 thus becomes 200, 201 or 202.
    case kThree: offset = a ? (trainer ? 2 : 1) : 0; break;
    case kPair: offset = (trainer ? kPairTrainer : kPairWild)[a << 1 | b]; break;
    default: break;
  }
  message->messageId += (u16)offset;
}

void BattleMessage_FillFormatBuffers(BattleSystem *sys, BattleMessage *message) {
  const u32 kind = message->tagByte & BMSG_KIND_MASK;
  if (kind > BMSG_LAST_KIND) {
    ErrorHandling_AssertFail();
    return;
  }
  // Kind 7 needs numberDigits from the record, which Fill does not receive. A width of 0 means
  // five digits, and the space padding keeps the number's width constant.
  if (kind == 7) {
    const u32 digits = message->numberDigits ? (u32)message->numberDigits : 5;
    StringTemplate_SetNumber(sys->strTemplate, 0, message->args[0], digits, PADDING_SPACES, 1);
    return;
  }
  const char *roles = kKinds[kind].roles;
  for (u32 n = 0; roles[n]; n++) Fill(sys, sys->strTemplate, n, roles[n], message->args[n]);
}

void BattleMessage_Format(BattleSystem *sys, MessageLoader *loader, BattleMessage *message) {
  // A bank that never opened has no text: nothing is shown, not the last message.
  String *raw = loader ? MessageLoader_GetNewString(loader, message->messageId) : nullptr;
  if (!raw) {
    // Clearing the shared buffer matters because the print functions go on to use msgBuffer
    // whether or not a text was found.
    String_Clear(sys->msgBuffer);
    return;
  }
  StringTemplate_Format(sys->strTemplate, sys->msgBuffer, raw);
  String_Free(raw);
}

// The order counts: the variant must be settled before the text is loaded by id, and the slots
// filled before the template is expanded. The result is left in sys->msgBuffer, and the record's
// messageId stays changed.
void BattleMessage_Expand(BattleSystem *sys, MessageLoader *loader, BattleMessage *message) {
  BattleMessage_CheckSide(sys, message);
  BattleMessage_FillFormatBuffers(sys, message);
  BattleMessage_Format(sys, loader, message);
}

u8 BattleMessage_Print(BattleSystem *sys, MessageLoader *loader, BattleMessage *message, u32 textSpeed) {
  BattleMessage_Expand(sys, loader, message);
  Window *window = BattleSystem_GetWindow(sys, 0);
  if (!window) return 0;
  Window_FillTilemap(window, 0xFF);
  return Text_AddPrinterWithParams(window, 1, sys->msgBuffer, 0, 0, textSpeed, BattleMessage_Callback);
}

// Flag bit 0 clears the window first, and bit 1 aligns the text to the right edge of width. The
// text is expanded even when there is no window, in which case 0 is returned.
u8 BattleMessage_PrintToWindow(BattleSystem *sys, Window *window, MessageLoader *loader, BattleMessage *message, u32 x,
                               u32 y, u32 flags, u32 width, u32 textSpeed) {
  BattleMessage_Expand(sys, loader, message);
  if (!window) return 0;
  if (flags & 1) Window_FillTilemap(window, 0xFF);
  // Needs the expanded text, so it comes after BattleMessage_Expand. With width 100, a text 60
  // wide and x 8, printing starts at 48. The first argument 0 matches the one given to the printer
  // below, so the measured text is the printed one.
  const u32 offset = flags & 2 ? width - Font_CalcStringWidth(0, sys->msgBuffer, 0) : 0;
  return Text_AddPrinterWithParams(window, 0, sys->msgBuffer, x + offset, y, textSpeed, BattleMessage_Callback);
}

namespace {

constexpr u32 kFacilityTrainer = 10000, kFirstMessageKind = 100, kFacilityArchive = 26;
constexpr u32 kFacilityBank = 613, kFacilityBankLinked = 614, kSentenceBytes = 8;

u8 PrintText(BattleSystem *sys, const String *text, u32 textSpeed) {
  Window *window = BattleSystem_GetWindow(sys, 0);
  if (!window) return 0;
  Window_FillTilemap(window, 0xFF);
  return Text_AddPrinterWithParams(window, 1, text, 0, 0, textSpeed, BattleMessage_Callback);
}

}  // namespace

// Picks one of three text sources: the ordinary trainer messages outside BT_FACILITY battles, the
// easy chat sentences stored with the trainer for id 10000, or a facility message bank for other
// ids.
u8 BattleMessage_PrintTrainerMessage(BattleSystem *sys, u32 trainerId, u32 battler, u32 messageKind, u32 textSpeed) {
  if (!(BattleSystem_GetBattleType(sys) & BT_FACILITY)) {
    Trainer_LoadMessage(trainerId, messageKind, sys->msgBuffer, HEAP_BATTLE);
    return PrintText(sys, sys->msgBuffer, textSpeed);
  }
  if (trainerId == kFacilityTrainer) {
    if (battler >= BATTLERS_MAX) return 0;
    const u8 *sentences = BattleSystem_GetTrainer(sys, battler)->rest;
    // The sentences lie back to back, eight bytes each: kind 100 reads from byte 0 of rest, and
    // any other kind from byte 8.
    const u8 *sentence = sentences + (messageKind == kFirstMessageKind ? 0 : kSentenceBytes);
    String *text = EasyChatSentence_ToString((const EasyChatSentence *)sentence, HEAP_BATTLE);
    const u8 id = PrintText(sys, text, textSpeed);
    String_Free(text);
    return id;
  }
  // Counts from battler 0 and stops at the first one without trainer info or with a game code of
  // 0. The linked bank is chosen only when all the battlers pass.
  u32 linked = 0;
  while (linked < BATTLERS_MAX && sys->trainerInfo[linked] && TrainerInfo_GameCode(sys->trainerInfo[linked])) linked++;
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, kFacilityArchive,
                                             linked == BATTLERS_MAX ? kFacilityBankLinked : kFacilityBank, HEAP_BATTLE);
  // Each trainer owns three consecutive ids, of which this uses the second and third. Trainer 5
  // gives 16 for kind 100 and 17 for other kinds.
  String *text = MessageLoader_GetNewString(loader, trainerId * 3 + (messageKind == kFirstMessageKind ? 1 : 2));
  const u8 id = text ? PrintText(sys, text, textSpeed) : 0;
  if (text) String_Free(text);
  MessageLoader_Free(loader);
  return id;
}

// Handles the codes embedded in printed text. Codes 1 and 2 report whether a sound effect or
// fanfare is still in progress, while 3 to 5 start a sound and return FALSE at once, as unknown
// codes do.
BOOL BattleMessage_Callback(TextPrinterTemplate *, u16 code) {
  switch (code) {
    case 1: return Sound_IsAnyEffectPlaying();
    case 2: return Sound_IsBGMPausedByFanfare();
    case 3: Sound_PlayFanfare(kCode3Fanfare); break;
    case 4: Sound_PlayEffect(kCode4Effect); break;
    case 5: Sound_PlayFanfare(kCode5Fanfare); break;
    default: break;
  }
  return FALSE;
}

}  // namespace QZ_NS
