// The avenue plug-in's commands on its people and its services: persons
// put on, taken off and recreated on the map, actors hidden for scenes,
// raffles, the shops' work on the player's creatures, payment, experience
// and popularity, visits, the rank-100 shop, name entry and the map's scene
// animations.
#include "m2/field_name_entry.h"
#include "m2/dide_dovuvi.h"
#include "m2/ev_time.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/resort.h"
#include "m2/resort_field.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_avenue.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/trainer_card.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// Script commands here read their operands in order, look up the avenue's objects through the
// small helpers, change them, and report through script variables written by Store. The helpers
// start from the current field, so off the field they give null and the commands fall back to a
// default result or do nothing. Many commands act on the person the script is talking to, found by
// Talking. The people and the NPC belong to one of two maps, told apart by the password of the
// field's gimmick work. Shop services work on a party member and recalculate its stats after
// changing experience or effort values.
enum : u32 {
  MAP0 = 0,
  MAP1 = 1,
  KIND_RESIDENTS = 0,
  KIND_RECORDS = 1,
  // Lies outside the DATA_KINDS range, so it cannot be mistaken for a stored kind.
  KIND_TALKING = 255,
  DATA_KINDS = 4,
  // The resident test comes first in the command that uses this, so the value must not be below
  // DIDE_PERSONS.
  RECREATE_ALL = 8,
  ROLE_RECREATED = 3,
  RECORD_SLOTS = 4,
  MESSAGE_BASE_OFFSET = 80,
  // Party creature values.
  P_SPECIES = 5,
  P_EXP = 8,
  P_FRIENDSHIP = 9,
  // The first of six values in a row; a stat number from 0 to 5 is added to it.
  P_EFFORT_FIRST = 13,
  P_EGG = 76,
  P_FORM = 111,
  P_LEVEL = 158,
  EFFORTS = 6,
  FRIENDSHIP_MAX = 255,
  AVENUE_LEVEL_MAX = 100,
  LEVEL_ACTIVITY = 9,
  EGG_STEPS_PARAM = 21,
  // A result for the script, not a value of the creature.
  NOT_AN_EGG = 200,
  // Raffles.
  GOODS_RAFFLE_ROW = 6,
  RAFFLE_ROLL_FIRST = 5,
  RAFFLE_NO_PRIZE = RESORT_RAFFLE_PAIRS,
  // Payment.
  RECORD_AVENUE_SPENT = 22,
  RECORD_AVENUE_PAID = 21,
  PRICE_DIGITS = 6,
  // Person and data values.
  PARAM_MESSAGE_BASE = 0,
  PARAM_RAFFLED = 20,
  DATA_KEEP_CLEARED_FIRST = 0,
  DATA_KEEP_CLEARED_SECOND = 1,
  DATA_SHOP_PARAM = 2,
  DATA_KIND_PARAM = 31,
  DATA_TYPE_GUEST = 1,
  DATA_KIND_GUEST = 5,
  // Visits.
  WORK_VISIT_MODE = 10,
  VISIT_MEET_ROLL = 27,
  VISIT_STAY_ROLL = 26,
  VISIT_STAY_CHANCE = 85,
  TEXT_COLUMN_VISITING = 15,
  TEXT_COLUMN_GREETING = 16,
  // Rank 100.
  INFO_RANK = 2,
  RANK_UNLOCK = 100,
  UNLOCK_NONE = 0,
  UNLOCK_ALL_OPEN = 8,
  // The unlock number is added to this to find the value to set.
  INFO_UNLOCK_FIRST = 15,
  ENTRY_KINDS_ON_MAP = 2,
};

