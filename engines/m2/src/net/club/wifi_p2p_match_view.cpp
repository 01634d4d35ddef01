// The club's picture of who is online: friends walk into and out of the room
// as their published records say, the lower screen's buttons follow them,
// and a touched friend's button opens his page. The records are other
// machines' data: only their fixed fields are read, and the values that pick
// a table row are kept inside it.
#include "m2/wifi_p2p_match_view.h"

#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "gx/gx_g2.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmn.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/confirm_dialog.h"
#include "m2/event_wifi_club.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/regulation.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/wifi_list.h"
#include "m2/wifi_p2p_match_menu.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"
#include "m2/wifi_mcr.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_status.h"

namespace QZ_NS {

// One message id for each game mode, in mode order. WifiP2PMatch_GetStatusMsg does the lookup, and
// the last row also answers for modes past the end.
QZ_MACHDATA u16 sWifiP2PMatchStatusMsgs[WIFI_P2PMATCH_STATUS_MSGS];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_view_sWifiP2PMatchStatusMsgs", sWifiP2PMatchStatusMsgs, "u16")
QZ_MACHDATA u8 sWifiP2PMatchViewButtonRects[(WIFI_P2PMATCH_PAGE_BUTTONS + 1) * 4];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_view_sWifiP2PMatchViewButtonRects", sWifiP2PMatchViewButtonRects, "u8*4")
QZ_MACHDATA u8 sWifiP2PMatchViewButtonAnimeFrames[WIFI_P2PMATCH_BUTTON_FRAMES];
// The touch animation plays this table from first to last; buttonStep is the index of the next
// entry to show.
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_view_sWifiP2PMatchViewButtonAnimeFrames", sWifiP2PMatchViewButtonAnimeFrames,
         "u8")

struct WifiP2PMatchVRAM {
  QJL_BGSysVRAMBanks banks;
  QJL_BGSysLCDConfig lcd;
  QJL_BGSysHeader layers[8];
};
QZ_MACHDATA static WifiP2PMatchVRAM sWifiP2PMatchVRAMConfig;
// The format string follows the struct field by field: sixteen s32 for the banks and the LCD
// setup, then the same group of fields eight times, once for each layer header. A field or layer
// added to the struct needs the same change here, or the values after it land in the wrong places.
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_view_sWifiP2PMatchVRAMConfig", sWifiP2PMatchVRAMConfig,
         "s32*12,s32*4,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
         "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA static ConfirmPlacement sWifiP2PMatchYesNoSetup;
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_view_sWifiP2PMatchYesNoSetup", sWifiP2PMatchYesNoSetup, "u8*4")

