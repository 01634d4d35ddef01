// The trade application: its start record, its work record shared by every
// screen and scene of the trade, the process tables of its eight variants,
// the link commands and the round's steps.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/heap.h"
#include "m2/key_cursor.h"
#include "m2/proc.h"
#include "m2/ui_scene.h"

namespace QZ_NS {

struct GameData;
struct VoskParty;
struct PartyVsk;
struct BoxVsk;
struct PlayerInfo;
struct BoxSaveAccessor;
struct QJL_TCB;
struct QJL_TCBMgr;
struct ClActUnit;
struct ClActor;
struct MCSSSys;
struct MCSS;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct QJL_Font;
struct BmpWin;
struct QJL_Bitmap;
struct QJL_TCBExMgr;
struct KeyCursor;
struct WaitIcon;
struct AppTaskMenuRes;
struct AppTaskMenu;
struct AppTaskMenuWin;
struct PrintQueue;
struct PrintStream;
struct QJL_G3DCamera;
struct QJL_G3DMgr;
struct TouchBar;
struct MailData;
struct TradeDemoWork;
struct TradeMcssMove;
struct DemoFade;
struct NetSave;

// Eight modes are named but 5 is not among them, so the values run from 0 to 8 with a hole. A
// table indexed by mode needs nine entries, and a loop over the modes must skip 5.
enum : s32 {
  TRADE_MODE_IRC = 0,
  TRADE_MODE_UNION = 1,
  TRADE_MODE_WIFICLUB = 2,
  TRADE_MODE_QXT_NEGO = 3,
  TRADE_MODE_FIELD_DEMO = 4,
  TRADE_MODE_QXT_DEPOSIT = 6,
  TRADE_MODE_QXT_WITHDRAW = 7,
  TRADE_MODE_QXT_TRADE = 8,
};

// The sizes and numbers here depend on one another. 24 boxes of 30 slots take 720 entries, 0 to
// 719; the party part starts at 720 and its six places end at 725, giving 726 in all. The commands
// run from 3072 for 24 numbers, so the last is 3095. The demo heap, 0x96000, is 0x30000 bytes
// smaller than the ordinary 0xC6000, so a resource that fits the full trade may not fit a demo.
enum : u32 {
  VOSKELTRADE_OVERLAY = 194,
  VOSKELTRADE_WORK_HEAP = 145,
  VOSKELTRADE_GFX_HEAP = 31,
  VOSKELTRADE_STATIC_HEAP_SIZE = 0x18000,
  VOSKELTRADE_HEAP_SIZE = 0xC6000,
  VOSKELTRADE_DEMO_HEAP_SIZE = 0x96000,
  VOSKELTRADE_CMD_BASE = 3072,
  VOSKELTRADE_CMD_COUNT = 24,
  VOSKELTRADE_SYNC_GROUP = 8,
  VOSKELTRADE_COLOR_SLOTS = 726,
  VOSKELTRADE_COLOR_PARTY_AT = 720,
  VOSKELTRADE_MAX_BOXES = 24,
  VOSKELTRADE_BOX_SLOTS = 30,
  VOSKELTRADE_SUMMARY_BYTES = 40,
  VOSKELTRADE_EGG_SUMMARY = 650,
  VOSKELTRADE_BGM = 1011,
};

// result: in 1 = resume at the save notice after an evolution; out
// 1 = evolve the received creature, 2 = link error, 3 = ended normally.
enum : u32 { TRADE_RESULT_EVOLVE = 1, TRADE_RESULT_LINK_ERROR = 2, TRADE_RESULT_DONE = 3 };

// The negotiation matcher's record, read by the trade in its negotiation
// variant: the criteria both sides asked for and how the match was made.
struct QxtNegoRequest {
  u32 level;
  u32 kind;
};
// Zero means a network error, not idle, so a zero-filled record already reads as a failure. Set
// the result explicitly before anything tests it.
enum : s32 { QXTNEGO_RESULT_NET_ERROR = 0, QXTNEGO_RESULT_IDLE = 1, QXTNEGO_RESULT_BY_CRITERIA = 2, QXTNEGO_RESULT_FRIEND = 3 };
struct QxtNegoParam {
  GameData *gameData;
  QxtNegoRequest ownRequest;
  QxtNegoRequest peerRequest;
  PlayerInfo *ownInfo;
  PlayerInfo *peerInfo;
  // A ring or list position kept in recentIndex must stay within 0 to 99 when it is used on this
  // array.
  u32 recentPartners[100];
  s32 recentIndex;
  s32 result;
};

struct VoskelTradeParam {
  // The value 1 has a different meaning in each direction: on the way out it asks for an
  // evolution, on the way in it resumes after one. A record reused for a fresh trade must
  // therefore not keep a 1 from the previous run, or the trade would start at the save notice.
  u32 result;
  u32 evolveSpecies;
  u32 evolveMethod;
  GameData *gameData;
  QxtNegoParam *negoParam;
  VoskParty *evolveParty;
  void *loginWork;
  u16 storedBox;
  u16 storedSlot;
  u16 friendIndex;
  GameData *demoGameData;
  PartyVsk *demoVrenA;
  PartyVsk *demoVrenB;
  PlayerInfo *demoOwnStatus;
  PlayerInfo *demoPeerStatus;
};

struct VoskelTradeWork;
// A step receives nothing but the work record, so whatever must survive from one step to the next,
// such as timers, choices or a half-finished load, has to be stored there and not in locals.
typedef void (*VoskelTradeStep)(VoskelTradeWork *work);

// A band slot's summary: species (650 for an egg), form and sex.
struct VoskelTradeGridSlot {
  u16 species;
  u8 form;
  u8 sex;
};

// A UI symbol's sprite resource and its actor.
struct VoskelTradeUiIcon {
  UIObjRes res;
  ClActor *actor;
  u8 loaded;
};

// The first index of points picks one of four points and the second one of three coordinates, so
// points[3][0] is the first coordinate of the last point. now has the same three coordinates, and
// step counts against steps.
struct VoskelTradeFlightCurve {
  s32 now[3];
  s32 points[4][3];
  s32 step;
  s32 steps;
};

struct VoskelTradeWork {
  // ---- the frame
  VoskelTradeParam *param;
  s32 tradeMode;
  VoskelTradeStep step;
  u16 heapId;
  s32 frameCount;
  // Indexed by side, 0 or 1, in parallel with sideFromParty, selectCode and sideStatus. Replacing
  // a side's creature without updating its origin flag would leave the pair contradicting each
  // other.
  PartyVsk *sideVrens[2];
  u32 sideFromParty[2];
  PartyVsk *recvVrens[3];
  s32 peerVrenArrived;
  u8 selectCode[2];
  u8 sideStatus[2];
  // The own colours, the peer's colours and gridSlots share one size of 726 and one split: box
  // slots below 720, the party from 720. Resizing one without the others breaks the shared index.
  u8 ownBoxColors[VOSKELTRADE_COLOR_SLOTS];
  u8 peerBoxColors[VOSKELTRADE_COLOR_SLOTS];
  VoskelTradeGridSlot gridSlots[VOSKELTRADE_COLOR_SLOTS];
  s32 boxCount;
  s32 columnCount;
  s32 screenTileWidth;
  s32 gridWidth;
  u8 peerBoxCount;
  u8 peerMailboxFull;
  u8 nationalZuv;
  GameData *gameData;
  BoxSaveAccessor *boxAccessor;
  VoskParty *party;
  PlayerInfo *ownStatus;
  PlayerInfo *peerStatus;
  s32 negoCriteria[8];
  void *onlineRequest;
  NetSave *saveTask;
  u8 tradeApplied;
  s32 bgmTimer;
  u8 bgmPushCount;
  TouchBar *touchBar;
  ClActUnit *clactUnit;
  MCSSSys *mcssSys;
  MCSS *mcss[4];
  QJL_TCB *vblankTask;
  u8 *paletteBufA;
  u8 *paletteBufB;

