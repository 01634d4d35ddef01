// The trainer counter's screen: four icons (the running chain's, then the
// three records') over their lengths' digits, leading zeros hidden, and
// the 16-frame jump of a touched record's icon.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/trainer_counter.h"
#include "f/voskel_icon.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

// Shows the chains with one icon and three digit sprites each, and makes a chosen record's icon
// jump. The draw task builds the sprites and sets firstIconTile, so it has to run before the
// refresh and cry tasks, which use them. All tasks read species and lengths from the app's chains
// structure and write only to the graphics object. The cry task keeps the icon's resting place
// there between its runs. The free task removes the sprites and the tilemap, and Free releases the
// rest.
void Task_DrawBackground(SysTask *, void *param);
void Task_FreeBackground(SysTask *, void *param);
void Task_RefreshActiveChain(SysTask *, void *param);
void Task_PlayCry(SysTask *, void *param);

}  // namespace

// Ids, the layer and the sixteen sprite records come from the ROM.
QZ_MACHDATA static VosktchTaskTemplate sTrainerCounterTasks[5] = {
    {VOSKTCH_TASK_END, Task_DrawBackground, 0}, {VOSKTCH_TASK_END, Task_FreeBackground, 0},
    {VOSKTCH_TASK_END, Task_RefreshActiveChain, 0}, {VOSKTCH_TASK_END, Task_PlayCry, 0},
    {VOSKTCH_TASK_END, nullptr, 0}};
