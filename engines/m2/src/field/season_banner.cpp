// The season banner: for each season from the first to the last it loads
// the season's picture into layer 3, fades it in, holds it and fades it
// out, over the open field or on a screen of its own before the field
// exists. The scoreboard texts of the same unit cycle four palettes.
#include "m2/season_banner.h"

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_tex.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/bg_sys.h"
#include "m2/field_g3d.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/g3d_text_draw.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/season.h"
#include "m2/services.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Runs a banner sequence as a game event and, separately, animates a scoreboard's palette.
// Creation does the setup work at once; after that EventSeasonBanner_Callback draws the fade for
// the current frame, advances the frame count and, when the state changes, lets
// EventSeasonBanner_ProcessState do the entry work of the new state. The banner type picks the
// timings, the renderer and the row of sSeasonBannerFx, so the same states serve both kinds. The
// scoreboard part shares no state with the banner: its update chooses a palette and a vertical
// blank task copies it to video memory.
QZ_MACHDATA SeasonBannerFx sSeasonBannerFx[2];
QZ_ASSET(QZ_GAME_CODE, "season_banner_sSeasonBannerFx", sSeasonBannerFx, "u32*2")
QZ_MACHDATA u8 sScoreboardPalettes[SCOREBOARD_PALETTES][SCOREBOARD_PALETTE_BYTES];
QZ_ASSET(QZ_GAME_CODE, "season_banner_sScoreboardPalettes", sScoreboardPalettes, "u16*4")
// The standalone banner's own screen.
QZ_MACHDATA static QJL_BGSysVRAMBanks sBannerVramBanks;
QZ_ASSET(QZ_GAME_CODE, "season_banner_sBannerVramBanks", sBannerVramBanks, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sBannerLcdConfig;
QZ_ASSET(QZ_GAME_CODE, "season_banner_sBannerLcdConfig", sBannerLcdConfig, "s32")
QZ_MACHDATA static QJL_BGSysHeader sBannerLayerHeader;
QZ_ASSET(QZ_GAME_CODE, "season_banner_sBannerLayerHeader", sBannerLayerHeader, "s32*2,u32*2,u8*4,u32,u8*4,s32")

namespace {

enum : u32 {
  // Durations are counted in event updates. In the field the last banner stays and fades for
  // longer than those before it; the standalone kind makes no such difference.
  FIELD_FADE_IN = 10,
  FIELD_STAY_LAST = 60,
  FIELD_STAY = 30,
  FIELD_FADE_OUT_LAST = 20,
  FIELD_FADE_OUT = 10,
  STANDALONE_FADE_IN = 30,
  STANDALONE_STAY = 120,
  STANDALONE_FADE_OUT = 60,
  FINAL_BLEND_TARGETS = PLANE_BG0 | PLANE_OBJ,
  BLEND_FULL = 16,
  SCOREBOARD_COLOUR = 3136,
  SCOREBOARD_CYCLE = 32,
  SCOREBOARD_STEP = 8,
  SCOREBOARD_TASK_PRIORITY = 0,
};
enum : s32 { BANNER_DARK = -16 };

bool IsLast(const SeasonBannerWork *w) { return w->shownSeason == w->lastSeason; }

// Shared by the three creators below. Seasons are cut to 0 to 3, and the work is cleared first, so
// frame and cancelled start at zero.
GameEvent *Create(GameSystem *system, Field *field, u32 type, HeapID heap, u8 first, u8 last,
                  SeasonBannerCallback callback, void *argument) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventSeasonBanner_Callback, sizeof(SeasonBannerWork));
  SeasonBannerWork *w = (SeasonBannerWork *)GameEvent_GetData(event);
  *w = {};
  w->system = system;
  w->field = field;
  w->heapId = heap;
  w->type = type;
  w->lastSeason = (u8)(last & 3);
  // Starts one season early, because BANNER_NEXT_SEASON steps forward before it loads. With first
  // and last equal, exactly one banner is shown.
  w->shownSeason = (u8)Season_GetPrevious(first & 3);
  w->callback = callback;
  w->argument = argument;
  // ProcessState otherwise runs only when the state changes, so the entry work of the first state
  // has to be called by hand.
  EventSeasonBanner_ProcessState(w, BANNER_SETUP);
  return event;
}

} // namespace

