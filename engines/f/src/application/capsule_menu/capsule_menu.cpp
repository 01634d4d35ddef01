// The capsule editor's resident frame: heap 53 and the editor's record over
// the seal case and the party (which creature wears which capsule), both
// screens, the 3D, the creature sprites, the touch pad and the music; each
// frame the editor's step, the creature sprites and the buffer swap; the
// capsule shown last goes back to the arguments. Also the seal kinds'
// table the editor, the seal shop and the ball's opening read.
#include <algorithm>
#include <cstring>

#include "f/application.h"
#include "f/bg_config.h"
#include "f/capsule.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// One row per seal kind 0-80.
struct SealTypeValues {
  u16 memberIdx;
  u16 nameIndex;
  u8 particleIndex;
  u8 alphabet;
  u16 price;
  u8 nonAlphabetIndex;
  u8 spare;
};
// The members sit at offsets 0, 2, 4, 5, 6, 8 and 9, so price lands on an even offset and no
// padding is added. The asset format below spells out the same ten bytes, so a member added or
// moved here needs that string changed with it.
static_assert(sizeof(SealTypeValues) == 10, "a seal kind's row");

enum : u32 {
  SEAL_TYPES = 81,
  CAPSULE_ARCHIVE = 147,
  CAPSULE_HEAP_SIZE = 0x80000,
  PARENT_HEAP = 3,
  PAGE_SEALS = 8,
  MAX_PAGES = 10,
  VRAM_TRANSFERS = 64,
  PALETTE_BUFFERS = 4,
  PALETTE_BUFFER_SIZE = 0x200,
  TOUCH_FREQUENCY = 4,
  SOUND_SCENE_CAPSULE = 59,
};

enum : int {
  MAIN_WAIT_FADE_IN = 0,
  MAIN_RUN_EDITOR = 1,
  MAIN_WAIT_FADE_OUT = 2,
};

}  // namespace

QZ_MACHDATA static SealTypeValues sealTypeValues[SEAL_TYPES];
QZ_ASSET(QZ_GAME_CODE, "capsule_menu_sealTypeValues", sealTypeValues, "u16*2,u8*2,u16,u8*2")

namespace {

// The cast comes before the range test, so 261 (0x105) becomes 5 and reads row 5, while 200 stays
// 200, fails the test and reads row 0.
const SealTypeValues &Seal(u32 seal) { return sealTypeValues[(u8)seal < SEAL_TYPES ? (u8)seal : 0]; }

}  // namespace

// Every accessor takes the kind's low byte; a byte past the table reads
// row 0 rather than past it.
u32 CapsuleMenu_GetSealMemberIdx(u32 seal) { return Seal(seal).memberIdx; }
u32 CapsuleMenu_GetSealNameIndex(u32 seal) { return Seal(seal).nameIndex; }
u32 CapsuleMenu_GetSealParticleIndex(u32 seal) { return Seal(seal).particleIndex; }
u32 CapsuleMenu_IsAlphabetSeal(u32 seal) { return Seal(seal).alphabet; }
u32 CapsuleMenu_GetSealPrice(u32 seal) { return Seal(seal).price; }
u32 CapsuleMenu_GetSealNonAlphabetIndex(u32 seal) { return Seal(seal).nonAlphabetIndex; }

// A negative slot, or one of 6 or more, asserts and then reads entry 0, so the index used on the
// party array stays within 0 to 5. The pointer returned is the party's own entry, not a copy.
Voskel *CapsuleMenu_GetVoskelIndex(const CapsuleMenuArgs *args, s32 slot) {
  if (slot < 0 || slot > args->partyCount || slot >= 6) {
    ErrorHandling_AssertFail();
    slot = 0;
  }
  return args->party[slot];
}
u8 CapsuleMenu_GetCapsuleIndex(const CapsuleMenuArgs *args) { return args->capsuleIndex; }
void CapsuleMenu_SetCapsuleIndex(CapsuleMenuArgs *args, u8 index) { args->capsuleIndex = index; }
u8 CapsuleMenu_GetAction(const CapsuleMenuArgs *args) { return args->action; }
void CapsuleMenu_SetAction(CapsuleMenuArgs *args, u8 action) { args->action = action; }

