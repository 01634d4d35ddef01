// The start menu: continue, new game and the further applications in a
// list on the upper screen, the saved game's summary on the lower one, and
// the dialogues some entries open first. It leaves by replacing itself with
// the chosen application, or with the title.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/confirm_dialog.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_game_clear.h"
#include "m2/event_work.h"
#include "m2/extra_blocks.h"
#include "m2/event_wifi.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_sync_settings.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/key_data_save.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/title.h"
#include "m2/trainer_card.h"
#include "m2/voskzuv.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// ---------------------------------------------------------------- ROM tables

struct StartMenuWindowLayout {
  // Position and size are in tiles. With a width or height of 0 StartMenu_InitWindows makes no
  // window, and printing to that slot does nothing.
  u8 layer, x, y, width, height, palette;
};
// member is the file in MENU_ARC with the entry's picture, and height its rows of tiles. A height
// of 0 loads no picture.
struct StartMenuItemLayout {
  u16 member, height;
};
// A row applies when its mask shares a bit with saveErrors; StartMenu_BrokenSave then prints its
// message.
struct StartMenuBrokenRow {
  u32 mask, message;
};

// The windows are the entries' labels from 0 on, 9 for messages, 10 to 15 for the saved game, 16
// for the key heading and 17 to 19 for the key lines. The actors are the markers 0 to 3, the
// settings marker 4, the player 5 and the key actors 6 to 8.
enum : u32 { START_MENU_WINDOWS = 20, START_MENU_ACTORS = 9, BROKEN_ROWS = 11 };

QZ_MACHDATA static StartMenuWindowLayout sWindowLayouts[START_MENU_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "startmenu_sWindowLayouts", sWindowLayouts, "u8")
QZ_MACHDATA static StartMenuItemLayout sItemLayouts[START_MENU_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "startmenu_sItemLayouts", sItemLayouts, "u16")
QZ_MACHDATA static ClActorSetup sKeyActorSetups[3];
QZ_ASSET(QZ_GAME_CODE, "startmenu_sKeyActorSetups", sKeyActorSetups, "s16*2,u16,u8*2")
QZ_MACHDATA static StartMenuBrokenRow sBrokenSaveMessages[BROKEN_ROWS];
QZ_ASSET(QZ_GAME_CODE, "startmenu_sBrokenSaveMessages", sBrokenSaveMessages, "u32")
QZ_MACHDATA static QJL_BGSysVRAMBanks sVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "startmenu_sVRAMConfig", sVRAMConfig, "s32*12")
QZ_MACHDATA static QJL_BGSysLCDConfig sLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "startmenu_sLCDConfig", sLCDConfig, "s32*4")
QZ_MACHDATA static QJL_BGSysHeader sBGSetups[7];
QZ_ASSET(QZ_GAME_CODE, "startmenu_sBGSetups", sBGSetups, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static ClActorSetup sPlayerActorSetup;
QZ_ASSET(QZ_GAME_CODE, "startmenu_sPlayerActorSetup", sPlayerActorSetup, "s16*2,u16,u8*2")
QZ_MACHDATA static ClActorSetup sNewActorSetup;
QZ_ASSET(QZ_GAME_CODE, "startmenu_sNewActorSetup", sNewActorSetup, "s16*2,u16,u8*2")
QZ_MACHDATA static ClActorSetup sYTCSettingsActorSetup;
QZ_ASSET(QZ_GAME_CODE, "startmenu_sYTCSettingsActorSetup", sYTCSettingsActorSetup, "s16*2,u16,u8*2")

// ---------------------------------------------------------------- constants

namespace {

// FLAG_UNLOCKED and FLAG_SELECTED are bits of one value per group: 1 is unlocked and not yet
// chosen, 3 is both. The list shows a group's marker for exactly 1. LIST_TOP and LIST_BOTTOM are
// tile rows on the screen, and the bottom one is already outside the list.
enum : u32 {
  MENU_ARC = 34,
  PLAYER_ARC = 30,
  MSG_ARC = 2,
  MSG_FILE = 371,
  VQHY_MSG_FILE = 439,
  FONT_ARC = 23,
  MAIN_BG0 = 0,
  MAIN_BG1 = 1,
  MAIN_BG2 = 2,
  MAIN_BG3 = 3,
  SUB_BG0 = 4,
  SUB_BG1 = 5,
  SUB_BG2 = 6,
  WIN_MESSAGE = 9,
  WIN_PANEL = 10,
  WIN_PLACE = 12,
  WIN_SEEN = 14,
  WIN_KEY_HEADING = 16,
  WIN_KEYS = 17,
  KEY_LINES = 3,
  ACTOR_KEYS = 6,
  PANEL_FRAME = 8,
  PANEL_FRAME_KEYS = 9,
  EVENT_WORK_BLOCK = 45,
  FLAG_NEXT_SPAWN = 2405,
  FLAG_INDEX = 2402,
  AVENUE_NAME = 0,
  FRAME_CHAR = 1,
  FRAME_PAL = 14,
  SE_CONTINUE = 1351,
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_BACK = 1361,
  ITEM_WIDTH = 26,
  LIST_TOP = 2,
  LIST_BOTTOM = 24,
  PAL_NORMAL = 1,
  PAL_SELECTED = 2,
  PAL_FLASH = 3,
  GROUP_KEYS = 0,
  GROUP_MATCH = 1,
  GROUP_SYNC = 2,
  FLAG_UNLOCKED = 1,
  FLAG_SELECTED = 2,
  ACTOR_SETTINGS = 4,
  ACTOR_PLAYER = 5,
  VERSION_LUNVANE = 22,
  BACKDROP = 0x7D8C,
};

// The dialogues treat an answer that is neither of these as no.
enum : s32 { YESNO_OPEN = -1, YESNO_YES = 0 };

const ClActSysSetup kClActSetup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};
// Indexed by the entry's number, not by its place in the list. 0xFF marks an entry without a
// label.
const u8 kLabelMessages[START_MENU_SLOTS] = {0, 1, 2, 4, 5, 3, 7, 0xFF, 8};

} // namespace

// cursor indexes items, cursorRow is the screen row in tiles where that entry starts, and
// scrollOffset is the list's scroll in pixels, kept in 0 to 511. The entry's row in the layer is
// therefore cursorRow + scrollOffset / 8. The dialogue states and StartMenu_Free share subStep, so
// a dialogue sets it to 0 before it hands over to another state. exitChoice and haloxOff are what
// StartMenu_Exit acts on.
struct StartMenuWork {
  SaveControl *save;
  PlayerInfo *playerInfo;
  TrainerGameInfo *gameInfo;
  HaloxSettings *haloxSettings;
  EventWork *eventWork;
  KeyInfo *keyInfo;
  QJL_TCB *vblankTask;
  ClActUnit *actorUnit;
  ClActor *actors[START_MENU_ACTORS];
  s32 res[4][3];
  QJL_Font *font;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_StrBuf *expandBuf;
  PrintQueue *printQueue;
  PrintStream *printStream;
  QJL_TCBExMgr *tcbMgr;
  KeyCursor *keyCursor;
  s32 keyAck;
  ConfirmDialog *yesNo;
  PrintWindow windows[START_MENU_WINDOWS];
  PrintWindow noticeWindow;
  u16 *itemScreens[START_MENU_SLOTS];
  BGWinFrame *textScreens;
  BlinkPalAnm *blinkPal;
  u8 items[START_MENU_SLOTS];
  u8 cursor;
  u8 exitChoice;
  u8 subStep;
  u8 waitCount;
  u8 haloxOff;
  u8 blinkStep, blinkTimer;
  s8 cursorRow;
  s32 scrollOffset;
  s32 scrollFrame;
  s32 scrollStep;
  s32 state;
  s32 blinkNext;
  s32 wipeNext;
  u32 saveErrors;
  u32 brokenIndex;
  BOOL hasSave;
  u32 keyLines;  // key lines in windows 17 on and actors 6 on
};

s32 StartMenu_GetState(const StartMenuWork *w) { return w->state; }
const u8 *StartMenu_GetItems(const StartMenuWork *w) { return w->items; }
u8 StartMenu_GetCursor(const StartMenuWork *w) { return w->cursor; }
s8 StartMenu_GetCursorRow(const StartMenuWork *w) { return w->cursorRow; }
s32 StartMenu_GetScrollOffset(const StartMenuWork *w) { return w->scrollOffset; }
u8 StartMenu_GetExitChoice(const StartMenuWork *w) { return w->exitChoice; }
u8 StartMenu_GetHaloxOff(const StartMenuWork *w) { return w->haloxOff; }
u8 StartMenu_GetSubStep(const StartMenuWork *w) { return w->subStep; }
u32 StartMenu_GetBrokenIndex(const StartMenuWork *w) { return w->brokenIndex; }
BOOL StartMenu_IsPrinting(const StartMenuWork *w) { return w->printStream != nullptr; }
BOOL StartMenu_IsYesNoOpen(const StartMenuWork *w) { return w->yesNo != nullptr; }

