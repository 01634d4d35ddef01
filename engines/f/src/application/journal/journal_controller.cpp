// The journal screen: a page a day, page 0 the newest, turned with a
// column-wise fold. Each page set is a text layer over a page layer; the
// newer page is uncovered by folding the shown one away, the older one laid
// over it by unfolding. The screen changes nothing in the save.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "os/os_irq.h"

#include "f/app_util.h"
#include "f/application.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/journal.h"
#include "f/journal_app.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/player.h"

namespace QZ_NS {

// Filled from the ROM: for each of the nine fold frames, the source column
// of every tilemap column (255 an empty one); the modes and layers 0-3.
QZ_MACHDATA static u8 sJournalFoldTable[JOURNAL_FOLD_FRAMES][32];
QZ_ASSET(QZ_GAME_CODE, "journal_controller_sJournalFoldTable", sJournalFoldTable, "u8")
QZ_MACHDATA static GraphicsModes sJournalGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "journal_controller_sJournalGraphicsModes", sJournalGraphicsModes, "u32*4")
QZ_MACHDATA static BgTemplate sJournalLayers[4];
QZ_ASSET(QZ_GAME_CODE, "journal_controller_sJournalLayers", sJournalLayers, "s32*2,u32*2,u8*8,u32")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 26,
  SOUND_SCENE = 67,
  SE_TURN = 1681,
  EMPTY_COLUMN = 255,
  // Bits 1, 2, 4 and 8, one for each of the four background planes; 16 is the sprites' bit.
  PLANE_BG_ALL = 15,
  PLANE_OBJ = 16,
  LAST_PAGE = JOURNAL_PAGES - 1,
};

JournalApp *App(ApplicationManager *manager) { return (JournalApp *)ApplicationManager_Data(manager); }

void VBlank(void *data) {
  Bg_RunScheduledUpdates(((JournalApp *)data)->bgConfig);
  // Marks the vertical blank interrupt as handled, which code waiting for it depends on.
  OS_SetIrqCheckFlag(OS_IE_V_BLANK);
}

u16 *Tilemap(JournalApp *app, u8 layer) { return (u16 *)Bg_GetTilemapBuffer(app->bgConfig, layer); }

void SetUpGraphics(JournalApp *app) {
  const GXBanks banks = {GX_VRAM_A | GX_VRAM_B, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE,          GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_NONE, GX_VRAM_NONE};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sJournalGraphicsModes);
  for (u8 layer = 0; layer < 4; layer++) Bg_InitFromTemplate(app->bgConfig, layer, &sJournalLayers[layer], BG_KIND_TEXT);
  // The text layers start empty with a blank tile 0; LoadPageGraphics fills the page layers 2 and
  // 3.
  for (u8 layer : {(u8)0, (u8)1}) {
    Bg_ClearTilemap(app->bgConfig, layer);
    Bg_ClearTilesRange(layer, 32, 0, HEAP_JOURNAL);
  }
}

// The page background by the player's gender: into layer 2, kept, and
// into layer 3 from the copy.
void LoadPageGraphics(JournalApp *app) {
  const BOOL male = TrainerInfo_Gender(app->trainerInfo) == 0;
  Graphics_LoadTilesToBgLayer(JOURNAL_ARCHIVE, male ? 2 : 3, app->bgConfig, 2, 0, 0, FALSE, HEAP_JOURNAL);
  Graphics_LoadTilemapToBgLayer(JOURNAL_ARCHIVE, male ? 0 : 1, app->bgConfig, 2, 0, 0, FALSE, HEAP_JOURNAL);
  Graphics_LoadPalette(JOURNAL_ARCHIVE, male ? 4 : 5, PAL_LOAD_MAIN_BG, 0, 0, HEAP_JOURNAL);
  // The copy is the whole, unfolded page. Turns read from it, because folding overwrites the
  // layer's own tilemap.
  if (const u16 *map = Tilemap(app, 2)) std::memcpy(app->pageCopy, map, sizeof app->pageCopy);
  Bg_LoadTilemapBuffer(app->bgConfig, 3, app->pageCopy, sizeof app->pageCopy);
  Bg_ScheduleTilemapTransfer(app->bgConfig, 3);
  Font_LoadTextPalette(PAL_LOAD_MAIN_BG, 15 * 32, HEAP_JOURNAL);
  Bg_MaskPalette(BG_LAYER_SUB_0, 0);
}

