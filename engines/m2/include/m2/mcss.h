// Multi-cell sprites: creature pictures made of several cell-animated parts,
// drawn as textured quads with a shadow in the 3D scene. The system keeps
// a fixed number of slots, uploads each sprite's texture and palette from
// tasks, steps its animation, fades and tints its colours and can redraw
// the picture as a mosaic.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct PartyVsk;

enum : u32 {
  MCSS_TEX_BASE = 0x24000,
  MCSS_TEX_STEP = 0x4000,
  MCSS_PLTT_BASE = 0x1000,
  MCSS_PLTT_STEP = 32,
  MCSS_SHADOW_PLTT_ADDR = 0x1100,
  MCSS_SHADOW_ARC = 11,
  MCSS_SHADOW_PLTT_FILE = 355,
  MCSS_QUAD_RECORD = 48,
  MCSS_QUAD_HEADER = 12,
};

enum : u8 { MCSSSYS_ORTHO = 0x01, MCSSSYS_ORTHO_NEAR = 0x02 };

// The flag word of a sprite.
enum : u64 {
  MCSS_ALPHA_MASK = 0xFF,
  MCSS_FLIPV = 1ull << 8,  // part B from its alternate rows
  MCSS_PAUSED = 1ull << 9,
  MCSS_FROZEN = 1ull << 10,
  MCSS_HIDDEN = 1ull << 11,
  MCSS_FADING = 1ull << 12,
  MCSS_LOADED = 1ull << 13,
  MCSS_SHADOW_ALPHA_SHIFT = 14,
  MCSS_SHADOW_ALPHA_MASK = 0x1FFull << 14,
  MCSS_NO_SHADOW = 1ull << 23,
  MCSS_MOSAIC_SHIFT = 24,
  MCSS_MOSAIC_MASK = 0xFull << 24,
  MCSS_TINTED = 1ull << 28,
  MCSS_ORTHO_OK = 1ull << 29,
  MCSS_REVERSE = 1ull << 30,
  MCSS_RESTART = 1ull << 32,
};

enum : u32 { MCSS_SHADOW_ALPHA_HALF = 32 };

struct MCSSLoadInfo {
  u32 archiveId;
  u32 charFile;     // VCGR
  u32 paletteFile;  // VCLR
  u32 cellFile;     // VCER
  u32 animFile;     // VANR
  u32 mcFile;       // VMCR
  u32 mcAnimFile;   // VMAR
  s32 quadFile;
  u32 loadToBack;  // 1: the files go to the back end of the heap
};
static_assert(sizeof(MCSSLoadInfo) == 36, "load info layout");

struct MCSSSys;
struct MCSS;

// One pending upload of characters and a palette.
struct MCSSLoadWork {
  void *charFile;
  G2dCharacterData *chars;
  void *plttFile;
  G2dPaletteData *pltt;
  G2dImageProxy *imageProxy;
  G2dPaletteProxy *paletteProxy;
  u32 texAddr;
  u32 plttAddr;
  MCSSSys *sys;
  MCSS *sprite;  // null for the shadow palette
  BOOL runAnywhere;
};

// One pending palette upload of a fade, a tint or a reset.
struct MCSSPlttWork {
  G2dPaletteData record;
  u16 *colours;
  G2dPaletteProxy *dest;
  u32 addr;
  MCSSSys *sys;
  MCSS *sprite;
  BOOL runAnywhere;
};

// Returns 1 to be removed after this load.
typedef BOOL (*MCSSLoadCallback)(const MCSSLoadInfo *info, MCSSLoadWork *work, u32 callbackWork);

struct MCSSSys {
  QJL_ArcTool *archive;
  u32 archiveId;
  QJL_TCBMgr *taskManager;
  QJL_TCB *shadowPaletteTask;
  u32 count;
  MCSS **sprites;
  G2dPaletteProxy shadowPalette;
  u8 flags;
  u32 texBase;
  u32 plttBase;
  MCSSLoadCallback loadCallback;
  u32 loadCallbackWork;
  HeapID heapId;
  FX_fx32 offsetScale;
  s32 cellDepth;
};

