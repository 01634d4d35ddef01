// The view's operations as the player's client reaches them through the
// server's commands: each message kind's text, the battle or view position
// each display hands on, the damage records laid in the work area, waits
// that hold while the effect system is busy, the yes/no question and the
// pilot's view of it, the selections and the bag's and party list's screens.
#include "m2/btlv_core_ops.h"
#include "m2/key.h"
#include "m2/wipe.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "os/os_tick.h"

#include "host/pilot.h"
#include "testsupport/capture.h"

#include "m2/bag_save.h"
#include "m2/btl_rule_lists.h"
#include "m2/btl_string.h"
#include "m2/msgdata.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2/btl_setup.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
extern u32 gBtlvEffectBusyPolls;
extern u16 gBtlvBagItem;
extern u8 gBtlvBagPocket;
extern u8 gBtlvListPick;
} // namespace QZ_NS

// A case plays a chapter skip of a recorded battle; otherwise the client
// skips as it would.
namespace btlv_core_ops_test {
bool gSkipping = false;
} // namespace btlv_core_ops_test
extern "C" {
BOOL __real__ZN3kav30BattleClient_IsChapterSkippingEPKNS_12BattleClientE(const kav::BattleClient *);
BOOL __wrap__ZN3kav30BattleClient_IsChapterSkippingEPKNS_12BattleClientE(const kav::BattleClient *client) {
  return btlv_core_ops_test::gSkipping || __real__ZN3kav30BattleClient_IsChapterSkippingEPKNS_12BattleClientE(client);
}
}

namespace btlv_core_ops_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};

