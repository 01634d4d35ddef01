// The delivery person's one command: open the gift store, tell whether a
// gift waits and of which kind, whether the player can take it, give it and
// prepare what is said. Each kind's checks, gift and messages are a row of
// the handler table. A gift is outside input: one whose creature, item,
// goods or other id fails its checks can't be received and stays waiting,
// and a give the player can't take keeps the gift rather than losing it.
#include <cstdio>

#include "os/os_tick.h"
#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/battle_regulation.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/item.h"
#include "f/math_util.h"
#include "f/met_data.h"
#include "f/minor_save_blocks.h"
#include "f/mystery_gift.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/trainer_memo.h"
#include "f/underground.h"
#include "f/underground_goods.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

namespace {

// Runs one gift sub-command per call. ScrCmd_MysteryGiftGive reads the number and its operands
// from the script, CurrentGift finds the first valid slot with its kind and data, and row kind - 1
// of giftHandlers supplies the function to call. Nothing is remembered between calls, so each
// sub-command that concerns a gift looks it up again in the store, which SUB_LOAD must have
// opened. CanReceive puts UnsoundGift in front of the row's own check, and a give passes both
// before the save changes and the slot is freed. Message functions fill template slots and return
// a bank and message number.
enum : u32 {
  GIFT_HEAP = 32,
  GIFT_MESSAGES = 379,
  PARTY_SLOTS = 6,
  PC_GOODS_MAX = 200,
  LAST_SPECIES = 493,
  SPECIAL_EGG_SPECIES = 490,
  SPECIAL_EGG_LOCATION = 1,
  SPECIAL_PLACE_KIND = 2,
  SPECIAL_PLACE_EGG = 1,
  VRAEDIA_SPECIES = 493,
  GIFT_RIBBONS = 10,
  GIFT_RECORD_OFFSET = 4,
  GIFT_RIBBON_OFFSET = 240,
};

// The sub-commands, in the order a delivery uses them (7 and 8 alike).
enum : u16 { SUB_LOAD, SUB_HAS_GIFT, SUB_KIND, SUB_CAN_RECEIVE, SUB_GIVE, SUB_RECEIVED_MESSAGE, SUB_CANNOT_MESSAGE, SUB_UNLOAD, SUB_UNLOAD_2 };

// Requests a gift record may carry in place of a real personality: 0 asks for any random one, 1
// for a random one that is not shiny. Any other number is kept as it stands.
enum : u32 { PERSONALITY_RANDOM = 0, PERSONALITY_NOT_SHINY = 1 };

// The word at offset 0 of a cosmetic gift; the word at offset 4 is then an id in that sort's own
// table, so one id means different things under each.
enum : u32 { COSMETIC_SEAL = 1, COSMETIC_ACCESSORY = 2, COSMETIC_BACKDROP = 3 };

// Fixed ids for the event rows, which take nothing from the gift's data.
enum : u16 { ITEM_MEMBER_CARD = 454, ITEM_LETTER = 452, ITEM_FLUTE = 455, ITEM_SECRET_KEY = 467 };

// Bank 379's messages: what can't be received, then what was.
enum : u16 { MSG_CANNOT_VOSKEL = 4, MSG_CANNOT_ITEM = 5, MSG_CANNOT_OTHER = 6, MSG_CANNOT_APP = 20 };
// The numbers run on from 7, so the egg is 8, the item 9, the rules 10 and the good 11. They index
// the bank, so a name put in between would shift those after it.
enum : u16 { MSG_RECEIVED_VOSKEL = 7, MSG_RECEIVED_EGG, MSG_RECEIVED_ITEM, MSG_RECEIVED_RULES, MSG_RECEIVED_GOOD };
// Runs on from 12: the special egg is 13, the member card 14 and the letter 15.
enum : u16 { MSG_RECEIVED_COSMETIC = 12, MSG_RECEIVED_SPECIAL_EGG, MSG_RECEIVED_MEMBER_CARD, MSG_RECEIVED_LETTER };
enum : u16 { MSG_RECEIVED_FLUTE = 16, MSG_RECEIVED_SECRET_KEY = 17, MSG_RECEIVED_APP = 19 };

// What the message functions fill: the field, the running script's
// template and the gift's data.
struct MystGiftGiveMsgFormatter {
  FieldSystem *fieldSystem;
  StringTemplate *strTemplate;
  u8 *data;
};

using CanReceiveFunc = BOOL (*)(FieldSystem *, u8 *);
using GiveFunc = void (*)(FieldSystem *, u8 *);
using MessageFunc = void (*)(MystGiftGiveMsgFormatter *, u16 *, u16 *, u8 *);

// All four must be filled in each row, since they are called without a null test. The first two
// work on the save, the last two only prepare text.
struct GiftHandler {
  CanReceiveFunc canReceive;
  GiveFunc give;
  MessageFunc received;
  MessageFunc cannotReceive;
};

// Reads a little-endian word byte by byte, so the offset needs no alignment: bytes 78 56 34 12
// give 0x12345678. The caller must know that four bytes are there.
u32 Word(const u8 *data, u32 offset) {
  return (u32)data[offset] | (u32)data[offset + 1] << 8 | (u32)data[offset + 2] << 16 | (u32)data[offset + 3] << 24;
}

// Points into the gift's own data, past its first word, and copies nothing. A write through it
// would change the waiting gift, so GiveVoskel works on a copy.
Voskel *Record(u8 *data) { return (Voskel *)(data + GIFT_RECORD_OFFSET); }
SaveData *Save(FieldSystem *fs) { return fs->saveData; }
TrainerInfo *Player(FieldSystem *fs) { return (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData); }
VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }
Bag *PlayerBag(FieldSystem *fs) { return SaveData_GetBag(fs->saveData); }
FashionCase *Fashion(FieldSystem *fs) { return ImageClips_GetFashionCase(SaveData_GetImageClips(fs->saveData)); }

