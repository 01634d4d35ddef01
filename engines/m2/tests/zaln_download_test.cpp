// The world tournament download offline: the login fails with its notice,
// the field's music comes back and the run ends there, without the
// download screen, the logout or the tournament list; the file check uses
// the downloaded tournaments' rules.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_zaln_download.h"
#include "m2/app_params.h"
#include "m2/event_bsubway.h"
#include "m2/event_wifi.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/wifi_login.h"
#include "m2/wipe.h"
#include "m2/zaln_download.h"
#include "qvssnd/qvssnd_testing.h"

namespace zaln_download_test {
namespace {

using namespace QZ_NS;

class ZalnWorldDownload : public m2test::CreatureGameSystemTest {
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
  bool Frame(u32 keys) {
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

TEST_F(ZalnWorldDownload, OfflineTheRunEndsAfterTheFailedLoginWithTheFieldsMusicBack) {
  ASSERT_TRUE(QJL_SndBGMPlay(2, 0xFFFF));  // the field's music
  for (int n = 0; n < 4; n++) QJL_SndUpdate();
  ASSERT_EQ(QJL_SndBGMGetID(), 2);
  ZalnDownloadCall call{&sys_, sys_.gameData};
  GSYS_QueueProc(&sys_, -1, &ZALN_DOWNLOAD_PROC_FUNCTIONS, &call);
  bool loginSeen = false, otherSeen = false, fieldMusicAside = false;
  u32 f = 0;
  for (; f < 3000; f++) {
    QJL_Proc *cur = sys_.procMgr->current;
    QJL_Proc *inner = nullptr;
    if (cur && cur->funcs.init == ZALN_DOWNLOAD_PROC_FUNCTIONS.init && cur->work)
      inner = ((ZalnDownloadWork *)cur->work)->seq.procMgr->current;
    const bool login = inner && inner->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init;
    loginSeen |= login;
    fieldMusicAside |= login && QJL_SndBGMGetID() != 2;
    otherSeen |= inner && !login;
    u32 keys = 0;
    if (login && inner->work && ((WifiLoginWork *)inner->work)->menu)
      keys = ((WifiLoginWork *)inner->work)->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
    if (!Frame(keys) && !sys_.procMgr->current) break;
  }
  EXPECT_LT(f, 3000u);
  EXPECT_TRUE(loginSeen);
  EXPECT_TRUE(fieldMusicAside) << "the field's music is put aside for the login";
  EXPECT_FALSE(otherSeen) << "only the login runs offline";
  for (int n = 0; n < 30; n++) QJL_SndUpdate();
  EXPECT_EQ(QJL_SndBGMGetID(), 2);
  EXPECT_EQ(QJL_HeapGetSize(ZALN_DOWNLOAD_HEAP), 0u);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), free1_);
}

TEST_F(ZalnWorldDownload, TheFileCheckKeepsTheTournamentRules) {
  m2kit::ZalnDownload d;
  d.editionKind = 2;
  d.state = 2;
  d.id = 5;
  std::vector<uint8_t> r = m2kit::ZalnDownloadRecord(d);
  EXPECT_TRUE(ZalnDownloadTournament_IsValid(r.data()));
  EXPECT_TRUE(ZalnDownloadTournament_IsChecksumValid(r.data()));
  d.crcHigh = 1;
  r = m2kit::ZalnDownloadRecord(d);
  EXPECT_FALSE(ZalnDownloadTournament_IsChecksumValid(r.data()));
  EXPECT_FALSE(ZalnDownloadTournament_IsValid(r.data()));
  EXPECT_TRUE(ZalnDownloadTournament_IsForThisVersion(1));
  EXPECT_FALSE(ZalnDownloadTournament_IsForThisVersion(0));
}

} // namespace
} // namespace zaln_download_test
