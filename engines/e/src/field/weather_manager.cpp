// The weather manager holds the weather in force and changes it: at once
// when the field map is set up, over frames (fade out, unload, load, fade
// in) when the player walks into a map of another weather or a script asks.
// Below it the weather system keeps one slot per weather id with its
// loaded graphics, its work record and its running effect task.
#include "e/weather.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "gx/gx_g2.h"

#include "e/bg_config.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/fog.h"
#include "e/heap.h"
#include "e/qjx_gfx.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// The tasks' places in the main queue: the change before the loading
// before the effects.
enum : u32 { CHANGE_TASK_PRIORITY = 0, LOAD_TASK_PRIORITY = 1, EFFECT_TASK_PRIORITY = 4 };
enum : u32 { WEATHER_LAYER = 2, LAYER_3D = 0, PLANE_OBJ = 16, ROM_ROWS = 5 };

constexpr s16 NO_BG = -1;
constexpr u16 NO_SPRITES = WEATHER_NO_SPRITES;

} // namespace

// The cells of the descriptor table the ROM image gives: sprite set,
// background set and kind work size of weathers 0, 1, 2, 3 and 7 (the rain
// rows' sprite set is the program's 0).
struct WeatherRomCells {
  // The order and widths of these fields match the layout string given to VAZ_ROM_TABLE below, so
  // both must change together.
  u16 spriteSet;
  s16 bgSet;
  s32 kindWorkSize;
};
QZ_MACHDATA WeatherRomCells sWeatherRomCells[ROM_ROWS];
VAZ_ROM_TABLE("weather_manager_sWeatherRomCells", sWeatherRomCells, "u16,s16,s32")
QZ_MACHDATA WeatherGfxVarcData sWeatherGfxVarcData[WEATHER_BG_ROWS];
VAZ_ROM_TABLE("weather_manager_sWeatherGfxVarcData", sWeatherGfxVarcData, "u32*3")

// The descriptor table, also the system's slots: its run-time columns are
// machine memory a reset puts back.
QZ_MACHDATA WeatherDescriptor ov01_022098B0[WEATHER_IDS] = {
    {NO_SPRITES, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021EC8F8},
    {0, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021EC94C},
    {0, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021EC94C},
    {0, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021EC94C},
    {1, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, WeatherKind_SnowTask},
    {1, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, WeatherKind_SnowTask},
    {1, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, WeatherKind_SnowTask},
    {NO_SPRITES, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021EC8F8},
    {4, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, WeatherKind_SparkleTask},
    {NO_SPRITES, 6, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021ED584},
    {NO_SPRITES, 6, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021ED584},
    {NO_SPRITES, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021ED710},
    {NO_SPRITES, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021ED924},
    {NO_SPRITES, NO_BG, 0, nullptr, nullptr, 0, 0, nullptr, ov01_021EDA50},
};

namespace {

// Pairs each ROM row with its weather id; the last row, for example, belongs to weather 7.
constexpr u32 kRomRowIds[ROM_ROWS] = {0, 1, 2, 3, 7};

// The argument is evaluated before the call, so an operation written inside a Check is carried out
// as well as tested.
void Check(bool ok) {
  if (!ok) QJX_AssertFail();
}

// Gives null when the heap has no room, so callers test the result before they use it.
void *AllocCleared(u32 size) {
  void *p = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (p) std::memset(p, 0, size);
  return p;
}

// The ROM's cells into the table; a background row past the table's 9 is
// none. A kind's work is never smaller than the record it keeps.
void FillRomCells() {
  for (u32 r = 0; r < ROM_ROWS; r++) {
    WeatherDescriptor &d = ov01_022098B0[kRomRowIds[r]];
    const WeatherRomCells &c = sWeatherRomCells[r];
    // Only weathers 0 and 7 take their sprite set from the ROM; the rain rows keep the 0 of the
    // table above.
    if (kRomRowIds[r] == 0 || kRomRowIds[r] == 7) d.spriteSet = c.spriteSet;
    d.bgSet = c.bgSet;
    if (c.bgSet >= (s16)WEATHER_BG_ROWS) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": weather %u names background row %d of %u\n",
                   (unsigned)kRomRowIds[r], c.bgSet, (unsigned)WEATHER_BG_ROWS);
      d.bgSet = NO_BG;
    }
    d.kindWorkSize = c.kindWorkSize;
  }
  // This pass covers all rows, also those without ROM cells, whose size starts at 0. Sizes are
  // only ever raised here, so filling the table again for the next field map gives the same
  // result.
  for (WeatherDescriptor &d : ov01_022098B0) {
    const s32 own = (s32)WeatherKind_WorkSize(d.effectTask);
    if (d.kindWorkSize < own) d.kindWorkSize = own;
  }
}

