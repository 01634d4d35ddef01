// What the creature cases share: the heaps, the kit's creature archives
// and base-species file in the case's folder, the failed checks counted,
// and creatures made from the kit's species.
#pragma once
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "romfix/fvoskfix.h"
#include "rtc/rtc.h"

#include "f/math_util.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "fkit.h"
#include "save_fixture.h"

namespace ftest {

// Failed checks since the case began (the assertion handler's wrap).
extern u32 gAsserts;
// The time of day the clock's wrap answers while set; the clock's own
// while not.
extern bool gClockSet;
extern RTC_Time gClock;

class VoskelTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    for (u32 archive : {2u, 3u, 5u, 9u, 15u, 26u, 33u, 34u, 109u, 121u, 145u, 167u, 168u}) UseKitFile(PathOf(archive).c_str());
    UseKitFile(fkit::kBaseSpeciesPath);
    QZ_NS::LCRNG_SetSeed(0x1234);
    gAsserts = 0;
    gClockSet = false;
  }
  void TearDown() override {
    gClockSet = false;
    SaveTest::TearDown();
  }
  static void SetClock(u32 hour, u32 minute) {
    gClock = {hour, minute, 0};
    gClockSet = true;
  }
  // The kit's paths: archive n at a/<n/100>/<n/10%10>/<n%10>.
  static std::string PathOf(u32 n) {
    return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
  }
  // Replaces archive `id` in the case's folder.
  static void WriteArchive(u32 id, const std::vector<Bytes> &members) {
    std::filesystem::create_directories(std::filesystem::path(PathOf(id)).parent_path());
    ASSERT_TRUE(romfix::WriteFile(PathOf(id), romfix::Varc(members)));
  }
  static u32 Get(QZ_NS::Voskel *z, u32 id) { return QZ_NS::Voskel_GetValue(z, id, nullptr); }
  template <typename T>
  static void Set(QZ_NS::Voskel *z, u32 id, T v) {
    QZ_NS::Voskel_SetValue(z, id, &v);
  }
  // A party creature of the kit with a given personality and trainer id.
  static void Make(QZ_NS::Voskel *z, u32 species, u32 level, u32 personality = 0x00A0B0C0, u32 ivs = 10) {
    QZ_NS::Voskel_InitWith(z, species, level, ivs, TRUE, personality, QZ_NS::OTID_SET, 0x12345678);
  }
};

} // namespace ftest
