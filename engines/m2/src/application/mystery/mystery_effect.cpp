// Mystery gift's receive effect: the kind's colours fade in, the gift falls
// (or, for a special gift, flashes in among particles) over the falling
// stars, and the colours fade back once it is saved. Also the star
// background every mystery gift screen scrolls, and the closing message.
#include "m2/mystery_effect.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmp_oam.h"
#include "m2/cl_act.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/gift_vsk.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/mystery_data.h"
#include "m2/mystery_widgets.h"
#include "m2/particle.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Background palette rows by gift kind 0-4.
QZ_MACHDATA u16 sKindPalettes[5] = {};
QZ_ASSET(QZ_GAME_CODE, "mystery_effect_sKindPalettes", sKindPalettes, "u16")

namespace {

enum : u32 {
  GIFT_ARC = 33,
  ITEM_ARC = 25,
  KIND_PALETTE_FILE = 2,
  POWER_PALETTE_FILE = 3,
  POWER_CHARS = 12,
  POWER_CELLS = 33,
  POWER_ANIMS = 36,
  ITEM_CELLS = 1,
  ITEM_ANIMS = 0,
  PARTICLE_FILE = 38,
  SPRITE_ROW = 14,
  SPECIAL_ROW = 3,
  PAL_MAIN_OBJ = 14,
  PAL_MAIN_BG = 15,
  PAL_SUB_BG = 31,
  LAYER_EFFECT = 2,
  LAYER_STARS_MAIN = 3,
  LAYER_STARS_SUB = 7,
  SE_LANDED = 1649,
  SE_FLASH = 1939,
  SE_APPEAR = 1940,
  PICTURE_TILES = 12,
  TILE_BYTES = 32,
  ROW_BYTES = 4,
  BOTTOM_MIN = 48,
  OFFSET_MAX = 48,
  MARKER = MYSTERY_ACTOR_MARKER,
  SPRITE_FRONT_DIR = 0,
  CREATURE_CELLS = 0,
  BLEND_BG0 = 1,
  BLEND_BG2 = 4,
  BLEND_BG3 = 8,
  BLEND_BGS = 15,
  BLEND_OBJ = 16,
  WINDOW_0 = 1,
  MOVE_SET_Y = 3,
};

// Speeds and positions here carry 12 fraction bits, so 4096 is one pixel: -0x4000 / 4096 is -4,
// and STAR_RESTART is 16 pixels above the screen.
constexpr s32 SPEED_SLOW = -819;      // -0.2 pixel a frame
constexpr s32 SPEED_FAST = -0x4000;   // -4 pixels a frame
constexpr s32 STAR_WRAP = 0xCFFFF;    // about 208 pixels
constexpr s32 STAR_RESTART = -0x10000;
constexpr s32 STAR_BOTTOM = 208;
constexpr u32 PHASE_MAX = 0x7FFF;

BOOL Special(const MysteryEffect *e) { return e->gift && e->gift[MYSTERY_AT_EFFECT] != 0; }
u32 Kind(const MysteryEffect *e) { return e->gift ? e->gift[MYSTERY_AT_KIND] : (u32)MYSTERY_KIND_NONE; }

// Clearing the counter with the step lets the next step count from 0. A step that wants to keep
// counting has to set e->step itself.
void Next(MysteryEffect *e, u32 step) {
  e->step = step;
  e->counter = 0;
}

void End(MysteryEffect *e) { e->ended = 1; }

// Row 0 of the main and sub background palettes between two rows, reaching
// `from` when the counter reaches the length.
void BlendBackground(MysteryEffect *e, u32 counter, u32 length, const u16 *from, const u16 *to) {
  // The phase runs from 0 to 0x7FFF. With a length of 120, counter 60 gives 16383 and counter 120
  // gives exactly 32767, so the last frame lands on the `from` colours.
  e->phase = (u16)(counter * PHASE_MAX / length);
  MysteryPal_Blend(PAL_MAIN_BG, e->out[0], e->phase, 0, from, to);
  MysteryPal_Blend(PAL_SUB_BG, e->out[1], e->phase, 0, from, to);
}

void BlendOff() { G2_BlendNone(); }

void ShowLayer(u32 layer, BOOL on) { QJL_BGSysSetBGEnabled(layer, on); }

// The kind's colours come up over 121 frames while layer 2 fades in.
BOOL ColoursIn(MysteryEffect *e) {
  // The two weights add up to 16: counter 0 gives 0 and 16, counter 60 gives 8 and 8, counter 120
  // gives 16 and 0. The test after the increment returns TRUE on the 121st call.
  const u32 c = e->counter * 16 / 120;
  Mystery_SetBlendAlpha(c, 16 - c);
  BlendBackground(e, e->counter, 120, e->kindRow, e->baseRow);
  return ++e->counter > 120;
}

// Counts the current call as well, so Wait(e, 181) returns TRUE on the 181st call after Next has
// cleared the counter.
BOOL Wait(MysteryEffect *e, u32 frames) { return ++e->counter >= frames; }

void SetActorY(ClActor *a, s16 x, s32 y) {
  if (!a) return;
  ClActor_SetPos(a, x, (s16)y);
  // A sprite up to 48 pixels above the screen is still shown, so a gift starting at -96 stays
  // hidden until it has come down to -48.
  ClActor_SetVisible(a, y >= -48 && y <= 192);
}

// Returns the number of rows in the file, which may differ from the number copied. Rows the file
// doesn't have keep what the caller put there, and 0 means nothing was read.
s32 ReadRows(u32 archive, u32 file, u16 (*rows)[16], u32 count, HeapID heap) {
  if (!QJL_ArcSysGetDataLength(archive, file)) return 0;
  G2dPaletteData *pd = nullptr;
  void *raw = QJL_G2DIOReadVCLR(archive, file, &pd, heap);
  if (!raw) return 0;
  const u32 have = pd && pd->pRawData ? pd->szByte / 32 : 0;
  for (u32 i = 0; i < count && i < have; i++) std::memcpy(rows[i], (const u8 *)pd->pRawData + i * 32, 32);
  QJL_HeapFree(raw);
  return (s32)have;
}

// The creature is a temporary made from the record and freed once its picture is loaded. If it
// can't be built, the resource numbers stay at -1 and MysteryEffect_Init makes no sprite.
void LoadCreature(MysteryEffect *e, GameData *gd, HeapID heap) {
  PartyVsk *c = Mystery_CreateGiftVoskel(e->gift, heap, gd);
  if (!c) return;
  BoxVsk *box = VoskParty_GetBoxVsk(c);
  if (QJL_ArcTool *arc = MakeVoskGraArcHandle(heap)) {
    e->plttRes = VoskGra_LoadClActPaletteByBoxData(arc, box, SPRITE_FRONT_DIR, CLACT_VRAM_MAIN, SPRITE_ROW * 32, heap);
    e->charRes = VoskGra_LoadClActCharsByBoxData(arc, box, SPRITE_FRONT_DIR, CLACT_VRAM_MAIN, heap);
    QJL_ArcToolFree(arc);
  }
  e->cellRes = VoskGra_LoadClActCellAnimsByBoxData(box, CREATURE_CELLS, heap);
  // Lowers the landing height for tall pictures so that their feet come to the same line. A lowest
  // drawn row of 80 gives an offset of 32, and the sprite then rests at 118 - 32 = 86.
  const s32 bottom = (s32)Mystery_GetSpriteBottom(c, heap) - BOTTOM_MIN;
  e->offsetY = (u16)(bottom < 0 ? 0 : bottom > (s32)OFFSET_MAX ? (s32)OFFSET_MAX : bottom);
  QJL_HeapFree(c);
}

// Files that are empty are passed over, leaving their number at -1. The cells and animations count
// as one resource, so both must be there.
void LoadFrom(MysteryEffect *e, u32 archive, u32 palette, u32 chars, u32 cells, u32 anims, HeapID heap) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(archive, heap);
  if (!arc) return;
  if (QJL_ArcToolGetDataLength(arc, palette))
    e->plttRes = ClActSys_LoadPlttRange(arc, palette, CLACT_VRAM_MAIN, SPRITE_ROW * 32, 0, 1, heap);
  if (QJL_ArcToolGetDataLength(arc, chars)) e->charRes = ClActSys_LoadChars(arc, chars, FALSE, CLACT_VRAM_MAIN, heap);
  if (QJL_ArcToolGetDataLength(arc, cells) && QJL_ArcToolGetDataLength(arc, anims))
    e->cellRes = ClActSys_LoadCellAnims(arc, cells, anims, heap);
  QJL_ArcToolFree(arc);
}