// ---------------------------------------------------------------- text windows

static void FlushWindow(PrintWindow *pw, PrintQueue *queue) {
  // The text goes to VRAM once, after the queue has finished with the bitmap. Until then pending
  // stays set and a later call tries again.
  if (!pw->pending || !pw->window) return;
  if (PrintQueue_IsBitmapPending(queue, BmpWin_GetBitmap(pw->window))) return;
  BmpWin_FlushChar(pw->window);
  pw->pending = FALSE;
}

// Fills the words into message id and queues it for printing, so the words must be set before the
// call. The text is not on the screen yet: FlushWindow sends it when the queue is done.
static void PrintMessage(StartMenuWork *w, PrintWindow *pw, u32 id, s32 x, s32 y, u16 colour) {
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, id);
  if (!raw || !pw->window) {
    if (raw) QJL_StrBufFree(raw);
    return;
  }
  QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, raw);
  PrintWindow_Print(pw, w->printQueue, x, y, w->expandBuf, w->font, colour);
  QJL_StrBufFree(raw);
}

static u16 Colour(u32 letter, u32 shadow) { return QJL_TextRndPackColour(letter, shadow, 0); }

// ---------------------------------------------------------------- the list

static u32 ItemHeight(u8 entry) { return entry < START_MENU_SLOTS ? sItemLayouts[entry].height : 0; }

static u32 GroupValue(const StartMenuWork *w, u32 group) {
  return TrainerGameInfo_GetStartMenuItemFlags(w->gameInfo, group);
}

// Builds the list from top to bottom. Continue needs a save, the match and the sync need a value
// other than 0 in their group, and the rest are put in unconditionally. The unused slots are
// filled with START_MENU_NONE, which the loops over the list take as its end.
static void StartMenu_InitItems(StartMenuWork *w) {
  u32 n = 0;
  if (w->hasSave) w->items[n++] = START_MENU_CONTINUE;
  for (u8 e : {START_MENU_NEW_GAME, START_MENU_MYSTERY_GIFT, START_MENU_KEY_LINK}) w->items[n++] = e;
  if (GroupValue(w, GROUP_MATCH) != 0) w->items[n++] = START_MENU_BATTLE_MATCH;
  if (GroupValue(w, GROUP_SYNC) != 0) w->items[n++] = START_MENU_GAME_SYNC;
  for (u8 e : {START_MENU_CONNECTION, START_MENU_MIC_TEST}) w->items[n++] = e;
  while (n < START_MENU_SLOTS) w->items[n++] = START_MENU_NONE;
}

// Continue can stand in the first slot only, because StartMenu_InitItems adds it before the
// others.
static BOOL HasContinue(const StartMenuWork *w) { return w->items[0] == START_MENU_CONTINUE; }

// Recolours the entry under the cursor, so a move must take the colour off before it changes
// cursor, cursorRow or scrollOffset.
static void StartMenu_SetItemPalette(StartMenuWork *w, u32 palette) {
  const u8 entry = w->items[w->cursor];
  // The layer is 64 rows high and wraps, hence the mask: row 70 is row 6 of the layer.
  const s32 row = w->cursorRow + w->scrollOffset / 8;
  QJL_BGSysSetScrPaletteNo(MAIN_BG2, 3, (u8)(row & 63), ITEM_WIDTH, (u8)ItemHeight(entry), palette);
  QJL_BGSysQueueScrLoad(MAIN_BG2);
}

static void SetMarkerVisible(StartMenuWork *w, u32 actor, BOOL on) {
  if (actor < START_MENU_ACTORS && w->actors[actor]) ClActor_SetVisible(w->actors[actor], on);
}

// Walks the list and adds up the heights to find where an entry starts, then puts its marker at
// the entry's middle and moves it with the scroll. Entries without a marker still count towards
// the rows.
static void StartMenu_SetItemActorsVisible(StartMenuWork *w, BOOL on) {
  s32 r = LIST_TOP;
  for (u32 i = 0; i < START_MENU_SLOTS && w->items[i] != START_MENU_NONE; i++) {
    const u8 e = w->items[i];
    // An entry at row 2 with a height of 3 has its middle at 2 * 8 + 3 * 4 = 28 pixels.
    const s16 y = (s16)(r * 8 + (s32)ItemHeight(e) * 4);
    u32 actor = START_MENU_ACTORS;
    // The settings marker shows whenever its entry is listed. The match and sync markers need a
    // group value of exactly 1, so they are not shown once FLAG_SELECTED has been added.
    if (e == START_MENU_CONNECTION) actor = ACTOR_SETTINGS;
    else if (e == START_MENU_BATTLE_MATCH && GroupValue(w, GROUP_MATCH) == FLAG_UNLOCKED) actor = 1;
    else if (e == START_MENU_GAME_SYNC && GroupValue(w, GROUP_SYNC) == FLAG_UNLOCKED) actor = 2;
    if (actor < START_MENU_ACTORS && w->actors[actor]) {
      ClActor_SetPos(w->actors[actor], 232, (s16)(y - w->scrollOffset));
      ClActor_SetVisible(w->actors[actor], on);
    }
    r += (s32)ItemHeight(e);
  }
}

static void HideMarkers(StartMenuWork *w) {
  // Covers the list's actors 0 to 4 and leaves the player and the key actors on the lower screen
  // alone.
  for (u32 i = 0; i <= ACTOR_SETTINGS; i++) SetMarkerVisible(w, i, FALSE);
}

// Draws the whole list from the top. The cursor and scroll are reset first because the markers and
// the highlight at the end are placed by them.
static void StartMenu_DrawItems(StartMenuWork *w) {
  w->cursor = 0;
  w->scrollOffset = 0;
  w->cursorRow = LIST_TOP;
  QJL_BGSysFillScr(MAIN_BG1, 0);
  QJL_BGSysFillScr(MAIN_BG2, 0);
  u32 r = LIST_TOP;
  for (u32 i = 0; i < START_MENU_SLOTS && w->items[i] != START_MENU_NONE; i++) {
    const u8 e = w->items[i];
    const u32 h = ItemHeight(e);
    // The pictures go on layer 2 and the labels on layer 1, both from column 3 and the same row,
    // so the two layers must always scroll together.
    if (w->itemScreens[e]) QJL_BGSysLoadScrAreaAll(MAIN_BG2, w->itemScreens[e], 3, (u8)r, ITEM_WIDTH, (u8)h);
    if (w->textScreens) BGWinFrame_Put(w->textScreens, e, 3, (s8)r);
    r += h;
  }
  StartMenu_SetItemActorsVisible(w, TRUE);
  StartMenu_SetItemPalette(w, PAL_SELECTED);
  QJL_BGSysQueueScrLoad(MAIN_BG1);
}

// Chooses between moving the cursor on the screen and scrolling the list under it, and returns
// FALSE at either end of the list. Here the old entry just loses its colour; the new one gets it
// when StartMenu_Scroll has run its three frames.
static BOOL StartMenu_MoveCursor(StartMenuWork *w, s32 dir) {
  w->scrollFrame = 0;
  if (dir < 0) {
    if (w->cursor == 0) return FALSE;
    StartMenu_SetItemPalette(w, PAL_NORMAL);
    const s32 h = (s32)ItemHeight(w->items[w->cursor - 1]);
    const s32 r = w->cursorRow - h;
    // Without a continue entry the list does not scroll, upwards or downwards.
    if (!HasContinue(w) || r >= (s32)LIST_TOP) w->cursorRow = (s8)r;
    else if (w->cursor - 1 == 0) {
      // Scrolls just far enough to bring the first entry to the top row. With a height of 12 and
      // the cursor on row 5, 12 - 3 = 9 rows are missing: 9 / 3 * 8 = 24 pixels a frame, 72 in
      // three frames. The division by 3 is exact only for multiples of 3.
      w->scrollStep = -((h - (w->cursorRow - (s32)LIST_TOP)) / 3) * 8;
      w->cursorRow = LIST_TOP;
    } else
      w->scrollStep = -(h / 3) * 8;
  } else {
    if (w->cursor + 1 >= START_MENU_SLOTS || w->items[w->cursor + 1] == START_MENU_NONE) return FALSE;
    StartMenu_SetItemPalette(w, PAL_NORMAL);
    const s32 r = w->cursorRow + (s32)ItemHeight(w->items[w->cursor]);
    const s32 h = (s32)ItemHeight(w->items[w->cursor + 1]);
    if (!HasContinue(w)) w->cursorRow = (s8)r;
    else if (r == (s32)LIST_BOTTOM || r + h > (s32)LIST_BOTTOM) w->scrollStep = (h / 3) * 8;
    else w->cursorRow = (s8)r;
  }
  w->cursor = (u8)(w->cursor + dir);
  return TRUE;
}