namespace {

// Parameter numbers for WifiList_SetFriendParam, used when a seated friend's record is copied into
// the roster.
enum : u32 { ROSTER_PARAM_TRAINER_ID = 0, ROSTER_PARAM_PROFILE = 1, ROSTER_PARAM_VIEW = 8, ROSTER_PARAM_GENDER = 9 };

enum : u32 {
  LAYERS = 8,
  LAYER_WINDOWS = 2,
  MSG_ARC = 2,
  CLUB_MSG_FILE = 416,
  SYSTEM_MSG_FILE = 439,
  FONT_ARC = 23,
  MSG_FRAME_CHAR = 1,
  MSG_FRAME_PALETTE = 13,
  SYS_FRAME_CHAR = 10,
  SYS_FRAME_PALETTE = 12,
  YESNO_PALETTE = 14,
  TEXT_PALETTE = 15,
  // The message window is filled with this colour and the print stream gets the same one, so the
  // ground behind the letters matches the rest of the window.
  BACK_COLOUR = 15,
  TEXT_CHARS = 380,
  // The print stream and the wait icon both take their tasks from this one pool.
  STREAM_TASKS = 4,
  STREAM_TASK_WORK = 4,
};

// Main-screen priorities of backgrounds 0-3.
constexpr u8 kMainPriorities[4] = {3, 1, 0, 1};

HeapID Heap() { return (HeapID)WIFI_P2PMATCH_HEAP; }

// Background and sprite updates are held for the vertical blank, when video memory can change
// without the picture tearing.
void VBlankTask(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}

// The stream prints from streamText, so the stream goes first and the text after it. Both pointers
// are cleared, which makes a second call harmless.
void FreeStream(WifiP2PMatchView *v) {
  if (v->stream) PrintStream_Delete(v->stream);
  v->stream = nullptr;
  if (v->streamText) QJL_StrBufFree(v->streamText);
  v->streamText = nullptr;
}

// The pointer comes by reference so that the owner's copy is cleared too, and freeing twice does
// nothing. The frame and the screen are wiped first, while the window still exists to say where
// they are.
void FreeWindow(BmpWin *&w) {
  if (!w) return;
  BmpWin_ClearFrame(w, BMPWIN_FRAME_QUEUE);
  BmpWin_ClearScreen(w);
  BmpWin_Free(w);
  w = nullptr;
}

WifiList *Roster(WifiP2PMatchWork *wk) { return GameData_GetWifiList(wk->param->gameData); }

// The roster's own count is capped, because a slot from this range indexes the room's arrays and
// slot + 1 is written into a list of WIFI_P2PMATCH_FRIENDS bytes.
u32 RosterSlots(WifiP2PMatchWork *wk) {
  const u32 n = WifiList_GetFriendSlotCount(Roster(wk));
  return n < WIFI_P2PMATCH_FRIENDS ? n : (u32)WIFI_P2PMATCH_FRIENDS;
}

// A friend's status as the room sees it: 0 while he is offline.
u32 SeenStatus(s32 slot) {
  if (!WifiP2PMatch_GetFriendStatus(slot)) return WIFI_STATUS_NONE;
  return WIFI_STATUS_GetWifiStatus(WifiP2PMatch_GetFriendStatusData(slot));
}

// A list ends at its first zero, or at its full length when every place is taken. Zero can serve
// as the end because friend numbers start at 1.
bool Listed(const u8 *list, u32 friendNo) {
  for (u32 i = 0; i < WIFI_P2PMATCH_FRIENDS && list[i]; i++)
    if (list[i] == friendNo) return true;
  return false;
}

// A person in the friend's seat; none while the player stands on it.
bool Seat(WifiP2PMatchWork *wk, u32 friendNo) {
  // Friend numbers count from 1 and record slots from 0: friend 5 has the record in slot 4.
  const WIFI_STATUS *r = WifiP2PMatch_GetFriendStatusData((s32)friendNo - 1);
  WifiMcrMoveObj *person = WIFI_MCR_SetNpc(&wk->room, r->unionView, friendNo);
  if (!person) {
    // His entry in moveObjs stays null, which is what makes WifiP2PMatch_AddWaitingFriends try him
    // again on a later update.
    wk->view.friendState[friendNo] = WIFI_P2PMATCH_FRIEND_WAITING;
    return false;
  }
  wk->view.friendState[friendNo] = WIFI_P2PMATCH_FRIEND_SEATED;
  wk->moveObjs[friendNo] = person;
  return true;
}

bool InArea(u32 value) { return value >= WIFI_P2PMATCH_AREA_FIRST && value <= WIFI_P2PMATCH_AREA_LAST; }

// Resets the view's fields only; the page's own resources are freed by the caller beforehand. All
// buttons are asked for again, since none were drawn while the page was up.
void CloseDetailPage(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  v->touchedFriend = 0;
  v->buttonFrame = 0;
  v->buttonStep = 0;
  v->detailState = WIFI_P2PMATCH_DETAIL_CLOSED;
  WifiP2PMatch_ViewRedrawButtons(wk);
}

// Buttons are drawn only while the detail page is closed.
void DrawRequested(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  // A full redraw covers the touched button as well, so the single-button case matters only when
  // nothing else asked for drawing.
  if (v->fullRedraw) {
    for (u32 i = 0; i < WIFI_P2PMATCH_PAGE_BUTTONS; i++) WifiP2PMatch_ViewDrawButton(wk, i);
  } else if (v->redrawButtons && v->touchedFriend) {
    const u32 slot = v->touchedFriend - 1u;
    // The player may walk into another area while the animation runs, which changes the page. The
    // touched button is then not on screen and is skipped. The division undoes the sum in the
    // touch callback: if a page held 4 buttons, friend 6 would be slot 5, so page 1, button 1.
    if (slot / WIFI_P2PMATCH_PAGE_BUTTONS == v->page) WifiP2PMatch_ViewDrawButton(wk, slot % WIFI_P2PMATCH_PAGE_BUTTONS);
  }
  v->fullRedraw = 0;
  v->redrawButtons = 0;
}

// The touched button's animation, one frame a step; the page opens after it.
void StepTouchAnimation(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  if (!v->touchedFriend || v->detailState != WIFI_P2PMATCH_DETAIL_CLOSED) return;
  // Keeps the table read below in range, whatever step the view was left on.
  if (v->buttonStep >= WIFI_P2PMATCH_BUTTON_FRAMES) {
    v->detailState = WIFI_P2PMATCH_DETAIL_OPENING;
    return;
  }
  v->buttonFrame = sWifiP2PMatchViewButtonAnimeFrames[v->buttonStep++];
  v->redrawButtons = 1;
  // The state changes along with the last frame, but DrawRequested still runs in this call, so
  // that frame is drawn. WifiP2PMatch_ViewMain opens the page on its next call.
  if (v->buttonStep >= WIFI_P2PMATCH_BUTTON_FRAMES) v->detailState = WIFI_P2PMATCH_DETAIL_OPENING;
}

bool DetailCloseAsked(WifiP2PMatchWork *wk) {
  if (WifiP2PMatch_DetailTouchBarDecided(wk)) return true;
  const u32 held = GCTX_HIDGetHeldKeys();
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // A direction counts for as long as it is held, so walking on closes the page. A, B and X count
  // only when newly pressed, so one held down from earlier does not close it.
  return (held & (KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT)) != 0 ||
         (pressed & (KEY_A | KEY_B | KEY_X)) != 0;
}

} // namespace

