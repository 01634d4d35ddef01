// The battle bag as the battle view core opens it for the player's item
// choice: the core fills its record from the battle's bag save, the bag
// runs as a task until the player has chosen, and the core then opens the
// party list for an item that needs a creature. A ball chosen for the
// second creature of the turn is refused and the player backs out.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"

#include "m2/b_bag.h"
#include "m2/bag_save.h"
#include "m2/btl_setup.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/tcb.h"
#include "m2/wipe.h"

namespace QZ_NS {
extern u8 gBBagReal;
extern QJL_TCBMgr *gBBagTasks;
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
} // namespace QZ_NS

namespace b_bag_view_test {

using namespace QZ_NS;

const m2test::KitStats kStats{40, 20, 20, 20, 20, 20};
constexpr int kFrames = 400;

class BagThroughTheView : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    StartGameData();  // the bag's messages read the text speed from the save's options
    for (const char *a : {"a/0/0/2", "a/0/0/5", "a/0/2/4", "a/0/2/5", "a/0/9/8", "a/2/2/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    const u8 clients[6] = {1, 0, 4, 4, 4, 4};
    BtlMain_SetPositions(work_.get(), clients, 2);
    work_->playerPos = 1;
    AddOwn(0, 1, kStats, 40);
    AddOwn(1, 1, kStats, 10);
    BattleVren *foe = AddOwn(12, 2, kStats, 40);  // the wild foe, client 1's
    BattleParty_Clear(&work_->clientCon.parties[2]);
    AddBattleVrenToParty(&work_->clientCon.parties[1], foe);
    m2test::ViewRig::UseScreens();
    m2test::QuietInput();
    std::memset(&bag_, 0, sizeof bag_);
    std::memset(&cursor_, 0, sizeof cursor_);
    u32 n = 0;
    BagSave_GetPocketItems(&bag_, BAG_POCKET_GENERAL, &n)[0] = {621, 2};  // a potion
    BagSave_GetPocketItems(&bag_, BAG_POCKET_SECOND, &n)[0] = {625, 5};   // a ball
    setup_->bag = &bag_;
    setup_->bagCursor = &cursor_;
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    core_ = view_.Make(work_.get(), client_);
    taskMem_ = QJL_HeapAlloc(0, QJL_TCBMgrCalcAllocSize(8), FALSE);
    tasks_ = QJL_TCBMgrCreate(8, taskMem_);
    gBBagTasks = tasks_;
    gBBagReal = 1;
  }
  void TearDown() override {
    gBBagReal = 0;
    gBBagTasks = nullptr;
    view_.Drop();
    BattleClientCase::TearDown();
  }
  // One frame of the view with the bag's task; true once the item choice
  // is over.
  bool Frame(u32 keys = 0, int x = -1, int y = 0) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    const bool done = BtlvCore_WaitItemSelect(core_);
    QJL_TCBMgrUpdate(tasks_);
    QJL_WipeMain();
    view_.Frame();
    return done;
  }
  // The bag's own task; its finger runs a task beside it.
  BBagWork *BagWork() {
    for (QJL_TCB *t = tasks_->sentinel.next; tasks_->used && t && t != &tasks_->sentinel; t = t->next)
      if (t->func == BBagMain_Task) return (BBagWork *)t->work;
    return nullptr;
  }
  // The touches in order, each once the bag waits for input, then frames
  // until the choice is over; the frames it took (0: never).
  int Run(const std::vector<std::pair<int, int>> &touches) {
    size_t next = 0;
    for (int f = 1; f <= kFrames; f++) {
      BBagWork *w = BagWork();
      const bool ready = w && !w->anm.running &&
                         (w->state == BBAG_ST_POCKET_PAGE || w->state == BBAG_ST_ITEM_PAGE ||
                          w->state == BBAG_ST_USE_PAGE || w->state == BBAG_ST_WAIT_MESSAGE_KEY);
      if (w && w->state == BBAG_ST_WAIT_MESSAGE_KEY) message_ = w->usedMessage;
      bool done;
      if (ready && next < touches.size()) {
        done = Frame(0, touches[next].first, touches[next].second);
        next++;
        Frame();
      } else {
        done = Frame();
      }
      if (done) return next == touches.size() ? f : 0;
    }
    return 0;
  }
  static bool Called(const char *name, u32 *a = nullptr) {
    for (u32 i = 0; i < gBtlvCallCount; i++)
      if (std::string(gBtlvCalls[i]) == name) {
        if (a) *a = gBtlvCallArgs[i][1];
        return true;
      }
    return false;
  }
  u32 message_ = 0;  // the last message the bag waited on
  BagSaveData bag_;
  BagCursor cursor_;
  void *taskMem_ = nullptr;
  QJL_TCBMgr *tasks_ = nullptr;
  BattleClient *client_ = nullptr;
  BtlvCore *core_ = nullptr;
  m2test::ViewRig view_;
};

// The first creature takes the potion from pocket 0, and the party list
// opens on it; the bag's record has the item and its pocket.
TEST_F(BagThroughTheView, APotionOpensThePartyListForItsCreature) {
  gBtlvCallCount = 0;
  BattleClientCmd_StartItemSelect(core_, 0, 0, 0, TRUE, FALSE);
  EXPECT_GT(Run({{64, 40}, {64, 32}, {104, 172}}), 0);
  EXPECT_EQ(BtlvCore_GetSelectedItem(core_), 621);
  EXPECT_EQ(core_->bagParam.pocket, 0);
  u32 item = 0;
  EXPECT_TRUE(Called("BPlistMain_Start", &item));
  EXPECT_EQ(item, 621u) << "the party list chooses the potion's creature";
  EXPECT_EQ(core_->subAppState, 0);
}

// For the second creature of the turn a ball is refused (message 51); the
// player reads it and backs out of the bag with nothing.
TEST_F(BagThroughTheView, ABallForTheSecondCreatureIsRefused) {
  gBtlvCallCount = 0;
  BattleClientCmd_StartItemSelect(core_, 0, 0, 0, FALSE, FALSE);
  ASSERT_EQ(core_->bagParam.screenKind, BBAG_BALL_NOT_FIRST);
  // Pocket 2, its ball, Use; the message; Back, Back, Back.
  EXPECT_GT(Run({{192, 40}, {64, 32}, {104, 172}, {128, 96}, {236, 172}, {236, 172}, {236, 172}}), 0);
  EXPECT_EQ(message_, BBAG_MSG_NOT_FIRST);
  EXPECT_EQ(BtlvCore_GetSelectedItem(core_), 0);
  EXPECT_EQ(core_->bagParam.pocket, BBAG_BACK_POCKET);
  EXPECT_FALSE(Called("BPlistMain_Start"));
}

} // namespace b_bag_view_test
