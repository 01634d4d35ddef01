// The Wi-Fi club's screens: the room's people, the friend list, the info bar,
// the message windows and dialogs.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BmpMenuList;
struct BmpWin;
struct ClActor;
struct ClActRenderer;
struct ClActUnit;
struct ConfirmDialog;
struct KeyCursor;
struct ListMenuOption;
struct PrintQueue;
struct PrintStream;
struct PrintWindow;
struct QJL_BGSysVRAMBanks;
struct QJL_BMN;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct RegulationPrintMsg;
struct TouchBar;
struct WaitIcon;
struct WifiP2PMatchWork;

enum : u32 {
  WIFI_P2PMATCH_MOVEOBJS = 33,
  WIFI_P2PMATCH_PAGES = 4,
  WIFI_P2PMATCH_PAGE_BUTTONS = 8,
  WIFI_P2PMATCH_BUTTON_FRAMES = 16,
  WIFI_P2PMATCH_STATUS_MSGS = 16,
  // Friend states in the view.
  WIFI_P2PMATCH_FRIEND_NONE = 0,
  WIFI_P2PMATCH_FRIEND_WAITING = 1,
  WIFI_P2PMATCH_FRIEND_SEATED = 2,
  // Detail page.
  WIFI_P2PMATCH_DETAIL_CLOSED = 0,
  WIFI_P2PMATCH_DETAIL_OPENING = 1,
  WIFI_P2PMATCH_DETAIL_OPEN = 2,
  // Map values of the room's four areas.
  WIFI_P2PMATCH_AREA_FIRST = 3,
  WIFI_P2PMATCH_AREA_LAST = 6,
  WIFI_P2PMATCH_SE_ENTER = 1654,
  WIFI_P2PMATCH_SE_TOUCH = 1356,
  // Icon offsets and voice icons.
  WIFI_P2PMATCH_ICON_INFO = 48,
  WIFI_P2PMATCH_ICON_TOUCHED = 16,
  WIFI_P2PMATCH_ICON_DETAIL = 32,
  WIFI_P2PMATCH_ICON_VOICE_ON = 15,
  WIFI_P2PMATCH_ICON_VOICE_OFF = 11,
  WIFI_P2PMATCH_ICON_TALK = 60,
  WIFI_P2PMATCH_ICON_SILENT = 51,
  // The party choice's icons: the party's six, then the battle box team's.
  WIFI_P2PMATCH_VOSK_ICONS = 12,
  WIFI_P2PMATCH_TEXTS = 4,
  WIFI_P2PMATCH_DETAIL_WINS = 2,
};

// The lower screen's state and the graphics it keeps.
struct WifiP2PMatchView {
  u8 friendState[WIFI_P2PMATCH_MOVEOBJS];  // by friend number
  u8 page;
  u8 touchedFriend;
  u8 buttonFrame;
  u8 buttonStep;
  u8 detailState;
  u8 redrawButtons;
  u8 fullRedraw;
  QJL_BMN *buttons;
  // Texts and windows.
  u8 graphicsUp;
  u8 menuSlot;  // the open list menu's cursor slot
  QJL_MsgData *msg;
  QJL_MsgData *sysMsg;
  QJL_WordSet *words;
  QJL_Font *fonts[2];
  PrintQueue *queues[2];
  QJL_TCBExMgr *tasks;
  QJL_TCB *vblank;
  KeyCursor *keyCursor;
  BmpWin *msgWin;
  BmpWin *sysWin;  // the system notice, or the rules window in its place
  BmpWin *menuWin;
  BmpWin *partyWin;
  PrintStream *stream;
  QJL_StrBuf *streamText;
  WaitIcon *waitIcon;
  ConfirmDialog *yesNo;
  BmpMenuList *listMenu;
  ListMenuOption *options;
  PrintWindow *menuPrint;
  RegulationPrintMsg *rules;
  QJL_StrBuf *texts[WIFI_P2PMATCH_TEXTS];  // 380, 380, 380 and 180 characters
  BmpWin *infoWin;
  BmpWin *roomBox;
  BmpWin *titleWin;
  // Cell actors.
  ClActUnit *unit;
  ClActRenderer *renderer;
  ClActor *voskIcons[WIFI_P2PMATCH_VOSK_ICONS];
  s32 voskIconChars[WIFI_P2PMATCH_VOSK_ICONS];
  s32 voskIconRes[2];  // palette, cells and animations; -1 until loaded
  u8 voskIconsLoaded;
  u8 partyShown;  // the party menu's position last shown, 2 before the first
  // The lower screen's view.
  u8 viewUp;
  void *iconScreenFile, *iconScreen;
  void *buttonScreenFile, *buttonScreen;
  void *detailScreenFile, *detailScreen;
  BmpWin *nameWins[WIFI_P2PMATCH_PAGE_BUTTONS];
  BmpWin *detailWins[WIFI_P2PMATCH_DETAIL_WINS];
  ClActor *trainer;
  s32 trainerRes[3];
  TouchBar *touchBar;
};

