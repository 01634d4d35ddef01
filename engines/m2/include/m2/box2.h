// The storage box: its call parameter, the process work that lives as long
// as the process, the application work rebuilt around every sub-application,
// and the operations the box's modules share.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Declares the storage box's shared work and the calls by which its modules change it. Box2SysWork
// lives as long as the process, while Box2AppWork is rebuilt around sub-applications, so whatever
// has to survive one belongs in the first. The sequence chooses steps, and frame functions play
// the movement between them. Positions share one numbering: 0-29 are tray slots, 30-35 the party,
// and 36 up the carried icons. A drop is checked, made into icon moves and played as glides, after
// which the table from positions to sprites is re-assigned.
struct GameData;
struct BoxSaveAccessor;
struct VoskParty;
struct BagSaveData;
struct PlayerInfo;
struct BoxVsk;
struct PartyVsk;
struct QJL_TCB;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct QJL_Bitmap;
struct PrintQueue;
struct BGWinFrame;
struct BmpOamActor;
struct PaletteFade;
struct AppTaskMenuRes;
struct AppTaskMenu;
struct AppTaskMenuItem;
struct QJL_ArcTool;
struct QJL_BGSysVRAMBanks;
struct CursorMove;
struct ClActUnit;
struct ClActor;
struct BmpOam;

enum : u32 {
  // The process work has 64 KB here and the application work 512 KB in a heap of its own. Memory
  // from the application heap goes when that work is torn down, so nothing kept across a
  // sub-application may point into it.
  BOX2_SYS_HEAP = 75,
  BOX2_SYS_HEAP_SIZE = 0x10000,
  BOX2_APP_HEAP = 76,
  BOX2_APP_HEAP_SIZE = 0x80000,
  BOX2_TRAY_SLOTS = 30,
  BOX2_PARTY_POS = 30,  // first party position
  // The number 36 has two meanings: the first carried icon, or the first box-list row when it is a
  // drop target. Settle which one applies before using it as an index.
  BOX2_HAND_POS = 36,   // first carried icon, or first box-list row as a target
  // 30 tray slots, 6 party members and 30 carried icons make 66, so valid positions are 0 to 65.
  // iconActorAtPos is sized by this.
  BOX2_POSITIONS = 66,
  // Lies outside 0 to 65 and still fits the u8 fields that hold positions.
  BOX2_POS_NONE = 255,
  BOX2_TRAY_NONE = 255,
  BOX2_START_STEP = 11,
  BOX2_WINDOWS = 28,
  BOX2_FONT_OAMS = 10,
  BOX2_FRAMES = 12,
  BOX2_WALLPAPERS = 24,
  // At 15 entries a pass, a scan up to 726 takes 49 passes: 48 full ones cover 720, and the last
  // covers the remaining 6.
  BOX2_RELEASE_SCAN_END = 726,
  BOX2_RELEASE_SCAN_STEP = 15,
  // creature fields the box reads
  BOX2_P_SPECIES = 5,
  BOX2_P_ITEM = 6,
  BOX2_P_EGG = 76,
  BOX2_P_HP = 160,
  BOX2_P_EXISTS = 169,
};

enum Box2Mode : u32 {
  BOX2_MODE_DEPOSIT = 0,
  BOX2_MODE_WITHDRAW = 1,
  BOX2_MODE_ARRANGE = 2,
  BOX2_MODE_ITEMS = 3,
  BOX2_MODE_BATTLE_BOX = 4,
  BOX2_MODE_COMPANION = 5,
};

// Zero is the allowed case, so a value can be tested for truth to find a refusal. No name stands
// for 6, so a table indexed by these values needs a filler there.
enum : u8 {
  BOX2_MOVE_OK = 0,
  BOX2_MOVE_TRAY = 1,
  BOX2_MOVE_MAIL = 2,
  BOX2_MOVE_LAST_FIGHTER = 3,
  BOX2_MOVE_EGG = 4,
  BOX2_MOVE_LOCKED = 5,
  BOX2_MOVE_RANGE = 7,
};

enum : u8 { BOX2_BUTTON_SHOWN = 0, BOX2_BUTTON_HIDDEN = 1, BOX2_BUTTON_GREYED = 2 };

// The caller fills it and reads the results once the process has ended.
struct Box2CallParam {
  GameData *gameData;
  BoxSaveAccessor *boxSave;
  VoskParty *party;
  BagSaveData *bag;
  PlayerInfo *playerStatus;
  u32 battleBoxLocked;
  void *trainerData;
  u32 nationalIndex;
  void *companionSave;
  u32 mode;
  u16 result;
  u8 pickedTray;
  u8 pickedPos;
};

struct Box2SysWork;
struct Box2AppWork;
// Receives the long-lived work, so a frame function reaches its own counters and move data through
// sys->app.
typedef BOOL (*Box2FrameFunc)(Box2SysWork *sys);

// A text sprite: a bitmap drawn into and copied into its sprite's characters.
struct Box2FontOam {
  QJL_Bitmap *bitmap;
  BmpOamActor *oam;
};

struct Box2MoveWork;

// The box search's criteria, kept by the box and written by the search.
struct BoxSearchCriteria {
  u16 species;
  u8 itemFilter;  // 0 any, 1 without a held item, 2 with one
  // 0x05 asks for markings 0 and 2, and 0 asks for none. Six markings exist, so bits 0 to 5 are
  // the ones with a meaning.
  u8 marks;       // bit n: marking n required
  // The shift by one frees 0 to mean any. Nature 0 is stored as 1, so the offset has to be taken
  // off before comparing with a creature's own value.
  u8 nature;      // 0 any, else nature + 1
  u8 ability;
  u8 sex;         // 0 any, else sex + 1
  u8 enabled;
};

// The range selection rectangle and its running dots.
struct Box2RangeRect {
  s32 left, top, right, bottom;
  u16 period, phase;
  u8 dotsVisible, dotsShown;
};

