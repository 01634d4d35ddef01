// VRAM managers and keys.
#include <gtest/gtest.h>

#include <vector>

#include "gfd/gfd_vram.h"
#include "testsupport/machine_fixture.h"

namespace {

class GfdVram : public MachineMemoryTest {};

TEST_F(GfdVram, Keys) {
  GfdTexKey k = QVS_GfdMakeTexKey(0x12340, 0x800, TRUE);
  EXPECT_EQ(k, 0x80802468u);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(k), 0x12340u);
  EXPECT_EQ(QVS_GfdGetTexKeySize(k), 0x800u);
  EXPECT_EQ(QVS_GfdGetTexKey4x4Flag(k), 1);
  EXPECT_EQ(QVS_GfdGetTexKey4x4Flag(QVS_GfdMakeTexKey(0x12340, 0x800, FALSE)), 0);
  GfdPlttKey p = QVS_GfdMakePlttKey(0x1F8, 0x7FFF8);
  EXPECT_EQ(p, 0xFFFF003Fu);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(p), 0x1F8u);
  EXPECT_EQ(QVS_GfdGetPlttKeySize(p), 0x7FFF8u);
  EXPECT_EQ(QVSi_GfdGetTexKeyRoundupSize(0), 16u);
  EXPECT_EQ(QVSi_GfdGetTexKeyRoundupSize(17), 32u);
  EXPECT_EQ(QVSi_GfdGetPlttKeyRoundupSize(0), 8u);
  EXPECT_EQ(QVSi_GfdGetPlttKeyRoundupSize(8), 8u);
}

TEST_F(GfdVram, DefaultsBeforeAndAfterInstalling) {
  EXPECT_EQ(QVS_GfdAllocTexVram(0x100, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdFreeTexVram(1), -1);
  EXPECT_EQ(QVS_GfdAllocPlttVram(0x20, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdFreePlttVram(1), -1);
  QVS_GfdInitFrmTexVramManager(4, TRUE);
  QVS_GfdInitFrmPlttVramManager(0x2000, TRUE);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocTexVram(0x100, FALSE, 0)), 0x7FF00u);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocPlttVram(0x20, FALSE, 1)), 0u);
  EXPECT_EQ(QVS_GfdFreeTexVram(1), 0);
  // Installing the linked-list managers replaces the frame-style ones.
  static GfdLnkVramBlock work[8];
  QVS_GfdInitLnkTexVramManager(0x80000, 0, work, sizeof work / 2, TRUE);
  QVS_GfdInitLnkPlttVramManager(0x2000, work + 4, sizeof work / 2, TRUE);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocTexVram(0x100, FALSE, 0)), 0u);
  GfdPlttKey p = QVS_GfdAllocPlttVram(0x20, FALSE, 0);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(p), 0u);
  EXPECT_EQ(QVS_GfdFreePlttVram(p), 0);
}

TEST_F(GfdVram, FramePalette) {
  QVS_GfdInitFrmPlttVramManager(0x100, FALSE);
  GfdPlttKey k = QVS_GfdAllocFrmPlttVram(0, FALSE, 1);  // 0 bytes take 8
  EXPECT_EQ(QVS_GfdGetPlttKeySize(k), 8u);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(k), 0u);
  // From the low end: aligned to 16, or 8 for 4-colour palettes.
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(8, TRUE, 1)), 8u);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(8, FALSE, 1)), 0x10u);
  // From the high end.
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(0x18, FALSE, 0)), 0xE0u);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(8, TRUE, 0)), 0xD8u);
  GfdFrmPlttVramState s;
  QVS_GfdGetFrmPlttVramState(&s);
  EXPECT_EQ(s.lo, 0x18u);
  EXPECT_EQ(s.hi, 0xD8u);
  EXPECT_EQ(QVS_GfdAllocFrmPlttVram(0xC8, FALSE, 1), 0u);  // no room
  EXPECT_EQ(QVS_GfdAllocFrmPlttVram(0xB8, FALSE, 1), QVS_GfdMakePlttKey(0x20, 0xB8));
  QVS_GfdSetFrmPlttVramState(&s);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(0x10, FALSE, 2)), 0xC0u);
  EXPECT_EQ(QVS_GfdFreeFrmPlttVram(k), 0);
  QVS_GfdResetFrmPlttVramState();
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(QVS_GfdAllocFrmPlttVram(0x10, FALSE, 0)), 0xF0u);
  EXPECT_EQ(QVS_GfdAllocFrmPlttVram(0x7FFF8, FALSE, 1), 0u);

  // 4-colour palettes must end below 64 KB.
  QVS_GfdInitFrmPlttVramManager(0x18000, FALSE);
  EXPECT_EQ(QVS_GfdAllocFrmPlttVram(8, TRUE, 0), 0u);
  EXPECT_NE(QVS_GfdAllocFrmPlttVram(0xFFF8, FALSE, 1), 0u);
  EXPECT_EQ(QVS_GfdAllocFrmPlttVram(0x10, TRUE, 1), 0u);
  EXPECT_NE(QVS_GfdAllocFrmPlttVram(0x8, TRUE, 1), 0u);
}

