// Effects a story script starts on the field and waits for: a 3D effect
// model played once at the player, a legendary's wings over a script, a
// picture flashing in over the map, the camera shake, and the ruins' hidden-room picture with its line of text
// shown until A is pressed.
#include <cstring>

#include "gx/gx_g2.h"

#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/camera.h"
#include "e/field_3d_model.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/rom_table.h"
#include "e/script_field_effects.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window.h"

namespace QZ_NS {

// StartFieldModelEffect reads a row's sound, while FieldEffectModel_New reads its archive, model
// member and animation list, so one row describes a whole effect.
QZ_MACHDATA FieldEffectModelTemplate sFieldModelEffectTemplates[FIELD_EFFECT_MODEL_KINDS];
VAZ_ROM_TABLE("script_field_effects_sFieldModelEffectTemplates", sFieldModelEffectTemplates, "u16,u8*2,u16*6")
QZ_MACHDATA FieldEffectModelTemplate sLegendaryWingTemplates[FIELD_EFFECT_WING_KINDS];
VAZ_ROM_TABLE("script_field_effects_sLegendaryWingTemplates", sLegendaryWingTemplates, "u16,u8*2,u16*6")
QZ_MACHDATA u16 sLegendaryWingLoopAnims[FIELD_EFFECT_WING_KINDS][FIELD_EFFECT_WING_ANIMS];
VAZ_ROM_TABLE("script_field_effects_sLegendaryWingLoopAnims", sLegendaryWingLoopAnims, "u16")
QZ_MACHDATA u16 sLegendaryWingEndAnims[FIELD_EFFECT_WING_KINDS][FIELD_EFFECT_WING_ANIMS];
VAZ_ROM_TABLE("script_field_effects_sLegendaryWingEndAnims", sLegendaryWingEndAnims, "u16")
QZ_MACHDATA WindowTemplate sHiddenRoomWindowTemplate;
VAZ_ROM_TABLE("script_field_effects_sHiddenRoomWindowTemplate", sHiddenRoomWindowTemplate, "u8*6,u16")

namespace {

enum : u32 {
  HEAP_EFFECTS = 4,
  EFFECT_ARCHIVE = 174,
  MESSAGE_ARCHIVE = 27,
  HIDDEN_ROOM_BANK = 198,
  HIDDEN_ROOM_PALETTE = 15,
  HIDDEN_ROOM_TILES = 16,
  HIDDEN_ROOM_SCREEN = 17,
  HIDDEN_ROOM_LAYER = 1,
  HIDDEN_ROOM_FONT = 3,
  HIDDEN_ROOM_TEXT_WIDTH = 112,
  HIDDEN_ROOM_FILL = 9,
  HIDDEN_ROOM_TILE_BYTES = 4096,
  SE_HIDDEN_ROOM = 1500,
};

// Allocates the state an effect lives in. Each start function below fills such a record and hands
// it to TaskManager_Call, and the task frees it on its last step. The zeroing matters: null
// pointers and zero counters are relied on as starting values. A failed allocation asserts and
// gives null, and the start functions then return without calling a task.
template <typename T> T *NewRecord(u32 heapId) {
  auto *r = static_cast<T *>(Heap_AllocAtEnd(heapId, sizeof(T)));
  if (!r) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(r, 0, sizeof(T));
  return r;
}

enum : u32 { WING_ARCHIVE = 174, SE_WING = 2319, WING_SCRIPT = 3, WING_TASK_PRIORITY = 0 };

// An effect kind past its table plays the first kind.
const FieldEffectModelTemplate &Row(const FieldEffectModelTemplate *table, u32 rows, u32 kind) {
  return table[kind < rows ? kind : 0];
}

struct ModelEffect {
  u32 heapId;
  FieldSystem *fs;
  FieldEffectModel *model;
};

// Returns FALSE to be called again and TRUE once finished. Without a model it finishes on the
// first call, so the waiting script still goes on.
BOOL Task_ModelEffect(TaskManager *task) {
  auto *e = static_cast<ModelEffect *>(TaskManager_GetEnvironment(task));
  // AdvanceOnce also draws, so this test is what moves and shows the model each frame.
  if (e->model && !FieldEffectModel_AdvanceOnce(e->model)) return FALSE;
  if (e->model) FieldEffectModel_Delete(e->model);
  Heap_Free(e);
  return TRUE;
}

struct Wing {
  u32 heapId;
  FieldSystem *fs;
  FieldEffectModel *model;
  // Set only while the queued script runs.
  SysTask *loop;
  // Already cut to the tables' range by ShowLegendaryWing, so the task can index the loop and end
  // animations with it directly.
  u32 kind;
};

// Keeps the wing moving and drawn while the queued script has control and Task_LegendaryWing is
// not being called.
void WingLoop(SysTask *, void *data) { FieldEffectModel_AdvanceLoop(static_cast<FieldEffectModel *>(data)); }

// Plays the opening animations once, loops a second set under the script, lets that set run out,
// plays the closing set once, then frees everything. FieldEffectModel_SetAnimations swaps the sets
// on one model, so its position carries through.
BOOL Task_LegendaryWing(TaskManager *task) {
  auto *w = static_cast<Wing *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  // With no model the script is not queued either: state 4 reaches the default case, which frees
  // the record and ends the task.
  if (!w->model) *state = 4;
  switch (*state) {
  case 0:
    if (!FieldEffectModel_AdvanceOnce(w->model)) return FALSE;
    FieldEffectModel_SetAnimations(w->model, WING_ARCHIVE, sLegendaryWingLoopAnims[w->kind], FIELD_EFFECT_WING_ANIMS);
    // Made before the script is queued, because nothing else draws the wing until control comes
    // back in state 1.
    w->loop = SysTask_CreateOnMainQueue(WingLoop, w->model, WING_TASK_PRIORITY);
    QueueScript(task, WING_SCRIPT, nullptr, nullptr);
    *state = 1;
    return FALSE;
  // The loop task has to go before state 2 advances the same model, or it would move twice a
  // frame. It also holds the model pointer, which is freed later on.
  case 1:
    // Back here once the script has ended.
    if (w->loop) SysTask_Destroy(w->loop);
    w->loop = nullptr;
    *state = 2;
    return FALSE;
  case 2:
    // The loop set is played on to its end from wherever the script left it, so the closing set
    // does not cut in halfway through a cycle.
    if (!FieldEffectModel_AdvanceOnce(w->model)) return FALSE;
    FieldEffectModel_SetAnimations(w->model, WING_ARCHIVE, sLegendaryWingEndAnims[w->kind], FIELD_EFFECT_WING_ANIMS);
    *state = 3;
    return FALSE;
  case 3:
    if (!FieldEffectModel_AdvanceOnce(w->model)) return FALSE;
    *state = 4;
    [[fallthrough]];
  default:
    if (w->model) FieldEffectModel_Delete(w->model);
    Heap_Free(w);
    return TRUE;
  }
}

enum : u32 {
  FLASH_LAYER = 1,
  FLASH_PALETTE = 12,
  FLASH_TILES = 13,
  FLASH_SCREEN = 14,
  FLASH_PALETTE_BYTES = 32,
  FLASH_TILE_BYTES = 64,
  FLASH_FRAMES = 25,
  FLASH_RISE = 12,
  FLASHES = 2,
  SE_FLASH = 2173,
  BLEND_FULL = 31,
  PLANE_BG0 = 1 << 0,
  PLANE_BG1 = 1 << 1,
  PLANE_BG2 = 1 << 2,
};

struct PictureFlash {
  u32 heapId;
  FieldSystem *fs;
  // The priorities layers 0 and 1 had before the flash, put back by the task.
  u8 priority0, priority1;
  u16 frame;
  u16 flashes;
  // Blend weight of the picture, from 0 to 12 when shown.
  s16 level;
};

// Runs two flashes of 25 calls each, waits for the sound to finish, then undoes what
// StartPictureFlashEffect set up.
BOOL Task_PictureFlash(TaskManager *task) {
  auto *f = static_cast<PictureFlash *>(TaskManager_GetEnvironment(task));
  BgConfig *bg = f->fs->bgConfig;
  if (f->flashes < FLASHES) {
    // The two weights add up to 31: at the peak the picture has 12 and the planes behind it 19.
    G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_BG2, f->level, BLEND_FULL - f->level);
    // The level is used before it changes, so frame 0 shows 0, frame 12 shows 12 and frame 24
    // shows 0 again.
    f->level += f->frame < FLASH_RISE ? 1 : -1;
    // After frame 24 the level has stepped to -1; the reset to 0 comes before the next blend, so
    // the negative value is not shown.
    if (++f->frame >= FLASH_FRAMES) f->frame = 0, f->level = 0, f->flashes++;
    return FALSE;
  }
  // The last blend was at level 0, so the picture is already invisible while the sound plays out.
  if (IsSEPlaying(SE_FLASH)) return FALSE;
  // The layer is hidden before its map and tiles are cleared, so the clearing is not seen.
  ToggleBgLayer(FLASH_LAYER, FALSE);
  SetBgPriority(0, f->priority0);
  SetBgPriority(FLASH_LAYER, f->priority1);
  BgClearTilemapBufferAndCommit(bg, FLASH_LAYER);
  BG_ClearCharDataRange(FLASH_LAYER, FLASH_TILE_BYTES, 0, f->heapId);
  // With no planes named as targets, nothing is blended any more.
  G2_SetBlendAlpha(0, 0, 0, BLEND_FULL);
  Heap_Free(f);
  return TRUE;
}

struct ScreenShake {
  u32 heapId;
  FieldSystem *fs;
  // fx32 values held in 16 bits: an amplitude of 1 is 4096.
  s16 xAmplitude, yAmplitude;
  s16 repeats;
  // Advances by two on each call within a cycle and returns to 0 between cycles.
  u16 counter;
  u16 period;
  FX_fx32 angleStep;
  // A copy of the field camera, so the shake leaves the field's own camera unchanged.
  Camera *camera;
  // The camera is given this field's address, so writing here moves the view, and the record must
  // outlive the camera.
  VEC_Vec target;
  VEC_Vec base;
};

// The shake's target on its sine, the amplitudes in fx32.
FX_fx32 Along(FX_fx32 sine, s16 amplitude) { return (FX_fx32)(((s64)sine * amplitude + 2048) >> 12); }

// State 0 puts a copy of the field camera in charge, state 1 moves its target along a sine, and
// state 2, reached through the default case, gives the view back and frees the record.
BOOL Task_ScreenShake(TaskManager *task) {
  auto *s = static_cast<ScreenShake *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  Camera *field = static_cast<Camera *>(s->fs->camera);
  switch (*state) {
  case 0:
    s->camera = Camera_New(s->heapId);
    // With either camera absent nothing shakes; the clean-up state checks both pointers itself.
    if (!s->camera || !field) {
      *state = 2;
      return FALSE;
    }
    Camera_Copy(field, s->camera);
    // Read from the copy, so it must follow Camera_Copy. The base stays fixed as the point the
    // offsets are added to.
    s->base = s->target = Camera_GetLookAtCamTarget(s->camera);
    Camera_SetFixedTarget(&s->target, s->camera);
    Camera_SetStaticPtr(s->camera);
    *state = 1;
    return FALSE;
  case 1: {
    // Sampled half way through the frame's two counts.
    s->counter++;
    // With a period of 8 the step is 45 degrees, and the four calls of a cycle sample 45, 135, 225
    // and 315 degrees. The 2048 is half of 4096 and rounds the fx32 product to nearest.
    const FX_fx32 angle = (FX_fx32)(((s64)(s->counter << 12) * s->angleStep + 2048) >> 12);
    s->counter++;
    const FX_fx32 sine = QJX_SinDegFX32(angle);
    // Added to the base rather than to the last target, so errors do not build up. A sine of 0.5
    // (2048) with amplitude 2 (8192) gives an offset of 4096, or 1.0.
    s->target.x = s->base.x + Along(sine, s->xAmplitude);
    s->target.y = s->base.y + Along(sine, s->yAmplitude);
    // An odd period is rounded up to whole calls: 5 ends on the third, when the counter is 6.
    if (s->counter >= s->period) {
      // Each cycle finishes exactly on the base; this replaces the sample just computed.
      s->target = s->base;
      s->counter = 0;
      // 3 repeats give three cycles; 0, 1 or a negative count gives one.
      if (s->repeats-- <= 1) *state = 2;
    }
    return FALSE;
  }
  default:
    s->counter = 0;
    // The field camera takes over again before the copy is deleted, so the active camera does not
    // point at freed memory.
    if (field) Camera_SetStaticPtr(field);
    if (s->camera) Camera_Delete(s->camera);
    Heap_Free(s);
    return TRUE;
  }
}

struct HiddenRoom {
  u32 heapId;
  FieldSystem *fs;
  Window window;
  // Layer 1's priority before the picture, restored on closing.
  u8 priority;
};

// Puts the picture on layer 1 in front, prints the message into a window and plays the sound. The
// caller has checked that bgConfig exists.
void ShowHiddenRoom(HiddenRoom *r, u8 message) {
  BgConfig *bg = r->fs->bgConfig;
  QjxGfxLoader_GXLoadPal(EFFECT_ARCHIVE, HIDDEN_ROOM_PALETTE, GFX_PAL_MAIN_BG, 0, 0, r->heapId);
  QjxGfxLoader_LoadCharData(EFFECT_ARCHIVE, HIDDEN_ROOM_TILES, bg, HIDDEN_ROOM_LAYER, 0, 0, FALSE, r->heapId);
  QjxGfxLoader_LoadScrnData(EFFECT_ARCHIVE, HIDDEN_ROOM_SCREEN, bg, HIDDEN_ROOM_LAYER, 0, 0, FALSE, r->heapId);
  // Saved before the next line overwrites it.
  r->priority = GetBgPriority(bg, HIDDEN_ROOM_LAYER);
  SetBgPriority(HIDDEN_ROOM_LAYER, 0);
  ToggleBgLayer(HIDDEN_ROOM_LAYER, TRUE);
  InitWindow(&r->window);
  AddWindow(bg, &r->window, &sHiddenRoomWindowTemplate);
  FillWindowPixelBuffer(&r->window, HIDDEN_ROOM_FILL);
  String *text = ReadMsgData_NewVarc_NewString(MESSAGE_ARCHIVE, HIDDEN_ROOM_BANK, message, r->heapId);
  if (text) {
    const u32 width = FontID_String_GetWidth(HIDDEN_ROOM_FONT, text, 0);
    // Centres the line: a width of 80 starts at (112 - 80) / 2 = 16. A line of 112 or wider starts
    // at 0, which also keeps the unsigned subtraction from wrapping.
    const u32 x = width < HIDDEN_ROOM_TEXT_WIDTH ? (HIDDEN_ROOM_TEXT_WIDTH - width) / 2 : 0;
    // The lowest colour byte is the window's fill value, so the text's background matches the
    // window around it.
    AddTextPrinterParameterizedWithColor(&r->window, HIDDEN_ROOM_FONT, text, x, 0, TEXT_SPEED_INSTANT,
                                         15u << 16 | 14u << 8 | HIDDEN_ROOM_FILL, nullptr);
    String_Delete(text);
  }
  CopyWindowToVram(&r->window);
  PlaySE(SE_HIDDEN_ROOM);
}

// Only waits and cleans up; the picture is already on screen when this is first called.
BOOL Task_HiddenRoom(TaskManager *task) {
  auto *r = static_cast<HiddenRoom *>(TaskManager_GetEnvironment(task));
  // Tests new presses, so an A still held down from before does not close the picture at once.
  if (!(gSystem.newKeys & PAD_BUTTON_A)) return FALSE;
  BgConfig *bg = r->fs->bgConfig;
  PlaySE(SE_HIDDEN_ROOM);
  ToggleBgLayer(HIDDEN_ROOM_LAYER, FALSE);
  SetBgPriority(HIDDEN_ROOM_LAYER, r->priority);
  // The window is cleared and removed while the record still holds it; freeing the record comes
  // last.
  ClearWindowTilemapAndCopyToVram(&r->window);
  RemoveWindow(&r->window);
  BgClearTilemapBufferAndCommit(bg, HIDDEN_ROOM_LAYER);
  BG_ClearCharDataRange(HIDDEN_ROOM_LAYER, HIDDEN_ROOM_TILE_BYTES, 0, r->heapId);
  Heap_Free(r);
  return TRUE;
}

} // namespace

