// Effects a story script starts on the field and waits for: the camera
// shake, and the ruins' hidden-room picture with its line of text shown
// until A is pressed.
#include <cstring>

#include "base/machine_mem.h"

#include "e/bg_config.h"
#include "e/camera.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/font.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/text_printer.h"
#include "e/window.h"

namespace QZ_NS {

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

template <typename T> T *NewRecord(u32 heapId) {
  auto *r = static_cast<T *>(Heap_AllocAtEnd(heapId, sizeof(T)));
  if (!r) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(r, 0, sizeof(T));
  return r;
}

struct ScreenShake {
  u32 heapId;
  FieldSystem *fs;
  s16 xAmplitude, yAmplitude;
  s16 repeats;
  u16 counter;
  u16 period;
  FX_fx32 angleStep;
  Camera *camera;
  VEC_Vec target;
  VEC_Vec base;
};

// The shake's target on its sine, the amplitudes in fx32.
FX_fx32 Along(FX_fx32 sine, s16 amplitude) { return (FX_fx32)(((s64)sine * amplitude + 2048) >> 12); }

BOOL Task_ScreenShake(TaskManager *task) {
  auto *s = static_cast<ScreenShake *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  Camera *field = static_cast<Camera *>(s->fs->camera);
  switch (*state) {
  case 0:
    s->camera = Camera_New(s->heapId);
    if (!s->camera || !field) {
      *state = 2;
      return FALSE;
    }
    Camera_Copy(field, s->camera);
    s->base = s->target = Camera_GetLookAtCamTarget(s->camera);
    Camera_SetFixedTarget(&s->target, s->camera);
    Camera_SetStaticPtr(s->camera);
    *state = 1;
    return FALSE;
  case 1: {
    // Sampled half way through the frame's two counts.
    s->counter++;
    const FX_fx32 angle = (FX_fx32)(((s64)(s->counter << 12) * s->angleStep + 2048) >> 12);
    s->counter++;
    const FX_fx32 sine = QJX_SinDegFX32(angle);
    s->target.x = s->base.x + Along(sine, s->xAmplitude);
    s->target.y = s->base.y + Along(sine, s->yAmplitude);
    if (s->counter >= s->period) {
      s->target = s->base;
      s->counter = 0;
      if (s->repeats-- <= 1) *state = 2;
    }
    return FALSE;
  }
  default:
    s->counter = 0;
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
  u8 priority;
};

void ShowHiddenRoom(HiddenRoom *r, u8 message) {
  BgConfig *bg = r->fs->bgConfig;
  QjxGfxLoader_GXLoadPal(EFFECT_ARCHIVE, HIDDEN_ROOM_PALETTE, GFX_PAL_MAIN_BG, 0, 0, r->heapId);
  QjxGfxLoader_LoadCharData(EFFECT_ARCHIVE, HIDDEN_ROOM_TILES, bg, HIDDEN_ROOM_LAYER, 0, 0, FALSE, r->heapId);
  QjxGfxLoader_LoadScrnData(EFFECT_ARCHIVE, HIDDEN_ROOM_SCREEN, bg, HIDDEN_ROOM_LAYER, 0, 0, FALSE, r->heapId);
  r->priority = GetBgPriority(bg, HIDDEN_ROOM_LAYER);
  SetBgPriority(HIDDEN_ROOM_LAYER, 0);
  ToggleBgLayer(HIDDEN_ROOM_LAYER, TRUE);
  InitWindow(&r->window);
  AddWindow(bg, &r->window, &sHiddenRoomWindowTemplate);
  FillWindowPixelBuffer(&r->window, HIDDEN_ROOM_FILL);
  String *text = ReadMsgData_NewVarc_NewString(MESSAGE_ARCHIVE, HIDDEN_ROOM_BANK, message, r->heapId);
  if (text) {
    const u32 width = FontID_String_GetWidth(HIDDEN_ROOM_FONT, text, 0);
    const u32 x = width < HIDDEN_ROOM_TEXT_WIDTH ? (HIDDEN_ROOM_TEXT_WIDTH - width) / 2 : 0;
    AddTextPrinterParameterizedWithColor(&r->window, HIDDEN_ROOM_FONT, text, x, 0, TEXT_SPEED_INSTANT,
                                         15u << 16 | 14u << 8 | HIDDEN_ROOM_FILL, nullptr);
    String_Delete(text);
  }
  CopyWindowToVram(&r->window);
  PlaySE(SE_HIDDEN_ROOM);
}

BOOL Task_HiddenRoom(TaskManager *task) {
  auto *r = static_cast<HiddenRoom *>(TaskManager_GetEnvironment(task));
  if (!(gSystem.newKeys & PAD_BUTTON_A)) return FALSE;
  BgConfig *bg = r->fs->bgConfig;
  PlaySE(SE_HIDDEN_ROOM);
  ToggleBgLayer(HIDDEN_ROOM_LAYER, FALSE);
  SetBgPriority(HIDDEN_ROOM_LAYER, r->priority);
  ClearWindowTilemapAndCopyToVram(&r->window);
  RemoveWindow(&r->window);
  BgClearTilemapBufferAndCommit(bg, HIDDEN_ROOM_LAYER);
  BG_ClearCharDataRange(HIDDEN_ROOM_LAYER, HIDDEN_ROOM_TILE_BYTES, 0, r->heapId);
  Heap_Free(r);
  return TRUE;
}

} // namespace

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
  ShowHiddenRoom(r, message);
  TaskManager_Call(task, Task_HiddenRoom, r);
}

} // namespace QZ_NS
