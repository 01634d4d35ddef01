// The sweet scent: layer 2 of the main screen tints the field pink, holds,
// then either a wild battle starts on the player's tile or the tint fades
// and a script tells what happened. Under the one weather whose layer 2
// shows a picture the tint blends that picture's palette instead.
#include "f/sweet_scent.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/hm_cut_in.h"
#include "f/map_header.h"
#include "f/palette.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/terrain_collision.h"
#include "f/field_moves.h"
#include "f/gx_layers.h"
#include "f/player.h"
#include "f/weather.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

// Runs a field move in two nested tasks. The outer one, ov5_021F101C, allocates the records, plays
// the cut-in and then calls the inner one, ov5_021F0488, which walks through the states in
// ScentEnv. The inner task doesn't draw the tint itself: it starts a separate effect task for each
// fade and polls its done flag. The weather decides once, at the start, whether the move is
// blocked and which pair of fades is used. ScentEnv is allocated by the outer task but freed by
// the inner one.
QZ_MACHDATA static u32 sBlockingWeathers[18];
QZ_ASSET(QZ_GAME_CODE, "sweet_scent_sBlockingWeathers", sBlockingWeathers, "u32")
QZ_MACHDATA static u32 sPaletteWeather[1];
QZ_ASSET(QZ_GAME_CODE, "sweet_scent_sPaletteWeather", sPaletteWeather, "u32")
QZ_MACHDATA static u32 sLayerFixWeather[1];
QZ_ASSET(QZ_GAME_CODE, "sweet_scent_sLayerFixWeather", sLayerFixWeather, "u32")

namespace {

enum : u32 {
  LAYER = 2,
  PALETTE = 6,
  PINK = 0x5D5F,
  WHITE = 0x7FFF,
  PALETTE_ARCHIVE = 65,
  PALETTE_MEMBER = 55,
  SCENT_SOUND = 1608,
  SCRIPT_FADED = 2028,
  SCRIPT_BLOCKED = 2029,
  BLOCKED_FRAMES = 20,
  HOLD_FRAMES = 22,
  // One bit per plane, combined to name the sides of a blend: BG0, BG3 and the backdrop give 1 + 8
  // + 32 = 41.
  PLANE_BG0 = 1,
  PLANE_BG2 = 4,
  PLANE_BG3 = 8,
  PLANE_BACKDROP = 32,
  PALETTE_COLORS = 16,
};

// A linear fade in whole numbers. frames is a divisor and must not be 0.
struct Fader {
  s32 value, start, difference, frames, step;
};

void Fader_Init(Fader *f, s32 from, s32 to, s32 frames) {
  f->value = from, f->start = from, f->difference = to - from, f->frames = frames, f->step = 0;
}

// True when the fade has reached its target.
bool Fader_Step(Fader *f) {
  // Worked out from the start value each time, so rounding doesn't add up. From 0 to 10 over 19
  // frames, step 9 gives 90 / 19 = 4. The target is reached on the 20th call, since step 0 counts
  // too.
  f->value = f->difference * f->step / f->frames + f->start;
  if (f->step + 1 > f->frames) {
    f->step = f->frames;
    return true;
  }
  f->step++;
  return false;
}

// The work record of all four effects. The layer fades use only fader and done; the rest serves
// the palette fades.
struct ScentEffect {
  Fader fader;
  u32 done;
  void *paletteFile;
  G2dPaletteData *palette;
  u16 blended[PALETTE_COLORS];
};

// Must start zeroed, so that state is 0 and effect is null. counter is signed because the waits
// end when it drops below 0.
struct ScentEnv {
  FieldEffectTask *effect;
  u32 layerFix;
  u32 paletteBlend;
  u16 state;
  s16 counter;
};
// Holds with 8-byte pointers: 8 + 4 + 4 + 2 + 2 = 20, padded to 24.
static_assert(sizeof(ScentEnv) == 24);

// One tile of one colour over the whole layer, in palette 6.
void PlainLayer(FieldSystem *fs, u8 layer, u16 colorIndex, u16 color) {
  // The offset is in bytes: colour 1 of palette 6 lies at (6 * 16 + 1) * 2 = 194.
  Bg_LoadPalette(0, &color, sizeof(color), (u16)((PALETTE * PALETTE_COLORS + colorIndex) * sizeof(u16)));
  Bg_FillTilesRange(fs->bgConfig, layer, colorIndex, 1, colorIndex);
  // A map entry has the tile number in its low bits and the palette from bit 12, so tile 1 in
  // palette 6 is 0x6001.
  Bg_FillTilemap(fs->bgConfig, layer, (u16)(colorIndex | (PALETTE << 12)));
  Bg_ScheduleTilemapTransfer(fs->bgConfig, layer);
}

void LayerBlendUpdate(FieldEffectTask *, FieldSystem *, void *work) {
  auto *e = (ScentEffect *)work;
  if (e->done) return;
  // done is set before the blend is written, so the final value still reaches the screen on this
  // call.
  if (Fader_Step(&e->fader)) e->done = 1;
  G2_ChangeBlendAlpha((u32)e->fader.value, (u32)(16 - e->fader.value));
}

void LayerBlendInInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *e = (ScentEffect *)work;
  PlainLayer(fs, LAYER, 1, PINK);
  Fader_Init(&e->fader, 0, 10, 19);
  e->done = 0;
  // The blend starts at 0 parts pink to 16 parts background before the layer is switched on.
  // Otherwise the plain pink would show for a moment.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG0 | PLANE_BG3 | PLANE_BACKDROP, 0, 16);
  Bg_SetPriority(LAYER, 0);
  Bg_ToggleLayer(LAYER, 1);
  Sound_PlayEffect(SCENT_SOUND);
}

