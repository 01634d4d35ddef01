// The detail's cry page: the shown creature and its name above; below, the
// cry drawn once into a wide image and scrolled two pixels a frame through
// a ring of character columns while it plays, and the time since the cry
// began. A or a touch above the bar plays the cry and stretches the
// creature; the music fades out while the page is open.
#include "m2/voskzuv_detail_voice.h"

#include <cmath>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/frame_hooks.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/vosk_voice.h"
#include "m2/voskgra.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_graphic.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Each row describes one sprite for CreateActors, and digits holds the row indices of the four
// sprites that ShowTime turns into the clock. The row order matters, because the last row is
// treated differently from the others.
QZ_MACHDATA static VoskzuvDetailVoiceActors sVoskzuvDetailVoiceActors = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_voice_sVoskzuvDetailVoiceActors", sVoskzuvDetailVoiceActors, "u8")

QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_VOICE_PROC_FUNCS = {
    VoskzuvDetailVoice_Init, VoskzuvDetailVoice_Main, VoskzuvDetailVoice_Exit, VoskzuvDetailVoice_Command, nullptr};

namespace {

enum : u32 {
  GRAPHICS_ARC = 157,
  SET1_CHARS = 13,
  SET1_PALETTE = 3,
  SET1_PALETTES = 4,
  SET1_CELLS = 28,
  SET1_ANIMS = 45,
  SET2_CHARS = 25,
  SET2_PALETTE = 8,
  SET2_PALETTE_AT = 64,
  SET2_CELLS = 31,
  SET2_ANIMS = 48,
  BG_PALETTE = 1,
  BG_CHARS = 11,
  BG_SCREEN = 43,
  BG_FRAME = 2,
  BG_SOURCE_ROW = 5,
  FONT_ARC = 23,
  NAME_PALETTE = 5,
  NAME_FRAME = 6,
  NAME_COLOUR = 0x3C40,
  WAVE_COLOUR = 15,
  VOSKEL_X = 128,
  VOSKEL_Y = 128,
  VOSKEL_CELL_KIND = 2,
  VOSKEL_AFFINE_MODE = 2,
  VOSKEL_SCREEN = 1,
  TORO_SPECIES = 327,
  SHORTCUT_VOICE = 22,
  PAGE_VOICE = 2,  // the touch bar's page mark
  TITLE_VOICE = 2,
  // Touches at y 168 and below are not taken as a request for the cry: y 167 plays it, y 168 does
  // not.
  TOUCH_BOTTOM = 168,
  SCREEN_WIDTH = 256,
  BGM_FADE_OUT = 30,
  BGM_FADE_IN = 60,
  MOVE_SET_X = 0,
  MOVE_SET_Y = 3,
  // Converts ticks to milliseconds as ticks * 64 / 33514, so 523657 ticks give 1000 ms.
  TICKS_PER_64MS = 33514,
  RING_PIXELS = VOSKZUV_DETAIL_VOICE_RING * 8,
  // Serves twice: as the length of the flat line drawn on a reset, and as the distance from the
  // scroll position to the place where UpdateWave writes new pixels. Both uses must agree, or the
  // new pixels would not join the line.
  BASE_LINE_END = 238,
  STEP_PIXELS = 2,
};

// Sprite scales are fixed point with 12 fraction bits, so 4096 is a scale of 1.
constexpr s32 kScaleOne = 4096;
constexpr float kStretchStep = 0.01f;
constexpr float kStretchMax = 1.1f;

// The parameter block begins with the heap id as a halfword, which VoskzuvDetailVoice_InitParam
// puts there.
HeapID Heap(const void *param) { return (HeapID)*(const u16 *)param; }
VoskZuvSave *Zuv(const VoskzuvDetailCommon *c) { return GameData_GetVoskzuv(VoskzuvDetailCommon_GetGameData(c)); }

struct Shown {
  u32 species, form, sex, colour, personality;
};

// Gathers what is needed to pick the creature's graphics and cry: the species comes from the
// shared detail state, the sex, colour and form from the save. The personality is looked up for
// one species only and is 0 for the rest.
Shown ShownVoskel(VoskzuvDetailCommon *c, HeapID heap) {
  Shown s{};
  VoskZuvSave *z = Zuv(c);
  s.species = VoskzuvDetailCommon_GetSpecies(c);
  VoskZuv_GetShownSexRareForm(z, s.species, &s.sex, &s.colour, &s.form, heap);
  s.personality = s.species == TORO_SPECIES ? VoskZuv_GetTorofePersonality(z, 0) : 0;
  return s;
}

// ---------------------------------------------------------------- sprites

void SetSpriteModes(VoskzuvDetailVoiceWork *w, u32 mode) {
  // Either slot may be empty, as only one is filled until the first creature change.
  for (ClActor *a : w->voskel)
    if (a) ClActor_SetObjMode(a, mode);
  // The bound stops one short, so the last sprite is left out and keeps the semi-transparent mode
  // it was given in CreateActors.
  for (u32 i = 0; i + 1 < VOSKZUV_DETAIL_VOICE_ACTORS; i++)
    if (w->actors[i]) ClActor_SetObjMode(w->actors[i], mode);
}

// Called once the blend in has been started. The sprites leave semi-transparent mode, and the
// blend registers get the weights used while the page is open.
void SetOpaque(VoskzuvDetailVoiceWork *w) {
  SetSpriteModes(w, GX_OAM_MODE_NORMAL);
  G2_SetBlendAlpha(4, 63, 16, 8);
  G2S_SetBlendAlpha(0, 63, 12, 4);
}

// Undoes SetOpaque before the blend out: the sprites become semi-transparent again and the blend
// planes are set up anew, as they were in Init.
void SetSemiTransparent(VoskzuvDetailVoiceWork *w) {
  SetSpriteModes(w, GX_OAM_MODE_XLU);
  VoskzuvDetailBlend_InitPlanes(w->blendMain);
  VoskzuvDetailBlend_InitPlanes(w->blendSub);
}

// Handles 0 to 2 belong to the main screen and 3 to 5 to the sub screen, each in the order
// characters, palette, cells. FreeActors relies on this grouping. If the archive can't be opened
// the handles stay at -1 and no sprite is made.
void CreateActors(VoskzuvDetailVoiceWork *w, HeapID heap) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GRAPHICS_ARC, heap)) {
    w->res[0] = ClActSys_LoadChars(arc, SET1_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
    w->res[1] = ClActSys_LoadPlttRange(arc, SET1_PALETTE, CLACT_VRAM_MAIN, 0, 0, SET1_PALETTES, heap);
    w->res[2] = ClActSys_LoadCellAnims(arc, SET1_CELLS, SET1_ANIMS, heap);
    w->res[3] = ClActSys_LoadChars(arc, SET2_CHARS, FALSE, CLACT_VRAM_SUB, heap);
    w->res[4] = ClActSys_LoadPlttRange(arc, SET2_PALETTE, CLACT_VRAM_SUB, SET2_PALETTE_AT, 0, 1, heap);
    w->res[5] = ClActSys_LoadCellAnims(arc, SET2_CELLS, SET2_ANIMS, heap);
    QJL_ArcToolFree(arc);
  }
  for (u32 i = 0; i < VOSKZUV_DETAIL_VOICE_ACTORS; i++) {
    const VoskzuvDetailVoiceActor &row = sVoskzuvDetailVoiceActors.rows[i];
    // A resource index past the page's six, or one not loaded, makes no sprite.
    const u32 idx[3] = {row.chars, row.palette, row.cells};
    bool ok = w->cellUnit != nullptr;
    // The range test stands before the lookup, so an index past the table is never used to read
    // w->res.
    for (u32 k : idx) ok = ok && k < VOSKZUV_DETAIL_VOICE_RES && w->res[k] >= 0;
    if (!ok) continue;
    const ClActorSetup setup = {(s16)row.x, (s16)row.y, row.seq, row.priority, row.bgPriority};
    ClActor *a = ClActor_Create(w->cellUnit, (u16)w->res[row.chars], (u16)w->res[row.palette], (u16)w->res[row.cells],
                                &setup, row.screen ? 1 : 0, heap);
    w->actors[i] = a;
    if (!a) continue;
    ClActor_SetVisible(a, TRUE);
    // Sprites start semi-transparent because the page opens with a blend; SetOpaque later changes
    // all but the last.
    ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
    // Only the last sprite runs its animation by itself. The digit sprites must hold still on the
    // frame that ShowTime picks.
    if (i == VOSKZUV_DETAIL_VOICE_ACTORS - 1) ClActor_SetAutoAnim(a, TRUE);
  }
}