GameEvent *EventSeasonBanner_CreateFieldTransition(GameSystem *system, Field *field, u8 firstSeason, u8 lastSeason) {
  FieldLensFlare_Cancel(Field_GetLensFlare(field));
  return Create(system, field, SEASON_BANNER_FIELD, Field_GetHeapID(field), firstSeason, lastSeason, nullptr, nullptr);
}

// Unlike the plain creator above, this leaves the lens flare alone. The callback is called with
// the argument when the last banner begins to fade out, not when the event ends.
GameEvent *EventSeasonBanner_CreateFieldTransitionEx(GameSystem *system, Field *field, u8 firstSeason, u8 lastSeason,
                                                     SeasonBannerCallback callback, void *argument) {
  return Create(system, field, SEASON_BANNER_FIELD, Field_GetHeapID(field), firstSeason, lastSeason, callback,
                argument);
}

// There is no field to borrow a heap from, so a fixed one is used. No callback is taken, since
// only the field kind would call it.
GameEvent *EventSeasonBanner_CreateStandalone(GameSystem *system, u32 firstSeason, u32 lastSeason) {
  return Create(system, nullptr, SEASON_BANNER_STANDALONE, SEASON_BANNER_STANDALONE_HEAP, (u8)firstSeason,
                (u8)lastSeason, nullptr, nullptr);
}

BOOL EventSeasonBanner_Callback(GameEvent *, int *seq, void *work) {
  SeasonBannerWork *w = (SeasonBannerWork *)work;
  switch ((u32)*seq) {
  case BANNER_SETUP: EventSeasonBanner_SetFieldBannerFlag(w, 1); break;
  // The effect is drawn before Update counts the frame, so the first call of a fade sees frame 0
  // and starts at its very beginning.
  case BANNER_FADE_IN:
  case BANNER_FADE_OUT: EventSeasonBanner_UpdateRenderFX(w, (u32)*seq); break;
  case BANNER_END: EventSeasonBanner_End(w); return TRUE;
  default: break;
  }
  // The skip is remembered from any state but acts only in BANNER_STAY, and it isn't cleared
  // between seasons. One press during the first fade-in therefore shortens the stay of every
  // banner that follows, while the fades keep their full length.
  if (EventSeasonBanner_CheckUserSkipped(w)) EventSeasonBanner_SetCancelled(w);
  EventSeasonBanner_Update(w, seq);
  return FALSE;
}

// Counts the frame first and then asks for the next state. ProcessState resets the count, so it
// must run once per change and not on each update.
void EventSeasonBanner_Update(SeasonBannerWork *w, int *state) {
  w->frame++;
  const u32 next = EventSeasonBanner_GetUpdatedState(w, (u32)*state);
  if (next == (u32)*state) return;
  *state = (int)next;
  EventSeasonBanner_ProcessState(w, next);
}

u32 EventSeasonBanner_GetUpdatedState(SeasonBannerWork *w, u32 state) {
  switch (state) {
  case BANNER_SETUP: return BANNER_NEXT_SEASON;
  case BANNER_NEXT_SEASON: return BANNER_FADE_IN;
  case BANNER_FADE_IN: return EventSeasonBanner_CheckTimerEnd(w) ? BANNER_STAY : state;
  case BANNER_STAY: return EventSeasonBanner_CheckTimerEnd(w) || w->cancelled ? BANNER_FADE_OUT : state;
  case BANNER_FADE_OUT:
    // The comparison with the last season decides between leaving and going round again, so
    // shownSeason must not move until the next BANNER_NEXT_SEASON.
    if (!EventSeasonBanner_CheckTimerEnd(w)) return state;
    return IsLast(w) ? BANNER_END : BANNER_NEXT_SEASON;
  default: return state;
  }
}