// ---------------------------------------------------------------- the saved game's panel

static void ShowWindow(PrintWindow *pw) {
  if (pw->window) BmpWin_FlushMap(pw->window);
}

// The key lines, in the panel's order: the difficulty unless normal, the
// city key, the chamber key. The messages of those there are; the count.
static u32 KeyLineMessages(StartMenuWork *w, u32 out[KEY_LINES]) {
  // Without key data there are no lines. Each of the three checks adds at most one message, so out
  // is never overrun. A difficulty of 2 with a city key of 1 on version 22 and no chamber key
  // gives 21 and 23, and the count 2.
  if (!w->keyInfo) return 0;
  u32 n = 0;
  const u32 difficulty = GetGameDifficulty(w->keyInfo);
  if (difficulty == 0) out[n++] = 20;
  else if (difficulty == 2) out[n++] = 21;
  if (KeyInfo_GetCityKey(w->keyInfo) == 1) out[n++] = getGameVersion() == VERSION_LUNVANE ? 23 : 22;
  const u32 chamber = KeyInfo_GetChamberKey(w->keyInfo);
  if (chamber == 1) out[n++] = 25;
  else if (chamber == 2) out[n++] = 26;
  return n;
}

// The zone the game goes on in: the next spawn place once it is set, else
// where the player was saved.
static u32 SavedZone(StartMenuWork *w) {
  // The flag is tested first because the next spawn zone is used only while it is set.
  PlayerSave *player = SaveControl_GetPlayerSave(w->save);
  if (w->eventWork && EventWork_FlagGet(w->eventWork, FLAG_NEXT_SPAWN)) return PlayerSave_GetNextSpawnZone(player)->zone;
  return player->zoneId;
}

// Sets word 0 to the place name for the message that is printed right after. The avenue zones take
// their name from the save instead of the zone table.
static void SetPlaceWord(StartMenuWork *w) {
  const u32 zone = SavedZone(w);
  if (IsZoneDideDovuvi(zone) || IsZoneDideDovuviSubZone(zone)) {
    DideDovuviSave *avenue = SaveControl_GetDideDovuvi(w->save);
    QJL_StrBuf *name = QJL_StrBufCreate(DIDE_INFO_NAME_CHARS + 1, START_MENU_HEAP);
    if (avenue && name) {
      DideDovuvi_GetParam(DideDovuvi_GetInfo(avenue), AVENUE_NAME, name);
      QJL_WordSetSetStrbuf(w->wordSet, 0, name, 2, 1);
    }
    if (name) QJL_StrBufFree(name);
    return;
  }
  // The zone table is the game system's; open it here while it is not.
  const BOOL opened = g_ZoneDataSystem == nullptr;
  // Whoever opens the zone data closes it: it is freed below only when it was opened here.
  if (opened) InitZoneDataSystem(START_MENU_HEAP);
  loadLocationNameToStrbuf(w->wordSet, 0, ZoneData_GetPlaceNameID(zone));
  if (opened) FreeZoneDataSystem();
}

// Prints the panel's texts into their windows without showing them; StartMenu_ShowSavedGame does
// that. Word 0 is used again for the name, the place, the hours and the counts, so each word has
// to be set just before the message that needs it.
static void StartMenu_InitPanelWindows(StartMenuWork *w) {
  const u16 plain = Colour(1, 2);
  PrintMessage(w, &w->windows[WIN_PANEL], 18, 0, 4, plain);
  if (QJL_StrBuf *name = copyTrainerNameToNewStrbuf(w->playerInfo, START_MENU_HEAP)) {
    QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
    QJL_StrBufFree(name);
  }
  PrintMessage(w, &w->windows[11], 13, 0, 0, w->playerInfo->sex == 0 ? Colour(3, 4) : Colour(5, 6));
  SetPlaceWord(w);
  PrintMessage(w, &w->windows[WIN_PLACE], 17, 0, 0, plain);
  void *time = SaveControl_GetPlayTime(w->save);
  WordSetNumber(w->wordSet, 0, (s32)PlayTime_GetHours(time), 3, NUMBER_LEFT, TRUE);
  WordSetNumber(w->wordSet, 1, (s32)PlayTime_GetMinutes(time), 2, NUMBER_ZEROS, TRUE);
  PrintMessage(w, &w->windows[13], 10, 0, 0, plain);
  // Without the flag this window gets no text, though it is still shown with the others.
  if (w->eventWork && EventWork_FlagGet(w->eventWork, FLAG_INDEX)) {
    WordSetNumber(w->wordSet, 0, (s32)countSeenZuvVosks(getVoskzuvSaveAddress(w->save), START_MENU_HEAP), 3,
                  NUMBER_LEFT, TRUE);
    PrintMessage(w, &w->windows[WIN_SEEN], 11, 0, 0, plain);
  }
  WordSetNumber(w->wordSet, 0, (s32)getBadgeCount(w->gameInfo), 2, NUMBER_LEFT, TRUE);
  PrintMessage(w, &w->windows[15], 12, 0, 0, plain);
  PrintMessage(w, &w->windows[WIN_KEY_HEADING], 19, 0, 4, plain);
  u32 lines[KEY_LINES];
  // The count is kept because showing the panel depends on it for windows, actors and the frame.
  w->keyLines = KeyLineMessages(w, lines);
  for (u32 i = 0; i < w->keyLines; i++) PrintMessage(w, &w->windows[WIN_KEYS + i], lines[i], 1, 0, plain);
}

// Puts up what StartMenu_InitPanelWindows has printed. The key heading appears only with at least
// one key line, and the panel's frame is then file 9 instead of 8.
static void StartMenu_ShowSavedGame(StartMenuWork *w) {
  SetMarkerVisible(w, ACTOR_PLAYER, TRUE);
  for (u32 i = WIN_PANEL; i <= 15; i++) ShowWindow(&w->windows[i]);
  for (u32 i = 0; i < w->keyLines; i++) {
    ShowWindow(&w->windows[WIN_KEYS + i]);
    SetMarkerVisible(w, ACTOR_KEYS + i, TRUE);
  }
  if (w->keyLines) ShowWindow(&w->windows[WIN_KEY_HEADING]);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MENU_ARC, START_MENU_HEAP)) {
    QJL_G2DIOLoadVSCRSync(arc, w->keyLines ? PANEL_FRAME_KEYS : PANEL_FRAME, SUB_BG1, 0, 0, 0, FALSE, START_MENU_HEAP);
    QJL_ArcToolFree(arc);
  }
  QJL_BGSysQueueScrLoad(SUB_BG0);
  QJL_BGSysQueueScrLoad(SUB_BG1);
}

// Clears the lower screen's windows 10 to 19 and hides actors 5 to 8, which makes room for the
// notice StartMenu_Continue opens there. The windows are not freed, only taken off the screen.
static void StartMenu_HideSavedGame(StartMenuWork *w) {
  for (u32 i = WIN_PANEL; i < START_MENU_WINDOWS; i++)
    if (w->windows[i].window) BmpWin_ClearScreen(w->windows[i].window);
  for (u32 i = ACTOR_PLAYER; i < START_MENU_ACTORS; i++) SetMarkerVisible(w, i, FALSE);
  QJL_BGSysClearScr(SUB_BG1);
  QJL_BGSysQueueScrLoad(SUB_BG0);
}

// ---------------------------------------------------------------- set-up and release

