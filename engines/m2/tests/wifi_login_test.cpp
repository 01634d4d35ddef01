// The Wi-Fi login and logout on the offline library, run by the process
// manager with the kit's texts: the questions answered by keys, the
// connection error's notice and retry question, the logout's messages and
// fades.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/app_params.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/services.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/wifi_login.h"
#include "m2/snd.h"
#include "m2/wipe.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace wifi_login_test {

using namespace QZ_NS;

class WifiLoginTest : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    // The waiting icon's frames.
    UseKitArchive("a/1/9/5");
    hid_ = m2test::QuietInput();
    // The error screen's frames run the sound.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    gd_ = GSYS_GetGameData(&sys_);
    mgr_ = QJL_ProcMgrCreate(GAMESYS_HEAP);
    free1_ = QJL_HeapGetFreeSize(1);
  }
  void TearDown() override {
    m2test::gErrScreenPressIn = -1;
    QJL_ProcMgrFree(mgr_);
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys = 0) {
    // The error screen waits for a key of its own.
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    // The game's frame runs the network layer and its error watch.
    NetDefine_Update();
    QJL_NetErrUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_WipeMain();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  WifiLoginWork *Login() { return mgr_->current ? (WifiLoginWork *)mgr_->current->work : nullptr; }
  // Runs the login: each question it asks is answered by the next key of
  // `answers` (A the first item, B the second); the notice shown at each
  // question, and the frames it took.
  std::vector<s32> RunLogin(WifiLoginParam *p, std::vector<u32> answers, u32 *frames) {
    QJL_ProcMgrQueueProc(mgr_, -1, &WIFILOGIN_PROC_FUNCTIONS, p);
    std::vector<s32> notices;
    bool asked = false;
    for (*frames = 0; *frames < 2000; (*frames)++) {
      u32 keys = 0;
      WifiLoginWork *w = Login();
      if (w && w->menu && !asked && !answers.empty()) {
        notices.push_back(w->msg->notice);
        keys = answers.front();
        answers.erase(answers.begin());
        asked = true;
      }
      if (w && !w->menu) asked = false;
      if (!Frame(keys)) break;
    }
    return notices;
  }
  WifiLoginParam Param(u32 mode, u32 kind = 0) {
    WifiLoginParam p{};
    p.gameData = gd_;
    p.kind = kind;
    p.variant = kind;
    p.service = 10;
    p.entryMode = mode;
    p.keepMusic = 1;
    p.result = 9;
    return p;
  }
  QJL_HID *hid_ = nullptr;
  GameData *gd_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  u32 free1_ = 0;
};

// A first connection: the no-profile notice and its question, the offline
// connection failing into notice 37 and the retry question, retried once
// and then given up; the logout after it finds the layer ended.
TEST_F(WifiLoginTest, OfflineTheRetryIsAskedAfterEachFailureAndGivingUpEndsWithResultOne) {
  WifiLoginParam p = Param(0);
  u32 frames = 0;
  const std::vector<s32> notices = RunLogin(&p, {KEY_A, KEY_A, KEY_B}, &frames);
  EXPECT_EQ(notices, (std::vector<s32>{18, 37, 37}));
  EXPECT_LT(frames, 2000u);
  EXPECT_EQ(p.result, 1u);
  EXPECT_EQ(mgr_->current, nullptr);
  EXPECT_FALSE(QJL_NetIsInitialized());
  EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);

  // The logout: disconnecting, then at once disconnected, then the fade.
  for (u32 flags : {0u, 24u}) {
    SCOPED_TRACE(flags);
    WifiLogoutParam out{gd_, 0, 0, 1, flags};
    QJL_ProcMgrQueueProc(mgr_, -1, &WIFILOGOUT_PROC_FUNCTIONS, &out);
    std::vector<u16> colours;
    u32 f = 0;
    for (; f < 600 && Frame(); f++) {
      const u16 c = QJL_WipeGet() ? QJL_WipeGet()->lastColour : 0;
      if (colours.empty() || colours.back() != c) colours.push_back(c);
    }
    EXPECT_LT(f, 600u);
    EXPECT_EQ(out.wipeFlags, flags ? flags : 6u);
    // Both fades in white, or both in black.
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.back(), flags ? 0x7FFF : 0);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 0x7FFF) != 0, flags != 0);
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
  }
}

// Entry modes: 2 asks to connect without the identity checks; 0 and 1
// check the identity first (new user data has no profile). Declining ends
// with result 1 before the layer starts.
TEST_F(WifiLoginTest, DecliningTheFirstQuestionEndsWithoutTheNetwork) {
  struct Case {
    u32 mode, kind;
    s32 notice;
  } cases[] = {{1, 0, 18}, {2, 0, -1}, {2, 1, -1}, {0, 1, 18}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.kind);
    WifiLoginParam p = Param(c.mode, c.kind);
    u32 frames = 0;
    EXPECT_EQ(RunLogin(&p, {KEY_B}, &frames), std::vector<s32>{c.notice});
    EXPECT_EQ(p.result, 1u);
    EXPECT_FALSE(QJL_NetIsInitialized());
    EXPECT_EQ(mgr_->current, nullptr);
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
  }
}

// A callback that succeeds is never reached offline; one that is asked
// before the network (result already 1) is not called.
TEST_F(WifiLoginTest, TheCallbackRunsOnlyAfterALogin) {
  static int calls;
  calls = 0;
  WifiLoginParam p = Param(1);
  p.callback = [](WifiLoginMessage *, void *) -> s32 {
    calls++;
    return 0;
  };
  u32 frames = 0;
  RunLogin(&p, {KEY_B}, &frames);
  EXPECT_EQ(p.result, 1u);
  EXPECT_EQ(calls, 0);
}

} // namespace wifi_login_test
