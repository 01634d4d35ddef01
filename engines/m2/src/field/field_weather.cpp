// The field's weather. The manager keeps the current weather id and moves
// from one weather to the next: in sequence (end, unload, load, start) or,
// between the snow weathers, by fading the new one in on the second task
// while the old one fades out. Each task loads its weather's sprites,
// billboards and work, then steps the weather's stage functions.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/field_3d_bg.h"
#include "m2/field_fog.h"
#include "m2/field_snd.h"
#include "m2/field_weather.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/weather_blizzard.h"
#include "m2/weather_flake.h"
#include "m2/weather_flutter.h"
#include "m2/weather_gusty_rain.h"
#include "m2/weather_rain.h"
#include "m2/weather_sandstorm.h"
#include "m2/weather_speck.h"
#include "m2/weather_sunny.h"
#include "m2/weather_task.h"
#include "m2/weather_thunderstorm.h"
#include "m2/weather_tint.h"

namespace QZ_NS {
namespace {

// A marker outside the overlay numbers is needed because 0 can stand in the table as an overlay.
constexpr u32 NO_OVERLAY = 0xFFFFFFFFu;
// The top of the platform's 5-bit polygon alpha range, so billboards are loaded fully opaque.
constexpr u8 BILLBOARD_ALPHA = 31;

// The weathers, by id; their stage functions come with their kinds, the
// rest from the ROM.
#define KIND(i, fi, inf, m, ifo, fo, e, mv) \
  { 0, 0, 0, 0, 0, 0, 0, {}, 0, i, fi, inf, m, ifo, fo, e, mv }
// No move function here: MoveParticles returns at once for this weather.
QZ_MACHDATA WeatherDesc SUNNY_WEATHER =
    KIND(Sunny_Init, Sunny_FadeIn, Sunny_InitNoFade, Sunny_Main, Sunny_InitFadeOut, Sunny_FadeOut, Sunny_Exit, nullptr);
// The layout string must follow WeatherDesc field by field. Its last eight entries are the eight
// stage functions that KIND sets, so a change to the struct means a change to each of these
// strings.
QZ_ASSET(QZ_GAME_CODE, "field_weather_SUNNY_WEATHER", SUNNY_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc FLAKE_WEATHER = KIND(Flake_Init, Flake_FadeIn, Flake_InitNoFade, Flake_Main, Flake_InitFadeOut,
                                             Flake_FadeOut, Flake_Exit, Flake_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_FLAKE_WEATHER", FLAKE_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc RAIN_WEATHER =
    KIND(Rain_Init, Rain_FadeIn, Rain_InitNoFade, Rain_Main, Rain_InitFadeOut, Rain_FadeOut, Rain_Exit, RainDrop_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_RAIN_WEATHER", RAIN_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc SANDSTORM_WEATHER =
    KIND(Sandstorm_Init, Sandstorm_FadeIn, Sandstorm_InitNoFade, Sandstorm_Main, Sandstorm_InitFadeOut,
         Sandstorm_FadeOut, Sandstorm_Exit, SandGrain_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_SANDSTORM_WEATHER", SANDSTORM_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc BLIZZARD_WEATHER =
    KIND(Blizzard_Init, Blizzard_FadeIn, Blizzard_InitNoFade, Blizzard_Main, Blizzard_InitFadeOut, Blizzard_FadeOut,
         Blizzard_Exit, BlizzardFlake_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_BLIZZARD_WEATHER", BLIZZARD_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc FLUTTER_WEATHER = KIND(Flutter_Init, Flutter_FadeIn, Flutter_InitNoFade, Flutter_Main,
                                               Flutter_InitFadeOut, Flutter_FadeOut, Flutter_Exit, FlutterFlake_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_FLUTTER_WEATHER", FLUTTER_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc THUNDERSTORM_WEATHER =
    KIND(Thunder_Init, Thunder_FadeIn, Thunder_InitNoFade, Thunder_Main, Thunder_InitFadeOut, Thunder_FadeOut,
         Thunder_Exit, ThunderDrop_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_THUNDERSTORM_WEATHER", THUNDERSTORM_WEATHER,
         "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc GUSTY_RAIN_WEATHER =
    KIND(GustyRain_Init, GustyRain_FadeIn, GustyRain_InitNoFade, GustyRain_Main, GustyRain_InitFadeOut,
         GustyRain_FadeOut, GustyRain_Exit, GustParticle_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_GUSTY_RAIN_WEATHER", GUSTY_RAIN_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc SPECK_WEATHER = KIND(Speck_Init, Speck_FadeIn, Speck_InitNoFade, Speck_Main, Speck_InitFadeOut,
                                             Speck_FadeOut, Speck_Exit, Speck_Move);
QZ_ASSET(QZ_GAME_CODE, "field_weather_SPECK_WEATHER", SPECK_WEATHER, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc TINT_WEATHER_9 = KIND(Tint9_Init, Tint9_FadeIn, Tint9_InitNoFade, Tint9_Main, Tint9_InitFadeOut,
                                              Tint9_FadeOut, Tint9_Exit, Tint9_ObjFunc);
QZ_ASSET(QZ_GAME_CODE, "field_weather_TINT_WEATHER_9", TINT_WEATHER_9, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc TINT_WEATHER_10 =
    KIND(Tint10_Init, Tint_FadeIn, Tint_InitNoFade, Tint_Main, Tint_InitFadeOut, Tint_FadeOut, Tint_Exit, Tint_ObjFunc);
// Weathers 10, 11, 13 and 14 share every stage but init, so a change to a shared Tint function
// reaches all four.
QZ_ASSET(QZ_GAME_CODE, "field_weather_TINT_WEATHER_10", TINT_WEATHER_10, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc TINT_WEATHER_11 =
    KIND(Tint11_Init, Tint_FadeIn, Tint_InitNoFade, Tint_Main, Tint_InitFadeOut, Tint_FadeOut, Tint_Exit, Tint_ObjFunc);
QZ_ASSET(QZ_GAME_CODE, "field_weather_TINT_WEATHER_11", TINT_WEATHER_11, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc SANDSTORM_WEATHER_2 =
    KIND(Sandstorm_Init, Sandstorm_FadeIn, Sandstorm_InitNoFade, Sandstorm_Main, Sandstorm_InitFadeOut,
         Sandstorm_FadeOut, Sandstorm_Exit, SandGrain_Move);
// Runs the same functions as SANDSTORM_WEATHER; the two can differ just in the data loaded into
// their descriptions.
QZ_ASSET(QZ_GAME_CODE, "field_weather_SANDSTORM_WEATHER_2", SANDSTORM_WEATHER_2, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc TINT_WEATHER_13 =
    KIND(Tint13_Init, Tint_FadeIn, Tint_InitNoFade, Tint_Main, Tint_InitFadeOut, Tint_FadeOut, Tint_Exit, Tint_ObjFunc);
QZ_ASSET(QZ_GAME_CODE, "field_weather_TINT_WEATHER_13", TINT_WEATHER_13, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")
QZ_MACHDATA WeatherDesc TINT_WEATHER_14 =
    KIND(Tint14_Init, Tint_FadeIn, Tint_InitNoFade, Tint_Main, Tint_InitFadeOut, Tint_FadeOut, Tint_Exit, Tint_ObjFunc);
QZ_ASSET(QZ_GAME_CODE, "field_weather_TINT_WEATHER_14", TINT_WEATHER_14, "u16*7,u16,u8*10,u16,u8*10,u32,ptr*8")

QZ_MACHDATA WeatherOverlay WEATHER_OVERLAYS[FIELD_WEATHER_COUNT] = {
    {&SUNNY_WEATHER, 0},       {&FLAKE_WEATHER, 0},   {&RAIN_WEATHER, 0},         {&SANDSTORM_WEATHER, 0},
    {&BLIZZARD_WEATHER, 0},    {&FLUTTER_WEATHER, 0}, {&THUNDERSTORM_WEATHER, 0}, {&GUSTY_RAIN_WEATHER, 0},
    {&SPECK_WEATHER, 0},       {&TINT_WEATHER_9, 0},  {&TINT_WEATHER_10, 0},      {&TINT_WEATHER_11, 0},
    {&SANDSTORM_WEATHER_2, 0}, {&TINT_WEATHER_13, 0}, {&TINT_WEATHER_14, 0},
};
// Indexed by weather id, so the order of the rows must match the ids.
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_OVERLAYS", WEATHER_OVERLAYS, "ptr,u32")

QZ_MACHDATA u8 WEATHER_STATE_KINDS[WEATHER_TASK_STATES];
// Maps each task state to the coarser phase WeatherTask_GetPhase reports. The manager waits on
// that phase, so an entry must exist for each state.
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_STATE_KINDS", WEATHER_STATE_KINDS, "u8")
QZ_MACHDATA WeatherBgSetup WEATHER_BG_SETUPS[WEATHER_BILLBOARDS];
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_BG_SETUPS", WEATHER_BG_SETUPS, "u16*2,s32,u8*8")
QZ_MACHDATA WeatherSurfaceSetup WEATHER_SURFACE_SETUP;
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_SURFACE_SETUP", WEATHER_SURFACE_SETUP, "s16*4,u32*3")
QZ_MACHDATA WeatherObjSetup WEATHER_OBJ_SETUP;
QZ_ASSET(QZ_GAME_CODE, "field_weather_WEATHER_OBJ_SETUP", WEATHER_OBJ_SETUP, "s16*2,u16,u8*2,u16*2")

// An id past the table (save data or a script) is clear weather.
u16 CheckedId(u32 id) {
  // The test is made on the full 32 bits, before the cast: 0x10002 cut to 16 bits first would pass
  // as weather 2. "No weather" is let through, though it lies past the table.
  if (id == FIELD_WEATHER_NONE || id < FIELD_WEATHER_COUNT) return (u16)id;
  std::fprintf(stderr, "qzport: weather id %u is past the weather table; clear weather instead\n", id);
  return FIELD_WEATHER_CLEAR;
}

// Null for "no weather", which StartTask takes as nothing to start.
const WeatherDesc *DescOf(u16 id) { return id < FIELD_WEATHER_COUNT ? WEATHER_OVERLAYS[id].desc : nullptr; }
u32 OverlayOf(u16 id) { return id < FIELD_WEATHER_COUNT ? WEATHER_OVERLAYS[id].overlay : NO_OVERLAY; }

// Changes between two different weathers of this set are cross-faded; the rest go in sequence.
BOOL IsSnow(u16 id) { return id == FIELD_WEATHER_FLAKE || id == FIELD_WEATHER_BLIZZARD || id == FIELD_WEATHER_FLUTTER; }

// ---- the task

u8 FadeFlag(const WeatherTask *t) { return t->mode >> 4; }
// The low four bits of mode; the fade flag sits above them. A mode of 0x11 means fade with apply
// mode 1.
u32 ApplyMode(const WeatherTask *t) { return t->mode & 0xF; }

// A missing stage function counts as finished, so the state machine moves on instead of waiting
// for it for good.
BOOL RunStage(WeatherTask *t, WeatherStageFunc f, HeapID heap) { return f ? f(t, ApplyMode(t), heap) : TRUE; }

// Opens the archive and loads the sprite files. The handle stays open in the task because
// LoadBillboards reads from it in a later step; FreeAll closes it.
void LoadResources(WeatherTask *t, HeapID heap) {
  const WeatherDesc *d = t->desc;
  if (d->hasParticles || d->billboardCount) t->arc = QJL_ArcSysCreateFileHandle(d->archive, heap);
  if (!d->hasParticles || !t->arc) return;
  const s32 chars = ClActSys_LoadChars(t->arc, d->charMember, FALSE, CLACT_VRAM_MAIN, heap);
  const s32 pltt = ClActSys_LoadPlttRange(t->arc, d->plttMember, CLACT_VRAM_MAIN, 0, 0, 1, heap);
  const s32 cells = ClActSys_LoadCellAnims(t->arc, d->cellMember, d->animMember, heap);
  // A member missing from the archive (or no free slot): no particles,
  // rather than actors over resources that are not there.
  if (chars < 0 || pltt < 0 || cells < 0) {
    std::fprintf(stderr, "qzport: weather archive %u: its sprite files did not load; the weather has no particles\n",
                 d->archive);
    // Frees just what did load. Zero is a valid resource number, so failure is told by the sign.
    if (chars >= 0) ClActSys_FreeChars((u32)chars);
    if (pltt >= 0) ClActSys_FreePltt((u32)pltt);
    if (cells >= 0) ClActSys_FreeCellAnims((u32)cells);
    return;
  }
  t->charRes = (u16)chars;
  t->plttRes = (u16)pltt;
  t->cellRes = (u16)cells;
  // Set only with all three resources in place. Allocate makes no actors without it, and FreeAll
  // frees the three numbers on the strength of it.
  t->spriteLoaded = 1;
}

void LoadBillboards(WeatherTask *t, HeapID heap) {
  const WeatherDesc *d = t->desc;
  // The count comes from loaded data, so it is held to the size of the billboard array.
  const u32 n = d->billboardCount < WEATHER_BILLBOARDS ? d->billboardCount : (u32)WEATHER_BILLBOARDS;
  for (u32 i = 0; i < n && t->arc; i++) {
    const WeatherBgTexSetup &s = d->billboards[i];
    const Field3DBGTexParams p = {s.member, s.sizeS, s.sizeT, s.repeat, s.flip, s.format, s.color0, BILLBOARD_ALPHA};
    Field3DBG_LoadBillboardTexture(t->billboards[i], t->arc, &p, heap);
    // Hidden after loading, so nothing appears before a stage function asks for it. The billboards
    // themselves belong to the manager; the task owns just the textures it loads into them.
    Field3DBG_SetBillboardVisible(t->billboards[i], FALSE);
    Field3DBG_SetBillboardPolygonId(t->billboards[i], WEATHER_BILLBOARD_POLYGON_ID);
    // Kept per billboard so that FreeAll frees exactly the textures this task loaded.
    t->billboardLoaded[i] = 1;
  }
}

void Allocate(WeatherTask *t, HeapID heap) {
  const WeatherDesc *d = t->desc;
  // Never less than the kinds' own work, whatever the ROM's size says.
  t->work = QJL_HeapAlloc(heap, d->workSize > WEATHER_WORK_MIN ? d->workSize : (u32)WEATHER_WORK_MIN, TRUE);
  // The work exists even without sprites, so the stage functions can still run, with particles
  // that have no actor.
  if (!t->spriteLoaded) return;
  const WeatherObjSetup &o = WEATHER_OBJ_SETUP;
  for (WeatherParticle &p : t->particles) {
    p.task = t;
    p.actor = ClActor_Create(t->unit, t->charRes, t->plttRes, t->cellRes, &o.actor, o.surface, heap);
    // A failed actor leaves a null pointer in that particle and the loop goes on; FreeAll tests
    // for it.
    if (!p.actor) continue;
    ClActor_SetVisible(p.actor, FALSE);
    ClActor_SetDrawAnim(p.actor, FALSE);
  }
}

// Releases in order of dependence: the sound while its id is still known, the actors before the
// sprite resources they draw with, the archive last. It clears no pointers, so Reset must follow,
// as it does at both calls.
void FreeAll(WeatherTask *t) {
  WeatherTask_StopSe(t);
  for (WeatherParticle &p : t->particles)
    if (p.actor) ClActor_Delete(p.actor);
  if (t->work) QJL_HeapFree(t->work);
  for (u32 i = 0; i < WEATHER_BILLBOARDS; i++) {
    if (!t->billboardLoaded[i]) continue;
    Field3DBG_FreeBillboardTexture(t->billboards[i]);
    Field3DBG_SetBillboardVisible(t->billboards[i], FALSE);
  }
  if (t->spriteLoaded) {
    ClActSys_FreeChars(t->charRes);
    ClActSys_FreePltt(t->plttRes);
    ClActSys_FreeCellAnims(t->cellRes);
  }
  if (t->arc) QJL_ArcToolFree(t->arc);
}

// Clears everything but what the task was given at creation.
void Reset(WeatherTask *t) {
  // The copy is taken before the memset and just the creation values are put back. The zeroed
  // state is what makes the task idle again, as no line here stores the idle state by name.
  WeatherTask keep = *t;
  std::memset(t, 0, sizeof *t);
  t->unit = keep.unit;
  t->fog = keep.fog;
  t->light = keep.light;
  t->sound = keep.sound;
  t->fogCtrl = keep.fogCtrl;
  t->camera = keep.camera;
  t->billboards = keep.billboards;
  t->season = keep.season;
}

// Each linked particle once from the head; a move may remove its particle,
// so its next link is read first. The walk counts the particles rather
// than stopping at the head: a head that removes itself would make its
// next the head and end the walk there, and no other drop would move.
void MoveParticles(WeatherTask *t) {
  const WeatherMoveFunc move = t->desc->move;
  if (!move) return;
  WeatherParticle *p = t->head;
  // The count is taken once, before any move, so removals do not shorten the walk. The tests on p
  // and on the head end it early if the list runs out.
  for (u32 n = t->particleCount; n > 0 && p && t->head; n--) {
    WeatherParticle *next = p->next;
    move(p);
    p = next;
  }
}

// A cross-fade's fog change, second leg: from almost none to the target
// offset at the new depth shift, once the first leg has ended.
void ApplyQueuedFog(WeatherTask *t) {
  // While the first leg still runs, or with no fog object, the change simply stays queued and is
  // looked at again on the next update.
  if (!t->fogQueued || !t->fog || FieldFog_IsAnimationRunning(t->fog)) return;
  // This leg gets half of the queued frames: 60 queued gives 30 here.
  FieldFog_AnimateEx(t->fog, WEATHER_FOG_CLEAR, t->fogQueuedOffset, t->fogQueuedShift, t->fogQueuedShift,
                     t->fogQueuedFrames / 2);
  t->fogQueued = 0;
}

// Uses the field's ambience player when asked to and when there is one, else a plain sound effect.
// WeatherTask_StopSe makes the same choice again, so soundViaField must not change while a sound
// plays.
void PlayNow(WeatherTask *t, u16 sound) {
  if (t->soundViaField && t->sound)
    FieldSnd_PlayAmbience(t->sound, sound);
  else
    QJL_SndSEPlay(sound);
}

// Starts a sound that PlaySe had to put off because the sound load thread was busy. Called from
// the running states of WeatherTask_Update until it succeeds.
void RetrySound(WeatherTask *t) {
  if (t->soundState != WEATHER_SOUND_WAITING || QJL_SndIsLoadThreadRunning()) return;
  PlayNow(t, t->soundId);
  t->soundState = WEATHER_SOUND_PLAYING;
}

// ---- the manager

void UploadBillboards(QJL_TCB *, void *work) {
  // Runs as the vblank task that FieldWeather_Create adds, with the manager as its work, and goes
  // over every billboard whether or not a weather uses it.
  auto *w = (FieldWeather *)work;
  for (Field3DBGBillboard *bb : w->billboards) Field3DBG_ReleaseBillboardTextureVram(bb);
}

// Overwrites the record of the loaded overlay, so the old one has to be unloaded first.
void LoadOverlay(FieldWeather *w, u16 id) {
  w->overlay = OverlayOf(id);
  if (w->overlay != NO_OVERLAY) QJL_OvlLoad((s32)w->overlay);
}

// Works from the recorded number, not the weather id, so it is right whatever current and next
// say, and a second call does nothing.
void UnloadOverlay(FieldWeather *w) {
  if (w->overlay != NO_OVERLAY) QJL_OvlUnload((s32)w->overlay);
  w->overlay = NO_OVERLAY;
}

// No weather (0xFFFF) leaves the task idle.
void StartTask(WeatherTask *t, u16 id, u32 loadMode, BOOL fadeIn, u32 applyMode, BOOL viaField, HeapID heap) {
  if (const WeatherDesc *d = DescOf(id)) WeatherTask_Start(t, d, loadMode, fadeIn, applyMode, viaField, heap);
}

// Must come after StartTask, which still needs next and the sound flag that are reset here.
void Finish(FieldWeather *w) {
  w->current = w->next;
  w->next = FIELD_WEATHER_NONE;
  w->soundViaField = 1;
  w->transitionStep = 0;
}

// One step per update. With no weather running, the first update finds nothing to end, the second
// sees the idle task, the third loads the overlay and the fourth starts the new weather.
void UpdateSequential(FieldWeather *w, HeapID heap) {
  switch (w->transitionStep) {
  case 1:
    WeatherTask_RequestEnd(w->tasks[0], TRUE, WEATHER_APPLY_OWN);
    w->transitionStep = 2;
    break;
  case 2:
    // The overlay may go only when the old task is idle, which is after its exit stage and its
    // freeing.
    if (WeatherTask_GetPhase(w->tasks[0]) != WEATHER_PHASE_IDLE) break;
    UnloadOverlay(w);
    w->transitionStep = 3;
    break;
  case 3:
    LoadOverlay(w, w->next);
    w->transitionStep = 4;
    break;
  case 4:
    // Load mode 1 spreads the loading over several updates.
    StartTask(w->tasks[0], w->next, 1, TRUE, WEATHER_APPLY_OWN, w->soundViaField, heap);
    Finish(w);
    break;
  default: break;
  }
}

// Runs both tasks at once: the new weather fades in on task 1 while the old one fades out on task
// 0. Unlike the sequential path, it neither loads nor unloads an overlay.
void UpdateCrossfade(FieldWeather *w, HeapID heap) {
  switch (w->transitionStep) {
  case 1:
    StartTask(w->tasks[1], w->next, 1, TRUE, WEATHER_APPLY_CROSSFADE, w->soundViaField, heap);
    WeatherTask_RequestEnd(w->tasks[0], TRUE, WEATHER_APPLY_CROSSFADE);
    w->transitionStep = 2;
    break;
  case 2: {
    if (WeatherTask_GetPhase(w->tasks[0]) != WEATHER_PHASE_IDLE) break;
    // The tasks trade places, so outside a transition task 0 holds the current weather and task 1
    // is idle, ready for the next cross-fade.
    WeatherTask *t = w->tasks[0];
    w->tasks[0] = w->tasks[1];
    w->tasks[1] = t;
    Finish(w);
    break;
  }
  default: break;
  }
}

typedef void (*WeatherTransitionFunc)(FieldWeather *w, HeapID heap);
// Indexed by transitionMode, so the order must match the 0 and 1 that StartTransition stores.
QZ_MACHDATA WeatherTransitionFunc WEATHER_TRANSITION_FUNCS[2] = {UpdateSequential, UpdateCrossfade};

BOOL StartTransition(FieldWeather *w, u16 id) {
  if (w->transitionStep != 0) {
    // There is one slot: a later request replaces an earlier one still waiting. FALSE is returned
    // although the change will be tried once the running transition ends.
    w->queued = id;
    return FALSE;
  }
  // Asking for the weather already running is refused, except for clear, which goes through the
  // transition again.
  if (id == w->current && id != FIELD_WEATHER_CLEAR) return FALSE;
  w->next = id;
  w->soundViaField = 1;
  // Flake to blizzard gives 1, a cross-fade; flake to rain, or a start from no weather, gives 0,
  // the sequence.
  w->transitionMode = IsSnow(w->current) && IsSnow(id) && w->current != id ? 1 : 0;
  w->transitionStep = 1;
  return TRUE;
}

} // namespace

// ---- the manager

FieldWeather *FieldWeather_Create(FieldCamera *camera, FieldLight *light, FieldFog *fog, FieldFogCtrl *ctrl,
                                  FieldSnd *sound, u32 season, HeapID heap) {
  auto *w = (FieldWeather *)QJL_HeapAlloc(heap, sizeof(FieldWeather), TRUE);
  for (u32 i = 0; i < WEATHER_BILLBOARDS; i++) {
    const WeatherBgSetup &s = WEATHER_BG_SETUPS[i];
    const Field3DBGParams p = {s.width, s.height, s.depth, s.polygonId};
    w->billboards[i] = Field3DBG_CreateBillboard(&p, heap);
  }
  // Zero is not "no weather", so the zeroed allocation is not enough for these three ids.
  w->current = w->next = w->queued = FIELD_WEATHER_NONE;
  w->soundViaField = 1;
  w->overlay = NO_OVERLAY;
  w->unit = ClActUnit_Create(WEATHER_UNIT_ACTORS, WEATHER_UNIT_PRIORITY, heap);
  ClActUnit_SetVisibleAnimOnly(w->unit, TRUE);
  ClActUnit_SetSharedParams(w->unit, TRUE);
  w->renderer = ClActRenderer_Create(&WEATHER_SURFACE_SETUP.surface, 1, heap);
  ClActUnit_SetRenderer(w->unit, w->renderer);
  // The tasks keep a pointer to the manager's billboard array and make actors in its unit, so both
  // have to exist first, and the manager must outlive the tasks.
  for (WeatherTask *&t : w->tasks) t = WeatherTask_Create(w->unit, camera, light, fog, ctrl, w, sound, season, heap);
  w->vblank = QJL_VBlankTCBAdd(UploadBillboards, w, WEATHER_VBLANK_PRIORITY);
  return w;
}

// The vblank task goes first, as it walks the billboards. The tasks go before the unit, the
// renderer and the billboards, because ending them deletes their actors and frees their textures.
void FieldWeather_Delete(FieldWeather *w) {
  if (!w) return;
  if (w->vblank) QJL_TCBRemove(w->vblank);
  for (WeatherTask *t : w->tasks) WeatherTask_Delete(t);
  UnloadOverlay(w);
  ClActUnit_Delete(w->unit);
  ClActRenderer_Delete(w->renderer);
  for (Field3DBGBillboard *bb : w->billboards) Field3DBG_DeleteBillboard(bb);
  QJL_HeapFree(w);
}

// Sets the weather at once, without a transition: both tasks are ended on the spot, a transition
// under way is dropped, and the new weather starts on task 0 with no fade and with all of its
// loading in one update.
void SetWeatherInit(FieldWeather *w, u32 weatherId, HeapID heap) {
  if (!w) return;
  const u16 id = CheckedId(weatherId);
  if (id == w->current && id != FIELD_WEATHER_CLEAR) return;
  for (WeatherTask *t : w->tasks) WeatherTask_ForceEnd(t);
  UnloadOverlay(w);
  w->transitionStep = 0;
  LoadOverlay(w, id);
  StartTask(w->tasks[0], id, 0, FALSE, WEATHER_APPLY_OWN, TRUE, heap);
  w->current = id;
  w->next = FIELD_WEATHER_NONE;
}

// The transition step runs before the tasks, so a task started in this call also gets its first
// update in it. A queued change starts here at step 1 but takes its first step on the next call.
void FieldWeather_Update(FieldWeather *w, HeapID heap) {
  if (!w) return;
  // The mask keeps the index inside the table of two. With transitionStep at 0 either function
  // does nothing.
  WEATHER_TRANSITION_FUNCS[w->transitionMode & 1](w, heap);
  if (w->transitionStep == 0 && w->queued != FIELD_WEATHER_NONE) {
    const u16 id = w->queued;
    w->queued = FIELD_WEATHER_NONE;
    StartTransition(w, id);
  }
  WeatherTask_Update(w->tasks[0], heap);
  WeatherTask_Update(w->tasks[1], heap);
}

// FALSE does not always mean refused: a request made during a transition is queued and also
// returns FALSE.
BOOL FieldWeather_RequestChange(FieldWeather *w, u32 weatherId) {
  return w ? StartTransition(w, CheckedId(weatherId)) : FALSE;
}

// Without fade: the new weather's sound plays as a plain sound effect; the
// flag comes back when the transition ends.
BOOL FieldWeather_RequestChangeNoFade(FieldWeather *w, u32 weatherId) {
  if (!w) return FALSE;
  const BOOL started = StartTransition(w, CheckedId(weatherId));
  // Set after StartTransition, which puts the flag back to 1. StartTask hands it to the new task
  // later, when that is started.
  w->soundViaField = 0;
  return started;
}

void FieldWeather_Draw(FieldWeather *w) {
  if (!w) return;
  for (Field3DBGBillboard *bb : w->billboards) Field3DBG_DrawBillboard(bb);
}

// Narrower than the name: it tells whether either task is still loading, not whether a weather is
// running.
BOOL FieldWeather_IsTaskActive(FieldWeather *w) {
  if (!w) return FALSE;
  return WeatherTask_GetPhase(w->tasks[0]) == WEATHER_PHASE_LOADING ||
         WeatherTask_GetPhase(w->tasks[1]) == WEATHER_PHASE_LOADING;
}

// With no manager (a field without weather) the weather reads clear.
u32 FieldWeather_GetWeatherId(FieldWeather *w) { return w ? w->current : (u32)FIELD_WEATHER_CLEAR; }

// ---- the task

WeatherTask *WeatherTask_Create(ClActUnit *unit, FieldCamera *camera, FieldLight *light, FieldFog *fog,
                                FieldFogCtrl *ctrl, FieldWeather *manager, FieldSnd *sound, u32 season, HeapID heap) {
  auto *t = (WeatherTask *)QJL_HeapAlloc(heap, sizeof(WeatherTask), TRUE);
  t->unit = unit;
  t->camera = camera;
  t->light = light;
  t->fog = fog;
  t->fogCtrl = ctrl;
  t->sound = sound;
  t->billboards = manager->billboards;
  t->season = (u16)season;
  return t;
}

// Loads nothing itself; it stores the settings and picks the first loading state, and
// WeatherTask_Update does the rest. It overwrites the description without freeing anything, so the
// task must be idle.
void WeatherTask_Start(WeatherTask *t, const WeatherDesc *desc, u32 loadMode, BOOL fadeIn, u32 applyMode,
                       BOOL viaFieldSound, HeapID) {
  t->desc = desc;
  // Fade flag in the high four bits, apply mode in the low four: fading in with apply mode 1 gives
  // 0x11.
  t->mode = (u8)((fadeIn ? 1 : 0) << 4 | (applyMode & 0xF));
  t->loadMode = (u8)loadMode;
  // Mode 0 loads everything in one update, so init runs on the second; otherwise loading takes
  // three updates and init first runs on the fourth.
  t->state = loadMode == 0 ? WEATHER_STATE_LOAD_ALL : WEATHER_STATE_LOAD_RES;
  t->soundViaField = viaFieldSound ? 1 : 0;
}

// Handles one state per call. A stage that reports it is not finished leaves the state as it is
// and is run again on the next call.
void WeatherTask_Update(WeatherTask *t, HeapID heap) {
  if (!t || t->state == WEATHER_STATE_IDLE) return;
  ApplyQueuedFog(t);
  const WeatherDesc *d = t->desc;
  switch (t->state) {
  case WEATHER_STATE_LOAD_ALL:
    LoadResources(t, heap);
    LoadBillboards(t, heap);
    Allocate(t, heap);
    t->started = 1;
    t->state = WEATHER_STATE_INIT;
    break;
  case WEATHER_STATE_LOAD_RES:
    LoadResources(t, heap);
    t->state = WEATHER_STATE_LOAD_BILLBOARDS;
    break;
  case WEATHER_STATE_LOAD_BILLBOARDS:
    LoadBillboards(t, heap);
    t->state = WEATHER_STATE_ALLOC;
    break;
  case WEATHER_STATE_ALLOC:
    Allocate(t, heap);
    t->state = WEATHER_STATE_INIT;
    break;
  case WEATHER_STATE_INIT:
    // From here on the exit stage has something to undo. A task ended before this point in the
    // staged load skips its exit stage.
    t->started = 1;
    RetrySound(t);
    // The fade flag given at the start picks between fading in and appearing at full strength;
    // both lead to the main state.
    if (RunStage(t, d->init, heap)) t->state = FadeFlag(t) ? WEATHER_STATE_FADE_IN : WEATHER_STATE_INIT_NO_FADE;
    break;
  case WEATHER_STATE_FADE_IN:
    if (RunStage(t, d->fadeIn, heap)) t->state = WEATHER_STATE_MAIN;
    MoveParticles(t);
    RetrySound(t);
    break;
  case WEATHER_STATE_INIT_NO_FADE:
    if (RunStage(t, d->initNoFade, heap)) t->state = WEATHER_STATE_MAIN;
    RetrySound(t);
    break;
  case WEATHER_STATE_MAIN:
    // The result is ignored: the main state goes on until a request to end or a forced end.
    RunStage(t, d->main, heap);
    MoveParticles(t);
    RetrySound(t);
    break;
  case WEATHER_STATE_INIT_FADE_OUT:
    if (RunStage(t, d->initFadeOut, heap)) t->state = WEATHER_STATE_FADE_OUT;
    MoveParticles(t);
    RetrySound(t);
    break;
  case WEATHER_STATE_FADE_OUT:
    if (RunStage(t, d->fadeOut, heap)) t->state = WEATHER_STATE_EXIT;
    MoveParticles(t);
    RetrySound(t);
    break;
  case WEATHER_STATE_EXIT:
    if (!t->started || RunStage(t, d->exit, heap)) t->state = WEATHER_STATE_FREE;
    break;
  case WEATHER_STATE_FREE:
    FreeAll(t);
    // Must follow FreeAll, as it drops the pointers FreeAll uses; it also returns the task to
    // idle, which the manager is waiting for.
    Reset(t);
    break;
  default: break;
  }
}

void WeatherTask_RequestEnd(WeatherTask *t, BOOL fadeOut, u32 applyMode) {
  if (!t || t->state == WEATHER_STATE_IDLE) return;
  const u32 phase = WeatherTask_GetPhase(t);
  // A second request while already ending is ignored, so a fade-out under way does not begin
  // again.
  if (phase == WEATHER_PHASE_ENDING || phase == WEATHER_PHASE_EXITING) return;
  // Replaces the settings from the start, so the fade-out stages see the apply mode of this
  // request.
  t->mode = (u8)((fadeOut ? 1 : 0) << 4 | (applyMode & 0xF));
  // Relies on the order of the states: loading and init come before the visible stages. A weather
  // that has not got past init has nothing to fade, so it goes straight to exit.
  if (t->state <= WEATHER_STATE_INIT)
    t->state = WEATHER_STATE_EXIT;
  else
    t->state = fadeOut ? WEATHER_STATE_INIT_FADE_OUT : WEATHER_STATE_EXIT;
}

// Ends the task within this call instead of stepping through the states, so no fade is played. On
// return the task is idle and can be started again.
void WeatherTask_ForceEnd(WeatherTask *t) {
  if (!t || t->state == WEATHER_STATE_IDLE) return;
  if (t->state <= WEATHER_STATE_EXIT && t->desc->exit) t->desc->exit(t, ApplyMode(t), 0);
  FreeAll(t);
  Reset(t);
}

// A null task or a state past the table reads as idle.
u32 WeatherTask_GetPhase(const WeatherTask *t) {
  return t && t->state < WEATHER_TASK_STATES ? (u32)WEATHER_STATE_KINDS[t->state] : (u32)WEATHER_PHASE_IDLE;
}

void WeatherTask_Delete(WeatherTask *t) {
  if (!t) return;
  WeatherTask_ForceEnd(t);
  QJL_HeapFree(t);
}

// ---- sound

void WeatherTask_PlaySe(WeatherTask *t, u16 sound) {
  // The old sound has to be stopped first, since stopping it uses the id that the next line
  // replaces.
  WeatherTask_StopSe(t);
  t->soundId = sound;
  if (QJL_SndIsLoadThreadRunning()) {
    // The load thread is busy: the id is kept and RetrySound plays it on a later update.
    t->soundState = WEATHER_SOUND_WAITING;
    return;
  }
  PlayNow(t, sound);
  t->soundState = WEATHER_SOUND_PLAYING;
}

void WeatherTask_StopSe(WeatherTask *t) {
  if (t->soundState != WEATHER_SOUND_PLAYING) return;
  // The same test as in PlayNow, so the sound is stopped by the route that started it.
  if (t->soundViaField && t->sound)
    FieldSnd_StopAmbience(t->sound, t->soundId);
  else
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(t->soundId));
  t->soundState = WEATHER_SOUND_NONE;
}

// Plays without recording the id, so WeatherTask_StopSe does not stop this sound. While the load
// thread runs it is dropped, not put off.
void WeatherTask_PlaySeDirect(WeatherTask *t, u16 sound) {
  if (!QJL_SndIsLoadThreadRunning()) PlayNow(t, sound);
}

// Like WeatherTask_PlaySeDirect, neither recorded nor retried, but with a volume of its own.
void WeatherTask_PlaySeWithVolume(WeatherTask *t, u16 sound, s32 volume) {
  if (QJL_SndIsLoadThreadRunning()) return;
  if (t->soundViaField && t->sound)
    FieldSnd_PlayAmbienceEx(t->sound, sound, volume);
  else
    QJL_SndSEPlayEx(sound, volume);
}

}  // namespace QZ_NS