QZ_ASSET(QZ_GAME_CODE, "trainer_counter_graphics_sTrainerCounterTasks", sTrainerCounterTasks, "u32,ptr,u32")
QZ_MACHDATA static BgTemplate bgTemplate;
QZ_ASSET(QZ_GAME_CODE, "trainer_counter_graphics_Task_DrawBackground.bgTemplate", bgTemplate, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA static VosktchAnimationAnimData animData[TRAINER_COUNTER_SPRITES];
// Indexed by sprite slot: the icons first, then three digits per icon from
// TRAINER_COUNTER_FIRST_DIGIT.
QZ_ASSET(QZ_GAME_CODE, "trainer_counter_graphics_SetupSprites.animData", animData, "s32*2,u16,u8*6")

namespace {

using Graphics = VosktchTrainerCounterGraphics;

enum : u32 {
  MEMBER_TILEMAP = 121,
  MEMBER_TILES = 122,
  MEMBER_DIGIT_CELLS = 123,
  MEMBER_DIGIT_ANIMS = 124,
  MEMBER_SPRITE_TILES = 125,
  MEMBER_ICON_CELLS = 5,
  MEMBER_ICON_ANIMS = 6,
  TILE_BYTES = 32,
  ICON_TILES = 32,
  ICON_SIZE_ENTRY = 1,
  SEQUENCE_JUMP = 6,
  SEQUENCE_REST = 4,
  // Sixteen steps of 11.25 degrees make 180, so the arc comes back to its starting height.
  JUMP_LAST_STEP = 16,
  JUMP_HEIGHT = 24,
};

Graphics *Owner(void *param) { return VosktchAppGraphics_Owner<Graphics>(param); }
void EndTask(void *param) { VosktchAppGraphics_EndTask<Graphics>(param); }

// Three neighbouring slots per icon, hundreds first; icon 2's begin 6 after the first digit.
VosktchAnimatedSprite **Digits(Graphics *g, u32 icon) { return &g->sprites[TRAINER_COUNTER_FIRST_DIGIT + 3 * icon]; }

// Leading zeros hidden, the units always shown; a sprite hidden stays so.
void UpdateChainCountDigits(VosktchAnimatedSprite **digits, u32 length) {
  if (length > TRAINER_COUNTER_MAX_LENGTH) length = TRAINER_COUNTER_MAX_LENGTH;
  // The hundreds are not reduced modulo 10, so the cap above is what bounds them. 47 gives 0, 4, 7
  // and hides the first sprite; 105 gives 1, 0, 5 and keeps its zero; 0 leaves just the units.
  const u32 places[3] = {length / 100, length / 10 % 10, length % 10};
  bool seen = false;
  for (u32 i = 0; i < 3; i++) {
    if (!digits[i]) continue;
    seen = seen || places[i] != 0 || i == 2;
    if (seen)
      VosktchAnimation_UpdateAnimationIdx(digits[i], places[i]);
    else
      VosktchAnimation_HideSprite(digits[i], TRUE);
  }
}

void HideIcon(Graphics *g, u32 icon) {
  VosktchAppGraphics_Hide(g, icon, icon, true);
  VosktchAppGraphics_Hide(g, TRAINER_COUNTER_FIRST_DIGIT + 3 * icon, TRAINER_COUNTER_FIRST_DIGIT + 3 * icon + 2, true);
}

// Icon k's species and length: the running chain's for 0, record k - 1's after.
u32 Species(const Graphics *g, u32 icon) {
  return icon == 0 ? g->chains->activeSpecies : g->chains->recordSpecies[icon - 1];
}
u32 Length(const Graphics *g, u32 icon) {
  return icon == 0 ? g->chains->activeLength : g->chains->recordLength[icon - 1];
}

// Species 0 means no chain, and hides the icon with its digits. The 1 added to the palette index
// matches the 1 given to VosktchTask_LoadVoskelIconLuminancePalette in SetupSprites; change them
// together.
void ShowIcon(Graphics *g, u32 icon) {
  const u32 species = Species(g, icon);
  if (species == 0) return HideIcon(g, icon);
  if (g->sprites[icon]) VosktchAnimation_SetCParam(g->sprites[icon], VoskIconPaletteIndex(species, 0, 0) + 1);
  UpdateChainCountDigits(Digits(g, icon), Length(g, icon));
}

// An empty slot borrows species 1's icon so that the loader still gets a real member; ShowIcon
// keeps it hidden.
u32 IconMember(u32 species) { return VoskIconSpriteIndex(species ? species : 1, 0, 0); }

void SetupSprites(Graphics *g) {
  // The loaded size in bytes divided by 32 is the first tile after the digits' own: 2048 bytes
  // would give tile 64.
  g->firstIconTile =
      Graphics_LoadObjectTiles(VOSKTCH_ARCHIVE, MEMBER_SPRITE_TILES, DS_SCREEN_SUB, 0, 0, TRUE, VOSKTCH_APP_HEAP) /
      TILE_BYTES;
  for (u32 k = 0; k < TRAINER_COUNTER_ICONS; k++) g->iconMembers[k] = IconMember(Species(g, k));
  VosktchTask_LoadVoskelIcons(g->firstIconTile, g->iconMembers, TRAINER_COUNTER_ICONS, ICON_SIZE_ENTRY);
  VosktchTask_LoadVoskelIconLuminancePalette(1);
  for (u32 k = 0; k < TRAINER_COUNTER_ICONS; k++) {
    VosktchAnimatedSprite *icon = g->sprites[k] =
        VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[k], &g->iconData);
    // Each icon owns 32 tiles in load order, so with a first tile of 64, icon 2 starts at 128.
    if (icon) VosktchAnimation_SetSpriteCharNo(icon, g->firstIconTile + ICON_TILES * k);
    for (u32 d = 0; d < 3; d++) {
      const u32 slot = TRAINER_COUNTER_FIRST_DIGIT + 3 * k + d;
      g->sprites[slot] = VosktchAnimation_SetupNewAnimatedSprite(g->animationManager, &animData[slot], &g->digitData);
    }
    // Needs the icon and its three digits in place, so it comes after the inner loop.
    ShowIcon(g, k);
  }
}

void Task_DrawBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  VosktchAppGraphics_LoadLayer(g->bgConfig, TRAINER_COUNTER_LAYER, &bgTemplate, MEMBER_TILES, MEMBER_TILEMAP);
  SetupSprites(g);
  VosktchAppGraphics_ShowLayer(g->bgConfig, TRAINER_COUNTER_LAYER);
  EndTask(param);
}

void Task_FreeBackground(SysTask *, void *param) {
  Graphics *g = Owner(param);
  // Clearing each pointer keeps VosktchTrainerCounterGraphics_Free from removing the same sprite
  // twice.
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  Bg_FreeTilemapBuffer(g->bgConfig, TRAINER_COUNTER_LAYER);
  EndTask(param);
}

void Task_RefreshActiveChain(SysTask *, void *param) {
  Graphics *g = Owner(param);
  if (g->chains->activeSpecies != 0) {
    g->iconMembers[0] = IconMember(g->chains->activeSpecies);
    // A count of 1 reloads the first icon alone, over its own tiles; the records' icons stay as
    // they are. When the chain has ended nothing is loaded and ShowIcon hides the icon.
    VosktchTask_LoadVoskelIcons(g->firstIconTile, g->iconMembers, 1, ICON_SIZE_ENTRY);
  }
  ShowIcon(g, 0);
  EndTask(param);
}