// One actor's set-up row: the first eight bytes are the actor header.
struct Box2ActorData {
  s16 x, y;
  u16 sequence;
  u8 priority, bgPriority;
  u32 charSlot, plttSlot, cellSlot;
  u16 palette, screen;
};
// Eight header bytes, three u32 slots and two u16 give 8 + 12 + 4 = 24 without padding. A new
// field or a changed type stops the build here.
static_assert(sizeof(Box2ActorData) == 24, "an actor set-up row");

// The hand's glide from one place to another.
struct Box2CursorMove {
  u8 targetX, targetY;
  u8 stepX, stepY;
  // The steps are unsigned, so the direction is kept in the two low bits. Ten steps left with x
  // falling is (10 << 2) | 1 = 41, and taking one step means subtracting 4, which gives 37.
  u32 flags;  // bit 0 x falls, bit 1 y falls, bits 2 and up the steps left
};

enum : u32 {
  // One more than the last slot, 144. A new range of slots in the middle means moving the later
  // ones and this count together.
  BOX2_ACTORS = 145,
  BOX2_UNIT_ACTORS = 233,
  BOX2_CHAR_RES = 129,
  BOX2_PLTT_RES = 11,
  BOX2_CELL_RES = 13,
  BOX2_ICON_BYTES = 512,
  BOX2_LIST_CHAR_BYTES = 1024,
  BOX2_RES_NONE = 0xFFFFFFFFu,
  // actor slots
  BOX2_OBJ_ARROW_LEFT = 0,
  BOX2_OBJ_ARROW_RIGHT = 1,
  BOX2_OBJ_TRAY_HIGHLIGHT = 2,
  BOX2_OBJ_NAME_FRAME = 3,
  BOX2_OBJ_HAND = 4,
  BOX2_OBJ_RETURN = 6,
  BOX2_OBJ_LEAVE = 7,
  BOX2_OBJ_SUMMARY = 8,
  BOX2_OBJ_TOOLS = 9,  // 9-11
  BOX2_OBJ_ITEM = 12,
  BOX2_OBJ_PICTURE = 13,  // 13, 14
  BOX2_OBJ_MARKS = 15,    // 15-20
  BOX2_OBJ_SEARCH = 30,
  BOX2_OBJ_RANGE_COUNT = 31,
  BOX2_OBJ_TYPES = 32,    // 32-48
  BOX2_OBJ_THUMBS = 49,   // 49-54
  // One sprite for each of the 66 positions: 55 + 65 = 120. Drops change which sprite stands
  // where, so look up the current one in iconActorAtPos and do not add a position to 55.
  BOX2_OBJ_ICONS = 55,    // 55-120
  BOX2_OBJ_OUTLINE = 121, // 121-128
  BOX2_OBJ_DOTS = 129,    // 129-144
};

// One creature's information panel data, made for one print.
struct Box2InfoData {
  BoxVsk *record;
  u16 species, item;
  u32 personality;
  u8 type1, type2, ability, nature;
  u16 markings;   // bit n: marking n, six of them
  // Level 50, sex value 1 and the sex shown pack to 0x0032 + 0x0100 + 0x1000 = 0x1132.
  u16 infoFlags;  // see below
  u16 moves[4];
};
enum : u16 {
  BOX2_INFO_LEVEL = 0x007F,
  BOX2_INFO_EGG = 0x0080,
  BOX2_INFO_SEX_SHIFT = 8,
  // Mask before shifting, because higher flags share the word: 0x1132 & 0x0F00 is 0x0100, and
  // shifted right by 8 that is 1.
  BOX2_INFO_SEX = 0x0F00,
  BOX2_INFO_SEX_SHOWN = 0x1000,
  BOX2_INFO_RARE = 0x2000,
  BOX2_INFO_INFECTED = 0x4000,  // days left
  BOX2_INFO_CURED = 0x8000,     // its course has run
};

// A release spans many frames, so the scan position and the shrink step are kept here and each
// call can go on from where the last one stopped.
struct Box2ReleaseWork {
  ClActor *sprite;  // the icon being released
  s16 scanPos;
  u8 moveBits;
  u8 shrinkStep;
  // Twelve fraction bits make full size 4096.0f and half size 2048.0f; a plain 1.0f would be
  // almost nothing.
  float scale;  // 20.12 fixed-point units held in a float
};