  // ---- link state
  u8 ackFlags;  // high nibble: a record arrived, acknowledge it; low: an own record awaits its acknowledgement
  u8 peerCursorChoice;
  u8 peerCheckResult;

  // ---- band input and display
  s32 cursorColumn;
  s32 cursorRow;
  s32 touchBox;
  s32 touchSlot;
  // The touched, pending and chosen positions are three separate box and slot pairs. Both halves
  // of a pair must change together, since a slot number means nothing without its box.
  s32 pendingBox;
  s32 pendingSlot;
  s32 chosenBox;
  s32 chosenSlot;
  ClActor *dragIcon;
  s16 dragStartPos[2];
  s16 dragGrabOffset[2];
  s16 dragPos[2];
  u8 dragMoved;
  u8 dragIsTap;
  u8 touchHeld;
  s16 lastTouchX;
  s16 lastTouchY;
  s16 scrollX;
  s16 scrollSpeed;
  s16 dragLastX;
  s16 peerScrollX;
  s32 ringFirstColumn;
  u8 bgScrollDirty;
  s32 bgScrollValue;
  s32 subScreenFilter;
  u8 summaryOpen;
  s32 sceneUnit;
  // The three ring arrays are parallel and hold 26 entries, 24 boxes plus 2, so their valid
  // indices are 0 to 25.
  u16 ringSpecies[VOSKELTRADE_MAX_BOXES + 2];
  u8 ringForm[VOSKELTRADE_MAX_BOXES + 2];
  u8 ringSex[VOSKELTRADE_MAX_BOXES + 2];