// What the operations ask of the upper screen goes into the view's call log
// with the arguments that tell them apart; what the screen itself then asks
// of its own neighbours does not.
void ScuCall(const char *name, u32 a = 0, u32 b = 0, u32 c = 0) {
  if (gBtlvCallCount >= 256) return;
  gBtlvCalls[gBtlvCallCount] = name;
  gBtlvCallArgs[gBtlvCallCount][0] = a;
  gBtlvCallArgs[gBtlvCallCount][1] = b;
  gBtlvCallArgs[gBtlvCallCount][2] = c;
  gBtlvCallCount++;
}
// The message start, the window hide and the gauge show are wrapped with the
// other cases' in btl_view_wraps_test.cpp.
extern "C" {
void __real__ZN3kav22BtlvScu_PrintMsgAtOnceEPNS_7BtlvScuEPKNS_10QJL_StrBufE(BtlvScu *u, const QJL_StrBuf *str);
void __wrap__ZN3kav22BtlvScu_PrintMsgAtOnceEPNS_7BtlvScuEPKNS_10QJL_StrBufE(BtlvScu *u, const QJL_StrBuf *str) {
  ScuCall("BtlvScu_PrintMsgAtOnce");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav22BtlvScu_PrintMsgAtOnceEPNS_7BtlvScuEPKNS_10QJL_StrBufE(u, str);
  gBtlvCallCount = at;
}
void __real__ZN3kav20BtlvScu_StartWaitMsgEPNS_7BtlvScuE(BtlvScu *u);
void __wrap__ZN3kav20BtlvScu_StartWaitMsgEPNS_7BtlvScuE(BtlvScu *u) {
  ScuCall("BtlvScu_StartWaitMsg");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav20BtlvScu_StartWaitMsgEPNS_7BtlvScuE(u);
  gBtlvCallCount = at;
}
void __real__ZN3kav20BtlvScu_StartFadeOutEPNS_7BtlvScuE(BtlvScu *u);
void __wrap__ZN3kav20BtlvScu_StartFadeOutEPNS_7BtlvScuE(BtlvScu *u) {
  ScuCall("BtlvScu_StartFadeOut");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav20BtlvScu_StartFadeOutEPNS_7BtlvScuE(u);
  gBtlvCallCount = at;
}
void __real__ZN3kav19BtlvScu_StartFadeInEPNS_7BtlvScuE(BtlvScu *u);
void __wrap__ZN3kav19BtlvScu_StartFadeInEPNS_7BtlvScuE(BtlvScu *u) {
  ScuCall("BtlvScu_StartFadeIn");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav19BtlvScu_StartFadeInEPNS_7BtlvScuE(u);
  gBtlvCallCount = at;
}
void __real__ZN3kav27BtlvScu_StartLevelUpWinOpenEPNS_7BtlvScuEPNS_10BattleVrenEPKt(BtlvScu *u, BattleVren *v, const u16 *values);
void __wrap__ZN3kav27BtlvScu_StartLevelUpWinOpenEPNS_7BtlvScuEPNS_10BattleVrenEPKt(BtlvScu *u, BattleVren *v, const u16 *values) {
  ScuCall("BtlvScu_StartLevelUpWinOpen");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav27BtlvScu_StartLevelUpWinOpenEPNS_7BtlvScuEPNS_10BattleVrenEPKt(u, v, values);
  gBtlvCallCount = at;
}
void __real__ZN3kav28BtlvScu_StartLevelUpWinStatsEPNS_7BtlvScuE(BtlvScu *u);
void __wrap__ZN3kav28BtlvScu_StartLevelUpWinStatsEPNS_7BtlvScuE(BtlvScu *u) {
  ScuCall("BtlvScu_StartLevelUpWinStats");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav28BtlvScu_StartLevelUpWinStatsEPNS_7BtlvScuE(u);
  gBtlvCallCount = at;
}
void __real__ZN3kav28BtlvScu_StartLevelUpWinCloseEPNS_7BtlvScuE(BtlvScu *u);
void __wrap__ZN3kav28BtlvScu_StartLevelUpWinCloseEPNS_7BtlvScuE(BtlvScu *u) {
  ScuCall("BtlvScu_StartLevelUpWinClose");
  const u32 at = gBtlvCallCount;
  __real__ZN3kav28BtlvScu_StartLevelUpWinCloseEPNS_7BtlvScuE(u);
  gBtlvCallCount = at;
}
void __real__ZN3kav23BtlvScu_StartMoveEffectEPNS_7BtlvScuEjjtjjj(BtlvScu *u, u32 atk, u32 def, u16 move, u32 type, u32 variant, u32 extra);
void __wrap__ZN3kav23BtlvScu_StartMoveEffectEPNS_7BtlvScuEjjtjjj(BtlvScu *u, u32 atk, u32 def, u16 move, u32 type, u32 variant, u32 extra) {
  ScuCall("BtlvScu_StartMoveEffect", atk, def, move);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav23BtlvScu_StartMoveEffectEPNS_7BtlvScuEjjtjjj(u, atk, def, move, type, variant, extra);
  gBtlvCallCount = at;
}
void __real__ZN3kav17BtlvScu_HideGaugeEPNS_7BtlvScuEj(BtlvScu *u, u32 pos);
void __wrap__ZN3kav17BtlvScu_HideGaugeEPNS_7BtlvScuEj(BtlvScu *u, u32 pos) {
  ScuCall("BtlvScu_HideGauge", pos);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav17BtlvScu_HideGaugeEPNS_7BtlvScuEj(u, pos);
  gBtlvCallCount = at;
}
void __real__ZN3kav21BtlvScu_ShowGaugePairEPNS_7BtlvScuEjj(BtlvScu *u, u32 a, u32 b);
void __wrap__ZN3kav21BtlvScu_ShowGaugePairEPNS_7BtlvScuEjj(BtlvScu *u, u32 a, u32 b) {
  ScuCall("BtlvScu_ShowGaugePair", a, b);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav21BtlvScu_ShowGaugePairEPNS_7BtlvScuEjj(u, a, b);
  gBtlvCallCount = at;
}
void __real__ZN3kav21BtlvScu_HideGaugePairEPNS_7BtlvScuEjj(BtlvScu *u, u32 a, u32 b);
void __wrap__ZN3kav21BtlvScu_HideGaugePairEPNS_7BtlvScuEjj(BtlvScu *u, u32 a, u32 b) {
  ScuCall("BtlvScu_HideGaugePair", a, b);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav21BtlvScu_HideGaugePairEPNS_7BtlvScuEjj(u, a, b);
  gBtlvCallCount = at;
}
void __real__ZN3kav20BtlvScu_StartGaugeHPEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL immediate);
void __wrap__ZN3kav20BtlvScu_StartGaugeHPEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL immediate) {
  ScuCall("BtlvScu_StartGaugeHP", pos, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav20BtlvScu_StartGaugeHPEPNS_7BtlvScuEji(u, pos, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav19BtlvScu_StartDamageEPNS_7BtlvScuEjti(BtlvScu *u, u32 pos, u16 move, BOOL immediate);
void __wrap__ZN3kav19BtlvScu_StartDamageEPNS_7BtlvScuEjti(BtlvScu *u, u32 pos, u16 move, BOOL immediate) {
  ScuCall("BtlvScu_StartDamage", pos, move, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav19BtlvScu_StartDamageEPNS_7BtlvScuEjti(u, pos, move, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav25BtlvScu_StartDamageEffectEPNS_7BtlvScuEjt(BtlvScu *u, u32 pos, u16 move);
void __wrap__ZN3kav25BtlvScu_StartDamageEffectEPNS_7BtlvScuEjt(BtlvScu *u, u32 pos, u16 move) {
  ScuCall("BtlvScu_StartDamageEffect", pos, move);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav25BtlvScu_StartDamageEffectEPNS_7BtlvScuEjt(u, pos, move);
  gBtlvCallCount = at;
}
void __real__ZN3kav18BtlvScu_StartFaintEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL immediate);
void __wrap__ZN3kav18BtlvScu_StartFaintEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL immediate) {
  ScuCall("BtlvScu_StartFaint", pos, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav18BtlvScu_StartFaintEPNS_7BtlvScuEji(u, pos, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav16BtlvScu_ShowVrenEPNS_7BtlvScuEj(BtlvScu *u, u32 pos);
void __wrap__ZN3kav16BtlvScu_ShowVrenEPNS_7BtlvScuEj(BtlvScu *u, u32 pos) {
  ScuCall("BtlvScu_ShowVren", pos);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav16BtlvScu_ShowVrenEPNS_7BtlvScuEj(u, pos);
  gBtlvCallCount = at;
}
void __real__ZN3kav22BtlvScu_StartMemberOutEPNS_7BtlvScuEjji(BtlvScu *u, u32 view, u32 effect, BOOL immediate);
void __wrap__ZN3kav22BtlvScu_StartMemberOutEPNS_7BtlvScuEjji(BtlvScu *u, u32 view, u32 effect, BOOL immediate) {
  ScuCall("BtlvScu_StartMemberOut", view, effect, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav22BtlvScu_StartMemberOutEPNS_7BtlvScuEjji(u, view, effect, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav21BtlvScu_StartMemberInEPNS_7BtlvScuEjjji(BtlvScu *u, u32 pos, u32 client, u32 index, BOOL immediate);
void __wrap__ZN3kav21BtlvScu_StartMemberInEPNS_7BtlvScuEjjji(BtlvScu *u, u32 pos, u32 client, u32 index, BOOL immediate) {
  ScuCall("BtlvScu_StartMemberIn", pos, client, index);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav21BtlvScu_StartMemberInEPNS_7BtlvScuEjjji(u, pos, client, index, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav23BtlvScu_StartChangeVrenEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL immediate);
void __wrap__ZN3kav23BtlvScu_StartChangeVrenEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL immediate) {
  ScuCall("BtlvScu_StartChangeVren", pos, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav23BtlvScu_StartChangeVrenEPNS_7BtlvScuEji(u, pos, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav23BtlvScu_StartChangeFormEPNS_7BtlvScuEji(BtlvScu *u, u32 view, BOOL immediate);
void __wrap__ZN3kav23BtlvScu_StartChangeFormEPNS_7BtlvScuEji(BtlvScu *u, u32 view, BOOL immediate) {
  ScuCall("BtlvScu_StartChangeForm", view, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav23BtlvScu_StartChangeFormEPNS_7BtlvScuEji(u, view, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav22BtlvScu_StartTransformEPNS_7BtlvScuEjji(BtlvScu *u, u32 target, u32 source, BOOL immediate);
void __wrap__ZN3kav22BtlvScu_StartTransformEPNS_7BtlvScuEjji(BtlvScu *u, u32 target, u32 source, BOOL immediate) {
  ScuCall("BtlvScu_StartTransform", target, source, (u32)immediate);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav22BtlvScu_StartTransformEPNS_7BtlvScuEjji(u, target, source, immediate);
  gBtlvCallCount = at;
}
void __real__ZN3kav27BtlvScu_StartAbilityWinShowEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL flash);
void __wrap__ZN3kav27BtlvScu_StartAbilityWinShowEPNS_7BtlvScuEji(BtlvScu *u, u32 pos, BOOL flash) {
  ScuCall("BtlvScu_StartAbilityWinShow", pos, (u32)flash);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav27BtlvScu_StartAbilityWinShowEPNS_7BtlvScuEji(u, pos, flash);
  gBtlvCallCount = at;
}
void __real__ZN3kav27BtlvScu_StartAbilityWinHideEPNS_7BtlvScuEj(BtlvScu *u, u32 pos);
void __wrap__ZN3kav27BtlvScu_StartAbilityWinHideEPNS_7BtlvScuEj(BtlvScu *u, u32 pos) {
  ScuCall("BtlvScu_StartAbilityWinHide", pos);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav27BtlvScu_StartAbilityWinHideEPNS_7BtlvScuEj(u, pos);
  gBtlvCallCount = at;
}
void __real__ZN3kav29BtlvScu_StartAbilityWinChangeEPNS_7BtlvScuEj(BtlvScu *u, u32 pos);
void __wrap__ZN3kav29BtlvScu_StartAbilityWinChangeEPNS_7BtlvScuEj(BtlvScu *u, u32 pos) {
  ScuCall("BtlvScu_StartAbilityWinChange", pos);
  const u32 at = gBtlvCallCount;
  __real__ZN3kav29BtlvScu_StartAbilityWinChangeEPNS_7BtlvScuEj(u, pos);
  gBtlvCallCount = at;
}
}

struct Call {
  std::string name;
  u32 a, b, c;
  bool operator==(const Call &o) const { return name == o.name && a == o.a && b == o.b && c == o.c; }
};

// The player's client (client 0, creature 0) stands at battle position 1,
// seen at view position 0; the wild foe (client 1, creature 12) at battle
// position 0, view 1. So a
// position handed on unconverted, or converted twice, is seen.
class ViewOps : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    QVL_SpeciesNamesResidentInit(7);
    const u8 clients[6] = {1, 0, 4, 4, 4, 4};
    BtlMain_SetPositions(work_.get(), clients, 2);
    work_->playerPos = 1;
    work_->flags |= BTLW_ANIMATIONS;  // moves, stats and items animate
    own_ = AddOwn(0, 1, kStats, 40);
    foe_ = AddFoe(12);
    for (BattleVren *v : {own_, foe_}) setNicknameToNick(GetSrcData(v));
    m2test::ViewRig::UseScreens();
    m2test::QuietInput();
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    core_ = view_.Make(work_.get(), client_);
    BtlServerCmdQueue_Init(&q_);
    gBtlvCallCount = 0;
    gBtlvEffectBusyPolls = 0;
    gBtlvBagItem = 0;
    gBtlvListPick = 0;
    gSkipping = false;
  }
  void TearDown() override {
    gSkipping = false;
    view_.Drop();
    QJL_MsgDataFree(g_QVLSpeciesNamesResident);
    g_QVLSpeciesNamesResident = nullptr;
    BattleClientCase::TearDown();
  }
  // The packet delivered as the server sends it; the frames until the
  // client replies, its view running each frame (0 when it never does
  // within 400: a message prints, then waits 80 frames).
  u32 Deliver() {
    BtlAdapter *a = BattleClient_GetAdapter(client_);
    BtlAdapter_SetIdle(a);
    BtlAdapter_SetCmd(a, ACMD_SERVER_CMD, q_.buffer, q_.length);
    std::vector<u8> reply;
    for (u32 frame = 1; frame <= 400; frame++) {
      BattleClient_Main(client_);
      if (Replied(client_, &reply)) return frame;
      view_.Frame();
    }
    return 0;
  }
  // Client 1's creatures have ids from 12, in its own party.
  BattleVren *AddFoe(u8 id) {
    BattleVren *v = AddOwn(id, 2, kStats, 40);
    BattleParty_Clear(&work_->clientCon.parties[id / 6]);
    AddBattleVrenToParty(&work_->clientCon.parties[1], v);
    return v;
  }
  static std::vector<Call> Calls() {
    std::vector<Call> calls;
    for (u32 i = 0; i < gBtlvCallCount; i++)
      calls.push_back({gBtlvCalls[i], gBtlvCallArgs[i][0], gBtlvCallArgs[i][1], gBtlvCallArgs[i][2]});
    return calls;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Call &c : Calls()) names.push_back(c.name);
    return names;
  }
  std::string Msg() const { return std::string(core_->msg->chars, core_->msg->chars + core_->msg->length); }
  // Polls a wait, the view's frame between polls, until done or the
  // battle's frame limit; whether it was done.
  template <class F>
  bool Until(F wait) const {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      if (wait()) return true;
      view_.Frame();
    }
    return false;
  }
  // Polls a wait until done, at most 20 times; the polls it took.
  template <class F>
  static u32 Polls(F wait) {
    for (u32 n = 1; n <= 20; n++)
      if (wait()) return n;
    return 0;
  }

  BattleVren *own_ = nullptr, *foe_ = nullptr;
  BattleClient *client_ = nullptr;
  BtlvCore *core_ = nullptr;
  m2test::ViewRig view_;
  BtlServerCmdQueue q_{};
};

// Each message command and each kind of description builds its own file's
// text into the core's string and prints it with the wait of 80.
TEST_F(ViewOps, EachMessageKindBuildsItsTextAndPrintsItWithTheDefaultWait) {
  // The kit names each creature by its species: S1 the player's, S2 the
  // foe; a move's own-side line is the move's third.
  const std::string wild = "Wild S2", move = "U9 S1";
  struct Case {
    const char *what;
    u32 command, message, arg;
    std::string text;
  } commands[] = {
      {"standard, the other side's twin", 90, 10, 1, "Theirs"},
      {"set, the wild variant", 91, 100, 12, wild},
      {"standard with its sound", 92, 10, 0, "Mine"},
      {"move", 89, 0, 3, move},
  };
  for (const Case &c : commands) {
    SCOPED_TRACE(c.what);
    BtlServerCmdQueue_Init(&q_);
    gBtlvCallCount = 0;
    if (c.command == 89)
      ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 89, c.message, c.arg));
    else if (c.command == 92)
      ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, 92, c.message, 1500u, c.arg, BTL_MSG_END));
    else
      ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, c.command, c.message, c.arg, BTL_MSG_END));
    EXPECT_NE(Deliver(), 0u);
    EXPECT_EQ(Msg(), c.text);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvScu_StartMsg", 80, 0, 0}}));
  }

  struct Described {
    u8 kind;
    u16 id;
    u8 wait;
    std::string text;
  } described[] = {
      {BTLV_STR_UI, 4, 80, "M4"},
      {BTLV_STR_YESNO, 2, 80, "M2"},
      {BTLV_STR_LEARN, 0, 12, "Learn S1"},
      {BTLV_STR_NONE, 9, 80, "Learn S1"},  // kind 0 keeps what the string held
  };
  for (const Described &d : described) {
    SCOPED_TRACE(d.text);
    gBtlvCallCount = 0;
    Btlv_StringParam p;
    Btlv_StringParam_Setup(&p, d.kind, d.id);
    Btlv_StringParam_AddArg(&p, 0);
    Btlv_StringParam_SetWait(&p, d.wait);
    BtlvCore_StartMsg(core_, &p);
    EXPECT_EQ(Msg(), d.text);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvScu_StartMsg", d.wait, 0, 0}}));
  }

  // A trainer without the line shows nothing and says so.
  gBtlvCallCount = 0;
  EXPECT_FALSE(BtlvCore_StartMsgTrainer(core_, 999, 1));
  EXPECT_TRUE(Calls().empty());
}

// What each display command hands on: battle positions to the screen unit's
// creature displays, view positions to the effects and sprite changes.
TEST_F(ViewOps, DisplayCommandsHandOnBattleOrViewPositionsAsTheirNeighboursTakeThem) {
  struct Case {
    const char *what;
    std::vector<u32> command;
    Call call;
  } cases[] = {
      {"damage", {50, 12, 1, 280}, {"BtlvScu_StartDamage", 0, 280, 0}},
      {"hp gauge", {65, 0}, {"BtlvScu_StartGaugeHP", 1, 0, 0}},
      {"faint", {57, 12}, {"BtlvScu_StartFaint", 0, 0, 0}},
      {"show", {58, 0}, {"BtlvScu_ShowVren", 1, 0, 0}},
      {"recall at battle position 1 without an effect", {60, 1, 0}, {"BtlvScu_StartMemberOut", 0, 0, 0}},
      {"send-out of the foe's first", {61, 1, 0, 0, 0}, {"BtlvScu_StartMemberIn", 0, 1, 0}},
      {"move animation to nobody", {48, 1, 6, 33, 0}, {"BtlvScu_StartMoveEffect", 0, 255, 33}},
      {"move animation", {48, 1, 0, 33, 0}, {"BtlvScu_StartMoveEffect", 0, 1, 33}},
      {"stat down", {56, 12}, {"BtlvEffect_StartPos", 1, 610, 0}},
      {"held item", {66, 0}, {"BtlvEffect_StartPos", 0, 607, 0}},
      {"effect at battle position 0", {77, 0, 500}, {"BtlvEffect_StartPos", 1, 500, 0}},
      {"effect between", {78, 1, 0, 501}, {"BtlvEffect_StartAtkDef", 0, 1, 501}},
      {"ability window", {87, 12}, {"BtlvScu_StartAbilityWinShow", 0, 0, 0}},
      {"gauge status", {53, 12, 2}, {"BtlvEffect_SetGaugeStatus", 2, 1, 0}},
      {"form change", {79, 12, 1}, {"BtlvScu_StartChangeForm", 1, 0, 0}},
      {"transform into the foe", {83, 0, 12}, {"BtlvScu_StartTransform", 0, 1, 0}},
      {"disguise broken", {75, 12}, {"BtlvScu_StartChangeVren", 0, 0, 0}},
      {"message window hidden", {86}, {"BtlvScu_StartMsgWinHide", 0, 0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BtlServerCmdQueue_Init(&q_);
    gBtlvCallCount = 0;
    const std::vector<u32> &w = c.command;
    switch (w.size()) {
      case 1:
        ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, w[0]));
        break;
      case 2:
        ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, w[0], w[1]));
        break;
      case 3:
        ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, w[0], w[1], w[2]));
        break;
      case 4:
        ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, w[0], w[1], w[2], w[3]));
        break;
      default:
        ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, w[0], w[1], w[2], w[3], w[4]));
        break;
    }
    EXPECT_NE(Deliver(), 0u);
    const std::vector<Call> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], c.call) << calls[0].name << " " << calls[0].a << " " << calls[0].b << " " << calls[0].c;
  }
}

