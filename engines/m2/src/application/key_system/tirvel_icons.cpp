// The radar transfer's pictures: the received things dropping in as icons
// one after another (timed in real milliseconds), and one legendary
// creature appearing white among particles, fading in over the picture and
// taking on its own colours.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/frame_hooks.h"

#include "m2/arc.h"
#include "m2/friendship.h"
#include "m2/mystery_effect.h"
#include "m2/snd.h"
#include "m2/tirvel.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ICON_ARC = 7,
  ITEM_ARC = 25,
  ITEM_CELLS = 1,
  ITEM_ANIMS = 0,
  // Equal to SPRITE_ROW * 32, so the icon palettes and the appearing creature's palette are aimed
  // at the same place in sprite palette memory.
  ICON_PLTT_OFFSET = 128,
  ITEM_PLTT_ROW = 7,
  ICONS_PER_ROW = 6,
  ICON_DROP = 16,
  ICON_MS = 160,
  SE_ICON_LANDED = 1573,
  // Plane bits of the blend register: bits 0 to 3 are the backgrounds, bit 4 the sprites and bit 5
  // the backdrop, so 15 covers the four backgrounds and 63 covers every plane.
  BLEND_BG0 = 1,
  BLEND_BGS = 15,
  BLEND_OBJ = 16,
  BLEND_ALL = 63,
  OBJ_NORMAL = 0,
  OBJ_XLU = 1,
  // The appearance.
  SPRITE_ROW = 4,
  SPRITE_FRONT = 0,
  CREATURE_CELLS = 0,
  BOTTOM_MIN = 48,
  BOTTOM_MAX = 48,
  PICTURE_TILES = 12,
  TILE_BYTES = 32,
  ROW_BYTES = 4,
  PARTICLE_MEMBER = 15,
  SE_FLASH = 1939,
  SE_SHOW = 1940,
  XFER_MAIN_OBJ_PLTT = 14,
  WHITE = 0x7FFF,
  // Same bits as WHITE but another meaning: this is the top weight of a palette blend, not a
  // colour.
  FULL_BLEND = 0x7FFF,
};

// Milliseconds of the host clock.
u64 NowMs() { return (u64)PORT_GetTick() * 64 / 33514; }

// Releases a handle at most once: the slot is reset afterwards, so a second call finds
// TIRVEL_NO_RESOURCE and does nothing.
void Free(u32 &slot, void (*release)(u32)) {
  if (slot != TIRVEL_NO_RESOURCE) release(slot);
  slot = TIRVEL_NO_RESOURCE;
}

// The loaders report failure as a negative number. Folding that into TIRVEL_NO_RESOURCE gives the
// later checks and Free a single value to test.
u32 Slot(s32 res) { return res < 0 ? (u32)TIRVEL_NO_RESOURCE : (u32)res; }

// Waits until the counter, counted up once a frame, was above n.
BOOL WaitAbove(u32 *counter, u32 n) { return (*counter)++ > n; }

} // namespace

// Weights are cut to five bits. Callers here pass pairs that add up to 16, which fit; 32 would
// wrap to 0.
void TirvelFlow_SetBlendAlpha(u32 a, u32 b) { G2_ChangeBlendAlpha(a & 31, b & 31); }

// ---------------------------------------------------------------- icons