void LayerBlendOutInit(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *e = (ScentEffect *)work;
  PlainLayer(fs, LAYER, 1, PINK);
  Fader_Init(&e->fader, 10, 0, 15);
  e->done = 0;
  // 10 and 6 are the weights the fade in ended on, so the tint carries on without a jump. The two
  // always add up to 16.
  G2_SetBlendAlpha(PLANE_BG2, PLANE_BG0 | PLANE_BACKDROP, 10, 6);
}

void NoStep(FieldEffectTask *, FieldSystem *, void *) {}

// Each palette fade loads its own copy of the file, which PaletteBlendExit frees. The tint goes no
// further than 8.
void PaletteBlendStart(ScentEffect *e, s32 from, s32 to) {
  e->paletteFile = Graphics_GetPlttData(PALETTE_ARCHIVE, PALETTE_MEMBER, &e->palette, HEAP_FIELD_MAP);
  Fader_Init(&e->fader, from, to, 19);
  e->done = 0;
}

void PaletteBlendInInit(FieldEffectTask *, FieldSystem *, void *work) {
  PaletteBlendStart((ScentEffect *)work, 0, 8);
  Bg_SetPriority(LAYER, 0);
  Bg_ToggleLayer(LAYER, 1);
  Sound_PlayEffect(SCENT_SOUND);
}

void PaletteBlendOutInit(FieldEffectTask *, FieldSystem *, void *work) { PaletteBlendStart((ScentEffect *)work, 8, 0); }

void PaletteBlendUpdate(FieldEffectTask *, FieldSystem *, void *work) {
  auto *e = (ScentEffect *)work;
  if (e->done) return;
  if (Fader_Step(&e->fader)) e->done = 1;
  if (!e->palette || !e->palette->pRawData) return;  // a file without a palette tints nothing
  // Blends from the untouched colours in the file, not from the last result, so the tint doesn't
  // build up from frame to frame.
  BlendPalette((const u16 *)e->palette->pRawData, e->blended, PALETTE_COLORS, (u8)e->fader.value, PINK);
  Bg_LoadPalette(0, e->blended, sizeof(e->blended), PALETTE * PALETTE_COLORS * sizeof(u16));
}

void PaletteBlendExit(FieldEffectTask *, FieldSystem *, void *work) {
  auto *e = (ScentEffect *)work;
  if (e->paletteFile) Heap_Free(e->paletteFile);
  // Cleared so that a second exit would find nothing to free.
  e->paletteFile = nullptr;
}

// The layer fades hold no file, so NoStep fills the slot where the palette fades put
// PaletteBlendExit.
QZ_MACHDATA FieldEffectTaskTemplate sLayerBlendIn = {0, sizeof(ScentEffect), LayerBlendInInit, NoStep,
                                                      LayerBlendUpdate, NoStep};
