// The contest overlay's start-up and what its stages share: the 3D
// pipeline, text sprites, the judges' names, the stage sprites' resources,
// the six turning sprites and the brightness flashes.
#include <cstring>

#include "f/application.h"
#include "f/brightness.h"
#include "f/character_sprite.h"
#include "f/contest_stage.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/window.h"

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "host/ovl.h"

namespace QZ_NS {

// Filled from the ROM: the spinners' template and their six rows.
QZ_MACHDATA static SpriteTemplate sContestSpinnerTemplate;
QZ_ASSET(QZ_GAME_CODE, "contest_stage_sContestSpinnerTemplate", sContestSpinnerTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static ContestSpinnerRow sContestSpinnerRows[CONTEST_SPINNERS];
// Each row is two s16 followed by two u16, which has to match ContestSpinnerRow.
QZ_ASSET(QZ_GAME_CODE, "contest_stage_sContestSpinnerRows", sContestSpinnerRows, "s16*2,u16*2")

// The stages play battle animations and show dress-up photos: their
// overlays come with the contest's.
QZ_OVLDATA(0017) static u8 VantorStaticInit_anchor = 1;
static void VantorStaticInit(void) {
  Overlay_LoadByID(11, OVERLAY_LOAD_NO_INIT_ASYNC);
  Overlay_LoadByID(12, OVERLAY_LOAD_NO_INIT_ASYNC);
  Overlay_LoadByID(22, OVERLAY_LOAD_NO_INIT_ASYNC);
}
// At program start this only registers the function together with its anchor; the overlays are not
// loaded here.
__attribute__((constructor)) static void VantorStaticInit_register(void) {
  PortOvl_RegisterSinit(VantorStaticInit, &VantorStaticInit_anchor);
}

namespace {

enum : u32 {
  ARCHIVE_MESSAGES = 26,
  CHAR_MEMBER = 73,
  PLTT_MEMBER = 7,
  CELL_MEMBER = 74,
  ANIM_MEMBER = 75,
  PLTT_SLOT_MAIN_OBJ = 2,
  SCREEN_MAIN = 1,
  FLASH_SOUND = 1528,
};

constexpr u8 PLANE_BG0 = 1;

}  // namespace

// Passed to the 3D pipeline as its setup callback by ContestStage_Create3D.
void ContestStage_Setup3D(void) {
  // The 3D picture is output through background 0 of the main screen, so that plane has to be on.
  GXLayers_EngineAToggleLayers(PLANE_BG0, 1);
  // Lower numbers lie in front: planes with priority 0 cover the 3D picture, those with 2 and 3
  // lie behind it.
  G2_SetBG0Priority(1);
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  // The clear colour has alpha 0, so the planes behind show wherever nothing is drawn, and 0x7FFF
  // is the farthest depth.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  // The corners are inclusive and cover the whole screen of 256 by 192 pixels.
  G3_ViewPort(0, 0, 255, 191);
}

G3DPipelineBuffers *ContestStage_Create3D(u32 heapId) {
  return G3DPipeline_InitEx(heapId, 0, 2, 0, 2, ContestStage_Setup3D);
}

void ContestStage_Free3D(G3DPipelineBuffers *pipeline) { G3DPipelineBuffers_Free(pipeline); }

void ContestText_CreateSpriteFromWindow(u32 heapId, SpriteManager *spriteManager, FontOAMManager *textManager,
                                        ContestText *result, const Window *window, s32 width, u32 paletteOffset,
                                        s32 paletteResourceId, s32 x, s32 y, s32 bgPriority, s32 priority,
                                        u32 vramType) {
  // Cleared first, so that each early exit leaves a text that ContestText_DeleteSprite can take.
  std::memset(result, 0, sizeof *result);
  CharTransferAllocation range = {};
  // Character memory is reserved for the window's size before the sprite is made, as the template
  // needs the offset.
  if (!CharTransfer_AllocRange(FontOAM_CalcCharSize(window, vramType, heapId), TRUE, vramType, &range)) return;
  const FontOAMTemplate t = {textManager,
                             window,
                             SpriteManager_GetSpriteList(spriteManager),
                             SpriteManager_FindPlttResourceProxy(spriteManager, paletteResourceId),
                             nullptr,
                             range.offset,
                             x,
                             y,
                             bgPriority,
                             priority,
                             (s32)vramType,
                             (s32)heapId};
  FontOAM *sprite = FontOAM_New(&t);
  if (sprite) {
    if (paletteOffset) FontOAM_SetExplicitPaletteOffset(sprite, paletteOffset);
    FontOAM_SetXY(sprite, x, y);
  } else {
    // The range is given back and emptied, so a later ContestText_DeleteSprite does not release it
    // a second time.
    CharTransfer_ClearRange(&range);
    range = {};
  }
  result->sprite = sprite;
  result->range = range;
  // Kept because ContestText_SetPosition needs it for centring.
  result->width = width;
}

void ContestText_CreateSprite(u32 heapId, BgConfig *bgConfig, SpriteManager *spriteManager,
                              FontOAMManager *textManager, ContestText *result, const String *string, u32 font,
                              u32 colour, u32 paletteOffset, s32 paletteResourceId, s32 x, s32 y, BOOL centre,
                              s32 bgPriority, s32 priority) {
  // Repeated in the function called below, but needed here too for the return when the window has
  // no pixels.
  std::memset(result, 0, sizeof *result);
  const s32 width = (s32)Font_CalcStringWidth(font, string, 0);
  // Rounded up to whole tiles of 8 pixels: a width of 50 takes 7 tiles, 48 takes 6.
  const u32 tiles = ((u32)width + 7) / 8;
  Window window;
  Window_Init(&window);
  Window_AddToTopLeftCorner(bgConfig, &window, (u8)tiles, 2, 0, 0);
  if (!window.pixels) return;
  // The text has to be in the window's pixels before the sprite is built from them.
  Text_AddPrinterWithParamsAndColor(&window, font, string, 0, 0, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
  // Half the text's own width is used, not the rounded tile width: 50 pixels centred on 128 start
  // at 103.
  if (centre) x -= width / 2;
  // The window is two tiles high, so taking off 8 pixels makes y the middle of the text.
  // ContestText_SetPosition does the same, and the two must agree.
  ContestText_CreateSpriteFromWindow(heapId, spriteManager, textManager, result, &window, width, paletteOffset,
                                     paletteResourceId, x, y - 8, bgPriority, priority, SCREEN_MAIN);
  // The window only serves to build the sprite and is not kept.
  Window_Remove(&window);
}

void ContestText_DeleteSprite(ContestText *text) {
  // The sprite goes before the characters it draws from. Both fields are cleared below, so a
  // second call does nothing.
  if (text->sprite) FontOAM_Delete(text->sprite);
  if (text->range.size) CharTransfer_ClearRange(&text->range);
  text->sprite = nullptr;
  text->range = {};
}

void ContestText_SetPosition(ContestText *text, s32 x, s32 y, BOOL centre) {
  if (centre) x -= text->width / 2;
  if (text->sprite) FontOAM_SetXY(text->sprite, x, y - 8);
}

// Returns null when the message bank cannot be loaded. Otherwise the string outlives the loader
// and belongs to the caller.
String *Contest_GetJudgeName(u32 judge, u32 heapId) {
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, ARCHIVE_MESSAGES, CONTEST_JUDGE_NAME_BANK, heapId);
  if (!loader) return nullptr;
  String *name = MessageLoader_GetNewString(loader, judge);
  MessageLoader_Free(loader);
  return name;
}

VoskelSprite *sub_02095484(VoskelSpriteManager *manager, u32 slot, Voskel *creature, u32 facing,
                           VoskelSpriteData *record, u32 heapId, s32 x, s32 y, s32 z) {
  VoskelSpriteTemplate t;
  Voskel_BuildSpriteTemplate(&t, creature, (u8)facing);
  // The offset for this creature and facing is added to y below and also stored in the record, for
  // whoever places the picture later.
  const s32 offset = Voskel_SpriteYOffset(creature, (u8)facing);
  if (record) {
    // A record needs its tile buffer beforehand. Without one the assertion is raised and no
    // picture is loaded, but the fields below are still filled.
    if (!record->tiles) ErrorHandling_AssertFail();
    else
      CharacterSprite_LoadVoskelSprite(t.archive, t.character, heapId, record->tiles, t.personality, FALSE, facing,
                                       Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr));
    record->archive = t.archive, record->palette = t.palette, record->yOffset = offset;
  }
  return VoskelSpriteManager_CreateSpriteAtIndex(manager, &t, x, y + offset, z, (s32)slot, (s32)slot, nullptr, nullptr);
}

void ContestSprite_LoadResources(SpriteSystem *system, SpriteManager *manager, PaletteData *palettes, s32 charId,
                                 s32 plttId, s32 cellId, s32 animId) {
  // An id of -1 leaves that kind of resource out. ContestSprite_UnloadResources follows the same
  // rule and should be given the same ids.
  if (charId != -1)
    SpriteSystem_LoadCharResObj(system, manager, CONTEST_GRAPHICS_ARCHIVE, CHAR_MEMBER, TRUE, G2D_VRAM_TYPE_2DMAIN,
                                charId);
  if (plttId != -1)
    SpriteSystem_LoadPaletteBuffer(palettes, PLTT_SLOT_MAIN_OBJ, system, manager, CONTEST_GRAPHICS_ARCHIVE, PLTT_MEMBER,
                                   FALSE, 1, G2D_VRAM_TYPE_2DMAIN, plttId);
  if (cellId != -1) SpriteSystem_LoadCellResObj(system, manager, CONTEST_GRAPHICS_ARCHIVE, CELL_MEMBER, TRUE, cellId);
  if (animId != -1) SpriteSystem_LoadAnimResObj(system, manager, CONTEST_GRAPHICS_ARCHIVE, ANIM_MEMBER, TRUE, animId);
}

void ContestSprite_UnloadResources(SpriteManager *manager, s32 charId, s32 plttId, s32 cellId, s32 animId) {
  if (charId != -1) SpriteManager_UnloadCharObjById(manager, charId);
  if (plttId != -1) SpriteManager_UnloadPlttObjById(manager, plttId);
  if (cellId != -1) SpriteManager_UnloadCellObjById(manager, cellId);
  if (animId != -1) SpriteManager_UnloadAnimObjById(manager, animId);
}

void ContestSpinners_Create(ContestSpinners *group, SpriteSystem *system, SpriteManager *manager, s32 charId,
                            s32 plttId, s32 cellId, s32 animId, s32 priority, s32 bgPriority, s32 vramType,
                            u32 taskPriority) {
  std::memset(group, 0, sizeof *group);
  SpriteTemplate t = sContestSpinnerTemplate;
  // As with the cursor, -1 marks the two resource kinds that are not used.
  const s32 ids[SPRITE_RESOURCE_MAX] = {charId, plttId, cellId, animId, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  t.priority = priority, t.bgPriority = bgPriority, t.vramType = vramType;
  for (u32 i = 0; i < CONTEST_SPINNERS; i++) {
    ManagedSprite *s = SpriteSystem_NewSprite(system, manager, &t);
    group->sprites[i] = s;
    // A sprite that could not be made leaves null in its slot, which the task and the deletion
    // both skip.
    if (!s) continue;
    ManagedSprite_SetPositionXY(s, sContestSpinnerRows[i].x, sContestSpinnerRows[i].y);
    ManagedSprite_SetAnim(s, sContestSpinnerRows[i].anim);
    // Sets the sprite up for the rotation that ContestSpinners_Task applies.
    ManagedSprite_SetAffineOverwriteMode(s, 1);
    ManagedSprite_TickFrame(s);
  }
  // The task keeps a pointer to the caller's group, which must therefore stay in place until
  // ContestSpinners_Delete.
  group->task = SysTask_Start(ContestSpinners_Task, group, taskPriority);
}

void ContestSpinners_Task(SysTask *, void *param) {
  ContestSpinners *group = (ContestSpinners *)param;
  // The step is added to the current angle on each run, so each spinner turns at the speed of its
  // own row.
  for (u32 i = 0; i < CONTEST_SPINNERS; i++)
    if (group->sprites[i]) ManagedSprite_OffsetAffineZRotation(group->sprites[i], sContestSpinnerRows[i].angleStep);
}

void ContestSpinners_Delete(ContestSpinners *group) {
  for (ManagedSprite *&s : group->sprites) {
    if (s) Sprite_DeleteAndFreeResources(s);
    s = nullptr;
  }
  if (group->task) SysTask_Done(group->task);
  // The group itself belongs to the caller and is not freed. With its pointers cleared, deleting
  // it again does nothing.
  group->task = nullptr;
}

ContestFlash *ContestFlash_Start(u32 heapId, void *owner, const u16 *frames, u32 count, u32 repeats,
                                 u32 taskPriority) {
  ContestFlash *flash = (ContestFlash *)Heap_Alloc(heapId, sizeof(ContestFlash));
  if (!flash) return nullptr;
  std::memset(flash, 0, sizeof *flash);
  flash->owner = owner;
  // Only the pointer is kept, so the list of waits has to outlive the flash.
  flash->frames = frames;
  // Both counts are narrowed to a byte, so neither may be above 255.
  flash->count = (u8)count;
  flash->repeats = (u8)repeats;
  flash->task = SysTask_Start(ContestFlash_Task, flash, taskPriority);
  // Without its task nothing would ever run or free the flash, so it is given up here.
  if (!flash->task) {
    Heap_Free(flash);
    return nullptr;
  }
  return flash;
}

void ContestFlash_Task(SysTask *, void *param) {
  ContestFlash *flash = (ContestFlash *)param;
  // Calls during a running transition are not counted, so each wait begins after the flash before
  // it has faded.
  if (!BrightnessController_IsTransitionComplete(1)) return;
  // An empty list has nothing to flash.
  if (!flash->count) return ContestFlash_Delete(flash);
  flash->counter++;
  // A wait of 10 lets ten counted calls pass and flashes on the eleventh.
  if (flash->counter <= (s32)flash->frames[flash->current]) return;
  BrightnessController_StartTransition(6, 0, 4, 63, 1);
  Sound_PlayEffect(FLASH_SOUND);
  flash->counter = 0;
  flash->current++;
  if (flash->current < flash->count) return;
  // repeats counts the passes after the first: 2 plays the list three times, 0 once. The endless
  // value is never counted down.
  if (!flash->repeats) return ContestFlash_Delete(flash);
  if (flash->repeats != CONTEST_FLASH_ENDLESS) flash->repeats--;
  flash->current = 0;
}

// The task also calls this on itself when the list is finished, so a pointer kept from
// ContestFlash_Start is valid only until then.
void ContestFlash_Delete(ContestFlash *flash) {
  SysTask_Done(flash->task);
  Heap_Free(flash);
}

// Asks about the brightness transition and not about a particular flash, so it is also TRUE during
// the wait between two flashes.
BOOL ContestFlash_IsDone(void) { return BrightnessController_IsTransitionComplete(1); }

}  // namespace QZ_NS
