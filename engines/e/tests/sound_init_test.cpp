// The sound layer's start-up over the kit's sound archive: the heap in the
// work record, the archive open, the resident group and bank between heap
// levels 0 and 1, the recorded voice kept; a path without an end opens
// nothing and says so.
#include <cstring>
#include <filesystem>

#include "e_test.h"
#include "qvssnd/qvssnd.h"
#include "testsupport/capture.h"
#include "e/sound.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_sound_init_test {

class SoundInit : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    std::filesystem::create_directories("data/sound");
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + ekit::kSoundArchivePath, ekit::kSoundArchivePath);
  }
};

TEST_F(SoundInit, TheResidentDataLiesBetweenTheFirstTwoHeapLevels) {
  u8 voice[1004] = {};
  u16 options = 1 << 4;  // mono
  CaptureStderr();
  InitSoundData(voice, &options);
  EXPECT_EQ(CapturedStderr().find("sound"), std::string::npos);
  SoundWork *w = GetSoundDataPointer();
  EXPECT_TRUE(w->soundArchive.fileOpen);
  EXPECT_NE(w->soundHeap, nullptr);
  EXPECT_EQ(w->recordedCrySave, voice);
  EXPECT_LT(w->heapLevel[0], w->heapLevel[1]);
  for (u32 i = 2; i < SOUND_HEAP_LEVELS; i++) EXPECT_EQ(w->heapLevel[i], i + 1) << i;
  EXPECT_LT(QVS_SndHeapGetFreeSize(w->soundHeap), (u32)SOUND_HEAP_BUFFER_SIZE - 64);
}

TEST_F(SoundInit, APathWithoutAnEndOpensNoArchive) {
  u32 size = 0;
  char *path = static_cast<char *>(PORT_AssetTestFind("KXFE", "sound_init_sSoundArcPath", &size));
  ASSERT_EQ(size, (u32)SOUND_ARC_PATH_SIZE);
  std::memset(path, 'x', size);
  u8 voice[1004] = {};
  u16 options = 0;
  CaptureStderr();
  InitSoundData(voice, &options);
  EXPECT_EQ(CapturedStderr(), "sound: the sound archive's path has no end: no music or sound effects\n");
  EXPECT_FALSE(GetSoundDataPointer()->soundArchive.fileOpen);
}

} // namespace e_sound_init_test
