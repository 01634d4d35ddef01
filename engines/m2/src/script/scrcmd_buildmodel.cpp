// Commands on the map's building models: animations by position or by a
// numbered handle, swapping and hiding models, the creature centre's and
// hall of fame's machine sequences, the terminal's sequences and the
// place-name banner.
#include "base/machine_mem.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_prop.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Script commands that find a building model on the current field and act on it. The prop is
// reached through the game system, the field, its 3D mapper and the prop system; if a link is
// missing the lookup gives null and the command has no effect, though its operands are still read.
// One group names the prop by model and grid position on each call, the other by the id of a
// handle that has to be created first. Longer sequences are built as game events and handed to the
// script's work while the script waits.
enum : u32 {
  ANM_PLAY = 0,
  ANM_PLAY_BACKWARDS = 1,
  ANM_PLAY_LOOP = 2,
  ANM_PAUSE = 3,
};

// The handle BMHndAnmWait waits for: one wait at a time in the program.
QZ_MACHBSS static u16 sWaitedHandle;

static GameSystem *GS(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
static Field *FieldOf(FieldScriptEnv *env) {
  GameSystem *gs = GS(env);
  return gs ? GSYS_GetField(gs) : nullptr;
}

// Null when there is no game system, field, mapper or prop system, so callers test this one result
// instead of each link.
FieldPropSystem *GetScrEnvBMSystem(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  return mapper ? FieldG3DMapper_GetBMSystem(mapper) : nullptr;
}

FieldChunkPropHolder *FieldPropSystem_FindPropAtGPos(FieldPropSystem *system, u32 model, u16 x, u16 z) {
  if (!system) return nullptr;
  // Turns grid cells into fixed-point world units. FX_fx32 has 12 fraction bits, so a shift of 16
  // makes a cell 16 units wide: x = 3 gives 0x30000, which is 48.0. No half cell is added, and the
  // height is passed as 0.
  const VEC_Vec pos{(FX_fx32)((u32)x << 16), 0, (FX_fx32)((u32)z << 16)};
  return FieldPropSystem_FindPropAtPos(system, model, &pos);
}

// Reads model, x and z; the prop there, or none.
static FieldChunkPropHolder *ReadProp(VM *vm, FieldScriptEnv *env, FieldPropSystem **system) {
  const u16 model = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env);
  const u16 z = ScriptReadAny(vm, env);
  *system = GetScrEnvBMSystem(env);
  // A null system passes through here and comes back as a null prop, so callers need to test only
  // the prop before using either pointer.
  return FieldPropSystem_FindPropAtGPos(*system, model, x, z);
}

static FieldPropHandle *ReadHandle(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  FieldPropSystem *system = GetScrEnvBMSystem(env);
  return system ? FieldPropSystem_FindHandleByID(system, id) : nullptr;
}

// ---- by handle

u32 Scrcmd_Buildmodel_BMCreateHandleByGPos(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  const u16 model = ScriptReadAny(vm, env);
  const u16 x = ScriptReadAny(vm, env);
  const u16 z = ScriptReadAny(vm, env);
  FieldPropSystem *system = GetScrEnvBMSystem(env);
  // Without a prop system the script variable keeps its old value; the id is written only after a
  // creation attempt.
  if (!system) return SCRCMD_CONTINUE;
  const VEC_Vec pos{(FX_fx32)((u32)x << 16), 0, (FX_fx32)((u32)z << 16)};
  FieldPropHandle *handle = FieldPropSystem_CreateHandleAtPos(system, model, &pos);
  // No prop there: the id the prop system gives a missing handle.
  if (result) *result = (u16)FieldPropSystem_GetHandleID(system, handle);
  return SCRCMD_CONTINUE;
}

// Ends the life of an id made by BMCreateHandleByGPos. An id that finds no handle is ignored.
u32 Scrcmd_Buildmodel_BMReleaseHandle(VM *vm, FieldScriptEnv *env) {
  FieldPropHandle *handle = ReadHandle(vm, env);
  if (handle) FieldPropHandle_Free(handle);
  return SCRCMD_CONTINUE;
}

static u32 HandleAnm(VM *vm, FieldScriptEnv *env, u32 command, BOOL sound) {
  FieldPropHandle *handle = ReadHandle(vm, env);
  // Read before the null test so that the script moves past both operands even when the handle is
  // missing.
  const u16 anm = ScriptReadAny(vm, env);
  if (!handle) return SCRCMD_CONTINUE;
  FieldPropHandle_CallAnmCmd(handle, anm, command);
  u16 se;
  // The sound id is filled in only when the query succeeds, so the order of these tests keeps an
  // unset value from being played.
  if (sound && FieldPropHandle_GetAnimSoundID(handle, &se)) QJL_SndSEPlay(se);
  return SCRCMD_CONTINUE;
}

// Despite the plain name this one loops, and it plays no sound; the audio-visual command below
// sends ANM_PLAY and adds the sound.
u32 Scrcmd_Buildmodel_BMHndAnmPlay(VM *vm, FieldScriptEnv *env) { return HandleAnm(vm, env, ANM_PLAY_LOOP, FALSE); }
u32 Scrcmd_Buildmodel_BMHndAudioVisualAnmPlay(VM *vm, FieldScriptEnv *env) {
  return HandleAnm(vm, env, ANM_PLAY, TRUE);
}

u32 Scrcmd_Buildmodel_BMHndAnmPause(VM *vm, FieldScriptEnv *env) {
  FieldPropHandle *handle = ReadHandle(vm, env);
  if (handle) FieldPropHandle_CallAnmCmdSilent(handle, ANM_PAUSE);
  return SCRCMD_CONTINUE;
}