void Store(u16 *var, u32 value) {
  // Scripts see only the low 16 bits. A null variable is skipped, so callers need not test what
  // ScriptReadVar returned.
  if (var) *var = (u16)value;
}

ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(FieldScriptEnv_GetGameSystem(env)); }
// The field's heap, or the script's off the field.
HeapID FieldHeap(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetHeapID(field) : FieldScriptEnv_GetHeapID(env);
}
ResortSys *Sys(FieldScriptEnv *env) { return FieldOf(env) ? ResortSys_Get(FieldOf(env)) : nullptr; }
ResortPeople *People(FieldScriptEnv *env) { return FieldOf(env) ? ResortCmd_GetPeople(FieldOf(env)) : nullptr; }
ResortNPC *NPC(FieldScriptEnv *env) { return FieldOf(env) ? ResortCmd_GetNPC(FieldOf(env)) : nullptr; }
// Null when the field is not one of the two avenue maps, as there are no people to search.
ResortPerson *Talking(FieldScriptEnv *env) {
  ResortPeople *people = People(env);
  return people ? ResortSys_GetScriptPerson(env, people) : nullptr;
}
ResortData *TalkingData(FieldScriptEnv *env) {
  ResortPerson *person = Talking(env);
  return person ? ResortPerson_GetData(person) : nullptr;
}
ResortData *Resident(ResortSys *sys, u32 index) {
  ResortDatas *datas = ResortSys_GetDatas(sys);
  return datas ? ResortDatas_Get(datas, KIND_RESIDENTS, index) : nullptr;
}

PartyVsk *Member(FieldScriptEnv *env, u32 index) {
  VoskParty *party = GameData_GetParty(GD(env));
  // The index comes from the script, so it is checked against the party count before use.
  return party && index < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, index) : nullptr;
}
u32 Get(PartyVsk *c, u32 param) { return VoskParty_GetParam(c, param, nullptr); }
void Set(PartyVsk *c, u32 param, u32 value) { VoskParty_SetParam(c, param, &value); }

// The guest who came for the mission is the one visitor that is not plain.
BOOL IsPlain(ResortData *t) {
  // Both tests must hold for a visitor to be special: type 1 with kind 5 gives false, type 1 with
  // kind 4 gives true.
  return !(ResortData_GetType(t) == DATA_TYPE_GUEST && ResortData_GetParam(t, DATA_KIND_PARAM) == DATA_KIND_GUEST);
}

struct RaffleDraw {
  u32 entry;
  u32 prize;
};

// The raffle of goods g of the talking person's shop, drawn with the
// person's roll number + 5; entry 10 wins nothing.
RaffleDraw DrawRaffle(ResortSys *sys, ResortPerson *person, u32 goods, u32 rollNumber) {
  ResortShopData *shops = sys ? ResortSys_GetShopData(sys) : nullptr;
  ResortBinary *raffles = sys ? ResortSys_GetRaffles(sys) : nullptr;
  // The prize is 0 here as well as the entry being the no-prize one, because one caller reads only
  // the prize.
  if (!shops || !raffles || !person) return {RAFFLE_NO_PRIZE, 0};
  const u16 *shop = ResortShopData_GetPersonShop(shops, ResortPerson_GetDideDovuviPerson(person));
  // The goods entry names the row of the raffle table; column 0 of that row is the limit handed to
  // the roll.
  const u32 row = ResortShopData_GetGoodsParam(ResortShopData_GetGoods(shops, shop, goods), GOODS_RAFFLE_ROW);
  const u32 roll = ResortData_Roll(ResortPerson_GetData(person), rollNumber + RAFFLE_ROLL_FIRST,
                                   ResortBinary_Get(raffles, row, 0));
  const u32 entry = join_ave_raffle_shop(raffles, row, roll);
  if (entry >= RAFFLE_NO_PRIZE) return {RAFFLE_NO_PRIZE, 0};
  // Prizes sit in every second column from 3 on: entry 0 reads column 3, entry 4 reads column 11.
  // The test above keeps the no-prize entry from reading past the last pair.
  return {entry, ResortBinary_Get(raffles, row, 2 * entry + 3)};
}

}  // namespace

