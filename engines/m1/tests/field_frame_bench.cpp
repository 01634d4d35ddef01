// The running field's frame pair (main and alternate) over a 3 x 3 window
// of blocks with 20 actors standing, against one background V-blank flush
// of the same field, and one fill of the pilot's map. The game continues a
// save on the middle cell of a 3 x 3 matrix; the benchmark runs in a
// process of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "card/card.h"
#include "host/asset.h"
#include "host/qzgame.h"
#include "hw/sim_hw.h"
#include "m1_saved_game.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"
#include "m1/actor_save.h"
#include "m1/bg_sys.h"
#include "m1/event_data.h"
#include "m1/event_mapchange.h"
#include "m1/field_event_check.h"
#include "m1/field_actor.h"
#include "m1/field_g3d_mapper.h"
#include "m1/fieldmap.h"
#include "m1/fieldmap_ctrl.h"
#include "m1/game_system.h"
#include "m1/main.h"
#include "m1/pilot_map.h"
#include "m1/proc.h"
#include "m1/save_control.h"
#include "m1/zone_data.h"

namespace field_frame_bench {

using namespace QZ_NS;

std::string Kit(const char *path) { return BuildFile(M1_KIT, "engine M1's kit (m1_kit)") + path; }

constexpr u32 kPeople = 19;  // with the player, 20 actors
constexpr s32 kTile = 48;    // the middle of the middle cell

// The saved game on tile (48, 48) of zone A with 19 people around him.
void WriteSave() {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  romfix::Bytes &player = save[28];
  m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (kTile << 16) + 0x8000);
  m1test::SavePut32(player, m1test::kSavedPlayerMirror + 12, (kTile << 16) + 0x8000);
  romfix::Bytes &actors = save[41];
  for (u32 i = 0; i < kPeople; i++) {
    const u32 at = i * ACTOR_SAVE_RECORD_SIZE;
    m1test::SavePut32(actors, at, ACTOR_STATUS_IN_USE);
    actors[at + 8] = (u8)(i + 1);  // unique id
    m1test::SavePut16(actors, at + 16, (u16)m1kit::kZoneA);
    m1test::SavePut16(actors, at + 18, 5);  // object code
    const u16 x = (u16)(kTile - 5 + (i % 5) * 2 + (i / 5 % 2)), z = (u16)(kTile - 4 + (i / 5) * 2);
    for (u32 g : {32u, 38u}) {
      m1test::SavePut16(actors, at + g, x);
      m1test::SavePut16(actors, at + g + 4, z);
    }
  }
  m1test::WriteSavedGame(save);
}

// Matrix 0 as a 3 x 3 of zone A over the kit's four blocks; the rest kept.
void WriteMatrix() {
  std::vector<romfix::Bytes> matrices = {romfix::MapMatrixFile(1, 3, 3, {0, 1, 2, 3, 0, 1, 2, 3, 0},
                                                               std::vector<uint32_t>(9, m1kit::kZoneA))};
  for (u32 m = 1; m < 7; m++) matrices.push_back(m1kit::KitMatrixFile(m));
  romfix::WriteFile(romfix::ArchivePath(9), romfix::Varc(matrices));
}

// The game system's work: the proc whose functions are the game system's.
GSYS *GameSystem() {
  for (QJL_Proc *p = sContextProcMgr ? sContextProcMgr->current : nullptr; p; p = p->parent)
    if (p->funcs == &GAMESYSTEM_PROC_FUNCTIONS) return (GSYS *)p->work;
  return nullptr;
}

