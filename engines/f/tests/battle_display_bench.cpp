// A health box redrawn whole (gauge, marks, level, status; no battle
// screen's text or digits here) and an HP gauge running 150 steps to its
// target, on a box sprite of the kit's.
#include <benchmark/benchmark.h>

#include <cstring>

#include "gx/gx_vram.h"

#include "f/battle_system.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_battle_display_bench {

// Shared by the two benchmarks: Make fills it, the timed loop draws through box, and Finish takes
// it apart. The box keeps a pointer to sys, so both must live until Finish.
struct Box {
  SpriteSystem *system;
  SpriteManager *manager;
  BattleSystem *sys;
  Healthbox box;
};

// The kit's solo player box, its sprite made as the battle makes it.
void Make(Box *b) {
  ftest::BenchInKitHeaps();
  Heap_Create(3, HEAP_BATTLE, 0x20000);
  GX_SetBankForOBJ(GX_VRAM_B);
  VramTransfer_New(32, 0);
  b->system = SpriteSystem_Alloc(HEAP_BATTLE);
  const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
  const CharTransferTemplateWithModes chars{8, 0x8000, 0x4000, 0x200010, 0x200010};
  SpriteSystem_Init(b->system, &oam, &chars, 8);
  b->manager = SpriteManager_New(b->system);
  SpriteSystem_InitSprites(b->system, b->manager, 4);
  // Room for one resource of each of the first four kinds, which the four loads below use up; the
  // last two kinds get none.
  const SpriteResourceCapacities caps{{1, 1, 1, 1, 0, 0}};
  SpriteSystem_InitManagerWithCapacities(b->system, b->manager, &caps);
  const s32 m = (s32)fkit::kHealthBoxFirstMember;
  // The member number doubles as the resource id: m here, m + 1 for the cells and m + 2 for the
  // animation. The template below must name the same ids, with 20006 for the palette and -1 for
  // the two kinds not loaded.
  SpriteSystem_LoadCharResObjWithHardwareMappingType(b->system, b->manager, 27, (u32)m, TRUE, 1, m);
  SpriteSystem_LoadPlttResObj(b->system, b->manager, 27, fkit::kHealthBoxPaletteMember, FALSE, 1, 1, 20006);
  SpriteSystem_LoadCellResObj(b->system, b->manager, 27, (u32)m + 1, TRUE, m + 1);
  SpriteSystem_LoadAnimResObj(b->system, b->manager, 27, (u32)m + 2, TRUE, m + 2);
  const SpriteTemplate t{fkit::kHealthBoxX[0], fkit::kHealthBoxY[0], 0, 0, 0, 0, 1, {m, 20006, m + 1, m + 2, -1, -1}, 0, 0};
  b->sys = (BattleSystem *)Heap_Alloc(HEAP_BATTLE, sizeof(BattleSystem));
  std::memset(b->sys, 0, sizeof *b->sys);
  // Cleared before any field is set, as clearing later would wipe the sprite pointer.
  std::memset(&b->box, 0, sizeof b->box);
  b->box.battleSys = b->sys, b->box.kind = HEALTHBOX_SOLO_PLAYER;
  b->box.mainSprite = SpriteSystem_NewSprite(b->system, b->manager, &t);
  b->box.level = 42, b->box.status = 2, b->box.maxHP = 200, b->box.curHP = 120;
  b->box.maxExp = 960, b->box.curExp = 300;
}

// Undoes Make from the sprite up to the heap. The battle record has no free of its own and goes
// with the heap, which therefore comes last.
void Finish(Box *b) {
  Sprite_DeleteAndFreeResources(b->box.mainSprite);
  SpriteSystem_FreeResourcesAndManager(b->system, b->manager);
  SpriteSystem_Free(b->system);
  VramTransfer_Free();
  Heap_Destroy(HEAP_BATTLE);
}

void HealthBoxRedraw(benchmark::State &state) {
  Box b;
  Make(&b);
  const u32 parts = HEALTHBOX_GAUGE | HEALTHBOX_LEVEL_MARK | HEALTHBOX_LEVEL_NUMBER | HEALTHBOX_STATUS |
                    HEALTHBOX_EXP_GAUGE;
  for (auto _ : state) HealthBox_DrawInfo(&b.box, (u32)b.box.curHP, parts);
  Finish(&b);
}
BENCHMARK(HealthBoxRedraw);

void HealthBoxGaugeSteps(benchmark::State &state) {
  Box b;
  Make(&b);
  for (auto _ : state) {
    // Set anew on each pass, so that a loss of 150 runs the same way from 200 to 50.
    b.box.curHP = 200;
    HealthBox_CalcHP(&b.box, -150);
    s32 shown = 0;
    while ((shown = HealthBox_DrawGauge(&b.box, GAUGE_HP)) != -1) benchmark::DoNotOptimize(shown);
  }
  // Counts one item for each HP point lost, giving a rate per gauge step, not per whole run.
  state.SetItemsProcessed(state.iterations() * 150);
  Finish(&b);
}
BENCHMARK(HealthBoxGaugeSteps);

}  // namespace f_battle_display_bench
