// Cell actors: the 2D sprites of both screens, in units drawn through
// renderers into the two sprite attribute buffers and copied to OAM at the
// vertical blank; their characters, palettes and cell-and-animation data in
// numbered slots; their animation and culling.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "g2d/g2d_render.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/vram_man.h"

namespace QZ_NS {

struct ClActSysSetup {
  s16 mainSurfaceX, mainSurfaceY;
  s16 subSurfaceX, subSurfaceY;
  // First and count mark out a range of a screen's sprite entries. The hardware has 128 entries
  // for each screen, so first + count must stay within 128; the u8 type alone would let larger
  // sums through.
  u8 oamMainFirst, oamMainCount;
  u8 oamSubFirst, oamSubCount;
  // ClActTransfer keeps its count in a u8, so 256 here would come out as 0.
  u32 transferCount;  // low byte only
  u16 charSlots, plttSlots, cellAnimSlots;
  u16 reserved;
  // A unit is one 8 x 8 character at 4 bits per pixel, so a value of 16 sets aside 512 bytes.
  u16 mainReservedChars, subReservedChars;  // in 32-byte units
};
static_assert(sizeof(ClActSysSetup) == 28, "set-up layout");

struct ClActSurfaceSetup {
  s16 x, y;
  s16 width, height;
  u32 screen;   // 0 main, 1 sub
  u32 culling;  // 0 transformed bounds, 1 plain bounds, 2 none
};
static_assert(sizeof(ClActSurfaceSetup) == 16, "surface layout");

// The VRAM types are plain numbers, not bits to combine: MAIN | SUB is 1, which means the sub
// screen alone, so both screens have to be asked for with CLACT_VRAM_BOTH.
enum : u32 {
  CLACT_VRAM_MAIN = 0,
  CLACT_VRAM_SUB = 1,
  CLACT_VRAM_BOTH = 2,
  // This can't clash with a real surface: surfaceCount is a u16, so the highest possible index is
  // 65534.
  CLACT_SURFACE_NONE = 0xFFFF,
  CLACT_CULL_TRANSFORMED = 0,
  CLACT_CULL_PLAIN = 1,
  CLACT_CULL_NONE = 2,
};

// Scales are written in this format: 8192 doubles a sprite, 2048 halves it, and a plain 1 would
// shrink it to 1/4096 of its size.
enum : s32 { CLACT_ONE = 4096 };  // 1.0 with 12 fraction bits

struct ClActRenderer {
  G2dRenderer renderer;
  G2dRenderSurface *surfaces;
  u16 surfaceCount;
  u16 beginFlags;
};

struct ClActOam {
  G2dOamManager manager;
  BOOL active;
};

// One slot can hold characters in both screens' VRAM, so there is an allocation for each and
// freeing the slot has to cater for both.
struct ClActCharRes {
  G2dImageProxy imageProxy;
  QJL_VRAMAllocation allocMain, allocSub;
  // A set bit means free, so a zero-filled record reads as a slot in use, and new slots have to be
  // marked free explicitly. The size starts at bit 1 here but at bit 0 in the palette record, so
  // the two words can't share one way of reading them.
  u32 state;  // bit 31 free, bits 1-30 size in bytes
};

struct ClActPlttRes {
  G2dPaletteProxy paletteProxy;
  u32 state;  // bit 31 free, bits 0-30 bytes loaded
};

// The banks are structures inside the loaded files, and each actor's ClActAnim keeps pointers to
// its banks. The files must therefore stay in memory until the actors using them are gone. Here
// the free mark is a whole word, not bit 31 of a state.
struct ClActCellAnimRes {
  void *cellFile;
  void *animFile;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  u32 free;
};

struct ClActResMan {
  QJL_VRAMManager *vramMain, *vramSub;
  ClActCharRes *chars;
  ClActPlttRes *pltts;
  ClActCellAnimRes *cellAnims;
  u16 counts[6];  // char, palette and cell-animation slots, reserved, reserved chars main and sub
};

// The task holds the address of the source and not a copy of it, so the data must stay valid and
// unchanged until the transfer has run.
struct ClActTransferTask {
  const void *src;
  u32 dst;
  u32 size;
  u32 screen;  // 0 main, 1 sub
};

struct ClActTransfer {
  G2dCellTransferState *states;
  ClActTransferTask *tasks;
  u8 count;
  BOOL active;
};

// The kind picks the entry in the two attribute function tables below, which have one element
// each. Any value but 0 would index past them, so a new kind needs a new entry in both.
struct ClActAnim {
  u32 kind;  // always 0: a cell animation
  const G2dCellDataBank *cellBank;
  const G2dAnimBank *animBank;
  G2dCellAnimation cellAnim;
};

// The widths add up to 33 bits, so plainCell falls into a second 32-bit word. Copy or compare the
// record as a whole, not as a single u32. A value too wide for its field loses its upper bits: 17
// stored in palette becomes 1.
struct ClActAttr {
  u32 priority : 8;
  u32 overwrite : 4;  // G2D_RND_OVERWRITE_PRIORITY ... _OBJMODE
  u32 palette : 4;
  u32 bgPriority : 2;
  u32 affineMode : 2;
  u32 flipV : 1;
  u32 flipH : 1;
  u32 objMode : 2;
  u32 mosaic : 1;
  u32 autoAnim : 1;
  u32 visible : 1;
  u32 playMode : 4;
  u32 paletteMode : 1;  // 0 add to the cell's palette, 1 replace it
  u32 plainCell : 1;
};

struct ClActUnit;

struct ClActor {
  // The links double as the in-use mark. An actor in the ring must have both set, even when it is
  // the only one, and a released slot needs them cleared before it can be found again.
  ClActor *next, *prev;  // null: a free slot
  ClActUnit *unit;
  // Only this one position is stored, with no surface number. The surface forms of the position
  // calls therefore have to convert through the surface's own position: with a surface at (0,
  // 256), a local (10, 20) is (10, 276) here.
  s16 x, y;
  s16 affineCenterX, affineCenterY;
  FX_fx32 scaleX, scaleY;
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  FX_fx32 autoAnimSpeed;
  u16 rotation;
  u16 sequence;
  u16 charIndex, plttIndex;
  ClActAttr attributes;
  ClActAnim anim;
};

// These are separate bits of the unit's flags, so one has to be set or cleared without touching
// the others. The own-renderer bit tells a unit's private renderer from the system's shared one.
enum : u8 {
  CLACT_UNIT_OWN_RENDERER = 0x01,
  CLACT_UNIT_ACTIVE = 0x10,
  CLACT_UNIT_VISIBLE_ANIM_ONLY = 0x20,
  CLACT_UNIT_SHARED_PARAMS = 0x40,
};

// The actors array holds count slots, used or free, while actorRing leads only through those in
// use. A unit is itself a link in the system's ring of units.
struct ClActUnit {
  ClActor *actors;
  ClActor *actorRing;
  ClActRenderer *renderer;
  u16 count;
  u8 flags;
  u8 priority;
  ClActUnit *next, *prev;
};

struct ClActSys {
  ClActOam oamMain, oamSub;
  // This renderer is part of the system record, so it is set up in place by
  // ClActRenderer_InitForSystem and gives back its surfaces through ClActRenderer_FreeSurfaces.
  // ClActRenderer_Create and ClActRenderer_Delete are the pair for separate renderers.
  ClActRenderer renderer;
  ClActTransfer *transfer;
  u16 drawPaletteMain, drawPaletteSub;
  u32 drawPaletteMode;
  u32 vblankAllowed;
  u32 oamReady;
  ClActUnit *unitRing;
  ClActResMan resources;
};

struct ClActorSetup {
  s16 x, y;
  u16 sequence;
  u8 priority;
  u8 bgPriority;
};
static_assert(sizeof(ClActorSetup) == 8, "actor set-up layout");

struct ClActorSetupEx {
  s16 x, y;
  u16 sequence;
  u8 priority;
  u8 bgPriority;
  // One value has to serve both axes, though an actor keeps separate X and Y centres. For
  // different ones call ClActor_SetAffineCenter after creation.
  s16 affineCenter;
  u16 unused;
  FX_fx32 scaleX, scaleY;
  // A full turn is 65536, so the angle wraps by itself in 16 bits; 0x4000 is a quarter turn.
  u16 rotation;
  u16 affineMode;
};
static_assert(sizeof(ClActorSetupEx) == 24, "extended actor set-up layout");

// The frame field matters only for CLACT_CB_AT_FRAME. A zero-filled callback record has the kind
// CLACT_CB_END.
enum : u16 { CLACT_CB_END = 0, CLACT_CB_AT_FRAME = 1, CLACT_CB_EVERY_FRAME = 2 };

struct ClActAnimCallback {
  u16 kind;
  u16 frame;
  uintptr_t param;
  G2dAnimCallBackFunc function;
};

// ---- system (one at a time)
extern ClActSysSetup gClActSysSetupSplitScreens;
extern ClActSysSetup gClActSysSetupJoinedScreens;
extern u32 gClActVramTypes[4];

ClActSys *ClActSys_Get(void);
void ClActSys_Create(const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *vramBanks, HeapID heap);
void ClActSys_Delete(void);
void ClActSys_Draw(void);
void ClActSys_VBlank(void);
void ClActSys_ResetOamBuffers(void);

// ---- resource slots
void ClActRes_Init(ClActResMan *res, const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *banks, HeapID heap);
void ClActRes_Free(ClActResMan *res);
// The slot comes back as an s32, but ClActor_Create takes u16 indexes. Check for a negative result
// before passing it on, since -1 would turn into slot 65535.
s32 ClActSys_LoadChars(QJL_ArcTool *archive, u32 fileId, BOOL compressed, u32 vramType, HeapID heap);
// No data is passed in, so the reserved characters have to be filled afterwards, for instance with
// ClActSys_WriteCharData.
s32 ClActSys_AllocChars(u32 size, u32 vramType, HeapID heap);
void ClActSys_FreeChars(u32 slot);
void ClActSys_ReplaceCharData(u32 slot, const G2dCharacterData *charData);
void ClActSys_WriteCharData(u32 slot, const void *data, u32 size, u32 offset, u32 vramType);
void ClActSys_GetCharProxy(u32 slot, G2dImageProxy *out);
// The last argument is a yes or no and not a CLACT_VRAM type: CLACT_VRAM_BOTH is nonzero and would
// simply mean the sub screen.
u32 ClActSys_GetCharVramAddr(u32 slot, BOOL sub);
s32 ClActSys_LoadPltt(QJL_ArcTool *archive, u32 fileId, u32 vramType, u32 offset, HeapID heap);
s32 ClActSys_LoadPlttRange(QJL_ArcTool *archive, u32 fileId, u32 vramType, u32 offset, u32 firstPalette, u32 count,
                           HeapID heap);
s32 ClActSys_LoadPlttEx(QJL_ArcTool *archive, u32 fileId, u32 vramType, u32 offset, HeapID heap);
void ClActSys_FreePltt(u32 slot);
void ClActSys_ReplacePlttData(u32 slot, const G2dPaletteData *paletteData, u32 paletteCount);
void ClActSys_GetPlttProxy(u32 slot, G2dPaletteProxy *out);
u32 ClActSys_GetPlttVramAddr(u32 slot, BOOL sub);
s32 ClActSys_LoadCellAnims(QJL_ArcTool *archive, u32 cellFileId, u32 animFileId, HeapID heap);
void ClActSys_FreeCellAnims(u32 slot);
ClActTransfer *ClActTransfer_Create(u32 count, HeapID heap);
void ClActTransfer_Free(ClActTransfer *transfer);
void ClActTransfer_Run(ClActTransfer *transfer);

// ---- units
ClActUnit *ClActUnit_Create(u16 count, u8 priority, HeapID heap);
void ClActUnit_Delete(ClActUnit *unit);
void ClActUnit_SetActive(ClActUnit *unit, BOOL on);
BOOL ClActUnit_IsActive(const ClActUnit *unit);
void ClActUnit_SetVisibleAnimOnly(ClActUnit *unit, BOOL on);
void ClActUnit_SetSharedParams(ClActUnit *unit, BOOL on);
void ClActUnit_SetRenderer(ClActUnit *unit, ClActRenderer *renderer);
void ClActUnit_UseSystemRenderer(ClActUnit *unit);

// ---- actors
ClActor *ClActor_Create(ClActUnit *unit, u16 charIndex, u16 plttIndex, u16 cellAnimIndex, const ClActorSetup *setup,
                        u16 surface, HeapID heap);
ClActor *ClActor_CreateEx(ClActUnit *unit, u16 charIndex, u16 plttIndex, u16 cellAnimIndex,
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
void ClActor_SetAffineMode(ClActor *actor, u32 mode);
u32 ClActor_GetAffineMode(const ClActor *actor);
void ClActor_SetAffineCenter(ClActor *actor, s16 x, s16 y);
void ClActor_SetAffineCenterAxis(ClActor *actor, u32 axis, s16 value);
void ClActor_SetScale(ClActor *actor, FX_fx32 x, FX_fx32 y);
void ClActor_GetScale(const ClActor *actor, FX_fx32 *x, FX_fx32 *y);
void ClActor_SetScaleAxis(ClActor *actor, u32 axis, FX_fx32 value);
FX_fx32 ClActor_GetScaleAxis(const ClActor *actor, u32 axis);
void ClActor_SetRotation(ClActor *actor, u16 rotation);
u16 ClActor_GetRotation(const ClActor *actor);
void ClActor_SetFlip(ClActor *actor, u32 axis, BOOL on);
BOOL ClActor_GetFlip(const ClActor *actor, u32 axis);
void ClActor_SetObjMode(ClActor *actor, u32 mode);
u32 ClActor_GetObjMode(const ClActor *actor);
void ClActor_SetPalette(ClActor *actor, u32 palette, u32 mode);
u32 ClActor_GetPalette(const ClActor *actor);
void ClActor_SetPriority(ClActor *actor, u8 priority);
u8 ClActor_GetPriority(const ClActor *actor);
void ClActor_SetBgPriority(ClActor *actor, u32 priority);
u32 ClActor_GetBgPriority(const ClActor *actor);
void ClActor_SetVisible(ClActor *actor, BOOL on);
BOOL ClActor_IsVisible(const ClActor *actor);
void ClActor_SetImageProxy(ClActor *actor, const G2dImageProxy *proxy);
void ClActor_GetImageProxy(const ClActor *actor, G2dImageProxy *out);
void ClActor_SetPlttProxy(ClActor *actor, const G2dPaletteProxy *proxy);
void ClActor_GetPlttProxy(const ClActor *actor, G2dPaletteProxy *out);
u16 ClActor_GetCharIdx(const ClActor *actor);
u16 ClActor_GetPlttIdx(const ClActor *actor);

// ---- animation
void ClActAnim_Init(ClActAnim *anim, const G2dCellDataBank *cellBank, const G2dAnimBank *animBank);
void ClActAnim_Clear(ClActAnim *anim);
void ClActAnim_SetSpeed(ClActAnim *anim, FX_fx32 speed);
// Time is in the same 12-bit fraction format as the scales: 4096 is one frame, 6144 one and a
// half.
void ClActAnim_Tick(ClActAnim *anim, FX_fx32 frames);
void ClActAnim_Auto(ClActor *actor);
void ClActor_SetSequence(ClActor *actor, u16 seq);
void ClActor_ChangeSequence(ClActor *actor, u16 seq);
u16 ClActor_GetSequence(const ClActor *actor);
u16 ClActor_GetSequenceCount(const ClActor *actor);
void ClActor_StartAnim(ClActor *actor);
void ClActor_StopAnim(ClActor *actor);
BOOL ClActor_IsAnimActive(const ClActor *actor);
void ClActor_RestartAnim(ClActor *actor);
void ClActor_SetAnimTime(ClActor *actor, FX_fx32 time);
FX_fx32 ClActor_GetAnimTime(const ClActor *actor);
void ClActor_SetAnimSpeed(ClActor *actor, FX_fx32 speed);
void ClActor_SetAnimFrame(ClActor *actor, u16 frame);
u16 ClActor_GetAnimFrame(const ClActor *actor);
// With automatic animation off, the caller has to move the animation on itself.
void ClActor_SetAutoAnim(ClActor *actor, BOOL on);
BOOL ClActor_IsAutoAnim(const ClActor *actor);
void ClActor_SetAutoAnimSpeed(ClActor *actor, FX_fx32 speed);
void ClActor_SetPlayMode(ClActor *actor, u32 mode);
void ClActor_SetAnimCallback(ClActor *actor, const ClActAnimCallback *callback);
void ClActor_ClearAnimCallback(ClActor *actor);
void ClActor_SetDrawAnim(ClActor *actor, BOOL on);

typedef const void *(*ClActAnimSeqAttrFunc)(const ClActAnim *anim, u16 seq);
typedef const void *(*ClActAnimCellAttrFunc)(const ClActAnim *anim);
extern ClActAnimSeqAttrFunc gClActAnimGetSeqAttrFuncs[1];
extern ClActAnimCellAttrFunc gClActAnimGetCellAttrFuncs[1];

// ---- renderers
ClActRenderer *ClActRenderer_Create(const ClActSurfaceSetup *setups, u16 count, HeapID heap);
void ClActRenderer_Delete(ClActRenderer *renderer);
void ClActRenderer_InitForSystem(ClActRenderer *renderer, const ClActSysSetup *setup, HeapID heap);
void ClActRenderer_FreeSurfaces(ClActRenderer *renderer);
void ClActRenderer_SetSurfacePos(ClActRenderer *renderer, u16 index, const s16 *pos);
void ClActRenderer_GetSurfacePos(const ClActRenderer *renderer, u16 index, s16 *out);
// This takes on or off, not one of the three CLACT_CULL modes; those are chosen for each surface
// in ClActSurfaceSetup.
void ClActRenderer_SetCulling(ClActRenderer *renderer, BOOL on);
void ClActUnit_Render(ClActUnit *unit);

} // namespace QZ_NS
