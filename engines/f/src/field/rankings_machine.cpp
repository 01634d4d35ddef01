// The rankings machine over the field map: the statistics of the chosen
// category in a list, each one's ranking of up to six rows (other players'
// saved best values with the player's own current value merged in), and
// the deletion of other players' rows, applied to the save when the machine
// closes, corrected for the rows already removed before them.
#include "f/rankings_machine.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/font.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/list_menu.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/char_code.h"
#include "f/string_template.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u32 MESSAGE_ARCHIVE = 26, BANK = 532, SPRITE_ARCHIVE = 130, SPRITE_TAG = 13528, FONT = 1;
constexpr u32 MSG_EXIT = 13, MSG_RANK_LINE = 14, MSG_PROMPT = 22, MSG_EXPLAIN = 23, MSG_HINT = 36, MSG_DELETE = 37,
              MSG_ASK = 38, MSG_REFUSE = 39;
constexpr u32 COLOR = 0x1020F, COLOR_HINT = 0x10200, LIST_EXIT = 0xFFFF;
constexpr u16 SE_SELECT = 1500, SE_REFUSE = 1522;
constexpr u8 LAYER_MAIN = 1, LAYER_TEXT = 3, PALETTE_WINDOW = 13, PALETTE_FRAME = 11, PALETTE_MSG_FRAME = 10;
constexpr u16 TILE_WINDOW = 1, TILE_FRAME = 985, TILE_MSG_FRAME = 994, TILE_HINT = 837, TILE_MESSAGE = 877;
constexpr s32 kSpriteCapacities[6] = {1, 1, 1, 1, 0, 0};
constexpr u8 OBJ_LAYER = 16;

// The rows of the statistics printing data: the largest value shown, its
// digits and the value's format.
struct PrintingRow {
  u32 maxValue;
  u16 digits;
  u16 format;
};
}  // namespace

QZ_MACHDATA static PrintingRow sPrintingDataBattleRecords[6];
QZ_ASSET(QZ_GAME_CODE, "rankings_machine_sPrintingDataBattleRecords", sPrintingDataBattleRecords, "u32,u16*2")
QZ_MACHDATA static PrintingRow sPrintingDataVoskelRecords[4];
QZ_ASSET(QZ_GAME_CODE, "rankings_machine_sPrintingDataVoskelRecords", sPrintingDataVoskelRecords, "u32,u16*2")
QZ_MACHDATA static PrintingRow sPrintingDataContestRecords[3];
QZ_ASSET(QZ_GAME_CODE, "rankings_machine_sPrintingDataContestRecords", sPrintingDataContestRecords, "u32,u16*2")
QZ_MACHDATA static ListMenuTemplate sRankingsMachineListMenuTemplate;
QZ_ASSET(QZ_GAME_CODE, "rankings_machine_sRankingsMachineListMenuTemplate", sRankingsMachineListMenuTemplate,
         "ptr*4,u16*2,u8*4,u32*2,ptr")
QZ_MACHDATA static SpriteTemplate sSpriteTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "rankings_machine_spriteTemplates", sSpriteTemplates, "s16*3,u16,s32*11")

static const PrintingRow &PrintingOf(const RankingsMachine *m, u32 stat) {
  const u32 counts[3] = {6, 4, 3};
  const PrintingRow *tables[3] = {sPrintingDataBattleRecords, sPrintingDataVoskelRecords, sPrintingDataContestRecords};
  return tables[m->category][stat < counts[m->category] ? stat : 0];
}

static Sprite *SpriteOf(RankingsMachine *m, u32 i) {
  return m->managedSprites[i] ? m->managedSprites[i]->sprite : nullptr;
}

static void ShowSprite(RankingsMachine *m, u32 i, bool show) {
  if (Sprite *s = SpriteOf(m, i)) Sprite_SetDrawFlag(s, show ? 1 : 0);
}

static void PlaceArrow(RankingsMachine *m, s32 x, s32 y) {
  Sprite *s = SpriteOf(m, 0);
  if (!s) return;
  VEC_Vec p = {x << 12, y << 12, 0};
  Sprite_SetPosition(s, &p);
}