struct MCSS {
  QJL_TCB *loadTask, *fadeTask, *blendTask;
  void *cellFile;
  G2dCellDataBank *cellBank;
  void *mcFile;
  G2dMultiCellDataBank *mcBank;
  void *animFile;
  G2dAnimBank *animBank;
  void *mcAnimFile;
  G2dAnimBank *mcAnimBank;
  u8 *quadFile;
  u32 quadCount;  // quad records the file holds
  const u8 *nodeInfo;
  G2dMultiCellAnimation mcAnim;
  void *mcWork;
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  u16 *basePalette;
  u16 *blendedPalette;
  u32 paletteSize;
  VEC_Vec position;
  VEC_Vec scale;
  s32 rotation[3];
  VEC_Vec shadowScale;
  VEC_Vec shadowScaleOffset;
  VEC_Vec positionOffset;
  VEC_Vec scaleOffset;
  u8 fadeLevel, fadeTarget, fadeWait, fadeWaitReload;
  s32 fadeStep;
  u32 fadeColour;
  u64 flags;
  u32 slot;
  HeapID heapId;
  MCSSLoadInfo loadInfo;
  FX_fx32 animSpeed;
  u16 shadowRotX, shadowRotZ;
  VEC_Vec shadowOffset;
};

// ---- system
MCSSSys *MCSSSys_Create(u32 count, HeapID heapId);
void MCSSSys_Free(MCSSSys *sys);
void MCSSSys_OpenArc(MCSSSys *sys, ARCID arcId);
void MCSSSys_CloseArc(MCSSSys *sys);
void MCSSSys_SetTCBManager(MCSSSys *sys, QJL_TCBMgr *manager);
void MCSSSys_SetLoadCallback(MCSSSys *sys, MCSSLoadCallback function, u32 work);
void MCSSSys_SetTexBase(MCSSSys *sys, u32 base);
void MCSSSys_SetPlttBase(MCSSSys *sys, u32 base);
void MCSSSys_SetOffsetScale(MCSSSys *sys, FX_fx32 scale);
void MCSSSys_SetCellDepth(MCSSSys *sys, s32 depth);
void MCSSSys_EnableOrtho(MCSSSys *sys);
void MCSSSys_DisableOrtho(MCSSSys *sys);
void MCSSSys_SetOrthoNear(MCSSSys *sys, BOOL on);
MCSS *MCSSSys_Add(MCSSSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MCSSLoadInfo *loadInfo);
void MCSSSys_Remove(MCSSSys *sys, MCSS *sprite);
void MCSSSys_Update(MCSSSys *sys);
void MCSSSys_Draw(MCSSSys *sys);
MCSS *MCSSSys_AddPartyVsk(MCSSSys *sys, PartyVsk *creature, u32 facing, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void MCSSSys_SetTorofeLoadCallback(MCSSSys *sys, u32 personality);
u8 MCSSSys_GetStopCellFlags(const MCSS *sprite);

// ---- vectors
void MCSS_SetPosition(MCSS *sprite, const VEC_Vec *position);
void MCSS_GetPosition(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetPositionOffset(MCSS *sprite, const VEC_Vec *offset);
void MCSS_GetPositionOffset(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetScale(MCSS *sprite, const VEC_Vec *scale);
void MCSS_GetScale(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetScaleOffset(MCSS *sprite, const VEC_Vec *scale);
void MCSS_GetScaleOffset(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetRotation(MCSS *sprite, const s32 *rotation);
void MCSS_GetRotation(const MCSS *sprite, s32 *out);
void MCSS_SetShadowScale(MCSS *sprite, const VEC_Vec *scale);
void MCSS_SetShadowScaleOffset(MCSS *sprite, const VEC_Vec *scale);
void MCSS_GetShadowScaleOffset(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetShadowOffset(MCSS *sprite, const VEC_Vec *offset);
void MCSS_SetShadowRotX(MCSS *sprite, u16 angle);
void MCSS_SetShadowRotZ(MCSS *sprite, u16 angle);

// ---- flags
void MCSS_EnableFlipV(MCSS *sprite);
void MCSS_DisableFlipV(MCSS *sprite);
void MCSS_ToggleFlipV(MCSS *sprite);
void MCSS_PauseAnimation(MCSS *sprite);
void MCSS_ResumeAnimation(MCSS *sprite);
void MCSS_FreezeAnimation(MCSS *sprite);
void MCSS_UnfreezeAnimation(MCSS *sprite);
u32 MCSS_IsPaused(const MCSS *sprite);
void MCSS_Hide(MCSS *sprite);
void MCSS_Show(MCSS *sprite);
void MCSS_ToggleHidden(MCSS *sprite);
BOOL MCSS_IsHidden(const MCSS *sprite);
BOOL MCSS_IsFading(const MCSS *sprite);
void MCSS_SetAlpha(MCSS *sprite, u8 alpha);
u8 MCSS_GetAlpha(const MCSS *sprite);
void MCSS_SetShadowAlpha(MCSS *sprite, u32 alpha);
void MCSS_SetNoShadow(MCSS *sprite, BOOL on);
void MCSS_EnableOrtho(MCSS *sprite);
void MCSS_DisableOrtho(MCSS *sprite);
void MCSS_SetReverse(MCSS *sprite, BOOL on);
u8 MCSS_GetMosaic(const MCSS *sprite);

// ---- animation
void MCSS_SetAnimation(MCSS *sprite, u16 seq);
void MCSS_RestartAnimation(MCSS *sprite);
void MCSS_RequestRestart(MCSS *sprite);
void MCSS_SetAnimSpeed(MCSS *sprite, FX_fx32 speed);
void MCSS_SetAnimationEndCallback(MCSS *sprite, uintptr_t param, G2dAnimCallBackFunc function);
void MCSS_SetLoopAnimation(MCSS *sprite);
G2dMultiCellAnimation *MCSS_GetMultiCellAnimation(MCSS *sprite);
u16 MCSS_GetSequenceCount(const MCSS *sprite);
u16 MCSS_GetAnimationCount(const MCSS *sprite);
void MCSS_TraverseNodes(MCSS *sprite, uintptr_t param, G2dMCNodeFunc function);

// ---- quad file data
u16 MCSS_GetWidth(const MCSS *sprite);
u16 MCSS_GetHeight(const MCSS *sprite);
u16 MCSS_GetOffsetX(const MCSS *sprite);
u16 MCSS_GetOffsetY(const MCSS *sprite);
u8 MCSS_GetIdleNodeCount(const MCSS *sprite);
u8 MCSS_GetIdleNode(const MCSS *sprite, u32 i);

// ---- colours, mosaic, reload
void MCSS_StartFade(MCSS *sprite, u8 from, u8 to, s8 wait, u16 colour);
void MCSS_BlendPalette(MCSSSys *sys, MCSS *sprite, u8 level, u16 colour);
void MCSS_ResetPalette(MCSSSys *sys, MCSS *sprite);
void MCSS_SetMosaic(MCSSSys *sys, MCSS *sprite, u32 level);
void MCSS_Reload(MCSSSys *sys, MCSS *sprite, const MCSSLoadInfo *loadInfo);

// ---- the spotted species' picture (mcss_tool)
BOOL MCSS_TorofeLoadCallback(const MCSSLoadInfo *info, MCSSLoadWork *work, u32 personality);
void MCSS_DrawTorofeSpots(u8 *pixels, u32 size, u32 personality);

// The frame of a controller as index, rotation, scale and translation,
// by the sequence's element kind.
struct MCSSFrameSRT {
  u16 index;
  u16 rotation;
  FX_fx32 scaleX, scaleY;
  s16 tx, ty;
};
void MCSS_GetFrameSRT(const G2dAnimController *ctrl, MCSSFrameSRT *out);
// The quad record of cell c, or null when the file holds none.
const s32 *MCSS_GetQuad(const MCSS *sprite, u32 cell);

} // namespace QZ_NS
