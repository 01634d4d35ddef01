// The sentence editor's display: both screens' layers, the sprite list and
// the upper screen's sprite resources, and the numbered commands, each a
// task of its own running one step a frame over the five panels; at most
// four run at once.
#include <cstring>

#include "base/machine_mem.h"
#include "f/bg_config.h"
#include "f/easy_chat_editor.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/storage_box.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/varc.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

namespace QZ_NS {

QZ_MACHDATA static GXBanks sEasyChatVramBanks;
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatVramBanks", sEasyChatVramBanks, "u32*10")
QZ_MACHDATA static GraphicsModes sEasyChatGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatGraphicsModes", sEasyChatGraphicsModes, "u32*4")
// Upper layers 0-3 and the lower screen's layer 0.
QZ_MACHDATA static BgTemplate sEasyChatLayers[5];
// The layout string adds up to 8 + 8 + 8 + 4 = 28 bytes for one template. Setup uses the array
// index as the layer number, so the order of the five entries matters and index 4 is the lower
// screen's layer.
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sEasyChatLayers", sEasyChatLayers, "s32*2,u32*2,u8*8,u32")

namespace {

// The sprite members of the archive are loaded in Setup; the panels load their own backgrounds
// from the same open archive. PLANE_OBJ is the object plane's bit in the plane mask, 1 << 4.
enum : u32 {
  ARCHIVE = 76,
  MEMBER_SPRITE_CELLS = 7,
  MEMBER_SPRITE_ANIMS = 8,
  MEMBER_SPRITE_CHARS = 9,
  MEMBER_SPRITE_PALETTE = 10,
  SPRITES = 128,
  LAYERS = 5,
  HEAP = EASY_CHAT_HEAP_DISPLAY,
  PLANE_OBJ = 16,
};
// Sprite positions and animation speeds are fixed point with 12 fraction bits, so 4096 stands for
// 1.0.
constexpr s32 FX_ONE = 4096;

// Runs in the vertical blank, when OAM may be written. The update has to come first because it
// builds the sprite entries that the transfer then copies to the hardware. The flag at the end
// lets code waiting for the V-blank interrupt see that it has come.
void VBlankTask(SysTask *, void *param) {
  EasyChatDisplay *d = (EasyChatDisplay *)param;
  SpriteList_Update(d->spriteList);
  RenderOam_Transfer();
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

// The slot is cleared first, while `c` can still be read, and from then on StartCommand may hand
// it out again. The command's memory goes last, so the caller must not touch `c` afterwards.
void EndCommand(SysTask *task, EasyChatDisplayCommand *c) {
  c->display->commands[c->slot] = nullptr;
  SysTask_Done(task);
  Heap_Free(c);
}

// Does the whole build in one step of the setup command. The order matters: the layers must exist
// before the panels draw on them, and the sprite proxies and banks must be loaded before a panel
// creates sprites, since EasyChatDisplay_InitSpriteResources reads them from `d`.
void Setup(EasyChatDisplay *d) {
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  GX_SetOBJVRamModeChar(0x100010);
  GXS_SetOBJVRamModeChar(0x10);
  // Opened once and lent to the panels' draw calls, then closed at the end of Setup, so a panel
  // must not keep the pointer.
  VARC *archive = VARC_ctor(ARCHIVE, HEAP);
  GX_SetDispSelect(1);
  GX_SetGraphicsMode(1, 0, 1);
  GXLayers_SetBanks(&sEasyChatVramBanks);
  SetAllGraphicsModes(&sEasyChatGraphicsModes);
  for (u32 i = 0; i < LAYERS; i++) Bg_InitFromTemplate(d->bgConfig, (u8)i, &sEasyChatLayers[i], 0);
  // The proxy is reset and then filled by the load below with the place of the character data in
  // VRAM. Sprite resource headers are built from it later.
  QVS_G2dInitImageProxy(&d->imageProxy);
  Graphics_LoadImageMappingFromOpenVARC(archive, MEMBER_SPRITE_CHARS, TRUE, IMAGE_MAPPING_1D, 0,
                                        G2D_VRAM_TYPE_2DMAIN, 0, HEAP, &d->imageProxy);
  QVS_G2dInitImagePaletteProxy(&d->paletteProxy);
  Graphics_LoadPartialPaletteFromOpenVARC(archive, MEMBER_SPRITE_PALETTE, G2D_VRAM_TYPE_2DMAIN, 0, HEAP,
                                          &d->paletteProxy);
  // The returned buffer is kept apart from the bank pointer because it is the buffer that
  // FreeParts has to give back to the heap. It must stay while sprites still use the bank.
  d->cellFile = Graphics_GetCellBankFromOpenVARC(archive, MEMBER_SPRITE_CELLS, TRUE, &d->cellBank, HEAP);
  d->animFile = Graphics_GetAnimBankFromOpenVARC(archive, MEMBER_SPRITE_ANIMS, TRUE, &d->animBank, HEAP);
  // Each panel is created and then drawn with `d` already holding its layers and sprite list,
  // which the panels fetch through the accessors at the end of this file.
  d->entryPanel = EasyChatEntryPanel_New(d, d->app, d->wordList);
  EasyChatEntryPanel_Draw(d->entryPanel, archive);
  d->buttonRow = EasyChatButtonRow_New(d, d->app, d->wordList);
  EasyChatButtonRow_Draw(d->buttonRow, archive);
  d->categories = EasyChatCategoriesContext_New(d, d->app, d->wordList);
  EasyChatCategories_DrawInterface(d->categories, archive);
  d->wordListPanel = EasyChatWordListPanel_New(d, d->app, d->wordList);
  EasyChatWordListPanel_Draw(d->wordListPanel);
  d->touchPanel = EasyChatTouchPanel_New(d, d->app, d->wordList);
  EasyChatTouchPanel_Draw(d->touchPanel, archive);
  // The object planes are switched on only after the panels have made their sprites.
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
  GX_DispOn();
  VARC_dtor(archive);
}

// Undoes Setup in an order that keeps users ahead of what they use: the panels drop their sprites
// and windows first, then the cell and animation buffers go, then the layers' tilemaps. It needs
// `bgConfig`, so it has to run before EasyChatDisplay_Free releases that.
void FreeParts(EasyChatDisplay *d) {
  EasyChatEntryPanel_Free(d->entryPanel);
  EasyChatButtonRow_Free(d->buttonRow);
  EasyChatCategoriesContext_Free(d->categories);
  EasyChatWordListPanel_Free(d->wordListPanel);
  EasyChatTouchPanel_Free(d->touchPanel);
  // Null panel pointers tell EasyChatDisplay_Free that the parts are gone, which prevents a second
  // release after a finished fade-out command.
  d->entryPanel = nullptr, d->buttonRow = nullptr, d->categories = nullptr;
  d->wordListPanel = nullptr, d->touchPanel = nullptr;
  if (d->cellFile) Heap_Free(d->cellFile);
  if (d->animFile) Heap_Free(d->animFile);
  d->cellFile = d->animFile = nullptr;
  for (u32 i = 0; i < LAYERS; i++) Bg_FreeTilemapBuffer(d->bgConfig, (u8)i);
}

// Shared lines of the commands.
void ToEntryLit(EasyChatDisplay *d) {
  // The arrows call returns at once unless the editor's type is a sentence; the cursor is lit for
  // the other types too.
  EasyChatEntryPanel_ShowTemplateArrows(d->entryPanel);
  EasyChatEntryPanel_LightSlotCursor(d->entryPanel);
}

// This only starts the fade. The calling command has to wait for IsFadeOutDone in a later step
// before it brings the categories back.
void HideWordList(EasyChatDisplay *d) {
  EasyChatWordListPanel_ShowSprites(d->wordListPanel, FALSE);
  EasyChatTouchPanel_ShowArrows(d->touchPanel, FALSE);
  EasyChatWordListPanel_StartFadeOut(d->wordListPanel);
}

// The cursor is drawn at its present position before it is made visible, so it doesn't show at an
// old one.
void ShowCategoryCursor(EasyChatDisplay *d) {
  EasyChatCategories_DrawCursor(d->categories, EasyChat_GetCategoryCursorPos(d->app));
  EasyChatCategories_ShowCursor(d->categories, TRUE);
}

void MoveWordCursor(EasyChatDisplay *d) {
  EasyChatWordListPanel_MoveCursor(d->wordListPanel, EasyChat_GetWordCursorPagePos(d->app));
}

// Dims whichever cursor is in use, the button row's if it is shown and the slot cursor otherwise.
// EC_CMD_CLOSE_YES_NO makes the same test to light it again, so the button cursor's visibility
// must not change while the question is open.
void Ask(EasyChatDisplay *d, u32 kind) {
  EasyChatEntryPanel_ShowMessage(d->entryPanel, kind);
  EasyChatEntryPanel_OpenYesNo(d->entryPanel, EasyChat_GetYesNoCursorPos(d->app));
  if (EasyChatButtonRow_IsCursorShown(d->buttonRow))
    EasyChatButtonRow_DimCursor(d->buttonRow);
  else
    EasyChatEntryPanel_DimSlotCursor(d->entryPanel);
}

// The word list's way back to the entry; with `toButtons` the button row
// takes the cursor at the end.
BOOL WordListBack(EasyChatDisplay *d, s32 *step, BOOL toButtons) {
  // A case that breaks moves on to the next step in the following frame; a case that returns FALSE
  // is run again. With steps 0 to 3 the way back takes at least four frames.
  switch (*step) {
  case 0:
    EasyChatButtonRow_ScrollBack(d->buttonRow);
    HideWordList(d);
    break;
  case 1:
    if (!EasyChatWordListPanel_IsFadeOutDone(d->wordListPanel)) return FALSE;
    // The position is reset after the word list has faded out and before the categories fade in,
    // so the jump isn't seen.
    EasyChatCategories_ResetY(d->categories);
    EasyChatCategories_StartFadeIn(d->categories);
    break;
  case 2:
    if (!EasyChatCategories_IsFadeInDone(d->categories)) return FALSE;
    EasyChatCategories_StartDim(d->categories);
    break;
  default:
    if (!EasyChatCategories_IsDimDone(d->categories)) return FALSE;
    // The entry is drawn anew only here, so until the categories are dimmed it keeps showing its
    // earlier words.
    EasyChatEntryPanel_RedrawEntry(d->entryPanel);
    // The template arrows, hidden when the categories were opened, come back only on the way to
    // the entry. On the way to the buttons they stay hidden, as they do after
    // EC_CMD_OPEN_BUTTON_ROW.
    if (toButtons) {
      EasyChatEntryPanel_ShowSlotCursor(d->entryPanel, FALSE);
      EasyChatButtonRow_ShowCursor(d->buttonRow, TRUE);
    } else {
      EasyChatEntryPanel_ShowSlotCursor(d->entryPanel, TRUE);
      ToEntryLit(d);
    }
    return TRUE;
  }
  (*step)++;
  return FALSE;
}

// One frame of a command; TRUE once it has ended. A step that waits
// returns FALSE before doing the rest of its line.
BOOL RunCommand(EasyChatDisplayCommand *c) {
  EasyChatDisplay *d = c->display;
  EasyChatApp *app = c->app;
  // A reference, so that adding to it is kept in the command for the next frame.
  s32 &step = c->step;
  // Commands carry no arguments: cursor positions and scroll rows are read from `app` when the
  // step runs, so the app's state must be up to date by then. Commands that return TRUE in their
  // first step finish within one call.
  switch (c->command) {
  case EC_CMD_SETUP: Setup(d); return TRUE;
  case EC_CMD_FADE_OUT_AND_FREE:
    if (step == 0) {
      StartScreenFade(0, 0, 0, 0, 5, 1, HEAP);
      step++;
      return FALSE;
    }
    // The parts are released once the fade has ended, so their removal isn't visible.
    if (!IsScreenFadeDone()) return FALSE;
    FreeParts(d);
    return TRUE;
  case EC_CMD_FADE_IN:
    if (step == 0) {
      StartScreenFade(0, 1, 1, 0, 5, 1, HEAP);
      step++;
      return FALSE;
    }
    return IsScreenFadeDone();
  case EC_CMD_REDRAW_ENTRY:
    // The redraw has to precede the cursor. For a sentence it lays the template out again and so
    // replaces the boxes and the slot count from which MoveSlotCursor works out its position and
    // look.
    EasyChatEntryPanel_RedrawEntry(d->entryPanel);
    EasyChatEntryPanel_MoveSlotCursor(d->entryPanel, EasyChat_GetCurrentWordSlot(app));
    return TRUE;
  case EC_CMD_OPEN_BUTTON_ROW:
    EasyChatEntryPanel_ShowSlotCursor(d->entryPanel, FALSE);
    EasyChatEntryPanel_HideTemplateArrows(d->entryPanel);
    EasyChatButtonRow_MoveCursor(d->buttonRow, EasyChat_GetButtonCursorPos(app));
    EasyChatButtonRow_ShowCursor(d->buttonRow, TRUE);
    return TRUE;
  case EC_CMD_CLOSE_BUTTON_ROW:
    EasyChatButtonRow_ShowCursor(d->buttonRow, FALSE);
    EasyChatEntryPanel_ShowTemplateArrows(d->entryPanel);
    EasyChatEntryPanel_ShowSlotCursor(d->entryPanel, TRUE);
    return TRUE;
  case EC_CMD_OPEN_CATEGORIES:
    if (step == 0) {
      EasyChatEntryPanel_DimSlotCursor(d->entryPanel);
      EasyChatEntryPanel_HideTemplateArrows(d->entryPanel);
      EasyChatCategories_StartUndim(d->categories);
      step++;
      return FALSE;
    }
    // RunOpen does the work of a frame as well as reporting the end, so it must be called in each
    // frame until it returns TRUE. The button row stays in place until then.
    if (!EasyChatCategories_RunOpen(d->categories)) return FALSE;
    EasyChatButtonRow_ScrollAway(d->buttonRow);
    ShowCategoryCursor(d);
    return TRUE;
  case EC_CMD_CLOSE_CATEGORIES:
    if (step == 0) {
      EasyChatButtonRow_ScrollBack(d->buttonRow);
      EasyChatCategories_ShowCursor(d->categories, FALSE);
      EasyChatCategories_StartClose(d->categories);
      step++;
      return FALSE;
    }
    if (!EasyChatCategories_RunClose(d->categories)) return FALSE;
    ToEntryLit(d);
    return TRUE;
  case EC_CMD_OPEN_WORD_LIST:
    switch (step) {
    case 0:
      // The first page is prepared while the categories are still visible, so it is ready when the
      // fade-in starts one step later.
      EasyChatWordListPanel_DrawFirstPage(d->wordListPanel);
      EasyChatCategories_ShowCursor(d->categories, FALSE);
      EasyChatCategories_StartFadeOut(d->categories);
      break;
    case 1:
      if (!EasyChatCategories_IsFadeOutDone(d->categories)) return FALSE;
      EasyChatWordListPanel_StartFadeIn(d->wordListPanel);
      break;
    default:
      if (!EasyChatWordListPanel_IsFadeInDone(d->wordListPanel)) return FALSE;
      // The cursor gets its place before the sprites are shown, and both wait for the end of the
      // fade-in.
      MoveWordCursor(d);
      EasyChatWordListPanel_ShowSprites(d->wordListPanel, TRUE);
      EasyChatTouchPanel_ShowArrows(d->touchPanel, TRUE);
      return TRUE;
    }
    step++;
    return FALSE;
  case EC_CMD_WORD_LIST_TO_CATEGORIES:
    switch (step) {
    // The button's animation runs alongside the fades and is waited for only in the last step,
    // where the slower of the two decides when the command ends.
    case 0: EasyChatTouchPanel_StartModeButtonAnim(d->touchPanel); break;
    case 1: HideWordList(d); break;
    case 2:
      if (!EasyChatWordListPanel_IsFadeOutDone(d->wordListPanel)) return FALSE;
      EasyChatCategories_SetModeOffset(d->categories);
      break;
    case 3: EasyChatCategories_StartFadeIn(d->categories); break;
    default:
      if (!EasyChatCategories_IsFadeInDone(d->categories) || !EasyChatTouchPanel_IsModeButtonAnimDone(d->touchPanel))
        return FALSE;
      ShowCategoryCursor(d);
      return TRUE;
    }
    step++;
    return FALSE;
  case EC_CMD_WORD_LIST_TO_ENTRY: return WordListBack(d, &step, FALSE);
  case EC_CMD_WORD_LIST_TO_BUTTON_ROW: return WordListBack(d, &step, TRUE);
  case EC_CMD_MOVE_SLOT_CURSOR:
    EasyChatEntryPanel_MoveSlotCursor(d->entryPanel, EasyChat_GetCurrentWordSlot(app));
    return TRUE;
  case EC_CMD_MOVE_BUTTON_CURSOR:
    EasyChatButtonRow_MoveCursor(d->buttonRow, EasyChat_GetButtonCursorPos(app));
    return TRUE;
  case EC_CMD_MOVE_CATEGORY_CURSOR:
    EasyChatCategories_DrawCursor(d->categories, EasyChat_GetCategoryCursorPos(app));
    return TRUE;
  case EC_CMD_MOVE_WORD_CURSOR: MoveWordCursor(d); return TRUE;
  case EC_CMD_SCROLL_WORD_LIST:
    if (step == 0) {
      // The number of rows is read once at the start; StepScroll then advances the scroll by a
      // step a frame until it reports the end.
      EasyChatWordListPanel_StartScroll(d->wordListPanel, EasyChat_GetWordListScrollRows(app));
      step++;
      return FALSE;
    }
    if (!EasyChatWordListPanel_StepScroll(d->wordListPanel)) return FALSE;
    EasyChatTouchPanel_ShowArrows(d->touchPanel, TRUE);
    return TRUE;
  // Message kinds: 0 is the instruction, 1 the notice for an incomplete entry, 2 and 3 the two
  // questions asked through Ask.
  case EC_CMD_SHOW_INSTRUCTION: EasyChatEntryPanel_ShowMessage(d->entryPanel, 0); return TRUE;
  case EC_CMD_ASK_CONFIRM: Ask(d, 2); return TRUE;
  case EC_CMD_ASK_QUIT: Ask(d, 3); return TRUE;
  case EC_CMD_SHOW_INCOMPLETE: EasyChatEntryPanel_ShowMessage(d->entryPanel, 1); return TRUE;
  case EC_CMD_MOVE_YES_NO_CURSOR:
    EasyChatEntryPanel_MoveYesNoCursor(d->entryPanel, EasyChat_GetYesNoCursorPos(app));
    return TRUE;
  case EC_CMD_CLOSE_YES_NO:
    EasyChatEntryPanel_ShowMessage(d->entryPanel, 0);
    EasyChatEntryPanel_CloseYesNo(d->entryPanel);
    if (EasyChatButtonRow_IsCursorShown(d->buttonRow))
      EasyChatButtonRow_LightCursor(d->buttonRow);
    else
      EasyChatEntryPanel_LightSlotCursor(d->entryPanel);
    return TRUE;
  case EC_CMD_SWITCH_MODE:
    switch (step) {
    case 0: EasyChatTouchPanel_StartModeButtonAnim(d->touchPanel); break;
    case 1: EasyChatCategories_StartModeSlide(d->categories); break;
    default:
      // While the button is still animating, RunModeSlide is called again even after it has
      // returned TRUE, so it must go on reporting that it is done.
      if (!EasyChatCategories_RunModeSlide(d->categories) || !EasyChatTouchPanel_IsModeButtonAnimDone(d->touchPanel))
        return FALSE;
      EasyChatCategories_SetModeOffset(d->categories);
      return TRUE;
    }
    step++;
    return FALSE;
  case EC_CMD_SWITCH_MODE_IN_CATEGORIES:
    switch (step) {
    case 0: EasyChatTouchPanel_StartModeButtonAnim(d->touchPanel); break;
    case 1:
      // With the categories active the cursor is hidden for the slide and drawn again at the end.
      // The slide and the button have separate waiting steps here, so RunModeSlide isn't called
      // after its end.
      EasyChatCategories_ShowCursor(d->categories, FALSE);
      EasyChatCategories_StartModeSlide(d->categories);
      break;
    case 2:
      if (!EasyChatCategories_RunModeSlide(d->categories)) return FALSE;
      EasyChatCategories_SetModeOffset(d->categories);
      break;
    default:
      if (!EasyChatTouchPanel_IsModeButtonAnimDone(d->touchPanel)) return FALSE;
      ShowCategoryCursor(d);
      return TRUE;
    }
    step++;
    return FALSE;
  case EC_CMD_PRESS_UP_ARROW: EasyChatTouchPanel_SetArrowPressed(d->touchPanel, 0, TRUE); return TRUE;
  case EC_CMD_PRESS_DOWN_ARROW: EasyChatTouchPanel_SetArrowPressed(d->touchPanel, 1, TRUE); return TRUE;
  case EC_CMD_RELEASE_UP_ARROW: EasyChatTouchPanel_SetArrowPressed(d->touchPanel, 0, FALSE); return TRUE;
  case EC_CMD_RELEASE_DOWN_ARROW: EasyChatTouchPanel_SetArrowPressed(d->touchPanel, 1, FALSE); return TRUE;
  // An unhandled number ends at once, so it doesn't hold its slot.
  default: return TRUE;
  }
}

void CommandTask(SysTask *task, void *param) {
  EasyChatDisplayCommand *c = (EasyChatDisplayCommand *)param;
  if (RunCommand(c)) EndCommand(task, c);
}

}  // namespace

// Prepares the sprite list, the layer configuration and the V-blank task. The panels stay null
// until EC_CMD_SETUP has run, so that must be the first command. Returns null if the display
// itself can't be allocated.
EasyChatDisplay *EasyChatDisplay_New(EasyChatApp *app, EasyChatWordList *wordList) {
  EasyChatDisplay *d = (EasyChatDisplay *)Heap_Alloc(HEAP, sizeof(EasyChatDisplay));
  if (!d) return nullptr;
  std::memset(d, 0, sizeof *d);
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  d->app = app;
  d->wordList = wordList;
  QVS_G2dInitOamManagerModule();
  // 128 objects and 32 affine sets for both engines, which is the whole of each engine's OAM.
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP);
  d->spriteList = SpriteList_InitRendering(SPRITES, &d->renderer, HEAP);
  d->bgConfig = BgConfig_New(HEAP);
  // Registered after the sprite list is made, because the task uses it from its first run.
  d->vBlankTask = SysTask_ExecuteOnVBlank(VBlankTask, d, 1);
  for (SysTask *&t : d->commands) t = nullptr;
  return d;
}

// Stops what uses the display before releasing what is used: the command tasks first, then the
// V-blank task, then the panels, and last the sprite list and layer configuration that the panels'
// sprites and windows depend on. Null is accepted.
void EasyChatDisplay_Free(EasyChatDisplay *d) {
  if (!d) return;
  SetVBlankCallback(nullptr, nullptr);
  for (SysTask *&t : d->commands)
    if (t) {
      // The parameter has to be fetched while the task still exists. A command cut off here
      // doesn't run its remaining steps.
      Heap_Free(SysTask_GetParam(t));
      SysTask_Done(t);
      t = nullptr;
    }
  if (d->vBlankTask) SysTask_Done(d->vBlankTask);
  // Parts a fade-out never freed (an editor ended before its finish).
  if (d->entryPanel || d->buttonRow || d->categories || d->wordListPanel || d->touchPanel) FreeParts(d);
  RenderOam_Free();
  if (d->spriteList) SpriteList_Delete(d->spriteList);
  if (d->bgConfig) Heap_Free(d->bgConfig);
  Heap_Free(d);
}

// Takes the lowest free slot; with slots 0 and 1 busy the command gets slot 2. If none is free or
// memory runs out, the command is dropped without notice to the caller. Commands in different
// slots run side by side, so a caller that needs an order must wait with one of the two functions
// below.
void EasyChatDisplay_StartCommand(EasyChatDisplay *d, u32 command) {
  if (command > EASY_CHAT_COMMAND_LAST) {
    ErrorHandling_AssertFail();
    return;
  }
  u32 slot = 0;
  while (slot < EASY_CHAT_COMMAND_SLOTS && d->commands[slot]) slot++;
  if (slot == EASY_CHAT_COMMAND_SLOTS) return;
  EasyChatDisplayCommand *c = (EasyChatDisplayCommand *)Heap_Alloc(HEAP, sizeof(EasyChatDisplayCommand));
  if (!c) return;
  *c = {d, d->app, d->wordList, (s32)command, (s32)slot, 0};
  d->commands[slot] = SysTask_Start(CommandTask, c, 1);
  // A task that failed to start leaves null in the slot, which therefore stays free; only the
  // command's memory has to be returned.
  if (!d->commands[slot]) Heap_Free(c);
}

BOOL EasyChatDisplay_IsIdle(const EasyChatDisplay *d) {
  for (const SysTask *t : d->commands)
    if (t) return FALSE;
  return TRUE;
}

// Looks for a running task with this number, so it is also TRUE for a command that was not started
// or was dropped. If the same command runs twice, both must end.
BOOL EasyChatDisplay_IsCommandDone(const EasyChatDisplay *d, u32 command) {
  for (SysTask *t : d->commands)
    if (t && ((const EasyChatDisplayCommand *)SysTask_GetParam(t))->command == (s32)command) return FALSE;
  return TRUE;
}

u32 EasyChatDisplay_GetWordSlotCount(const EasyChatDisplay *d) {
  // Before setup and after the parts are freed there is no panel, and the count is 0.
  return d->entryPanel ? EasyChatEntryPanel_GetWordSlotCount(d->entryPanel) : 0;
}

BgConfig *EasyChatDisplay_GetBgConfig(EasyChatDisplay *d) { return d->bgConfig; }
SpriteList *EasyChatDisplay_GetSpriteList(EasyChatDisplay *d) { return d->spriteList; }

// The header is built from the display's proxies and banks, so Setup must have loaded them. The
// unnamed argument is ignored.
void EasyChatDisplay_InitSpriteResources(EasyChatDisplay *d, SpriteResourcesHeader *h, u32, u32 layerPriority) {
  SpriteResourcesHeader_InitFromProxies(h, &d->imageProxy, &d->paletteProxy, d->cellBank, d->animBank,
                                        (u8)layerPriority);
}

// Positions are in whole pixels. Callers must be ready for null, both from the test below and from
// a sprite list that gives none.
Sprite *EasyChatDisplay_AddSprite(EasyChatDisplay *d, SpriteResourcesHeader *h, s32 x, s32 y, u32 listPriority,
                                  u32 screen) {
  // A member of the archive that couldn't be read has been named already;
  // the panels run without the sprite.
  if (!d->cellBank || !d->animBank) return nullptr;
  // Pixels become fixed point here: x = 6 is stored as 24576. Screen 1 is the main engine, and
  // other values select the sub engine.
  const SpriteSetup setup = {d->spriteList, h, {x * FX_ONE, y * FX_ONE, 0}, listPriority,
                             screen == 1 ? (u32)G2D_VRAM_TYPE_2DMAIN : (u32)G2D_VRAM_TYPE_2DSUB, (s32)HEAP};
  Sprite *s = SpriteList_Add(&setup);
  if (s) {
    // Animation runs by itself at a speed of 1.0; callers only choose the sequence.
    Sprite_SetAnimateFlag(s, TRUE);
    Sprite_SetAnimSpeed(s, FX_ONE);
  }
  return s;
}

}  // namespace QZ_NS