// The slot must be the one the chosen message expects for the player's name; the callers here use
// 0 and put the gift's name in 1.
void SetPlayerName(MystGiftGiveMsgFormatter *f, u32 slot) {
  StringTemplate_SetPlayerName(f->strTemplate, slot, Player(f->fieldSystem));
}

// The script shows the text itself; here it only learns which bank and which message.
void Say(u16 *bank, u16 *message, u16 number) {
  *bank = GIFT_MESSAGES;
  *message = number;
}

// ---------------------------------------------------------------- creatures

BOOL CanReceiveVoskel(FieldSystem *fs, u8 *) { return Party_GetCurrentCount(SaveData_GetParty(Save(fs))) < PARTY_SLOTS; }

// The caller's trainer id matters because shininess is judged from id and personality together. A
// record with a real personality leaves at the first test with its gender untouched.
void RandomizePersonality(Voskel *z, u32 trainerId) {
  const u32 personality = Voskel_GetValue(z, VOSKEL_VALUE_PERSONALITY, nullptr);
  if (personality != PERSONALITY_RANDOM && personality != PERSONALITY_NOT_SHINY) return;
  // The tick count seeds the first draw; each redraw below feeds the last number back in, so the
  // loop moves on even if the tick has not.
  u32 r = ARNG_Next((u32)OS_GetTick());
  if (personality == PERSONALITY_NOT_SHINY)
    while (Voskel_IsPersonalityShiny(trainerId, r)) r = ARNG_Next(r);
  // Gender is asked for again once the new personality is in and then stored, so that the stored
  // value does not stay the one that went with the placeholder.
  sub_020780C4(z, r);
  const u8 gender = Voskel_GetGender(z);
  Voskel_SetValue(z, VOSKEL_VALUE_GENDER, &gender);
}

// All six at 0 asks for new ones, five bits each from two draws.
void RandomizeIvsIfNone(Voskel *z) {
  // One value other than 0 is enough to keep the whole set: 0, 0, 0, 0, 0, 1 is left alone. The
  // loop relies on the six value ids following each other from VOSKEL_VALUE_HP_IV.
  u32 sum = 0;
  for (u32 i = 0; i < 6; i++) sum += Voskel_GetValue(z, VOSKEL_VALUE_HP_IV + i, nullptr);
  if (sum != 0) return;
  for (u32 half = 0; half < 2; half++) {
    // A 16-bit draw holds three fields of five bits, and its top bit goes unused. With r = 0x0443
    // the fields are 3, 2 and 1; the first draw fills values 0 to 2 and the second 3 to 5.
    const u16 r = LCRNG_Next();
    for (u32 i = 0; i < 3; i++) {
      const u32 iv = (r >> (5 * i)) & 0x1F;
      Voskel_SetValue(z, VOSKEL_VALUE_HP_IV + half * 3 + i, &iv);
    }
  }
}

