// Gifts from outside handed over in the field: mystery gift cards by kind
// (creature, item, pass power flag, one-shot gift), the companion world's
// items and result list, and the one-shot gift marks.
#include "m2/scrcmd_gift.h"

#include <cstring>

#include "base/machine_mem.h"
#include "base/qz_formats.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gift_save.h"
#include "m2/gift_vsk.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Delivers gifts that reached the save from outside. A mystery card is found by scanning the save
// block's slots, and its kind picks a row of sGiftHandlers, whose steps check for room, hand over
// the gift and prepare the messages. Scrcmd_VswPostman_MysteryGifts drives this by mode, looking
// the card up afresh on each call and marking it delivered only after the receive step answers 1.
// Some gifts also leave a one-shot mark, tied to the player's ID. The remaining commands work on
// the companion world's save block: its items, its result list and the names in it.
enum : u32 {
  P_SPECIES = 5,
  P_EGG = 76,
  PARTY_MAX = 6,
  CARD_DELIVERED = 2,
  GIFT_ITEM_LAST = 638,
  PASS_ITEM = 574,
  PASS_CARD_ID = 2046,
  ONE_SHOT_FIRST = 51,
  // 51 to 54 are both included, which makes four numbers, the same as the ONE_SHOT_GIFTS entries
  // of the gift table.
  ONE_SHOT_LAST = 54,
  ONE_SHOT_GIFTS = 4,
  // These two slots are marked by the gift command itself, for the pass item and for a special
  // transfer creature; one-shot cards take their slot from sOneShotVZGifts.
  ONE_SHOT_SLOT_PASS = 1,
  ONE_SHOT_SLOT_TRANSFER = 7,
  TRANSFER_KIND_GIFT = 8,
  // Message numbers of the delivery man's messages.
  MSG_ZUZ = 5, MSG_ZUZ_AFTER = 6, MSG_ITEM = 7, MSG_ITEM_AFTER = 8, MSG_FLAG = 9, MSG_FLAG_AFTER = 10,
  MSG_EGG = 11, MSG_ONE_SHOT = 12, MSG_ONE_SHOT_AFTER = 13,
  TYPE_NONE = 0, TYPE_ZUZ = 1, TYPE_EGG = 2, TYPE_ITEM = 3, TYPE_PASS = 4, TYPE_FLAG = 5, TYPE_ONE_SHOT = 6,
  NPC_ENTRY_SIZE = 36,
  SOMNAR_RESULT_EMPTY = 126,
  SOMNAR_NAME_CHARS = 13,
  SOMNAR_NAME_BUFFER = 14,
};

namespace {
// Maps the number on a one-shot card to the mark slot it sets.
struct OneShotGift {
  u8 number;
  u8 slot;
};
} // namespace

// ---- card fields

static u32 CardNumber(const u8 *card) {
  u32 v;
  // The card is a plain byte buffer, so the field is copied out instead of being read through a
  // cast pointer, which would need suitable alignment.
  std::memcpy(&v, card + GIFT_CARD_NUMBER_AT, sizeof v);
  return v;
}
static u16 CardId(const u8 *card) {
  u16 v;
  std::memcpy(&v, card + GIFT_CARD_ID_AT, sizeof v);
  return v;
}
static u32 CardKind(const u8 *card) { return card[GIFT_CARD_KIND_AT]; }

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static PlayerInfo *Player(FieldScriptEnv *env) { return GetGameDataPlayerInfo(GD(env)); }
static TrainerGameInfo *Card(FieldScriptEnv *env) { return getTrainerCardData_wrapper(GameData_GetSaveControl(GD(env))); }
static QJL_WordSet *Words(FieldScriptEnv *env) {
  // Null when the script has no work; callers test for that and then leave the words unset while
  // still returning their message number.
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetWordSet(work) : nullptr;
}
static void PlayerName(FieldScriptEnv *env, u32 slot) {
  if (QJL_WordSet *set = Words(env)) copyVarForText(set, slot, Player(env)->name);
}

// ---- one-shot marks

