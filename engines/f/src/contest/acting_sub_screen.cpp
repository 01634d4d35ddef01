// The acting stage's lower screen: pages of preloaded tile maps, the move
// and judge buttons answered by touch or by a key cursor, a press
// animation and a colour flash.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "f/acting_competition.h"
#include "f/bg_config.h"
#include "f/contest.h"
#include "f/contest_effect.h"
#include "f/contest_stage.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/move_table.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/string.h"
#include "f/system.h"
#include "f/text_printer.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/window.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// A page: characters, one of the two preloaded palettes, and a map and a priority for each of the
// four layers. 0xFFFF as charMember leaves the loaded characters alone, and as a tile map it hides
// that layer.
struct ActingSubPageRow {
  u16 charMember;
  u16 palette;
  u16 tileMaps[4];
  u16 priorities[4];
  u8 pad[4];
};
// tiles[] holds offsets that DrawButton adds to the map's own entries, one per state of the press.
// The rectangle includes both its ends.
struct ActingSubButton {
  u16 tiles[3];
  u16 pad;
  u32 rect[4];  // top, bottom, left, right in tiles
};
struct ActingSubEmptyButton {
  u16 tiles;
  u16 pad;
  u32 rect[4];
};

// Filled from the ROM: the preloaded members, the pages, the buttons' touch
// rectangles, values, flashing rows and key grids, their tiles, and the
// four lower layers.
QZ_MACHDATA static u16 sActingSubScreenTileMaps[ACTING_SUB_TILE_MAPS];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingSubScreenTileMaps", sActingSubScreenTileMaps, "u16*5")
QZ_MACHDATA static u16 sActingSubScreenPalettes[2];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingSubScreenPalettes", sActingSubScreenPalettes, "u16*2")
QZ_MACHDATA static ActingSubPageRow sActingSubScreenPages[4];
// Twenty bytes of u16 and the four of pad; the format string must follow any change to the struct.
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingSubScreenPages", sActingSubScreenPages, "u16*10,u8*4")
QZ_MACHDATA static TouchScreenHitTable sActingMoveRects[5];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingMoveRects", sActingMoveRects, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sActingJudgeRects[5];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingJudgeRects", sActingJudgeRects, "u8*4")
QZ_MACHDATA static u32 sActingMoveValues[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingMoveValues", sActingMoveValues, "u32")
QZ_MACHDATA static u32 sActingJudgeValues[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingJudgeValues", sActingJudgeValues, "u32")
QZ_MACHDATA static u8 sActingMoveFlashRows[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingMoveFlashRows", sActingMoveFlashRows, "u8*4")
QZ_MACHDATA static u8 sActingJudgeFlashRows[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingJudgeFlashRows", sActingJudgeFlashRows, "u8*4")
QZ_MACHDATA static u8 sActingMoveKeyGrid[2][2];
// Key grids are stored row by row. A cell holds the button's index in the touch table, so a key
// press and a touch give the same number; 0xFF is a cell without a button.
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingMoveKeyGrid", sActingMoveKeyGrid, "u8*4")
QZ_MACHDATA static u8 sActingJudgeKeyGrid[2][3];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingJudgeKeyGrid", sActingJudgeKeyGrid, "u8*6")
QZ_MACHDATA static ActingSubButton sActingMoveButtons[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingMoveButtons", sActingMoveButtons, "u16*4,u32*4")
QZ_MACHDATA static ActingSubButton sActingJudgeButtons[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingJudgeButtons", sActingJudgeButtons, "u16*4,u32*4")
QZ_MACHDATA static ActingSubEmptyButton sActingEmptyMoveButtons[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingEmptyMoveButtons", sActingEmptyMoveButtons, "u16*2,u32*4")
struct ActingSubPoint {
  u16 x, y;
};
struct ActingSubHeartPoint {
  s32 x, y;
};
// Filled from the ROM: the labels' places (move names, the effects' first
// and second lines, judge names), the appeal hearts' and category icons'
// places by slot, the icons' template and the categories' button colours.
QZ_MACHDATA static ActingSubPoint sActingLabelPositions[ACTING_SUB_WINDOWS];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingLabelPositions", sActingLabelPositions, "u16*2")
QZ_MACHDATA static ActingSubHeartPoint sActingHeartPositions[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingHeartPositions", sActingHeartPositions, "s32*2")
QZ_MACHDATA static ActingSubPoint sActingIconPositions[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingIconPositions", sActingIconPositions, "u16*2")
QZ_MACHDATA static SpriteTemplate sActingIconTemplate;
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingIconTemplate", sActingIconTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static u16 sActingCategoryPalettes[5][16];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingCategoryPalettes", sActingCategoryPalettes, "u16*16")
QZ_MACHDATA static BgTemplate sActingSubScreenBgTemplates[4];
QZ_ASSET(QZ_GAME_CODE, "acting_sub_screen_sActingSubScreenBgTemplates", sActingSubScreenBgTemplates,
         "s32*2,u32*2,u8*8,u32")

namespace {

// SCREEN_MOVES and SCREEN_JUDGES are numbers of preloaded tile maps, not pages: DrawButton takes a
// button's background from them.
enum : u32 {
  ARCHIVE = 45,
  LAYER = BG_LAYER_SUB_0,
  CHAR_SIZE = 0x6000,
  BUTTON_TASK_PRIORITY = 1300,
  FLASH_TASK_PRIORITY = 1320,
  PAGE_TASK_PRIORITY = 10,
  SE_CURSOR = 1500,
  SCREEN_MOVES = 2,
  SCREEN_JUDGES = 3,
  CATEGORY_COLOURS = 38,
  NO_BUTTON = 0xFF,
  KEYS_ANY = PAD_BUTTON_A | PAD_BUTTON_B | PAD_BUTTON_X | PAD_BUTTON_Y | PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT |
             PAD_KEY_RIGHT,
};
enum : s32 { NONE = -1 };
enum : u32 { CURSOR_CHAR = 33021, CURSOR_PLTT = 33009, CURSOR_CELL = 33016, CURSOR_ANIM = 33016 };
// Window numbers are a group's base plus a slot or judge. The three move groups are four apart, so
// move slot 2 has windows 2, 6 and 10; the judges follow at 12 to 14.
enum : u32 {
  LABEL_PLTT = 33008,
  LABEL_PRIORITY = 100,
  LABEL_Y = 264,
  VRAM_SUB = 2,
  ICON_CHARS = 33014,
  NAME_FONT = 2,
  LINE_FONT = 0,
  NAME_COLOUR = 0x10708,
  LINE_COLOUR = 0x10200,
  JUDGE_COLOUR = 0x1090A,
  BACK_MESSAGE = 53,
  WINDOW_NAMES = 0,
  WINDOW_FIRST_LINES = 4,
  WINDOW_SECOND_LINES = 8,
  WINDOW_JUDGES = 12,
};
constexpr s32 kSubScreenOffset = 0x110000;
// What MoveCursor saw this frame: nothing to act on, a cursor that changed button, or one of the
// two answer keys.
enum { MOVED_NONE, MOVED, PRESSED_A, PRESSED_B };

// The cast keeps the index in range even for NONE: -1 becomes 0xFFFFFFFF, which gives row 3.
// Callers that compare with the previous page therefore test for NONE first.
const ActingSubPageRow &Row(s32 page) { return sActingSubScreenPages[(u32)page % 4]; }

u32 OwnContestant(const ActingSubScreen *s) { return s->contest->playerId % 4; }
// Read from the contestant at each call, not cached; 0 means the slot is empty.
u32 SlotMove(const ActingSubScreen *s, u32 slot) {
  return Voskel_GetValue(&s->contest->voskel[OwnContestant(s)], VOSKEL_VALUE_MOVE1 + slot % 4, nullptr);
}

// Null for a page without buttons, which makes ReadInput return before it looks at touch or keys.
const TouchScreenHitTable *Rects(s32 page) {
  return page == ACTING_SUB_PAGE_MOVES ? sActingMoveRects : page == ACTING_SUB_PAGE_JUDGES ? sActingJudgeRects : nullptr;
}

// The tile map of layer 4 over a button: state `s`'s tiles on the page's
// preloaded map.
void DrawButton(ActingSubScreen *s, const u32 rect[4], u16 tiles, u32 screen) {
  // The tile offset is added to the untouched preloaded entry, not to what the layer shows, so the
  // states of a press replace one another and don't add up.
  u16 *map = (u16 *)Bg_GetTilemapBuffer(s->graphics->bgConfig, LAYER);
  const u16 *src = s->tileMaps[screen % ACTING_SUB_TILE_MAPS];
  if (!map || !src) return;
  // The offset goes on the whole 16-bit entry, so the source's palette and flip bits come along. A
  // rectangle of top 2, bottom 5, left 1, right 14 rewrites 4 rows of 14 entries; the limits of 32
  // keep a bad rectangle inside the map.
  for (u32 y = rect[0]; y <= rect[1] && y < 32; y++)
    for (u32 x = rect[2]; x <= rect[3] && x < 32; x++) map[y * 32 + x] = (u16)(tiles + src[y * 32 + x]);
  Bg_ScheduleTilemapTransfer(s->graphics->bgConfig, LAYER);
}

// ---------------------------------------------------------------- the page's objects

void DeleteLabel(ContestText &t) {
  // A label may hold a range of video memory without a sprite, so either one calls for the delete.
  // A label still zeroed is passed over.
  if (t.sprite || t.range.size) ContestText_DeleteSprite(&t);
}

// Runs when a press ends, when a page is set and when the screen is freed, often twice for the
// same page, so the pointers are cleared as their sprites go.
void DeletePageObjects(ActingSubScreen *s) {
  for (ContestText &t : s->labels) DeleteLabel(t);
  for (ManagedSprite *&icon : s->icons) ContestCategoryIcon_DeleteSprite(icon), icon = nullptr;
  for (auto &row : s->hearts)
    for (ManagedSprite *&h : row) ActingTouch_FreeSprite(h), h = nullptr;
  ActingTouch_FreeSprite(s->marker);
  s->marker = nullptr;
}

// A label from a window (printed in advance, or for `text` now) at (x, y),
// centred on x when asked.
void AddLabel(ActingSubScreen *s, u32 slot, const Window *prepared, s32 width, const String *text, u32 font,
              u32 colour, s32 x, s32 y, BOOL centre) {
  // Label slots are not window numbers: the judge page puts windows 12 to 14 in labels 0 to 2. A
  // slot must have been emptied by DeletePageObjects before it is filled again.
  ContestText &label = s->labels[slot % ACTING_SUB_LABELS];
  if (label.sprite) ErrorHandling_AssertFail();
  if (!s->textManager) return;
  Window own;
  // A window that was not printed, such as one whose text was missing, gives no label.
  if (prepared && !prepared->pixels) return;
  if (!prepared) {
    if (!text) return;
    width = (s32)Font_CalcStringWidth(font, text, 0);
    Window_Init(&own);
    // The width is rounded up to whole tiles, with one as the least: 50 pixels take 7 tiles and an
    // empty text takes 1.
    Window_AddToTopLeftCorner(s->graphics->bgConfig, &own, (u8)((width + 7) / 8 ? (width + 7) / 8 : 1), 2, 0, 0);
    if (!own.pixels) return;
    // The text goes into the window's pixels without a transfer to the layer, because the sprite
    // below is made from those pixels.
    Text_AddPrinterWithParamsAndColor(&own, font, text, 0, 0, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
  }
  // Centring uses the width in pixels, not in tiles: 50 pixels around x 128 start at 103.
  if (centre) x -= width / 2;
  ContestText_CreateSpriteFromWindow(ACTING_HEAP, s->graphics->spriteManager, s->textManager, &label,
                                     prepared ? prepared : &own, width, 0, LABEL_PLTT, x, y + LABEL_Y, 0,
                                     LABEL_PRIORITY, VRAM_SUB);
  // The window made here has served once the sprite exists. A prepared one stays, so that the page
  // can be opened again without printing.
  if (!prepared) Window_Remove(&own);
}

// Moves a label's text and its icons by dy.
void Nudge(ActingSubScreen *s, s32 dy) {
  const ActingButtonAnim &b = s->button;
  // The label is NONE until a first button is pressed.
  if (b.label < 0) return;
  const auto nudgeText = [&](ContestText &t) {
    if (!t.sprite) return;
    s32 x, y;
    FontOAM_GetXY(t.sprite, &x, &y);
    FontOAM_SetXY(t.sprite, x, y + dy);
  };
  const auto nudgeSprite = [&](ManagedSprite *m) {
    if (m) ManagedSprite_OffsetPositionXY(m, 0, (s16)dy);
  };
  nudgeText(s->labels[b.label % ACTING_SUB_LABELS]);
  // A move button carries three labels four apart, so slot 1 moves labels 1, 5 and 9, together
  // with its icon and its hearts. A judge button carries its one label, and the marker if
  // StartButton was told it sits there.
  if (b.isMove) {
    nudgeText(s->labels[(b.label + 4) % ACTING_SUB_LABELS]);
    nudgeText(s->labels[(b.label + 8) % ACTING_SUB_LABELS]);
    nudgeSprite(s->icons[b.label % 4]);
    for (ManagedSprite *h : s->hearts[b.label % 4]) nudgeSprite(h);
  } else if (b.marker) {
    nudgeSprite(s->marker);
  }
}

// The press lasts three runs. The first draws tiles[2] and lifts the contents by 2, the second
// draws tiles[1] and lowers them by 1, and the third deletes the page's objects and ends the task.
// The contents are thus 1 above their place when they go, and a page has to be set again to bring
// objects back.
void ButtonTask(SysTask *task, void *param) {
  ActingSubScreen *s = (ActingSubScreen *)param;
  ActingButtonAnim &b = s->button;
  switch (b.frame++) {
  case 0:
    DrawButton(s, b.rect, b.tiles[2], b.screen);
    Nudge(s, -2);
    break;
  case 1:
    DrawButton(s, b.rect, b.tiles[1], b.screen);
    Nudge(s, 1);
    break;
  default:
    DeletePageObjects(s);
    // Clearing the pointer is what ActingSubScreen_IsIdle sees and what lets StartButton run
    // again.
    b.task = nullptr;
    SysTask_Done(task);
    break;
  }
}

// One press at a time: the single ActingButtonAnim is the task's whole state, so it is filled
// before the task starts. `label` is both the button's value and the first label it moves.
void StartButton(ActingSubScreen *s, const ActingSubButton &button, u32 screen, s32 label, BOOL marker) {
  if (s->button.task) ErrorHandling_AssertFail();
  ActingButtonAnim &b = s->button;
  b.frame = 0;
  b.label = (s8)label;
  // The map number also tells the two kinds of button apart for Nudge.
  b.isMove = screen == SCREEN_MOVES;
  b.marker = (u8)(marker ? 1 : 0);
  b.screen = (u8)screen;
  std::memcpy(b.tiles, button.tiles, sizeof b.tiles);
  std::memcpy(b.rect, button.rect, sizeof b.rect);
  b.task = SysTask_Start(ButtonTask, s, BUTTON_TASK_PRIORITY);
}

// Strength runs from 0 to 4096 and is divided by 256 to give the blend's 0 to 16. With
// StartFlash's values it goes 3840, 2560, 1280, 0: the step comes before the blend, so the row is
// blended towards white at 10, then 5, then 0, and the task ends on its third run.
void FlashTask(SysTask *task, void *param) {
  ActingSubScreen *s = (ActingSubScreen *)param;
  ActingColourFlash &f = s->flash;
  s32 strength = f.strength + f.speed;
  // The sign of the speed decides which end finishes the flash. It is tested before the clamping,
  // so that a step past the end counts as reaching it.
  const bool done = f.speed < 0 ? strength <= 0 : strength >= 4096;
  if (strength < 0) strength = 0;
  if (strength > 4096) strength = 4096;
  f.strength = (s16)strength;
  // The row is a palette row of 16 colours: row 5 starts at colour 80. The last downward step
  // blends with 0, which leaves the colours unblended.
  PaletteData_Blend(s->graphics->palettes, PLTTBUF_SUB_BG, (u16)(f.row * 16), 16, (u8)(strength / 256), 0x7FFF);
  if (done) {
    f.task = nullptr;
    SysTask_Done(task);
  }
}

void StartFlash(ActingSubScreen *s, u8 row) {
  // Comes before the assertion, so a button without a row to flash starts nothing.
  if (row == NO_BUTTON) return;
  if (s->flash.task) ErrorHandling_AssertFail();
  s->flash.strength = 3840;
  s->flash.speed = -1280;
  s->flash.step = 0;
  s->flash.row = (u8)(row % 16);
  s->flash.task = SysTask_Start(FlashTask, s, FLASH_TASK_PRIORITY);
}

// Right after the vertical blank: the page's characters, then which of
// the four layers show.
void PageTask(SysTask *task, void *param) {
  ActingSubScreen *s = (ActingSubScreen *)param;
  // Null when the page kept the characters of the one before. The buffer belongs to this task once
  // queued and is freed after the upload.
  if (s->pendingChars) {
    Bg_LoadTiles(s->graphics->bgConfig, LAYER, s->pendingChars, CHAR_SIZE, 0);
    Heap_Free(s->pendingChars);
    s->pendingChars = nullptr;
  }
  // The page is read now and not when the task was queued, so after two page changes before one
  // blank the later page is shown.
  const ActingSubPageRow &row = Row(s->page);
  for (u32 l = 0; l < 4; l++) GXLayers_EngineBToggleLayers((u8)(1 << l), row.tileMaps[l] != 0xFFFF);
  s->pageTask = nullptr;
  SysTask_Done(task);
}

// A move of the cursor in a grid of `rows` x `columns` cells: empty
// cells are skipped, a button spanning two cells keeps it where it was.
u32 MoveCursor(ActingSubScreen *s, const u8 *grid, u32 rows, u32 columns) {
  // The keys newly pressed this frame, so holding a direction does not repeat the move.
  const u32 keys = gSystem.pressedKeys;
  s32 row = s->cursorRow, column = s->cursorColumn;
  const u8 old = grid[row * columns + column];
  // Steps along one axis; `row` and `column` are captured by reference, so the grid lookup follows
  // the axis being walked. Leaving the grid, at the first step or while passing over empty cells,
  // puts the axis back where it began, with no wrapping.
  const auto walk = [&](s32 *axis, s32 step, s32 limit) {
    const s32 from = *axis;
    *axis += step;
    if (*axis < 0 || *axis >= limit) *axis = from;
    while (grid[row * columns + column] == NO_BUTTON) {
      *axis += step;
      if (*axis < 0 || *axis >= limit) {
        *axis = from;
        break;
      }
    }
  };
  // One key is answered per call, in this order: a direction pressed together with A moves the
  // cursor and the A is dropped.
  if (keys & PAD_KEY_UP) walk(&row, -1, (s32)rows);
  else if (keys & PAD_KEY_DOWN) walk(&row, 1, (s32)rows);
  else if (keys & PAD_KEY_LEFT) walk(&column, -1, (s32)columns);
  else if (keys & PAD_KEY_RIGHT) walk(&column, 1, (s32)columns);
  else if (keys & PAD_BUTTON_A) return PRESSED_A;
  else if (keys & PAD_BUTTON_B) return PRESSED_B;
  else return MOVED_NONE;
  // Landing on another cell of the same button counts as no move. If columns 0 and 1 of a row hold
  // the same button, right from column 0 leaves the cursor in column 0, without a sound.
  if (grid[row * columns + column] == old || (row == s->cursorRow && column == s->cursorColumn)) return MOVED_NONE;
  s->cursorRow = (u8)row;
  s->cursorColumn = (u8)column;
  Sound_PlayEffect(SE_CURSOR);
  return MOVED;
}

// The cursor is drawn 8 pixels inside the touch rectangle on each side: edges at 16 and 112 put it
// at 24 and 104. An empty cell leaves it as it was.
void ShowCursor(ActingSubScreen *s, const TouchScreenHitTable *rects, u8 index) {
  if (index == NO_BUTTON || !s->cursor) return;
  const auto &r = rects[index % 4].rect;
  ContestCursor_SetRect(s->cursor, r.left + 8, r.right - 8, r.top + 8, r.bottom - 8, kSubScreenOffset);
}

s32 GridKeys(ActingSubScreen *s, BOOL init, const u8 *grid, u32 rows, u32 columns, const TouchScreenHitTable *rects,
             u8 *saved, bool judges) {
  // The opening call places the cursor and answers no key; later calls move it or return the index
  // of the button under it.
  if (init) {
    s->cursorRow = (u8)(saved[0] % rows);
    s->cursorColumn = (u8)(saved[1] % columns);
    if (!judges) {
      const u8 cell = grid[s->cursorRow * columns + s->cursorColumn];
      // The saved slot may hold no move by now, in which case the cursor and the saved cell both
      // go back to the top left.
      if (cell == NO_BUTTON || !SlotMove(s, cell)) saved[0] = saved[1] = s->cursorRow = s->cursorColumn = 0;
    }
    ShowCursor(s, rects, grid[s->cursorRow * columns + s->cursorColumn]);
    return NONE;
  }
  // Taken before MoveCursor, which leaves the position alone when it reports A, so this is still
  // the button under the cursor.
  const u8 cell = grid[s->cursorRow * columns + s->cursorColumn];
  switch (MoveCursor(s, grid, rows, columns)) {
  case PRESSED_A: return cell == NO_BUTTON ? (s32)NONE : (s32)cell;
  // B is a shortcut to the judge page's way back and does nothing on the move page.
  case PRESSED_B: return judges ? (s32)ACTING_JUDGE_BACK : NONE;
  case MOVED: ShowCursor(s, rects, grid[s->cursorRow * columns + s->cursorColumn]); return NONE;
  default: return NONE;
  }
}

s32 PageKeys(ActingSubScreen *s, BOOL init) {
  if (s->page == ACTING_SUB_PAGE_MOVES)
    return GridKeys(s, init, &sActingMoveKeyGrid[0][0], 2, 2, sActingMoveRects, s->savedMove, false);
  return GridKeys(s, init, &sActingJudgeKeyGrid[0][0], 2, 3, sActingJudgeRects, s->savedJudge, true);
}

// Keys start out asleep. The first one wakes the cursor and is used up by that: pressing A with no
// cursor shown chooses nothing.
s32 KeyLogic(ActingSubScreen *s) {
  if (s->page != ACTING_SUB_PAGE_MOVES && s->page != ACTING_SUB_PAGE_JUDGES) return NONE;
  if (s->keyMode) return PageKeys(s, FALSE);
  // After a choice made by key, the next page with buttons shows its cursor at once, with no key
  // and no sound.
  if (!s->lastByKey) {
    if (!(gSystem.pressedKeys & KEYS_ANY)) return NONE;
    Sound_PlayEffect(SE_CURSOR);
  }
  s->keyMode = 1;
  PageKeys(s, TRUE);
  return NONE;
}

// The pressed button's cell is where the cursor comes back to.
void SavePressed(ActingSubScreen *s, s32 index) {
  const bool moves = s->page == ACTING_SUB_PAGE_MOVES;
  if (!moves && index == (s32)ACTING_JUDGE_BACK) return;
  const u8 *grid = moves ? &sActingMoveKeyGrid[0][0] : &sActingJudgeKeyGrid[0][0];
  const u32 columns = moves ? 2 : 3;
  u8 *saved = moves ? s->savedMove : s->savedJudge;
  // Both grids have two rows. The first match wins, so a button over several cells is saved at its
  // first one; cell 4 of the judge grid is row 1, column 1.
  for (u32 c = 0; c < 2 * columns; c++)
    if (grid[c] == index) {
      saved[0] = (u8)(c / columns), saved[1] = (u8)(c % columns);
      return;
    }
}

s32 ChooseMove(ActingSubScreen *s, s32 value, u8 row) {
  // The order matters: NONE is turned away before the value is used as a slot. An empty slot and
  // the one refused by EnterMovePage give no answer, flash or animation.
  if (value < 0 || value > 3 || !SlotMove(s, (u32)value) || value == s->disabledSlot) return NONE;
  StartFlash(s, row);
  StartButton(s, sActingMoveButtons[value], SCREEN_MOVES, value, FALSE);
  return value;
}

s32 ChooseJudge(ActingSubScreen *s, s32 value, u8 row) {
  // A value outside the four buttons is handed back unchanged and without animation, which is how
  // NONE gets through.
  if (value < 0 || value > 3) return value;
  StartFlash(s, row);
  // The marker moves only with the head judge's own button; value 3, whose label is the way back,
  // has no marker.
  StartButton(s, sActingJudgeButtons[value], SCREEN_JUDGES, value,
              value < 3 && (u32)value == s->contest->mainJudgeSlot % 3);
  return value;
}

// The move page: an empty slot's button and a move the rules refuse this
// turn take the disabled colours.
void EnterMovePage(ActingSubScreen *s) {
  // Worked out afresh at each entry, since the move the rules refuse depends on the contest's
  // progress.
  s->disabledSlot = NONE;
  PaletteData *pal = s->graphics->palettes;
  const u32 own = OwnContestant(s);
  for (u32 slot = 0; slot < 4; slot++) {
    const u32 move = SlotMove(s, slot);
    bool disabled = !move;
    // Drawn over the map that SetPage has already put in the layer's buffer, so this page must be
    // entered after the maps are loaded.
    if (!move) DrawButton(s, sActingEmptyMoveButtons[slot].rect, sActingEmptyMoveButtons[slot].tiles, SCREEN_MOVES);
    else if (!ActingCompetition_IsMoveSelectable(s->progress, own, move)) {
      // disabledSlot has room for one slot, so a second refused move breaks the rule it stands on.
      if (s->disabledSlot != NONE) ErrorHandling_AssertFail();
      s->disabledSlot = (s8)slot;
      disabled = true;
    }
    if (move) {
      // Slot 3 takes windows and labels 3, 7 and 11: the name and the effect's two lines.
      for (u32 line = 0; line < 3; line++) {
        const u32 n = slot + 4 * line;
        const ActingSubPoint &at = sActingLabelPositions[n];
        if (s->windows) AddLabel(s, n, &s->windows[n], s->widths[n], nullptr, 0, 0, at.x, at.y, FALSE);
      }
      // Slot n has palette row n + 4, and 32 bytes are its 16 colours: slot 2 fills colours 96 to
      // 111.
      PaletteData_LoadBuffer(pal, sActingCategoryPalettes[s->categories[slot] % 5], PLTTBUF_SUB_BG, (slot + 4) * 16,
                             32);
    }
    // Loaded after the category's colours so that it replaces them. The pointer counts colours, so
    // 128 is row 8 of the second page palette. A refused move keeps its texts and icon; an empty
    // slot has neither.
    if (disabled && s->pagePalettes[1])
      PaletteData_LoadBuffer(pal, s->pagePalettes[1] + 128, PLTTBUF_SUB_BG, (slot + 4) * 16, 32);
    if (!move || !s->graphics->spriteSystem) continue;
    // A copy, because the position and the character resource change with the slot while the
    // template is shared.
    SpriteTemplate t = sActingIconTemplate;
    t.x = (s16)sActingIconPositions[slot].x, t.y = (s16)sActingIconPositions[slot].y;
    t.resources[0] = ICON_CHARS + (s32)slot;
    ManagedSprite *&icon = s->icons[slot];
    icon = ContestCategoryIcon_CreateSprite(s->graphics->spriteSystem, s->graphics->spriteManager, s->categories[slot],
                                            &t);
    if (icon && !icon->sprite) ContestCategoryIcon_DeleteSprite(icon), icon = nullptr;  // its resources are missing
    // The appeal the move earns, a heart each ten, none past six.
    const s32 appeal = (s8)sub_02095734(s->effects[slot]);
    // The size of the appeal counts, not its sign: 45 gives 4 hearts and -30 gives 3. The signed
    // value still goes to the heart's constructor below.
    u32 count = (u32)(appeal < 0 ? -appeal : appeal) / 10;
    if (count > ACTING_SUB_HEARTS) {
      ErrorHandling_AssertFail();
      count = ACTING_SUB_HEARTS;
    }
    const ActingSubHeartPoint &h = sActingHeartPositions[slot];
    for (u32 i = 0; i < count; i++)
      s->hearts[slot][i] = ActingTouch_NewAppealHeart(s->graphics->spriteSystem, s->graphics->spriteManager,
                                                      h.x + 8 * (s32)i, h.y, appeal);
  }
}

// The judge page: the judges' names, the way back and the head judge's
// marker.
void EnterJudgePage(ActingSubScreen *s) {
  // Names come from windows 12 to 14 but take labels 0 to 2, matching the button values that Nudge
  // uses as label numbers.
  for (u32 j = 0; j < 3; j++) {
    const u32 n = WINDOW_JUDGES + j;
    const ActingSubPoint &at = sActingLabelPositions[n];
    if (s->windows) AddLabel(s, j, &s->windows[n], s->widths[n], nullptr, 0, 0, at.x, at.y, TRUE);
  }
  if (s->graphics->rows) {
    String *back = MessageLoader_GetNewString(s->graphics->rows, BACK_MESSAGE);
    // No window was prepared for this text, so it is printed here. Label 3 makes it move with
    // button 3.
    AddLabel(s, 3, nullptr, 0, back, NAME_FONT, JUDGE_COLOUR, 128, 164, TRUE);
    if (back) String_Free(back);
  }
  if (s->graphics->spriteSystem)
    s->marker = ActingTouch_NewHeadJudgeMarker(s->graphics->spriteSystem, s->graphics->spriteManager,
                                               s->contest->mainJudgeSlot);
}

// The title page: the contest category's 16 colours at colour 32.
void EnterTitlePage(ActingSubScreen *s) {
  // The fallback guards the colour offset; the title texts below still use the category as the
  // contest has it.
  u32 category = s->contest->category;
  if (category >= 5) {
    std::fprintf(stderr, "acting stage: category %u read as 0\n", category);
    category = 0;
  }
  // Source and target are counted in colours and the size in bytes: category 3 copies colours 48
  // to 63 of the file to colours 32 to 47.
  PaletteData_LoadBufferFromFile(s->graphics->palettes, ARCHIVE, CATEGORY_COLOURS, ACTING_HEAP, PLTTBUF_SUB_BG, 32, 32,
                                 (u16)(category * 16));
  // Without the message bank the page still has its colours, just no title lines.
  if (!s->graphics->rows) return;
  const Contest *c = s->contest;
  const u32 messages[2] = {Contest_GetContestRankTitleMessageID(c->rank, c->mode, c->isLink),
                           Contest_GetFullContestTypeMessageID(c->category, c->mode)};
  for (u32 n = 0; n < 2; n++) {
    String *text = MessageLoader_GetNewString(s->graphics->rows, messages[n]);
    AddLabel(s, n, nullptr, 0, text, LINE_FONT, LINE_COLOUR, 128, n ? 159 : 127, TRUE);
    if (text) String_Free(text);
  }
}

// One of the windows printed in advance, two tiles high.
void Prepare(ActingSubScreen *s, u32 n, String *text, u32 font, u32 colour) {
  // Takes over `text` and frees it. With no text the window stays without pixels, and AddLabel
  // later leaves that label out.
  if (!text) return;
  const s32 width = (s32)Font_CalcStringWidth(font, text, 0);
  const u32 tiles = ((u32)width + 7) / 8;
  Window_AddToTopLeftCorner(s->graphics->bgConfig, &s->windows[n], (u8)(tiles ? tiles : 1), 2, 0, 0);
  if (s->windows[n].pixels)
    Text_AddPrinterWithParamsAndColor(&s->windows[n], font, text, 0, 0, TEXT_SPEED_NO_TRANSFER, colour, nullptr);
  // The width in pixels is kept because the window's is rounded up: 83 pixels make a window of 88,
  // and centring on 88 would shift the text.
  s->widths[n] = width;
  String_Free(text);
}

}  // namespace

void ActingSubScreen_InitBgLayers(BgConfig *bgConfig) {
  // The four layers are numbered in a row from LAYER, so template, layer and visibility bit share
  // one index. Maps are cleared and scrolling set to 0 so that nothing of an earlier screen shows.
  for (u32 l = 0; l < 4; l++) {
    Bg_InitFromTemplate(bgConfig, (u8)(LAYER + l), &sActingSubScreenBgTemplates[l], 0);
    Bg_ClearTilemap(bgConfig, (u8)(LAYER + l));
    Bg_SetOffset(bgConfig, (u8)(LAYER + l), BG_OP_SET_X, 0);
    Bg_SetOffset(bgConfig, (u8)(LAYER + l), BG_OP_SET_Y, 0);
  }
}

void ActingSubScreen_FreeBgLayers(BgConfig *bgConfig) {
  for (u32 l = 0; l < 4; l++) {
    // Hidden before its buffer is freed.
    GXLayers_EngineBToggleLayers((u8)(1 << l), FALSE);
    Bg_FreeTilemapBuffer(bgConfig, (u8)(LAYER + l));
  }
}

// Builds the state with no page shown. The caller goes on with SetMoves, which prints the texts,
// then SetPage, and reads input after that. The contest, graphics and progress are borrowed and
// must outlive the result.
ActingSubScreen *ActingSubScreen_New(Contest *contest, ActingGraphics *graphics, const ActingProgress *progress) {
  ActingSubScreen *s = (ActingSubScreen *)Heap_Alloc(ACTING_HEAP, sizeof(ActingSubScreen));
  if (!s) return nullptr;
  // Zero stands for "none" in the pointers and tasks; the signed fields, where 0 is a real page,
  // slot or label, are set to NONE below.
  std::memset(s, 0, sizeof *s);
  s->contest = contest;
  s->graphics = graphics;
  s->progress = progress;
  s->page = NONE;
  s->disabledSlot = NONE;
  s->button.label = NONE;
  s->textManager = FontOAMManager_New(ACTING_SUB_LABELS, ACTING_HEAP);
  VARC *archive = VARC_ctor(ARCHIVE, ACTING_HEAP);
  for (u32 n = 0; n < ACTING_SUB_TILE_MAPS; n++) {
    s->tileMaps[n] = (u16 *)Heap_Alloc(ACTING_HEAP, ACTING_SUB_TILE_MAP_SIZE);
    // A missing or short map then leaves zero entries and not leftovers of the heap.
    std::memset(s->tileMaps[n], 0, ACTING_SUB_TILE_MAP_SIZE);
    void *screen = nullptr;
    void *file = archive ? Graphics_GetScrnDataFromOpenVARC(archive, sActingSubScreenTileMaps[n], TRUE, &screen,
                                                            ACTING_HEAP)
                         : nullptr;
    u8 w = 0, h = 0;
    const u16 *entries = screen ? Graphics_GetScreenEntries(screen, &w, &h) : nullptr;
    // The copy is bounded by both sizes; a map of 32 by 24 entries counts as 1536 bytes. The
    // entries lie inside the file, so the file is freed after the copy.
    if (entries) std::memcpy(s->tileMaps[n], entries, std::min<u32>(ACTING_SUB_TILE_MAP_SIZE, (u32)w * h * 2));
    else std::fprintf(stderr, "acting stage: lower screen map %u is missing or unreadable\n", n);
    if (file) Heap_Free(file);
  }
  for (u32 n = 0; n < 2; n++) {
    s->pagePalettes[n] = (u16 *)Heap_Alloc(ACTING_HEAP, ACTING_SUB_PALETTE_SIZE);
    // The live lower-screen palette buffer serves as the loading place and the result is copied
    // out of it. Creating the screen therefore overwrites those colours, and SetPage puts the
    // right ones in.
    PaletteData_LoadBufferFromFileStart(graphics->palettes, ARCHIVE, sActingSubScreenPalettes[n], ACTING_HEAP,
                                        PLTTBUF_SUB_BG, ACTING_SUB_PALETTE_SIZE, 0);
    std::memcpy(s->pagePalettes[n], PaletteData_GetUnfadedBuffer(graphics->palettes, PLTTBUF_SUB_BG),
                ACTING_SUB_PALETTE_SIZE);
  }
  if (archive) VARC_dtor(archive);
  return s;
}

// Must come before the first move or judge page, which take their labels, colours and icons from
// what is stored here.
void ActingSubScreen_SetMoves(ActingSubScreen *s, const u16 moves[4]) {
  for (u32 slot = 0; slot < 4; slot++) {
    s->effects[slot] = moves[slot] ? (u8)MoveTable_LoadParam(moves[slot], MOVEATTRIBUTE_CONTEST_EFFECT) : 0;
    s->categories[slot] = moves[slot] ? (u8)MoveTable_LoadParam(moves[slot], MOVEATTRIBUTE_CONTEST_TYPE) : 0;
  }
  ActingGraphics *g = s->graphics;
  if (!s->windows && g->bgConfig) s->windows = Window_New(ACTING_HEAP, ACTING_SUB_WINDOWS);
  if (s->windows) {
    for (u32 slot = 0; slot < 4; slot++) {
      // An empty slot gets no windows; EnterMovePage skips its labels by the same test on the
      // move.
      if (!moves[slot]) continue;
      Prepare(s, WINDOW_NAMES + slot, MessageUtil_MoveName(moves[slot], ACTING_HEAP), NAME_FONT, NAME_COLOUR);
      u16 lines[2];
      Contest_LoadTwoLineContestEffectMessages(s->effects[slot], &lines[0], &lines[1]);
      for (u32 l = 0; l < 2 && g->descriptions; l++)
        Prepare(s, (l ? WINDOW_SECOND_LINES : WINDOW_FIRST_LINES) + slot,
                MessageLoader_GetNewString(g->descriptions, lines[l]), LINE_FONT, LINE_COLOUR);
    }
    for (u32 j = 0; j < 3; j++) {
      // The judge's number is the record's first two bytes, low byte first: 0x2C, 0x01 is 300.
      const u8 *record = s->contest->judgeBlock + j * CONTEST_JUDGE_RECORD_SIZE;
      Prepare(s, WINDOW_JUDGES + j, Contest_GetJudgeName((u32)(record[0] | record[1] << 8), ACTING_HEAP), NAME_FONT,
              JUDGE_COLOUR);
    }
  }
  // The cursor's sprite is built from these four resources, so they are loaded first.
  ContestCursor_LoadResources(g->spriteSystem, g->spriteManager, g->palettes, CURSOR_CHAR, CURSOR_PLTT, CURSOR_CELL,
                              CURSOR_ANIM);
  s->cursor = ContestCursor_New(g->spriteSystem, g->spriteManager, ACTING_HEAP, CURSOR_CHAR, CURSOR_PLTT, CURSOR_CELL,
                                CURSOR_ANIM, 5, 0);
}

// Colours and map buffers change at once, while characters and layer visibility wait for PageTask
// after the vertical blank. `force` reloads maps and characters that the previous page already
// had; the first page has nothing to keep and forces itself.
void ActingSubScreen_SetPage(ActingSubScreen *s, u32 page, BOOL force, s32) {
  if (s->page == NONE) force = TRUE;
  const s32 previous = s->page;
  const ActingSubPageRow &row = Row((s32)page);
  BgConfig *bg = s->graphics->bgConfig;
  for (u32 l = 0; l < 4; l++) Bg_SetPriority((u8)(LAYER + l), (u8)row.priorities[l]);
  // Reloaded even when both pages use the same palette, because the title and move pages write
  // their own rows over it. It has to precede the Enter functions for the same reason.
  if (s->pagePalettes[row.palette % 2])
    PaletteData_LoadBuffer(s->graphics->palettes, s->pagePalettes[row.palette % 2], PLTTBUF_SUB_BG, 0,
                           ACTING_SUB_PALETTE_SIZE);
  for (u32 l = 0; l < 4; l++) {
    const u16 map = row.tileMaps[l];
    // A layer that already shows this map is left alone, along with any button state drawn on it;
    // `force` brings back the plain map.
    if (map == 0xFFFF || (!force && previous != NONE && Row(previous).tileMaps[l] == map)) continue;
    Bg_LoadTilemapBuffer(bg, (u8)(LAYER + l), s->tileMaps[map % ACTING_SUB_TILE_MAPS], ACTING_SUB_TILE_MAP_SIZE);
    Bg_ScheduleTilemapTransfer(bg, (u8)(LAYER + l));
  }
  s->page = (s8)(page % 4);
  // The old objects go before the new page makes its own, as AddLabel asserts on a label still in
  // use.
  DeletePageObjects(s);
  if (page == ACTING_SUB_PAGE_TITLE) EnterTitlePage(s);
  else if (page == ACTING_SUB_PAGE_MOVES) EnterMovePage(s);
  else if (page == ACTING_SUB_PAGE_JUDGES) EnterJudgePage(s);
  const u16 chars = row.charMember;
  if (chars != 0xFFFF && (force || previous == NONE || Row(previous).charMember != chars)) {
    // A page set before the last one was uploaded replaces its waiting characters.
    if (s->pendingChars) Heap_Free(s->pendingChars);
    G2dCharacterData *data = nullptr;
    s->pendingChars = nullptr;
    void *file = Graphics_GetCharData(ARCHIVE, chars, TRUE, &data, ACTING_HEAP);
    // PageTask uploads exactly CHAR_SIZE bytes, so a shorter file is refused and the characters
    // already loaded stay.
    if (file && data && data->pRawData && data->szByte >= CHAR_SIZE) {
      s->pendingChars = Heap_Alloc(ACTING_HEAP, CHAR_SIZE);
      std::memcpy(s->pendingChars, data->pRawData, CHAR_SIZE);
    } else {
      std::fprintf(stderr, "acting stage: lower screen characters %u are missing or short\n", (unsigned)chars);
    }
    if (file) Heap_Free(file);
  }
  // One waiting task is enough, since it reads the page and the characters when it runs.
  if (!s->pageTask) s->pageTask = SysTask_ExecuteAfterVBlank(PageTask, s, PAGE_TASK_PRIORITY);
}

// Returns the chosen value, or a negative number for no choice. Call it when
// ActingSubScreen_IsIdle holds: a choice during a running flash or press trips the assertions in
// StartFlash and StartButton.
s32 ActingSubScreen_ReadInput(ActingSubScreen *s) {
  if (s->page == NONE) {
    ErrorHandling_AssertFail();
    return NONE;
  }
  const TouchScreenHitTable *rects = Rects(s->page);
  if (!rects) return NONE;
  // Touch comes first; the keys are looked at only in a frame without a touched button.
  s32 index = TouchScreen_CheckRectanglePressed(rects);
  const bool byKey = index < 0;
  if (byKey) index = KeyLogic(s);
  const bool moves = s->page == ACTING_SUB_PAGE_MOVES;
  // `index` is a place in the touch table and `value` is what the button means; the tables
  // translate one to the other, so the layout can differ from the numbering of moves or judges.
  const s32 value = index < 0 ? NONE : (s32)(moves ? sActingMoveValues : sActingJudgeValues)[index % 4];
  const u8 row = index < 0 ? (u8)NO_BUTTON : (moves ? sActingMoveFlashRows : sActingJudgeFlashRows)[index % 4];
  const s32 choice = moves ? ChooseMove(s, value, row) : ChooseJudge(s, value, row);
  if (choice < 0) return choice;
  // Reached by accepted choices alone: a refused move changes neither the saved cell nor the key
  // mode.
  SavePressed(s, index);
  // The cursor goes away during the animation; lastByKey then decides whether it returns unasked.
  s->keyMode = 0;
  if (s->cursor) ContestCursor_Hide(s->cursor);
  s->lastByKey = byKey;
  return choice;
}

// The flash takes three runs and so does the press, but they are separate tasks, so both must have
// ended.
BOOL ActingSubScreen_IsIdle(const ActingSubScreen *s) { return !s->button.task && !s->flash.task; }

void ActingSubScreen_Free(ActingSubScreen *s) {
  if (!s) return;
  // The tasks hold a pointer to this state, so they are stopped before anything they use is freed.
  if (s->button.task) SysTask_Done(s->button.task);
  if (s->flash.task) SysTask_Done(s->flash.task);
  if (s->pageTask) SysTask_Done(s->pageTask);
  if (s->pendingChars) Heap_Free(s->pendingChars);
  DeletePageObjects(s);
  // After DeletePageObjects, because the labels' sprites belong to this manager.
  if (s->textManager) FontOAMManager_Free(s->textManager);
  if (s->windows) {
    for (u32 n = 0; n < ACTING_SUB_WINDOWS; n++)
      if (s->windows[n].pixels) Window_Remove(&s->windows[n]);
    Windows_Delete(s->windows, ACTING_SUB_WINDOWS);
  }
  if (s->cursor) {
    ContestCursor_UnloadResources(s->graphics->spriteManager, CURSOR_CHAR, CURSOR_PLTT, CURSOR_CELL, CURSOR_ANIM);
    ContestCursor_Free(s->cursor);
  }
  for (u16 *map : s->tileMaps) Heap_Free(map);
  for (u16 *pal : s->pagePalettes) Heap_Free(pal);
  Heap_Free(s);
}

}  // namespace QZ_NS