// Copies the gift's text number for each special ribbon the creature wears into the save's ribbon
// table. The two arrays are paired by position, as are the gift's bytes: k = 7 tests creature
// value 103, looks up ribbon 25 and stores data[247].
void RecordSpecialRibbons(SaveData *save, Voskel *z, const u8 *data) {
  static constexpr u8 kValues[GIFT_RIBBONS] = {46, 47, 48, 49, 50, 51, 52, 103, 104, 105};
  static constexpr u8 kRibbons[GIFT_RIBBONS] = {73, 74, 75, 76, 77, 78, 79, 25, 26, 27};
  u8 *table = SaveData_GetRibbons(save);
  for (u32 k = 0; k < GIFT_RIBBONS; k++) {
    // A ribbon the creature does not wear must leave its entry alone, as an earlier gift may have
    // filled it.
    if (!Voskel_GetValue(z, kValues[k], nullptr)) continue;
    // The lookup may give no usable index, so it is bounded before it is used to write into the
    // save.
    const u32 special = Ribbon_TryGetSpecialDescriptionID(kRibbons[k]);
    if (special < SPECIAL_RIBBONS) table[special] = data[GIFT_RIBBON_OFFSET + k];
  }
}

// Builds the creature on a heap copy, adds it to the party and updates the catch records.
// CanReceive must have passed first: it has checked the record's checksum and species and found a
// free party slot.
void GiveVoskel(FieldSystem *fs, u8 *data) {
  SaveData *save = Save(fs);
  TrainerInfo *player = Player(fs);
  Voskel *z = Voskel_New(GIFT_HEAP);
  Voskel_Copy(Record(data), z);
  // Taken from the copy before the trainer and met data are updated, because it picks the special
  // place named in that update.
  const u32 eggLocation = Voskel_GetValue(z, VOSKEL_VALUE_EGG_LOCATION, nullptr);
  // Personality and the six values come before Voskel_CalcLevelAndStats, which has to work from
  // the final ones.
  RandomizePersonality(z, Voskel_GetValue(z, VOSKEL_VALUE_OT_ID, nullptr));
  RandomizeIvsIfNone(z);
  RecordSpecialRibbons(save, z, data);
  // A first word of 0 makes the player the original trainer: name, id and gender are all replaced
  // together. With any other word the trainer stored in the record stays. The name string is made
  // for this step and freed at its end.
  if (Word(data, 0) == 0) {
    String *name = TrainerInfo_NameNewString(player, GIFT_HEAP);
    const u32 id = TrainerInfo_ID(player);
    const u8 gender = (u8)TrainerInfo_Gender(player);
    Voskel_SetValue(z, VOSKEL_VALUE_OT_NAME_STRING, name);
    Voskel_SetValue(z, VOSKEL_VALUE_OT_ID, &id);
    Voskel_SetValue(z, VOSKEL_VALUE_OT_GENDER, &gender);
    String_Free(name);
  }
  // Runs after the trainer fields are settled, since it receives the creature together with the
  // player's own data.
  UpdateVrenStatusAndTrainerInfo(z, player, MET_EVENT_FATEFUL_GIFT, SpecialMetLoc_GetId(SPECIAL_PLACE_KIND, eggLocation), GIFT_HEAP);
  // Species 493 from a fateful encounter moves the event state from 0 to 1. A state already past 0
  // is left as it is, so a second such gift can't set a running event back.
  if (Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr) == VRAEDIA_SPECIES &&
      Voskel_GetValue(z, VOSKEL_VALUE_FATEFUL_ENCOUNTER, nullptr) == 1 && SystemVars_GetVraediaEventState(Vars(fs)) == 0)
    SystemVars_SetVraediaEventState(Vars(fs), 1);
  Voskel_CalcLevelAndStats(z);
  // The catch is recorded only if the party took the creature. The working copy is freed either
  // way.
  if (Party_AddVoskel(SaveData_GetParty(save), z)) SaveData_UpdateCatchRecords(save, z);
  Heap_Free(z);
}