static void ArrowPalette(RankingsMachine *m, u32 palette) {
  if (Sprite *s = SpriteOf(m, 0)) Sprite_SetExplicitPalette(s, palette);
}

// ---------------------------------------------------------------- opening and rows

static RankingsMachine *RankingsMachine_InitManager(FieldSystem *fs, u16 choice) {
  Heap_Create(3, HEAP_RANKINGS, 0x6000);
  RankingsMachine *m = (RankingsMachine *)Heap_Alloc(HEAP_RANKINGS, sizeof(RankingsMachine));
  std::memset(m, 0, sizeof *m);
  m->heapId = HEAP_RANKINGS;
  m->category = (u8)(choice % 3);
  m->listGroup = (u8)(choice / 3 ? 1 : 0);
  m->statCount = (u8)Rankings_GetCategoryStatCount(m->category);
  if (m->statCount > RANKINGS_MAX_STATS) m->statCount = RANKINGS_MAX_STATS;
  m->firstStat = (u8)Rankings_GetCategoryFirstStat(m->category);
  if (m->firstStat + m->statCount > RANKING_STATS) m->firstStat = 0;
  m->fieldSystem = fs;
  m->bgConfig = fs->bgConfig;
  m->rankings = SaveData_GetRankings(fs->saveData);
  const Options *options = (const Options *)SaveData_GetOptions(fs->saveData);
  m->textDelay = (u8)Options_TextFrameDelay(options);
  m->frameStyle = Options_Frame(options);
  return m;
}

// The player's row goes before the first saved value it is not below.
static void RankingsMachine_NewRankings(RankingsMachine *m) {
  m->playerInfo = Rankings_GetCurrentPlayerInfo(m->fieldSystem->saveData, m->category, m->heapId);
  for (u32 i = 0; i < m->statCount; i++) {
    RecordPlayersInfo *saved =
        Rankings_GetConnectedPlayersInfo(m->rankings, m->listGroup * RANKING_STATS + m->firstStat + i, m->heapId);
    m->savedInfo[i] = saved;
    RankingsMerged &merged = m->merged[i];
    const RecordPlayerRow *own = &m->playerInfo->rows[i < m->playerInfo->count ? i : 0];
    merged.count = 0;
    bool placed = false;
    for (u32 k = 0; k < saved->count && k < RANKING_ENTRIES; k++) {
      if (!placed && own->value >= saved->rows[k].value) {
        merged.rows[merged.count++] = {own, 1, (u8)RANKINGS_OWN_ROW};
        placed = true;
      }
      merged.rows[merged.count++] = {&saved->rows[k], 1, (u8)k};
    }
    if (!placed) merged.rows[merged.count++] = {own, 1, (u8)RANKINGS_OWN_ROW};
  }
}

static void Print(RankingsMachine *m, Window *w, const String *s, u32 x, u32 y, u32 color) {
  Text_AddPrinterWithParamsAndColor(w, FONT, s, x, y, TEXT_SPEED_INSTANT, color, nullptr);
}

// A printer at text speed reads its string frame by frame: the message
// stays until the next one replaces it or the machine ends.
static void StopMessage(RankingsMachine *m) {
  if (m->message && Text_IsPrinterActive(m->printerId)) Text_RemovePrinter(m->printerId);
  if (m->message) String_Free(m->message);
  m->message = nullptr;
}

static void PrintMessage(RankingsMachine *m, u32 entry, bool atTextSpeed) {
  StopMessage(m);
  Window_FillTilemap(&m->messageWindow, 15);
  m->message = MessageLoader_GetNewString(m->loader, entry);
  m->printerId = Text_AddPrinterWithParamsAndColor(&m->messageWindow, FONT, m->message, 0, 0,
                                                   atTextSpeed ? (u32)m->textDelay : (u32)TEXT_SPEED_INSTANT, COLOR, nullptr);
  Window_CopyToVRAM(&m->messageWindow);
}

static void PrintExplanation(RankingsMachine *m) { PrintMessage(m, MSG_EXPLAIN + m->firstStat + m->selected, false); }

