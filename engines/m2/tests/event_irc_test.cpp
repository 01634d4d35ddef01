// The infrared event: the roads from the menu (leave, compatibility check,
// battle), the wait for the network to go down, the battle players' entries
// and the friend records of a battle.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/btl_setup.h"
#include "m2/event_irc.h"
#include "m2/event_wifi.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_status.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
// Runs the infrared, Wi-Fi club and trade events step by step with no real link. Wrapped network
// and friend-list calls answer from the shared gIrc while its `on` is set, and fall through to the
// real functions otherwise. The process tables that the events launch are filled with stubs, and
// what a stub writes into its parameter decides which road the event takes. Run and Drive call the
// event's callback repeatedly, finish the queued processes between calls and collect the step
// numbers, which the cases compare with the expected road. gIrc and the stubs must therefore be
// set before the steps that read them.
struct IrcNet {
  bool on = false;
  bool up = false;
  std::vector<u32> friends;  // net ids the friend list knows, at position 10 + id
  bool child = false;
  u32 friendCount = 0;
  std::string log;
  GameData *gd = nullptr;
} gIrc;
} // namespace

extern "C" {
// The linker's --wrap option sends calls of a symbol to __wrap_ plus its mangled name, and __real_
// plus that name reaches the original. The parameter types are part of the mangled name, so
// changing a wrapped function's signature means changing these names too.
BOOL __real__ZN3kav20QJL_NetIsInitializedEv(void);
BOOL __real__ZN3kav23QJL_NetIsNotInitializedEv(void);
BOOL __wrap__ZN3kav20QJL_NetIsInitializedEv(void) {
  return gIrc.on ? gIrc.up : __real__ZN3kav20QJL_NetIsInitializedEv();
}
// Answered from the same `up` as the wrap above, so the two questions cannot contradict each
// other.
BOOL __wrap__ZN3kav23QJL_NetIsNotInitializedEv(void) {
  return gIrc.on ? !gIrc.up : __real__ZN3kav23QJL_NetIsNotInitializedEv();
}
BOOL __real__ZN3kav31WifiList_FindFriendByPlayerInfoEPNS_8WifiListEPNS_10PlayerInfoEPj(WifiList *, PlayerInfo *,
                                                                                       u32 *);
void __real__ZN3kav24WifiList_AddFriendRecordEPNS_8WifiListEjjjj(WifiList *, u32, u32, u32, u32);
void __real__ZN3kav31WifiList_SetFriendLastDateToNowEPNS_8WifiListEj(WifiList *, u32);
// Recognises a player by address, not by content: the info must be the very object the game data
// holds for net id 0 to 3. A friend gets position 10 + id, so net id 2 is found at 12. On FALSE
// the position is left unwritten.
BOOL __wrap__ZN3kav31WifiList_FindFriendByPlayerInfoEPNS_8WifiListEPNS_10PlayerInfoEPj(WifiList *list,
                                                                                       PlayerInfo *info,
                                                                                       u32 *position) {
  if (!gIrc.on) return __real__ZN3kav31WifiList_FindFriendByPlayerInfoEPNS_8WifiListEPNS_10PlayerInfoEPj(list, info,
                                                                                                       position);
  for (u32 id = 0; id < 4; id++)
    if (info == GameData_GetPlayerInfoByNetID(gIrc.gd, id)) {
      for (u32 f : gIrc.friends)
        if (f == id) {
          *position = 10 + id;
          return TRUE;
        }
    }
  return FALSE;
}
// Wins and losses are logged side by side without a separator: position 11 with one win and no
// loss gives "add 11 10;". The trades count is not logged.
void __wrap__ZN3kav24WifiList_AddFriendRecordEPNS_8WifiListEjjjj(WifiList *list, u32 position, u32 wins, u32 losses,
                                                                 u32 trades) {
  if (!gIrc.on) return __real__ZN3kav24WifiList_AddFriendRecordEPNS_8WifiListEjjjj(list, position, wins, losses, trades);
  gIrc.log += "add " + std::to_string(position) + " " + std::to_string(wins) + std::to_string(losses) + ";";
}
void __wrap__ZN3kav31WifiList_SetFriendLastDateToNowEPNS_8WifiListEj(WifiList *list, u32 position) {
  if (!gIrc.on) return __real__ZN3kav31WifiList_SetFriendLastDateToNowEPNS_8WifiListEj(list, position);
  gIrc.log += "date " + std::to_string(position) + ";";
}
BOOL __real__ZN3kav15QJL_NetIsParentEv(void);
// `child` is false after a reset, so a case plays the parent unless it says otherwise.
BOOL __wrap__ZN3kav15QJL_NetIsParentEv(void) { return gIrc.on ? !gIrc.child : __real__ZN3kav15QJL_NetIsParentEv(); }
u32 __real__ZN3kav21WifiList_CountFriendsEPNS_8WifiListE(WifiList *);
// The count is set on its own and is not derived from `friends`; a case that needs a non-empty
// friend list must set it.
u32 __wrap__ZN3kav21WifiList_CountFriendsEPNS_8WifiListE(WifiList *list) {
  return gIrc.on ? gIrc.friendCount : __real__ZN3kav21WifiList_CountFriendsEPNS_8WifiListE(list);
}
}