ResortPeople *ResortCmd_GetPeople(Field *field) {
  if (field == nullptr) return nullptr;
  // The password shows which map's work the field holds, so it must be tested before that map's
  // getter is called. A field with neither gives null.
  if (Field_CheckGimmickWorkPassword(field, MAP0)) return ResortField0_GetPeople(field);
  if (Field_CheckGimmickWorkPassword(field, MAP1)) return ResortField_GetPeople(field);
  return nullptr;
}

ResortNPC *ResortCmd_GetNPC(Field *field) {
  if (field == nullptr) return nullptr;
  if (Field_CheckGimmickWorkPassword(field, MAP1)) return ResortField_GetNPC(field);
  if (Field_CheckGimmickWorkPassword(field, MAP0)) return ResortField0_GetNPC(field);
  return nullptr;
}

// Returns the new effort value, or -1 when the change is refused, which callers must tell apart
// from a real 0. A value of 0 cannot be lowered, and one above 251 or a total of 510 cannot be
// raised.
s32 ResortCmd_ApplyEffortChange(u32 value, u32 others, s32 change) {
  if (value == 0 && change < 0) return -1;
  if (change > 0 && (value == 255 || value + others >= 510 || value > 251)) return -1;
  s32 next = (s32)value + change;
  // The single-stat cap comes first: 250 raised by 10 gives 260, then 252.
  if (next >= 252) next = 252;
  const s32 room = 510 - (s32)others;
  // The cap on the total comes next: value 100 with 405 in the others, raised by 10, gives 110,
  // but the room is 105, so 105 is returned.
  if (next > room) next = room;
  // Lowering past the bottom still counts as a change: 5 lowered by 10 gives 0, not -1.
  return next < 0 ? 0 : next;
}

// ---------------------------------------------------------------- people

u32 Scrcmd_Resort_RecreatePeople(VM *vm, FieldScriptEnv *env) {
  const u32 which = ScriptReadAny(vm, env);
  ResortSys *sys = Sys(env);
  ResortPeople *people = People(env);
  if (!sys || !people) return SCRCMD_CONTINUE;
  // A resident number recreates that one person, and only if they are now on the map. Any number
  // that is neither a resident nor RECREATE_ALL does nothing.
  if (which < DIDE_PERSONS) {
    ResortData *data = Resident(sys, which);
    DideDovuviPerson *resident = data ? ResortData_GetPerson(data) : nullptr;
    if (ResortPerson *person = resident ? ResortPeople_FindByDideDovuviPerson(people, resident) : nullptr)
      ResortPeople_Recreate(people, person);
  } else if (which == RECREATE_ALL) {
    // The count is read again on each pass, since the body calls into the same list.
    for (u32 i = 0; i < ResortPeople_GetCount(people); i++) {
      ResortPerson *person = ResortPeople_GetByIndex(people, i);
      if (person && ResortPerson_GetAttr(person, 0) == ROLE_RECREATED) ResortPeople_Recreate(people, person);
    }
  }
  return SCRCMD_CONTINUE;
}