void EventSeasonBanner_ProcessState(SeasonBannerWork *w, u32 state) {
  w->frame = 0;
  switch (state) {
  case BANNER_SETUP:
    EventSeasonBanner_InitRenderer(w);
    // The banner layer gets the front priority, 0, with layer 0 behind it and layers 1 and 2 at
    // the back.
    QJL_BGSysSetBGPriority(0, 1);
    QJL_BGSysSetBGPriority(SEASON_BANNER_LAYER, 0);
    QJL_BGSysSetBGPriority(1, 3);
    QJL_BGSysSetBGPriority(2, 3);
    QJL_BGSysClearBG(SEASON_BANNER_LAYER);
    break;
  case BANNER_NEXT_SEASON:
    w->shownSeason = (u8)Season_GetNext(w->shownSeason);
    EventSeasonBanner_LoadGraphics(w);
    break;
  case BANNER_FADE_IN:
    QJL_BGSysSetBGEnabled(SEASON_BANNER_LAYER, TRUE);
    QJL_BGSysSetBGEnabled(0, FALSE);
    GX_SetMasterBrightness(0);
    // The layer has just been switched on, so it is darkened at once; otherwise the picture would
    // show at full brightness before the first fade step.
    G2_SetBlendBrightness(PLANE_BG3, BANNER_DARK);
    w->duration = EventSeasonBanner_GetFadeInTime(w);
    break;
  case BANNER_STAY: w->duration = EventSeasonBanner_GetStayTime(w); break;
  case BANNER_FADE_OUT:
    w->duration = EventSeasonBanner_GetFadeOutTime(w);
    // The last field banner fades out over the field itself, so the 3D surface is prepared first.
    // The banner layer is switched on after that call because its picture is still needed for the
    // blend.
    if (w->type == SEASON_BANNER_FIELD && IsLast(w)) {
      FieldG2D_Prepare3DSurface(w->field);
      QJL_BGSysSetBGEnabled(SEASON_BANNER_LAYER, TRUE);
      EventSeasonBanner_InvokeCallback(w);
    }
    break;
  default: break;
  }
}

// The strict comparison gives a fade its end point: with a duration of 10 the effect is drawn for
// frames 0 to 10, that is from 0.0 to 1.0, and the state changes on the eleventh update.
BOOL EventSeasonBanner_CheckTimerEnd(SeasonBannerWork *w) { return w->frame > w->duration; }

BOOL EventSeasonBanner_CheckUserSkipped(SeasonBannerWork *w) {
  return (GCTX_HIDGetPressedKeys() & KEY_A) && EventSeasonBanner_GetType(w) == SEASON_BANNER_FIELD;
}

u32 EventSeasonBanner_GetType(SeasonBannerWork *w) { return w->type; }
void EventSeasonBanner_SetCancelled(SeasonBannerWork *w) { w->cancelled = 1; }

u32 EventSeasonBanner_GetFadeInTime(SeasonBannerWork *w) {
  return w->type == SEASON_BANNER_FIELD ? FIELD_FADE_IN : STANDALONE_FADE_IN;
}
u32 EventSeasonBanner_GetStayTime(SeasonBannerWork *w) {
  if (w->type != SEASON_BANNER_FIELD) return STANDALONE_STAY;
  return IsLast(w) ? FIELD_STAY_LAST : FIELD_STAY;
}
u32 EventSeasonBanner_GetFadeOutTime(SeasonBannerWork *w) {
  if (w->type != SEASON_BANNER_FIELD) return STANDALONE_FADE_OUT;
  return IsLast(w) ? FIELD_FADE_OUT_LAST : FIELD_FADE_OUT;
}

void EventSeasonBanner_InitRenderer(SeasonBannerWork *w) {
  if (w->type == SEASON_BANNER_FIELD) EventSeasonBanner_InitRendererFieldOpen(w);
  else EventSeasonBanner_InitRendererStandalone(w);
}