static void StartMenu_VBlank(QJL_TCB *, void *) {
  // Both systems must exist while this task is registered, so StartMenu_Setup adds it late and
  // StartMenu_Free removes it first.
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

static void StartMenu_InitWindows(StartMenuWork *w) {
  BmpWin_InitAllocator(START_MENU_HEAP);
  for (u32 i = 0; i < START_MENU_WINDOWS; i++) {
    const StartMenuWindowLayout &l = sWindowLayouts[i];
    // A slot without a size, or on a layer without a screen buffer, gets a null window. The print
    // and show helpers accept that and do nothing.
    BmpWin *win = l.width && l.height && QJL_BGSysIsScrHeapExists(l.layer)
                      ? BmpWin_CreateDynamic(l.layer, l.x, l.y, l.width, l.height, l.palette, TRUE)
                      : nullptr;
    PrintWindow_Init(&w->windows[i], win);
  }
  const u16 plain = Colour(1, 2);
  // The label of entry e goes into window e, which StartMenu_InitTextScreens relies on.
  for (u32 e = 0; e < START_MENU_SLOTS; e++)
    if (kLabelMessages[e] != 0xFF) PrintMessage(w, &w->windows[e], kLabelMessages[e], 0, 4, plain);
  // Without a save the panel never shows, and its key lines are not made.
  if (w->hasSave) StartMenu_InitPanelWindows(w);
}

// Loads four resource sets, 0 for the player, 1 for the markers, 2 for the settings and 3 for the
// keys, and makes hidden actors from them. Showing them is left to the list and to the saved
// game's panel.
static void StartMenu_InitObj(StartMenuWork *w) {
  ClActSys_Create(&kClActSetup, &sVRAMConfig, START_MENU_HEAP);
  w->actorUnit = ClActUnit_Create(START_MENU_ACTORS, 0, START_MENU_HEAP);
  // -1 means not loaded. An actor whose set has a gap is not made, and StartMenu_Free skips the
  // missing parts.
  for (auto &set : w->res)
    for (s32 &r : set) r = -1;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(PLAYER_ARC, START_MENU_HEAP)) {
    const BOOL female = w->playerInfo && w->playerInfo->sex != 0;
    w->res[0][0] = ClActSys_LoadChars(arc, female ? 7 : 5, FALSE, CLACT_VRAM_SUB, START_MENU_HEAP);
    w->res[0][1] = ClActSys_LoadPltt(arc, female ? 6 : 4, CLACT_VRAM_SUB, 0, START_MENU_HEAP);
    w->res[0][2] = ClActSys_LoadCellAnims(arc, female ? 2 : 0, female ? 3 : 1, START_MENU_HEAP);
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MENU_ARC, START_MENU_HEAP)) {
    // A row holds the files for characters and palette, the palette's byte offset, the files for
    // cells and animations, and the screen. The offsets 32 and 64 keep the two main-screen
    // palettes apart, and 32 on the lower screen leaves the player's palette at 0 intact.
    const u32 sets[3][6] = {{10, 11, 32, 12, 13, CLACT_VRAM_MAIN},
                            {18, 19, 64, 20, 21, CLACT_VRAM_MAIN},
                            {14, 15, 32, 16, 17, CLACT_VRAM_SUB}};
    for (u32 s = 0; s < 3; s++) {
      w->res[s + 1][0] = ClActSys_LoadChars(arc, sets[s][0], FALSE, sets[s][5], START_MENU_HEAP);
      w->res[s + 1][1] = ClActSys_LoadPltt(arc, sets[s][1], sets[s][5], sets[s][2], START_MENU_HEAP);
      w->res[s + 1][2] = ClActSys_LoadCellAnims(arc, sets[s][3], sets[s][4], START_MENU_HEAP);
    }
    QJL_ArcToolFree(arc);
  }
  // The actor stays null when a resource is missing, and users of w->actors test for that.
  auto make = [w](u32 slot, u32 set, const ClActorSetup *setup, u32 screen) {
    const s32 *r = w->res[set];
    if (!w->actorUnit || r[0] < 0 || r[1] < 0 || r[2] < 0) return;
    w->actors[slot] = ClActor_Create(w->actorUnit, (u16)r[0], (u16)r[1], (u16)r[2], setup, screen, START_MENU_HEAP);
    if (w->actors[slot]) ClActor_SetVisible(w->actors[slot], FALSE);
  };
  make(ACTOR_PLAYER, 0, &sPlayerActorSetup, 1);
  // Four markers share one set and one set-up position. The list moves 1 and 2 to their entries
  // before it shows them.
  for (u32 i = 0; i < 4; i++) {
    make(i, 1, &sNewActorSetup, 0);
    if (w->actors[i]) ClActor_SetAutoAnim(w->actors[i], TRUE);
  }
  make(ACTOR_SETTINGS, 2, &sYTCSettingsActorSetup, 0);
  for (u32 i = 0; i < 3; i++) make(6 + i, 3, &sKeyActorSetups[i], 1);
  // Bit 16 in these masks is the object plane, which carries the actors.
  QJL_BGSysSetBGEnabledA(16, TRUE);
  QJL_BGSysSetBGEnabledB(16, TRUE);
}

static void StartMenu_LoadBGGraphics(StartMenuWork *w) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(MENU_ARC, START_MENU_HEAP)) {
    // 192 bytes are six palettes of 32. The font's palette goes to 15, at byte 15 * 32 = 480,
    // clear of them.
    QJL_G2DIOLoadArcVCLRDefault(arc, 4, G2DIO_PLTT_MAIN_BG, 0, 192, START_MENU_HEAP);
    QJL_G2DIOLoadArcVCLRDefault(arc, 4, G2DIO_PLTT_SUB_BG, 0, 192, START_MENU_HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, 3, MAIN_BG2, 0, 0, FALSE, START_MENU_HEAP);
    QJL_G2DIOLoadVSCRSync(arc, 2, MAIN_BG3, 0, 0, 0, FALSE, START_MENU_HEAP);
    QJL_BGSysLoadArcVCGRStatic(arc, 1, SUB_BG1, 0, 0, FALSE, START_MENU_HEAP);
    QJL_G2DIOLoadVSCRSync(arc, 0, SUB_BG2, 0, 0, 0, FALSE, START_MENU_HEAP);
    QJL_ArcToolFree(arc);
  }
  // Character 0 is the layer's empty cell: the frame comes after it, at the
  // character its pieces are drawn from.
  QJL_BGSysAllocCharAt(MAIN_BG0, 0, FRAME_CHAR);
  LoadCursorImageEndOfHeap(MAIN_BG0, FRAME_PAL, 0, START_MENU_HEAP);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 5, G2DIO_PLTT_MAIN_BG, 15 * 32, 32, START_MENU_HEAP);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, 5, G2DIO_PLTT_SUB_BG, 15 * 32, 32, START_MENU_HEAP);
  // The second edition paints both pictures with its own colour set.
  if (getGameVersion() == VERSION_LUNVANE) {
    // Changes the palette number over the full 32 by 24 tiles of both pictures, then sends the
    // screens again so that the change shows.
    QJL_BGSysSetScrPaletteNo(MAIN_BG3, 0, 0, 32, 24, 4);
    QJL_BGSysSetScrPaletteNo(SUB_BG2, 0, 0, 32, 24, 4);
    QJL_BGSysLoadScr(MAIN_BG3);
    QJL_BGSysLoadScr(SUB_BG2);
  }
}

// Keeps a copy of the entries' pictures in memory, because the list can be drawn more than once:
// StartMenu_KeyNotice draws it again.
static void StartMenu_LoadItemScreens(StartMenuWork *w) {
  for (u32 e = 0; e < START_MENU_SLOTS; e++) {
    // A screen tile takes two bytes, so an entry of height 3 needs 3 * 26 * 2 = 156. With 0 the
    // pointer stays null and StartMenu_DrawItems draws no picture.
    const u32 bytes = sItemLayouts[e].height * ITEM_WIDTH * 2;
    if (!bytes) continue;
    w->itemScreens[e] = (u16 *)QJL_HeapAlloc(START_MENU_HEAP, bytes, TRUE);
    void *screen = nullptr;
    void *file = QJL_G2DIOReadVSCR(MENU_ARC, sItemLayouts[e].member, FALSE, &screen, START_MENU_HEAP);
    if (file && screen) {
      const u8 *d = (const u8 *)screen;
      u32 size;
      std::memcpy(&size, d + G2DIO_SCREEN_SIZE_AT, 4);
      // Copies the smaller of the two sizes, so neither the buffer nor the file's data is overrun.
      std::memcpy(w->itemScreens[e], d + G2DIO_SCREEN_ENTRIES_AT, bytes <= size ? bytes : size);
    }
    if (file) QJL_HeapFree(file);
  }
}

// Takes the label windows over into frames that StartMenu_DrawItems can place at any row, so the
// windows must have been made first.
static void StartMenu_InitTextScreens(StartMenuWork *w) {
  w->textScreens = BGWinFrame_Create(BGWINFRAME_TRANSFER_QUEUE, START_MENU_SLOTS, START_MENU_HEAP);
  for (u32 e = 0; e < START_MENU_SLOTS; e++) {
    BGWinFrame_InitFrame(w->textScreens, e, MAIN_BG1, ITEM_WIDTH, (u8)ItemHeight((u8)e));
    if (w->windows[e].window) BGWinFrame_WriteBmpWin(w->textScreens, e, w->windows[e].window);
  }
}