// Returns a model the caller must release with FieldEffectModel_Delete, or null if the record
// could not be allocated. The model is loaded before the object and animations, which are both
// built on it.
FieldEffectModel *FieldEffectModel_New(const FieldEffectModelTemplate *t, u32 heapId) {
  auto *m = NewRecord<FieldEffectModel>(heapId);
  if (!m) return nullptr;
  // Animations move one frame a call: a step of 1 becomes 4096 in fx32.
  m->heapId = heapId, m->step = 1;
  HeapExp_FndInitAllocator(&m->allocator, heapId, 32);
  Field3dModel_LoadFromFilesystem(&m->model, t->archive, t->model, heapId);
  Field3dObject_InitFromModel(&m->object, &m->model);
  // The zeroed record has a count of 0, so this first call has nothing to remove.
  FieldEffectModel_SetAnimations(m, t->archive, t->animations, t->count);
  Field3dObject_SetActiveFlag(&m->object, 1);
  return m;
}

// Replaces the whole animation set. Each old animation is taken off the object before it is
// unloaded, so the object is not left using freed data. A count of 0 just empties the set, and
// members is then not read and may be null.
void FieldEffectModel_SetAnimations(FieldEffectModel *m, u32 archive, const u16 *members, u32 count) {
  for (u32 i = 0; i < m->count; i++) {
    Field3dObject_RemoveAnimation(&m->object, &m->animations[i]);
    Field3dModelAnimation_Unload(&m->animations[i], &m->allocator);
  }
  // A count past the record's animations is cut to them.
  m->count = count < FIELD_EFFECT_MODEL_ANIMS ? count : FIELD_EFFECT_MODEL_ANIMS;
  for (u32 i = 0; i < m->count; i++) {
    Field3dModelAnimation_LoadFromFilesystem(&m->animations[i], &m->model, archive, members[i], m->heapId, &m->allocator);
    Field3dObject_AddAnimation(&m->object, &m->animations[i]);
  }
}

