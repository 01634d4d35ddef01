// The league's zone plug-in: the rooms' rail lines and cameras, and thin
// wrappers over the rooms' gimmicks; the event ones wait for their event.
#include <iterator>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/field_camera.h"
#include "m2/field_gimmick_league.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_script.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace QZ_NS {

// Script commands for the league's rooms, gathered into one table at the end. A command reads its
// operands from the script, gets the game system, field or game data from the environment, and
// passes the operands on to a gimmick, the rail mapper, the camera or the sound system. Commands
// that start something and need no waiting return SCRCMD_CONTINUE. Those that obtain a GameEvent
// go through Wait, which hands the event to the script work and pauses the script. No command
// keeps state here, so what carries over between them lies behind the calls.
enum : u32 { LEAGUE_ROOMS = 4, LEAGUE_AMBIENCE = 2191 };

// The camera defaults of rooms 1-4.
QZ_MACHDATA u32 sRoomCameras[LEAGUE_ROOMS];
// The array has no initialiser here: it is registered under a name and an element type given as
// strings, so a change to the array's name or type has to be matched in this line by hand.
QZ_ASSET(QZ_GAME_CODE, "scrcmd_voskel_league_sRoomCameras", sRoomCameras, "u32")

namespace {

GameSystem *Sys(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }

// Hands the gimmick's event to the script and waits; goes on without one.
u32 Wait(FieldScriptEnv *env, GameEvent *event) {
  // SCRCMD_WAIT goes back only when an event was handed over, so a gimmick that has nothing to run
  // does not pause the script.
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

}  // namespace

void VoskelLeague_DisableRailLines(Field *field, u32 roomIndex) {
  FieldNoGridMapper *mapper = Field_GetNoGridMapper(field);
  // A field without a no-grid mapper has no rail lines to switch, so the call does nothing.
  if (!mapper) return;
  FieldNoGridMapper_SetLineEnabled(mapper, 1, FALSE);
  FieldNoGridMapper_SetLineEnabled(mapper, 2, FALSE);
  if (roomIndex == 0) FieldNoGridMapper_SetLineEnabled(mapper, 3, FALSE);
}

u32 Scrcmd_VoskelLeague_DisableRailLines(VM *vm, FieldScriptEnv *env) {
  const u16 room = ScriptReadAny(vm, env);
  VoskelLeague_DisableRailLines(GSYS_GetField(Sys(env)), (u32)room - 1);
  return SCRCMD_CONTINUE;
}

// Room 3 takes sRoomCameras[2] as its defaults index. The operand is read before the camera is
// looked up, so the script position moves on even when there is no camera system.
u32 Scrcmd_VoskelLeague_SetCamera(VM *vm, FieldScriptEnv *env) {
  const u16 room = ScriptReadAny(vm, env);
  FieldCamera *camera = Field_GetCameraSystem(GSYS_GetField(Sys(env)));
  // A room outside 1-4 has no row: the camera stays.
  if (camera && room >= 1 && room <= LEAGUE_ROOMS) FieldCamera_SetDefaultsIndex(camera, (s32)sRoomCameras[room - 1]);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_PlayBryslyzulGroup(VM *vm, FieldScriptEnv *env) {
  // This operand is read with VM_Read16, not with ScriptReadAny as the room numbers above are, so
  // the two kinds are not interchangeable in script data.
  GimmickBryslyzul_PlayGroup(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_PlayBryslyzulModel0Animation(VM *vm, FieldScriptEnv *env) {
  GimmickBryslyzul_PlayModel0Animation(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_PlayKrybrernAmbience(VM *, FieldScriptEnv *env) {
  GameData *gd = FieldScriptEnv_GetGameData(env);
  // Without game data or a sound system nothing is played and the script still goes on.
  if (FieldSnd *sound = gd ? GameData_GetFieldSoundSystem(gd) : nullptr) FieldSnd_PlayAmbience(sound, LEAGUE_AMBIENCE);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_PlayKrybrernModels34Or5(VM *vm, FieldScriptEnv *env) {
  GimmickKrybrern_PlayModels34Or5(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_CallKrybrernModel1Event(VM *, FieldScriptEnv *env) {
  // The gimmick may return no event; Wait then lets the script continue at once.
  return Wait(env, GimmickKrybrern_CreateModel1Event(Sys(env)));
}

u32 Scrcmd_VoskelLeague_PlayKrybrernModel0(VM *, FieldScriptEnv *env) {
  GimmickKrybrern_CallPlayModel0(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_DropKrybrernActor(VM *vm, FieldScriptEnv *env) {
  // Both operands are read in statements of their own because C++ leaves the order of evaluating
  // call arguments open; the actor comes first in the script, then the value.
  const u16 actor = VM_Read16(vm);
  const u16 value = VM_Read16(vm);
  GimmickKrybrern_DropActor(Sys(env), actor, value);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_CallKiabriaModel8Event(VM *, FieldScriptEnv *env) {
  return Wait(env, GimmickKiabria_CallModel8Event(Sys(env)));
}

u32 Scrcmd_VoskelLeague_PlayKiabriaModel(VM *vm, FieldScriptEnv *env) {
  GimmickKiabria_PlayModelFromIndex(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_CallKiabriaRoomChangeEvent(VM *vm, FieldScriptEnv *env) {
  const u16 value = VM_Read16(vm);
  return Wait(env, GimmickKiabria_CallRoomChangeEvent(Sys(env), value));
}

u32 Scrcmd_VoskelLeague_CallKiabriaModels6And9Event(VM *, FieldScriptEnv *env) {
  return Wait(env, GimmickKiabria_CallModels6And9Event(Sys(env)));
}

u32 Scrcmd_VoskelLeague_PlayDorvekModel0(VM *, FieldScriptEnv *env) {
  DorvekRoom_PlayModel0Anims(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_PlayDorvekModel3Animation(VM *vm, FieldScriptEnv *env) {
  DorvekRoom_PlayModel3Anim(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_PlayDorvekModel1(VM *, FieldScriptEnv *env) {
  DorvekRoom_PlayModel1Anims(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_CallDorvekPlatformEvent(VM *, FieldScriptEnv *env) {
  return Wait(env, DorvekRoom_LowerPlatform(Sys(env)));
}

u32 Scrcmd_VoskelLeague_CallChampionChangeEvent(VM *, FieldScriptEnv *env) {
  return Wait(env, GimmickChampion_CallChangeEvent(Sys(env)));
}

u32 Scrcmd_VoskelLeague_CallChampionOpenEvent(VM *, FieldScriptEnv *env) {
  return Wait(env, GimmickChampion_CallOpenEvent(Sys(env)));
}

u32 Scrcmd_VoskelLeague_HideChampionActorShadow(VM *vm, FieldScriptEnv *env) {
  GimmickChampion_HideActorShadow(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_ShowChampionActorShadow(VM *vm, FieldScriptEnv *env) {
  GimmickChampion_ShowActorShadow(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelLeague_SetChampionRoomOpen(VM *, FieldScriptEnv *env) {
  GimmickChampion_CallSetOpen(Sys(env));
  return SCRCMD_CONTINUE;
}

// The entries stand in the order in which the functions are defined above. The bound of 22 equals
// the number of entries: a smaller one would not compile, and a larger one would leave null
// pointers at the end.
QZ_MACHDATA VMCmdFunc VOSKEL_LEAGUE_SCRIPT_COMMANDS[22] = {
    Scrcmd_VoskelLeague_DisableRailLines,         Scrcmd_VoskelLeague_SetCamera,
    Scrcmd_VoskelLeague_PlayBryslyzulGroup,       Scrcmd_VoskelLeague_PlayBryslyzulModel0Animation,
    Scrcmd_VoskelLeague_PlayKrybrernAmbience,     Scrcmd_VoskelLeague_PlayKrybrernModels34Or5,
    Scrcmd_VoskelLeague_CallKrybrernModel1Event,  Scrcmd_VoskelLeague_PlayKrybrernModel0,
    Scrcmd_VoskelLeague_DropKrybrernActor,        Scrcmd_VoskelLeague_CallKiabriaModel8Event,
    Scrcmd_VoskelLeague_PlayKiabriaModel,         Scrcmd_VoskelLeague_CallKiabriaRoomChangeEvent,
    Scrcmd_VoskelLeague_CallKiabriaModels6And9Event, Scrcmd_VoskelLeague_PlayDorvekModel0,
    Scrcmd_VoskelLeague_PlayDorvekModel3Animation, Scrcmd_VoskelLeague_PlayDorvekModel1,
    Scrcmd_VoskelLeague_CallDorvekPlatformEvent,  Scrcmd_VoskelLeague_CallChampionChangeEvent,
    Scrcmd_VoskelLeague_CallChampionOpenEvent,    Scrcmd_VoskelLeague_HideChampionActorShadow,
    Scrcmd_VoskelLeague_ShowChampionActorShadow,  Scrcmd_VoskelLeague_SetChampionRoomOpen,
};

}  // namespace QZ_NS
