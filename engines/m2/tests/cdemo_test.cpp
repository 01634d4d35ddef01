// The cut-scene demo: cut-scene 0 of the start-up loop (its fade, wait and
// three movie pictures paced by the tick, and the A skip), and scripts from
// the ROM image that the demo must refuse without running past its tables.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_g2.h"
#include "hid_frames.h"
#include "kit_cdemo.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "shared_fakes.h"

#include "m2/bg_sys.h"
#include "m2/cdemo.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/start_menu.h"
#include "m2/wipe.h"

namespace cdemo_test {

using m2test::M2Test;
namespace qz = QZ_NS;

// One frame of the system tick at 60 frames a second (523,656 a second).
constexpr u64 kTicksPerFrame = 8728;
constexpr int kFrameLimit = 2000;
// The kit's movie archive in the case's folder.
const char *const kMovieArchive = "a/1/6/6";

std::string gShown;
int Ends(qz::QJL_Proc *, int *, void *, void *) { return 1; }
int Title(qz::QJL_Proc *, int *, void *, void *) {
  gShown += "title;";
  return 1;
}

// What one frame left on the main screen: the front bitmap layer's first
// pixel (0: neither shown), and the cut-scene the start-up loop asked for.
struct Seen {
  u16 front;
  u16 demo;
  bool bitmaps;  // main layers 2 and 3 shown
  u8 skipped;
};

class CDemo : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive(kMovieArchive);
    qz::QJL_OvlManagerInit(0, 20, 4, 4);
    qz::mainBackupSystemInit(0, nullptr, nullptr);
    qz::SaveControl_Create(0);
    qz::GCTX_ProcMgrInit(0);
    qz::BOOT_SCREENS_PROC_FUNCTIONS = {Ends, Ends, Ends};
    qz::TITLE_PROC_FUNCTIONS = {Title, Ends, Ends};
    gShown.clear();
    m2test::gTickNow = 1000;
    m2test::QuietInput();
  }
  void TearDown() override {
    m2test::gTickNow = 0;
    M2Test::TearDown();
  }
  // One frame of the game's loop with these keys held; the tick moves on a
  // sixtieth of a second.
  void Frame(qz::QJL_ProcMgr *mgr, u32 keys = 0) {
    m2test::HoldKeys(keys);
    qz::GCTX_HIDUpdate();
    if (mgr) qz::QJL_ProcMgrUpdate(mgr);
    else qz::GCTX_ProcMgrUpdate();
    qz::QJL_WipeMain();
    qz::QJL_VBlankUpdate();
    m2test::gTickNow += kTicksPerFrame;
  }
  static u16 Front() {
    if ((qz::QJL_BGSysGetEnabledBGsA() & 12) != 12) return 0;
    const bool two = qz::QJL_BGSysGetBGPriority(2) < qz::QJL_BGSysGetBGPriority(3);
    return *(const u16 *)(two ? G2_GetBG2ScrPtr() : G2_GetBG3ScrPtr());
  }
  // The start-up loop's frames until the title is up, with A pressed on
  // the `skipAt`th frame of cut-scene 0 (counted from the frame on which the
  // loop queues it; none when negative).
  std::vector<Seen> StartUp(int skipAt = -1) {
    qz::GCTX_ProcMgrInit(0);
    gShown.clear();
    qz::sCDemoParam = {9, 0, 9};
    qz::GCTX_ProcMgrQueueProc(qz::START_MENU_OVERLAY, &qz::EVENT_TITLE_FUNCS, nullptr);
    std::vector<Seen> seen;
    int queued = -1;
    for (int n = 0; n < kFrameLimit && gShown.empty(); n++) {
      Frame(nullptr, queued >= 0 && n - queued == skipAt ? (u32)qz::KEY_A : 0u);
      if (queued < 0 && qz::sCDemoParam.demo == 0) queued = n;
      seen.push_back({Front(), qz::sCDemoParam.demo, (qz::QJL_BGSysGetEnabledBGsA() & 12) != 0,
                      qz::sCDemoParam.second});
    }
    return seen;
  }
};