// Builds everything in one call and returns 1. The heap has to come first because the record, the
// archive, the managers and the buffers are allocated from it, and the record has to exist before
// the helpers that take it.
int CapsuleMenu_Init(ApplicationManager *manager, int *) {
  Heap_Create(PARENT_HEAP, HEAP_CAPSULE, CAPSULE_HEAP_SIZE);
  CapsuleManager_InitGraphicsPlane();
  CapsuleManager_SetNormalAlpha();
  auto *args = (CapsuleMenuArgs *)ApplicationManager_Args(manager);
  auto *record = (CapsuleManager *)ApplicationManager_NewData(manager, sizeof(CapsuleManager), HEAP_CAPSULE);
  // Fields not set below start as zero or null. CapsuleMenu_Exit depends on this for touchActions,
  // which it frees only when it is set.
  std::memset(record, 0, sizeof *record);
  record->pipeline = CapsuleGraphics_PipelineInit();
  record->args = args;
  record->creatureArchive = VARC_ctor(CAPSULE_ARCHIVE, HEAP_CAPSULE);
  record->previewCreature = Voskel_New(HEAP_CAPSULE);
  // Rounds up to whole pages of eight: 17 kinds give (17 + 7) / 8 = 3 pages, 16 give 2, and none
  // give 0 pages. A count above 80 is held at ten pages.
  record->pageCount = std::min<u32>((SealCase_CountUniqueSeals(args->sealCase) + PAGE_SEALS - 1) / PAGE_SEALS, MAX_PAGES);
  // The cursor indexes the twelve rows: a start past them shows the first.
  const s32 start = args->capsuleIndex < SEAL_CAPSULES ? args->capsuleIndex : 0;
  // Both cursors begin on the same row, but only entry 0 is written back to the arguments on exit.
  record->cursorCapsules[0] = record->cursorCapsules[1] = start;
  record->sealCounts = SealCase_GetSealsObtained(args->sealCase);
  record->draggedSeal = CAPSULE_NO_SLOT;
  CapsuleManager_InitCapsuleRows(record);

  record->bgConfig = BgConfig_New(HEAP_CAPSULE);
  VramTransfer_New(VRAM_TRANSFERS, HEAP_CAPSULE);
  PaletteData *palettes = PaletteData_New(HEAP_CAPSULE);
  PaletteData_SetAutoTransparent(palettes, TRUE);
  // Each buffer takes 512 bytes, room for 256 sixteen-bit colours. CapsuleMenu_Exit frees the same
  // four by index, so the two loops must keep the same bound.
  for (u32 b = 0; b < PALETTE_BUFFERS; b++) PaletteData_AllocBuffer(palettes, b, PALETTE_BUFFER_SIZE, HEAP_CAPSULE);
  record->paletteData = palettes;
  CapsuleManager_InitBgConfig(record->bgConfig);
  CapsuleGraphics_AllocTexPlttVram();
  record->creatureSpriteManager = VoskelSpriteManager_New(HEAP_CAPSULE);
  record->creatureAnimManager = VoskelAnimManager_New(HEAP_CAPSULE, 1, 0);

  // Arguments without options fall back to window frame 0. The same frame is used on both screens.
  const u32 frame = args->options ? Options_Frame((const Options *)args->options) : 0;
  CapsuleGraphics_LoadMainWindow(record->bgConfig, palettes, frame);
  CapsuleGraphics_LoadSubWindow(record->bgConfig, palettes, frame);
  CapsuleGraphics_InitSpriteManager(&record->sprites);
  EnableTouchPad();
  InitializeTouchPad(TOUCH_FREQUENCY);
  CapsuleManager_InitTouchRects(record);
  // The callback receives the record, so it is installed only after the background config, the
  // palettes and the sprite managers have been stored there.
  SetVBlankCallback(CapsuleManager_VBlankCallback, record);
  CapsuleGraphics_InitFontOAMManager(record);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE_CAPSULE, 0, 0);
  return 1;
}