TEST_F(GfdVram, FrameTextureRegions) {
  // Two slots: regions 0-2 active; plain textures try 4, 3, 2, 0, 1.
  QVS_GfdInitFrmTexVramManager(2, FALSE);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0x1000, FALSE, 0)), 0x3F000u);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0xF000, FALSE, 0)), 0x30000u);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0x10, FALSE, 0)), 0x1FFF0u);
  // 4x4 textures: region 3 is inactive, so only region 0 with its index region 1.
  GfdTexKey k = QVS_GfdAllocFrmTexVram(0x800, TRUE, 0);
  EXPECT_EQ(k, QVS_GfdMakeTexKey(0, 0x800, TRUE));

  // Four slots: a 4x4 texture of 0x1000 at 0; region 1's low end moves to 0x800.
  QVS_GfdInitFrmTexVramManager(4, FALSE);
  EXPECT_EQ(QVS_GfdAllocFrmTexVram(0x1000, TRUE, 0), QVS_GfdMakeTexKey(0, 0x1000, TRUE));
  GfdFrmTexVramState s;
  QVS_GfdGetFrmTexVramState(&s);
  EXPECT_EQ(s.region[0].lo, 0x1000u);
  EXPECT_EQ(s.region[1].lo, 0x800u);
  EXPECT_EQ(s.region[1].hi, 0x10000u);
  EXPECT_EQ(s.region[4].hi, 0x20000u);
  // Plain textures try 4, 3, 0, 2, 1 with three or more slots.
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0x20000, FALSE, 0)), 0x60000u);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0x20000, FALSE, 0)), 0x40000u);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0x1F000, FALSE, 0)), 0x01000u);
  EXPECT_EQ(QVS_GfdGetTexKeyAddr(QVS_GfdAllocFrmTexVram(0x10000, FALSE, 0)), 0x30000u);
  // Region 3 is full, region 0 too: no room for 4x4 texel data.
  EXPECT_EQ(QVS_GfdAllocFrmTexVram(0x10, TRUE, 0), 0u);
  QVS_GfdSetFrmTexVramState(&s);
  EXPECT_EQ(QVS_GfdAllocFrmTexVram(0x2000, TRUE, 0), QVS_GfdMakeTexKey(0x1000, 0x2000, TRUE));
  EXPECT_EQ(QVS_GfdAllocFrmTexVram(0x7FFF0, FALSE, 0), 0u);

  // No slot: nothing is active.
  QVS_GfdInitFrmTexVramManager(0, FALSE);
  EXPECT_EQ(QVS_GfdAllocFrmTexVram(0x10, FALSE, 0), 0u);
}