QZ_MACHDATA FieldEffectTaskTemplate sLayerBlendOut = {0, sizeof(ScentEffect), LayerBlendOutInit, NoStep,
                                                       LayerBlendUpdate, NoStep};
QZ_MACHDATA FieldEffectTaskTemplate sPaletteBlendIn = {0, sizeof(ScentEffect), PaletteBlendInInit,
                                                        PaletteBlendExit, PaletteBlendUpdate, NoStep};
QZ_MACHDATA FieldEffectTaskTemplate sPaletteBlendOut = {0, sizeof(ScentEffect), PaletteBlendOutInit,
                                                         PaletteBlendExit, PaletteBlendUpdate, NoStep};

// Reads the effect's own work record, so it must be asked before the effect is ended.
u32 EffectDone(FieldEffectTask *task) { return ((ScentEffect *)ov5_021D1C2C(task))->done; }

// Without a weather director (the special world) the scent is blocked.
bool Blocked(FieldSystem *fs, u32 *weather) {
  // weather is written only if there is a director, so the caller has to give it a value first.
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  if (!work || !work->weatherDirector) return true;
  *weather = ov5_021D5FE0((const WeatherDirector *)work->weatherDirector);
  for (u32 w : sBlockingWeathers)
    if (w == *weather) return true;
  return false;
}

// The layer is hidden while its priority and contents change, and shown again once it is filled
// with white.
void RebuildPlainLayer(FieldSystem *fs, u8 layer) {
  Bg_ToggleLayer(layer, 0);
  Bg_SetPriority(layer, 3);
  PlainLayer(fs, layer, 2, WHITE);
  Bg_ToggleLayer(layer, 1);
  Bg_MaskPalette(0, 0);
}

// Ends the effect and frees the environment; true when the layers need fixing.
bool Finish(FieldTask *task, ScentEnv *env) {
  // Read before the environment is freed. Callers must not touch env after this call either.
  const bool fix = env->layerFix != 0;
  if (env->effect) ov5_021F0218(env->effect);
  Heap_Free(env);
  (void)task;
  return fix;
}

// Owns the cut-in until it ends. env is only passed on: the inner task frees it, so the outer one
// must not.
struct WrapperRecord {
  SysTask *cutIn;
  ScentEnv *env;
};

}  // namespace

u32 ov5_021F0484(void) { return sizeof(ScentEnv); }

FieldEffectTask *ov5_021F01F0(FieldSystem *fs) { return ov5_021D1B6C(((FieldMapWork *)fs->fieldMapWork)->effectTasks, &sLayerBlendIn); }
FieldEffectTask *ov5_021F0204(FieldSystem *fs) { return ov5_021D1B6C(((FieldMapWork *)fs->fieldMapWork)->effectTasks, &sLayerBlendOut); }
FieldEffectTask *ov5_021F022C(FieldSystem *fs) { return ov5_021D1B6C(((FieldMapWork *)fs->fieldMapWork)->effectTasks, &sPaletteBlendIn); }
FieldEffectTask *ov5_021F0240(FieldSystem *fs) { return ov5_021D1B6C(((FieldMapWork *)fs->fieldMapWork)->effectTasks, &sPaletteBlendOut); }
u32 ov5_021F0220(FieldEffectTask *task) { return EffectDone(task); }
u32 ov5_021F0254(FieldEffectTask *task) { return EffectDone(task); }
void ov5_021F0218(FieldEffectTask *task) { ov5_021D1BEC(task); }