// While a recorded battle skips chapters no message or sound starts and
// gauges and sprites change at once, so no wait holds the packet.
TEST_F(ViewOps, WhileSkippingNoMessageStartsAndDisplaysChangeAtOnce) {
  gSkipping = true;
  gBtlvEffectBusyPolls = 0;
  ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, 90, 10u, 0u, BTL_MSG_END));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 89, 0u, 3u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 50, 12u, 1u, 280u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 65, 0u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 79, 12u, 1u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 60, 1u, 7u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 57, 12u));
  const u32 frames = Deliver();
  EXPECT_NE(frames, 0u);
  EXPECT_LE(frames, 5u) << "nothing runs; the damage's own second step takes a frame, the gauge's change at once "
                          "one, and the upper screen's sprite change its task's two even at once";
  EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvScu_StartDamage", 0, 280, 1},
                                        {"BtlvScu_StartGaugeHP", 1, 1, 0},
                                        {"BtlvScu_StartChangeForm", 1, 1, 0},
                                        {"BtlvScu_StartMemberOut", 0, 7, 1},
                                        {"BtlvScu_StartFaint", 0, 1, 0}}));

  // Straight from a caller: a message string is built but not started; the
  // position effect and the damage blink are not started either.
  gBtlvCallCount = 0;
  BtlvCore_StartMsgStd(core_, 10, std::vector<s32>(9, 1).data());
  BtlvCore_StartPosEffect(core_, 1, 500);
  BtlvCore_StartDamageEffect(core_, 280, 0, 1);
  EXPECT_TRUE(BtlvCore_WaitDamageEffect(core_));
  EXPECT_EQ(Msg(), "Theirs");
  EXPECT_EQ(gBtlvCallCount, 0u);
}

