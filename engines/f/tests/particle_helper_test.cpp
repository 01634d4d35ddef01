// The particle helper inside a running wild battle: a system made over its
// block gives the whole block back, the frame's drawing with none active
// does nothing, the smaller system fails cleanly on a full heap; and the
// move types' palettes, no move's for -1, into a palette buffer.
#include <vector>

#include "battle_fixture.h"
#include "f/battle_subscreen.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/particle_helper.h"
#include "f/particle_system.h"

using namespace QZ_NS;

namespace f_particle_helper_test {

class ParticleHelper : public ftest::BattleScriptTest {};

TEST_F(ParticleHelper, SystemsGiveTheirBlockBackAndPalettesFollowTheType) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    EXPECT_EQ(ParticleHelper_DrawParticleSystems(), 0u) << "none active";
    ParticleSystem *big = ParticleHelper_CreateParticleSystem(HEAP_BATTLE);
    ASSERT_NE(big, nullptr);
    EXPECT_LE(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before - PARTICLE_HELPER_BLOCK);
    ASSERT_NE(ParticleSystem_GetCamera(big), nullptr);
    ParticleHelper_FreeParticleSystem(big);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    ParticleSystem *small = ov11_0221F888(HEAP_BATTLE);
    ASSERT_NE(small, nullptr);
    ParticleHelper_FreeParticleSystem(small);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    // The heap taken down to less than the smaller block.
    std::vector<void *> taken;
    for (u32 size = 0x10000; size >= 0x100; size /= 2)
      while (void *b = Heap_Alloc(HEAP_BATTLE, size)) taken.push_back(b);
    EXPECT_EQ(ov11_0221F888(HEAP_BATTLE), nullptr);
    for (void *b : taken) Heap_Free(b);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);

    EXPECT_EQ(GetMoveTypePalette(-1)[0], fkit::KitMovePaletteColour(18, 0));
    EXPECT_EQ(GetMoveTypePalette(9)[15], fkit::KitMovePaletteColour(9, 15));
    EXPECT_EQ(GetMoveTypePalette(18)[0], fkit::KitMovePaletteColour(18, 0)) << "past the table: no move's";
    LoadMoveSelectPltt(sys->palette, 12, HEAP_BATTLE, 0, 9);
    EXPECT_EQ(PaletteData_GetUnfadedBuffer(sys->palette, 0)[9 * 16 + 3], fkit::KitMovePaletteColour(12, 3));
    EXPECT_EQ(PaletteData_GetFadedBuffer(sys->palette, 0)[9 * 16 + 3], fkit::KitMovePaletteColour(12, 3));
  });
}

}  // namespace f_particle_helper_test
