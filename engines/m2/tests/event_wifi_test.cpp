// The online application calls: which applications each event runs and in
// what order, what it hands them, and the roads home when a login fails,
// nothing is picked or the network drops.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "qvssnd/qvssnd_testing.h"
#include "m2/event_wifi.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

using namespace QZ_NS;

// Its own scope: the cases of a test program compile in batches.
namespace event_wifi_test {
namespace {

// Every application these events run starts here: its name goes to the log
// and the case's action answers for it.
std::string gLog;
std::function<void(const std::string &, void *)> gAct;

struct Fake {
  PROC_FUNCTIONS *funcs;
  const char *name;
  PROC_FUNCTIONS saved;
};
Fake gFakes[] = {
    {&JORVIX_MENU_PROC_FUNCTIONS, "menu", {}},     {&JORVIX_PROC_FUNCTIONS, "sync", {}},
    {&XNC_UTILITY_PROC_FUNCTIONS, "settings", {}}, {&BOX2_PROC_FUNCTIONS, "box", {}},
    {&WIFILOGIN_PROC_FUNCTIONS, "login", {}},      {&WIFILOGOUT_PROC_FUNCTIONS, "logout", {}},
    {&QXTNEGO_PROC_FUNCTIONS, "nego", {}},         {&VOSKELTRADE_PROC_FUNCTIONS, "trade", {}},
    {&EVOLUTION_DEMO_PROC_FUNCTIONS, "evolve", {}}, {&WIFIBATTLEMATCH_PROC_FUNCTIONS, "match", {}},
    {&WORLDTRADE_PROC_FUNCTIONS, "station", {}},   {&WIFI_BSUBWAY_PROC_FUNCTIONS, "subway", {}},
    {&BATTLE_VIDEO_PROC_FUNCTIONS, "video", {}},   {&ZALN_DOWNLOAD_PROC_FUNCTIONS, "download", {}},
};

template <int N>
int Seen(QJL_Proc *, int *, void *param, void *) {
  gLog += gFakes[N].name;
  gLog += ' ';
  if (gAct) gAct(gFakes[N].name, param);
  return 1;
}
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }

template <int... N>
void Install(std::integer_sequence<int, N...>) {
  ((gFakes[N].saved = *gFakes[N].funcs, *gFakes[N].funcs = {Seen<N>, Ends, Ends}), ...);
}

// The map transitions asked for while a case runs.
int gTransitions = -1;  // below 0: not counting
}  // namespace

extern "C" GameEvent *__real__ZN3kav40CallFieldMapEntranceOutTransitionDefaultEPNS_10GameSystemEPNS_5FieldEjj(
    GameSystem *, Field *, u32, u32);
extern "C" GameEvent *__wrap__ZN3kav40CallFieldMapEntranceOutTransitionDefaultEPNS_10GameSystemEPNS_5FieldEjj(
    GameSystem *sys, Field *field, u32 a, u32 b) {
  if (gTransitions >= 0) gTransitions++;
  return __real__ZN3kav40CallFieldMapEntranceOutTransitionDefaultEPNS_10GameSystemEPNS_5FieldEjj(sys, field, a, b);
}
extern "C" GameEvent *__real__ZN3kav32CallFieldMapEntranceInTransitionEPNS_10GameSystemEPNS_5FieldEjjjjj(
    GameSystem *, Field *, u32, u32, u32, u32, u32);
extern "C" GameEvent *__wrap__ZN3kav32CallFieldMapEntranceInTransitionEPNS_10GameSystemEPNS_5FieldEjjjjj(
    GameSystem *sys, Field *field, u32 a, u32 b, u32 c, u32 d, u32 e) {
  if (gTransitions >= 0) gTransitions++;
  return __real__ZN3kav32CallFieldMapEntranceInTransitionEPNS_10GameSystemEPNS_5FieldEjjjjj(sys, field, a, b, c, d,
                                                                                           e);
}

