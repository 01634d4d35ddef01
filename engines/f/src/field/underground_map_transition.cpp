// The underground's entry and exit animations: two sprites (the player's
// and a hole's) over the field in a sprite list of their own, stepped by a
// system task through the states of the transition's type, with the fade
// to black or white before the map change and back after it.
#include "f/underground_map_transition.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Plays one of four short animations and sets a flag for the caller when it is over.
// UndergroundMapTransition_StartTransition picks the task function for the type, zeroes the task's
// state and loads the graphics; each later run of the task updates the sprite list and performs
// one case of its state switch. The states Fill animation slots, Step them until they report done,
// wait for the fade, free the slots and finish in UndergroundMapTransition_EndTransitionTask. The
// start types leave the avatar hidden, and the arrive types show it again.
enum : u32 {
  TRANSITION_TYPES = 4,
  SPRITES = 2,
  GRAPHICS_ARCHIVE = 177,
  CELLS_MEMBER = 0,
  ANIMATIONS_MEMBER = 1,
  HEADERS_MEMBER = 4,
  TASK_PRIORITY = 5,
  FADE_STEPS = 6,
  FADE_FRAMES = 1,
  FADE_IN = 0,
  FADE_OUT = 1,
  SPRITE_VRAM = 1,
  PLANE_BG0 = 1,
  PLANE_BG1 = 2,
  PLANE_OBJ = 16,
  SUB_FIRST_LAYER = 4,
  SOUND_ARRIVE = 1583,
  SOUND_ASCEND = 1584,
  SOUND_LANDED = 1585,
  SOUND_EMERGED = 1586,
};
// STEP_SIGNAL comes once from an animation that is still running: it is the cue for the fade-out,
// so a task that ignores it never fades.
enum { STEP_DONE = 0, STEP_RUNNING = 1, STEP_SIGNAL = 2 };
constexpr FX_fx32 ONE = 4096;
// FX_SinIdx divides the circle into 0x10000 steps, so 0x8000 is 180 degrees, where the sine is
// back at 0 and a hop touches the ground.
constexpr s32 HALF_CIRCLE = 0x8000;

FX_fx32 Px(s32 pixels) { return pixels * ONE; }

}  // namespace

// From the ROM: the VRAM type of each transition type's graphics, the
// archive members of the character and palette tables (male, female,
// then male, female) and the sprites' scale.
QZ_MACHDATA static u8 sVRAMTypes[TRANSITION_TYPES];
QZ_ASSET(QZ_GAME_CODE, "underground_map_transition_sVRAMTypes", sVRAMTypes, "u8")
QZ_MACHDATA static u8 sResdatVarcIndices[4];
QZ_ASSET(QZ_GAME_CODE, "underground_map_transition_sResdatVarcIndices", sResdatVarcIndices, "u8")
QZ_MACHDATA static VEC_Vec sSpriteScale;
QZ_ASSET(QZ_GAME_CODE, "underground_map_transition_sSpriteScale", sSpriteScale, "s32*3")