void TirvelIcon_Load(TirvelIcon *icon, ClActUnit *unit, TirvelData *data, u32 index, HeapID heap) {
  *icon = TirvelIcon{};
  // Set before the first early return, so that TirvelIcon_Unload can run on an icon that loaded
  // nothing. The old contents are overwritten without being released, so a loaded icon has to be
  // unloaded before it is loaded again.
  icon->pltt = icon->chars = icon->cells = TIRVEL_NO_RESOURCE;
  u32 kind = 0, number = 0;
  if (!TirvelData_GetEntry(data, index, &kind, &number)) return;
  const BOOL item = kind == TIRVEL_KIND_ITEM;
  u32 palette = 0;
  if (!item) {
    PartyVsk *c = TirvelData_CreateVoskel(data, index, heap);
    if (!c) return;
    BoxVsk *box = VoskParty_GetBoxVsk(c);
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ICON_ARC, heap)) {
      icon->pltt = Slot(ClActSys_LoadPlttEx(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, ICON_PLTT_OFFSET, heap));
      icon->cells = Slot(ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), heap));
      icon->chars = Slot(ClActSys_LoadChars(arc, VoskIcon_GetFileOfVsk(box), FALSE, CLACT_VRAM_MAIN, heap));
      QJL_ArcToolFree(arc);
    }
    palette = VoskIcon_GetPaletteOfVsk(box);
    // Freed only here because box was obtained from c and is still needed for the palette lookup
    // just above.
    QJL_HeapFree(c);
  } else {
    // The entries list creatures first and items after them, so this is the item's own ordinal. It
    // gives each item a palette row: with 2 creatures, index 3 is item 1 and loads at row 8, byte
    // 256.
    const u32 n = TirvelData_GetItemNumber(data, index - TirvelData_CountVoskel(data));
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ITEM_ARC, heap)) {
      icon->pltt = Slot(ClActSys_LoadPltt(arc, GetItemGraphicsDatID((u16)number, 2), CLACT_VRAM_MAIN,
                                          (ITEM_PLTT_ROW + n) * 32, heap));
      icon->cells = Slot(ClActSys_LoadCellAnims(arc, ITEM_CELLS, ITEM_ANIMS, heap));
      icon->chars = Slot(ClActSys_LoadChars(arc, GetItemGraphicsDatID((u16)number, 1), FALSE, CLACT_VRAM_MAIN, heap));
      QJL_ArcToolFree(arc);
    }
  }
  const u32 row = index / ICONS_PER_ROW;
  // Six icons to a row, 32 apart; items are nudged by 4 and 8 against creatures. The extra 16 in y
  // is added once for any row below the first. Index 7 is column 1 of row 1: a creature rests at
  // (80, 96), an item at (84, 104).
  icon->x = (s16)(48 + 32 * (index % ICONS_PER_ROW) + (item ? 4 : 0));
  icon->y = (s16)(56 + 24 * row + (row > 0 ? 16 : 0) + (item ? 8 : 0));
  // A missing unit or a failed load leaves the icon without an actor. The drop still takes its
  // time and plays its sound, as the other functions check the actor before using it.
  if (!unit || icon->pltt == TIRVEL_NO_RESOURCE || icon->chars == TIRVEL_NO_RESOURCE ||
      icon->cells == TIRVEL_NO_RESOURCE)
    return;
  const ClActorSetup s = {icon->x, (s16)(icon->y - ICON_DROP), 0, 0, 0};
  icon->actor = ClActor_Create(unit, (u16)icon->chars, (u16)icon->pltt, (u16)icon->cells, &s, CLACT_VRAM_MAIN, heap);
  if (!icon->actor) return;
  ClActor_SetPalette(icon->actor, palette, 0);
  // Hidden until TirvelIcon_Start, otherwise the whole list would be on screen before the first
  // drop.
  ClActor_SetVisible(icon->actor, FALSE);
  ClActor_SetObjMode(icon->actor, OBJ_XLU);
}

void TirvelIcon_Start(TirvelIcon *icon) {
  // The weights start at 0 for sprites and 16 for backgrounds before the actor is shown, so the
  // icon's first frame is fully transparent instead of a flash.
  G2_SetBlendAlpha(BLEND_OBJ, BLEND_BGS, 0, 16);
  if (icon->actor) ClActor_SetVisible(icon->actor, TRUE);
  icon->startMs = NowMs();
  icon->started = 1;
}