// Advances and draws one frame, giving TRUE only when every animation has ended. With no
// animations it gives TRUE at once.
BOOL FieldEffectModel_AdvanceOnce(FieldEffectModel *m) {
  BOOL ended = TRUE;
  // The loop does not stop at an unfinished animation, since the rest still have to advance this
  // frame.
  for (u32 i = 0; i < m->count; i++)
    if (!Field3dModelAnimation_FrameAdvanceAndCheck(&m->animations[i], (FX_fx32)m->step << 12)) ended = FALSE;
  Field3dObject_Draw(&m->object);
  return ended;
}

// For animations without an end of their own; whoever calls it decides when to stop.
void FieldEffectModel_AdvanceLoop(FieldEffectModel *m) {
  for (u32 i = 0; i < m->count; i++) Field3dModelAnimation_FrameAdvanceAndLoop(&m->animations[i], (FX_fx32)m->step << 12);
  Field3dObject_Draw(&m->object);
}

void FieldEffectModel_Delete(FieldEffectModel *m) {
  Field3dObject_SetActiveFlag(&m->object, 0);
  // Unloads the animations while the model and the allocator they were loaded with still exist.
  FieldEffectModel_SetAnimations(m, 0, nullptr, 0);
  Field3dModel_Unload(&m->model);
  Heap_Free(m);
}

