// The festival mission commands: the link save's first pass power, whether
// a mission can be started, the mission start and the warp out of the
// forest area, and the mission people's answers. Outside a mission (or
// without the person talked to) every query answers its fixed values, so
// the scripts also run outside one.
#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_action.h"
#include "m2/fes_gimmick.h"
#include "m2/field_fest_mission.h"
#include "m2/field_script.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace QZ_NS {

// Gives scripts their festival mission commands. A command reads its operands from the VM first,
// then looks up the game system, the link save, the gimmick or the talking actor, and finally
// stores its answers through script variables or hands an event to the script work. Operands are
// read before any mission check, so the script's read position never depends on whether a mission
// is running. The two status queries let the script continue at once, while the mission commands
// return SCRCMD_WAIT.
enum : u32 {
  FEST_MISSION_AVAILABLE = 2,
  FEST_KIND_PEOPLE = 5,
  ROTADA_ACTOR_OFFSET = 20,
  NO_ITEM = 17,
  NO_PRICE = 9999,
  QUIZ_SPECIES_BASE = 504,
};

// Drops the answer when the script gave no variable, and keeps only the low 16 bits of the value
// otherwise.
static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

u32 Scrcmd_Rotada_HasPassPower(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  RudaRoziSave *link = getRudaRoziBlockAddress(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
  Store(result, RudaRoziSave_GetPassPower(link, 0) == PASSPOWER_NONE ? 0 : 1);
  return SCRCMD_CONTINUE;
}

// The positive answer is 2, not 1, so a script has to compare against that value. A missing game
// system or festival answers 0, the same as an unavailable mission.
u32 Scrcmd_Rotada_IsFestMissionAvailable(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  LinkFestival *fest = gs ? GSYS_GetLinkFestival(gs) : nullptr;
  Store(result, fest && isFesMissionAvailable(GetFestMissionCfg(fest)) ? (u32)FEST_MISSION_AVAILABLE : 0u);
  return SCRCMD_CONTINUE;
}

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
// Null when there is no game system or no field, so callers can test this one pointer instead of
// the whole chain.
static FesGimmick *Gimmick(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  Field *field = gs ? GSYS_GetField(gs) : nullptr;
  return field ? Field_GetFesGimmick(field) : nullptr;
}
// The people mission's gimmick when that part is current, else none.
static FesGimmick *PeopleMission(FieldScriptEnv *env) {
  FesGimmick *g = Gimmick(env);
  return g && FesGimmick_IsCurrent(g, FEST_KIND_PEOPLE) ? g : nullptr;
}
static FieldActor *Person(FieldScriptEnv *env) { return ScriptWork_GetParentActor(FieldScriptEnv_GetScriptWork(env)); }

// The event the script waits for; one frame either way.
static u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaMissionStart(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventRotadaMission_Create(GS(env)));
}

