// The medal box application: the process the field starts, the medal list
// it shows, and the work its sequences and drawing share.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/key_cursor.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BlinkPalAnm;
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct GameData;
struct KeyCursor;
struct MedalBox;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct QJL_TCBExMgr;

enum : u32 {
  MEDALBOX_HEAP = 151,
  MEDALBOX_HEAP_SIZE = 393216,
  MEDALBOX_OVERLAY = 139,
  MEDALBOX_GFX_ARC = 236,
  MEDALBOX_MEDAL_ARC = 238,
  MEDALBOX_DATA_ARC = 235,
  MEDALBOX_BLINK_PALETTE = 2,  // member of the archive
  MEDALBOX_BLINK_FIRST = 96,   // palette colour
  MEDALBOX_BLINK_COLOURS = 16,
  MEDALBOX_SEQUENCES = 11,
  MEDALBOX_ROWS = 5,
  MEDALBOX_SLOTS = 5,
  MEDALBOX_PLACES = 25,
  MEDALBOX_MIN_COLUMNS = 10,
  MEDALBOX_ACTORS = 71,
  MEDALBOX_RESOURCES = 11,
  MEDALBOX_BG_COUNT = 8,
  MEDALBOX_MENU_ITEMS = 8,
  MEDALBOX_SORT_TYPES = 6,
  MEDALBOX_SLIDER_MAX = 112,
  MEDALBOX_NO_PLACE = 255,
  MEDALBOX_KNOWN = 2,
  MEDALBOX_OBTAINED = 4,
};

// The sequences; any other number ends the process.
enum : s32 {
  MEDALBOX_SEQ_START,
  MEDALBOX_SEQ_MAIN,
  MEDALBOX_SEQ_SCROLL,
  MEDALBOX_SEQ_SLIDER,
  MEDALBOX_SEQ_MENU,
  MEDALBOX_SEQ_SORT,
  MEDALBOX_SEQ_CHANGE_VIEW,
  MEDALBOX_SEQ_RETURN,
  MEDALBOX_SEQ_EXIT,
  MEDALBOX_SEQ_FAVORITE,
  MEDALBOX_SEQ_MANUAL,
};

// The sprites by index.
enum : u32 {
  MEDALBOX_ACT_MEDAL = 0,  // 25 medals, place by place
  MEDALBOX_ACT_KNOB = 25,
  MEDALBOX_ACT_BAR = 26,
  MEDALBOX_ACT_CURSOR = 27,
  MEDALBOX_ACT_FAVORITE = 28,
  MEDALBOX_ACT_SPARKLE = 29,  // ten
  MEDALBOX_SPARKLES = 10,
  MEDALBOX_ACT_LID = 39,
  MEDALBOX_ACT_RETURN = 40,
  MEDALBOX_ACT_LEFT = 41,
  MEDALBOX_ACT_RIGHT = 42,
  MEDALBOX_ACT_CLOSE = 43,
  MEDALBOX_ACT_MENU = 44,
  MEDALBOX_ACT_FRAME = 45,  // 25 frames behind the medals
  MEDALBOX_ACT_INFO = 70,
};

enum : u32 { MEDALBOX_VIEW_DETAIL = 0, MEDALBOX_VIEW_OVERVIEW = 1 };
enum : u32 { MEDALBOX_CURSOR_HIDDEN = 0, MEDALBOX_CURSOR_MOVING = 1, MEDALBOX_CURSOR_SHOWN = 2 };
enum : u32 { MEDALBOX_FAVORITE_SET = 0, MEDALBOX_FAVORITE_CLEARED = 1, MEDALBOX_FAVORITE_REFUSED = 2 };

// The field's parameter: the exit choice is 0 back to the calling menu,
// 1 with the menus closed.
struct MedalBoxParam {
  GameData *gameData;
  s32 exitChoice;
  s32 pad[3];
};
static_assert(sizeof(MedalBoxParam) == 24, "the medal box's parameter");

// One shown medal.
struct MedalBoxEntry {
  u16 medal;
  u8 status;  // 4 obtained, 2 known
  u8 year, month, day;
  u8 picture;
  u8 nameRank;
  u32 isNew;
};
static_assert(sizeof(MedalBoxEntry) == 12, "a shown medal");

// The entries of one column's five rows (null where a row is empty).
struct MedalBoxColumn {
  MedalBoxEntry *entries[MEDALBOX_ROWS];
  u8 count;
  u8 column;
};

// The shown medals and their display order.
struct MedalBoxDataSys {
  u32 sortType;
  u16 order[255];  // indices into the entries, 255 empty
  u16 favoriteMedal;
  MedalBoxEntry *entries;
  u8 count;
  u8 columnCount;
};

// A text window with its pending print.
struct MedalBoxPrintWindow {
  BmpWin *bmpWin;
  u8 printPending;
};

struct MedalBoxMenuItem {
  QJL_StrBuf *text;
  u16 colour;
  u32 kind;  // 1 the back item
};