// The sprites go first, since they draw from the resources released after them. Handles go back to
// -1, the mark for not loaded, because 0 counts as a valid handle.
void FreeActors(VoskzuvDetailVoiceWork *w) {
  for (ClActor *&a : w->actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  for (u32 set = 0; set < 2; set++) {
    s32 *r = &w->res[set * 3];
    if (r[0] >= 0) ClActSys_FreeChars((u32)r[0]);
    if (r[1] >= 0) ClActSys_FreePltt((u32)r[1]);
    if (r[2] >= 0) ClActSys_FreeCellAnims((u32)r[2]);
    r[0] = r[1] = r[2] = -1;
  }
}

void FreeVoskel(VoskzuvDetailVoiceWork *w, u32 slot) {
  if (w->voskel[slot]) ClActor_Delete(w->voskel[slot]);
  w->voskel[slot] = nullptr;
  // The six handles are grouped by kind and not by slot: palettes at 0 and 1, characters at 2 and
  // 3, cells at 4 and 5. Slot 1 thus owns entries 1, 3 and 5.
  s32 &pltt = w->voskelRes[slot], &chars = w->voskelRes[2 + slot], &cells = w->voskelRes[4 + slot];
  if (pltt >= 0) ClActSys_FreePltt((u32)pltt);
  if (chars >= 0) ClActSys_FreeChars((u32)chars);
  if (cells >= 0) ClActSys_FreeCellAnims((u32)cells);
  pltt = chars = cells = -1;
}

// Loads the shown creature into one of two slots. The slot must have been freed beforehand,
// because its handles are overwritten here. After a partial load no sprite is made, but the
// handles that did load are kept for FreeVoskel to release.
void VoskzuvDetailVoice_CreateVoskel(VoskzuvDetailVoiceWork *w, VoskzuvDetailCommon *c, HeapID heap, u32 slot) {
  const Shown s = ShownVoskel(c, heap);
  s32 &pltt = w->voskelRes[slot], &chars = w->voskelRes[2 + slot], &cells = w->voskelRes[4 + slot];
  if (QJL_ArcTool *arc = MakeVoskGraArcHandle(heap)) {
    chars = VoskGra_LoadClActChars(arc, s.species, s.form, s.sex, s.colour, 0, 0, s.personality, VOSKEL_SCREEN, heap);
    // Each slot has its own 32 bytes of palette, at offset 0 or 32, so loading one creature leaves
    // the other's colours alone.
    pltt = VoskGra_LoadClActPalette(arc, s.species, s.form, s.sex, s.colour, 0, 0, VOSKEL_SCREEN, slot * 32, heap);
    const u32 member =
        GetVoskelPaletteDataNo(GetVoskelGraphicsARCID(), s.species, s.form, s.sex, s.colour, 0, 0);
    // The same colours go to the palette fade at the same offset, so that the fade works with this
    // creature's palette and not the previous one's.
    VoskzuvDetailPalFade_LoadPalette(w->palFade, arc, member, G2DIO_PLTT_SUB_OBJ, 0, slot * 32, 32,
                                     VOSKZUV_PALFADE_UPPER_OBJ);
    QJL_ArcToolFree(arc);
  }
  cells = VoskGra_LoadClActCellAnims(VOSKEL_CELL_KIND, heap);
  // Set before the early return, so that even a failed load ends the stretch of the previous
  // creature.
  w->stretchState = VOSKZUV_DETAIL_VOICE_IDLE;
  if (chars < 0 || pltt < 0 || cells < 0 || !w->cellUnit) return;
  ClActorSetupEx setup{};
  setup.x = VOSKEL_X;
  setup.y = VOSKEL_Y;
  setup.scaleX = setup.scaleY = kScaleOne;
  setup.affineMode = VOSKEL_AFFINE_MODE;
  w->voskel[slot] = ClActor_CreateEx(w->cellUnit, (u16)chars, (u16)pltt, (u16)cells, &setup, VOSKEL_SCREEN, heap);
  // Normal mode suits a creature change on the open page. SetUp overrides it for the first
  // creature, which has to blend in.
  if (w->voskel[slot]) ClActor_SetObjMode(w->voskel[slot], GX_OAM_MODE_NORMAL);
}

// ---------------------------------------------------------------- name

void PrintName(VoskzuvDetailVoiceWork *w, u32 species) {
  if (!w->nameWindow) return;
  QJL_Bitmap *b = BmpWin_GetBitmap(w->nameWindow);
  if (g_QVLSpeciesNamesResident && w->font) {
    if (QJL_StrBuf *name = QJL_MsgDataLoadStrbufNew(g_QVLSpeciesNamesResident, species)) {
      // Centres the name: in the window of 12 characters, or 96 pixels, a name 60 pixels wide
      // starts at x 18.
      const s32 x = ((s32)BmpWin_GetSizeX(w->nameWindow) * 8 - (s32)QJL_FontGetBlockWidth(name, w->font, 0)) / 2;
      PrintQueue_PrintColor(w->printQueue, b, x, 1, name, w->font, NAME_COLOUR);
      QJL_StrBufFree(name);
    }
  }
  // Set even when no name could be printed, so that the cleared bitmap still replaces the old name
  // on screen.
  w->nameDirty = TRUE;
}

// Clears the bitmap only. The screen keeps the old name until SendName flushes the window.
void ClearName(VoskzuvDetailVoiceWork *w) {
  if (w->nameWindow) QJL_BitmapFill(BmpWin_GetBitmap(w->nameWindow), 0);
}

void SendName(VoskzuvDetailVoiceWork *w) {
  if (!w->nameDirty || !w->nameWindow) return;
  // The print queue may still be drawing into the bitmap. The dirty flag stays set, so the next
  // frame tries again and no half-drawn name is shown.
  if (PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(w->nameWindow))) return;
  BmpWin_FlushChar(w->nameWindow);
  BmpWin_FlushMap(w->nameWindow);
  QJL_BGSysLoadScr(BmpWin_GetBGIndex(w->nameWindow));
  w->nameDirty = FALSE;
}