namespace {

// ---------------------------------------------------------------- sprites

// A resource table of archive 177 loaded into `collection`; its resources
// get `vramType` when a list keeps them.
void LoadTable(SpriteResourceCollection *collection, u32 member, SpriteResourceList *list, u32 vramType) {
  const u32 size = VARC_GetMemberSizeByIndexPair(GRAPHICS_ARCHIVE, member);
  void *file = VARC_AllocAndReadWholeMemberByIndexPair(GRAPHICS_ARCHIVE, member, HEAP_FIELD_MAP);
  if (!file) return;
  SpriteResourceTable *table = (SpriteResourceTable *)Heap_Alloc(HEAP_FIELD_MAP, SpriteResourceTable_Size());
  std::memset(table, 0, SpriteResourceTable_Size());
  SpriteResourceTable_LoadFromBinaryWithSize(file, size, table, HEAP_FIELD_MAP);
  Heap_Free(file);
  SpriteResourceCollection_Extend(collection, table, list, HEAP_FIELD_MAP);
  SpriteResourceTable_Clear(table);
  Heap_Free(table);
  if (!list) return;
  for (s32 i = 0; i < list->count; i++) SpriteResource_SetVRAMType(list->resources[i], vramType);
}

// Collections 0 to 3 hold characters, palettes, cells and animations, and the header list refers
// to all four, so it is built last. Gender 1 takes entry 1 of sResdatVarcIndices for its
// characters and entry 1 + 2 = 3 for its palettes.
void InitSprites(UndergroundMapTransition *t, u32 type) {
  UGMapTransitionSpriteData *s = &t->sprites;
  const u32 gender =
      TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(t->fieldSystem->saveData)) ? 1 : 0;
  s->spriteList = SpriteList_InitRendering(SPRITES, &s->renderer, HEAP_FIELD_MAP);
  GXLayers_EngineAToggleLayers(PLANE_OBJ, 1);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, 1);
  for (u32 i = 0; i < 4; i++) s->collections[i] = SpriteResourceCollection_New(SPRITES, i, HEAP_FIELD_MAP);
  for (u32 i = 0; i < 2; i++) s->resourceLists[i] = SpriteResourceList_New(SPRITES, HEAP_FIELD_MAP);
  LoadTable(s->collections[0], sResdatVarcIndices[gender], s->resourceLists[0], sVRAMTypes[type]);
  LoadTable(s->collections[1], sResdatVarcIndices[gender + 2], s->resourceLists[1], sVRAMTypes[type]);
  LoadTable(s->collections[2], CELLS_MEMBER, nullptr, 0);
  LoadTable(s->collections[3], ANIMATIONS_MEMBER, nullptr, 0);
  SpriteTransfer_RequestCharListAtEnd(s->resourceLists[0]);
  SpriteTransfer_RequestPlttFreeSpaceList(s->resourceLists[1]);
  const u32 size = VARC_GetMemberSizeByIndexPair(GRAPHICS_ARCHIVE, HEADERS_MEMBER);
  void *headers = VARC_AllocAndReadWholeMemberByIndexPair(GRAPHICS_ARCHIVE, HEADERS_MEMBER, HEAP_FIELD_MAP);
  if (headers) {
    s->headerList = SpriteResourcesHeaderList_NewFromResdatWithSize(headers, size, HEAP_FIELD_MAP, s->collections[0],
                                                                    s->collections[1], s->collections[2],
                                                                    s->collections[3], nullptr, nullptr);
    Heap_Free(headers);
  }
}

// Users go before what they use: the sprite list, the headers that refer to the collections, the
// transfers reset through the resource lists, then the lists and collections. Each task passes
// through FreeSlotsThen first, because FreeSlot deletes the single sprites while their list still
// exists.
void FreeSprites(UndergroundMapTransition *t) {
  UGMapTransitionSpriteData *s = &t->sprites;
  SpriteList_Delete(s->spriteList);
  s->spriteList = nullptr;
  if (s->headerList) SpriteResourcesHeaderList_Free(s->headerList);
  s->headerList = nullptr;
  SpriteTransfer_ResetCharTransferList(s->resourceLists[0]);
  SpriteTransfer_ResetPlttTransferList(s->resourceLists[1]);
  for (SpriteResourceList *&list : s->resourceLists) {
    SpriteResourceList_Delete(list);
    list = nullptr;
  }
  for (SpriteResourceCollection *&c : s->collections) {
    SpriteResourceCollection_Delete(c);
    c = nullptr;
  }
}

// Header 0 is the player's, 1 the hole's.
Sprite *AddSprite(UndergroundMapTransition *t, u32 header, const VEC_Vec *position, u32 animation) {
  SpriteResourcesHeaderList *headers = t->sprites.headerList;
  // A failed load leaves no headers. Place, Advance and FreeSlot accept the null sprite, so the
  // transition keeps its timing and still reports done.
  if (!headers || (s32)header >= headers->count) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  AffineSpriteSetup setup = {};
  setup.list = t->sprites.spriteList;
  setup.resources = &headers->headers[header];
  setup.position = *position;
  setup.affineScale = sSpriteScale;
  setup.priority = header;
  setup.vramType = SPRITE_VRAM;
  setup.heapID = HEAP_FIELD_MAP;
  Sprite *sprite = SpriteList_AddAffine(&setup);
  if (!sprite) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  Sprite_SetAnim(sprite, animation);
  return sprite;
}