// ---------------------------------------------------------------- icons and texts

u32 WifiP2PMatch_GetIconNo(u32 mode, u32 status) {
  // Where a mode has two icons, the recruiting one is the number after the plain one: trade shows
  // 9, or 10 while the friend recruits.
  const bool recruiting = status == WIFI_STATUS_RECRUIT;
  switch (mode) {
  case 0: case 1: return 15;
  case WIFI_GAME_FREE: return 2;
  case WIFI_GAME_CALL: return 1;
  case WIFI_GAME_VCHAT: return recruiting ? 4 : 3;
  case WIFI_GAME_TVT: return recruiting ? 6 : 5;
  case WIFI_GAME_TRADE: return recruiting ? 10 : 9;
  default: break;
  }
  // Takes in whatever mode up to the last battle mode the switch did not name, so a new mode below
  // that limit shows the battle icons until it gets its own case. Modes above the limit fall
  // through to 14.
  if (mode <= WIFI_GAME_BATTLE_LAST) return recruiting ? 8 : 7;
  return 14;
}

u32 WifiP2PMatch_GetStatusMsg(u32 mode) {
  return sWifiP2PMatchStatusMsgs[mode < WIFI_P2PMATCH_STATUS_MSGS ? mode : WIFI_P2PMATCH_STATUS_MSGS - 1];
}

// ---------------------------------------------------------------- who is in the room

WifiMcrMoveObj *WifiP2PMatch_GetMoveObj(WifiP2PMatchWork *wk, u32 friendNo) {
  // Null means either a number out of range or a friend without a person in the room, so callers
  // must test for it.
  return friendNo < WIFI_P2PMATCH_MOVEOBJS ? wk->moveObjs[friendNo] : nullptr;
}

// The list is rebuilt from zeros and in slot order, so the same friends give the same bytes and
// WifiP2PMatch_UpdateFriendsInRoom can compare two lists with memcmp. Friends in slots 0 and 3
// give 1, 4, 0, 0 and so on.
u32 WifiP2PMatch_UpdateRoomFriendList(WifiP2PMatchWork *wk) {
  std::memset(wk->roomList, 0, sizeof wk->roomList);
  u32 n = 0;
  const u32 slots = RosterSlots(wk);
  for (u32 slot = 0; slot < slots; slot++) {
    // An offline friend keeps his friendState here. If he was in the room before, the leavers'
    // loop in WifiP2PMatch_UpdateFriendsInRoom clears it.
    if (!WifiP2PMatch_GetFriendStatus((s32)slot)) continue;
    const u32 status = WIFI_STATUS_GetWifiStatus(WifiP2PMatch_GetFriendStatusData((s32)slot));
    // Membership is a range test, so it depends on the order of the status values: a new status
    // counts as being in the room if it lies between these two.
    if (status >= WIFI_STATUS_FREE && status <= WIFI_STATUS_RECRUIT_OTHER)
      wk->roomList[n++] = (u8)(slot + 1);
    else
      wk->view.friendState[slot + 1] = WIFI_P2PMATCH_FRIEND_NONE;
  }
  return n;
}

