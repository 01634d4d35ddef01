// The cut-scene, animation and overlay commands.
#include "base/machine_mem.h"

#include "e/field_3d_effects.h"
#include "e/field_bgm.h"
#include "e/field_fade.h"
#include "e/field_system.h"
#include "e/grythe_cutscene.h"
#include "e/legend_cutscene.h"
#include "e/map_prop_script_animations.h"
#include "e/overlay_manager.h"
#include "e/rom_table.h"
#include "e/safari_area_commands.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/services.h"
#include "e/sound_bgm.h"
#include "e/system.h"
#include "e/vragriv_cutscenes.h"

namespace QZ_NS {

// Script commands here read their operands, hand them with the context's field system or task
// manager to the engine's scene, animation and overlay functions, and tell the interpreter how to
// go on. TRUE yields, which suits a command that has just started a task; FALSE lets the script
// run on to its next command. Operands have to be read in the order the script stores them,
// because each read moves the script's position. Some commands work in sequence: an overlay is
// loaded and later unloaded by the same index, and a camera pan is started by one command and
// waited for by another.
QZ_MACHDATA u32 sScriptOverlayIds[SCRIPT_OVERLAYS];
// The array has no initializer here; this entry ties it to its table name and element type, so all
// three must change together.
VAZ_ROM_TABLE("scrcmd_cutscene_sScriptOverlayIds", sScriptOverlayIds, "u32")

namespace {
enum : u32 {
  SCRIPT_EFFECT_HEAP = HEAP_FIELD_TASKS,
  SCENE_MUSIC = 1216,
  SCENE_SOUNDS = 75,
  // Used for loads through the table; command 454 passes the same value under a constant of its
  // own.
  SCRIPT_OVERLAY_MODE = 2,
};

// 722 and 723 read the same five values for their transitions.
BOOL StartLightTransition(ScriptContext *context, void (*start)(FieldSystem *, u8, u8, u16, u16, u16)) {
  // Each value gets its own initializer because initializers run left to right. Reads written
  // straight into the call below would have no fixed order, and the five values could be swapped.
  const u8 a = ScriptReadByte(context), b = ScriptReadByte(context);
  const u16 c = ScriptReadHalfword(context), d = ScriptReadHalfword(context), e = ScriptReadHalfword(context);
  start(context->fieldSystem, a, b, c, d, e);
  return TRUE;
}
} // namespace

// The task goes on the script's own task manager, and TRUE makes the script yield to it.
BOOL ScrCmd_436(ScriptContext *context) {
  CallTask_LeaveOverworld(context->taskManager);
  return TRUE;
}

BOOL ScrCmd_591(ScriptContext *context) {
  FieldBGM_SetOverride(context->fieldSystem, SCENE_MUSIC);
  return FALSE;
}

// Differs from 723 only in the function handed to the shared helper, so a change to the operand
// layout there affects both commands.
BOOL ScrCmd_722(ScriptContext *context) { return StartLightTransition(context, sub_020977CC); }
BOOL ScrCmd_723(ScriptContext *context) { return StartLightTransition(context, sub_020979A8); }

BOOL ScrCmd_Cinematic(ScriptContext *context) {
  sub_02097BE0(context->fieldSystem, ScriptReadHalfword(context));
  return TRUE;
}

// An index past the table's five leaves every overlay as it is.
BOOL ScrCmd_ScriptOverlayCmd(ScriptContext *context) {
  // Both bytes are read before the range check, so a refused index still leaves the script at its
  // next command.
  const u8 index = ScriptReadByte(context), unload = ScriptReadByte(context);
  if (index >= SCRIPT_OVERLAYS) return FALSE;
  // A nonzero second byte unloads and zero loads: operands 3, 0 load the overlay in entry 3, and
  // 3, 1 unload it again.
  if (unload) UnloadOverlayByID((s32)sScriptOverlayIds[index]);
  else HandleLoadOverlay((s32)sScriptOverlayIds[index], SCRIPT_OVERLAY_MODE);
  return FALSE;
}

BOOL ScrCmd_805(ScriptContext *context) {
  sub_02004B24(SCENE_SOUNDS);
  return FALSE;
}

// One of the six field effects; the script waits on the result variable,
// which turns 1 once the effect is gone.
BOOL ScrCmd_560(ScriptContext *context) {
  // The index comes before the result variable in the script, and both are consumed even when the
  // index is refused.
  const u16 index = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  if (index >= SCRIPT_EFFECTS) {
    QJX_AssertFail();
    ScrRefused(context, 560, "names a field effect past 5: none starts");
    return TRUE;
  }
  // The task receives the result pointer itself, since the effect ends long after this command has
  // returned.
  ScriptEffectTask_Start(context->fieldSystem, result, index, SCRIPT_EFFECT_HEAP);
  return TRUE;
}

// The machines' ball trays and the elevator run as sub-tasks the script
// waits for; a marked prop's animations load and play at once.
BOOL ScrCmd_VoskCenAnim(ScriptContext *context) {
  VoskcenterAnimCreate(context->fieldSystem, ScrVarOperand(context));
  return TRUE;
}

BOOL ScrCmd_ElevatorAnim(ScriptContext *context) {
  // Direction is stored before the loop count; the two initializers keep that order.
  const u16 direction = ScrVarOperand(context), loops = ScrVarOperand(context);
  StartElevatorAnim(context->fieldSystem, direction, loops);
  return TRUE;
}

BOOL ScrCmd_500(ScriptContext *context) {
  // The byte picks the animation, as it does for 501 and 502, which play through two different
  // functions.
  LoadMapPropAnimation(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}
BOOL ScrCmd_501(ScriptContext *context) {
  PlayMapPropAnimation(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}
BOOL ScrCmd_502(ScriptContext *context) {
  PlayMapPropAnimationAlt(context->fieldSystem, ScriptReadByte(context));
  return FALSE;
}

BOOL ScrCmd_HallOfFameAnim(ScriptContext *context) {
  HallOfFameAnimCreate(context->fieldSystem, ScrVarOperand(context));
  return TRUE;
}

// The bell scene's steps; the shimmer, the prop's animation and the wait
// for a pan yield for their sub-tasks.
BOOL ScrCmd_LegendCutsceneClearBellAnimBegin(ScriptContext *context) {
  LegendCutscene_BeginClearBellAnim(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_LegendCutsceneClearBellAnimEnd(ScriptContext *context) {
  LegendCutscene_EndClearBellAnim(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_LegendCutsceneClearBellRiseFromBag(ScriptContext *context) {
  LegendCutscene_ClearBellRiseFromBag(context->fieldSystem);
  return FALSE;
}
BOOL ScrCmd_LegendCutsceneClearBellShimmer(ScriptContext *context) {
  // The operand takes a halfword in the script but the low byte alone is passed on: 0x0102 arrives
  // as 2.
  LegendCutscene_ClearBellShimmer(context->fieldSystem, (u8)ScriptReadHalfword(context));
  return TRUE;
}
BOOL ScrCmd_760(ScriptContext *context) {
  LegendCutscene_PlayPropAnimation(context->fieldSystem);
  return TRUE;
}
BOOL ScrCmd_LegendCutsceneMoveCameraTo(ScriptContext *context) {
  LegendCutscene_MoveCamera(context->fieldSystem, ScriptReadHalfword(context));
  return FALSE;
}
BOOL ScrCmd_LegendCutscenePanCameraTo(ScriptContext *context) {
  // FALSE lets the script go on while the camera is still panning, so other steps can overlap it.
  // A script that needs the camera in place has to run the wait command afterwards.
  LegendCutscene_StartPanCameraTo(context->fieldSystem, ScriptReadHalfword(context));
  return FALSE;
}
BOOL ScrCmd_LegendCutsceneWaitCameraPan(ScriptContext *context) {
  LegendCutscene_WaitCameraPan(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_810(ScriptContext *context) {
  FieldSystem_BeginGrytheTimeTravelCutsceneTask(context->fieldSystem);
  return TRUE;
}

// The ruins' circle and egg scenes run as sub-tasks the script waits for.
BOOL ScrCmd_MufirkCircle(ScriptContext *context) {
  FieldSystem_BeginVragrivCutsceneTask(context->fieldSystem);
  return TRUE;
}

BOOL ScrCmd_817(ScriptContext *context) {
  FieldSystem_BeginVragrivGetEggCutsceneTask(context->fieldSystem, ScriptReadByte(context));
  return TRUE;
}

BOOL ScrCmd_454(ScriptContext *context) {
  constexpr s32 PAIR_OVERLAY = 26;
  constexpr u32 PAIR_OVERLAY_MODE = 2;
  // The overlay is loaded just for the call below, so the load has to stay ahead of it and the
  // unload behind it.
  HandleLoadOverlay(PAIR_OVERLAY, PAIR_OVERLAY_MODE);
  MapObject **talked = ScrAttr<MapObject *>(context, SCRIPTENV_LAST_TALKED);
  // Both the environment slot and the object in it may be missing, for instance when no one was
  // talked to. The call is then skipped, but the unload below still runs.
  if (talked && *talked) ov26_022599D8(context->fieldSystem, *talked);
  UnloadOverlayByID(PAIR_OVERLAY);
  return FALSE;
}

BOOL ScrCmd_822(ScriptContext *context) {
  SafariLink_StartAreaExchange(context->fieldSystem);
  return TRUE;
}

} // namespace QZ_NS
