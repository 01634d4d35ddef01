// The creature index's detail application: its page processes and the
// record the pages share, the touch bar at the foot of the lower screen
// (an item library of touchable cell actors and the three bar layouts over
// it) and the head bar with the page title on the upper screen.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/voskzuv_app.h"

namespace QZ_NS {

// Splits the detail screen into a frame, its pages and two bars. The frame's three proc functions
// work on a VoskzuvDetailWork that holds one current page, and a page runs through
// VoskzuvDetailProcSys, which hands it VoskzuvDetailCommon with the graphics, font, bars and list
// position that pages share. Touches travel the other way: an item of VoskzuvDetailTbar is hit,
// the touch bar names it with a command number, and the page receives that number as a command.
// The page then steps the list, leaves for another page or leaves the detail altogether.
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct GameData;
struct PrintQueue;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct VoskzuvDetailGraphic;

enum : u32 {
  VOSKZUV_DETAIL_HEAP = 149,
  // The heap size in hex is 589,824 bytes, or 576 KiB.
  VOSKZUV_DETAIL_HEAP_SIZE = 0x90000,

  // Page numbers start at 1, and a page's bar command is its number plus 5: page 3 goes with
  // VOSKZUV_DETAIL_CMD_VOICE, which is 8. Renumbering one set alone breaks that spacing.
  VOSKZUV_DETAIL_PAGE_INFO = 1,
  VOSKZUV_DETAIL_PAGE_MAP = 2,
  VOSKZUV_DETAIL_PAGE_VOICE = 3,
  VOSKZUV_DETAIL_PAGE_FORM = 4,

  // The phase is the coarse position in a page's life; the steps inside one phase are counted
  // separately by `seq`.
  VOSKZUV_DETAIL_PHASE_INIT = 0,
  VOSKZUV_DETAIL_PHASE_MAIN = 1,
  VOSKZUV_DETAIL_PHASE_EXIT = 2,