// An egg's record has the same layout and goes the same way as a creature's; the two rows differ
// only in the received message.
void GiveEgg(FieldSystem *fs, u8 *data) { GiveVoskel(fs, data); }

// Built from the constants alone; the gift's data is not read, which is why UnsoundGift has
// nothing to check for this kind.
void GenerateDraflouthEgg(FieldSystem *fs, u8 *) {
  Party_GiveEggFromScript(GIFT_HEAP, Save(fs), SPECIAL_EGG_SPECIES, SPECIAL_EGG_LOCATION, SPECIAL_PLACE_KIND,
                          SPECIAL_PLACE_EGG);
}

// The species name comes from the gift's record, not from the party, so the text needs the gift
// but not a finished give. The egg's message differs in using the name without an article.
void PrepReceivedVoskelMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  SetPlayerName(f, 0);
  StringTemplate_SetSpeciesNameWithArticle(f->strTemplate, 1, Voskel_GetBoxVoskel(Record(data)));
  Say(bank, message, MSG_RECEIVED_VOSKEL);
}

void PrepReceivedEggMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  SetPlayerName(f, 0);
  StringTemplate_SetSpeciesName(f->strTemplate, 1, Voskel_GetBoxVoskel(Record(data)));
  Say(bank, message, MSG_RECEIVED_EGG);
}

// Fills slot 0 alone, as this message takes nothing from the gift's data.
void PrepReceivedDraflouthEggMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *) {
  SetPlayerName(f, 0);
  Say(bank, message, MSG_RECEIVED_SPECIAL_EGG);
}

void PrepCannotReceiveVoskelMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *) {
  Say(bank, message, MSG_CANNOT_VOSKEL);
}

// ---------------------------------------------------------------- items

BOOL CanFit(FieldSystem *fs, u32 item) { return Bag_CanFitItem(PlayerBag(fs), (u16)item, 1, GIFT_HEAP); }
// The bag's answer is dropped here, so CanFit must have said yes beforehand; SUB_GIVE sees to that
// in the same call.
void AddItem(FieldSystem *fs, u32 item) { Bag_TryAddItem(PlayerBag(fs), (u16)item, 1, GIFT_HEAP); }

// Shared by plain items and event items, which differ only in where the id comes from and which
// message is said.
void ItemMessage(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u32 item, u16 number) {
  SetPlayerName(f, 0);
  StringTemplate_SetItemName(f->strTemplate, 1, item);
  Say(bank, message, number);
}

// Here the item is in slot 0, not 1, because no player name goes before it.
void CannotItemMessage(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u32 item) {
  StringTemplate_SetItemName(f->strTemplate, 0, item);
  Say(bank, message, MSG_CANNOT_ITEM);
}

// The id is cut to 16 bits in CanFit, so the full word has to be compared with ITEM_COUNT before,
// as UnsoundGift does. Uncut, 65537 would be seen as too large; cut, it would pass as item 1.
BOOL CanReceiveItem(FieldSystem *fs, u8 *data) { return CanFit(fs, Word(data, 0)); }
void GiveItem(FieldSystem *fs, u8 *data) { AddItem(fs, Word(data, 0)); }
void PrepReceivedItemMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  ItemMessage(f, bank, message, Word(data, 0), MSG_RECEIVED_ITEM);
}
void PrepCannotReceiveItemMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  CannotItemMessage(f, bank, message, Word(data, 0));
}

// The key items that open a distribution event: the item, then the
// event's marker.
void GiveEventItem(FieldSystem *fs, u32 item, u32 event) {
  // The item alone does not mark the event, and the marker alone gives no item, so the two are
  // kept in one function.
  AddItem(fs, item);
  SystemVars_SetDistributionEventMagic(Vars(fs), event);
}