BOOL PageExists(JournalApp *app, s32 page) {
  if (page < 0 || page > (s32)LAST_PAGE) return FALSE;
  u32 title = 0;
  JournalEntry_GetData(app->journal, &title, JOURNAL_ENTRY_TITLE, (u32)page);
  // A page counts as written if one of three packed fields is not zero: bits 0 to 6, 7 to 10 or 14
  // to 18. Bits 11 to 13 do not count, so a title of 0x3800 still means an empty page.
  return (title & 0x7F) != 0 || (title >> 7 & 0xF) != 0 || (title >> 14 & 0x1F) != 0;
}

// direction -1: the newer page, +1 the older.
BOOL NewDirectionPageExists(JournalApp *app, s32 direction) {
  // The ends are checked first: nothing is newer than page 0 and nothing older than the last page.
  if (direction < 0 ? app->page == 0 : app->page == (s8)LAST_PAGE) return FALSE;
  return PageExists(app, app->page + direction);
}

// Set 0 is layers 0 and 2, set 1 layers 1 and 3. The roles are fixed when a turn starts and hold
// until it ends, since shownSet changes just in EndTurn.
void AssignLayerRoles(JournalApp *app) {
  const BOOL one = app->shownSet == 1;
  app->shownText = one ? 1 : 0;
  app->shownPage = one ? 3 : 2;
  app->otherText = one ? 0 : 1;
  app->otherPage = one ? 2 : 3;
}

// The page number doubles as the palette number, so each page has its own colouring of the same
// picture.
void SetPagePalette(JournalApp *app, u8 layer, s32 page) {
  Bg_ChangeTilemapRectPalette(app->bgConfig, layer, 0, 0, 32, 32, (u8)page);
  Bg_ScheduleTilemapTransfer(app->bgConfig, layer);
}

// Priority 0 is in front, so the other set, text above page, now covers the shown one.
void RaiseOtherSet(JournalApp *app) {
  Bg_SetPriority(app->otherText, 0);
  Bg_SetPriority(app->otherPage, 1);
  Bg_SetPriority(app->shownText, 2);
  Bg_SetPriority(app->shownPage, 3);
}

void StartTurn(JournalApp *app, s32 direction) {
  AssignLayerRoles(app);
  // Turning to a newer page uncovers the other set bit by bit, so its colours must be right before
  // the first fold. For an older page the drawing of each frame sets them.
  if (direction < 0) SetPagePalette(app, app->otherPage, app->page - 1);
  // The page changes before the printing, which is told the set but not the page number. From here
  // on app->page is the new page.
  app->page = (s8)(app->page + direction);
  JournalPrinter_PrintEntry(app, 1u - app->shownSet);
  app->turning = 1;
  Sound_PlayEffect(SE_TURN);
}

void EndTurn(JournalApp *app) {
  app->turnFrame = 0;
  app->turning = 0;
  // The set just turned to becomes the shown one, and the next turn will print into the one left
  // behind.
  app->shownSet = (u8)(1 - app->shownSet);
}

void Close(void) { App_StartScreenFade(1, HEAP_JOURNAL); }

