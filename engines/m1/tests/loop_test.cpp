// The running game in-process: the start-up, then loop passes with a test
// process on the game's own manager that reads an archive member and a
// language-1 message and sees the keys of the simulated register, until the
// soft-reset keys reset the system.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "m1_test.h"
#include "m1/arc.h"
#include "m1/key.h"
#include "m1/msgdata.h"
#include "m1/proc.h"
#include "m1/strbuf.h"
#include "m1/services.h"
#include "m1/ui.h"
#include "m1kit.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_loop_test {

struct Seen {
  std::vector<u8> member;
  std::vector<u16> message;
  std::vector<u32> held;  // one a main step
};
Seen gSeen;

int TestInit(QJL_Proc *, int *, void *, void *) {
  u8 *m = (u8 *)QJL_ArcSysReadHeapNew(m1kit::kMemberArchive, 2, 0);
  gSeen.member.assign(m, m + QJL_ArcSysGetDataLength(m1kit::kMemberArchive, 2));
  QJL_HeapFree(m);
  QJL_MsgDataSetDefaultLangID(1);
  QJL_MsgData *msg = QJL_MsgSysLoadData(0, m1kit::kMessageArchive, m1kit::kTwoLanguageMessages, 0);
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(msg, 0);
  gSeen.message.assign(s->chars, s->chars + QJL_StrBufGetCharCount(s));
  QJL_StrBufFree(s);
  QJL_MsgDataFree(msg);
  return 1;
}
int TestMain(QJL_Proc *, int *, void *, void *) {
  gSeen.held.push_back(GCTX_HIDGetHeldKeys());
  return 0;
}
int TestExit(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kTestProc = {TestInit, TestMain, TestExit};

void Press(u32 keys) {
  SIM_Write<u16>(s_ioreg9, 0x130, (u16)(~keys & 0x3FF));
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, (u16)(0x7C00 & ~(keys & 0xC00)));
}

class Loop : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    PortOvl_Reset();
    gSeen = Seen{};
    Press(0);
  }
  void TearDown() override {
    Press(0);
    M1Test::TearDown();
  }
  m1test::ResetCaught reset_;
};

TEST_F(Loop, ATestProcessOnTheGamesManagerReadsMembersMessagesAndKeysUntilTheSoftReset) {
  VantorStartUp();
  EXPECT_TRUE(PortOvl_IsLoaded(10) && PortOvl_IsLoaded(11));
  GCTX_ProcMgrQueueProc(-1, &kTestProc, nullptr);  // called by the boot process
  QJLAppMainLoopPass();
  EXPECT_EQ(gSeen.member, m1kit::KitMember(2));
  std::vector<u16> matin;
  for (const char *p = "MATIN"; *p; p++) matin.push_back((u8)*p);
  EXPECT_EQ(gSeen.message, matin);
  Press(KEY_A | KEY_UP);
  QJLAppMainLoopPass();
  QJLAppMainLoopPass();
  ASSERT_GE(gSeen.held.size(), 1u);
  EXPECT_EQ(gSeen.held.back(), (u32)(KEY_A | KEY_UP));
  Press(KEY_SOFT_RESET);
  int passes = 0;
  try {
    for (; passes < 10; passes++) QJLAppMainLoopPass();
  } catch (const m1test::Terminated &) {
  }
  EXPECT_LT(passes, 10);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
}

std::vector<u16> gPriorityInWait;
void NotePriority(void *) { gPriorityInWait.push_back(SIM_Read<u16>(s_ioreg9, 0x204) & 0x8000); }

TEST_F(Loop, TheWaitGivesMainMemoryAwayAndSleepsOnlyASoundThreadThatRuns) {
  VantorStartUp();
  gPriorityInWait.clear();
  ASSERT_TRUE(QJL_VBlankSetCallback(NotePriority, nullptr));
  SIM_Write<u16>(s_ioreg9, 0x204, 0x8000);
  QJLAppMainLoopPass();
  ASSERT_FALSE(gPriorityInWait.empty());
  EXPECT_EQ(gPriorityInWait[0], 0);  // no link: main memory goes to the other processor
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, 0x204) & 0x8000, 0x8000);
  // The sound layer's load thread, never started, reads as ended and is
  // left alone (the sound cases see a running one slept and woken).
  EXPECT_EQ(g_QJLSndThread.state, (s32)OS_THREAD_STATE_TERMINATED);
  QJLAppMainLoopPass();
  EXPECT_EQ(g_QJLSndThread.state, (s32)OS_THREAD_STATE_TERMINATED);
}

} // namespace m1_loop_test
