// The creature commands that open an application or an event (naming,
// hatching, party selections, move replacement, in-game trades), the move
// tutors, trainer-card and past-trade records, index evaluation, and the
// story legend the player may carry.
#include "m2/field_name_entry.h"
#include "m2/scrcmd_voskel_misc.h"

#include <cstring>

#include "m2/bag_save.h"
#include "m2/box_save.h"
#include "m2/edition.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/mail.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_state.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/traded_save.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Script commands around the player's creatures: they test or change the party, fill words and
// records, or open an application as an event. A command reads its operands in script order, gets
// party, card, index or boxes from the environment's game data, and answers through a script
// variable. Commands that open an application pass their variables on to the event and return
// through StartEvent, which pauses the script. The tutor commands share one set of compatibility
// helpers, so check, move lookup and selection agree on who can learn. The legend commands find
// the player's own legend in party or boxes and bring it to the front.
enum : u32 {
  P_BAD_EGG = 3, P_SPECIES = 5, P_ITEM = 6, P_OWNER_ID = 7, P_FRIENDSHIP = 9, P_MOVE1 = 54, P_IV_FIRST = 70,
  P_IV_BASE = 68, P_EGG = 76, P_GENDER = 110, P_FORM = 111, P_VIRUS = 151, P_MAIL = 167, P_EXISTS = 169,
  P_SPECIES_OR_EGG = 171,
};

// The TUTOR_ANSWER values are what CheckPartyAllMoveTutor returns, and the TRADE values are the
// answers of FieldTradeCheck. Scripts receive both as plain numbers, so changing one changes what
// a script sees.
enum : u32 {
  IV_COUNT = 6,
  TRADED_NICKNAME_CHARS = 11,
  FRIENDSHIP_MAX = 255,
  PARTY_MAX = 6,
  EGG_DEMO_OVERLAY = 16,
  SELECT_OVERLAY = 20,
  SELECT_KIND_DEFAULT = 3,
  SELECT_KIND_OTHER = 27,
  HIDDEN_POWER_MACHINE = 337,
  NO_HIDDEN_POWER = 0xFFFF,
  MACHINE_POCKET = 2,
  SPECIES_FORM_RESET = 492,
  LEGEND_MORVANE = 643,
  LEGEND_LUNVANE = 644,
  TRADE_FITS = 0,
  TRADE_WRONG_SPECIES = 2,
  TRADE_WRONG_SEX = 3,
  TRADE_REFUSED = 4,
  SEX_ANY = 2,
  TUTOR_ANSWER_NONE = 1,
  TUTOR_ANSWER_QUALIFIED = 0,
  TUTOR_ANSWER_FRIENDSHIP = 2,
  TUTOR_CHECK_KNOWN = 3,
  TUTOR_MOVE_DEFAULT = 307,
  TUTOR_RECORD_OTHER = 165,
  TUTOR_RECORD_1 = 0xFFFE,
  TUTOR_RECORD_2 = 0xFFFD,
  TUTOR0_MOVE = 434,
  TUTOR0_ENTRY = 6,
};