// Moves the icon by elapsed time rather than by calls, so a slow frame shortens the number of
// steps and not the speed. Returns TRUE once the drop is over.
BOOL TirvelIcon_Update(TirvelIcon *icon) {
  const u64 elapsed = NowMs() - icon->startMs;
  if (elapsed > ICON_MS) {
    if (icon->actor) {
      // Time may jump from mid-drop to past the end between two calls, so the resting position is
      // set outright.
      ClActor_SetPos(icon->actor, icon->x, icon->y);
      ClActor_SetObjMode(icon->actor, OBJ_NORMAL);
    }
    G2_BlendNone();
    return TRUE;
  }
  // Maps 0 to 160 ms onto 0 to 16, used both as pixels fallen and as sprite weight. At 80 ms d is
  // 8: the icon is 8 above its rest and blended 8 to 8. At exactly 160 ms it is 16, in place and
  // opaque.
  const u32 d = (u32)(elapsed * 16 / ICON_MS);
  if (icon->actor) ClActor_SetPos(icon->actor, icon->x, (s16)(icon->y - ICON_DROP + (s32)d));
  TirvelFlow_SetBlendAlpha(d, 16 - d);
  return FALSE;
}

// The actor goes first, as it was built from the three resources released after it.
void TirvelIcon_Unload(TirvelIcon *icon) {
  if (icon->actor) ClActor_Delete(icon->actor);
  icon->actor = nullptr;
  Free(icon->chars, ClActSys_FreeChars);
  Free(icon->pltt, ClActSys_FreePltt);
  Free(icon->cells, ClActSys_FreeCellAnims);
}

// A null frame is accepted: the unit is then null, no icon gets an actor, and the sequence runs on
// timing and sound alone.
TirvelIcons *TirvelIcons_Create(KeySystemGraphic *frame, TirvelData *data, HeapID heap) {
  auto *icons = (TirvelIcons *)QJL_HeapAlloc(heap, sizeof(TirvelIcons), TRUE);
  std::memset(icons, 0, sizeof(*icons));
  icons->heap = (u16)heap;
  icons->unit = frame ? KeySystemGraphic_GetClActUnit(frame) : nullptr;
  icons->data = data;
  for (TirvelIcon &i : icons->icons) i.pltt = i.chars = i.cells = TIRVEL_NO_RESOURCE;
  return icons;
}

void TirvelIcons_Free(TirvelIcons *icons) {
  if (!icons) return;
  TirvelIcons_Unload(icons);
  QJL_HeapFree(icons);
}

void TirvelIcons_Load(TirvelIcons *icons, HeapID heap) {
  const u32 count = TirvelData_GetCount(icons->data);
  // Two limits: the number of entries received and the size of the icon array.
  for (u32 i = 0; i < count && i < TIRVEL_ENTRIES; i++)
    TirvelIcon_Load(&icons->icons[i], icons->unit, icons->data, i, heap);
}

void TirvelIcons_Start(TirvelIcons *icons) {
  icons->running = 1;
  icons->current = 0;
  icons->step = 0;
  icons->done = 0;
}

// Does at most one step per call. Step 0 starts the current icon, step 1 moves it until it lands,
// and step 2 falls to the default, which spends one call before the next icon starts. An empty
// list is done on the first call.
void TirvelIcons_Update(TirvelIcons *icons) {
  if (!icons->running) return;
  const u32 count = TirvelData_GetCount(icons->data);
  // Reached one call after the last landing, since landing only advances current. The leftover
  // step does not matter because TirvelIcons_Start resets it.
  if (icons->current >= count || icons->current >= TIRVEL_ENTRIES) {
    icons->done = 1;
    icons->running = 0;
    return;
  }
  TirvelIcon *icon = &icons->icons[icons->current];
  switch (icons->step) {
  case 0:
    TirvelIcon_Start(icon);
    icons->step = 1;
    break;
  case 1:
    if (!TirvelIcon_Update(icon)) break;
    QJL_SndSEPlay(SE_ICON_LANDED);
    icons->step = 2;
    icons->current++;
    break;
  default: icons->step = 0; break;
  }
}

BOOL TirvelIcons_IsDone(const TirvelIcons *icons) { return icons->done ? TRUE : FALSE; }

// Walks the whole array, not just the entries in use; slots that were never loaded hold no actor
// and no handles. The done flag is left as it was.
void TirvelIcons_Unload(TirvelIcons *icons) {
  for (TirvelIcon &i : icons->icons) TirvelIcon_Unload(&i);
  icons->running = 0;
}