void EventSeasonBanner_InitRendererFieldOpen(SeasonBannerWork *) {
  // The set of enabled layers is saved and put back around the display setup, so whatever the
  // field had switched on stays as it was.
  const u32 layers = QJL_BGSysGetEnabledBGsA();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(layers);
}

void EventSeasonBanner_InitRendererStandalone(SeasonBannerWork *w) {
  QJL_BGSysSetVRAMBanks(&sBannerVramBanks);
  QJL_BGSysCreate(w->heapId);
  QJL_BGSysSetLCDConfig(&sBannerLcdConfig);
  QJL_BGSysCreateBG(SEASON_BANNER_LAYER, &sBannerLayerHeader, BG_MODE_TEXT);
}

void EventSeasonBanner_FreeRenderer(SeasonBannerWork *w) {
  if (w->type == SEASON_BANNER_FIELD) EventSeasonBanner_FreeRendererFieldOpen(w);
  else EventSeasonBanner_FreeRendererStandalone(w);
}

void EventSeasonBanner_FreeRendererFieldOpen(SeasonBannerWork *) {}

// Undoes the standalone setup in reverse: the layer is released before the layer system that holds
// it.
void EventSeasonBanner_FreeRendererStandalone(SeasonBannerWork *) {
  QJL_BGSysReleaseBG(SEASON_BANNER_LAYER);
  QJL_BGSysFree();
}

void EventSeasonBanner_LoadGraphics(SeasonBannerWork *w) {
  // Each season owns three consecutive archive members: palette, characters and screen. Season 2
  // therefore uses 6, 7 and 8.
  const u32 first = 3u * w->shownSeason;
  QJL_G2DIOLoadVCLR(SEASON_BANNER_ARC, first, G2DIO_PLTT_MAIN_BG, 0, 0, 32, w->heapId);
  QJL_BGSysLoadVCGRStatic(SEASON_BANNER_ARC, first + 1, SEASON_BANNER_LAYER, 0, 0, FALSE, w->heapId);
  loadBGScrToVramByVarcNoReserve(SEASON_BANNER_ARC, first + 2, SEASON_BANNER_LAYER, 0, 0, 0, FALSE, w->heapId);
}

void EventSeasonBanner_UpdateRenderFX(SeasonBannerWork *w, u32 state) {
  // A duration of zero counts as a finished fade instead of dividing by zero.
  const float f = w->duration ? (float)w->frame / (float)w->duration : 1.0f;
  if (w->type == SEASON_BANNER_FIELD) EventSeasonBanner_UpdateRenderFXFieldOpen(w, state, f);
  else EventSeasonBanner_UpdateRenderFXStandalone(w, state, f);
}

// Fading in runs from offset to scale plus offset; fading out runs from 0 down to minus scale.
static void FadeFx(const SeasonBannerFx &fx, u32 state, float f) {
  if (state == BANNER_FADE_IN) G2_SetBlendBrightness(PLANE_BG3, (s32)(f * fx.scale + fx.offset));
  else G2_SetBlendBrightness(PLANE_BG3, (s32)(-f * fx.scale));
}

void EventSeasonBanner_UpdateRenderFXFieldOpen(SeasonBannerWork *w, u32 state, float f) {
  const SeasonBannerFx &fx = sSeasonBannerFx[SEASON_BANNER_FIELD];
  if (state == BANNER_FADE_OUT && IsLast(w)) {
    // The last banner is blended away over the field instead of darkened.
    u32 x = (u32)(s32)(f * fx.scale);
    // The two weights must add up to 16: at x = 4 the banner has 12 and the field 4. The limit
    // keeps the subtraction below from wrapping when the scale carries x past 16.
    if (x > BLEND_FULL) x = BLEND_FULL;
    G2_SetBlendAlpha(PLANE_BG3, FINAL_BLEND_TARGETS, BLEND_FULL - x, x);
    // The other screen follows the fade-in curve meanwhile, so it comes up as the banner
    // disappears.
    GXS_SetMasterBrightness((s32)(f * fx.scale + fx.offset));
    return;
  }
  FadeFx(fx, state, f);
}