namespace {

class OnlineEvents : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    // The music is pushed and popped around a login.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    GSYS_SetField(&sys_, &standInField_);
    LoadFieldGlueOverlay();
    gLog.clear();
    gAct = nullptr;
    Install(std::make_integer_sequence<int, sizeof gFakes / sizeof gFakes[0]>{});
  }
  void TearDown() override {
    for (Fake &f : gFakes) *f.funcs = f.saved;
    gAct = nullptr;
    StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    GameSystemTest::TearDown();
  }
  // Runs the event to its end; the number of other events it chained, -1
  // when it did not end.
  int Run(GameEvent *event, int max = 400) {
    GSYS_SetNowEvent(&sys_, event);
    std::vector<GameEvent *> seen;
    for (int n = 0; n < max; n++) {
      GSYS_Update(&sys_);
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (!now) return (int)seen.size();
      if (now != event && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    return -1;
  }
  // Steps the event by hand, each queued application to its end; the events
  // it chains are counted and dropped unrun. -1 when it did not end.
  int Drive(GameEvent *event, int max = 100) {
    GSYS_SetNowEvent(&sys_, event);
    int chained = 0;
    for (int n = 0; n < max; n++) {
      const BOOL done = event->callback(event, &event->seq, event->work);
      GameEvent *now = GSYS_GetNowEvent(&sys_);
      if (now != event) {
        chained++;
        GameEvent_Free(now);
        GSYS_SetNowEvent(&sys_, event);
      }
      while (sys_.procMgr->current) QJL_ProcMgrUpdate(sys_.procMgr);
      sys_.procMgrState = 0;
      if (done) {
        GameEvent_Free(event);
        GSYS_SetNowEvent(&sys_, nullptr);
        return chained;
      }
    }
    return -1;
  }
  GameData *Data() { return GSYS_GetGameData(&sys_); }
};

TEST_F(OnlineEvents, GameSyncWithNothingToSendPicksInTheBoxAndLogsOutWhenNothingIsPicked) {
  std::vector<u32> syncModes;
  int menus = 0;
  gAct = [&](const std::string &app, void *param) {
    GameSyncEventWork *w = (GameSyncEventWork *)param;
    if (app == "menu") w->mode = menus++ == 0 ? (u32)GAME_SYNC_MODE_SYNC : 0u;  // sync, then leave
    if (app == "sync") syncModes.push_back(w->mode), w->mode = GAME_SYNC_MODE_NOTHING;
    if (app == "box") {
      GameSyncBoxCall *b = (GameSyncBoxCall *)param;
      EXPECT_EQ(b->mode, (u32)GAME_SYNC_BOX_MODE);
      EXPECT_EQ(b->gameData, Data());
    }
  };
  ASSERT_GE(Run(EventGameSync_Create(&sys_)), 0);
  // No login: the application is told there is nothing to send.
  EXPECT_EQ(gLog, "menu sync box logout menu ");
  EXPECT_EQ(syncModes, std::vector<u32>({GAME_SYNC_MODE_NOTHING}));
}

TEST_F(OnlineEvents, TheWifiSettingsRunWithoutTheSoundHeapAndReturnToTheMenuBrightened) {
  std::vector<u32> returning;
  int menus = 0;
  gAct = [&](const std::string &app, void *param) {
    GameSyncEventWork *w = (GameSyncEventWork *)param;
    if (app == "menu") returning.push_back(w->returning), w->mode = menus++ == 0 ? (u32)GAME_SYNC_MODE_SETTINGS : 0u;
  };
  ASSERT_GE(Run(EventGameSync_Create(&sys_)), 0);
  EXPECT_EQ(gLog, "menu settings menu ");
  EXPECT_EQ(returning, std::vector<u32>({0, 1}));
}

TEST_F(OnlineEvents, GameSyncWithACreatureToSendLogsInAndComesHomeWhenTheLoginFails) {
  SomnarWorldSave_SetVoskelAsleep(getSomnarWorldStuffAddress(GameData_GetSaveControl(Data())), 1);
  WifiLoginParam seen{};
  gAct = [&](const std::string &app, void *param) {
    if (app == "menu") ((GameSyncEventWork *)param)->mode = GAME_SYNC_MODE_SYNC;
    if (app == "login") seen = *(WifiLoginParam *)param, ((WifiLoginParam *)param)->result = WIFI_LOGIN_FAILED;
  };
  GameEvent *e = EventGameSync_Create(&sys_);
  GameSyncEventWork *w = (GameSyncEventWork *)e->work;
  ASSERT_GE(Run(e), 0);
  EXPECT_EQ(gLog, "menu login ");
  EXPECT_EQ(seen.service, (u32)WIFI_SERVICE_GAME_SYNC);
  EXPECT_EQ(seen.kind, 1u);
  EXPECT_EQ(seen.entryMode, (u32)WIFI_ENTRY_NORMAL);
  EXPECT_EQ(seen.token, (void *)&w->token);
}

TEST_F(OnlineEvents, AGameSyncNetworkErrorLogsInAgainWithTheErrorNoticeFirst) {
  SomnarWorldSave_SetVoskelAsleep(getSomnarWorldStuffAddress(GameData_GetSaveControl(Data())), 1);
  std::vector<u32> entryModes, syncModes;
  int syncs = 0;
  gAct = [&](const std::string &app, void *param) {
    GameSyncEventWork *w = (GameSyncEventWork *)param;
    if (app == "menu") w->mode = syncs == 0 ? (u32)GAME_SYNC_MODE_SYNC : 0u;
    if (app == "login") {
      WifiLoginParam *l = (WifiLoginParam *)param;
      entryModes.push_back(l->entryMode);
      l->result = 0;
    }
    if (app == "sync") {
      syncModes.push_back(w->mode);
      w->mode = syncs++ == 0 ? (u32)GAME_SYNC_MODE_NET_ERROR : 9u;  // then: log out
    }
  };
  ASSERT_GE(Run(EventGameSync_Create(&sys_)), 0);
  EXPECT_EQ(gLog, "menu login sync login sync logout menu ");
  EXPECT_EQ(entryModes, std::vector<u32>({WIFI_ENTRY_NORMAL, WIFI_ENTRY_AFTER_ERROR}));
  // A creature asleep in the companion world asks for the account first.
  EXPECT_EQ(syncModes, std::vector<u32>({GAME_SYNC_MODE_ACCOUNT, GAME_SYNC_MODE_ACCOUNT}));
}

TEST_F(OnlineEvents, TheNegotiationComesHomeOnAFailedLoginAndLoopsUntilItFinishes) {
  // Offline the login fails: straight home, the records given back.
  gAct = [&](const std::string &app, void *param) {
    if (app == "login") ((WifiLoginParam *)param)->result = WIFI_LOGIN_FAILED;
  };
  GameEvent *e = EventQxtNego_Create(&sys_, nullptr);
  QxtNegoEventWork *w = (QxtNegoEventWork *)e->work;
  ASSERT_NE(w->nego.ownInfo, nullptr);
  ASSERT_GE(Run(e), 0);
  EXPECT_EQ(gLog, "login ");

  // Logged in: a negotiation that asks for a new login, then one that finishes.
  gLog.clear();
  std::vector<u32> entryModes;
  int negos = 0;
  gAct = [&](const std::string &app, void *param) {
    if (app == "login") entryModes.push_back(((WifiLoginParam *)param)->entryMode), ((WifiLoginParam *)param)->result = 0;
    if (app == "nego") ((QxtNegoCall *)param)->result = negos++ == 0 ? QXT_NEGO_AGAIN : QXT_NEGO_DONE;
  };
  ASSERT_GE(Run(EventQxtNego_Create(&sys_, nullptr)), 0);
  EXPECT_EQ(gLog, "login nego login nego logout ");
  EXPECT_EQ(entryModes, std::vector<u32>({WIFI_ENTRY_NORMAL, WIFI_ENTRY_AFTER_ERROR}));
}

TEST_F(OnlineEvents, TheSubwayAnswersOneOnlyWhenTheApplicationSucceeded) {
  for (u32 result : {0u, 1u}) {
    gAct = [&](const std::string &app, void *param) {
      if (app == "subway") ((WifiBSubwayEventWork *)param)->result = result;
    };
    u16 answer = 7;
    GameEvent *e = EventWifiBSubway_Create(&sys_, 2, &answer);
    EXPECT_EQ(((WifiBSubwayEventWork *)e->work)->mode, 2u);
    ASSERT_GE(Run(e), 0);
    EXPECT_EQ(answer, result == 0 ? 1 : 0) << result;
  }
}

TEST_F(OnlineEvents, TheSimpleEventsRunTheirApplicationBetweenFieldCloseAndOpen) {
  WifiMatchCall match{};
  gAct = [&](const std::string &app, void *param) {
    if (app == "match") match = *(WifiMatchCall *)param;
  };
  u16 answer = 0;
  struct Case {
    GameEvent *event;
    const char *log;
    int transitions;
  } cases[] = {
      {EventWifiBattleMatch_Create(&sys_, nullptr, 0x10001, 1, 3), "match ", 0},
      {EventBattleVideo_Create(&sys_, nullptr, 2), "video ", 0},
      {EventWorldTrade_Create(&sys_, nullptr, 1), "station ", 0},  // never, whatever its argument
      {EventWifiBSubway_Create(&sys_, 0, &answer), "subway ", 2},
  };
  for (const Case &c : cases) {
    gLog.clear();
    gTransitions = 0;
    EXPECT_EQ(Drive(c.event), 2 + c.transitions) << c.log;  // the field closed and opened
    EXPECT_EQ(gTransitions, c.transitions) << c.log;
    EXPECT_EQ(gLog, c.log);
  }
  gTransitions = -1;
  EXPECT_EQ(match.gameData, Data());
  EXPECT_EQ(match.mode, 1u);  // the mode is a 16-bit value
  EXPECT_EQ(match.source, 1u);
  EXPECT_EQ(match.kind, 3u);
}

}  // namespace
}  // namespace event_wifi_test
