// The cry page's upper screen: the creature, the playing cry's trace drawn
// four columns a frame behind the scroll of the text layer, nine level
// meters with falling peaks, and the music faded out and paused while the
// page is open.
#include "f/voskzuv_cry.h"

#include <cstring>

#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sound_waveout.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// The METER_ members double as sprite resource ids once 11000 is added, so METER_CHARS loads under
// id 11116.
enum : u32 {
  LAYER_TRACE = 1,
  LAYER_BACK = 3,
  MEMBER_CHARS = 33,
  MEMBER_MAP = 70,
  METER_CHARS = 116,
  METER_PALETTE = 19,
  METER_CELLS = 117,
  METER_ANIMS = 115,
  METER_PRIORITY = 17,
  METER_ANIM = 1,
  TRACE_PALETTE = 9,
  TRACE_COLOUR = 6,
  CRY_PLAYER = 1,
  MUSIC_PLAYER = 1,
  MUSIC_FADE_FRAMES = 3,
  MUSIC_FULL = 127,
  FADE_STEPS = 3,
  PLANES_FIRST = 42,
  PLANES_SECOND = 47,
};

constexpr s32 FX32_ONE = 4096, DARK = -16, BLEND_FULL = 16, CREATURE_X = 48, CREATURE_Y = 64;
constexpr s32 METER_X = 112, METER_DX = 16, METER_Y = 96, METER_DY = 8, PEAK_HOLD = 16, COLUMNS_A_FRAME = 4;

CryMainGraphics *Parts(void *graphics) { return (CryMainGraphics *)graphics; }

// A slot is null when SpriteList_Add failed or after FreeMeters, so callers pass functions that
// may assume a real sprite.
template <typename F>
void EachMeterSprite(CryMainGraphicsState *v, F f) {
  for (CryMeterColumn &c : v->meters) {
    for (CryMeterDot &d : c.dots)
      if (d.sprite) f(d.sprite);
    if (c.peak.sprite) f(c.peak.sprite);
  }
}

// ---------------------------------------------------------------- trace

// One column of the line from the previous column's height to `a`. The
// highest sample reaches a row below the band, which the strip's clearing
// never touches, so the line's ends are held inside the band.
s32 BandRow(s32 amplitude) {
  const s32 y = CRY_TRACE_BASELINE + amplitude, bottom = CRY_TRACE_TOP + CRY_TRACE_ROWS - 1;
  return y < (s32)CRY_TRACE_TOP ? (s32)CRY_TRACE_TOP : y > bottom ? bottom : y;
}

// Fills one vertical run from the previous height to the new one, so neighbouring columns join
// into an unbroken line. Going from 0 to 20 fills 21 rows starting at the baseline. The amplitude
// is stored unclamped; BandRow limits just the rows that are drawn.
void DrawColumn(Window *window, CryMainGraphicsState *v, s32 x, s32 a) {
  const s32 p = v->previousAmplitude;
  const s32 top = BandRow(a < p ? a : p), bottom = BandRow(a > p ? a : p);
  Window_FillRectWithColor(window, TRACE_COLOUR, (u16)x, (u16)top, 1, (u16)(bottom - top + 1));
  v->previousAmplitude = a;
}

// A missing state or a wave without samples gives a null pointer and a count of 0, and the trace
// goes on scrolling as a flat baseline.
void StepTrace(VoskzuvGraphicData *g, CryMainGraphicsState *v, const CryMainState *s) {
  const u8 *samples = s ? Sound_WaveData_GetSamples(s->wave) : nullptr;
  const u32 count = samples ? Sound_WaveData_GetSampleCount(s->wave) : 0;
  CryMain_DrawTraceColumns(&g->window, v, samples, count, s ? s->playedSamples : 0);
  Bg_ScheduleScroll(g->bgConfig, LAYER_TRACE, BG_OP_SET_X, v->scroll);
  Window_ScheduleCopyToVRAM(&g->window);
}

// Lays the baseline across all 256 columns before the page appears, because StepTrace later
// replaces four columns a frame and would otherwise leave the rest blank.
void FlatTrace(VoskzuvGraphicData *g, CryMainGraphicsState *v) {
  Window_SetPalette(&g->window, TRACE_PALETTE);
  Window_FillRectWithColor(&g->window, 0, 0, CRY_TRACE_TOP, 256, CRY_TRACE_ROWS);
  for (s32 x = 0; x < 256; x++) DrawColumn(&g->window, v, x, 0);
  Window_ScheduleCopyToVRAM(&g->window);
}