namespace {

// A process function is a plain pointer and cannot capture, so the choice reaches the menu stub
// through this global. Set it before the event is run.
u32 gMenuMode;
// The menu's parameter is the event's own work, so the stub sets the mode there directly;
// returning 1 ends the function at its first call.
int MenuChooses(QJL_Proc *, int *, void *param, void *) {
  EventIRC_SetMode((IrcEventWork *)param, gMenuMode);
  return 1;
}
int EndsAtOnce(QJL_Proc *, int *, void *, void *) { return 1; }
// Overwrites the mode the match was called with. EndsAtOnce in the same place leaves it as it was,
// which stands for a match that was made.
int MatchGivesUp(QJL_Proc *, int *, void *param, void *) {
  ((IrcMatchCall *)param)->mode = IRC_MODE_LEAVE;
  return 1;
}

class Infrared : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    sys_.gameData = gd_;
    sys_.procMgr = QJL_ProcMgrCreate(0);
    gIrc = {};
    // Switched on after the game data is made, so the set-up above still runs against the real
    // functions.
    gIrc.on = true;
    gIrc.gd = gd_;
  }
  void TearDown() override {
    // Resets the wraps first: gIrc holds a pointer to the game data freed on the next line.
    gIrc = {};
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Runs the event's steps, each queued process to its end, at most `max`
  // calls; the steps it passed through.
  std::vector<int> Run(GameEvent *e, int max = 200) {
    std::vector<int> steps;
    // The cap lets a case stop an event in the middle, or at a wait that cannot end, and carry on
    // with another call of Run.
    for (int n = 0; n < max; n++) {
      while (sys_.procMgr->current) QJL_ProcMgrUpdate(sys_.procMgr);
      // The game system's own frame is not run here, so the state is cleared by hand once the
      // process queue is empty.
      sys_.procMgrState = 0;
      // Recorded before the callback, and repeats in a row are folded: fifty calls spent waiting
      // in step 20 give a single 20. A step that is returned to later is listed again.
      if (steps.empty() || steps.back() != e->seq) steps.push_back(e->seq);
      // Calls this event's callback directly, whatever the current event is. An event chained from
      // it stays in sys_.nowEvent without being run, where a case can look at it.
      if (EventIRC_Callback(e, &e->seq, e->work)) return steps;
    }
    return steps;
  }
  static bool Passes(const std::vector<int> &steps, int step) {
    for (int s : steps)
      if (s == step) return true;
    return false;
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
};

TEST_F(Infrared, LeavingFromTheMenuOpensTheFieldWithoutANetworkWait) {
  gMenuMode = IRC_MODE_LEAVE;
  IRC_MENU_PROC = {MenuChooses, EndsAtOnce, EndsAtOnce};
  GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
  IrcEventWork *w = (IrcEventWork *)e->work;
  EXPECT_EQ(EventIRC_GetGameSystem(w), &sys_);
  EXPECT_EQ(EventIRC_GetSaveControl(w), GameData_GetSaveControl(gd_));
  // Checked before the run, so that the null afterwards shows the event itself gave the party
  // back.
  ASSERT_NE(w->battleParty, nullptr);
  gIrc.up = true;  // even with the network up
  const std::vector<int> steps = Run(e);
  // Step 3 goes straight to 21. Step 20, the wait for the network on the other roads, is absent.
  EXPECT_EQ(steps, std::vector<int>({0, 1, 2, 3, 21, 22, 23}));
  EXPECT_EQ(w->battleParty, nullptr);  // the parties are given back
  GameEvent_Free(e);
}

TEST_F(Infrared, TheCompatibilityCheckWaitsForTheNetworkToGoDown) {
  gMenuMode = IRC_MODE_COMPATIBILITY;
  IRC_MENU_PROC = {MenuChooses, EndsAtOnce, EndsAtOnce};
  // The checker itself is run whole by its own cases; here it ends at once.
  IRC_COMPATIBLE_PROC_FUNCTIONS = {EndsAtOnce, EndsAtOnce, EndsAtOnce};
  GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
  gIrc.up = true;
  // With the network up step 20 cannot be passed, so the cap of 40 calls ends this run.
  std::vector<int> steps = Run(e, 40);
  EXPECT_EQ(steps, std::vector<int>({0, 1, 2, 3, 24, 25, 26, 27, 20}));
  EXPECT_EQ(e->seq, 20);  // still waiting
  gIrc.up = false;
  // Run starts a fresh list, so the step the event was waiting in comes first again.
  steps = Run(e);
  EXPECT_EQ(steps, std::vector<int>({20, 21, 22, 23}));
  GameEvent_Free(e);
}

// The matching gives up: no battle, and with the network down at once
// the event leaves through the wait for it.
TEST_F(Infrared, AGivenUpMatchLeaves) {
  gMenuMode = 1;
  IRC_MENU_PROC = {MenuChooses, EndsAtOnce, EndsAtOnce};
  IRCBATTLEMATCH_PROC_FUNCTIONS = {MatchGivesUp, EndsAtOnce, EndsAtOnce};
  GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
  // gIrc.up is still false from the set-up, so step 20 is entered but passed without holding the
  // event.
  const std::vector<int> steps = Run(e);
  EXPECT_EQ(steps, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 20, 21, 22, 23}));
  GameEvent_Free(e);
}

