// The commands that wait on the player during a text: button waits that
// may turn him, the wait on a sign, the start menu opened once a run ends,
// and the scroll of the message layer.
#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/field_system.h"
#include "e/player_avatar.h"
#include "e/scrcmd.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u8 MESSAGE_LAYER = 3;

bool AOrB() { return (gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

// The direction newly pressed, up first, then down, left, right; -1 none.
s32 PressedDirection() {
  const u32 keys = gSystem.newKeys;
  if (keys & PAD_KEY_UP) return DIR_NORTH;
  if (keys & PAD_KEY_DOWN) return DIR_SOUTH;
  if (keys & PAD_KEY_LEFT) return DIR_WEST;
  if (keys & PAD_KEY_RIGHT) return DIR_EAST;
  return -1;
}

// A pressed direction turns the player; TRUE when one was pressed.
bool TurnByPress(FieldSystem *fs) {
  const s32 direction = PressedDirection();
  if (direction < 0) return false;
  if (fs->playerAvatar) PlayerAvatar_SetFacingDirection(fs->playerAvatar, direction);
  return true;
}

BOOL WaitAOrB(ScriptContext *) { return AOrB() ? TRUE : FALSE; }
BOOL WaitButtonTurning(ScriptContext *context) {
  return AOrB() || TurnByPress(context->fieldSystem) ? TRUE : FALSE;
}
BOOL WaitButtonOrDirection(ScriptContext *) { return AOrB() || PressedDirection() >= 0 ? TRUE : FALSE; }

BOOL NativeScript_WaitSignpost(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  if (!AOrB() && !TurnByPress(fs)) return FALSE;
  if (u16 *result = GetVarPointer(fs, (u16)context->data[0])) *result = 0;
  fs->statusFlags = (u8)(fs->statusFlags & ~FIELD_STATUS_MESSAGE);
  return TRUE;
}

u16 Special(FieldSystem *fs, u16 var) { return FieldSystem_VarGet(fs, var); }

// One frame of the layer scroll: both steps while either count runs.
BOOL ScrollMessageLayer(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  u16 *xCount = GetVarPointer(fs, VAR_SPECIAL_x8004), *yCount = GetVarPointer(fs, VAR_SPECIAL_x8005);
  if (!xCount || !yCount || (*xCount == 0 && *yCount == 0)) return TRUE;
  const u16 xStep = Special(fs, VAR_SPECIAL_x8008), yStep = Special(fs, VAR_SPECIAL_x800A);
  // Without the field's layers (no field map drawn) the counts still run.
  if (fs->bgConfig && xStep != 0)
    BgSetPosTextAndCommit(fs->bgConfig, MESSAGE_LAYER, Special(fs, VAR_SPECIAL_x8009) == 0 ? BG_POS_ADD_X : BG_POS_SUB_X,
                          xStep);
  if (fs->bgConfig && yStep != 0)
    BgSetPosTextAndCommit(fs->bgConfig, MESSAGE_LAYER, Special(fs, VAR_SPECIAL_x800B) == 0 ? BG_POS_ADD_Y : BG_POS_SUB_Y,
                          yStep);
  if (*xCount != 0) (*xCount)--;
  if (*yCount != 0) (*yCount)--;
  return *xCount == 0 && *yCount == 0 ? TRUE : FALSE;
}

template <ScrNativeFunc Wait> BOOL StartWait(ScriptContext *context) {
  SetupNativeScript(context, Wait);
  return TRUE;
}
} // namespace

BOOL ScrCmd_WaitABPress(ScriptContext *context) { return StartWait<WaitAOrB>(context); }
BOOL ScrCmd_WaitButton(ScriptContext *context) { return StartWait<WaitButtonTurning>(context); }
BOOL ScrCmd_WaitButtonOrDpad(ScriptContext *context) { return StartWait<WaitButtonOrDirection>(context); }

BOOL ScrCmd_WaitSignpost(ScriptContext *context) {
  context->data[0] = ScriptReadHalfword(context);
  return StartWait<NativeScript_WaitSignpost>(context);
}

BOOL ScrCmd_061(ScriptContext *context) {
  ScriptEnvironment_SetStartMenuOnEnd(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_062(ScriptContext *context) {
  static const u16 kVars[6] = {VAR_SPECIAL_x8008, VAR_SPECIAL_x8004, VAR_SPECIAL_x8009,
                               VAR_SPECIAL_x800A, VAR_SPECIAL_x8005, VAR_SPECIAL_x800B};
  for (u16 var : kVars) FieldSystem_VarSet(context->fieldSystem, var, ScriptReadByte(context));
  return StartWait<ScrollMessageLayer>(context);
}

} // namespace QZ_NS
