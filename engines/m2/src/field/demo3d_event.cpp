// The 3D demo call: the link is paused and closed around it, the demo sees
// the clock it is asked for, and two demos end with the music faded.
#include "m2/demo3d_event.h"

#include <cstring>

#include "rtc/rtc.h"

#include "m2/ev_time.h"
#include "m2/event_game_clear.h"
#include "m2/field_snd_event.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"
#include "m2/services.h"

namespace QZ_NS {

// Runs a 3D demo as a field event and puts the communication pause back afterwards.
// Event3DDemo_Create fills the demo's parameters from the real or the game clock. The callback
// then pauses communication, waits for an open session to close, queues the demo and waits for it
// to end, with the saved pause state and the parameters kept in the event's work block.
enum : u8 { SEASON_BITS = 0x7F, GENDER_BIT = 0x80 };

namespace {
// The demo gets param by address, so it lives in the event's data rather than on a stack.
struct Demo3DCallWork {
  GameSystem *system;
  GameCommSys *comm;
  SeqLoadParam param;
  u8 commPaused;
  s32 demo;
};
} // namespace

void CreateSeqLoadParam(SeqLoadParam *param, GameSystem *system, s32 demo, u8 argument, s32 zero, u8 hour, u8 minute,
                        u8 season) {
  std::memset(param, 0, sizeof *param);
  param->system = system;
  param->demo = demo;
  param->zero = zero;
  param->argument = argument;
  param->hour = hour;
  param->minute = minute;
  const u8 gender = getTrainerGender(GetGameDataPlayerInfo(GSYS_GetGameData(system))) ? GENDER_BIT : 0;
  // The season takes the low seven bits and the gender the top one: season 2 with a nonzero gender
  // gives 0x82.
  param->seasonGender = (u8)((season & SEASON_BITS) | gender);
}

void SetupPlaySequenceEventRealTime(SeqLoadParam *param, GameSystem *system, s32 demo, u8 argument) {
  RTC_Time now;
  RTC_GetCachedTime(&now);
  CreateSeqLoadParam(param, system, demo, argument, 0, (u8)now.hour, (u8)now.minute, (u8)Season_GetRealTime());
}

void SetupPlaySequenceEventGameTime(SeqLoadParam *param, GameSystem *system, s32 demo, u8 argument) {
  GameData *gd = GSYS_GetGameData(system);
  CreateSeqLoadParam(param, system, demo, argument, 0, (u8)getCurrentHour(gd), (u8)getCurrentMinute(gd),
                     (u8)GameData_GetSeason(gd));
}

static BOOL Event3DDemo_Callback(GameEvent *event, int *seq, void *work) {
  Demo3DCallWork *w = (Demo3DCallWork *)work;
  switch (*seq) {
  case 0:
    // Must be read before the next line sets the flag, since step 3 restores this value.
    w->commPaused = (u8)GSYS_IsGameCommPaused(w->system);
    GSYS_SetGameCommPaused(w->system, TRUE);
    if (GameCommSys_BootCheck(w->comm)) {
      GameCommSys_ExitReq(w->comm);
      *seq = 1;
    } else {
      *seq = 2;
    }
    return FALSE;
  case 1:
    // The exit request may take several calls, and the demo is not queued until the session is
    // down.
    if (GameCommSys_BootCheck(w->comm)) return FALSE;
    *seq = 2;
    return FALSE;
  case 2:
    GSYS_QueueProc(w->system, OVL_DEMO3D, &gDemo3DProcFunctions, &w->param);
    *seq = 3;
    return FALSE;
  case 3:
    if (GSYS_GetProcMgrState(w->system) != 0) return FALSE;
    // Put back what was found, which need not be "running".
    GSYS_SetGameCommPaused(w->system, w->commPaused);
    // DEMO3D_CLEAR_WEATHER gets both the fade and weather 0, the other demo the fade alone.
    if (w->demo == DEMO3D_FADE_OUT_FIRST || w->demo == DEMO3D_CLEAR_WEATHER)
      GameEvent_ChainNext(event, CreateBGMFadeOutEvent(w->system, 0));
    if (w->demo == DEMO3D_CLEAR_WEATHER) SetNowWeather(GSYS_GetGameData(w->system), 0);
    *seq = 4;
    return FALSE;
  default:
    return TRUE;
  }
}

GameEvent *Event3DDemo_Create(GameSystem *system, GameEvent *returnEvent, s32 demo, u8 argument, BOOL realTime) {
  GameEvent *event = GameEvent_Create(system, returnEvent, Event3DDemo_Callback, sizeof(Demo3DCallWork));
  Demo3DCallWork *w = (Demo3DCallWork *)GameEvent_GetData(event);
  w->system = system;
  w->comm = GSYS_GetGameCommSystem(system);
  w->demo = demo;
  // The clock is read at creation, so the demo shows this moment even if closing the session takes
  // a while.
  if (realTime) SetupPlaySequenceEventRealTime(&w->param, system, demo, argument);
  else SetupPlaySequenceEventGameTime(&w->param, system, demo, argument);
  if (demo == DEMO3D_FERRIS_WHEEL) GameBeacon_BroadcastFerrisWheel();
  return event;
}

} // namespace QZ_NS
