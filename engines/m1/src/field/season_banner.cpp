// The season banner: for each season to show, its picture is loaded into
// background 3, brought up from black, held and taken away; the last one
// dissolves into the field (or to black, alone). The player may cut a
// field banner's stay short with A.
#include "m1/season_banner.h"

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "m1/field_g3d.h"
#include "m1/fieldmap.h"
#include "m1/g2d_io.h"
#include "m1/key.h"
#include "m1/play_time.h"

namespace QZ_NS {

QZ_MACHDATA char season_banner_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "season_banner_sFileName", season_banner_sFileName, "u8")
QZ_MACHDATA static SeasonBannerRamps BANNER_RAMPS;
QZ_ASSET(QZ_GAME_CODE, "season_banner_BANNER_RAMPS", BANNER_RAMPS, "s32")
QZ_MACHDATA static SeasonBannerStandaloneSetup STANDALONE_SETUP;
QZ_ASSET(QZ_GAME_CODE, "season_banner_STANDALONE_SETUP", STANDALONE_SETUP, nullptr)

namespace {

enum : u32 {
  STANDALONE_HEAP = 4,
  BG3 = 3,
  // Layer masks carry one bit per background, so background 3 is 1 << 3 = 8, while BG3 above is
  // the plain index the QJL_BGSys calls take.
  BG3_MASK = 8,
  BG0_MASK = 1,
  SECOND_TARGETS = 0x11,  // background 0 and the sprites
  FULL = 16,
  BUTTON_A = 1,
  // The archive holds three members per season, in the order palette, characters, screen, which
  // LoadGraphics depends on.
  MEMBERS_PER_SEASON = 3,
  PALETTE_BYTES = 32,
};

// Frames by state (fade in, stay, fade out): alone, a field banner with
// another season to come, and the field's last.
constexpr u32 TIMES[3][3] = {{30, 120, 60}, {10, 30, 10}, {10, 60, 20}};

// Picks the row of TIMES by comparing the shown season with the target, so for a field banner the
// answer is right only once the load state has advanced shownSeason. A standalone banner takes row
// 0 even when another season follows.
const u32 *Times(const SeasonBannerWork *w) {
  if (w->type == SEASON_BANNER_STANDALONE) return TIMES[0];
  return TIMES[w->shownSeason == w->targetSeason ? 2 : 1];
}

bool Last(const SeasonBannerWork *w) { return w->shownSeason == w->targetSeason; }

// A standalone banner builds a background system of its own from the setup record. A field banner
// borrows the field's, which is why FreeRenderer tears down nothing for it.
void SetupRenderer(SeasonBannerWork *w) {
  if (w->type == SEASON_BANNER_STANDALONE) {
    QJL_BGSysSetVRAMBanks(&STANDALONE_SETUP.banks);
    QJL_BGSysCreate(w->heapId);
    QJL_BGSysSetLCDConfig(&STANDALONE_SETUP.display);
    QJL_BGSysCreateBG(BG3, &STANDALONE_SETUP.bg3, 0);
  } else {
    // The enabled backgrounds are read before the field's LCD configuration is applied and written
    // back after it, so that call leaves the set of visible layers as it was.
    const u8 main = QJL_BGSysGetEnabledBGsA();
    FieldG2D_SetLCDConfig();
    QJL_BGSysSetEnabledBGsA(main);
  }
  // A lower priority number is drawn in front: the banner on background 3 covers background 0, and
  // backgrounds 1 and 2 lie behind both.
  QJL_BGSysSetBGPriority(0, 1);
  QJL_BGSysSetBGPriority(BG3, 0);
  QJL_BGSysSetBGPriority(1, 3);
  QJL_BGSysSetBGPriority(2, 3);
  QJL_BGSysClearBG(BG3);
}

void FreeRenderer(SeasonBannerWork *w) {
  if (w->type != SEASON_BANNER_STANDALONE) return;
  QJL_BGSysReleaseBG(BG3);
  QJL_BGSysFree();
}

void LoadGraphics(SeasonBannerWork *w) {
  // Season 2 starts at member 6, so its palette is 6, its characters 7 and its screen 8.
  const u32 first = (u32)w->shownSeason * MEMBERS_PER_SEASON;
  QJL_G2DIOLoadVCLR(SEASON_BANNER_ARCHIVE, first, G2DIO_PLTT_MAIN_BG, 0, 0, PALETTE_BYTES, w->heapId);
  QJL_BGSysLoadVCGRStatic(SEASON_BANNER_ARCHIVE, first + 1, BG3, 0, 0, FALSE, w->heapId);
  loadBGScrToVramByVarcNoReserve(SEASON_BANNER_ARCHIVE, first + 2, BG3, 0, 0, 0, FALSE, w->heapId);
}

// Hides the picture before the renderer goes, and lowers the overdraw flag that the first update
// raised. A standalone banner has no field, hence the test.
void End(SeasonBannerWork *w) {
  QJL_BGSysSetBGEnabledA(BG3_MASK, FALSE);
  if (w->field) Field_SetSeasonBannerOverdrawFlag(w->field, 0);
  FreeRenderer(w);
}

// Runs a state's entry work once and restarts its frame count. Setup and load set no duration
// because GetUpdatedState leaves them after one update whatever the count is.
void Enter(SeasonBannerWork *w, u32 state) {
  w->state = state;
  w->count = 0;
  switch (state) {
    case SEASON_BANNER_SETUP: SetupRenderer(w); break;
    case SEASON_BANNER_LOAD:
      // NewBanner stored the season before the first one, so this step lands on the requested
      // season at the first load and moves one season on at later loads.
      w->shownSeason = (u8)Season_GetNext(w->shownSeason);
      LoadGraphics(w);
      break;
    case SEASON_BANNER_FADE_IN:
      QJL_BGSysSetBGEnabledA(BG3_MASK, TRUE);
      QJL_BGSysSetBGEnabledA(BG0_MASK, FALSE);
      GX_SetMasterBrightness(0);
      // The picture is switched on in this same call, so it is set to full black here; otherwise
      // it could show at full brightness before Render first runs.
      G2_SetBlendBrightness(BG3_MASK, -(s32)FULL);
      w->duration = EventSeasonBanner_GetFadeInTime(w);
      break;
    case SEASON_BANNER_STAY: w->duration = EventSeasonBanner_GetStayTime(w); break;
    case SEASON_BANNER_FADE_OUT:
      w->duration = EventSeasonBanner_GetFadeOutTime(w);
      // Only the field's last banner dissolves into the 3D view, so the view is prepared and the
      // caller's callback run here, once, as the dissolve begins and not when the event ends.
      if (w->type == SEASON_BANNER_FIELD && Last(w)) {
        FieldG2D_Prepare3DSurface(w->field);
        QJL_BGSysSetBGEnabledA(BG3_MASK, TRUE);
        if (w->callback) w->callback(w->user);
      }
      break;
    default: break;
  }
}

// The state's picture for this frame, t running from 0 to 1 over it.
void Render(SeasonBannerWork *w) {
  // A duration of 0 counts as a finished fade, which avoids dividing by zero.
  const float t = w->duration ? (float)w->count / (float)w->duration : 1.0f;
  const float a = (float)BANNER_RAMPS.a, b = (float)BANNER_RAMPS.b, c = (float)BANNER_RAMPS.c,
              d = (float)BANNER_RAMPS.d;
  if (w->type == SEASON_BANNER_STANDALONE) {
    // Ramps c and d serve the standalone banner, a and b the field one. The cast to s32 drops the
    // fraction towards zero.
    G2_SetBlendBrightness(BG3_MASK, (s32)(w->state == SEASON_BANNER_FADE_IN ? t * c + d : -(t * c)));
  } else if (w->state == SEASON_BANNER_FADE_IN) {
    G2_SetBlendBrightness(BG3_MASK, (s32)(t * a + b));
  } else if (Last(w)) {
    // Ramps from the ROM stay within the blend's 16 steps.
    const s32 raw = (s32)(t * a), n = raw < 0 ? 0 : raw > (s32)FULL ? (s32)FULL : raw;
    // The two weights sum to 16: with n at 4 the picture keeps 12 and the layers behind it get 4.
    G2_SetBlendAlpha(BG3_MASK, SECOND_TARGETS, (u32)(FULL - n), (u32)n);
    // GXS addresses the sub engine, so the other screen's brightness moves along the same ramp
    // that the fade in uses.
    GXS_SetMasterBrightness((s32)(t * a + b));
  } else {
    G2_SetBlendBrightness(BG3_MASK, (s32)-(t * a));
  }
}

// Builds the work for all three creators and enters setup at once, so the renderer is prepared at
// creation and not at the event's first update.
GameEvent *NewBanner(GSYS *gsys, Field *field, u16 heap, u32 type, u8 first, u8 target) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventSeasonBanner_Callback, sizeof(SeasonBannerWork));
  auto *w = (SeasonBannerWork *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->field = field;
  w->heapId = heap;
  w->type = type;
  // A saved season past 3 reads as its low two bits.
  w->targetSeason = (u8)(target & 3);
  w->shownSeason = (u8)Season_GetPrevious(first & 3u);
  Enter(w, SEASON_BANNER_SETUP);
  return event;
}

}  // namespace