struct MedalBoxAppWork {
  HeapID heapId;
  MedalBoxParam *param;
  QJL_TCB *vblankTask;
  ClActUnit *actorUnit;
  ClActor *actors[MEDALBOX_ACTORS];
  s32 resources[MEDALBOX_RESOURCES];
  BmpWin *nameWindow, *infoWindow, *popupWindow;
  QJL_Font *font;
  QJL_MsgData *msgUi, *msgNames, *msgTexts, *msgHints;
  u8 seqStep;
  s32 seq;
  u32 viewMode;
  MedalBoxDataSys data;
  u16 currentColumn;
  u16 savedColumn;
  s32 scrollOffset;  // pixels with 12 fraction bits
  MedalBoxColumn slots[MEDALBOX_SLOTS];
  u8 cursor;
  u8 savedCursor;
  u32 cursorMode;
  u32 sliderPos;
  // the menu
  AppTaskMenuItem menuItems[MEDALBOX_MENU_ITEMS];
  u8 menuItemNumbers[MEDALBOX_MENU_ITEMS];
  u8 menuCount;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  s32 lidOffset;        // 12 fraction bits
  s32 panelOffset;      // 12 fraction bits
  s32 namePanelOffset;  // 12 fraction bits
  u32 favoriteResult;
  u32 dragLastX;
  s32 dragDistance;
  u32 dragActive;
  u32 cursorEdge;
  s32 scrollSpeed;  // 12 fraction bits
  s32 scrollCount;
  s32 scrollDir;
  u32 frameCounter;
  // printing
  QJL_TCBExMgr *printTasks;
  AppPrintsysCommon msgAdvance;
  PrintQueue *queue;
  PrintStream *stream;
  QJL_StrBuf *streamText;
  KeyCursor *keyCursor;
  MedalBoxPrintWindow printWindows[2];
  u8 printing;
  u32 sweepActive;
  s32 sweepWait;
  BlinkPalAnm *blinkPal;
  MedalBox *medalBox;
};

// Whether the medal box holds a medal to show: obtained, new, or hinted with
// a date.
BOOL MedalBoxApp_HasMedals(GameData *gameData);

int MedalBoxApp_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalBoxApp_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalBoxApp_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS MEDALBOX_PROC_FUNCTIONS;

// The medal list.
void MedalBoxDataSys_Init(MedalBoxDataSys *data, GameData *gameData, HeapID heap);
void MedalBoxDataSys_Free(MedalBoxDataSys *data);
void MedalBoxDataSys_SaveFavorite(MedalBoxDataSys *data, GameData *gameData);
void MedalBoxDataSys_Sort(MedalBoxDataSys *data, u32 type);
void MedalBoxDataSys_GetColumn(MedalBoxDataSys *data, MedalBoxColumn *out, u8 column);
u32 MedalBoxDataSys_FindMedal(MedalBoxDataSys *data, u8 medal);

// Setting up, drawing and freeing.
void MedalBoxApp_InitData(MedalBoxAppWork *w);
void MedalBoxApp_InitGraphics(MedalBoxAppWork *w);
void MedalBoxApp_InitPrint(MedalBoxAppWork *w);
void MedalBoxApp_InitActors(MedalBoxAppWork *w);
void MedalBoxApp_InitWindows(MedalBoxAppWork *w);
void MedalBoxApp_InitColumn(MedalBoxAppWork *w);
void MedalBoxApp_DrawInfo(MedalBoxAppWork *w, const MedalBoxEntry *entry, u32 shown);
void MedalBoxApp_DrawColumns(MedalBoxAppWork *w, BOOL redrawNames, BOOL moveKnob);
void MedalBoxApp_DrawColumn(MedalBoxAppWork *w, u32 column, u32 slot, BOOL printNames);
void MedalBoxApp_ClearNames(MedalBoxAppWork *w);
void MedalBoxApp_FlushNames(MedalBoxAppWork *w);
void MedalBoxApp_PrintName(MedalBoxAppWork *w, u32 medal, u32 row);
void MedalBoxApp_GetMedalPos(u32 place, s32 *out);
void MedalBoxApp_GetFavoritePos(u32 row, s32 *out);
void MedalBoxApp_GetNamePos(u32 row, s32 *out);
u32 MedalBoxApp_GetWindowActor(u32 place);
u32 MedalBoxApp_GetBG(u32 row);
u32 MedalBoxApp_GetRankPalette(MedalBoxAppWork *w);
void MedalBoxApp_ReloadMenuBG(MedalBoxAppWork *w);
void MedalBoxApp_ShowMessage(MedalBoxAppWork *w, u32 message);
void MedalBoxApp_CloseMessage(MedalBoxAppWork *w);
void MedalBoxApp_UpdateBGScroll(MedalBoxAppWork *w);
void MedalBoxApp_UpdatePrint(MedalBoxAppWork *w);
void MedalBoxApp_FlushPrintWindows(MedalBoxAppWork *w);
void MedalBoxApp_FreeWindows(MedalBoxAppWork *w);
void MedalBoxApp_FreeObj(MedalBoxAppWork *w);
void MedalBoxApp_FreeBG(MedalBoxAppWork *w);
void MedalBoxApp_FreeGraphics(MedalBoxAppWork *w);
void MedalBoxApp_FreePrint(MedalBoxAppWork *w);
void MedalBoxApp_FreeData(MedalBoxAppWork *w);

// The sequences.
s32 MedalBoxApp_SeqStart(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqMain(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqScroll(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqSlider(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqMenu(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqSort(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqChangeView(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqReturn(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqExit(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqFavorite(MedalBoxAppWork *w);
s32 MedalBoxApp_SeqManual(MedalBoxAppWork *w);

// Tells the beacons which medal the player shows (255 none).
void GameBeaconSys_SetFavoriteMedal(u32 medal);

} // namespace QZ_NS
