// The monolith's mission screen (lower screen): the scrolling list of the
// festival missions the player can start, with new and cleared marks, three
// level buttons and a hidden key sequence that picks a fourth level for the
// rest of the visit. A chosen mission goes to the link festival work and the
// hub's communication is asked to boot; the monolith then closes.
#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/scrcmd_gift.h"
#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/event_game_clear.h"
#include "m2/event_mapchange.h"
#include "m2/event_work.h"
#include "m2/fest_records.h"
#include "m2/field_fest_mission.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/link_festival.h"
#include "m2/main.h"
#include "m2/monolith.h"
#include "m2/monolith_mission.h"
#include "m2/monolith_tool.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One background setup each for layers 4, 5 and 6, in that order; Mission_Init adds the index to
// LAYER_MSG.
QZ_MACHDATA QJL_BGSysHeader sMonolithMissionBGSetups[3];
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionBGSetups", sMonolithMissionBGSetups,
         "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA u8 sMonolithMissionTouchRects[2 * 4];
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionTouchRects", sMonolithMissionTouchRects, "u8")
QZ_MACHDATA s16 sMonolithMissionLevelRanges[4 * 2];
// Pairs indexed by the level cleared, 0 to 3: the highest level that can be chosen, then the
// number of level buttons shown.
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionLevelRanges", sMonolithMissionLevelRanges, "s16")
QZ_MACHDATA u8 sMonolithMissionLevelRects[4 * 4];
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionLevelRects", sMonolithMissionLevelRects, "u8")
QZ_MACHDATA u16 sMonolithMissionCode[12];
// Key masks tested bit by bit in MonolithMission_NextCodePos; the first nine entries are used.
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionCode", sMonolithMissionCode, "u16")
QZ_MACHDATA s16 sMonolithMissionLevelButtons[16];
// Four values per level button: x, y, sprite priority and background priority.
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionLevelButtons", sMonolithMissionLevelButtons, "s16")
QZ_MACHDATA s16 sMonolithMissionIcons[108];
// Six values per icon: x, y, sequence, sprite priority, background priority and palette, where
// palette 0 leaves the actor's own palette alone.
QZ_ASSET(QZ_GAME_CODE, "monolith_mission_select_sMonolithMissionIcons", sMonolithMissionIcons, "s16")