// A single battle: the setup is made and freed, the battle call runs, and
// the end timing and the network's exit are waited for.
TEST_F(Infrared, ASingleBattleRunsAndWaitsForTheNetworkToEnd) {
  gMenuMode = 1;
  IRC_MENU_PROC = {MenuChooses, EndsAtOnce, EndsAtOnce};
  IRCBATTLEMATCH_PROC_FUNCTIONS = {EndsAtOnce, EndsAtOnce, EndsAtOnce};  // keeps mode 1
  GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
  IrcEventWork *w = (IrcEventWork *)e->work;
  gIrc.up = true;
  // Twelve calls stop the event with step 12 next, while the battle setup still exists and can be
  // examined.
  std::vector<int> steps = Run(e, 12);
  EXPECT_EQ(e->seq, 12);
  ASSERT_NE(w->setup, nullptr);
  EXPECT_EQ(w->battlePlayers.battleMode, 2u);
  EXPECT_EQ(w->battlePlayers.demoType, 1u);
  EXPECT_NE(w->setup->recBuffer, nullptr);
  // The battle call is the current event now; Run leaves it unrun and goes on with the infrared
  // event's own steps.
  EXPECT_EQ(sys_.nowEvent->callback, EventCallOverlayDelegateEvent_Callback);
  // The network is still up, so this run also ends at its cap, after the setup has been freed.
  steps = Run(e, 70);
  EXPECT_EQ(w->setup, nullptr);
  EXPECT_TRUE(Passes(steps, 17) && Passes(steps, 18));
  EXPECT_EQ(e->seq, 20);  // the exit was asked; the network is still up
  gIrc.up = false;
  Run(e);
  GameEvent_Free(e);
}

