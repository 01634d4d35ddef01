// The sentence editor: an application over the caller's EasyChatArgs that
// builds one word, two words or a sentence from the word list, by group or
// by initial letter, with keys and touch; its display runs numbered
// commands over five panels.
#pragma once
#include "base/qz_types.h"
#include "f/application.h"
#include "f/bag_context.h"
#include "f/easy_chat.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"

namespace QZ_NS {

// Ties an input side, EasyChatApp, to a drawing side, EasyChatDisplay. The app's state functions
// read keys and touches, change the cursors and the sentence, then start a display command by
// number and can poll until it is done. A command carries no position or word of its own: the
// display and its panels hold a pointer to the app and can read such values through the const
// EasyChat_Get calls. The app's state therefore has to be up to date before a command starts. The
// word list is shared by both sides and offers the words by group and by letter.
struct BgConfig;
struct EasyChatApp;
struct EasyChatButtonRow;
struct EasyChatCategoriesContext;
struct EasyChatDisplay;
struct EasyChatEntryPanel;
struct EasyChatTouchPanel;
struct EasyChatWordList;
struct EasyChatWordListPanel;
struct String;
struct SysTask;
struct TouchScreenActions;
struct VARC;

enum : u32 {
  EASY_CHAT_TYPE_ONE_WORD = 0,
  EASY_CHAT_TYPE_TWO_WORDS = 1,
  EASY_CHAT_TYPE_SENTENCE = 2,
  EASY_CHAT_HEAP_APP = 34,
  EASY_CHAT_HEAP_DISPLAY = 35,
  EASY_CHAT_GROUPS = 12,
  // One more than the highest index of the letter table, which is 26.
  EASY_CHAT_LETTERS = 27,
  // This and EASY_CHAT_NO_MOVE lie above the group positions (0-11) and the letter positions
  // (0-26), so one value can carry either a position or one of these answers. More categories must
  // stay below 254.
  EASY_CHAT_CANCEL = 254,
  EASY_CHAT_NO_MOVE = 255,
  EASY_CHAT_TOUCH_NONE = 4,
  // Size of the commands array in EasyChatDisplay: at most four command tasks can be held there at
  // once.
  EASY_CHAT_COMMAND_SLOTS = 4,
  // Equals EC_CMD_RELEASE_DOWN_ARROW, the highest command number. Raise it together with the enum
  // when a command is added.
  EASY_CHAT_COMMAND_LAST = 28,
  EASY_CHAT_TEMPLATES = 20,
  EASY_CHAT_MODE_GROUP = 0,
  EASY_CHAT_MODE_LETTER = 1,
};

// The display's commands by number.
enum EasyChatCommand : u32 {
  EC_CMD_SETUP = 0,
  EC_CMD_FADE_OUT_AND_FREE = 1,
  EC_CMD_FADE_IN = 2,
  EC_CMD_REDRAW_ENTRY = 3,
  EC_CMD_OPEN_BUTTON_ROW = 4,
  EC_CMD_CLOSE_BUTTON_ROW = 5,
  EC_CMD_OPEN_CATEGORIES = 6,
  EC_CMD_CLOSE_CATEGORIES = 7,
  EC_CMD_OPEN_WORD_LIST = 8,
  // Three commands leave the word list and differ in the panel that takes over: the categories,
  // the entry or the button row. Starting the wrong one leaves the screen out of step with the
  // app's state function.
  EC_CMD_WORD_LIST_TO_CATEGORIES = 9,
  EC_CMD_WORD_LIST_TO_ENTRY = 10,
  EC_CMD_WORD_LIST_TO_BUTTON_ROW = 11,
  EC_CMD_MOVE_SLOT_CURSOR = 12,
  EC_CMD_MOVE_BUTTON_CURSOR = 13,
  EC_CMD_MOVE_CATEGORY_CURSOR = 14,
  EC_CMD_MOVE_WORD_CURSOR = 15,
  EC_CMD_SCROLL_WORD_LIST = 16,
  EC_CMD_SHOW_INSTRUCTION = 17,
  EC_CMD_ASK_CONFIRM = 18,
  EC_CMD_ASK_QUIT = 19,
  EC_CMD_SHOW_INCOMPLETE = 20,
  EC_CMD_MOVE_YES_NO_CURSOR = 21,
  EC_CMD_CLOSE_YES_NO = 22,
  // Two commands change the mode; the second is for when the categories are open.
  EC_CMD_SWITCH_MODE = 23,
  EC_CMD_SWITCH_MODE_IN_CATEGORIES = 24,
  EC_CMD_PRESS_UP_ARROW = 25,
  EC_CMD_PRESS_DOWN_ARROW = 26,
  EC_CMD_RELEASE_UP_ARROW = 27,
  EC_CMD_RELEASE_DOWN_ARROW = 28,
};

// The step is passed by pointer, so a function can return in the middle of its work and go on from
// the same step at the next call. It is a u32 here, while the application's own entry points take
// an int.
typedef int (*EasyChatStateFunc)(EasyChatApp *app, u32 *state);

// Splits the position into a scroll part (topRow) and a place on the visible page (column and
// row), so a scroll can change the chosen word while the cursor stays put on screen.
struct EasyChatWordCursor {
  u16 topRow;
  // Upper limit of topRow, which runs from 0 to this value. It depends on wordCount, so both have
  // to be set again when the category changes.
  u16 maxTopRow;
  u16 wordCount;
  u8 column;
  u8 row;
  // Signed because a scroll goes either way; the word list panel's StartScroll takes a signed row
  // count too.
  s32 scrollRows;
};

struct EasyChatTemplateCursor {
  // Signed, unlike the u16 type of EasyChatSentence: EASY_CHAT_TYPE_NONE (0xFFFF) stored here
  // reads back as -1 and no longer compares equal to the constant unless it is cast to u16 first.
  s16 type;
  // Eight signed bits reach 127, enough for the 20 of EASY_CHAT_TEMPLATES.
  s8 id;
  s8 count;
};

struct EasyChatYesNo {
  u8 cursor;
  u8 lastRow;
};

struct EasyChatApp {
  EasyChatArgs *args;
  u32 type;
  // A copy held by value, as are the words below: edits to them do not reach the caller's args
  // until they are written back, which is what makes it possible to quit without changes.
  EasyChatSentence sentence;
  u16 words[2];
  EasyChatDisplay *display;
  EasyChatWordList *wordList;
  u32 mainState;
  EasyChatStateFunc mainFunc;
  EasyChatStateFunc returnFunc;
  u32 taskState;
  EasyChatStateFunc taskFunc;
  u16 pressedKeys;
  // Key repeat goes on while a key is held, and EasyChat_HandleSelectWordInput takes this kind of
  // mask, so holding a direction keeps the word cursor moving. A confirm or cancel belongs with
  // pressedKeys, or one long press would count several times.
  u16 repeatKeys;
  u32 touchedButton;
  TouchScreenActions *touchHandler;
  u16 buttonCursor;
  // Index into the two words, so it has to stay below wordSlotCount, which is 2 at most.
  u16 wordSlot;
  // Its meaning depends on mode: a group (0-11) or a letter (0-26). Position 20 is a valid letter
  // but no group, so the cursor cannot be carried over unchanged when the mode switches.
  u16 categoryCursor;
  u16 lastCategoryCursor;
  EasyChatWordCursor wordCursor;
  EasyChatTemplateCursor templateCursor;
  u8 wordSlotCount;
  u8 mode;
  EasyChatYesNo yesNo;
};

struct EasyChatDisplay {
  SysTask *vBlankTask;
  // One task pointer per running command; the index is the slot number that the command keeps in
  // EasyChatDisplayCommand.
  SysTask *commands[EASY_CHAT_COMMAND_SLOTS];
  EasyChatApp *app;
  EasyChatWordList *wordList;
  BgConfig *bgConfig;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  G2dImageProxy imageProxy;
  G2dPaletteProxy paletteProxy;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  // The cell and animation banks above are views into the loaded files, so these two have to
  // outlive every use of the banks and of sprites drawn from them.
  void *cellFile;
  void *animFile;
  EasyChatEntryPanel *entryPanel;
  EasyChatButtonRow *buttonRow;
  EasyChatCategoriesContext *categories;
  EasyChatWordListPanel *wordListPanel;
  EasyChatTouchPanel *touchPanel;
};

// The working data of one running command. It keeps its own step, so commands in different slots
// advance independently of each other.
struct EasyChatDisplayCommand {
  EasyChatDisplay *display;
  EasyChatApp *app;
  EasyChatWordList *wordList;
  s32 command;
  // Index into the display's commands array, 0-3, by which a command that ends can find its own
  // entry.
  s32 slot;
  s32 step;
};

// ---------------------------------------------------------------- application

extern ApplicationManagerTemplate gEasyChatAppTemplate;
int EasyChat_Init(ApplicationManager *manager, int *state);
int EasyChat_Main(ApplicationManager *manager, int *state);
int EasyChat_Exit(ApplicationManager *manager, int *state);

u32 EasyChat_GetType(const EasyChatApp *app);
u32 EasyChat_GetInstructionBankEntry(const EasyChatApp *app);
u32 EasyChat_GetFrame(const EasyChatApp *app);
u32 EasyChat_GetMode(const EasyChatApp *app);
u32 EasyChat_GetSentenceType(const EasyChatApp *app);
u16 EasyChat_GetWordAtSlot(const EasyChatApp *app, u32 slot);
String *EasyChat_GetTemplateString(const EasyChatApp *app, u32 heapId);
u32 EasyChat_GetCurrentWordSlot(const EasyChatApp *app);
u32 EasyChat_GetButtonCursorPos(const EasyChatApp *app);
u32 EasyChat_GetCategoryCursorPos(const EasyChatApp *app);
u32 EasyChat_GetYesNoCursorPos(const EasyChatApp *app);
// The current category's words, by the mode.
u32 EasyChat_GetCategoryWordCount(const EasyChatApp *app);
// The index counts within the current category, from 0 to one less than
// EasyChat_GetCategoryWordCount, and follows the same mode as that count.
void EasyChat_GetCategoryWordString(const EasyChatApp *app, u32 index, String *dest);
// A place on the visible page, not a word index; it suits EasyChatWordListPanel_MoveCursor.
u32 EasyChat_GetWordCursorPagePos(const EasyChatApp *app);
s32 EasyChat_GetWordListScrollRows(const EasyChatApp *app);
BOOL EasyChat_IsWordListScrollableUp(const EasyChatApp *app);
BOOL EasyChat_IsWordListScrollableDown(const EasyChatApp *app);

// The states and helpers the unit's parts share.
int EasyChat_Main_Initial(EasyChatApp *app, u32 *state);
int EasyChat_Main_SelectCategory(EasyChatApp *app, u32 *state);
void EasyChat_SetMainFunc(EasyChatApp *app, EasyChatStateFunc f);
void EasyChat_PlaySound(u32 sound);
// Whether a touch on the other mode's button or Select asks for the other mode.
BOOL EasyChat_AsksModeSwitch(const EasyChatApp *app);

// The word cursor's moves: 0 no input, 1 moved, 2 scrolled, 3 scrolled
// with the column back to 0, 4 blocked.
enum : u32 {
  EC_WORD_NONE = 0,
  EC_WORD_MOVED = 1,
  EC_WORD_SCROLLED = 2,
  // Kept apart from a plain scroll because the column change also moves the cursor on the page, so
  // the cursor has to be redrawn along with the rows.
  EC_WORD_SCROLLED_COLUMN_RESET = 3,
  EC_WORD_BLOCKED = 4,
};
void WordCursor_Init(EasyChatWordCursor *cursor, u32 wordCount);
u32 EasyChat_HandleSelectWordInput(EasyChatWordCursor *cursor, u16 repeatKeys);
u32 WordCursor_PageUp(EasyChatWordCursor *cursor);
u32 WordCursor_PageDown(EasyChatWordCursor *cursor);
// Counts from the start of the category, whereas WordCursor_GetPagePos counts from the first
// visible row. The two agree while topRow is 0.
u32 WordCursor_GetWordIndex(const EasyChatWordCursor *cursor);
u32 WordCursor_GetPagePos(const EasyChatWordCursor *cursor);

// The letter table's entries; each asserts an index of at most 26.
u32 EasyChatABCMode_GetCharCount(void);
void EasyChatABCMode_GetCharCode(u32 index, String *dest);
void EasyChatABCMode_GetCharPos(u32 index, u32 *x, u32 *y);
// Neighbours are looked up per letter instead of being worked out from the position. Moving a
// letter in the table means updating its own neighbours and those of the letters that pointed to
// it.
u32 EasyChatABCMode_GetCharAbove(u32 index);
u32 EasyChatABCMode_GetCharBelow(u32 index);
u32 EasyChatABCMode_GetCharToLeft(u32 index);
u32 EasyChatABCMode_GetCharToRight(u32 index);
u32 EasyChatABCMode_GetCharAtTopOfColumn(u32 index);
u32 EasyChatABCMode_GetCharAtBottomOfColumn(u32 index);

// ---------------------------------------------------------------- display

EasyChatDisplay *EasyChatDisplay_New(EasyChatApp *app, EasyChatWordList *wordList);
void EasyChatDisplay_Free(EasyChatDisplay *display);
// Takes no arguments beyond the number, so set the cursor, word or mode in the app first: the
// command reads them from there.
void EasyChatDisplay_StartCommand(EasyChatDisplay *display, u32 command);
// Asks about the command slots as a whole, while EasyChatDisplay_IsCommandDone asks about one
// command; use the latter when another command may still be running.
BOOL EasyChatDisplay_IsIdle(const EasyChatDisplay *display);
BOOL EasyChatDisplay_IsCommandDone(const EasyChatDisplay *display, u32 command);
u32 EasyChatDisplay_GetWordSlotCount(const EasyChatDisplay *display);
BgConfig *EasyChatDisplay_GetBgConfig(EasyChatDisplay *display);
SpriteList *EasyChatDisplay_GetSpriteList(EasyChatDisplay *display);
void EasyChatDisplay_InitSpriteResources(EasyChatDisplay *display, SpriteResourcesHeader *header, u32 set,
                                         u32 layerPriority);
Sprite *EasyChatDisplay_AddSprite(EasyChatDisplay *display, SpriteResourcesHeader *header, s32 x, s32 y,
                                  u32 listPriority, u32 screen);

// ---------------------------------------------------------------- the word list

EasyChatWordList *EasyChatWordList_New(u32 heapId, const EasyChatArgs *args);
void EasyChatWordList_Free(EasyChatWordList *list);
// Groups run from 0 to 11 and letters, in the next call, from 0 to 26. An index valid for one
// count says nothing about the other.
u32 EasyChatWordList_GetGroupWordCount(const EasyChatWordList *list, u32 group);
u32 EasyChatWordList_GetLetterWordCount(const EasyChatWordList *list, u32 letter);
// The same index names different words here and in the letter variant, so do not mix a group's
// index with a letter's list.
u16 EasyChatWordList_GetWordByGroupIndex(const EasyChatWordList *list, u32 group, u32 index);
u16 EasyChatWordList_GetWordByLetterIndex(const EasyChatWordList *list, u32 letter, u32 index);
void EasyChatWordList_GetStringByGroupIndex(const EasyChatWordList *list, u32 group, u32 index, String *dest);
void EasyChatWordList_GetStringByLetterIndex(const EasyChatWordList *list, u32 letter, u32 index, String *dest);

// ---------------------------------------------------------------- panel animations

// A layer's scroll over frames, moved in the vertical blank.
struct EasyChatBgScroll {
  BgConfig *bgConfig;
  u32 layer;
  u32 offsetKind;
  s32 current;  // 20.12 fixed point
  // A whole-pixel target, needed because the steps can fall short: 192 pixels over 10 frames is
  // 786432 / 10 = 78643 a frame, and ten of those make 786430, which shifts down to 191. The range
  // is that of a 9-bit scroll offset, so 16 pixels back from 0 is 496.
  s32 end;      // 0-511
  s32 step;     // 20.12 fixed point
  u16 remaining;
  u16 phase;
  // The task works on this struct in place, so the struct must not be freed or moved while a
  // scroll is running.
  SysTask *task;
};

// An alpha blend in eighths of a step, or a brightness, over frames.
struct EasyChatFade {
  u32 planes1;
  // Second target of an alpha blend. A brightness change has a single set of planes, so
  // EasyChatFade_StartBrightness takes no counterpart.
  u32 planes2;
  s32 current;
  s32 end;
  // The eighths keep slow alpha fades even: 16 to 4 over 8 frames runs from 128 to 32 in steps of
  // -12. In whole units -12 / 8 would be cut to -1, and the fade would stop at 8.
  s32 step;
  u32 remaining;
  u32 finished;
  SysTask *task;
};

void EasyChatBgScroll_Init(EasyChatBgScroll *scroll, BgConfig *bgConfig, u32 layer, BOOL vertical, s32 distance,
                           u32 frames);
// Call it again each frame until it returns TRUE; the scroll has not reached its end before that.
BOOL EasyChatBgScroll_Run(EasyChatBgScroll *scroll);
// The hardware has one colour effect per screen, either alpha or brightness, so an alpha fade and
// a brightness fade on the same screen must not overlap.
void EasyChatFade_StartAlpha(EasyChatFade *fade, u32 planes1, u32 planes2, s32 from, s32 to, u32 frames);
BOOL EasyChatFade_IsAlphaDone(EasyChatFade *fade);
void EasyChatFade_StartBrightness(EasyChatFade *fade, u32 planes, s32 from, s32 to, u32 frames);
BOOL EasyChatFade_IsBrightnessDone(EasyChatFade *fade);

// ---------------------------------------------------------------- the entry's layout

// A sentence template's tokens as the entry lays them out: a text run at
// (x, y), or the box of placeholder `slot` centred at (x, y).
enum : u32 { EASY_CHAT_TOKEN_TEXT = 0, EASY_CHAT_TOKEN_BOX = 1 };
// The run string is one buffer reused for each text run, so a callback that needs the text after
// it returns has to copy it. The slot has a meaning for box tokens alone.
typedef void (*EasyChatTokenFunc)(void *context, u32 token, const String *run, s32 x, s32 y, u32 slot);
// Measures a run so that the walk can place what follows it. It has to use the same font and
// spacing as the drawing, or boxes and text will overlap.
typedef u32 (*EasyChatWidthFunc)(void *context, const String *run);
// Walks `text` (its own length bounds every read, whatever its format
// arguments claim), `run` holding each text run; the slots it offers: its
// placeholders, two at most.
u32 EasyChatTemplate_LayOut(const String *text, String *run, EasyChatTokenFunc onToken, EasyChatWidthFunc width,
                            void *context);

// ---------------------------------------------------------------- panels

EasyChatEntryPanel *EasyChatEntryPanel_New(EasyChatDisplay *display, EasyChatApp *app, EasyChatWordList *wordList);
void EasyChatEntryPanel_Free(EasyChatEntryPanel *panel);
void EasyChatEntryPanel_Draw(EasyChatEntryPanel *panel, VARC *archive);
void EasyChatEntryPanel_RedrawEntry(EasyChatEntryPanel *panel);
void EasyChatEntryPanel_ShowMessage(EasyChatEntryPanel *panel, u32 kind);
u32 EasyChatEntryPanel_GetWordSlotCount(const EasyChatEntryPanel *panel);
// The slot has to be below EasyChatEntryPanel_GetWordSlotCount, which depends on the template
// shown and can be lower than 2.
void EasyChatEntryPanel_MoveSlotCursor(EasyChatEntryPanel *panel, u32 slot);
void EasyChatEntryPanel_ShowSlotCursor(EasyChatEntryPanel *panel, BOOL shown);
// Dimming leaves the cursor visible while another panel has the input, and
// EasyChatEntryPanel_LightSlotCursor undoes it; hiding is a separate setting.
void EasyChatEntryPanel_DimSlotCursor(EasyChatEntryPanel *panel);
void EasyChatEntryPanel_LightSlotCursor(EasyChatEntryPanel *panel);
void EasyChatEntryPanel_HideTemplateArrows(EasyChatEntryPanel *panel);
void EasyChatEntryPanel_ShowTemplateArrows(EasyChatEntryPanel *panel);
// The cursor argument is the row marked at first. Pair each opening with
// EasyChatEntryPanel_CloseYesNo.
void EasyChatEntryPanel_OpenYesNo(EasyChatEntryPanel *panel, u32 cursor);
void EasyChatEntryPanel_MoveYesNoCursor(EasyChatEntryPanel *panel, u32 cursor);
void EasyChatEntryPanel_CloseYesNo(EasyChatEntryPanel *panel);

EasyChatButtonRow *EasyChatButtonRow_New(EasyChatDisplay *display, EasyChatApp *app, EasyChatWordList *wordList);
void EasyChatButtonRow_Free(EasyChatButtonRow *row);
void EasyChatButtonRow_Draw(EasyChatButtonRow *row, VARC *archive);
void EasyChatButtonRow_MoveCursor(EasyChatButtonRow *row, u32 button);
void EasyChatButtonRow_ShowCursor(EasyChatButtonRow *row, BOOL shown);
BOOL EasyChatButtonRow_IsCursorShown(const EasyChatButtonRow *row);
void EasyChatButtonRow_DimCursor(EasyChatButtonRow *row);
void EasyChatButtonRow_LightCursor(EasyChatButtonRow *row);
void EasyChatButtonRow_ScrollAway(EasyChatButtonRow *row);
void EasyChatButtonRow_ScrollBack(EasyChatButtonRow *row);

EasyChatCategoriesContext *EasyChatCategoriesContext_New(EasyChatDisplay *display, EasyChatApp *app,
                                                         EasyChatWordList *wordList);
void EasyChatCategoriesContext_Free(EasyChatCategoriesContext *context);
void EasyChatCategories_DrawInterface(EasyChatCategoriesContext *context, VARC *archive);
// The position is a group or a letter depending on the app's mode, so the mode has to be set
// before the cursor is drawn.
void EasyChatCategories_DrawCursor(EasyChatCategoriesContext *context, u32 position);
void EasyChatCategories_ShowCursor(EasyChatCategoriesContext *context, BOOL shown);
void EasyChatCategories_StartUndim(EasyChatCategoriesContext *context);
BOOL EasyChatCategories_RunOpen(EasyChatCategoriesContext *context);
// Start once, then call EasyChatCategories_RunClose each frame until it returns TRUE. The dim and
// fade pairs below follow the same pattern with their Done calls.
void EasyChatCategories_StartClose(EasyChatCategoriesContext *context);
BOOL EasyChatCategories_RunClose(EasyChatCategoriesContext *context);
void EasyChatCategories_ResetY(EasyChatCategoriesContext *context);
void EasyChatCategories_StartDim(EasyChatCategoriesContext *context);
BOOL EasyChatCategories_IsDimDone(EasyChatCategoriesContext *context);
void EasyChatCategories_StartFadeOut(EasyChatCategoriesContext *context);
BOOL EasyChatCategories_IsFadeOutDone(EasyChatCategoriesContext *context);
void EasyChatCategories_StartFadeIn(EasyChatCategoriesContext *context);
BOOL EasyChatCategories_IsFadeInDone(EasyChatCategoriesContext *context);
// Puts the panel at the current mode's place at once, while StartModeSlide and RunModeSlide move
// it there over frames. Both have to end at the same offset, or the panel jumps.
void EasyChatCategories_SetModeOffset(EasyChatCategoriesContext *context);
void EasyChatCategories_StartModeSlide(EasyChatCategoriesContext *context);
BOOL EasyChatCategories_RunModeSlide(EasyChatCategoriesContext *context);

EasyChatWordListPanel *EasyChatWordListPanel_New(EasyChatDisplay *display, EasyChatApp *app,
                                                 EasyChatWordList *wordList);
void EasyChatWordListPanel_Free(EasyChatWordListPanel *panel);
void EasyChatWordListPanel_Draw(EasyChatWordListPanel *panel);
void EasyChatWordListPanel_DrawFirstPage(EasyChatWordListPanel *panel);
void EasyChatWordListPanel_MoveCursor(EasyChatWordListPanel *panel, u32 pagePos);
void EasyChatWordListPanel_ShowSprites(EasyChatWordListPanel *panel, BOOL shown);
// The sign of rows gives the direction. Call EasyChatWordListPanel_StepScroll each frame until it
// returns TRUE before starting another scroll.
void EasyChatWordListPanel_StartScroll(EasyChatWordListPanel *panel, s32 rows);
BOOL EasyChatWordListPanel_StepScroll(EasyChatWordListPanel *panel);
void EasyChatWordListPanel_StartFadeIn(EasyChatWordListPanel *panel);
BOOL EasyChatWordListPanel_IsFadeInDone(EasyChatWordListPanel *panel);
void EasyChatWordListPanel_StartFadeOut(EasyChatWordListPanel *panel);
BOOL EasyChatWordListPanel_IsFadeOutDone(EasyChatWordListPanel *panel);

EasyChatTouchPanel *EasyChatTouchPanel_New(EasyChatDisplay *display, EasyChatApp *app, EasyChatWordList *wordList);
void EasyChatTouchPanel_Free(EasyChatTouchPanel *panel);
void EasyChatTouchPanel_Draw(EasyChatTouchPanel *panel, VARC *archive);
void EasyChatTouchPanel_StartModeButtonAnim(EasyChatTouchPanel *panel);
BOOL EasyChatTouchPanel_IsModeButtonAnimDone(const EasyChatTouchPanel *panel);
void EasyChatTouchPanel_ShowArrows(EasyChatTouchPanel *panel, BOOL shown);
// The arrow and the flag together cover the four commands 25 to 28: up or down, pressed or
// released.
void EasyChatTouchPanel_SetArrowPressed(EasyChatTouchPanel *panel, u32 arrow, BOOL pressed);

}  // namespace QZ_NS