void setOneShotVZObtained(TrainerGameInfo *info, u32 slot, const PlayerInfo *player) {
  if (slot >= ONE_SHOT_SLOTS) return;
  // The mark is the player's ID XORed with the slot's check value, so it holds only for that
  // player. With ID 5 and check 12 the stored word is 9.
  setToTrainerCardZvrTable(info, slot, getIDAsUInt(player) ^ QZ_M2_ONE_SHOT_CHECKS[slot]);
}

BOOL isOneShotVZObtained(TrainerGameInfo *info, u32 slot, const PlayerInfo *player) {
  if (slot >= ONE_SHOT_SLOTS) return FALSE;
  // XORing the ID in again must give back the check value: 9 ^ 5 is 12 and matches, while a player
  // with ID 6 gets 15 and the gift counts as not obtained.
  return (getOneShotZvrKeyFromSave(info, slot) ^ getIDAsUInt(player)) == QZ_M2_ONE_SHOT_CHECKS[slot];
}

// ---- the cards

static BOOL Deliverable(MysteryGiftSave *block, u32 slot, u8 *card) {
  // A slot qualifies when it is used, not yet delivered, readable and of a valid kind. The kind is
  // tested last because it is read from the copied card, so the buffer may already have been
  // overwritten when this answers FALSE.
  if (!MysteryGiftSave_IsSlotUsed(block, slot) || MysteryGiftSave_IsCardDelivered(block, slot)) return FALSE;
  if (!MysteryGiftSave_GetCard(block, slot, card)) return FALSE;
  return MysteryGift_IsValidKind(CardKind(card));
}

u8 *VswPostman_GetMysteryCard(MysteryGiftSave *block, u32 slot, u8 *card) {
  // The slot is checked before the save block is asked about it. The pointer returned is the
  // caller's own buffer, not storage inside the block.
  return slot < MYSTERY_GIFT_MAIN_CARDS && Deliverable(block, slot, card) ? card : nullptr;
}

// Takes the lowest deliverable slot. On failure outSlot is not written, so callers set it
// beforehand and must go by the null return.
u8 *VswPostman_FindMysteryCard(MysteryGiftSave *block, u32 *outSlot, u8 *card) {
  for (u32 slot = 0; slot < MYSTERY_GIFT_MAIN_CARDS; slot++)
    if (Deliverable(block, slot, card)) {
      *outSlot = slot;
      return card;
    }
  return nullptr;
}

u32 VswPostman_GetMysteryCardKind(MysteryGiftSave *block) {
  u8 card[MYSTERY_GIFT_CARD_SIZE];
  u32 slot = 0;
  return VswPostman_FindMysteryCard(block, &slot, card) ? CardKind(card) : GIFT_KIND_NONE;
}

void VswPostman_SetCardDelivered(MysteryGiftSave *block, u32 slot) { MysteryGiftSave_SetCardDelivered(block, slot); }

// ---- gift kinds

BOOL doesPartyHaveSpace(VoskParty *party) { return VoskParty_GetVskCount(party) < PARTY_MAX; }

PartyVsk *ScrcmdVoskelFld_CreateGiftZuz(FieldScriptEnv *env, const u8 *card) {
  return CreateMysteryGiftVoskel(card, FieldScriptEnv_GetHeapID(env), GD(env));
}

u32 ScrcmdVoskelFld_GetGiftOneShotPower(const u8 *card) {
  const u32 number = CardNumber(card);
  // Both ends of the range count, and the kind must match too: an item card numbered 52 gives
  // ONE_SHOT_NONE.
  return CardKind(card) == GIFT_KIND_ONE_SHOT && number >= ONE_SHOT_FIRST && number <= ONE_SHOT_LAST ? number
                                                                                                    : ONE_SHOT_NONE;
}

BOOL ScrcmdVoskelFld_IsZezeruvPassGift(const u8 *card) {
  // All three must agree; the same item on a card with another ID is treated as an ordinary item.
  return CardKind(card) == GIFT_KIND_ITEM && CardId(card) == PASS_CARD_ID && CardNumber(card) == PASS_ITEM;
}

