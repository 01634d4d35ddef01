// The beacon detail application: the logged beacons one page at a time, a
// profile panel on the upper screen, the town map with the sender's marker,
// its last activity and record time on the lower screen, and a touch bar to
// leave or turn the page.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BeaconStatus;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct GameBeacon;
struct GameBeaconInfoTable;
struct GameData;
struct GameSystem;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct QMSDraw;
struct TouchBar;
struct TownMapData;
struct BeaconDetailParam;

enum : u32 {
  BEACON_DETAIL_HEAP = 119,
  BEACON_DETAIL_HEAP_SIZE = 0x30000,
  BEACON_DETAIL_PAGES = 30,
  BEACON_DETAIL_ROWS = 7,
  BEACON_DETAIL_SLOTS = 2,
  BEACON_DETAIL_MAP_PICTURES = 16,
  BEACON_DETAIL_STRINGS = 3,
  BEACON_DETAIL_STR_CHARS = 145,
};

// No value here is 0 or 1, so compare a result with these names; used as a truth value, all three
// count as true.
enum : s32 { BEACON_DETAIL_STAY = 2, BEACON_DETAIL_ANIMATING = 3, BEACON_DETAIL_LEAVE = 4 };

// Touch bar icon ids.
enum : s32 { BEACON_DETAIL_ICON_RETURN = 1, BEACON_DETAIL_ICON_NEXT = 2, BEACON_DETAIL_ICON_PREV = 3 };

struct BeaconDetailGraphic {
  ClActUnit *unit;
  void *vblank;
  u32 layout;
  HeapID heap;
  u32 reserved[4];
};

// The windows and actors of one page. The work holds two of these, so one page can still be on
// screen while the next is drawn into the other slot.
struct BeaconDetailPanel {
  BmpWin *rows[BEACON_DETAIL_ROWS];
  BmpWin *sentence;
  ClActor *trainer;
  ClActor *badge;
  u32 layer;
};

struct BeaconDetailRowStyle {
  u16 text;
  u16 fill;
};
static_assert(sizeof(BeaconDetailRowStyle) == 4, "a row style");

// A row's icon is stored one higher than its animation, so animation 0 is stored as 1 and 4 as 5.
// Test for 0 before subtracting one, or a row without an icon gives animation -1.
struct BeaconDetailRecent {
  u8 kind;
  u8 message;
  u8 icon;  // animation + 1, 0 none
};
// Three u8 members need no padding, so the rows of a table lie 3 bytes apart. A u16 member would
// raise the size to at least 4 and break byte data laid out for this form.
static_assert(sizeof(BeaconDetailRecent) == 3, "a last-activity row");

struct BeaconDetailWork {
  HeapID heapId;
  HeapID tmpHeapId;
  BOOL end;
  s32 busy;
  BeaconDetailParam *param;
  QJL_TCBExMgr *tasks;
  TownMapData *townMap;
  BeaconStatus *status;
  GameBeaconInfoTable *log;
  GameBeacon *record;
  // The info table keeps receive times apart from its 96-byte records, so the time can't be read
  // from the record and travels beside it.
  u16 recordTime;
  u32 currentPanel;
  u32 pageCount;
  u32 currentPage;
  u32 firstRecord;
  // One entry for each of the 30 records the info table can hold; a pageCount above 30 would index
  // past the end.
  u8 pages[BEACON_DETAIL_PAGES];
  BeaconDetailGraphic *graphic;
  QJL_ArcTool *arc;
  QJL_ArcTool *trArc;
  s32 commonChars, commonPltt, commonCells;
  // Characters and palette exist once per panel slot, since two trainers can be loaded at once;
  // trainerCells is a single handle that both slots share.
  s32 trainerChars[BEACON_DETAIL_SLOTS], trainerPltt[BEACON_DETAIL_SLOTS], trainerCells;
  s32 mapChars, mapPltt, mapCells;
  // Entry i here and entry i of mapPictures belong together, and a file has to stay in memory as
  // long as its character data is used.
  void *mapPictureFiles[BEACON_DETAIL_MAP_PICTURES];
  void *mapPictures[BEACON_DETAIL_MAP_PICTURES];  // character data of each file
  void *mapPaletteFile;
  const u16 *mapPalettes;
  // Counted in colours, not bytes: at two bytes each, 32 colours take up 64 bytes.
  u32 mapPaletteColours;
  void *editionPaletteFile;
  const u16 *editionPalettes;
  u32 editionPaletteColours;
  TouchBar *touchBar;
  QJL_Font *font;
  PrintQueue *queue;
  QJL_WordSet *words;
  QJL_MsgData *msg;
  QJL_StrBuf *str[BEACON_DETAIL_STRINGS];
  BmpWin *infoWin;
  QMSDraw *sentences;
  BeaconDetailPanel panels[BEACON_DETAIL_SLOTS];
  ClActor *marker;
  ClActor *activity;
  s16 markerX, markerY;
  BOOL markerShown;
  u32 appearance;
  u32 initStep;
  BOOL fading;
  BOOL returnDecided;
  // A count and not a flag, because each panel's slide is started by its own call; the turn is
  // over only when it is back at 0.
  s32 slides;  // running panel slides of a page turn
};