// The two reads stay separate statements because C++ leaves the evaluation order of call arguments
// open; reading inside the call could swap the operands.
u32 Scrcmd_Rotada_RotadaMissionBroadcast(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  GameBeacon_BroadcastMission(first, second);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaActorDelete(VM *, FieldScriptEnv *env) {
  FesGimmick *g = PeopleMission(env);
  FieldActor *person = Person(env);
  if (g && person) {
    const u32 zone = PlayerState_GetZoneID(GameData_GetPlayerState(FieldScriptEnv_GetGameData(env)));
    // The actor to remove is found from the person's own UID plus 20, within the player's current
    // zone: a person with UID 3 leads to actor 23.
    DeleteRotadaActor(g, zone, GetActorUID(person) + ROTADA_ACTOR_OFFSET);
  }
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaBGMReturn(VM *, FieldScriptEnv *env) {
  LinkFestival *fest = GS(env) ? GSYS_GetLinkFestival(GS(env)) : nullptr;
  // Returns before EndMission when no mission status is set, so running the command outside a
  // mission changes nothing.
  if (!fest || !getStatusOfFesMission(fest)) return SCRCMD_WAIT;
  FesGimmick_EndMission(Gimmick(env));
  const s32 bgm = LinkFestival_GetNormalChangeBGMID(fest);
  // An ID of -1 means there is no music to start. CallEvent then gets null, queues nothing and
  // still returns SCRCMD_WAIT.
  return CallEvent(env, bgm != -1 ? EventBGMPlay_Create(GS(env), bgm) : nullptr);
}

u32 Scrcmd_Rotada_RotadaGetGenericInfo(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  FieldActor *person = Person(env);
  // The gimmick only acts as a gate here; the value itself comes from the person's user parameter
  // at the given index.
  Store(result, PeopleMission(env) && person ? (u32)GetActorUserParam(person, index) : 0u);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaGetItemExchangeInfo(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  u16 *item = ScriptReadVar(vm, env);
  u16 *other = ScriptReadVar(vm, env);
  FesGimmick *g = PeopleMission(env);
  FieldActor *person = Person(env);
  // Both answers are preset to 17, so the script receives that pair when the gimmick or the person
  // is missing.
  u16 a = NO_ITEM, b = NO_ITEM;
  if (g && person) FesMissionGimmick_GetItemExchangeInfo(g, person, first, second, &a, &b);
  Store(item, a);
  Store(other, b);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaGetItemSaleInfo(VM *vm, FieldScriptEnv *env) {
  u16 *item = ScriptReadVar(vm, env);
  u16 *price = ScriptReadVar(vm, env);
  FesGimmick *g = PeopleMission(env);
  FieldActor *person = Person(env);
  // Without a current people mission or a person the script gets item 17 at price 9999, so it must
  // test for these values before offering a sale.
  u16 a = NO_ITEM, b = NO_PRICE;
  if (g && person) FesMissionGimmick_GetItemSaleInfo(g, person, &a, &b);
  Store(item, a);
  Store(price, b);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaGetVoskelQuizInfo(VM *vm, FieldScriptEnv *env) {
  u16 *vars[3];
  // The loop variable is a reference to the pointer, so each variable read lands in the array; a
  // plain copy would leave vars unset.
  for (u16 *&v : vars) v = ScriptReadVar(vm, env);
  // The answers without a mission are 1, 0 and 0, in the order the script listed its variables.
  u16 values[3] = {1, 0, 0};
  if (FesGimmick *g = PeopleMission(env)) FesMissionGimmick_MakeVoskelQuiz(g, &values[0], &values[1], &values[2]);
  for (u32 i = 0; i < 3; i++) Store(vars[i], values[i]);
  return SCRCMD_WAIT;
}

// A quiz species by index from the gimmick, else 504 + index.
static u32 QuizSpecies(VM *vm, FieldScriptEnv *env, u16 (*get)(FesGimmick *, u32)) {
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  FesGimmick *g = PeopleMission(env);
  // With no people mission, index 2 answers 504 + 2 = 506, so different indexes still give
  // different species.
  Store(result, g ? get(g, index) : QUIZ_SPECIES_BASE + index);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Rotada_RotadaGetVoskelQuizSpecies(VM *vm, FieldScriptEnv *env) {
  return QuizSpecies(vm, env, FesMissionGimmick_GetQuizSpecies);
}

// Differs from the command above only in the getter passed on, so without a mission both answer
// the same number for the same index.
u32 Scrcmd_Rotada_RotadaGetVoskelQuizBogusSpecies(VM *vm, FieldScriptEnv *env) {
  return QuizSpecies(vm, env, FesMissionGimmick_GetQuizChoice);
}

// Makes no people mission check, so the warp event is requested whichever mission part is current.
u32 Scrcmd_Rotada_CallTessariWarpOut(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventTessariWarp_CreateOut(GS(env)));
}

} // namespace QZ_NS