// ---------------------------------------------------------------- one legend's appearance

// The receive effect finds its creature's bottom the same way.
u32 TirvelAppear_GetSpriteBottomOf(const u8 *chars, u32 size) { return Mystery_GetSpriteBottomOf(chars, size); }

u32 TirvelAppear_GetSpriteBottom(PartyVsk *creature, HeapID heap) { return Mystery_GetSpriteBottom(creature, heap); }

// One step per call, in the order 0, 1, 4, 2, 3, 5, 6, 7, 8, 9. WaitAbove tests before it counts,
// so from a zero counter a limit of 120 holds for 121 calls and passes on the 122nd.
static void TirvelAppear_Run(TirvelAppear *a) {
  switch (a->step) {
  case 0:
    if (a->particle) KeySystemParticle_Load(a->particle, KEYSYS_ARC, PARTICLE_MEMBER, (HeapID)a->heap);
    a->step = 1;
    break;
  case 1:
    a->frame = 0;
    G2_SetBlendAlpha(BLEND_BG0, BLEND_ALL, 0, 16);
    for (u16 &c : a->white) c = WHITE;
    // Overwrites the creature's palette row with white, so it will show as a plain silhouette. Its
    // real colours were kept in own by TirvelAppear_Load.
    GX_LoadOBJPltt(a->white, SPRITE_ROW * 32, sizeof(a->white));
    if (a->particle)
      for (u32 e = 0; e < 3; e++) KeySystemParticle_Emit(a->particle, e);
    QJL_SndSEPlay(SE_FLASH);
    a->step = 4;
    break;
  case 4:
    if (!WaitAbove(&a->frame, 120)) break;
    QJL_SndSEPlay(SE_SHOW);
    a->frame = 0;
    a->step = 2;
    break;
  case 2:
    if (a->actor) {
      // Moves the creature up by its stored bottom: a bottom of 12 gives y 106, and the limits 0
      // and 48 give 118 and 70. It stays invisible at first because the blend weights are still 0
      // and 16.
      ClActor_SetSurfacePos(a->actor, 128, (s16)(118 - a->bottom), 0);
      ClActor_SetVisible(a->actor, TRUE);
    }
    a->fade = 0;
    a->step = 3;
    break;
  case 3:
    // Keeps counting through the fade, so the wait for 90 in step 5 is measured from the start of
    // the fade. The fade takes 12 calls, and step 5 begins with the counter at 12.
    a->frame++;
    if (a->fade <= 10) {
      // Eleven levels from 0 to 16: fade 3 gives 4, fade 5 gives 8, fade 10 gives 16.
      const u32 alpha = a->fade * 16 / 10;
      TirvelFlow_SetBlendAlpha(alpha, 16 - alpha);
      a->fade++;
      break;
    }
    a->fade = 0;
    a->step = 5;
    break;
  case 5:
    if (!WaitAbove(&a->frame, 90)) break;
    G2_BlendNone();
    a->frame = 0;
    a->step = 6;
    break;
  case 6:
    if (!WaitAbove(&a->frame, 10)) break;
    a->frame = 0;
    a->step = 7;
    break;
  case 7:
    // The weight grows with the frame counter, taking the row from white towards the creature's
    // own colours; frame 60 gives 16383, about half.
    a->blend = (u16)(a->frame * FULL_BLEND / 120);
    KeySystem_BlendPalette(XFER_MAIN_OBJ_PLTT, a->blended, a->blend, SPRITE_ROW, a->own, a->white);
    if (!WaitAbove(&a->frame, 120)) break;
    a->frame = 0;
    a->step = 8;
    break;
  case 8:
    if (WaitAbove(&a->frame, 60)) a->step = 9;
    break;
  default:
    G2_BlendNone();
    a->done = 1;
    // Clearing run turns TirvelAppear_Update into a no-op until the next Start.
    a->run = nullptr;
    break;
  }
}

