// The running game: after the real start-up, a process queued on the game's
// own manager reads a member of the kit's archive and a message in language
// 1 and sees the keys written to the simulated key register, frame by frame
// through the main loop; L, R, Start and Select then reset the machine.
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/arc.h"
#include "m1/msgdata.h"
#include "m1/proc.h"
#include "m1/ui.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_game_e2e_test {

struct Seen {
  std::vector<u8> member;
  std::vector<u16> message;
  std::vector<u32> pressed;  // a frame each
  bool ended;
};
Seen gSeen;

int TestInit(QJL_Proc *, int *, void *, void *) {
  u8 *member = (u8 *)QJL_ArcSysReadHeapNew(m1kit::kMemberArchive, 2, 0);
  gSeen.member.assign(member, member + QJL_ArcSysGetDataLength(m1kit::kMemberArchive, 2));
  QJL_HeapFree(member);
  QJL_MsgDataSetDefaultLangID(1);
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, m1kit::kMessageArchive, m1kit::kTwoLanguageMessages, 0);
  QJL_StrBuf *b = QJL_MsgDataLoadStrbufNew(m, 1);
  gSeen.message.assign(b->chars, b->chars + b->length);
  QJL_StrBufFree(b);
  QJL_MsgDataFree(m);
  return 1;
}
int TestMain(QJL_Proc *, int *, void *, void *) {
  gSeen.pressed.push_back(GCTX_HIDGetPressedKeys());
  return GCTX_HIDGetPressedKeys() & KEY_B ? 1 : 0;
}
int TestEnd(QJL_Proc *, int *, void *, void *) {
  gSeen.ended = true;
  return 1;
}
const PROC_FUNCTIONS kTestProc = {TestInit, TestMain, TestEnd};

class GameE2E : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    for (u32 a : {m1kit::kMemberArchive, m1kit::kMessageArchive}) UseKitArchive(romfix::ArchivePath(a).c_str());
    gSeen = Seen{};
    PressKeys(0);
  }
  m1test::ResetCaught reset_;
};

TEST_F(GameE2E, AProcessOnTheGamesManagerReadsTheKitAndTheKeysAndTheFourKeysReset) {
  VantorStartUp();
  GCTX_ProcMgrQueueProc(-1, &kTestProc, nullptr);
  for (int f = 0; f < 3; f++) QJLAppMainLoopPass();  // init, then two frames of nothing
  EXPECT_EQ(gSeen.member, m1kit::KitMember(2));
  EXPECT_EQ(gSeen.message, (std::vector<u16>{'N', 'U', 'I', 'T'}));
  PressKeys(KEY_A);
  QJLAppMainLoopPass();
  QJLAppMainLoopPass();  // held, not pressed again
  PressKeys(KEY_B);
  QJLAppMainLoopPass();  // the process ends
  QJLAppMainLoopPass();
  EXPECT_EQ(gSeen.pressed, (std::vector<u32>{0, 0, KEY_A, 0, KEY_B}));
  EXPECT_TRUE(gSeen.ended);
  PressKeys(KEY_SOFT_RESET);
  EXPECT_THROW(QJLAppMainLoopPass(), m1test::Terminated);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
}

} // namespace m1_game_e2e_test