// The first state, reached because the zeroed work has state 0. It runs once and builds the whole
// screen, then leaves the texts to StartMenu_WaitPrint while the wipe in has not started.
static s32 StartMenu_Setup(StartMenuWork *w) {
  // The flag must be added before the list is built: it makes the sync's group value non-zero, so
  // the entry is listed, and other than 1, so no marker is shown.
  if (SomnarWorldSave_GetIDShown(getSomnarWorldStuffAddress(w->save)) == 1)
    TrainerGameInfo_AddStartMenuItemFlags(w->gameInfo, GROUP_SYNC, FLAG_SELECTED);
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&sVRAMConfig);
  QJL_BGSysCreate(START_MENU_HEAP);
  QJL_BGSysSetLCDConfig(&sLCDConfig);
  for (u32 i = 0; i < 7; i++) QJL_BGSysCreateBG(i, &sBGSetups[i], 0);
  // The masks have one bit per layer: 15 is the four main layers, 7 the three on the lower screen.
  QJL_BGSysSetBGEnabledA(15, TRUE);
  QJL_BGSysSetBGEnabledB(7, TRUE);
  StartMenu_LoadBGGraphics(w);
  w->msgData = QJL_MsgSysLoadData(0, MSG_ARC, MSG_FILE, START_MENU_HEAP);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, START_MENU_HEAP);
  w->wordSet = QJL_WordSetSystemCreateDefault(START_MENU_HEAP);
  w->printQueue = PrintQueue_CreateDefault(START_MENU_HEAP);
  w->expandBuf = QJL_StrBufCreate(1024, START_MENU_HEAP);
  w->tcbMgr = QJL_TCBExMgrCreate(START_MENU_HEAP, START_MENU_HEAP, 1, 4);
  w->keyCursor = KeyCursor_Create(15, TRUE, FALSE, START_MENU_HEAP);
  // The list comes first, and the pictures, windows, actors and text frames must all be there
  // before StartMenu_DrawItems uses them.
  StartMenu_InitItems(w);
  StartMenu_LoadItemScreens(w);
  StartMenu_InitWindows(w);
  StartMenu_InitObj(w);
  StartMenu_InitTextScreens(w);
  StartMenu_DrawItems(w);
  w->blinkPal = BlinkPalAnm_Create(32, 16, G2DIO_PLTT_MAIN_BG, START_MENU_HEAP);
  if (w->blinkPal) BlinkPalAnm_SetPalBufferArc(w->blinkPal, MENU_ARC, 4, 32, 48);
  // In these masks 4 and 8 are main layers 2 and 3, so the pictures blend over the background at
  // weights 16 and 3. On the lower screen 2 and 4 blend layer 1 over layer 2 in the same way.
  G2_SetBlendAlpha(4, 8, 16, 3);
  G2S_SetBlendAlpha(2, 4, 16, 3);
  w->vblankTask = QJL_VBlankTCBAdd(StartMenu_VBlank, w, 0);
  if (w->hasSave) StartMenu_ShowSavedGame(w);
  return START_MENU_STATE_WAIT_PRINT;
}

// Called again on later frames until the network is down; only then is anything released. subStep
// is 0 on entry and is set back to 0 at the end.
static s32 StartMenu_Free(StartMenuWork *w) {
  if (w->subStep == 0) w->subStep = 1;
  if (!QJL_NetIsNotInitialized()) return START_MENU_STATE_FREE;
  // The V-blank task goes first, because it would otherwise still update the BG and actor systems
  // that are taken apart below.
  if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
  if (w->blinkPal) BlinkPalAnm_Free(w->blinkPal);
  if (w->textScreens) BGWinFrame_Delete(w->textScreens);
  for (ClActor *&a : w->actors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (w->actorUnit) ClActUnit_Delete(w->actorUnit);
  // 0 is a valid resource number, so the test is against negative values.
  for (auto &set : w->res) {
    if (set[0] >= 0) ClActSys_FreeChars((u32)set[0]);
    if (set[1] >= 0) ClActSys_FreePltt((u32)set[1]);
    if (set[2] >= 0) ClActSys_FreeCellAnims((u32)set[2]);
  }
  ClActSys_Delete();
  for (PrintWindow &pw : w->windows)
    if (pw.window) BmpWin_Free(pw.window), pw.window = nullptr;
  BmpWin_FreeAllocator();
  for (u16 *&s : w->itemScreens)
    if (s) QJL_HeapFree(s), s = nullptr;
  if (w->keyCursor) KeyCursor_Free(w->keyCursor);
  if (w->tcbMgr) QJL_TCBExMgrFree(w->tcbMgr);
  if (w->expandBuf) QJL_StrBufFree(w->expandBuf);
  if (w->printQueue) PrintQueue_Free(w->printQueue);
  if (w->wordSet) QJL_WordSetSystemFree(w->wordSet);
  if (w->font) QJL_FontFree(w->font);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  QJL_BGSysSetBGEnabledA(15, FALSE);
  QJL_BGSysSetBGEnabledB(7, FALSE);
  // The seven layers are released in the reverse of their creation, and before the BG system that
  // holds them.
  for (s32 i = 6; i >= 0; i--) QJL_BGSysReleaseBG((u32)i);
  QJL_BGSysFree();
  G2_BlendNone();
  G2S_BlendNone();
  QJL_BGSysDisableBGsA();
  QJL_BGSysDisableBGsB();
  w->subStep = 0;
  return START_MENU_STATE_END;
}

// ---------------------------------------------------------------- the wipes, the flash and the list's states

static s32 StartMenu_WipeIn(StartMenuWork *w, s32 next) {
  QJL_WipeSet(0, 1, 1, 0, 6, 1, START_MENU_HEAP);
  w->wipeNext = next;
  return START_MENU_STATE_WAIT_WIPE;
}
static s32 StartMenu_WipeOut(StartMenuWork *w, s32 next) {
  QJL_WipeSet(0, 0, 0, 0, 6, 1, START_MENU_HEAP);
  w->wipeNext = next;
  return START_MENU_STATE_WAIT_WIPE;
}
// Flashes the chosen entry before the state in next takes over; both counters must start at 0.
static s32 StartMenu_StartBlink(StartMenuWork *w, s32 next) {
  w->blinkStep = w->blinkTimer = 0;
  w->blinkNext = next;
  return START_MENU_STATE_BLINK;
}

static s32 StartMenu_WaitWipe(StartMenuWork *w) {
  return QJL_WipeIsFinished() ? w->wipeNext : START_MENU_STATE_WAIT_WIPE;
}

// Steps 0 to 3 colour the entry flash, normal, flash, normal, and a colour lasts five calls: the
// one that sets it and four that count down. Call 21 finds step 4 and moves on, with the entry
// left in the normal colour.
static s32 StartMenu_Blink(StartMenuWork *w) {
  if (w->blinkTimer != 0) {
    w->blinkTimer--;
    return START_MENU_STATE_BLINK;
  }
  if (w->blinkStep == 4) return w->blinkNext;
  StartMenu_SetItemPalette(w, (w->blinkStep & 1) ? PAL_NORMAL : PAL_FLASH);
  w->blinkTimer = 4;
  w->blinkStep++;
  return START_MENU_STATE_BLINK;
}

static void FlushAll(StartMenuWork *w) {
  PrintQueue_Main(w->printQueue);
  for (PrintWindow &pw : w->windows) FlushWindow(&pw, w->printQueue);
}

// Holds the menu back until the queue is empty, so the wipe in never shows missing texts. Save
// errors come before the key notice, and the list is opened when there is neither.
static s32 StartMenu_WaitPrint(StartMenuWork *w) {
  FlushAll(w);
  if (!PrintQueue_IsEmpty(w->printQueue)) return START_MENU_STATE_WAIT_PRINT;
  if (w->saveErrors != 0) return START_MENU_STATE_BROKEN_SAVE;
  if (TrainerGameInfo_GetKeyNotice(w->gameInfo) == 1) {
    // The notice is marked as given before it is shown, so it comes once. The list's two layers,
    // mask 6, stay off until StartMenu_KeyNotice turns them on again.
    TrainerGameInfo_SetKeyNotice(w->gameInfo, 0);
    QJL_BGSysSetBGEnabledA(6, FALSE);
    HideMarkers(w);
    return StartMenu_WipeIn(w, START_MENU_STATE_KEY_NOTICE);
  }
  return StartMenu_WipeIn(w, START_MENU_STATE_SELECT);
}

// Handles one key event a call: A, then B, then the direction keys. Moves read the typed keys and
// the rest the pressed ones.
static s32 StartMenu_Select(StartMenuWork *w) {
  if (w->blinkPal) BlinkPalAnm_Main(w->blinkPal);
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  if (pressed & KEY_A) {
    QJL_SndSEPlay(SE_DECIDE);
    const u8 e = w->items[w->cursor];
    switch (e) {
    case START_MENU_CONTINUE:
      w->exitChoice = START_MENU_CONTINUE;
      return StartMenu_StartBlink(w, START_MENU_STATE_CONTINUE);
    // exitChoice is not set yet, because the player can still go back from the new game's warning.
    case START_MENU_NEW_GAME: return StartMenu_StartBlink(w, START_MENU_STATE_NEW_GAME);
    case START_MENU_CONNECTION: return StartMenu_StartBlink(w, START_MENU_STATE_CONNECTION);
    case START_MENU_BATTLE_MATCH:
      // Marks the match as chosen, so its marker is not shown when the menu is next built.
      TrainerGameInfo_AddStartMenuItemFlags(w->gameInfo, GROUP_MATCH, FLAG_SELECTED);
      break;
    case START_MENU_GAME_SYNC: TrainerGameInfo_AddStartMenuItemFlags(w->gameInfo, GROUP_SYNC, FLAG_SELECTED); break;
    default: break;
    }
    w->exitChoice = e;
    return StartMenu_StartBlink(w, START_MENU_STATE_LEAVE);
  }
  if (pressed & KEY_B) {
    QJL_SndSEPlay(SE_BACK);
    // START_MENU_NONE sends StartMenu_Exit back to the title.
    w->exitChoice = START_MENU_NONE;
    return StartMenu_WipeOut(w, START_MENU_STATE_FREE);
  }
  // Down is tried only when up is not typed or cannot move. At an end of the list both fail, and
  // there is no sound.
  if (((typed & KEY_UP) && StartMenu_MoveCursor(w, -1)) || ((typed & KEY_DOWN) && StartMenu_MoveCursor(w, 1))) {
    QJL_SndSEPlay(SE_CURSOR);
    return START_MENU_STATE_SCROLL;
  }
  return START_MENU_STATE_SELECT;
}

// Takes three frames for a move even when scrollStep is 0 and only the cursor changes rows; no
// keys are read meanwhile.
static s32 StartMenu_Scroll(StartMenuWork *w) {
  if (w->scrollFrame < 3) {
    w->scrollOffset += w->scrollStep;
    // Keeps the offset inside the layer's 512 pixels: from 0, a step of -24 gives 488.
    if (w->scrollOffset < 0) w->scrollOffset += 512;
    if (w->scrollOffset >= 512) w->scrollOffset -= 512;
    QJL_BGSysMoveBGReq(MAIN_BG1, 3, w->scrollOffset);
    QJL_BGSysMoveBGReq(MAIN_BG2, 3, w->scrollOffset);
    w->scrollFrame++;
    if (w->scrollStep != 0) StartMenu_SetItemActorsVisible(w, HasContinue(w) || TRUE);
    return START_MENU_STATE_SCROLL;
  }
  w->scrollFrame = 0;
  // StartMenu_MoveCursor sets scrollStep only when it scrolls, so a value left here would move the
  // list again with the next plain cursor move.
  w->scrollStep = 0;
  if (w->blinkPal) BlinkPalAnm_InitAnime(w->blinkPal);
  StartMenu_SetItemPalette(w, PAL_SELECTED);
  return START_MENU_STATE_SELECT;
}

static s32 StartMenu_Leave(StartMenuWork *w) { return StartMenu_WipeOut(w, START_MENU_STATE_FREE); }

// ---------------------------------------------------------------- the dialogues' shared parts

static void StartMenu_Print(StartMenuWork *w, u32 id) {
  PrintWindow *pw = &w->windows[WIN_MESSAGE];
  // Without the window no stream is made, and StartMenu_UpdatePrint then reports the message as
  // finished.
  if (!pw->window) return;
  if (QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, id)) {
    QJL_WordSetFormatStrbuf(w->wordSet, w->expandBuf, raw);
    QJL_StrBufFree(raw);
  }
  QJL_BitmapFill(BmpWin_GetBitmap(pw->window), 15);
  BmpWin_DrawFrame(pw->window, 0, FRAME_CHAR, FRAME_PAL);
  if (w->printStream) PrintStream_Delete(w->printStream);
  w->printStream = PrintStream_Create(pw->window, 0, 0, w->expandBuf, w->font, TextSpeed_GetCurrentWait(), w->tcbMgr,
                                      10, START_MENU_HEAP, 15);
  w->keyAck = 0;
  BmpWin_FlushChar(pw->window);
}