// ---------------------------------------------------------------- meters

void SetY(Sprite *sprite, s32 x, s32 y) {
  const VEC_Vec at = {x * FX32_ONE, y * FX32_ONE, 0};
  Sprite_SetPosition(sprite, &at);
}

// Creates the dots and the peak of each column from one shared set of resources. Column 2 stands
// at x 112 + 32 = 144, and its dot 3 at y 96 - 24 = 72, as dots stack upwards.
void MakeMeters(VoskzuvGraphicData *g, CryMainGraphicsState *v, u32 heapId) {
  const u32 members[4] = {METER_CHARS, METER_PALETTE, METER_CELLS, METER_ANIMS};
  const u32 ids[4] = {11000 + METER_CHARS, 11000 + METER_PALETTE, 11000 + METER_CELLS, 11000 + METER_ANIMS};
  VoskzuvGraphics_LoadSpriteResources(v->resources, g->resources, g->archive, members, ids, 1, G2D_VRAM_TYPE_2DMAIN,
                                      heapId);
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, (s32)ids[0], (s32)ids[1], (s32)ids[2], (s32)ids[3], -1, -1, FALSE, 0,
                             g->resources[0], g->resources[1], g->resources[2], g->resources[3], nullptr, nullptr);
  const auto make = [&](s32 x, s32 y) {
    const SpriteSetup setup = {g->spriteList, &header, {x * FX32_ONE, y * FX32_ONE, 0}, METER_PRIORITY,
                               G2D_VRAM_TYPE_2DMAIN, (s32)heapId};
    Sprite *s = SpriteList_Add(&setup);
    // The sprites start hidden because CryMain_UpdateMeters reads the draw flag as the record of
    // which dots are still lit.
    if (s) Sprite_SetAnim(s, METER_ANIM), Sprite_SetDrawFlag(s, FALSE);
    return s;
  };
  for (u32 c = 0; c < CRY_METER_COLUMNS; c++) {
    const s32 x = METER_X + METER_DX * (s32)c;
    for (u32 d = 0; d < CRY_METER_DOTS; d++) v->meters[c].dots[d].sprite = make(x, METER_Y - METER_DY * (s32)d);
    v->meters[c].peak.sprite = make(x, METER_Y);
  }
}

// The sprites go before the resources they draw from. Clearing each pointer keeps later passes
// over the meters off deleted sprites.
void FreeMeters(VoskzuvGraphicData *g, CryMainGraphicsState *v) {
  for (CryMeterColumn &c : v->meters) {
    for (CryMeterDot &d : c.dots)
      if (d.sprite) Sprite_Delete(d.sprite), d.sprite = nullptr;
    if (c.peak.sprite) Sprite_Delete(c.peak.sprite), c.peak.sprite = nullptr;
  }
  VoskzuvGraphics_FreeSpriteResources(v->resources, g->resources);
}

// ---------------------------------------------------------------- transitions

void StartTransition(VoskzuvGraphicData *g, const CryMainData *d, CryMainGraphics *p, CryMainGraphicsState *v,
                     BOOL leaving) {
  v->leaving = leaving;
  // Translucent mode lets the meter sprites take part in the blend; StepTransition sets them back
  // to normal once the page has come in.
  EachMeterSprite(v, [](Sprite *s) { Sprite_SetExplicitOAMMode(s, GX_OAM_MODE_XLU); });
  // With exitMove at 1 the exit step count also sets the length of the entry blend, not just of
  // the way out.
  const s32 steps = p->exitMove == 1 ? p->exitSteps : (s32)FADE_STEPS;
  if (leaving && p->exitMove == 1)
    VoskzuvGraphics_InitTransformation(&v->move, CREATURE_X, p->exitX, CREATURE_Y, p->exitY, steps);
  if (!EntryMain_IsPageSwitch(d->entryScreen)) return;
  // Entering runs the brightness from -16 to 0 and the blend from 0 to 16; leaving runs both
  // backwards.
  VoskzuvGraphics_InitBlendTransition(&g->mainBlend, steps, leaving ? 0 : DARK, leaving ? DARK : 0,
                                      leaving ? BLEND_FULL : 0, leaving ? 0 : BLEND_FULL, PLANES_FIRST, PLANES_SECOND,
                                      0);
}