void Place(UGAnimation *a) {
  if (a->sprite) Sprite_SetPosition(a->sprite, &a->position);
}
void Advance(UGAnimation *a, FX_fx32 frames) {
  if (a->sprite) Sprite_UpdateAnim(a->sprite, frames);
}

// ---------------------------------------------------------------- the animations

void StartAt(UndergroundMapTransition *t, UGAnimation *a, u32 header, s32 x, s32 y, u32 animation) {
  a->position = {Px(x), Px(y), 0};
  a->sprite = AddSprite(t, header, &a->position, animation);
}

void InitJump(UndergroundMapTransition *t, UGAnimation *a) { StartAt(t, a, 0, 112, 69, 0); }
// Here speed is the angle of the hop. It grows by 2048 a call, lifting the sprite from y 69 to 53
// at 0x4000 and back to 69 at 0x8000. The sixteenth call reaches exactly 0x8000 and signals, the
// next one places the landing, and the one after is done. A step that doesn't divide 0x8000 would
// miss the signal.
s32 StepJump(UGAnimation *a) {
  if (a->speed > HALF_CIRCLE) return STEP_DONE;
  a->position.y = Px(69) - 16 * FX_SinIdx(a->speed);
  Place(a);
  Advance(a, ONE);
  a->speed += 2048;
  return a->speed == HALF_CIRCLE ? STEP_SIGNAL : STEP_RUNNING;
}

void InitOpenHole(UndergroundMapTransition *t, UGAnimation *a) { StartAt(t, a, 1, 112, 96, 0); }
// Seven calls advance the hole by a frame each; from the eighth on it reports done and holds its
// picture.
s32 StepOpenHole(UGAnimation *a) {
  if (a->phase > 6) return STEP_DONE;
  Advance(a, ONE);
  a->phase++;
  return STEP_RUNNING;
}

void InitDescend(UndergroundMapTransition *t, UGAnimation *a) { StartAt(t, a, 0, 112, 192, 0); }
// Phase 0 moves down from y 192 and reaches 384 on the 24th call; the sprite then restarts at -32,
// above the screen. 13 more steps of 8 give 72, which is clamped to 69. Later calls clamp again
// and keep returning done, which the arrival needs while its fade still runs.
s32 StepDescend(UGAnimation *a) {
  a->position.y += Px(8);
  Advance(a, ONE);
  s32 result = STEP_RUNNING;
  if (a->phase == 0) {
    if (a->position.y >= Px(384)) {
      a->position.y = Px(-32);
      a->phase = 1;
    }
  } else if (a->position.y >= Px(69)) {
    a->position.y = Px(69);
    result = STEP_DONE;
  }
  Place(a);
  return result;
}

void InitAscend(UndergroundMapTransition *t, UGAnimation *a) { StartAt(t, a, 0, 112, 69, 1); }
// Here speed is the number of animation frames per call: phase 0 raises it by 819 until the
// eleventh call makes it 9009, about 2.2 frames. Phase 1 rises from 69 to -35, and phase 2 goes on
// from 384. At 296, the first value under 300, it signals, and phase 3 climbs to 192 with the
// picture held.
s32 StepAscend(UGAnimation *a) {
  s32 result = STEP_RUNNING;
  switch (a->phase) {
    case 0:
      a->speed += 819;
      Advance(a, a->speed);
      if (a->speed > 8191) a->phase = 1;
      break;
    case 1:
      if (a->position.y > Px(-32)) {
        a->position.y -= Px(8);
        Advance(a, a->speed);
      } else {
        a->position.y = Px(384);
        a->phase = 2;
      }
      break;
    case 2:
      a->position.y -= Px(8);
      Advance(a, a->speed);
      if (a->position.y < Px(300)) {
        a->phase = 3;
        result = STEP_SIGNAL;
      }
      break;
    case 3:
      a->position.y -= Px(8);
      if (a->position.y <= Px(192)) a->phase = 4;
      break;
    default:
      return STEP_DONE;
  }
  Place(a);
  return result;
}