// The sprite palette row the gift uses, as it stands in palette memory.
void ReadSpriteRow(u16 *out) {
  std::memcpy(out, s_HW_OBJ_PLTT + SPRITE_ROW * 32, 32);
}

void WriteSpriteRow(const u16 *row) { GX_LoadOBJPltt(row, SPRITE_ROW * 32, 32); }

}  // namespace

// ---------------------------------------------------------------- receive effect

void Mystery_SetBlendAlpha(u32 first, u32 second) { G2_ChangeBlendAlpha(first & 31, second & 31); }

// Finds the lowest row with a drawn pixel in a picture 12 tiles wide, searching tile rows from the
// bottom up. Tiles are 32 bytes and a pixel row is 4. An empty picture, or one that ends higher
// than row 48, gives 48.
u32 Mystery_GetSpriteBottomOf(const u8 *chars, u32 size) {
  if (!chars) return BOTTOM_MIN;
  for (s32 ty = PICTURE_TILES - 1; ty >= 0; ty--) {
    s32 lowest = -1;
    for (u32 py = 0; py < 8; py++)
      for (u32 tx = 0; tx < PICTURE_TILES; tx++) {
        // For tile row 1, column 2, pixel row 3 this is (12 + 2) * 32 + 3 * 4 = 460.
        const u32 at = ((u32)ty * PICTURE_TILES + tx) * TILE_BYTES + py * ROW_BYTES;
        if (at + ROW_BYTES > size) continue;  // a short picture has no row there
        u32 bits;
        std::memcpy(&bits, chars + at, ROW_BYTES);
        if (bits) lowest = (s32)py;
      }
    // Tile rows above can't hold a lower pixel, so the search stops here. Tile row 7 with pixel
    // row 3 gives 59.
    if (lowest >= 0) {
      const u32 y = (u32)ty * 8 + (u32)lowest;
      return y < BOTTOM_MIN ? BOTTOM_MIN : y;
    }
  }
  return BOTTOM_MIN;
}