// The damage record: move, effectiveness class and battle position, in
// four bytes; the damage to several: six positions, the count, the step,
// the class at byte 12 and the move at byte 16. Class 2 sounds 1379.
TEST_F(ViewOps, DamageRecordsAreLaidInTheWorkAreaAndSeveralTakeOneSoundAndSixAtMost) {
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 50, 12u, 2u, 280u));
  EXPECT_NE(Deliver(), 0u);
  const u8 single[4] = {280 & 0xFF, 280 >> 8, 2, 0};
  EXPECT_EQ(std::memcmp(core_->work, single, 4), 0);

  BtlServerCmdQueue_Init(&q_);
  gBtlvCallCount = 0;
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 51, 2u, 3u, 33u));
  ASSERT_TRUE(BtlServerCmdQueue_PutByte(&q_, 0));
  ASSERT_TRUE(BtlServerCmdQueue_PutByte(&q_, 12));
  EXPECT_NE(Deliver(), 0u);
  const u8 *w = core_->work;
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(w[6], 2) << "count";
  EXPECT_EQ(w[8] | w[9] << 8, 1) << "step: started";
  EXPECT_EQ(w[12], 3);
  EXPECT_EQ(w[16] | w[17] << 8, 33);
  EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvScu_StartDamage", 1, 33, 0}, {"BtlvScu_StartDamage", 0, 33, 0}}));

  // Straight from a caller, seven creatures keep six.
  const u8 ids[7] = {0, 12, 0, 12, 0, 12, 0};
  BtlvCore_StartMultiDamage(core_, 7, 1, ids, 40);
  EXPECT_EQ(core_->work[6], 6);
  gBtlvCallCount = 0;
  // The wait ends once the blinks have run and the gauges found nothing changed.
  EXPECT_TRUE(Until([&] { return BtlvCore_WaitMultiDamage(core_); }));
  EXPECT_EQ(gBtlvCallCount, 6u);
}