void InitEmerge(UndergroundMapTransition *t, UGAnimation *a) {
  StartAt(t, a, 0, 112, 69, 1);
  // The sprite is made before the fade-in but leaves the hole after it, so it stays hidden until
  // the first StepEmerge call.
  if (a->sprite) Sprite_SetDrawFlag(a->sprite, FALSE);
  a->speed = 8192;
}
// First speed is the angle of the arc, with its top at 69 - 32 = 37 and the landing at 0x8000.
// That leaves it at 36864, which phase 2 reuses as the animation rate: about 8.6 frames on its
// first call, then 1638 less each time, run down after 23 calls. A change to the arc's step
// therefore changes the spin too.
s32 StepEmerge(UGAnimation *a) {
  switch (a->phase) {
    case 0:
      if (a->sprite) Sprite_SetDrawFlag(a->sprite, TRUE);
      a->phase = 1;
      return STEP_RUNNING;
    case 1:
      if (a->speed <= HALF_CIRCLE) {
        a->position.y = Px(69) - 32 * FX_SinIdx(a->speed);
        Place(a);
        Advance(a, ONE);
        a->speed += 4096;
      } else {
        a->phase = 2;
      }
      return STEP_RUNNING;
    case 2:
      a->speed -= 1638;
      Advance(a, a->speed);
      if (a->speed <= 0) a->phase = 3;
      return STEP_RUNNING;
    default:
      return STEP_DONE;
  }
}

void InitCloseHole(UndergroundMapTransition *t, UGAnimation *a) { StartAt(t, a, 1, 112, 96, 1); }
s32 StepCloseHole(UGAnimation *a) {
  if (a->phase > 7) return STEP_DONE;
  Advance(a, ONE);
  a->phase++;
  return STEP_RUNNING;
}

// Clearing the slot drops its function pointers as well, so a second Free does nothing and Step
// returns done. UndergroundMapTransition_ExitArriveTask frees slot 0 early and relies on this.
void FreeSlot(UGAnimSlot *slot) {
  if (slot->data) {
    if (slot->data->sprite) Sprite_Delete(slot->data->sprite);
    Heap_Free(slot->data);
  }
  *slot = UGAnimSlot{};
}

// Only for an empty slot, since an old data pointer is overwritten without being freed. The step
// functions expect the zeroed phase and speed.
void Fill(UndergroundMapTransition *t, u32 slot, UGAnimInit init, UGAnimStep step) {
  UGAnimSlot *s = &t->slots[slot];
  s->init = init, s->step = step, s->free = FreeSlot;
  s->data = (UGAnimation *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(UGAnimation));
  std::memset(s->data, 0, sizeof *s->data);
  init(t, s->data);
}
s32 Step(UndergroundMapTransition *t, u32 slot) {
  UGAnimSlot *s = &t->slots[slot];
  return s->step && s->data ? s->step(s->data) : STEP_DONE;
}
void Free(UndergroundMapTransition *t, u32 slot) {
  if (t->slots[slot].free) t->slots[slot].free(&t->slots[slot]);
}
// The slots' state: every animation freed, then the next state.
void FreeSlotsThen(UndergroundMapTransition *t, s32 next) {
  Free(t, 0);
  Free(t, 1);
  t->slotCount = 0;
  t->state = next;
}

// ---------------------------------------------------------------- the tasks

void Fade(u32 kind, u16 color) {
  StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, color, FADE_STEPS, FADE_FRAMES, HEAP_FIELD_MAP);
}

void HidePlayer(UndergroundMapTransition *t) { PlayerAvatar_SetVisible(t->fieldSystem->playerAvatar, FALSE); }
void ShowPlayer(UndergroundMapTransition *t) { PlayerAvatar_SetVisible(t->fieldSystem->playerAvatar, TRUE); }