u32 Mystery_GetSpriteBottom(PartyVsk *creature, HeapID heap) {
  if (!creature) return BOTTOM_MIN;
  G2dCharacterData *cd = nullptr;
  void *raw = LoadSingleCellTorofeGraphicsByBoxData(&cd, VoskParty_GetBoxVsk(creature), SPRITE_FRONT_DIR, heap);
  // The picture is scanned before raw is freed, and a failed load falls back to the smallest
  // bottom, 48.
  const u32 bottom = raw && cd ? Mystery_GetSpriteBottomOf((const u8 *)cd->pRawData, cd->szByte) : (u32)BOTTOM_MIN;
  if (raw) QJL_HeapFree(raw);
  return bottom;
}

// Loads the picture for the gift's kind and makes its sprite hidden above the screen.
// MysteryEffect_Start chooses what then happens to it, and MysteryEffect_Exit gives the resources
// back.
void MysteryEffect_Init(MysteryEffect *e, ClActUnit *unit, const void *gift, GameData *gd, MysteryActors *actors,
                        MysteryBg *bg, MysteryBgScroll *scroll, HeapID heap) {
  *e = MysteryEffect{};
  e->heap = (u16)heap;
  e->gift = (const u8 *)gift;
  e->bg = bg;
  e->scroll = scroll;
  // Zero would pass the >= 0 tests that mean a resource is loaded, so the reset above isn't enough
  // and -1 marks the ones not loaded yet.
  e->plttRes = e->charRes = e->cellRes = -1;
  const u32 kind = Kind(e);
  // A special gift takes row 3 whatever its kind. Kinds from 5 up, including a missing gift if its
  // kind lies there, take row 0; the mask at the copy below keeps the row within the 16 that were
  // read.
  const u32 row = Special(e) ? (u32)SPECIAL_ROW : kind < 5 ? sKindPalettes[kind] : 0;
  u16 rows[16][16] = {};
  ReadRows(GIFT_ARC, KIND_PALETTE_FILE, rows, 16, heap);
  std::memcpy(e->baseRow, rows[0], 32);
  std::memcpy(e->kindRow, rows[row & 15], 32);
  // Actor 0 is the list cursor, so the stars begin at 1. They take the same palette row as the
  // background so that both change colour together.
  if (actors)
    for (u32 i = 1; i <= MYSTERY_STARS; i++)
      if (actors->actors[i]) ClActor_SetPalette(actors->actors[i], row, 0);
  switch (kind) {
  case MYSTERY_KIND_CREATURE: LoadCreature(e, gd, heap); break;
  case MYSTERY_KIND_ITEM: {
    const u16 item = (u16)Mystery_GetGiftItem(gift);
    LoadFrom(e, ITEM_ARC, GetItemGraphicsDatID(item, 2), GetItemGraphicsDatID(item, 1), ITEM_CELLS, ITEM_ANIMS, heap);
    e->offsetX = 4;
    e->offsetY = 8;
    break;
  }
  default:
    LoadFrom(e, GIFT_ARC, POWER_PALETTE_FILE, POWER_CHARS, POWER_CELLS, POWER_ANIMS, heap);
    e->offsetY = 8;
    break;
  }
  if (Special(e)) {
    // The gift's colours must be read back before the white row overwrites them, since step 9 of
    // MysteryEffect_FallSpecial blends towards this saved copy.
    ReadSpriteRow(e->savedSpriteRow);
    // 0x7FFF sets all five bits of red, green and blue, which is white.
    for (u16 &c : e->brightRow) c = 0x7FFF;
    WriteSpriteRow(e->brightRow);
  }
  // With a piece missing the sprite is left out, and the effect still runs its full course because
  // the steps accept a null actor.
  if (unit && e->plttRes >= 0 && e->charRes >= 0 && e->cellRes >= 0) {
    const ClActorSetup s = {(s16)(128 + e->offsetX), -96, 0, 0, 2};
    e->actor = ClActor_Create(unit, (u16)e->charRes, (u16)e->plttRes, (u16)e->cellRes, &s, CLACT_VRAM_MAIN, heap);
    if (e->actor) {
      ClActor_SetVisible(e->actor, FALSE);
      if (Special(e)) ClActor_SetObjMode(e->actor, 1);
    }
  }
}

