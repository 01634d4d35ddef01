// The sentence editor's word selection: the category panel's cursor over
// the 12 groups or the 27 letters and their cancel button, the word list's
// cursor with its rows, columns and pages, and the word put into the slot.
#include <cstring>

#include "base/machine_mem.h"
#include "f/easy_chat_editor.h"
#include "f/services.h"
#include "f/string.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// The six bytes after x and y are cursor targets, stored as letter indexes or as EASY_CHAT_NO_MOVE
// where the way is blocked. The layout must match the asset's one u16 and eight u8.
struct LetterEntry {
  u16 character;
  u8 x, y;
  u8 above, below, left, right;
  u8 topOfColumn, bottomOfColumn;
};

}  // namespace

// Each group's {up, down, left, right} neighbour.
QZ_MACHDATA static u8 adjacentGroups[EASY_CHAT_GROUPS][4];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_EasyChat_HandleGroupModeCursorMovement.adjacentGroups", adjacentGroups, "u8*4")
QZ_MACHDATA static LetterEntry sABCModeChars[EASY_CHAT_LETTERS];
QZ_ASSET(QZ_GAME_CODE, "easy_chat_sABCModeChars", sABCModeChars, "u16,u8*8")

namespace {

enum : u32 {
  SOUND_SELECT = 1500,
  SOUND_SWITCH = 1508,
  SOUND_EMPTY = 1522,
  PAGE_ROWS = 5,
  PAGE_WORDS = 10,
};

enum : u16 {
  KEY_A = 0x1,
  KEY_B = 0x2,
  KEY_RIGHT = 0x10,
  KEY_LEFT = 0x20,
  KEY_UP = 0x40,
  KEY_DOWN = 0x80,
  KEY_R = 0x100,
  KEY_L = 0x200,
};

// The bounds check for all letter table access. Callers have to cope with nullptr, as the assert
// may return.
const LetterEntry *Letter(u32 index) {
  if (index >= EASY_CHAT_LETTERS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &sABCModeChars[index];
}

// The member pointer picks which link to follow. A bad index gives EASY_CHAT_NO_MOVE, so it reads
// like a blocked direction.
u32 Neighbour(u32 index, u8 LetterEntry::*field) {
  const LetterEntry *e = Letter(index);
  return e ? (u32)(e->*field) : (u32)EASY_CHAT_NO_MOVE;
}

void Command(EasyChatApp *app, u32 command) { EasyChatDisplay_StartCommand(app->display, command); }
BOOL Idle(const EasyChatApp *app) { return EasyChatDisplay_IsIdle(app->display); }

// The category is a letter index or a group index depending on the mode, so it means nothing once
// the mode has changed.
u32 CategoryWordCount(const EasyChatApp *app, u32 category) {
  return app->mode == EASY_CHAT_MODE_LETTER ? EasyChatWordList_GetLetterWordCount(app->wordList, category)
                                            : EasyChatWordList_GetGroupWordCount(app->wordList, category);
}

BOOL MoveInGroups(EasyChatApp *app) {
  const u16 keys = app->repeatKeys;
  if (app->categoryCursor == EASY_CHAT_CANCEL) {
    // The groups stand in four rows of three. Leaving the cancel button returns to the column last
    // visited: from group 7, column 1, up leads to group 10 and down to group 1.
    const u32 column = app->lastCategoryCursor % 3u;
    if (keys & KEY_UP) {
      app->categoryCursor = (u16)(column + 9);
      return TRUE;
    }
    if (keys & KEY_DOWN) {
      app->categoryCursor = (u16)column;
      return TRUE;
    }
    return FALSE;
  }
  // An out of range cursor is treated as group 0, which keeps the table lookup in bounds.
  const u32 g = app->categoryCursor < EASY_CHAT_GROUPS ? app->categoryCursor : 0;
  app->lastCategoryCursor = (u16)g;
  u32 direction;
  // When several directions are held the first match wins, so up and down take precedence over
  // left and right.
  if (keys & KEY_UP)
    direction = 0;
  else if (keys & KEY_DOWN)
    direction = 1;
  else if (keys & KEY_LEFT)
    direction = 2;
  else if (keys & KEY_RIGHT)
    direction = 3;
  else
    return FALSE;
  app->categoryCursor = adjacentGroups[g][direction];
  return TRUE;
}

BOOL MoveInLetters(EasyChatApp *app) {
  const u16 keys = app->repeatKeys;
  if (app->categoryCursor == EASY_CHAT_CANCEL) {
    if (keys & KEY_UP) {
      // From the cancel button, up enters the last letter's column at its foot and down enters it
      // at its top, as if the cursor wrapped around.
      app->categoryCursor = (u16)EasyChatABCMode_GetCharAtBottomOfColumn(app->lastCategoryCursor);
      return TRUE;
    }
    if (keys & KEY_DOWN) {
      app->categoryCursor = (u16)EasyChatABCMode_GetCharAtTopOfColumn(app->lastCategoryCursor);
      return TRUE;
    }
    return FALSE;
  }
  const u32 c = app->categoryCursor;
  u32 next;
  if (keys & KEY_UP)
    next = EasyChatABCMode_GetCharAbove(c);
  else if (keys & KEY_DOWN)
    next = EasyChatABCMode_GetCharBelow(c);
  else if (keys & KEY_RIGHT)
    next = EasyChatABCMode_GetCharToRight(c);
  else if (keys & KEY_LEFT)
    next = EasyChatABCMode_GetCharToLeft(c);
  else
    return FALSE;
  // A blocked move changes neither cursor and returns FALSE, so the caller plays no sound and
  // sends no command.
  if (next == EASY_CHAT_NO_MOVE) return FALSE;
  // The letter being left is remembered only on a real move, so the cancel button can lead back to
  // its column.
  app->lastCategoryCursor = (u16)c;
  app->categoryCursor = (u16)next;
  return TRUE;
}

BOOL HandleCategoryCursorMovement(EasyChatApp *app) {
  switch (app->mode) {
  case EASY_CHAT_MODE_GROUP: return MoveInGroups(app);
  default: return MoveInLetters(app);
  }
}

BOOL Exists(const EasyChatWordCursor *c) { return WordCursor_GetWordIndex(c) < c->wordCount; }

// Whether the entry is now complete.
BOOL SetSelectedWord(EasyChatApp *app) {
  const u32 index = WordCursor_GetWordIndex(&app->wordCursor);
  const u16 word = app->mode == EASY_CHAT_MODE_LETTER
                       ? EasyChatWordList_GetWordByLetterIndex(app->wordList, app->categoryCursor, index)
                       : EasyChatWordList_GetWordByGroupIndex(app->wordList, app->categoryCursor, index);
  switch (app->type) {
  case EASY_CHAT_TYPE_ONE_WORD: app->words[0] = word; return word != EASY_CHAT_WORD_NONE;
  case EASY_CHAT_TYPE_TWO_WORDS:
    // The mask keeps the slot at 0 or 1, the only two words this type has.
    app->words[app->wordSlot & 1] = word;
    return app->words[0] != EASY_CHAT_WORD_NONE && app->words[1] != EASY_CHAT_WORD_NONE;
  default:
    EasyChatSentence_SetWord(&app->sentence, app->wordSlot, word);
    return EasyChatSentence_IsComplete(&app->sentence);
  }
}

// State 0 reads input, 1 waits for a scroll, 2 waits for a scroll and then moves the cursor
// sprite, and 3 waits for the display to go idle before switching to returnFunc. Every path into
// state 3 must set returnFunc first.
int Main_SelectWord(EasyChatApp *app, u32 *state) {
  switch (*state) {
  case 0: {
    if (EasyChat_AsksModeSwitch(app)) {
      EasyChat_PlaySound(SOUND_SWITCH);
      // The cursor goes back to 0 because a position among 27 letters need not exist among 12
      // groups.
      app->categoryCursor = 0;
      app->mode = (u8)(1 - app->mode);
      Command(app, EC_CMD_WORD_LIST_TO_CATEGORIES);
      app->returnFunc = EasyChat_Main_SelectCategory;
      *state = 3;
      break;
    }
    // A touched page button takes precedence over the keys in the same frame.
    const u32 result = app->touchedButton == 2   ? WordCursor_PageUp(&app->wordCursor)
                       : app->touchedButton == 3 ? WordCursor_PageDown(&app->wordCursor)
                                                 : EasyChat_HandleSelectWordInput(&app->wordCursor, app->repeatKeys);
    switch (result) {
    case EC_WORD_MOVED:
      EasyChat_PlaySound(SOUND_SELECT);
      Command(app, EC_CMD_MOVE_WORD_CURSOR);
      break;
    case EC_WORD_SCROLLED:
    case EC_WORD_SCROLLED_COLUMN_RESET:
      EasyChat_PlaySound(SOUND_SELECT);
      Command(app, EC_CMD_SCROLL_WORD_LIST);
      *state = result == EC_WORD_SCROLLED ? 1 : 2;
      break;
    default:
      // Reached for a blocked move as well as for no move, so A and B still work while a direction
      // is held against the list's end. B is tested first and wins if both are pressed.
      if (app->pressedKeys & KEY_B) {
        EasyChat_PlaySound(SOUND_SELECT);
        Command(app, EC_CMD_WORD_LIST_TO_CATEGORIES);
        app->returnFunc = EasyChat_Main_SelectCategory;
        *state = 3;
      } else if (app->pressedKeys & KEY_A) {
        EasyChat_PlaySound(SOUND_SELECT);
        SetSelectedWord(app);
        app->returnFunc = EasyChat_Main_Initial;
        Command(app, EC_CMD_WORD_LIST_TO_ENTRY);
        *state = 3;
      }
      break;
    }
    break;
  }
  case 1:
    if (EasyChatDisplay_IsCommandDone(app->display, EC_CMD_SCROLL_WORD_LIST)) *state = 0;
    break;
  case 2:
    if (EasyChatDisplay_IsCommandDone(app->display, EC_CMD_SCROLL_WORD_LIST)) {
      Command(app, EC_CMD_MOVE_WORD_CURSOR);
      *state = 0;
    }
    break;
  default:
    if (Idle(app)) EasyChat_SetMainFunc(app, app->returnFunc);
    break;
  }
  return 0;
}

}  // namespace

// State 0 reads input, 1 waits for the display to go idle and then hands over to returnFunc, and 2
// waits for the mode switch and returns to input. Input is taken in order: mode switch, leaving,
// choosing, moving.
int EasyChat_Main_SelectCategory(EasyChatApp *app, u32 *state) {
  switch (*state) {
  case 0: {
    if (EasyChat_AsksModeSwitch(app)) {
      EasyChat_PlaySound(SOUND_SWITCH);
      app->mode = (u8)(1 - app->mode);
      app->categoryCursor = 0;
      Command(app, EC_CMD_SWITCH_MODE_IN_CATEGORIES);
      *state = 2;
      break;
    }
    const u16 keys = app->pressedKeys;
    const BOOL onCancel = app->categoryCursor == EASY_CHAT_CANCEL;
    // Cancel is handled before the plain A case, so the word count is never asked for the cancel
    // button.
    if ((keys & KEY_B) || ((keys & KEY_A) && onCancel)) {
      EasyChat_PlaySound(SOUND_SELECT);
      Command(app, EC_CMD_CLOSE_CATEGORIES);
      app->returnFunc = EasyChat_Main_Initial;
      *state = 1;
    } else if (keys & KEY_A) {
      const u32 count = CategoryWordCount(app, app->categoryCursor);
      // An empty category only plays a sound and stays in state 0. The word list is therefore
      // never opened without a word for its cursor to stand on.
      if (!count) {
        EasyChat_PlaySound(SOUND_EMPTY);
        break;
      }
      EasyChat_PlaySound(SOUND_SELECT);
      // The cursor is reset before the word list opens, so the list starts at its first word with
      // scroll limits for this category.
      WordCursor_Init(&app->wordCursor, count);
      app->returnFunc = Main_SelectWord;
      Command(app, EC_CMD_OPEN_WORD_LIST);
      *state = 1;
    } else if (HandleCategoryCursorMovement(app)) {
      EasyChat_PlaySound(SOUND_SELECT);
      Command(app, EC_CMD_MOVE_CATEGORY_CURSOR);
    }
    break;
  }
  case 1:
    if (Idle(app)) EasyChat_SetMainFunc(app, app->returnFunc);
    break;
  case 2:
    if (EasyChatDisplay_IsCommandDone(app->display, EC_CMD_SWITCH_MODE_IN_CATEGORIES)) *state = 0;
    break;
  default: break;
  }
  return 0;
}

// ---------------------------------------------------------------- the word cursor

void WordCursor_Init(EasyChatWordCursor *c, u32 wordCount) {
  c->topRow = 0, c->column = 0, c->row = 0, c->scrollRows = 0;
  c->wordCount = (u16)wordCount;
  // The rows beyond the first five, rounded up: 13 words need 7 rows, and 3 / 2 + 1 gives 2. At
  // the limit the last word is always in the fifth row.
  c->maxTopRow = (u16)(wordCount <= PAGE_WORDS ? 0 : (wordCount - PAGE_WORDS) / 2 + wordCount % 2);
}

// Two words to a row: topRow 2, row 4 and column 0 make 4 + 8 + 0 = 12.
u32 WordCursor_GetWordIndex(const EasyChatWordCursor *c) { return c->topRow * 2u + c->row * 2u + c->column; }
u32 WordCursor_GetPagePos(const EasyChatWordCursor *c) { return c->row * 2u + c->column; }

// Moves the cursor by one key and says what the display has to do. Down is tested first, then up,
// left or right, L and R. scrollRows is meaningful only after one of the scrolled results.
u32 EasyChat_HandleSelectWordInput(EasyChatWordCursor *c, u16 keys) {
  if (keys & KEY_DOWN) {
    // On the page's fifth row the list moves under the cursor and the row stays the same.
    if (c->row == PAGE_ROWS - 1) {
      if (c->topRow >= c->maxTopRow) return EC_WORD_BLOCKED;
      c->scrollRows = 1;
      c->topRow++;
      // With 13 words, going down from index 11 leads to 13, which does not exist, so the column
      // falls back to 0 and the cursor lands on word 12.
      if (Exists(c)) return EC_WORD_SCROLLED;
      c->column = 0;
      return EC_WORD_SCROLLED_COLUMN_RESET;
    }
    c->row++;
    if (Exists(c)) return EC_WORD_MOVED;
    // The same fallback on a page that does not scroll: with 7 words, down from index 5 gives 7,
    // equal to the count and odd, so the cursor takes word 6. With 6 words there is no further row
    // and the step is undone.
    if (WordCursor_GetWordIndex(c) == c->wordCount && (WordCursor_GetWordIndex(c) & 1)) {
      c->column = 0;
      return EC_WORD_MOVED;
    }
    c->row--;
    return EC_WORD_BLOCKED;
  }
  if (keys & KEY_UP) {
    // No check for a missing word is needed going up, since every lower index exists.
    if (c->row == 0) {
      if (c->topRow == 0) return EC_WORD_BLOCKED;
      c->scrollRows = -1;
      c->topRow--;
      return EC_WORD_SCROLLED;
    }
    c->row--;
    return EC_WORD_MOVED;
  }
  // With two columns, left and right both switch to the other one and so wrap. Beside a lone last
  // word the switch is undone.
  if (keys & (KEY_LEFT | KEY_RIGHT)) {
    c->column = (u8)(1 - c->column);
    if (Exists(c)) return EC_WORD_MOVED;
    c->column = (u8)(1 - c->column);
    return EC_WORD_BLOCKED;
  }
  if (keys & KEY_L) return WordCursor_PageUp(c);
  if (keys & KEY_R) return WordCursor_PageDown(c);
  return EC_WORD_NONE;
}

u32 WordCursor_PageUp(EasyChatWordCursor *c) {
  if (c->topRow == 0) return EC_WORD_BLOCKED;
  // Near the top the page is cut short: from topRow 3 it scrolls -3 rows, from topRow 8 it scrolls
  // -5 and stops at 3. Row and column stay as they are.
  if (c->topRow < PAGE_ROWS) {
    c->scrollRows = -(s32)c->topRow;
    c->topRow = 0;
  } else {
    c->topRow = (u16)(c->topRow - PAGE_ROWS);
    c->scrollRows = -(s32)PAGE_ROWS;
  }
  return EC_WORD_SCROLLED;
}

u32 WordCursor_PageDown(EasyChatWordCursor *c) {
  if (c->topRow >= c->maxTopRow) return EC_WORD_BLOCKED;
  // The last page is cut short so the list never passes maxTopRow: with a limit of 7, topRow 4
  // moves only 3 rows.
  if ((u32)(c->maxTopRow - c->topRow) < PAGE_ROWS) {
    c->scrollRows = c->maxTopRow - c->topRow;
    c->topRow = c->maxTopRow;
  } else {
    c->topRow = (u16)(c->topRow + PAGE_ROWS);
    c->scrollRows = PAGE_ROWS;
  }
  // Only the right-hand place of the last row can be empty here, so column 0 is sure to hold a
  // word.
  if (Exists(c)) return EC_WORD_SCROLLED;
  c->column = 0;
  return EC_WORD_SCROLLED_COLUMN_RESET;
}

// ---------------------------------------------------------------- getters

u32 EasyChat_GetCategoryWordCount(const EasyChatApp *app) { return CategoryWordCount(app, app->categoryCursor); }

// The index is counted within the current category, as in PrintWords, and is passed on without a
// check against the word count.
void EasyChat_GetCategoryWordString(const EasyChatApp *app, u32 index, String *dest) {
  if (app->mode == EASY_CHAT_MODE_LETTER)
    EasyChatWordList_GetStringByLetterIndex(app->wordList, app->categoryCursor, index, dest);
  else
    EasyChatWordList_GetStringByGroupIndex(app->wordList, app->categoryCursor, index, dest);
}

u32 EasyChat_GetWordCursorPagePos(const EasyChatApp *app) { return WordCursor_GetPagePos(&app->wordCursor); }
// Negative for up. The value stays from the last scroll, as plain cursor moves do not reset it.
s32 EasyChat_GetWordListScrollRows(const EasyChatApp *app) { return app->wordCursor.scrollRows; }
BOOL EasyChat_IsWordListScrollableUp(const EasyChatApp *app) { return app->wordCursor.topRow > 0; }
BOOL EasyChat_IsWordListScrollableDown(const EasyChatApp *app) {
  return app->wordCursor.topRow < app->wordCursor.maxTopRow;
}

// ---------------------------------------------------------------- the letter table

u32 EasyChatABCMode_GetCharCount(void) { return EASY_CHAT_LETTERS; }

// A bad index leaves dest as it was.
void EasyChatABCMode_GetCharCode(u32 index, String *dest) {
  const LetterEntry *e = Letter(index);
  if (!e) return;
  // The letter read as a two-character text; one without its end mark ends after the first.
  const u16 chars[2] = {e->character, CHAR_EOS};
  String_CopyChars(dest, chars);
}

// On a bad index neither x nor y is written, so a caller that might pass one has to set them
// beforehand.
void EasyChatABCMode_GetCharPos(u32 index, u32 *x, u32 *y) {
  const LetterEntry *e = Letter(index);
  if (!e) return;
  *x = e->x, *y = e->y;
}

// This and the lookups below return EASY_CHAT_NO_MOVE for a bad index, so callers compare with
// that before using the result as a letter.
u32 EasyChatABCMode_GetCharAbove(u32 index) { return Neighbour(index, &LetterEntry::above); }
u32 EasyChatABCMode_GetCharBelow(u32 index) { return Neighbour(index, &LetterEntry::below); }
u32 EasyChatABCMode_GetCharToLeft(u32 index) { return Neighbour(index, &LetterEntry::left); }
u32 EasyChatABCMode_GetCharToRight(u32 index) { return Neighbour(index, &LetterEntry::right); }
u32 EasyChatABCMode_GetCharAtTopOfColumn(u32 index) { return Neighbour(index, &LetterEntry::topOfColumn); }
u32 EasyChatABCMode_GetCharAtBottomOfColumn(u32 index) { return Neighbour(index, &LetterEntry::bottomOfColumn); }

}  // namespace QZ_NS