TirvelAppear *TirvelAppear_Create(KeySystemParticle *particle, KeySystemGraphic *frame, HeapID heap) {
  auto *a = (TirvelAppear *)QJL_HeapAlloc(heap, sizeof(TirvelAppear), TRUE);
  std::memset(a, 0, sizeof(*a));
  a->heap = (u16)heap;
  a->unit = frame ? KeySystemGraphic_GetClActUnit(frame) : nullptr;
  a->particle = particle;
  a->pltt = a->chars = a->cells = TIRVEL_NO_RESOURCE;
  return a;
}

void TirvelAppear_Load(TirvelAppear *a, PartyVsk *creature) {
  // Releases what an earlier creature left, so the object can be loaded repeatedly. With a null
  // creature this is all that happens.
  TirvelAppear_Unload(a);
  if (!creature) return;
  const HeapID heap = (HeapID)a->heap;
  BoxVsk *box = VoskParty_GetBoxVsk(creature);
  if (QJL_ArcTool *arc = MakeVoskGraArcHandle(heap)) {
    a->pltt = Slot(VoskGra_LoadClActPaletteByBoxData(arc, box, SPRITE_FRONT, CLACT_VRAM_MAIN, SPRITE_ROW * 32, heap));
    a->cells = Slot(VoskGra_LoadClActCellAnimsByBoxData(box, CREATURE_CELLS, heap));
    a->chars = Slot(VoskGra_LoadClActCharsByBoxData(arc, box, SPRITE_FRONT, CLACT_VRAM_MAIN, heap));
    QJL_ArcToolFree(arc);
  }
  // Only the part of the sprite's bottom beyond 48 counts, held to 0 to 48: a bottom of 60 stores
  // 12, one of 40 stores 0.
  const s32 bottom = (s32)TirvelAppear_GetSpriteBottom(creature, heap) - BOTTOM_MIN;
  a->bottom = (s16)(bottom < 0 ? 0 : bottom > (s32)BOTTOM_MAX ? (s32)BOTTOM_MAX : bottom);
  // The colours are read back from palette memory, so this must come after the palette load has
  // reached it and before step 1 of the run paints the row white.
  std::memcpy(a->own, s_HW_OBJ_PLTT + SPRITE_ROW * 32, sizeof(a->own));
  if (!a->unit || a->pltt == TIRVEL_NO_RESOURCE || a->chars == TIRVEL_NO_RESOURCE || a->cells == TIRVEL_NO_RESOURCE)
    return;
  const ClActorSetup s = {0, 0, 0, 0, 0};
  a->actor = ClActor_Create(a->unit, (u16)a->chars, (u16)a->pltt, (u16)a->cells, &s, CLACT_VRAM_MAIN, heap);
  if (!a->actor) return;
  ClActor_SetVisible(a->actor, FALSE);
  ClActor_SetObjMode(a->actor, OBJ_XLU);
}

// Only rewinds and arms the sequence. TirvelAppear_Load has to come first; without an actor the
// steps still run, but no creature is shown.
void TirvelAppear_Start(TirvelAppear *a) {
  a->done = 0;
  a->step = 0;
  a->frame = 0;
  a->fade = 0;
  a->run = TirvelAppear_Run;
}

void TirvelAppear_Update(TirvelAppear *a) {
  if (a->run) a->run(a);
}

BOOL TirvelAppear_IsDone(const TirvelAppear *a) { return a->done ? TRUE : FALSE; }

// Also called by Load and Free, so it must cope with nothing being loaded. The particle object was
// handed in and is not released here.
void TirvelAppear_Unload(TirvelAppear *a) {
  if (a->actor) ClActor_Delete(a->actor);
  a->actor = nullptr;
  Free(a->chars, ClActSys_FreeChars);
  Free(a->pltt, ClActSys_FreePltt);
  Free(a->cells, ClActSys_FreeCellAnims);
}

void TirvelAppear_Free(TirvelAppear *a) {
  if (!a) return;
  TirvelAppear_Unload(a);
  QJL_HeapFree(a);
}

} // namespace QZ_NS