// A wait holds while the effect system is busy: the packet's next command
// waits for it, and a multi-step display runs its steps in order.
TEST_F(ViewOps, WaitsHoldWhileTheEffectSystemIsBusyAndStepsRunInOrder) {
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 76, 520u));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 1, 12u, 15u));
  const u32 idle = Deliver();
  ASSERT_NE(idle, 0u);
  gBtlvEffectBusyPolls = 3;
  EXPECT_EQ(Deliver(), idle + 3) << "three more frames while the effect runs";
  EXPECT_EQ(GetBattleVrenStat(foe_, BVS_HP), 10) << "applied after the effect, each time";

  // A rotation turns the stage over the view's frames, then hides and shows
  // the client's gauges.
  gBtlvCallCount = 0;
  gBtlvEffectBusyPolls = 0;
  BtlvCore_StartRotation(core_, 0, 2);
  EXPECT_EQ(Polls([&] { return BtlvCore_WaitRotation(core_); }), 0u) << "the turn takes frames";
  EXPECT_TRUE(Until([&] { return BtlvCore_WaitRotation(core_); }));
  const u32 none = BTL_POS_NONE;
  EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvEffect_StartRotation", 2, 0, 1},
                                        {"BtlvScu_HideGauge", 1, 0, 0},
                                        {"BtlvScu_HideGauge", none, 0, 0},
                                        {"BtlvScu_HideGauge", none, 0, 0},
                                        {"BtlvScu_ShowGauge", 1, 0, 0},
                                        {"BtlvScu_ShowGauge", none, 0, 0},
                                        {"BtlvScu_ShowGauge", none, 0, 0}}));
  // Direction 1 keeps the order: nothing runs and the wait is done at once.
  gBtlvCallCount = 0;
  BtlvCore_StartRotation(core_, 0, 1);
  EXPECT_TRUE(BtlvCore_WaitRotation(core_));
  EXPECT_EQ(gBtlvCallCount, 0u);

  // A swap of two sprites, then both gauges hidden and shown.
  gBtlvCallCount = 0;
  gBtlvEffectBusyPolls = 0;
  BtlvCore_StartSwapVoskel(core_, 1, 1, 3, 0, 1);
  EXPECT_EQ(Polls([&] { return BtlvCore_WaitSwapVoskel(core_); }), 3u);
  EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvEffect_SwapVoskel", 1, 3, 0},
                                        {"BtlvScu_HideGaugePair", 0, none, 0},
                                        {"BtlvScu_ShowGaugePair", 0, none, 0}}));
}