// ---------------------------------------------------------------- time

void ShowTime(VoskzuvDetailVoiceWork *w, u32 ms) {
  // Rounds to the nearest hundredth: 1234 ms gives 1.23 and 1235 ms gives 1.24. Rounding can yield
  // 100 hundredths, as with 1996 ms, which the carry below turns into 2.00.
  u32 seconds = ms / 1000, hundredths = ms % 1000 / 10 + (ms % 1000 % 10 > 4 ? 1 : 0);
  // x.995 and on round up into the next second; the display ends at 9.99.
  if (hundredths >= 100) {
    hundredths -= 100;
    seconds++;
  }
  if (seconds >= 10) seconds = 9, hundredths = 99;
  // Ordered from the tens of seconds down to the hundredths: 1.24 becomes 0, 1, 2, 4. Each digit
  // is used directly as an animation frame number, so the frames must run from 0 to 9.
  const u32 digits[VOSKZUV_DETAIL_VOICE_DIGITS] = {seconds / 10, seconds % 10, hundredths / 10, hundredths % 10};
  for (u32 i = 0; i < VOSKZUV_DETAIL_VOICE_DIGITS; i++) {
    const u32 a = sVoskzuvDetailVoiceActors.digits[i];
    if (a < VOSKZUV_DETAIL_VOICE_ACTORS && w->actors[a]) ClActor_SetAnimFrame(w->actors[a], (u16)digits[i]);
  }
  // Remembered so that UpdateTime redraws the digits only when the time has changed.
  w->shownMs = (u16)ms;
}

// Sends a growing or held creature back to its normal size. An idle one is left alone, and one
// already returning carries on.
void VoskzuvDetailVoice_EndStretch(VoskzuvDetailVoiceWork *w) {
  if (w->stretchState == VOSKZUV_DETAIL_VOICE_STRETCHING || w->stretchState == VOSKZUV_DETAIL_VOICE_HELD)
    w->stretchState = VOSKZUV_DETAIL_VOICE_RETURNING;
}

void VoskzuvDetailVoice_UpdateTime(VoskzuvDetailVoiceWork *w) {
  if (w->playing) {
    const u64 now = PORT_GetTick();
    const u64 ticks = now >= w->startTick ? now - w->startTick : now + (~0ull - w->startTick);
    // A very large tick count is replaced by the highest value instead of being multiplied, which
    // could overflow. It then counts as past the end of the cry.
    u64 ms = ticks > (1ull << 40) ? ~0ull : ticks * 64 / TICKS_PER_64MS;
    // The cry's end is met before the display's cap, so that a cry longer
    // than the four digits still ends its time and its stretch.
    if (ms >= w->durationMs) {
      // Settles on the exact length of the cry and not on the moment this frame noticed its end. A
      // length of 0 ends the cry on the first update, before UpdateStretch has enlarged the
      // creature.
      ms = w->durationMs;
      w->playing = FALSE;
      VoskzuvDetailVoice_EndStretch(w);
    }
    // The cap is applied before narrowing to 16 bits, as a longer time would otherwise wrap round
    // to a small one.
    w->elapsedMs = (u16)(ms > VOSKZUV_DETAIL_VOICE_MAX_MS ? (u64)VOSKZUV_DETAIL_VOICE_MAX_MS : ms);
  }
  if (w->elapsedMs != w->shownMs) ShowTime(w, w->elapsedMs);
}