static void RankingsMachine_PrintRecordRankings(RankingsMachine *m, bool deletionMode) {
  Window_FillTilemap(&m->listWindow, 15);
  const RankingsMerged &merged = m->merged[m->selected];
  const PrintingRow &printing = PrintingOf(m, m->selected);
  u32 lines = 0, rank = 0, previous = 0;
  for (u32 r = 0; r < merged.count && lines < RANKINGS_SHOWN; r++) {
    const RankingsMergedRow &row = merged.rows[r];
    if (!row.shown) continue;
    const u32 v = row.entry->value > printing.maxValue ? printing.maxValue : row.entry->value;
    if (lines == 0 || v < previous) rank++;
    previous = v;
    StringTemplate_SetNumber(m->strTemplate, 0, (s32)rank, 1, PADDING_SPACES, 1);
    if (row.entry->name) StringTemplate_SetString(m->strTemplate, 1, row.entry->name);
    String *line = MessageUtil_ExpandedString(m->strTemplate, m->loader, MSG_RANK_LINE, m->heapId);
    if (line) Print(m, &m->listWindow, line, 8, 16 * lines, COLOR), String_Free(line);
    StringTemplate_SetNumber(m->strTemplate, 0, (s32)v, printing.digits, PADDING_SPACES, 1);
    String *value = MessageUtil_ExpandedString(m->strTemplate, m->loader, printing.format, m->heapId);
    if (value) {
      const u32 width = Font_CalcStringWidth(FONT, value, 0);
      Print(m, &m->listWindow, value, width < 184 ? 184 - width : 0, 16 * lines, COLOR);
      String_Free(value);
    }
    m->rankShown[lines] = (u8)rank;
    m->rowMap[lines++] = (u8)r;
  }
  m->rowsShown = (u8)lines;
  if (m->cursor >= (s16)lines && m->cursor > 0) m->cursor--;
  Window_CopyToVRAM(&m->listWindow);
  if (deletionMode) {
    PrintMessage(m, MSG_DELETE, false);
    PlaceArrow(m, 8, 16 * m->cursor + 24);
    ShowSprite(m, 0, true);
  } else {
    PrintExplanation(m);
    ShowSprite(m, 0, false);
  }
}

// ---------------------------------------------------------------- screen

static void InitBackground(RankingsMachine *m) {
  BgConfig *bg = m->bgConfig;
  Bg_ClearTilesRange(LAYER_MAIN, 11072, 0, m->heapId);
  Bg_FillTilemapRect(bg, LAYER_MAIN, 0, 0, 0, 32, 32, 0);
  Bg_ToggleLayer(LAYER_MAIN, 1);
  m->savedPriority[0] = Bg_GetPriority(bg, 0);
  m->savedPriority[1] = Bg_GetPriority(bg, LAYER_MAIN);
  Bg_SetPriority(0, 2);
  Bg_SetPriority(LAYER_MAIN, 1);
  LoadMessageBoxGraphics(bg, LAYER_TEXT, TILE_MSG_FRAME, PALETTE_MSG_FRAME, (u8)m->frameStyle, m->heapId);
  LoadStandardWindowGraphics(bg, LAYER_TEXT, TILE_FRAME, PALETTE_FRAME, 0, m->heapId);
  LoadStandardWindowGraphics(bg, LAYER_MAIN, TILE_FRAME, PALETTE_FRAME, 0, m->heapId);
  Font_LoadTextPalette(0, 416, m->heapId);
  Font_LoadScreenIndicatorsPalette(0, 384, m->heapId);
  Window_Add(bg, &m->messageWindow, LAYER_TEXT, 2, 19, 27, 4, 12, TILE_MESSAGE);
  Window_DrawMessageBoxWithScrollCursor(&m->messageWindow, 0, TILE_MSG_FRAME, PALETTE_MSG_FRAME);
}