// The shift to the centre: the effect, then each pair in turn swaps into
// index 1 with its sprites and gauges; a pair past its party is dropped.
TEST_F(ViewOps, TheShiftToTheCentreSwapsEachPairOnlyAfterTheEffect) {
  const u8 clients[6] = {1, 0, 1, 0, 4, 4};
  BtlMain_SetPositions(work_.get(), clients, 2);
  setup_->battleStyle = BTL_STYLE_DOUBLE;
  BattleVren *second = AddOwn(1, 1, kStats, 40);
  gBtlvEffectBusyPolls = 1;
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 80, 0u, 0u, 1u, 0u));
  BtlAdapter *a = BattleClient_GetAdapter(client_);
  BtlAdapter_SetIdle(a);
  BtlAdapter_SetCmd(a, ACMD_SERVER_CMD, q_.buffer, q_.length);
  BattleClient_Main(client_);
  EXPECT_EQ(BattleParty_GetVren(&work_->clientCon.parties[0], 0), own_) << "no move while the effect runs";
  CaptureStderr();
  std::vector<u8> reply;
  for (u32 frame = 0; frame < 20 && !Replied(client_, &reply); frame++) {
    BattleClient_Main(client_);
    view_.Frame();  // the effect system's frame ends the effect
  }
  EXPECT_NE(CapturedStderr().find("server command 80 dropped: index 0 or 1 is past the party"), std::string::npos);
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "BtlvEffect_Start");
  EXPECT_EQ(names[1], "BtlvEffect_SwapVoskel");
  EXPECT_EQ(Calls()[2], (Call{"BtlvScu_HideGaugePair", 1, 3, 0}));
  EXPECT_EQ(names[3], "BtlvScu_ShowGaugePair");
  EXPECT_EQ(BattleParty_GetVren(&work_->clientCon.parties[0], 1), own_);
  EXPECT_EQ(BattleParty_GetVren(&work_->clientCon.parties[0], 0), second);
}

// The question's kind for the pilot: 2 only for a question that may be
// cancelled and asks with yes/no text 2 or interface text 6; 0 once answered.
TEST_F(ViewOps, TheYesNoQuestionTellsThePilotWhetherItMayBeAnsweredNo) {
  struct Case {
    u8 kind;
    u16 id;
    BOOL cancel;
    s32 pilot;
  } cases[] = {
      {BTLV_STR_YESNO, 2, TRUE, 2}, {BTLV_STR_UI, 6, TRUE, 2},  {BTLV_STR_YESNO, 2, FALSE, 1},
      {BTLV_STR_UI, 2, TRUE, 1},    {BTLV_STR_STD, 6, TRUE, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.kind << " " << c.id << " " << c.cancel);
    gBtlvCallCount = 0;
    Btlv_StringParam yes, no;
    Btlv_StringParam_Setup(&yes, c.kind, c.id);
    Btlv_StringParam_Setup(&no, BTLV_STR_YESNO, 3);
    BtlvCore_ShowYesNo(core_, &yes, &no, c.cancel);
    EXPECT_EQ(gZuraRizorYesNo, c.pilot);
    EXPECT_EQ(Calls(), (std::vector<Call>{{"BtlvScd_ShowYesNo", c.cancel ? 1u : 0u, 0, 0}}));
    const BtlvYesNoWork *w = reinterpret_cast<const BtlvYesNoWork *>(core_->work);
    EXPECT_EQ(w->canCancel, c.cancel ? 1u : 0u);
    EXPECT_EQ(w->labels[0], nullptr) << "the labels are freed once shown";
    u8 answer = 9;
    EXPECT_TRUE(Until([&] { return BtlvCore_PollYesNo(core_, &answer); }));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(gZuraRizorYesNo, 0);
  }
}

// The command page runs in the main slot: started on the first poll, its
// result once the page has taken the touch; the pilot sees the menu's frame.
// The target page reports Back as no target chosen, and a stop empties the
// slot.
TEST_F(ViewOps, SelectionsRunInTheMainSlotAndThePilotSeesTheCommandMenu) {
  u32 action = 0;
  client_->shooterEnergy = 5;
  m2test::QueuePage(0, {1});  // fight
  m2test::QueuePage(2, {-1});  // Back
  BtlvCore_StartCommandSelect(core_, own_, 1, &action);
  EXPECT_EQ(BtlvCore_WaitCommandSelect(core_), 0u);
  EXPECT_EQ(gZuraRizorBattle.menuStamp, (s32)OS_GetVBlankCount());
  u32 command = 0;
  EXPECT_TRUE(Until([&] { return (command = BtlvCore_WaitCommandSelect(core_)) != 0; }));
  EXPECT_EQ(command, 1u);
  EXPECT_EQ(Calls()[0], (Call{"BtlvScd_StartCommandSelect", 1, 5, 0}));
  EXPECT_EQ(core_->selectingVrenId, 0u);

  BtlvCore_StartTargetSelect(core_, own_, &action);
  EXPECT_EQ(BtlvCore_WaitTargetSelect(core_), 0u);
  u32 target = 0;
  EXPECT_TRUE(Until([&] { return (target = BtlvCore_WaitTargetSelect(core_)) != 0; }));
  EXPECT_EQ(target, 2u);

  BtlvCore_StartMoveSelect(core_, own_, &action);
  BtlvCore_StopMoveSelect(core_);
  EXPECT_EQ(core_->mainProc, nullptr);
}