// Zone A's field running on the middle cell, or null when it never opened.
Field *RunningField() {
  static Field *field = nullptr;
  static bool done = false;
  if (done) return field;
  done = true;
  setenv("QZPORT_BENCH_CLOCK", "", 1);
  PORT_AssetSetRom("KXAO", Kit("/KXAO.vhx").c_str());
  PORT_SetGame("KXAO");
  if (PORT_AssetsLoad("KXAO") != 1) std::abort();
  const std::string t = NewTempDir("qzm1fieldbench");
  std::filesystem::copy(Kit("/game/KXAO"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
  WriteMatrix();
  WriteSave();
  FieldMapSetup &window = MAP_CONFIGS[GetZoneMapType(m1kit::kZoneA) % MAP_CONFIG_ROWS].setup;
  window.windowWidth = window.windowDepth = 3;
  CARD_Enable(TRUE);
  SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  VantorStartUp();
  u8 location[28];
  SaveControl_GetPlayerLocation(SaveControl_GetInstance(), location);
  GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS,
                        GameSystem_CreateProcData(GAMESYS_ENTRY_CONTINUE, 0, location, 0));
  for (int tick = 0; tick < 600; tick++) {
    GSYS *gsys = GameSystem();
    Field *f = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
    if (f && Field_CheckMapLoadFinished(f) && f->stage == FIELD_STAGE_RUN && !GSYS_GetNowEvent(gsys) &&
        f->alternate == 0) {
      field = f;
      break;
    }
    QJLAppMainLoopPass();
  }
  return field;
}

Field *FieldOrSkip(benchmark::State &state) {
  Field *field = RunningField();
  if (!field) state.SkipWithError("the field never opened");
  return field;
}

u32 CountActors(Field *field) {
  FldActor *a = nullptr;
  u32 i = 0, n = 0;
  while (NextActor(Field_GetActorSystem(field), &a, &i)) n++;
  return n;
}

// Two passes of the game's loop: the field's main frame, then its
// alternate one, with everything else the loop does.
void FieldFramePairOf9BlocksAnd20Actors(benchmark::State &state) {
  Field *field = FieldOrSkip(state);
  if (!field) return;
  for (auto _ : state) {
    QJLAppMainLoopPass();
    QJLAppMainLoopPass();
  }
  state.counters["blocks"] = (double)Field_GetG3DMapper(field)->chunkCount;
  state.counters["actors"] = (double)CountActors(field);
}
BENCHMARK(FieldFramePairOf9BlocksAnd20Actors);

// The V-blank flush of the field's backgrounds alone.
void FieldFrameBgSysUpdate(benchmark::State &state) {
  if (!FieldOrSkip(state)) return;
  for (auto _ : state) QJL_BGSysUpdate();
}
BENCHMARK(FieldFrameBgSysUpdate);

// The frame's whole check chain while nothing happens, against gathering
// its check record alone: what the chain's checks cost on their own.
void FieldFrameCheckChainWithNoEvent(benchmark::State &state) {
  Field *field = FieldOrSkip(state);
  GSYS *gsys = field ? GameSystem() : nullptr;
  if (!gsys) return;
  BOOL cancel, menu;
  for (auto _ : state) {
    GameEvent *event = FieldEventProvider_Grid_CheckForEvent(gsys, field, &cancel, &menu);
    if (event) {
      state.SkipWithError("the chain made an event");
      return;
    }
  }
}
BENCHMARK(FieldFrameCheckChainWithNoEvent);

void FieldFrameCheckDataAlone(benchmark::State &state) {
  Field *field = FieldOrSkip(state);
  GSYS *gsys = field ? GameSystem() : nullptr;
  if (!gsys) return;
  FieldInteractWk w;
  for (auto _ : state) {
    FieldEventProvider_InitCheckData(&w, gsys, field);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(FieldFrameCheckDataAlone);

// 10,000 step checks of the field's encounter system where the player stands.
void FieldFrameEncounterChecks10000(benchmark::State &state) {
  Field *field = FieldOrSkip(state);
  if (!field) return;
  void *enc = Field_GetEncountSystem(field);
  u32 battles = 0;
  for (auto _ : state)
    for (u32 i = 0; i < 10000; i++)
      if (EventWildBattleCall_CreateRandom(enc, 0)) battles++;
  if (battles) state.SkipWithError("a check started a battle");
}
BENCHMARK(FieldFrameEncounterChecks10000);

// One fill of the pilot's 128 x 128 window around the player, flood,
// people and all, as the pilot asks for it.
void FieldFramePilotMapFill(benchmark::State &state) {
  if (!FieldOrSkip(state)) return;
  auto map = std::make_unique<ZuraRizorMap>();
  for (auto _ : state) {
    PortMap_Fill(map.get());
    if (!map->ok) {
      state.SkipWithError("the fill found no field");
      return;
    }
  }
  state.counters["actors"] = (double)map->nActors;
}
BENCHMARK(FieldFramePilotMapFill);

// The warp under the player found among 64 (positions in 1/4096 units), the
// match being the last one.
void WarpLookupOver64Warps(benchmark::State &state) {
  constexpr u32 kWarps = 64;
  auto ed = std::make_unique<EventData>();
  std::vector<ZoneWarp> warps(kWarps);
  for (u32 i = 0; i < kWarps; i++) {
    warps[i] = {};
    warps[i].x = (s16)(i % 8 * 32);
    warps[i].z = (s16)(i / 8 * 32);
    warps[i].width = warps[i].depth = 1;
  }
  ed->warps = warps.data();
  ed->warpCount = (u16)kWarps;
  const VEC_Vec pos = {warps.back().x * 4096, 0, warps.back().z * 4096};
  u32 found = 0;
  for (auto _ : state) {
    found = GetWarpIDByPlayerPos(ed.get(), &pos);
    benchmark::DoNotOptimize(found);
  }
  if (found != kWarps - 1) state.SkipWithError("the last warp was not found");
}
BENCHMARK(WarpLookupOver64Warps);

}  // namespace field_frame_bench
