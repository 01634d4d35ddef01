// Background layer 3 scrolled by a script over a number of frames: the
// speeds, counts and directions wait in the special variables, an axis
// with a speed moves on every frame of the wait, and the wait lasts the
// longer count.
#include <initializer_list>

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

namespace {

enum : u16 {
  VAR_X_SPEED = 0x8008,
  VAR_X_FRAMES = 0x8004,
  VAR_X_DIRECTION = 0x8009,
  VAR_Y_SPEED = 0x800A,
  VAR_Y_FRAMES = 0x8005,
  VAR_Y_DIRECTION = 0x800B,
};

enum : u8 {
  SCROLL_LAYER = 3,
  OFFSET_ADD_X = 1,
  OFFSET_SUB_X = 2,
  OFFSET_ADD_Y = 4,
  OFFSET_SUB_Y = 5,
};

u16 *Var(ScriptContext *context, u16 id) { return FieldSystem_GetVarPointer(context->fieldSystem, id); }

}  // namespace

BOOL ScriptContext_ScrollBG3(ScriptContext *context) {
  u16 *xFrames = Var(context, VAR_X_FRAMES), *yFrames = Var(context, VAR_Y_FRAMES);
  const u16 xSpeed = *Var(context, VAR_X_SPEED), ySpeed = *Var(context, VAR_Y_SPEED);
  if (*xFrames == 0 && *yFrames == 0) return TRUE;
  BgConfig *bg = context->fieldSystem->bgConfig;
  if (xSpeed != 0)
    Bg_SetOffset(bg, SCROLL_LAYER, *Var(context, VAR_X_DIRECTION) ? OFFSET_SUB_X : OFFSET_ADD_X, xSpeed);
  if (ySpeed != 0)
    Bg_SetOffset(bg, SCROLL_LAYER, *Var(context, VAR_Y_DIRECTION) ? OFFSET_SUB_Y : OFFSET_ADD_Y, ySpeed);
  if (*xFrames != 0) --*xFrames;
  if (*yFrames != 0) --*yFrames;
  return FALSE;
}

BOOL ScrCmd_ScrollBG3(ScriptContext *context) {
  for (u16 id : {VAR_X_SPEED, VAR_X_FRAMES, VAR_X_DIRECTION, VAR_Y_SPEED, VAR_Y_FRAMES, VAR_Y_DIRECTION})
    *Var(context, id) = ScriptContext_ReadByte(context);
  ScriptContext_Pause(context, ScriptContext_ScrollBG3);
  return TRUE;
}

}  // namespace QZ_NS