// Resets the step and counters but keeps the loaded picture and colours, so one MysteryEffect_Init
// serves both the fall and the later fade back.
void MysteryEffect_Start(MysteryEffect *e, u32 set) {
  e->ended = 0;
  e->step = 0;
  e->counter = 0;
  if (set == MYSTERY_EFFECT_SET_FALL) e->func = Special(e) ? MysteryEffect_FallSpecial : MysteryEffect_Fall;
  else e->func = MysteryEffect_FadeBack;
  // Sprites stay out of the message strip.
  G2_SetWnd0Position(0, 168, 255, 192);
  G2_SetWnd0InsidePlane(BLEND_BGS, TRUE);
  G2_SetWndOutsidePlane(BLEND_BGS | BLEND_OBJ, TRUE);
  GX_SetVisibleWnd(WINDOW_0);
}

void MysteryEffect_Main(MysteryEffect *e) {
  if (!e->func) return;
  e->func(e);
  // Clearing the function makes further calls do nothing, while the ended flag stays set for
  // MysteryEffect_IsEnd until the next start.
  if (e->ended) e->func = nullptr;
}

BOOL MysteryEffect_IsEnd(const MysteryEffect *e) { return e->ended != 0; }

// The sprite goes before the characters, palette and cells it was made from. Run
// MysteryEffect_Init before using the effect again, since the final reset leaves the resource
// numbers at 0, not -1.
void MysteryEffect_Exit(MysteryEffect *e) {
  GX_SetVisibleWnd(0);
  if (MysteryParticle_IsActive(&e->particle)) MysteryParticle_Exit(&e->particle);
  ShowLayer(LAYER_EFFECT, FALSE);
  if (e->actor) ClActor_Delete(e->actor);
  if (e->charRes >= 0) ClActSys_FreeChars((u32)e->charRes);
  if (e->plttRes >= 0) ClActSys_FreePltt((u32)e->plttRes);
  if (e->cellRes >= 0) ClActSys_FreeCellAnims((u32)e->cellRes);
  *e = MysteryEffect{};
}

