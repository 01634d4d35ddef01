// The in-game manual: titles of how-to pages grouped into categories, each
// page a text on the lower screen and a picture on the upper one. A title
// is listed only when its showing condition holds; one not yet opened
// carries a new-title mark, kept in the save's flag array.
#pragma once
#include "base/qz_types.h"
#include "m2/app_graphic.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct GameData;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct PrintQueue;
struct ManualTouchBar;
struct ManualTop;
struct ManualCategory;
struct ManualTitle;
struct ManualExplain;

enum : u32 {
  MANUAL_HEAP = 144,
  MANUAL_MAX_PAGES = 9,
  MANUAL_NO_PICTURE_WORD = 0xFFFF,
  MANUAL_DEFAULT_PICTURE = 85,
  MANUAL_PICTURE_BYTES = 0x18000,
  MANUAL_DATA_ARC = 218,
  MANUAL_PICTURE_ARC = 227,
  MANUAL_UI_MSG = 72,
  MANUAL_TEXT_MSG = 73,
  MANUAL_TITLE_INDEX = 12,
  MANUAL_TITLE_RECORDS = 11,
  MANUAL_CATEGORY_INDEX = 10,
  MANUAL_CATEGORY_RECORDS = 9,
};

// Owned by the starting event.
struct ManualParam {
  GameData *gameData;
  s32 result;  // 0 the exit icon, 1 the back icon
};

// The four members of archive 218, each with its length: every word is read
// within its member.
struct ManualData {
  u8 *titles, *titleIndex, *categories, *categoryIndex;
  u32 titlesLen, titleIndexLen, categoriesLen, categoryIndexLen;
};

struct ManualCommon {
  GameData *gameData;
  u16 heapId;
  AppGraphic *graphic;
  QJL_Font *font;
  PrintQueue *queue[3];  // 1 the title line, 2 menus/lists/pages, 3 the touch bar
  QJL_MsgData *uiMsg, *textMsg;
  QJL_ArcTool *dataArc, *pictureArc;
  ManualData *data;
  s16 picture;
  ManualTouchBar *touchBar;
};

struct ManualTopParam {
  u8 cursor;
  u32 result;  // 0/1 leave (the icon used), 2 categories, 3 all titles
};

struct ManualCategoryParam {
  u16 scroll, cursor;
  u32 decided;
  u16 category;
};

struct ManualTitleParam {
  u32 source;  // 0 one category, 1 all titles
  u16 category, scroll, cursor;
  u32 decided;
  u16 title;
};

struct ManualPage {
  s16 picture;
  u16 text;
};

struct ManualExplainParam {
  u8 pageCount;
  u16 title;
  ManualPage pages[MANUAL_MAX_PAGES];
  u32 result;
};

struct ManualWork {
  u16 heapId;
  ManualParam *param;
  ManualCommon *common;
  QJL_TCB *vblankTask;
  u32 screen;  // 0 top, 1 categories, 2 titles, 3 pages
  ManualTopParam topParam;
  ManualTop *top;
  ManualCategoryParam categoryParam;
  ManualCategory *category;
  ManualTitleParam titleParam;
  ManualTitle *title;
  ManualExplainParam explainParam;
  ManualExplain *explain;
};

extern PROC_FUNCTIONS gManualProcFunctions;

// The manual's data.
ManualData *ManualData_Create(QJL_ArcTool *arc, HeapID heap);
void ManualData_Free(ManualData *data);
u16 ManualData_GetTitleCount(const ManualData *data);
u16 ManualData_GetTitleMsg(const ManualData *data, u16 title);
u16 ManualData_GetTitleCondition(const ManualData *data, u16 title);
u16 ManualData_GetTitleReadFlag(const ManualData *data, u16 title);
u16 ManualData_GetTitlePageCount(const ManualData *data, u16 title);
u16 ManualData_GetPageMsg(const ManualData *data, u16 title, u16 page);
u16 ManualData_GetPageImage(const ManualData *data, u16 title, u16 page);
u16 ManualData_GetCategoryCount(const ManualData *data);
u16 ManualData_GetCategoryMsg(const ManualData *data, u16 category);
u16 ManualData_GetCategoryTitleCount(const ManualData *data, u16 category);
u16 ManualData_GetCategoryTitle(const ManualData *data, u16 category, u16 n);
BOOL ManualData_IsOpen(const ManualData *data, u16 condition, GameData *gameData);
BOOL ManualData_IsRead(const ManualData *data, u16 mark, GameData *gameData);
void ManualData_SetRead(const ManualData *data, u16 mark, GameData *gameData);
BOOL ManualData_IsImageValid(const ManualData *data, u16 picture);
u16 ManualData_GetDefaultImage(const ManualData *data);

// What the screens share.
ManualCommon *ManualCommon_Create(GameData *gameData, HeapID heap);
void ManualCommon_Main(ManualCommon *common);
void ManualCommon_LoadImage(ManualCommon *common, s16 picture);
void ManualCommon_Free(ManualCommon *common);

// The manual's copy of the display frame.
AppGraphic *ManualGraphic_Create(u32 displayLayout, HeapID heap);
void ManualGraphic_Free(AppGraphic *frame);
void ManualGraphic_Update(AppGraphic *frame);
ClActUnit *ManualGraphic_GetClActUnit(AppGraphic *frame);
enum : u32 { MANUAL_GRAPHIC_BG_LAYERS = 4 };

// The touch bar the four screens share.
enum : s32 { MANUAL_ICON_EXIT = 0, MANUAL_ICON_BACK = 1, MANUAL_ARROW_PREV = 4, MANUAL_ARROW_NEXT = 5 };
ManualTouchBar *ManualTouchBar_Create(ManualCommon *common);
void ManualTouchBar_Free(ManualTouchBar *bar);
void ManualTouchBar_Main(ManualTouchBar *bar);
void ManualTouchBar_SetMode(ManualTouchBar *bar, u32 mode);
void ManualTouchBar_SetPage(ManualTouchBar *bar, u8 count, u8 page);
s32 ManualTouchBar_GetTouched(const ManualTouchBar *bar);
s32 ManualTouchBar_GetDecided(const ManualTouchBar *bar);

// The scrolling list of the category and title screens.
struct ManualListItem {
  u16 id;    // category index or title number
  u16 text;  // message number in file 73
  u32 newMark;
};
struct ManualListParam {
  u32 kind;  // 0 categories, 1 titles
  u16 count;
  ManualListItem *items;
  u16 scroll, cursor;
  u32 result;  // 0 back, 1 chosen
};
struct ManualList;
ManualList *ManualList_Create(ManualListParam *param, ManualCommon *common);
BOOL ManualList_Main(ManualList *list);
void ManualList_Free(ManualList *list);

// The screens.
ManualTop *ManualTop_Create(ManualTopParam *param, ManualCommon *common);
BOOL ManualTop_Main(ManualTop *top);
void ManualTop_Free(ManualTop *top);
ManualCategory *ManualCategory_Create(ManualCategoryParam *param, ManualCommon *common);
BOOL ManualCategory_Main(ManualCategory *screen);
void ManualCategory_Free(ManualCategory *screen);
ManualTitle *ManualTitle_Create(ManualTitleParam *param, ManualCommon *common);
BOOL ManualTitle_Main(ManualTitle *screen);
void ManualTitle_Free(ManualTitle *screen);
ManualExplain *ManualExplain_Create(ManualExplainParam *param, ManualCommon *common);
BOOL ManualExplain_Main(ManualExplain *screen);
void ManualExplain_Free(ManualExplain *screen);

} // namespace QZ_NS