TEST_F(Infrared, TheBattlePlayersOwnSideFirst) {
  GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
  IrcEventWork *w = (IrcEventWork *)e->work;
  // `positions` and `entryOf` are both indexed by net id. In {2, 3, 0, 1} net id 0 stands at
  // position 2, so positions 2 and 3 become entries 0 and 1, and positions 0 and 1 become entries
  // 2 and 3: net id 0 lands in entry 0 and net id 2 in entry 2.
  struct Case {
    u32 mode;
    u8 positions[4];
    int entryOf[4];  // per net id; -1 none
  } cases[] = {
      {1, {0, 1, 0, 0}, {0, 1, -1, -1}},  // the parent keeps the positions
      {1, {1, 0, 0, 0}, {1, 0, -1, -1}},
      {5, {0, 2, 1, 3}, {0, 2, 1, 3}},  // own position 0: as they are
      {5, {2, 3, 0, 1}, {0, 1, 2, 3}},  // own position 2: the own side first
      {5, {0, 9, 1, 3}, {0, -1, 1, 3}},  // a position out of the four is skipped
  };
  for (const Case &c : cases) {
    // Cleared for each row, so that an entry left by the row before cannot satisfy this one.
    std::memset(&w->battlePlayers, 0, sizeof w->battlePlayers);
    w->mode = c.mode;
    std::memcpy(w->match.positions, c.positions, 4);
    EventIRC_SetBattlePlayers(w, &sys_);
    for (u32 id = 0; id < 4; id++) {
      if (c.entryOf[id] < 0) continue;
      EXPECT_EQ(w->battlePlayers.entries[c.entryOf[id]].party, w->players[id]) << c.mode << " id " << id;
      EXPECT_EQ(w->battlePlayers.entries[c.entryOf[id]].info, GameData_GetPlayerInfoByNetID(gd_, id));
    }
  }
  // This event is not run to its end, so its parties are given back by hand. It must come before
  // the event is freed, because it reads the event's work.
  EventIRC_FreeParties(w);
  GameEvent_Free(e);
}

TEST_F(Infrared, FriendRecordsOfABattle) {
  GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
  IrcEventWork *w = (IrcEventWork *)e->work;
  // `friends` holds net ids, while the log shows list positions, 10 higher. With positions {0, 2,
  // 1, 3} net id 2 stands at position 1, beside the player at 0, so a win logs "date 12" for it
  // and "add 11 10" and "add 13 10" for the two opponents. With {0, 2, 3, 3} nobody stands at
  // position 1, so all three friends are counted as opponents.
  struct Case {
    u32 mode, result;
    u8 positions[4];
    std::vector<u32> friends;
    const char *log;
  } cases[] = {
      {1, BATTLE_RESULT_WON, {0, 1}, {1}, "add 11 10;"},
      {1, BATTLE_RESULT_LOST, {0, 1}, {1}, "add 11 01;"},
      {1, BATTLE_RESULT_OTHER, {0, 1}, {1}, "date 11;"},
      {1, BATTLE_RESULT_WON, {0, 1}, {}, ""},  // not a friend: unchanged
      {5, BATTLE_RESULT_WON, {0, 2, 1, 3}, {1, 2, 3}, "add 11 10;date 12;add 13 10;"},  // 2 is the ally
      {5, BATTLE_RESULT_LOST, {0, 2, 3, 3}, {1, 2, 3}, "add 11 01;add 12 01;add 13 01;"},  // no ally: net id 0
  };
  for (const Case &c : cases) {
    // The wraps append to the log, so it starts empty for each row.
    gIrc.log.clear();
    gIrc.friends = c.friends;
    w->mode = c.mode;
    w->battlePlayers.result = c.result;
    std::memcpy(w->match.positions, c.positions, 4);
    EventIRC_RecordFriendBattles(w, gd_);
    EXPECT_EQ(gIrc.log, c.log) << c.mode << " result " << c.result;
  }
  EventIRC_FreeParties(w);
  GameEvent_Free(e);
}

// ---------------------------------------------------------------- the Wi-Fi club

// What the club's applications do in a case: each one's turn in order.
std::vector<std::function<void(void *)>> gClubTurns[6];
// Indexes into gClubTurns, whose size is written out separately; another application needs room
// there too.
enum { LOGIN, LOGOUT, CLUB, SELECT, BATTLE, TRADE };
// The number makes a separate plain function for each application, as a process table needs, while
// the turns it plays may capture a case's variables. With no turn left it ends and leaves the
// parameter untouched.
template <int N>
int ClubApp(QJL_Proc *, int *, void *param, void *) {
  if (!gClubTurns[N].empty()) {
    // Copied and taken off the queue before it is called, since erasing the stored one would
    // destroy it, and the next call must find the following turn.
    auto turn = gClubTurns[N].front();
    gClubTurns[N].erase(gClubTurns[N].begin());
    turn(param);
  }
  return 1;
}