void MysteryEffect_Fall(MysteryEffect *e) {
  switch (e->step) {
  case 0:
    // Layer 2 is hidden while its picture is replaced. Step 1 sets its weight to 0 before showing
    // it again, so it doesn't flash up at full strength.
    ShowLayer(LAYER_EFFECT, FALSE);
    if (e->bg) MysteryBg_Load(e->bg, MYSTERY_BG_KIND_EFFECT);
    Next(e, 1);
    break;
  case 1:
    G2_SetBlendAlpha(BLEND_BG2, BLEND_BG3, 0, 16);
    ShowLayer(LAYER_EFFECT, TRUE);
    Next(e, 2);
    break;
  case 2:
    if (!ColoursIn(e)) break;
    BlendOff();
    if (e->scroll) MysteryBgScroll_SetSpeed(e->scroll, MYSTERY_SCROLL_FAST);
    Next(e, 3);
    break;
  case 3:
    if (Wait(e, 181)) Next(e, 4);
    break;
  case 4:
    // Falls in a straight line from -96 to 118 - offsetY. With an offset of 8, counter 30 gives
    // 206 * 30 / 60 - 96 = 7 and counter 60 gives 110.
    SetActorY(e->actor, (s16)(128 + e->offsetX), (214 - (s32)e->offsetY) * (s32)e->counter / 60 - 96);
    if (++e->counter <= 60) break;
    QJL_SndSEPlay(SE_LANDED);
    if (e->scroll) MysteryBgScroll_SetSpeed(e->scroll, MYSTERY_SCROLL_SLOW);
    Next(e, 5);
    break;
  case 5:
    if (Wait(e, 61)) Next(e, 6);
    break;
  default: End(e); break;
  }
}

// The steps don't run in number order: after 3 comes 6, then 4, 5 and 7, and from there on they
// count up to the end at 11.
void MysteryEffect_FallSpecial(MysteryEffect *e) {
  switch (e->step) {
  case 0:
    MysteryParticle_Init(&e->particle, (HeapID)e->heap);
    MysteryParticle_Load(&e->particle, GIFT_ARC, PARTICLE_FILE);
    ShowLayer(LAYER_EFFECT, FALSE);
    if (e->bg) MysteryBg_Load(e->bg, MYSTERY_BG_KIND_EFFECT);
    Next(e, 1);
    break;
  case 1:
    G2_SetBlendAlpha(BLEND_BG2, BLEND_BG3, 0, 16);
    ShowLayer(LAYER_EFFECT, TRUE);
    Next(e, 2);
    break;
  case 2:
    if (ColoursIn(e)) Next(e, 3);
    break;
  case 3:
    if (!Wait(e, 181)) break;
    // Layer 0 becomes the first blend target at weight 0. The weights stay there until step 5
    // raises them.
    G2_SetBlendAlpha(BLEND_BG0, BLEND_BGS | BLEND_OBJ, 0, 16);
    for (u32 n = 0; n < 3; n++) MysteryParticle_Emit(&e->particle, n);
    QJL_SndSEPlay(SE_FLASH);
    Next(e, 6);
    break;
  case 6:
    if (!Wait(e, 121)) break;
    QJL_SndSEPlay(SE_APPEAR);
    if (e->scroll) MysteryBgScroll_SetSpeed(e->scroll, MYSTERY_SCROLL_FAST);
    Next(e, 4);
    break;
  case 4:
    // The sprite is put straight at the height where a plain gift's fall ends.
    SetActorY(e->actor, 128, 118 - (s32)e->offsetY);
    if (e->actor) ClActor_SetVisible(e->actor, TRUE);
    e->counter2 = 0;
    Next(e, 5);
    break;
  case 5: {
    // A separate counter drives this 11-frame fade: counter2 5 gives weights 8 and 8, and 10 gives
    // 16 and 0.
    const u32 c = e->counter2 * 16 / 10;
    Mystery_SetBlendAlpha(c, 16 - c);
    e->counter++;
    // Next isn't used because it would clear the counter. It enters step 7 at 11, so steps 5 and 7
    // take 91 frames together.
    if (++e->counter2 > 10) e->step = 7;  // the main counter runs on
    break;
  }
  case 7:
    if (++e->counter <= 90) break;
    BlendOff();
    Next(e, 8);
    break;
  case 8:
    if (Wait(e, 11)) Next(e, 9);
    break;
  case 9:
    e->phase = (u16)(e->counter * PHASE_MAX / 120);
    // The sprite goes from white to its saved colours, because MysteryPal_Blend reaches its first
    // row at the full phase.
    MysteryPal_Blend(PAL_MAIN_OBJ, e->spareRow, e->phase, SPRITE_ROW, e->savedSpriteRow, e->brightRow);
    if (++e->counter <= 120) break;
    if (e->scroll) MysteryBgScroll_SetSpeed(e->scroll, MYSTERY_SCROLL_SLOW);
    Next(e, 10);
    break;
  case 10:
    if (!Wait(e, 61)) break;
    QJL_SndSEPlay(SE_LANDED);
    Next(e, 11);
    break;
  default:
    BlendOff();
    End(e);
    break;
  }
}

