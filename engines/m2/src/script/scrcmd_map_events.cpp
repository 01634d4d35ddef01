// The zone plug-ins of a few story maps: the city's season models and
// picture, the hover and throw scenes, the league centre's models, the
// splash and jump, the ruins and the special creature's chase, and three
// scene helpers (shifting an actor, fading a sequence out, black screens).
#include "m2/scrcmd_map_events.h"

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "base/machine_mem.h"
#include "m2/bg_sys.h"
#include "m2/corvix_frigate_password.h"
#include "m2/field_actor.h"
#include "m2/field_g3d.h"
#include "m2/field_script.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vm.h"

namespace QZ_NS {

namespace {

// FX_UNIT is 1.0 in a fixed-point number with 12 fraction bits. The start volume is odd and the
// step is 2, so a fade never lands on exactly zero and ends by going below it.
enum : s32 {
  FX_UNIT = 0x1000,
  FX_HALF_CELL = 0x8000,  // 8 units: half a 16-unit cell
  FADE_START_VOLUME = 127,
  FADE_STEP = 2,
  BLACK = -16,
};
// One bit a plane. 61 is 63 without bit 1, so the main screen's mask leaves out one plane that the
// sub screen's mask includes.
enum : u32 { MAIN_DARK_PLANES = 61, SUB_DARK_PLANES = 63 };

GameSystem *Sys(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
Field *FieldOf(FieldScriptEnv *env) { return GSYS_GetField(Sys(env)); }

// Hands an event to the script; `waitAnyway` waits even without one.
u32 CallEvent(FieldScriptEnv *env, GameEvent *event, BOOL waitAnyway) {
  // A gimmick that creates nothing returns null, and null is not handed to the script work.
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  // This groups as (event || waitAnyway) ? wait : continue, so with waitAnyway FALSE the script
  // goes straight on when there is no event.
  return event || waitAnyway ? SCRCMD_WAIT : SCRCMD_CONTINUE;
}

// A cell's centre along x or z.
FX_fx32 CellCentre(u16 cell) { return (FX_fx32)((u32)cell << 16) + FX_HALF_CELL; }

// Takes three operands in the order x, y, z. x and z are whole cells moved to the cell's centre,
// while y counts half cells with no offset. Cell x = 3 gives 0x30000 + 0x8000 = 0x38000, or 56
// units; y = 2 gives 0x10000, or 16 units.
void ReadThrowTarget(VM *vm, FieldScriptEnv *env, VEC_Vec *target) {
  // Each read takes the next operand, so the three stay separate statements. As arguments of one
  // call, C++ would not fix their order.
  const u16 x = ScriptReadAny(vm, env);
  const u16 y = ScriptReadAny(vm, env);
  const u16 z = ScriptReadAny(vm, env);
  target->x = CellCentre(x);
  // Even the largest y, 65535, gives 0x7FFF8000, which still fits a signed 32-bit value.
  target->y = (FX_fx32)y * FX_HALF_CELL;
  target->z = CellCentre(z);
}

}  // namespace

// Runs one step of the fade that Scrcmd_Plugin14_FadeOutSeq sets up. From 127 the volume goes 125,
// 123 and so on down to 1 over 63 calls; the 64th makes it -1, stops the player and returns 1
// instead of 0.
u32 Plugin14_SeqFadeOutTask(void *data) {
  auto *w = (SeqFadeOutWork *)data;
  // The volume has to stay signed, because falling below zero is what ends the fade.
  w->volume = (s16)(w->volume - FADE_STEP);
  // Volume and stop both act on a player, not on a sequence, so the player is looked up from the
  // stored sequence number.
  const u32 player = QJL_SndSeqGetPlayerIndex(w->seq);
  if (w->volume >= 0) {
    QJL_SndPlayerSetVolume(player, w->volume);
    return 0;
  }
  QJL_SndPlayerStop(player);
  return 1;
}

// ---------------------------------------------------------------- map events 14

u32 Scrcmd_Plugin14_StartRoglifeSeasonAnimations(VM *, FieldScriptEnv *env) {
  RoglifeCity_PlaySeasonModel(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_ShowGC6Model(VM *vm, FieldScriptEnv *env) {
  GimmickGC6_ShowModel01(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_PlayGC6Model(VM *vm, FieldScriptEnv *env) {
  GimmickGC6_PlayModel01(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_StartActorHover(VM *vm, FieldScriptEnv *env) {
  GimmickGC6_CallStartHover(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_PlayGC6Model23(VM *vm, FieldScriptEnv *env) {
  // Only the value 1 passes as true; 0, 2 and anything higher pass as false.
  GimmickGC6_PlayModel23(Sys(env), ScriptReadAny(vm, env) == 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_HideGC6Model3(VM *, FieldScriptEnv *env) {
  GimmickGC6_HideModel3(Sys(env));
  return SCRCMD_CONTINUE;
}

// The offsets are signed so a script can move an actor back.
u32 Scrcmd_Plugin14_ShiftActor(VM *vm, FieldScriptEnv *env) {
  // All three operands are read before the actor is looked up, so the script stands at its next
  // command even when the actor is missing.
  const u16 id = ScriptReadAny(vm, env);
  // Operands arrive as unsigned 16-bit values, and the cast restores the sign: 0xFFFF becomes -1.
  const s16 dx = (s16)ScriptReadAny(vm, env);
  const s16 dz = (s16)ScriptReadAny(vm, env);
  FldActSys *actors = GetScrEnvActorSys(env);
  FieldActor *actor = actors ? FindFieldActor(actors, id) : nullptr;
  // A missing actor or actor system is no error here; the command does nothing and the script goes
  // on.
  if (actor == nullptr) return SCRCMD_CONTINUE;
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  // Offsets are whole world units, not cells: dx = -16 adds -0x10000, which is one 16-unit cell
  // back. y keeps the value copied from the actor.
  pos.x += dx * FX_UNIT;
  pos.z += dz * FX_UNIT;
  SetActorWPosValue(actor, &pos);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_ResetLCDToBlack(VM *, FieldScriptEnv *env) {
  // The enabled layers of both screens are noted before the LCD setup and put back after it, so
  // the setup does not decide which layers are shown.
  const u32 mainLayers = QJL_BGSysGetEnabledBGsA();
  const u32 subLayers = QJL_BGSysGetEnabledBGsB();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(mainLayers);
  QJL_BGSysSetEnabledBGsB(subLayers);
  // Only the 3D surface needs a field. The layers and brightness below are set with or without
  // one.
  if (Field *field = FieldOf(env)) FieldG2D_Prepare3DSurface(field);
  // Master brightness 0 changes nothing on either screen, so the black comes only from the blend
  // brightness set next, at its darkest level of -16, on the planes in the masks.
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
  G2_SetBlendBrightness(MAIN_DARK_PLANES, BLACK);
  G2S_SetBlendBrightness(SUB_DARK_PLANES, BLACK);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_StartLeagueCenterAnimations(VM *, FieldScriptEnv *env) {
  LeagueCenter_PlayModel(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_FadeOutSeq(VM *vm, FieldScriptEnv *env) {
  // Read before the field is checked, so the operand is consumed even when no fade can start.
  const u16 seq = ScriptReadAny(vm, env);
  Field *field = FieldOf(env);
  FieldTaskManager *tasks = field ? Field_GetTaskManager(field) : nullptr;
  if (tasks == nullptr) return SCRCMD_CONTINUE;
  // The fade runs as a field task of its own. This command returns at once and the script does not
  // wait for the sound to end. The task and its data come from the field's heap.
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(SeqFadeOutWork), Plugin14_SeqFadeOutTask);
  auto *w = (SeqFadeOutWork *)FieldTask_GetData(task);
  // Both values are filled in before the task is added, because the task function reads them on
  // its first call.
  w->seq = seq;
  // The fade starts from 127 whatever the player's volume was, so the first step sets 125.
  w->volume = FADE_START_VOLUME;
  FieldTaskManager_AddTask(tasks, task, nullptr);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_LoadRoglifeBG3Picture(VM *, FieldScriptEnv *env) {
  RoglifeCity_RequestBG(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_CallDT9ReleaseEvent(VM *, FieldScriptEnv *env) {
  // TRUE makes the script wait here even if no event could be created.
  return CallEvent(env, GimmickDT9_CreateReleaseEvent(Sys(env)), TRUE);
}

u32 Scrcmd_Plugin14_CallDT9ThrowEvent(VM *vm, FieldScriptEnv *env) {
  // The operands are the actor, the target's x, y and z, the arc and the frames. ReadThrowTarget
  // has to run between the reads of id and arc to keep that order.
  const u16 id = ScriptReadAny(vm, env);
  VEC_Vec target;
  ReadThrowTarget(vm, env, &target);
  const u16 arc = ScriptReadAny(vm, env);
  const u16 frames = ScriptReadAny(vm, env);
  // The throw starts at the actor's position. If the field, the actor system or the actor is
  // missing, it starts from the origin and the event is still created.
  VEC_Vec start = {0, 0, 0};
  Field *field = FieldOf(env);
  FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
  if (FieldActor *actor = actors ? FindFieldActor(actors, id) : nullptr) CopyActorWPos(actor, &start);
  // The arc uses the same half-cell scale as the target's y: 4 gives 0x20000, or 32 units.
  GameEvent *event = GimmickDT9_CreateThrowEvent(Sys(env), &start, &target, (FX_fx32)arc * FX_HALF_CELL, frames);
  return CallEvent(env, event, TRUE);
}

u32 Scrcmd_Plugin14_PlayDT9Thrown(VM *vm, FieldScriptEnv *env) {
  VEC_Vec pos;
  // The position uses the same three operands and scale as the throw's target, so equal operands
  // give the same spot in both commands.
  ReadThrowTarget(vm, env, &pos);
  GimmickDT9_PlayThrown(Sys(env), &pos);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin14_CallDT9WaitThrownDoneEvent(VM *, FieldScriptEnv *env) {
  return CallEvent(env, GimmickDT9_CreateWaitThrownDoneEvent(Sys(env)), TRUE);
}

u32 Scrcmd_Plugin14_CallDT9WaitFifthFrameEvent(VM *, FieldScriptEnv *env) {
  return CallEvent(env, GimmickDT9_CreateWaitFifthFrameEvent(Sys(env)), TRUE);
}

// 1017 is empty: past the table, as an empty slot would be.
QZ_MACHDATA VMCmdFunc PLUGIN_14_SCRIPT_COMMANDS[17] = {
    Scrcmd_Plugin14_StartRoglifeSeasonAnimations, Scrcmd_Plugin14_ShowGC6Model, Scrcmd_Plugin14_PlayGC6Model,
    Scrcmd_Plugin14_StartActorHover, Scrcmd_Plugin14_PlayGC6Model23, Scrcmd_Plugin14_HideGC6Model3,
    Scrcmd_Plugin14_ShiftActor, Scrcmd_Plugin14_ResetLCDToBlack, nullptr,
    Scrcmd_Plugin14_StartLeagueCenterAnimations, Scrcmd_Plugin14_FadeOutSeq,
    Scrcmd_Plugin14_LoadRoglifeBG3Picture, Scrcmd_Plugin14_CallDT9ReleaseEvent,
    Scrcmd_Plugin14_CallDT9ThrowEvent, Scrcmd_Plugin14_PlayDT9Thrown,
    Scrcmd_Plugin14_CallDT9WaitThrownDoneEvent, Scrcmd_Plugin14_CallDT9WaitFifthFrameEvent,
};

// ---------------------------------------------------------------- map events 15

u32 Scrcmd_Plugin15_ShowSplash(VM *vm, FieldScriptEnv *env) {
  const u16 a = ScriptReadAny(vm, env);
  const u16 b = ScriptReadAny(vm, env);
  const u16 c = ScriptReadAny(vm, env);
  GimmickNaskiar_ShowSplash(Sys(env), a, b, c);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin15_JumpActorOut(VM *vm, FieldScriptEnv *env) {
  const u16 a = ScriptReadAny(vm, env);
  const u16 b = ScriptReadAny(vm, env);
  const u16 c = ScriptReadAny(vm, env);
  // The fourth operand is read and dropped. Without this read the script would take it for the
  // start of the next command.
  ScriptReadAny(vm, env);
  // FALSE lets the script go straight on when no jump event is created.
  return CallEvent(env, GimmickNaskiar_CreateJumpEvent(Sys(env), a, b, c), FALSE);
}

// 1002 and 1003 are empty: past the table.
QZ_MACHDATA VMCmdFunc PLUGIN_15_SCRIPT_COMMANDS[2] = {
    Scrcmd_Plugin15_ShowSplash,
    Scrcmd_Plugin15_JumpActorOut,
};

// ---------------------------------------------------------------- map events 16

u32 Scrcmd_Plugin16_ShowRuinsModel(VM *vm, FieldScriptEnv *env) {
  UndergroundRuins_ShowModel(Sys(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin16_SetRuinsAnimFrame(VM *vm, FieldScriptEnv *env) {
  UndergroundRuins_SetAnmEnd(Sys(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin16_PlayRuinsAnim(VM *vm, FieldScriptEnv *env) {
  UndergroundRuins_PlayAnm(Sys(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin16_CallFormEvent(VM *, FieldScriptEnv *env) {
  return CallEvent(env, SpVoskGimmick_CallFormEvent(Sys(env)), FALSE);
}

u32 Scrcmd_Plugin16_HideActor2(VM *, FieldScriptEnv *env) {
  SpVoskGimmick_HideActor2(Sys(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin16_StartChase(VM *vm, FieldScriptEnv *env) {
  SpVoskGimmick_StartChase(FieldOf(env), ScriptReadAny(vm, env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Plugin16_WaitChase(VM *, FieldScriptEnv *env) {
  // The event's data is a single Field pointer. It is stored before CallEvent hands the event
  // over, so Plugin16_WaitChaseEvent does not start with it unset.
  GameEvent *event = GameEvent_Create(Sys(env), nullptr, Plugin16_WaitChaseEvent, sizeof(Field *));
  *(Field **)GameEvent_GetData(event) = FieldOf(env);
  return CallEvent(env, event, TRUE);
}

u32 Scrcmd_Plugin16_DropActor(VM *, FieldScriptEnv *env) {
  SpVoskGimmick_DropActor(FieldOf(env));
  return SCRCMD_CONTINUE;
}

// 1008 is empty: past the table.
QZ_MACHDATA VMCmdFunc PLUGIN_16_SCRIPT_COMMANDS[8] = {
    Scrcmd_Plugin16_ShowRuinsModel, Scrcmd_Plugin16_SetRuinsAnimFrame, Scrcmd_Plugin16_PlayRuinsAnim,
    Scrcmd_Plugin16_CallFormEvent,  Scrcmd_Plugin16_HideActor2,        Scrcmd_Plugin16_StartChase,
    Scrcmd_Plugin16_WaitChase,      Scrcmd_Plugin16_DropActor,
};

}  // namespace QZ_NS