// Rebuilt around sub-applications, so fetch the pointer again from sys->app after one returns and
// do not keep an old one.
struct Box2AppWork {
  // V-blank and input
  QJL_TCB *vblankTask;
  // Hold the key repeat settings from before the box changed them, so that they can be put back on
  // the way out.
  s32 savedKeyRepeatSpeed, savedKeyRepeatWait;
  // frame function
  Box2FrameFunc frameFunc;
  // A requested function waits here until VFuncReqSet makes it the current one. This lets a
  // running frame function name its successor without replacing itself halfway.
  Box2FrameFunc frameFuncReq;
  u16 frameSeq;
  s16 frameTimer;
  u32 frameNextStep;
  // Typed for icon moves, but the carried item's glide is kept here too. Only the frame function
  // started with a move knows the real type, so one move has to end before another is set up.
  Box2MoveWork *moveWork;
  // graphics
  PaletteFade *paletteFade;
  CursorMove *cursorMove;
  BGWinFrame *frames;
  QJL_ArcTool *iconHandle;
  // text
  QJL_Font *fontLarge, *fontSmall;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_StrBuf *expandBuf;
  PrintQueue *printQueue;
  PrintWindow windows[BOX2_WINDOWS];
  u32 windowFlushReq;
  u32 msgFrameChar;
  u32 trayNameDirty;
  Box2FontOam fontOams[BOX2_FONT_OAMS];
  // index data
  u32 nationalIndexFlag;
  u16 *regionalIndexTable;
  // yes/no menu
  AppTaskMenuItem *yesNoItems;  // two
  AppTaskMenuRes *yesNoRes;
  AppTaskMenu *yesNoMenu;
  u16 yesNoHandler;
  // button animation
  u16 buttonAnm;
  u8 buttonAnmSeq, buttonAnmCount;
  u8 buttonAnmRect[4];
  // icons
  u8 iconActorAtPos[BOX2_POSITIONS];
  // A second set of images lets the incoming tray be prepared while the old icons are still on
  // screen. 30 icons of 512 bytes take 15360 bytes.
  u8 trayIconChars[BOX2_TRAY_SLOTS][BOX2_ICON_BYTES];  // the tray scrolling in
  u8 trayIconPalette[BOX2_TRAY_SLOTS];
  s32 trayIconShown[BOX2_TRAY_SLOTS];
  u8 boxListChars[24][BOX2_LIST_CHAR_BYTES];
  // sprites
  BmpOam *fontOamSys;
  ClActUnit *actorUnit;
  ClActor *actors[BOX2_ACTORS];
  u32 charRes[BOX2_CHAR_RES];
  u32 plttRes[BOX2_PLTT_RES];
  u32 cellRes[BOX2_CELL_RES];
  u16 pictureToggle;
  u8 boxJumpActive;
  Box2RangeRect rangeRect;
  // moves
  s32 cursorReturnPos;
  u16 heldItem, heldItemPos;
  u8 moveMsgFlag, moveError, dropPos, pickedListTray;
  u8 restoreIconsBlend;  // a question dimmed all icons but the asked one
  s32 touchX, touchY;
  u8 rangeFlags[BOX2_TRAY_SLOTS];
  u8 rangeWidth, rangeHeight;
  u8 rangeFrom, rangeTo;  // the marked range's corners
  u8 rangeKeyFlag;        // keys or the cursor acted since the range was marked
  u8 switchLatch;         // the switch button acted during this drag
  Box2ReleaseWork *releaseWork;
  // wallpaper
  s8 wallScroll;
  u8 wallBank;
  // sequence
  u32 wipeNextStep, waitCount, subStep, homeStep;
  // the box menu's wallpaper menus and the marking panel
  u8 wallpaperMenu;    // 0 the categories, 1-4 a category, 5 and 6 the special pages
  u8 pickedWallpaper;  // 0-23
  u32 markBits;        // the marks being edited, bit n = mark n
};

// The tray, cursor, button states and search criteria are kept here because they have to outlast a
// rebuilt Box2AppWork. The app pointer is the exception, since a rebuild replaces what it points
// to.
struct Box2SysWork {
  Box2CallParam *param;
  QJL_ProcMgr *procMgr;
  u32 subProcState;
  void *subProcParam;
  s16 subProcResult;
  u8 subProcIndex, subProcReturn;
  u8 tray, trayCount, cursorPos, getTray, holdState, listTop, partyLayout, fromPartyView, moveMode, savedPos,
      partyFromLeft;
  u8 returnButton, leaveButton, summaryButton, searchButton;
  u32 cursorStartPos;
  u32 nextStep;
  Box2AppWork *app;
  // Held by value, so the criteria remain after the search has closed. The search reaches them
  // through the boxWork pointer in BoxSearchParam.
  BoxSearchCriteria search;
};

// The icon moves of one drop; the sequence allocates it per move.
struct Box2IconMove {
  u16 shownPos, destPos, srcPos;
  s16 kind;
  // These are unsigned magnitudes, and the direction is in signX and signY. A change of direction
  // must go into the sign and not into the step.
  u32 stepX, stepY;
  s16 signX, signY;
  s16 startX, startY;
};
struct Box2MoveWork {
  Box2IconMove entries[12];
  u16 frame;
  u16 entryList;
  u32 fromPos, toPos, reqPos;
};

// The carried item icon's glide; the sequence keeps it in `moveWork`.
struct Box2ItemMove {
  u16 destPos, srcPos;
  u32 layout;
  // One pixel is 256 units, so x 40 is 10240. Shift right by 8 for the screen place but keep the
  // full value, or the lost fractions would add up over the glide.
  s32 curX, curY;    // 24.8 fixed point
  s32 stepX, stepY;  // per frame
  // Bits 2 and up count the frames played, while the similar word in Box2CursorMove counts the
  // steps left. Three frames played with y falling is (3 << 2) | 2 = 14.
  u32 flags;         // bit 0 x falls, bit 1 y falls, bits 2 and up the frames played
};

// Party drop rectangles, right edge included, bottom excluded.
struct Box2Rect {
  // Left 8, right 31, top 16 and bottom 40 take in x 8 to 31 and y 16 to 39. With the right edge
  // included, 255 can reach the last column of a 256-pixel screen; 256 would not fit in a byte.
  u8 left, right, top, bottom;
};

// The box search's parameter: it writes its criteria into the box's work.
struct BoxSearchParam {
  Box2SysWork *boxWork;
  Box2CallParam *callParam;
};

extern PROC_FUNCTIONS BOX2_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BOX_SEARCH_PROC_FUNCTIONS;
int Box2Proc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Box2Proc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Box2Proc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// ---- the process and its slots
void Box2Main_InitSettings(Box2SysWork *sys);
void Box2Main_PutMessageFrame(Box2SysWork *sys);
void Box2Main_InitVBlank(Box2SysWork *sys);
void Box2Main_ExitVBlank(Box2SysWork *sys);
void Box2Main_VFuncSet(Box2AppWork *app, Box2FrameFunc fn);
void Box2Main_VFuncReq(Box2AppWork *app, Box2FrameFunc fn);
void Box2Main_VFuncReqSet(Box2AppWork *app);
// A Call starts a sub-application and its Exit takes in the outcome, so the two belong together.
// The application work does not last through it, which is why the subProc fields are in
// Box2SysWork.
int Box2Main_VoskStatusCall(Box2SysWork *sys);
int Box2Main_VoskStatusExit(Box2SysWork *sys);
int Box2Main_BagCall(Box2SysWork *sys);
int Box2Main_BagExit(Box2SysWork *sys);
int Box2Main_NameInputCall(Box2SysWork *sys);
int Box2Main_NameInputExit(Box2SysWork *sys);
int Box2Main_BoxSearchCall(Box2SysWork *sys);
int Box2Main_BoxSearchExit(Box2SysWork *sys);
BOOL Box2Seq_Main(Box2SysWork *sys, int *seq);