// Keys are tried in order, so left wins over A or right, then B, then start. Left, A and right
// settle the matter even where there is no page to turn to.
int JournalController_HandleInput(JournalApp *app) {
  const u32 keys = gSystem.pressedKeys;
  if (keys & PAD_KEY_LEFT) return NewDirectionPageExists(app, -1) ? JOURNAL_STATE_TURN_LEFT : JOURNAL_STATE_INPUT;
  if (keys & (PAD_BUTTON_A | PAD_KEY_RIGHT))
    return NewDirectionPageExists(app, 1) ? JOURNAL_STATE_TURN_RIGHT : JOURNAL_STATE_INPUT;
  if (keys & PAD_BUTTON_B) {
    // B goes back one page towards the newest and closes the journal from page 0. Without a newer
    // page to show, it falls through to the start key.
    if (app->page == 0) {
      Close();
      return JOURNAL_STATE_CLOSING;
    }
    if (NewDirectionPageExists(app, -1)) return JOURNAL_STATE_TURN_LEFT;
  }
  if (keys & PAD_BUTTON_START) {
    Close();
    return JOURNAL_STATE_CLOSING;
  }
  return JOURNAL_STATE_INPUT;
}

// The first call prints the new page behind the shown one; the following calls draw one fold frame
// each. The caller stays in this state until the last frame is done.
int JournalController_TurnPageLeft(JournalApp *app) {
  if (!app->turning) {
    StartTurn(app, -1);
    return JOURNAL_STATE_TURN_LEFT;
  }
  JournalController_DrawFoldFrame(app, app->shownText, app->textCopy, app->turnFrame);
  JournalController_DrawFoldFrame(app, app->shownPage, app->pageCopy, app->turnFrame);
  // Drawing from the copy brings back the copy's palette numbers, so they are set again every
  // frame. The page has already moved: going from 3 to 2, the folding layer needs 2 + 1 = 3.
  SetPagePalette(app, app->shownPage, app->page + 1);
  if (++app->turnFrame < JOURNAL_FOLD_FRAMES) return JOURNAL_STATE_TURN_LEFT;
  RaiseOtherSet(app);
  // The folded layers go behind with their whole pictures back.
  Bg_LoadTilemapBuffer(app->bgConfig, app->shownText, app->textCopy, sizeof app->textCopy);
  // This restores the copy's palette too. The layer is now covered, and the next turn gives it the
  // palette of its new page.
  Bg_LoadTilemapBuffer(app->bgConfig, app->shownPage, app->pageCopy, sizeof app->pageCopy);
  Bg_ScheduleTilemapTransfer(app->bgConfig, app->shownText);
  Bg_ScheduleTilemapTransfer(app->bgConfig, app->shownPage);
  EndTurn(app);
  return JOURNAL_STATE_INPUT;
}

int JournalController_TurnPageRight(JournalApp *app) {
  if (!app->turning) {
    StartTurn(app, 1);
    return JOURNAL_STATE_TURN_RIGHT;
  }
  // Runs the fold backwards, so the first drawing uses the last fold frame and the final one uses
  // frame 0.
  const u32 frame = JOURNAL_FOLD_FRAMES - 1 - app->turnFrame;
  JournalController_DrawFoldFrame(app, app->otherText, app->textCopy, frame);
  JournalController_DrawFoldFrame(app, app->otherPage, app->pageCopy, frame);
  SetPagePalette(app, app->otherPage, app->page);
  // The other set still holds a whole page when the turn begins. It is raised one frame after the
  // first fold frame was drawn into it, so the full page does not flash up in front.
  if (app->turnFrame == 1) RaiseOtherSet(app);
  if (++app->turnFrame < JOURNAL_FOLD_FRAMES) return JOURNAL_STATE_TURN_RIGHT;
  EndTurn(app);
  return JOURNAL_STATE_INPUT;
}

}  // namespace

// Fold frame `frame` of a copy onto a layer, column by column. A source
// column outside the tilemap reads as an empty one.
void JournalController_DrawFoldFrame(JournalApp *app, u8 layer, const u16 *copy, u32 frame) {
  u16 *map = Tilemap(app, layer);
  if (!map || frame >= JOURNAL_FOLD_FRAMES) return;
  for (u32 c = 0; c < 32; c++) {
    // The source is the untouched copy, not the layer, so every frame is built from the whole
    // picture and folds do not add up.
    const u8 src = sJournalFoldTable[frame][c];
    for (u32 r = 0; r < 32; r++) map[r * 32 + c] = src < 32 ? copy[r * 32 + src] : 0;
  }
  Bg_ScheduleTilemapTransfer(app->bgConfig, layer);
}

