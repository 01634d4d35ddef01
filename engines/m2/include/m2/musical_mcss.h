// The musical's multi-cell creature sprites: pictures put together from
// textured quads that a multi-cell animation moves each V-blank, drawn
// pixel-exact in an orthographic mode, flipped by mirrored repeat, with the
// marker points where props attach handed to a callback while drawing.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Loads, animates and draws multi-cell sprites held in a fixed number of places in MusicalMcssSys.
// Adding a sprite reads the files named by a MusicalMcssLoadInfo and queues its characters and
// palette as a MusicalMcssTransfer, which waits for a V-blank. Updating advances the animations,
// and drawing emits the quads and hands each marker point found to the callback. The number
// functions at the end turn a creature's traits into archive members for the load info.
enum : u32 {
  MUSICAL_MCSS_ARC = 51,
  MUSICAL_MCSS_TEX_BASE = 0x30000,
  // Each sprite place gets its own stretch of texture memory; three steps past the default base is
  // 0x30000 + 3 * 0x4000 = 0x3C000.
  MUSICAL_MCSS_TEX_STEP = 0x4000,
  MUSICAL_MCSS_PLTT_BASE = 0x1000,
  MUSICAL_MCSS_PLTT_STEP = 32,
  MUSICAL_MCSS_QUAD_HEADER = 4,
  // Quads follow the header back to back, so quad 3 begins at byte 4 + 3 * 56 = 172 of the quad
  // file.
  MUSICAL_MCSS_QUAD_SIZE = 56,
  MUSICAL_MCSS_MARKER_SIZE = 20,
  // Each cell has room for eight records, 8 * 20 = 160 bytes, so cell 2 starts 320 bytes into the
  // markers. A cell with fewer ends at MUSICAL_MCSS_MARKER_END.
  MUSICAL_MCSS_CELL_MARKERS = 8,
  MUSICAL_MCSS_MARKER_END = 0xFF,
  MUSICAL_MCSS_MARKER_PIVOT = 5,
};

// The first bit belongs to MusicalMcssSys::flags and the other three to MusicalMcssWork::flags.
// MUSICAL_MCSS_SYS_ORTHO and MUSICAL_MCSS_FLIP are both 0x01, so testing the wrong byte goes
// unnoticed.
enum : u8 {
  MUSICAL_MCSS_SYS_ORTHO = 0x01,
  MUSICAL_MCSS_FLIP = 0x01,
  MUSICAL_MCSS_STOPPED = 0x02,
  MUSICAL_MCSS_HIDDEN = 0x04,
};

struct MusicalMcssLoadInfo {
  u32 archiveId;
  u32 charFile;
  u32 paletteFile;
  u32 cellFile;
  u32 animFile;
  u32 mcFile;
  u32 mcAnimFile;
  u32 quadFile;
  u32 personality;  // for the spot pattern
};

// One animation frame's result.
struct MusicalMcssSrt {
  u16 index;
  u16 rotation;
  // Fixed point with 12 fractional bits: 4096 is full size and 2048 is half.
  FX_fx32 scaleX, scaleY;
  s16 tx, ty;
};
// The fields fall at offsets 0, 2, 4, 8, 12 and 14 without padding; adding or widening one would
// break the layout the animation results are written in.
static_assert(sizeof(MusicalMcssSrt) == 16, "an animation frame");

// One marker point as the draw found it.
struct MusicalMcssMarkerInfo {
  VEC_Vec pos;
  FX_fx32 offsetX, offsetY;
  FX_fx32 depth;
  VEC_Vec scale;
  VEC_Vec pivot;
  u16 rotation;
  u16 angle;
};

// The info is passed by pointer for the length of the call, so a callback that needs it later must
// copy it out.
typedef void (*MusicalMcssMarkerFunc)(u32 kind, MusicalMcssMarkerInfo *info, void *context);

struct MusicalMcssWork;

// A pending upload of a sprite's characters and palette.
struct MusicalMcssTransfer {
  G2dImageProxy *imageProxy;
  G2dPaletteProxy *paletteProxy;
  u32 texAddr;
  u32 plttAddr;
  // The sprite points back through its transfer field. While the upload waits, a sprite being
  // deleted must take its task with it, or the task would run on freed memory.
  MusicalMcssWork *sprite;
  // Chars points into this file, and pltt into plttFile, so both files have to stay loaded until
  // the upload has run.
  void *charFile;
  G2dCharacterData *chars;
  void *plttFile;
  G2dPaletteData *pltt;
  QJL_TCB *task;
};