class WifiClub : public Infrared {
 protected:
  void SetUp() override {
    Infrared::SetUp();
    // Turns may refer to variables of the case that queued them, so none may be left over for the
    // next case.
    for (auto &t : gClubTurns) t.clear();
    // TearDown puts the tables back by index, so the order here and there must stay the same.
    saved_ = {WIFILOGIN_PROC_FUNCTIONS, WIFILOGOUT_PROC_FUNCTIONS, WIFICLUB_PROC_FUNCTIONS,
              BATTLE_SELECT_PROC_FUNCTIONS, data_ov010_0215039c, VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS};
    // The login as it ends offline when the player gives up.
    WIFILOGIN_PROC_FUNCTIONS = {[](QJL_Proc *, int *, void *p, void *) {
                                  ((WifiLoginParam *)p)->result = 1;
                                  return 1;
                                },
                                EndsAtOnce, EndsAtOnce};
    WIFILOGOUT_PROC_FUNCTIONS = {ClubApp<LOGOUT>, EndsAtOnce, EndsAtOnce};
    WIFICLUB_PROC_FUNCTIONS = {ClubApp<CLUB>, EndsAtOnce, EndsAtOnce};
    BATTLE_SELECT_PROC_FUNCTIONS = {ClubApp<SELECT>, EndsAtOnce, EndsAtOnce};
    data_ov010_0215039c = {ClubApp<BATTLE>, EndsAtOnce, EndsAtOnce};
    VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS = {ClubApp<TRADE>, EndsAtOnce, EndsAtOnce};
  }
  void TearDown() override {
    WIFILOGIN_PROC_FUNCTIONS = saved_[0];
    WIFILOGOUT_PROC_FUNCTIONS = saved_[1];
    WIFICLUB_PROC_FUNCTIONS = saved_[2];
    BATTLE_SELECT_PROC_FUNCTIONS = saved_[3];
    data_ov010_0215039c = saved_[4];
    VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS = saved_[5];
    Infrared::TearDown();
  }
  // Replaces the login that gives up and queues one successful login. A case that logs in again
  // queues a further turn after this call.
  void LogsIn() {
    WIFILOGIN_PROC_FUNCTIONS = {ClubApp<LOGIN>, EndsAtOnce, EndsAtOnce};
    gClubTurns[LOGIN].push_back([](void *p) { ((WifiLoginParam *)p)->result = 0; });
  }
  // Runs the event: the applications it runs as events are run, the other
  // events it chains are dropped unrun. The steps it passed through.
  std::vector<int> Drive(GameEvent *e, int max = 300) {
    std::vector<int> steps;
    // Made the current event so that a different current event after the callback can be
    // recognised as one it chained.
    GSYS_SetNowEvent(&sys_, e);
    for (int n = 0; n < max; n++) {
      if (steps.empty() || steps.back() != e->seq) steps.push_back(e->seq);
      const BOOL done = e->callback(e, &e->seq, e->work);
      GameEvent *sub = GSYS_GetNowEvent(&sys_);
      if (sub != e && sub) {
        // A process call is worked through, at most 20 callbacks with the process queue emptied
        // between them, because its process writes the result the next step reads. Either way the
        // chained event is freed and this event made current again.
        if (sub->callback == EventProcessCall_Callback)
          for (int k = 0; k < 20 && !GameEvent_RunCallback(sub); k++) Pump();
        GameEvent_Free(sub);
        GSYS_SetNowEvent(&sys_, e);
      }
      // Pumped before `done` is looked at, so processes queued by the last call are finished as
      // well.
      Pump();
      if (done) return steps;
    }
    return steps;
  }
  // Loops until the queue is empty, so it suits processes that end by themselves. The case with
  // the club's own process uses a counted loop instead.
  void Pump() {
    while (sys_.procMgr->current) QJL_ProcMgrUpdate(sys_.procMgr);
    sys_.procMgrState = 0;
  }
  std::vector<PROC_FUNCTIONS> saved_;
};