namespace mission_select {
namespace {

// Scroll amounts are in 1/256 pixel: SCROLL_START is 8 pixels, KEY_STEP is one 32-pixel row and
// DRAG_FRICTION is 0.75 pixel per update. NONE stands for no row, and FIRST_Y marks a touch that
// has moved too far to count as a tap.
enum : u32 {
  MAX_ROWS = 57,
  SPRITES = 7,
  ICONS = 17,
  ICON_NEW = 3,
  ICON_CLEARED = 10,
  BUTTONS = 3,
  NONE = 65535,
  FIRST_Y = 65535,
  ROW_PIXELS = 32,
  LIST_PIXELS = 192,
  SCROLL_START = 2048,
  KEY_STEP = 8192,
  DRAG_FRICTION = 192,
  LAYER_MSG = 4,
  LAYER_FRAME = 5,
  LAYER_LIST = 6,
  LIST_SCREEN = 7,
  FRAME_CHARS = 16,
  FRAME_SCREEN = 9,
  TEXT_PALETTE = 13,
  TEXT_LENGTH = 256,
  MISSION_TEXT = 37,
  FONT_ARC = 23,
  FONT_MEMBER = 3,
  SE_MOVE = 1352,
  SE_DECIDE = 1356,
  SE_RETURN = 1361,
  SE_CLOSE_MESSAGE = 1351,
  SE_CODE = 1908,
  MSG_HELLO = 45,
  MSG_ASK = 47,
  MSG_STARTING = 48,
  TEXT_START = 46,
  TEXT_TITLE = 44,
  TEXT_LEVEL = 63,
  FLAG_HUB = 2438,
  CODE_STEPS = 9,
  CODE_PALETTE = 5,
  COUNTDOWN = 60,
  FLAG_FOURTH = 1,
  FLAG_NO_CURSOR = 2,
  FLAG_NO_CODE = 4,
  ROW_NEW = 1,
  ROW_NEW_CLEARED = 2,
  MODE_PROGRAM = 0,
  MODE_KEYS = 1,
  MODE_TOUCH = 2,
  LEVEL_TEST = 0,
  LEVEL_TOUCH = 1,
  LEVEL_KEYS = 2,
};

// Tracks a window whose text was queued for printing but not yet sent to video memory; Flush
// clears the mark.
struct PrintState {
  BmpWin *window;
  u8 printing;
};

// State of one visit to the screen. Cursor and decided are row indexes, not mission numbers;
// rowMission turns one into the other. Count includes a blank row at each end, so the available
// missions plus two must fit in MAX_ROWS. Scroll, dragSpeed and step share the 1/256 pixel unit.
struct MissionWork {
  QJL_TCB *vblank;
  GameData *gameData;
  LinkFestival *festival;
  FestMissionText *text;
  u8 *missions;
  GameCommSys *comm;
  u32 barChar;
  s32 countdown;
  MonolithText start;
  ClActor *arrows[2];
  ClActor *icons[ICONS];
  QJL_Font *font2;
  QJL_Bitmap *rowBitmaps[MAX_ROWS];
  u16 rowMission[MAX_ROWS];
  u8 rowInfo[MAX_ROWS][2];  // level cleared, row flags
  u8 count;
  u8 nextRow;
  BmpWin *message;
  BmpWin *title;
  PrintState titlePrint;
  QJL_StrBuf *messageText;
  PrintStream *stream;
  MonolithReturnButton button;
  BmpOamActor *sprites[SPRITES];
  QJL_Bitmap *spriteBitmaps[SPRITES];
  BmpOamActor *buttons[BUTTONS];
  QJL_Bitmap *buttonBitmaps[BUTTONS];
  s32 scroll;
  u32 dragCount;
  s32 dragSpeed;
  s32 step;
  u32 lastY, firstY;
  s32 rowsDirty;
  s32 codePos;
  s32 level;
  u8 flags;
  u32 cursor, prevCursor, prevCursor2, decided;
  u8 cursorChanged;
  s32 started;
  u8 cursorMode;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  u8 state;
  u8 wasTouching;
  u32 decidedMission;
};

MonolithWork *W(MonolithCommon *c) { return c->work; }
u8 *Shared(MonolithCommon *c) { return c->shared->entry; }
FestRecords *Records(MissionWork *m) { return FestRecords_GetFromSave(GameData_GetSaveControl(m->gameData)); }

// Scroll position in whole pixels. It starts at 8 and Scroll never lets it go below that, so the
// unsigned division in FirstVisible is sound.
s32 P(const MissionWork *m) { return m->scroll / 256; }
u32 FirstVisible(const MissionWork *m) { return (u32)P(m) / ROW_PIXELS; }
// Seven rows give 7 * 32 - 8 = 216 pixels, more than the 192 of the screen, so the list scrolls
// from seven rows on; six rows give 184 and stay put.
s32 ListHeight(const MissionWork *m) { return (s32)m->count * ROW_PIXELS - 8; }
// Leaves out the blank first and last rows. Adding 2 to row rather than subtracting it from count
// keeps the test right for tiny lists, and NONE fails it too.
BOOL Selectable(const MissionWork *m, u32 row) { return row >= 1 && row + 2 <= m->count; }
// Levels count from 0 here. The key sequence overrides the level buttons with level 3 without
// changing m->level.
u32 ShownLevel(const MissionWork *m) { return m->flags & FLAG_FOURTH ? 3u : (u32)m->level; }

// The highest level that can be chosen and the buttons shown, for a level
// cleared; past the table's last entry its last entry holds.
s32 Highest(u32 cleared) { return sMonolithMissionLevelRanges[(cleared > 3 ? 3 : cleared) * 2]; }
s32 ButtonsShown(u32 cleared) { return sMonolithMissionLevelRanges[(cleared > 3 ? 3 : cleared) * 2 + 1]; }

// The caller owns the returned buffer and must free it. Without a bank the buffer comes back with
// nothing loaded into it.
QJL_StrBuf *BankText(QJL_MsgData *bank, u32 id) {
  QJL_StrBuf *t = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  if (bank) QJL_MsgDataLoadStrbuf(bank, id, t);
  return t;
}

// The words the pattern refers to must be set before the call, because the expansion happens here.
// The pattern is freed and the caller owns the result.
QJL_StrBuf *ExpandedText(MonolithWork *w, u32 id) {
  QJL_StrBuf *pattern = BankText(w->texts, id);
  QJL_StrBuf *out = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  QJL_WordSetFormatStrbuf(w->words, out, pattern);
  QJL_StrBufFree(pattern);
  return out;
}

// Sends the window's characters only once the print queue is done with its bitmap; sending earlier
// would show unfinished text. Call it each update until printing is 0.
void Flush(MonolithWork *w, PrintState *s) {
  if (!s->printing || PrintQueue_IsBitmapPending(w->printQueue, BmpWin_GetBitmap(s->window))) return;
  BmpWin_FlushChar(s->window);
  s->printing = 0;
}

BmpWin *Window(u32 layer, u8 x, u8 y, u8 w, u8 h, u8 colour) {
  BmpWin *win = BmpWin_CreateDynamic(layer, x, y, w, h, TEXT_PALETTE, 0);
  QJL_BitmapFill(BmpWin_GetBitmap(win), colour);
  BmpWin_FlushChar(win);
  BmpWin_FlushMap(win);
  return win;
}

// The mission's text for one level, 37 characters at most.
QJL_StrBuf *MissionText(MissionWork *m, u32 mission, u32 level) {
  FestMissionConfig config;
  FestivalText_LoadMission(m->text, mission, level, &config);
  QJL_StrBuf *t = QJL_StrBufCreate(MISSION_TEXT, MONOLITH_HEAP);
  FestMission_GetMessage(m->text, t, &config, MONOLITH_HEAP);
  return t;
}

// Prints into the row's own bitmap, not the sprite on screen; UpdateRows does the copy. Nothing is
// cleared first, so a row drawn before must be blanked by the caller.
void DrawRow(MonolithWork *w, MissionWork *m, u32 row, u32 level) {
  QJL_StrBuf *t = MissionText(m, m->rowMission[row], level);
  PrintQueue_PrintColor(w->printQueue, m->rowBitmaps[row], 0, 0, t, w->font, MONOLITH_COLOUR_PLAIN);
  QJL_StrBufFree(t);
}

// Animation 0xFFFF keeps the current sequence. Actors that could not be created are null and are
// skipped.
void SetIcon(ClActor *a, BOOL on, u32 animation = 0xFFFF) {
  if (!a) return;
  if (animation != 0xFFFF) ClActor_SetSequence(a, (u16)animation);
  ClActor_SetVisible(a, on);
}

// Seven pairs of icons are reused for whichever rows are on screen, so this must run again after
// each scroll that moves the list. Cleared levels 1, 2 and 3 pick sequences 12, 13 and 14, and
// higher values stay at 14.
void UpdateMarks(MissionWork *m) {
  const u32 first = FirstVisible(m);
  for (u32 i = 0; i < SPRITES; i++) {
    const u32 row = first + i;
    const BOOL inList = row < m->count;
    const u32 cleared = inList ? m->rowInfo[row][0] : 0;
    SetIcon(m->icons[ICON_NEW + i], inList && (m->rowInfo[row][1] & ROW_NEW));
    if (cleared == 0) SetIcon(m->icons[ICON_CLEARED + i], FALSE);
    else SetIcon(m->icons[ICON_CLEARED + i], TRUE, cleared >= 3 ? 14u : 11u + cleared);
  }
}

// Places the seven row sprites and their marks for the current scroll and refills the sprites from
// the row bitmaps. At 40 pixels the first visible row is 1 and the offset within it is 8, so
// sprite 0 sits at y 0 and shows row 1. Sprites past the end of the list are blanked.
void UpdateRows(MissionWork *m) {
  const u32 first = FirstVisible(m);
  for (u32 i = 0; i < SPRITES; i++) {
    const s16 y = (s16)((s32)i * ROW_PIXELS - P(m) % ROW_PIXELS + 8);
    for (u32 k : {ICON_NEW + i, ICON_CLEARED + i})
      if (m->icons[k]) ClActor_SetPos(m->icons[k], sMonolithMissionIcons[k * 6], (s16)(y + 8));
    if (!m->sprites[i]) continue;
    BmpOam_ActorSetPos(m->sprites[i], 32, y);
    const u32 row = first + i;
    if (row < m->count) QJL_BitmapCopy(m->rowBitmaps[row], m->spriteBitmaps[i]);
    else QJL_BitmapFill(m->spriteBitmaps[i], 0);
  }
  // The copies above only change main memory; MissionVBlank sends them to video memory when it
  // sees this.
  m->rowsDirty = 1;
}

// The background shifts by 0 to 63 pixels only, so its map is reused every two rows. A list row
// therefore has no fixed place in the map, and SetRowPalette must work out where it is now.
void MoveBG(MissionWork *m) { QJL_BGSysMoveBG(LAYER_LIST, 3, P(m) % 64); }

// Adds drag speed and key step, then clamps to the list's ends. With eight rows the height is 248,
// so the position runs from 8 to 56 pixels. Returns TRUE only when a whole pixel was crossed,
// which tells Idle to refresh the marks.
BOOL Scroll(MissionWork *m) {
  if (ListHeight(m) <= (s32)LIST_PIXELS) return FALSE;
  const s32 before = P(m);
  s32 s = m->scroll + m->dragSpeed + m->step;
  const s32 top = (s32)SCROLL_START, bottom = (ListHeight(m) - (s32)LIST_PIXELS) * 256;
  s = s < top ? top : s > bottom ? bottom : s;
  m->scroll = s;
  if (P(m) == before) return FALSE;
  MoveBG(m);
  UpdateRows(m);
  return TRUE;
}

// Colours the map rows under a list row, using the scroll position at the time of the call. At 40
// pixels, row 1 has r = 0 and 0 + 40 - 8 = 32, which is tile row 4; row 2 lands on tile row 8.
// Rows off the screen are ignored. The caller must queue the screen load.
void SetRowPalette(MissionWork *m, u32 row, u32 palette) {
  if (row == NONE) return;
  const s32 r = (s32)row - (s32)FirstVisible(m);
  if (r < 0 || r >= (s32)SPRITES) return;
  const s32 pos = P(m);
  const u32 tileRow = (u32)(((r * ROW_PIXELS + pos % 64 - pos % ROW_PIXELS) % 256) / 8);
  QJL_BGSysSetScrPaletteNo(LAYER_LIST, 3, (u8)tileRow, 25, 4, palette);
}

// The palette a row goes back to: the key sequence's once it has been typed.
u32 RestPalette(const MissionWork *m) { return m->flags & FLAG_FOURTH ? (u32)CODE_PALETTE : 0u; }

// Refuses the blank rows and then changes nothing, so callers can step past either end and test
// the result. Setting the row already held is allowed on purpose: UpdateCursor reads that as the
// player's decision unless the mode is MODE_PROGRAM.
BOOL SetCursor(MissionWork *m, u32 row, u8 mode) {
  if (row != NONE && !Selectable(m, row)) return FALSE;
  m->prevCursor = m->prevCursor2 = m->cursor;
  m->cursor = row;
  m->cursorChanged = 1;
  m->cursorMode = mode;
  return TRUE;
}

// ---------------------------------------------------------------- the list

BOOL FlagOk(EventWork *ev, u16 flag) { return flag == 0 || EventWork_FlagGet(ev, flag); }

// Reads low byte first, one byte at a time, so the record needs no alignment.
u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

} // namespace
} // namespace mission_select