// Runs of the same front picture over the frames of cut-scene `demo`.
std::vector<std::pair<u16, int>> Runs(const std::vector<Seen> &seen, u16 demo) {
  std::vector<std::pair<u16, int>> runs;
  for (const Seen &s : seen) {
    if (s.demo != demo) continue;
    if (!runs.empty() && runs.back().first == s.front) runs.back().second++;
    else runs.push_back({s.front, 1});
  }
  return runs;
}

TEST_F(CDemo, CutSceneZeroAtStartUpFadesWaitsPlaysItsThreePicturesByTheTickAndEnds) {
  const std::vector<Seen> seen = StartUp();
  ASSERT_EQ(gShown, "title;") << "the loop reaches the title";
  EXPECT_EQ(qz::sCDemoParam.second, 0) << "the opening ran to its end";
  EXPECT_EQ(seen[seen.size() - 1].skipped, 0);
  // Black (no picture) through the fade and the 3-frame wait, then each
  // picture for one pacing period (four frames of this tick), the last until
  // the script ends and the layers go off.
  const auto runs = Runs(seen, 0);
  ASSERT_EQ(runs.size(), 5u) << "none, three pictures, none";
  EXPECT_EQ(runs[0].first, 0);
  EXPECT_GE(runs[0].second, 6) << "init, the fade and a wait of 3 frames come first";
  for (u32 f = 0; f < 3; f++) EXPECT_EQ(runs[1 + f].first, m2kit::CDemoFrameColour(f)) << "picture " << f;
  EXPECT_EQ(runs[1].second, 4);
  EXPECT_EQ(runs[2].second, 4);
  EXPECT_GE(runs[3].second, 4);
  EXPECT_EQ(runs[4].first, 0);
  // Cut-scene 2 follows with the same movie.
  const auto opening = Runs(seen, qz::CDEMO_SECOND);
  ASSERT_GE(opening.size(), 4u);
  EXPECT_EQ(opening[1].first, m2kit::CDemoFrameColour(0));
  EXPECT_FALSE(qz::QJL_HeapGetValidHeapBase(qz::CDEMO_HEAP)) << "the demo's heap is gone";
}