// An id the save or a map header gives past the table reads as weather 0.
u32 KnownWeather(u32 weather) {
  // The result is used as an index into the slots, so both ways of setting a weather pass their id
  // through here first.
  if (weather < WEATHER_IDS) return weather;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": weather %u is none of the %u, weather 0 taken\n", (unsigned)weather,
               (unsigned)WEATHER_IDS);
  return 0;
}

// Takes the address of the pointer so that it can clear it; a second call on the same field then
// does nothing.
void DestroyTask(SysTask **task) {
  if (*task) SysTask_Destroy(*task);
  *task = nullptr;
}

// The weather's layer back under the scene and blending off.
void ResetLayer(const WeatherDescriptor *slot) {
  // A weather without a background never changed the layers, so they and the blending are left
  // alone.
  if (slot->bgSet < 0) return;
  ToggleBgLayer(WEATHER_LAYER, FALSE);
  // Undoes the order set in WeatherSystem_Start, where the weather's layer has priority 1 and the
  // 3D layer 2. A lower number is drawn in front.
  SetBgPriority(WEATHER_LAYER, 3);
  SetBgPriority(LAYER_3D, 1);
  G2_BlendNone();
}

void FogOff(WeatherSystem *system) {
  if (system->fieldSystem && system->fieldSystem->fog) Fog_Set(system->fieldSystem->fog, FOG_ENABLED, FALSE, 0, 0, 0);
}

WeatherWork *NewWork(WeatherSystem *system, WeatherDescriptor *slot) {
  WeatherWork *work = static_cast<WeatherWork *>(AllocCleared(sizeof(WeatherWork)));
  if (!work) return nullptr;
  work->system = system;
  work->descriptor = slot;
  work->state = 0, work->request = 0;
  // The empty list is a ring whose head points at itself; the effects test for this to see that no
  // particle is left.
  work->list.next = work->list.prev = &work->list;
  work->kindWork = nullptr;
  // From here on the slot counts as loaded or loading, since both load functions return early when
  // it has a work record.
  slot->work = work;
  return work;
}

WeatherSpriteResources *NewResources(WeatherDescriptor *slot) {
  if (!slot->resources) slot->resources = static_cast<WeatherSpriteResources *>(AllocCleared(sizeof(WeatherSpriteResources)));
  return slot->resources;
}

// ---------------------------------------------------------------- loading

BOOL WeatherSystem_Init(WeatherSystem *system, WeatherDescriptor *slot) {
  // A slot that already has its work record is left as it is and reported as a success.
  if (slot->work) return TRUE;
  WeatherWork *work = NewWork(system, slot);
  if (!work) return FALSE;
  const bool sprites = slot->spriteSet != NO_SPRITES;
  if (sprites && !slot->resources) {
    WeatherSpriteResources *set = NewResources(slot);
    if (!set) {
      // The record is taken back out of the slot, so that a later load starts afresh instead of
      // finding a half-made one.
      Heap_Free(work);
      slot->work = nullptr;
      return FALSE;
    }
    for (u32 kind : {WEATHER_RES_CELLS, WEATHER_RES_ANIMS, WEATHER_RES_CHARS, WEATHER_RES_PLTT})
      WeatherDraw_LoadSpriteResource(system, slot, kind);
    WeatherDraw_BuildSpriteHeader(system, set);
  }
  // The sprites are created from the work record, so it gets the resources first, after their
  // header has been built.
  work->resources = slot->resources;
  if (sprites) WeatherDraw_CreateSprites(work);
  for (u32 step = 0; step < 3; step++) WeatherDraw_LoadBgStep(system, slot->bgSet, step);
  slot->status = WEATHER_SLOT_READY;
  return TRUE;
}

