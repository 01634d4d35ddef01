// The route map board and the undersea tunnel board opened by their script
// command: the pictures and the lower screen's colours they show, and the
// input that closes them, which counts only once they are ready.
#include <cstring>
#include <filesystem>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "gx/gx_hw.h"

#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/bg_sys.h"
#include "m2/player_info.h"
#include "m2/field_script.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/snd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/wipe.h"
#include "scrcmd_fix.h"

// No sound library runs in these cases: the wrap of the music stack that
// the pass power list's cases keep skips its push and pop while this is set.
namespace monolith_power_test {
extern bool gNoMusic;
}  // namespace monolith_power_test

namespace boards_test {

using namespace QZ_NS;

bool gBoardsRelease = false;
BOOL BoardsHolderEnds(GameEvent *, int *, void *) { return gBoardsRelease; }

class FieldBoards : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/2/0/3", "a/2/9/7", "a/2/8/7", "a/1/9/9", "a/0/0/2", "a/0/0/3", "a/0/2/3", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_FadeCreate(GAMESYS_HEAP);
    parent_ = GameEvent_Create(&sys_, nullptr, BoardsHolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    monolith_power_test::gNoMusic = false;
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    gBoardsRelease = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gBoardsRelease = false;
    CreatureGameSystemTest::TearDown();
  }
  void Open(u16 board, u16 value) {
    blocks_ = QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP);
    ASSERT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_Proc_CallVoskzuvDiploma, {board, value}), SCRCMD_WAIT);
    ASSERT_NE(vm_->nativeCallback, nullptr);
  }
  // One frame with these keys newly pressed; true once the command's wait is over.
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);  // no sound runs: a music fade ends at once
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    return vm_->nativeCallback(vm_, env_);
  }
  // Frames until the board has ended; false when it never does.
  bool Closed(int frames) {
    for (int i = 0; i < frames; i++)
      if (Frame()) {
        EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_EVENT_HEAP), blocks_) << "the parameter freed";
        return true;
      }
    return false;
  }
  u16 Colour(const u8 *palette, u32 i) { return (u16)(palette[2 * i] | palette[2 * i + 1] << 8); }
  GameEvent *parent_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
  u32 blocks_ = 0;
};

// The map waits for its fade-in: a press during it does nothing, the first
// press after it closes the board. The lower screen takes the colours of
// the player's gender.
TEST_F(FieldBoards, TheRouteMapClosesOnAPressAfterItsFadeIn) {
  for (u8 gender : {0, 1}) {
    SCOPED_TRACE(gender);
    setTrainerGender(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), gender);
    ASSERT_NO_FATAL_FAILURE(Open(2, 0));
    bool ended = false;
    for (int i = 0; i < 4; i++) ended |= Frame(KEY_A);  // during the fade-in
    EXPECT_FALSE(ended);
    EXPECT_FALSE(Closed(40)) << "it waits to be read";
    EXPECT_EQ(Colour(s_HW_BG_PLTT, 1), 0x03E0) << "the map's palette";
    EXPECT_EQ(Colour(s_HW_DB_BG_PLTT, 1), gender ? 0x001F : 0x7C00);
    Frame(KEY_B);
    EXPECT_TRUE(Closed(60));
  }
}

// Each kind shows its picture and its explanation; a press while it prints
// only moves the text on; once printed, a press closes the board.
TEST_F(FieldBoards, TheTunnelBoardShowsItsKindAndClosesOnceItsTextIsRead) {
  struct Case {
    u16 kind, colour;
    int pressesToRead;
  } cases[] = {{0, 0x0011, 0}, {1, 0x0022, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NO_FATAL_FAILURE(Open(3, c.kind));
    EXPECT_FALSE(Closed(80));
    EXPECT_EQ(Colour(s_HW_BG_PLTT, 1), c.colour);
    for (int p = 0; p < c.pressesToRead; p++) {
      Frame(KEY_A);  // the page wait
      EXPECT_FALSE(Closed(80)) << "a press on the text does not close the board";
    }
    Frame(KEY_A);
    EXPECT_TRUE(Closed(60));
  }
}

// The diplomas share the command: the first time the diploma slides down
// 64 pixels into place before a key counts; shown again it stands at once.
// The rows below take the diploma's own text colours.
TEST_F(FieldBoards, TheDiplomasSlideInTheFirstTimeAndStandAtOnceAfter) {
  struct Case {
    u16 board, skip;
    u16 backdrop;
  } cases[] = {{0, 0, 0x256C}, {0, 1, 0x256C}, {1, 0, 0x1D29}, {1, 1, 0x1D29}};
  monolith_power_test::gNoMusic = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.board * 10 + c.skip);
    ASSERT_NO_FATAL_FAILURE(Open(c.board, c.skip));
    EXPECT_FALSE(Frame());  // the diploma is made
    EXPECT_EQ(QJL_BGSysGetBGOffsetY(1), c.skip ? 0 : 64);
    EXPECT_EQ(Colour(s_HW_BG_PLTT, 241), c.backdrop);
    if (!c.skip) {
      for (int i = 0; i < 20; i++) EXPECT_FALSE(Frame(KEY_A)) << "a key during the slide does nothing";
    }
    EXPECT_FALSE(Closed(60));
    EXPECT_EQ(QJL_BGSysGetBGOffsetY(1), 0) << "in place";
    Frame(KEY_B);
    EXPECT_TRUE(Closed(60));
  }
}

}  // namespace boards_test