// ---------------------------------------------------------------- stretch

void VoskzuvDetailVoice_StartStretch(VoskzuvDetailVoiceWork *w) {
  // A cry can be restarted while the creature is still stretched, so position and scale go back to
  // their starting values first.
  if (ClActor *a = w->voskel[w->voskelCur]) {
    ClActor_SetSurfacePos(a, VOSKEL_X, VOSKEL_Y, VOSKEL_SCREEN);
    ClActor_SetScale(a, kScaleOne, kScaleOne);
  }
  w->stretchState = VOSKZUV_DETAIL_VOICE_STRETCHING;
}

void VoskzuvDetailVoice_UpdateStretch(VoskzuvDetailVoiceWork *w) {
  ClActor *a = w->voskel[w->voskelCur];
  if (!a || (w->stretchState != VOSKZUV_DETAIL_VOICE_STRETCHING && w->stretchState != VOSKZUV_DETAIL_VOICE_RETURNING))
    return;
  // The sprite's own vertical scale is the only record of progress, so nothing else may change it
  // during a stretch.
  float s = (float)ClActor_GetScaleAxis(a, 1) / kScaleOne;
  s16 x, y;
  ClActor_GetSurfacePos(a, &x, &y, VOSKEL_SCREEN);
  if (w->stretchState == VOSKZUV_DETAIL_VOICE_STRETCHING) {
    s += kStretchStep;
    // One step is 41 units after rounding to fixed point, so the creature grows from 4096 to its
    // limit, 4506, in ten updates. It then stays there until EndStretch.
    if (s >= kStretchMax) {
      s = kStretchMax;
      w->stretchState = VOSKZUV_DETAIL_VOICE_HELD;
    }
  } else {
    s -= kStretchStep;
    if (s <= 1.0f) {
      s = 1.0f;
      w->stretchState = VOSKZUV_DETAIL_VOICE_IDLE;
    }
  }
  // Scaling works about the sprite's middle, so it is raised by half the growth of a 96 pixel
  // picture to keep its foot in place. At a scale of 1.1 the growth is 9.6, half of it is 4.8, cut
  // to 4, and y becomes 124.
  y = (s16)(VOSKEL_Y - (s32)((s - 1.0f) * 96 / 2));
  ClActor_SetSurfacePos(a, x, y, VOSKEL_SCREEN);
  ClActor_SetScaleAxis(a, 1, (FX_fx32)std::lround(s * kScaleOne));
}

// ---------------------------------------------------------------- wave

QJL_Bitmap *WindowBitmap(VoskzuvDetailVoiceWork *w) { return w->waveWindow ? BmpWin_GetBitmap(w->waveWindow) : nullptr; }

void VoskzuvDetailVoice_LoadWaveScreen(VoskzuvDetailVoiceWork *w) {
  if (!w->waveWindow) return;
  // The characters stay where they are in memory and only the screen entries rotate. With ringCol
  // at 3 the leftmost cell shows character column 3, and the rightmost shows column 2. Bit 12
  // selects palette 1, which SetUp loads at offset 32.
  const u16 first = BmpWin_GetCharPos(w->waveWindow);
  for (u32 j = 0; j < VOSKZUV_DETAIL_VOICE_ROWS; j++)
    for (u32 k = 0; k < VOSKZUV_DETAIL_VOICE_RING; k++)
      w->waveScreen[j * VOSKZUV_DETAIL_VOICE_RING + k] =
          (u16)((first + j * VOSKZUV_DETAIL_VOICE_RING + (k + w->ringCol) % VOSKZUV_DETAIL_VOICE_RING) | 1u << 12);
  QJL_BGSysLoadScrAreaAll(VOSKZUV_DETAIL_VOICE_WINDOW_FRAME, w->waveScreen, 1, 2, VOSKZUV_DETAIL_VOICE_RING,
                          VOSKZUV_DETAIL_VOICE_ROWS);
  // The screen is sent in VBlank together with the scroll offset, as the two must change in the
  // same frame.
  w->screenDirty = TRUE;
  BmpWin_FlushChar(w->waveWindow);
}

// Returns to a flat line with no cry. Clearing the remembered species and form makes the next
// DrawWave build its picture again. The old picture remains in waveImage, but with waveColumns at
// 0 none of it is copied.
void VoskzuvDetailVoice_ResetWave(VoskzuvDetailVoiceWork *w) {
  w->scrollDelay = 0;
  w->ringPhase = w->ringCol = 0;
  w->waveSpecies = w->waveForm = 0;
  w->waveColumns = w->readPos = 0;
  w->durationMs = 0;
  if (QJL_Bitmap *b = WindowBitmap(w)) {
    QJL_BitmapFill(b, 0);
    QJL_BitmapFillArea(b, 0, VOSKZUV_DETAIL_VOICE_BASE_Y, BASE_LINE_END, 1, WAVE_COLOUR);
  }
  VoskzuvDetailVoice_LoadWaveScreen(w);
}

