// The gyms' and the roller coaster's machinery as scripts drive it: each
// command makes one call into the zone's gimmick and, where the gimmick
// answers with an event, waits for it.
#include "gx/gx_disp.h"

#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_gym.h"
#include "m2/services.h"

namespace QZ_NS {

// Turns script commands into single calls on the gyms' and the roller coaster's gimmicks. Each
// command reads its arguments from the VM, finds the game system or the field through the script
// environment, and makes its call. Where the gimmick returns an event, CallEvent hands it to the
// script's work and the script waits. The other commands return a fixed code: most continue at
// once, while a few wait without having an event. No state is kept here; it stays with the
// gimmicks.
enum : u32 {
  SE_GYM_FAN_AMBIENCE = 2073,
  STAGE_BRIGHTNESS = 8,
};

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  // Gives null when there is no game system, and the gimmick calls that use it receive that null
  // as their field.
  return gs ? GSYS_GetField(gs) : nullptr;
}
static u16 Lit(VM *vm) { return VM_Read16(vm); }

// The gimmick's event when it gives one; at least one frame either way.
static u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  // Waits even for a null event, so a command that must go straight on in that case has to test
  // the event itself, as GymElecSetProgress does.
  return SCRCMD_WAIT;
}

// ---- roller coaster

u32 Scrcmd_Gym_RollerCoasterCallSwitch(VM *vm, FieldScriptEnv *env) {
  const u16 sw = Lit(vm);
  return CallEvent(env, RollerCoaster_CreateSwitchEvent(GS(env), sw));
}
u32 Scrcmd_Gym_RollerCoasterSetCarIntroSeen(VM *vm, FieldScriptEnv *env) {
  RollerCoaster_SetCarIntroSeen(GS(env), Lit(vm));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_RollerCoasterAmbienceStart(VM *, FieldScriptEnv *env) {
  RollerCoaster_StartAmbience(GS(env));
  return SCRCMD_CONTINUE;
}

// ---- lifts and freight

u32 Scrcmd_Gym_FlapegliskGymPrepareFreight(VM *, FieldScriptEnv *env) {
  FlapegliskGym_PrepareFreight(GS(env));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_FlapegliskLiftPlaceAtBottom(VM *vm, FieldScriptEnv *env) {
  FlapegliskLift_PlaceAtBottom(GS(env), Lit(vm));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_FlapegliskGymCallElevator(VM *vm, FieldScriptEnv *env) {
  // The two reads are separate statements because C++ does not fix the order in which call
  // arguments are evaluated; read inside the call, first and second could change places.
  const u16 first = Lit(vm);
  const u16 second = Lit(vm);
  return CallEvent(env, FlapegliskGym_CreateElevatorEvent(GS(env), first, second));
}
u32 Scrcmd_Gym_FlapegliskGymCallFreight(VM *vm, FieldScriptEnv *env) {
  const u16 mode = Lit(vm);
  // Mode 1 gives a = 1, b = 0 and mode 2 gives 1, 1; any other mode gives 0, 0.
  const u32 a = mode == 1 || mode == 2 ? 1 : 0;
  const u32 b = mode == 2 ? 1 : 0;
  return CallEvent(env, FlapegliskGym_CreateFreightEvent(GS(env), a, b));
}
u32 Scrcmd_Gym_FlapegliskLiftCallMove(VM *vm, FieldScriptEnv *env) {
  const u16 mode = Lit(vm);
  // Unlike the freight, mode 2 clears a here: 0 gives 0, 0, mode 2 gives 0, 1, and any other
  // value, such as 1 or 3, gives 1, 0.
  const u32 a = mode != 0 && mode != 2 ? 1 : 0;
  const u32 b = mode == 2 ? 1 : 0;
  return CallEvent(env, FlapegliskLift_CreateMoveEvent(GS(env), a, b));
}

// ---- switches

u32 Scrcmd_Gym_VeiskaGymCallSwitchAnim(VM *vm, FieldScriptEnv *env) {
  const u16 sw = Lit(vm);
  return CallEvent(env, GymVeiska_CreateSwitchAnimEvent(GS(env), sw));
}
u32 Scrcmd_Gym_VeiskaGymCallFlipSwitch(VM *vm, FieldScriptEnv *env) {
  const u16 sw = Lit(vm);
  return CallEvent(env, GymVeiska_CreateFlipSwitchEvent(GS(env), sw));
}
u32 Scrcmd_Gym_VeiskaGymToggleMovementAtPlace(VM *vm, FieldScriptEnv *env) {
  GymVeiska_ToggleMovementAtPlace(GS(env), Lit(vm));
  return SCRCMD_CONTINUE;
}

// ---- the stage gym

u32 Scrcmd_Gym_GymElecReapplyProgress(VM *, FieldScriptEnv *env) {
  GymElec_ReapplyProgress(FieldOf(env));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_GymElecSetFollower(VM *vm, FieldScriptEnv *env) {
  // Three values in script order, all read even if attach is 0, so the VM ends up past the whole
  // command.
  const u16 attach = Lit(vm);
  const u16 first = Lit(vm);
  const u16 second = Lit(vm);
  GymElec_SetFollower(FieldOf(env), attach, first, second);
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_GymElecSetProgress(VM *vm, FieldScriptEnv *env) {
  const u16 progress = Lit(vm);
  GameEvent *event = GymElec_SetProgress(GS(env), progress);
  // Waits only if the change of progress produced an event; otherwise the script continues without
  // losing a frame.
  return event ? CallEvent(env, event) : SCRCMD_CONTINUE;
}
// One number covers four kinds of change, and each group is shifted back to start at 0.
u32 Scrcmd_Gym_GymElecSetStage(VM *vm, FieldScriptEnv *env) {
  const u16 stage = Lit(vm);
  Field *field = FieldOf(env);
  switch (stage) {
  case 0:
  case 1:
  case 2:
    // Stages 0 to 2 are passed on unchanged as the effects mode.
    GymElec_SetEffectsMode(field, stage);
    break;
  case 3:
  case 4:
    // 3 becomes 0 and 4 becomes 1.
    GymElec_ShowModel(field, stage - 3);
    break;
  case 5:
  case 6:
    // 5 becomes 0 and 6 becomes 1, for the other stage object.
    GymElec_ShowStageObject5(field, stage - 5);
    break;
  case 7:
    // Stage 7 sets brightness 8 and stage 8 puts it back to 0; numbers above 8 do nothing.
    GymElec_SetBrightness(field, STAGE_BRIGHTNESS);
    break;
  case 8:
    GymElec_SetBrightness(field, 0);
    break;
  default:
    break;
  }
  return SCRCMD_CONTINUE;
}

// ---- the others

u32 Scrcmd_Gym_GymInsectPlayObject(VM *vm, FieldScriptEnv *env) {
  // Read with ScriptReadAny, where the other commands here use a plain 16-bit read; the two are
  // not interchangeable for existing scripts.
  const u16 column = ScriptReadAny(vm, env);
  GymInsect_PlayObject(FieldOf(env), column);
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_GymInsectShowEffect(VM *, FieldScriptEnv *env) {
  GymInsect_ShowEffect(FieldOf(env));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_DruzhuthouGymFireCannon(VM *vm, FieldScriptEnv *env) {
  const u16 cannon = Lit(vm);
  return CallEvent(env, GymDruzhuthou_StartCannon(GS(env), cannon));
}
u32 Scrcmd_Gym_GafabrouvGymStopModelAnimations(VM *vm, FieldScriptEnv *env) {
  GymGafabrouv_StopModelAnimations(GS(env), Lit(vm));
  // Waits although no event is involved, as do the next three commands; returning SCRCMD_CONTINUE
  // would let the script's next command run sooner.
  return SCRCMD_WAIT;
}
u32 Scrcmd_Gym_GafabrouvGymSetActorFlag(VM *vm, FieldScriptEnv *env) {
  GymGafabrouv_SetActorFlag(GS(env), Lit(vm));
  return SCRCMD_WAIT;
}
u32 Scrcmd_Gym_NaskiarGymPlayLeaderSplash(VM *, FieldScriptEnv *env) {
  GymNaskiar_PlayLeaderSplash(FieldOf(env));
  return SCRCMD_WAIT;
}
u32 Scrcmd_Gym_NaskiarGymPlayLeaderWaves(VM *, FieldScriptEnv *env) {
  GymNaskiar_PlayLeaderWaves(FieldOf(env));
  return SCRCMD_WAIT;
}
u32 Scrcmd_Gym_KeslaekaGymCallMove(VM *vm, FieldScriptEnv *env) {
  const u16 move = Lit(vm);
  return CallEvent(env, GymKeslaeka_CreateMoveEvent(GS(env), move));
}
u32 Scrcmd_Gym_KeslaekaGymRefreshVars(VM *, FieldScriptEnv *env) {
  GymKeslaeka_RefreshVars(GS(env));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_KeslaekaGymCallButton(VM *vm, FieldScriptEnv *env) {
  const u16 button = Lit(vm);
  return CallEvent(env, GymKeslaeka_CreateButtonEvent(GS(env), button));
}
u32 Scrcmd_Gym_KeslaekaGymFreeHeap(VM *, FieldScriptEnv *env) {
  // Freeing and creating are separate commands, and nothing here pairs them, so the script is
  // responsible for their order.
  GymKeslaeka_FreeHeap(GS(env));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_KeslaekaGymCreateHeap(VM *, FieldScriptEnv *env) {
  GymKeslaeka_CreateHeap(GS(env));
  return SCRCMD_CONTINUE;
}
u32 Scrcmd_Gym_Gym0601FanAmbienceStart(VM *, FieldScriptEnv *env) {
  GameData *gd = FieldScriptEnv_GetGameData(env);
  // Either the game data or its sound system may be absent; the ambience is then skipped and the
  // script continues as usual.
  FieldSnd *sound = gd ? GameData_GetFieldSoundSystem(gd) : nullptr;
  if (sound) FieldSnd_PlayAmbience(sound, SE_GYM_FAN_AMBIENCE);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