void MysteryEffect_FadeBack(MysteryEffect *e) {
  switch (e->step) {
  case 0: Next(e, 1); break;
  case 1:
    // The rows are swapped compared with ColoursIn, so this ends on the base colours, after 61
    // frames instead of 121.
    BlendBackground(e, e->counter, 60, e->baseRow, e->kindRow);
    if (++e->counter > 60) Next(e, 2);
    break;
  default: End(e); break;
  }
}

// ---------------------------------------------------------------- particles

void MysteryParticle_Init(MysteryParticle *p, HeapID heap) {
  *p = MysteryParticle{};
  // The particle system lives inside this block. If either step fails, system stays null and the
  // load and emit calls do nothing, but active is still set so that MysteryParticle_Exit frees
  // what there is.
  p->work = QJL_HeapAlloc(heap, MYSTERY_PARTICLE_WORK, TRUE);
  if (p->work) p->system = Particle_CreateSystem(p->work, MYSTERY_PARTICLE_WORK, TRUE, heap);
  p->active = 1;
}

void MysteryParticle_Load(MysteryParticle *p, u32 archive, u32 file) {
  if (!p->system || !QJL_ArcSysGetDataLength(archive, file)) return;
  // The resource comes from the same heap as the work block, found from the block itself because
  // the struct doesn't keep the heap.
  if (void *res = Particle_ReadResource(archive, file, (HeapID)QJL_HeapGetBlockHeapID(p->work)))
    Particle_SetResource(p->system, res, 0, QJL_VBlankGetTCBMgr());
}

void MysteryParticle_Emit(MysteryParticle *p, u32 emitter) {
  const VEC_Vec origin = {0, 0, 0};
  if (p->system) Particle_CreateEmitter(p->system, emitter, &origin);
}

BOOL MysteryParticle_IsActive(const MysteryParticle *p) { return p->active != 0; }

void MysteryParticle_Exit(MysteryParticle *p) {
  if (p->system) {
    // Emitters go first, then the system, then the memory that holds it.
    Particle_DeleteAllEmitters(p->system);
    Particle_DeleteSystem(p->system);
  }
  if (p->work) QJL_HeapFree(p->work);
  *p = MysteryParticle{};
}

// ---------------------------------------------------------------- star background

void MysteryBgScroll_Init(MysteryBgScroll *s, MysteryActors *actors, HeapID heap) {
  *s = MysteryBgScroll{};
  s->actors = actors;
  s->heap = (u16)heap;
  // No step is chosen and the scroll isn't enabled yet, so MysteryBgScroll_Main does nothing until
  // both SetSpeed and SetEnabled have been called.
  s->speed = s->startSpeed = SPEED_SLOW;
  for (u32 i = 0; i < MYSTERY_STARS; i++) {
    ClActor *a = actors ? actors->actors[1 + i] : nullptr;
    s16 x = 0, y = 0;
    if (a) ClActor_GetPos(a, &x, &y);
    s->starPos[i] = (s32)y * 4096;
    // Gives the stars their own speeds, from 1.6 pixels a frame up to about 2.6, so they don't
    // move as one sheet.
    s->starSpeed[i] = 6554 + (s32)QJL_RandomLC(4096);
  }
}

void MysteryBgScroll_SetSpeed(MysteryBgScroll *s, u32 fast) {
  s->active = 1;
  s->counter = 0;
  // The new ease starts from the present speed, so a change made halfway through another doesn't
  // jump.
  s->startSpeed = s->speed;
  s->step = fast ? MysteryBgScroll_Fast : MysteryBgScroll_Slow;
}

void MysteryBgScroll_SetEnabled(MysteryBgScroll *s, BOOL on) { s->enabled = on ? 1 : 0; }

void MysteryBgScroll_Main(MysteryBgScroll *s) {
  if (s->enabled && s->active && s->step) s->step(s);
}

void MysteryBgScroll_Exit(MysteryBgScroll *s) { *s = MysteryBgScroll{}; }