// Before FLAG_HUB is set only mission 0 can pass; afterwards all others can and mission 0 cannot.
// Byte 1 of the definition then picks a test: 0 passes, 1 and 2 depend on the edition, 4 to 7 ask
// isOneShotVZObtained with 2 to 5, and other values fail. The two flags at bytes 20 and 22 must
// hold as well.
BOOL MonolithMission_IsAvailable(GameData *gd, const u8 *definitions, u32 mission) {
  if (mission >= FEST_RECORD_MISSIONS || !definitions) return FALSE;
  EventWork *ev = GameData_GetEventWork(gd);
  const BOOL hub = EventWork_FlagGet(ev, mission_select::FLAG_HUB);
  if (hub ? mission == 0 : mission != 0) return FALSE;
  const u8 *d = definitions + mission * MONOLITH_MISSION_SIZE;
  const u32 kind = d[1];
  BOOL pass = FALSE;
  if (kind == 0) pass = TRUE;
  else if (kind == 1) pass = !kIsMorvane2;
  else if (kind == 2) pass = kIsMorvane2;
  else if (kind >= 4 && kind <= 7)
    pass = isOneShotVZObtained(getTrainerGameInfoAddress(GameData_GetSaveControl(gd)), kind - 2,
                               GetGameDataPlayerInfo(gd));
  return pass && mission_select::FlagOk(ev, mission_select::Get16(d + 20)) &&
         mission_select::FlagOk(ev, mission_select::Get16(d + 22));
}

// A matching press moves one step on; a wrong one falls back to 0, or to 1 if it matches the first
// step, so a restart does not cost a press. Extra keys pressed together with the right one do no
// harm. Call it only when something was pressed, since 0 would reset the sequence.
u32 MonolithMission_NextCodePos(const u16 *code, u32 pos, u32 pressed) {
  if (pos < mission_select::CODE_STEPS && (pressed & code[pos])) return pos + 1;
  return (pressed & code[0]) ? 1u : 0u;
}

