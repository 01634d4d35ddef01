// What the save layer's cases share: the heaps and the CRC table, the
// kit's layout of save.bin, and save.bin written and read back in the
// case's folder.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "card/card.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"

#include "f/math_util.h"
#include "f/save_data.h"
#include "fkit.h"
#include "system_fixture.h"

namespace ftest {

using romfix::Bytes;

inline romfix::FSaveLayout KitLayout() {
  std::vector<uint32_t> bytes(std::begin(fkit::kSaveBlockBytes), std::end(fkit::kSaveBlockBytes));
  std::vector<int> regions(bytes.size(), 0);
  regions[fkit::kSaveBoxesBlock] = 1;
  return romfix::FSaveLayoutOf(bytes, regions);
}

// A 128 KB image of noise: the bytes a copy holds; the miscellaneous
// block's flags clear, so the extra areas count as never set up.
inline Bytes NoiseImage(uint32_t seed) {
  Bytes b = romfix::Noise(seed, romfix::kFSaveImage);
  const uint32_t flags = KitLayout().pageOffset[10] + 0x74C;
  b[flags] = b[flags + 1] = 0;
  return b;
}

class SaveTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    CARD_Init();
    QZ_NS::InitCRC16Table(0);
  }
  static void WriteSave(const Bytes &b) { ASSERT_TRUE(romfix::WriteFile("save.bin", b)); }
  static Bytes ReadSave() {
    std::ifstream f("save.bin", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  // Region `region` of `image` with a footer in copy `copy` of `save`.
  static void Put(Bytes *save, const Bytes &image, u32 copy, u32 region, u32 global, u32 counter, bool valid = true) {
    romfix::FSavePutRegion(save, KitLayout(), image, copy, region, global, counter, valid);
  }
  // Whether the object's image holds region `region` of `image`.
  static bool HoldsRegion(const QZ_NS::SaveData *save, const Bytes &image, u32 region) {
    const auto l = KitLayout();
    return std::equal(image.begin() + l.regionOffset[region], image.begin() + l.FooterAt(region),
                      save->image + l.regionOffset[region]);
  }
};

} // namespace ftest
