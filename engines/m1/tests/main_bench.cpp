// The heap's block against the expanded heap's own, among 1,000 live
// blocks, one pass of the game's main loop as the start leaves it, the
// background V-blank flush of eight layers, one save compare step, the
// game's whole save unchanged and with one block changed, and the
// sprites' draw of 128 actors against the middleware's OAM entry alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "card/card.h"
#include "gx/gx_vram.h"
#include "host/asset.h"
#include "host/qzgame.h"
#include "hw/sim_hw.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"
#include "kit_clact.h"
#include "m1kit.h"
#include "m1/bg_sys.h"
#include "m1/cl_act.h"
#include "m1/heap.h"
#include "m1/main.h"
#include "m1/save_control.h"
#include "m1/save_data.h"

namespace main_bench {

using namespace QZ_NS;

// Before any reading of the clock: the same budget on every machine.
const int gBenchClock = (setenv("QZPORT_BENCH_CLOCK", "", 1), 0);

std::string Kit(const char *path) { return BuildFile(M1_KIT, "engine M1's kit (m1_kit)") + path; }

// The kit's tables, its game folder as the working directory, the start-up.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  PORT_AssetSetRom("KXAO", Kit("/KXAO.vhx").c_str());
  PORT_SetGame("KXAO");
  if (PORT_AssetsLoad("KXAO") != 1) std::abort();
  const std::string t = NewTempDir("qzm1mainbench");
  std::filesystem::copy(Kit("/game/KXAO"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
  CARD_Enable(TRUE);
  // No key held, the lid open.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  VantorStartUp();
}

void HeapBlocks(benchmark::State &state) {
  Prepare();
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QJL_HeapAllocate(0, 64, FALSE, "bench", 1));
  for (auto _ : state) {
    void *b = QJL_HeapAllocate(0, 64, FALSE, "bench", 2);
    benchmark::DoNotOptimize(b);
    QJL_HeapFree(b);
  }
  for (void *b : live) QJL_HeapFree(b);
}
BENCHMARK(HeapBlocks);

void ExpandedHeapBlocks(benchmark::State &state) {
  Prepare();
  FndHeapHandle h = QJL_HeapGetBase(0);
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QVS_FndAllocFromExpHeapEx(h, 64 + 32, 8));
  for (auto _ : state) {
    void *b = QVS_FndAllocFromExpHeapEx(h, 64 + 32, 8);
    benchmark::DoNotOptimize(b);
    QVS_FndFreeToExpHeap(h, b);
  }
  for (void *b : live) QVS_FndFreeToExpHeap(h, b);
}
BENCHMARK(ExpandedHeapBlocks);

void MainLoopPass(benchmark::State &state) {
  Prepare();
  for (auto _ : state) QJLAppMainLoopPass();
}
BENCHMARK(MainLoopPass);

// Every layer asks for a scroll (2, 3, 6 and 7 affine: four matrices) and
// an upload of its 2 KB buffer.
void BgVBlankFlushOf8Layers(benchmark::State &state) {
  Prepare();
  GX_SetBankForBG(GX_VRAM_A);
  GX_SetBankForSubBG(GX_VRAM_C);
  QJL_BGSysCreate(0);
  for (u8 layer = 0; layer < BGSYS_LAYERS; layer++) {
    QJL_BGSysLayerHeader h{};
    h.bufferSize = 0x800;
    h.screenSize = BGRES_256x256;
    h.screenBase = (u8)(31 - layer % 4);
    h.charSize = 0x4000;
    QJL_BGSysCreateBG(layer, &h, layer % 4 >= 2 ? BGMODE_AFFINE : BGMODE_TEXT);
  }
  for (auto _ : state) {
    for (u8 layer = 0; layer < BGSYS_LAYERS; layer++) {
      QJL_BGSysMoveBGReq(layer, 1, 1);
      QJL_BGSysRotateBGReq(layer, 1, 1);
      QJL_BGSysQueueScrLoad(layer);
    }
    QJL_BGSysUpdate();
  }
  QJL_BGSysFree();
}
BENCHMARK(BgVBlankFlushOf8Layers);

u32 BenchBlockSize(void) { return 0x1000; }
const SaveBlockDef kBenchBlocks[1] = {{0, BenchBlockSize, nullptr}};