void VoskzuvDetailVoice_DrawWave(VoskzuvDetailVoiceWork *w, u32 species, u32 form) {
  w->samples = VoskVoice_GetSamples(w->player);
  // Rewinding happens before the check for the same cry, so a repeat scrolls in from its start
  // while the finished picture and its length are reused.
  w->readPos = 0;
  if (w->waveSpecies == species && w->waveForm == form) return;
  w->waveSpecies = (u16)species;
  w->waveForm = (u16)form;
  const s32 count = w->samples ? VoskVoice_GetSampleCount(w->player) : 0;
  const s32 rate = VoskVoice_GetSampleRate(w->player), speed = VoskVoice_GetSpeed(w->player);
  const s32 volume = VoskVoice_GetVolume(w->player);
  w->durationMs = 0;
  w->waveColumns = 0;
  if (w->waveImage) QJL_BitmapFill(w->waveImage, 0);
  // A cry the player can't time (no samples, a rate or speed of 0 or
  // below) is an empty wave of no length.
  if (count <= 0 || rate <= 0 || speed <= 0) return;
  // A speed of 32768 is normal pace. 16000 samples at a rate of 16000 and normal speed give
  // 1000.5, cut to 1000 ms; the added half rounds to the nearest millisecond.
  const double duration = (double)count * 32768 / rate / speed * 1000 + 0.5;
  // Converting a double that does not fit in 32 bits is undefined in C++, so the length is limited
  // first.
  w->durationMs = duration >= 4294967295.0 ? 0xFFFFFFFFu : (u32)duration;
  // One picture column covers half of a sixtieth of a second, because the wave moves two pixels a
  // frame. A rate of 16000 at normal speed gives about 133.3 samples a column.
  const double perColumn = (double)rate * speed / 32768 / 60 * 0.5;
  u32 columns = 0;
  s32 start = 0;
  // A cry longer than the image is cut off in the picture only; durationMs still covers all of it.
  for (u32 j = 0; j < VOSKZUV_DETAIL_VOICE_COLUMNS && start < count; j++) {
    // Worked out from the column number each time and not added up, so rounding errors do not
    // build up along the wave.
    const double e = (double)(j + 1) * perColumn;
    const s32 end = e >= (double)count ? count : (s32)e;
    // Counted even when the column has no samples of its own, so that the picture keeps pace with
    // the sound.
    columns = j + 1;
    if (start < end && w->waveImage) {
      s32 lo = 0, hi = 0;
      for (s32 i = start; i < end; i++) {
        // Scales a signed 8-bit sample to a height in pixels: 127 at volume 127 gives 46.
        s32 v = (s32)(s8)w->samples[i] * 47 * volume / 128 / 128;
        v = v < -500 ? -500 : v > 500 ? 500 : v;
        // The first sample sets both limits, so a column whose samples are all above the line is
        // not stretched down to it.
        if (i == start || v < lo) lo = v;
        if (i == start || v > hi) hi = v;
      }
      if (hi > 55) hi = 55;
      if (lo < -55) lo = -55;
      // When all samples lie beyond the same limit, clamping leaves hi below lo. The test keeps
      // that from becoming a huge unsigned height.
      if (hi >= lo)
        QJL_BitmapFillArea(w->waveImage, (s16)j, (s16)(VOSKZUV_DETAIL_VOICE_BASE_Y - hi), 1, (u16)(hi - lo + 1),
                           WAVE_COLOUR);
    }
    start = end + 1;
  }
  w->waveColumns = (u16)columns;
}

// Moves the ring on by two pixels and fills the two that come into view. It runs whether or not a
// cry is playing, so without one the flat line keeps moving.
void VoskzuvDetailVoice_UpdateWave(VoskzuvDetailVoiceWork *w) {
  if (w->scrollDelay > 0) {
    w->scrollDelay--;
    return;
  }
  QJL_Bitmap *win = WindowBitmap(w);
  if (!win) return;
  // The position before the step is kept, because the place for the new pixels is measured from
  // it.
  const s32 a = w->ringCol, b = w->ringPhase;
  w->ringPhase += STEP_PIXELS;
  // Once eight pixels have passed, the leftmost character column is out of view. It is cleared for
  // reuse at the right, and the ring starts one column later: column 3 at phase 6 becomes column 4
  // at phase 0.
  while (w->ringPhase > 7) {
    QJL_BitmapFillArea(win, (s16)(w->ringCol * 8), 0, 8, VOSKZUV_DETAIL_VOICE_HEIGHT, 0);
    w->ringCol = (s16)((w->ringCol + 1) % VOSKZUV_DETAIL_VOICE_RING);
    w->ringPhase -= 8;
  }
  if (w->ringPhase > 0)
    QJL_BitmapFillArea(win, (s16)(w->ringCol * 8), 0, (u16)w->ringPhase, VOSKZUV_DETAIL_VOICE_HEIGHT, 0);
  // Column 1 at phase 4 gives 4 + 8 + 238 = 250, which is then wrapped to the width of the ring.
  u32 c = (u32)(b + 8 * a + BASE_LINE_END) % RING_PIXELS, written = 0;
  while (written < STEP_PIXELS && w->waveColumns > w->readPos) {
    u32 n = STEP_PIXELS - written;
    // A run must not cross the ring's edge, nor read past the last drawn column in the check
    // below. A shortened run is completed by another pass of the loop.
    if (RING_PIXELS - c < n) n = RING_PIXELS - c;
    if ((u32)(w->waveColumns - w->readPos) < n) n = w->waveColumns - w->readPos;
    if (w->waveImage)
      QJL_BitmapCopyArea(w->waveImage, win, w->readPos, 0, (s16)c, 0, (u16)n, VOSKZUV_DETAIL_VOICE_HEIGHT,
                         COLOUR_KEY_NONE);
    written += n;
    w->readPos = (u16)(w->readPos + n);
    c = (c + n) % RING_PIXELS;
  }
  // Whatever the wave did not supply becomes base line, so the flat line follows directly on the
  // cry's last column.
  while (written < STEP_PIXELS) {
    u32 n = STEP_PIXELS - written;
    if (RING_PIXELS - c < n) n = RING_PIXELS - c;
    QJL_BitmapFillArea(win, (s16)c, VOSKZUV_DETAIL_VOICE_BASE_Y, (u16)n, 1, WAVE_COLOUR);
    written += n;
    c = (c + n) % RING_PIXELS;
  }
  VoskzuvDetailVoice_LoadWaveScreen(w);
}

