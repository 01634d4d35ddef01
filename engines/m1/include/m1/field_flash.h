// The field's flash mask: the model drawn round the eye (its 3D part), the
// scale and alpha animation and the four commands that drive it; and the
// fade task the script fades start.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

struct Field;
struct GSYS;
struct QJL_G3DRes;
struct QJL_G3DMdl;
struct QJL_G3DActor;

enum : u32 {
  FIELD_FLASH_ARCHIVE = 74,
  FIELD_FLASH_MODEL = 0,
  // States.
  FIELD_FLASH_HIDDEN = 0,
  FIELD_FLASH_SMALL = 1,
  FIELD_FLASH_EXPANDING = 2,
  FIELD_FLASH_EXPANDED = 3,
  // Commands; 4 is none.
  FIELD_FLASH_CMD_INIT = 0,
  FIELD_FLASH_CMD_EXPAND = 1,
  FIELD_FLASH_CMD_SHOW_EXPANDED = 2,
  FIELD_FLASH_CMD_HIDE = 3,
  FIELD_FLASH_CMD_NONE = 4,
  FIELD_FLASH_SMALL_SCALE = 0x3000,
  FIELD_FLASH_EXPANDED_SCALE = 43520,
  FIELD_FLASH_EXPAND_FRAMES = 15,
  FIELD_FLASH_EXPAND_SE = 1895,
  // Fade kinds.
  FIELD_FADE_QUICK_IN = 0,
  FIELD_FADE_QUICK_OUT = 1,
  FIELD_FADE_IN = 2,
  FIELD_FADE_OUT = 3,
};

struct FieldFlashG3D {
  QJL_G3DRes *resource;
  QJL_G3DMdl *model;
  QJL_G3DActor *actor;
};

struct FieldFlashAnimation {
  FX_fx32 scale;
  u8 alpha;  // 0-31
  u16 count, total;
  FX_fx32 startScale, scaleDelta;
  s16 startAlpha, alphaDelta;
};

struct FieldFlash {
  FieldFlashG3D *g3d;
  FieldFlashAnimation anim;
  u16 state;
  u16 command;  // 4: none
};

struct FieldFadeWork {
  GSYS *gsys;
  Field *field;
  u32 white;
  u32 noWait;
  u32 kind;
  u32 step;
};

FieldFlashG3D *FieldFlashG3D_Create(HeapID heap);
void FieldFlashG3D_Free(FieldFlashG3D *g3d);
// Round the eye, turned with the view; a scale of 0 draws nothing.
void FieldFlashG3D_Draw(FieldFlashG3D *g3d, FX_fx32 scale, u32 alpha);

void FieldFlashAnimation_Init(FieldFlashAnimation *anim);
void FieldFlashAnimation_Reset(FieldFlashAnimation *anim);
void FieldFlashAnimation_Set(FieldFlashAnimation *anim, FX_fx32 startScale, FX_fx32 endScale, s32 startAlpha,
                             s32 endAlpha, u32 frames);
// 1 once the count has reached the total (and from then on), else 0.
BOOL FieldFlashAnimation_Update(FieldFlashAnimation *anim);
void FieldFlashAnimation_SetScale(FieldFlashAnimation *anim, FX_fx32 scale);
void FieldFlashAnimation_SetAlpha(FieldFlashAnimation *anim, u32 alpha);
FX_fx32 FieldFlashAnimation_GetScale(const FieldFlashAnimation *anim);
u32 FieldFlashAnimation_GetAlpha(const FieldFlashAnimation *anim);

FieldFlash *FieldFlash_Create(HeapID heap);
void FieldFlash_Free(FieldFlash *flash);
void FieldFlash_RequestState(FieldFlash *flash, u32 command);
u32 FieldFlash_GetState(FieldFlash *flash);
// Runs a requested command, then steps a running expansion.
void FieldFlash_Update(FieldFlash *flash);
void FieldFlash_Draw(FieldFlash *flash);

// kind 0 quick in, 1 quick out, 2 in, 3 out; to or from white when `white`;
// with `noWait` the task ends without waiting for the fade.
void FieldFadeTCB_Start(GSYS *gsys, Field *field, u32 kind, u32 white, u32 noWait);
void FieldFadeTCB_Callback(QJL_TCB *task, void *work);

}  // namespace QZ_NS