// Compares the new list with the last one and acts on the difference alone. With 1, 4 before and
// 4, 7 now, friend 1 is removed, friend 4 is left as he is and friend 7 is seated.
void WifiP2PMatch_UpdateFriendsInRoom(WifiP2PMatchWork *wk) {
  WifiP2PMatch_UpdateRoomFriendList(wk);
  if (std::memcmp(wk->roomList, wk->prevRoomList, sizeof wk->roomList) == 0) return;
  WifiP2PMatchView *v = &wk->view;
  for (u32 i = 0; i < WIFI_P2PMATCH_FRIENDS && wk->prevRoomList[i]; i++) {
    const u32 no = wk->prevRoomList[i];
    if (no >= WIFI_P2PMATCH_MOVEOBJS || Listed(wk->roomList, no)) continue;
    // A friend who was still waiting for his seat has no person to remove; only his state is
    // cleared below.
    if (wk->moveObjs[no]) {
      WIFI_MCR_DelPeopleReq(&wk->room, wk->moveObjs[no]);
      // Must be cleared before the page closes: WifiP2PMatch_ViewCloseDetail turns on the shadow
      // of everyone in moveObjs, and this person is on his way out.
      wk->moveObjs[no] = nullptr;
      if (v->detailState != WIFI_P2PMATCH_DETAIL_CLOSED && v->touchedFriend == no) WifiP2PMatch_ViewCloseDetail(wk);
    }
    v->friendState[no] = WIFI_P2PMATCH_FRIEND_NONE;
  }
  for (u32 i = 0; i < WIFI_P2PMATCH_FRIENDS && wk->roomList[i]; i++) {
    const u32 no = wk->roomList[i];
    if (!Listed(wk->prevRoomList, no)) Seat(wk, no);
  }
  // The new list is kept even if a seat was refused. That friend is no newcomer next time, so
  // seating him is left to WifiP2PMatch_AddWaitingFriends.
  std::memcpy(wk->prevRoomList, wk->roomList, sizeof wk->roomList);
  WifiP2PMatch_ViewRedrawButtons(wk);
  // One sound for the whole change, however many came or went; it plays when friends only left,
  // too.
  QJL_SndSEPlay(WIFI_P2PMATCH_SE_ENTER);
}

// Walks the roomList that WifiP2PMatch_UpdateFriendsInRoom has just rebuilt, so it has to run
// after it. The saved status, mode and voice of a newly seated friend are zeroed, so the next
// status check compares his record with zeros, finds the difference and copies his details to the
// roster.
void WifiP2PMatch_AddWaitingFriends(WifiP2PMatchWork *wk) {
  bool seated = false;
  for (u32 i = 0; i < WIFI_P2PMATCH_FRIENDS && wk->roomList[i]; i++) {
    const u32 no = wk->roomList[i];
    if (wk->moveObjs[no] || !Seat(wk, no)) continue;
    // Seen afresh, so his button shows his status.
    wk->friendStatus[no - 1] = 0;
    wk->friendGameMode[no - 1] = 0;
    wk->friendVoice[no - 1] = 0;
    seated = true;
  }
  if (seated) QJL_SndSEPlay(WIFI_P2PMATCH_SE_ENTER);
}

// Compares each record with the values saved last time and returns how many slots differ. A slot
// counts once, even if status, mode and voice all changed together.
u32 WifiP2PMatch_CheckFriendStatusChange(WifiP2PMatchWork *wk) {
  u32 changes = 0;
  for (u32 slot = 0; slot < WIFI_P2PMATCH_FRIENDS; slot++) {
    const WIFI_STATUS *r = WifiP2PMatch_GetFriendStatusData((s32)slot);
    // This reads the same slot again into the same static record, so r stays valid.
    const u32 status = SeenStatus((s32)slot);
    const u32 mode = WIFI_STATUS_GetGameMode(r);
    const u32 voice = WIFI_STATUS_GetVChatStatus(r);
    if (status == wk->friendStatus[slot] && mode == wk->friendGameMode[slot] && voice == wk->friendVoice[slot]) continue;
    changes++;
    // A friend without a person is still counted and his new values are saved, but his movement
    // and roster entry are left alone.
    WifiMcrMoveObj *person = wk->moveObjs[slot + 1];
    if (person) {
      const u32 was = wk->friendStatus[slot];
      // The movement setting is switched only on the way into or out of recruiting. From free to
      // recruiting it becomes 1, from recruiting to playing 0; a recruiting friend who only
      // changes his game mode keeps it.
      if (was == WIFI_STATUS_RECRUIT && status != WIFI_STATUS_RECRUIT) WIFI_MCR_NpcMoveSet(&wk->room, person, 0);
      if (was != WIFI_STATUS_RECRUIT && status == WIFI_STATUS_RECRUIT) WIFI_MCR_NpcMoveSet(&wk->room, person, 1);
      WifiList *roster = Roster(wk);
      WifiList_SetFriendParam(roster, slot, ROSTER_PARAM_VIEW, r->unionView);
      WifiList_SetFriendParam(roster, slot, ROSTER_PARAM_GENDER,
                              (r->flags & WIFI_STATUS_FLAG_GENDER) >> WIFI_STATUS_FLAG_GENDER_SHIFT);
      WifiList_SetFriendParam(roster, slot, ROSTER_PARAM_PROFILE, r->profileId);
      WifiList_SetFriendParam(roster, slot, ROSTER_PARAM_TRAINER_ID, r->trainerId);
    }
    wk->friendStatus[slot] = (u8)status;
    wk->friendGameMode[slot] = (u8)mode;
    wk->friendVoice[slot] = (u8)voice;
  }
  return changes;
}