static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static GameSystem *System(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static VoskParty *Party(FieldScriptEnv *env) { return GameData_GetParty(GD(env)); }
static TrainerGameInfo *Card(FieldScriptEnv *env) { return getTrainerCardData_wrapper(GameData_GetSaveControl(GD(env))); }
// Null when the environment has no script work; callers must test the result before loading a
// word.
static QJL_WordSet *Words(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetWordSet(work) : nullptr;
}
// Passes no buffer, so it serves only parameters that fit in the return value. Mail is read with
// VoskParty_GetParam and a buffer instead.
static u32 Get(PartyVsk *c, u32 parameter) { return VoskParty_GetParam(c, parameter, nullptr); }
static void Set(PartyVsk *c, u32 parameter, u32 value) { VoskParty_SetParam(c, parameter, &value); }
static BOOL IsEgg(PartyVsk *c) { return Get(c, P_EGG) != 0; }

// Shared ending of the commands that open an application: the event goes to the script work and
// SCRCMD_WAIT pauses the script.
static u32 StartEvent(FieldScriptEnv *env, GameEvent *event) {
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// ---- events

u32 Scrcmd_VoskelMisc_VoskPartyCheckVoskrus(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  VoskParty *party = Party(env);
  u16 found = 0;
  // The loop ends at the first member with a nonzero value. Eggs are not left out, and an empty
  // party answers 0.
  for (u32 i = 0; i < VoskParty_GetVskCount(party) && !found; i++)
    if (Get(VoskParty_GetVsk(party, i), P_VIRUS) != 0) found = 1;
  *var = found;
  return SCRCMD_CONTINUE;
}

// The variable is not written here; its pointer goes into the event together with the slot and the
// value.
u32 Scrcmd_VoskelMisc_CallVoskNameInput(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  const u16 value = ScriptReadAny(vm, env);
  return StartEvent(env, prepareForVoskelNameEntryData(System(env), var, slot, value));
}

// Starts the hatching of the first ready egg in party order and puts its index in the variable.
// With eggs at 1 and 3 whose friendship values are 5 and 0, the variable becomes 3.
u32 Scrcmd_VoskelMisc_CallEggHatch(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  VoskParty *party = Party(env);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // For an egg to count as ready here its friendship value must be 0, and the bad-egg flag must
    // be clear.
    if (!IsEgg(c) || Get(c, P_BAD_EGG) != 0 || Get(c, P_FRIENDSHIP) != 0) continue;
    *var = (u16)i;
    return StartEvent(env, GameEvent_CreateOverlayDelegate(System(env), EGG_DEMO_OVERLAY, EventEggDemo_Create, c));
  }
  // With no ready egg the variable keeps its old value and the script runs on without a pause, so
  // a script that must tell the cases apart has to set the variable beforehand.
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_CallVoskSelect(VM *vm, FieldScriptEnv *env) {
  const u16 mode = VM_Read16(vm);
  VoskSelectRecord record{};
  record.first = ScriptReadVar(vm, env);
  record.second = ScriptReadVar(vm, env);
  // The value is dropped, but the read has to stay: it moves the script past this operand, and
  // without it the next command would start in the wrong place.
  ScriptReadAny(vm, env);
  // Mode 0 selects kind 3, any other mode kind 27.
  record.kind = mode == 0 ? SELECT_KIND_DEFAULT : SELECT_KIND_OTHER;
  return StartEvent(env, GameEvent_CreateOverlayDelegate(System(env), SELECT_OVERLAY, EventVoskSelect_Create, &record));
}

u32 Scrcmd_VoskelMisc_CallVoskMoveReplace(VM *vm, FieldScriptEnv *env) {
  VoskMoveReplaceRecord record{};
  record.first = ScriptReadVar(vm, env);
  record.second = ScriptReadVar(vm, env);
  record.value = (u8)ScriptReadAny(vm, env);
  record.move = ScriptReadAny(vm, env);
  // Move 0 stands for no move, and the record says so in a flag of its own.
  record.noMove = record.move == 0 ? 1 : 0;
  return StartEvent(env,
                    GameEvent_CreateOverlayDelegate(System(env), SELECT_OVERLAY, EventVoskMoveReplace_Create, &record));
}

// ---- trainer card and past trades

u32 Scrcmd_VoskelMisc_TrainerCardSetFaveVoskel(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  SetFaveVoskelData(Card(env), GetScrVoskStat(env, slot, P_SPECIES), GetScrVoskStat(env, slot, P_FORM),
                    GetScrVoskStat(env, slot, P_EGG), GetScrVoskStat(env, slot, P_GENDER));
  return SCRCMD_CONTINUE;
}

// Stores the species of the party for one gym, leaving eggs out and closing the gaps. A party of
// egg, A, B is stored as A, B, 0, 0, 0, 0.
u32 Scrcmd_VoskelMisc_TrainerCardSaveGymVictoryParty(VM *vm, FieldScriptEnv *env) {
  const u16 gym = ScriptReadAny(vm, env);
  VoskParty *party = Party(env);
  // The zeros matter: they mark unused entries, which WordSetGymVictoryParty skips when it reads
  // the record back.
  u16 species[PARTY_MAX] = {};
  u32 n = 0;
  for (u32 i = 0; i < VoskParty_GetVskCount(party) && n < PARTY_MAX; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!IsEgg(c)) species[n++] = (u16)Get(c, P_SPECIES);
  }
  SetGymDefeatPartyData(Card(env), gym, species);
  return SCRCMD_CONTINUE;
}

// Loads the stored species names into word slots 0 upward and answers how many there were. Here
// the gym operand comes before the variable.
u32 Scrcmd_VoskelMisc_WordSetGymVictoryParty(VM *vm, FieldScriptEnv *env) {
  const u16 gym = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  u16 species[PARTY_MAX] = {};
  GetGymDefeatPartyData(Card(env), gym, species);
  QJL_WordSet *words = Words(env);
  u16 n = 0;
  for (u16 s : species) {
    if (s == 0) continue;
    if (words) WordSet_LoadSpeciesName(words, n, s);
    // Counted even without a word set, so the answer is the same whether or not names could be
    // loaded.
    n++;
  }
  *var = n;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_FieldTradeSaveVoskel(VM *vm, FieldScriptEnv *env) {
  // The creature is looked up first and tested only after the record number is read, so an invalid
  // slot still consumes both operands and then saves nothing.
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 record = ScriptReadAny(vm, env);
  if (c) SetTradedVoskelData((TradedVoskelSave *)GetTradedVoskelBlock(GD(env)), record, c);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_WordSetLoadPastTradeVskName(VM *vm, FieldScriptEnv *env) {
  const u16 record = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  if (!work) return SCRCMD_CONTINUE;
  QJL_StrBuf *alt = ScriptWork_GetAltStrBuf(work);
  const TradedVoskelSave *block = (const TradedVoskelSave *)GetTradedVoskelBlock(GD(env));
  // The range test comes first, so IsTraded and GetNickname are asked only about records that
  // exist. In the other cases the shared buffer is cleared, or the message would show whatever
  // text it held before.
  if (record < TRADED_VOSKEL_RECORDS && TradedVoskelSave_IsTraded(block, record))
    QJL_StrBufLoadFixedString(alt, TradedVoskelSave_GetNickname(block, record), TRADED_NICKNAME_CHARS);
  else
    QJL_StrBufClear(alt);
  QJL_WordSetSetStrbuf(ScriptWork_GetWordSet(work), slot, alt, 0, TRUE);
  return SCRCMD_CONTINUE;
}

// ---- in-game trades

u32 Scrcmd_VoskelMisc_FieldTradeStart(VM *vm, FieldScriptEnv *env) {
  const u16 trade = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  return StartEvent(env, EventFieldTrade_Create(System(env), trade, slot));
}

// Prefers the field's heap for the temporary data of trades and index checks, and falls back on
// the environment's heap when no field is running.
static HeapID FieldHeap(FieldScriptEnv *env) {
  Field *field = GSYS_GetField(System(env));
  return field ? Field_GetHeapID(field) : FieldScriptEnv_GetHeapID(env);
}

// Answers whether the chosen member suits a trade: 0 fits, 2 wrong species, 3 wrong sex, 4
// refused. The value 1 is not used. The first failing test decides, so an egg of the wrong species
// gives 4, and a member of the right species with sex 0 where 1 is wanted gives 3.
u32 Scrcmd_VoskelMisc_FieldTradeCheck(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 tradeNo = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  // The trade data is a temporary object owned by this command. The branches below only set the
  // variable and do not return, so the single Free at the end covers them all.
  FieldTradeInput *trade = FieldTradeInput_Create(FieldHeap(env), tradeNo);
  const u32 species = GetScrVoskStat(env, slot, P_SPECIES);
  const u32 wantedSex = FieldTradeInput_GetWantedSex(trade);
  // Refusals are tested before the species, so an egg is turned down even when the species inside
  // it is the wanted one.
  if (GetScrVoskStat(env, slot, P_EGG) != 0 || isSnygyTransformed(species, GetScrVoskStat(env, slot, P_FORM)))
    *var = TRADE_REFUSED;
  else if (species != FieldTradeInput_GetWantedSpecies(trade))
    *var = TRADE_WRONG_SPECIES;
  else if (wantedSex != SEX_ANY && GetScrVoskStat(env, slot, P_GENDER) != wantedSex)
    *var = TRADE_WRONG_SEX;
  else
    *var = TRADE_FITS;
  FieldTradeInput_Free(trade);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_FieldTradeGetSpecies(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  FieldTradeInput *trade = FieldTradeInput_Create(FieldHeap(env), ScriptReadAny(vm, env));
  *var = (u16)FieldTradeInput_GetSpecies(trade);
  FieldTradeInput_Free(trade);
  return SCRCMD_CONTINUE;
}

// ---- the creature index

u32 Scrcmd_VoskelMisc_VoskZuvIsComplete(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  const u16 mode = ScriptReadAny(vm, env);
  VoskZuvSave *index = GameData_GetVoskzuv(GD(env));
  // Mode 1 asks about the national index, 2 and 3 about the regional one, seen and complete. Any
  // other mode leaves the variable as it was.
  switch (mode) {
  case 1: *var = VoskZuv_IsCompleteNational(index) ? 1 : 0; break;
  case 2: *var = VoskZuv_IsSeenAllVelmora(index, FieldHeap(env)) ? 1 : 0; break;
  case 3: *var = VoskZuv_IsCompleteVelmora(index, FieldHeap(env)) ? 1 : 0; break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_VoskZuvGetEvaluationParams(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *first = ScriptReadVar(vm, env);
  u16 *second = ScriptReadVar(vm, env);
  u16 *third = ScriptReadVar(vm, env);
  // Set to 0 first, so the variables get defined values even if the call leaves one of the outputs
  // alone. The results are cut to 16 bits when stored.
  u32 a = 0, b = 0, c = 0;
  VoskZuv_GetEvaluationParams(GameData_GetVoskzuv(GD(env)), mode, FieldScriptEnv_GetHeapID(env), &a, &b, &c);
  *first = (u16)a;
  *second = (u16)b;
  *third = (u16)c;
  return SCRCMD_CONTINUE;
}

// ---- move tutors

namespace {
// Pairs the entry number used in the compatibility check with the move taught when that check
// succeeds.
struct TutorChoice {
  u32 entry;
  u32 move;
};
// Tutors 1 and 2 teach one of three moves, by the first entry that fits.
constexpr TutorChoice kTutor1[3] = {{3, 338}, {4, 307}, {5, 308}};
// The order decides when several entries fit: a creature that suits entries 1 and 2 is taught 519,
// because entry 1 is tried first.
constexpr TutorChoice kTutor2[3] = {{0, 520}, {1, 519}, {2, 518}};
} // namespace

// Returns FALSE for tutor 0 and for 3 and above, leaving the pointer alone. Callers deal with
// tutor 0 beforehand, as it has a single move and no table.
static BOOL TutorChoices(u32 tutor, const TutorChoice **choices) {
  if (tutor == 1) *choices = kTutor1;
  else if (tutor == 2) *choices = kTutor2;
  else return FALSE;
  return TRUE;
}

static BOOL Compatible(PartyVsk *c, u32 entry) { return VoskParty_CheckMoveTutorNormal(VoskParty_GetBoxVsk(c), entry); }

// Gives the move a tutor would teach this creature. For tutor 1, one that fits entries 4 and 5 but
// not 3 gets 307. A creature that fits nothing, or an unknown tutor, also gets 307, so the result
// does not prove compatibility; ask VoskParty_CheckTutorMoveCompat for that.
u32 VoskParty_GetTutorMoveID(PartyVsk *c, u32 tutor) {
  if (tutor == 0) return TUTOR0_MOVE;
  const TutorChoice *choices = nullptr;
  if (TutorChoices(tutor, &choices))
    for (u32 i = 0; i < 3; i++)
      if (Compatible(c, choices[i].entry)) return choices[i].move;
  return TUTOR_MOVE_DEFAULT;
}

// Tries the same entries as VoskParty_GetTutorMoveID, so a TRUE here means that function returns a
// move the creature fits. Tutors 3 and above fit nobody.
BOOL VoskParty_CheckTutorMoveCompat(PartyVsk *c, u32 tutor) {
  if (tutor == 0) return Compatible(c, TUTOR0_ENTRY);
  const TutorChoice *choices = nullptr;
  if (!TutorChoices(tutor, &choices)) return FALSE;
  for (u32 i = 0; i < 3; i++)
    if (Compatible(c, choices[i].entry)) return TRUE;
  return FALSE;
}

// Looks for members a tutor can teach and sets bit i of the mask for the member at index i. Take a
// fitting member with friendship 255 at 0, an egg at 1 and a fitting member with friendship 100 at
// 2: with friendship required the mask is 1, without it 5, and the answer is 0 both times.
u32 CheckPartyAllMoveTutor(VoskParty *party, u32 tutor, u8 *mask, BOOL friendshipRequired) {
  BOOL found = FALSE;
  *mask = 0;
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (IsEgg(c) || !VoskParty_CheckTutorMoveCompat(c, tutor)) continue;
    // Set before the friendship test, so that a party with a fitting but not yet friendly member
    // answers 2 and not 1.
    found = TRUE;
    if (friendshipRequired && Get(c, P_FRIENDSHIP) < FRIENDSHIP_MAX) continue;
    *mask |= (u8)(1u << i);
  }
  if (!found) return TUTOR_ANSWER_NONE;
  return *mask ? TUTOR_ANSWER_QUALIFIED : TUTOR_ANSWER_FRIENDSHIP;
}

u32 Scrcmd_VoskelMisc_MoveTutorCheckParty(VM *vm, FieldScriptEnv *env) {
  const u16 tutor = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  u8 mask = 0;
  *var = (u16)CheckPartyAllMoveTutor(Party(env), tutor, &mask, TRUE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_MoveTutorCheckVsk(VM *vm, FieldScriptEnv *env) {
  const u16 tutor = ScriptReadAny(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  u16 *var = ScriptReadVar(vm, env);
  // The order of tests picks the reason given: 1 for no creature or no fit, 3 for a move already
  // known, 2 for too little friendship, 0 for ready. A creature that knows the move and has
  // friendship 100 therefore answers 3.
  if (c == nullptr || !VoskParty_CheckTutorMoveCompat(c, tutor)) *var = 1;
  else if (CheckVoskMoveLearned_NonEgg(c, VoskParty_GetTutorMoveID(c, tutor))) *var = TUTOR_CHECK_KNOWN;
  else if (Get(c, P_FRIENDSHIP) < FRIENDSHIP_MAX) *var = 2;
  else *var = 0;
  return SCRCMD_CONTINUE;
}

// Answers 0 only when the slot gives no creature. One that cannot learn from the tutor still gets
// the default 307, so scripts check compatibility separately.
u32 Scrcmd_VoskelMisc_MoveTutorGetMoveID(VM *vm, FieldScriptEnv *env) {
  const u16 tutor = ScriptReadAny(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  u16 *var = ScriptReadVar(vm, env);
  *var = c ? (u16)VoskParty_GetTutorMoveID(c, tutor) : 0;
  return SCRCMD_CONTINUE;
}

// Tutors 1 and 2 have no single move, since it depends on the creature chosen, so the record
// carries a marker for each of them in place of a move.
static u16 TutorRecordMove(u32 tutor) {
  switch (tutor) {
  case 0: return TUTOR0_MOVE;
  case 1: return TUTOR_RECORD_1;
  case 2: return TUTOR_RECORD_2;
  default: return TUTOR_RECORD_OTHER;
  }
}

u32 Scrcmd_VoskelMisc_MoveTutorCallVoskSelect(VM *vm, FieldScriptEnv *env) {
  const u16 tutor = ScriptReadAny(vm, env);
  MoveTutorSelectRecord record{};
  record.result = ScriptReadVar(vm, env);
  record.slot = ScriptReadVar(vm, env);
  // Friendship is not required here, so a fitting member always sets its bit and the friendship
  // answer cannot occur. The call also fills the record's mask, which tells the selection which
  // members qualify.
  if (CheckPartyAllMoveTutor(Party(env), tutor, &record.mask, FALSE) != TUTOR_ANSWER_QUALIFIED) {
    *record.result = 0;
    return SCRCMD_WAIT;
  }
  record.move = TutorRecordMove(tutor);
  return StartEvent(
      env, GameEvent_CreateOverlayDelegate(System(env), SELECT_OVERLAY, EventMoveTutorVoskSelect_Create, &record));
}

// ---- single members

u32 Scrcmd_VoskelMisc_VoskPartyGetHiddenPowerType(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  // The type is given only for a creature that can learn the machine's move. The mask keeps a real
  // type at 255 or below, so it cannot be mistaken for the 0xFFFF of the other cases.
  if (c && canVskLearnTM_Wrapper(VoskParty_GetBoxVsk(c), QVL_ItemGetTMBitMask(HIDDEN_POWER_MACHINE)))
    *var = (u16)(getHiddenPowerType(VoskParty_GetBoxVsk(c)) & 0xFF);
  else
    *var = NO_HIDDEN_POWER;
  return SCRCMD_CONTINUE;
}

// Mode 0 answers the sum of the six values, mode 1 the highest, modes 2 to 7 a single one. Values
// 31, 0, 10, 5, 20, 31 give 97 for mode 0 and 31 for mode 1. Higher modes leave the variable
// unchanged, while a missing creature gives 0 whatever the mode.
u32 Scrcmd_VoskelMisc_VoskPartyGetIV(VM *vm, FieldScriptEnv *env) {
  PartyVsk *c = CheckGetPartyVoskel(env, ScriptReadAny(vm, env));
  const u16 mode = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  if (c == nullptr) {
    *var = 0;
    return SCRCMD_CONTINUE;
  }
  u32 sum = 0, most = 0;
  for (u32 i = 0; i < IV_COUNT; i++) {
    const u32 v = Get(c, P_IV_FIRST + i);
    sum += v;
    if (v > most) most = v;
  }
  // For a single value the base is 68, so mode 2 reads parameter 70, the first of the six, and
  // mode 7 reads 75, the last.
  if (mode == 0) *var = (u16)sum;
  else if (mode == 1) *var = (u16)most;
  else if (mode <= 7) *var = (u16)Get(c, P_IV_BASE + mode);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelMisc_ItemGetRandomOwnedTMMove(VM *vm, FieldScriptEnv *env) {
  u16 *var = ScriptReadVar(vm, env);
  BagSaveData *bag = GameData_GetBag(GD(env));
  const u32 count = BagSave_GetPocketItemCount(bag, MACHINE_POCKET);
  // An empty pocket answers 0 before a random number is drawn, as there is no range to draw from.
  if (count == 0) {
    *var = 0;
    return SCRCMD_CONTINUE;
  }
  u32 capacity = 0;
  BagItem *items = BagSave_GetPocketItems(bag, MACHINE_POCKET, &capacity);
  // The drawn index is checked against the capacity reported with the item array before it is
  // used; outside it the answer is 0, the same as for an empty pocket.
  const u32 at = QJL_RandomLC(count);
  *var = at < capacity ? (u16)QVL_ItemGetTMMoveID(items[at].id) : 0;
  return SCRCMD_CONTINUE;
}

// ---- the story legend

static u32 LegendSpecies() { return kIsMorvane2 ? LEGEND_MORVANE : LEGEND_LUNVANE; }
static u32 PlayerId(FieldScriptEnv *env) { return getIDAsUInt(GetGameDataPlayerInfo(GD(env))); }

// Returns the first index whose member is no egg and matches both species and owner id, or -1. The
// owner test keeps out a legend of the same species that came from another player.
s32 GetOTFeivarkPartyIdx(VoskParty *party, u32 species, u32 ownerId) {
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    if (!IsEgg(c) && Get(c, P_SPECIES) == species && Get(c, P_OWNER_ID) == ownerId) return (s32)i;
  }
  return -1;
}

void ScrcmdVoskelFld_MoveLegendToFront(FieldScriptEnv *env) {
  const s32 at = GetOTFeivarkPartyIdx(Party(env), LegendSpecies(), PlayerId(env));
  // Index 0 is already in front and -1 means not found, so both do nothing. From index 3 the
  // legend trades places with the leader, who ends up at 3; the others stay put.
  if (at > 0) VoskParty_SwapVsks(Party(env), (u32)at, 0, FieldScriptEnv_GetHeapID(env));
}

// The first stored legend of the player's, from the last opened box on.
static BOOL FindBoxedLegend(FieldScriptEnv *env, u32 *outBox, u32 *outPlace) {
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(GD(env));
  const u32 first = BoxSaveAccessor_GetLastOpenedBox(boxes);
  for (u32 n = 0; n < BOX_COUNT; n++) {
    // Starting at the last opened box, the search runs to the final box and wraps to 0, visiting
    // each box once.
    const u32 box = (first + n) % BOX_COUNT;
    for (u32 place = 0; place < BOX_SLOTS; place++) {
      auto param = [&](u32 p) { return BoxSaveAccessor_GetVskParam(boxes, box, place, p, nullptr); };
      // The existence test comes first, so the other parameters are not read for an empty place.
      // The outputs are written only on a match.
      if (param(P_EXISTS) && param(P_OWNER_ID) == PlayerId(env) && param(P_SPECIES) == LegendSpecies() &&
          param(P_EGG) == 0) {
        *outBox = box;
        *outPlace = place;
        return TRUE;
      }
    }
  }
  return FALSE;
}

// Exchanges the member at the slot with the player's boxed legend. The party size stays the same:
// the legend takes over the member's slot and the member goes to the place the legend left.
void ScrcmdVoskelFld_SwapPartyVrenWithBoxedLegend(FieldScriptEnv *env, u32 slot) {
  u32 box = 0, place = 0;
  PartyVsk *member = CheckGetPartyVoskel(env, slot);
  // Both sides are settled before anything is changed, so a missing member or legend leaves party,
  // boxes and mail as they were.
  if (member == nullptr || !FindBoxedLegend(env, &box, &place)) return;
  const HeapID heap = FieldScriptEnv_GetHeapID(env);
  PartyVsk *copy = (PartyVsk *)QJL_HeapAlloc(heap, sizeof(PartyVsk), TRUE);
  // Mail, item and form are changed on this copy. It also preserves the member once its slot in
  // the party is overwritten below.
  std::memcpy(copy, member, sizeof(PartyVsk));
  // A held mail is taken off before the member is boxed. It moves to a free mailbox slot if there
  // is one; with none free it is not kept. In both cases the copy's mail is blanked and its item
  // set to 0.
  if (QVL_ItemIsMail(Get(copy, P_ITEM))) {
    MailData *mailBox = MailBox_GetFromGameData(GD(env));
    const s32 free = MailBox_GetFreeSlot(mailBox);
    if (free >= 0) {
      // Serves as the buffer that the mail parameter is read into, and is freed once the mailbox
      // has been given the mail.
      MailData *mail = CreateMailData(heap);
      VoskParty_GetParam(copy, P_MAIL, mail);
      MailBox_SetMail(mailBox, 0, (u32)free, mail);
      QJL_HeapFree(mail);
    }
    MailData *empty = CreateMailData(heap);
    VoskParty_SetParam(copy, P_MAIL, empty);
    QJL_HeapFree(empty);
    Set(copy, P_ITEM, 0);
  }
  // This species goes into the box in form 0. The stats are recalculated after the form is set, so
  // that they match it.
  if (Get(copy, P_SPECIES_OR_EGG) == SPECIES_FORM_RESET) {
    Set(copy, P_FORM, 0);
    VoskParty_RecalcStats(copy);
  }
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(GD(env));
  // The legend must be read out of its place before the member is stored there, since both use the
  // same box and place.
  PartyVsk *legend = boxVskRegenToPartyVsk(BoxSaveAccessor_GetVsk(boxes, box, place), heap);
  std::memcpy(member, legend, sizeof(PartyVsk));
  BoxSaveAccessor_SetVsk(boxes, box, place, VoskParty_GetBoxVsk(copy));
  QJL_HeapFree(legend);
  QJL_HeapFree(copy);
}

// Mode 0 answers whether the player's legend is in the party, mode 1 moves it to the front, mode 2
// first fetches it from the boxes. Other modes do nothing.
u32 Scrcmd_VoskelMisc_ControlLegendVren(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  u16 *var = ScriptReadVar(vm, env);
  switch (mode) {
  case 0: *var = GetOTFeivarkPartyIdx(Party(env), LegendSpecies(), PlayerId(env)) >= 0 ? 1 : 0; break;
  // In mode 2 the variable is an input: it holds the party slot to give up. The fall through is
  // needed because the swap leaves the legend in that slot, and mode 1 then brings it to the
  // front.
  case 2: ScrcmdVoskelFld_SwapPartyVrenWithBoxedLegend(env, *var); [[fallthrough]];
  case 1: ScrcmdVoskelFld_MoveLegendToFront(env); break;
  default: break;
  }
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