TEST_F(GfdVram, LinkedListPaletteAlignmentAndMerging) {
  static GfdLnkVramBlock work[8];
  QVS_GfdInitLnkPlttVramManager(0x1000, work, QVS_GfdGetLnkPlttVramManagerWorkSize(8), FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(0x28, TRUE, 0), QVS_GfdMakePlttKey(0, 0x28));
  // From the free block at 0x28, alignment 16 leaves the padding [0x28, 0x30).
  GfdPlttKey k = QVS_GfdAllocLnkPlttVram(0x100, FALSE, 0);
  EXPECT_EQ(QVS_GfdGetPlttKeyAddr(k), 0x30u);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(8, TRUE, 0), QVS_GfdMakePlttKey(0x28, 8));
  // Freeing neighbours leaves one block covering them all.
  EXPECT_EQ(QVS_GfdFreeLnkPlttVram(QVS_GfdMakePlttKey(0x28, 8)), 0);
  EXPECT_EQ(QVS_GfdFreeLnkPlttVram(QVS_GfdMakePlttKey(0, 0x28)), 0);
  EXPECT_EQ(QVS_GfdFreeLnkPlttVram(k), 0);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(0x1000, FALSE, 0), QVS_GfdMakePlttKey(0, 0x1000));
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(8, FALSE, 0), 0u);
  QVS_GfdResetLnkPlttVramState();
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(0x7FFF8, FALSE, 0), 0u);

  // A 4-colour palette past 64 KB is given back at once.
  QVS_GfdInitLnkPlttVramManager(0x20000, work, sizeof work, FALSE);
  EXPECT_NE(QVS_GfdAllocLnkPlttVram(0xFFF8, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(0x10, TRUE, 0), 0u);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(8, TRUE, 0), QVS_GfdMakePlttKey(0xFFF8, 8));
}

TEST_F(GfdVram, LinkedListTextureLayout) {
  static GfdLnkVramBlock work[16];
  // 128 KB of 4x4 texel data: slot 0; their index data takes 64 KB of slot 1.
  QVS_GfdInitLnkTexVramManager(0x80000, 0x20000, work, sizeof work, FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x20000, TRUE, 0), QVS_GfdMakeTexKey(0, 0x20000, TRUE));
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x10, TRUE, 0), 0u);
  // Plain space: 512 - 128 - 64 = 320 KB, from 0x30000 to the end as one block.
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x50000, FALSE, 0), QVS_GfdMakeTexKey(0x30000, 0x50000, FALSE));
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x10, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdFreeLnkTexVram(QVS_GfdMakeTexKey(0x30000, 0x50000, FALSE)), 0);
  EXPECT_EQ(QVS_GfdFreeLnkTexVram(QVS_GfdMakeTexKey(0, 0x20000, TRUE)), 0);
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x20000, TRUE, 0), QVS_GfdMakeTexKey(0, 0x20000, TRUE));
  EXPECT_EQ(QVS_GfdFreeLnkTexVram(QVS_GfdMakeTexKey(0x100, 0, FALSE)), 2);

  // 4x4 space spilling into slot 2; no plain space left in slots 0 and 2.
  QVS_GfdInitLnkTexVramManager(0x80000, 0x30000, work, sizeof work, FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x10000, TRUE, 0), QVS_GfdMakeTexKey(0x40000, 0x10000, TRUE));
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x20000, TRUE, 0), QVS_GfdMakeTexKey(0, 0x20000, TRUE));
  // Plain: 512 - 192 - 96 = 224 KB: slot 1 after the index data (32 KB), then slot 2's rest and slot 3.
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x8000, FALSE, 0), QVS_GfdMakeTexKey(0x38000, 0x8000, FALSE));
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x30000, FALSE, 0), QVS_GfdMakeTexKey(0x50000, 0x30000, FALSE));
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x10, FALSE, 0), 0u);

  // More 4x4 space than there is VRAM leaves the plain list empty.
  QVS_GfdInitLnkTexVramManager(0x20000, 0x40000, work, sizeof work, FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x10, FALSE, 0), 0u);
}

// A work area smaller than one block record gives an empty pool: every
// allocation fails and nothing is written through a null record.
TEST_F(GfdVram, WorkAreaTooSmall) {
  static GfdLnkVramBlock work[1];
  QVS_GfdInitLnkPlttVramManager(0x1000, work, sizeof work - 1, FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(8, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdFreeLnkPlttVram(QVS_GfdMakePlttKey(0, 8)), 1);
  QVS_GfdInitLnkTexVramManager(0x80000, 0, work, 0, FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkTexVram(0x10, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdFreeLnkTexVram(QVS_GfdMakeTexKey(0, 0x10, FALSE)), 1);
  // One record: the pool runs dry when a padding block is needed.
  QVS_GfdInitLnkPlttVramManager(0x1000, work, sizeof work, FALSE);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(8, TRUE, 0), QVS_GfdMakePlttKey(0, 8));
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(0x10, FALSE, 0), 0u);
  EXPECT_EQ(QVS_GfdAllocLnkPlttVram(8, TRUE, 0), QVS_GfdMakePlttKey(8, 8));
}

}  // namespace