namespace mission_select {
namespace {

// Builds the rows with a blank one at each end, so three available missions give a count of 5 and
// selectable rows 1 to 3. The blank rows own bitmaps too, because UpdateRows copies from any row
// below count.
void CreateList(MonolithCommon *c, MissionWork *m) {
  FestRecords *rec = Records(m);
  auto add = [&](u32 mission) {
    m->rowMission[m->count] = (u16)mission;
    m->rowBitmaps[m->count] = QJL_BitmapCreate(23, 2, 32, MONOLITH_HEAP);
    m->count++;
  };
  add(0);
  GameData *gd = GSYS_GetGameData(c->param->gameSystem);
  for (u32 mission = 0; mission < FEST_RECORD_MISSIONS; mission++) {
    if (!MonolithMission_IsAvailable(gd, m->missions, mission)) continue;
    // Row info is written at index count, so it has to come before add, which moves count on.
    // Without records a mission shows as neither cleared nor new.
    m->rowInfo[m->count][0] = (u8)(rec ? FestRecords_GetMissionLevel(rec, mission) : 0);
    m->rowInfo[m->count][1] = rec && FestRecords_IsMissionNew(rec, mission) ? (u8)ROW_NEW : (u8)0;
    add(mission);
  }
  add(0);
}

// Queues the text of the mission rows at the first level and returns TRUE when it has reached the
// last, blank row. nextRow keeps the place between calls, and row 0 is passed over without
// drawing.
BOOL DrawList(MonolithWork *w, MissionWork *m) {
  for (u32 n = 0; n < 100 && m->nextRow + 1u < m->count; n++, m->nextRow++)
    if (m->nextRow >= 1) DrawRow(w, m, m->nextRow, 0);
  return m->nextRow + 1u >= m->count;
}

// Blanks the row frames below a short list. With three missions count is 5, so clearing starts at
// tile row 16, just below rows 1 to 3 in tile rows 4 to 15. Needs the final count, so CreateList
// must have run.
void ClearUnusedRows(MissionWork *m) {
  if (m->count - 2 >= (s32)SPRITES) return;
  const u32 from = (u32)(m->count - 1) * 4;
  if (from < 32) QJL_BGSysFillScrArea(LAYER_LIST, 0, 0, (u8)from, 32, (u8)(32 - from), 0);
  QJL_BGSysLoadScr(LAYER_LIST);
}

// The mission text depends on the level, so a change of level or row prints the row again. The
// bitmap is blanked first because DrawRow prints over what is there.
void RedrawCursorRow(MonolithWork *w, MissionWork *m, u32 level) {
  if (m->cursor == NONE) return;
  QJL_BitmapFill(m->rowBitmaps[m->cursor], 0);
  DrawRow(w, m, m->cursor, level);
  UpdateRows(m);
}

// The first three icons are the frames of the level buttons. The unsigned test also drops the
// fourth level, which has no frame.
void SetFrame(MissionWork *m, u32 level, u32 palette) {
  if (level < BUTTONS && m->icons[level]) ClActor_SetPalette(m->icons[level], palette, 0);
}

// Settles which level is chosen for the cursor's row and redraws that row. LEVEL_TEST is for a
// changed row: with level 2 chosen, moving to a row whose highest is 0 goes back to level 0. Touch
// and key kinds read the input themselves and stay within the same limit.
void MoveLevelCursor(MonolithCommon *c, MissionWork *m, u32 kind) {
  MonolithWork *w = W(c);
  // Once the sequence has been typed the level buttons no longer matter; only the text for level 3
  // is redrawn.
  if (m->flags & FLAG_FOURTH) {
    RedrawCursorRow(w, m, 3);
    return;
  }
  if (m->cursor == NONE) return;
  const s32 h = Highest(m->rowInfo[m->cursor][0]);
  const s32 old = m->level;
  if (kind == LEVEL_TEST) {
    if (m->level > h) m->level = 0;
  } else if (kind == LEVEL_TOUCH) {
    const int t = QJL_HIDGetTouchPressedRect(sMonolithMissionLevelRects);
    // The touched rectangle's index is the level, accepted only if this mission allows it.
    if (t >= 0 && t < (int)BUTTONS && t <= h) {
      m->level = t;
      QJL_SndSEPlay(SE_MOVE);
    }
  } else {
    const u32 repeat = GCTX_HIDGetTypedKeys(), pressed = GCTX_HIDGetPressedKeys();
    // Left follows key repeat, while right needs a fresh press. Either end holds the level without
    // a sound.
    if (repeat & KEY_LEFT) {
      if (m->level > 0) QJL_SndSEPlay(SE_MOVE);
      m->level = m->level > 0 ? m->level - 1 : 0;
    } else if (pressed & KEY_RIGHT) {
      if (m->level != h) QJL_SndSEPlay(SE_MOVE);
      m->level = m->level < h ? m->level + 1 : h;
    }
  }
  // The old frame is reset first: when the level has not changed both calls reach the same frame,
  // and the highlight has to be the one that stays.
  SetFrame(m, (u32)old, 0);
  SetFrame(m, (u32)m->level, 4);
  RedrawCursorRow(w, m, (u32)m->level);
}

void Unhighlight(MissionWork *m) {
  if (m->cursorChanged) SetRowPalette(m, m->prevCursor, RestPalette(m));
}

// Applies a change made by SetCursor, once. No row stops the panel's pulse and a new row starts
// it. The same row set again by key or touch becomes the decision, with a flash that Mission_Main
// waits for.
void UpdateCursor(MonolithCommon *c, MissionWork *m) {
  if (!m->cursorChanged) return;
  SetRowPalette(m, m->cursor, 3);
  if (m->cursor == NONE) {
    MonolithTool_SetPanelPulse(c, FALSE, MONOLITH_PANEL_SUB_BG);
  } else if (m->cursor != m->prevCursor || m->cursorMode == MODE_PROGRAM) {
    MonolithTool_SetPanelPulse(c, TRUE, MONOLITH_PANEL_SUB_BG);
  } else {
    m->decided = m->cursor;
    if (m->cursorMode == MODE_KEYS) MonolithTool_FlashPanel(c, MONOLITH_PANEL_SUB_BG);
    else MonolithTool_SetTextPicked(c, &m->start, 1, 0, MONOLITH_PANEL_SUB_OBJ);
  }
  QJL_BGSysQueueScrLoad(LAYER_LIST);
  m->cursorChanged = 0;
}

// Turns keys and touch into cursor changes, a key step or a drag speed, which Unhighlight, Scroll
// and UpdateCursor then apply. Held keys win over touch and return early, so the touch state is
// recorded before that point.
void Input(MonolithCommon *c, MissionWork *m) {
  m->step = 0;
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  const BOOL began = held && !m->wasTouching;
  m->wasTouching = held;
  // A touch must begin within x 24 to 224, but a drag already under way may leave that strip.
  BOOL touch = held && (m->dragCount || (x >= 24 && x <= 224));
  const u32 keysHeld = GCTX_HIDGetHeldKeys(), pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  BOOL chose = FALSE;
  if (keysHeld & (KEY_A | KEY_B | KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT)) {
    m->dragSpeed = 0;
    m->dragCount = 0;
    // The first row whose band starts at y 24 or lower. At 8 pixels of scroll that is (8 + 24 +
    // 31) / 32 = 1, and at 40 pixels it is 2.
    const u32 top = (u32)((P(m) + 24 + ROW_PIXELS - 1) / ROW_PIXELS);
    // With no cursor, the first key only brings it back, on the top row clear of the title or on
    // the last mission if that is past the end. An empty list has a count of 2 and gives NONE.
    if (m->cursor == NONE) {
      u32 row = top < 1 ? 1 : top;
      if (row + 2 > m->count) row = m->count >= 3 ? m->count - 2u : NONE;
      if (row != NONE && SetCursor(m, row, MODE_KEYS)) QJL_SndSEPlay(SE_MOVE);
    } else if (pressed & KEY_A) {
      // Setting the same row again is what makes UpdateCursor take it as decided.
      SetCursor(m, m->cursor, MODE_KEYS);
      GCTX_HIDSetUsingTouch(FALSE);
      QJL_SndSEPlay(SE_DECIDE);
    } else if (typed & KEY_UP) {
      if (SetCursor(m, m->cursor - 1, MODE_KEYS)) QJL_SndSEPlay(SE_MOVE);
      // Scrolls one row when the cursor has moved above the clear area. At 40 pixels top is 2, so
      // moving to row 1 brings the list back to 8.
      if (m->cursor < top) m->step = -(s32)KEY_STEP;
      MoveLevelCursor(c, m, LEVEL_TEST);
    } else if (typed & KEY_DOWN) {
      if (SetCursor(m, m->cursor + 1, MODE_KEYS)) QJL_SndSEPlay(SE_MOVE);
      // Scrolls when the row would reach below y 168. At 8 pixels the limit is 176 / 32 = 5: row 4
      // still fits, row 5 moves the list to 40.
      if (m->cursor >= (u32)(P(m) + 168) / ROW_PIXELS) m->step = (s32)KEY_STEP;
      MoveLevelCursor(c, m, LEVEL_TEST);
    } else if (typed & (KEY_LEFT | KEY_RIGHT)) {
      MoveLevelCursor(c, m, LEVEL_KEYS);
    }
    return;
  }
  // The last, blank row gives NONE. The first blank row is returned as 0: a drag may begin on it,
  // but SetCursor refuses it.
  auto rowAt = [&](u32 at) -> u32 {
    const u32 row = (at + (u32)P(m)) / ROW_PIXELS;
    return row + 1 < m->count ? row : NONE;
  };
  if (m->dragCount && held) {
    // Finger movement since the last update, so the list follows the finger: moving up 3 pixels
    // gives a speed of 768.
    m->dragSpeed = ((s32)m->lastY - (s32)y) * 256;
    m->lastY = y;
    m->dragCount++;
    // More than 4 pixels away from the start makes it a drag for good, even if the finger comes
    // back.
    if (m->firstY != FIRST_Y && (y > m->firstY ? y - m->firstY : m->firstY - y) > 4) m->firstY = FIRST_Y;
  } else if (m->dragCount) {
    m->dragCount = 0;
    if (m->firstY != FIRST_Y && (m->lastY > m->firstY ? m->lastY - m->firstY : m->firstY - m->lastY) < 4) {
      const u32 row = rowAt(m->lastY);
      if (row != NONE && SetCursor(m, row, MODE_TOUCH)) {
        QJL_SndSEPlay(SE_MOVE);
        chose = TRUE;
      }
    }
  } else if (touch && y > 24 && y < 168 && rowAt(y) != NONE) {
    m->dragCount = 1;
    m->lastY = m->firstY = y;
    // Dropping the cursor when the list is touched means a following tap always meets a different
    // previous row. Tapping the list therefore selects a row but never decides on it.
    SetCursor(m, NONE, MODE_PROGRAM);
  } else if (touch && began && m->cursor != NONE && x > 15 && x <= 112 && y > 171 && y <= 188) {
    GCTX_HIDSetUsingTouch(TRUE);
    SetCursor(m, m->cursor, MODE_TOUCH);
    chose = TRUE;
  } else if (began) {
    // The level buttons reach past the list's strip.
    MoveLevelCursor(c, m, LEVEL_TOUCH);
  } else if (!held) {
    // Friction brings the speed towards zero without crossing it: 512 becomes 320, then 128, then
    // 0.
    if (m->dragSpeed > 0) m->dragSpeed = m->dragSpeed > (s32)DRAG_FRICTION ? m->dragSpeed - (s32)DRAG_FRICTION : 0;
    else if (m->dragSpeed < 0) m->dragSpeed = -m->dragSpeed > (s32)DRAG_FRICTION ? m->dragSpeed + (s32)DRAG_FRICTION : 0;
  }
  // The list must stop under a newly selected row, because its highlight is painted at a fixed
  // place in the map. The new row may also allow fewer levels.
  if (chose) {
    m->dragSpeed = 0;
    MoveLevelCursor(c, m, LEVEL_TEST);
  }
}

// Shows as many level buttons as the row's cleared level gives, and none without a cursor or with
// the fourth level. It also marks the mission as seen in the records.
void UpdateLevelButtons(MissionWork *m) {
  const BOOL none = m->cursor == NONE || (m->flags & FLAG_FOURTH);
  const s32 n = none ? 0 : ButtonsShown(m->rowInfo[m->cursor][0]);
  for (u32 b = 0; b < BUTTONS; b++) {
    if (m->buttons[b]) BmpOam_ActorSetDrawEnable(m->buttons[b], (s32)b < n);
    if (m->icons[b]) ClActor_SetVisible(m->icons[b], (s32)b < n);
  }
  if (none) return;
  u8 *info = m->rowInfo[m->cursor];
  // ROW_NEW stays set, so the mark remains on screen during this visit; the second flag keeps the
  // record from being cleared again at each update.
  if ((info[1] & ROW_NEW) && !(info[1] & ROW_NEW_CLEARED)) {
    if (FestRecords *rec = Records(m)) FestRecords_ClearMissionNew(rec, m->rowMission[m->cursor]);
    info[1] |= ROW_NEW_CLEARED;
  }
}

// Publishes the mission and level under the cursor in the shared bytes, with MONOLITH_NO_MISSION
// and level 0 when no row is selected.
void UpdateFocus(MonolithCommon *c, MissionWork *m) {
  u8 *sh = Shared(c);
  if (m->cursor == NONE) {
    sh[MONOLITH_SH_MISSION] = MONOLITH_NO_MISSION;
    sh[MONOLITH_SH_MISSION_LEVEL] = 0;
  } else {
    sh[MONOLITH_SH_MISSION] = (u8)m->rowMission[m->cursor];
    sh[MONOLITH_SH_MISSION_LEVEL] = (u8)ShownLevel(m);
  }
}

// Recolours the whole list map. RestPalette returns the same palette afterwards, so rows the
// cursor leaves keep this colour.
void PaintCodeRows() {
  QJL_BGSysSetScrPaletteNo(LAYER_LIST, 0, 0, 32, 32, CODE_PALETTE);
  QJL_BGSysQueueScrLoad(LAYER_LIST);
}

// Follows the key sequence while the list is in use. A touch starts it over, updates without a
// press leave it alone, and it stops listening once completed. The same presses still move the
// cursor, since Input has already handled them.
void UpdateCode(MonolithCommon *c, MissionWork *m) {
  if (m->flags & (FLAG_NO_CODE | FLAG_FOURTH)) return;
  if (QJL_HIDIsTouchPressed()) {
    m->codePos = 0;
    return;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (!pressed) return;
  m->codePos = (s32)MonolithMission_NextCodePos(sMonolithMissionCode, (u32)m->codePos, pressed);
  if (m->codePos < (s32)CODE_STEPS) return;
  m->flags |= FLAG_FOURTH;
  QJL_SndSEPlay(SE_CODE);
  PaintCodeRows();
  MoveLevelCursor(c, m, LEVEL_TEST);
}

// ---------------------------------------------------------------- messages

void ShowMessage(MonolithCommon *c, MissionWork *m, u32 id, BOOL expand) {
  MonolithWork *w = W(c);
  QJL_TextRndUpdateColorIndexLUT(1, 2, 15);
  if (m->stream) PrintStream_Delete(m->stream);
  if (m->messageText) QJL_StrBufFree(m->messageText);
  m->messageText = expand ? ExpandedText(w, id) : BankText(w->texts, id);
  QJL_BitmapFill(BmpWin_GetBitmap(m->message), 15);
  m->stream = PrintStream_Create(m->message, 0, 0, m->messageText, w->font, TextSpeed_GetCurrentWait(), w->tasks, 10,
                                 MONOLITH_HEAP, 15);
  BmpWin_FlushMap(m->message);
}

BOOL UpdateMessage(MonolithCommon *c, MissionWork *m) {
  return AppPrintsysCommon_Update((AppPrintsysCommon *)W(c)->printsys, m->stream);
}

// Ends the stream and blanks the window, then resets the text colours ShowMessage changed. The
// text itself is kept until the next message or Mission_Exit frees it.
void ClearMessage(MissionWork *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  m->stream = nullptr;
  QJL_BitmapFill(BmpWin_GetBitmap(m->message), 15);
  BmpWin_FlushChar(m->message);
  QJL_TextRndUpdateColorIndexLUT(15, 2, 0);
}

BOOL Flashing(MonolithCommon *c) {
  return MonolithTool_GetPanelMode(c, MONOLITH_PANEL_SUB_BG) == MONOLITH_PANEL_FLASH ||
         MonolithTool_GetPanelMode(c, MONOLITH_PANEL_SUB_OBJ) == MONOLITH_PANEL_FLASH;
}

BOOL Advance() { return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed(); }

// Fills word 0 with the mission's text and word 1 with the level before the message is expanded.
// Levels count from 0 inside and from 1 on screen, so the fourth is shown as 4.
void ShowStartMessage(MonolithCommon *c, MissionWork *m) {
  MonolithWork *w = W(c);
  QJL_StrBuf *t = MissionText(m, m->rowMission[m->decided], ShownLevel(m));
  QJL_WordSetSetStrbuf(w->words, 0, t, 0, TRUE);
  QJL_StrBufFree(t);
  WordSetNumber(w->words, 1, (s32)ShownLevel(m) + 1, 1, 0, FALSE);
  ShowMessage(c, m, MSG_ASK, TRUE);
}

// One update of the list. The return button or B comes first and leaves through state 12 with
// started still 0, which leads back to the top screen.
void Idle(MonolithCommon *c, MissionWork *m) {
  const BOOL touched = QJL_HIDGetTouchPressedRect(sMonolithMissionTouchRects) == 0;
  if (touched || (GCTX_HIDGetPressedKeys() & KEY_B)) {
    MonolithTool_PressReturnButton(&m->button);
    GCTX_HIDSetUsingTouch(touched);
    QJL_SndSEPlay(SE_RETURN);
    m->state = 12;
    return;
  }
  Input(c, m);
  // Must run before Scroll: the old highlight lies where the old position put it, and after
  // scrolling SetRowPalette would recolour another part of the map. UpdateCursor paints the new
  // highlight after scrolling for the same reason.
  Unhighlight(m);
  if (Scroll(m)) UpdateMarks(m);
  UpdateCursor(c, m);
  if (m->cursor == NONE) {
    MonolithTool_SetTextVisible(&m->start, FALSE);
    m->flags |= FLAG_NO_CURSOR;
  } else {
    MonolithTool_SetTextVisible(&m->start, TRUE);
    m->flags &= (u8)~FLAG_NO_CURSOR;
  }
  UpdateLevelButtons(m);
  UpdateFocus(c, m);
  UpdateCode(c, m);
  // Set by UpdateCursor above when the same row was chosen again.
  if (m->decided == NONE) return;
  QJL_SndSEPlay(SE_DECIDE);
  m->state = 5;
}

// The chosen mission to the festival work; what the hub's communication
// asks for next.
void Start(MonolithCommon *c, MissionWork *m) {
  // Nothing was started, so the return button brought us here and only the screen change is left.
  if (!m->started) {
    m->state = 15;
    return;
  }
  // Taken from the copy made in state 8, as ShownLevel still gives the level but decided is
  // dropped here.
  const u32 mission = m->decidedMission;
  m->decided = NONE;
  const BOOL b = GameCommSys_BootCheck(m->comm);
  FestMissionConfig config;
  FestivalText_LoadMission(m->text, mission, ShownLevel(m), &config);
  if (m->festival) LinkFestival_StartMission(m->festival, &config, FALSE);
  (void)c;
  // A boot check of 1 goes straight to closing and 0 goes to the boot request in state 14. Other
  // values ask for an exit first, and state 13 waits for the check to become 0.
  if (b == 1) m->state = 15;
  else if (b == 0) m->state = 14;
  else {
    GameCommSys_ExitReq(m->comm);
    m->state = 13;
  }
}

// Sends the row sprites during vertical blank, and only after UpdateRows has changed them.
void MissionVBlank(QJL_TCB *, void *work) {
  MissionWork *m = (MissionWork *)work;
  if (!m->rowsDirty) return;
  for (BmpOamActor *s : m->sprites)
    if (s) BmpOam_ActorBmpTrans(s);
  m->rowsDirty = 0;
}

// Returns null when the font palette is not loaded, so users of the row sprites and level buttons
// test for null.
BmpOamActor *Sprite(MonolithWork *w, QJL_Bitmap *b, s16 x, s16 y, u8 soft, u8 bg) {
  if (w->res[1].fontPltt == MONOLITH_NO_RESOURCE) return nullptr;
  BmpOamActorDesc d{};
  d.bitmap = b;
  d.x = x;
  d.y = y;
  d.paletteRes = w->res[1].fontPltt;
  d.softPriority = soft;
  d.bgPriority = bg;
  d.surface = CLACT_VRAM_SUB;
  d.screen = 1;
  return BmpOam_ActorAdd(w->bmpOam, &d);
}

// Fills icons in table order: 0 to 2 level frames, 3 to 9 new marks, 10 to 16 cleared marks.
// UpdateRows later replaces the y of the marks.
void CreateIcons(MonolithWork *w, MissionWork *m) {
  for (u32 i = 0; i < ICONS; i++) {
    const s16 *e = sMonolithMissionIcons + i * 6;
    ClActor *a = MonolithTool_CreateActor(w, e[0], e[1], (u16)e[2]);
    if (a) {
      ClActor_SetPriority(a, (u8)e[3]);
      ClActor_SetBgPriority(a, (u32)e[4]);
      if (e[5]) ClActor_SetPalette(a, (u32)e[5], 0);
    }
    m->icons[i] = a;
  }
}

// Prints each button's label from word 0, set to 1, 2 or 3 just before the text is expanded.
void CreateLevelButtons(MonolithWork *w, MissionWork *m) {
  for (u32 b = 0; b < BUTTONS; b++) {
    const s16 *e = sMonolithMissionLevelButtons + b * 4;
    m->buttonBitmaps[b] = QJL_BitmapCreate(6, 2, 32, MONOLITH_HEAP);
    WordSetNumber(w->words, 0, (s32)b + 1, 1, 0, FALSE);
    QJL_StrBuf *t = ExpandedText(w, TEXT_LEVEL);
    PrintQueue_PrintColor(w->printQueue, m->buttonBitmaps[b], 0, 0, t, m->font2 ? m->font2 : w->font,
                          MONOLITH_COLOUR_PLAIN);
    QJL_StrBufFree(t);
    m->buttons[b] = Sprite(w, m->buttonBitmaps[b], e[0], e[1], (u8)e[2], (u8)e[3]);
  }
}

// Runs in steps: step 0 creates everything, step 1 draws the rows, and the last waits for the
// title before turning the backgrounds on. Returning 0 asks to be called again.
int Mission_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  MissionWork *m = (MissionWork *)work;
  switch (*seq) {
  case 0: {
    m = (MissionWork *)QJL_ProcInitSubsystem(proc, sizeof(MissionWork), MONOLITH_HEAP);
    // CreateList relies on this clearing: the blank rows' info, count and nextRow are never set to
    // 0 elsewhere.
    std::memset(m, 0, sizeof *m);
    m->scroll = SCROLL_START;
    // Row 0 is a valid index, so having no row needs its own value.
    m->cursor = m->prevCursor = m->prevCursor2 = m->decided = NONE;
    GameSystem *sys = c->param->gameSystem;
    m->gameData = GSYS_GetGameData(sys);
    m->comm = GSYS_GetGameCommSystem(sys);
    m->festival = GSYS_GetLinkFestival(sys);
    m->text = getTextFileForFestMissions(MONOLITH_HEAP);
    m->flags = EventWork_FlagGet(GameData_GetEventWork(m->gameData), FLAG_HUB) ? (u8)0 : (u8)FLAG_NO_CODE;
    MonolithTool_InitPanels(c);
    m->font2 = QJL_FontCreate(FONT_ARC, FONT_MEMBER, FONT_CACHED, FALSE, MONOLITH_HEAP);
    m->missions = FestivalText_LoadAllMissions(m->text, MONOLITH_HEAP);
    for (u32 i = 0; i < 3; i++) {
      QJL_BGSysCreateBG(LAYER_MSG + i, &sMonolithMissionBGSetups[i], BG_MODE_TEXT);
      QJL_BGSysFillScr(LAYER_MSG + i, 0);
    }
    if (w->arc) {
      QJL_G2DIOLoadVSCRSync(w->arc, LIST_SCREEN, LAYER_LIST, 0, 0, 0, FALSE, MONOLITH_HEAP);
      QJL_BGSysLoadArcVCGRStatic(w->arc, FRAME_CHARS, LAYER_FRAME, 0, 0, FALSE, MONOLITH_HEAP);
      QJL_G2DIOLoadVSCRSync(w->arc, FRAME_SCREEN, LAYER_FRAME, 0, 0, 0, FALSE, MONOLITH_HEAP);
    }
    QJL_BGSysLoadScr(LAYER_FRAME);
    QJL_BGSysLoadScr(LAYER_LIST);
    m->message = Window(LAYER_MSG, 1, 19, 30, 4, 15);
    m->title = Window(LAYER_MSG, 0, 0, 32, 3, 0);
    m->titlePrint = {m->title, 0};
    MoveBG(m);
    MonolithTool_CreateReturnButton(w, &m->button);
    for (u32 i = 0; i < SPRITES; i++) {
      m->spriteBitmaps[i] = QJL_BitmapCreate(23, 2, 32, MONOLITH_HEAP);
      m->sprites[i] = Sprite(w, m->spriteBitmaps[i], 32, (s16)(i * ROW_PIXELS + 8), 10, 3);
    }
    MonolithTool_CreateText(w, &m->start, 1, 2, 64, 180, TEXT_START, nullptr);
    if (GCTX_HIDIsUsingTouch()) MonolithTool_SetTextVisible(&m->start, FALSE);
    m->arrows[0] = MonolithTool_CreateActor(w, 128, 20, 8);
    m->arrows[1] = MonolithTool_CreateActor(w, 128, 172, 9);
    CreateIcons(w, m);
    CreateLevelButtons(w, m);
    PrintQueue_Print(w->printQueue, BmpWin_GetBitmap(m->title), 24, 4, BankText(w->texts, TEXT_TITLE), w->font);
    m->titlePrint.printing = 1;
    m->menuRes = MonolithTool_CreateMenuRes(w, LAYER_MSG, MONOLITH_HEAP);
    m->vblank = QJL_VBlankTCBAdd(MissionVBlank, m, 3);
    // The order matters: the three calls after this read the count, the row info or the cursor.
    // With no cursor yet, UpdateLevelButtons hides all the buttons.
    CreateList(c, m);
    ClearUnusedRows(m);
    UpdateMarks(m);
    UpdateLevelButtons(m);
    MonolithTool_SetTextVisible(&m->start, FALSE);
    (*seq)++;
    return 0;
  }
  case 1:
    if (!DrawList(w, m)) return 0;
    UpdateRows(m);
    (*seq)++;
    return 0;
  default:
    Flush(w, &m->titlePrint);
    if (m->titlePrint.printing) return 0;
    for (u32 i = 0; i < 3; i++) QJL_BGSysSetBGEnabled(LAYER_MSG + i, TRUE);
    QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
    return 1;
  }
}

// Each arrow shows only while the list can still move that way, using the same limits as Scroll.
void UpdateArrows(MissionWork *m) {
  const BOOL scrolls = ListHeight(m) > (s32)LIST_PIXELS;
  if (m->arrows[0]) ClActor_SetVisible(m->arrows[0], scrolls && m->scroll > (s32)SCROLL_START);
  if (m->arrows[1]) ClActor_SetVisible(m->arrows[1], scrolls && m->scroll < (ListHeight(m) - (s32)LIST_PIXELS) * 256);
}

// Runs the screen as numbered states: 0 to 2 greeting, 3 wait for release, 4 the list, 5 to 7 the
// question, 8 to 11 the starting message, 12 to 14 handing over the mission, 15 leaving. Panels,
// button and title are updated first in each state.
int Mission_Main(QJL_Proc *, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  MissionWork *m = (MissionWork *)work;
  MonolithTool_UpdatePanel(c, MONOLITH_PANEL_SUB_BG);
  MonolithTool_UpdatePanel(c, MONOLITH_PANEL_SUB_OBJ);
  MonolithTool_UpdateReturnButton(&m->button);
  MonolithTool_UpdateText(w, &m->start);
  Flush(w, &m->titlePrint);
  u8 answer = 0;
  switch (m->state) {
  case 0:
    m->state = 1;
    break;
  case 1:
    ShowMessage(c, m, MSG_HELLO, FALSE);
    m->state = 2;
    break;
  case 2:
    if (UpdateMessage(c, m) && Advance()) {
      const BOOL touch = QJL_HIDIsTouchPressed();
      ClearMessage(m);
      QJL_SndSEPlay(SE_CLOSE_MESSAGE);
      // Closing the greeting by key puts the cursor on the first mission; closing it by touch, or
      // having no missions, leaves none. MODE_PROGRAM keeps this from counting as a decision.
      SetCursor(m, touch || m->count < 3 ? (u32)NONE : 1u, MODE_PROGRAM);
      UpdateCursor(c, m);
      m->state = 3;
    }
    break;
  case 3:
    // Waits for release, so the touch that closed the greeting does not also start a drag in the
    // list.
    if (!QJL_HIDIsTouchHeld() && !(GCTX_HIDGetHeldKeys() & (KEY_A | KEY_B))) m->state = 4;
    break;
  case 4:
    Idle(c, m);
    break;
  case 5:
    if (Flashing(c)) break;
    ShowStartMessage(c, m);
    m->state = 6;
    break;
  case 6:
    if (!UpdateMessage(c, m)) break;
    m->menu = MonolithTool_CreateYesNoMenu(w, m->menuRes, MONOLITH_HEAP);
    m->state = 7;
    break;
  case 7:
    if (!MonolithTool_UpdateYesNoMenu(w, m->menu, &answer)) break;
    MonolithTool_FreeYesNoMenu(m->menu);
    m->menu = nullptr;
    ClearMessage(m);
    if (answer) {
      m->state = 8;
    } else {
      // Without this Idle would find the old decision and ask the question again at once.
      m->decided = NONE;
      MonolithTool_SetPanelPulse(c, TRUE, MONOLITH_PANEL_SUB_BG);
      MonolithTool_SetTextCursor(c, &m->start, 1, MONOLITH_NO_CURSOR, MONOLITH_PANEL_SUB_OBJ);
      m->state = 4;
    }
    break;
  case 8:
    if (Flashing(c)) break;
    ShowMessage(c, m, MSG_STARTING, TRUE);
    m->started = 1;
    // Keeps the mission number itself, because Start clears decided.
    m->decidedMission = m->rowMission[m->decided];
    m->state = 9;
    break;
  case 9:
    if (!UpdateMessage(c, m)) break;
    m->countdown = COUNTDOWN;
    m->state = 10;
    break;
  case 10: {
    m->countdown--;
    const BOOL touch = QJL_HIDIsTouchPressed();
    // The message closes by itself after 60 updates, or sooner on A, B or a touch.
    if (m->countdown > 0 && !touch && !(GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B))) break;
    QJL_SndSEPlay(SE_CLOSE_MESSAGE);
    ClearMessage(m);
    GameCommSys_LogMissionJoined(m->comm);
    MonolithTool_SetPanelPulse(c, TRUE, MONOLITH_PANEL_SUB_BG);
    MonolithTool_SetTextCursor(c, &m->start, 1, MONOLITH_NO_CURSOR, MONOLITH_PANEL_SUB_OBJ);
    m->state = touch ? 11 : 12;
    break;
  }
  case 11:
    if (!QJL_HIDIsTouchHeld()) m->state = 12;
    break;
  case 12:
    // Reached from the return button and from a started mission alike, so both animations are
    // waited for.
    if (Flashing(c) || MonolithTool_IsReturnButtonBlinking(&m->button)) break;
    Start(c, m);
    break;
  case 13:
    if (GameCommSys_BootCheck(m->comm) != 0) break;
    if (!QJL_NetErrCheck()) GameCommSys_ClearCounter(m->comm);
    m->state = 14;
    break;
  case 14:
    GSYS_TryBootGameComm(c->param->gameSystem);
    m->state = 15;
    break;
  case 15:
    // A started mission ends the monolith; the return button leads to its top screen instead.
    if (m->started) {
      c->nextScreen = MONOLITH_SCREEN_END;
    } else {
      c->nextScreen = MONOLITH_SCREEN_TOP;
      Shared(c)[MONOLITH_SH_TOP_CURSOR] = 0;
    }
    return 1;
  default:
    break;
  }
  UpdateArrows(m);
  return 0;
}

int Mission_Exit(QJL_Proc *proc, int *, void *param, void *work) {
  MonolithCommon *c = (MonolithCommon *)param;
  MonolithWork *w = W(c);
  MissionWork *m = (MissionWork *)work;
  // Queued print jobs still point at the bitmaps freed below, so cleanup waits until the queue is
  // empty.
  if (!PrintQueue_IsEmpty(w->printQueue)) return 0;
  QJL_BGSysSetEnabledBGsB(PLANE_BG3);
  // MissionVBlank walks the sprites, so it has to be removed before they are deleted.
  QJL_TCBRemove(m->vblank);
  if (m->stream) PrintStream_Delete(m->stream);
  if (m->messageText) QJL_StrBufFree(m->messageText);
  for (u32 r = 0; r < m->count; r++) QJL_BitmapFree(m->rowBitmaps[r]);
  if (m->menu) MonolithTool_FreeYesNoMenu(m->menu);
  MonolithTool_FreeMenuRes(m->menuRes);
  MonolithTool_DeleteText(&m->start);
  for (u32 i = 0; i < SPRITES; i++) {
    // The actor goes before the bitmap it was built on.
    if (m->sprites[i]) BmpOam_ActorDel(m->sprites[i]);
    QJL_BitmapFree(m->spriteBitmaps[i]);
  }
  MonolithTool_DeleteReturnButton(&m->button);
  for (ClActor *a : m->arrows) MonolithTool_DeleteActor(a);
  for (ClActor *a : m->icons) MonolithTool_DeleteActor(a);
  for (u32 b = 0; b < BUTTONS; b++) {
    if (m->buttons[b]) BmpOam_ActorDel(m->buttons[b]);
    QJL_BitmapFree(m->buttonBitmaps[b]);
  }
  // The windows lie on the layers released just below, so they are freed first.
  BmpWin_Free(m->message);
  BmpWin_Free(m->title);
  for (u32 i = 0; i < 3; i++) {
    QJL_BGSysSetBGEnabled(LAYER_MSG + i, FALSE);
    QJL_BGSysReleaseBG(LAYER_MSG + i);
  }
  if (m->font2) QJL_FontFree(m->font2);
  if (m->missions) QJL_HeapFree(m->missions);
  FestivalText_Free(m->text);
  // Has to come last, since m itself lives in the memory this releases.
  QJL_ProcReleaseSubsystem(proc);
  return 1;
}

} // namespace
} // namespace mission_select

QZ_MACHDATA PROC_FUNCTIONS MONOLITH_MISSION_SELECT_PROC_FUNCTIONS = {mission_select::Mission_Init,
                                                                     mission_select::Mission_Main,
                                                                     mission_select::Mission_Exit};

} // namespace QZ_NS