  // This needs at least 16 bits. Stored in a u8 it would become 615 - 512 = 103, so it cannot be
  // mixed with the map page's own u8 marker, 255.
  VOSKZUV_DETAIL_PLACE_NONE = 615,
};

// What the touch bar reports (see the pages for what they make of each).
enum : u32 {
  // Commands 1 to 9 have touch counterparts exactly 9 higher: CLOSE is 1 and TOUCH_CLOSE 10, FORM
  // is 9 and TOUCH_FORM 18. A new command must keep clear of the form page's numbers as well,
  // which lie between 21 and 33 in its own header.
  VOSKZUV_DETAIL_CMD_NONE = 0,
  VOSKZUV_DETAIL_CMD_CLOSE = 1,
  VOSKZUV_DETAIL_CMD_RETURN = 2,
  VOSKZUV_DETAIL_CMD_NEXT = 3,
  VOSKZUV_DETAIL_CMD_PREV = 4,
  VOSKZUV_DETAIL_CMD_CHECK = 5,
  VOSKZUV_DETAIL_CMD_INFO = 6,
  VOSKZUV_DETAIL_CMD_MAP = 7,
  VOSKZUV_DETAIL_CMD_VOICE = 8,
  VOSKZUV_DETAIL_CMD_FORM = 9,
  VOSKZUV_DETAIL_CMD_TOUCH_CLOSE = 10,
  VOSKZUV_DETAIL_CMD_TOUCH_RETURN = 11,
  VOSKZUV_DETAIL_CMD_TOUCH_NEXT = 12,
  VOSKZUV_DETAIL_CMD_TOUCH_PREV = 13,
  VOSKZUV_DETAIL_CMD_TOUCH_CHECK = 14,
  VOSKZUV_DETAIL_CMD_TOUCH_INFO = 15,
  VOSKZUV_DETAIL_CMD_TOUCH_MAP = 16,
  VOSKZUV_DETAIL_CMD_TOUCH_VOICE = 17,
  VOSKZUV_DETAIL_CMD_TOUCH_FORM = 18,
  // The map's return pair does not follow the offset of 9: its touch counterpart is simply the
  // next number, 20.
  VOSKZUV_DETAIL_CMD_MAP_RETURN = 19,
  VOSKZUV_DETAIL_CMD_TOUCH_MAP_RETURN = 20,
  // This pair is 7 apart, 27 and 34, so no single offset turns every command into its touch
  // counterpart.
  VOSKZUV_DETAIL_CMD_PLACE = 27,
  VOSKZUV_DETAIL_CMD_TOUCH_PLACE = 34,
};

// ---------------------------------------------------------------- pages

struct VoskzuvDetailProcSys {
  const VoskzuvDetailProcFuncs *funcs;
  u32 phase;
  // Page functions receive this as an `int *`, so a page can move its own step on and find it
  // again at the next call.
  s32 seq;
  void *param;
  // The page's private block, untyped because each page has a work struct of its own.
  // VoskzuvDetailProcSys_AllocWork takes its size from the page, and the page functions get it
  // back as `work`.
  void *work;
};

struct VoskzuvDetailTouchbar;
struct VoskzuvDetailHeadbar;

// The one record that is passed to the page functions, so a page needs no access to
// VoskzuvDetailWork. Its members follow the argument order of VoskzuvDetailCommon_Create, where
// `list` and `count` must describe the same array.
struct VoskzuvDetailCommon {
  GameData *gameData;
  VoskzuvDetailGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  VoskzuvDetailTouchbar *touchbar;
  VoskzuvDetailHeadbar *headbar;
  u16 *list;
  u16 count;
  // A pointer, not a value: the position lives outside this record, and a write through it is seen
  // by whoever else holds the address. With `count` entries the valid positions run from 0 to
  // count - 1, so an empty list has none.
  u16 *index;
};

// The frame's own record. It holds the same graphic, font, queue and bar pointers as the shared
// record it points to, so replacing one of these objects means updating both places.
struct VoskzuvDetailWork {
  u16 heapId;
  VoskzuvDetailGraphic *graphic;
  QJL_Font *font;
  PrintQueue *printQueue;
  VoskzuvDetailTouchbar *touchbar;
  VoskzuvDetailHeadbar *headbar;
  VoskzuvDetailCommon *common;
  VoskzuvDetailProcSys *page;
  // Untyped because the map's parameter block is larger than the other pages' blocks; which struct
  // it points to depends on the current page.
  void *pageParam;
  u32 pending;
};

// The map page's block; the others hold the heap id alone.
struct VoskzuvDetailMapParam {
  u16 heapId;
  u16 placeZone;
};

int VoskzuvDetail_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvDetail_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskzuvDetail_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

VoskzuvDetailProcSys *VoskzuvDetailProcSys_Create(const VoskzuvDetailProcFuncs *funcs, void *param, HeapID heap);
void VoskzuvDetailProcSys_Free(VoskzuvDetailProcSys *proc);
BOOL VoskzuvDetailProcSys_Main(VoskzuvDetailProcSys *proc, VoskzuvDetailCommon *common);
// Nothing is returned, so whatever a page decides on a command has to be kept in its work until
// its main function reports it.
void VoskzuvDetailProcSys_Command(VoskzuvDetailProcSys *proc, VoskzuvDetailCommon *common, u32 command);
void VoskzuvDetailProcSys_Draw(VoskzuvDetailProcSys *proc, VoskzuvDetailCommon *common);
// Pairs with VoskzuvDetailProcSys_FreeWork, which takes no pointer and so relies on the block
// recorded in `proc`.
void *VoskzuvDetailProcSys_AllocWork(VoskzuvDetailProcSys *proc, u32 size, HeapID heap);
void VoskzuvDetailProcSys_FreeWork(VoskzuvDetailProcSys *proc);

VoskzuvDetailCommon *VoskzuvDetailCommon_Create(HeapID heap, GameData *gameData, VoskzuvDetailGraphic *graphic,
                                                QJL_Font *font, PrintQueue *printQueue,
                                                VoskzuvDetailTouchbar *touchbar, VoskzuvDetailHeadbar *headbar,
                                                u16 *list, u16 count, u16 *index);
void VoskzuvDetailCommon_Free(VoskzuvDetailCommon *common);
GameData *VoskzuvDetailCommon_GetGameData(const VoskzuvDetailCommon *common);
VoskzuvDetailGraphic *VoskzuvDetailCommon_GetGraphic(const VoskzuvDetailCommon *common);
QJL_Font *VoskzuvDetailCommon_GetFont(const VoskzuvDetailCommon *common);
PrintQueue *VoskzuvDetailCommon_GetPrintQueue(const VoskzuvDetailCommon *common);
VoskzuvDetailTouchbar *VoskzuvDetailCommon_GetTouchbar(const VoskzuvDetailCommon *common);
VoskzuvDetailHeadbar *VoskzuvDetailCommon_GetHeadbar(const VoskzuvDetailCommon *common);
u16 VoskzuvDetailCommon_GetCount(const VoskzuvDetailCommon *common);
u16 VoskzuvDetailCommon_GetSpecies(const VoskzuvDetailCommon *common);
void VoskzuvDetailCommon_GoNext(VoskzuvDetailCommon *common);
void VoskzuvDetailCommon_GoPrev(VoskzuvDetailCommon *common);

// What the pages' command handlers share. `ownPage` is the page's own bar button (`VOSKZUV_DETAIL_CMD_INFO`...),
// which never sends on its page.
enum : u32 {
  // The info and map pages repeat these three values under their own names (STAY, LEAVE_PAGE and
  // LEAVE_DETAIL as 0, 1 and 2), so all the sets must stay equal.
  VOSKZUV_DETAIL_LEAVE_NONE = 0,
  VOSKZUV_DETAIL_LEAVE_PAGE = 1,
  VOSKZUV_DETAIL_LEAVE_DETAIL = 2,
};
// The input flag comes in by value as `enabled` and the new one goes out as the result, so the
// caller has to store it back for the command to have any effect on input.
u32 VoskzuvDetailCommon_InputAfterCommand(u32 command, u32 ownPage, u32 enabled);
BOOL VoskzuvDetailCommon_StepByCommand(VoskzuvDetailCommon *common, u32 command);
u32 VoskzuvDetailCommon_AnswerCommand(VoskzuvDetailCommon *common, u32 command, u32 ownPage, u32 shortcut);

// The pages' tables and parameter blocks.
extern VoskzuvDetailProcFuncs VOSKZUV_DETAIL_INFO_PROC_FUNCS;
// The parameter builders take and return untyped pointers, which lets the frame keep any page's
// block in its single `pageParam`.
void *VoskzuvDetailInfo_InitParam(void *param, HeapID heapId);
void *VoskzuvDetailMap_InitParam(void *param, HeapID heapId);
void *VoskzuvDetailVoice_InitParam(void *param, HeapID heapId);
void *VoskzuvDetailForm_InitParam(void *param, HeapID heapId);


// ---------------------------------------------------------------- item library

enum : u32 {
  VOSKZUV_DETAIL_TBAR_STANDARD_ICONS = 7,
  // Three sets share this enum and overlap in value: the count of standard icons, the item kinds 0
  // and 1, and the bar states 0 to 3. PUSH and WAITING are both 0, so a value means something only
  // beside the field it came from.
  VOSKZUV_DETAIL_TBAR_PUSH = 0,
  VOSKZUV_DETAIL_TBAR_FLIP = 1,
  VOSKZUV_DETAIL_TBAR_WAITING = 0,
  VOSKZUV_DETAIL_TBAR_TOUCHED = 1,
  VOSKZUV_DETAIL_TBAR_ANIMATING = 2,
  VOSKZUV_DETAIL_TBAR_TRIGGERED = 3,
};

struct VoskzuvDetailTbarItemSetup {
  u32 icon;
  s16 x, y;
  u16 width;
  u16 chars;
  u16 palette;
  u16 cells;
  u16 activeSeq;
  u16 inactiveSeq;
  u16 pushSeq;
  u32 key;
  u32 se;
};

// `const` on a setup protects the struct itself but not the rows behind `items`, which stay
// writable through it. `count` must match the number of rows.
struct VoskzuvDetailTbarSetup {
  VoskzuvDetailTbarItemSetup *items;
  u32 count;
  ClActUnit *unit;
  u32 layer;
  u32 bgPalette;
  u32 objPalette;
  u32 mapping;
  u32 noBackground;
};

// Four u16 and two u32 make 8 + 8 = 16 bytes with no gaps. The assertion below catches a changed
// member before it shifts the rows of a table.
struct VoskzuvDetailTbarIconData {
  u16 activeSeq;
  u16 inactiveSeq;
  u16 pushSeq;
  u16 se;
  u32 key;
  u32 kind;
};
static_assert(sizeof(VoskzuvDetailTbarIconData) == 16, "a standard icon's row");

struct VoskzuvDetailTbarItem;
typedef void (*VoskzuvDetailTbarPressFunc)(VoskzuvDetailTbarItem *item);

struct VoskzuvDetailTbarItem {
  ClActor *actor;
  u32 active;
  u32 seq;
  // The callback gets the item and nothing else, so the actor, the sequences and the sound it may
  // need are all held in the item.
  VoskzuvDetailTbarPressFunc press;
  u32 kind;
  u32 icon;
  s16 x, y;
  u16 width;
  u16 activeSeq;
  u16 inactiveSeq;
  u16 pushSeq;
  u32 key;
  u32 se;
  u32 push;
  u32 hit;
};

struct VoskzuvDetailTbar {
  // Signed, like the results of the touch and trigger getters, while the other calls take a u32
  // icon. A value of -1 passed on unchecked would turn into 4,294,967,295.
  s32 hitItem;
  u32 count;
  u32 state;
  u32 activeAll;
  u32 lock;
  s32 objPalette;
  s32 objChars;
  s32 objCells;
  u32 bgLayer;
  u32 bgChars;
  VoskzuvDetailTbarItem *items;
};

VoskzuvDetailTbar *VoskzuvDetailTbar_Create(const VoskzuvDetailTbarSetup *setup, HeapID heapId);
void VoskzuvDetailTbar_Free(VoskzuvDetailTbar *bar);
void VoskzuvDetailTbar_Main(VoskzuvDetailTbar *bar);
s32 VoskzuvDetailTbar_GetTouch(const VoskzuvDetailTbar *bar);
s32 VoskzuvDetailTbar_GetTrigger(const VoskzuvDetailTbar *bar);
void VoskzuvDetailTbar_SetActiveAll(VoskzuvDetailTbar *bar, BOOL on);
BOOL VoskzuvDetailTbar_GetActiveAll(const VoskzuvDetailTbar *bar);
void VoskzuvDetailTbar_Unlock(VoskzuvDetailTbar *bar);
// The calls from here on select an item by `icon`. An item stores its icon number as a member, so
// do not confuse it with the item's position in `items`.
void VoskzuvDetailTbar_SetActive(VoskzuvDetailTbar *bar, u32 icon, BOOL on);
void VoskzuvDetailTbar_SetVisible(VoskzuvDetailTbar *bar, u32 icon, BOOL on);
BOOL VoskzuvDetailTbar_GetVisible(const VoskzuvDetailTbar *bar, u32 icon);
void VoskzuvDetailTbar_SetKey(VoskzuvDetailTbar *bar, u32 icon, u32 mask);
void VoskzuvDetailTbar_SetFlip(VoskzuvDetailTbar *bar, u32 icon, BOOL on);
BOOL VoskzuvDetailTbar_GetFlip(const VoskzuvDetailTbar *bar, u32 icon);
ClActor *VoskzuvDetailTbar_GetActor(const VoskzuvDetailTbar *bar, u32 icon);
void VoskzuvDetailTbar_SetPos(VoskzuvDetailTbar *bar, u32 icon, s16 x, s16 y);
void VoskzuvDetailTbar_Push(VoskzuvDetailTbar *bar, u32 icon);
BOOL VoskzuvDetailTbar_IsTriggered(const VoskzuvDetailTbar *bar, u32 icon);
void VoskzuvDetailTbar_SetVisibleAll(VoskzuvDetailTbar *bar, BOOL on);

// ---------------------------------------------------------------- touch bar

enum : u32 {
  VOSKZUV_DETAIL_TOUCHBAR_GENERAL = 0,
  VOSKZUV_DETAIL_TOUCHBAR_MAP = 1,
  VOSKZUV_DETAIL_TOUCHBAR_FORM = 2,
  // TYPES is the number of layouts, not a fourth one; it sizes the first dimension of `resources`,
  // so the layout numbers must stay 0 to 2.
  VOSKZUV_DETAIL_TOUCHBAR_TYPES = 3,