// Builds the creature from the card just to inspect it. The answer is kept in a local because the
// creature is freed before returning, and one that cannot be built counts as no transfer.
BOOL ScrcmdVoskelFld_IsZuthagovBeiseithGift(FieldScriptEnv *env, const u8 *card, u32 kind) {
  if (kind != GIFT_KIND_ZUZ) return FALSE;
  PartyVsk *c = ScrcmdVoskelFld_CreateGiftZuz(env, card);
  if (c == nullptr) return FALSE;
  const BOOL transfer = VoskParty_IsSpecialTransfer(c, TRANSFER_KIND_GIFT, Player(env));
  QJL_HeapFree(c);
  return transfer;
}

// The room check for kinds that need no party slot: it answers yes without looking at the card.
static u32 One(FieldScriptEnv *, const u8 *) { return 1; }

static u32 CanReceiveGiftZuz(FieldScriptEnv *env, const u8 *) {
  return doesPartyHaveSpace(GameData_GetParty(GD(env))) ? 1 : 0;
}

// The receive steps answer 1 once the gift is the player's; a creature that
// finds the party full (or cannot be built) leaves its card to come back for.
static u32 ReceiveGiftZuz(FieldScriptEnv *env, const u8 *card) {
  VoskParty *party = GameData_GetParty(GD(env));
  PartyVsk *c = ScrcmdVoskelFld_CreateGiftZuz(env, card);
  if (c == nullptr) return 0;
  u32 given = 0;
  // Room is tested again here, so receiving does not depend on the script having asked
  // CanReceiveGift first.
  if (VoskParty_GetVskCount(party) < PARTY_MAX) {
    VoskParty_AddVsk(party, c);
    // The creature is registered from c, so this has to come before c is freed below.
    addVskToZuv(GameData_GetVoskzuv(GD(env)), VoskParty_GetBoxVsk(c));
    given = 1;
  }
  // Freed whether or not it joined the party; the copy built from the card belongs to this
  // function.
  QJL_HeapFree(c);
  return given;
}

static u32 GetGiftReceiveTypeZuz(FieldScriptEnv *env, const u8 *card) {
  PartyVsk *c = ScrcmdVoskelFld_CreateGiftZuz(env, card);
  // A creature that cannot be built is reported as an ordinary one, not as TYPE_NONE.
  if (c == nullptr) return TYPE_ZUZ;
  const u32 type = VoskParty_GetParam(c, P_EGG, nullptr) == 1 ? TYPE_EGG : TYPE_ZUZ;
  QJL_HeapFree(c);
  return type;
}

static u32 PrepareGiftReceiveMessageZuz(FieldScriptEnv *env, const u8 *card) {
  // Word 0 is the player's name and word 1 the species. The name is set first, so it is in place
  // even when the creature cannot be built and MSG_ZUZ is returned early.
  PlayerName(env, 0);
  PartyVsk *c = ScrcmdVoskelFld_CreateGiftZuz(env, card);
  if (c == nullptr) return MSG_ZUZ;
  // Read before the free because it decides the message afterwards: an egg gets MSG_EGG, anything
  // else MSG_ZUZ.
  const BOOL egg = VoskParty_GetParam(c, P_EGG, nullptr) == 1;
  if (QJL_WordSet *set = Words(env)) WordSet_LoadSpeciesName(set, 1, VoskParty_GetParam(c, P_SPECIES, nullptr));
  QJL_HeapFree(c);
  return egg ? MSG_EGG : MSG_ZUZ;
}

static u32 PrepareGiftFollowUpMessageZuz(FieldScriptEnv *, const u8 *) { return MSG_ZUZ_AFTER; }

static u32 ReceiveGiftItem(FieldScriptEnv *env, const u8 *card) {
  const u16 item = (u16)CardNumber(card);
  // Only item numbers 1 to 638 reach the bag, one piece at a time.
  if (item >= 1 && item <= GIFT_ITEM_LAST) BagSave_AddItem(GameData_GetBag(GD(env)), item, 1);
  return 1;
}

