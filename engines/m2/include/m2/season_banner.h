// The full-screen banner of each season shown in turn on layer 3 when the
// season changes, over the field or before it exists, and the palette
// cycling of the electric scoreboard texts.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldLensFlare;
struct GameEvent;
struct GameSystem;
struct QJL_G3DRes;
struct QJL_StrBuf;
struct QJL_TCB;

// The callback receives only this pointer, neither the event nor the work, so whatever it needs
// must be reachable through the argument and still be alive when the banner calls it.
typedef void (*SeasonBannerCallback)(void *argument);

enum : u32 {
  SEASON_BANNER_FIELD = 0,
  SEASON_BANNER_STANDALONE = 1,
  SEASON_BANNER_ARC = 150,
  SEASON_BANNER_STANDALONE_HEAP = 4,
  SEASON_BANNER_LAYER = 3,
};
enum : u32 {
  // The work has no field for these states: the caller keeps the current one, and Update takes it
  // by pointer so that it can change it.
  BANNER_SETUP = 0,
  BANNER_NEXT_SEASON = 1,
  BANNER_FADE_IN = 2,
  BANNER_STAY = 3,
  BANNER_FADE_OUT = 4,
  BANNER_END = 5,
};

// There is no field for the first season, only the last one and the one on show. Both are bytes
// holding 0 to 3, while the standalone creator takes its seasons as u32.
struct SeasonBannerWork {
  GameSystem *system;
  Field *field;
  HeapID heapId;
  u32 type;
  u32 cancelled;
  u8 lastSeason;
  u8 shownSeason;
  u32 frame;
  u32 duration;
  SeasonBannerCallback callback;
  void *argument;
};

// Brightness scale and offset of the field and the standalone form.
struct SeasonBannerFx {
  float scale;
  float offset;
};
// One row a form, in the order of the type values: 0 for the field, 1 for standalone. A new form
// needs its own row here.
extern SeasonBannerFx sSeasonBannerFx[2];

GameEvent *EventSeasonBanner_CreateFieldTransition(GameSystem *system, Field *field, u8 firstSeason, u8 lastSeason);
GameEvent *EventSeasonBanner_CreateFieldTransitionEx(GameSystem *system, Field *field, u8 firstSeason, u8 lastSeason,
                                                     SeasonBannerCallback callback, void *argument);
// No field is passed in, so code for this form must not rely on the work's field.
GameEvent *EventSeasonBanner_CreateStandalone(GameSystem *system, u32 firstSeason, u32 lastSeason);
void FieldLensFlare_Cancel(FieldLensFlare *flare);
BOOL EventSeasonBanner_Callback(GameEvent *event, int *seq, void *work);

void EventSeasonBanner_Update(SeasonBannerWork *work, int *state);
u32 EventSeasonBanner_GetUpdatedState(SeasonBannerWork *work, u32 state);
void EventSeasonBanner_ProcessState(SeasonBannerWork *work, u32 state);
BOOL EventSeasonBanner_CheckTimerEnd(SeasonBannerWork *work);
BOOL EventSeasonBanner_CheckUserSkipped(SeasonBannerWork *work);
u32 EventSeasonBanner_GetType(SeasonBannerWork *work);
void EventSeasonBanner_SetCancelled(SeasonBannerWork *work);
u32 EventSeasonBanner_GetFadeInTime(SeasonBannerWork *work);
u32 EventSeasonBanner_GetStayTime(SeasonBannerWork *work);
u32 EventSeasonBanner_GetFadeOutTime(SeasonBannerWork *work);
// The set-up and the release each have a field and a standalone variant, so the work's type must
// stay the same between them.
void EventSeasonBanner_InitRenderer(SeasonBannerWork *work);
void EventSeasonBanner_InitRendererFieldOpen(SeasonBannerWork *work);
void EventSeasonBanner_InitRendererStandalone(SeasonBannerWork *work);
void EventSeasonBanner_FreeRenderer(SeasonBannerWork *work);
void EventSeasonBanner_FreeRendererFieldOpen(SeasonBannerWork *work);
void EventSeasonBanner_FreeRendererStandalone(SeasonBannerWork *work);
void EventSeasonBanner_LoadGraphics(SeasonBannerWork *work);
// Takes no factor from its caller, while both variants below expect one as f.
void EventSeasonBanner_UpdateRenderFX(SeasonBannerWork *work, u32 state);
void EventSeasonBanner_UpdateRenderFXFieldOpen(SeasonBannerWork *work, u32 state, float f);
void EventSeasonBanner_UpdateRenderFXStandalone(SeasonBannerWork *work, u32 state, float f);
void EventSeasonBanner_SetFieldBannerFlag(SeasonBannerWork *work, u32 on);
void EventSeasonBanner_End(SeasonBannerWork *work);
void EventSeasonBanner_InvokeCallback(SeasonBannerWork *work);

enum : u32 { SCOREBOARD_PALETTES = 4, SCOREBOARD_PALETTE_BYTES = 8 };

struct ElScoreboard {
  u32 frame;
  u16 widthIdx;
  u16 heightIdx;
  u32 texAddr;
  u32 plttAddr;
  // Signed so that -1 can mean none; test for that value, not for zero.
  s32 plttSlot;  // -1: no palette
  u32 reserved;
  u32 pendingPalette;  // the entry the V-blank task copies
  QJL_TCB *task;       // none when no copy waits
};
// Four rows of 8 bytes, 32 in all, so pendingPalette must stay within 0 to 3.
extern u8 sScoreboardPalettes[SCOREBOARD_PALETTES][SCOREBOARD_PALETTE_BYTES];

ElScoreboard *ElScoreboard_Create(QJL_G3DRes *textureResource, const char *textureName, const char *paletteName,
                                  const QJL_StrBuf *text, s32 x, s32 y, HeapID heapId);
void ElScoreboard_Free(ElScoreboard *board);
void ElScoreboard_Update(ElScoreboard *board);
void ElScoreboard_UploadPalette(ElScoreboard *board, u32 counter);
// The board arrives untyped and must still exist when the task runs, so it can't be freed while
// its task is pending.
void ElScoreboard_PaletteTransferTask(QJL_TCB *task, void *board);

} // namespace QZ_NS
