// The copy's two rows: the same functions, each edition's code, entry and
// battle overlays, the sound heap the host captures, and the labels.
#include "e_test.h"
#include "host/qzgame.h"
#include "e/math_util.h"
#include "e/port.h"
#include "e/sound.h"
#include "ekit.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_row_test {

using Rows = ETest;

TEST_F(Rows, BothRowsHoldTheSameHooksAndTheirOwnCodeAndEntry) {
  const struct ::qzgame *rows[2] = {&vaz::qzgame, &vaz::kyv_qzgame};
  void (*entries[2])(void) = {VazMain, KyvMain};
  for (int e = 0; e < 2; e++) {
    const struct ::qzgame &r = *rows[e];
    SCOPED_TRACE(ekit::kEditions[e].code);
    EXPECT_STREQ(r.code, ekit::kEditions[e].code);
    EXPECT_EQ(PORT_GameByCode(ekit::kEditions[e].code), &r);
    EXPECT_EQ(r.entry, entries[e]);
    EXPECT_EQ(r.sndHeap, nullptr);
    EXPECT_EQ(r.sndHeapSize, 781024u);
    EXPECT_EQ(r.seedMT, SetMTRNGSeed);
    EXPECT_EQ(r.pinLC, VazPinLC);
    EXPECT_EQ(r.frameHook, VazFrameHook);
    EXPECT_EQ(r.sndHeapFn, VazSndHeap);
    EXPECT_EQ(r.saveReload, VazSaveReload);
    EXPECT_EQ(r.ovlCount, vaz::qzgame.ovlCount);
    EXPECT_EQ(*r.ovlCount, ekit::kOverlays);
    EXPECT_EQ(r.ovlRows, vaz::qzgame.ovlRows);
  }
  EXPECT_EQ(VazSndHeap(), GetSoundDataPointer()->soundHeapBuffer);
}

// Emberoak's fill gives its row its battle ids; Frostvane's row keeps its
// own place, filled by its own image.
TEST_F(Rows, EachRowsBattleOverlaysComeFromItsOwnImage) {
  EXPECT_EQ(vaz::qzgame.battleOvl, ekit::kBattleOvls[0][0]);
  EXPECT_EQ(vaz::qzgame.nonBattleOvl2, ekit::kBattleOvls[0][4]);
  u32 size = 0;
  EXPECT_EQ(PORT_AssetTestFind("KXGE", "qzgame_battleOvls", &size), &vaz::kyv_qzgame.battleOvl);
  EXPECT_EQ(size, 20u);
  EXPECT_EQ(PORT_AssetTestFind("KXFE", "qzgame_battleOvls", &size), &vaz::qzgame.battleOvl);
}

} // namespace e_row_test
