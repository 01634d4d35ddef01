// The field actors' billboards: one material per object code, shared by every
// actor wearing it, and one billboard per drawn actor.
#pragma once
#include "base/qz_types.h"
#include "m1/billboard_sys.h"
#include "m1/field_actor.h"
#include "m1/g3d_sys.h"

namespace QZ_NS {

enum : u32 { FLDBB_SIZE_CLASSES = 3, FLDBB_NONE = 0xFFFF };
// Model information bytes of the billboard side.
enum : u32 { FLDBB_MDL_SIZE_CLASS = 7, FLDBB_MDL_FORMAT = 8 };

// A size class: the quad's scale and the texture's frame layout.
struct FldBillboardSize {
  FX_fx16 scaleX, scaleY;
  u8 sizeCode, frameWidth, frameHeight, pad;
};
static_assert(sizeof(FldBillboardSize) == 8);
extern FldBillboardSize BILLBOARD_SIZE_CLASSES[FLDBB_SIZE_CLASSES];

struct FldBillboardMaterial {
  s32 objCode;  // -1 free
  u16 texMat;
  u8 onDemand;  // loaded for an actor: freed when no actor wears it
};

struct FldBillboardRead {
  QJL_G3DRes *resource;
  s32 objCode;
  u8 sizeClass, formatIndex;
};

struct FldBillboardActor {
  BlActSys *billboards;
  FldActSys *actors;
  u16 capacity;
  FldBillboardMaterial *materials;  // capacity entries
  s32 *requests;                    // object codes waiting to be read, in order; -1 free
  FldBillboardRead read;            // read this frame, uploaded at the finish call
};

extern FldActDrawFuncs FLDACT_DRAW_BILLBOARD;

// The billboard index an actor's draw holds, or FLDBB_NONE.
u16 FldBillboardActor_GetIndex(FldActor *actor);

} // namespace QZ_NS
