// Cases that play through the sound layer: the kit's game folder and sound
// archive, the sound lists answered by the runner, and the game lock held
// by the game thread so the load thread runs only in its sleeps.
#pragma once
#include <filesystem>

#include "m1_test.h"
#include "qvssnd/qvssnd_testing.h"
#include "m1/snd.h"
#include "m1kit.h"

namespace m1test {

class M1SoundTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    UseKitArchive(m1kit::kSndArcPath);
    ASSERT_TRUE(qvssndtest::UseRunner());
    PORT_GameLock();
  }
  void TearDown() override {
    QZ_NS::StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    M1Test::TearDown();
  }
};

} // namespace m1test