// Takes a person off the map and clears or trims their data. The two are found separately, so data
// whose person is not on the map is still handled. Kinds below DATA_KINDS look up data first and
// then the person; KIND_TALKING goes the other way, from person to data.
u32 Scrcmd_Resort_RemovePerson(VM *vm, FieldScriptEnv *env) {
  const u32 keep = ScriptReadAny(vm, env);
  const u32 kind = ScriptReadAny(vm, env);
  const u32 index = ScriptReadAny(vm, env);
  ResortSys *sys = Sys(env);
  ResortPeople *people = People(env);
  if (!sys) return SCRCMD_CONTINUE;
  ResortData *data = nullptr;
  ResortPerson *person = nullptr;
  if (kind < DATA_KINDS) {
    ResortDatas *datas = ResortSys_GetDatas(sys);
    data = datas ? ResortDatas_GetByScript(datas, kind, index) : nullptr;
    person = people && data ? ResortPeople_FindByData(people, data) : nullptr;
  } else if (kind == KIND_TALKING) {
    person = people ? ResortSys_GetScriptPerson(env, people) : nullptr;
    data = person ? ResortPerson_GetData(person) : nullptr;
  }
  if (person) {
    Field *field = FieldOf(env);
    // The walker entry refers to this person, so it goes before the person is deleted. The field
    // cannot be null here, because a person is only found through it.
    if (Field_CheckGimmickWorkPassword(field, MAP1)) ResortField_RemoveWalker(field, person);
    ResortPeople_Delete(people, person);
  }
  if (data) {
    // With keep set, only two values are zeroed and the rest of the record stays; otherwise the
    // whole record is cleared.
    if (keep) {
      ResortData_SetParam(data, DATA_KEEP_CLEARED_FIRST, 0);
      ResortData_SetParam(data, DATA_KEEP_CLEARED_SECOND, 0);
    } else {
      ResortData_Clear(data);
    }
  }
  // Filling comes last, so the slots are worked out after the data has been cleared. It runs even
  // when nobody was found.
  if (ResortSlots *slots = ResortSys_GetSlots(sys)) ResortSlots_Fill(slots);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_AddShopExperience(VM *vm, FieldScriptEnv *env) {
  const u32 resident = ScriptReadAny(vm, env);
  const u32 amount = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  u16 *extra = ScriptReadVar(vm, env);
  ResortSys *sys = Sys(env);
  // Starts at 0 so that the second variable has a defined value when the resident number is out of
  // range and no call is made.
  u16 more = 0;
  DideDovuviPerson *person = sys && resident < DIDE_PERSONS ? DideDovuviOccupants_GetPerson(ResortSys_GetOccupants(sys), resident) : nullptr;
  Store(result, person ? ResortSys_AddShopExperience(person, sys, amount, &more) : 0);
  Store(extra, more);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_AddPopularity(VM *vm, FieldScriptEnv *env) {
  const u32 amount = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  u16 *extra = ScriptReadVar(vm, env);
  ResortSys *sys = Sys(env);
  u16 more = 0;
  // The call fills more, so this must stay ahead of storing the extra value.
  Store(result, sys ? ResortSys_AddPopularity(sys, GD(env), amount, &more) : 0);
  Store(extra, more);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_SetOccupantsLocked(VM *vm, FieldScriptEnv *env) {
  const u32 value = ScriptReadAny(vm, env);
  ResortSys *sys = Sys(env);
  if (DideDovuviOccupants *residents = sys ? ResortSys_GetOccupants(sys) : nullptr)
    DideDovuviOccupants_SetLocked(residents, value);
  return SCRCMD_CONTINUE;
}

// Modes 0, 1, 3 and 4 run the same hiding step: mode 0 hands it the person being talked to, while
// the others hand it none and differ in the last argument. Mode 2 is the way back, applying the
// people's visibility and showing the NPC. Other modes change nothing.
u32 Scrcmd_Resort_HideActors(VM *vm, FieldScriptEnv *env) {
  const u32 mode = ScriptReadAny(vm, env);
  ResortPeople *people = People(env);
  if (!people) return SCRCMD_CONTINUE;
  ResortNPC *npc = NPC(env);
  Field *field = FieldOf(env);
  switch (mode) {
    case 0: ResortSys_HideOverlappingActors(people, npc, field, ResortSys_GetScriptPerson(env, people), 0); break;
    case 1: ResortSys_HideOverlappingActors(people, npc, field, nullptr, 0); break;
    case 2:
      ResortPeople_ApplyVisibility(people);
      if (npc) ResortNPC_SetVisible(npc, TRUE);
      break;
    case 3: ResortSys_HideOverlappingActors(people, npc, field, nullptr, 1); break;
    case 4: ResortSys_HideOverlappingActors(people, npc, field, nullptr, 2); break;
    default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_AddRecordPerson(VM *vm, FieldScriptEnv *env) {
  const u32 slot = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // A slot out of range leaves the result variable as it was; the failures further down store 0.
  if (slot >= RECORD_SLOTS) return SCRCMD_CONTINUE;
  ResortSys *sys = Sys(env);
  ResortPeople *people = People(env);
  ResortDatas *datas = sys ? ResortSys_GetDatas(sys) : nullptr;
  ResortData *data = datas ? ResortDatas_Get(datas, KIND_RECORDS, slot) : nullptr;
  const ResortPersonPlace place{data, ResortLayout_GetZoneIndex(FieldScriptEnv_GetZoneID(env))};
  ResortPerson *added = people && data ? ResortPeople_AddAtEmptySlot(people, &place) : nullptr;
  // Adding 80 keeps a message base of 0 apart from the 0 that means nobody was added.
  Store(result, added ? ResortPerson_GetParam(added, PARAM_MESSAGE_BASE) + MESSAGE_BASE_OFFSET : 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_AddEntryOrRecord(VM *vm, FieldScriptEnv *env) {
  const u32 a = ScriptReadAny(vm, env);
  const u32 kind = ScriptReadAny(vm, env);
  ResortSys *sys = Sys(env);
  if (!sys) return SCRCMD_CONTINUE;
  ResortSys_AddEntryOrRecord(sys, GetGameDataPlayerInfo(GD(env)), a, kind, FieldHeap(env));
  // Only kinds 0 and 1 mark the people on the map as changed. The field is present here, because
  // sys was found through it.
  if (kind < ENTRY_KINDS_ON_MAP) ResortField_MarkPeopleChanged(FieldOf(env));
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- raffles and shop flags

u32 Scrcmd_Resort_RaffleShopItem(VM *vm, FieldScriptEnv *env) {
  const u32 roll = ScriptReadAny(vm, env);
  u16 *prize = ScriptReadVar(vm, env);
  u16 *entry = ScriptReadVar(vm, env);
  // Cleared first, so a script run with no one to talk to reads 0, which no draw can give.
  Store(entry, 0);
  ResortPerson *person = Talking(env);
  if (!person) return SCRCMD_CONTINUE;
  const RaffleDraw draw = DrawRaffle(Sys(env), person, 0, roll);
  // Entries are reported from 1: the first prize gives 1, and a draw without a prize gives
  // RAFFLE_NO_PRIZE + 1.
  Store(entry, draw.entry + 1);
  // Without a win the prize variable keeps its old value, so the script must look at the entry
  // first.
  if (draw.entry != RAFFLE_NO_PRIZE) Store(prize, draw.prize);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_SetShopFlag(VM *, FieldScriptEnv *env) {
  ResortPerson *person = Talking(env);
  // This command always sets flag 0; the paying command below takes the flag number from the
  // script.
  if (DideDovuviShop *shop = person ? ResortPerson_GetShop(person) : nullptr) DideDovuviShop_SetFlag(shop, 0, TRUE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_PayAndSetShopFlag(VM *vm, FieldScriptEnv *env) {
  const u32 price = ScriptReadAny(vm, env);
  const u32 flag = ScriptReadAny(vm, env);
  // The script gives the price in tens: 250 means a cost of 2500. The money, the record and the
  // text all use the multiplied figure.
  const u32 cost = price * 10;
  GameData *gd = GD(env);
  subCashFromTotal(getTrainerCardData_wrapper(GameData_GetSaveControl(gd)), cost);
  auto *records = (RecordBlock *)GameData_GetRecords(gd);
  // Two records change with each payment: one grows by the cost, the other by one.
  RecordAdd(records, RECORD_AVENUE_SPENT, cost);
  RecordAddOne(records, RECORD_AVENUE_PAID);
  // Word slot 1 gets the cost, so a message shown after this command can name the sum.
  if (QJL_WordSet *words = Work(env) ? ScriptWork_GetWordSet(Work(env)) : nullptr)
    WordSetNumber(words, 1, (s32)cost, PRICE_DIGITS, NUMBER_LEFT, TRUE);
  ResortPerson *person = Talking(env);
  if (DideDovuviShop *shop = person ? ResortPerson_GetShop(person) : nullptr) DideDovuviShop_SetFlag(shop, flag, TRUE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_MarkRaffled(VM *, FieldScriptEnv *env) {
  if (ResortPerson *person = Talking(env)) ResortPerson_SetParam(person, PARAM_RAFFLED, 1);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- the shops' services

u32 Scrcmd_Resort_SetFriendship(VM *vm, FieldScriptEnv *env) {
  const u32 index = ScriptReadAny(vm, env);
  const u32 value = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  PartyVsk *c = Member(env, index);
  // A creature already at 255 is refused, so the script can tell from the 0 that the service had
  // no effect.
  if (!c || Get(c, P_FRIENDSHIP) == FRIENDSHIP_MAX) {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // The value replaces the old friendship; it is not added to it.
  Set(c, P_FRIENDSHIP, value);
  Store(result, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_RaiseLevel(VM *vm, FieldScriptEnv *env) {
  const u32 index = ScriptReadAny(vm, env);
  const u32 levels = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  PartyVsk *c = Member(env, index);
  // A missing creature is treated as being at the top level, so the single test below refuses both
  // cases.
  const u32 level = c ? Get(c, P_LEVEL) : AVENUE_LEVEL_MAX;
  if (level >= AVENUE_LEVEL_MAX) {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // The target stops at 100: level 98 raised by 5 gives 100, and the result is still 1.
  const u32 next = level + levels > AVENUE_LEVEL_MAX ? (u32)AVENUE_LEVEL_MAX : level + levels;
  // The level is raised through experience: the amount for the target level is looked up by
  // species and form and stored. The stats must be recalculated afterwards, or they would still
  // belong to the old level.
  Set(c, P_EXP, QVL_UtilGetVskLvExp(Get(c, P_SPECIES), Get(c, P_FORM), next));
  DideDovuvi_RecordActivity(LEVEL_ACTIVITY);
  VoskParty_RecalcStats(c);
  Store(result, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_ChangeEffortValue(VM *vm, FieldScriptEnv *env) {
  const u32 index = ScriptReadAny(vm, env);
  // Read as a plain word from the script, unlike the operands around it, so it must be a literal
  // in the script.
  const u32 stat = VM_Read16(vm);
  const u32 amount = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  PartyVsk *c = Member(env, index);
  // Stats past 11 would name other values of the creature.
  if (!c || stat >= 2 * EFFORTS) {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // Numbers 0 to 5 raise a stat and 6 to 11 lower the same six: 8 means stat 2 with the amount
  // made negative.
  const u32 which = stat % EFFORTS;
  const s32 change = stat < EFFORTS ? (s32)amount : -(s32)amount;
  u32 others = 0;
  // The sum leaves out the stat being changed, because the cap on the total is worked out from the
  // other five.
  for (u32 i = 0; i < EFFORTS; i++)
    if (i != which) others += Get(c, P_EFFORT_FIRST + i);
  const s32 next = ResortCmd_ApplyEffortChange(Get(c, P_EFFORT_FIRST + which), others, change);
  // A refused change leaves the creature untouched and gives 0.
  if (next < 0) {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  Set(c, P_EFFORT_FIRST + which, (u32)next);
  VoskParty_RecalcStats(c);
  Store(result, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_ShortenEggSteps(VM *vm, FieldScriptEnv *env) {
  const u32 goods = ScriptReadAny(vm, env);
  const u32 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  PartyVsk *c = Member(env, index);
  if (!c) {
    Store(result, 0);
    return SCRCMD_CONTINUE;
  }
  // The goods number serves as the roll number too. The prize is used as a percentage; a draw
  // without a prize gives 0 and so shortens nothing.
  const u32 reduction = DrawRaffle(Sys(env), Talking(env), goods, goods).prize;
  PersonalData *personal = QVL_PersonalLoad(Get(c, P_SPECIES), Get(c, P_FORM), FieldHeap(env));
  const u32 steps = personal ? QVL_PersonalGetParam(personal, EGG_STEPS_PARAM) : 0;
  // Only one value is needed, and freeing here, ahead of the egg test, means neither way out
  // leaves the data allocated.
  if (personal) QVL_PersonalFree(personal);
  if (!Get(c, P_EGG)) {
    Store(result, NOT_AN_EGG);
    return SCRCMD_CONTINUE;
  }
  // For an egg, the friendship value holds the steps counter.
  const u32 counter = Get(c, P_FRIENDSHIP);
  // Whole numbers only, rounded down: a prize of 50 with 20 steps cuts 10, so a counter of 15
  // becomes 5, while one of 8 stops at 0.
  const u32 cut = reduction * steps / 100;
  const u32 next = counter > cut ? counter - cut : 0;
  Set(c, P_FRIENDSHIP, next);
  Store(result, next);
  return SCRCMD_CONTINUE;
}

// ---------------------------------------------------------------- visits

u32 Scrcmd_Resort_GetPersonVisit(VM *vm, FieldScriptEnv *env) {
  const u32 resident = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  u16 *a = ScriptReadVar(vm, env);
  u16 *b = ScriptReadVar(vm, env);
  u16 *c = ScriptReadVar(vm, env);
  ResortSys *sys = Sys(env);
  ResortData *t = TalkingData(env);
  // All three start at 0, so the script gets defined values when there is no occupant or no one to
  // talk to.
  u16 va = 0, vb = 0, vc = 0;
  DideDovuviPerson *occupant =
      sys && resident < DIDE_PERSONS ? DideDovuviOccupants_GetPerson(ResortSys_GetOccupants(sys), resident) : nullptr;
  Store(result, occupant && t ? ResortSys_GetPersonVisit(t, occupant, sys, &va, &vb, &vc) : 0);
  Store(a, va);
  Store(b, vb);
  Store(c, vc);
  return SCRCMD_CONTINUE;
}

// One command with several jobs, chosen by sub: 0 decides on a meeting, 1 scales a number, 2 rolls
// for staying, 3 picks a text, 4 chooses a visit group and 5 marks a resident as met. In jobs 0, 4
// and 5 value is a resident index. Jobs 4 and 5 and unknown numbers leave both variables alone.
u32 Scrcmd_Resort_Visit(VM *vm, FieldScriptEnv *env) {
  const u32 value = ScriptReadAny(vm, env);
  const u32 sub = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  u16 *partner = ScriptReadVar(vm, env);
  ResortSys *sys = Sys(env);
  ResortData *t = TalkingData(env);
  ResortWork *work = sys ? ResortSys_GetWork(sys) : nullptr;
  const u32 mode = work ? (u32)ResortWork_Get(work, WORK_VISIT_MODE) : 0;
  switch (sub) {
    case 0: {
      ResortData *r = sys ? Resident(sys, value) : nullptr;
      if (!r || !t) {
        Store(result, 1);
        break;
      }
      const u32 f = ResortData_RollPair(r, t, VISIT_MEET_ROLL, 100);
      u16 picked = 0;
      // The pick comes last in the chain, so it runs only when the other conditions hold, and
      // picked is used only if it succeeds.
      if (!checkForMidnight(GD(env)) && IsPlain(t) && ResortSys_IsFull(sys) &&
          ResortSys_PickPersonToMeet(sys, r, t, &picked)) {
        const u32 g = mode ? ResortSys_GetVisitScore(sys, r) : ResortSys_GetVisitPoints(sys, r);
        // Lower rolls are better: with g at 40, rolls 0 to 39 give 0, rolls 40 to 59 give 2, and
        // the rest give 1, the same answer as when no meeting is possible.
        Store(result, f < g ? 0 : f < g + g / 2 ? 2 : 1);
        Store(partner, picked);
      } else {
        Store(result, 1);
      }
      break;
    }
    // Multiplies first and then divides by 4, rounding down: in mode 0 a value of 10 gives 50 >> 2
    // = 12, and in mode 3 it gives 80 >> 2 = 20.
    case 1: Store(result, work ? (mode + 5) * value >> 2 : 0); break;
    // Rolls 0 to 84 give 1; higher ones, or no one to talk to, give 0.
    case 2: Store(result, t && ResortData_Roll(t, VISIT_STAY_ROLL, 100) < VISIT_STAY_CHANCE ? 1 : 0); break;
    case 3: {
      if (!t) {
        Store(result, 0);
        break;
      }
      const BOOL plain = IsPlain(t);
      // A nonzero value asks for the visiting text, zero for the greeting. Plain visitors get
      // fixed numbers, with 257 or 256 depending on their shop value; the special guest's text
      // comes from a column of the trainer type table.
      if (value != 0)
        Store(result, plain ? 253 : ResortSys_GetTrainerTypeText(ResortSys_GetTexts(sys), t, TEXT_COLUMN_VISITING));
      else if (plain)
        Store(result, ResortData_GetParam(t, DATA_SHOP_PARAM) ? 257 : 256);
      else
        Store(result, ResortSys_GetTrainerTypeText(ResortSys_GetTexts(sys), t, TEXT_COLUMN_GREETING));
      break;
    }
    case 4:
      if (ResortData *r = sys && t ? Resident(sys, value) : nullptr) ResortSys_ChooseVisitGroup(sys, r, t);
      break;
    case 5:
      if (ResortData *r = sys ? Resident(sys, value) : nullptr) ResortSys_MarkMet(sys, r, value);
      break;
    default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_CheckRank100Unlock(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // Set before the checks, so each early return below reports that nothing was unlocked.
  Store(result, 0);
  ResortSys *sys = Sys(env);
  DideDovuviInfo *info = sys ? ResortSys_GetInfo(sys) : nullptr;
  if (!info || DideDovuvi_GetParam(info, INFO_RANK, nullptr) < RANK_UNLOCK) return SCRCMD_CONTINUE;
  const u32 unlock = ResortSys_GetUnlockForRank(sys, GD(env), RANK_UNLOCK);
  // Neither of these two answers names a shop to open, so no value may be set for them.
  if (unlock == UNLOCK_NONE || unlock == UNLOCK_ALL_OPEN) return SCRCMD_CONTINUE;
  // Unlock number 3 sets value 18.
  DideDovuviInfo_SetParam(info, unlock + INFO_UNLOCK_FIRST, 1);
  Store(result, 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_NameEntry(VM *vm, FieldScriptEnv *env) {
  // Both operands are plain words in the script, not variables, and are passed on unchanged.
  const u32 a = VM_Read16(vm);
  const u32 b = VM_Read16(vm);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  if (GameEvent *event = DideDovuviNameEntry_Create(a, system, nullptr, b)) ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

// ---------------------------------------------------------------- scene animations

u32 Scrcmd_Resort_StartSceneAnim(VM *vm, FieldScriptEnv *env) {
  // The animation number is the link between the three commands here: a script starts it, polls
  // for its end and then ends it with the same number.
  const u32 anim = ScriptReadAny(vm, env);
  if (Field *field = FieldOf(env)) ResortField_StartSceneAnim(field, anim);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_IsSceneAnimDone(VM *vm, FieldScriptEnv *env) {
  const u32 anim = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  Field *field = FieldOf(env);
  // Without a field nothing plays: a script waiting on it goes on.
  Store(result, field ? ResortField_IsSceneAnimDone(field, anim) : 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Resort_EndSceneAnim(VM *vm, FieldScriptEnv *env) {
  const u32 anim = ScriptReadAny(vm, env);
  if (Field *field = FieldOf(env)) ResortField_EndSceneAnim(field, anim);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