BOOL ov5_021F0488(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *env = (ScentEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
  case 0: {
    u32 weather = 0;
    if (!Blocked(fs, &weather)) {
      env->state = 1;
      // Both choices are fixed here, because the weather isn't asked for again and the fade out
      // must match the fade in.
      env->paletteBlend = weather == sPaletteWeather[0];
      env->layerFix = weather == sLayerFixWeather[0];
      if (env->layerFix) Bg_MaskPalette(0, WHITE);
    } else {
      // Counting from 20 until below 0 makes the wait 21 calls long. No effect is started on this
      // path.
      env->counter = BLOCKED_FRAMES;
      env->state = 7;
    }
    break;
  }
  case 1:
    env->effect = env->paletteBlend ? ov5_021F022C(fs) : ov5_021F01F0(fs);
    Bg_SetPriority(LAYER, 0);
    Bg_ToggleLayer(LAYER, 1);
    env->state = 2;
    break;
  case 2:
    if (env->paletteBlend ? ov5_021F0254(env->effect) : ov5_021F0220(env->effect)) {
      env->counter = HOLD_FRAMES;
      env->state = 3;
    }
    break;
  case 3:
    env->counter--;
    // The full hold, 23 calls from 22 down to -1, happens only on maps with wild encounters. Other
    // maps go to the fade out on the first call, and so does a tile without an encounter rate once
    // the hold is over.
    if (MapHeader_HasWildEncounters((u32)fs->location->mapId)) {
      if (env->counter >= 0) break;
      const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
      if (WildEncounters_TileHasEncounterRate(fs, TerrainCollisionManager_GetTileBehavior(fs, x, z))) {
        env->state = 6;
        break;
      }
    }
    env->state = 4;
    break;
  case 4:
    // The fade in is ended before its handle is replaced, since env has room for one effect only.
    ov5_021F0218(env->effect);
    env->effect = env->paletteBlend ? ov5_021F0240(fs) : ov5_021F0204(fs);
    env->state = 5;
    break;
  case 5:
    if (!(env->paletteBlend ? ov5_021F0254(env->effect) : ov5_021F0220(env->effect))) break;
    // The palette version leaves the layer on because it shows the weather's picture. The plain
    // version hides its layer, stops the blend and clears the tiles.
    if (env->paletteBlend) {
      Bg_SetPriority(LAYER, 1);
    } else {
      Bg_ToggleLayer(LAYER, 0);
      G2_BlendNone();
      Bg_SetPriority(LAYER, 3);
      Bg_ClearTilemap(fs->bgConfig, LAYER);
    }
    env->state = 8;
    break;
  case 6:
    // Finish has freed env, so the state can't be moved on. The call returns directly and leaves
    // the task to the battle.
    if (Finish(task, env)) RebuildPlainLayer(fs, 3);
    if (!WildEncounters_TrySweetScentEncounter(fs, task)) ErrorHandling_AssertFail();
    return FALSE;
  case 7:
    if (--env->counter < 0) {
      ScriptManager_Start(task, SCRIPT_BLOCKED, nullptr, nullptr);
      env->state = 9;
    }
    break;
  case 8:
    ScriptManager_Start(task, SCRIPT_FADED, nullptr, nullptr);
    env->state = 9;
    break;
  case 9:
    // After a blocked scent effect is null and layerFix is 0, so this only frees the environment.
    if (Finish(task, env)) RebuildPlainLayer(fs, 2);
    return TRUE;
  }
  return FALSE;
}

// Each call does one step and the shared increment at the end moves on. Only the cut-in wait
// returns early, to stay on its step.
BOOL ov5_021F101C(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  auto *user = (FieldMoveUser *)FieldTask_GetEnv(task);
  u32 *state = FieldTask_GetState(task);
  // The record is kept in the user data between calls. It isn't valid until step 0 has stored it
  // there.
  auto *record = (WrapperRecord *)user->task;
  switch (*state) {
  case 0:
    record = (WrapperRecord *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(WrapperRecord));
    std::memset(record, 0, sizeof(*record));
    user->task = record;
    break;
  case 1:
    record->env = (ScentEnv *)Heap_AllocAtEnd(HEAP_FIELD, ov5_021F0484());
    std::memset(record->env, 0, ov5_021F0484());
    break;
  case 2:
    record->cutIn = HMCutIn_StartTask(fs, 0, user->creature,
                                      TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData)));
    break;
  case 3:
    if (!HMCutIn_IsFinished(record->cutIn)) return FALSE;
    HMCutIn_EndTask(record->cutIn);
    break;
  case 4:
    FieldTask_InitCall(task, ov5_021F0488, record->env);
    break;
  case 5:
    // The record goes first, then the user data that pointed to it. Nothing may be read from
    // either afterwards.
    Heap_Free(record);
    Heap_Free(user);
    return TRUE;
  }
  (*state)++;
  return FALSE;
}

} // namespace QZ_NS