int JournalController_Init(ApplicationManager *manager, int *) {
  GXLayers_ClearForApplication();
  G2_BlendNone();
  G2S_BlendNone();
  SetAutorepeat(4, 8);
  Heap_Create(3, HEAP_JOURNAL, 0x20000);
  JournalApp *app = (JournalApp *)ApplicationManager_NewData(manager, sizeof(JournalApp), HEAP_JOURNAL);
  // Zeroing selects page 0 and layer set 0, which the calls below rely on.
  std::memset(app, 0, sizeof *app);
  app->bgConfig = BgConfig_New(HEAP_JOURNAL);
  app->saveData = (SaveData *)ApplicationManager_Args(manager);
  app->journal = SaveData_GetJournal(app->saveData);
  app->trainerInfo = (TrainerInfo *)SaveData_GetTrainerInfo(app->saveData);
  App_StartScreenFade(0, HEAP_JOURNAL);
  Font_UseImmediateGlyphAccess(0, HEAP_JOURNAL);
  SetUpGraphics(app);
  LoadPageGraphics(app);
  // Page 0 is shown first, on layer 2 of set 0.
  SetPagePalette(app, 2, 0);
  app->messages = MessageLoader_Init(0, MESSAGE_ARCHIVE, JOURNAL_BANK, HEAP_JOURNAL);
  app->strTemplate = StringTemplate_Default(HEAP_JOURNAL);
  app->scratch = String_Init(128, HEAP_JOURNAL);
  JournalPrinter_AddWindows(app);
  JournalPrinter_PrintEntry(app, 0);
  // Taken after the windows and the first entry are in the map. Turns draw this one copy into
  // either text layer.
  if (const u16 *map = Tilemap(app, 0)) std::memcpy(app->textCopy, map, sizeof app->textCopy);
  // Installed once bgConfig and its layers exist, because the callback uses them at every vertical
  // blank.
  SetVBlankCallback(VBlank, app);
  GXLayers_TurnBothDispOn();
  NetworkIcon_InitIfConnected();
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
  return 1;
}

int JournalController_Main(ApplicationManager *manager, int *state) {
  JournalApp *app = App(manager);
  switch (*state) {
  case JOURNAL_STATE_OPENING:
    if (IsScreenFadeDone()) *state = JOURNAL_STATE_INPUT;
    break;
  case JOURNAL_STATE_INPUT: *state = JournalController_HandleInput(app); break;
  case JOURNAL_STATE_TURN_LEFT: *state = JournalController_TurnPageLeft(app); break;
  case JOURNAL_STATE_TURN_RIGHT: *state = JournalController_TurnPageRight(app); break;
  // The fade was started when the key was pressed; its end is returned as the signal to leave.
  case JOURNAL_STATE_CLOSING: return IsScreenFadeDone();
  default:
    ErrorHandling_AssertFail();
    return 1;
  }
  return 0;
}

int JournalController_Exit(ApplicationManager *manager, int *) {
  JournalApp *app = App(manager);
  // The callback goes first, as it uses the bgConfig freed below.
  SetVBlankCallback(nullptr, nullptr);
  JournalPrinter_RemoveWindows(app);
  GXLayers_EngineAToggleLayers(PLANE_BG_ALL, FALSE);
  for (u8 layer : {(u8)3, (u8)2, (u8)1, (u8)0}) Bg_FreeTilemapBuffer(app->bgConfig, layer);
  Heap_Free(app->bgConfig);
  MessageLoader_Free(app->messages);
  StringTemplate_Free(app->strTemplate);
  String_Free(app->scratch);
  // Undoes the immediate glyph access chosen in JournalController_Init, which was given this heap,
  // before the heap is destroyed.
  Font_UseLazyGlyphAccess(0);
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_JOURNAL);
  return 1;
}

}  // namespace QZ_NS
