// The trade-station negotiation: the counter screen that finds one online
// partner by criteria or from the friend roster, swaps a few records with
// him and hands the trade application its record.
#pragma once
#include "base/qz_types.h"
#include "m2/net_command.h"
#include "m2/proc.h"
#include "m2/dide_dovuvi.h"
#include "m2/qms_data.h"
#include "m2/voskel_trade.h"

namespace QZ_NS {

struct QJL_Proc;
struct QJL_BMN;
struct QJL_TCB;
struct GameData;
struct SaveControl;
struct WifiList;
struct PlayerInfo;
struct QxtNegoWork;
struct QxtNegoDisp;
struct QxtNegoMessage;
struct TouchBar;
struct ClActUnit;
struct ClActor;
struct BmpWin;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_Font;
struct QJL_StrBuf;
struct AppTaskMenuRes;
struct AppTaskMenuWin;
struct AppTaskMenu;
struct QMSDraw;
struct PrintQueue;
struct BlinkPalAnm;

typedef void (*QxtNegoState)(QxtNegoWork *work);
typedef void (*QxtNegoButtonHandler)(u32 button, QxtNegoWork *work);

enum : u32 {
  QXTNEGO_HEAP = 31,
  QXTNEGO_HEAP_SIZE = 0x38000,
  QXTNEGO_OVERLAY = 195,
  QXTNEGO_MSG_FILE = 45,
  QXTNEGO_BGM = 1158,
  QXTNEGO_CMD_BASE = 0x2200,
  QXTNEGO_CMD_COUNT = 4,
  QXTNEGO_SYNC_GROUP = 34,
  QXTNEGO_KEYS = 8,
  QXTNEGO_FILTER_SIZE = 128,
  QXTNEGO_RECENT = 100,
  QXTNEGO_PERSON_SIZE = 196,
  QXTNEGO_ROSTER_MAX = 32,  // the friend list shows no more
  QXTNEGO_LOOKS = 16,
  QXTNEGO_NAME_CHECK_FRAMES = 3600,
  QXTNEGO_LABELS = 12,
  QXTNEGO_WINDOWS = 25,
  QXTNEGO_ARROW_SLOTS = 12,
  QXTNEGO_LIST_SLOTS = 6,
  QXTNEGO_ROW_PIXELS = 48,
  // Cursor ids shared with the display's cursor table.
  QXTNEGO_CURSOR_SEARCH_BUTTON = 5,
  QXTNEGO_CURSOR_FRIEND_ROW = 6,
  QXTNEGO_CURSOR_HIDDEN = 9,
  // Sound effects.
  QXTNEGO_SE_MOVE = 1352,
  QXTNEGO_SE_DECIDE = 1356,
  QXTNEGO_SE_REFUSE = 1361,
  // The trade counts shown without a network.
  QXTNEGO_OFFLINE_TRADE_COUNT = 2,
};

// Key bits as the negotiation compares them with the whole set of a frame.
enum : u32 {
  QXTNEGO_KEY_A = 0x0001, QXTNEGO_KEY_B = 0x0002, QXTNEGO_KEY_START = 0x0008, QXTNEGO_KEY_RIGHT = 0x0010,
  QXTNEGO_KEY_LEFT = 0x0020, QXTNEGO_KEY_UP = 0x0040, QXTNEGO_KEY_DOWN = 0x0080, QXTNEGO_KEY_R = 0x0100,
  QXTNEGO_KEY_L = 0x0200,
};

struct QxtNegoMatchKey {
  u32 value;
  u8 keyId;
  char name[3];
};

struct QxtNegoList {
  s32 count;
  s32 row;
  s32 top;
};

// A two-item menu (yes/no, confirm) or a one-item button; `flash` counts
// the frames left of a decision's flash.
struct QxtNegoMenu {
  u32 first, second;  // message ids
  s32 cursor;
  s32 decided;        // -1 until decided
  s32 flash;
  u32 pos;
  AppTaskMenu *ui;  // the drawn menu, its cursor following `cursor`
  QJL_StrBuf *texts[2];
};
struct QxtNegoButton {
  u32 message;
  s32 column, width;  // in tiles
  BOOL active;
  s32 flash;
  AppTaskMenuWin *win;  // the drawn button
  QJL_StrBuf *text;
  BOOL drawnActive;
  QxtNegoMessage *owner;
};

struct QxtNegoWork {
  QxtNegoState state;
  QxtNegoButtonHandler buttonHandler;
  u16 heapId;
  s32 timer;
  u32 friendId;
  GameData *gameData;
  SaveControl *saveControl;
  QxtNegoButton *menuButton;
  QxtNegoMenu *menu;
  QxtNegoDisp *disp;
  QxtNegoMessage *msg;
  WifiList *wifiList;
  QxtNegoParam *param;
  QxtNegoMatchKey matchKeys[QXTNEGO_KEYS];
  char matchFilter[QXTNEGO_FILTER_SIZE];
  s32 mode;
  s32 myKind, wantKind;
  s32 level;
  s32 friendIndex;
  u32 ownId;
  QxtNegoList list;
  s32 mainCursor;
  s32 searchCursor;
  s32 friendCursor;
  QMSData ownGreeting;
  u32 ownTradeCount;
  QMSData peerGreeting;
  u32 peerTradeCount;
  s32 cannotTrade;
  u16 checkName[12];
  const u16 *checkWords[1];
  s32 checkResults[1];
  s32 badWordCount;
  s32 checkFrames;  // frames the word check has been waited for
  s32 recovering, recoverFrames;
  DideDovuviPerson ownPerson;
  DideDovuviPerson peerPerson;
  BOOL netRunning;  // whether the command table was registered
};

// ---- the process (qxt_nego_proc.cpp)
extern PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS;
extern u8 sQxtNegoSearchRect[8];
int QxtNegoProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int QxtNegoProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int QxtNegoProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void QxtNego_SetState(QxtNegoWork *work, QxtNegoState state);
void QxtNego_ChangeState(QxtNegoWork *work, QxtNegoState state, u32 line);
void QxtNego_OnButton(u32 index, u32 event, void *work);
void QxtNego_OnMainButton(u32 button, QxtNegoWork *work);
void QxtNego_OnSearchButton(u32 button, QxtNegoWork *work);
void QxtNego_OnCancelButton(u32 button, u32 event, void *work);
u32 QxtNego_PressArrow(QxtNegoWork *work, u32 type);
void QxtNego_PressArrowOfCursor(QxtNegoWork *work, s32 dir);
void QxtNego_PressCursor(QxtNegoWork *work);
u32 QxtNego_GetPressedCursor(QxtNegoWork *work);
void QxtNego_HandleDisconnect(QxtNegoWork *work);
BOOL QxtNego_KeyPressed(u32 key);
BOOL QxtNego_KeyTyped(u32 key);
// In touch mode a key press only brings the cursor back; true when it did.
BOOL QxtNego_KeyBringsCursor(QxtNegoWork *work, s32 cursor);
void QxtNego_PrintMainMessage(QxtNegoWork *work);
void QxtNego_StateOpenMainMenu(QxtNegoWork *work);
void QxtNego_StateMainMenu(QxtNegoWork *work);
void QxtNego_StateWaitMainPressed(QxtNegoWork *work);
void QxtNego_StateOpenSearchMenu(QxtNegoWork *work);
void QxtNego_StateSearchMenu(QxtNegoWork *work);
void QxtNego_StateWaitSearchPressed(QxtNegoWork *work);
void QxtNego_StateWaitCancelPressed(QxtNegoWork *work);
void QxtNego_StateResetScreens(QxtNegoWork *work);
void QxtNego_StateReturnToMainMenu(QxtNegoWork *work);
void QxtNego_StateOpenExitConfirm(QxtNegoWork *work);
void QxtNego_StateWaitExitConfirm(QxtNegoWork *work);

// ---- matching and the exchange (qxt_nego_match.cpp)
extern NetCommandRow sQxtNegoCommands[QXTNEGO_CMD_COUNT];
extern char sQxtNegoKeyNames[QXTNEGO_KEYS][2];
extern char sQxtNegoMatchFilterFormat[64];
extern QMSData sQxtNegoOfflineGreeting;
extern u16 sQxtNegoFlaggedNameMessages[2];
void QxtNego_OnRecvRequest(s32 netId, s32 size, const void *data, void *work, void *handle);
void QxtNego_OnRecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void QxtNego_OnRecvPhrase(s32 netId, s32 size, const void *data, void *work, void *handle);
void QxtNego_OnRecvPerson(s32 netId, s32 size, const void *data, void *work, void *handle);
void *QxtNego_GetPersonBuffer(s32 netId, void *work, s32 size);
// A candidate's keys as the matchmaking service gives them.
struct QxtNegoCandidate {
  s32 level, wantKind, ownKind;
  u32 trainerId, targetId;
};
s32 QxtNego_ScoreCandidate(QxtNegoWork *work, const QxtNegoCandidate *candidate);
s32 QxtNego_EvalMatch(s32 candidate, void *work);
void QxtNego_FillMatchKeys(QxtNegoWork *work);
void QxtNego_StateStartSearch(QxtNegoWork *work);
void QxtNego_StateSearching(QxtNegoWork *work);
void QxtNego_StateWaitMatched(QxtNegoWork *work);
void QxtNego_StateWaitConnect(QxtNegoWork *work);
void QxtNego_StateStartExchange(QxtNegoWork *work);
void QxtNego_StateSendRequest(QxtNegoWork *work);
void QxtNego_StateSendPhrase(QxtNegoWork *work);
void QxtNego_StateSendPlayerInfo(QxtNegoWork *work);
void QxtNego_StateStartInfoSync(QxtNegoWork *work);
void QxtNego_StateWaitInfoSync(QxtNegoWork *work);
void QxtNego_StateStartNameCheck(QxtNegoWork *work);
void QxtNego_StateWaitNameCheck(QxtNegoWork *work);
void QxtNego_StateSendPerson(QxtNegoWork *work);
void QxtNego_StateWaitPersonSync(QxtNegoWork *work);
void QxtNego_StateShowPartner(QxtNegoWork *work);
void QxtNego_StateWaitPartnerShown(QxtNegoWork *work);
void QxtNego_StateShowPhrase(QxtNegoWork *work);
void QxtNego_StateWaitThenFadeOut(QxtNegoWork *work);
void QxtNego_StateWaitFadeOut(QxtNegoWork *work);

// ---- the friend list (qxt_nego_friend.cpp)
extern u8 sQxtNegoFriendRects[20];
extern u8 sQxtNegoScrollBarRect[8];
s32 QxtNego_RosterCount(GameData *gameData);
PlayerInfo *QxtNego_GetFriend(GameData *gameData, s32 index);
PlayerInfo *QxtNego_GetFriendClamped(GameData *gameData, s32 index);
u32 QxtNego_FriendListDown(QxtNegoWork *work);
u32 QxtNego_FriendListUp(QxtNegoWork *work);
void QxtNego_StateOpenFriendList(QxtNegoWork *work);
void QxtNego_StateWaitNoFriends(QxtNegoWork *work);
void QxtNego_StateFriendList(QxtNegoWork *work);
void QxtNego_StateLeaveFriendList(QxtNegoWork *work);
void QxtNego_StatePrintFriendChosen(QxtNegoWork *work);
void QxtNego_StateWaitAnyFriendPressed(QxtNegoWork *work);
void QxtNego_StateOpenFriendConfirm(QxtNegoWork *work);
void QxtNego_StateWaitFriendConfirm(QxtNegoWork *work);
void QxtNego_StateRecreateFriendButton(QxtNegoWork *work);

// ---- the screens (qxt_nego_disp.cpp)
struct QxtNegoDisp {
  u16 heapId;
  GameData *gameData;
  QJL_TCB *vblankTask;
  // the key cursor
  s32 cursorId;
  u8 cursorX, cursorY, cursorSeq;
  BOOL cursorShown;
  s32 cursorPress;  // frames of the press sequence left
  // the criteria arrows: sequence, 0xFF for a free slot
  u8 arrows[QXTNEGO_ARROW_SLOTS];
  BOOL searchMenu;
  // the searching animation and the partner
  BOOL searching;
  u32 figureSeq, effectSeq;
  s32 topScroll;
  BOOL topScrollOn;
  // the friend list
  BOOL listShown, knobShown, knobAnimating, footer;
  s32 knobY;
  s32 scrollChanged, scrollOffset, scrollDir, scrollTarget;
  s32 vscroll;  // layers 4 and 6, as the V-blank set it
  s32 friendLooks[QXTNEGO_LIST_SLOTS];  // -1 for a slot without a figure
  s32 friendY[QXTNEGO_LIST_SLOTS];
  // the touch bar
  BOOL touchBar;
  s32 touchBarVariant;
  BOOL returnIconShown;
  u32 layersShown;  // bit per layer 0-7
  // darkening
  BOOL dimmed;
  u16 objPaletteBackup[256];
  u16 bgPaletteBackup[256];
  BOOL dimQueued;
  u16 dimObj[256], dimBg[256];
  u32 dimMode;
  // the pictures: character areas (start | size << 16) of layers 4, 0 and 7,
  // the sprite resources and the sprites that show the state above
  u32 listChars, topChars, backChars;
  TouchBar *touchBarUi;
  s32 touchBarUiVariant;
  ClActUnit *actorUnit;
  s32 cursorPalette, searchPalette, figurePalette, footerPalette;
  s32 cursorChars, searchChars, figureChars[QXTNEGO_LOOKS], footerChars;
  s32 cursorCells, searchCells, figureCells[QXTNEGO_LOOKS], footerCells;
  ClActor *arrowActors[QXTNEGO_ARROW_SLOTS];
  ClActor *searchEffect, *figure, *cursor, *listFooter, *listSprites[3], *friendIcons[QXTNEGO_LIST_SLOTS];
  s32 friendIconLooks[QXTNEGO_LIST_SLOTS];
  u32 layersApplied;
  BOOL overlayLoaded;
  BlinkPalAnm *blinkA, *blinkB;
  // the friend list's row patterns: the file kept while the list is shown,
  // and its screen data
  void *listScreenData;
  void *listScreen;
};

// One blinking palette: where its 16 colours go (first colour, palette as
// the blink module numbers them) and the two runs of palette file 1 it
// swings between.
struct QxtNegoDispBlink {
  u16 firstColour;
  s16 palette;
  u16 firstA, firstB;
};

extern u8 sQxtNegoDispCursors[10][4];
extern u32 qzasset_local_sequences_41378[QXTNEGO_LOOKS];
extern u8 sQxtNegoDispDimRanges[4][6];
extern QxtNegoDispBlink sQxtNegoDispBlinks[2];
// The row patterns of the friend list: the screen file of archive 144, then
// the first tile line of the row frame and of the blank row in it.
extern u16 sQxtNegoDispListPattern[3];
QxtNegoDisp *QxtNegoDisp_Create(u16 heapId, GameData *gameData);
void QxtNegoDisp_Free(QxtNegoDisp *disp);
void QxtNegoDisp_Main(QxtNegoDisp *disp);
void QxtNegoDisp_VBlank(QJL_TCB *task, void *disp);
TouchBar *QxtNegoDisp_GetTouchBar(QxtNegoDisp *disp);
ClActUnit *QxtNegoDisp_GetClActUnit(QxtNegoDisp *disp);
void QxtNegoDisp_CreateTouchBar(QxtNegoDisp *disp, u32 variant);
void QxtNegoDisp_FreeTouchBar(QxtNegoDisp *disp);
BOOL QxtNegoDisp_IsTouchBarHeld(QxtNegoDisp *disp);
// The return icon touched this frame.
BOOL QxtNegoDisp_TouchBarReturned(QxtNegoDisp *disp);
void QxtNegoDisp_ShowReturnIcon(QxtNegoDisp *disp, BOOL on);
void QxtNegoDisp_ShowLayer(QxtNegoDisp *disp, u32 layer, BOOL on);
void QxtNegoDisp_SetCursor(QxtNegoDisp *disp, QxtNegoButton *buttonWindow, s32 id);
BOOL QxtNegoDisp_PressCursor(QxtNegoDisp *disp, s32 id);
BOOL QxtNegoDisp_IsCursorPressDone(QxtNegoDisp *disp);
void QxtNegoDisp_ShowSearchMenu(QxtNegoDisp *disp);
void QxtNegoDisp_AddArrow(QxtNegoDisp *disp, u32 x, u32 y, BOOL right);
void QxtNegoDisp_PressArrow(QxtNegoDisp *disp, u32 index);
void QxtNegoDisp_HideSearchMenu(QxtNegoDisp *disp);
void QxtNegoDisp_ShowSearching(QxtNegoDisp *disp);
void QxtNegoDisp_OnSearchAnimEnd(QxtNegoDisp *disp);
void QxtNegoDisp_ShowPartner(QxtNegoDisp *disp, u32 look);
void QxtNegoDisp_Reset(QxtNegoDisp *disp);
void QxtNegoDisp_SetDim(QxtNegoDisp *disp, BOOL on, u32 mode);
void QxtNegoDisp_ShowFriendList(QxtNegoDisp *disp, BOOL withKnob);
void QxtNegoDisp_LeaveFriendList(QxtNegoDisp *disp);
void QxtNegoDisp_HideFriendList(QxtNegoDisp *disp);
void QxtNegoDisp_ResetList(QxtNegoDisp *disp);
void QxtNegoDisp_SetFriendIcons(QxtNegoDisp *disp, GameData *gameData, s32 first);
// The six slots' row frames on layer 4 for the entries from `first` on; a
// slot without an entry gets the blank row.
void QxtNegoDisp_DrawListRows(QxtNegoDisp *disp, GameData *gameData, s32 first);
void QxtNegoDisp_ShiftFriendIconsUp(QxtNegoDisp *disp, GameData *gameData, s32 entry);
void QxtNegoDisp_ShiftFriendIconsDown(QxtNegoDisp *disp, GameData *gameData, s32 entry);
void QxtNegoDisp_MoveFriendIcons(QxtNegoDisp *disp, BOOL up);
u32 QxtNegoDisp_ScrollDown(QxtNegoDisp *disp, QxtNegoList *list);
u32 QxtNegoDisp_ScrollUp(QxtNegoDisp *disp, QxtNegoList *list);
void QxtNegoDisp_SetScrollCursor(QxtNegoDisp *disp, QxtNegoList *list, s32 row);
void QxtNegoDisp_StartListScroll(QxtNegoDisp *disp, s32 dir);
void QxtNegoDisp_StopListScroll(QxtNegoDisp *disp);
s32 QxtNegoDisp_UpdateListScroll(QxtNegoDisp *disp, s32 *finished);
void QxtNegoDisp_SetKnob(QxtNegoDisp *disp, s32 index, s32 count);
s32 QxtNegoDisp_DragKnob(QxtNegoDisp *disp, s32 y, s32 count);
void QxtNegoDisp_SetKnobAnimating(QxtNegoDisp *disp, BOOL on);
// The look a PlayerInfo's figure is shown by: looks above 15 show look 0.
u32 QxtNegoDisp_Look(u32 look);

// ---- the texts and buttons (qxt_nego_msg.cpp)
struct QxtNegoWindow {
  BOOL used;
  u32 message;
  u8 layer, x, y, width, height;
  u16 words[6][16];  // the placeholder texts drawn with it
  u8 palette;
  BmpWin *bmp;
};

struct QxtNegoMessage {
  u16 heapId;
  u32 fileId;
  QJL_BMN *buttons;
  const u8 *buttonTable;
  QxtNegoWindow mainWindow;
  QxtNegoWindow windows[QXTNEGO_WINDOWS];
  u32 levelLabel, myKindLabel, wantKindLabel;
  QxtNegoButton *cancelButton;
  BOOL sentenceDrawer;
  QMSData phrase;
  BOOL phraseShown;
  u32 letterColour;
  // what draws them
  u32 frameCharsTouch, frameCharsTop;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_Font *font;
  QJL_StrBuf *strShort, *strLong, *strFormat;
  PrintQueue *printQueue;
  AppTaskMenuRes *menuRes;
  QMSDraw *qmsDraw;
  QxtNegoButton *button;  // the single button shown
};

extern u8 sQxtNegoMessageMainRects[12];
extern u8 sQxtNegoMessageSearchRects[36];
extern u8 sQxtNegoMessageCancelRect[8];
extern u16 sQxtNegoMessageLevels[4];
extern u16 sQxtNegoMessageKinds[5];
QxtNegoMessage *QxtNegoMessage_Create(u16 heapId, u32 fileId);
void QxtNegoMessage_Free(QxtNegoMessage *msg);
void QxtNegoMessage_Update(QxtNegoMessage *msg);
void QxtNegoMessage_Print(QxtNegoMessage *msg, u32 id);
void QxtNegoMessage_PrintShort(QxtNegoMessage *msg, u32 id);
void QxtNegoMessage_ClearWindow(QxtNegoMessage *msg);
BOOL QxtNegoMessage_IsDone(QxtNegoMessage *msg);
u32 QxtNegoMessage_AddLabel(QxtNegoMessage *msg, u32 id, u32 x, u32 y, u32 width, u32 layer);
u32 QxtNegoMessage_AddMenuLabel(QxtNegoMessage *msg, u32 id, u32 x, u32 y);
void QxtNegoMessage_SetLabel(QxtNegoMessage *msg, u32 id, u32 slot);
void QxtNegoMessage_ClearLabels(QxtNegoMessage *msg);
void QxtNegoMessage_FreeLabels(QxtNegoMessage *msg);
void QxtNegoMessage_ShowMainMenu(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work);
void QxtNegoMessage_ShowSearchMenu(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work, s32 level,
                                   s32 myKind, s32 wantKind);
void QxtNegoMessage_SetLevel(QxtNegoMessage *msg, s32 level);
void QxtNegoMessage_SetMyKind(QxtNegoMessage *msg, s32 kind);
void QxtNegoMessage_SetWantKind(QxtNegoMessage *msg, s32 kind);
void QxtNegoMessage_HideMenu(QxtNegoMessage *msg);
void QxtNegoMessage_UpdateButtons(QxtNegoMessage *msg);
QxtNegoButton *QxtNegoMessage_CreateButton(QxtNegoMessage *msg, u32 id);
void QxtNegoMessage_FreeButton(QxtNegoButton *button);
void QxtNegoMessage_FlashButton(QxtNegoButton *button);
BOOL QxtNegoMessage_IsButtonFlashDone(QxtNegoButton *button);
void QxtNegoMessage_CreateCancelButton(QxtNegoMessage *msg, void (*dispatcher)(u32, u32, void *), void *work);
void QxtNegoMessage_PressCancelButton(QxtNegoMessage *msg);
BOOL QxtNegoMessage_IsCancelPressDone(QxtNegoMessage *msg);
void QxtNegoMessage_FreeCancelButton(QxtNegoMessage *msg);
QxtNegoMenu *QxtNegoMessage_CreateYesNo(QxtNegoMessage *msg, u32 pos);
QxtNegoMenu *QxtNegoMessage_CreateConfirm(QxtNegoMessage *msg, u32 pos);
void QxtNegoMessage_UpdateMenu(QxtNegoMenu *menu);
// The decided item once the decision's flash has ended, else -1.
s32 QxtNegoMessage_MenuResult(QxtNegoMenu *menu);
void QxtNegoMessage_FreeMenu(QxtNegoMenu *menu);
void QxtNegoMessage_PrintTitle(QxtNegoMessage *msg, u32 id);
void QxtNegoMessage_PrintHeading(QxtNegoMessage *msg, u32 id);
void QxtNegoMessage_ShowPartner(QxtNegoMessage *msg, const PlayerInfo *info, u32 count);
void QxtNegoMessage_PrintLocation(QxtNegoMessage *msg, const PlayerInfo *info);
void QxtNegoMessage_ClearLocation(QxtNegoMessage *msg);
void QxtNegoMessage_CreateQMSDraw(QxtNegoMessage *msg, QxtNegoDisp *disp);
void QxtNegoMessage_PrintPhrase(QxtNegoMessage *msg, const QMSData *sentence);
void QxtNegoMessage_FreeQMSDraw(QxtNegoMessage *msg);
void QxtNegoMessage_PrintFriend(QxtNegoMessage *msg, const PlayerInfo *entry, u32 slot);
void QxtNegoMessage_ShowFriendList(QxtNegoMessage *msg, GameData *gameData);
void QxtNegoMessage_PrintFriends(QxtNegoMessage *msg, GameData *gameData, s32 first);
void QxtNegoMessage_PrintFirstFriend(QxtNegoMessage *msg, GameData *gameData, s32 index);
void QxtNegoMessage_PrintLastFriend(QxtNegoMessage *msg, GameData *gameData, s32 index);
void QxtNegoMessage_ShiftFriendsUp(QxtNegoMessage *msg);
void QxtNegoMessage_ShiftFriendsDown(QxtNegoMessage *msg);
void QxtNegoMessage_Reset(QxtNegoMessage *msg);
// The button width in tiles for a text of `pixels`, and its first column.
s32 QxtNegoMessage_ButtonWidth(u32 pixels);

} // namespace QZ_NS