void EventSeasonBanner_UpdateRenderFXStandalone(SeasonBannerWork *, u32 state, float f) {
  FadeFx(sSeasonBannerFx[SEASON_BANNER_STANDALONE], state, f);
}

void EventSeasonBanner_SetFieldBannerFlag(SeasonBannerWork *w, u32 on) {
  if (w->type == SEASON_BANNER_FIELD && w->field) Field_SetSeasonBannerOverdrawFlag(w->field, on);
}

void EventSeasonBanner_End(SeasonBannerWork *w) {
  QJL_BGSysSetBGEnabled(SEASON_BANNER_LAYER, FALSE);
  EventSeasonBanner_SetFieldBannerFlag(w, 0);
  EventSeasonBanner_FreeRenderer(w);
}

void EventSeasonBanner_InvokeCallback(SeasonBannerWork *w) {
  if (w->callback) w->callback(w->argument);
}

// Always answers a scoreboard, even when its texture can't be made. In that case plttSlot stays at
// -1, which keeps ElScoreboard_Update from uploading palettes.
ElScoreboard *ElScoreboard_Create(QJL_G3DRes *textureResource, const char *textureName, const char *paletteName,
                                  const QJL_StrBuf *text, s32 x, s32 y, HeapID heapId) {
  ElScoreboard *b = (ElScoreboard *)QJL_HeapAlloc(heapId, sizeof(ElScoreboard), TRUE);
  b->widthIdx = b->heightIdx = (u16)(G3DTextDraw_GetTexDimCount() - 1);
  b->plttSlot = -1;
  b->reserved = 0;
  G3DTextDrawPlacement result{};
  if (G3DTextDraw_CreateResource(textureResource, textureName, nullptr, paletteName, text, x, y, SCOREBOARD_COLOUR,
                                 heapId, &result)) {
    b->widthIdx = result.widthIdx;
    b->heightIdx = result.heightIdx;
    // Bases are held in units of 8 bytes. The palette offset is stored as a slot of 8 bytes, so an
    // offset of 24 becomes slot 3, and the transfer task multiplies it back.
    b->texAddr = result.texBase * 8 + result.texOffset;
    b->plttAddr = result.plttBase * 8;
    b->plttSlot = (s32)(result.plttOffset / 8);
  }
  return b;
}

void ElScoreboard_Free(ElScoreboard *b) {
  if (!b) return;
  // A queued transfer holds a pointer to the scoreboard, so it has to go before the memory does.
  if (b->task) QJL_TCBRemove(b->task);
  QJL_HeapFree(b);
}

void ElScoreboard_Update(ElScoreboard *b) {
  b->frame++;
  if (b->plttSlot >= 0) ElScoreboard_UploadPalette(b, b->frame);
}

void ElScoreboard_UploadPalette(ElScoreboard *b, u32 counter) {
  // The palette changes every 8 counts and repeats after 32: 0 to 7 give palette 0, 13 gives 1, 31
  // gives 3 and 32 gives 0 again.
  b->pendingPalette = (counter % SCOREBOARD_CYCLE) / SCOREBOARD_STEP;
  // At most one transfer is queued. If one is still waiting, it will use the newer palette number
  // just stored.
  if (!b->task) b->task = QJL_VBlankTCBAdd(ElScoreboard_PaletteTransferTask, b, SCOREBOARD_TASK_PRIORITY);
}

void ElScoreboard_PaletteTransferTask(QJL_TCB *task, void *work) {
  ElScoreboard *b = (ElScoreboard *)work;
  GX_BeginLoadTexPltt();
  GX_LoadTexPltt(sScoreboardPalettes[b->pendingPalette % SCOREBOARD_PALETTES], b->plttAddr + (u32)b->plttSlot * 8,
                 SCOREBOARD_PALETTE_BYTES);
  GX_EndLoadTexPltt();
  // Forgets the task before removing it, so the next update can queue another and
  // ElScoreboard_Free won't remove this one again.
  b->task = nullptr;
  QJL_TCBRemove(task);
}

} // namespace QZ_NS