// ---- creature data
u32 Box2Main_GetVoskParam(Box2SysWork *sys, u32 pos, u32 tray, u32 id, void *text);
void Box2Main_SetVoskParam(Box2SysWork *sys, u32 pos, u32 tray, u32 id, u32 value);
BoxVsk *Box2Main_GetBoxVsk(Box2SysWork *sys, u32 tray, u32 pos);
void Box2Main_ClearVoskData(Box2SysWork *sys, u32 tray, u32 pos);
u32 Box2Main_GetScrolledTray(Box2SysWork *sys, u32 row);
void Box2Main_RecalcPartyStats(Box2SysWork *sys, u32 pos);
void Box2Main_VoskDataMove(Box2SysWork *sys);
u32 Box2Main_VoskItemFormChange(Box2SysWork *sys, BoxVsk *record);
BOOL Box2Main_VoskItemMoveCheck(Box2SysWork *sys, u32 from, u32 to);
BOOL Box2Main_IsSpeciesSendable(Box2SysWork *sys, u32 pos);
void Box2Main_UpdateChatter(Box2SysWork *sys);
void Box2Main_VoskFreeCreate(Box2SysWork *sys);
// The scan goes on from the scanPos kept in releaseWork, so VoskFreeCreate has to come before it
// and VoskFreeExit after it.
BOOL Box2Main_VoskFreeMoveCheck(Box2SysWork *sys);
void Box2Main_VoskFreeExit(Box2SysWork *sys);

// ---- the information panel and markings
u32 Box2Main_VoskInfoPutCore(Box2SysWork *sys, u32 tray, u32 pos);
void Box2Main_VoskInfoPut(Box2SysWork *sys, u32 pos);
void Box2Main_VoskInfoRewrite(Box2SysWork *sys, u32 pos);
void Box2Main_VoskInfoOff(Box2SysWork *sys);
void Box2Main_VoskSelectOff(Box2SysWork *sys);
void Box2Main_MarkingPutMain(Box2SysWork *sys, u32 bits);
void Box2Main_MarkingPutSub(Box2SysWork *sys, u32 bits);

// ---- move rules, ranges, drop areas
BOOL Box2Main_VoskMoveCheck(Box2SysWork *sys, u32 from, u32 to);
BOOL Box2Main_BattleVoskCheck(Box2SysWork *sys, u32 index);
BOOL Box2Main_RangeMailCheck(Box2SysWork *sys, u32 index);
BOOL Box2Main_IsEggFree(Box2SysWork *sys, u32 pos, u32 tray);
BOOL Box2Main_PartyOutCheck(Box2SysWork *sys, u32 pos);
BOOL Box2Main_RangePutCheck(Box2SysWork *sys, u32 tray, u32 to);
void Box2Main_ClearRangeFlags(Box2AppWork *app);
void Box2Main_SetRangeFlags(Box2SysWork *sys);
u32 Box2Main_GetRowWidth(Box2SysWork *sys, u32 pos);
u32 Box2Main_GetRangeCount(Box2AppWork *app);
// The coordinates are signed and the u8 edges widen to int in a comparison, so an x of -3 fails
// against the left edge and does not wrap to a large number.
BOOL Box2Main_AreaCheck(s32 x, s32 y, const Box2Rect *rect);
u32 Box2Main_TrayVoskPutAreaCheck(s32 x, s32 y);
u32 Box2Main_PartyVoskPutAreaCheck(s32 x, s32 y, const Box2Rect *table);
u32 Box2Main_BoxMovePutAreaCheck(Box2SysWork *sys);
const Box2Rect *Box2Main_GetPartyPutArea(u32 layout);

// ---- screens, wallpapers, buttons
void Box2Main_InitVramBanks(void);
const QJL_BGSysVRAMBanks *Box2Main_GetVramBanks(void);
void Box2Main_InitBg(Box2SysWork *sys);
void Box2Main_ExitBg(void);
void Box2Main_LoadBgGraphics(Box2SysWork *sys);
void Box2Main_InitPaletteFade(Box2SysWork *sys);
void Box2Main_ExitPaletteFade(Box2SysWork *sys);
void Box2Main_SetBlendAlpha(u32 on);
void Box2Main_InitMsg(Box2SysWork *sys);
void Box2Main_ExitMsg(Box2SysWork *sys);
void Box2Main_InitZuvData(Box2SysWork *sys);
void Box2Main_ExitZuvData(Box2SysWork *sys);
void Box2Main_InitYesNo(Box2SysWork *sys);
void Box2Main_ExitYesNo(Box2SysWork *sys);
void Box2Main_OpenYesNo(Box2SysWork *sys, u32 pos);
void Box2Main_SetFrameButtonAnm(Box2SysWork *sys, u32 frame);
// Its progress is kept in the buttonAnm fields of the application work, of which there is one set,
// so one button can animate at a time.
BOOL Box2Main_ButtonAnmMain(Box2SysWork *sys);
u32 Box2Main_GetWallPaperNumber(Box2SysWork *sys, u32 tray);
void Box2Main_WallPaperSet(Box2SysWork *sys, u32 wallpaper, u32 type);
void Box2Main_WallPaperChange(Box2SysWork *sys, u32 wallpaper);
void Box2Main_WallScreenLoad(Box2SysWork *sys, u32 wallpaper, u32 column, u32 charBase, u32 palette);

