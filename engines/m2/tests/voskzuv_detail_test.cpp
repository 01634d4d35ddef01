// The creature index's detail: started by the index over the kit's saved
// index (species 1-10 seen), it comes up with its touch bar and head bar,
// switches pages by the bar and by Left and Right, steps through the list
// on held Up and Down over the seen species only, ends back to the list on
// the return button, and refuses an index past its list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_fixture.h"
#include "m2_kit.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_info.h"

namespace voskzuv_detail_test {

using namespace QZ_NS;

// The General bar's items: their x (all at y 168) and the page buttons'.
constexpr int kReturnX = 204, kMapX = 36, kBarY = 170;

void UseIndexFiles() {
  for (const char *a : {"a/2/9/6", "a/0/9/7", "a/0/1/6", "a/1/5/7", "a/0/8/2", "a/0/0/2", "a/0/2/3", "a/0/0/4",
                        "a/1/6/5", "a/2/2/9", "a/1/7/6", "a/0/8/4", "a/0/8/5"}) {
    std::filesystem::create_directories(std::filesystem::path(a).parent_path());
    if (!std::filesystem::exists(a)) std::filesystem::copy_file(m2test::Kit("/game/KXCO/") + a, a);
  }
}

void LoadKitIndex(GameData *gd) {
  std::ifstream in(m2test::Kit("/KXCO-voskzuv.bin"), std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(b.size(), sizeof(VoskZuvSave));
  std::memcpy(GameData_GetVoskzuv(gd), b.data(), b.size());
}

void Unseen(VoskZuvSave *z, u32 s) { z->seenBits[0][(s - 1) / 8] &= (u8)~(1u << ((s - 1) % 8)); }
void Nothing(VoskZuvSave *z) {
  std::memset(z->seenBits, 0, sizeof z->seenBits);
  std::memset(z->caughtBits, 0, sizeof z->caughtBits);
}

// A page as the pages use the bars: it lets them appear, takes input once
// both are shown, steps the list on 12 and 13, unlocks after 3 and 4, and
// leaves on 1, 2 and 6-9. Every command it is given is logged by frame.
struct PageLog {
  std::vector<u32> commands;  // one per frame the page was handed one
  u32 inits = 0, draws = 0;
  bool leave = false;
};
PageLog *gLog = nullptr;

// Whether the page was handed `touch` and later `trigger`, and nothing
// else but 0 between them.
bool TouchThenTrigger(const std::vector<u32> &log, u32 touch, u32 trigger) {
  for (size_t i = 0; i < log.size(); i++) {
    if (log[i] != touch) continue;
    size_t j = i + 1;
    while (j < log.size() && log[j] == 0) j++;
    return j < log.size() && log[j] == trigger;
  }
  return false;
}

int PageInit(VoskzuvDetailProcSys *, int *seq, void *, void *, VoskzuvDetailCommon *c) {
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  VoskzuvDetailHeadbar *h = VoskzuvDetailCommon_GetHeadbar(c);
  if (*seq == 0) {
    gLog->inits++;
    gLog->leave = false;
    if (VoskzuvDetailTouchbar_GetState(t) == VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
      VoskzuvDetailTouchbar_SetPage(t, t->glowPage);
    } else {
      VoskzuvDetailTouchbar_SetType(t, VOSKZUV_DETAIL_TOUCHBAR_GENERAL, 0, VoskzuvDetailCommon_GetCount(c) > 1);
      VoskzuvDetailTouchbar_Appear(t, 0);
    }
    VoskzuvDetailTouchbar_SetActive(t, FALSE);
    VoskzuvDetailHeadbar_SetTitle(h, 0);
    VoskzuvDetailHeadbar_Appear(h);
    *seq = 1;
    return 0;
  }
  if (VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN ||
      VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN)
    return 0;
  VoskzuvDetailTouchbar_Unlock(t);
  VoskzuvDetailTouchbar_SetActive(t, TRUE);
  return 1;
}

int PageMain(VoskzuvDetailProcSys *, int *, void *, void *, VoskzuvDetailCommon *) { return gLog->leave; }
int PageExit(VoskzuvDetailProcSys *, int *, void *, void *, VoskzuvDetailCommon *) { return 1; }

void PageCommand(VoskzuvDetailProcSys *, int *, void *, void *, VoskzuvDetailCommon *c, u32 cmd) {
  gLog->commands.push_back(cmd);
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(c);
  switch (cmd) {
  case VOSKZUV_DETAIL_CMD_TOUCH_NEXT: VoskzuvDetailCommon_GoNext(c); break;
  case VOSKZUV_DETAIL_CMD_TOUCH_PREV: VoskzuvDetailCommon_GoPrev(c); break;
  case VOSKZUV_DETAIL_CMD_NEXT:
  case VOSKZUV_DETAIL_CMD_PREV: VoskzuvDetailTouchbar_Unlock(t); break;
  case VOSKZUV_DETAIL_CMD_CLOSE:
  case VOSKZUV_DETAIL_CMD_RETURN:
  case VOSKZUV_DETAIL_CMD_INFO:
  case VOSKZUV_DETAIL_CMD_MAP:
  case VOSKZUV_DETAIL_CMD_VOICE:
  case VOSKZUV_DETAIL_CMD_FORM: gLog->leave = true; break;
  default: break;
  }
}

void PageDraw(VoskzuvDetailProcSys *, int *, void *, void *, VoskzuvDetailCommon *) { gLog->draws++; }

class VoskzuvDetail : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    m2test::KitFieldTest::UseKitFieldArchives();
    UseIndexFiles();
    gd_ = GSYS_GetGameData(&sys_);
    LoadKitIndex(gd_);
    gLog = &log_;
    // The head bar prints its title: the game's text renderer, made at boot.
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    if (QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP)) QJL_HeapDelete(VOSKZUV_DETAIL_HEAP);
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
    gLog = nullptr;
    GameSystemTest::TearDown();
  }
  // The test page stands in for the pages not there yet, for the cry page
  // where a case is about the detail's own switching, and for the info page
  // where a case reads the commands a page was handed.
  void UseTestPages(bool info = false) {
    const VoskzuvDetailProcFuncs page = {PageInit, PageMain, PageExit, PageCommand, PageDraw};
    for (VoskzuvDetailProcFuncs *f :
         {&VOSKZUV_DETAIL_MAP_PROC_FUNCS, &VOSKZUV_DETAIL_VOICE_PROC_FUNCS, &VOSKZUV_DETAIL_FORM_PROC_FUNCS})
      *f = page;
    if (info) VOSKZUV_DETAIL_INFO_PROC_FUNCS = page;
  }
  VoskZuvSave *Index() { return GameData_GetVoskzuv(gd_); }
  void Start(u16 mode) {
    param_ = {gd_, Index(), GetGameDataPlayerInfo(gd_), mode, 7};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKZUV_PROC_FUNCTIONS, &param_);
  }
  VoskzuvWork *Work() { return mgr_ && mgr_->current ? (VoskzuvWork *)mgr_->current->work : nullptr; }
  // The detail's own records while it runs.
  VoskzuvDetailParam *Detail() { return Work() ? (VoskzuvDetailParam *)Work()->subParam : nullptr; }
  VoskzuvDetailWork *DetailWork() {
    QJL_ProcMgr *inner = Work() ? Work()->procMgr : nullptr;
    return inner && inner->current && std::memcmp(&inner->current->funcs, &VOSKZUV_DETAIL_PROC_FUNCTIONS, sizeof(PROC_FUNCTIONS)) == 0
               ? (VoskzuvDetailWork *)inner->current->work
               : nullptr;
  }
  bool Frame() {
    GCTX_HIDUpdate();
    return QJL_ProcMgrUpdate(mgr_);
  }
  // Frames until the detail's bars are up and the page takes input (the
  // info page in its input step).
  bool UntilShown() {
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      Frame();
      VoskzuvDetailWork *w = DetailWork();
      if (w && w->page && w->page->phase == VOSKZUV_DETAIL_PHASE_MAIN &&
          (w->page->funcs->init != VoskzuvDetailInfo_Init || w->page->seq == 3))
        return true;
    }
    return false;
  }
  // One touch of a General bar item, then its press played out.
  void TouchItem(int x) {
    m2test::TouchAt(x + 4, kBarY);
    Frame();
    m2test::TouchAt(-1, 0);
  }
  bool RunOut() {
    for (int n = 0; n < m2test::kBattleFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  GameData *gd_ = nullptr;
  VoskzuvParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  PageLog log_;
};

// Start mode 2 opens the info page; the bars slide in; the return button
// ends the detail with result 2 and the list comes back on the species
// shown last.
TEST_F(VoskzuvDetail, TheReturnButtonGoesBackToTheList) {
  UseTestPages();
  Start(2);
  ASSERT_TRUE(UntilShown());
  EXPECT_EQ(Detail()->page, 1u);
  VoskzuvDetailWork *w = DetailWork();
  ASSERT_EQ(w->page->funcs, &VOSKZUV_DETAIL_INFO_PROC_FUNCS);
  auto *info = (VoskzuvDetailInfoWork *)w->page->work;
  EXPECT_EQ(VoskzuvDetailTouchbar_GetState(w->touchbar), VOSKZUV_DETAIL_TOUCHBAR_SHOWN);
  EXPECT_EQ(VoskzuvDetailHeadbar_GetState(w->headbar), VOSKZUV_DETAIL_TOUCHBAR_SHOWN);
  EXPECT_EQ(w->touchbar->itemOffset, 0);
  const u16 shown = Detail()->list[Detail()->index];
  TouchItem(kReturnX);
  u32 result = 0, exitKind = 0;
  for (int n = 0; n < m2test::kBattleFrames && DetailWork(); n++) {
    result = Detail()->result;
    if (DetailWork()->page && DetailWork()->page->work == info) exitKind = info->exitKind;
    Frame();
  }
  ASSERT_EQ(DetailWork(), nullptr) << "the detail ended";
  EXPECT_EQ(exitKind, VOSKZUV_DETAIL_INFO_LEAVE_DETAIL);
  EXPECT_EQ(result, 2u);
  for (int n = 0; n < 3 && Work()->state != 0; n++) Frame();
  EXPECT_EQ(Work()->nextState, 4u) << "the list screen runs";
  EXPECT_EQ(VoskZuv_GetLastSpecies(Index()), shown);
  EXPECT_EQ(param_.exitToField, 0u);
}

// The map button and Right both switch pages: the page gets the touch,
// then the trigger, leaves, and the next page starts after a switch frame
// that hands no command to it and draws nothing of it.
TEST_F(VoskzuvDetail, PagesSwitchByTheBarAndByKeysWithASwitchFrame) {
  UseTestPages(true);
  Start(2);
  ASSERT_TRUE(UntilShown());
  TouchItem(kMapX);
  u32 frames = 0;
  size_t before = 0;
  u32 drawsBefore = 0;
  while (Detail()->page == 1 && frames++ < (u32)m2test::kBattleFrames) {
    before = log_.commands.size();
    drawsBefore = log_.draws;
    Frame();
  }
  EXPECT_EQ(Detail()->page, 2u);
  EXPECT_EQ(log_.commands.size(), before) << "the switch frame hands no command";
  EXPECT_EQ(log_.draws, drawsBefore) << "and draws nothing of the pages";
  EXPECT_TRUE(TouchThenTrigger(log_.commands, VOSKZUV_DETAIL_CMD_TOUCH_MAP, VOSKZUV_DETAIL_CMD_MAP));
  EXPECT_EQ(log_.inits, 1u);
  const size_t commands = log_.commands.size();
  const u32 draws = log_.draws;
  // The switch frame was the last one: the new page has not been handed a
  // command or drawn yet.
  Frame();
  EXPECT_EQ(log_.inits, 2u);
  EXPECT_EQ(log_.commands.size(), commands + 1) << "one command a frame after the switch";
  EXPECT_EQ(log_.draws, draws + 1);
  ASSERT_TRUE(UntilShown());
  // Right from the map page pushes the cry page's button.
  EXPECT_EQ(DetailWork()->touchbar->page, 1u);
  m2test::HoldKeys(KEY_RIGHT);
  Frame();
  m2test::HoldKeys(0);
  while (Detail()->page == 2 && frames++ < 2u * m2test::kBattleFrames) Frame();
  EXPECT_EQ(Detail()->page, 3u);
}

// Down held steps to the next seen species on its repeats only; with all
// others unseen the index stays; Up from entry 0 wraps to the last one.
TEST_F(VoskzuvDetail, HeldUpAndDownStepThroughTheSeenSpecies) {
  struct Case {
    const char *name;
    std::vector<u32> unseen;
    u32 key;
    u16 from, to;
  } cases[] = {
      {"next skips the unseen", {5, 6}, KEY_DOWN, 3, 6},
      {"previous from 0 wraps", {}, KEY_UP, 0, 9},
      {"all others unseen", {1, 2, 3, 5, 6, 7, 8, 9, 10}, KEY_DOWN, 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadKitIndex(gd_);
    for (u32 s : c.unseen) Unseen(Index(), s);
    VoskZuv_SetLastSpecies(Index(), c.from + 1u);
    UseTestPages();
    Start(2);
    ASSERT_TRUE(UntilShown());
    ASSERT_EQ(Detail()->index, c.from);
    m2test::HoldKeys(c.key);
    Frame();
    Frame();
    EXPECT_EQ(Detail()->index, c.from) << "no step on the first press";
    for (int n = 0; n < 60 && Detail()->index == c.from; n++) Frame();
    m2test::HoldKeys(0);
    for (int n = 0; n < 8; n++) Frame();
    EXPECT_EQ(Detail()->index, c.to);
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
    if (QJL_HeapStatusCheck(VOSKZUV_DETAIL_HEAP)) QJL_HeapDelete(VOSKZUV_DETAIL_HEAP);
    if (QJL_HeapStatusCheck(VOSKZUV_HEAP)) QJL_HeapDelete(VOSKZUV_HEAP);
  }
}

// A key of one item and a touch of another in the same frame: the first
// item in table order wins, and nothing else is hit until the unlock.
TEST_F(VoskzuvDetail, AKeyAndATouchInOneFrameHitTheFirstItem) {
  UseTestPages(true);
  Start(2);
  ASSERT_TRUE(UntilShown());
  m2test::HoldKeys(KEY_B);  // the return button's key (slot 1)
  m2test::TouchAt(kMapX + 4, kBarY);  // the map button (slot 5)
  Frame();
  m2test::HoldKeys(0);
  m2test::TouchAt(-1, 0);
  Frame();
  EXPECT_EQ(log_.commands.back(), VOSKZUV_DETAIL_CMD_TOUCH_RETURN) << "the return button is before the map button";
  VoskzuvDetailTbar *bar = DetailWork()->touchbar->bar;
  EXPECT_EQ(bar->lock, 1u);
  TouchItem(kMapX);
  for (int n = 0; n < 2 && DetailWork(); n++) Frame();
  for (u32 c : log_.commands) EXPECT_NE(c, VOSKZUV_DETAIL_CMD_TOUCH_MAP);
}

// Nothing seen: start mode 3 opens the list. A detail given index 9 of a
// 3-entry list shows entry 0.
TEST_F(VoskzuvDetail, NothingToShowAndAnIndexPastTheList) {
  Nothing(Index());
  Start(3);
  for (int n = 0; n < 3; n++) Frame();
  EXPECT_EQ(Work()->nextState, 4u) << "the list instead of the detail";
  EXPECT_EQ(DetailWork(), nullptr);
  QJL_ProcMgrFree(mgr_);
  mgr_ = nullptr;
  QJL_HeapDelete(VOSKZUV_HEAP);

  LoadKitIndex(gd_);
  UseTestPages();
  u16 list[3] = {1, 2, 3};
  VoskzuvDetailParam p = {gd_, 1, list, 3, 9, 0, 0, 0};
  mgr_ = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr_, -1, &VOSKZUV_DETAIL_PROC_FUNCTIONS, &p);
  Frame();
  EXPECT_EQ(p.index, 0u);
  EXPECT_EQ(p.result, 1u);
  auto *w = (VoskzuvDetailWork *)mgr_->current->work;
  EXPECT_EQ(VoskzuvDetailCommon_GetSpecies(w->common), 1u);
  VoskzuvDetailCommon_GoPrev(w->common);
  EXPECT_EQ(p.index, 2u);
}

}  // namespace voskzuv_detail_test