// The bag, and after it the party list only for an item that needs a
// target: not for no item, a ball (pocket 2), an escape item, or a quit.
TEST_F(ViewOps, TheBagOpensThePartyListOnlyForAnItemThatNeedsATarget) {
  struct Case {
    const char *what;
    u16 item;
    u8 pocket;
    bool quit, list;
  } cases[] = {
      {"a potion", 17, 1, false, true},        {"nothing", 0, 1, false, false}, {"a ball", 4, 2, false, false},
      {"an escape item", 55, 1, false, false}, {"a quit", 17, 1, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gBtlvCallCount = 0;
    gBtlvBagItem = c.item;
    gBtlvBagPocket = c.pocket;
    BattleClientCmd_StartItemSelect(core_, 0, 0, 0, TRUE, FALSE);
    BattleClientCmd_StartItemSelect(core_, 0, 0, 0, FALSE, FALSE);  // ignored while the bag runs
    if (c.quit) BtlvCore_QuitItemSelect(core_);
    // The lower screen fades out and in again around the bag over frames.
    EXPECT_TRUE(Until([&] { return BtlvCore_WaitItemSelect(core_); }));
    const std::vector<std::string> names = Names();
    EXPECT_EQ(names.front(), "BtlvScd_StartFadeOut");
    EXPECT_EQ(names.back(), "BtlvScd_StartFadeIn");
    EXPECT_EQ(std::count(names.begin(), names.end(), "BPlistMain_Start"), c.list ? 1 : 0);
    EXPECT_EQ(BtlvCore_GetSelectedItem(core_), c.item) << "what the bag returned, quit or not";
    EXPECT_EQ(gZuraRizorBattle.item, c.item) << "the pilot saw the bag";
    EXPECT_EQ(gZuraRizorBattle.done, 1);
    EXPECT_EQ(core_->subAppState, 0);
  }
}

// The bag's screen kind, by the first rule that holds.
TEST_F(ViewOps, TheBagsScreenKindFollowsTheFirstRuleThatHolds) {
  struct Case {
    const char *what;
    u32 type, flags;
    BOOL first, grey, twoFoes;
    u32 kind;
  } cases[] = {
      {"not the first creature", 0, 0x40, FALSE, TRUE, TRUE, 3},
      {"no balls", 1, 0x40 | 0x10000, TRUE, TRUE, TRUE, 1},
      {"a trainer's", 1, 0, TRUE, TRUE, TRUE, 0},
      {"two wild foes", 0, 0x10000, TRUE, TRUE, TRUE, 2},
      {"a trainer's, limited", 1, 0x10000, TRUE, FALSE, FALSE, 5},
      {"balls greyed", 0, 0x10000, TRUE, TRUE, FALSE, 4},
      {"wild, limited", 0, 0x10000, TRUE, FALSE, FALSE, 5},
      {"wild", 0, 0, TRUE, FALSE, FALSE, 0},
  };
  BattleVren *second = nullptr;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    setup_->battleType = c.type;
    setup_->flags = c.flags;
    if (c.twoFoes && !second) second = AddFoe(13);
    if (!c.twoFoes && second) HPSub(second, 40);  // the cases needing two come first
    gBtlvCallCount = 0;
    BattleClientCmd_StartItemSelect(core_, 0, 0, 0, c.first, c.grey);
    EXPECT_EQ(core_->bagParam.screenKind, c.kind);
    EXPECT_EQ(core_->bagParam.wildBattle, c.type == 0);
    EXPECT_TRUE(Until([&] { return BtlvCore_WaitItemSelect(core_); }));
  }
}

// The party list hands its picks to the client's creature selection; its
// fade-out is from full brightness but for list types 1 and 2. The forget
// screen fades without it and hands back the move slot.
TEST_F(ViewOps, ThePartyListHandsItsPickToTheSelectionAndTheForgetScreenItsMoveSlot) {
  struct Case {
    u32 type;
    u32 fromFull;
  } cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    gBtlvCallCount = 0;
    gBtlvListPick = 2;
    VoskSelect select{};
    select.maximum = 3;
    VoskSelect_Push(&select, 0, 4);
    BattleClientCmd_StartVoskList(core_, c.type, 0, 0, &select);
    EXPECT_EQ(core_->partyListParam.preselected[0], 4);
    EXPECT_EQ(core_->partyListParam.preselected[1], 6);
    EXPECT_EQ(select.selecting, 1);
    EXPECT_TRUE(Until([&] { return BattleClientCmd_WaitVoskSelect(core_); }));
    EXPECT_EQ(Calls()[0], (Call{"BtlvScd_StartFadeOut", c.fromFull, 0, 0}));
    EXPECT_EQ(VoskSelect_GetCount(&select), 2u);
    EXPECT_EQ(VoskSelect_GetLast(&select), 2u);
    EXPECT_EQ(select.selecting, 0);
  }

  gBtlvCallCount = 0;
  BtlvCore_StartForgetMoveSelect(core_, 0, 0);
  core_->partyListParam.selectedMoveSlot = 3;
  u8 slot = 0;
  EXPECT_TRUE(Until([&] { return BtlvCore_WaitForgetMoveSelect(core_, &slot); }));
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(Calls()[0], (Call{"BtlvScd_StartFadeOut", 0, 0, 0}));
  EXPECT_EQ(core_->partyListParam.listType, BTLV_LIST_FORGET_MOVE);
}