// Does one step each time it runs, with sprite and background loads taking turns so that no single
// frame carries them all. After steps 0 to 7 the ninth run builds the sprites and marks the slot
// ready.
void LoadTask(SysTask *task, void *data) {
  WeatherDescriptor *slot = static_cast<WeatherDescriptor *>(data);
  WeatherWork *work = slot->work;
  WeatherSystem *system = work ? work->system : nullptr;
  // The system is reached through the work record, so without one the task has nothing to load
  // into and ends itself.
  if (!system) {
    SysTask_Destroy(task);
    slot->loadTask = nullptr;
    return;
  }
  const bool sprites = slot->spriteSet != NO_SPRITES;
  switch (slot->loadStep) {
  case 0:
    if (sprites) Check(NewResources(slot) != nullptr);
    break;
  case 1: WeatherDraw_LoadSpriteResource(system, slot, WEATHER_RES_CELLS); break;
  case 2: WeatherDraw_LoadBgStep(system, slot->bgSet, 0); break;
  case 3: WeatherDraw_LoadSpriteResource(system, slot, WEATHER_RES_ANIMS); break;
  case 4: WeatherDraw_LoadBgStep(system, slot->bgSet, 1); break;
  case 5: WeatherDraw_LoadSpriteResource(system, slot, WEATHER_RES_CHARS); break;
  case 6: WeatherDraw_LoadBgStep(system, slot->bgSet, 2); break;
  case 7: WeatherDraw_LoadSpriteResource(system, slot, WEATHER_RES_PLTT); break;
  default:
    if (sprites && slot->resources) WeatherDraw_BuildSpriteHeader(system, slot->resources);
    work->resources = slot->resources;
    if (sprites) WeatherDraw_CreateSprites(work);
    slot->status = WEATHER_SLOT_READY;
    slot->loadStep = 0;
    // The pointer is cleared as the task ends, so that a later unload does not destroy it a second
    // time. The return also skips the increment, leaving the step at 0 for the next load.
    slot->loadTask = nullptr;
    SysTask_Destroy(task);
    return;
  }
  slot->loadStep++;
}

BOOL LoadOverFrames(WeatherSystem *system, WeatherDescriptor *slot) {
  if (slot->work) return TRUE;
  // The work record must exist before the task runs, since the task finds the system through it.
  if (!NewWork(system, slot)) return FALSE;
  slot->loadTask = SysTask_CreateOnMainQueue(LoadTask, slot, LOAD_TASK_PRIORITY);
  slot->status = WEATHER_SLOT_LOADING;
  slot->loadStep = 0;
  return TRUE;
}

// The slot must be loaded and ready, not loading or already running. The state passed in decides
// whether the effect fades in or begins at full strength.
BOOL WeatherSystem_Start(WeatherSystem *system, WeatherDescriptor *slot, u16 state, u16 fogFlag) {
  WeatherWork *work = slot->work;
  if ((slot->spriteSet != NO_SPRITES && !slot->resources) || !work || slot->status != WEATHER_SLOT_READY) return FALSE;
  SysTask *task = SysTask_CreateOnMainQueue(slot->effectTask, work, EFFECT_TASK_PRIORITY);
  // Nothing in the slot has been changed yet, so a failure here leaves it ready for another try.
  if (!task) return FALSE;
  work->effectTask = task;
  slot->status = WEATHER_SLOT_RUNNING;
  work->state = state, work->request = 0;
  work->list.next = work->list.prev = &work->list;
  work->fogFlag = fogFlag;
  work->soundPlaying = 0;
  const VEC_Vec *target = QVS_G3dGlbGetCameraTarget();
  work->cameraReference = target ? *target : VEC_Vec{0, 0, 0};
  // A second start of the same load keeps no work of the first.
  if (work->kindWork) Heap_Free(work->kindWork);
  // This may stay null, either because the kind keeps no record or because the heap is full; the
  // effect tasks test for that.
  work->kindWork = slot->kindWorkSize > 0 ? AllocCleared((u32)slot->kindWorkSize) : nullptr;
  if (slot->bgSet >= 0) {
    // The layer stays hidden until the effect itself switches it on with its blend weights set.
    ToggleBgLayer(WEATHER_LAYER, FALSE);
    SetBgPriority(WEATHER_LAYER, 1);
    SetBgPriority(LAYER_3D, 2);
  }
  (void)system;
  return TRUE;
}

// Takes a slot apart in any status. Each part is tested before it is freed, so a slot that was
// never loaded passes through with only its fog, and any layer of its own, switched off.
void ov01_021EBB90(WeatherSystem *system, WeatherDescriptor *slot) {
  ResetLayer(slot);
  WeatherWork *work = slot->work;
  if (work) {
    // The particles go before the sprites, and the sprites before the resources they were made
    // from.
    WeatherObject_DeleteAll(&work->list);
    if (slot->spriteSet != NO_SPRITES) WeatherDraw_DeleteSprites(work);
  }
  if (slot->resources) {
    WeatherDraw_ReleaseSpriteResources(system, slot->resources);
    Heap_Free(slot->resources);
    slot->resources = nullptr;
    DestroyTask(&slot->loadTask);
  }
  if (work) {
    if (work->soundPlaying) ov01_021EDAE0(work);
    if (work->kindWork) Heap_Free(work->kindWork);
    work->kindWork = nullptr;
    // A weather without sprites has no resources, so its loading task is stopped here; for the
    // others it may already be gone, and the call then does nothing.
    if (slot->status == WEATHER_SLOT_LOADING) DestroyTask(&slot->loadTask);
    if (slot->status == WEATHER_SLOT_RUNNING) DestroyTask(&work->effectTask);
    // Both the effect task and the sound delay task have the work record as their data, so they
    // must be gone before it is freed.
    DestroyTask(&work->soundDelayTask);
    Heap_Free(work);
    slot->work = nullptr;
  }
  FogOff(system);
}