// Many changes lead to one redraw. An open page is drawn again at once, while buttons are only
// marked for WifiP2PMatch_ViewMain to draw.
void WifiP2PMatch_UpdateFriendView(WifiP2PMatchWork *wk) {
  if (!WifiP2PMatch_CheckFriendStatusChange(wk)) return;
  if (wk->view.detailState == WIFI_P2PMATCH_DETAIL_OPEN)
    WifiP2PMatch_DrawFriendDetail(wk);
  else
    WifiP2PMatch_ViewRedrawButtons(wk);
}

// The order matters: the first call drops the leavers and builds the list that the last one walks,
// so nobody who has gone is seated. A friend seated by the last call has his status picked up on
// the next update, as the check has already run.
void WifiP2PMatch_UpdateFriendList(WifiP2PMatchWork *wk) {
  WifiP2PMatch_UpdateFriendsInRoom(wk);
  WifiP2PMatch_UpdateFriendView(wk);
  WifiP2PMatch_AddWaitingFriends(wk);
}

// ---------------------------------------------------------------- the lower screen

void WifiP2PMatch_ViewButtonCallback(u32 button, u32 event, void *work) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  WifiP2PMatchView *v = &wk->view;
  // While one friend is touched, other touches are ignored until the page closes or the touch is
  // reset.
  if (event != QJL_BMN_EVENT_TOUCH || button >= WIFI_P2PMATCH_PAGE_BUTTONS || v->touchedFriend) return;
  // The remainder keeps the page inside the table, and the 1 turns a slot into a friend number. If
  // a page held 4 buttons, button 1 on page 1 would be friend 6.
  const u32 no = (u32)v->page % WIFI_P2PMATCH_PAGES * WIFI_P2PMATCH_PAGE_BUTTONS + button + 1;
  // Empty places and friends still waiting for a seat do not react.
  if (v->friendState[no] != WIFI_P2PMATCH_FRIEND_SEATED) return;
  v->touchedFriend = (u8)no;
  v->buttonStep = 0;
  QJL_SndSEPlay(WIFI_P2PMATCH_SE_TOUCH);
}

// Only raises flags. Drawing happens in WifiP2PMatch_ViewMain while the page is closed, so several
// requests in a frame cost one redraw, and requests made behind an open page wait for it to close.
void WifiP2PMatch_ViewRedrawButtons(WifiP2PMatchWork *wk) {
  wk->view.redrawButtons = 1;
  wk->view.fullRedraw = 1;
}

u32 WifiP2PMatch_ViewMain(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  // The player's position can be asked for only once the room is set up.
  if (WIFI_MCR_GetInitFlag(&wk->room)) {
    u32 value = WIFI_MCR_GetPlayerOnMapParam(&wk->room);
    // If the first value names no area, the map layer below is tried. If neither does, the page
    // stays as it was.
    if (!InArea(value)) value = WIFI_MCR_GetPlayerOnUnderMapParam(&wk->room);
    // Areas and pages run in parallel: WIFI_P2PMATCH_AREA_FIRST is page 0, the next area page 1.
    // The buttons are redrawn only when the page really changes.
    if (InArea(value) && value - WIFI_P2PMATCH_AREA_FIRST != v->page) {
      v->page = (u8)(value - WIFI_P2PMATCH_AREA_FIRST);
      WifiP2PMatch_ViewRedrawButtons(wk);
    }
  }
  // Opening is taken up at the start of a call, so the last animation frame has been drawn before
  // the page covers the buttons.
  if (v->detailState == WIFI_P2PMATCH_DETAIL_OPENING) {
    v->detailState = WIFI_P2PMATCH_DETAIL_OPEN;
    WifiP2PMatch_OpenFriendDetail(wk);
  }
  if (v->detailState == WIFI_P2PMATCH_DETAIL_CLOSED) {
    // The touch callback runs in here, so a new touch is animated and drawn within the same call.
    if (v->buttons) QJL_BMN_Main(v->buttons);
    StepTouchAnimation(wk);
    DrawRequested(wk);
  } else if (v->detailState == WIFI_P2PMATCH_DETAIL_OPEN && DetailCloseAsked(wk)) {
    WifiP2PMatch_ViewCloseDetail(wk);
  }
  // The friend's number, or 0 if nobody is touched. It is non-zero from the touch itself, before
  // his page is open.
  return v->touchedFriend;
}

// The page is freed while touchedFriend still names its friend, and only then are the view's
// fields reset. Shadows come on for everyone in the room, whichever were off.
void WifiP2PMatch_ViewCloseDetail(WifiP2PMatchWork *wk) {
  WifiP2PMatch_FreeFriendDetail(wk);
  CloseDetailPage(wk);
  WifiP2PMatch_ShowAllShadows(wk);
  WIFI_MCR_CursorOff(&wk->room);
}

// Also catches the moment after the animation when the page is due but not yet open, so it does
// not appear later.
void WifiP2PMatch_ViewCloseDetailIfOpen(WifiP2PMatchWork *wk) {
  if (wk->view.detailState != WIFI_P2PMATCH_DETAIL_CLOSED) WifiP2PMatch_ViewCloseDetail(wk);
}

// Forgets the touch without changing detailState or asking for a redraw, unlike closing the page.
void WifiP2PMatch_ViewResetTouch(WifiP2PMatchWork *wk) {
  wk->view.touchedFriend = 0;
  wk->view.buttonFrame = 0;
  wk->view.buttonStep = 0;
}

void WifiP2PMatch_ShowAllShadows(WifiP2PMatchWork *wk) {
  for (u32 no = 1; no < WIFI_P2PMATCH_MOVEOBJS; no++)
    if (wk->moveObjs[no]) WIFI_MCR_ShadowOn(&wk->room, wk->moveObjs[no]);
}

// Can be called with no room set up. The people belong to the room, so once it is destroyed their
// pointers must be cleared. The saved statuses go too, so friends are compared afresh in the next
// room.
void WifiP2PMatch_RoomExit(WifiP2PMatchWork *wk) {
  if (WIFI_MCR_GetInitFlag(&wk->room)) WIFI_MCR_Dest(&wk->room);
  std::memset(wk->moveObjs, 0, sizeof wk->moveObjs);
  std::memset(wk->view.friendState, 0, sizeof wk->view.friendState);
  std::memset(wk->friendStatus, 0, sizeof wk->friendStatus);
}

// ---------------------------------------------------------------- graphics

void WifiP2PMatch_GraphicInit(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  QJL_BGSysSetDisplayLayout(1);
  QJL_BGSysSetVRAMBanks(&sWifiP2PMatchVRAMConfig.banks);
  QJL_BGSysCreate(Heap());
  QJL_BGSysSetLCDConfig(&sWifiP2PMatchVRAMConfig.lcd);
  for (u32 l = 0; l < LAYERS; l++) {
    QJL_BGSysCreateBG(l, &sWifiP2PMatchVRAMConfig.layers[l], BG_MODE_TEXT);
    // A layer without screen memory has nothing to clear.
    if (!QJL_BGSysIsScrHeapExists(l)) continue;
    QJL_BGSysClearScr(l);
    // The 32 bytes are one tile of 16 colours, the first of the layer. The message frames are
    // therefore loaded from tile 1 on.
    QJL_BGSysClearCharCore(l, 32, 0, Heap());
  }
  for (u32 l = 0; l < 4; l++) QJL_BGSysSetBGPriority(l, kMainPriorities[l]);
  G2_BlendNone();
  G2S_BlendNone();
  BmpWin_InitAllocator(Heap());
  v->words = QJL_WordSetSystemCreateDefault(Heap());
  v->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, CLUB_MSG_FILE, Heap());
  v->sysMsg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, SYSTEM_MSG_FILE, Heap());
  v->fonts[0] = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, Heap());
  v->fonts[1] = QJL_FontCreate(FONT_ARC, 3, FONT_STREAMED, FALSE, Heap());
  v->queues[0] = PrintQueue_CreateDefault(Heap());
  v->queues[1] = PrintQueue_CreateDefault(Heap());
  v->tasks = QJL_TCBExMgrCreate(Heap(), Heap(), STREAM_TASKS, STREAM_TASK_WORK);
  v->keyCursor = KeyCursor_Create(BACK_COLOUR, TRUE, TRUE, Heap());
  LoadSysMsgBox(LAYER_WINDOWS, MSG_FRAME_CHAR, MSG_FRAME_PALETTE, 0, Heap());
  LoadSysMsgBox(LAYER_WINDOWS, SYS_FRAME_CHAR, SYS_FRAME_PALETTE, 1, Heap());
  LoadSysMsgBoxPalette(LAYER_WINDOWS, YESNO_PALETTE, 0, Heap());
  QJL_BGSysResetStdPalette(LAYER_WINDOWS, 0);
  // The message and dialog functions refuse to work until this is set, and
  // WifiP2PMatch_GraphicExit uses it to tell whether there is anything to take down.
  v->graphicsUp = 1;
  WifiP2PMatch_DrawInit(wk, &sWifiP2PMatchVRAMConfig.banks);
  // Added last, so the task cannot run before the backgrounds and sprites it updates are there.
  v->vblank = QJL_VBlankTCBAdd(VBlankTask, wk, 0);
}

void WifiP2PMatch_GraphicExit(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  // The room is cleared even if the graphics were not set up; the rest is skipped then, and on a
  // second call.
  WifiP2PMatch_RoomExit(wk);
  if (!v->graphicsUp) return;
  WifiP2PMatch_ClosePartyMenu(wk);
  WifiP2PMatch_FreeWindows(wk);
  // The task touches backgrounds and sprites, so it has to stop before either is freed.
  if (v->vblank) QJL_TCBRemove(v->vblank);
  v->vblank = nullptr;
  WifiP2PMatch_DrawExit(wk);
  if (v->buttons) QJL_BMN_Delete(v->buttons);
  v->buttons = nullptr;
  if (v->keyCursor) KeyCursor_Free(v->keyCursor);
  v->keyCursor = nullptr;
  if (v->tasks) {
    // Tasks still in the pool are released before the pool that holds them.
    QJL_TCBExMgrFreeTasks(v->tasks);
    QJL_TCBExMgrFree(v->tasks);
  }
  v->tasks = nullptr;
  // The loop takes references, so the null lands in the view itself and not in a copy.
  for (PrintQueue *&q : v->queues) {
    if (q) {
      PrintQueue_Clear(q);
      PrintQueue_Free(q);
    }
    q = nullptr;
  }
  for (QJL_Font *&f : v->fonts) {
    if (f) QJL_FontFree(f);
    f = nullptr;
  }
  for (QJL_MsgData **m : {&v->msg, &v->sysMsg}) {
    if (*m) QJL_MsgDataFree(*m);
    *m = nullptr;
  }
  if (v->words) QJL_WordSetSystemFree(v->words);
  v->words = nullptr;
  // Windows come from this allocator, so it goes only after they have been freed.
  BmpWin_FreeAllocator();
  for (u32 l = 0; l < LAYERS; l++)
    if (QJL_BGSysIsScrHeapExists(l)) QJL_BGSysReleaseBG(l);
  QJL_BGSysFree();
  v->graphicsUp = 0;
}

// ---------------------------------------------------------------- messages and the yes/no dialog

void WifiP2PMatch_SetFriendNameWord(WifiP2PMatchWork *wk, u32 slot) {
  WifiP2PMatchView *v = &wk->view;
  // Takes a slot counted from 0, not a friend number. If nothing can be set, word 0 keeps its old
  // content.
  if (!v->words || slot >= WIFI_P2PMATCH_FRIENDS) return;
  QJL_StrBuf *name = QJL_StrBufCreate(TEXT_CHARS, Heap());
  WifiList_LoadFriendName(Roster(wk), slot, name);
  QJL_WordSetSetStrbuf(v->words, 0, name, 0, TRUE);
  QJL_StrBufFree(name);
}

void WifiP2PMatch_FreeWaitIcon(WifiP2PMatchWork *wk) {
  if (wk->view.waitIcon) WaitIcon_Free(wk->view.waitIcon);
  wk->view.waitIcon = nullptr;
}

// The icon sits on the message window, so a message has to be printed first; without one no icon
// appears. Printing the next message removes the icon again.
void WifiP2PMatch_StartWaitIcon(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  WifiP2PMatch_FreeWaitIcon(wk);
  if (v->msgWin && v->tasks) v->waitIcon = WaitIcon_CreateTCBEx(v->tasks, v->msgWin, 15, 16, Heap());
}