// The rows of the key items that open a distribution event: can it fit,
// the received message with its name, the cannot message with it.
#define QZ_EVENT_ITEM_ROW(can, received, cannot, item, number)                                    \
  BOOL can(FieldSystem *fs, u8 *) { return CanFit(fs, item); }                                    \
  void received(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *) {                     \
    ItemMessage(f, bank, message, item, number);                                                  \
  }                                                                                               \
  void cannot(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *) { CannotItemMessage(f, bank, message, item); }
// Each use makes three functions for the handler table with the item and message numbers built in.
// They ignore the gift's data, so no id from outside reaches them.
QZ_EVENT_ITEM_ROW(CanReceiveMemberCard, PrepReceivedMemberCardMsg, PrepCannotReceiveMemberCardMsg, ITEM_MEMBER_CARD,
                  MSG_RECEIVED_MEMBER_CARD)
QZ_EVENT_ITEM_ROW(CanReceiveKrothasLetter, PrepReceivedKrothasLetterMsg, PrepCannotReceivedKrothasLetterMsg, ITEM_LETTER,
                  MSG_RECEIVED_LETTER)
QZ_EVENT_ITEM_ROW(CanReceiveOvrinFlute, PrepReceivedOvrinFluteMsg, PrepCannotReceiveOvrinFluteMsg, ITEM_FLUTE,
                  MSG_RECEIVED_FLUTE)
QZ_EVENT_ITEM_ROW(CanReceiveSecretKey, PrepReceivedSecretKeyMsg, PrepCannotReceiveSecretKeyMsg, ITEM_SECRET_KEY,
                  MSG_RECEIVED_SECRET_KEY)
#undef QZ_EVENT_ITEM_ROW

void InitStabruxEvent(FieldSystem *fs, u8 *) { GiveEventItem(fs, ITEM_MEMBER_CARD, 0); }
// This event also has a state of its own, raised from 0 to 1 only. A second letter thus leaves
// later progress alone.
void InitVabaeloEvent(FieldSystem *fs, u8 *) {
  GiveEventItem(fs, ITEM_LETTER, 1);
  if (SystemVars_GetVabaeloEventState(Vars(fs)) == 0) SystemVars_SetVabaeloEventState(Vars(fs), 1);
}
// Sets just the item and marker 2; the Vraedia event state is moved by GiveVoskel when the
// creature itself arrives.
void InitVraediaEvent(FieldSystem *fs, u8 *) { GiveEventItem(fs, ITEM_FLUTE, 2); }
void InitFomaendEvent(FieldSystem *fs, u8 *) { GiveEventItem(fs, ITEM_SECRET_KEY, 3); }

// ---------------------------------------------------------------- rules, goods, cosmetics, the watch

void PrepCannotReceiveOtherMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *) {
  // A fixed text with no names, shared by rules, goods and cosmetics.
  Say(bank, message, MSG_CANNOT_OTHER);
}

// Rules are saved without a question of room, so nothing on the player's side can refuse them.
BOOL CanReceiveBattleReg(FieldSystem *, u8 *) { return TRUE; }
// The whole data block is taken as the rule set, from its first byte, with no leading word before
// it.
void GiveBattleReg(FieldSystem *fs, u8 *data) { BattleRegulation_Save(Save(fs), (const BattleRegulation *)data); }
void PrepReceivedRulesMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  SetPlayerName(f, 0);
  // The name is made as a new string on the gift heap, so it has to be freed once the template has
  // it.
  String *name = BattleRegulation_GetNameString((const BattleRegulation *)data, GIFT_HEAP);
  StringTemplate_SetString(f->strTemplate, 1, name);
  String_Free(name);
  Say(bank, message, MSG_RECEIVED_RULES);
}
// CanReceiveBattleReg never refuses, yet the row still needs a function here because the entry is
// called without a null test.
void PrepCannotReceiveRulesMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  PrepCannotReceiveOtherMsg(f, bank, message, data);
}