// The icon at step s of the jump: 24 pixels up at the top of an arc of
// 11.25-degree steps.
void PlaceJumping(Graphics *g, u32 step) {
  // 46080 is 11.25 * 4096, and adding 2048 rounds to the nearest degree: step 1 gives 11, step 2
  // gives 23 (from 22.5), step 8 gives 90.
  const u16 degrees = (u16)((step * 46080 + 2048) / 4096);
  // Fixed point with 12 fraction bits. At 90 degrees the sine is 1, so the icon is 24 pixels up;
  // it is subtracted because y grows downwards.
  const FX_fx32 up = FX_Mul(JUMP_HEIGHT << 12, CalcSineDegrees(degrees));
  VosktchAnimation_SetSpritePosition(g->jumping, g->jumpX, g->jumpY - up);
}

// The task state is the step of the jump. The first run places step 1, the next fourteen place
// steps 2 to 15, and the sixteenth puts the icon back.
void Task_PlayCry(SysTask *, void *param) {
  Graphics *g = Owner(param);
  auto *task = (VosktchTask *)param;
  const u32 step = VosktchTask_GetState(task);
  if (step == 0) {
    // The remainder keeps the record inside the array; its icon is one slot further on, since slot
    // 0 is the running chain's.
    const u32 record = g->chains->selected % TRAINER_COUNTER_RECORDS;
    g->jumping = g->sprites[record + 1];
    if (!g->jumping) return EndTask(param);
    // Every step is placed from this saved position, so rounding does not add up and the icon
    // lands exactly where it stood.
    VosktchAnimation_GetSpritePosition(g->jumping, &g->jumpX, &g->jumpY);
    VosktchSystem_PlayCry((u16)g->chains->recordSpecies[record], 0);
    VosktchAnimation_UpdateAnimationIdx(g->jumping, SEQUENCE_JUMP);
    PlaceJumping(g, 1);
    // Step 1 is already placed, so the next run goes on with 2.
    VosktchTask_SetState(task, 2);
  } else if (step < JUMP_LAST_STEP) {
    PlaceJumping(g, step);
    VosktchTask_IncrementState(task);
  } else {
    VosktchAnimation_SetSpritePosition(g->jumping, g->jumpX, g->jumpY);
    VosktchAnimation_UpdateAnimationIdx(g->jumping, SEQUENCE_REST);
    EndTask(param);
  }
}

}  // namespace

// Keeps the chains pointer without copying, so the chains must outlive the graphics; *slot is set
// only on success.
BOOL VosktchTrainerCounterGraphics_New(Graphics **slot, const TrainerCounterChains *chains) {
  auto *g = VosktchAppGraphics_Alloc<Graphics>(4);
  if (!g) return FALSE;
  g->chains = chains;
  if (!VosktchAppGraphics_LoadSpriteData(&g->iconData, MEMBER_ICON_CELLS, MEMBER_ICON_ANIMS, &g->digitData,
                                         MEMBER_DIGIT_CELLS, MEMBER_DIGIT_ANIMS)) {
    Heap_Free(g);
    return FALSE;
  }
  *slot = g;
  return TRUE;
}

// Sprites a freeing task did not get to go here too.
void VosktchTrainerCounterGraphics_Free(Graphics *g) {
  if (!g) return;
  for (auto &s : g->sprites)
    if (s) VosktchAnimation_RemoveAnimatedSprite(g->animationManager, s), s = nullptr;
  // Comes after the sprites are removed, since they were set up from this data.
  VosktchAnimation_FreeSpriteData(&g->iconData);
  VosktchAnimation_FreeSpriteData(&g->digitData);
  Heap_Free(g);
}

void VosktchTrainerCounterGraphics_StartTask(Graphics *g, u32 id) {
  VosktchAppGraphics_StartTask(g, sTrainerCounterTasks, id, g->chains);
}
BOOL VosktchTrainerCounterGraphics_TaskIsNotActive(Graphics *g, u32 id) {
  return VosktchAppGraphics_TaskIsNotActive(g, id);
}
BOOL VosktchTrainerCounterGraphics_NoActiveTasks(Graphics *g) { return VosktchAppGraphics_NoActiveTasks(g); }

}  // namespace QZ_NS