// One update draws the current state, then advances the count, then asks for the next state.
// Entering a state and drawing it therefore fall in different updates, and End runs in the update
// after the last fade out.
int EventSeasonBanner_Callback(GameEvent *, int *, void *work) {
  auto *w = (SeasonBannerWork *)work;
  switch (w->state) {
    case SEASON_BANNER_SETUP:
      if (w->field) Field_SetSeasonBannerOverdrawFlag(w->field, 1);
      break;
    case SEASON_BANNER_FADE_IN:
    case SEASON_BANNER_FADE_OUT: Render(w); break;
    case SEASON_BANNER_END:
      End(w);
      return GAME_EVENT_FINISHED;
    default: break;
  }
  // A press during a fade counts too, and the flag is not cleared between seasons: each later stay
  // then ends after a single update.
  if (w->type == SEASON_BANNER_FIELD && (GCTX_HIDGetPressedKeys() & BUTTON_A)) w->skipped = 1;
  w->count++;
  const u32 next = EventSeasonBanner_GetUpdatedState(w);
  if (next != w->state) Enter(w, next);
  return GAME_EVENT_CONTINUE;
}

u32 EventSeasonBanner_GetFadeInTime(const SeasonBannerWork *w) { return Times(w)[0]; }
u32 EventSeasonBanner_GetStayTime(const SeasonBannerWork *w) { return Times(w)[1]; }
u32 EventSeasonBanner_GetFadeOutTime(const SeasonBannerWork *w) { return Times(w)[2]; }

