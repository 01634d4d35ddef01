// The sound system over the kit's silent archive: the heap levels after the
// start, the handle and parameter tables, the tick's fanfare hold, delayed
// cries, the fade-out-then-next-music wait, and a path without its end.
#include <algorithm>
#include <cstring>

#include "host/asset.h"
#include "qvssnd/qvssnd_testing.h"
#include "testsupport/capture.h"

#include "f/sound_system.h"
#include "fkit.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_sound_system_test {

// SetUp leaves the sound system unstarted, and each test that needs it calls Init itself. That
// lets the last test spoil the archive path first.
class SoundSystemTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the driver comes back before the base fixture is torn down.
    qvssndtest::UseDriver();
    SystemTest::TearDown();
  }
  // cry_ and options_ are static and outlive each test's fixture object, so they are reset here or
  // one test's values would reach the next.
  static void Init() {
    cry_ = TislouthCry{};
    options_ = 0x20;
    SoundSystem_Init(&cry_, &options_);
  }
  template <typename T>
  static T &Param(u32 id) {
    // The cast is unchecked: T must match the field's real width, and the id must be below 55,
    // since a higher one gives null. The reference lets tests write fields as well as read them.
    return *(T *)SoundSystem_GetParam(id);
  }
  static TislouthCry cry_;
  static Options options_;
};
TislouthCry SoundSystemTest::cry_;
Options SoundSystemTest::options_;

TEST_F(SoundSystemTest, StartsWithTheArchiveTheHeapLevelsAndTheSavedCry) {
  Init();
  SoundSystem *s = SoundSystem_Get();
  EXPECT_NE(s->heap, nullptr);
  EXPECT_TRUE(s->arc.fileOpen);
  // Levels 0 and 1 are real saves around the persistent group; 2-6 keep 3-7.
  const s32 l0 = Param<s32>(SOUND_SYSTEM_PARAM_HEAP_LEVEL_0), l1 = Param<s32>(SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + 1);
  EXPECT_GE(l0, 0);
  EXPECT_EQ(l1, l0 + 1);
  for (u32 i = 2; i < SOUND_HEAP_LEVELS; i++) EXPECT_EQ(Param<s32>(SOUND_SYSTEM_PARAM_HEAP_LEVEL_0 + i), (s32)i + 1) << i;
  EXPECT_EQ(Param<TislouthCry *>(SOUND_SYSTEM_PARAM_SAVED_TISLOUTH_CRY), &cry_);
  s32 level = -2;
  // EXPECT_EQ takes level by reference, so it is compared after the call has written it. Had the
  // call left it alone, the -2 would fail the next check.
  EXPECT_EQ(SoundSystem_SaveHeapState(&level), level);
  EXPECT_EQ(level, l1 + 1);
  // Going back to l1 drops the save above it, so the next save gets the number l1 + 1 again. A
  // null pointer is accepted, and the level is then only returned.
  SoundSystem_LoadHeapState(l1);
  EXPECT_EQ(SoundSystem_SaveHeapState(nullptr), l1 + 1);
}

TEST_F(SoundSystemTest, HandlesAndParametersFollowTheirTables) {
  // Players 0 and 1 cross over to handles 1 and 0, players 2 to 7 keep their own number, and 8
  // gets handle 3.
  const u32 handles[] = {1, 0, 2, 3, 4, 5, 6, 7, 3};
  for (u32 player = 0; player < 9; player++)
    EXPECT_EQ(SoundSystem_GetSoundHandleTypeFromPlayerID(player), handles[player]) << player;
  EXPECT_EQ(SoundSystem_GetSoundHandle(8), &SoundSystem_Get()->handles[8]);
  // A handle index past the last falls back to handle 0, while a parameter id past the last gives
  // null.
  EXPECT_EQ(SoundSystem_GetSoundHandle(9), &SoundSystem_Get()->handles[0]);
  EXPECT_EQ(SoundSystem_GetParam(55), nullptr);
  EXPECT_EQ(SoundSystem_GetParam(1000), nullptr);
  // Every id below 55 has its own field.
  for (u32 a = 0; a < SOUND_SYSTEM_PARAMS; a++) {
    ASSERT_NE(SoundSystem_GetParam(a), nullptr) << a;
    for (u32 b = a + 1; b < SOUND_SYSTEM_PARAMS; b++) EXPECT_NE(SoundSystem_GetParam(a), SoundSystem_GetParam(b)) << a << " " << b;
  }
  EXPECT_EQ(SoundSystem_GetParam(SOUND_SYSTEM_PARAM_DELAYED_CRY_1 + 5), &SoundSystem_Get()->delayedCries[1].delay);
}