// The flag is written first because t is the task's own parameter and goes with the last call; no
// holder of the pointer may use it afterwards.
void UndergroundMapTransition_EndTransitionTask(SysTask *task, UndergroundMapTransition *t) {
  *t->done = 1;
  FreeSprites(t);
  SysTask_FinishAndFreeParam(task);
}

void UpdateSprites(UndergroundMapTransition *t) {
  if (t->sprites.spriteList) SpriteList_Update(t->sprites.spriteList);
}

void UndergroundMapTransition_EnterStartTask(SysTask *task, void *param) {
  UndergroundMapTransition *t = (UndergroundMapTransition *)param;
  UpdateSprites(t);
  switch (t->state) {
    case 0:
      MapObject_SetPauseMovementOff(PlayerAvatar_GetMapObject(t->fieldSystem->playerAvatar));
      HidePlayer(t);
      t->state = 1;
      break;
    case 1:
      Fill(t, 0, InitJump, StepJump);
      Fill(t, 1, InitOpenHole, StepOpenHole);
      t->slotCount = 2;
      t->state = 2;
      break;
    case 2: {
      // A finished animation keeps returning done, so both can be stepped on each run. The hole
      // ends on the eighth and the jump on the eighteenth, two runs after the fade began.
      const s32 jump = Step(t, 0), hole = Step(t, 1);
      if (jump == STEP_SIGNAL) Fade(FADE_OUT, COLOR_BLACK);
      if (jump == STEP_DONE && hole == STEP_DONE) t->state = 3;
      break;
    }
    case 3:
      // The sprites are freed only once the screen is black; earlier they would vanish in view.
      if (IsScreenFadeDone()) t->state = 4;
      break;
    case 4:
      FreeSlotsThen(t, 5);
      break;
    default:
      UndergroundMapTransition_EndTransitionTask(task, t);
      break;
  }
}

void UndergroundMapTransition_EnterArriveTask(SysTask *task, void *param) {
  UndergroundMapTransition *t = (UndergroundMapTransition *)param;
  if (t->state != 5) UpdateSprites(t);
  switch (t->state) {
    case 0:
      HidePlayer(t);
      t->state = 1;
      break;
    case 1:
      Bg_MaskPalette(SUB_FIRST_LAYER, COLOR_BLACK);
      GXLayers_EngineBToggleLayers(PLANE_BG0 | PLANE_BG1, 0);
      Fill(t, 0, InitDescend, StepDescend);
      Fade(FADE_IN, COLOR_BLACK);
      Sound_PlayEffect(SOUND_ARRIVE);
      t->slotCount = 1;
      t->state = 2;
      break;
    case 2:
      // Step stands first so that it is called on each run; behind IsScreenFadeDone the descent
      // would wait for the fade to end.
      if (Step(t, 0) == STEP_DONE && IsScreenFadeDone()) {
        Sound_PlayEffect(SOUND_LANDED);
        // Sixteen runs adding 16 bring -255 to 1. The avatar then shows one run before the sprite
        // is freed, so there is no gap with neither of them.
        t->counter = -255;
        t->state = 3;
      }
      break;
    case 3:
      t->counter += 16;
      if (t->counter > 0) {
        ShowPlayer(t);
        t->state = 4;
      }
      break;
    case 4:
      FreeSlotsThen(t, 5);
      break;
    default:
      UndergroundMapTransition_EndTransitionTask(task, t);
      break;
  }
}

