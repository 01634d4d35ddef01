// The season banner: a full-screen picture of each season from the one
// after the old season up to the new one, over the opened field or alone
// at a new game's start.
#pragma once
#include "base/qz_types.h"
#include "m1/field_transition.h"
#include "m1/game_system.h"
#include "m1/vram.h"
#include "m1/bg_sys.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  SEASON_BANNER_FIELD = 0,
  SEASON_BANNER_STANDALONE = 1,
  SEASON_BANNER_ARCHIVE = 151,
  SEASON_BANNER_SETUP = 0,
  SEASON_BANNER_LOAD = 1,
  SEASON_BANNER_FADE_IN = 2,
  SEASON_BANNER_STAY = 3,
  SEASON_BANNER_FADE_OUT = 4,
  SEASON_BANNER_END = 5,
};

struct SeasonBannerWork {
  GSYS *gsys;
  Field *field;
  u16 heapId;
  u32 type;
  u32 skipped;
  u8 targetSeason;
  u8 shownSeason;
  u32 count;
  u32 duration;
  u32 state;
  SeasonBannerCallback callback;
  void *user;
};

// The brightness ramps: field fade factor and offset, standalone factor and offset.
struct SeasonBannerRamps {
  s32 a, b, c, d;
};
// The standalone banner's screens.
struct SeasonBannerStandaloneSetup {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig display;
  QJL_BGSysLayerHeader bg3;
};

extern char season_banner_sFileName[32];

GameEvent *EventSeasonBanner_CreateFieldTransition(GSYS *gsys, Field *field, u8 firstSeason, u8 targetSeason);
GameEvent *EventSeasonBanner_CreateFieldTransitionEx(GSYS *gsys, Field *field, u8 firstSeason, u8 targetSeason,
                                                     SeasonBannerCallback callback, void *user);
GameEvent *EventSeasonBanner_CreateStandalone(GSYS *gsys, u8 firstSeason, u8 targetSeason);
int EventSeasonBanner_Callback(GameEvent *event, int *step, void *work);
u32 EventSeasonBanner_GetFadeInTime(const SeasonBannerWork *w);
u32 EventSeasonBanner_GetStayTime(const SeasonBannerWork *w);
u32 EventSeasonBanner_GetFadeOutTime(const SeasonBannerWork *w);
u32 EventSeasonBanner_GetUpdatedState(const SeasonBannerWork *w);

}  // namespace QZ_NS