  // ---- screen layers, sprites and the box cube
  u32 mainBgCharArea;
  u32 subPanelCharArea;
  u32 subStripCharArea;
  u32 frameCharArea;
  u8 subBgsReady;
  u8 demoBgsReady;
  QJL_G3DCamera *camera;
  BmpWin *windows[64];
  ClActor *scrollBarActor;
  ClActor *screenActors[10];
  s16 slideOffset;
  // Resource slot 0 is stored as 1 and slot 7 as 8, so subtract 1 before using an entry as a slot.
  // The offset is what lets a zeroed work record mean that nothing is loaded; without it, slot 0
  // could not be told from an empty entry.
  u32 spriteRes[18];  // resource slot + 1, 0: not loaded
  VoskelTradeFlightCurve flightCurve;
  u16 flightFrames;
  u8 letterCursorDone;
  ClActor *floatingIcon;
  u16 cubePalette[32];

  // ---- the band's icon ring, icon cache and screens
  ClActor *cellActors[120];  // 60 icons, then their 60 cursor frames
  // The cell arrays share one index. Cell 12 uses cellActors[12] for its icon, cellActors[72] for
  // its cursor frame, and entry 12 here and in the arrays that follow. Entries are stored one
  // above the real character slot, so 0 stays free for none.
  s32 cellChars[60];  // character slot + 1, 0: none
  u16 cellSpecies[60];
  u8 cellForm[60];
  u8 cellSex[60];
  // Zero is a usable column number, so clearing the record to zeros does not empty the ring: empty
  // cells must be written as 255. Real columns must therefore stay below 255.
  u8 cellColumn[60];  // 255: empty
  u8 cellHighlight[60];
  s16 cellHighlightPos[60][2];
  u8 *iconCache;
  void *stripScreenFiles[4];
  u16 *stripScreens[4];  // box part, party part, and both highlighted

  // ---- single sprites of the trade screens
  ClActor *pickedIcon;
  ClActor *sideToggleMark;
  ClActor *sideCursorActor;
  ClActor *sideIconActors[2];
  // The first index is the side and the second the offer. offerVrens and offerFromParty keep six
  // offers flat instead, so with the sides in the same order, side 1 with offer 1 is flat entry 1
  // * 3 + 1 = 4. Mixing the two forms reaches the wrong player's offer.
  ClActor *offerIcons[2][3];
  s32 offerIconChars[2][3];
  ClActor *markers[4];
  ClActor *markerButtons[2][2];  // base, overlay
  ClActor *letterCursor;
  ClActor *offerWindowActors[8];
  QJL_Bitmap *offerWindowBitmaps[8];
  s32 offerWindowChars[8];
  s32 offerWindowPalette;
  s32 offerWindowCells;
  // 0 summary ball, 1-2 the sides' balls, 3-6 two sets of type icons, 7-9
  // held item, virus and cured virus.
  VoskelTradeUiIcon uiIcons[10];
  ClActor *summaryMarks[8];
  UIObjRes summaryMarkRes;
  u8 summaryIconsLoaded;

  // ---- creature cards and the summary page
  u16 typeIconSet;
  BmpWin *offerCardWindows[2];
  BmpWin *offerItemWindows[2];
  u8 summaryScreenBusy;

  // ---- offers and negotiation
  s32 offerSlots[12];
  // Flat entries 0 to 5 cover three offers for each of two sides, the same range cursorChoice uses
  // in the negotiation. offerFromParty is parallel, so an offer and its origin have to be set and
  // cleared together.
  PartyVsk *offerVrens[6];
  u32 offerFromParty[6];
  u8 markerTimers[2];
  u8 browsing;
  u8 offerCardTimers[2];
  BmpWin *sideWindows[2];
  BmpWin *headerTitleWindow;
  BmpWin *headerNamesWindow;
  s32 waitTimer;
  s32 cursorChoice;     // the cursor: the side button in the choice, the offer 0-5 in the negotiation
  u8 checkRetries;      // name checks since the last completed trade
  u8 ownCheckResult;
  u16 namesReplaced;    // the flagged offers were renamed: the next answer is final