// ---- text windows and the information panel
void Box2Bmp_CreateWindows(Box2SysWork *sys);
void Box2Bmp_FreeWindows(Box2SysWork *sys);
void Box2Bmp_UpdatePrint(Box2AppWork *app);
void Box2Bmp_FlushChars(Box2AppWork *app);
void Box2Bmp_PrintTitle(Box2SysWork *sys);
void Box2Bmp_PrintInfoLabels(Box2SysWork *sys);
void Box2Bmp_PrintVoskInfo(Box2SysWork *sys, const Box2InfoData *info);
void Box2Bmp_ClearVoskInfo(Box2AppWork *app);
void Box2Bmp_OpenMenu(Box2SysWork *sys, const u8 *table, u32 count);
void Box2Bmp_ClearMsgWindow(Box2AppWork *app, u32 window);
void Box2Bmp_ClearMsgWindowNow(Box2AppWork *app, u32 window);
void Box2Bmp_PrintVoskMoveMsg(Box2SysWork *sys, u32 type, u32 window);
void Box2Bmp_PrintReleaseMsg(Box2SysWork *sys, u32 type, u32 window);
void Box2Bmp_PrintPrompt(Box2SysWork *sys, u32 type, u32 window);
void Box2Bmp_PrintItemMsg(Box2SysWork *sys, u32 type, u32 window);
void Box2Bmp_PrintDenyMsg(Box2SysWork *sys, u32 type, u32 window);
void Box2Bmp_PrintContinue(Box2SysWork *sys, u32 window);
void Box2Bmp_PrintTakeItem(Box2SysWork *sys, u32 item, u32 window);
void Box2Bmp_PrintMailCantTake(Box2SysWork *sys, u32 window);
void Box2Bmp_PrintMailCantMove(Box2SysWork *sys, u32 window);
void Box2Bmp_PrintTookItem(Box2SysWork *sys, u32 item, u32 window);
void Box2Bmp_PrintBagFull(Box2SysWork *sys, u32 window);
void Box2Bmp_PrintGiveItem(Box2SysWork *sys, u32 item, u32 window);
void Box2Bmp_PrintTouchMark(Box2SysWork *sys, u32 window);
void Box2Bmp_PrintSendQuestion(Box2SysWork *sys, u32 window);
void Box2Bmp_PrintTuckIn(Box2SysWork *sys);
void Box2Bmp_PrintBattleBoxLocked(Box2SysWork *sys, u32 flag);
void Box2Bmp_PutTrayName(Box2SysWork *sys, u32 tray, u32 slot);
void Box2Bmp_DrawScrolledTrayName(Box2SysWork *sys, u32 row);
void Box2Bmp_FlushTrayName(Box2SysWork *sys);
void Box2Bmp_PutTrayCount(Box2SysWork *sys, u32 tray, u32 slot);
void Box2Bmp_PutRangeCount(Box2SysWork *sys);
void Box2Bmp_InitMenuFrames(Box2AppWork *app);
void Box2Bmp_InitPartyButton(Box2SysWork *sys);
void Box2Bmp_InitBoxListButton(Box2SysWork *sys);
void Box2Bmp_InitMarkingFrame(Box2SysWork *sys);
// The message id that a family and type print (none: 0xFFFF).
u32 Box2Bmp_MessageId(Box2SysWork *sys, u32 family, u32 type, u32 item);

// ---- frames
void Box2Frame_Init(Box2SysWork *sys);
void Box2Frame_Delete(Box2AppWork *app);
void Box2Frame_ShowMenu(BGWinFrame *frames);
void Box2Frame_HideMenu(BGWinFrame *frames);
void Box2Frame_SlideMenuIn(BGWinFrame *frames);
void Box2Frame_SlideMenuOut(BGWinFrame *frames);
// A Slide call sets the direction and this moves the frame on by one step, so it has to be called
// frame after frame until its result says that the slide is over.
BOOL Box2Frame_MenuMoveStep(BGWinFrame *frames);
BOOL Box2Frame_IsMenuOnScreen(BGWinFrame *frames);
BOOL Box2Frame_IsMenuIn(BGWinFrame *frames);
void Box2Frame_PutPartyLeft(BGWinFrame *frames);
void Box2Frame_PutPartyRight(BGWinFrame *frames);
void Box2Frame_PutPartyLeftBelow(BGWinFrame *frames);
void Box2Frame_PutPartyRightBelow(BGWinFrame *frames);
void Box2Frame_SlidePartyUp(BGWinFrame *frames);
void Box2Frame_SlidePartyDown(BGWinFrame *frames);
void Box2Frame_SlidePartyRight(BGWinFrame *frames);
void Box2Frame_SlidePartyLeft(BGWinFrame *frames);
// Takes the whole work where the menu's step takes just the frames: the party icons are sprites
// and have to travel with the frame.
BOOL Box2Frame_PartyMoveStep(Box2SysWork *sys);
BOOL Box2Frame_IsPartyAtRight(BGWinFrame *frames);
BOOL Box2Frame_IsPartyAtLeft(BGWinFrame *frames);
BOOL Box2Frame_IsPartyUp(BGWinFrame *frames);
void Box2Frame_SlideMarkingIn(BGWinFrame *frames);
void Box2Frame_SlideMarkingOut(BGWinFrame *frames);
BOOL Box2Frame_MarkingMoveStep(Box2SysWork *sys);
void Box2Frame_SlideBoxListIn(BGWinFrame *frames);
void Box2Frame_SlideBoxListOut(BGWinFrame *frames);
BOOL Box2Frame_IsBoxListIn(BGWinFrame *frames);
void Box2Frame_PutMessage(BGWinFrame *frames);
void Box2Frame_ShowPartyButton(Box2AppWork *app);
void Box2Frame_ShowBoxListButton(Box2AppWork *app);
void Box2Frame_HidePartyButton(Box2AppWork *app);
void Box2Frame_HideBoxListButton(Box2AppWork *app);