// The compare phase's step: about 2 KB of copy 1 read back and compared.
void SaveCompareStep(benchmark::State &state) {
  Prepare();
  const SaveImageDesc desc = {kBenchBlocks, 1, 0x20000, 0x22000, 0x2000, 0x42454E43};
  SaveData *s = SaveData_InitMain(&desc, 0);
  SaveData_SaveStart(s);
  while (SaveData_SaveStep(s) < SAVE_STEP_DONE) {
  }
  for (auto _ : state) {
    SaveData_SaveStart(s);
    SaveData_SaveStep(s);  // the first step compares 2 KB of the unchanged block
    SaveData_SaveCancel(s);
  }
  freeSaveBlocks(s);
}
BENCHMARK(SaveCompareStep);

// The game's 69-block save written to its end, as it stands and with one
// block changed each time.
void GameSaveToTheEnd(benchmark::State &state) {
  Prepare();
  SaveControl *sc = SaveControl_GetInstance();
  u8 *eventWork = (u8 *)SaveControl_GetBlockPtr(sc, 45);
  for (auto _ : state) {
    if (state.range(0)) eventWork[700]++;
    SaveControl_StartSave(sc);
    u32 r = 0;
    while ((r = SaveControl_ContinueSave(sc)) < SAVE_STEP_DONE) {
    }
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(GameSaveToTheEnd)->ArgName("changedBlock")->Arg(0)->Arg(1);

// 128 actors of one 16 x 16 object each, drawn into the main screen's 128
// entries: the units' walk, the renderer and the palette entry of each.
void ClActSysDrawOf128Actors(benchmark::State &state) {
  Prepare();
  QJL_BGSysVRAMBanks banks{};
  banks.mainOBJ = GX_VRAM_B;
  banks.mainOBJMapping = 0x10;
  QJL_BGSysSetVRAMBanks(&banks);
  const ClActSysSetup setup = {0, 0, 0, 256, 0, 128, 0, 0, 0, 1, 1, 1, 0, 0, 0};
  ClActSys_Create(&setup, &banks, 0);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(m1kit::kBgArchive, 0);
  const s32 chars = ClActSys_LoadChars(arc, m1kit::kG2dChars, FALSE, CLACT_VRAM_MAIN, 0);
  const s32 pltt = ClActSys_LoadPltt(arc, m1kit::kG2dTwoPalettes, CLACT_VRAM_MAIN, 0, 0);
  const s32 cells = ClActSys_LoadCellAnims(arc, m1kit::kSpriteCells, m1kit::kSpriteAnims, 0);
  QJL_ArcToolFree(arc);
  if (chars < 0 || pltt < 0 || cells < 0) std::abort();
  ClActUnit *unit = ClActUnit_Create(128, 0, 0);
  for (int i = 0; i < 128; i++) {
    const ClActorSetup a = {(s16)(16 + (i % 16) * 14), (s16)(16 + (i / 16) * 20), 0, (u8)(i % 7), 0};
    ClActor_SetAutoAnim(ClActor_Create(unit, (u16)chars, (u16)pltt, (u16)cells, &a, 0, 0), TRUE);
  }
  for (auto _ : state) {
    ClActSys_Draw();
    ClActSys_VBlank();
  }
  ClActUnit_Delete(unit);
  ClActSys_Delete();
}
BENCHMARK(ClActSysDrawOf128Actors);

// The middleware's entry of the same 128 objects into an OAM manager.
void OamEntryOf128Objects(benchmark::State &state) {
  Prepare();
  QVS_G2dInitOamManagerModule();
  G2dOamManager oam;
  QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&oam, 0, 128, G2D_OAMTYPE_MAIN);
  GXOamAttr objects[128];
  for (int i = 0; i < 128; i++) objects[i] = {(u16)(8 + (i / 16) * 20), (u16)(0x4000 | (8 + (i % 16) * 14)), 4, 0};
  for (auto _ : state) {
    QVS_G2dResetOamManagerBuffer(&oam);
    for (const GXOamAttr &o : objects) QVS_G2dEntryOamManagerOamWithAffineIdx(&oam, &o, G2D_OAM_AFFINE_IDX_NONE);
    QVS_G2dApplyOamManagerToHW(&oam);
  }
}
BENCHMARK(OamEntryOf128Objects);

} // namespace main_bench