  // ---- messages and menus
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_Font *font;
  QJL_StrBuf *strBuf;
  QJL_StrBuf *strBufFmt;
  QJL_StrBuf *msgBuf;
  QJL_StrBuf *msgBufFmt;
  PrintQueue *printQueue;
  QJL_TCBExMgr *msgTcbSys;
  KeyCursor *keyCursor;
  AppPrintsysCommon printCtl;
  BmpWin *msgWindow;
  PrintStream *printStream;
  WaitIcon *waitIcon;
  AppTaskMenuRes *menuRes;
  AppTaskMenuItem menuItems[3];
  AppTaskMenu *taskMenu;
  AppTaskMenuWin *taskMenuWin;
  BmpWin *summaryWindow;

  // ---- completion and the synchronised save
  MailData *mailBackup;
  // The backups around this field belong to one snapshot. If one is put back, the rest must be
  // too: restoring the party without the box could leave a creature in both places or in neither.
  void *recordsBackup;
  void *surveyBackup;
  void *indexBackup;
  void *playersMetBackup;
  VoskParty *partyBackup;
  void *boxBackup;
  // Unlike the backups beside it, this is a plain value, not a pointer, so there is nothing to
  // free and no null to show that it was never filled in.
  s32 lastSavedBackup;
  u32 chatterCleared;

