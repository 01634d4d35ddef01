// The dark mask of caves with its round opening: shown small, widened by
// the flash field move, and left open until the map is left.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_G3DRes;
struct QJL_G3DMdl;
struct QJL_G3DActor;

enum : u32 {
  // States, commands and permission bits share this enumeration but not their meaning. The value 1
  // is FLASH_SMALL as a state and FLASH_CMD_EXPAND as a command, so a state must not be passed to
  // FieldFlash_RequestState.
  ARC_FLASH_MASK = 73,
  FLASH_HIDDEN = 0,
  FLASH_SMALL = 1,
  FLASH_OPENING = 2,
  FLASH_OPEN = 3,
  FLASH_CMD_INIT = 0,
  FLASH_CMD_EXPAND = 1,
  FLASH_CMD_SHOW_EXPANDED = 2,
  FLASH_CMD_HIDE = 3,
  // Not zero: a record filled with zeros holds FLASH_CMD_INIT, so an idle record needs this value
  // written explicitly.
  FLASH_CMD_NONE = 4,
  // These two are bits and can be set together, giving 3.
  FLASH_PERMIT_DARK = 1,
  FLASH_PERMIT_USED = 2,
};

struct FieldFlashAnimation {
  FX_fx32 scale;
  u8 alpha;
  u16 counter;
  u16 frames;
  FX_fx32 startScale;
  FX_fx32 scaleDelta;
  s16 startAlpha;
  // Signed because a fade may run downwards: from 31 to 0 the difference is -31, which the
  // unsigned alpha above could not hold.
  s16 alphaDelta;
};

struct FieldFlashG3D {
  QJL_G3DRes *res;
  QJL_G3DMdl *mdl;
  QJL_G3DActor *actor;
};

struct FieldFlash {
  FieldFlashG3D *g3d;
  FieldFlashAnimation anim;
  u16 state;
  u16 command;
};

struct FieldSkillMapEff {
  FieldFlash *flash;
};

FieldSkillMapEff *FieldSkillMapEff_Create(u32 permissions, HeapID heap);
void FieldSkillMapEff_Free(FieldSkillMapEff *effects);
void FieldSkillMapEff_Update(FieldSkillMapEff *effects);
void FieldSkillMapEff_Draw(FieldSkillMapEff *effects);
FieldFlash *FieldSkillMapEff_GetFlash(FieldSkillMapEff *effects);

FieldFlash *FieldFlash_Create(HeapID heap);
void FieldFlash_Free(FieldFlash *flash);
// The command has its own member beside the state, so a request can wait in the record until
// FieldFlash_Update runs.
void FieldFlash_RequestState(FieldFlash *flash, u32 command);
u32 FieldFlash_GetState(FieldFlash *flash);
void FieldFlash_Update(FieldFlash *flash);
void FieldFlash_Draw(FieldFlash *flash);

// Takes end values, while the record keeps a start and a difference for each.
void FieldFlashAnimation_Set(FieldFlashAnimation *anim, FX_fx32 startScale, FX_fx32 endScale, s32 startAlpha,
                             s32 endAlpha, u32 frames);
BOOL FieldFlashAnimation_Update(FieldFlashAnimation *anim);
void FieldFlashAnimation_SetScale(FieldFlashAnimation *anim, FX_fx32 scale);
void FieldFlashAnimation_SetAlpha(FieldFlashAnimation *anim, u32 alpha);
FX_fx32 FieldFlashAnimation_GetScale(const FieldFlashAnimation *anim);
u32 FieldFlashAnimation_GetAlpha(const FieldFlashAnimation *anim);

FieldFlashG3D *FieldFlashG3D_Create(HeapID heap);
void FieldFlashG3D_Free(FieldFlashG3D *g3d);
void FieldFlashG3D_Draw(FieldFlashG3D *g3d, FX_fx32 scale, u32 alpha);

} // namespace QZ_NS