struct MusicalMcssWork {
  // The files and banks come in pairs: the bank is a view into the loaded file, so only the file
  // is memory to free, and not before the animation using it ends.
  void *cellFile;
  G2dCellDataBank *cellBank;
  void *mcFile;
  G2dMultiCellDataBank *mcBank;
  void *animFile;
  G2dAnimBank *animBank;
  void *mcAnimFile;
  G2dAnimBank *mcAnimBank;
  u8 *quadFile;
  // Points inside quadFile, so it is not freed on its own and goes stale with that file.
  const u8 *markers;
  u32 quadCount;
  // Bounds every marker lookup, since a cell number times eight can reach past the end of a short
  // file.
  u32 markerCount;  // whole marker records the file holds
  G2dMultiCellAnimation mcAnim;
  void *mcWork;
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  VEC_Vec position;
  VEC_Vec scale;
  u8 flags;
  u32 slot;
  HeapID heapId;
  void *context;
  u16 rotation;
  VEC_Vec pivot;
  MusicalMcssTransfer *transfer;  // while the upload waits for its V-blank
};

struct MusicalMcssSys {
  s32 count;
  // An array of count pointers, so a sprite's address stays the same when others are added or
  // deleted.
  MusicalMcssWork **sprites;
  u8 flags;
  u32 texBase;
  u32 plttBase;
  HeapID heapId;
  u32 vblankLast;
};

MusicalMcssSys *MusicalMcss_InitSystem(s32 count, HeapID heap);
void MusicalMcss_TermSystem(MusicalMcssSys *sys);
MusicalMcssWork *MusicalMcss_Add(MusicalMcssSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z, const MusicalMcssLoadInfo *info,
                                 void *context, u32 loadMode);
MusicalMcssWork *MusicalMcss_Add_game(MusicalMcssSys *sys, FX_fx32 x, FX_fx32 y, FX_fx32 z,
                                      const MusicalMcssLoadInfo *info, void *context, u32 loadMode);
void MusicalMcss_Del(MusicalMcssSys *sys, MusicalMcssWork *sprite);
void MusicalMcss_UpdateSystem(MusicalMcssSys *sys);
void MusicalMcss_DrawSystem(MusicalMcssSys *sys, MusicalMcssMarkerFunc callback);
void MusicalMcss_DrawSystem_game(MusicalMcssSys *sys, MusicalMcssMarkerFunc callback);
void MusicalMcss_SetOrthoMode(MusicalMcssSys *sys);
// Sprites keep the addresses they were uploaded to, so set both bases before adding any sprite.
void MusicalMcss_SetTexBase(MusicalMcssSys *sys, u32 address);
void MusicalMcss_SetPlttBase(MusicalMcssSys *sys, u32 address);
void MusicalMcss_SetPosition(MusicalMcssWork *sprite, const VEC_Vec *v);
void MusicalMcss_SetScale(MusicalMcssWork *sprite, const VEC_Vec *v);
void MusicalMcss_SetRotation(MusicalMcssWork *sprite, u16 rotation);
void MusicalMcss_SetFlip(MusicalMcssWork *sprite);
void MusicalMcss_ResetFlip(MusicalMcssWork *sprite);
void MusicalMcss_StopAnime(MusicalMcssWork *sprite);
void MusicalMcss_StartAnime(MusicalMcssWork *sprite);
// Hiding and stopping are separate bits, so showing a sprite again does not restart an animation
// that was stopped.
void MusicalMcss_Hide(MusicalMcssWork *sprite);
void MusicalMcss_Show(MusicalMcssWork *sprite);
BOOL MusicalMcss_IsHidden(const MusicalMcssWork *sprite);
void MusicalMcss_ChangeAnime(MusicalMcssWork *sprite, u32 sequence);
void MusicalMcss_CopyState(const MusicalMcssWork *from, MusicalMcssWork *to);
u32 MusicalMcss_GetDataIDBase(u32 species, u32 form, u32 egg);
// This and the six functions below share one parameter order, all u32, so swapped arguments such
// as sex and rare compile and select another file.
u32 MusicalMcss_GetCharacterDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);
u32 MusicalMcss_GetPaletteDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);
u32 MusicalMcss_GetCellsDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);
u32 MusicalMcss_GetCellAnimeDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);
u32 MusicalMcss_GetMultiCellsDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);
u32 MusicalMcss_GetMultiCellAnimeDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);
u32 MusicalMcss_GetBinFileDataNo(u32 arc, u32 species, u32 form, u32 sex, u32 rare, u32 back, u32 egg);

} // namespace QZ_NS