// Advances the creature's move and the screen blend by one step, and returns TRUE once both have
// finished. Either one may end first, so the caller keeps calling until then.
BOOL StepTransition(VoskzuvGraphicData *g, const CryMainData *d, CryMainGraphics *p, CryMainGraphicsState *v) {
  BOOL moved = TRUE;
  if (v->leaving && p->exitMove == 1) {
    moved = VoskzuvGraphics_TakeTransformStep(&v->move);
    VoskelGraphics_SetCharCenterXY(g, v->move.currentA, v->move.currentB);
  }
  // Without a page switch StartTransition set up no blend here, so this asks whether the blend is
  // complete instead of stepping it.
  const BOOL blended = EntryMain_IsPageSwitch(d->entryScreen) ? VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)
                                                               : VoskzuvGraphics_BlendTransitionComplete(&g->mainBlend);
  // In the fade the creature darkens with the screen.
  if (p->exitMove == 0)
    if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, 0)) {
      // The blend's brightness is negative when dark while the sprite's fade level is positive, so
      // -16 becomes 16. Equal start and end levels put the fade there at once.
      const s8 level = (s8)-VoskzuvGraphics_BlendScreen(&g->mainBlend);
      VoskelSprite_StartFade(s, level, level, 0, 0);
    }
  if (!moved || !blended) return FALSE;
  // On the way out the sprites stay translucent until GraphicsExit deletes them.
  if (!v->leaving) EachMeterSprite(v, [](Sprite *s) { Sprite_SetExplicitOAMMode(s, GX_OAM_MODE_NORMAL); });
  return TRUE;
}

// ---------------------------------------------------------------- steps

const CryMainState *StateOf(const VoskzuvDataMan *man) { return man ? (const CryMainState *)man->work : nullptr; }

// Reports completion even when the allocation fails. The work pointer is then not set here, and
// DataMain, DataExit and StateOf each allow for a null one.
int DataInit(VoskzuvDataMan *man, void *data) {
  const CryMainData *d = (const CryMainData *)data;
  CryMainState *s = (CryMainState *)Heap_Alloc((u32)man->heapId, sizeof(CryMainState));
  if (!s) {
    ErrorHandling_AssertFail();
    return 1;
  }
  std::memset(s, 0, sizeof *s);
  s->wave = Sound_LoadVoskzuvDataForSpecies((u32)VoskzuvSort_CurrentSpecies(d->sortData));
  // The wave has to be loaded first, since the count of played samples is worked out from it and
  // the current pitch.
  s->playedSamples = Sound_GetNumberOfPlayedCrySamples(CRY_PLAYER, s->wave, CrySub_GetPitch(d->crySubScreen));
  man->work = s;
  return 1;
}

int DataMain(VoskzuvDataMan *man, void *data) {
  if (man->exit) return 1;
  CryMainState *s = (CryMainState *)man->work;
  if (!s || man->unchanged) return 0;
  const CryMainData *d = (const CryMainData *)data;
  const s32 pitch = CrySub_GetPitch(d->crySubScreen);
  s->playedSamples = Sound_GetNumberOfPlayedCrySamples(CRY_PLAYER, s->wave, pitch);
  // Levels are rebuilt from zero each frame, so a silent player leaves them at 0 and the meters
  // fall on their own counters.
  std::memset(s->levels, 0, sizeof s->levels);
  if (Sound_IsVoskelCryPlaying()) Sound_WaveData_AccumulateAmplitudes(s->wave, s->levels, CRY_METER_COLUMNS, pitch);
  return 0;
}

int DataExit(VoskzuvDataMan *man, void *) {
  if (man->work) Heap_Free(man->work), man->work = nullptr;
  return 1;
}