// Starts the effect and has the calling task wait for it. If the model could not be made, the
// sound still plays and the task ends on its first call.
void StartFieldModelEffect(TaskManager *task, u8 kind) {
  auto *e = NewRecord<ModelEffect>(HEAP_EFFECTS);
  if (!e) return;
  e->heapId = HEAP_EFFECTS, e->fs = TaskManager_GetFieldSystem(task);
  const FieldEffectModelTemplate &t = Row(sFieldModelEffectTemplates, FIELD_EFFECT_MODEL_KINDS, kind);
  e->model = FieldEffectModel_New(&t, HEAP_EFFECTS);
  // Without a player avatar the model stays where its initialisation put it.
  if (e->model && e->fs->playerAvatar) {
    VEC_Vec at;
    PlayerAvatar_CopyPositionVector(e->fs->playerAvatar, &at);
    Field3dObject_SetPos(&e->model->object, &at);
  }
  PlaySE(t.sound);
  TaskManager_Call(task, Task_ModelEffect, e);
}

void ShowLegendaryWing(TaskManager *task, u16 kind) {
  auto *w = NewRecord<Wing>(HEAP_EFFECTS);
  if (!w) return;
  w->heapId = HEAP_EFFECTS, w->fs = TaskManager_GetFieldSystem(task);
  // An unknown kind becomes 0 here and is stored, because the task uses it again for two more
  // tables.
  w->kind = kind < FIELD_EFFECT_WING_KINDS ? kind : 0;
  w->model = FieldEffectModel_New(&sLegendaryWingTemplates[w->kind], HEAP_EFFECTS);
  if (w->model && w->fs->playerAvatar) {
    VEC_Vec at;
    PlayerAvatar_CopyPositionVector(w->fs->playerAvatar, &at);
    Field3dObject_SetPos(&w->model->object, &at);
  }
  PlaySE(SE_WING);
  TaskManager_Call(task, Task_LegendaryWing, w);
}