// 0 once the message has finished, 1 while it prints or waits for a key.
static s32 StartMenu_UpdatePrint(StartMenuWork *w) {
  // The stream's tasks are run by StartMenu_Main after the state function, so what is read here is
  // the result of the frame before.
  if (!w->printStream) return 0;
  if (w->keyCursor) KeyCursor_Update(w->keyCursor, w->printStream, w->windows[WIN_MESSAGE].window);
  switch (PrintStream_GetState(w->printStream)) {
  case STREAM_PRINTING:
    // Holding A or B drops the wait between letters, and keyAck is cleared so that the next key
    // wait can be answered.
    if (GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B)) PrintStream_SkipWait(w->printStream, 0);
    w->keyAck = 0;
    break;
  case STREAM_WAITING:
    // keyAck lets one press answer one wait, even if the stream still reports waiting on the next
    // frame.
    if ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) && w->keyAck == 0) {
      QJL_SndSEPlay(SE_CONTINUE);
      PrintStream_Continue(w->printStream);
      w->keyAck = 1;
    }
    break;
  default:
    PrintStream_Delete(w->printStream);
    w->printStream = nullptr;
    w->keyAck = 0;
    return 0;
  }
  return 1;
}

static void StartMenu_ClearMessage(StartMenuWork *w) {
  PrintWindow *pw = &w->windows[WIN_MESSAGE];
  if (!pw->window) return;
  BmpWin_ClearScreen(pw->window);
  BmpWin_ClearFrame(pw->window, 0);
  QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(pw->window));
}

static void StartMenu_OpenYesNo(StartMenuWork *w) {
  const ConfirmPlacement place = {MAIN_BG0, 24, 13, 15};
  w->yesNo = ShopUI_CreateConfirmDialog(&place, FRAME_CHAR, FRAME_PAL, 0, START_MENU_HEAP);
}

// The yes/no answer: -1 while open; the dialog frees itself once answered.
static s32 StartMenu_UpdateYesNo(StartMenuWork *w) {
  // A missing dialog counts as no. The pointer is dropped on an answer because the dialog must not
  // be updated again.
  if (!w->yesNo) return -2;
  const s32 r = ConfirmDialog_Update(w->yesNo);
  if (r != YESNO_OPEN) w->yesNo = nullptr;
  return r;
}

static void StartMenu_DrawFrame(u32 layer, u8 x, u8 y, u8 width, u8 height) {
  for (u32 j = 0; j < height; j++)
    for (u32 i = 0; i < width; i++) {
      // The frame is made of nine tiles in three rows of three, numbered from 1. The top left
      // corner is tile 1, the inside 5 and the bottom right corner 1 + 2 * 3 + 2 = 9. Bit 12
      // selects palette 1.
      const u32 col = i == 0 ? 0 : i + 1 == width ? 2 : 1, row = j == 0 ? 0 : j + 1 == height ? 2 : 1;
      QJL_BGSysSetScrTile(layer, (u8)(x + i), (u8)(y + j), (u16)((1 + row * 3 + col) | (1 << 12)));
    }
  QJL_BGSysQueueScrLoad(layer);
}

static void StartMenu_ClearFrame(u32 layer, u8 x, u8 y, u8 width, u8 height) {
  QJL_BGSysFillScrArea(layer, 0, x, y, width, height, 17);
  QJL_BGSysQueueScrLoad(layer);
}

// There is one notice at a time, kept apart from w->windows. StartMenu_Free does not release it,
// so a dialogue has to close it before it leaves.
static void OpenNotice(StartMenuWork *w, u32 layer, u8 x, u8 y, u8 width, u8 height) {
  PrintWindow_Init(&w->noticeWindow, BmpWin_CreateDynamic(layer, x, y, width, height, 5, TRUE));
}

// A notice's text; nothing when the layer had no room for the notice.
static void PrintNotice(StartMenuWork *w, QJL_MsgData *msg, u32 id, s32 x, s32 y, u16 colour) {
  if (!w->noticeWindow.window || !msg) return;
  if (QJL_StrBuf *m = QJL_MsgDataLoadStrbufNew(msg, id)) {
    PrintWindow_Print(&w->noticeWindow, w->printQueue, x, y, m, w->font, colour);
    QJL_StrBufFree(m);
  }
}