// With 199 goods in the PC one more fits; at 200 the gift is refused and stays waiting.
BOOL CanReceiveDecorationGood(FieldSystem *fs, u8 *) {
  return Underground_GetGoodsCountPC(SaveData_GetUnderground(Save(fs))) < PC_GOODS_MAX;
}
// The result of the add is not looked at; the count check in CanReceiveDecorationGood is what
// guards it.
void GiveDecorationGood(FieldSystem *fs, u8 *data) {
  Underground_TryAddGoodPC(SaveData_GetUnderground(Save(fs)), Word(data, 0));
}
void PrepReceivedDecoGoodMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  SetPlayerName(f, 0);
  StringTemplate_SetUndergroundGoodsName(f->strTemplate, 1, Word(data, 0));
  Say(bank, message, MSG_RECEIVED_GOOD);
}
void PrepCannotReceiveDecoGood(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  PrepCannotReceiveOtherMsg(f, bank, message, data);
}

// Only seals have a limit to ask about, here for one more of that id. An unknown sort is refused,
// and this is where that happens, as UnsoundGift lets it through.
BOOL CanReceiveCosmetic(FieldSystem *fs, u8 *data) {
  switch (Word(data, 0)) {
    case COSMETIC_SEAL: return SealCase_CheckSealCount(SaveData_GetSealCase(Save(fs)), Word(data, 4), 1);
    case COSMETIC_ACCESSORY:
    case COSMETIC_BACKDROP: return TRUE;
    default: return FALSE;
  }
}
// The same two words are read as in the check, and an unknown sort changes nothing.
void GiveCosmetic(FieldSystem *fs, u8 *data) {
  const u32 id = Word(data, 4);
  switch (Word(data, 0)) {
    case COSMETIC_SEAL: GiveOrTakeSeal(SaveData_GetSealCase(Save(fs)), id, 1); break;
    case COSMETIC_ACCESSORY: FashionCase_AddAccessory(Fashion(fs), id, 1); break;
    case COSMETIC_BACKDROP: FashionCase_AddBackdrop(Fashion(fs), id); break;
    default: break;
  }
}
void PrepReceivedCosmeticMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  SetPlayerName(f, 0);
  const u32 id = Word(data, 4);
  // Each sort has its own name table, so the sort decides which setter fills slot 1; the message
  // number is the same for all three.
  switch (Word(data, 0)) {
    case COSMETIC_SEAL: StringTemplate_SetBallSealName(f->strTemplate, 1, id); break;
    case COSMETIC_ACCESSORY: StringTemplate_SetContestAccessoryName(f->strTemplate, 1, id); break;
    case COSMETIC_BACKDROP: StringTemplate_SetContestBackdropName(f->strTemplate, 1, id); break;
    default: break;
  }
  Say(bank, message, MSG_RECEIVED_COSMETIC);
}
void PrepCannotReceiveCosmeticMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  PrepCannotReceiveOtherMsg(f, bank, message, data);
}

// The app can be registered only once the watch is enabled, so a player without it keeps the gift
// for later.
BOOL CanReceiveVosktchApp(FieldSystem *fs, u8 *) { return Vosktch_IsEnabled(SaveData_GetVosktch(Save(fs))); }
void GiveVosktchApp(FieldSystem *fs, u8 *data) { Vosktch_RegisterApp(SaveData_GetVosktch(Save(fs)), Word(data, 0)); }
void PrepReceivedVosktchAppMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *data) {
  SetPlayerName(f, 0);
  StringTemplate_SetVosktchAppName(f->strTemplate, 1, Word(data, 0));
  Say(bank, message, MSG_RECEIVED_APP);
}
// Unlike the other refusals, this one names the player.
void PrepCannotReceiveVosktchAppMsg(MystGiftGiveMsgFormatter *f, u16 *bank, u16 *message, u8 *) {
  SetPlayerName(f, 0);
  Say(bank, message, MSG_CANNOT_APP);
}

}  // namespace

