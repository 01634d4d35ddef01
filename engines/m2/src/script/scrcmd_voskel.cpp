// Script commands on the party, the boxes and the player's money: reading a
// member's values, giving creatures and eggs, teaching and deleting moves,
// friendship and forms.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/pilot.h"

#include "m2/box_save.h"
#include "m2/edition.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/scrcmd_state.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/voskzuv.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// These commands turn script operands into reads and changes of party members, boxes and money,
// and put answers into script variables. A slot operand goes through CheckGetPartyVoskel, which
// gives null past the party, and the commands then answer or return without touching a member.
// Values are read and written by parameter number through Get and Set. Gifts, apart from the egg
// and the OrlVosk, are described by a BoxVskRequest, built by GameData_MakeBoxVsk, added to the
// party or boxes, handed to addVskToZuv and then freed. Operands are read in script order before a
// command returns early, so the script position stays right.
enum : u32 {
  P_BAD_EGG = 3, P_SPECIES = 5, P_ITEM = 6, P_OWNER_ID = 7, P_FRIENDSHIP = 9, P_EV_FIRST = 13, P_EV_LAST = 18,
  P_MOVE1 = 54, P_PP1 = 58, P_PP_UPS1 = 62, P_MAX_PP1 = 66, P_EGG = 76, P_FORM = 111, P_NICKNAME = 116,
  P_ORIGIN = 119, P_OWNER_NAME = 142, P_MET_YEAR = 146, P_MET_MONTH = 147, P_MET_DAY = 148, P_MET_PLACE = 149,
  P_BALL = 152, P_OWNER_SEX = 154, P_HP = 160, P_MAX_HP = 161, P_TYPE1 = 174, P_TYPE2 = 175,
};

enum : u32 {
  MOVE_SLOTS = 4,
  FRIENDSHIP_MAX = 255,
  STATS_LIST_ENTRIES = 20,
  IV_SET_ENTRIES = 6,
  WF_LOCATIONS = 7,
  BOX_CAPACITY = 720,
  SPECIES_LAST = 649,
  MOVE_NONE_FOUND = 6,
  BALL_DEFAULT = 4,
  ITEM_PARAM_CLASS = 15,
  ITEM_CLASS_BALL = 4,
  EGG_CYCLES_PARAM = 21,
  EGG_MET_KIND = 5,
  EGG_MET_PLACE = 60003,
  STORY_MET_KIND = 7,
  ABILITY_MODE_HIDDEN = 3,
  TRAIT_MODE_RANDOM = 2,
  NAME_BUFFER = 16,
};

// One parameter that VoskPartySetIV may change, with the highest value it accepts, that value
// included.
struct IvSetEntry {
  u16 parameter;
  u16 maximum;
};