void UndergroundMapTransition_ExitStartTask(SysTask *task, void *param) {
  UndergroundMapTransition *t = (UndergroundMapTransition *)param;
  if (t->state != 6) UpdateSprites(t);
  switch (t->state) {
    case 0:
      HidePlayer(t);
      t->state = 1;
      break;
    case 1:
      Fill(t, 0, InitAscend, StepAscend);
      Sound_PlayEffect(SOUND_ASCEND);
      t->slotCount = 1;
      t->state = 2;
      break;
    case 2:
      // From the zero set at the start, the counter passes -255 on the eighth run, at -256. Until
      // then the sprite stands still in the avatar's place.
      t->counter -= 32;
      if (t->counter < -255) {
        GXLayers_EngineBToggleLayers(PLANE_BG0, 0);
        t->state = 3;
      }
      break;
    case 3: {
      const s32 r = Step(t, 0);
      // The state stays the same on the signal, so the climb goes on during the fade.
      if (r == STEP_SIGNAL) {
        t->counter = 0;
        Fade(FADE_OUT, COLOR_WHITE);
      } else if (r == STEP_DONE) {
        t->state = 4;
      }
      break;
    }
    case 4:
      if (IsScreenFadeDone()) {
        t->counter = 0;
        t->state = 5;
      }
      break;
    case 5:
      FreeSlotsThen(t, 6);
      break;
    default:
      // This plane is kept until the white fade has finished, so that its removal isn't seen.
      GXLayers_EngineBToggleLayers(PLANE_BG1, 0);
      UndergroundMapTransition_EndTransitionTask(task, t);
      break;
  }
}

void UndergroundMapTransition_ExitArriveTask(SysTask *task, void *param) {
  UndergroundMapTransition *t = (UndergroundMapTransition *)param;
  if (t->state != 6) UpdateSprites(t);
  switch (t->state) {
    case 0:
      HidePlayer(t);
      Fill(t, 0, InitEmerge, StepEmerge);
      Fill(t, 1, InitCloseHole, StepCloseHole);
      t->slotCount = 2;
      t->state = 1;
      break;
    case 1:
      Fade(FADE_IN, COLOR_WHITE);
      t->state = 2;
      break;
    case 2:
      if (IsScreenFadeDone()) {
        Sound_PlayEffect(SOUND_EMERGED);
        t->state = 3;
      }
      break;
    case 3:
      // The hole isn't stepped here, so it starts to close only after the sprite has landed and
      // its spin has run out.
      if (Step(t, 0) == STEP_DONE) {
        ShowPlayer(t);
        t->counter = 6;
        t->state = 4;
      }
      break;
    case 4: {
      // The emerged sprite goes 6 frames after the avatar shows; the hole
      // keeps closing.
      const s32 hole = Step(t, 1);
      // The sixth run reaches 0 and frees the sprite, and -1 stops the count. The hole reports
      // done on the ninth run, so the sprite is gone before state 5.
      if (t->counter >= 0 && --t->counter == 0) {
        Free(t, 0);
        t->counter = -1;
      }
      if (hole == STEP_DONE) t->state = 5;
      break;
    }
    case 5:
      FreeSlotsThen(t, 6);
      break;
    default:
      UndergroundMapTransition_EndTransitionTask(task, t);
      break;
  }
}

}  // namespace

// An unknown type or a task that can't start asserts and returns null, and done is then never set.
// Only 1 is ever written to done, so the caller clears it beforehand and keeps it valid until the
// end. The returned pointer dies with the task.
UndergroundMapTransition *UndergroundMapTransition_StartTransition(FieldSystem *fieldSystem, u32 type, u32 *done) {
  SysTaskFunc step;
  switch (type) {
    case UG_TRANSITION_ENTER_START: step = UndergroundMapTransition_EnterStartTask; break;
    case UG_TRANSITION_ENTER_ARRIVE: step = UndergroundMapTransition_EnterArriveTask; break;
    case UG_TRANSITION_EXIT_START: step = UndergroundMapTransition_ExitStartTask; break;
    case UG_TRANSITION_EXIT_ARRIVE: step = UndergroundMapTransition_ExitArriveTask; break;
    default: ErrorHandling_AssertFail(); return nullptr;
  }
  SysTask *task = SysTask_StartAndAllocateParam(step, sizeof(UndergroundMapTransition), TASK_PRIORITY, HEAP_FIELD_MAP);
  if (!task) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  UndergroundMapTransition *t = (UndergroundMapTransition *)SysTask_GetParam(task);
  // Zero is the first state of all four tasks and means an empty slot and a null list, so this
  // comes before InitSprites.
  std::memset(t, 0, sizeof *t);
  t->fieldSystem = fieldSystem;
  t->done = done;
  InitSprites(t, type);
  return t;
}

}  // namespace QZ_NS