// ---- the sprite layer
void Box2Obj_Init(Box2SysWork *sys);
void Box2Obj_Exit(Box2AppWork *app);
void Box2Obj_UpdateAnim(Box2AppWork *app);
// A slot is a BOX2_OBJ number and not a creature position. Slot 0 is the left arrow, while
// position 0 is the first place in the tray.
void Box2Obj_SetAnim(Box2AppWork *app, u32 slot, u32 sequence);
void Box2Obj_SetAnimAndPlay(Box2AppWork *app, u32 slot, u32 sequence);
BOOL Box2Obj_IsAnimActive(Box2AppWork *app, u32 slot);
void Box2Obj_SetVisible(Box2AppWork *app, u32 slot, BOOL on);
BOOL Box2Obj_IsVisible(Box2AppWork *app, u32 slot);
void Box2Obj_SetPos(Box2AppWork *app, u32 slot, s16 x, s16 y, u16 surface);
void Box2Obj_GetPos(Box2AppWork *app, u32 slot, s16 *x, s16 *y, u16 surface);
void Box2Obj_ShowScrollArrows(Box2AppWork *app, BOOL on);
void Box2Obj_HideButtons(Box2SysWork *sys);
void Box2Obj_ShowCursor(Box2SysWork *sys, u32 on);
void Box2Obj_SetCursorAnim(Box2SysWork *sys, u32 sequence);
void Box2Obj_SetButtons(Box2SysWork *sys, u32 returnState, u32 leaveState, u32 summaryState, u32 searchState);
void Box2Obj_SetToolButtons(Box2SysWork *sys, u32 row, BOOL on);
BOOL Box2Obj_MatchesSearch(const BoxSearchCriteria *search, BoxVsk *creature);
void Box2Obj_LoadTrayVoskIcons(Box2SysWork *sys, u32 box);
void Box2Obj_SetTrayVoskIcon(Box2SysWork *sys, u32 box, u32 slot, u32 actor);
void Box2Obj_SetTrayVoskIcons(Box2SysWork *sys);
void Box2Obj_SetPartyVoskIcons(Box2SysWork *sys);
void Box2Obj_UpdateVoskIconPalette(Box2SysWork *sys, u32 box, u32 pos);
// The party can stand in several places on screen, so partyLayout has to match the one now shown,
// or party icons land away from their frame.
void Box2Obj_GetIconPos(u32 pos, s16 *x, s16 *y, u32 partyLayout);
void Box2Obj_PutPartyIconsLeftBelow(Box2SysWork *sys, BOOL hidePicked);
void Box2Obj_PutPartyIconsRightBelow(Box2SysWork *sys);
void Box2Obj_PutPartyIconsLeft(Box2SysWork *sys);
void Box2Obj_PutPartyIconsRight(Box2SysWork *sys);
void Box2Obj_MovePartyIconsWithFrame(Box2SysWork *sys);
void Box2Obj_HidePartyRangeIcons(Box2SysWork *sys);
void Box2Obj_SetIconPriority(Box2AppWork *app, u32 pos, BOOL rest);
void Box2Obj_SetIconPriorityAt(Box2AppWork *app, u32 pos, u32 dest, BOOL rest);
void Box2Obj_ScrollTrayIcons(Box2SysWork *sys, s32 dx);
void Box2Obj_SetIconsBlend(Box2SysWork *sys, u32 flags, BOOL on);
void Box2Obj_SetIconBlend(Box2AppWork *app, u32 pos, BOOL on);
void Box2Obj_PutVoskOutline(Box2SysWork *sys);
void Box2Obj_PutVoskOutlineAt(Box2SysWork *sys, u32 pos);
void Box2Obj_MoveOutlineToIcon(Box2AppWork *app, u32 pos);
void Box2Obj_ShowVoskOutline(Box2SysWork *sys, BOOL on);
void Box2Obj_UpdateOutlinePriority(Box2SysWork *sys, u32 pos);
void Box2Obj_SetItemIcon(Box2AppWork *app, u32 item);
void Box2Obj_SetItemIconAffine(Box2AppWork *app, BOOL on);
void Box2Obj_SetItemIconPos(Box2AppWork *app, s16 x, s16 y);
void Box2Obj_PutItemIconAtIcon(Box2AppWork *app, u32 pos, u32 partyLayout);
void Box2Obj_PutItemIconAtCursor(Box2AppWork *app, u32 pos, u32 partyLayout);
void Box2Obj_InitItemOutline(Box2AppWork *app);
void Box2Obj_ShowItemOutline(Box2AppWork *app);
void Box2Obj_MoveItemOutline(Box2AppWork *app);
// the held group and the range selection
void Box2Obj_PickUpRangeIcons(Box2SysWork *sys, u32 start, u32 width, u32 height);
void Box2Obj_PutDownRangeIcons(Box2AppWork *app, u32 dest, u32 width, u32 height);
void Box2Obj_MoveHeldIcons(Box2SysWork *sys);
void Box2Obj_PutRangeCount(Box2AppWork *app, s16 x, s16 y);
void Box2Obj_ShowRangeCount(Box2AppWork *app, BOOL on);
void Box2Obj_ShowRangeIcons(Box2SysWork *sys, u32 collapsed);
void Box2Obj_ResetRangeIconPriority(Box2AppWork *app, u32 unused, u32 width, u32 height, u32 keep);
void Box2Obj_SetRangeRect(Box2SysWork *sys, u32 a, u32 b, u32 compact);
void Box2Obj_SetRangeAnm(Box2SysWork *sys, u32 on);
void Box2Obj_UpdateRangeDots(Box2SysWork *sys);
// Both corners belong to the range, so a equal to b is 1 x 1 and not 0 x 0.
void Box2Obj_GetRangeSize(u32 a, u32 b, u8 *width, u8 *height);
// Two opposite corners need not include the first slot of the range. For an upper-right and a
// lower-left corner, the start is a third slot, at the upper row and the left column.
u32 Box2Obj_GetTrayRangeStart(u32 a, u32 b);
// The party has its own version because row width depends on the area that a position lies in.
u32 Box2Obj_GetPartyRangeStart(u32 a, u32 b);
// the box list
void Box2Obj_MakeTrayIconChar(Box2SysWork *sys, u32 box);
void Box2Obj_MakeAllTrayIconChars(Box2SysWork *sys);
void Box2Obj_ResetBoxList(Box2SysWork *sys);
void Box2Obj_RefreshTrayIcon(Box2SysWork *sys, u32 box);
void Box2Obj_ScrollBoxListX(Box2SysWork *sys, s32 dx);
void Box2Obj_ScrollBoxListY(Box2SysWork *sys, s32 step);
void Box2Obj_PlaceTrayHighlight(Box2SysWork *sys);
void Box2Obj_StartHighlightScroll(Box2SysWork *sys, s32 direction);
void Box2Obj_HideTrayHighlight(Box2AppWork *app);
void Box2Obj_GetTrayIconPos(Box2AppWork *app, u32 row, s16 *x, s16 *y);
void Box2Obj_ShowBoxNameFrame(Box2SysWork *sys, u32 row, u32 on);
// the text sprites
void Box2Obj_SetFontOamVisible(Box2AppWork *app, u32 index, BOOL on);
BOOL Box2Obj_IsFontOamVisible(Box2AppWork *app, u32 index);
void Box2Obj_PutFontOamOffscreen(Box2AppWork *app, u32 index, BOOL right);
void Box2Obj_ScrollFontOams(Box2AppWork *app, s32 dx);
// the information screen
void Box2Obj_ShowVoskGra(Box2SysWork *sys, const Box2InfoData *info, u32 slot);
void Box2Obj_PutTypeIcons(Box2AppWork *app, const Box2InfoData *info);
void Box2Obj_MoveMarkIcons(Box2SysWork *sys);
// the release's shrink
void Box2VoskFree_Start(Box2ReleaseWork *release);
BOOL Box2VoskFree_Shrink(Box2ReleaseWork *release);
BOOL Box2VoskFree_Grow(Box2ReleaseWork *release);
void Box2VoskFree_End(Box2ReleaseWork *release);
void Box2VoskFree_ResetActor(Box2ReleaseWork *release);

