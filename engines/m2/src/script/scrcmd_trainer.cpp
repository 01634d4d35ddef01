// Trainer and battle-calling commands: the sight event's slots, trainer
// data queries, trainer and scripted wild battles, the trainer's music and
// the return to the field afterwards.
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/field_actor.h"
#include "m2/field_events.h"
#include "m2/field_script.h"
#include "m2/field_snd_event.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/respawn.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/scrcmd.h"
#include "m2/services.h"
#include "m2/trainer_data.h"
#include "m2/trainer_eye.h"
#include "m2/vm.h"
#include "m2/zone_data.h"

#include <cstring>

namespace QZ_NS {

enum : u32 {
  TRAINER_PARAM_CLASS = 1,
  TRAINER_PARAM_BATTLE_KIND = 2,
  TRAINER_PARAM_ACTION = 9,
  TRAINER_PARAM_PRIZE = 11,
  TRAINER_KIND_DOUBLE = 1,
  RECORD_STADIUM_BATTLES = 32,
  CAPTURE_DEMO_HEAP = 4,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static GameData *GD(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
static ScriptWork *Work(FieldScriptEnv *env) { return FieldScriptEnv_GetScriptWork(env); }
static Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(GS(env)); }

// Hands an event to the script work and returns SCRCMD_WAIT, also when the event is null. Most
// battle and music commands end through here.
static u32 Start(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(Work(env), event);
  return SCRCMD_WAIT;
}

// A trainer state's sighting; none for a state other than 0 or 1.
static TrainerSightSetup *Sight(FieldScriptEnv *env, u32 state) {
  // The sighting lies at the very start of the state's slot, so the slot pointer can be read as
  // one directly. Callers that accept a state from the script must test for null.
  return (TrainerSightSetup *)ScriptWork_GetTrainerState(Work(env), state);
}
// The slot keeps a pointer to the eye event's data right behind the sighting's bytes.
// TRAINER_SIGHTING_BYTES therefore fixes the layout and must cover the whole sighting.
static TrainerEyeWork **EyeData(u8 *state) { return (TrainerEyeWork **)(state + TRAINER_SIGHTING_BYTES); }

u32 Scrcmd_Trainer_TrainerEyeGetTrainerID(VM *vm, FieldScriptEnv *env) {
  const u16 state = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  const TrainerSightSetup *s = Sight(env, state);
  *result = s ? (u16)s->trainerId : 0;
  return SCRCMD_CONTINUE;
}

// Prepares one state's eye data and parks it in that slot; the event itself is made later by
// TrainerEyeEventStart. A script with two trainers runs this once for each state before starting.
u32 Scrcmd_Trainer_TrainerEyeEventInit(VM *vm, FieldScriptEnv *env) {
  const u16 state = ScriptReadAny(vm, env);
  u8 *slot = ScriptWork_GetTrainerState(Work(env), state);
  if (!slot) return SCRCMD_CONTINUE;
  *EyeData(slot) = EventTrainerEye_CreateData(FieldScriptEnv_GetHeapID(env), FieldOf(env), slot, state);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Trainer_TrainerEyeEventStart(VM *, FieldScriptEnv *env) {
  // States 0 and 1 are the two that have slots, so neither pointer is tested.
  u8 *a = ScriptWork_GetTrainerState(Work(env), 0);
  u8 *b = ScriptWork_GetTrainerState(Work(env), 1);
  // Ownership of both data blocks passes to the event. The slots are emptied afterwards so that a
  // second start cannot hand over the same blocks again.
  GameEvent *event = EventTrainerEye_Create(GS(env), *EyeData(a), *EyeData(b));
  // The event frees the data it was given.
  *EyeData(a) = *EyeData(b) = nullptr;
  return Start(env, event);
}

u32 Scrcmd_Trainer_TrainerGetActorID(VM *vm, FieldScriptEnv *env) {
  const u16 state = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // Gives 0 both for a state without a slot and for a sighting that has no actor.
  const TrainerSightSetup *s = Sight(env, state);
  *result = s && s->actor ? GetActorUID(s->actor) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Trainer_TrainerEyeGetBattleType(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)Sight(env, 0)->clashKind;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Trainer_ActorGetTrainerID(VM *vm, FieldScriptEnv *env) {
  // The trainer is worked out from the id of the running script, which is why this command takes
  // no trainer operand.
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)GetNPCTrainerIDFromSCRID(ScriptWork_GetSCRID(Work(env)));
  return SCRCMD_CONTINUE;
}

// Adds to the stadium record only while the player's zone is the stadium. It is called as the
// battle event is handed over, so the battle counts whatever its outcome.
static void RecordFerrowickStadiumBattle(FieldScriptEnv *env) {
  GameData *gd = GD(env);
  if (IsZoneFerrowickStadium(PlayerState_GetZoneID(GameData_GetPlayerState(gd))))
    RecordAddOne((RecordBlock *)GameData_GetRecords(gd), RECORD_STADIUM_BATTLES);
}

static BOOL IsDoubleTrainer(u32 trainer) {
  return TrainerData_GetParam(trainer, TRAINER_PARAM_BATTLE_KIND) == TRAINER_KIND_DOUBLE;
}

u32 Scrcmd_Trainer_CallTrainerBattle(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  // Not const, because a double trainer takes the second place too: first 40 with second 0 becomes
  // 40 and 40, while a single trainer leaves second at 0.
  u16 second = ScriptReadAny(vm, env);
  const u16 flags = ScriptReadAny(vm, env);
  // Decided by the first trainer alone; a second trainer given by the script does not change the
  // kind.
  const u32 kind = TrainerData_GetParam(first, TRAINER_PARAM_BATTLE_KIND);
  // A double trainer met alone fights both places.
  if (second == 0 && IsDoubleTrainer(first)) second = first;
  // The result of Start is dropped because the stadium count still has to follow; the command then
  // returns the wait itself.
  Start(env, EventTrainerBattleCall_Create(GS(env), FieldOf(env), kind, 0, first, second, flags));
  RecordFerrowickStadiumBattle(env);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Trainer_CallTrainerMultiBattle(VM *vm, FieldScriptEnv *env) {
  const u16 partner = ScriptReadAny(vm, env);
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  const u16 flags = ScriptReadAny(vm, env);
  // Always a double battle, whatever the trainers' own data says, and the second opponent is
  // passed as given, with no filling in from the first.
  Start(env, EventTrainerBattleCall_Create(GS(env), FieldOf(env), TRAINER_KIND_DOUBLE, partner, first, second, flags));
  RecordFerrowickStadiumBattle(env);
  return SCRCMD_WAIT;
}

// Follows CallTrainerBattle, including the double trainer taking both places, but passes an extra
// slot operand and does not add to the stadium record.
u32 Scrcmd_Trainer_CallTradedVoskelBattle(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  u16 second = ScriptReadAny(vm, env);
  const u16 flags = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  const u32 kind = TrainerData_GetParam(first, TRAINER_PARAM_BATTLE_KIND);
  if (second == 0 && IsDoubleTrainer(first)) second = first;
  return Start(env, LoadTradedVoskelBattleStats(GS(env), FieldOf(env), kind, 0, first, second, flags, slot));
}

u32 Scrcmd_Trainer_TrainerGetMessageTypes(VM *vm, FieldScriptEnv *env) {
  u16 *a = ScriptReadVar(vm, env);
  u16 *b = ScriptReadVar(vm, env);
  u16 *c = ScriptReadVar(vm, env);
  const u32 script = ScriptWork_GetSCRID(Work(env));
  const u32 trainer = GetNPCTrainerIDFromSCRID(script);
  // Picks one of three sets: 0, 2, 24 for a single trainer; 7, 9, 10 for a double trainer whose
  // script is the second of the pair; 3, 5, 6 for the other one. The pair is asked about only once
  // the trainer is known to be double.
  if (!IsDoubleTrainer(trainer)) *a = 0, *b = 2, *c = 24;
  else if (isTrainerScrIdDoublePair2(script)) *a = 7, *b = 9, *c = 10;
  else *a = 3, *b = 5, *c = 6;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Trainer_TrainerGetBattleType(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  *result = (u8)TrainerData_GetParam(trainer, TRAINER_PARAM_BATTLE_KIND);
  return SCRCMD_CONTINUE;
}

// Goes from trainer to class and from class to music, so trainers of one class share a tune.
// TrainerClassBGMPlayPush skips the first step and takes the class from the script.
u32 Scrcmd_Trainer_TrainerBGMPlayPush(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  const u32 cls = TrainerData_GetParam(trainer, TRAINER_PARAM_CLASS);
  return Start(env, EventBGMPlayPush_Create(GS(env), GetTrainerClassEyeBGMID(cls)));
}

u32 Scrcmd_Trainer_TrainerClassBGMPlayPush(VM *vm, FieldScriptEnv *env) {
  const u16 cls = ScriptReadAny(vm, env);
  return Start(env, EventBGMPlayPush_Create(GS(env), GetTrainerClassEyeBGMID(cls)));
}

// Finds the tune as TrainerBGMPlayPush does, but plays it through the plain play event and not the
// push one.
u32 Scrcmd_Trainer_TrainerBGMPlay(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  const u32 cls = TrainerData_GetParam(trainer, TRAINER_PARAM_CLASS);
  return Start(env, EventBGMPlay_Create(GS(env), GetTrainerClassEyeBGMID(cls)));
}

// Both battle-end commands, trainer and wild, come back through this one call, so a change here
// affects both.
static u32 ReturnToField(FieldScriptEnv *env) {
  return Start(env, CallFieldMapEntranceInTransition(GS(env), FieldOf(env), 0, 0, 1, 0, 0));
}

u32 Scrcmd_Trainer_CallTrainerBattleEnd(VM *, FieldScriptEnv *env) { return ReturnToField(env); }

u32 Scrcmd_Trainer_TrainerGetFieldAction(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  // The action is tested first, so a trainer with both an action and a prize gives 1 and the prize
  // is never looked up. Only a prize gives 2, neither gives 0.
  if (TrainerData_GetParam(trainer, TRAINER_PARAM_ACTION)) *result = 1;
  else if (TrainerData_GetParam(trainer, TRAINER_PARAM_PRIZE)) *result = 2;
  else *result = 0;
  return SCRCMD_CONTINUE;
}

// Gives the raw prize value; 0 means no prize, matching the test in TrainerGetFieldAction.
u32 Scrcmd_Trainer_TrainerGetPrizeItem(VM *vm, FieldScriptEnv *env) {
  const u16 trainer = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)TrainerData_GetParam(trainer, TRAINER_PARAM_PRIZE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Encount_CallWildBattle(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  const u16 level = ScriptReadAny(vm, env);
  const u16 flags = ScriptReadAny(vm, env);
  // Passes 0 for the extra value that CallWildBattleEx reads from the script; otherwise the two
  // commands are the same.
  return Start(env, EventWildBattleCall_CreateStatic(Field_GetEncountSystem(FieldOf(env)), species, level, 0, flags));
}

u32 Scrcmd_Encount_CallWildBattleEx(VM *vm, FieldScriptEnv *env) {
  const u16 species = ScriptReadAny(vm, env);
  const u16 level = ScriptReadAny(vm, env);
  // Comes before the flags in the script's operands, so the reading order must stay as it is.
  const u16 extra = ScriptReadAny(vm, env);
  const u16 flags = ScriptReadAny(vm, env);
  return Start(env,
               EventWildBattleCall_CreateStatic(Field_GetEncountSystem(FieldOf(env)), species, level, extra, flags));
}

u32 Scrcmd_Encount_CallWildBattleEnd(VM *, FieldScriptEnv *env) { return ReturnToField(env); }

u32 Scrcmd_Encount_CallCaptureDemo(VM *, FieldScriptEnv *env) {
  return Start(env, EventCaptureDemo_Create(GS(env), FieldOf(env), CAPTURE_DEMO_HEAP));
}

} // namespace QZ_NS