// Polled until it returns nonzero. A handle that can't be found ends the wait at once, since
// otherwise the script would never go on.
int ScriptNative_BMHndAnmWait(VM *, FieldScriptEnv *env) {
  FieldPropSystem *system = GetScrEnvBMSystem(env);
  FieldPropHandle *handle = system ? FieldPropSystem_FindHandleByID(system, sWaitedHandle) : nullptr;
  if (!handle) return 1;
  // Both are asked every frame: the finished animation is paused here. The
  // sound query answers whether the animation's sound still plays.
  const BOOL idle = FieldPropHandle_IsAnmFinished(handle);
  const BOOL playing = FieldPropHandle_IsAnimSoundFinished(handle);
  // Both answers are already in locals, so neither query is skipped. An animation that has ended
  // while its sound still plays gives 1 && !1 = 0, and the wait goes on.
  return idle && !playing;
}

u32 Scrcmd_Buildmodel_BMHndAnmWait(VM *vm, FieldScriptEnv *env) {
  // The callback receives only the VM and the environment, so the id is kept in the file's static;
  // a later wait command overwrites it.
  sWaitedHandle = ScriptReadAny(vm, env);
  VM_SetNativeCallback(vm, ScriptNative_BMHndAnmWait);
  return SCRCMD_WAIT;
}

// ---- by position

static u32 PropAnm(VM *vm, FieldScriptEnv *env, u32 first, s32 then) {
  FieldPropSystem *system;
  FieldChunkPropHolder *prop = ReadProp(vm, env, &system);
  if (!prop) return SCRCMD_CONTINUE;
  // The position commands address animation 0 of the prop and take no animation number from the
  // script.
  FieldChunkPropHolder_CallAnmCmd(system, prop, 0, first);
  // The second command is signed so that -1 can mean none, because 0 is itself a real command,
  // ANM_PLAY.
  if (then >= 0) FieldChunkPropHolder_CallAnmCmd(system, prop, 0, (u32)then);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Buildmodel_BMAnmPlayInv(VM *vm, FieldScriptEnv *env) {
  // Sends two commands in one call, play backwards and then pause, in that order.
  return PropAnm(vm, env, ANM_PLAY_BACKWARDS, ANM_PAUSE);
}
u32 Scrcmd_Buildmodel_BMAnmPlayLoop(VM *vm, FieldScriptEnv *env) { return PropAnm(vm, env, ANM_PLAY_LOOP, -1); }

u32 Scrcmd_Buildmodel_BMSetVisible(VM *vm, FieldScriptEnv *env) {
  FieldPropSystem *system;
  FieldChunkPropHolder *prop = ReadProp(vm, env, &system);
  // Taken from the script even when no prop was found; any nonzero value means visible.
  const u16 visible = ScriptReadAny(vm, env);
  if (prop) FieldChunkPropHolder_SetVisible(prop, visible != 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Buildmodel_BMChangeMdlID(VM *vm, FieldScriptEnv *env) {
  FieldPropSystem *system;
  FieldChunkPropHolder *prop = ReadProp(vm, env, &system);
  // The second model operand. The first one, read by ReadProp, picks the prop to change, and this
  // one is what it changes to.
  const u16 model = ScriptReadAny(vm, env);
  if (prop) FieldChunkPropHolder_ChangeResID(system, prop, model);
  return SCRCMD_CONTINUE;
}

// ---- sequences

static u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  // The answer is SCRCMD_WAIT even when the creator gave no event, in which case nothing is
  // queued.
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}
static GameEvent *ScriptEvent(FieldScriptEnv *env) {
  return ScriptWork_GetEvent(FieldScriptEnv_GetScriptWork(env));
}

u32 Scrcmd_Buildmodel_BMPlayHOFMachineSeq(VM *, FieldScriptEnv *env) {
  return CallEvent(env, EventHallOfFameMachine_Create(GS(env), ScriptEvent(env)));
}

u32 Scrcmd_Buildmodel_VoskcenPlayHealingSequence(VM *vm, FieldScriptEnv *env) {
  const u16 count = ScriptReadAny(vm, env);
  return CallEvent(env, EventVoskCenHeal_Create(GS(env), ScriptEvent(env), count));
}

u32 Scrcmd_Buildmodel_VoskcenPCOpen(VM *, FieldScriptEnv *env) {
  // The PC and door creators take the script's event first and the game system second, the reverse
  // of the hall of fame and healing creators above.
  return CallEvent(env, CreatePCSoundCallEvent(ScriptEvent(env), GS(env), FieldOf(env)));
}

u32 Scrcmd_Buildmodel_VoskcenPCIdle(VM *, FieldScriptEnv *env) {
  return CallEvent(env, CreatePCIdleCallEvent(ScriptEvent(env), GS(env), FieldOf(env)));
}

u32 Scrcmd_Buildmodel_VoskcenPCClose(VM *vm, FieldScriptEnv *env) {
  const u16 quiet = ScriptReadAny(vm, env);
  return CallEvent(env, FieldDoorAnime_StartClose(ScriptEvent(env), GS(env), FieldOf(env), quiet));
}

u32 Scrcmd_PlaceName_CallPlaceNameDisp(VM *, FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  // Starts the banner for the script's zone and lets the script continue at once, with no event to
  // wait on.
  if (field) BeginForcePlaceNameDisp(Field_GetPlaceName(field), FieldScriptEnv_GetZoneID(env));
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS
