// The club's room as the friends' records say: who walks in and out, who
// waits for a seat the player stands on, what a status change does to a
// person and the roster, and how the lower screen's touch and pages follow.
#include <array>
#include <cstring>
#include <vector>

#include "kit_roster.h"
#include "m2_test.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/wifi_list.h"
#include "m2/wifi_mcr.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_view.h"
#include "m2/wifi_status.h"

namespace wifi_p2p_match_view_test {
// Gathers what the wrapped calls below answer and what they record, so a case can drive the view
// code without a room. A case sets online, records, seatTaken, under and below; the wrappers
// append to arrived, left, moves and drawn. While on is false, every wrapper hands over to the
// real function. Two numberings meet here: online and records go by roster slot, 0 to 31, while
// seatTaken and people go by friend number, which is slot plus one, hence 33 entries with number 0
// left over.
struct Room {
  bool on = false;
  std::array<u8, 32> online{};
  std::array<std::array<u8, 32>, 32> records{};
  std::array<bool, 33> seatTaken{};  // the player stands on that friend's seat
  std::array<int, 33> people{};      // the room map's person of each friend number
  std::vector<u32> arrived, left;
  std::vector<std::pair<u32, u32>> moves;  // friend number, move kind
  u32 under = 0, below = 0;
  std::vector<u32> drawn;  // buttons drawn
} gRoom;

// The person is only an address: entry no of people, cast to the type the view code holds. Behind
// it is a single int, so it must not be read or written as a real WifiMcrMoveObj. Requires no to
// be at most 32.
QZ_NS::WifiMcrMoveObj *Person(u32 no) { return reinterpret_cast<QZ_NS::WifiMcrMoveObj *>(&gRoom.people[no]); }
// Inverts Person by pointer distance, so Person(2) gives back 2. This holds only for pointers into
// people.
u32 NumberOf(QZ_NS::WifiMcrMoveObj *p) { return (u32)(reinterpret_cast<int *>(p) - gRoom.people.data()); }
} // namespace wifi_p2p_match_view_test

using wifi_p2p_match_view_test::gRoom;
using kav::WIFI_MCR_SYS;
using kav::WifiMcrMoveObj;

extern "C" u8 __real__ZN3kav22XNCRap_GetFriendStatusEi(s32);
// The linker's --wrap option sends calls of the plain symbol here and keeps the original reachable
// under __real_. The mangled names are spelled out, so a change to the function's namespace, name
// or parameter types has to be repeated here and in the linker options. An index outside 0 to 31
// reads as 0, offline.
extern "C" u8 __wrap__ZN3kav22XNCRap_GetFriendStatusEi(s32 i) {
  if (!gRoom.on) return __real__ZN3kav22XNCRap_GetFriendStatusEi(i);
  return i >= 0 && i < 32 ? gRoom.online[i] : 0;
}
extern "C" const u8 *__real__ZN3kav26XNCRap_GetFriendStatusDataEi(s32);
// Returns the record without looking at online, so the caller has to ask the status to tell that a
// friend is offline. The pointer leads into gRoom itself, so a later Publish changes the bytes
// behind it.
extern "C" const u8 *__wrap__ZN3kav26XNCRap_GetFriendStatusDataEi(s32 i) {
  if (!gRoom.on) return __real__ZN3kav26XNCRap_GetFriendStatusDataEi(i);
  return i >= 0 && i < 32 ? gRoom.records[i].data() : nullptr;
}
extern "C" WifiMcrMoveObj *__real__ZN3kav15WIFI_MCR_SetNpcEPNS_12WIFI_MCR_SYSEjj(WIFI_MCR_SYS *, u32, u32);
// A null return means the seat could not be given, which the view turns into the waiting state.
// Only a successful seating is added to arrived, so refused attempts leave no trace there.
extern "C" WifiMcrMoveObj *__wrap__ZN3kav15WIFI_MCR_SetNpcEPNS_12WIFI_MCR_SYSEjj(WIFI_MCR_SYS *s, u32 view, u32 no) {
  if (!gRoom.on) return __real__ZN3kav15WIFI_MCR_SetNpcEPNS_12WIFI_MCR_SYSEjj(s, view, no);
  if (no > 32 || gRoom.seatTaken[no]) return nullptr;
  gRoom.arrived.push_back(no);
  return wifi_p2p_match_view_test::Person(no);
}
extern "C" void __real__ZN3kav21WIFI_MCR_DelPeopleReqEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjE(WIFI_MCR_SYS *,
                                                                                              WifiMcrMoveObj *);
// Only notes who was asked to leave. The person's address stays usable afterwards, and the same
// friend could be seated again.
extern "C" void __wrap__ZN3kav21WIFI_MCR_DelPeopleReqEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjE(WIFI_MCR_SYS *s,
                                                                                              WifiMcrMoveObj *p) {
  if (!gRoom.on) return __real__ZN3kav21WIFI_MCR_DelPeopleReqEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjE(s, p);
  gRoom.left.push_back(wifi_p2p_match_view_test::NumberOf(p));
}
// The case's people are stand-ins the room never made: their shadows stay as they are.
extern "C" void __real__ZN3kav17WIFI_MCR_ShadowOnEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjE(WIFI_MCR_SYS *,
                                                                                       WifiMcrMoveObj *);
extern "C" void __wrap__ZN3kav17WIFI_MCR_ShadowOnEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjE(WIFI_MCR_SYS *s,
                                                                                       WifiMcrMoveObj *p) {
  if (!gRoom.on) __real__ZN3kav17WIFI_MCR_ShadowOnEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjE(s, p);
}
extern "C" void __real__ZN3kav19WIFI_MCR_NpcMoveSetEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjEj(WIFI_MCR_SYS *,
                                                                                             WifiMcrMoveObj *, u32);
// Records the pair of friend number and move kind in call order, so a case can check the latest
// move with back().
extern "C" void __wrap__ZN3kav19WIFI_MCR_NpcMoveSetEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjEj(WIFI_MCR_SYS *s,
                                                                                             WifiMcrMoveObj *p,
                                                                                             u32 kind) {
  if (!gRoom.on) return __real__ZN3kav19WIFI_MCR_NpcMoveSetEPNS_12WIFI_MCR_SYSEPNS_14WifiMcrMoveObjEj(s, p, kind);
  gRoom.moves.push_back({wifi_p2p_match_view_test::NumberOf(p), kind});
}
extern "C" BOOL __real__ZN3kav20WIFI_MCR_GetInitFlagEPKNS_12WIFI_MCR_SYSE(const WIFI_MCR_SYS *);
// Reports the room as ready although the work record holds none; the other room calls the cases
// reach are answered by the wrappers here.
extern "C" BOOL __wrap__ZN3kav20WIFI_MCR_GetInitFlagEPKNS_12WIFI_MCR_SYSE(const WIFI_MCR_SYS *s) {
  return gRoom.on ? TRUE : __real__ZN3kav20WIFI_MCR_GetInitFlagEPKNS_12WIFI_MCR_SYSE(s);
}
extern "C" u32 __real__ZN3kav28WIFI_MCR_GetPlayerOnMapParamEPKNS_12WIFI_MCR_SYSE(const WIFI_MCR_SYS *);
extern "C" u32 __wrap__ZN3kav28WIFI_MCR_GetPlayerOnMapParamEPKNS_12WIFI_MCR_SYSE(const WIFI_MCR_SYS *s) {
  return gRoom.on ? gRoom.under : __real__ZN3kav28WIFI_MCR_GetPlayerOnMapParamEPKNS_12WIFI_MCR_SYSE(s);
}
extern "C" u32 __real__ZN3kav33WIFI_MCR_GetPlayerOnUnderMapParamEPKNS_12WIFI_MCR_SYSE(const WIFI_MCR_SYS *);
extern "C" u32 __wrap__ZN3kav33WIFI_MCR_GetPlayerOnUnderMapParamEPKNS_12WIFI_MCR_SYSE(const WIFI_MCR_SYS *s) {
  return gRoom.on ? gRoom.below : __real__ZN3kav33WIFI_MCR_GetPlayerOnUnderMapParamEPKNS_12WIFI_MCR_SYSE(s);
}

extern "C" void __real__ZN3kav27WifiP2PMatch_ViewDrawButtonEPNS_16WifiP2PMatchWorkEj(kav::WifiP2PMatchWork *, u32);
// Notes the button instead of drawing it, so the size of drawn shows whether a page was redrawn: 8
// entries for a full page, 0 for none.
extern "C" void __wrap__ZN3kav27WifiP2PMatch_ViewDrawButtonEPNS_16WifiP2PMatchWorkEj(kav::WifiP2PMatchWork *wk,
                                                                                     u32 button) {
  if (!gRoom.on) return __real__ZN3kav27WifiP2PMatch_ViewDrawButtonEPNS_16WifiP2PMatchWorkEj(wk, button);
  gRoom.drawn.push_back(button);
}

namespace wifi_p2p_match_view_test {

using namespace QZ_NS;
using m2test::M2Test;

// Each case gets a fresh fixture, so wk_ starts zeroed: no friend seated, no cached status, page 0
// and no page open. gRoom is global and has to be reset by SetUp instead.
class WifiClubRoom : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    param_.gameData = gd_;
    param_.status = &own_;
    wk_.param = &param_;
    wk_.myStatus = param_.status;
    gRoom = Room{};
    // Switched on last, so the loading of the game data above still runs on the real functions.
    gRoom.on = true;
  }
  void TearDown() override {
    // Switched off first, so the clean-up below reaches the real functions and a later test
    // without this fixture does not meet the faked room.
    gRoom.on = false;
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Roster slots 0..n-1 hold friends.
  void Roster(u32 n) {
    WifiList *list = GameData_GetWifiList(gd_);
    for (u32 slot = 0; slot < n; slot++)
      std::memcpy(WifiList_GetFriendData(list, slot), m2kit::FriendRecord(3, 100 + slot).data(), 12);
  }
  // What a friend publishes; offline friends still have their last record.
  void Publish(u32 slot, bool online, u8 status, u8 mode = 2, u8 flags = 0, u8 view = 5) {
    WIFI_STATUS r{};
    r.status = status;
    r.gameMode = mode;
    r.flags = flags;
    r.unionView = view;
    // Profile and trainer ids differ by slot and from each other, so a value found in the roster
    // shows which field and friend it came from: slot 0 gives 5000 and 7000.
    r.profileId = 5000 + slot;
    r.trainerId = 7000 + slot;
    // Copies 32 bytes, the whole of one records entry, so WIFI_STATUS must be at least that large.
    std::memcpy(gRoom.records[slot].data(), &r, 32);
    gRoom.online[slot] = online ? 1 : 0;
  }
  // Drops the zero entries of roomList, zero being no friend number, and keeps the order of the
  // rest.
  std::vector<u8> Listed() const {
    std::vector<u8> v;
    for (u8 no : wk_.roomList)
      if (no) v.push_back(no);
    return v;
  }
  GameData *gd_ = nullptr;
  WIFI_STATUS own_{};
  WifiClubParam param_{};
  WifiP2PMatchWork wk_{};
};

TEST_F(WifiClubRoom, OnlyOnlineFriendsInTheClubAreListed) {
  Roster(8);
  const struct {
    bool online;
    u8 status;
  } friends[] = {{true, 1}, {true, 0}, {true, 6}, {false, 1}, {true, 5}, {true, 2}, {true, 4}, {true, 3}};
  // Slot i shows up as number i + 1. Slots 0, 4, 5, 6 and 7 are online with status 1 to 5 and give
  // 1, 5, 6, 7 and 8; slot 1 has status 0, slot 2 has status 6 and slot 3 is offline, so those
  // three are left out.
  for (u32 i = 0; i < 8; i++) Publish(i, friends[i].online, friends[i].status);
  Publish(9, true, 1);  // past the roster's used slots
  // A leftover state for friend 3, who is slot 2 with status 6, so the update has something to
  // clear.
  wk_.view.friendState[3] = WIFI_P2PMATCH_FRIEND_SEATED;
  EXPECT_EQ(WifiP2PMatch_UpdateRoomFriendList(&wk_), 5u);
  EXPECT_EQ(Listed(), (std::vector<u8>{1, 5, 6, 7, 8}));
  EXPECT_EQ(wk_.view.friendState[3], WIFI_P2PMATCH_FRIEND_NONE) << "a friend out of the club loses his state";
}

TEST_F(WifiClubRoom, FriendsWalkInAndOutAndTheDetailOfOneWhoLeftCloses) {
  Roster(3);
  Publish(0, true, 1);
  Publish(1, true, 2);
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(gRoom.arrived, (std::vector<u32>{1, 2}));
  EXPECT_EQ(wk_.view.friendState[1], WIFI_P2PMATCH_FRIEND_SEATED);
  EXPECT_EQ(WifiP2PMatch_GetMoveObj(&wk_, 2), Person(2));
  EXPECT_TRUE(wk_.view.fullRedraw);

  // Nothing changed: nobody is asked in again.
  wk_.view.fullRedraw = 0;
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(gRoom.arrived.size(), 2u);
  EXPECT_FALSE(wk_.view.fullRedraw);

  // Friend 2's page is open when he goes offline: he leaves and it closes.
  wk_.view.touchedFriend = 2;
  wk_.view.detailState = WIFI_P2PMATCH_DETAIL_OPEN;
  // Only the online flag drops; the record still says status 2. The friend must leave on the flag
  // alone.
  gRoom.online[1] = 0;
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(gRoom.left, (std::vector<u32>{2}));
  EXPECT_EQ(WifiP2PMatch_GetMoveObj(&wk_, 2), nullptr);
  EXPECT_EQ(wk_.view.friendState[2], WIFI_P2PMATCH_FRIEND_NONE);
  EXPECT_EQ(wk_.view.detailState, WIFI_P2PMATCH_DETAIL_CLOSED);
  EXPECT_EQ(wk_.view.touchedFriend, 0);

  // A friend turning invisible (status 6) leaves too.
  Publish(0, true, 6);
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(gRoom.left, (std::vector<u32>{2, 1}));
}

TEST_F(WifiClubRoom, AFriendWhoseSeatThePlayerHoldsIsSeatedWhenHeMovesAway) {
  Roster(1);
  Publish(0, true, 1);
  gRoom.seatTaken[1] = true;
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(wk_.view.friendState[1], WIFI_P2PMATCH_FRIEND_WAITING);
  EXPECT_EQ(WifiP2PMatch_GetMoveObj(&wk_, 1), nullptr);
  // The update asks for the seat again for a waiting friend. It is refused again, so the state
  // holds and arrived stays empty until the seat is free.
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(wk_.view.friendState[1], WIFI_P2PMATCH_FRIEND_WAITING);

  gRoom.seatTaken[1] = false;
  WifiP2PMatch_UpdateFriendList(&wk_);
  EXPECT_EQ(wk_.view.friendState[1], WIFI_P2PMATCH_FRIEND_SEATED);
  EXPECT_EQ(gRoom.arrived, (std::vector<u32>{1}));
  // His cache was cleared on seating, so the next look redraws him.
  EXPECT_GT(WifiP2PMatch_CheckFriendStatusChange(&wk_), 0u);
}

TEST_F(WifiClubRoom, StatusChangesMoveThePersonAndUpdateTheRoster) {
  Roster(2);
  Publish(0, true, 1, 2, 0x08, 9);
  WifiP2PMatch_UpdateFriendList(&wk_);
  // Drops any moves noted while the friend was seated, so the next check sees only those of the
  // status change.
  gRoom.moves.clear();

  Publish(0, true, 2, 6, 0x08 | 0x02, 9);  // recruiting for a trade, voice on
  EXPECT_EQ(WifiP2PMatch_CheckFriendStatusChange(&wk_), 1u);
  EXPECT_EQ(gRoom.moves, (std::vector<std::pair<u32, u32>>{{1, 1}})) << "a recruiter hops";
  WifiList *list = GameData_GetWifiList(gd_);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, 8), 9u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, 9), 2u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, 1), 5000u);
  EXPECT_EQ(WifiList_GetFriendParam(list, 0, 0), 7000u);
  EXPECT_EQ(wk_.friendStatus[0], 2);
  EXPECT_EQ(wk_.friendGameMode[0], 6);
  EXPECT_EQ(wk_.friendVoice[0], 1);
  // The call before stored what it saw in the cache, so the same record counts as no change.
  EXPECT_EQ(WifiP2PMatch_CheckFriendStatusChange(&wk_), 0u);

  Publish(0, true, 4, 6, 0x08 | 0x02, 9);
  EXPECT_EQ(WifiP2PMatch_CheckFriendStatusChange(&wk_), 1u);
  EXPECT_EQ(gRoom.moves.back(), (std::pair<u32, u32>{1, 0})) << "leaving the recruitment he walks about";

  // A friend going offline counts as status 0; one without a person only
  // changes the cache.
  gRoom.online[0] = 0;
  // Friend 2 was never seated, since no list update has run after this Publish. His cached status
  // goes from 0 to 6 and counts as the second change, but his roster entry keeps profile id 0
  // rather than taking 5001.
  Publish(1, true, 6);
  EXPECT_EQ(WifiP2PMatch_CheckFriendStatusChange(&wk_), 2u);
  EXPECT_EQ(wk_.friendStatus[0], 0);
  EXPECT_EQ(WifiList_GetFriendParam(list, 1, 1), 0u);

  // A change redraws the buttons, or the open page alone.
  wk_.view.fullRedraw = 0;
  Publish(1, true, 1);
  WifiP2PMatch_UpdateFriendView(&wk_);
  EXPECT_TRUE(wk_.view.fullRedraw);
}

TEST_F(WifiClubRoom, OnlyASeatedFriendsButtonTakesOneTouchUntilThePageCloses) {
  Roster(10);
  Publish(0, true, 1);
  Publish(9, true, 1);
  // Keeps friend 10 waiting. With eight buttons to a page he is slot 9, which is page 1, button 1.
  gRoom.seatTaken[10] = true;
  WifiP2PMatch_UpdateFriendList(&wk_);
  WifiP2PMatch_ViewButtonCallback(1, 0, &wk_);  // an empty slot
  EXPECT_EQ(wk_.view.touchedFriend, 0);
  wk_.view.page = 1;
  WifiP2PMatch_ViewButtonCallback(1, 0, &wk_);  // friend 10, still waiting
  EXPECT_EQ(wk_.view.touchedFriend, 0);
  wk_.view.page = 0;
  WifiP2PMatch_ViewButtonCallback(0, 1, &wk_);  // a release is no touch
  EXPECT_EQ(wk_.view.touchedFriend, 0);
  WifiP2PMatch_ViewButtonCallback(0, 0, &wk_);
  EXPECT_EQ(wk_.view.touchedFriend, 1);
  // Seats friend 10, so the refusal that follows can only come from friend 1's touch still being
  // held.
  gRoom.seatTaken[10] = false;
  WifiP2PMatch_UpdateFriendList(&wk_);
  wk_.view.page = 1;
  WifiP2PMatch_ViewButtonCallback(1, 0, &wk_);
  EXPECT_EQ(wk_.view.touchedFriend, 1) << "one touch at a time";
  wk_.view.page = 0;

  // Sixteen frames of the button's animation, then the page opens.
  for (u32 f = 0; f < 16; f++) {
    // A return of 1 means the view is still busy with the touch; it drops to 0 in the call that
    // closes the page.
    EXPECT_EQ(WifiP2PMatch_ViewMain(&wk_), 1u);
    EXPECT_EQ(wk_.view.buttonFrame, sWifiP2PMatchViewButtonAnimeFrames[f]);
  }
  EXPECT_EQ(wk_.view.detailState, WIFI_P2PMATCH_DETAIL_OPENING);
  // Opening takes one more call, so the page is open on the 17th after the touch.
  WifiP2PMatch_ViewMain(&wk_);
  EXPECT_EQ(wk_.view.detailState, WIFI_P2PMATCH_DETAIL_OPEN);
  WifiP2PMatch_ViewMain(&wk_);
  EXPECT_EQ(wk_.view.detailState, WIFI_P2PMATCH_DETAIL_OPEN) << "open until a key or the bar closes it";
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), KEY_B, 0);
  EXPECT_EQ(WifiP2PMatch_ViewMain(&wk_), 0u);
  // The keys are cleared so that the press does not carry over into later input.
  QJL_HIDSetPressedKeys(GCTX_HIDGetInstance(), 0, 0);
  EXPECT_EQ(wk_.view.detailState, WIFI_P2PMATCH_DETAIL_CLOSED);
  wk_.view.page = 1;
  // Accepted now because closing the page released friend 1's touch: page 1 times 8, plus button
  // 1, plus 1 gives friend 10.
  WifiP2PMatch_ViewButtonCallback(1, 0, &wk_);
  EXPECT_EQ(wk_.view.touchedFriend, 10);
}

TEST_F(WifiClubRoom, ThePageFollowsTheAreaUnderThePlayer) {
  const struct {
    u32 under, below, page;
    bool redraw;
  } steps[] = {
      {4, 0, 1, true},   // area 1 under his feet
      {4, 6, 1, false},  // the same page: no redraw
      {2, 6, 3, true},   // at a PC: the floor below it
      {15, 0, 3, false}, // the exit: no area, the page stays
      {3, 5, 0, true},
  };
  // The steps share one work record, so their order matters: redraw is judged against the page the
  // step before left. In these steps areas 3 and up map to area minus 3, and value 2 underfoot
  // takes the area from below instead, so 2 over 6 gives page 3. In the second step 4 over 6 stays
  // on page 1, as below is ignored.
  for (const auto &s : steps) {
    gRoom.under = s.under;
    gRoom.below = s.below;
    gRoom.drawn.clear();
    WifiP2PMatch_ViewMain(&wk_);
    EXPECT_EQ(wk_.view.page, s.page) << s.under << "," << s.below;
    EXPECT_EQ(gRoom.drawn.size(), s.redraw ? 8u : 0u) << s.under << "," << s.below;
  }
}

// Needs no fixture, as the icon and message lookups take only numbers. The second argument is the
// friend's status: 2, recruiting, changes the icon for modes 4, 5, 6, 7 and 14 (mode 4 goes from 3
// to 4), while the other modes listed keep theirs. Modes 15 and 255 both give icon 14.
TEST(WifiClubIcons, StatusIconsByGameModeAndRecruitment) {
  const struct {
    u32 mode, icon, recruiting;
  } cases[] = {{0, 15, 15}, {1, 15, 15}, {2, 2, 2},  {3, 1, 1},  {4, 3, 4},   {5, 5, 6},
               {6, 9, 10},  {7, 7, 8},   {14, 7, 8}, {15, 14, 14}, {255, 14, 14}};
  for (const auto &c : cases) {
    EXPECT_EQ(WifiP2PMatch_GetIconNo(c.mode, 1), c.icon) << c.mode;
    EXPECT_EQ(WifiP2PMatch_GetIconNo(c.mode, 2), c.recruiting) << c.mode;
  }
  EXPECT_EQ(WifiP2PMatch_GetStatusMsg(200), WifiP2PMatch_GetStatusMsg(15)) << "larger modes take the last";
}

} // namespace wifi_p2p_match_view_test