// Runs as a state machine, one state a call, and returns 1 when the page is fully shown. A failed
// allocation leaves the state at 0, so the next call tries again.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  CryMainGraphics *p = Parts(graphics);
  VoskzuvGraphicData *g = p->graphicData;
  const CryMainData *d = (const CryMainData *)data;
  // In state 0 the work block does not exist yet, so this pointer is good for use from state 1 on.
  CryMainGraphicsState *v = (CryMainGraphicsState *)man->work;
  const u32 heapId = (u32)man->heapId;
  switch (man->state) {
  case 0:
    if (VoskzuvGraphicsMan_AllocWork(man, sizeof(CryMainGraphicsState))) man->state++;
    else ErrorHandling_AssertFail();
    return 0;
  case 1: {
    VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
    VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
    Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
    MakeMeters(g, v, heapId);
    VoskzuvMain_DisplayVoskelSprite(g, d->sortData, (u32)VoskzuvSort_CurrentSpecies(d->sortData), 2, CREATURE_X,
                                    CREATURE_Y);
    VoskzuvGraphics_SetVoskelCharHide(g, 1);
    FlatTrace(g, v);
    // Starting from the count already played keeps the first columns from sweeping through the
    // samples between 0 and that point.
    v->lastSamples = StateOf(dataMan) ? StateOf(dataMan)->playedSamples : 0;
    StartTransition(g, d, p, v, FALSE);
    Sound_FadeOutBGM(0, MUSIC_FADE_FRAMES);
    man->state++;
    return 0;
  }
  case 2:
    // The music is paused after its fade has ended, as pausing sooner would cut it off.
    // StepTransition may be called again after finishing while the fade is still running.
    if (StepTransition(g, d, p, v) && !Sound_IsFadeActive()) {
      Sound_SetBGMPlayerPaused(MUSIC_PLAYER, TRUE);
      man->state++;
    }
    return 0;
  default:
    return 1;
  }
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *, const VoskzuvDataMan *dataMan) {
  CryMainGraphicsState *v = (CryMainGraphicsState *)man->work;
  if (!v) return 0;
  StepTrace(Parts(graphics)->graphicData, v, StateOf(dataMan));
  static const u8 kSilent[CRY_METER_COLUMNS] = {};
  CryMain_UpdateMeters(v, StateOf(dataMan) ? StateOf(dataMan)->levels : kSilent);
  return 0;
}

// Leaves in the reverse order of entry: start the transition and the music, wait for the
// transition, take down the graphics, then free the work. Without work there is nothing to undo
// and it ends at once.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  CryMainGraphics *p = Parts(graphics);
  VoskzuvGraphicData *g = p->graphicData;
  const CryMainData *d = (const CryMainData *)data;
  CryMainGraphicsState *v = (CryMainGraphicsState *)man->work;
  if (!v) return 1;
  switch (man->state) {
  case 0:
    StartTransition(g, d, p, v, TRUE);
    // The music comes back whether or not a cry was played.
    Sound_SetBGMPlayerPaused(MUSIC_PLAYER, FALSE);
    // The player is unpaused just before this, so the fade has running music to raise.
    Sound_FadeInBGM(MUSIC_FULL, MUSIC_FADE_FRAMES, 0);
    man->state++;
    return 0;
  case 1:
    if (StepTransition(g, d, p, v)) man->state++;
    return 0;
  case 2:
    // The meters are deleted after the transition because they are still on screen while it runs.
    FreeMeters(g, v);
    // The text layer is handed back as a plain page: scroll at 0, all 256 by 192 pixels cleared,
    // tilemap emptied and palette 0.
    Bg_SetOffset(g->bgConfig, LAYER_TRACE, BG_OP_SET_X, 0);
    Window_FillRectWithColor(&g->window, 0, 0, 0, 256, 192);
    Bg_ClearTilemap(g->bgConfig, LAYER_TRACE);
    Window_SetPalette(&g->window, 0);
    man->state++;
    return 0;
  default:
    // The work block goes last, in a call of its own, since the earlier states still read it.
    VoskzuvGraphicsMan_FreeWork(man);
    return 1;
  }
}

}  // namespace

// Maps a signed 8-bit sample, passed as a raw byte, to -32 to 32 pixels. Byte 127 gives 131072 >>
// 12 = 32, byte 128 becomes -127 and gives -32, and both 0 and 255 give 0.
s32 CryMain_SampleAmplitude(u8 sample) {
  const s32 v = sample < 128 ? sample : sample - 255;
  return (131072 * v / 127) >> 12;
}

void CryMain_DrawTraceColumns(Window *window, CryMainGraphicsState *state, const u8 *samples, u32 sampleCount,
                              u32 playedSamples) {
  state->scroll = (state->scroll + COLUMNS_A_FRAME) % 256;
  // New columns go eight pixels behind the scroll position, which keeps them at the same place
  // near the right edge while the layer moves. A scroll of 4 gives -4, wrapped to 252. With the
  // scroll a multiple of 4, the four columns end at 255 at the latest and need no wrap of their
  // own.
  s32 x = state->scroll - 8;
  if (x < 0) x += 256;
  Window_FillRectWithColor(window, 0, (u16)x, CRY_TRACE_TOP, COLUMNS_A_FRAME, CRY_TRACE_ROWS);
  for (s32 i = 0; i < COLUMNS_A_FRAME; i++) {
    s32 a = 0;
    if (state->lastSamples != playedSamples) {
      const s64 delta = (s64)(playedSamples & 0xFFFFFF) - (s64)state->lastSamples;
      // Spreads the samples played since the last frame over the four columns: from 1000 to 1400
      // they read 1000, 1100, 1200 and 1300. Signed 64-bit arithmetic also covers a count that
      // went back because the cry restarted.
      const u32 at = (u32)((s64)state->lastSamples + delta * i / COLUMNS_A_FRAME);
      // A position past the wave's samples draws the baseline.
      if (samples && at < sampleCount) a = CryMain_SampleAmplitude(samples[at]);
    }
    DrawColumn(window, state, x + i, a);
  }
  state->lastSamples = playedSamples;
}