TEST_F(SoundSystemTest, AFanfareHoldsTheMusicButNotTheCries) {
  Init();
  // Two cries allowed: the first cry does not clear the other slot.
  Param<u8>(SOUND_SYSTEM_PARAM_TWO_CRIES) = 1;
  Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER) = 5;
  Param<u16>(SOUND_SYSTEM_PARAM_FANFARE_DELAY) = 3;
  SoundSystem_SetState(SOUND_STATE_STARTED);
  Param<u8>(SOUND_SYSTEM_PARAM_DELAYED_CRY_0 + 5) = 1;
  Param<u16>(SOUND_SYSTEM_PARAM_DELAYED_CRY_0 + 4) = 25;
  Param<u8>(SOUND_SYSTEM_PARAM_DELAYED_CRY_1 + 5) = 2;
  Param<u16>(SOUND_SYSTEM_PARAM_DELAYED_CRY_1 + 4) = 25;
  QVS_SndHandle *cry = SoundSystem_GetSoundHandle(1);
  // The fade counter stays at 5 under the fanfare delay, but both cry delays count down: slot 0
  // goes from 1 to 0 and plays, slot 1 from 2 to 1.
  SoundSystem_Tick();
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 5u);
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(cry), 2) << "the cry sequence";
  EXPECT_EQ(Param<u8>(SOUND_SYSTEM_PARAM_DELAYED_CRY_1 + 5), 1);
  // Without the fanfare the counter moves; the second cry plays once.
  QVS_SndHandleReleaseSeq(cry);
  // The handle was emptied just above, so a sequence 2 seen on it after the next tick can only be
  // slot 1's cry.
  Param<u16>(SOUND_SYSTEM_PARAM_FANFARE_DELAY) = 0;
  SoundSystem_Tick();
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(cry), 2);
  QVS_SndHandleReleaseSeq(cry);
  SoundSystem_Tick();
  // Two ticks have run since the fanfare delay was cleared: 5, 4, 3.
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 3u);
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(cry), -1) << "a delay of 0 never plays";
}

TEST_F(SoundSystemTest, TheNextMusicStartsWhenTheFadeAndTheWaitAreOver) {
  Init();
  // The fade of 1 and the wait of 3 share a tick, so music 3 starts on the third tick, not the
  // fourth.
  Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER) = 1;
  Param<u32>(SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT) = 3;
  Param<u16>(SOUND_SYSTEM_PARAM_NEXT_BGM) = 3;
  Param<u32>(SOUND_SYSTEM_PARAM_NEXT_FADE_IN) = 30;
  SoundSystem_SetState(SOUND_STATE_FADE_OUT_THEN_FADE_IN);
  // The tick in which the counter drops to 0 is the first of the three.
  for (int tick = 1; tick <= 2; tick++) {
    SoundSystem_Tick();
    EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_CURRENT_BGM), 0) << tick;
  }
  SoundSystem_Tick();
  EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_CURRENT_BGM), 3);
  // Then faded in.
  EXPECT_EQ(Param<u32>(SOUND_SYSTEM_PARAM_FADE_COUNTER), 30u);
  for (int i = 0; i < 30; i++) SoundSystem_Tick();
  SoundSystem_Tick();
  // With the fade-in run out and no wait, a single tick is enough to start music 4.
  Param<u32>(SOUND_SYSTEM_PARAM_FOLLOW_UP_WAIT) = 0;
  Param<u16>(SOUND_SYSTEM_PARAM_NEXT_BGM) = 4;
  SoundSystem_SetState(SOUND_STATE_FADE_OUT_THEN_PLAY);
  SoundSystem_Tick();
  EXPECT_EQ(Param<u16>(SOUND_SYSTEM_PARAM_CURRENT_BGM), 4);
}

TEST_F(SoundSystemTest, APathWithoutItsEndGivesASilentSoundSystem) {
  u32 size = 0;
  char *path = (char *)PORT_AssetTestFind("KXEE", "sound_system_sArcPath", &size);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(size, (u32)SOUND_ARC_PATH_SIZE);
  // Overwrites the path in place, leaving no terminating zero in its whole size. This has to come
  // before Init, which opens the archive.
  std::memset(path, 'a', size);
  CaptureStderr();
  Init();
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("path has no end"), std::string::npos) << err;
  EXPECT_FALSE(SoundSystem_Get()->arc.fileOpen);
  EXPECT_FALSE(SoundSystem_LoadSequence(0));
  // Nothing is checked afterwards: the tick only has to return with no archive open.
  SoundSystem_Tick();
}

} // namespace f_sound_system_test