// ---------------------------------------------------------------- the change over frames

void WeatherTask_ChangeWeather(SysTask *task, void *data) {
  // Goes from stop to unload, load, start and end, a state at a time. Only one weather is loaded
  // at once during a change, because the old one is unloaded before the new one's load begins.
  WeatherManager *m = static_cast<WeatherManager *>(data);
  WeatherSystem *system = m->system;
  switch (m->changeState) {
  case 0:
    Check(WeatherSystem_Process(system, WEATHER_OP_STOP, m->weather));
    m->changeState = 1;
    break;
  case 1:
    // The stop was only a request. The slot leaves the running status when its effect has faded
    // out and called ov01_021EBCA4; a slot that was not running passes straight on.
    if (system->slots[m->weather].status == WEATHER_SLOT_RUNNING) break;
    Check(WeatherSystem_Process(system, WEATHER_OP_UNLOAD, m->weather));
    m->changeState = 2;
    break;
  case 2:
    Check(WeatherSystem_Process(system, WEATHER_OP_LOAD_OVER_FRAMES, m->next));
    m->changeState = 3;
    break;
  case 3:
    if (system->slots[m->next].status != WEATHER_SLOT_LOADING) m->changeState = 4;
    break;
  case 4:
    Check(WeatherSystem_Process(system, WEATHER_OP_START_FADE_IN, m->next));
    // The weather in force changes only now, so until the new effect starts
    // WeatherManager_GetWeather still gives the old one.
    m->weather = m->next;
    m->next = 0;
    m->changeState = 5;
    break;
  default: {
    // The manager must be idle, with no task held, before the waiting request is passed on;
    // otherwise WeatherManager_ChangeWeather would only store it as pending again.
    m->changeState = WEATHER_CHANGE_IDLE;
    m->changeTask = nullptr;
    SysTask_Destroy(task);
    const u32 pending = m->pending;
    m->pending = WEATHER_NONE_PENDING;
    if (pending != WEATHER_NONE_PENDING) WeatherManager_ChangeWeather(m, pending);
    break;
  }
  }
}

} // namespace

// ---------------------------------------------------------------- the system

WeatherSystem *WeatherSystem_New(FieldSystem *fs) {
  WeatherSystem *system = static_cast<WeatherSystem *>(AllocCleared(sizeof(WeatherSystem)));
  if (!system) return nullptr;
  FillRomCells();
  // Every field map starts with its slots never loaded, as the overlay's
  // fresh table does; a slot left running when the last one ended would
  // hold a change on it for ever.
  for (WeatherDescriptor &d : ov01_022098B0) {
    d.work = nullptr, d.resources = nullptr, d.loadTask = nullptr;
    d.status = WEATHER_SLOT_NEVER, d.loadStep = 0;
  }
  WeatherDraw_Init(&system->draw);
  // The slots are the one global table, not a copy, so two systems alive at the same time would
  // work on each other's slots.
  system->slots = ov01_022098B0;
  system->bgTable = sWeatherGfxVarcData;
  system->fieldSystem = fs;
  system->archive = VARC_New(WEATHER_ARCHIVE, HEAP_FIELD_MAP);
  return system;
}

void WeatherSystem_Delete(WeatherManager *manager) {
  WeatherSystem *system = manager->system;
  if (!system) return;
  // All slots are unloaded first, while the drawing state and the archive still exist; an unload
  // releases sprites and resources through the system.
  for (u32 id = 0; id < WEATHER_IDS; id++) WeatherSystem_Process(system, WEATHER_OP_UNLOAD, id);
  FogOff(system);
  SetBgPriority(LAYER_3D, 1);
  ToggleBgLayer(WEATHER_LAYER, FALSE);
  WeatherDraw_Delete(&system->draw);
  if (system->archive) VARC_Delete(system->archive);
  Heap_Free(system);
  manager->system = nullptr;
}

