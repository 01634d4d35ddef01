// The day care commands: the script side of the couple who keep two of the
// player's creatures, reading and driving the field's day care work.
#include "m2/field_daycare.h"

#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/play_time.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

// Lets scripts query and change the day care of the current field. Each command fetches the day
// care anew and copes with its absence by doing nothing or by storing a fallback value, and the
// shared readers ReadSlot and ReadParam take the result variable first and the slot second.
// Choosing a creature is the one long operation: an event closes the field, shows the party list,
// reopens the field and stores the chosen position while the script waits.
enum : u32 {
  P_SPECIES = 5,
  P_GENDER = 110,
  P_FORM = 111,
  P_HAS_NICKNAME = 117,
  PARTY_LIST_MODE_DAYCARE = 18,
  DAYCARE_SELECT_HEAP = 4,
  SPECIES_SIGNED_FEMALE = 29,
  SPECIES_SIGNED_MALE = 32,
};

namespace {

// State of the selection event. The event owns the list and the status parameters and frees both
// in its last step; the result pointer is borrowed and must stay valid until then.
struct DayCareSelectWork {
  GameSystem *system;
  Field *field;
  VoskListParam *list;
  VStatusParam *state;
  u16 *result;
};

// Chains a sub-event after the current one. A null sub-event is skipped, and the calling step
// simply moves on.
void Call(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

} // namespace

// May be null, so callers test it before use.
static FieldDayCare *DayCare(FieldScriptEnv *env) {
  return Field_GetDayCare(GSYS_GetField(FieldScriptEnv_GetGameSystem(env)));
}
static VoskParty *Party(FieldScriptEnv *env) { return GameData_GetParty(FieldScriptEnv_GetGameData(env)); }

// A stored creature's parameter; an empty slot's record is read as it is.
static u16 SlotParam(FieldScriptEnv *env, u32 slot, u32 parameter) {
  PartyVsk *c = DayCare(env) ? DayCare_GetVsk(DayCare(env), slot) : nullptr;
  // A missing day care or creature gives 0, which the script can't tell from a parameter whose
  // value is 0.
  return c ? (u16)VoskParty_GetParam(c, parameter, nullptr) : 0;
}

// The common shape of the day care's per-slot calculations, which lets ReadSlot serve three
// commands.
typedef u32 (*SlotReader)(FieldDayCare *dayCare, u32 slot);

// The last argument is stored when the field has no day care; the reader is then not called.
static u32 ReadSlot(VM *vm, FieldScriptEnv *env, SlotReader reader, u16 none) {
  u16 *result = ScriptReadVar(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  FieldDayCare *dayCare = DayCare(env);
  *result = dayCare ? (u16)reader(dayCare, slot) : none;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareCheckSpawnFlag(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = DayCare(env) && DayCare_CheckSpawnFlag(DayCare(env)) ? 1 : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareBreed(VM *, FieldScriptEnv *env) {
  if (FieldDayCare *dayCare = DayCare(env)) DayCare_Breed(dayCare, Party(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareResetSeed(VM *, FieldScriptEnv *env) {
  if (FieldDayCare *dayCare = DayCare(env)) DayCare_CheckResetSeed(dayCare);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareGetVskCount(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = DayCare(env) ? (u8)DayCare_GetVskCount(DayCare(env)) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareCalcEggSpawnChance(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = DayCare(env) ? (u16)DayCare_CalcEggSpawnChance(DayCare(env)) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareDeposit(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  // Nothing is written back, so the script gets no sign from this command of whether the deposit
  // took place.
  if (FieldDayCare *dayCare = DayCare(env)) DayCare_AddVsk(dayCare, Party(env), slot);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareWithdraw(VM *vm, FieldScriptEnv *env) {
  const u16 slot = ScriptReadAny(vm, env);
  // The slot comes right after the day care here, while DayCare_AddVsk takes the party first and
  // the slot last.
  if (FieldDayCare *dayCare = DayCare(env)) DayCare_RemoveVsk(dayCare, slot, Party(env));
  return SCRCMD_CONTINUE;
}

static u32 ReadParam(VM *vm, FieldScriptEnv *env, u32 parameter) {
  u16 *result = ScriptReadVar(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  *result = SlotParam(env, slot, parameter);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_DayCare_DayCareGetSpecies(VM *vm, FieldScriptEnv *env) { return ReadParam(vm, env, P_SPECIES); }
u32 Scrcmd_DayCare_DayCareGetForme(VM *vm, FieldScriptEnv *env) { return ReadParam(vm, env, P_FORM); }
u32 Scrcmd_DayCare_DayCareGetSex(VM *vm, FieldScriptEnv *env) { return ReadParam(vm, env, P_GENDER); }

u32 Scrcmd_DayCare_DayCareCalcNewLevel(VM *vm, FieldScriptEnv *env) {
  // The level falls back to 1, while the gain and the cost fall back to 0.
  return ReadSlot(vm, env, DayCare_CalcNewLevel, 1);
}
u32 Scrcmd_DayCare_DayCareCalcLevelGain(VM *vm, FieldScriptEnv *env) {
  return ReadSlot(vm, env, DayCare_CalcLevelGain, 0);
}
u32 Scrcmd_DayCare_DayCareCalcWithdrawCost(VM *vm, FieldScriptEnv *env) {
  return ReadSlot(vm, env, DayCare_CalcWithdrawCost, 0);
}

u32 getNameGenderStatus(PartyVsk *creature) {
  const u32 species = VoskParty_GetParam(creature, P_SPECIES, nullptr);
  // The names of these two species already carry a gender sign, so without a nickname no second
  // one is asked for. Species 29 with a nickname and gender 1 goes on to the switch and gives 2.
  if ((species == SPECIES_SIGNED_FEMALE || species == SPECIES_SIGNED_MALE) &&
      VoskParty_GetParam(creature, P_HAS_NICKNAME, nullptr) == 0)
    return 0;
  // Shifts the stored gender by one so that 0 is free to mean no sign: 0 becomes 1, 1 becomes 2,
  // and other values give 0.
  switch (VoskParty_GetParam(creature, P_GENDER, nullptr)) {
  case 0: return 1;
  case 1: return 2;
  default: return 0;
  }
}

u32 Scrcmd_DayCare_DayCareGetSexForNamePrint(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const u16 skip = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  // A nonzero skip operand gives 0 without looking at the creature, but the slot has already been
  // read so the script stays in step.
  PartyVsk *c = skip == 0 && DayCare(env) ? DayCare_GetVsk(DayCare(env), slot) : nullptr;
  *result = c ? (u16)getNameGenderStatus(c) : 0;
  return SCRCMD_CONTINUE;
}

// ---- the party-list selection

BOOL EventDayCareVoskSelect_Callback(GameEvent *event, int *seq, void *work) {
  DayCareSelectWork *w = (DayCareSelectWork *)work;
  // Each call handles one step: it chains that step's sub-event, advances the counter and returns
  // FALSE. The order matters, as the field has to be faded out and closed before the list opens,
  // and reopened before the fade in.
  switch (*seq) {
  case 0: Call(event, CallFieldMapEntranceOutTransitionDefault(w->system, w->field, 0, 0)); break;
  case 1:
    Call(event, CreateFieldCloseEvent(w->system, w->field));
    // The cursor is copied from the status parameters, whose index was set to 0 on creation, so
    // the list opens on the first entry.
    w->list->position = w->state->index;
    break;
  case 2: Call(event, EventVoskList_Create(w->system, w->field, w->list, w->state)); break;
  case 3: Call(event, EventFieldOpen_CreateHeadless(w->system)); break;
  case 4:
    // The field was closed and opened again, so the pointer stored at creation is out of date and
    // has to be fetched anew before the fade in uses it.
    w->field = GSYS_GetField(w->system);
    Call(event, CallFieldMapEntranceInTransition(w->system, w->field, 0, 0, 1, 0, 0));
    break;
  default:
    *w->result = (u16)w->list->position;
    // Freed only after the position has been copied to the result, since the position lives in the
    // list.
    QJL_HeapFree(w->list);
    QJL_HeapFree(w->state);
    return TRUE;
  }
  // Reached by steps 0 to 4 only, because the last step returns TRUE and ends the event.
  ++*seq;
  return FALSE;
}

GameEvent *EventDayCareVoskSelect_Create(GameSystem *system, Field *field, u16 *result) {
  GameData *gd = GSYS_GetGameData(system);
  VoskListParam *list = VoskListParam_Create(gd, PARTY_LIST_MODE_DAYCARE, GameData_GetParty(gd), DAYCARE_SELECT_HEAP);
  VStatusParam *state = (VStatusParam *)QJL_HeapAlloc(DAYCARE_SELECT_HEAP, sizeof(VStatusParam), TRUE);
  // The status parameters reuse the party and trainer held by the list, so the two describe the
  // same creatures.
  state->source = list->party;
  state->trainer = list->trainerData;
  state->gameData = gd;
  state->sourceKind = VSTATUS_SOURCE_PARTY;
  state->mode = VSTATUS_MODE_NORMAL;
  state->count = (u8)VoskParty_GetVskCount(GameData_GetParty(gd));
  state->index = 0;
  state->startPage = VSTATUS_PAGE_INFO;
  state->nationalDud = VoskZuv_IsNationalObtained(GameData_GetVoskzuv(gd)) ? 1 : 0;
  // The event's work must be filled before the event is returned, because the callback relies on
  // its fields from step 0 on.
  GameEvent *event = GameEvent_Create(system, nullptr, EventDayCareVoskSelect_Callback, sizeof(DayCareSelectWork));
  DayCareSelectWork *w = (DayCareSelectWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->list = list;
  w->state = state;
  w->result = result;
  return event;
}

u32 Scrcmd_DayCare_DayCareCallVoskSelect(VM *vm, FieldScriptEnv *env) {
  // The pointer to the script variable goes into the event and is written in its last step, so the
  // script must not use the variable before the wait is over.
  u16 *result = ScriptReadVar(vm, env);
  GameSystem *system = FieldScriptEnv_GetGameSystem(env);
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env),
                       EventDayCareVoskSelect_Create(system, GSYS_GetField(system), result));
  return SCRCMD_WAIT;
}

} // namespace QZ_NS