static u32 GetGiftReceiveTypeItem(FieldScriptEnv *, const u8 *card) {
  // The pass is an item card in every other step; only the type reported to the script sets it
  // apart.
  return ScrcmdVoskelFld_IsZezeruvPassGift(card) ? TYPE_PASS : TYPE_ITEM;
}

static u32 PrepareGiftReceiveMessageItem(FieldScriptEnv *env, const u8 *card) {
  PlayerName(env, 0);
  if (QJL_WordSet *set = Words(env)) loadItemNameToStrbuf(set, 1, (u16)CardNumber(card));
  return MSG_ITEM;
}

static u32 PrepareGiftFollowUpMessageItem(FieldScriptEnv *env, const u8 *card) {
  // The item name goes into word 0 here, not word 1 as in the receive message, because this step
  // does not set the player's name.
  if (QJL_WordSet *set = Words(env)) loadItemNameToStrbuf(set, 0, (u16)CardNumber(card));
  return MSG_ITEM_AFTER;
}

static u32 ReceiveGiftFlag(FieldScriptEnv *env, const u8 *card) {
  RudaRoziSave_SetSpecialPowerFlag(getRudaRoziBlockAddress(GameData_GetSaveControl(GD(env))), CardNumber(card));
  return 1;
}

static u32 GetGiftReceiveTypeFlag(FieldScriptEnv *, const u8 *) { return TYPE_FLAG; }

static u32 PrepareGiftReceiveMessageFlag(FieldScriptEnv *env, const u8 *card) {
  PlayerName(env, 0);
  if (QJL_WordSet *set = Words(env)) loadPassPowerToStrbuf(set, 1, CardNumber(card));
  return MSG_FLAG;
}

static u32 PrepareGiftFollowUpMessageFlag(FieldScriptEnv *, const u8 *) { return MSG_FLAG_AFTER; }

