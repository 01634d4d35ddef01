// Multi-cell sprites: the large creature and trainer pictures, each a
// multi-cell animation whose cells are sent as textured quads (with a ground
// shadow) into the 3D scene, so they can be scaled, turned, faded and
// pixelated. A system owns a fixed number of slots; each slot has its own
// 16 KB of texture and 16 colours of palette.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/main.h"

namespace QZ_NS {

struct BoxVsk;
struct PartyVsk;

enum : u32 {
  MCSS_TEX_BASE = 0x24000,
  MCSS_TEX_SLOT = 0x4000,
  MCSS_PLTT_BASE = 0x1000,
  MCSS_PLTT_SLOT = 32,
  MCSS_SHADOW_PLTT_AT = 0x1100,
  MCSS_SHADOW_ARC = 11,
  MCSS_SHADOW_PLTT_MEMBER = 88,
  // The cell data file: u32 N, four u16 sizes, N 48-byte rectangles, then
  // the idle-node trailer (count, stop-cell flags, node numbers).
  MCSS_CELL_HEADER = 12,
  MCSS_CELL_RECORD = 48,
};

enum : u8 { MCSSSYS_FLAG_ORTHO = 0x01, MCSSSYS_FLAG_ORTHO_NEAR = 0x02 };

// A sprite's flag word.
enum : u64 {
  MCSS_FLAG_ALPHA = 0xFF,
  MCSS_FLAG_FLIPV = 1ull << 8,
  MCSS_FLAG_PAUSED = 1ull << 9,
  MCSS_FLAG_FROZEN = 1ull << 10,
  MCSS_FLAG_HIDDEN = 1ull << 11,
  MCSS_FLAG_FADING = 1ull << 12,
  MCSS_FLAG_UPLOADED = 1ull << 13,
  MCSS_FLAG_SHADOW_ALPHA = 0x1FFull << 14,
  MCSS_FLAG_NO_SHADOW = 1ull << 23,
  MCSS_FLAG_MOSAIC = 0xFull << 24,
  MCSS_FLAG_BLENDED = 1ull << 28,
  MCSS_FLAG_ORTHO_OK = 1ull << 29,
  MCSS_FLAG_REVERSE = 1ull << 30,
  MCSS_FLAG_RESTART = 1ull << 32,
};
enum : u32 { MCSS_SHADOW_ALPHA_SHIFT = 14, MCSS_MOSAIC_SHIFT = 24, MCSS_SHADOW_ALPHA_HALF = 32 };

struct MCSSLoadParams {
  s32 arcId;
  s32 charFile;
  s32 plttFile;
  s32 cellFile;
  s32 cellAnimFile;
  s32 mcFile;
  s32 mcAnimFile;
  s32 cellDataFile;
  s32 heapEnd;  // 1: the files come from the back of the heap
};
static_assert(sizeof(MCSSLoadParams) == 36, "nine words");

struct MCSSSys;
struct MCSS;

// One pending upload of a sprite's characters and palette (or of the
// shadow palette alone). The callback of a load sees it with the
// characters still in main memory.
struct MCSSLoadTask {
  G2dCharacterData *chars;  // first: what a load callback may change
  void *charFile;
  void *plttFile;
  G2dPaletteData *pltt;
  MCSSSys *sys;
  BOOL hasManager;
  G2dImageProxy *imageProxy;
  G2dPaletteProxy *plttProxy;
  u32 texAt;
  u32 plttAt;
  MCSS *sprite;  // none for the shadow palette
};

// Returns 1 when done: the system then forgets it.
typedef BOOL (*MCSSLoadCallback)(const MCSSLoadParams *params, MCSSLoadTask *task, u32 argument);

struct MCSSSys {
  QJL_ArcTool *arc;
  u32 arcId;
  QJL_TCBMgr *tcbMgr;
  QJL_TCB *shadowTask;
  s32 slotCount;
  MCSS **slots;
  G2dPaletteProxy shadowPltt;
  u8 flags;
  u32 texBase;
  u32 plttBase;
  MCSSLoadCallback loadCallback;
  u32 loadArgument;
  u16 heapId;
  FX_fx32 offsetScale;
  FX_fx32 cellDepth;
};

struct MCSS {
  QJL_TCB *loadTask, *fadeTask, *blendTask;
  void *cellFile;
  G2dCellDataBank *cellBank;
  void *mcFile;
  G2dMultiCellDataBank *mcBank;
  void *cellAnimFile;
  G2dAnimBank *cellAnimBank;
  void *mcAnimFile;
  G2dAnimBank *mcAnimBank;
  u8 *cellData;
  const u8 *idleTrailer;
  u32 cellCount;  // rectangles the cell data file holds
  G2dMultiCellAnimation mcAnim;
  void *mcWork;
  G2dImageProxy imageProxy;
  G2dPaletteProxy plttProxy;
  u16 *basePltt;
  u16 *blendedPltt;
  u32 plttBytes;
  VEC_Vec position, scale, rotation, shadowScale, shadowScaleOffset, positionOffset, scaleOffset;
  u8 fadeLevel, fadeEnd, fadeCounter, fadeWait;
  s32 fadeStep;
  u32 fadeColour;
  u64 flags;
  u32 slot;
  u32 heapId;
  MCSSLoadParams params;
  FX_fx32 animSpeed;
  u16 shadowRotX, shadowRotZ;
  VEC_Vec shadowOffset;
};

// ---- system
MCSSSys *MCSSSys_Create(s32 slotCount, HeapID heap);
void MCSSSys_Free(MCSSSys *sys);
void MCSSSys_OpenArc(MCSSSys *sys, ARCID arcId);
void MCSSSys_CloseArc(MCSSSys *sys);
void MCSSSys_SetTCBManager(MCSSSys *sys, QJL_TCBMgr *manager);
void MCSSSys_SetLoadCallback(MCSSSys *sys, MCSSLoadCallback callback, u32 argument);
void MCSSSys_SetTexBase(MCSSSys *sys, u32 address);
void MCSSSys_SetPlttBase(MCSSSys *sys, u32 address);
void MCSSSys_SetOffsetScale(MCSSSys *sys, FX_fx32 value);
void MCSSSys_SetCellDepth(MCSSSys *sys, FX_fx32 value);
void MCSSSys_EnableOrtho(MCSSSys *sys);
void MCSSSys_DisableOrtho(MCSSSys *sys);
void MCSSSys_SetOrthoNear(MCSSSys *sys, BOOL on);
void MCSSSys_Update(MCSSSys *sys);
void MCSSSys_Draw(MCSSSys *sys);
MCSS *MCSSSys_Add(MCSSSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MCSSLoadParams *params);
void MCSSSys_Remove(MCSSSys *sys, MCSS *sprite);
void MCSS_Reload(MCSSSys *sys, MCSS *sprite, const MCSSLoadParams *params);

// ---- place and shape
void MCSS_GetPosition(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetPosition(MCSS *sprite, const VEC_Vec *value);
void MCSS_GetPositionOffset(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetPositionOffset(MCSS *sprite, const VEC_Vec *value);
void MCSS_GetScale(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetScale(MCSS *sprite, const VEC_Vec *value);
void MCSS_GetScaleOffset(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetScaleOffset(MCSS *sprite, const VEC_Vec *value);
void MCSS_GetRotation(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetRotation(MCSS *sprite, const VEC_Vec *value);
void MCSS_SetShadowScale(MCSS *sprite, const VEC_Vec *value);
void MCSS_GetShadowScaleOffset(const MCSS *sprite, VEC_Vec *out);
void MCSS_SetShadowScaleOffset(MCSS *sprite, const VEC_Vec *value);
void MCSS_SetShadowOffset(MCSS *sprite, const VEC_Vec *value);
void MCSS_SetShadowRotX(MCSS *sprite, u16 angle);
void MCSS_SetShadowRotZ(MCSS *sprite, u16 angle);

// ---- flags
void MCSS_EnableOrtho(MCSS *sprite);
void MCSS_DisableOrtho(MCSS *sprite);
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
void MCSS_SetAlpha(MCSS *sprite, u8 alpha);
u8 MCSS_GetAlpha(const MCSS *sprite);
void MCSS_SetShadowAlpha(MCSS *sprite, u32 value);
void MCSS_SetNoShadow(MCSS *sprite, u32 on);
void MCSS_SetReverse(MCSS *sprite, BOOL on);
BOOL MCSS_IsFading(const MCSS *sprite);
u32 MCSS_GetMosaic(const MCSS *sprite);

// ---- animation
void MCSS_SetAnimation(MCSS *sprite, u16 sequence);
void MCSS_InitMCAnime(MCSS *sprite, u16 sequence);
void MCSS_SetAnimSpeed(MCSS *sprite, FX_fx32 speed);
void MCSS_RestartAnimation(MCSS *sprite);
void MCSS_RequestRestart(MCSS *sprite);
void MCSS_SetAnimationEndCallback(MCSS *sprite, uintptr_t argument, G2dAnimCallBackFunc callback);
void MCSS_TraverseNodes(MCSS *sprite, uintptr_t argument, G2dMCNodeFunc callback);
G2dMultiCellAnimation *MCSS_GetMultiCellAnimation(MCSS *sprite);
u16 MCSS_GetAnimationCount(const MCSS *sprite);
u16 MCSS_GetSequenceCount(const MCSS *sprite);

// ---- cell data
u16 MCSS_GetWidth(const MCSS *sprite);
u16 MCSS_GetHeight(const MCSS *sprite);
u16 MCSS_GetOffsetX(const MCSS *sprite);
u16 MCSS_GetOffsetY(const MCSS *sprite);
u8 MCSS_GetIdleNodeCount(const MCSS *sprite);
u8 MCSSSys_GetStopCellFlags(const MCSS *sprite);
u8 MCSS_GetIdleNode(const MCSS *sprite, u32 n);
// Cell rectangle c (twelve 4.12 words), none past the file's N.
const s32 *MCSS_GetCellRect(const MCSS *sprite, u32 cell);

// ---- colour
void MCSS_StartFade(MCSS *sprite, u8 startLevel, u8 endLevel, s8 wait, u32 colour);
void MCSS_BlendPalette(MCSSSys *sys, MCSS *sprite, u8 level, u16 colour);
void MCSS_ResetPalette(MCSSSys *sys, MCSS *sprite);
void MCSS_SetMosaic(MCSSSys *sys, MCSS *sprite, u32 level);

// A controller's current frame: index, rotation, scale, translation in
// whole texels.
struct MCSSAnimSrt {
  u16 index;
  u16 rotation;
  FX_fx32 scaleX, scaleY;
  s16 tx, ty;
};
void MCSS_GetAnimSrt(const G2dAnimController *controller, MCSSAnimSrt *out);

// ---- the loaders of creatures and trainers (mcss_tool)
MCSSLoadParams *SetupVoskelLoaderFSTool(u32 species, u32 form, u32 sex, u32 rare, u32 egg, MCSSLoadParams *params,
                                        u32 direction);
MCSSLoadParams *SetupVoskelLoaderByBoxData(BoxVsk *record, MCSSLoadParams *params, u32 direction);
MCSSLoadParams *SetupVoskelLoaderByPartyVsk(PartyVsk *record, MCSSLoadParams *params, u32 direction);
MCSSLoadParams *GetTrainerSpriteResIDs(u32 trainerType, MCSSLoadParams *params, u32 back);
MCSS *MCSSSys_AddPartyVsk(MCSSSys *sys, PartyVsk *record, u32 direction, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void MCSSSys_SetTorofeLoadCallback(MCSSSys *sys, u32 personality);
BOOL MCSS_TorofeLoadCallback(const MCSSLoadParams *params, MCSSLoadTask *task, u32 personality);
void MCSS_DrawTorofeSpots(G2dCharacterData *chars, u32 personality);
void MCSS_SetLoopAnimation(MCSS *sprite);

} // namespace QZ_NS
