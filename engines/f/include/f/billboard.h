// Billboard lists: 3D models drawn with a texture that changes frame by
// frame, either copied into the billboard's own texture VRAM when the frame's
// image changes, or picked from images the caller placed in VRAM once by
// shifting the materials' addresses. Every list sits in one registry that the
// 3D pass draws with one call.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct BillboardList;
struct BillboardVRAMTransfer;
struct BillboardListVRAMTransfer;

// One entry of a billboard's animation table (caller data).
struct BillboardAnimRange {
  u32 startFrame;
  u32 endFrame;
  u32 stopAtEnd;  // nonzero holds the last frame, 0 loops
};

// Frame-to-image map; points into caller data of the layout
// u32 count, u16 starts[count], u8 texIndices[count], u8 plttIndices[count].
struct BillboardGfxSequence {
  const u16 *frameStarts;
  const u8 *texIndices;
  const u8 *plttIndices;
  u32 count;
};

enum : u8 {
  BILLBOARD_STATE_FREE = 0,
  BILLBOARD_STATE_ADDING = 1,
  BILLBOARD_STATE_OWN_VRAM = 2,
  BILLBOARD_STATE_SHARED_VRAM = 3,
};

struct Billboard;
typedef void (*BillboardCallback)(Billboard *billboard, void *data);

struct Billboard {
  VEC_Vec position;
  VEC_Vec scale;
  const MTX_Mtx33 *rotation;
  void *callbackData;
  BillboardCallback callback;
  u8 drawFlag;
  BillboardList *list;
  const BillboardAnimRange *anims;
  QVS_G3dRenderObj renderObj;
  G3dModelSet *modelSet;
  G3dModel *model;
  G3dTextureBlock *texture;
  G3dTextureBlock *animTexture;
  u32 texKey;
  u32 tex4x4Key;
  u32 plttKey;
  BillboardGfxSequence gfxSeq;
  BillboardVRAMTransfer *vramTransfer;
  u8 state;
  u16 animNum;
  u32 frame;  // fx32
  Billboard *next;
  Billboard *prev;
};

struct BillboardList {
  u8 inUse;
  u8 active;
  u8 redrawPhase;  // 0 none, 1 deleted since the last draw, 2 drawn since
  Billboard *billboards;
  s32 capacity;
  Billboard sentinel;
  Billboard **freeBillboards;
  s32 used;
  FndAllocator *allocator;
  BillboardListVRAMTransfer *vramTransfer;
};

struct BillboardResources {
  void *modelFile;
  G3dTextureBlock *animTexture;
  const BillboardAnimRange *anims;
  BillboardGfxSequence gfxSeq;
  u32 texKey;  // 0 selects own VRAM
  u32 tex4x4Key;
  u32 plttKey;
};

struct BillboardListSetup {
  s32 capacity;
  s32 heapID;
};

struct BillboardSetup {
  BillboardList *list;
  const BillboardResources *resources;
  VEC_Vec position;
  VEC_Vec scale;
};

s32 BillboardLists_Create(s32 count, u32 heapID);
void BillboardLists_Delete(void);
s32 BillboardLists_Draw(void);
BillboardList *BillboardList_New(const BillboardListSetup *setup);
BOOL BillboardList_Delete(BillboardList *list);
BOOL BillboardList_DeleteAll(BillboardList *list);
BOOL BillboardList_IsRedrawing(const BillboardList *list);
void BillboardList_ResetRedraw(BillboardList *list);

Billboard *BillboardList_Append(const BillboardSetup *setup);
BOOL Billboard_Delete(Billboard *billboard);
void BillboardResources_Set(BillboardResources *res, void *modelFile, G3dTextureBlock *animTexture,
                            const BillboardAnimRange *anims, const BillboardGfxSequence *gfxSeq, u32 texKey,
                            u32 tex4x4Key, u32 plttKey);
void BillboardResources_SetWithoutKeys(BillboardResources *res, void *modelFile, G3dTextureBlock *animTexture,
                                       const BillboardAnimRange *anims, const BillboardGfxSequence *gfxSeq);
void BillboardGfxSequence_SetData(const void *data, BillboardGfxSequence *seq);
// The same for data read from a file of size bytes: a count whose entries
// don't fit leaves the sequence empty (count 0) and answers FALSE.
BOOL BillboardGfxSequence_SetDataWithSize(const void *data, u32 size, BillboardGfxSequence *seq);
// Texture index in bits 0-7, palette index in bits 8-15; 0 for an empty
// sequence.
u16 BillboardGfxSequence_GetTexPlttIndexAt(const BillboardGfxSequence *seq, u16 frameNumber);

void Billboard_SetPos(Billboard *billboard, const VEC_Vec *vec);
const VEC_Vec *Billboard_GetPos(const Billboard *billboard);
void Billboard_SetScale(Billboard *billboard, const VEC_Vec *vec);
const VEC_Vec *Billboard_GetScale(const Billboard *billboard);
void Billboard_SetRotMatrix(Billboard *billboard, const MTX_Mtx33 *mtx);
const MTX_Mtx33 *Billboard_GetRotMatrix(const Billboard *billboard);
void Billboard_SetDrawFlag(Billboard *billboard, u8 flag);
u8 Billboard_GetDrawFlag(const Billboard *billboard);
void Billboard_SetAnimNum(Billboard *billboard, u16 n);
u16 Billboard_GetAnimNum(const Billboard *billboard);
BOOL Billboard_AdvanceAnim(Billboard *billboard, FX_fx32 step);
void Billboard_SetFrameNum(Billboard *billboard, u32 frame);
u32 Billboard_GetFrameNum(const Billboard *billboard);
void Billboard_SetAnimFrameNum(Billboard *billboard, u32 frame);
u32 Billboard_GetAnimFrameNum(const Billboard *billboard);
G3dModel *Billboard_GetModel(const Billboard *billboard);
G3dModel *Billboard_GetModel2(const Billboard *billboard);
G3dTextureBlock *Billboard_GetTexture(const Billboard *billboard);
QVS_G3dRenderObj *Billboard_GetRenderObj(Billboard *billboard);
u8 Billboard_GetState(const Billboard *billboard);
void Billboard_SetCallback(Billboard *billboard, BillboardCallback fn, void *data);
void Billboard_TryRequestVRAMTransfer(Billboard *billboard);

} // namespace QZ_NS