// ---- the cursor and touch input
enum : s32 { BOX2_UI_NONE = -1 };
void Box2Ui_CreateCursor(Box2SysWork *sys);
void Box2Ui_DeleteCursor(Box2SysWork *sys);
void Box2Ui_ChangeCursor(Box2SysWork *sys, u32 table, u32 pos);
void Box2Ui_PlaceCursorActor(Box2SysWork *sys, u32 pos);
// The signed result keeps BOX2_UI_NONE, -1, apart from item 0. Compare with that name and do not
// test for truth, since 0 can be a real choice.
s32 Box2Ui_UpdateCursor0(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor2(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor3(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor4(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor5(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor6(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor7(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor8(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor13(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor14(Box2SysWork *sys);
s32 Box2Ui_UpdateCursor15(Box2SysWork *sys);
void Box2Ui_StartCursorMove(Box2AppWork *app, u32 target, u32 start);
void Box2Ui_StartMoveToPartyPos(Box2SysWork *sys, u32 pos);
void Box2Ui_StartMoveToCursor1(Box2SysWork *sys, u32 pos);
Box2CursorMove *Box2Ui_GetCursorGlide(Box2AppWork *app);
void Box2Ui_SetButtonStates(Box2SysWork *sys, u32 pos);
// A trigger belongs to the frame in which the touch begins, while the Held functions go on
// answering as long as it lasts. A pick-up wants the first and a drag the second.
s32 Box2Ui_GetTrayVoskTrigger(void);
s32 Box2Ui_GetTrayVoskHeld(void);
s32 Box2Ui_GetTrayVoskAt(u32 x, u32 y);
s32 Box2Ui_GetMenuButtonTrigger(void);
s32 Box2Ui_GetPartyVoskTrigger(void);
s32 Box2Ui_GetPartyVoskHeld(void);
s32 Box2Ui_GetTrayArrowHeld(void);
s32 Box2Ui_GetSwitchButtonHeld(void);
s32 Box2Ui_GetBoxListArrowHeld(void);
BOOL Box2Ui_GetBoxListScrollTouch(u32 *x, u32 *y);
BOOL Box2Ui_GetBoxListTouch(u32 *x, u32 *y);
s32 Box2Ui_GetBoxListRowAt(u32 x, u32 y);
u32 Box2Ui_GetBoxListPosAt(s32 x, s32 y);
BOOL Box2Ui_IsPartyLeftHeld(void);
BOOL Box2Ui_IsPartyRightHeld(void);
BOOL Box2Ui_IsTrayHeld(void);
// ---- icon moves: a drop made into sprite glides, played and re-assigned
void VoskIconMoveVector(Box2IconMove *move, s16 tx, s16 ty);
void VoskIconMoveParamMake(Box2SysWork *sys, Box2IconMove *move);
void VoskIconMoveSubParamMake(Box2SysWork *sys, Box2IconMove *move);
void VoskIconChgParamMake(Box2SysWork *sys, Box2IconMove *move);
// Fills the move entries, so it has to run before the frame function that plays them. The
// VoskIconBufPosChange functions belong after the glide: a table changed earlier would hand the
// glide the wrong sprites.
BOOL VoskIconMoveDataMake(Box2SysWork *sys, u32 from, u32 to);
void VoskIconChgDataMake(Box2SysWork *sys, u32 a, u32 b);
void VoskIconFreeDataMake(Box2SysWork *sys, u32 pos);
void VoskIconPartyOutDataMake(Box2SysWork *sys, u32 pos, u32 to);
void VoskIconPartyInDataMake(Box2SysWork *sys, u32 from, u32 to);
void VoskIconRangeMove(Box2SysWork *sys, const Box2IconMove *move, u32 frame, u32 column, u32 row, u32 width);
BOOL Box2Main_VFuncGetVoskMove(Box2SysWork *sys);
BOOL Box2Main_VFuncRangeVoskMove(Box2SysWork *sys);
BOOL Box2Main_VFuncVoskMoveParty(Box2SysWork *sys);
void VoskIconBufPosChange(Box2SysWork *sys, Box2MoveWork *moveWork);
void VoskIconBufPosChangeRange(Box2SysWork *sys, Box2MoveWork *moveWork);
void VoskIconBufPosChangeAll(Box2SysWork *sys, Box2MoveWork *moveWork);
u32 Box2Main_GetVoskMoveDest(Box2SysWork *sys, u32 shown);
void VoskIconRangeTouchMove(Box2SysWork *sys, s32 x, s32 y);
void Box2Main_ItemIconMoveMakeHand(Box2SysWork *sys, u32 src, u32 dest, u32 layout);
void Box2Main_ItemIconMoveMake(Box2SysWork *sys, u32 dest, u32 layout);
void Box2Main_ItemIconMoveMakeScroll(Box2SysWork *sys, u32 layout);
BOOL Box2Main_VFuncItemIconMoveHand(Box2SysWork *sys);
BOOL Box2Main_VFuncItemIconMove(Box2SysWork *sys);
void Box2Main_ItemIconTouchMove(Box2AppWork *app, s32 x, s32 y);

// ---- the item mode's frame functions
BOOL Box2Main_VFuncItemArrangeGetTouch(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeBoxPartyGetTouch(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangePartyGetTouch(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeGetKey(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangePutKey(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeKeyCancel(Box2SysWork *sys);
BOOL Box2Main_VFuncItemIconPutBack(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeMenuCancel(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeMenuClose(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeMenuOpen(Box2SysWork *sys);
BOOL Box2Main_VFuncItemArrangeFrameMove(Box2SysWork *sys);
BOOL Box2Main_VFuncItemIconHide(Box2SysWork *sys);

// ---- key moves, the cursor's glide, scrolls and slides
BOOL Box2Main_VFuncVoskMoveGetKey(Box2SysWork *sys);
BOOL Box2Main_VFuncVoskMovePutKey(Box2SysWork *sys);
BOOL Box2Main_VFuncPartyOutPutKey(Box2SysWork *sys);
void Box2Main_HandGetVoskSet(Box2SysWork *sys);
// The steps left are in flags >> 2, so the glide is over when that is 0. The whole word can still
// be 1, 2 or 3 then, because the direction bits stay set.
BOOL Box2Main_VFuncCursorMove(Box2SysWork *sys);
BOOL Box2Main_VFuncCursorMoveFrame(Box2SysWork *sys);
void Box2Main_UpdateRangeIconsPos(Box2SysWork *sys, u32 pos);
void Box2Main_ShowCursor(Box2SysWork *sys);
BOOL Box2Main_VFuncPartyVoskFreeSort(Box2SysWork *sys);
BOOL Box2Main_VFuncPartyInVoskMove(Box2SysWork *sys);
void Box2Main_ScrollTray(Box2SysWork *sys, u32 right);
// Left and right are separate functions because a Box2FrameFunc receives just the work and has no
// argument for a direction.
BOOL Box2Main_VFuncTrayScrollLeft(Box2SysWork *sys);
BOOL Box2Main_VFuncTrayScrollRight(Box2SysWork *sys);
BOOL Box2Main_IsTrayScrollRight(Box2SysWork *sys, u32 a, u32 b);
u32 Box2Main_GetTrayScroll(Box2SysWork *sys, s32 d);
void Box2Main_StartBoxListScroll(Box2SysWork *sys, s32 d);
BOOL Box2Main_VFuncBoxListScrollRight(Box2SysWork *sys);
BOOL Box2Main_VFuncBoxListScrollLeft(Box2SysWork *sys);
BOOL Box2Main_VFuncBoxMoveScrollLeft(Box2SysWork *sys);
BOOL Box2Main_VFuncBoxMoveScrollRight(Box2SysWork *sys);
void Box2Main_OpenBoxList(Box2SysWork *sys);
BOOL Box2Main_VFuncBoxListSlideOut(Box2SysWork *sys);
BOOL Box2Main_VFuncBoxListSlideIn(Box2SysWork *sys);
BOOL Box2Main_VFuncFrameMove(Box2SysWork *sys);
BOOL Box2Main_VFuncPartyFrameMove(Box2SysWork *sys);
BOOL Box2Main_VFuncMarkingFrameMove(Box2SysWork *sys);

// ---- dragging by touch
BOOL Box2Main_VFuncVoskMoveTouch(Box2SysWork *sys);
BOOL Box2Main_VFuncVoskMoveTouchParty(Box2SysWork *sys);
BOOL Box2Main_VFuncRangeMoveTouch(Box2SysWork *sys);
BOOL Box2Main_VFuncPartyOutTouch(Box2SysWork *sys);
BOOL Box2Main_VFuncPartyInTouch(Box2SysWork *sys);
// Takes no position, unlike UpdateRangeIconsPos, because the held icons follow the touch point and
// can stand between slots.
void Box2Main_UpdateRangeIconsTouch(Box2SysWork *sys);


// ---- the arrange mode's pick-ups and drops, shared with the party view and the battle box
u32 Box2Seq_ArrangePickUpTouched(Box2SysWork *sys, u32 pos);
u32 Box2Seq_ArrangePickUpKey(Box2SysWork *sys, u32 pos);
// The step argument lets each mode say where its own sequence goes on, so the party view and the
// battle box can share this code.
u32 Box2Seq_MovePickUpTouched(Box2SysWork *sys, u32 pos, u32 step);
u32 Box2Seq_MoveDropKey(Box2SysWork *sys, u32 pos, u32 step);
u32 Box2Seq_ScrollToPickedBox(Box2SysWork *sys, u32 step);
u32 Box2Seq_MovePartyFrame(Box2SysWork *sys, u32 step);
u32 Box2Seq_MovePartyFrameTo(Box2SysWork *sys, u32 step);
// Draws the mode's creature menu into its frame.
void Box2Seq_DrawModeMenu(Box2SysWork *sys);

} // namespace QZ_NS
