// The effect scripts' camera commands: named presets by battle style and by
// who attacks whom, free moves and turns, shakes and a saved camera. A flat
// sprite ignores the camera, so each command first settles how the sprites
// are drawn.
#include "base/machine_mem.h"

#include "fx/fx.h"

#include "host/asset.h"

#include "m2/btlv_camera.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_mcss.h"

namespace QZ_NS {

// Where each preset puts the camera and what it looks at.
QZ_MACHDATA static VEC_Vec sCamPosSingle[2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamPosSingle", sCamPosSingle, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamTargetSingle[2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamTargetSingle", sCamTargetSingle, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamPosDouble[4] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamPosDouble", sCamPosDouble, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamTargetDouble[4] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamTargetDouble", sCamTargetDouble, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamPosTriple[6] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamPosTriple", sCamPosTriple, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamTargetTriple[6] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamTargetTriple", sCamTargetTriple, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamPosWide[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamPosWide", sCamPosWide, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamTargetWide[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamTargetWide", sCamTargetWide, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamPosTriple3[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamPosTriple3", sCamPosTriple3, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamTargetTriple3[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamTargetTriple3", sCamTargetTriple3, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamPosRotation[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamPosRotation", sCamPosRotation, "fx32*3")
QZ_MACHDATA static VEC_Vec sCamTargetRotation[1] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_effvm_camera_sCamTargetRotation", sCamTargetRotation, "fx32*3")

namespace {

enum : s32 {
  STYLE_SINGLE = 0,
  STYLE_DOUBLE = 1,
  STYLE_TRIPLE = 2,
  STYLE_ROTATION = 3,
  MODE_SET = 0,
  MODE_MOVE = 1,
  MODE_OFFSET = 2,
  PRESET_DEFAULT = 8,
  PRESET_SAVED = 13,
  PRESET_WIDE = 14,
  PRESET_TRIPLE3 = 18,
  PRESET_ROTATION = 19,
  PRESET_NONE = -1,  // the command does nothing more
  CODE_ATTACKER = 14,
  FX_ONE = 4096,
  WIDE_SCALE_SIDE0 = 0xA66,
  WIDE_SCALE_SIDE1 = 0xB9A,
  SCALE_KIND = 1,
};

BtlvEffvmWork *W(void *work) { return (BtlvEffvmWork *)work; }
s32 Op(VM *vm) { return (s32)VM_Read32(vm); }
u32 Yield(void *work) { return (u32)W(work)->yield; }
BtlvMcss *Mcss() { return BtlvEffect_GetMcss(); }

bool SingleOrRotation(s32 style) { return style == STYLE_SINGLE || style == STYLE_ROTATION; }

void Apply(s32 mode, const VEC_Vec &pos, const VEC_Vec &target, s32 frames, s32 wait, s32 brake) {
  BtlvCamera *camera = BtlvEffect_GetCamera();
  if (!camera) return;
  if (mode == MODE_SET)
    BtlvCamera_SetPosTarget(camera, &pos, &target);
  else if (mode == MODE_MOVE)
    BtlvCamera_MoveTo(camera, &pos, &target, frames, wait, brake);
}

// Which preset a style- or target-dependent one stands for.
s32 Resolve(const BtlvEffvmWork *w, s32 preset) {
  const s32 style = BtlvEffect_GetBattleStyle();
  const s32 atk = w->attacker, def = w->defender;
  switch (preset) {
    case 9:
    case 10:
      if (style == STYLE_ROTATION && (atk == 4 || atk == 6)) return PRESET_ROTATION;
      return atk;
    case 11:
    case 12: {
      const u8 kind = w->param.bytes[0];
      const s32 other = (atk & 1) ^ 1;
      switch (kind) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 5:
        case 7:
        case 9:
        case 13:
          return def == (s32)BTLV_EFFVM_NO_POS ? other : def;
        case 4:
        case 8:
        case 10:
          return SingleOrRotation(style) ? other : PRESET_WIDE;
        case 6:
        case 12:
          return atk & 1;
        case 11:
          return other;
        default:
          return preset;
      }
    }
    case PRESET_WIDE:
      return SingleOrRotation(style) ? PRESET_NONE : preset;
    case 15:
    case 16: {
      const s32 q = preset == 15 ? atk : def;
      if (style == STYLE_SINGLE) return PRESET_NONE;
      if (style == STYLE_DOUBLE || style == STYLE_TRIPLE) {
        const bool dbl = style == STYLE_DOUBLE;
        switch (q) {
          case 2:
            return 2;
          case 3:
            return dbl ? PRESET_DEFAULT : PRESET_TRIPLE3;
          case 4:
            return dbl ? 4 : PRESET_DEFAULT;
          case 5:
            return PRESET_DEFAULT;
          case 6:
            return dbl ? PRESET_DEFAULT : 6;
          default:
            return PRESET_NONE;
        }
      }
      if (style == STYLE_ROTATION && (q == 4 || q == 6)) return PRESET_ROTATION;
      return preset;
    }
    case 17:
      return PRESET_DEFAULT;
    case 20:
      if (SingleOrRotation(style)) {
        BtlvMcss_SetFlatAll(Mcss());
        return PRESET_NONE;
      }
      return PRESET_WIDE;
    case 21:
      if (SingleOrRotation(style)) return atk;
      return (atk & 1) ? 1 : PRESET_WIDE;
    default:
      return preset;
  }
}

} // namespace

void BtlvEffvm_ResetMcss(BtlvEffvmWork *w) {
  if (w->spriteMode == 1)
    BtlvMcss_ClearFlatAll(Mcss());
  else
    BtlvMcss_SetFlatAll(Mcss());
}

void BtlvEffvm_ScaleAllMcss(FX_fx32 side0, FX_fx32 side1, s32 frames, s32 wait, s32 count) {
  BtlvMcss *m = Mcss();
  if (!m) return;
  BtlvMcss_SetSideScale(m, side0, side1);
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) {
    if (!BtlvMcss_Exists(m, pos)) continue;
    const FX_fx32 s = FX_Mul(BtlvMcss_GetDefaultScale(m, pos, TRUE), (pos & 1) ? side1 : side0);
    const VEC_Vec target = {s, s, FX_ONE};
    BtlvMcss_MoveScale(m, pos, SCALE_KIND, &target, frames, wait, count);
  }
}

u32 BtlvEffvm_CmdCameraMovePreset(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 mode = Op(vm);
  s32 preset = Op(vm);
  const s32 frames = Op(vm), wait = Op(vm), brake = Op(vm);
  if (vm->overrun || (w->flags & EFFVM_NO_PRESETS)) return Yield(work);
  if (preset == PRESET_SAVED && !w->cameraSaved) preset = PRESET_DEFAULT;
  if (preset == 8 || (preset >= 14 && preset <= 17))
    w->flags |= EFFVM_SIDE_VIEW;  // the sprites stay as they are until the next camera wait
  else
    BtlvEffvm_ResetMcss(w);
  preset = Resolve(w, preset);
  if (preset == PRESET_NONE) return Yield(work);

  const s32 style = BtlvEffect_GetBattleStyle();
  VEC_Vec pos = {}, target = {};
  bool wide = false, fallback = false;
  if (preset == 0 || preset == 1) {
    pos = sCamPosSingle[preset];
    target = sCamTargetSingle[preset];
  } else if (preset >= 2 && preset <= 5 && style == STYLE_ROTATION) {
    // The two-entry tables have nothing for presets 4 and 5.
    if (preset - 2 < 2) {
      pos = sCamPosSingle[preset - 2];
      target = sCamTargetSingle[preset - 2];
    } else {
      fallback = true;
    }
  } else if (preset >= 2 && preset <= 5 && style == STYLE_DOUBLE) {
    pos = sCamPosDouble[preset - 2];
    target = sCamTargetDouble[preset - 2];
  } else if (preset >= 2 && preset <= 7) {
    pos = sCamPosTriple[preset - 2];
    target = sCamTargetTriple[preset - 2];
  } else if (preset == PRESET_SAVED) {
    pos = w->savedCameraPos;
    target = w->savedCameraTarget;
  } else if (preset == PRESET_WIDE) {
    pos = sCamPosWide[0];
    target = sCamTargetWide[0];
    wide = true;
  } else if (preset == PRESET_TRIPLE3) {
    pos = sCamPosTriple3[0];
    target = sCamTargetTriple3[0];
  } else if (preset == PRESET_ROTATION) {
    pos = sCamPosRotation[0];
    target = sCamTargetRotation[0];
    wide = true;
  } else {
    fallback = true;
  }
  if (fallback) {
    BtlvCamera_GetDefaultPosTarget(&pos, &target);
    if (w->flags & EFFVM_WIDE_SCALE) {
      BtlvEffvm_ScaleAllMcss(FX_ONE, FX_ONE, frames, wait, 0);
      w->flags &= ~EFFVM_WIDE_SCALE;
    }
  } else if (wide && (w->flags & EFFVM_SIDE_VIEW)) {
    BtlvEffvm_ScaleAllMcss(WIDE_SCALE_SIDE0, WIDE_SCALE_SIDE1, frames, wait, 0);
    w->flags |= EFFVM_WIDE_SCALE;
  }
  Apply(mode, pos, target, frames, wait, brake);
  return Yield(work);
}

u32 BtlvEffvm_CmdCameraMove(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 mode = Op(vm);
  VEC_Vec pos, target;
  pos.x = Op(vm);
  pos.y = Op(vm);
  pos.z = Op(vm);
  target.x = Op(vm);
  target.y = Op(vm);
  target.z = Op(vm);
  const s32 frames = Op(vm), wait = Op(vm), brake = Op(vm);
  if (vm->overrun) return Yield(work);
  BtlvEffvm_ResetMcss(w);
  if (mode == MODE_OFFSET) {
    BtlvCamera *camera = BtlvEffect_GetCamera();
    if (!camera) return Yield(work);
    VEC_Vec nowPos, nowTarget;
    BtlvCamera_GetPosTarget(camera, &nowPos, &nowTarget);
    pos = {nowPos.x + pos.x, nowPos.y + pos.y, nowPos.z + pos.z};
    target = {nowTarget.x + target.x, nowTarget.y + target.y, nowTarget.z + target.z};
    Apply(MODE_MOVE, pos, target, frames, wait, brake);
  } else {
    Apply(mode, pos, target, frames, wait, brake);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdCameraRotate(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 mode = Op(vm), elevation = Op(vm), azimuth = Op(vm), frames = Op(vm), wait = Op(vm), brake = Op(vm);
  if (vm->overrun) return Yield(work);
  BtlvEffvm_ResetMcss(w);
  BtlvCamera *camera = BtlvEffect_GetCamera();
  if (!camera) return Yield(work);
  if (mode == MODE_SET) {
    BtlvCamera_Rotate(camera, (u16)elevation, (u16)azimuth);
  } else if (mode == MODE_MOVE) {
    VEC_Vec pos, target;
    BtlvCamera_CalcRotatedPos(camera, (u16)elevation, (u16)azimuth, &pos, &target);
    BtlvCamera_MoveTo(camera, &pos, &target, frames, wait, brake);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdCameraShake(VM *vm, void *work) {
  const s32 direction = Op(vm), amplitude = Op(vm), third = Op(vm), count = Op(vm), wait = Op(vm), cycles = Op(vm);
  if (vm->overrun) return Yield(work);
  if (BtlvCamera *camera = BtlvEffect_GetCamera())
    BtlvCamera_Shake(camera, direction, amplitude, third, count, wait, cycles);
  return Yield(work);
}

u32 BtlvEffvm_CmdMcssCameraMode(VM *vm, void *work) {
  BtlvEffvmWork *w = W(work);
  const s32 mode = Op(vm), attackerOnly = Op(vm);
  if (vm->overrun) return Yield(work);
  if (attackerOnly != 0) {
    const u32 pos = BtlvEffvm_GetTargetPosition(vm, CODE_ATTACKER);
    if (mode == 1)
      BtlvMcss_ClearFlat(Mcss(), pos);
    else
      BtlvMcss_SetFlat(Mcss(), pos);
  } else {
    w->spriteMode = mode;
    BtlvEffvm_ResetMcss(w);
  }
  return Yield(work);
}

u32 BtlvEffvm_CmdCameraSave(VM *, void *work) {
  BtlvEffvmWork *w = W(work);
  w->cameraSaved = 1;
  if (BtlvCamera *camera = BtlvEffect_GetCamera())
    BtlvCamera_GetPosTarget(camera, &w->savedCameraPos, &w->savedCameraTarget);
  return Yield(work);
}

} // namespace QZ_NS