// The bag's cursor is kept only for an item used: not for none, a party
// list left with none chosen (index 6), or the shooter's bag (mode 1).
TEST_F(ViewOps, TheBagCursorIsKeptOnlyForAnItemUsedFromTheBag) {
  struct Case {
    const char *what;
    u16 item;
    u8 listIndex;
    u32 mode;
    bool kept;
  } cases[] = {
      {"an item used", 17, 0, 0, true},
      {"no item", 0, 0, 0, false},
      {"the list cancelled", 17, 6, 0, false},
      {"the shooter's bag", 17, 0, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BagCursor cursor{};
    setup_->bagCursor = &cursor;
    gBtlvBagItem = c.item;
    gBtlvBagPocket = 1;
    BattleClientCmd_StartItemSelect(core_, c.mode, 0, 0, TRUE, FALSE);
    EXPECT_TRUE(Until([&] { return BtlvCore_WaitItemSelect(core_); }));
    for (u32 p = 0; p < 4; p++) {
      core_->bagParam.pocketCursor[p] = (s16)(p + 1);
      core_->bagParam.pocketScroll[p] = (s16)(10 + p);
    }
    core_->partyListParam.selectedIndex = c.listIndex;
    BtlvCore_SaveBagCursor(core_);
    EXPECT_EQ(BagCursor_GetBattleLastItem(&cursor), c.kept ? c.item : 0);
    EXPECT_EQ(BagCursor_GetBattleLastPocket(&cursor), c.kept ? 1 : 0);
    u16 row = 0, page = 0;
    BagCursor_GetBattlePocketPosition(&cursor, 2, &row, &page);
    EXPECT_EQ(row, c.kept ? 3 : 0);
    EXPECT_EQ(page, c.kept ? 12 : 0);
    setup_->bagCursor = nullptr;
  }
}

// The audience's gauge and pop-up belong to studio mode 1, the type icons
// to mode 2; in other modes they show nothing.
TEST_F(ViewOps, TheStudiosAudienceAndTypeIconsShowOnlyInTheirOwnMode) {
  for (u32 mode = 0; mode < 3; mode++) {
    SCOPED_TRACE(mode);
    setup_->miscBits = (u16)(mode << 3);
    gBtlvCallCount = 0;
    BtlvCore_SetClactGauge(core_, 2, 40);
    BtlvCore_ShowClactPopup(core_, 1);
    BtlvCore_SetTypeIconVisible(core_, TRUE, 3, 0);
    BtlvCore_StartTypeIconAnim(core_, 3);
    std::vector<std::string> want;
    if (mode == 1) want = {"BtlvClact_SetGauge", "BtlvClact_ShowPopup"};
    if (mode == 2) want = {"BtlvScd_SetTypeIconVisible", "BtlvScd_StartTypeIconAnim"};
    EXPECT_EQ(Names(), want);
  }
  setup_->miscBits = 0;

  // The scenario screen: one at a time, the movie's id and the turn handed
  // on; the action selection's cut (the close request) ends it.
  setup_->studioDataId = 7;
  core_->choiceParam.finished = 9;
  BtlvCore_StartScenario(core_, 3);
  BtlvCore_StartChoice(core_);  // ignored while the scenario runs
  EXPECT_EQ(core_->scenarioParam.movieNumber, 7u);
  EXPECT_EQ(core_->scenarioParam.currentLine, 3);
  BtlvCore_QuitScenario(core_);
  GCTX_HIDSetUsingTouch(FALSE);
  bool done = false;
  for (int n = 0; n < m2test::kBattleFrames && !done; n++) {
    done = BtlvCore_WaitScenario(core_);
    view_.Frame();
    QJL_WipeMain();
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(core_->scenarioParam.finished, 1);
  EXPECT_EQ(core_->choiceParam.finished, 9);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch()) << "a close request leaves touch mode on";
}

// A client without a view (a bare battle) runs its display commands: the
// starts do nothing and the waits are done.
TEST_F(ViewOps, AClientWithoutAViewAppliesItsDisplayCommandsAtOnce) {
  BattleClient_SetViewCore(client_, nullptr);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 50, 12u, 1u, 280u));
  ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, 90, 10u, 0u, BTL_MSG_END));
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 57, 12u));
  EXPECT_EQ(Deliver(), 1u);
  EXPECT_EQ(gBtlvCallCount, 0u);
  BattleClient_SetViewCore(client_, core_);
}

} // namespace btlv_core_ops_test

namespace btlv_core_ops_test {

using namespace QZ_NS;

// ---------------------------------------------------------------- through the battle process

class ViewOpsOnKitBattle : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    m2test::ViewRig::UseScreens();
    gBtlvCallCount = 0;
  }
  void TearDown() override {
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  static void Fill(VoskParty *party, u32 species) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    PartyVsk *c = VoskParty_NewVsk((u16)species, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    PartyVsk *in = VoskParty_GetVsk(party, 0);
    for (u32 p : {161u, 160u}) {  // max HP, HP
      u32 v = 40;
      VoskParty_SetParam(in, p, &v);
    }
  }
  // The game's player against a trainer's creature; false when the battle
  // has not ended.
  bool Run() {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = BTL_KIND_TRAINER;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], 3);
    Fill(setup_->parties[1], 29);
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    VoskParty_SetupMetData(VoskParty_GetVsk(setup_->parties[0], 0), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    int frames = 0;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
    } while (m2test::ProcessFrame(mgr) != 0 && ++frames < 20000);
    QJL_ProcMgrFree(mgr);
    return frames < 20000;
  }
  BtlSetup *setup_ = nullptr;
};

// The kit's trainer battle through the battle process: the foe knows no move
// with PP, so its Struggle outlasts the player. Each hit animates from its
// user's view to the other and damages the target's battle position with
// the same move, announced by a message; the player's creature faints at its
// position once, after the last hit.
TEST_F(ViewOpsOnKitBattle, EachHitOfAKitBattleReachesItsTargetsPositionAndTheLoserFaintsThere) {
  ASSERT_TRUE(Run());
  EXPECT_EQ(setup_->result, (u8)BTL_RES_LOSE);
  ASSERT_LT(gBtlvCallCount, 256u) << "the whole battle fits the log";
  u32 hits[2] = {}, faints = 0, faintAt = 0, lastHit = 0;
  for (u32 i = 0; i < gBtlvCallCount; i++) {
    const std::string name = gBtlvCalls[i];
    const u32 *a = gBtlvCallArgs[i];
    if (name == "BtlvScu_StartFaint") {
      faints++;
      faintAt = i;
      EXPECT_EQ(a[0], 0u);
    }
    if (name != "BtlvScu_StartDamage") continue;
    ASSERT_GE(i, 2u);
    lastHit = i;
    EXPECT_EQ(std::string(gBtlvCalls[i - 1]), "BtlvScu_StartMoveEffect");
    const u32 from = gBtlvCallArgs[i - 1][0], to = gBtlvCallArgs[i - 1][1];
    ASSERT_LT(from, 2u) << "call " << i;
    EXPECT_EQ(to, 1u - from);
    EXPECT_EQ(a[0], to) << "call " << i;
    EXPECT_EQ(gBtlvCallArgs[i - 1][2], a[1]) << "the move animated is the move that hit";
    EXPECT_EQ(std::string(gBtlvCalls[i - 2]), "BtlvScu_StartMsg") << "announced first";
    hits[from]++;
  }
  EXPECT_GE(hits[0], 1u) << "the player's hits";
  EXPECT_GE(hits[1], 1u) << "the foe's";
  EXPECT_EQ(faints, 1u);
  EXPECT_GT(faintAt, lastHit);
}

} // namespace btlv_core_ops_test
