// The coin toss's screen: layer 6 and the coin, which spins up, falls back,
// bounces on its rest line losing 44 % of its speed each time and lands on
// the result's face.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/coin_toss.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Draws the coin toss screen through three tasks that the app starts by id: one loads the layer,
// one frees it and one plays the toss. They share the graphics object, which holds the coin's
// height, speed and abort flag, and they read the face through a pointer to the app's result. The
// object has to be made first, since that sets the start speed and the coin's sprite. The freeing
// task raises the abort flag and stays until the toss task is gone.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_TossCoin(SysTask *, void *param);

}  // namespace

// Ids, the layer and the coin's record come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sCoinTossTasks[4] = {{VOSKTCH_TASK_END, Task_DrawBackground, 0},
                                                            {VOSKTCH_TASK_END, Task_FreeBackground, 0},
                                                            {VOSKTCH_TASK_END, Task_TossCoin, 0},
                                                            {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "coin_toss_graphics_sCoinTossTasks", sCoinTossTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "coin_toss_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animationData;
QZ_ASSET(QZ_GAME_CODE, "coin_toss_graphics_SetupSprites.animationData", animationData, "s32*2,u16,u8*6")
// The toss's start speed and fall, set again with every graphics object.
QZ_MACHDATA static FX_fx32 sInitalSpeed;
QZ_MACHDATA static FX_fx32 sAcceleration;

namespace {

using Graphics = VosktchCoinTossGraphics;

enum : u32 {
  MEMBER_TILEMAP = 53,
  MEMBER_TILES = 54,
  MEMBER_CELLS = 55,
  MEMBER_ANIMS = 56,
  MEMBER_SPRITE_TILES = 57,
  SE_TOSS = 1653,
  SE_BOUNCE = 1654,
};
// Positions and speeds are fixed point with 12 fraction bits, so 4096 is one pixel. Y grows
// downwards, which makes a negative speed a rise.
enum : s32 {
  INITIAL_SPEED = -43008,  // -10.5
  ACCELERATION = 0xB00,    // 0.6875
  REST_LINE = 144 << 12,
  COIN_X = 112 << 12,
  SLOWEST_BOUNCE = -8192,  // -2.0
  KEPT_PERCENT = 56,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Without a sprite this does nothing, and the toss still runs its course.
void Show(Graphics *g, u32 sequence) {
  if (g->coin) VosktchAnimation_UpdateAnimationIdx(g->coin, sequence);
}

void SetupSprites(Graphics *g) {
  Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP);
  g->coin = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animationData, &g->spriteData);
  // Only face 0 is set here; with any other result the coin keeps the sequence it was set up with.
  if (*g->result == 0) Show(g, COIN_TOSS_FACE_0);
}

// The sprite goes before the data it was set up from.
void UnloadSprites(Graphics *g) {
  if (g->coin) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, g->coin), g->coin = nullptr;
  VosktchAnimation_FreeSpriteData(&g->spriteData);
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, COIN_TOSS_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  VosktchAppGraphics_ShowLayer(g->bgConfig, COIN_TOSS_LAYER);
  EndTask(param);
}

// Stops a toss in flight, and goes once it has.
void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // Set again on each call while waiting, because a toss in its first step clears the flag.
  g->abort = 1;
  if (!VosktchCoinTossGraphics_TaskIsNotActive(g, COIN_TOSS_GFX_TOSS)) return;
  Bg_FreeTilemapBuffer(g->bgConfig, COIN_TOSS_LAYER);
  EndTask(param);
}

// One frame of flight; at the rest line the coin bounces back with 56 % of
// its speed, or lands once that would be 2 pixels a frame or less.
void Fly(Graphics *g, void *param) {
  // The old speed moves the coin before gravity changes it: the first frame goes from 144 to 133.5
  // and leaves the speed at -9.8125. The coin peaks at 58.5 after 16 frames.
  g->height += g->speed;
  g->speed += sAcceleration;
  // The speed test limits this to a falling coin, as each flight begins on the rest line itself.
  if (g->speed > 0 && g->height >= REST_LINE) {
    // The coin first comes down after 32 frames at 11.5 pixels a frame, which is 47104; 56 % of
    // that, cut to a whole number and turned upwards, is -26378 or about -6.4.
    g->speed = -(g->speed * KEPT_PERCENT / 100);
    VosktchSystem_PlaySoundEffect(SE_BOUNCE);
    g->height = REST_LINE;
    // Speeds are negative here, so greater means slower. The bounces leave at about -6.4, -4.1 and
    // -2.7; the fourth would be -1.9, so the coin lands there, after its bounce sound.
    if (g->speed >= SLOWEST_BOUNCE) {
      Show(g, *g->result == 1 ? COIN_TOSS_FACE_1 : COIN_TOSS_FACE_0);
      VosktchTask_IncrementState((VosktchTask *)param);
    }
  }
  // Placed after the height is put back to the rest line, so the coin is not shown below it.
  if (g->coin) VosktchAnimation_SetSpritePosition(g->coin, COIN_X, g->height);
}

void Task_TossCoin(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  switch (VosktchTask_GetState(task)) {
    case 0:
      VosktchSystem_PlaySoundEffect(SE_TOSS);
      Show(g, COIN_TOSS_SPINNING);
      g->height = REST_LINE;
      g->speed = sInitalSpeed;
      // Everything a flight changes is set afresh, so the same object serves one toss after
      // another.
      g->abort = 0;
      VosktchTask_IncrementState(task);
      // The first frame of flight belongs to the starting frame.
      [[fallthrough]];
    case 1:
      // An aborted toss ends where it is, without showing the result's face.
      if (g->abort) {
        EndTask(param);
        return;
      }
      Fly(g, param);
      break;
    // Reached on the call after landing; until then the app still sees the toss as active.
    default:
      EndTask(param);
      break;
  }
}

}  // namespace

BOOL VosktchCoinTossGraphics_New(Graphics **slot, const u32 *result) {
  sInitalSpeed = INITIAL_SPEED;
  sAcceleration = ACCELERATION;
  auto *g = VosktchAppGraphics_AllocWithSprites<Graphics>(4, &Graphics::spriteData, MEMBER_CELLS, MEMBER_ANIMS);
  if (!g) return FALSE;
  // The pointer is kept, so the app's result must outlive this object. It has to be set before the
  // sprites, which read it, and a toss reads it again on landing.
  g->result = result;
  SetupSprites(g);
  *slot = g;
  return TRUE;
}

void VosktchCoinTossGraphics_Free(Graphics *g) {
  if (!g) return;
  UnloadSprites(g);
  Heap_Free(g);
}

void VosktchCoinTossGraphics_StartTask(Graphics *g, u32 id) { VosktchAppGraphics_StartTask(g, sCoinTossTasks, id, g->result); }
BOOL VosktchCoinTossGraphics_TaskIsNotActive(Graphics *g, u32 id) { return VosktchAppGraphics_TaskIsNotActive(g, id); }
BOOL VosktchCoinTossGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