TEST_F(WifiClub, AFailedLoginLeavesWithoutLoggingOutAndGivesEverythingBack) {
  GameEvent *e = EventWifiClub_Create(&sys_, nullptr, 0);
  WifiClubEventWork *w = (WifiClubEventWork *)e->work;
  ASSERT_NE(w->club, nullptr);
  EXPECT_EQ(w->login.service, (u32)WIFI_SERVICE_CLUB);
  EXPECT_EQ(w->club->voiceFlags[0] + w->club->voiceFlags[1], 2);
  // A failed login goes from step 10 to 25 and leaves; the logout steps 30 and 31, seen in the
  // second half, do not appear.
  EXPECT_EQ(Drive(e), std::vector<int>({0, 1, 2, 8, 9, 10, 25, 4, 5, 6, 7}));  // the offline login fails
  EXPECT_EQ(w->club, nullptr);
  EXPECT_EQ(w->battleParty, nullptr);
  GameEvent_Free(e);

  // Logged in with an empty friend list: logged out at once.
  LogsIn();
  bool loggedOut = false;
  gClubTurns[LOGOUT].push_back([&](void *p) {
    loggedOut = true;
    EXPECT_EQ(((WifiLogoutCall *)p)->keepMusic, 1u);
  });
  e = EventWifiClub_Create(&sys_, nullptr, 0);
  // The friend count is still 0 from the set-up, which sends the event from step 10 to 30 instead
  // of into the club at 11.
  EXPECT_EQ(Drive(e), std::vector<int>({0, 1, 2, 8, 9, 10, 30, 31, 4, 5, 6, 7}));
  EXPECT_TRUE(loggedOut);
  GameEvent_Free(e);
}

TEST_F(WifiClub, ACancelledBattleChoiceReturnsToTheMatchingWithoutASetup) {
  LogsIn();
  gIrc.friendCount = 1;
  gIrc.up = true;
  // The turns are queued before the event exists, so they capture this variable by reference and
  // read it once the event has filled it.
  WifiClubEventWork *w = nullptr;
  gClubTurns[CLUB].push_back([](void *p) {
    ((WifiClubParam *)p)->resultCode = 7;  // a single battle agreed
    ((WifiClubParam *)p)->connectKind = 5;
  });
  gClubTurns[SELECT].push_back([](void *p) { ((BattleSelectParam *)p)->result = WIFI_CLUB_CANCELLED; });
  // Second visit to the club: the connectKind of 5 written on the first visit must have been
  // cleared by now, and the cancelled choice must have left no setup.
  gClubTurns[CLUB].push_back([&](void *p) {
    EXPECT_EQ(((WifiClubParam *)p)->connectKind, 0);
    EXPECT_EQ(w->setup, nullptr);
    ((WifiClubParam *)p)->resultCode = 0;  // then: shut the network down and leave
    gIrc.up = false;
  });
  GameEvent *e = EventWifiClub_Create(&sys_, nullptr, 0);
  w = (WifiClubEventWork *)e->work;
  // Step 14 returns to 11, the matching, and the second result code, 0, leads from 12 to 28 and
  // out.
  EXPECT_EQ(Drive(e), std::vector<int>({0, 1, 2, 8, 9, 10, 11, 12, 13, 14, 11, 12, 28, 29, 4, 5, 6, 7}));
  // Both club turns were used, so the club really was entered twice.
  EXPECT_TRUE(gClubTurns[CLUB].empty());
  GameEvent_Free(e);
}

// The partner number 3 set below is recorded at list position 2, one lower. A result that is
// neither a win nor a loss logs nothing, not even the date that the infrared event sets.
TEST_F(WifiClub, OnlyAWinOrALossCountsAgainstThePartnerAndTheOwnPlayerIsEntryZero) {
  struct Case {
    u32 result;
    bool child;
    const char *log;
  } cases[] = {{BATTLE_RESULT_WON, false, "add 2 10;"},
               {BATTLE_RESULT_LOST, true, "add 2 01;"},
               {BATTLE_RESULT_OTHER, false, ""}};  // a draw or an error
  for (const Case &c : cases) {
    // The login turn of the previous pass has been used up, so each pass queues its own.
    LogsIn();
    gIrc.friendCount = 1;
    gIrc.up = true;
    gIrc.child = c.child;
    gIrc.log.clear();
    WifiClubEventWork *w = nullptr;
    gClubTurns[CLUB].push_back([](void *p) {
      ((WifiClubParam *)p)->resultCode = 9;  // a double battle
      ((WifiClubParam *)p)->partnerNo = 3;
    });
    gClubTurns[SELECT].push_back([](void *p) { ((BattleSelectParam *)p)->result = 0; });
    gClubTurns[BATTLE].push_back([&](void *p) {
      BattleProcParam *b = (BattleProcParam *)p;
      // The parent has net id 0 and the child net id 1; whichever the player is, its party and
      // info must stand in entry 0.
      const u32 own = c.child ? 1 : 0;
      EXPECT_EQ(b->players->entries[0].party, w->club->parties[own]);
      EXPECT_EQ(b->players->entries[0].info, GameData_GetPlayerInfoByNetID(gd_, own));
      EXPECT_EQ(b->battleMode, 4u);
      EXPECT_EQ(b->markError, 1u);
      // The battle stub writes the outcome here, and the event later turns it into the friend
      // record.
      b->players->result = c.result;
    });
    gClubTurns[CLUB].push_back([](void *p) {
      ((WifiClubParam *)p)->resultCode = 0;
      gIrc.up = false;
    });
    GameEvent *e = EventWifiClub_Create(&sys_, nullptr, 0);
    w = (WifiClubEventWork *)e->work;
    const std::vector<int> steps = Drive(e);
    EXPECT_TRUE(Passes(steps, 17));
    EXPECT_EQ(steps.back(), 7);
    EXPECT_EQ(gIrc.log, c.log) << c.result;
    GameEvent_Free(e);
  }
}