extern PROC_FUNCTIONS BeaconDetail_ProcFunctions;

int BeaconDetail_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BeaconDetail_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BeaconDetail_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

void BeaconDetail_InitData(BeaconDetailWork *work);
// Works from its arguments alone, without the work. BeaconStatus keeps the list's top line as a
// u8, which is wide enough for a log of 30 records.
u32 BeaconDetail_ExitTop(u32 firstRecord, u32 current, u32 row, u32 logCount, u32 oldTop);

BeaconDetailGraphic *BeaconDetailGraphic_Create(u32 layout, HeapID heap);
void BeaconDetailGraphic_Update(BeaconDetailGraphic *graphic);
ClActUnit *BeaconDetailGraphic_GetClActUnit(BeaconDetailGraphic *graphic);
void BeaconDetailGraphic_Free(BeaconDetailGraphic *graphic);

void BeaconDetailSub_Start(BeaconDetailWork *work);
s32 BeaconDetailSub_Input(BeaconDetailWork *work);
void BeaconDetailSub_EndWait(BeaconDetailWork *work);
void BeaconDetailSub_DrawLabels(BeaconDetailWork *work);
// Returns nothing: the result goes into the work, whose record and recordTime are the pair that
// DrawPanel takes.
void BeaconDetailSub_CopyRecord(BeaconDetailWork *work, u32 page);
void BeaconDetailSub_DrawPanel(BeaconDetailWork *work, const GameBeacon *record, u16 time, u32 slot);
void BeaconDetailSub_SetPanelVisible(BeaconDetailWork *work, u32 slot, BOOL on);
void BeaconDetailSub_DrawMap(BeaconDetailWork *work);
void BeaconDetailSub_TurnPage(BeaconDetailWork *work, u32 direction);
void BeaconDetailSub_StartPopup(BeaconDetailWork *work);
void BeaconDetailSub_UpdateTouchBar(BeaconDetailWork *work);
void BeaconDetailSub_SetRecentWords(BeaconDetailWork *work, u32 kind);
void BeaconDetailSub_Print(BeaconDetailWork *work, BmpWin *window, s32 x, s32 y, const QJL_StrBuf *text, u32 colour);
// The filled strip and the text are placed separately, so the text can be indented or aligned
// without moving its background. Only printX is signed.
void BeaconDetailSub_DrawRow(BeaconDetailWork *work, BmpWin *window, const QJL_StrBuf *text, u32 fillX, s32 printX,
                             u32 fillWidth, u32 fillHeight, u32 style);
// The message is expanded with the work's word set, so the words it uses have to be registered
// before this call, for a last-activity row through SetRecentWords.
void BeaconDetailSub_FormatMessage(BeaconDetailWork *work, u32 message);
void BeaconDetailSub_LoadPalette(const u16 *colours, u32 target, u32 first, u32 count);
void BeaconDetailSub_ScrollPanel(BeaconDetailWork *work, u32 slot, s32 offset);
void BeaconDetailSub_StartPanelSlide(BeaconDetailWork *work, u32 slot, u32 place, s32 speed);
void BeaconDetailSub_StartMapSlide(BeaconDetailWork *work, BOOL up);

} // namespace QZ_NS