void StartPictureFlashEffect(TaskManager *task) {
  auto *f = NewRecord<PictureFlash>(HEAP_EFFECTS);
  if (!f) return;
  f->heapId = HEAP_EFFECTS, f->fs = TaskManager_GetFieldSystem(task);
  BgConfig *bg = f->fs->bgConfig;
  // Without background layers no task is called, so the script is not held up.
  if (!bg) {
    Heap_Free(f);
    return;
  }
  // The picture's weight is 0 before its layer is switched on, so it does not appear at full
  // strength while loading.
  G2_SetBlendAlpha(PLANE_BG1, PLANE_BG0 | PLANE_BG2, 0, BLEND_FULL);
  QjxGfxLoader_GXLoadPal(EFFECT_ARCHIVE, FLASH_PALETTE, GFX_PAL_MAIN_BG, 0, FLASH_PALETTE_BYTES, f->heapId);
  QjxGfxLoader_LoadCharData(EFFECT_ARCHIVE, FLASH_TILES, bg, FLASH_LAYER, 0, FLASH_TILE_BYTES, FALSE, f->heapId);
  QjxGfxLoader_LoadScrnData(EFFECT_ARCHIVE, FLASH_SCREEN, bg, FLASH_LAYER, 0, 0, FALSE, f->heapId);
  // Both priorities must be read before the two lines below change them.
  f->priority0 = GetBgPriority(bg, 0), f->priority1 = GetBgPriority(bg, FLASH_LAYER);
  // Layer 0 steps back to 1 so that the picture, at 0, lies over it and can blend with it.
  SetBgPriority(0, 1);
  SetBgPriority(FLASH_LAYER, 0);
  ToggleBgLayer(FLASH_LAYER, TRUE);
  PlaySE(SE_FLASH);
  TaskManager_Call(task, Task_PictureFlash, f);
}