// Returns 0 while the editor is still needed and 1 once the closing fade has ended. The state
// moves from the opening fade to the editor to the closing fade and does not go back.
int CapsuleMenu_Main(ApplicationManager *manager, int *state) {
  auto *record = (CapsuleManager *)ApplicationManager_Data(manager);
  switch (*state) {
  case MAIN_WAIT_FADE_IN:
    if (IsScreenFadeDone()) *state = MAIN_RUN_EDITOR;
    return 0;
  case MAIN_RUN_EDITOR:
    // A zero from the editor's step means it has finished. That frame returns before the creature
    // sprites are drawn and the buffers swapped, and later frames only wait for the fade.
    if (!CapsuleManager_CallFunction(record)) {
      *state = MAIN_WAIT_FADE_OUT;
      return 0;
    }
    VoskelSpriteManager_DrawSprites((VoskelSpriteManager *)record->creatureSpriteManager);
    CapsuleGraphics_SwapBuffers();
    return 0;
  // MAIN_WAIT_FADE_OUT has no case of its own and lands here.
  default:
    return IsScreenFadeDone() ? 1 : 0;
  }
}

// Releases what CapsuleMenu_Init made, contents before containers: tilemaps before the background
// config, palette buffers before the palette data, and the record only after the last use of its
// pointers.
int CapsuleMenu_Exit(ApplicationManager *manager, int *) {
  auto *record = (CapsuleManager *)ApplicationManager_Data(manager);
  const u8 layers = 0x0F;  // BG0-BG3
  GXLayers_EngineAToggleLayers(layers, 0);
  GXLayers_EngineBToggleLayers(layers, 0);
  // Layer 0 is left out, so the loop covers 1 to 7. It needs the config, which is why the config
  // is freed afterwards.
  for (u8 layer = 1; layer <= 7; layer++) Bg_FreeTilemapBuffer(record->bgConfig, layer);
  Heap_Free(record->bgConfig);
  auto *palettes = (PaletteData *)record->paletteData;
  for (u32 b = 0; b < PALETTE_BUFFERS; b++) PaletteData_FreeBuffer(palettes, b);
  PaletteData_Free(palettes);
  record->paletteData = nullptr;
  // This hands the choice back to the caller, and it must happen while the record still exists.
  // CapsuleMenu_Init reads the same field as its starting row, so reopening the editor resumes
  // there.
  record->args->capsuleIndex = (u8)record->cursorCapsules[0];
  Heap_Free(record->previewCreature);
  SealPlacement_FreeInactiveSeals(record);
  if (record->touchActions) TouchScreenActions_Free(record->touchActions);
  VoskelSpriteManager_Free((VoskelSpriteManager *)record->creatureSpriteManager);
  VoskelAnimManager_Free((VoskelAnimManager *)record->creatureAnimManager);
  CapsuleGraphics_FreeFonts(record);
  CapsuleGraphics_FreeSpriteSystem(&record->sprites);
  VramTransfer_Free();
  G3DPipelineBuffers_Free(record->pipeline);
  CapsuleManager_Deinit(HEAP_CAPSULE);
  VARC_dtor(record->creatureArchive);
  ApplicationManager_FreeData(manager);
  DisableTouchPad();
  // Destroyed last of the memory, since the frees above still work on blocks inside this heap.
  Heap_Destroy(HEAP_CAPSULE);
  Overlay_UnloadByID(11);
  Overlay_UnloadByID(12);
  return 1;
}

}  // namespace QZ_NS
