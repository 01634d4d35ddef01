// What the save cases share: the heaps, the card and the CRC table; the
// kit's layout of save.bin, images of noise, and save.bin written and read
// back in the case's folder.
#pragma once
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card/card.h"
#include "card/card_backup.h"
#include "romfix/esavefix.h"
#include "romfix/fsavefix.h"
#include "romfix/romfix.h"

#include "e/math_util.h"
#include "e/overlay_manager.h"
#include "e/save_data.h"
#include "e_test.h"
#include "ekit.h"

namespace etest {

using romfix::Bytes;

inline romfix::ESaveLayout KitSaveLayout() {
  std::vector<uint32_t> bytes(std::begin(ekit::kSaveBlockBytes), std::end(ekit::kSaveBlockBytes));
  std::vector<int> slots(bytes.size(), 0);
  slots[ekit::kSaveBoxesBlock] = 1;
  return romfix::ESaveLayoutOf(bytes, slots);
}

// An image of noise, the storage block's box mask clear and no extra
// chunks made (bit 8 of block 9's word at 666).
inline Bytes NoiseSaveImage(uint32_t seed) {
  Bytes b = romfix::Noise(seed, romfix::kESaveImage);
  const auto l = KitSaveLayout();
  const uint32_t mask = l.slotOffset[1] + 73732;
  for (uint32_t i = 0; i < 4; i++) b[mask + i] = 0;
  b[l.blockOffset[9] + 667] &= 0xFE;
  return b;
}

inline void WriteSave(const Bytes &b) { ASSERT_TRUE(romfix::WriteFile("save.bin", b)); }
inline Bytes ReadSave() {
  std::ifstream f("save.bin", std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// An application for the game's loop: each pass runs the action a case
// gave it, once.
inline void (*gAppAction)();
inline BOOL ActionAppInit(QZ_NS::OverlayManager *, u32 *) { return TRUE; }
inline BOOL ActionAppMain(QZ_NS::OverlayManager *, u32 *) {
  if (gAppAction) {
    void (*action)() = gAppAction;
    gAppAction = nullptr;
    action();
  }
  return FALSE;
}
inline QZ_NS::OverlayManagerTemplate gActionApp = {ActionAppInit, ActionAppMain, ActionAppInit, -1};

// Opens of save.bin for update (each one write), counted by the card
// layer's opener.
inline int gSaveWrites;
inline FILE *CountingOpen(const char *path, const char *mode) {
  if (std::string(mode) == "rb+") gSaveWrites++;
  return std::fopen(path, mode);
}
// A medium that refuses every write.
inline FILE *RefusingOpen(const char *path, const char *mode) {
  if (std::string(mode) == "rb+") {
    errno = EACCES;
    return nullptr;
  }
  return std::fopen(path, mode);
}

// Copies the kit's archives `archives` of Emberoak into the case's folder.
inline void CopyKitArchives(std::initializer_list<uint32_t> archives) {
  for (uint32_t a : archives) {
    const std::string path = ekit::ArchivePath(a);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(Kit("/game/KXFE/") + path, path, std::filesystem::copy_options::overwrite_existing);
  }
}

class SaveTest : public HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    CARD_Init();
    QZ_NS::QJX_CRC16Init(0);
    gSaveWrites = 0;
    CARDi_PortOpenSave = CountingOpen;
  }
  void TearDown() override {
    CARDi_PortOpenSave = std::fopen;
    HeapTest::TearDown();
  }
  // Slot `slot` of `image` with a footer in mirror `mirror` of `save`.
  static void Put(Bytes *save, const Bytes &image, u32 mirror, u32 slot, u32 saveNo, bool valid = true) {
    romfix::ESavePutSlot(save, KitSaveLayout(), image, mirror, slot, saveNo, valid);
  }
  // Whether the object's image holds slot `slot` of `image`.
  static bool HoldsSlot(const QZ_NS::SaveData *save, const Bytes &image, u32 slot) {
    const auto l = KitSaveLayout();
    return std::equal(image.begin() + l.slotOffset[slot], image.begin() + l.FooterAt(slot),
                      save->dynamicRegion + l.slotOffset[slot]);
  }
};

// A case over the save object of a new game on an erased save.bin.
class NewSaveTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = QZ_NS::SaveData_New();
    ASSERT_NE(save_, nullptr);
  }
  QZ_NS::SaveData *save_ = nullptr;
};

} // namespace etest