void WifiP2PMatch_PrintMessageCore(WifiP2PMatchWork *wk, u32 id, BOOL systemFile, BOOL streamed) {
  WifiP2PMatchView *v = &wk->view;
  WifiP2PMatch_FreeWaitIcon(wk);
  FreeWindow(v->msgWin);
  FreeStream(v);
  if (v->queues[0]) PrintQueue_Clear(v->queues[0]);
  // The old message is taken down even when no new one can be shown.
  if (!v->graphicsUp) return;
  v->msgWin = BmpWin_CreateDynamic(LAYER_WINDOWS, 2, 19, 27, 4, TEXT_PALETTE, FALSE);
  if (!v->msgWin) return;
  BmpWin_DrawFrame(v->msgWin, BMPWIN_FRAME_QUEUE, MSG_FRAME_CHAR, MSG_FRAME_PALETTE);
  QJL_BitmapFill(BmpWin_GetBitmap(v->msgWin), BACK_COLOUR);
  QJL_MsgData *file = systemFile ? v->sysMsg : v->msg;
  // If the file or the text cannot be had, the window still appears, framed and empty, and
  // WifiP2PMatch_IsMessageEnd reports the message as finished.
  QJL_StrBuf *raw = file ? QJL_MsgDataLoadStrbufNew(file, id) : nullptr;
  if (raw) {
    v->streamText = QJL_StrBufCreate(TEXT_CHARS, Heap());
    // Names and other words are filled in at this point, so they must be set before the message is
    // printed.
    QJL_WordSetFormatStrbuf(v->words, v->streamText, raw);
    QJL_StrBufFree(raw);
    if (streamed && v->fonts[0])
      v->stream = PrintStream_Create(v->msgWin, 0, 0, v->streamText, v->fonts[0], TextSpeed_GetCurrentWait(), v->tasks,
                                     0, Heap(), BACK_COLOUR);
    else if (v->fonts[0])
      QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(v->msgWin), 0, 0, v->streamText, v->fonts[0],
                                     QJL_TextRndPackColour(1, 2, BACK_COLOUR));
    // The expanded text is kept only for a stream, which needs it until FreeStream. Text drawn at
    // once, or a stream that could not be made, lets it go here.
    if (!v->stream) {
      QJL_StrBufFree(v->streamText);
      v->streamText = nullptr;
    }
  }
  BmpWin_FlushChar(v->msgWin);
  BmpWin_FlushMap(v->msgWin);
}

void WifiP2PMatch_PrintMessage(WifiP2PMatchWork *wk, u32 id, BOOL systemFile) {
  WifiP2PMatch_FreeRulesWindow(wk);
  WifiP2PMatch_PrintMessageCore(wk, id, systemFile, TRUE);
}

// The whole text is drawn at once and no stream is left behind, so WifiP2PMatch_IsMessageEnd
// returns TRUE on its first call.
void WifiP2PMatch_PrintMessageNow(WifiP2PMatchWork *wk, u32 id, BOOL systemFile) {
  WifiP2PMatch_FreeRulesWindow(wk);
  WifiP2PMatch_PrintMessageCore(wk, id, systemFile, FALSE);
}

// The states ask each frame: the stream and its key cursor step here, a key
// or a touch hurries the letters.
BOOL WifiP2PMatch_IsMessageEnd(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  // Stepped even without a stream, because the wait icon runs on the same tasks.
  if (v->tasks) QJL_TCBExMgrUpdate(v->tasks);
  if (!v->stream) return TRUE;
  if (v->keyCursor && v->msgWin) KeyCursor_Update(v->keyCursor, v->stream, v->msgWin);
  // A press is passed on here only while the stream waits; in its other states this test does
  // nothing.
  if (PrintStream_GetState(v->stream) == STREAM_WAITING &&
      ((GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed()))
    PrintStream_Continue(v->stream);
  if (PrintStream_GetState(v->stream) != STREAM_DONE) return FALSE;
  // Only the stream and its text go. The window stays on screen until WifiP2PMatch_EndMessage or
  // the next message.
  FreeStream(v);
  return TRUE;
}

void WifiP2PMatch_EndMessage(WifiP2PMatchWork *wk) {
  WifiP2PMatch_FreeWaitIcon(wk);
  FreeStream(&wk->view);
  FreeWindow(wk->view.msgWin);
}

void WifiP2PMatch_YesNoStart(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  // A second start while a dialog is open keeps the open one, so its answer is not lost.
  if (v->yesNo || !v->graphicsUp) return;
  v->yesNo = ShopUI_CreateConfirmDialog(&sWifiP2PMatchYesNoSetup, MSG_FRAME_CHAR, YESNO_PALETTE, 0, Heap());
}

// For a dialog that has not been answered; after an answer the pointer is already null and this
// does nothing.
void WifiP2PMatch_YesNoClose(WifiP2PMatchWork *wk) {
  if (wk->view.yesNo) ConfirmDialog_Free(wk->view.yesNo);
  wk->view.yesNo = nullptr;
}

// Yes is 0, no and B are -2, -1 while unanswered; the dialog itself ignores
// keys for its first 20 frames.
s32 WifiP2PMatch_YesNoMain(WifiP2PMatchWork *wk) {
  WifiP2PMatchView *v = &wk->view;
  // Without a dialog the answer is a cancel, so a state that waits for one does not wait forever.
  if (!v->yesNo) return LISTMENU_CANCEL;
  const s32 answer = ConfirmDialog_Update(v->yesNo);
  if (answer != LISTMENU_NONE) v->yesNo = nullptr;  // it freed itself
  return answer;
}

} // namespace QZ_NS