namespace {

// The speed eases to its target over 60 frames.
void Ease(MysteryBgScroll *s, s32 target) {
  if (s->speed == target) return;
  if (s->counter > 60) {
    s->speed = target;
    return;
  }
  // From -819 to -16384, counter 30 gives -819 - 7782 = -8601, about -2.1 pixels a frame. Counter
  // 60 gives the target itself, and the first test then ends the ease. The cast keeps the division
  // signed.
  s->speed = s->startSpeed + (target - s->startSpeed) * (s32)s->counter / 60;
  s->counter++;
}

void Layers(MysteryBgScroll *s) {
  // The fraction is kept in scroll and dropped just for the request, so a speed of -0.2 still
  // moves the layers one pixel every five frames or so.
  s->scroll += s->speed;
  QJL_BGSysMoveBGReq(LAYER_STARS_MAIN, MOVE_SET_Y, s->scroll / 4096);
  QJL_BGSysMoveBGReq(LAYER_STARS_SUB, MOVE_SET_Y, s->scroll / 4096);
}

void Place(ClActor *a, s32 pos) {
  if (!a) return;
  const s32 y = pos / 4096;
  s16 x, oldY;
  ClActor_GetPos(a, &x, &oldY);
  ClActor_SetPos(a, x, (s16)y);
  ClActor_SetVisible(a, y >= 0 && y <= STAR_BOTTOM);
}

ClActor *Star(MysteryBgScroll *s, u32 i) { return s->actors ? s->actors->actors[1 + i] : nullptr; }

}  // namespace

void MysteryBgScroll_Slow(MysteryBgScroll *s) {
  Ease(s, SPEED_SLOW);
  for (u32 i = 0; i < MYSTERY_STARS; i++) {
    ClActor *a = Star(s, i);
    // Hidden stars stay where they are, so those that leave the screen don't come back while the
    // speed is slow.
    if (!a || !ClActor_IsVisible(a)) continue;
    s->starPos[i] += s->starSpeed[i];
    Place(a, s->starPos[i]);
  }
  Layers(s);
}

void MysteryBgScroll_Fast(MysteryBgScroll *s) {
  Ease(s, SPEED_FAST);
  for (u32 i = 0; i < MYSTERY_STARS; i++) {
    s->starPos[i] += s->starSpeed[i];
    // Hidden stars move here as well. One that reaches 208 pixels starts again at -16, which keeps
    // the shower going.
    if (s->starPos[i] > STAR_WRAP) s->starPos[i] = STAR_RESTART;
    Place(Star(s, i), s->starPos[i]);
  }
  Layers(s);
}

// ---------------------------------------------------------------- closing message

void MysteryOamMsg_Init(MysteryOamMsg *m, MysteryActors *actors, ClActUnit *unit, PrintQueue *queue,
                        QJL_MsgData *messages, u32 number, QJL_Font *font, HeapID heap) {
  *m = MysteryOamMsg{};
  m->actors = actors;
  // The sprite system is made first because the text draws through it; MysteryOamMsg_Exit takes
  // them down the other way round.
  m->oam = BmpOam_Init(heap, unit);
  const MysteryOamTextPos pos = {96, 169, {0, 0}, 0, 0};
  m->text = MysteryOamText_Create(&pos, 8, 2, actors ? (u32)actors->plttRes : 0, 3, 0, m->oam, queue, heap);
  MysteryOamText_SetColor(m->text, 1120);
  MysteryOamText_SetAlign(m->text, 0, 0, MYSTERY_ALIGN_CENTRE);
  MysteryOamText_Print(m->text, messages, number, font);
  // Besides the text, the closing message shows the marker sprite, which MysteryActors_Init made
  // hidden.
  if (actors && actors->actors[MARKER]) ClActor_SetVisible(actors->actors[MARKER], TRUE);
}

void MysteryOamMsg_Update(MysteryOamMsg *m) {
  if (m->text) MysteryOamText_Update(m->text);
}

// Works on a struct that was never filled or has already been closed, since the parts are tested
// and the struct is zeroed at the end.
void MysteryOamMsg_Exit(MysteryOamMsg *m) {
  if (m->text) {
    MysteryOamText_Clear(m->text);
    MysteryOamText_Delete(m->text);
  }
  if (m->actors && m->actors->actors[MARKER]) ClActor_SetVisible(m->actors->actors[MARKER], FALSE);
  if (m->oam) BmpOam_Exit(m->oam);
  *m = MysteryOamMsg{};
}

} // namespace QZ_NS