TEST_F(CDemo, ASkipsTheCutSceneOnItsFirstFrameOrDuringTheMovie) {
  // The frame on which the movie's first picture comes up, counted as the
  // skip counts.
  int firstPicture = -1;
  {
    const std::vector<Seen> seen = StartUp();
    int queued = -1;
    for (size_t n = 0; n < seen.size() && firstPicture < 0; n++) {
      if (queued < 0 && seen[n].demo == 0) queued = (int)n;
      if (queued >= 0 && seen[n].demo == 0 && seen[n].front != 0) firstPicture = (int)n - queued;
    }
    ASSERT_GT(firstPicture, 2);
  }
  struct Case {
    const char *what;
    int skipAt;
    bool built;  // the demo built its screens before the skip
    u32 pictures;
  } cases[] = {{"on the demo's first frame", 2, false, 0},
               {"on the movie's first frame", firstPicture, true, 0},
               {"during the movie", 15, true, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Seen> seen = StartUp(c.skipAt);
    ASSERT_EQ(gShown, "title;");
    // The skip ends cut-scene 0 at once, marked skipped; cut-scene 2 then
    // plays whole.
    u32 pictures = 0;
    bool built = false;
    for (const auto &r : Runs(seen, 0)) pictures += r.first != 0;
    for (const Seen &s : seen) built |= s.demo == 0 && s.bitmaps;
    EXPECT_EQ(built, c.built);
    EXPECT_EQ(pictures, c.pictures);
    u8 skipped = 9;
    for (const Seen &s : seen)
      if (s.demo == 0) skipped = s.skipped;
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(qz::sCDemoParam.second, 0) << "the opening was not skipped";
    EXPECT_EQ(Runs(seen, qz::CDEMO_SECOND).size(), 5u);
    EXPECT_FALSE(qz::QJL_HeapGetValidHeapBase(qz::CDEMO_HEAP));
  }
}

// Scripts the demo refuses, each run on a process manager of its own: the
// demo ends, its heap is freed and heap 1 has what it had before.
TEST_F(CDemo, RefusedScriptsEndTheDemoAndFreeItsHeap) {
  // Archive member 3: a palette of 10,000 bytes, past its slot's 8,192.
  std::vector<romfix::Bytes> members;
  for (u32 f = 0; f < 3; f++) members.push_back(m2kit::CDemoFrame(f));
  members.push_back(romfix::G2dFile({romfix::G2dPltt(3, std::vector<uint16_t>(5000, 0x1234))}));
  ASSERT_TRUE(romfix::WriteFile(kMovieArchive, romfix::Varc(members)));
  using S = m2kit::CDemoScript;
  struct Case {
    const char *what;
    std::vector<u32> words;
    u32 zeroLength;  // a command whose length reads 0 (21: none)
    u32 paletteBytes;
  } cases[] = {
      {"command 25", S().Wait(1).Put({25, 0, 0}).Words(20), 21, 0},
      {"a length of 0", S().Put({19, 19}).Words(20), 19, 0},
      {"layer 5", S().LoadBackground(5, 3).End().Words(20), 21, 0},
      {"a 10,000-byte palette", S().LoadBackground(0, 3).End().Words(20), 21, 8192},
      {"no command 20", std::vector<u32>(20, 19), 21, 0},
      {"a command past the room", S().Put({19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19,
                                           19, 9}).Words(20), 21, 0},
  };
  u32 size = 0;
  u32 *script = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "cdemo_script_CDEMO_SCRIPT_QJX_LOGO", &size);
  u32 *lengths = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "cdemo_script_CDEMO_COMMAND_LENGTH", &size);
  ASSERT_TRUE(script && lengths);
  const std::vector<u32> kept(lengths, lengths + 21);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.words.size(), 20u);
    std::memcpy(script, c.words.data(), 20 * sizeof(u32));
    std::memcpy(lengths, kept.data(), 21 * sizeof(u32));
    if (c.zeroLength < 21) lengths[c.zeroLength] = 0;
    const u32 free1 = qz::QJL_HeapGetFreeSize(1);
    qz::CDemoParam param = {0, 0, 7};
    qz::QJL_ProcMgr *mgr = qz::QJL_ProcMgrCreate(0);
    qz::QJL_ProcMgrQueueProc(mgr, -1, &qz::CDEMO_PROC_FUNCTIONS, &param);
    u32 paletteBytes = 0;
    int n = 0;
    for (; n < kFrameLimit && mgr->current; n++) {
      if (mgr->current->state == qz::PROC_STATE_MAIN && mgr->current->work)
        paletteBytes = ((qz::CDemoWork *)mgr->current->work)->palettes[0].size;
      Frame(mgr);
    }
    EXPECT_LT(n, 60) << "the demo ends";
    EXPECT_EQ(param.second, 0) << "as at its end command";
    EXPECT_EQ(paletteBytes, c.paletteBytes);
    EXPECT_FALSE(qz::QJL_HeapGetValidHeapBase(qz::CDEMO_HEAP));
    EXPECT_EQ(qz::QJL_HeapGetFreeSize(1), free1);
    qz::QJL_ProcMgrFree(mgr);
  }
}

TEST_F(CDemo, ACutSceneAboveTwoOrAMovieOfTwoPicturesEndsWithoutPlaying) {
  u32 size = 0;
  auto *movies = (qz::CDemoMovie *)PORT_AssetTestFind(QZ_GAME_CODE, "cdemo_script_CDEMO_MOVIES", &size);
  ASSERT_TRUE(movies);
  struct Case {
    const char *what;
    u16 demo, frames;
    u32 offset;
  } cases[] = {{"cut-scene 3", 3, 3, 0}, {"two pictures", 0, 2, 0}, {"a picture past the bitmap", 0, 3, 0x1F000}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    movies[0].frames = c.frames;
    movies[0].offset = c.offset;
    qz::CDemoParam param = {c.demo, 1, 7};
    qz::QJL_ProcMgr *mgr = qz::QJL_ProcMgrCreate(0);
    qz::QJL_ProcMgrQueueProc(mgr, -1, &qz::CDEMO_PROC_FUNCTIONS, &param);
    bool pictures = false;
    int n = 0;
    for (; n < kFrameLimit && mgr->current; n++) {
      Frame(mgr);
      pictures |= Front() != 0;
    }
    EXPECT_LT(n, 60);
    EXPECT_FALSE(pictures);
    EXPECT_EQ(param.second, 0);
    qz::QJL_ProcMgrFree(mgr);
  }
}

} // namespace cdemo_test