static void FreeBackground(RankingsMachine *m) {
  StopMessage(m);  // no printer may outlive its window
  Window_EraseMessageBox(&m->messageWindow, 0);
  Window_Remove(&m->messageWindow);
  Bg_ToggleLayer(LAYER_MAIN, 0);
  Bg_SetPriority(0, m->savedPriority[0]);
  Bg_SetPriority(LAYER_MAIN, m->savedPriority[1]);
}

static void RankingsMachine_InitSprites(RankingsMachine *m) {
  SpriteResourceManager *r = &m->sprites;
  SpriteResourceManager_SetCapacities(r, kSpriteCapacities, 2, m->heapId);
  VARC *archive = VARC_ctor(SPRITE_ARCHIVE, m->heapId);
  SpriteResourceManager_LoadPalette(r, archive, 0, FALSE, 1, 1, SPRITE_TAG);
  SpriteResourceManager_LoadTiles(r, archive, 1, FALSE, 1, SPRITE_TAG);
  SpriteResourceManager_LoadCell(r, archive, 2, FALSE, SPRITE_TAG);
  SpriteResourceManager_LoadAnimation(r, archive, 3, FALSE, SPRITE_TAG);
  if (archive) VARC_dtor(archive);
  for (u32 i = 0; i < 2; i++) m->managedSprites[i] = SpriteResourceManager_CreateManagedSprite(r, &sSpriteTemplates[i]);
  ShowSprite(m, 1, false);
  GXLayers_EngineAToggleLayers(OBJ_LAYER, 1);
}

static void FreeSprites(RankingsMachine *m) {
  for (ManagedSprite *&s : m->managedSprites)
    if (s) Sprite_DeleteAndFreeResources(s), s = nullptr;
  SpriteResourceManager_Cleanup(&m->sprites);
}

static void RankingsMachine_Init(RankingsMachine *m) {
  RankingsMachine_NewRankings(m);
  m->loader = MessageLoader_Init(0, MESSAGE_ARCHIVE, BANK, m->heapId);
  m->strTemplate = StringTemplate_New(2, 76, m->heapId);
  m->format = String_Init(76, m->heapId);
  InitBackground(m);
  RankingsMachine_InitSprites(m);
}

static void RankingsMachine_SetCursorPos(ListMenu *menu, u32, u8 onInit) {
  RankingsMachine *m = (RankingsMachine *)menu->listTemplate.parent;
  if (!onInit) Sound_PlayEffect(SE_SELECT);
  PlaceArrow(m, 126, 16 * (menu->listPos + menu->cursorPos) + 16);
}

static void ShowStatisticList(RankingsMachine *m) {
  Window_Add(m->bgConfig, &m->listWindow, LAYER_MAIN, 4, 1, 24, (u8)(2 * (m->statCount + 1)), PALETTE_WINDOW,
             TILE_WINDOW);
  Window_DrawStandardFrame(&m->listWindow, 0, TILE_FRAME, PALETTE_FRAME);
  m->strings = StringList_New(m->statCount + 1u, m->heapId);
  for (u32 i = 0; i < m->statCount; i++) StringList_AddFromMessageBank(m->strings, m->loader, m->firstStat + i, i);
  StringList_AddFromMessageBank(m->strings, m->loader, MSG_EXIT, LIST_EXIT);
  ListMenuTemplate t = sRankingsMachineListMenuTemplate;
  t.choices = m->strings;
  t.window = &m->listWindow;
  t.count = (u16)(m->statCount + 1);
  t.maxDisplay = t.count;
  t.cursorCallback = RankingsMachine_SetCursorPos;
  t.printCallback = nullptr;
  t.parent = m;
  m->listMenu = ListMenu_New(&t, m->listPos, m->listCursor, (u8)m->heapId);
  PrintMessage(m, MSG_PROMPT, false);
  ShowSprite(m, 0, true);
}

static void CloseStatisticList(RankingsMachine *m) {
  ListMenu_Free(m->listMenu, &m->listPos, &m->listCursor);
  m->listMenu = nullptr;
  StringList_Free(m->strings);
  m->strings = nullptr;
  Window_EraseStandardFrame(&m->listWindow, 0);
  Window_ClearAndCopyToVRAM(&m->listWindow);
  Window_Remove(&m->listWindow);
}

