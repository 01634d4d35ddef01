// The row's hooks: the entry keeps a music-player mask it is given, the
// generator pin, the sound heap the host reads, and a trace that decides
// once whether it writes.
#include <filesystem>

#include "f_frames.h"
#include "system_fixture.h"

#include "gx/gx_disp.h"
#include "host/options.h"
#include "host/host_services.h"

#include "f/math_util.h"
#include "f/port.h"
#include "f/sound_system.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_kovat_test {

class Hooks : public SystemTest {
 protected:
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    SystemTest::TearDown();
  }
  // The entry, up to its first frame.
  static void Enter() {
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) { throw ftest::Stop{}; };
    EXPECT_THROW(KovatMain(), ftest::Stop);
    ftest::gFrameHook = nullptr;
  }
};

TEST_F(Hooks, TheEntrySetsTheMusicPlayersUnlessGiven) {
  QzOptionSet("QZPORT_MUSICPLAYERS", nullptr);
  GXi_DmaId = 0;
  Enter();
  EXPECT_STREQ(QzOptionText("QZPORT_MUSICPLAYERS"), "82");
  EXPECT_EQ(GXi_DmaId, 3);
  // The second entry starts from the machine memory as the program starts,
  // after what the first started beside the game has settled.
  TearDown();
  SystemTest::SetUp();
  QzOptionSet("QZPORT_MUSICPLAYERS", "3");
  Enter();
  EXPECT_STREQ(QzOptionText("QZPORT_MUSICPLAYERS"), "3");
  QzOptionSet("QZPORT_MUSICPLAYERS", nullptr);
}

TEST_F(Hooks, ThePinSeedsTheLinearGenerator) {
  LCRNG_SetSeed(1);
  KovatPinLC();
  EXPECT_EQ(LCRNG_GetSeed(), 0x89ABCDEFu);
}

TEST_F(Hooks, TheRowFindsTheSoundHeapInTheSoundRecord) {
  const struct ::qzgame *row = PORT_GameByCode("KXEE");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->sndHeapFn, &KovatSndHeap);
  EXPECT_EQ(row->sndHeapSize, 769024u);
  u8 *base = nullptr;
  u32 size = 0;
  PORT_SoundHeap(&base, &size);
  EXPECT_EQ(base, (u8 *)KovatSndHeap());
  EXPECT_EQ(size, 769024u);
  EXPECT_EQ(row->seedMT, &MTRNG_SetSeed);
  EXPECT_EQ(row->frameHook, &KovatFrameHook);
  EXPECT_EQ(row->pinLC, &KovatPinLC);
  EXPECT_EQ(row->saveReload, &KovatSaveReload);
}

// A path that can't be opened leaves the trace off for the run: a good path
// given later is never opened.
TEST_F(Hooks, AnUnopenableTracePathStaysOff) {
  const std::string later = std::filesystem::absolute("trace.txt").string();
  QzOptionSet("QZPORT_KOVATTRACE", "/nonexistent-folder/trace.txt");
  KovatFrameHook();
  QzOptionSet("QZPORT_KOVATTRACE", later.c_str());
  KovatFrameHook();
  KovatFrameHook();
  EXPECT_FALSE(std::filesystem::exists(later));
  QzOptionSet("QZPORT_KOVATTRACE", nullptr);
}

} // namespace f_kovat_test