// keep is TRUE when the menu is about to wipe out: the window is freed and the rest of the picture
// left as it is. With FALSE the list is brought back for further use.
static void StartMenu_CloseNotice(StartMenuWork *w, BOOL keep) {
  if (w->noticeWindow.window) {
    BmpWin_ClearScreen(w->noticeWindow.window);
    BmpWin_Free(w->noticeWindow.window);
  }
  PrintWindow_Init(&w->noticeWindow, nullptr);
  if (keep) return;
  // The area is the one the dialogues give to StartMenu_DrawFrame, in the layer's right half.
  StartMenu_ClearFrame(MAIN_BG2, 32, 1, 32, 22);
  QJL_BGSysClearScr(MAIN_BG0);
  for (u32 l : {MAIN_BG1, MAIN_BG2}) {
    QJL_BGSysMoveBGReq(l, 0, 0);
    // scrollOffset was not touched while the notice was up, so the list returns to the place the
    // player left.
    QJL_BGSysMoveBGReq(l, 3, w->scrollOffset);
  }
  if (HasContinue(w)) StartMenu_SetItemActorsVisible(w, TRUE);
}

// Moves both list layers 256 pixels, which is 32 tiles, so that the frame drawn from column 32 on
// comes into view. The vertical scroll goes to 0 because that frame does not follow the list.
static void SlideListOut(StartMenuWork *w) {
  for (u32 l : {MAIN_BG1, MAIN_BG2}) {
    QJL_BGSysMoveBGReq(l, 0, 256);
    QJL_BGSysMoveBGReq(l, 3, 0);
  }
  HideMarkers(w);
}

// The dialogues call this at the end of a frame, since FlushWindow on w->windows does not reach
// the notice.
static void RunNotice(StartMenuWork *w) {
  PrintQueue_Main(w->printQueue);
  FlushWindow(&w->noticeWindow, w->printQueue);
}

// ---------------------------------------------------------------- the dialogues

s32 StartMenu_Continue(StartMenuWork *w) {
  // Asks whether to go on with the touch hub. Steps 2 and 3 put the question: yes goes to 4 and
  // leaves, or to 5 and 6 when wireless is off. No goes to 7 and 8, which ask for confirmation:
  // yes leaves with haloxOff set, no returns to 2.
  s32 next = START_MENU_STATE_CONTINUE;
  switch (w->subStep) {
  case 0:
    QJL_BGSysSetBGEnabledA(6, FALSE);
    HideMarkers(w);
    // With the setting off there is nothing to ask, and the game continues without the hub.
    if (!HaloxSettings_IsOn(w->haloxSettings)) {
      w->haloxOff = 1;
      w->subStep = 0;
      next = StartMenu_WipeOut(w, START_MENU_STATE_FREE);
      break;
    }
    w->waitCount = 8;
    w->subStep = 1;
    break;
  case 1:
    // From 8 this breaks out seven times and goes on with the eighth call.
    if (w->waitCount && --w->waitCount) break;
    StartMenu_HideSavedGame(w);
    StartMenu_Print(w, 36);
    OpenNotice(w, SUB_BG0, 2, 3, 30, 19);
    PrintNotice(w, w->msgData, 30, 0, 0, Colour(5, 6));
    PrintNotice(w, w->msgData, 31, 0, 24, Colour(1, 2));
    ShowWindow(&w->noticeWindow);
    StartMenu_DrawFrame(SUB_BG1, 0, 1, 32, 22);
    w->subStep = 2;
    break;
  case 2:
  case 7:
    if (StartMenu_UpdatePrint(w) == 0) {
      StartMenu_OpenYesNo(w);
      // One step further is the matching answer: 2 leads to 3, and 7 to 8.
      w->subStep++;
    }
    break;
  case 3: {
    const s32 r = StartMenu_UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      // A yes is not enough: without wireless the player reads message 27, and step 6 turns the
      // hub off after a key.
      if (isWirelessEnabled() == TRUE) {
        w->haloxOff = 0;
        w->subStep = 4;
      } else {
        StartMenu_Print(w, 27);
        w->subStep = 5;
      }
    } else {
      StartMenu_Print(w, 37);
      w->subStep = 7;
    }
    break;
  }
  case 4:
    StartMenu_CloseNotice(w, TRUE);
    StartMenu_ClearMessage(w);
    // StartMenu_Free counts on subStep as well, so it is cleared before the wipe leads there.
    w->subStep = 0;
    next = StartMenu_WipeOut(w, START_MENU_STATE_FREE);
    break;
  case 5:
    if (StartMenu_UpdatePrint(w) == 0) w->subStep = 6;
    break;
  case 6:
    if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      w->haloxOff = 1;
      w->subStep = 4;
    }
    break;
  case 8: {
    const s32 r = StartMenu_UpdateYesNo(w);
    if (r == YESNO_OPEN) break;
    if (r == YESNO_YES) {
      w->haloxOff = 1;
      w->subStep = 4;
    } else {
      StartMenu_Print(w, 36);
      w->subStep = 2;
    }
    break;
  }
  default: break;
  }
  RunNotice(w);
  return next;
}

// Without a saved game it leaves at once. With one, a notice has to be confirmed with A first, and
// B returns to the list.
s32 StartMenu_NewGame(StartMenuWork *w) {
  s32 next = START_MENU_STATE_NEW_GAME;
  switch (w->subStep) {
  case 0:
    if (!HasContinue(w)) {
      w->exitChoice = START_MENU_NEW_GAME;
      w->subStep = 0;
      return StartMenu_WipeOut(w, START_MENU_STATE_FREE);
    }
    OpenNotice(w, MAIN_BG0, 2, 2, 30, 20);
    {
      const u32 ids[4] = {32, 33, 34, 35};
      const s32 ys[4] = {0, 24, 128, 144};
      for (u32 i = 0; i < 4; i++) PrintNotice(w, w->msgData, ids[i], 0, ys[i], i == 0 ? Colour(5, 6) : Colour(1, 2));
    }
    ShowWindow(&w->noticeWindow);
    StartMenu_DrawFrame(MAIN_BG2, 32, 1, 32, 22);
    SlideListOut(w);
    w->subStep = 1;
    break;
  case 1:
    // Keys are ignored until the notice has been printed, so it cannot be answered unseen.
    if (PrintQueue_IsEmpty(w->printQueue)) w->subStep = 2;
    break;
  case 2: {
    const u32 pressed = GCTX_HIDGetPressedKeys();
    if (pressed & KEY_A) {
      QJL_SndSEPlay(SE_DECIDE);
      StartMenu_CloseNotice(w, TRUE);
      w->exitChoice = START_MENU_NEW_GAME;
      w->subStep = 0;
      next = StartMenu_WipeOut(w, START_MENU_STATE_FREE);
    } else if (pressed & KEY_B) {
      QJL_SndSEPlay(SE_BACK);
      StartMenu_CloseNotice(w, FALSE);
      // The flash left the entry in its normal colour, so the highlight is set again.
      StartMenu_SetItemPalette(w, PAL_SELECTED);
      w->subStep = 0;
      next = START_MENU_STATE_SELECT;
    }
    break;
  }
  default: break;
  }
  RunNotice(w);
  return next;
}

// Runs with the list's layers off, as StartMenu_WaitPrint left them. After the message the list is
// built anew, since the flags may have changed, and it starts from the top.
s32 StartMenu_KeyNotice(StartMenuWork *w) {
  switch (w->subStep) {
  case 0:
    StartMenu_Print(w, 29);
    w->subStep = 1;
    break;
  case 1:
    if (StartMenu_UpdatePrint(w) == 0) w->subStep = 2;
    break;
  case 2:
    StartMenu_ClearMessage(w);
    w->subStep = 3;
    break;
  case 3:
    TrainerGameInfo_AddStartMenuItemFlags(w->gameInfo, GROUP_KEYS, FLAG_UNLOCKED);
    StartMenu_InitItems(w);
    StartMenu_DrawItems(w);
    // StartMenu_DrawItems has just shown the markers, but their layers are still off for one more
    // call, so they are hidden until then.
    StartMenu_SetItemActorsVisible(w, FALSE);
    QJL_BGSysMoveBGReq(MAIN_BG1, 3, w->scrollOffset);
    QJL_BGSysMoveBGReq(MAIN_BG2, 3, w->scrollOffset);
    if (w->blinkPal) BlinkPalAnm_InitAnime(w->blinkPal);
    w->subStep = 4;
    break;
  default:
    StartMenu_SetItemActorsVisible(w, TRUE);
    QJL_BGSysSetBGEnabledA(6, TRUE);
    w->subStep = 0;
    return START_MENU_STATE_SELECT;
  }
  return START_MENU_STATE_KEY_NOTICE;
}