void StartScreenShake(TaskManager *task, u16 xAmplitude, u16 yAmplitude, u16 repeats, u16 period) {
  auto *s = NewRecord<ScreenShake>(HEAP_EFFECTS);
  if (!s) return;
  s->heapId = HEAP_EFFECTS, s->fs = TaskManager_GetFieldSystem(task);
  // Whole amplitudes kept as fx32 in 16 bits: 8 and up wrap.
  s->xAmplitude = (s16)(xAmplitude << 12), s->yAmplitude = (s16)(yAmplitude << 12);
  s->repeats = (s16)repeats, s->period = period;
  // A period of 0 divides as the handheld does and ends at once.
  s->angleStep = period ? FX_Div(360 << 12, (FX_fx32)period << 12) : 360 << 12;
  if (period == 0) s->period = 1;
  TaskManager_Call(task, Task_ScreenShake, s);
}

void OpenFlipriHiddenRoom(TaskManager *task, u8 message) {
  auto *r = NewRecord<HiddenRoom>(HEAP_EFFECTS);
  if (!r) return;
  r->heapId = HEAP_EFFECTS, r->fs = TaskManager_GetFieldSystem(task);
  if (!r->fs->bgConfig) {
    Heap_Free(r);
    return;
  }
  // Drawn before the task is called, since the task itself does nothing until A is pressed.
  ShowHiddenRoom(r, message);
  TaskManager_Call(task, Task_HiddenRoom, r);
}

} // namespace QZ_NS
