// Billboard lists: small 3D models of the overworld animated by frame,
// each with VRAM of its own that its frame's image and palette are copied
// into, or in VRAM shared with others whose materials are pointed at the
// frame's image.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_obj.h"
#include "g3d/g3d_res.h"

#include "e/tex_anim_transfer.h"

namespace QZ_NS {

// Keeps billboards in lists of fixed capacity, animates them by frame and draws them.
// BillboardLists_Create comes first, since sub_020237EC hands out lists from what it made. A
// BillboardResource gathers the model, textures and animation table, and BillboardAddParams joins
// it to a list and a place to give a Billboard. From then on the billboard is steered by its own
// calls, and BillboardLists_Draw takes no list because it covers the lists together.
struct BillboardList;
struct Billboard;

typedef void (*BillboardCallback)(Billboard *billboard, void *userData);

enum : u8 { BILLBOARD_FREE = 0, BILLBOARD_ADDING = 1, BILLBOARD_OWN_VRAM = 2, BILLBOARD_SHARED_VRAM = 3 };

struct BillboardAnimSeq {
  s32 firstFrame;
  s32 lastFrame;
  s32 hold;
};

struct BillboardResource {
  void *modelFile;
  G3dTextureBlock *animTexture;
  // Borrowed, not copied: the table must live as long as a billboard that uses it. The resource
  // itself may go sooner, as Billboard keeps no pointer to it.
  const BillboardAnimSeq *animTable;
  BillboardGfxSequence sequence;
  u32 textureKey;
  u32 texture4x4Key;
  u32 paletteKey;
};

struct Billboard {
  VEC_Vec position;
  VEC_Vec scale;
  // Only a pointer is held, so the matrix must outlive its use here, unlike position and scale,
  // which are stored by value.
  const MTX_Mtx33 *rotation;
  void *userData;
  BillboardCallback callback;
  u8 drawFlag;
  // Lets a call that is given only the billboard reach the list it came from.
  BillboardList *list;
  const BillboardAnimSeq *animTable;
  QVS_G3dRenderObj renderObject;
  G3dModelSet *modelSet;
  G3dModel *model;
  G3dTextureBlock *texture;
  G3dTextureBlock *animTexture;
  u32 textureKey;
  u32 texture4x4Key;
  u32 paletteKey;
  BillboardGfxSequence sequence;
  TexAnimTransfer *transfer;
  u8 state;
  u16 seqIndex;
  // Fixed point with 12 fraction bits, so slow animations keep their fraction between steps:
  // 0x2800 is frame 2.5, and a step of 0x800 needs two calls to advance one frame.
  FX_fx32 frame;
  Billboard *next;
  Billboard *previous;
};

struct BillboardList {
  u8 inUse;
  u8 drawEnabled;
  u8 removalState;
  Billboard *storage;
  u32 capacity;
  // A whole billboard held by value, outside `storage`, so the links have an anchor that uses up
  // none of the capacity.
  Billboard head;
  // Points into `storage`, as the links do, so that array must not move while the list is in use.
  Billboard **freeStack;
  u32 used;
  TexAnimTransferManager *transfers;
};

struct BillboardAddParams {
  BillboardList *list;
  const BillboardResource *resource;
  VEC_Vec position;
  VEC_Vec scale;
};

struct BillboardListParams {
  u32 capacity;
  u32 heapId;
};

void BillboardLists_Create(u32 count, u32 heapId);
void BillboardLists_Delete(void);
void BillboardLists_Draw(void);
BillboardList *sub_020237EC(const BillboardListParams *params);
BOOL sub_02023874(BillboardList *list);
BOOL sub_020238F8(const BillboardList *list);
void sub_02023910(BillboardList *list);
void sub_02023E04(BillboardResource *resource, void *modelFile, G3dTextureBlock *animTexture,
                  const BillboardAnimSeq *animTable, const BillboardGfxSequence *sequence, u32 textureKey,
                  u32 texture4x4Key, u32 paletteKey);
// The same as sub_02023E04 but without the three VRAM keys, for a resource that has none to give.
void sub_02023E2C(BillboardResource *resource, void *modelFile, G3dTextureBlock *animTexture,
                  const BillboardAnimSeq *animTable, const BillboardGfxSequence *sequence);
// Null for a full list, or a model file without a model.
Billboard *sub_02023D44(const BillboardAddParams *params);
BOOL sub_02023DA4(Billboard *billboard);
void sub_02023EC8(Billboard *billboard, const BillboardResource *resource);
void sub_02023E50(Billboard *billboard, const VEC_Vec *position);
void sub_02023E78(Billboard *billboard, const VEC_Vec *scale);
const VEC_Vec *sub_02023E94(const Billboard *billboard);
Billboard *sub_02023E68(Billboard *billboard);
void sub_02023EA4(Billboard *billboard, u8 flag);
u8 sub_02023EB8(const Billboard *billboard);
void sub_02023EE0(Billboard *billboard, u16 index);
u16 sub_02023EF4(const Billboard *billboard);
BOOL sub_02023F04(Billboard *billboard, FX_fx32 step);
void sub_02023F1C(Billboard *billboard, FX_fx32 frame);
FX_fx32 sub_02023F30(const Billboard *billboard);
void sub_02023F40(Billboard *billboard, FX_fx32 offset);
FX_fx32 sub_02023F70(const Billboard *billboard);
G3dModel *sub_02023F90(const Billboard *billboard);
G3dModel *sub_02023FDC(const Billboard *billboard);
u32 sub_02023FA0(const Billboard *billboard);
u32 sub_02023FB0(const Billboard *billboard);
void sub_02023FC0(Billboard *billboard);
void sub_02023FE4(Billboard *billboard, BillboardCallback callback, void *userData);

} // namespace QZ_NS