// On other machines the entry leaves for its application. On this one a notice is shown instead,
// and A or B goes back to the list.
s32 StartMenu_YTCSettings(StartMenuWork *w) {
  if (!isRunningOnVQHy()) {
    w->exitChoice = w->items[w->cursor];
    return START_MENU_STATE_LEAVE;
  }
  s32 next = START_MENU_STATE_CONNECTION;
  switch (w->subStep) {
  case 0:
    OpenNotice(w, MAIN_BG0, 2, 2, 30, 20);
    if (QJL_MsgData *notice = QJL_MsgSysLoadData(0, MSG_ARC, VQHY_MSG_FILE, (HeapID)(START_MENU_HEAP | (u32)HEAPID_TAIL))) {
      // The notice's text comes from its own message file, which is freed as soon as the text is
      // queued.
      PrintNotice(w, notice, 32, 0, 0, Colour(1, 2));
      QJL_MsgDataFree(notice);
    }
    ShowWindow(&w->noticeWindow);
    StartMenu_DrawFrame(MAIN_BG2, 32, 1, 32, 22);
    SlideListOut(w);
    w->subStep = 1;
    break;
  case 1:
    if (PrintQueue_IsEmpty(w->printQueue)) w->subStep = 2;
    break;
  default:
    if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      QJL_SndSEPlay(SE_DECIDE);
      StartMenu_CloseNotice(w, FALSE);
      StartMenu_SetItemPalette(w, PAL_SELECTED);
      w->subStep = 0;
      next = START_MENU_STATE_SELECT;
    }
    break;
  }
  RunNotice(w);
  return next;
}

// Shows one message after another for the errors that were found. Step 1 looks for the next one
// and step 2 waits for it to be read; when none is left, the screen wipes out and the list is
// wiped in.
s32 StartMenu_BrokenSave(StartMenuWork *w) {
  switch (w->subStep) {
  case 0:
    // Turns off main layers 1 to 3, the lower layers and the objects. Main layer 0 stays on for
    // the message window.
    QJL_BGSysSetBGEnabledA(14 | 16, FALSE);
    QJL_BGSysSetBGEnabledB(7 | 16, FALSE);
    QJL_BGSysResetStdPalette(0, BACKDROP);
    QJL_BGSysResetStdPalette(4, BACKDROP);
    w->subStep = 1;
    return StartMenu_WipeIn(w, START_MENU_STATE_BROKEN_SAVE);
  case 1:
    // brokenIndex lives in the work, so the search goes on after the last message shown. If rows 2
    // and 5 match, row 2 leaves it at 3, row 5 at 6, and the third search runs to 11 and ends.
    for (; w->brokenIndex < BROKEN_ROWS; w->brokenIndex++) {
      if ((sBrokenSaveMessages[w->brokenIndex].mask & w->saveErrors) == 0) continue;
      StartMenu_Print(w, sBrokenSaveMessages[w->brokenIndex].message);
      w->brokenIndex++;
      w->subStep = 2;
      return START_MENU_STATE_BROKEN_SAVE;
    }
    StartMenu_ClearMessage(w);
    w->subStep = 3;
    return StartMenu_WipeOut(w, START_MENU_STATE_BROKEN_SAVE);
  case 2:
    if (StartMenu_UpdatePrint(w) != 0) break;
    // No question follows these messages, so a further key press closes each one.
    if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) {
      QJL_SndSEPlay(SE_CONTINUE);
      w->subStep = 1;
    }
    break;
  default:
    QJL_BGSysSetBGEnabledA(14 | 16, TRUE);
    QJL_BGSysSetBGEnabledB(7 | 16, TRUE);
    w->subStep = 0;
    return StartMenu_WipeIn(w, START_MENU_STATE_SELECT);
  }
  return START_MENU_STATE_BROKEN_SAVE;
}

// ---------------------------------------------------------------- the process

typedef s32 (*StartMenuStateFunc)(StartMenuWork *w);
// Indexed by the START_MENU_STATE numbers, so the order here must be kept in step with that enum.
// A function returns the state for the next frame.
QZ_MACHDATA static StartMenuStateFunc sStateFuncs[START_MENU_STATE_END] = {
    StartMenu_Setup,     StartMenu_Free,     StartMenu_WaitWipe,    StartMenu_Blink,      StartMenu_WaitPrint,
    StartMenu_Select,    StartMenu_Scroll,   StartMenu_Continue,    StartMenu_NewGame,    StartMenu_KeyNotice,
    StartMenu_YTCSettings, StartMenu_BrokenSave, StartMenu_Leave};

QZ_MACHDATA PROC_FUNCTIONS START_MENU_PROC_FUNCTIONS = {StartMenu_Init, StartMenu_Main, StartMenu_Exit};

int StartMenu_Init(QJL_Proc *proc, int *, void *, void *) {
  QJL_HeapCreateChild(1, START_MENU_HEAP, START_MENU_HEAP_SIZE);
  StartMenuWork *w = (StartMenuWork *)QJL_ProcInitSubsystem(proc, sizeof(StartMenuWork), START_MENU_HEAP);
  // Zeroing also chooses state 0, StartMenu_Setup, as the first to run.
  std::memset(w, 0, sizeof *w);
  w->save = SaveControlWork;
  w->playerInfo = SaveControl_GetPlayerInfo(w->save);
  w->gameInfo = getTrainerGameInfoAddress(w->save);
  w->haloxSettings = HaloxSettings_GetFromSave(w->save);
  w->eventWork = (EventWork *)SaveControl_GetBlockPtr(w->save, EVENT_WORK_BLOCK);
  w->hasSave = SaveControl_IsDataAlreadyPresent(w->save) == 1;
  // The key lines come from the save's own keys; without a save they have
  // nothing to show.
  w->keyInfo = w->hasSave ? getKeyInfoSaveBlk(w->save) : nullptr;
  // Read once here; StartMenu_WaitPrint and StartMenu_BrokenSave decide by this copy.
  w->saveErrors = SaveControl_GetErrors(w->save);
  w->exitChoice = START_MENU_NONE;
  return 1;
}

int StartMenu_Main(QJL_Proc *, int *, void *, void *work) {
  StartMenuWork *w = (StartMenuWork *)work;
  // A state outside the table is turned into the release state, so the menu closes in order
  // instead of calling through a wrong pointer.
  const s32 state = w->state >= 0 && w->state < (s32)START_MENU_STATE_END ? w->state : START_MENU_STATE_FREE;
  w->state = sStateFuncs[state](w);
  // This return must come before the two calls below: StartMenu_Free has by now released the task
  // manager and the actor system.
  if (w->state == START_MENU_STATE_END) return 1;
  if (w->tcbMgr) QJL_TCBExMgrUpdate(w->tcbMgr);
  ClActSys_Draw();
  return 0;
}

int StartMenu_Exit(QJL_Proc *proc, int *, void *, void *work) {
  // Both values are copied out first, because the work is gone after the heap is deleted.
  const u8 choice = ((StartMenuWork *)work)->exitChoice, haloxOff = ((StartMenuWork *)work)->haloxOff;
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(START_MENU_HEAP);
  switch (choice) {
  case START_MENU_CONTINUE:
    if (haloxOff) GameStart_ContinueHaloxOff();
    else GameStart_ContinueHaloxOn();
    break;
  case START_MENU_NEW_GAME: GameStart_NewGame(); break;
  case START_MENU_MYSTERY_GIFT:
    GCTX_ProcMgrReplaceProc(MYSTERY_GIFT_OVERLAY, &MYSTERY_GIFT_PROC_FUNCTIONS, nullptr);
    break;
  case START_MENU_BATTLE_MATCH: {
    // No game data (the match makes its own), kind 0, the party, and 1 last.
    u32 *p = (u32 *)QJL_HeapAlloc(1, 8 + 4 * 4, TRUE);
    // The block has six words and this is the last of them. It comes from heap 1, since the menu's
    // own heap no longer exists.
    p[5] = 1;
    GCTX_ProcMgrReplaceProc(WIFIBATTLEMATCH_OVERLAY, &WIFIBATTLEMATCH_PROC_FUNCTIONS, p);
    break;
  }
  case START_MENU_GAME_SYNC: GCTX_ProcMgrReplaceProc(-1, &GAME_SYNC_SETTINGS_PROC_FUNCTIONS, nullptr); break;
  case START_MENU_CONNECTION:
    GCTX_ProcMgrReplaceProc(XNC_UTILITY_OVERLAY, &XNC_UTILITY_RESET_PROC_FUNCTIONS, nullptr);
    break;
  case START_MENU_MIC_TEST: GCTX_ProcMgrReplaceProc(MIC_TEST_OVERLAY, &MIC_TEST_PROC_FUNCTIONS, nullptr); break;
  case START_MENU_KEY_LINK:
    GCTX_ProcMgrReplaceProc(VELMORA_LINK_OVERLAY, &VELMORA_LINK_PROC_FUNCTIONS, nullptr);
    break;
  // START_MENU_NONE, set by B and as the initial value, ends up here.
  default: GCTX_ProcMgrReplaceProc(TITLE_OVERLAY, &TITLE_PROC_FUNCTIONS, nullptr); break;
  }
  return 1;
}

} // namespace QZ_NS
