// Cell actors: the sprites of both screens. One system collects each
// frame's object attributes in two OAM managers and copies them at the
// V-blank; its resource slots hold characters, palettes and cell and
// animation banks; units keep their actors in priority rings and draw them
// through a renderer.
#pragma once
#include <cstdint>

#include "base/qz_types.h"
#include "fx/fx.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "g2d/g2d_render.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/vram.h"

namespace QZ_NS {

// Screen targets of a load: main, sub, both.
enum : u32 { CLACT_VRAM_MAIN = 0, CLACT_VRAM_SUB = 1, CLACT_VRAM_BOTH = 2 };
// All ones in 16 bits, the width of the surface argument the actor functions take.
enum : u16 { CLACT_SURFACE_NONE = 0xFFFF };
// 1.0 in fixed point with 12 fraction bits, as scales use it: 1.5 is 6144 and 0.5 is 2048.
enum : s32 { CLACT_ONE = 4096 };

struct ClActSysSetup {
  s16 mainSurfaceX, mainSurfaceY;
  s16 subSurfaceX, subSurfaceY;
  u8 mainOamFirst, mainOamCount;
  u8 subOamFirst, subOamCount;
  // With 8 bits taken the largest count is 255; 256 would read as 0.
  u32 transferCount;  // low 8 bits
  u16 charSlots, plttSlots, cellAnimSlots;
  // Keeps the reserved counts at offset 24. Without it they would move to 22 while padding still
  // rounded the size up to 28, so the size check below would not notice.
  u16 unused;
  // A 32-byte character is 8 by 8 pixels at 4 bits each; reserving 16 of them sets aside 512
  // bytes.
  u16 mainReservedChars, subReservedChars;  // 32-byte characters
};
static_assert(sizeof(ClActSysSetup) == 28, "system set-up");

// A render surface's row: 0 main, 1 sub; culling 0 with the cell's
// transform, 1 without.
struct ClActSurfaceSetup {
  s16 x, y;
  s16 width, height;
  u32 kind;
  u32 culling;
};
static_assert(sizeof(ClActSurfaceSetup) == 16, "surface row");

struct ClActOamMan {
  G2dOamManager manager;
  u32 enabled;
};

struct ClActRenderer {
  G2dRenderer renderer;
  G2dRenderSurface *surfaces;
  u32 count;
};

// A task records the source by pointer, not its bytes, so the source data has to stay in place
// until the copy has run. As a null source marks a free task, a queued one needs a real pointer.
struct ClActTransferTask {
  const void *source;  // null: a free task
  u32 destination;
  u32 size;
  u32 kind;  // 0 main, 1 sub object characters
};

struct ClActTransfer {
  G2dCellTransferState *states;
  ClActTransferTask *tasks;
  u32 count;
  u32 enabled;
};

// Bit 31 marks a free slot in both character and palette flags. The borrowed bit belongs to
// characters alone: in a palette's flags bit 0 is part of the byte count.
enum : u32 { CLACT_SLOT_FREE = 0x80000000u, CLACT_CHAR_BORROWED = 1 };

struct ClActCharRes {
  G2dImageProxy proxy;
  void *charFile;
  const void *transferSource;
  // One slot can hold memory on both screens, as a load for CLACT_VRAM_BOTH needs, so each screen
  // has its own allocation record.
  QJL_VRAMAllocation mainAlloc;
  QJL_VRAMAllocation subAlloc;
  // Mask out bits 31 and 0 before using this as a size.
  u32 flags;  // bit 31 free, bits 1-30 bytes, bit 0 borrowed file
};

struct ClActPlttRes {
  G2dPaletteProxy proxy;
  u32 flags;  // bit 31 free, bits 0-30 bytes loaded
};

// The slot carries no count of its users, while actors hold plain pointers to cell and animation
// banks. Keep it loaded for as long as an actor plays from it. Its free mark is a word of its own,
// not a flag bit.
struct ClActCellAnimRes {
  void *cellFile;
  void *animFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  u32 free;
};

struct ClActResMan {
  QJL_VRAMManager *mainVram;
  QJL_VRAMManager *subVram;
  ClActCharRes *chars;
  ClActPlttRes *pltts;
  ClActCellAnimRes *cellAnims;
  u16 counts[6];  // character, palette, cell/animation slots, then three unread
};

struct ClActUnit;

struct ClActSys {
  ClActOamMan mainOam;
  ClActOamMan subOam;
  ClActRenderer renderer;
  ClActTransfer transfer;
  u16 mainPlttOffset, subPlttOffset;
  // With an offset of 4, palette 3 becomes 7 in mode 0 and 4 in mode 1.
  u32 plttMode;  // 0 add the offset, 1 replace
  u32 drawn;
  u32 oamApplied;
  ClActUnit *firstUnit;
  ClActResMan resMan;
};

struct ClActAnim {
  u32 kind;  // 0: cell animation
  const G2dCellDataBank *cellBank;
  const G2dAnimBank *animBank;
  G2dCellAnimation cellAnim;
};

// Actor flag bits.
enum : u64 {
  // Bits 0-7 hold the actor's priority. The names ending in SHIFT are bit positions, not masks,
  // and each such field runs up to the next entry: four bits for overwrite, palette and play mode,
  // two for BG priority, affine and object mode. Palette 3, BG priority 2 and visible together
  // give 0x3000 + 0x20000 + 0x4000000 = 0x4023000.
  CLACT_PRIORITY_MASK = 0xFF,
  CLACT_OVERWRITE_SHIFT = 8,
  CLACT_PALETTE_SHIFT = 12,
  CLACT_BG_PRIORITY_SHIFT = 16,
  CLACT_AFFINE_SHIFT = 18,
  CLACT_FLIP_V = 1ull << 20,
  CLACT_FLIP_H = 1ull << 21,
  CLACT_OBJ_MODE_SHIFT = 22,
  CLACT_MOSAIC = 1ull << 24,
  CLACT_AUTO_ANIM = 1ull << 25,
  CLACT_VISIBLE = 1ull << 26,
  CLACT_PLAY_MODE_SHIFT = 27,
  CLACT_PLTT_REPLACE = 1ull << 31,
  // Bit 32 is the reason the flags are 64 bits wide; passing them through a u32 would drop it.
  CLACT_CELL_ONLY = 1ull << 32,
};

struct ClActor {
  // The actors form a ring, so a linked actor has a next even when it is the last or the only one.
  // That lets null mean free, and a removed record needs its next cleared before it can be used
  // again.
  ClActor *next, *prev;  // a null next: a free record
  ClActUnit *unit;
  s16 x, y;
  s16 affineCenterX, affineCenterY;
  FX_fx32 scaleX, scaleY;
  // The actor has its own copies of both proxies. A change to a proxy elsewhere does not reach it
  // until the copy here is set too.
  G2dImageProxy imageProxy;
  G2dPaletteProxy plttProxy;
  FX_fx32 autoAnimSpeed;
  u16 rotation;
  s16 sequence;
  s16 charIdx, plttIdx;
  u64 flags;
  ClActAnim anim;
};

// Unit flags: low nibble the renderer kind, high nibble active.
enum : u8 { CLACT_UNIT_OWN_RENDERER = 0x01, CLACT_UNIT_ACTIVE = 0x10 };

// Actors are records in the unit's own array of `capacity` entries, and firstActor is where their
// ring is entered. Flags of 0x11 mean an active unit with its own renderer.
struct ClActUnit {
  ClActor *actors;
  ClActor *firstActor;
  ClActRenderer *renderer;
  u16 capacity;
  u8 flags;
  u8 priority;
  ClActUnit *next, *prev;
};

struct ClActorSetup {
  s16 x, y;
  u16 sequence;
  u8 priority;
  u8 bgPriority;
};
static_assert(sizeof(ClActorSetup) == 8, "actor set-up");

// The plain set-up comes first, followed by the affine values. Scales count 4096 as 1.0, so a
// zero-filled set-up asks for a scale of 0, not natural size; use CLACT_ONE for that.
struct ClActorSetupEx {
  ClActorSetup base;
  s16 centerX, centerY;
  s32 scaleX, scaleY;
  u16 rotation;
  u16 affineMode;
};
static_assert(sizeof(ClActorSetupEx) == 24, "extended actor set-up");

// 0 at the sequence's end, 1 at a frame, 2 at every frame change.
enum : u16 { CLACT_CB_END = 0, CLACT_CB_AT_FRAME = 1, CLACT_CB_EVERY_FRAME = 2 };

struct ClActAnimCallbackParam {
  u16 type;
  // Has a meaning with CLACT_CB_AT_FRAME; the other two types do not depend on a chosen frame.
  u16 frame;
  uintptr_t userData;
  G2dAnimCallBackFunc function;
};

// The ClActSys functions take no system argument and work on this one, so there is a single system
// at a time, and it has to be created before they are used.
extern ClActSys *g_ClActSys;
// Rows of the system renderer (0 main, 1 sub) and the middleware's surface
// type of each kind.
extern ClActSurfaceSetup cl_act_sSurfaceSetups[2];
extern u32 cl_act_sSurfaceTypes[2];
extern char cl_act_sFileName[32];
extern char cl_act_res_sFileName[32];
extern char cl_act_anim_sFileName[32];

// ---- the system
void ClActSys_Create(const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *banks, HeapID heap);
void ClActSys_Delete(void);
void ClActSys_Draw(void);
void ClActSys_VBlank(void);
void ClActSys_ResetOamBuffers(void);
void ClActSys_SetUpdating(u32 flag);
u32 ClActSys_IsUpdating(void);
void ClActSys_SetOamReady(u32 flag);
u32 ClActSys_IsOamReady(void);
void ClActSys_SetPlttOffset(u16 mainOffset, u16 subOffset, u32 mode);
// The task table has a fixed number of entries, so check the answer before relying on the copy.
// The source must outlive the call, as the task keeps a pointer to it.
BOOL ClActTransfer_Request(u32 destinationCode, u32 destination, const void *source, u32 size);

// ---- renderers
ClActRenderer *ClActRenderer_Create(const ClActSurfaceSetup *rows, u32 count, HeapID heap);
void ClActRenderer_Delete(ClActRenderer *renderer);
void ClActRenderer_SetSurfacePos(ClActRenderer *renderer, u32 surface, const s16 *pos);
void ClActRenderer_GetSurfacePos(const ClActRenderer *renderer, u32 surface, s16 *pos);
void ClActRenderer_SetCulling(ClActRenderer *renderer, BOOL on);
// This test and the transformed one share a signature, so one function pointer can hold either.
BOOL ClAct_IsCellInView(const G2dCellData *cell, const G2dMtx32 *mtx, const G2dRenderSurface *surface);
BOOL ClAct_IsCellInViewTransformed(const G2dCellData *cell, const G2dMtx32 *mtx, const G2dRenderSurface *surface);
// Object attributes store X in 9 bits and Y in 8, so positions left of or above the screen are
// kept wrapped: -8 is stored as 504 in X and as 248 in Y. These two take the unsigned value and
// return a signed one.
s32 ClAct_WrapOamX(u32 x);
s32 ClAct_WrapOamY(u32 y);

// ---- resources
void ClActResMan_Init(ClActResMan *res, const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *banks, HeapID heap);
void ClActResMan_Free(ClActResMan *res);
// The slot comes back signed, but the calls that use it take it unsigned. Test for a negative
// result first, since -1 passed on as a u16 would become slot 65535.
s32 ClActSys_LoadChars(QJL_ArcTool *arc, u32 file, BOOL compressed, u32 target, HeapID heap);
// Takes a size but no data; the characters have to be supplied afterwards, for example through
// ClActSys_WriteCharData.
s32 ClActSys_AllocChars(u32 size, u32 target, HeapID heap);
void ClActSys_FreeChars(u32 slot);
void ClActSys_ReplaceCharData(u32 slot, const G2dCharacterData *chars);
void ClActSys_WriteCharData(u32 slot, const void *source, u32 size, u32 offset, u32 target);
void ClActSys_GetCharProxy(u32 slot, G2dImageProxy *out);
u32 ClActSys_GetCharVramAddr(u32 slot, BOOL sub);
s32 ClActSys_LoadPltt(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, HeapID heap);
s32 ClActSys_LoadPlttRange(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, u32 first, u32 count, HeapID heap);
s32 ClActSys_LoadPlttEx(QJL_ArcTool *arc, u32 file, u32 target, u32 offset, HeapID heap);
void ClActSys_FreePltt(u32 slot);
void ClActSys_ReplacePlttData(u32 slot, const G2dPaletteData *pltt, u32 count);
void ClActSys_GetPlttProxy(u32 slot, G2dPaletteProxy *out);
u32 ClActSys_GetPlttVramAddr(u32 slot, BOOL sub);
s32 ClActSys_LoadCellAnims(QJL_ArcTool *arc, u32 cellFile, u32 animFile, HeapID heap);
void ClActSys_FreeCellAnims(u32 slot);

// ---- units
ClActUnit *ClActUnit_Create(u16 capacity, u8 priority, HeapID heap);
// The actors' records belong to the unit, so pointers to them must not be used after this.
void ClActUnit_Delete(ClActUnit *unit);
void ClActUnit_SetActive(ClActUnit *unit, u32 flag);
u32 ClActUnit_IsActive(const ClActUnit *unit);
void ClActUnit_SetRenderer(ClActUnit *unit, ClActRenderer *renderer);
void ClActUnit_UseSystemRenderer(ClActUnit *unit);
void ClActSys_DrawUnits(ClActUnit *first);

// ---- actors
ClActor *ClActor_Create(ClActUnit *unit, u16 charSlot, u16 plttSlot, u16 cellAnimSlot, const ClActorSetup *setup,
                        u16 surface, HeapID heap);
ClActor *ClActor_CreateEx(ClActUnit *unit, u16 charSlot, u16 plttSlot, u16 cellAnimSlot,
                          const ClActorSetupEx *setup, u16 surface, HeapID heap);
void ClActor_Delete(ClActor *actor);
void ClActor_SetPos(ClActor *actor, s16 x, s16 y);
void ClActor_GetPos(const ClActor *actor, s16 *x, s16 *y);
void ClActor_SetPosAxis(ClActor *actor, u32 axis, s16 value);
s16 ClActor_GetPosAxis(const ClActor *actor, u32 axis);
void ClActor_SetSurfacePos(ClActor *actor, s16 x, s16 y, u16 surface);
void ClActor_GetSurfacePos(const ClActor *actor, s16 *x, s16 *y, u16 surface);
void ClActor_SetSurfacePosAxis(ClActor *actor, u32 axis, s16 value, u16 surface);
s16 ClActor_GetSurfacePosAxis(const ClActor *actor, u32 axis, u16 surface);
void ClActor_GetSurfaceOffset(const ClActor *actor, u16 surface, s16 *pos);
void ClActor_SetAffineMode(ClActor *actor, u32 mode);
void ClActor_SetAffineCenter(ClActor *actor, s16 x, s16 y);
void ClActor_SetAffineCenterAxis(ClActor *actor, u32 axis, s16 value);
void ClActor_SetScale(ClActor *actor, FX_fx32 x, FX_fx32 y);
void ClActor_GetScale(const ClActor *actor, FX_fx32 *x, FX_fx32 *y);
void ClActor_SetScaleAxis(ClActor *actor, u32 axis, FX_fx32 value);
FX_fx32 ClActor_GetScaleAxis(const ClActor *actor, u32 axis);
void ClActor_SetRotation(ClActor *actor, u16 rotation);
u16 ClActor_GetRotation(const ClActor *actor);
void ClActor_SetFlip(ClActor *actor, u32 which, BOOL on);
BOOL ClActor_GetFlip(const ClActor *actor, u32 which);
void ClActor_SetObjMode(ClActor *actor, u32 mode);
u32 ClActor_GetObjMode(const ClActor *actor);
// The actor's flags have four bits for the palette, so the range is 0-15.
void ClActor_SetPalette(ClActor *actor, u32 palette, u32 mode);
u32 ClActor_GetPalette(const ClActor *actor);
void ClActor_SetPlttProxy(ClActor *actor, const G2dPaletteProxy *proxy);
void ClActor_GetPlttProxy(const ClActor *actor, G2dPaletteProxy *out);
void ClActor_SetImageProxy(ClActor *actor, const G2dImageProxy *proxy);
void ClActor_GetImageProxy(const ClActor *actor, G2dImageProxy *out);
s16 ClActor_GetCharIdx(const ClActor *actor);
s16 ClActor_GetPlttIdx(const ClActor *actor);
// Use this and do not write the flag bits directly: the actor's place in its unit's ring depends
// on the priority, and the two have to change together.
void ClActor_SetPriority(ClActor *actor, u8 priority);
u8 ClActor_GetPriority(const ClActor *actor);
// Two bits in the flags, so 0-3, the same range the hardware gives background priorities.
void ClActor_SetBgPriority(ClActor *actor, u32 priority);
u32 ClActor_GetBgPriority(const ClActor *actor);
void ClActor_SetVisible(ClActor *actor, BOOL on);
BOOL ClActor_IsVisible(const ClActor *actor);
void ClActor_SetDrawAnim(ClActor *actor, BOOL on);

// ---- animation
void ClActor_SetSequence(ClActor *actor, u16 sequence);
void ClActor_ChangeSequence(ClActor *actor, u16 sequence);
// The actor stores the sequence signed, although the setters take a u16: a number above 32767
// would come back negative.
s16 ClActor_GetSequence(const ClActor *actor);
u16 ClActor_GetSequenceCount(const ClActor *actor);
void ClActor_StartAnim(ClActor *actor);
void ClActor_StopAnim(ClActor *actor);
BOOL ClActor_IsAnimActive(const ClActor *actor);
void ClActor_RestartAnim(ClActor *actor);
void ClActor_SetAnimFrame(ClActor *actor, u16 frame);
u16 ClActor_GetAnimFrame(const ClActor *actor);
void ClActor_SetAnimTime(ClActor *actor, FX_fx32 time);
FX_fx32 ClActor_GetAnimTime(const ClActor *actor);
void ClActor_SetAnimSpeed(ClActor *actor, FX_fx32 speed);
void ClActor_SetAutoAnim(ClActor *actor, BOOL on);
BOOL ClActor_IsAutoAnim(const ClActor *actor);
// This speed is a field of the actor itself and goes with CLACT_AUTO_ANIM.
void ClActor_SetAutoAnimSpeed(ClActor *actor, FX_fx32 speed);
void ClActor_SetPlayMode(ClActor *actor, u32 mode);
void ClActor_SetAnimCallback(ClActor *actor, const ClActAnimCallbackParam *param);
void ClActor_ClearAnimCallback(ClActor *actor);

} // namespace QZ_NS