static void ShowRanking(RankingsMachine *m) {
  Window_Add(m->bgConfig, &m->listWindow, LAYER_MAIN, 4, 1, 24, 12, PALETTE_WINDOW, TILE_WINDOW);
  Window_DrawStandardFrame(&m->listWindow, 0, TILE_FRAME, PALETTE_FRAME);
  RankingsMachine_PrintRecordRankings(m, false);
  ShowSprite(m, 1, true);
  Window_Add(m->bgConfig, &m->hintWindow, LAYER_TEXT, 8, 14, 8, 2, PALETTE_WINDOW, TILE_HINT);
  Window_FillTilemap(&m->hintWindow, 0);
  String *hint = MessageLoader_GetNewString(m->loader, MSG_HINT);
  Print(m, &m->hintWindow, hint, 0, 0, COLOR_HINT);
  String_Free(hint);
  Window_CopyToVRAM(&m->hintWindow);
}

static void CloseRanking(RankingsMachine *m) {
  Window_EraseStandardFrame(&m->listWindow, 0);
  Window_ClearAndCopyToVRAM(&m->listWindow);
  Window_Remove(&m->listWindow);
  Window_ClearAndCopyToVRAM(&m->hintWindow);
  Window_Remove(&m->hintWindow);
  ShowSprite(m, 0, false);
  ShowSprite(m, 1, false);
}

static void FreeRows(RankingsMachine *m) {
  if (m->playerInfo) RecordPlayersInfo_Free(m->playerInfo), m->playerInfo = nullptr;
}

// The marked rows leave the saved list; each removal moves the later
// entries up, so the index is corrected by the removals made before it.
static void RankingsMachine_FreeManager(RankingsMachine *m) {
  for (u32 i = 0; i < m->statCount; i++) {
    u32 removed = 0;
    const RankingsMerged &merged = m->merged[i];
    for (u32 r = 0; r < merged.count; r++) {
      const RankingsMergedRow &row = merged.rows[r];
      if (row.saveIndex == RANKINGS_OWN_ROW || row.shown) continue;
      Rankings_RemoveEntry(m->rankings, m->listGroup * RANKING_STATS + m->firstStat + i, row.saveIndex - removed);
      removed++;
    }
    if (m->savedInfo[i]) RecordPlayersInfo_Free(m->savedInfo[i]), m->savedInfo[i] = nullptr;
  }
  StopMessage(m);
  if (m->format) String_Free(m->format);
  if (m->strTemplate) StringTemplate_Free(m->strTemplate);
  if (m->loader) MessageLoader_Free(m->loader);
  std::memset(m, 0, sizeof *m);
  Heap_Free(m);
  Heap_Destroy(HEAP_RANKINGS);
}

// ---------------------------------------------------------------- the task