TEST_F(WifiClub, AClubResultPastTheModeTableShutsTheNetworkDownAndLeaves) {
  LogsIn();
  gIrc.friendCount = 1;
  gIrc.up = true;
  gClubTurns[CLUB].push_back([](void *p) {
    ((WifiClubParam *)p)->resultCode = 40;
    gIrc.up = false;
  });
  GameEvent *e = EventWifiClub_Create(&sys_, nullptr, 0);
  // Code 40 takes the same road from step 12 as code 0 does: 28, 29, then out.
  EXPECT_EQ(Drive(e), std::vector<int>({0, 1, 2, 8, 9, 10, 11, 12, 28, 29, 4, 5, 6, 7}));
  GameEvent_Free(e);
}

// The club itself, offline: it meets no network on its first frame and ends
// with a connection error; the event logs in again, which fails, and leaves.
TEST_F(WifiClub, OfflineTheClubEndsWithAConnectionErrorAndTheEventLogsInAgain) {
  LogsIn();
  gIrc.friendCount = 1;
  // Puts the real process back in place of the stub, so the club's own code runs here.
  WIFICLUB_PROC_FUNCTIONS = saved_[2];  // the club's own process
  WifiClubEventWork *w = nullptr;
  s32 clubResult = -1;
  u32 entryMode = 0;
  // The second login, after the one queued by LogsIn. It notes the entry mode the event passed in
  // before failing.
  gClubTurns[LOGIN].push_back([&](void *p) {
    entryMode = ((WifiLoginParam *)p)->entryMode;
    ((WifiLoginParam *)p)->result = WIFI_LOGIN_FAILED;
  });
  // Measured before the event is made and compared after its last step, so a heap the club left
  // behind would show as lost space.
  const u32 free1 = QJL_HeapGetFreeSize(1);
  GameEvent *e = EventWifiClub_Create(&sys_, nullptr, 0);
  w = (WifiClubEventWork *)e->work;
  w->club->status->status = 4;  // a stale record: the fresh entry fills it again
  WIFI_STATUS *status = w->club->status;
  // Bounded: every process update of the whole run is counted.
  int updates = 0;
  GSYS_SetNowEvent(&sys_, e);
  std::vector<int> steps;
  auto pump = [&] {
    // The count runs over the whole case, not per call. A real process that did not end would stop
    // being updated at 200, and the case would fail instead of hanging.
    for (; sys_.procMgr->current && updates < 200; updates++) QJL_ProcMgrUpdate(sys_.procMgr);
    sys_.procMgrState = 0;
  };
  bool done = false;
  for (int n = 0; n < 100 && !done; n++) {
    if (steps.empty() || steps.back() != e->seq) steps.push_back(e->seq);
    // Looked at before step 12 is called, while the club's result is still as the process left it.
    if (e->seq == 12) {  // the club has just ended
      clubResult = w->club->resultCode;
      EXPECT_EQ(status->status, 1) << "published free in the room";
    }
    done = e->callback(e, &e->seq, e->work);
    GameEvent *sub = GSYS_GetNowEvent(&sys_);
    if (sub != e && sub) {
      if (sub->callback == EventProcessCall_Callback)
        for (int k = 0; k < 20 && !GameEvent_RunCallback(sub); k++) pump();
      GameEvent_Free(sub);
      GSYS_SetNowEvent(&sys_, e);
    }
    pump();
  }
  ASSERT_TRUE(done);
  EXPECT_LT(updates, 20);
  // After the club the event goes back to 9 and 10 for the second login, whose failure leads to 25
  // and out.
  EXPECT_EQ(steps, std::vector<int>({0, 1, 2, 8, 9, 10, 11, 12, 9, 10, 25, 4, 5, 6, 7}));
  EXPECT_EQ(clubResult, 1);
  EXPECT_EQ(entryMode, (u32)WIFI_ENTRY_AFTER_ERROR);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), free1);  // the club's heap is gone with the event's parties
  GameEvent_Free(e);
}