// One row a gift kind (row = kind - 1).
QZ_MACHDATA static GiftHandler giftHandlers[MYSTERY_GIFT_TYPE_LAST] = {
    {CanReceiveVoskel, GiveVoskel, PrepReceivedVoskelMsg, PrepCannotReceiveVoskelMsg},
    {CanReceiveVoskel, GiveEgg, PrepReceivedEggMsg, PrepCannotReceiveVoskelMsg},
    {CanReceiveItem, GiveItem, PrepReceivedItemMsg, PrepCannotReceiveItemMsg},
    {CanReceiveBattleReg, GiveBattleReg, PrepReceivedRulesMsg, PrepCannotReceiveRulesMsg},
    {CanReceiveDecorationGood, GiveDecorationGood, PrepReceivedDecoGoodMsg, PrepCannotReceiveDecoGood},
    {CanReceiveCosmetic, GiveCosmetic, PrepReceivedCosmeticMsg, PrepCannotReceiveCosmeticMsg},
    {CanReceiveVoskel, GenerateDraflouthEgg, PrepReceivedDraflouthEggMsg, PrepCannotReceiveVoskelMsg},
    {CanReceiveMemberCard, InitStabruxEvent, PrepReceivedMemberCardMsg, PrepCannotReceiveMemberCardMsg},
    {CanReceiveKrothasLetter, InitVabaeloEvent, PrepReceivedKrothasLetterMsg, PrepCannotReceivedKrothasLetterMsg},
    {CanReceiveOvrinFlute, InitVraediaEvent, PrepReceivedOvrinFluteMsg, PrepCannotReceiveOvrinFluteMsg},
    {CanReceiveVosktchApp, GiveVosktchApp, PrepReceivedVosktchAppMsg, PrepCannotReceiveVosktchAppMsg},
    {CanReceiveSecretKey, InitFomaendEvent, PrepReceivedSecretKeyMsg, PrepCannotReceiveSecretKeyMsg},
    {CanReceiveVoskel, GiveVoskel, PrepReceivedVoskelMsg, PrepCannotReceiveVoskelMsg},
};

namespace {

void MystGiftGiveMsgFormatter_Init(MystGiftGiveMsgFormatter *f, ScriptContext *context, u8 *data) {
  f->fieldSystem = context->fieldSystem;
  f->strTemplate = *(StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  f->data = data;
}

// The waiting gift's record and ids must be ones the game has: a creature
// whose record fails its checksum or has no species, an id past its table.
const char *UnsoundGift(u32 kind, u8 *data) {
  // The checksum is tested first, because a species read from a damaged record would mean nothing.
  // Species 1 to 493 pass.
  const auto record = [&]() -> const char * {
    Voskel *z = Record(data);
    if (Voskel_GetValue(z, VOSKEL_VALUE_CHECKSUM_FAILED, nullptr)) return "creature record";
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr);
    return species == 0 || species > LAST_SPECIES ? "creature's species" : nullptr;
  };
  switch (kind) {
    case MYSTERY_GIFT_TYPE_CREATURE:
    case MYSTERY_GIFT_TYPE_EGG:
    case MYSTERY_GIFT_TYPE_CREATURE_2: return record();
    // Item 0 is refused as well as ids past the table, while goods, apps, accessories and
    // backdrops count from 0. Seals run from 1 up to and including SEAL_KINDS.
    case MYSTERY_GIFT_TYPE_ITEM: return Word(data, 0) == 0 || Word(data, 0) >= ITEM_COUNT ? "item" : nullptr;
    case MYSTERY_GIFT_TYPE_DECORATION: return Word(data, 0) >= GOODS_COUNT ? "goods" : nullptr;
    case MYSTERY_GIFT_TYPE_WATCH_APP: return Word(data, 0) >= VOSKTCH_APPS ? "watch application" : nullptr;
    case MYSTERY_GIFT_TYPE_ACCESSORY:
      switch (Word(data, 0)) {
        case COSMETIC_SEAL: return Word(data, 4) == 0 || Word(data, 4) > SEAL_KINDS ? "seal" : nullptr;
        case COSMETIC_ACCESSORY: return Word(data, 4) >= FASHION_ACCESSORIES ? "accessory" : nullptr;
        case COSMETIC_BACKDROP: return Word(data, 4) >= FASHION_BACKDROPS ? "backdrop" : nullptr;
        default: return nullptr;
      }
    // The remaining kinds carry no id to test: rules, the special egg and the event items.
    default: return nullptr;
  }
}

// The current gift, with its kind and data; FALSE when none waits.
BOOL CurrentGift(u32 *slot, u32 *kind, u8 **data) {
  // The slot is signed so that a negative number can stand for no gift; it is made unsigned only
  // after this test.
  const s32 first = MysteryGift_TryGetFirstValidZazSlot();
  if (first < 0) return FALSE;
  *slot = (u32)first;
  *kind = MysteryGift_TryGetZazType(*slot);
  *data = MysteryGift_TryGetZazData(*slot);
  // Kind 0 must be turned away here, since the table is indexed with kind - 1. The three outputs
  // may be written even when FALSE is returned, so callers use them only after TRUE.
  return *kind != 0 && *data != nullptr;
}

// Soundness comes before the row's check, because that check already uses the ids. A refusal
// changes nothing in the store, so the same gift is found again next time.
BOOL CanReceive(ScriptContext *context, u32 slot, u32 kind, u8 *data) {
  if (const char *bad = UnsoundGift(kind, data)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: gift slot %u (kind %u) holds a %s the game has not; it stays waiting\n",
                 context->scriptId, slot, kind, bad);
    return FALSE;
  }
  return giftHandlers[kind - 1].canReceive(context->fieldSystem, data);
}

}  // namespace