// Declared without values; the asset line below names the table and its layout of two bytes per
// entry, in the order number, slot.
QZ_MACHDATA static OneShotGift sOneShotVZGifts[ONE_SHOT_GIFTS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_gift_sOneShotVZGifts", sOneShotVZGifts, "u8*2")

static u32 ReceiveGiftOneShot(FieldScriptEnv *env, const u8 *card) {
  // A number outside 51 to 54 becomes ONE_SHOT_NONE before the search. The first matching entry
  // decides the slot, and without a match no mark is set.
  const u32 number = ScrcmdVoskelFld_GetGiftOneShotPower(card);
  for (const OneShotGift &g : sOneShotVZGifts)
    if (g.number == number) {
      setOneShotVZObtained(Card(env), g.slot, Player(env));
      break;
    }
  return 1;
}

static u32 GetGiftReceiveTypeOneShot(FieldScriptEnv *, const u8 *) { return TYPE_ONE_SHOT; }

static u32 PrepareGiftReceiveMessageOneShot(FieldScriptEnv *env, const u8 *card) {
  PlayerName(env, 0);
  if (QJL_WordSet *set = Words(env)) WordSet_LoadFestivalMission(set, 1, ScrcmdVoskelFld_GetGiftOneShotPower(card), 0);
  return MSG_ONE_SHOT;
}

static u32 PrepareGiftFollowUpMessageOneShot(FieldScriptEnv *env, const u8 *card) {
  PlayerName(env, 0);
  if (QJL_WordSet *set = Words(env)) loadPassPowerToStrbuf(set, 1, ScrcmdVoskelFld_GetGiftOneShotPower(card));
  return MSG_ONE_SHOT_AFTER;
}

// The kinds' numbers come from the ROM image; their steps are the program's.
QZ_MACHDATA static GiftHandler sGiftHandlers[GIFT_KINDS] = {
    {0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {0, CanReceiveGiftZuz, ReceiveGiftZuz, GetGiftReceiveTypeZuz, PrepareGiftReceiveMessageZuz,
     PrepareGiftFollowUpMessageZuz},
    {0, One, ReceiveGiftItem, GetGiftReceiveTypeItem, PrepareGiftReceiveMessageItem, PrepareGiftFollowUpMessageItem},
    {0, One, ReceiveGiftFlag, GetGiftReceiveTypeFlag, PrepareGiftReceiveMessageFlag, PrepareGiftFollowUpMessageFlag},
    {0, One, ReceiveGiftOneShot, GetGiftReceiveTypeOneShot, PrepareGiftReceiveMessageOneShot,
     PrepareGiftFollowUpMessageOneShot},
};
QZ_ASSET(QZ_GAME_CODE, "scrcmd_gift_sGiftHandlers", sGiftHandlers, "u32,ptr*5")

static u32 Dispatch(u32 kind, FieldScriptEnv *env, const u8 *card, GiftStepFunc GiftHandler::*step, u32 none,
                    BOOL *called = nullptr) {
  if (called) *called = FALSE;
  if (kind >= GIFT_KINDS || card == nullptr) return none;
  // The kind is used directly as the row index, so the rows must stay in the order of the kind
  // numbers.
  GiftStepFunc f = sGiftHandlers[kind].*step;
  if (f == nullptr) return none;
  if (called) *called = TRUE;
  return f(env, card);
}

u32 ScrcmdVoskelFld_CanReceiveGift(u32 kind, FieldScriptEnv *env, const u8 *card) {
  return Dispatch(kind, env, card, &GiftHandler::canReceive, 0);
}
u32 ScrcmdVoskelFld_PrepareGiftReceiveMessage(u32 kind, FieldScriptEnv *env, const u8 *card) {
  // Without a step to run, the item message number is the fallback; the follow-up below does the
  // same with its own.
  return Dispatch(kind, env, card, &GiftHandler::prepareMessage, MSG_ITEM);
}
u32 ScrcmdVoskelFld_PrepareGiftFollowUpMessage(u32 kind, FieldScriptEnv *env, const u8 *card) {
  return Dispatch(kind, env, card, &GiftHandler::prepareFollowUp, MSG_ITEM_AFTER);
}
u32 ScrcmdVoskelFld_ReceiveGift(u32 kind, FieldScriptEnv *env, const u8 *card) {
  BOOL called = FALSE;
  const u32 given = Dispatch(kind, env, card, &GiftHandler::receive, 0, &called);
  // Reduces the answer to 0 or 1, and counts a gift as given only if a receive step ran.
  return called && given ? 1 : 0;
}
u32 ScrcmdVoskelFld_GetGiftReceiveType(u32 kind, FieldScriptEnv *env, const u8 *card) {
  return Dispatch(kind, env, card, &GiftHandler::receiveType, TYPE_NONE);
}

// ---- the delivery man

FieldActor *FindMysteryGiftDeliveryManActor(Field *field) {
  FldActSys *sys = field ? Field_GetActorSystem(field) : nullptr;
  if (sys == nullptr) return nullptr;
  FieldActor *actor = nullptr;
  u32 index = 0;
  // NextActor keeps its place in actor and index, so both have to live outside the loop and start
  // at null and 0.
  while (NextActor(sys, &actor, &index))
    if (FldAct_GetObjCode(actor) == GIFT_DELIVERY_MAN_OBJ_CODE) return actor;
  return nullptr;
}

s32 FindMysteryGiftDeliveryManNPCID(GameData *gd) {
  EventData *ed = GameData_GetEventData(gd);
  PersonEntity *npcs = ed ? GetZoneNPCs(ed) : nullptr;
  if (npcs == nullptr) return -1;
  // The people are walked as an array, so an entry of any other size would put every one after the
  // first at the wrong address.
  static_assert(sizeof(PersonEntity) == NPC_ENTRY_SIZE, "an entry of the zone's people");
  const u32 count = GetZoneNPCsCount(ed);
  for (u32 i = 0; i < count; i++)
    if (npcs[i].objCode == GIFT_DELIVERY_MAN_OBJ_CODE) return npcs[i].id;
  return -1;
}

BOOL IsMysteryGiftDeliveryManActorAvailable(Field *field) { return FindMysteryGiftDeliveryManActor(field) != nullptr; }

u32 GetActorIDOfMysteryGiftDeliveryMan(Field *field, GameData *gd) {
  // An actor present on the field takes precedence; the zone's own list of people is the fallback,
  // and its -1 for not found becomes 0.
  if (FieldActor *actor = FindMysteryGiftDeliveryManActor(field)) return GetActorUID(actor);
  const s32 id = FindMysteryGiftDeliveryManNPCID(gd);
  return id >= 0 ? (u32)id : 0;
}

// ---- the command

u32 Scrcmd_VswPostman_MysteryGifts(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  GameData *gd = GD(env);
  // The block is released with MysteryGiftSave_Free on both ways out below; a new early return has
  // to do the same.
  MysteryGiftSave *block = mysteryGiftBlock(GameData_GetSaveControl(gd), 0, FieldScriptEnv_GetHeapID(env));
  u8 buffer[MYSTERY_GIFT_CARD_SIZE];
  u32 slot = 0;
  const u8 *card = VswPostman_FindMysteryCard(block, &slot, buffer);
  const u32 kind = card ? CardKind(card) : GIFT_KIND_NONE;
  // The row's number, loaded from the image, must agree with its index. If it does not, the
  // command ends without writing the result.
  if (sGiftHandlers[kind].kind != kind) {
    MysteryGiftSave_Free(block);
    return SCRCMD_CONTINUE;
  }
  Field *field = GSYS_GetField(FieldScriptEnv_GetGameSystem(env));
  switch (mode) {
  // Asks only whether a deliverable card exists; with none, the modes that go through Dispatch
  // answer with their fallback values.
  case 0: *result = card ? 1 : 0; break;
  case 1: *result = (u16)ScrcmdVoskelFld_CanReceiveGift(kind, env, card); break;
  case 2: *result = (u16)ScrcmdVoskelFld_PrepareGiftReceiveMessage(kind, env, card); break;
  case 3: *result = (u16)ScrcmdVoskelFld_PrepareGiftFollowUpMessage(kind, env, card); break;
  case 4:
    // With no card Dispatch refuses the null pointer, so this is false and neither slot 0 is
    // marked nor the checks below run. A full party ends here too, leaving the card for another
    // visit.
    if (ScrcmdVoskelFld_ReceiveGift(kind, env, card)) {
      VswPostman_SetCardDelivered(block, slot);
      if (ScrcmdVoskelFld_IsZezeruvPassGift(card)) setOneShotVZObtained(Card(env), ONE_SHOT_SLOT_PASS, Player(env));
      // The creature is built once more for this test, since the receive step has already freed
      // its own copy.
      if (ScrcmdVoskelFld_IsZuthagovBeiseithGift(env, card, kind))
        setOneShotVZObtained(Card(env), ONE_SHOT_SLOT_TRANSFER, Player(env));
    }
    *result = 0;
    break;
  case 5: *result = (u16)GetActorIDOfMysteryGiftDeliveryMan(field, gd); break;
  case 6: *result = IsMysteryGiftDeliveryManActorAvailable(field) ? 1 : 0; break;
  case 7: *result = (u16)ScrcmdVoskelFld_GetGiftReceiveType(kind, env, card); break;
  default: break;
  }
  MysteryGiftSave_Free(block);
  return SCRCMD_CONTINUE;
}

// ---- the companion world

static SomnarWorldSave *Somnar(FieldScriptEnv *env) {
  return getSomnarWorldStuffAddress(GameData_GetSaveControl(GD(env)));
}

u32 Scrcmd_Musical_SomnarWorldItems(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *value = ScriptReadVar(vm, env);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  // Every mode but 0 needs the field. Without it the command returns with the variable unchanged.
  if (mode != 0 && !GSYS_CheckField(system)) return SCRCMD_CONTINUE;
  SomnarWorldSave *block = Somnar(env);
  GameData *gd = GD(env);
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  u32 filled = 0;
  // Counts the entries with a nonzero count; modes 0 and 1 rest on this number.
  for (u32 i = 0; i < SOMNAR_ITEMS; i++)
    if (SomnarWorldSave_GetItemCount(block, i) != 0) filled++;
  switch (mode) {
  case 0: *value = filled ? 1 : 0; break;
  // 1 as long as at least one filled entry is not counted as unreceivable: 5 filled with 3
  // unreceivable gives 1, 5 with 5 gives 0.
  case 1: *value = VswPostman_CountUnreceivable(gd, heap, block) < filled ? 1 : 0; break;
  case 2:
    ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), VswPostman_CreateListEvent(system));
    return SCRCMD_WAIT;
  case 3: VswPostman_ReceiveItems(gd, heap, block); break;
  case 4: *value = (u16)VswPostman_CountUnreceivable(gd, heap, block); break;
  case 5:
    // Here the variable is an input: it holds the index of the unreceivable item whose name goes
    // into word 0.
    if (QJL_WordSet *set = Words(env)) loadItemsNameToStrbuf(set, 0, VswPostman_GetUnreceivableItem(gd, heap, block, *value));
    break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

static u16 ResultId(SomnarWorldSave *block, u32 entry) {
  u16 id;
  std::memcpy(&id, SomnarWorldSave_GetResult(block, entry), sizeof id);
  return id;
}
static BOOL ResultFilled(SomnarWorldSave *block, u32 entry) {
  const u16 id = ResultId(block, entry);
  // An entry counts as empty both at 0 and at 126.
  return id != 0 && id != SOMNAR_RESULT_EMPTY;
}

u32 Scrcmd_PhraseInput_CheckWifiListFlags(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  // This argument and the next are read and dropped so that the following read finds the result
  // variable.
  ScriptReadAny(vm, env);
  ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  if (mode != 0) return SCRCMD_CONTINUE;
  SomnarWorldSave *block = Somnar(env);
  *result = SomnarWorldSave_GetIDShown(block) == 1 && SomnarWorldSave_GetMode(block) == 1 ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PhraseInput_WifiListOperation(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  const u16 index = ScriptReadAny(vm, env);
  ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  SomnarWorldSave *block = Somnar(env);
  switch (mode) {
  case 0: {
    // Starts from 1 and falls to 0 at the first unfilled entry, so 1 means that every result is
    // filled.
    u16 all = 1;
    for (u32 i = 0; i < SOMNAR_RESULTS; i++)
      if (!ResultFilled(block, i)) all = 0;
    *result = all;
    break;
  }
  case 1: *result = SomnarWorldSave_GetResultIndex(block) != SOMNAR_RESULT_NONE ? 1 : 0; break;
  case 2: *result = SomnarWorldSave_GetFlag(block) ? 1 : 0; break;
  case 3: SomnarWorldSave_SetFlag(block, FALSE); break;
  case 4:
    // Accepts a real entry or SOMNAR_RESULT_NONE, the value that mode 1 reports as 0; any other
    // index is ignored.
    if (index < SOMNAR_RESULTS || index == SOMNAR_RESULT_NONE) SomnarWorldSave_SetResultIndex(block, index);
    break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_PhraseInput_SetWifiFriendNameWord(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  const u16 entry = ScriptReadAny(vm, env);
  SomnarWorldSave *block = Somnar(env);
  QJL_WordSet *set = Words(env);
  // Nothing is allocated until the entry is known to be in range and filled and a word set exists,
  // so this return has nothing to free.
  if (entry >= SOMNAR_RESULTS || !ResultFilled(block, entry) || set == nullptr) return SCRCMD_CONTINUE;
  const u16 *units = (const u16 *)SomnarWorldSave_GetResult(block, entry);
  QJL_StrBuf *name = QJL_StrBufCreate(SOMNAR_NAME_BUFFER, FieldScriptEnv_GetHeapID(env));
  u16 chars[SOMNAR_NAME_BUFFER];
  // The entry's first unit is its ID, so the name starts one unit in. Its 13 units are copied as
  // they are and the terminator is put at index 13, which fills the 14-unit buffer exactly.
  std::memcpy(chars, units + 1, SOMNAR_NAME_CHARS * sizeof(u16));
  chars[SOMNAR_NAME_CHARS] = QJL_StrBufGetTerminator();
  QJL_StrBufLoadFixedString(name, chars, SOMNAR_NAME_BUFFER);
  QJL_WordSetSetStrbuf(set, slot, name, 0, 0);
  QJL_StrBufFree(name);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
