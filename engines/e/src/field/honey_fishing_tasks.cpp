// The field tasks that lead to a wild encounter: the sweet scent tints the
// upper screen and lures one (or says nothing came, or that the weather
// spoils it); a rod stands the map still, the encounter check decides on a
// bite, the cast plays, and a hooked creature's battle takes the task over.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "e/battle_setup_make.h"
#include "e/bg_config.h"
#include "e/encounter.h"
#include "e/field_3d_object_task.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/fishing.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/phone_call.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/sound_effects.h"
#include "e/services.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/weather.h"
#include "e/wild_encounter.h"

namespace QZ_NS {

QZ_MACHDATA u32 ov01_02208BC0[SWEET_SCENT_BLOCKING_WEATHERS];
VAZ_ROM_TABLE("honey_fishing_tasks_ov01_02208BC0", ov01_02208BC0, "u32")
QZ_MACHDATA ScentEffectRomTemplate sScentEffectTemplates[2];
VAZ_ROM_TABLE("honey_fishing_tasks_sScentEffectTemplates", sScentEffectTemplates, "u32*2")

namespace {

constexpr u32 STAT_FISH_HOOKED = 11;
constexpr u8 LAYER = 2;
// The three tint values belong together. Entry 0x6001 is tile 1 in palette 6, and byte offset 194
// is 6 * 32 + 2, colour 1 of that palette, the colour TintLayer's tile is filled with.
constexpr u16 TINT_COLOUR = 0x5D5F, TINT_TILE_ENTRY = 0x6001, TINT_PALETTE_OFFSET = 194, SE_SCENT = 1607;
constexpr u16 SCRIPT_NOTHING = 2018, SCRIPT_WEATHER = 2019;
// Layer 2 over layers 0 and 3 and the backdrop (the fade-out leaves out 3).
constexpr u32 TINT_PLANE = 4, UNDER_FADE_IN = 41, UNDER_FADE_OUT = 33;
// The timers run until they fall below 0, so a wait of 20 lets go on the 21st run and one of 22 on
// the 23rd.
constexpr s16 WAIT_AFTER_FADE = 22, WAIT_IN_WEATHER = 20;

// A straight ramp from start to start + change over steps, with index as its position. The field
// task polls finished.
struct ScentEffect {
  s32 value, start, change, steps, index;
  BOOL finished;
};

// Filled in by StartEffect and kept static, because the task manager is given their address.
QZ_MACHBSS Field3dObjectTaskTemplate sScentEffects[2];

void TintLayer(FieldSystem *fs) {
  BG_LoadPlttData(LAYER, &TINT_COLOUR, sizeof TINT_COLOUR, TINT_PALETTE_OFFSET);
  u8 tile[32];
  std::memset(tile, 0x11, sizeof tile);
  BG_LoadCharTilesData(fs->bgConfig, LAYER, tile, sizeof tile, 1);
  BgFillTilemapBufferAndCommit(fs->bgConfig, LAYER, TINT_TILE_ENTRY);
}

void Ramp(ScentEffect *e, s32 from, s32 to, s32 steps) { *e = {from, from, to - from, steps, 0, FALSE}; }

void FadeInInit(Field3dObjectTask *, FieldSystem *fs, void *data) {
  TintLayer(fs);
  Ramp(static_cast<ScentEffect *>(data), 0, 10, 19);
  // The tint starts with weight 0 against 16, so the layer can be switched on below without a jump
  // in colour.
  G2_SetBlendAlpha(TINT_PLANE, UNDER_FADE_IN, 0, 16);
  SetBgPriority(LAYER, 0);
  ToggleBgLayer(LAYER, TRUE);
  PlaySE(SE_SCENT);
}

void FadeOutInit(Field3dObjectTask *, FieldSystem *fs, void *data) {
  TintLayer(fs);
  Ramp(static_cast<ScentEffect *>(data), 10, 0, 15);
  // Takes up the weights the fade-in ended on, 10 and 6, so replacing one effect by the other
  // doesn't show.
  G2_SetBlendAlpha(TINT_PLANE, UNDER_FADE_OUT, 10, 6);
}

void Nothing(Field3dObjectTask *, FieldSystem *, void *) {}

void Update(Field3dObjectTask *, FieldSystem *, void *data) {
  auto *e = static_cast<ScentEffect *>(data);
  if (e->finished) return;
  // Multiplies before dividing, as 10 / 19 alone would be 0. The fade-in gives 5 at index 10 and
  // 10 at index 19; the fade-out gives -70 / 15 = -4, so 6, at index 7. A ramp without steps goes
  // straight to its end.
  e->value = e->steps > 0 ? e->change * e->index / e->steps + e->start : e->start + e->change;
  // The end value is reached at index == steps, so a ramp of 19 steps takes 20 runs.
  if (e->steps < e->index + 1) {
    e->index = e->steps;
    e->finished = TRUE;
  } else {
    e->index++;
  }
  // The two weights add up to 16 throughout, which keeps the picture's brightness even.
  G2_ChangeBlendAlpha(e->value, 16 - e->value);
}

// The templates take their priority and size from the ROM; the record
// is never smaller than the effect's own.
Field3dObjectTask *StartEffect(FieldSystem *fs, u32 which) {
  const ScentEffectRomTemplate &rom = sScentEffectTemplates[which];
  // Update writes a whole ScentEffect, so a smaller size from the table is raised to that. One too
  // large for the 16-bit field falls back to it as well.
  const u32 size = rom.dataSize < sizeof(ScentEffect) ? (u32)sizeof(ScentEffect) : rom.dataSize;
  sScentEffects[which] = {rom.priority, (u16)(size > 0xFFFF ? sizeof(ScentEffect) : size),
                          which ? FadeOutInit : FadeInInit, Nothing, Update, Nothing};
  return Field3dObjectTaskManager_CreateTask(fs->mapData->objectTaskManager, &sScentEffects[which]);
}

BOOL EffectFinished(Field3dObjectTask *effect) {
  // A missing effect counts as finished, so the field task doesn't wait for ever on one that was
  // not created.
  return !effect || static_cast<ScentEffect *>(Field3dObjectTask_GetData(effect))->finished;
}

void DeleteEffect(SweetScentWork *w) {
  if (w->effect) Field3dObjectTask_Delete(w->effect);
  // Cleared so that the states can call this again: state 9 does so whatever path led there.
  w->effect = nullptr;
}

void HideTint() {
  // The layer goes before the blending does; the other way round the tint would show at full
  // strength.
  ToggleBgLayer(LAYER, FALSE);
  G2_BlendNone();
  SetBgPriority(LAYER, 3);
}

BOOL BlockedByWeather(FieldSystem *fs) {
  const u32 weather = WeatherManager_GetWeather(fs->mapData->weatherManager);
  for (u32 w : ov01_02208BC0)
    if (w == weather) return TRUE;
  return FALSE;
}

} // namespace

u32 GetHoneySweetScentWorkSize(void) { return sizeof(SweetScentWork); }

BOOL Task_HoneyOrSweetScent(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<SweetScentWork *>(TaskManager_GetEnvironment(task));
  // One state per run. Bad weather goes 0, 7, 9. Otherwise 1 to 3 fade in and wait, then 6 tries
  // the encounter, or 4, 5 and 8 fade out and say nothing came, and 9 cleans up.
  switch (w->state) {
  case 0:
    if (BlockedByWeather(fs)) {
      w->timer = WAIT_IN_WEATHER;
      w->state = 7;
    } else {
      w->state = 1;
    }
    break;
  case 1:
    w->effect = StartEffect(fs, 0);
    SetBgPriority(LAYER, 0);
    ToggleBgLayer(LAYER, TRUE);
    w->state = 2;
    break;
  case 2:
    if (!EffectFinished(w->effect)) break;
    w->timer = WAIT_AFTER_FADE;
    w->state = 3;
    break;
  case 3: {
    w->timer--;
    // A map without wild encounters doesn't wait for the timer; it goes to the fade-out on the
    // first run.
    if (!MapHeader_HasWildEncounters((u32)fs->location->mapId)) {
      w->state = 4;
      break;
    }
    if (w->timer >= 0) break;
    PlayerAvatar *avatar = fs->playerAvatar;
    const u8 behavior = GetMetatileBehavior(fs, PlayerAvatar_GetXCoord(avatar), PlayerAvatar_GetZCoord(avatar));
    w->state = FieldSystem_CanGenerateStepEncounter(fs, behavior) ? 6 : 4;
    break;
  }
  case 4:
    DeleteEffect(w);
    w->effect = StartEffect(fs, 1);
    w->state = 5;
    break;
  case 5:
    if (!EffectFinished(w->effect)) break;
    HideTint();
    w->state = 8;
    break;
  case 6:
    DeleteEffect(w);
    if (FieldSystem_PerformSweetScentEncounterCheck(fs, task)) {
      // The encounter has taken over this task, so the work is freed here and FALSE keeps the task
      // going. Nothing may touch w afterwards.
      Heap_Free(w);
      return FALSE;
    }
    // Nothing came after all: the tint goes and the task ends quietly.
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the sweet scent's encounter did not start\n");
    HideTint();
    w->state = 9;
    break;
  case 7:
    if (--w->timer >= 0) break;
    QueueScript(task, SCRIPT_WEATHER, nullptr, nullptr);
    // The state is set for when the queued script is over and this function runs again.
    w->state = 9;
    break;
  case 8:
    QueueScript(task, SCRIPT_NOTHING, nullptr, nullptr);
    w->state = 9;
    break;
  case 9:
    DeleteEffect(w);
    Heap_Free(w);
    BgFillTilemapBufferAndCommit(fs->bgConfig, LAYER, 0);
    ToggleBgLayer(LAYER, TRUE);
    return TRUE;
  default: QJX_AssertFail(); break;
  }
  return FALSE;
}

FishingTaskWork *CreateFishingRodTaskEnv(FieldSystem *, u32 heapId, u32 rod) {
  auto *w = static_cast<FishingTaskWork *>(Heap_AllocAtEnd(heapId, sizeof(FishingTaskWork)));
  // The work starts zeroed, in state 0, and Task_OverworldFish frees it at either of its ends.
  if (!w) return nullptr;
  std::memset(w, 0, sizeof *w);
  w->rod = (s32)rod;
  w->rodItem = ov01_021FCC00(rod);
  return w;
}

BOOL Task_OverworldFish(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<FishingTaskWork *>(TaskManager_GetEnvironment(task));
  switch (w->state) {
  case 0:
    MapObjectManager_PauseAllMovement(fs->mapObjectManager);
    // The bite is decided before the cast is shown, and the sequence is then played to match it.
    w->bite = FieldSystem_PerformFishEncounterCheck(fs, (u32)w->rod, &w->setup);
    w->sequence = ov01_021FC748(fs, (u32)w->rod, w->bite);
    w->state = 1;
    return FALSE;
  case 1: {
    if (!ov01_021FC76C(w->sequence)) return FALSE;
    // Hooked without a battle prepared would start none: it ends as a miss.
    const BOOL hooked = ov01_021FC778(w->sequence) == TRUE && w->setup;
    ov01_021FC784(w->sequence);
    if (!hooked) {
      // A battle may have been prepared for a bite the player then missed; nothing else would take
      // it over, so it is deleted here.
      if (w->setup) BattleSetup_Delete(w->setup);
      MapObjectManager_UnpauseAllMovement(fs->mapObjectManager);
      Heap_Free(w);
      return TRUE;
    }
    GearPhoneRingManager_ResetIfActive(fs->phoneRingManager);
    GameStats_Inc(Save_GameStats_Get(fs->saveData), STAT_FISH_HOOKED);
    // Taken out of the work first, because the work is freed before the battle starts.
    BattleSetup *setup = w->setup;
    Heap_Free(w);
    FieldSystem_StartForcedWildBattle(fs, task, setup);
    return FALSE;
  }
  default: return FALSE;
  }
}

} // namespace QZ_NS