// Each call is one frame of decay, so it has to run even when nothing plays. Levels above the
// number of dots are cut to that number.
void CryMain_UpdateMeters(CryMainGraphicsState *state, const u8 *levels) {
  for (u32 c = 0; c < CRY_METER_COLUMNS; c++) {
    CryMeterColumn &m = state->meters[c];
    const s32 x = METER_X + METER_DX * (s32)c;
    const u32 lit = levels[c] > (u32)CRY_METER_DOTS ? (u32)CRY_METER_DOTS : levels[c];
    for (u32 i = 0; i < lit; i++) {
      if (m.dots[i].sprite) Sprite_SetDrawFlag(m.dots[i].sprite, TRUE);
      // Higher dots get longer counters. Dot 0 is shown for one call, dot 1 for three and dot 2
      // for five, so a column left alone empties from the bottom.
      m.dots[i].counter = 2 * (s32)i + 2;
    }
    s32 top = 0;
    for (u32 i = 0; i < CRY_METER_DOTS; i++) {
      CryMeterDot &dot = m.dots[i];
      if (!dot.sprite || !Sprite_GetDrawFlag(dot.sprite)) continue;
      if (dot.counter < 2) {
        Sprite_SetDrawFlag(dot.sprite, FALSE);
      } else {
        dot.counter--;
        // Ends as the height of the highest dot still shown, which the peak marker compares itself
        // with.
        top = (s32)i + 1;
      }
    }
    CryMeterPeak &peak = m.peak;
    if (top >= peak.level) {
      // A height of 3 puts the peak at y 72, one cell above the topmost lit dot, which is dot 2 at
      // y 80.
      if (peak.sprite) SetY(peak.sprite, x, METER_Y - METER_DY * top);
      peak.hold = PEAK_HOLD;
      if (top > peak.level && peak.sprite) Sprite_SetDrawFlag(peak.sprite, TRUE);
      peak.level = top;
    }
    if (peak.level == 0) {
      if (peak.sprite) Sprite_SetDrawFlag(peak.sprite, FALSE);
    } else if (peak.hold < 0) {
      peak.level--;
      if (peak.sprite) SetY(peak.sprite, x, METER_Y - METER_DY * peak.level);
    } else {
      peak.hold--;
    }
  }
}

// The page keeps pointers to the entry screen and the touch screen; the pitch is read through the
// latter each frame so the trace follows the ring.
void CryMain_Init(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(CryMainData), sizeof(CryMainGraphics), 0, kData, kGraphics)) {
    ErrorHandling_AssertFail();
    return;
  }
  CryMainData *d = (CryMainData *)screen->data;
  d->sortData = VoskzuvMain_GetSortData(app);
  d->entryScreen = VoskzuvMain_GetUpperScreen(app, 5);
  d->crySubScreen = VoskzuvMain_GetTouchScreen(app, 5);
  Parts(screen->graphics)->graphicData = VoskzuvMain_GetGraphicData(app);
}

void CryMain_Free(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

// GraphicsExit reads the target when its transition starts, so a position set after that has no
// effect on the running move. The checks cover a screen whose allocation failed.
void CryMain_SetExitPosition(VoskzuvScreen *screen, s32 x, s32 y) {
  if (!screen || !screen->graphics) return;
  Parts(screen->graphics)->exitX = x;
  Parts(screen->graphics)->exitY = y;
}

// 1 moves the creature to the exit position, and 0 darkens it along with the screen.
void CryMain_SetExitMove(VoskzuvScreen *screen, s32 flag) {
  if (screen && screen->graphics) Parts(screen->graphics)->exitMove = flag;
}

void CryMain_SetExitSteps(VoskzuvScreen *screen, s32 steps) {
  if (screen && screen->graphics) Parts(screen->graphics)->exitSteps = steps;
}

}  // namespace QZ_NS
