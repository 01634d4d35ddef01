// The battle subway's online mode on the offline library, run by the game
// system's process manager with the kit's texts: the login fails with the
// no-connection notice and the process ends with result 2, no view and no
// logout; and the error record's messages and online error numbers.
#include <cstring>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/wifi_bsubway.h"
#include "m2/wifi_login.h"
#include "m2/wipe.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace wifi_bsubway_test {

using namespace QZ_NS;

TEST(WifiBSubwayError, ResultsPickTheirMessagesAndHttpStatusesTheirErrorNumbers) {
  const struct {
    s32 service;
    s32 check;
    u16 timeOut;
    u32 message;
  } messages[] = {{-1, 0, 0, 15}, {-2, 0, 0, 16}, {-3, 0, 0, 20}, {-4, 0, 0, 18}, {-6, 0, 0, 17},
                  {-7, 0, 0, 19}, {-5, 0, 0, 22}, {-9, 0, 0, 22}, {0, 1, 0, 23},  {0, 2, 0, 23},
                  {0, 0, 1, 16}};
  for (const auto &c : messages) {
    WifiBSubwayError e{};
    e.serviceResult = c.service;
    e.checkError = c.check;
    e.timeOut = c.timeOut;
    EXPECT_TRUE(WifiBSubwayError_IsError(&e));
    EXPECT_EQ(WifiBSubwayError_GetMessage(&e), c.message) << c.service << " " << c.check << " " << c.timeOut;
  }
  WifiBSubwayError none{};
  EXPECT_FALSE(WifiBSubwayError_IsError(&none));
  const struct {
    s32 status;
    u32 number;
  } http[] = {{400, 65}, {401, 66}, {408, 68}, {404, 67}, {500, 67}};
  for (const auto &c : http) {
    WifiBSubwayError e{};
    WifiBSubwayError_SetHttpError(&e, c.status);
    EXPECT_EQ(e.checkError, 3);
    EXPECT_EQ(WifiBSubwayError_ShowHttpError(&e), c.number) << c.status;
  }
  // The HTTP wait runs out on its 3,600th frame.
  WifiBSubwayError e{};
  WifiBSubwayError_StartHttp(&e);
  for (int i = 0; i < 3599; i++) WifiBSubwayError_CountHttp(&e);
  EXPECT_EQ(e.timeOut, 0);
  WifiBSubwayError_CountHttp(&e);
  EXPECT_EQ(e.timeOut, 1);
}

class WifiBSubway : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    UseKitArchive("a/1/9/5");
    hid_ = m2test::QuietInput();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    // A manager of the case's own, as the field's event hands the game's.
    saved_ = sys_.procMgr;
    sys_.procMgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
    free1_ = QJL_HeapGetFreeSize(1);
  }
  void TearDown() override {
    QJL_ProcMgrFree(sys_.procMgr);
    sys_.procMgr = saved_;
    m2test::gErrScreenPressIn = -1;
    PORT_GameUnlock();
    CreatureGameSystemTest::TearDown();
  }
  bool Frame(u32 keys = 0) {
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    const bool running = QJL_ProcMgrUpdate(sys_.procMgr) != 0;
    QJL_WipeMain();
    QJL_SndUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    return running;
  }
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *saved_ = nullptr;
  u32 free1_ = 0;
};

// Each job: the login asks, fails offline with its notice and is given up;
// the process ends with result 2, without its view or the logout.
TEST_F(WifiBSubway, OfflineEveryJobEndsAfterTheFailedLoginWithResultTwo) {
  for (u32 job : {0u, 1u, 2u}) {
    SCOPED_TRACE(job);
    WifiBSubwayParam p{job, &sys_, 9};
    ASSERT_EQ(QJL_HeapGetSize(WIFI_BSUBWAY_HEAP), 0u) << "heap 125 is free before the job";
    GSYS_QueueProc(&sys_, -1, &WIFI_BSUBWAY_PROC_FUNCTIONS, &p);
    bool loginSeen = false, viewSeen = false;
    u32 f = 0, step = 0;
    for (; f < 3000; f++) {
      QJL_Proc *cur = sys_.procMgr->current;
      const bool login = cur && cur->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init;
      loginSeen |= login;
      if (cur && cur->funcs.init == WifiBSubway_ProcInit && cur->work) {
        const WifiBSubwayWork *w = (const WifiBSubwayWork *)cur->work;
        viewSeen |= w->view.active != 0;
        step = w->step;
        EXPECT_EQ(w->linkOpen, 0);
      }
      u32 keys = 0;
      if (login && cur->work && ((WifiLoginWork *)cur->work)->menu)
        keys = ((WifiLoginWork *)cur->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
      if (!Frame(keys) && !sys_.procMgr->current) break;
    }
    EXPECT_LT(f, 3000u) << "at step " << step;
    EXPECT_TRUE(loginSeen);
    EXPECT_FALSE(viewSeen);
    EXPECT_EQ(p.result, 2u);
    EXPECT_FALSE(QJL_NetIsInitialized());
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
  }
}

}  // namespace wifi_bsubway_test