u32 EventSeasonBanner_GetUpdatedState(const SeasonBannerWork *w) {
  // The comparison is strict so that Render also sees count equal to duration and the fade reaches
  // t = 1. A duration of 10 is drawn 11 times, with counts 0 to 10.
  const bool over = w->count > w->duration;
  switch (w->state) {
    case SEASON_BANNER_SETUP: return SEASON_BANNER_LOAD;
    case SEASON_BANNER_LOAD: return SEASON_BANNER_FADE_IN;
    case SEASON_BANNER_FADE_IN: return over ? SEASON_BANNER_STAY : w->state;
    case SEASON_BANNER_STAY: return over || w->skipped ? SEASON_BANNER_FADE_OUT : w->state;
    case SEASON_BANNER_FADE_OUT:
      if (!over) return w->state;
      // Going back to load is what repeats the cycle for the next season.
      return Last(w) ? SEASON_BANNER_END : SEASON_BANNER_LOAD;
    default: return w->state;
  }
}

GameEvent *EventSeasonBanner_CreateFieldTransition(GSYS *gsys, Field *field, u8 firstSeason, u8 targetSeason) {
  return NewBanner(gsys, field, Field_GetHeapID(field), SEASON_BANNER_FIELD, firstSeason, targetSeason);
}
// The callback is attached after creation, which is early enough because it is first read on
// entering the last fade out.
GameEvent *EventSeasonBanner_CreateFieldTransitionEx(GSYS *gsys, Field *field, u8 firstSeason, u8 targetSeason,
                                                     SeasonBannerCallback callback, void *user) {
  GameEvent *event = EventSeasonBanner_CreateFieldTransition(gsys, field, firstSeason, targetSeason);
  auto *w = (SeasonBannerWork *)GameEvent_GetData(event);
  w->callback = callback;
  w->user = user;
  return event;
}
GameEvent *EventSeasonBanner_CreateStandalone(GSYS *gsys, u8 firstSeason, u8 targetSeason) {
  return NewBanner(gsys, nullptr, STANDALONE_HEAP, SEASON_BANNER_STANDALONE, firstSeason, targetSeason);
}

}  // namespace QZ_NS