void CreateWave(VoskzuvDetailVoiceWork *w, HeapID heap) {
  w->waveImage = QJL_BitmapCreate(VOSKZUV_DETAIL_VOICE_IMAGE_CHARS, VOSKZUV_DETAIL_VOICE_ROWS, 32, heap);
  w->waveWindow = BmpWin_CreateDynamic(VOSKZUV_DETAIL_VOICE_WINDOW_FRAME, 1, 2, VOSKZUV_DETAIL_VOICE_RING,
                                       VOSKZUV_DETAIL_VOICE_ROWS, 1, 0);
  // Also puts the flat line on screen. It copes with a window that could not be made.
  VoskzuvDetailVoice_ResetWave(w);
}

void FreeWave(VoskzuvDetailVoiceWork *w) {
  if (w->waveImage) QJL_BitmapFree(w->waveImage);
  w->waveImage = nullptr;
  if (w->waveWindow) {
    BmpWin_ClearScreen(w->waveWindow);
    BmpWin_Free(w->waveWindow);
  }
  w->waveWindow = nullptr;
}

// ---------------------------------------------------------------- music and the cry

void VoskzuvDetailVoice_UpdateBGM(VoskzuvDetailVoiceWork *w) {
  // The music is paused and pushed only after its fade is over, and only once, as the state moves
  // on below.
  if (w->bgmState != VOSKZUV_DETAIL_VOICE_BGM_FADING || QJL_SndBGMIsFading()) return;
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  w->bgmState = VOSKZUV_DETAIL_VOICE_BGM_PUSHED;
}

// Pops only if UpdateBGM has pushed. When the page is left during the fade out there is nothing to
// pop, and the music simply fades back in.
void VoskzuvDetailVoice_RestoreBGM(VoskzuvDetailVoiceWork *w) {
  if (w->bgmState == VOSKZUV_DETAIL_VOICE_BGM_PUSHED) {
    QJL_SndBGMPop();
    QJL_SndBGMSetPaused(FALSE);
  }
  QJL_SndBGMFadeIn(BGM_FADE_IN);
  w->bgmState = VOSKZUV_DETAIL_VOICE_BGM_RESTORED;
}

// Putting the elapsed time back to 0 makes the next UpdateTime reset the digits. Nothing happens
// unless a cry is running.
void StopCry(VoskzuvDetailVoiceWork *w) {
  if (w->playing) {
    if (VoskVoice_IsPlayingAny()) VoskVoice_ReleaseAll();
    w->playing = FALSE;
    w->elapsedMs = 0;
  }
}

// The voice must be started first, since DrawWave reads the samples, rate, speed and volume
// through w->player. Pressing again during a cry starts the sound, the clock, the wave and the
// stretch afresh.
void PlayCry(VoskzuvDetailVoiceWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  const Shown s = ShownVoskel(c, heap);
  w->player = VoskVoice_Play(s.species, s.form, 64, FALSE, 0, 0, FALSE, nullptr);
  w->elapsedMs = 0;
  w->startTick = PORT_GetTick();
  w->playing = TRUE;
  VoskzuvDetailVoice_DrawWave(w, s.species, s.form);
  VoskzuvDetailVoice_StartStretch(w);
}

void VoskzuvDetailVoice_CheckInput(VoskzuvDetailVoiceWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  // Commands switch this flag, so input can be off while the page is still shown.
  if (!w->inputEnabled) return;
  u32 x = 0, y = 0;
  if (GCTX_HIDGetPressedKeys() & KEY_A) {
    GCTX_HIDSetUsingTouch(FALSE);
  } else if (QJL_HIDGetTouchPressedPoint(&x, &y) && x < SCREEN_WIDTH && y < TOUCH_BOTTOM) {
    GCTX_HIDSetUsingTouch(TRUE);
  } else {
    return;
  }
  PlayCry(w, c, heap);
}

// The two slots take turns: the shown sprite is hidden and the other slot is emptied and filled
// with the new creature. The hidden one keeps its resources until the following change or Exit.
// The shared detail state must already name the new creature.
void VoskzuvDetailVoice_ChangeVoskel(VoskzuvDetailVoiceWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  if (ClActor *a = w->voskel[w->voskelCur]) ClActor_SetVisible(a, FALSE);
  w->voskelCur ^= 1;
  ClearName(w);
  FreeVoskel(w, w->voskelCur);
  VoskzuvDetailVoice_CreateVoskel(w, c, heap, w->voskelCur);
  PrintName(w, VoskzuvDetailCommon_GetSpecies(c));
  // Stopped before the reset, so that a running cry is not timed against a length of 0.
  StopCry(w);
  VoskzuvDetailVoice_ResetWave(w);
}

// ---------------------------------------------------------------- set-up

void SetUp(VoskzuvDetailVoiceWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  for (u32 frame = 0; frame < VOSKZUV_DETAIL_LAYERS; frame++) {
    // The two bars outlast a single page, so their layers are neither moved nor cleared.
    if (frame == VOSKZUV_DETAIL_TOUCHBAR_LAYER || frame == VOSKZUV_DETAIL_HEADBAR_LAYER) continue;
    QJL_BGSysMoveBG(frame, MOVE_SET_X, 0);
    QJL_BGSysMoveBG(frame, MOVE_SET_Y, 0);
    QJL_BGSysClearScr(frame);
  }
  // Pairs of layer and priority.
  const u32 priorities[][2] = {{2, 1}, {3, 2}, {0, 3}, {6, 1}, {4, 3}};
  for (const auto &p : priorities) QJL_BGSysSetBGPriority(p[0], p[1]);
  CreateActors(w, heap);
  VoskzuvDetailVoice_CreateVoskel(w, c, heap, w->voskelCur);
  // The first creature takes part in the opening blend, so it gives up the normal mode that
  // CreateVoskel set.
  if (ClActor *a = w->voskel[w->voskelCur]) ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  w->nameWindow = BmpWin_CreateDynamic(NAME_FRAME, 10, 5, 12, 4, 0, 0);
  QJL_G2DIOLoadVCLR(FONT_ARC, NAME_PALETTE, G2DIO_PLTT_SUB_BG, 0, 0, 32, heap);
  ClearName(w);
  PrintName(w, VoskzuvDetailCommon_GetSpecies(c));
  // Offset 32 is palette 1 of the main screen, the one that LoadWaveScreen puts in its screen
  // entries.
  QJL_G2DIOLoadVCLR(FONT_ARC, NAME_PALETTE, G2DIO_PLTT_MAIN_BG, 0, 32, 32, heap);
  w->bg = VoskzuvDetail_LoadBG(FALSE, heap, BG_FRAME, 1, 0, BG_SOURCE_ROW, GRAPHICS_ARC, BG_PALETTE, BG_CHARS,
                               BG_SCREEN, 0);
  w->bgScroll1 = VoskzuvDetailBackground_Create(heap, 2, 0, 2, 3);
  w->bgScroll2 = VoskzuvDetailBackground_Create(heap, 2, 4, 1, 2);
  ShowTime(w, 0);
  CreateWave(w, heap);
  // Comes after the loads above, so that the fade picks up the page's own colours, and hides them
  // until StartIn.
  VoskzuvDetailPalFade_ReadPalettes(w->palFade);
  VoskzuvDetailPalFade_SetHidden(w->palFade);
}

void ShowBars(VoskzuvDetailCommon *c) {
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  // Coming from another detail page the bar is already up and only its page mark changes;
  // otherwise it is set up and brought in.
  if (VoskzuvDetailTouchbar_GetState(t) == VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
    VoskzuvDetailTouchbar_SetPage(t, PAGE_VOICE);
  } else {
    VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL, PAGE_VOICE, VoskzuvDetailCommon_GetCount(c) > 1);
    VoskzuvDetailTouchbar_Appear(t, 0);
  }
  // The bar takes no input until Main sees that the fade and both bars have finished.
  VoskzuvDetailTouchbar_SetActive(t, FALSE);
  VoskzuvDetailTouchbar_SetCheck(t, GameData_IsShortcutRegistered(VoskzuvDetailCommon_GetGameData(c), SHORTCUT_VOICE));
  VoskzuvDetailHeadbar *h = VoskzuvDetailCommon_GetHeadbar(c);
  if (VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
    VoskzuvDetailHeadbar_SetTitle(h, TITLE_VOICE);
    VoskzuvDetailHeadbar_Appear(h);
  }
}

}  // namespace

void *VoskzuvDetailVoice_InitParam(void *param, HeapID heapId) {
  *(u16 *)param = (u16)heapId;
  return param;
}

// Sends the ring's new start and its fine scroll together. If one arrived a frame before the
// other, the wave would jump by up to a character.
void VoskzuvDetailVoice_VBlank(QJL_TCB *, void *work) {
  auto *w = (VoskzuvDetailVoiceWork *)work;
  if (w->screenDirty) {
    QJL_BGSysMoveBG(VOSKZUV_DETAIL_VOICE_WINDOW_FRAME, MOVE_SET_X, w->ringPhase - 1);
    QJL_BGSysMoveBG(VOSKZUV_DETAIL_VOICE_WINDOW_FRAME, MOVE_SET_Y, 0);
    QJL_BGSysLoadScr(VOSKZUV_DETAIL_VOICE_WINDOW_FRAME);
    w->screenDirty = FALSE;
  }
  // Init registers this task before it creates the fade, so the pointer can still be null here.
  if (w->palFade) VoskzuvDetailPalFade_VBlank(w->palFade);
}

int VoskzuvDetailVoice_Init(VoskzuvDetailProcSys *proc, int *, void *param, void *, VoskzuvDetailCommon *c) {
  const HeapID heap = Heap(param);
  auto *w = (VoskzuvDetailVoiceWork *)VoskzuvDetailProcSys_AllocWork(proc, sizeof(VoskzuvDetailVoiceWork), heap);
  std::memset(w, 0, sizeof *w);
  w->cellUnit = VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailCommon_GetGraphic(c));
  w->font = VoskzuvDetailCommon_GetFont(c);
  w->printQueue = VoskzuvDetailCommon_GetPrintQueue(c);
  // After the memset the handles would be 0, which counts as loaded, so they are marked as empty.
  for (s32 &r : w->res) r = -1;
  for (s32 &r : w->voskelRes) r = -1;
  w->screenDirty = FALSE;
  w->playing = FALSE;
  w->elapsedMs = 0;
  // Differs from elapsedMs, so the time counts as not yet shown.
  w->shownMs = 1;
  QJL_SndBGMFadeOut(BGM_FADE_OUT);
  w->bgmState = VOSKZUV_DETAIL_VOICE_BGM_FADING;
  w->vblankTask = QJL_VBlankTCBAdd(VoskzuvDetailVoice_VBlank, w, 1);
  w->blendMain = VoskzuvDetailBlend_Create(heap);
  w->blendSub = VoskzuvDetailBlend_Create(heap);
  VoskzuvDetailBlend_InitPlanes(w->blendMain);
  VoskzuvDetailBlend_InitPlanes(w->blendSub);
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
  w->palFade = VoskzuvDetailPalFade_Create(heap);
  w->exitKind = VOSKZUV_DETAIL_VOICE_STAY;
  w->inputEnabled = TRUE;
  w->voskelCur = 0;
  return 1;
}