  VOSKZUV_DETAIL_TOUCHBAR_HIDDEN = 0,
  VOSKZUV_DETAIL_TOUCHBAR_APPEARING = 1,
  VOSKZUV_DETAIL_TOUCHBAR_SHOWN = 2,
  VOSKZUV_DETAIL_TOUCHBAR_DISAPPEARING = 3,

  // The general layout has the most slots, which is why its count sizes the slot array for all
  // three. A layout with more than 9 would need that array enlarged.
  VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS = 9,
  VOSKZUV_DETAIL_TOUCHBAR_MAP_SLOTS = 2,
  VOSKZUV_DETAIL_TOUCHBAR_FORM_SLOTS = 6,
  VOSKZUV_DETAIL_TOUCHBAR_SPEEDS = 2,
  VOSKZUV_DETAIL_TOUCHBAR_GLOW_COLOURS = 16,
  VOSKZUV_DETAIL_TOUCHBAR_GLOW_NONE = 4,
  VOSKZUV_DETAIL_TOUCHBAR_LAYER = 1,
};

// A row of the bar types' item tables.
struct VoskzuvDetailTouchbarIcon {
  u32 icon;
  s16 x, y;
  u16 width;
  // Fills the two bytes after `width` so that `trigger` starts at offset 12: 4 + 2 + 2 + 2 + 2.
  // With the two commands the row comes to 20 bytes.
  u16 padding;
  // A row carries two commands for one icon, one for the finished press and one for the touch,
  // matching the two getters of the touch bar.
  u32 trigger;
  u32 touch;
};
static_assert(sizeof(VoskzuvDetailTouchbarIcon) == 20, "an item table row");

struct VoskzuvDetailTouchbarPos {
  s16 x, y;
};

struct VoskzuvDetailTouchbarSlot {
  const VoskzuvDetailTouchbarIcon *row;
  ClActor *actor;
};

struct VoskzuvDetailTouchbar {
  u16 heapId;
  u32 formFlag;
  u32 listMode;
  u32 slide;
  u32 type;
  u32 page;
  u32 glowPage;
  u32 speedKind;
  u8 wait;
  ClActUnit *actorUnit;
  QJL_TCB *vblankTask;
  VoskzuvDetailTbar *bar;
  u32 active;
  u8 priority;
  u32 priorityRequest;
  u32 arrows;
  s32 resources[VOSKZUV_DETAIL_TOUCHBAR_TYPES][3];
  // Tells how many of the 9 slots the current layout uses; the map layout, for example, has 2.
  u8 slotCount;
  VoskzuvDetailTouchbarSlot slots[VOSKZUV_DETAIL_TOUCHBAR_GENERAL_SLOTS];
  s16 itemOffset;
  u16 glowStart[VOSKZUV_DETAIL_TOUCHBAR_GLOW_COLOURS];
  u16 glowEnd[VOSKZUV_DETAIL_TOUCHBAR_GLOW_COLOURS];
  // The blended colours have a buffer of their own, so both end colours stay intact and each step
  // can start from them instead of piling up rounding errors.
  u16 glowNow[VOSKZUV_DETAIL_TOUCHBAR_GLOW_COLOURS];
  u32 glowAngle;
};

VoskzuvDetailTouchbar *VoskzuvDetailTouchbar_Create(HeapID heapId, u32 formFlag, u32 listMode);
void VoskzuvDetailTouchbar_Free(VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_Update(VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_SetType(VoskzuvDetailTouchbar *touchbar, u32 type, u32 page, BOOL arrows);
void VoskzuvDetailTouchbar_SetPage(VoskzuvDetailTouchbar *touchbar, u32 page);
void VoskzuvDetailTouchbar_Appear(VoskzuvDetailTouchbar *touchbar, u32 speedKind);
void VoskzuvDetailTouchbar_Disappear(VoskzuvDetailTouchbar *touchbar, u32 speedKind);
u32 VoskzuvDetailTouchbar_GetState(const VoskzuvDetailTouchbar *touchbar);
u32 VoskzuvDetailTouchbar_GetTrigger(const VoskzuvDetailTouchbar *touchbar);
u32 VoskzuvDetailTouchbar_GetTouch(const VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_Unlock(VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_SetActive(VoskzuvDetailTouchbar *touchbar, BOOL on);
void VoskzuvDetailTouchbar_SetVisibleAll(VoskzuvDetailTouchbar *touchbar, BOOL on);
void VoskzuvDetailTouchbar_SetCheck(VoskzuvDetailTouchbar *touchbar, BOOL on);
BOOL VoskzuvDetailTouchbar_GetCheck(const VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_SetFormArrowsVisible(VoskzuvDetailTouchbar *touchbar, BOOL on);
BOOL VoskzuvDetailTouchbar_IsFormButtonTriggered(const VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_SetMapPlaceActive(VoskzuvDetailTouchbar *touchbar, BOOL on);
void VoskzuvDetailTouchbar_SetMapPlaceVisible(VoskzuvDetailTouchbar *touchbar, BOOL on);
void VoskzuvDetailTouchbar_PushMapPlace(VoskzuvDetailTouchbar *touchbar);
BOOL VoskzuvDetailTouchbar_IsMapPlaceTriggered(const VoskzuvDetailTouchbar *touchbar);
BOOL VoskzuvDetailTouchbar_IsArrowTriggered(const VoskzuvDetailTouchbar *touchbar);
s32 VoskzuvDetailTouchbar_GetIconPalette(const VoskzuvDetailTouchbar *touchbar);
void VoskzuvDetailTouchbar_SetBGPriority(VoskzuvDetailTouchbar *touchbar, u32 priority);

// ---------------------------------------------------------------- head bar

enum : u32 {
  VOSKZUV_DETAIL_HEADBAR_LAYER = 5,
  // Titles are numbered 0 to 4, and NONE is the value just past them. It must be ruled out before
  // a title number is used as an index.
  VOSKZUV_DETAIL_TITLES = 5,
  VOSKZUV_DETAIL_TITLE_NONE = 5,
};

struct VoskzuvDetailHeadbar {
  u16 heapId;
  QJL_Font *font;
  u32 slide;
  s32 title;
  u32 wait;
  BmpWin *window;
  QJL_Bitmap *bitmap;
  // Position and size are kept as two full words here, unlike VoskzuvDetailBackground, which packs
  // the two into the halves of one u32.
  u32 charPos;
  u32 charSize;
  QJL_MsgData *messages;
  QJL_TCB *vblankTask;
  PrintQueue *printQueue;
  u32 pending;
};

VoskzuvDetailHeadbar *VoskzuvDetailHeadbar_Create(HeapID heapId, QJL_Font *font);
void VoskzuvDetailHeadbar_Free(VoskzuvDetailHeadbar *headbar);
void VoskzuvDetailHeadbar_Update(VoskzuvDetailHeadbar *headbar);
void VoskzuvDetailHeadbar_SetTitle(VoskzuvDetailHeadbar *headbar, u32 title);
u32 VoskzuvDetailHeadbar_GetState(const VoskzuvDetailHeadbar *headbar);
void VoskzuvDetailHeadbar_Appear(VoskzuvDetailHeadbar *headbar);
void VoskzuvDetailHeadbar_Disappear(VoskzuvDetailHeadbar *headbar);

} // namespace QZ_NS