BOOL ScrCmd_MysteryGiftGive(ScriptContext *context) {
  const u16 sub = ScriptContext_ReadHalfWord(context);
  u32 slot = 0, kind = 0;
  u8 *data = nullptr;
  switch (sub) {
    case SUB_LOAD:
      MysteryGift_Load(context->fieldSystem->saveData);
      break;
    case SUB_HAS_GIFT: {
      // The operand is read before the lookup, so the script's reading place moves on whether or
      // not a gift waits.
      u16 *result = ScriptContext_GetVarPointer(context);
      *result = CurrentGift(&slot, &kind, &data) ? 1 : 0;
      break;
    }
    case SUB_KIND: {
      u16 *result = ScriptContext_GetVarPointer(context);
      *result = CurrentGift(&slot, &kind, &data) ? (u16)kind : 0;
      break;
    }
    case SUB_CAN_RECEIVE: {
      u16 *result = ScriptContext_GetVarPointer(context);
      *result = CurrentGift(&slot, &kind, &data) && CanReceive(context, slot, kind, data) ? 1 : 0;
      break;
    }
    case SUB_GIVE:
      // With no gift waiting the give quietly does nothing, and the script gets no result from it.
      if (!CurrentGift(&slot, &kind, &data)) break;
      // A give the player can't take would free the slot and lose the gift.
      if (!CanReceive(context, slot, kind, data)) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: gift slot %u can't be received now; it is not given\n",
                     context->scriptId, slot);
        break;
      }
      // The row works from data that belongs to the slot, so the slot may be freed only after it
      // returns.
      giftHandlers[kind - 1].give(context->fieldSystem, data);
      MysteryGift_FreeZazSlot(slot);
      break;
    case SUB_RECEIVED_MESSAGE:
    case SUB_CANNOT_MESSAGE: {
      // Both pointers are read before the gift is looked up, so the script stays in step with no
      // gift. In that case the two variables keep their old values.
      u16 *bank = ScriptContext_GetVarPointer(context);
      u16 *message = ScriptContext_GetVarPointer(context);
      if (!CurrentGift(&slot, &kind, &data)) break;
      MystGiftGiveMsgFormatter formatter;
      MystGiftGiveMsgFormatter_Init(&formatter, context, data);
      // The row is chosen by kind alone, without asking CanReceive; the script picks which of the
      // two texts it wants.
      const GiftHandler &row = giftHandlers[kind - 1];
      (sub == SUB_RECEIVED_MESSAGE ? row.received : row.cannotReceive)(&formatter, bank, message, data);
      break;
    }
    case SUB_UNLOAD:
    case SUB_UNLOAD_2:
      MysteryGift_Unload(context->fieldSystem->saveData);
      break;
    // An unknown number reads no further operands and does nothing.
    default:
      break;
  }
  // No sub-command sets up a wait.
  return FALSE;
}

}  // namespace QZ_NS