// A state machine that returns 0 while the page runs and 1 at the end. States 0 to 3 build the
// page, blend and fade it in and wait; 4 takes input; 5 waits for the fade out; 6 starts the blend
// out. Each step takes at least one call, and the shared updates follow it.
int VoskzuvDetailVoice_Main(VoskzuvDetailProcSys *, int *seq, void *param, void *work, VoskzuvDetailCommon *c) {
  auto *w = (VoskzuvDetailVoiceWork *)work;
  const HeapID heap = Heap(param);
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  VoskzuvDetailHeadbar *h = VoskzuvDetailCommon_GetHeadbar(c);
  switch (*seq) {
  case 0:
    SetUp(w, c, heap);
    *seq = 1;
    break;
  case 1:
    VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
    VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
    SetOpaque(w);
    *seq = 2;
    break;
  case 2:
    VoskzuvDetailPalFade_StartIn(w->palFade);
    ShowBars(c);
    *seq = 3;
    break;
  case 3:
    // The fade and both bars run on their own, so all three must be done before the bar is
    // unlocked.
    if (VoskzuvDetailPalFade_IsFading(w->palFade) ||
        VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN ||
        VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN)
      break;
    VoskzuvDetailTouchbar_Unlock(t);
    VoskzuvDetailTouchbar_SetActive(t, TRUE);
    *seq = 4;
    break;
  case 4:
    if (w->exitKind != VOSKZUV_DETAIL_VOICE_STAY) {
      VoskzuvDetailPalFade_StartOut(w->palFade);
      VoskzuvDetailHeadbar_Disappear(h);
      // When only the page changes the touch bar stays up, so it is neither hidden here nor waited
      // for in state 5.
      if (w->exitKind == VOSKZUV_DETAIL_VOICE_LEAVE_DETAIL) VoskzuvDetailTouchbar_Disappear(t, 0);
      VoskzuvDetailVoice_RestoreBGM(w);
      *seq = 5;
    } else {
      VoskzuvDetailVoice_CheckInput(w, c, heap);
    }
    break;
  case 5:
    if (VoskzuvDetailPalFade_IsFading(w->palFade) || VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN)
      break;
    if (w->exitKind == VOSKZUV_DETAIL_VOICE_LEAVE_DETAIL &&
        VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN)
      break;
    *seq = 6;
    break;
  case 6:
    SetSemiTransparent(w);
    VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, w->blendMain);
    VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->blendSub);
    *seq = 7;
    break;
  default: return 1;
  }
  // Tests the state as the switch left it, so the updates already run in the call that moves from
  // 2 to 3. They go on through the fade out.
  if (*seq >= 3) {
    VoskzuvDetailVoice_UpdateTime(w);
    VoskzuvDetailVoice_UpdateWave(w);
    VoskzuvDetailVoice_UpdateStretch(w);
  }
  if (*seq >= 2) {
    SendName(w);
    if (w->bgScroll1) VoskzuvDetailBackground_Update(w->bgScroll1);
    if (w->bgScroll2) VoskzuvDetailBackground_Update(w->bgScroll2);
  }
  VoskzuvDetailBlend_Update(w->blendMain, w->blendSub);
  VoskzuvDetailPalFade_Update(w->palFade);
  VoskzuvDetailVoice_UpdateBGM(w);
  return 0;
}

// Handles a command from the bar. A step to another creature is made even before the window
// exists; SetUp then simply loads whichever creature is current.
void VoskzuvDetailVoice_Command(VoskzuvDetailProcSys *, int *, void *param, void *work, VoskzuvDetailCommon *c,
                                u32 code) {
  auto *w = (VoskzuvDetailVoiceWork *)work;
  if (!w) return;
  w->inputEnabled = VoskzuvDetailCommon_InputAfterCommand(code, VOSKZUV_DETAIL_CMD_VOICE, w->inputEnabled);
  // A creature change needs the wave and the name, which the set-up makes.
  if (VoskzuvDetailCommon_StepByCommand(c, code) && w->waveWindow) VoskzuvDetailVoice_ChangeVoskel(w, c, Heap(param));
  if (code == VOSKZUV_DETAIL_CMD_NEXT || code == VOSKZUV_DETAIL_CMD_PREV)
    VoskzuvDetailTouchbar_Unlock(VoskzuvDetailCommon_GetTouchbar(c));
  // An answer of 0 means stay and leaves exitKind as it was. State 4 is where it is read, so a
  // request made during the fade in waits until then.
  if (const u32 leave = VoskzuvDetailCommon_AnswerCommand(c, code, VOSKZUV_DETAIL_CMD_VOICE, SHORTCUT_VOICE))
    w->exitKind = leave;
}

int VoskzuvDetailVoice_Exit(VoskzuvDetailProcSys *proc, int *, void *, void *work, VoskzuvDetailCommon *) {
  auto *w = (VoskzuvDetailVoiceWork *)work;
  // Without work there is nothing to release.
  if (!w) return 1;
  if (VoskVoice_IsPlayingAny()) VoskVoice_ReleaseAll();
  FreeWave(w);
  if (w->bgScroll2) VoskzuvDetailBackground_Free(w->bgScroll2);
  if (w->bgScroll1) VoskzuvDetailBackground_Free(w->bgScroll1);
  VoskzuvDetail_FreeBG(BG_FRAME, w->bg);
  // Both slots are freed, because a creature change leaves the previous one loaded in the hidden
  // slot.
  FreeVoskel(w, 0);
  FreeVoskel(w, 1);
  if (w->nameWindow) {
    ClearName(w);
    BmpWin_ClearScreen(w->nameWindow);
    BmpWin_Free(w->nameWindow);
  }
  FreeActors(w);
  if (w->palFade) VoskzuvDetailPalFade_Free(w->palFade);
  VoskzuvDetailBlend_Free(w->blendSub);
  VoskzuvDetailBlend_Free(w->blendMain);
  // State 4 normally restores the music; this covers a page closed before that, so it is never
  // popped twice.
  if (w->bgmState != VOSKZUV_DETAIL_VOICE_BGM_RESTORED) VoskzuvDetailVoice_RestoreBGM(w);
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  VoskzuvDetailProcSys_FreeWork(proc);
  return 1;
}

}  // namespace QZ_NS