static BOOL RankingsMachine_Show(FieldTask *task) {
  RankingsMachineEnv *env = (RankingsMachineEnv *)FieldTask_GetEnv(task);
  RankingsMachine *m = env->machine;
  const u32 keys = gSystem.pressedKeys;
  switch (env->state) {
    case 0:
      env->machine = RankingsMachine_InitManager(FieldTask_GetFieldSystem(task), env->choice);
      env->state = 1;
      return FALSE;
    case 1:
      RankingsMachine_Init(m);
      env->state = 2;
      return FALSE;
    case 2:
      ShowStatisticList(m);
      env->state = 3;
      break;
    case 3: {
      const s32 chosen = ListMenu_ProcessInput(m->listMenu);
      if (chosen == LIST_NOTHING_CHOSEN || chosen == LIST_HEADER) break;
      Sound_PlayEffect(SE_SELECT);
      CloseStatisticList(m);
      if (chosen < 0 || chosen >= (s32)m->statCount) {
        env->state = 10;  // B or the exit entry
        break;
      }
      m->selected = (u8)chosen;
      m->cursor = 0;
      env->state = 4;
      break;
    }
    case 4:
      ShowRanking(m);
      env->state = 5;
      break;
    case 5:
      if (keys & (PAD_BUTTON_A | PAD_BUTTON_B)) {
        Sound_PlayEffect(SE_SELECT);
        CloseRanking(m);
        env->state = 2;
      } else if (keys & PAD_BUTTON_SELECT) {
        Sound_PlayEffect(SE_SELECT);
        RankingsMachine_PrintRecordRankings(m, true);
        env->state = 6;
      }
      break;
    case 6:
      if (keys & PAD_BUTTON_B) {
        Sound_PlayEffect(SE_SELECT);
        RankingsMachine_PrintRecordRankings(m, false);
        env->state = 5;
      } else if (keys & PAD_BUTTON_A) {
        const RankingsMergedRow &row = m->merged[m->selected].rows[m->rowMap[m->cursor]];
        m->subState = 0;
        if (row.saveIndex == RANKINGS_OWN_ROW) {
          Sound_PlayEffect(SE_REFUSE);
          env->state = 8;
        } else {
          Sound_PlayEffect(SE_SELECT);
          env->state = 7;
        }
      } else if ((keys & PAD_KEY_UP) && m->cursor > 0) {
        Sound_PlayEffect(SE_SELECT);
        m->cursor--;
        PlaceArrow(m, 8, 16 * m->cursor + 24);
      } else if ((keys & PAD_KEY_DOWN) && m->cursor < (s16)m->rowsShown - 1) {
        Sound_PlayEffect(SE_SELECT);
        m->cursor++;
        PlaceArrow(m, 8, 16 * m->cursor + 24);
      }
      break;
    case 7:
      if (m->subState == 0) {
        PrintMessage(m, MSG_ASK, true);
        ArrowPalette(m, 2);
        m->subState = 1;
      } else if (m->subState == 1) {
        if (Text_IsPrinterActive(m->printerId)) break;
        const WindowTemplate t = {LAYER_TEXT, 25, 13, 6, 4, PALETTE_FRAME, TILE_FRAME - 6 * 4};
        m->yesNo = Menu_MakeYesNoChoice(m->bgConfig, &t, TILE_FRAME, PALETTE_FRAME, m->heapId);
        m->subState = 2;
      } else {
        const s32 answer = Menu_ProcessInputAndHandleExit(m->yesNo, m->heapId);
        if (answer == MENU_NOTHING_CHOSEN) break;
        m->yesNo = nullptr;
        if (answer == 0) {
          m->merged[m->selected].rows[m->rowMap[m->cursor]].shown = 0;
          RankingsMachine_PrintRecordRankings(m, true);
        } else {
          PrintMessage(m, MSG_DELETE, false);
        }
        ArrowPalette(m, 1);
        env->state = 6;
      }
      break;
    case 8:
      if (m->subState == 0) {
        PrintMessage(m, MSG_REFUSE, true);
        ArrowPalette(m, 2);
        m->subState = 1;
      } else if (!Text_IsPrinterActive(m->printerId) && (keys & (PAD_BUTTON_A | PAD_BUTTON_B))) {
        PrintMessage(m, MSG_DELETE, false);
        ArrowPalette(m, 1);
        env->state = 6;
      }
      break;
    case 10:
      FreeSprites(m);
      FreeBackground(m);
      FreeRows(m);
      env->state = 11;
      return FALSE;
    case 11:
      RankingsMachine_FreeManager(m);
      env->machine = nullptr;
      env->state = 12;
      return FALSE;
    case 12:
      Heap_Free(env);
      return TRUE;
    default: break;
  }
  if (env->machine && env->machine->sprites.spriteList) SpriteList_Update(env->machine->sprites.spriteList);
  return FALSE;
}

void RankingsMachine_InitFieldTask(FieldTask *task, u16 choice) {
  RankingsMachineEnv *env = (RankingsMachineEnv *)Heap_Alloc(HEAP_FIELD, sizeof(RankingsMachineEnv));
  env->state = 0;
  env->choice = choice;
  env->machine = nullptr;
  FieldTask_InitCall(task, RankingsMachine_Show, env);
}

}  // namespace QZ_NS