  // ---- the trade scenes and the 3D scene
  TradeDemoWork *demoWork;
  DemoFade *demoFade;
  u32 spriteStopped[2];
  TradeMcssMove *spriteMoves[4];
  u8 outgoingReturnsHome;
  u8 incomingReturnsHome;
  u8 outgoingNoHop;
  u8 incomingNoHop;
  QJL_G3DMgr *sceneMgr;
  s16 sceneIndex;
  QJL_G3DCamera *sceneCamera;
};

// ---------------------------------------------------------------- process tables

extern PROC_FUNCTIONS VOSKELTRADE_IRC_PROC_FUNCTIONS;
// There is one table for each of the eight variants, matching eight start functions but a single
// main and a single exit function. Code in those two runs for variants with and without a link and
// must check the mode before using the peer.
extern PROC_FUNCTIONS VOSKELTRADE_UNION_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_IRCDEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_QXT_DEPOSIT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_QXT_WITHDRAW_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_QXT_TRADE_PROC_FUNCTIONS;

// ---------------------------------------------------------------- the frame

int VoskelTrade_ProcInitIrc(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_StartRequest1(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_ProcInitWifiClub(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_ProcInitQxtNego(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_StartRequest4(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_StartRequest6(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_StartRequest7(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_StartRequest8(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int VoskelTrade_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

// The size is an argument because the variants need different heaps: two sizes are defined above,
// a full one and a smaller one for the demo.
VoskelTradeWork *VoskelTrade_CreateWork(QJL_Proc *proc, u32 heapSize);
void VoskelTrade_Init(VoskelTradeWork *work, VoskelTradeParam *param, s32 mode);
void VoskelTrade_SetupGameData(VoskelTradeWork *work, GameData *gameData);
void VoskelTrade_SetupMcssVoskel(VoskelTradeWork *work);
void VoskelTrade_LoadSceneResources(VoskelTradeWork *work);
void VoskelTrade_DeleteAllResources(VoskelTradeWork *work);
void VoskelTrade_VBlank(QJL_TCB *task, void *work);
void VoskelTrade_UpdateBGM(VoskelTradeWork *work);
void VoskelTrade_RestoreBGM(VoskelTradeWork *work);
BOOL VoskelTrade_CheckLinkError(VoskelTradeWork *work);

BOOL VoskelTrade_IsNetwork(VoskelTradeWork *work);
BOOL VoskelTrade_IsNegoType(VoskelTradeWork *work);
BOOL VoskelTrade_IsWifiMode(VoskelTradeWork *work);
// Steps are chained by storing the next function in the work record. A step that waits for
// something leaves it unchanged and is entered again on a later frame, so its work before the wait
// must bear repeating.
void VoskelTrade_SetState(VoskelTradeWork *work, VoskelTradeStep step);
void VoskelTrade_FadeOutToEnd(VoskelTradeWork *work);
void VoskelTrade_WaitFadeOutToEnd(VoskelTradeWork *work);
void VoskelTrade_ClearNetAutoExit(VoskelTradeWork *work);
void VoskelTrade_SetSideVren(VoskelTradeWork *work, u32 side, PartyVsk *creature);
void VoskelTrade_ClearSideVren(VoskelTradeWork *work, u32 side);

// The band is addressed by column and row, but the creature lookups further down take a box and a
// slot. Convert with these functions first; passing a column where a box is expected compiles
// without complaint, as both are s32.
s32 VoskelTrade_GetColumnBox(VoskelTradeWork *work, s32 column);
s32 VoskelTrade_GetColumnSlot(VoskelTradeWork *work, s32 column, s32 row);
s32 VoskelTrade_GetColumnX(VoskelTradeWork *work, s32 column);
BoxVsk *VoskelTrade_GetBoxVsk(VoskelTradeWork *work, s32 box, s32 slot);
PartyVsk *VoskelTrade_CopyPartyVsk(VoskelTradeWork *work, s32 box, s32 slot);
VoskelTradeGridSlot *VoskelTrade_GetBoxEntry(VoskelTradeWork *work, s32 box, s32 slot);
// The side in these accessors stands for an index into arrays of two, so it must be 0 or 1. It is
// not a net id, which has to be mapped to a side first.
u32 VoskelTrade_SideBuffer(VoskelTradeWork *work, u32 side);
PartyVsk *VoskelTrade_GetVsk(VoskelTradeWork *work, u32 side);
u32 VoskelTrade_GetSideValue(VoskelTradeWork *work, u32 side);
void VoskelTrade_SetSideValue(VoskelTradeWork *work, u32 side, u32 value);
BOOL VoskelTrade_IsVrenValid(const PartyVsk *record);
u32 VoskelTrade_GetMyNetId(void);
u32 VoskelTrade_GetStoredBoxIndex(VoskelTradeWork *work);

// ---------------------------------------------------------------- link commands

enum : u32 {
  // Numbers 3074, 3076 and 3077 have no name, yet the handlers for offsets 2, 4 and 5 are still
  // declared. Rows are registered consecutively from 3072, so dropping one would shift every later
  // command and break agreement with the other machine.
  VOSKELTRADE_CMD_SELECT = 3072,
  VOSKELTRADE_CMD_VREN = 3073,
  VOSKELTRADE_CMD_CURSOR = 3075,
  VOSKELTRADE_CMD_CLEAR_SIDE = 3078,
  // The first of three consecutive numbers, one for each offer: offer 2 is 3079 + 2 = 3081, and
  // 3082 is already the ready command. An offer index of 3 would therefore send a different
  // command altogether. VOSKELTRADE_CMD_OFFER_FLAG0 is laid out in the same way, from 3091 to
  // 3093.
  VOSKELTRADE_CMD_OFFER0 = 3079,
  VOSKELTRADE_CMD_READY = 3082,
  VOSKELTRADE_CMD_REMOVE_OFFER = 3083,
  VOSKELTRADE_CMD_SCROLL = 3084,
  VOSKELTRADE_CMD_MARKER = 3085,
  VOSKELTRADE_CMD_COLORS = 3086,
  VOSKELTRADE_CMD_STATUS = 3087,
  VOSKELTRADE_CMD_BOX_INFO = 3088,
  VOSKELTRADE_CMD_CHECK = 3089,
  VOSKELTRADE_CMD_SUMMARY = 3090,
  VOSKELTRADE_CMD_OFFER_FLAG0 = 3091,
  VOSKELTRADE_CMD_FROM_PARTY = 3094,
  VOSKELTRADE_CMD_ACK = 3095,
};

enum : u32 {
  // The names beginning with SYNC are meeting points that both machines must pass with the same
  // number. The last two entries, 4 markers and 3 offers, are array counts that merely share the
  // enum and must not be used as sync points.
  VOSKELTRADE_SYNC_CURSOR = 13,
  VOSKELTRADE_SYNC_COLORS = 18,
  VOSKELTRADE_SYNC_LEAVE = 20,
  VOSKELTRADE_SYNC_ROUND = 22,
  VOSKELTRADE_SYNC_BROWSE = 25,
  VOSKELTRADE_SYNC_FIRST_CHOICE = 26,
  VOSKELTRADE_SYNC_ANSWER = 27,
  VOSKELTRADE_MARKERS = 4,
  VOSKELTRADE_OFFERS = 3,
};

struct NetCommandRow;
// The 24 rows registered from command 3072.
const NetCommandRow *VoskelTrade_NetCommandTable(void);

// The 24 handlers from here to VoskelTrade_RecvPeerSelection match the number of table rows.
// Commands are queued to every machine, so a handler must use netId to tell whose data it holds
// before storing it on a side. The work arrives as void * and has to be cast, which the compiler
// cannot check.
void VoskelTrade_RecvStateByte(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvVrenCopy(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvUnusedCmd2(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvCursor(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvUnusedCmd4(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvUnusedCmd5(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerWordB(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvVrenChunk0(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvVrenChunk1(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvVrenChunk2(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerByte(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerWord(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerHalf(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerByteB(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvBoxColors(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPlayerVrenA(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerFlags(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerState(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvTradeSummary(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvOfferVren0(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvOfferVren1(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvOfferVren2(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPlayerFlag(s32 netId, s32 size, const void *data, void *work, void *handle);
void VoskelTrade_RecvPeerSelection(s32 netId, s32 size, const void *data, void *work, void *handle);
// These three return the memory an incoming record of size bytes is written to, so the result must
// have room for all of it and stay allocated while the transfer runs.
void *VoskelTrade_GetVrenRecvBuffer(s32 netId, void *work, s32 size);
void *VoskelTrade_GetOfferRecvBuffer(s32 netId, void *work, s32 size);
void *VoskelTrade_GetNetIdOffset(s32 netId, void *work, s32 size);

// Queue a command to every machine of the link; false when it could not be
// queued (the step tries again next frame).
BOOL VoskelTrade_SendCommand(VoskelTradeWork *work, u32 command, u32 size, const void *data);
// It returns nothing, unlike VoskelTrade_SendCommand, so a step learns the outcome only by polling
// VoskelTrade_IsSyncDone with the same point. Waiting on another number would hold the step on a
// sync it never announced.
void VoskelTrade_SendSync(VoskelTradeWork *work, u32 point);
BOOL VoskelTrade_IsSyncDone(VoskelTradeWork *work, u32 point);

// ---------------------------------------------------------------- the round

void VoskelTrade_StepRestartNetSession(VoskelTradeWork *work);
void VoskelTrade_StepAfterWipeLoadBox(VoskelTradeWork *work);
void VoskelTrade_StepWaitNetSync22(VoskelTradeWork *work);
void VoskelTrade_StepLoadBoxIconGfx(VoskelTradeWork *work);
void VoskelTrade_StepSendBoxInfo(VoskelTradeWork *work);
void VoskelTrade_StepBuildMarkingTable(VoskelTradeWork *work);
void VoskelTrade_StepBuildTradeRecord(VoskelTradeWork *work);
// This is a helper, not a step: its extra box argument keeps it from being installed with
// VoskelTrade_SetState. Taking a single box per call lets its caller spread the boxes over several
// frames.
void VoskelTrade_BuildTradeRecords(VoskelTradeWork *work, s32 box);
void VoskelTrade_StepSendTradeData(VoskelTradeWork *work);
void VoskelTrade_StepWaitSyncThenWipe(VoskelTradeWork *work);
void VoskelTrade_StepBeginWipeToRestore(VoskelTradeWork *work);
void VoskelTrade_StepWaitThenRestoreScene(VoskelTradeWork *work);
void VoskelTrade_StepRestoreBrowseScene(VoskelTradeWork *work);
void VoskelTrade_StepRebuildTradeScene(VoskelTradeWork *work);
void VoskelTrade_StepWaitKeyThenBrowse(VoskelTradeWork *work);
void VoskelTrade_StepResetGrid(VoskelTradeWork *work);
void VoskelTrade_StepBeginBrowse(VoskelTradeWork *work);
void VoskelTrade_StepEnterBrowsing(VoskelTradeWork *work);
void VoskelTrade_StepRebuildBrowseScene(VoskelTradeWork *work);
void VoskelTrade_StepShowWaitMessageA(VoskelTradeWork *work);
void VoskelTrade_StepWaitMessageThenClear(VoskelTradeWork *work);
void VoskelTrade_StepClearOffersNewRound(VoskelTradeWork *work);
void VoskelTrade_StepResetForNewRound(VoskelTradeWork *work);
// Starting the sync and waiting for it are separate steps, so the frame keeps running while the
// other machine catches up. The wait must follow the start, and both must use the same point.
void VoskelTrade_StepStartSync20(VoskelTradeWork *work);
void VoskelTrade_StepWaitSync20(VoskelTradeWork *work);

} // namespace QZ_NS