// The single way into the slots. Stop and unload return TRUE even when there is nothing to do,
// which lets a change away from a weather that was never loaded pass its checks.
BOOL WeatherSystem_Process(WeatherSystem *system, u32 operation, u32 weather) {
  // Ids from 14 on name no row of the table.
  if (!system || weather >= WEATHER_IDS) return FALSE;
  WeatherDescriptor *slot = &system->slots[weather];
  switch (operation) {
  case WEATHER_OP_LOAD: return WeatherSystem_Init(system, slot);
  case WEATHER_OP_LOAD_OVER_FRAMES: return LoadOverFrames(system, slot);
  case WEATHER_OP_START_FADE_IN: return WeatherSystem_Start(system, slot, WEATHER_STATE_START_FADE_IN, 1);
  case WEATHER_OP_START_FULL: return WeatherSystem_Start(system, slot, WEATHER_STATE_START_FULL, 1);
  case WEATHER_OP_STOP:
    // Only leaves a note for the effect task, which looks at it in its running state. A stop that
    // arrives during a fade-in therefore waits until that fade has ended.
    if (slot->status == WEATHER_SLOT_RUNNING && slot->work) slot->work->request = WEATHER_REQUEST_STOP, slot->work->fogFlag = 1;
    return TRUE;
  case WEATHER_OP_UNLOAD: ov01_021EBB90(system, slot); return TRUE;
  default: return FALSE;
  }
}

// Called by an effect task in its last state, and destroys that same task, so the caller must do
// no more effect work afterwards. The work record and graphics stay loaded, and the slot can be
// started again without loading.
void ov01_021EBCA4(WeatherWork *work) {
  WeatherDescriptor *slot = work->descriptor;
  ResetLayer(slot);
  if (slot->work != work) return;
  WeatherObject_DeleteAll(&work->list);
  if (work->soundPlaying) ov01_021EDAE0(work);
  if (slot->status == WEATHER_SLOT_RUNNING) {
    DestroyTask(&work->effectTask);
    slot->status = WEATHER_SLOT_READY;
  }
}

// ---------------------------------------------------------------- the manager

WeatherManager *WeatherManager_New(FieldSystem *fs) {
  WeatherManager *m = static_cast<WeatherManager *>(AllocCleared(sizeof(WeatherManager)));
  if (!m) return nullptr;
  m->system = WeatherSystem_New(fs);
  m->weather = 0, m->next = 0;
  // State 0 is the first step of a change and 0 is a real weather id, so zeroed memory would not
  // mean idle with nothing pending; both have to be set.
  m->changeState = WEATHER_CHANGE_IDLE;
  m->pending = WEATHER_NONE_PENDING;
  m->changeTask = nullptr;
  QjxGfx_EngineATogglePlanes(PLANE_OBJ, TRUE);
  return m;
}

void WeatherManager_Delete(WeatherManager *manager) {
  if (!manager) return;
  // The change task works on the manager, so it is stopped before the system and the manager are
  // freed.
  DestroyTask(&manager->changeTask);
  WeatherSystem_Delete(manager);
  std::memset(manager, 0, sizeof *manager);
  Heap_Free(manager);
}

// Swaps the weather within the call, with no fades, and must not be used while a change over
// frames is under way.
void WeatherManager_SetWeather(WeatherManager *manager, u32 weather) {
  if (!manager) return;
  Check(manager->changeState == WEATHER_CHANGE_IDLE);
  weather = KnownWeather(weather);
  // A new manager already stands at weather 0, so asking for 0 first loads and starts nothing.
  if (weather == manager->weather) return;
  Check(WeatherSystem_Process(manager->system, WEATHER_OP_UNLOAD, manager->weather));
  Check(WeatherSystem_Process(manager->system, WEATHER_OP_LOAD, weather));
  Check(WeatherSystem_Process(manager->system, WEATHER_OP_START_FULL, weather));
  manager->weather = weather;
}

u32 WeatherManager_ChangeWeather(WeatherManager *manager, u32 weather) {
  if (!manager) return 1;
  weather = KnownWeather(weather);
  if (manager->changeState != WEATHER_CHANGE_IDLE) {
    // One request is kept, and a later one replaces it: if 4 and then 9 are asked for during a
    // change, 9 follows it and 4 is never shown.
    manager->pending = weather;
    return 1;
  }
  if (weather == manager->weather) return 1;
  Check(manager->changeTask == nullptr);
  manager->next = weather;
  manager->changeState = 0;
  manager->changeTask = SysTask_CreateOnMainQueue(WeatherTask_ChangeWeather, manager, CHANGE_TASK_PRIORITY);
  return 1;
}

u32 WeatherManager_GetWeather(const WeatherManager *manager) { return manager ? manager->weather : 0; }

} // namespace QZ_NS