// The trade negotiation, with the network up: a trade agreed, its evolution,
// the trade resumed and the farewell before the next negotiation.
TEST_F(WifiClub, ANegotiatedTradeEvolvesResumesAndSaysFarewellBeforeTheNextNegotiation) {
  // The fixture does not save these three tables, so the case keeps them itself and puts them back
  // right after the run.
  const PROC_FUNCTIONS saved[] = {QXTNEGO_PROC_FUNCTIONS, VOSKELTRADE_PROC_FUNCTIONS, EVOLUTION_DEMO_PROC_FUNCTIONS};
  // Static because the stubs become plain function pointers and cannot capture. Their values would
  // outlast the case, so the log and the counters are reset before use.
  static std::string log;
  static WifiEvolutionCall evolution;
  static int negos, trades;
  log.clear();
  negos = trades = 0;
  LogsIn();
  gIrc.up = true;
  QXTNEGO_PROC_FUNCTIONS.init = [](QJL_Proc *, int *, void *p, void *) {
    log += "nego ";
    ((QxtNegoCall *)p)->result = negos++ == 0 ? 5 : (s32)QXT_NEGO_DONE;
    return 1;
  };
  QXTNEGO_PROC_FUNCTIONS.main = QXTNEGO_PROC_FUNCTIONS.end = [](QJL_Proc *, int *, void *, void *) { return 1; };
  VOSKELTRADE_PROC_FUNCTIONS.init = [](QJL_Proc *, int *, void *p, void *) {
    VoskelTradeParam *t = (VoskelTradeParam *)p;
    // Logs the result as it arrives, before writing the new one: 0 for a fresh trade and 1 when it
    // is resumed after the evolution.
    log += "trade" + std::to_string(t->result) + " ";
    t->result = trades++ == 0 ? (u32)QXT_TRADE_EVOLVES : (u32)QXT_TRADE_DONE;
    t->evolveSpecies = 321, t->evolveMethod = 2;
    return 1;
  };
  VOSKELTRADE_PROC_FUNCTIONS.main = VOSKELTRADE_PROC_FUNCTIONS.end = [](QJL_Proc *, int *, void *, void *) {
    return 1;
  };
  EVOLUTION_DEMO_PROC_FUNCTIONS.init = [](QJL_Proc *, int *, void *p, void *) {
    log += "evolve ";
    // Copied, because the event has given the call back by the time the case looks at its fields.
    evolution = *(WifiEvolutionCall *)p;
    return 1;
  };
  EVOLUTION_DEMO_PROC_FUNCTIONS.main = EVOLUTION_DEMO_PROC_FUNCTIONS.end = [](QJL_Proc *, int *, void *, void *) {
    return 1;
  };
  GameEvent *e = EventQxtNego_Create(&sys_, nullptr);
  QxtNegoEventWork *w = (QxtNegoEventWork *)e->work;
  // Kept for comparing addresses; the event's own pointer is null after the run.
  VoskParty *party = w->party;
  const std::vector<int> steps = Drive(e);
  QXTNEGO_PROC_FUNCTIONS = saved[0], VOSKELTRADE_PROC_FUNCTIONS = saved[1], EVOLUTION_DEMO_PROC_FUNCTIONS = saved[2];
  // The order is the point: the evolution runs between the two trade calls, and the second
  // negotiation starts after the resumed trade has ended.
  EXPECT_EQ(log, "nego trade0 evolve trade1 nego ");
  EXPECT_TRUE(Passes(steps, 8) && Passes(steps, 9));  // the farewell, then the disconnection
  EXPECT_EQ(steps.back(), 16);
  EXPECT_EQ(evolution.party, party);
  EXPECT_EQ(evolution.newSpecies, 321);
  EXPECT_EQ(evolution.evolutionKind, 2);
  EXPECT_EQ(evolution.slot, 0);
  EXPECT_EQ(evolution.one, 1u);
  EXPECT_EQ(w->evolutionCall, nullptr);
  EXPECT_EQ(w->party, nullptr);
  GameEvent_Free(e);
}

} // namespace
