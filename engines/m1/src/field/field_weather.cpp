// The field's weather system: the weather shown, its overlay, and the
// change to the next one, either after the old one has ended or, among the
// weathers that share an overlay, with both running while they fade.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/cl_act.h"
#include "m1/field_3d_bg.h"
#include "m1/field_weather.h"
#include "m1/main.h"
#include "m1/ovl.h"
#include "m1/tcb.h"
#include "m1/weather_rain.h"
#include "m1/weather_snow.h"

namespace QZ_NS {

// Keeps one weather running on the field and carries out changes to another. tasks[0] holds the
// weather shown, and tasks[1] the incoming one during a crossfade. A request records the next
// weather and sets changeState to 1; each update then moves that change on by at most one step
// before it runs both tasks. A request made during a change waits in pending. Weather functions
// live in overlays, so a task must have stopped before its overlay is unloaded.
QZ_MACHDATA char field_weather_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_weather_sFileName", field_weather_sFileName, "u8")
#define QZ_WEATHER_OPS(P, MOVE)                                                                             \
  {0, 0, 0, 0, 0, 0, 0, {}, 0, 0, P##_Init, P##_FadeIn, P##_InitNoFade, P##_Main, P##_InitFadeOut, P##_FadeOut, \
   P##_Exit, MOVE}
// The weathers' descriptors: headers from the ROM image, stage functions
// from the snow and rain overlays. Weathers 0, 3 and 9-14 have none yet, so
// their every stage is done at once.
QZ_MACHDATA WeatherDesc WEATHER_DESCRIPTORS[WEATHER_ID_COUNT] = {
    {},
    QZ_WEATHER_OPS(Flake, Flake_Move),
    QZ_WEATHER_OPS(Rain, RainDrop_Move),
    {},
    QZ_WEATHER_OPS(Blizzard, BlizzardFlake_Move),
    QZ_WEATHER_OPS(Flutter, FlutterFlake_Move),
    QZ_WEATHER_OPS(Thunder, ThunderDrop_Move),
    QZ_WEATHER_OPS(GustyRain, GustParticle_Move),
    QZ_WEATHER_OPS(Speck, Speck_Move),
    {}, {}, {}, {}, {}, {},
};
#undef QZ_WEATHER_OPS
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_DESCRIPTORS", WEATHER_DESCRIPTORS, "u16*7,u16,u8*10,u16,u8*10,u32*2,ptr*8")
// Each weather's descriptor and overlay.
QZ_MACHDATA WeatherOverlayEntry WEATHER_OVERLAYS[WEATHER_ID_COUNT] = {
    {&WEATHER_DESCRIPTORS[0], 0},  {&WEATHER_DESCRIPTORS[1], 0},  {&WEATHER_DESCRIPTORS[2], 0},
    {&WEATHER_DESCRIPTORS[3], 0},  {&WEATHER_DESCRIPTORS[4], 0},  {&WEATHER_DESCRIPTORS[5], 0},
    {&WEATHER_DESCRIPTORS[6], 0},  {&WEATHER_DESCRIPTORS[7], 0},  {&WEATHER_DESCRIPTORS[8], 0},
    {&WEATHER_DESCRIPTORS[9], 0},  {&WEATHER_DESCRIPTORS[10], 0}, {&WEATHER_DESCRIPTORS[11], 0},
    {&WEATHER_DESCRIPTORS[12], 0}, {&WEATHER_DESCRIPTORS[13], 0}, {&WEATHER_DESCRIPTORS[14], 0},
};
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_OVERLAYS", WEATHER_OVERLAYS, "ptr,u32")
// The two background billboards.
QZ_MACHDATA Field3DBGSetup field_weather_sBillboardSetups[WEATHER_BILLBOARD_COUNT];
QZ_ASSET(QZ_GAME_CODE, "field_weather_sBillboardSetups", field_weather_sBillboardSetups, "s16*2,s32,u8*4")

typedef void (*WeatherTransitionFunc)(FieldWeather *weather, HeapID heap);
// Indexed by transitionMode, so the order must match FieldWeather_GetTransitionMode: 0 is
// sequential, 1 is the crossfade.
QZ_MACHDATA WeatherTransitionFunc WEATHER_TRANSITION_FUNCS[2] = {FieldWeather_UpdateSequential,
                                                                 FieldWeather_UpdateCrossfade};

namespace {

constexpr s32 NO_OVERLAY = -1;
// The particles' surface: the upper screen, whole.
const ClActSurfaceSetup kParticleSurface = {0, 0, 256, 192, 0, 0};

// Zone headers, saves and scripts may hold any byte: past the table is the
// zone's own weather.
u16 KnownId(u32 id) {
  // An id of 20, for example, is reported on stderr and becomes 0, so the result can index the
  // weather tables directly.
  if (id < WEATHER_ID_COUNT) return (u16)id;
  std::fprintf(stderr, "qzport: weather %u is not one of the 15 weathers; weather 0 shown instead\n", id);
  return 0;
}

// The id indexes the table unchecked, so it must have been through KnownId; the ids held in next
// already have.
void StartOn(FieldWeather *w, WeatherTask *t, u16 id, u32 loadMode, BOOL fade, u32 stageArg) {
  WeatherTask_Start(t, WEATHER_OVERLAYS[id].desc, loadMode, fade, stageArg, w->ambience);
}

// Ends a change of either kind. Ambience goes back to 1 here, so the start call that reads it has
// to come first.
void Finish(FieldWeather *w) {
  w->current = w->next;
  w->next = WEATHER_ID_NONE;
  w->ambience = 1;
  w->changeState = 0;
}

}  // namespace

// Weathers 1, 4 and 5 can fade into one another: 1 to 4 gives mode 1, while 1 to 2, or 4 to 4,
// gives mode 0.
u16 FieldWeather_GetTransitionMode(u32 current, u32 next) {
  const auto shares = [](u32 id) { return id == 1 || id == 4 || id == 5; };
  return shares(current) && shares(next) && current != next ? 1 : 0;
}

FieldWeather *FieldWeather_Create(FieldCamera *camera, FieldLight *light, FieldFog *fog, FieldFogCtrl *fogCtrl,
                                  FieldSnd *sound, u32 season, HeapID heap) {
  auto *w = (FieldWeather *)QJL_HeapAllocate(heap, sizeof(FieldWeather), TRUE, field_weather_sFileName, __LINE__);
  for (u32 i = 0; i < WEATHER_BILLBOARD_COUNT; i++)
    w->billboards[i] = Field3DBG_CreateBillboard(&field_weather_sBillboardSetups[i], heap);
  w->transitionMode = 0;
  w->changeState = 0;
  w->current = w->next = w->pending = WEATHER_ID_NONE;
  w->ambience = 1;
  w->overlay = NO_OVERLAY;
  // Without the field's cell actor system the weathers run without
  // particles rather than over a unit that has no system.
  if (g_ClActSys) {
    w->unit = ClActUnit_Create(WEATHER_SPRITE_UNIT_SIZE, WEATHER_SPRITE_UNIT_PRIORITY, heap);
    w->renderer = ClActRenderer_Create(&kParticleSurface, 1, heap);
    ClActUnit_SetRenderer(w->unit, w->renderer);
  }
  // Both tasks are given the sprite unit, so this follows its creation; without a cell actor
  // system they receive the unit pointer as the allocation left it.
  for (WeatherTask *&t : w->tasks) t = WeatherTask_Create(w->unit, camera, light, fog, fogCtrl, w, sound, season, heap);
  // Added last, because the upload task reads both billboards through w.
  w->uploadTask = QJL_VBlankTCBAdd(FieldWeather_UploadBillboardTask, w, WEATHER_UPLOAD_TASK_PRIORITY);
  return w;
}

// The order matters: the upload task goes first as it reads the billboards, the weather tasks go
// before the overlay that holds their functions, and the sprite unit goes after the tasks that
// were given it.
void FieldWeather_Delete(FieldWeather *w) {
  if (!w) return;
  if (w->uploadTask) QJL_TCBRemove(w->uploadTask);
  for (WeatherTask *t : w->tasks) WeatherTask_Delete(t);
  FieldWeather_UnloadOverlay(w);
  if (w->unit) ClActUnit_Delete(w->unit);
  if (w->renderer) ClActRenderer_Delete(w->renderer);
  for (Field3DBG *bb : w->billboards) Field3DBG_DeleteBillboard(bb);
  QJL_HeapFree(w);
}

// The overlay number is kept for the later unload. It overwrites the previous one, so an overlay
// already loaded has to be unloaded first.
void FieldWeather_LoadOverlay(FieldWeather *w, u32 id) {
  w->overlay = (s32)WEATHER_OVERLAYS[KnownId(id)].overlay;
  QJL_OvlLoad(w->overlay);
}

// Resetting the number makes a second call do nothing, so callers need not know whether an overlay
// is loaded.
void FieldWeather_UnloadOverlay(FieldWeather *w) {
  if (w->overlay != NO_OVERLAY) QJL_OvlUnload(w->overlay);
  w->overlay = NO_OVERLAY;
}

// Switches at once, with no fade: both tasks are forced to end, a change under way is dropped, and
// the new weather starts on tasks[0].
void FieldWeather_SetWeatherInit(FieldWeather *w, u32 weatherId) {
  if (!w) return;
  const u16 id = KnownId(weatherId);
  // Asking for the weather already shown does nothing, except for weather 0, which is started
  // afresh.
  if (id == w->current && id != 0) return;
  WeatherTask_ForceEnd(w->tasks[0]);
  WeatherTask_ForceEnd(w->tasks[1]);
  FieldWeather_UnloadOverlay(w);
  w->changeState = 0;
  FieldWeather_LoadOverlay(w, id);
  w->ambience = 1;
  StartOn(w, w->tasks[0], id, 0, FALSE, WEATHER_STAGE_ALONE);
  w->current = id;
  w->next = WEATHER_ID_NONE;
}

// Returns TRUE when a change begins now. FALSE means that it was queued, or that this nonzero
// weather is already shown. w must not be null here.
BOOL FieldWeather_StartTransition(FieldWeather *w, u32 weatherId) {
  const u16 id = KnownId(weatherId);
  if (w->changeState != 0) {
    // One request is remembered: asking for 2 and then 6 during a change leaves just 6 waiting.
    w->pending = id;
    return FALSE;
  }
  if (id == w->current && id != 0) return FALSE;
  w->next = id;
  w->ambience = 1;
  // Decided once from the old and new weather, and kept until the change is over.
  w->transitionMode = FieldWeather_GetTransitionMode(w->current, id);
  w->changeState = 1;
  return TRUE;
}

BOOL FieldWeather_RequestChange(FieldWeather *w, u32 id) { return w ? FieldWeather_StartTransition(w, id) : FALSE; }

void FieldWeather_RequestChangeNoAmbience(FieldWeather *w, u32 id) {
  if (!w) return;
  FieldWeather_StartTransition(w, id);
  // Has to follow the request, which sets ambience to 1 when it starts a change.
  w->ambience = 0;
}

// Takes one state for each call: ask the old weather to fade out, wait until it has stopped and
// unload its overlay, load the next overlay, then start the next weather with a fade.
void FieldWeather_UpdateSequential(FieldWeather *w, HeapID heap) {
  switch (w->changeState) {
  case 1:
    WeatherTask_RequestEnd(w->tasks[0], TRUE, WEATHER_STAGE_ALONE);
    w->changeState = 2;
    return;
  case 2:
    // The old weather still runs code from its overlay while it fades, so unloading waits for the
    // stopped phase.
    if (WeatherTask_GetPhase(w->tasks[0]) != WEATHER_PHASE_STOPPED) return;
    FieldWeather_UnloadOverlay(w);
    w->changeState = 3;
    return;
  case 3:
    FieldWeather_LoadOverlay(w, w->next);
    w->changeState = 4;
    return;
  case 4:
    // The start reads next and ambience, both of which Finish resets.
    StartOn(w, w->tasks[0], w->next, 1, TRUE, WEATHER_STAGE_ALONE);
    Finish(w);
    return;
  default: (void)heap; return;
  }
}

// The crossfading weathers share one overlay: nothing is loaded.
void FieldWeather_UpdateCrossfade(FieldWeather *w, HeapID) {
  // The new weather fades in on tasks[1] while the old one fades out on tasks[0]; both get the
  // BESIDE stage argument to tell them that they run together.
  if (w->changeState == 1) {
    StartOn(w, w->tasks[1], w->next, 1, TRUE, WEATHER_STAGE_BESIDE);
    WeatherTask_RequestEnd(w->tasks[0], TRUE, WEATHER_STAGE_BESIDE);
    w->changeState = 2;
  } else if (w->changeState == 2 && WeatherTask_GetPhase(w->tasks[0]) == WEATHER_PHASE_STOPPED) {
    // The tasks trade places, so that tasks[0] is again the weather shown, as the next change
    // expects, and the stopped task becomes the spare.
    WeatherTask *ended = w->tasks[0];
    w->tasks[0] = w->tasks[1];
    w->tasks[1] = ended;
    Finish(w);
  }
}

void FieldWeather_Update(FieldWeather *w, HeapID heap) {
  if (!w) return;
  WEATHER_TRANSITION_FUNCS[w->transitionMode & 1](w, heap);
  // A waiting request starts in the same call that finishes the previous change, but its first
  // step runs on the next call. If it names the nonzero weather now shown, it is dropped.
  if (w->changeState == 0 && w->pending != WEATHER_ID_NONE) {
    const u16 id = w->pending;
    w->pending = WEATHER_ID_NONE;
    FieldWeather_StartTransition(w, id);
  }
  WeatherTask_Update(w->tasks[0], heap);
  WeatherTask_Update(w->tasks[1], heap);
}

void FieldWeather_Draw(FieldWeather *w) {
  if (!w) return;
  Field3DBG_DrawBillboard(w->billboards[0]);
  Field3DBG_DrawBillboard(w->billboards[1]);
}

// TRUE while either task is in its loading phase; in every other phase the answer is FALSE, even
// if a change is still under way.
BOOL FieldWeather_IsTaskActive(FieldWeather *w) {
  if (!w) return FALSE;
  return WeatherTask_GetPhase(w->tasks[0]) == WEATHER_PHASE_LOADING ||
         WeatherTask_GetPhase(w->tasks[1]) == WEATHER_PHASE_LOADING;
}

// During a change this is still the old weather, since current moves on when the change finishes.
u16 FieldWeather_GetWeatherId(FieldWeather *w) { return w ? w->current : (u16)0; }

void FieldWeather_UploadBillboardTask(QJL_TCB *, void *work) {
  auto *w = (FieldWeather *)work;
  Field3DBG_UploadBillboardTexture(w->billboards[0]);
  Field3DBG_UploadBillboardTexture(w->billboards[1]);
}

}  // namespace QZ_NS