// The status message of each game mode, modes past the table taken as its last (the game's).
extern u16 sWifiP2PMatchStatusMsgs[WIFI_P2PMATCH_STATUS_MSGS];
extern u8 sWifiP2PMatchViewButtonRects[(WIFI_P2PMATCH_PAGE_BUTTONS + 1) * 4];
extern u8 sWifiP2PMatchViewButtonAnimeFrames[WIFI_P2PMATCH_BUTTON_FRAMES];

u32 WifiP2PMatch_GetIconNo(u32 mode, u32 status);
u32 WifiP2PMatch_GetStatusMsg(u32 mode);

u32 WifiP2PMatch_UpdateRoomFriendList(WifiP2PMatchWork *wk);
void WifiP2PMatch_UpdateFriendsInRoom(WifiP2PMatchWork *wk);
void WifiP2PMatch_AddWaitingFriends(WifiP2PMatchWork *wk);
u32 WifiP2PMatch_CheckFriendStatusChange(WifiP2PMatchWork *wk);
void WifiP2PMatch_UpdateFriendView(WifiP2PMatchWork *wk);
void WifiP2PMatch_UpdateFriendList(WifiP2PMatchWork *wk);
struct WifiMcrMoveObj *WifiP2PMatch_GetMoveObj(WifiP2PMatchWork *wk, u32 friendNo);

u32 WifiP2PMatch_ViewMain(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewButtonCallback(u32 button, u32 event, void *work);
void WifiP2PMatch_ViewRedrawButtons(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewDrawButton(WifiP2PMatchWork *wk, u32 button);
void WifiP2PMatch_OpenFriendDetail(WifiP2PMatchWork *wk);
void WifiP2PMatch_DrawFriendDetail(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewCloseDetail(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewCloseDetailIfOpen(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewResetTouch(WifiP2PMatchWork *wk);
void WifiP2PMatch_ShowAllShadows(WifiP2PMatchWork *wk);
// The detail page's trainer and touch bar freed, the button screen back.
void WifiP2PMatch_FreeFriendDetail(WifiP2PMatchWork *wk);
// Whether the detail page's touch bar decided this frame.
BOOL WifiP2PMatch_DetailTouchBarDecided(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewInit(WifiP2PMatchWork *wk);
void WifiP2PMatch_ViewExit(WifiP2PMatchWork *wk);

void WifiP2PMatch_DrawMyInfo(WifiP2PMatchWork *wk);
void WifiP2PMatch_DrawVChatTalkIcon(WifiP2PMatchWork *wk);

void WifiP2PMatch_PrintMessage(WifiP2PMatchWork *wk, u32 id, BOOL systemFile);
void WifiP2PMatch_PrintMessageNow(WifiP2PMatchWork *wk, u32 id, BOOL systemFile);
void WifiP2PMatch_PrintMessageCore(WifiP2PMatchWork *wk, u32 id, BOOL systemFile, BOOL streamed);
BOOL WifiP2PMatch_IsMessageEnd(WifiP2PMatchWork *wk);
void WifiP2PMatch_EndMessage(WifiP2PMatchWork *wk);
void WifiP2PMatch_StartWaitIcon(WifiP2PMatchWork *wk);
void WifiP2PMatch_FreeWaitIcon(WifiP2PMatchWork *wk);
void WifiP2PMatch_YesNoStart(WifiP2PMatchWork *wk);
s32 WifiP2PMatch_YesNoMain(WifiP2PMatchWork *wk);
// The dialog taken down unanswered.
void WifiP2PMatch_YesNoClose(WifiP2PMatchWork *wk);
void WifiP2PMatch_SetFriendNameWord(WifiP2PMatchWork *wk, u32 slot);

void WifiP2PMatch_StartRoom(WifiP2PMatchWork *wk);
void WifiP2PMatch_RoomExit(WifiP2PMatchWork *wk);
void WifiP2PMatch_GraphicInit(WifiP2PMatchWork *wk);
void WifiP2PMatch_GraphicExit(WifiP2PMatchWork *wk);
// The cell-actor unit and its renderer, the club's palettes and icon set.
void WifiP2PMatch_DrawInit(WifiP2PMatchWork *wk, const QJL_BGSysVRAMBanks *banks);
void WifiP2PMatch_DrawExit(WifiP2PMatchWork *wk);
// The cell actors drawn and the print queues run, once a frame.
void WifiP2PMatch_DrawFrame(WifiP2PMatchWork *wk);

}  // namespace QZ_NS