// The parameters a script may read through VoskPartyGetParam; one that is missing here answers 0.
QZ_MACHDATA static u8 stats_list[STATS_LIST_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_voskel_stats_list", stats_list, "u8")
QZ_MACHDATA static IvSetEntry iv_set[IV_SET_ENTRIES];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_voskel_iv_set", iv_set, "u16*2")
QZ_MACHDATA static u16 wf_location[WF_LOCATIONS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_voskel_wf_location", wf_location, "u16")

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static VoskParty *Party(FieldScriptEnv *env) { return GameData_GetParty(GD(env)); }
static TrainerGameInfo *Card(FieldScriptEnv *env) {
  return getTrainerCardData_wrapper(GameData_GetSaveControl(GD(env)));
}
// Meant for parameters that fit in a number. Names need a buffer, so they go to VoskParty_GetParam
// directly.
static u32 Get(PartyVsk *c, u32 parameter) { return VoskParty_GetParam(c, parameter, nullptr); }
// Passes the address of a number. Text parameters are set through VoskParty_SetParam with the
// text's own pointer instead.
static void Set(PartyVsk *c, u32 parameter, u32 value) { VoskParty_SetParam(c, parameter, &value); }
static BOOL IsEgg(PartyVsk *c) { return Get(c, P_EGG) != 0; }

// ---- support

PartyVsk *CheckGetPartyVoskel(FieldScriptEnv *env, u32 slot) {
  VoskParty *party = Party(env);
  // Slots count from 0: with three members, 0 to 2 are good and 3 gives null. Callers must test
  // for that before using the member.
  return slot < VoskParty_GetVskCount(party) ? VoskParty_GetVsk(party, slot) : nullptr;
}

// A 0 can mean a missing member as well as a stored 0; callers that must tell them apart use
// CheckGetPartyVoskel.
u32 GetScrVoskStat(FieldScriptEnv *env, u32 slot, u32 parameter) {
  PartyVsk *c = CheckGetPartyVoskel(env, slot);
  return c ? Get(c, parameter) : 0;
}

// The answers' variables (three at most) come first, then the member's
// slot: each variable gets the member's value of its parameter, 0 past the
// party.
static u32 AnswerStats(VM *vm, FieldScriptEnv *env, const u32 *parameters, u32 count) {
  enum : u32 { MOST_ANSWERS = 3 };
  u16 *vars[MOST_ANSWERS];
  // Keeps the loops below inside vars, whatever count is passed.
  if (count > MOST_ANSWERS) count = MOST_ANSWERS;
  for (u32 i = 0; i < count; i++) vars[i] = ScriptReadVar(vm, env);
  // The slot is resolved before an answer is written, so a variable that supplies the slot can
  // also receive an answer.
  const u16 slot = ScriptReadAny(vm, env);
  for (u32 i = 0; i < count; i++) *vars[i] = (u16)GetScrVoskStat(env, slot, parameters[i]);
  return SCRCMD_CONTINUE;
}

// The answer's variable first, then the member's slot; `of` answers for the
// member, or for none past the party.
static u32 AnswerOfMember(VM *vm, FieldScriptEnv *env, u16 (*of)(PartyVsk *)) {
  // The variable's operand stands first in the script, so it is read in its own statement before
  // the slot.
  u16 *var = ScriptReadVar(vm, env);
  *var = of(CheckGetPartyVoskel(env, ScriptReadAny(vm, env)));
  return SCRCMD_CONTINUE;
}

// An egg counts as knowing nothing, whatever its move slots hold. Empty slots hold 0, so move 0
// would match a member with a free slot.
BOOL CheckVoskMoveLearned_NonEgg(PartyVsk *c, u32 move) {
  if (IsEgg(c)) return FALSE;
  for (u32 i = 0; i < MOVE_SLOTS; i++)
    if (Get(c, P_MOVE1 + i) == move) return TRUE;
  return FALSE;
}

// Modes 0 and 1 pass through; from 2 up the result is 2, so a mode of 7 is treated as random.
static u32 TraitMode(u32 mode) { return mode > TRAIT_MODE_RANDOM ? TRAIT_MODE_RANDOM : mode; }

// Returns a heap object that the caller must free with QJL_HeapFree; both adding functions below
// do so. The order counts: the pid is made first because creation needs it, and the stats are
// worked out last, after the form is in place.
PartyVsk *GameData_MakeBoxVsk(GameData *gd, const BoxVskRequest *request) {
  PlayerInfo *player = GetGameDataPlayerInfo(gd);
  const u32 trainerId = getIDAsUInt(player);
  const u32 pid = QVL_GenPID(trainerId, request->species, request->form, TraitMode(request->genderMode),
                             TraitMode(request->abilityMode), TraitMode(request->rareMode));
  PartyVsk *c = VoskParty_NewVsk(request->species, request->level, trainerId, VSK_IVS_RANDOM, pid, request->heap);
  VoskParty_ChangeForme(c, request->form);
  Set(c, P_ITEM, request->heldItem);
  if (request->hiddenAbility) VoskParty_SetHiddenAbil(VoskParty_GetBoxVsk(c), request->species, request->form);
  // An item that is not of the ball class leaves the ball as creation set it.
  if (GetItemParam(request->ball, ITEM_PARAM_CLASS, request->heap) == ITEM_CLASS_BALL)
    Set(c, P_BALL, QVL_ItemGetVrensBallID(request->ball));
  // The meeting place comes from the zone the player is in at this moment.
  VoskParty_SetupMetData(c, 0, player, ZoneData_GetPlaceNameID(GameData_GetPlayerState(gd)->zoneId), request->heap);
  VoskParty_RecalcStats(c);
  return c;
}

BOOL addVskToParty(GameData *gd, const BoxVskRequest *request) {
  VoskParty *party = GameData_GetParty(gd);
  // Tested before the member is built, so a full party returns FALSE with nothing allocated.
  if ((s32)VoskParty_GetVskCount(party) >= VoskParty_GetCapacity(party)) return FALSE;
  PartyVsk *c = GameData_MakeBoxVsk(gd, request);
  VoskParty_AddVsk(party, c);
  // This must come before the free below, since it still reads from c.
  addVskToZuv(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  return TRUE;
}

// The boxes' counterpart of addVskToParty: the limit is 720 over all boxes, and the box part of
// the member is what gets stored.
BOOL GameData_AddBoxVsk(GameData *gd, const BoxVskRequest *request) {
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
  if (howManyTotalVosksAreInBoxes(boxes) >= BOX_CAPACITY) return FALSE;
  PartyVsk *c = GameData_MakeBoxVsk(gd, request);
  BoxSaveAccessor_InsertVsk(boxes, VoskParty_GetBoxVsk(c));
  addVskToZuv(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  return TRUE;
}

// ---- money

u32 Scrcmd_Voskel_MoneyAdd(VM *vm, FieldScriptEnv *env) {
  // The amount is a 16-bit value, so one command can add at most 65535.
  addCashToTotal(Card(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_MoneySub(VM *vm, FieldScriptEnv *env) {
  subCashFromTotal(Card(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_MoneyCheck(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  // The test below is at least, not more than: having exactly the amount answers 1.
  const u16 amount = ScriptReadAny(vm, env);
  *var = getCash(Card(env)) >= amount ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// ---- reading members

static u16 HappinessOf(PartyVsk *c) { return c && !IsEgg(c) ? (u16)Get(c, P_FRIENDSHIP) : 0; }
// Eggs and slots past the party both answer 0.
u32 Scrcmd_Voskel_VoskPartyGetHappiness(VM *vm, FieldScriptEnv *env) { return AnswerOfMember(vm, env, HappinessOf); }

u32 Scrcmd_Voskel_VoskPartyAdjustHappiness(VM *vm, FieldScriptEnv *env) {
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u32 amount = ScriptReadAny(vm, env);
  const u16 mode = VM_Read16(vm);
  // Placed after the three reads, so a missing member or an egg still uses up the whole command.
  if (c == nullptr || IsEgg(c)) return SCRCMD_CONTINUE;
  const u32 now = Get(c, P_FRIENDSHIP);
  u32 next = now;
  // Mode 0 sets, 1 adds and 2 takes away, kept within 0 to 255: 250 + 10 gives 255, and 5 - 10
  // gives 0. The subtraction is tested first because u32 would wrap. Other modes write the present
  // value back.
  if (mode == 0) next = amount > FRIENDSHIP_MAX ? FRIENDSHIP_MAX : amount;
  else if (mode == 1) next = now + amount > FRIENDSHIP_MAX ? FRIENDSHIP_MAX : now + amount;
  else if (mode == 2) next = amount > now ? 0 : now - amount;
  Set(c, P_FRIENDSHIP, next);
  return SCRCMD_CONTINUE;
}

// An egg answers SPECIES_EGG, which keeps the species inside it from the script.
static u16 SpeciesOf(PartyVsk *c) { return c == nullptr ? 0 : IsEgg(c) ? (u16)SPECIES_EGG : (u16)Get(c, P_SPECIES); }
u32 Scrcmd_Voskel_VoskPartyGetSpecies(VM *vm, FieldScriptEnv *env) { return AnswerOfMember(vm, env, SpeciesOf); }

u32 Scrcmd_Voskel_VoskPartyGetForme(VM *vm, FieldScriptEnv *env) {
  const u32 form = P_FORM;
  return AnswerStats(vm, env, &form, 1);
}

// An egg counts as being at full HP without a look at its values; a missing member answers 0.
static u16 FullHPOf(PartyVsk *c) { return c && (IsEgg(c) || Get(c, P_HP) == Get(c, P_MAX_HP)) ? 1 : 0; }
u32 Scrcmd_Voskel_VoskPartyIsFullHP(VM *vm, FieldScriptEnv *env) { return AnswerOfMember(vm, env, FullHPOf); }

u32 Scrcmd_Voskel_VoskPartyIsEgg(VM *vm, FieldScriptEnv *env) {
  const u32 egg = P_EGG;
  return AnswerStats(vm, env, &egg, 1);
}

u32 Scrcmd_Voskel_VoskPartyGetCount(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  // The mode picks the count: 0 is the whole party, 1 leaves out eggs, 2 is those able to fight, 3
  // and 4 are two egg counts, and 5 is the free places. Other modes answer 0.
  const u16 mode = ScriptReadAny(vm, env);
  VoskParty *party = Party(env);
  const u32 count = VoskParty_GetVskCount(party);
  u32 value = 0;
  switch (mode) {
  case 0: value = count; break;
  case 1: value = howManyPartyVosksAreNotEggs(party); break;
  case 2: value = howManyVosksAreAbleToFight(party); break;
  case 3: value = countAllEggsInParty(party); break;
  case 4: value = countSanityEggsInParty(party); break;
  case 5: {
    // Worked out as a signed number, so a count above the capacity would give 0 instead of a huge
    // value.
    const s32 free = VoskParty_GetCapacity(party) - (s32)count;
    value = free > 0 ? (u32)free : 0;
    break;
  }
  default: break;
  }
  *var = (u16)value;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyRecoverAll(VM *, FieldScriptEnv *env) {
  VoskParty_RecoverAll(Party(env));
  return SCRCMD_CONTINUE;
}

static u16 MoveCountOf(PartyVsk *c) {
  u16 count = 0;
  // Testing c in the loop condition makes a missing member count 0 moves. Eggs are counted like
  // others here.
  for (u32 i = 0; c && i < MOVE_SLOTS; i++)
    if (Get(c, P_MOVE1 + i) != 0) count++;
  return count;
}
u32 Scrcmd_Voskel_VoskPartyGetMoveCount(VM *vm, FieldScriptEnv *env) { return AnswerOfMember(vm, env, MoveCountOf); }

u32 Scrcmd_Voskel_VoskPartyGetMove(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  // Index 0 to 3 selects parameters 54 to 57, the four move slots.
  const u16 index = ScriptReadAny(vm, env);
  *var = (u16)GetScrVoskStat(env, slot, P_MOVE1 + index);
  return SCRCMD_CONTINUE;
}

// Deleting move `index` moves the later ones up until an empty one.
static void DeleteMove(PartyVsk *c, u32 index) {
  // The move, its PP ups and its PP travel together. With moves 10, 20, 30 and an empty slot,
  // deleting index 0 leaves 20, 30, 30, stops at the empty slot, and the lines after the loop
  // clear the third.
  u32 at = index;
  for (; at + 1 < MOVE_SLOTS; at++) {
    const u32 next = Get(c, P_MOVE1 + at + 1);
    if (next == 0) break;
    Set(c, P_MOVE1 + at, next);
    Set(c, P_PP_UPS1 + at, Get(c, P_PP_UPS1 + at + 1));
    Set(c, P_PP1 + at, Get(c, P_PP1 + at + 1));
  }
  // at is now the last slot that was filled, or index itself if nothing followed it. Deleting
  // index 3 skips the loop and just clears that slot.
  Set(c, P_MOVE1 + at, 0);
  Set(c, P_PP_UPS1 + at, 0);
  Set(c, P_PP1 + at, 0);
}

// The index chooses the action: 0 to 3 puts the move in that slot, or deletes the slot's move if
// the move is 0, and above 4 goes to VoskParty_SetLastMove.
u32 Scrcmd_Voskel_VoskPartyLearnMove(VM *vm, FieldScriptEnv *env) {
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 index = ScriptReadAny(vm, env);
  const u16 move = ScriptReadAny(vm, env);
  // Index 4 names no move slot: nothing is learned.
  if (c == nullptr || index == MOVE_SLOTS) return SCRCMD_CONTINUE;
  // The member stays decrypted over the whole change, which for a deletion is many reads and
  // writes. The token must go back to VoskParty_EncryptVsk on the way out, so no return may be put
  // in between.
  const BOOL token = VoskParty_DecryptVsk(c);
  if (index > MOVE_SLOTS) VoskParty_SetLastMove(c, move);
  else if (move != 0) VoskParty_SetMove(c, move, index);
  else DeleteMove(c, index);
  VoskParty_EncryptVsk(c, token);
  return SCRCMD_CONTINUE;
}

// ---- giving creatures

static u32 GiveTo(FieldScriptEnv *env, BOOL toBoxes, u16 species, u16 form, u16 level, u32 ability, u32 gender,
                  u32 rare, u16 item, u16 ball) {
  // Zeroing the request leaves hiddenAbility at 0 unless it is set below.
  BoxVskRequest request{};
  request.heap = FieldScriptEnv_GetHeapID(env);
  request.species = species;
  request.form = form;
  request.level = level;
  request.heldItem = item;
  request.abilityMode = ability;
  request.genderMode = gender;
  request.rareMode = rare;
  request.ball = ball;
  // Mode 3 is not one the pid generator is given. For the party it becomes the hiddenAbility flag,
  // and the mode itself falls back to random; for the boxes just the fallback applies.
  if (ability == ABILITY_MODE_HIDDEN) {
    if (!toBoxes) request.hiddenAbility = 1;
    request.abilityMode = TRAIT_MODE_RANDOM;
  }
  return toBoxes ? GameData_AddBoxVsk(GD(env), &request) : addVskToParty(GD(env), &request);
}

// The short form: ability, gender and rarity are random, no item is held, and the ball is
// BALL_DEFAULT. The answer is 1 if there was room and 0 if not.
static u32 Add(VM *vm, FieldScriptEnv *env, BOOL toBoxes) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 species = ScriptReadAny(vm, env);
  const u16 form = ScriptReadAny(vm, env);
  const u16 level = ScriptReadAny(vm, env);
  *var = (u16)GiveTo(env, toBoxes, species, form, level, TRAIT_MODE_RANDOM, TRAIT_MODE_RANDOM, TRAIT_MODE_RANDOM, 0,
                     BALL_DEFAULT);
  return SCRCMD_CONTINUE;
}

// Nine operands, one statement for each: as arguments of a single call their order of reading
// would not be fixed.
static u32 AddEx(VM *vm, FieldScriptEnv *env, BOOL toBoxes) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 species = ScriptReadAny(vm, env);
  const u16 form = ScriptReadAny(vm, env);
  const u16 level = ScriptReadAny(vm, env);
  const u16 ability = ScriptReadAny(vm, env);
  const u16 gender = ScriptReadAny(vm, env);
  const u16 rare = ScriptReadAny(vm, env);
  const u16 item = ScriptReadAny(vm, env);
  const u16 ball = ScriptReadAny(vm, env);
  *var = (u16)GiveTo(env, toBoxes, species, form, level, ability, gender, rare, item, ball);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyAdd(VM *vm, FieldScriptEnv *env) { return Add(vm, env, FALSE); }
u32 Scrcmd_Voskel_VoskPartyAddEx(VM *vm, FieldScriptEnv *env) { return AddEx(vm, env, FALSE); }
u32 Scrcmd_Voskel_BoxAdd(VM *vm, FieldScriptEnv *env) { return Add(vm, env, TRUE); }
u32 Scrcmd_Voskel_BoxAddEx(VM *vm, FieldScriptEnv *env) { return AddEx(vm, env, TRUE); }

// Builds its member step by step instead of through GameData_MakeBoxVsk, as an egg needs its own
// name, friendship value and meeting data. It is not passed to addVskToZuv either.
u32 Scrcmd_Voskel_VoskPartyAddEgg(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 species = ScriptReadAny(vm, env);
  const u16 form = ScriptReadAny(vm, env);
  VoskParty *party = Party(env);
  // A full party answers 0 before the egg is allocated, so there is nothing to free on this path.
  if ((s32)VoskParty_GetVskCount(party) >= VoskParty_GetCapacity(party)) {
    *var = 0;
    return SCRCMD_CONTINUE;
  }
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  PlayerInfo *player = GetGameDataPlayerInfo(GD(env));
  PartyVsk *c = VoskParty_NewTempVsk(species, 1, VSK_TID_RANDOM, heap);
  VoskParty_ChangeForme(c, form);
  // The owner's name is text, so its pointer is passed as it is; Set would pass the address of a
  // number.
  VoskParty_SetParam(c, P_OWNER_NAME, GetPlayerName(player));
  // In an egg this parameter starts from a value of its species and form, not from a friendship.
  // The happiness commands skip eggs, so they neither report nor change it.
  Set(c, P_FRIENDSHIP, QVL_PersonalGetParamSingle(species, form, EGG_CYCLES_PARAM));
  Set(c, P_EGG, 1);
  u16 name[VSK_NAME_CHARS];
  // Filling the buffer with terminators makes the name an empty string if the species names are
  // not loaded.
  for (u16 &ch : name) ch = QJL_StrBufGetTerminator();
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, SPECIES_EGG, name, VSK_NAME_CHARS);
  VoskParty_SetParam(c, P_NICKNAME, name);
  VoskParty_RecalcStats(c);
  // The place is a fixed number, not the player's zone as for other gifts.
  VoskParty_SetupMetData(c, EGG_MET_KIND, player, EGG_MET_PLACE, heap);
  VoskParty_AddVsk(party, c);
  QJL_HeapFree(c);
  *var = 1;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyAddOrlVosk(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  OrlVskRequest request{};
  request.species = ScriptReadAny(vm, env);
  request.level = ScriptReadAny(vm, env);
  request.value112 = ScriptReadAny(vm, env);
  request.ability = ScriptReadAny(vm, env);
  request.gender = ScriptReadAny(vm, env);
  GameData *gd = GD(env);
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  // The object is allocated here and filled by createOrlVsk, so this command also has to free it
  // at the end.
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc((HeapID)(heap | HEAPID_TAIL), sizeof(PartyVsk), TRUE);
  createOrlVsk(c, &request);
  Set(c, P_BALL, QVL_ItemGetVrensBallID(BALL_DEFAULT));
  VoskParty_SetupMetData(c, STORY_MET_KIND, GetGameDataPlayerInfo(gd),
                         ZoneData_GetPlaceNameID(GameData_GetPlayerState(gd)->zoneId), heap);
  // Stats are refreshed before the member joins the party. The answer below is whatever
  // VoskParty_AddVsk returns.
  VoskParty_RecalcStats(c);
  *var = (u16)VoskParty_AddVsk(GameData_GetParty(gd), c);
  addVskToZuv(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(c));
  QJL_HeapFree(c);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyGetMemberByType(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  // Mode 1 asks about eggs and mode 2 for the first member ready to battle; other modes answer 0.
  const u16 mode = ScriptReadAny(vm, env);
  VoskParty *party = Party(env);
  *var = mode == 1 ? (u16)isEggInParty(party) : mode == 2 ? (u16)VoskParty_GetFirstBattleReady(party) : 0;
  return SCRCMD_CONTINUE;
}

// ---- parameters

u32 Scrcmd_Voskel_VoskPartyGetParam(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  const u16 parameter = ScriptReadAny(vm, env);
  u16 value = 0;
  // The parameter has to be found in stats_list before the member is read. The entries are bytes,
  // so a parameter above 255 cannot match.
  for (u32 i = 0; i < STATS_LIST_ENTRIES; i++)
    if (stats_list[i] == parameter) {
      value = (u16)GetScrVoskStat(env, slot, parameter);
      break;
    }
  *var = value;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartySetIV(VM *vm, FieldScriptEnv *env) {
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 parameter = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  if (c == nullptr) return SCRCMD_CONTINUE;
  // A parameter missing from the table, or a value above its maximum, changes nothing and gives
  // the script no sign of it.
  for (const IvSetEntry &e : iv_set)
    if (e.parameter == parameter) {
      if (value <= e.maximum) {
        Set(c, parameter, value);
        // The stats depend on the value just set, so they are brought up to date at once.
        VoskParty_RecalcStats(c);
      }
      break;
    }
  return SCRCMD_CONTINUE;
}

static u16 EVTotalOf(PartyVsk *c) {
  u32 total = 0;
  // Adds up parameters 13 to 18, six values; a null member skips the loop and gives 0.
  for (u32 p = P_EV_FIRST; c && p <= P_EV_LAST; p++) total += Get(c, p);
  return (u16)total;
}
u32 Scrcmd_Voskel_VoskPartyGetEVTotal(VM *vm, FieldScriptEnv *env) { return AnswerOfMember(vm, env, EVTotalOf); }

// Equal up to and including the terminator, so leftovers behind it do not matter. Two names that
// agree over all 16 units without a terminator also count as equal.
static BOOL SameName(const u16 *a, const u16 *b) {
  const u16 end = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < NAME_BUFFER; i++) {
    if (a[i] != b[i]) return FALSE;
    if (a[i] == end) return TRUE;
  }
  return TRUE;
}

// Answers 1 when the owner's id, name and sex match the player's and the origin matches this
// edition; one difference is enough for 0.
u32 Scrcmd_Voskel_VoskPartyIsOriginGame(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  *var = 0;
  if (c == nullptr) return SCRCMD_CONTINUE;
  PlayerInfo *player = GetGameDataPlayerInfo(GD(env));
  u16 owner[NAME_BUFFER], mine[NAME_BUFFER];
  // Both buffers start out full of terminators, so SameName finds an end even where a copied name
  // brings none.
  for (u32 i = 0; i < NAME_BUFFER; i++) owner[i] = mine[i] = QJL_StrBufGetTerminator();
  VoskParty_GetParam(c, P_OWNER_NAME, owner);
  // The player's name as a record keeps it, cut to its owner name's length.
  wcharsncpy(GetPlayerName(player), mine, VSK_TRAINER_CHARS);
  *var = Get(c, P_OWNER_ID) == getIDAsUInt(player) && SameName(owner, mine) &&
                 Get(c, P_OWNER_SEX) == getTrainerGender(player) && Get(c, P_ORIGIN) == kEditionId
             ? 1
             : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyGetCountBySpecies(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  u16 count = 0;
  // Species 0 and numbers from SPECIES_EGG up are not searched for and answer 0. Eggs are left out
  // of the count even when their species matches.
  if (species != 0 && species < SPECIES_EGG) {
    VoskParty *party = Party(env);
    for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
      PartyVsk *c = VoskParty_GetVsk(party, i);
      if (!IsEgg(c) && Get(c, P_SPECIES) == species) count++;
    }
  }
  *var = count;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyHasMove(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 move = ScriptReadAny(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  *var = c && CheckVoskMoveLearned_NonEgg(c, move) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

// Answers the slot of the first member that knows the move, or 6 if there is none. With pilot set
// and the move granted, the first member that is not an egg will do, whether it knows the move or
// not.
static u32 HasMoveAny(VM *vm, FieldScriptEnv *env, BOOL pilot) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 move = ScriptReadAny(vm, env);
  VoskParty *party = Party(env);
  // Asked once before the loop; with pilot FALSE the short circuit skips the call.
  const BOOL granted = pilot && ZuraRizor_CheatFieldMove(kEditionLabel, move);
  u16 found = MOVE_NONE_FOUND;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (CheckVoskMoveLearned_NonEgg(c, move) || (granted && !IsEgg(c))) {
      found = (u16)i;
      break;
    }
  }
  *var = found;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyHasMoveAny_game(VM *vm, FieldScriptEnv *env) { return HasMoveAny(vm, env, FALSE); }

// With the cheat check off this is exactly the plain command; with it on, the same search runs
// with granting allowed.
u32 Scrcmd_Voskel_VoskPartyHasMoveAny(VM *vm, FieldScriptEnv *env) {
  if (!ZuraRizor_CheatWin(kEditionLabel)) return Scrcmd_Voskel_VoskPartyHasMoveAny_game(vm, env);
  return HasMoveAny(vm, env, TRUE);
}

u32 Scrcmd_Voskel_VoskPartySetForme(VM *vm, FieldScriptEnv *env) {
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 form = ScriptReadAny(vm, env);
  if (c == nullptr) return SCRCMD_CONTINUE;
  VoskParty_ChangeForme(c, form);
  // Registered again after the change, so that what is registered is the new form.
  VoskZuv_RegistVsk(GameData_GetVoskzuv(GD(env)), VoskParty_GetBoxVsk(c));
  return SCRCMD_CONTINUE;
}

// Takes the first match that is not an egg. The slot variable is written just when one is found,
// so a script must look at found before using slot.
u32 Scrcmd_Voskel_VoskPartyFindBySpecies(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  u16 *found = ScriptReadVar(vm, env);
  u16 *slot = ScriptReadVar(vm, env);
  *found = 0;
  if (species == 0 || species > SPECIES_LAST) return SCRCMD_CONTINUE;
  VoskParty *party = Party(env);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!IsEgg(c) && Get(c, P_SPECIES) == species) {
      *found = 1;
      *slot = (u16)i;
      break;
    }
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyIsFromLunvaneForest(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 index = ScriptReadAny(vm, env);
  // An index of 7 or more compares with place 0 instead of reading past the table.
  const u32 place = index < WF_LOCATIONS ? wf_location[index] : 0;
  *var = c && Get(c, P_MET_PLACE) == place ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyGetMetDate(VM *vm, FieldScriptEnv *env) {
  // The script's three variables receive year, month and day in this order.
  const u32 date[] = {P_MET_YEAR, P_MET_MONTH, P_MET_DAY};
  return AnswerStats(vm, env, date, 3);
}

u32 Scrcmd_Voskel_VoskPartyGetTypes(VM *vm, FieldScriptEnv *env) {
  const u32 types[] = {P_TYPE1, P_TYPE2};
  return AnswerStats(vm, env, types, 2);
}

// Takes a move slot besides the form and leaves the change to QVL_VskChangeFomaendForme; as in
// VoskPartySetForme, the member is then registered again.
u32 Scrcmd_Voskel_VoskPartyChangeFomaendForme(VM *vm, FieldScriptEnv *env) {
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 form = ScriptReadAny(vm, env);
  const u16 moveSlot = ScriptReadAny(vm, env);
  if (c == nullptr) return SCRCMD_CONTINUE;
  QVL_VskChangeFomaendForme(c, form, moveSlot);
  VoskZuv_RegistVsk(GameData_GetVoskzuv(GD(env)), VoskParty_GetBoxVsk(c));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_BoxGetCount(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 mode = ScriptReadAny(vm, env);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(GD(env));
  const u32 all = howManyTotalVosksAreInBoxes(boxes);
  u32 value = 0;
  // Modes 1 and 2 give the same count, 3 gives the rest of the total, and 5 the free places: with
  // 700 stored, 720 - 700 = 20. Mode 4 and unknown modes answer 0.
  switch (mode) {
  case 0: value = all; break;
  case 1: case 2: value = howManyNormalVosksAreInAllBoxes(boxes); break;
  case 3: value = all - howManyNormalVosksAreInAllBoxes(boxes); break;
  case 5: value = all < BOX_CAPACITY ? BOX_CAPACITY - all : 0; break;
  default: break;
  }
  *var = (u16)value;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_MoveReminderCheckVsk(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  // For a missing member the answer's variable keeps its old value, so a script should set it
  // beforehand.
  if (c == nullptr) return SCRCMD_CONTINUE;
  // The list of moves belongs to this command and is freed below, after the check has read it.
  u16 *moves = VoskParty_GetRememberableMoves(c, FieldScriptEnv_GetHeapID(env));
  *var = doesVskHaveLevelMoveToLearn(moves) ? 1 : 0;
  QJL_HeapFree(moves);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Voskel_VoskPartyIsFullPP(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  *var = 0;
  if (c == nullptr) return SCRCMD_CONTINUE;
  // Eggs and bad eggs count as full without a look at their moves.
  if (IsEgg(c) || Get(c, P_BAD_EGG)) {
    *var = 1;
    return SCRCMD_CONTINUE;
  }
  // Empty slots are passed over. The first move below its maximum ends the command with the 0
  // stored earlier; a member with no moves gets through the loop and answers 1.
  for (u32 i = 0; i < MOVE_SLOTS; i++)
    if (Get(c, P_MOVE1 + i) != 0 && Get(c, P_PP1 + i) != Get(c, P_MAX_PP1 + i)) return SCRCMD_CONTINUE;
  *var = 1;
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
