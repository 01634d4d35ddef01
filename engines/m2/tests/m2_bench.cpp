// Engine M2's system library: heap blocks against the expanded heap's own,
// archive members by number against an open handle, one main-loop pass;
// the background layers' frame update against a plain copy of the same
// bytes, a palette-sized brightness fade step, and the print queue's
// characters per call under the port's benchmark clock; a whole save of
// the game, unchanged and with one block changed, and the load of the file;
// twenty parameters of a creature record one by one against one bracketed
// descramble; a particle frame; a multi-cell sprite draw with its shadow;
// a circle wipe's 192 per-line handlers of one frame; a frame-list step
// that draws an entering row against one background layer update; two
// frames of the interactive sound system with every part enabled; a script
// of work commands through the command table against a plain switch over
// the same byte code, and a script event's start to its first command;
// the field's 3D object pass with 64 objects against the pass with none;
// a field frame with a talk window printing, 40 grass objects and rain
// against the plain frame, the map load's heap peak and one step's
// encounter check on grass;
// a field frame with the city crowd's 32 passers-by against the plain
// frame; the field's frame that swaps the zone at a matrix border; one battle turn
// of the server flow (two fights and the turn end) against putting the same
// commands into the queue directly; a ten-turn local battle through the
// battle process from its start to its exit, with and without the moves'
// records cached; one frame of the battle's view while a message prints
// against the background layers' update of what it queued; a recorded
// fifty-turn battle played back straight and in skip mode; one trainer AI
// decision of a double battle; the bag's name
// sort of a full items pocket against std::sort on the same keys; the
// creature index's habitat summary over 57 rows; the sentence input's
// search of initial S over its 271 lines against a plain prefix compare of
// the same lines; thirty senders' game beacons logged against a plain copy
// of the thirty records; a beacon search frame with sixteen beacons heard
// against the network layer's own frame over the same list; a union room
// frame with ten beacons and 40 figures against the beacon table update; a
// field frame with the beacon view's 30 lines scrolling against the view
// idle; a plaza 2D map
// update of 20 objects and 128 requests against its judge alone, and a
// scroll frame of a 64 x 64-tile room; the gift checks of 1,000 received
// records; a trade band scroll frame with 24 boxes against the band's colour
// codes; one frame of the trade scene's 3D pass with its nine particle
// systems, unit and camera curves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "card/card.h"
#include "host/asset.h"
#include "host/machine.h"
#include "host/qzgame.h"
#include "host/speed.h"
#include "os/os_arena.h"
#include "romfix/romfix.h"
#include "gx/gx_vram.h"
#include "hw/sim_hw.h"
#include "testsupport/temp_folder.h"

#include "m2/battle_rec_tool.h"
#include "m2/battle_rec.h"
#include "m2/btl_setup.h"
#include "m2/player_info.h"
#include "m2/trainer_data.h"
#include "m2/name_entry_prof_word.h"
#include "m2/evolution_demo.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/voskel_trade_views.h"
#include "m2/infinity_dungeon.h"
#include "m2/player_info.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/bg_sys.h"
#include "m2/item_menu.h"
#include "m2/bag_save.h"
#include "m2/bmpwin.h"
#include "m2/b_plist.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/play_time.h"
#include "m2/vosk_list.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/random.h"
#include "m2/zaln_system.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/wf2dmap.h"
#include "m2/mystery_data.h"
#include "kit_gift_record.h"
#include "m2/wf2dmap_draw.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/save_control.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_habitat.h"
#include "m2/voskzuv_search.h"
#include "m2/voskzuv.h"
#include "m2/cl_act.h"
#include "m2/musical_program.h"
#include "m2/musical_system.h"
#include "m2/sta_acting.h"
#include "m2/wipe.h"
#include "m2/font.h"
#include "m2/tcb.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "btlv_scd_feed.h"
#include "hid_frames.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_scu.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_string.h"
#include "m2/msgdata.h"
#include "m2/services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/vsk_met.h"
#include "m2/event_data.h"
#include "m2/event_mapchange.h"
#include "m2/fade.h"
#include "m2/brightness.h"
#include "m2/field_actor_grid.h"
#include "m2/map_matrix.h"
#include "m2/snd.h"
#include "m2/field_events.h"
#include "m2/field_weather.h"
#include "m2/encount.h"
#include "m2/field_battle_setup.h"
#include "m2/tr_ai.h"
#include "m2/field_encount.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"
#include "m2/talk_msg_win.h"
#include "m2/text_rnd.h"
#include "m2/fieldmap.h"
#include "m2/field_map_control.h"
#include "m2/field_g3d_mapper.h"
#include "m2/frame_list.h"
#include "m2/game_system.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/iss.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "mcss_fix.h"
#include "m2/palette_fade.h"
#include "m2/print_queue.h"
#include "m2/quentara_rush.h"
#include "m2/spl.h"
#include "gx/g3.h"
#include "romfix/splfix.h"
#include "m2/status_rcv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"
#include "m2/field_acmd.h"
#include "m2/field_g3d_obj.h"
#include "m2/g3d_sys.h"
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2/field_actor.h"
#include "m2/field_g3d.h"
#include "m2/field_player.h"
#include "m2/fldeff_actor.h"
#include "m2/scrcmd_actor.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "script_builder.h"
#include "gx/gx_hw.h"
#include "host/host_services.h"
#include "hw/sim_frame.h"
#include "effect_script_builder.h"
#include "m2_kit.h"
#include "kit_net.h"
#include "net_loopback.h"
#include "wm_radio_wraps.h"
#include "m2/game_comm_sys.h"
#include "m2/union_main.h"
#include "m2/net_whpipe.h"
#include "m2/qjl_net.h"
#include "m2/game_beacon.h"
#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/field_subscreen.h"
#include "m2/halox_save.h"
#include "m2/link_festival.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_effvm_particle.h"
#include "m2/particle.h"
#include "m2/town_map.h"
#include "m2/town_map_data.h"
#include "m2/trcard_screen.h"
#include "m2/qms_input.h"
#include "m2/qms_iparam.h"
#include "m2/demo3d_engine.h"

using namespace QZ_NS;

namespace {

u64 gG3Messages;

} // namespace

// The battles' sound effects are not played: nothing here answers the sound
// processor's command lists, so a long battle would use them all up and wait.
extern "C" BOOL __wrap__ZN3kav13QJL_SndSEPlayEt(u16) { return TRUE; }

extern "C" {
void __real_SIM_HandleG3Command(draw_msg *m);
void __wrap_SIM_HandleG3Command(draw_msg *m) {
  gG3Messages++;
  __real_SIM_HandleG3Command(m);
}
}

namespace {

// Before any reading of the clock: the print queue's budget is a count of
// readings, the same on every machine.
const int gBenchClock = (setenv("QZPORT_BENCH_CLOCK", "", 1), 0);

// The kit's tables, a game folder as the working directory, the heaps.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  PORT_AssetSetRom("KXCO", m2test::Kit("/KXCO.vhx").c_str());
  PORT_SetGame("KXCO");
  if (PORT_AssetsLoad("KXCO") != 1) std::abort();
  const std::string t = NewTempDir("qzm2bench");
  std::filesystem::copy(m2test::Kit("/game/KXCO"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
  CARD_Enable(TRUE);
  // No key held, the lid open.
  SIM_Write<u16>(s_ioreg9, 0x130, 0x03FF);
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  SystemInit();
  QJLAppInit();
}

void HeapBlocks(benchmark::State &state) {
  Prepare();
  std::vector<void *> live;
  for (int i = 0; i < 1000; i++) live.push_back(QJL_HeapAlloc(0, 64, FALSE));
  for (auto _ : state) {
    void *b = QJL_HeapAlloc(0, 64, FALSE);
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

void MemberByNumber(benchmark::State &state) {
  Prepare();
  u8 buf[100];
  for (auto _ : state) {
    QJL_ArcSysRead(buf, 0, 2);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(MemberByNumber);

void MemberThroughAHandle(benchmark::State &state) {
  Prepare();
  QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(0, 0);
  u8 buf[100];
  for (auto _ : state) {
    QJL_ArcToolRead(t, 2, buf);
    benchmark::DoNotOptimize(buf);
  }
  QJL_ArcToolFree(t);
}
BENCHMARK(MemberThroughAHandle);

// The ground under 10,000 positions of the kit's grid zone (GC blocks of
// two layers, 2 x 2 chunks loaded), a query per position.
void MapperTerrainQueries(benchmark::State &state) {
  Prepare();
  MapMatrix *matrix = InitMapMatrix(0);
  MapMatrix_Load(matrix, 0, 0, 0);
  FieldMapSetup setup;
  SetupLoadZoneMapTypeData(0, nullptr, &setup, matrix);
  setup.texMode = 0;
  FieldG3DMapper *m = FieldG3DMapper_Create(0, 0);
  FieldG3DMapper_CreateMap(m, &setup, nullptr);
  const VEC_Vec player = {0x100000, 0, 0x100000};
  FieldG3DMapper_SetPlayerPos(m, &player);
  FieldG3DMapper_UpdateSync(m);
  std::vector<VEC_Vec> at;
  for (u32 i = 0; i < 10000; i++)
    at.push_back(VEC_Vec{(FX_fx32)((i * 7919u) % 0x400000), 0, (FX_fx32)((i * 104729u) % 0x400000)});
  MapTerrainSamplerOutput out;
  u64 layers = 0;
  for (auto _ : state) {
    for (const VEC_Vec &p : at) {
      FieldG3DMapper_GetTerrainAll(m, &p, &out);
      layers += (u64)out.count;
    }
  }
  benchmark::DoNotOptimize(layers);
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)at.size());
  FieldG3DMapper_Free(m);
  FreeMapMatrix(matrix);
}
BENCHMARK(MapperTerrainQueries);

// The engine as the boot leaves it, with its save control.
void Started() {
  Prepare();
  static bool started = false;
  if (started) return;
  started = true;
  QJLAppInstallIrqs();
  GameInit();
}

void MainLoopPass(benchmark::State &state) {
  Started();
  for (auto _ : state) QJLAppMainLoopPass();
}

// A whole save through the game data, one step a frame; with an argument
// of 1 one block changes before each save. The frames a save takes are a
// counter.
void GameSave(benchmark::State &state) {
  Started();
  static GameData *gd = GameData_Create(1);
  u8 *block = (u8 *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), 45);
  u64 frames = 0;
  for (auto _ : state) {
    if (state.range(0)) block[0]++;
    GameData_StartSave(gd);
    u32 r;
    do r = GameData_UpdateSave(gd), frames++;
    while (r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN);
    if (r != SAVE_STEP_DONE) std::abort();
  }
  state.counters["frames"] = benchmark::Counter((double)frames / (double)state.iterations());
}
BENCHMARK(GameSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The load of the 512 KiB file with both copies whole.
void SaveLoad(benchmark::State &state) {
  Started();
  SaveControl *save = SaveControl_GetInstance();
  SaveControl_StartSave(save);
  while (SaveControl_ContinueSave(save) < SAVE_STEP_DONE) {
  }
  SaveControl_StartSave(save);  // the second copy too
  while (SaveControl_ContinueSave(save) < SAVE_STEP_DONE) {
  }
  for (auto _ : state)
    if (SaveControl_Reload(save) != SAVE_LOAD_OK) std::abort();
}
BENCHMARK(SaveLoad)->Unit(benchmark::kMillisecond);

// All eight layers upload a full 64 x 64-tile screen (8 KB each) in one
// frame update.
void BGSysUpdateAllLayers(benchmark::State &state) {
  Prepare();
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A | GX_VRAM_B, 0, GX_VRAM_C, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(1);
  for (u32 l = 0; l < 8; l++) {
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x2000;
    h.screenSize = 4;
    h.screenBase = (u8)(l % 4 * 4);
    h.charAreaSize = 0x4000;
    QJL_BGSysCreateBG(l, &h, BG_MODE_TEXT);
  }
  for (auto _ : state) {
    for (u32 l = 0; l < 8; l++) QJL_BGSysQueueScrLoad(l);
    QJL_BGSysUpdate();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 8 * 0x2000);
  QJL_BGSysFree();
}
BENCHMARK(BGSysUpdateAllLayers);

// The peer: the same bytes copied with memcpy.
void CopyOfEightScreens(benchmark::State &state) {
  std::vector<u8> from(8 * 0x2000, 1), to(8 * 0x2000);
  for (auto _ : state) {
    for (u32 l = 0; l < 8; l++) std::memcpy(to.data() + l * 0x2000, from.data() + l * 0x2000, 0x2000);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * 8 * 0x2000);
}
BENCHMARK(CopyOfEightScreens);

// One step of a fade of 512 colours (two 256-colour slots).
void PaletteFadeStep512(benchmark::State &state) {
  Prepare();
  std::vector<u16> from(512), to(512);
  for (u32 i = 0; i < 512; i++) from[i] = (u16)(i * 37 & 0x7FFF);
  u8 y = 0;
  for (auto _ : state) {
    BlendColors(from.data(), to.data(), 512, y, 0x7FFF);
    y = (u8)((y + 2) & 15);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 512);
}
BENCHMARK(PaletteFadeStep512);

// A 400-character message drawn through the queue with the default budget
// and with a small one: the calls it takes, and the characters a call draws.
void PrintQueueMain(benchmark::State &state) {
  Prepare();
  (void)gBenchClock;
  static const char *paths[24];
  for (u32 i = 0; i < 24; i++) paths[i] = i == 23 ? "a/0/2/3" : "a/0/0/0";
  QJL_ArcSysInit(paths, 24);
  QJL_TextRndInitColorIndexLUT();
  QJL_TextRndInit(1);
  QJL_Font *font = QJL_FontCreate(23, 0, FONT_CACHED, FALSE, 1);
  QJL_Bitmap *bitmap = QJL_BitmapCreate(32, 24, 32, 1);
  QJL_StrBuf *text = QJL_StrBufCreate(401, 1);
  for (u32 i = 0; i < 400; i++) QJL_StrBufAppend(text, i % 40 == 39 ? (u16)CHAR_CR : (u16)('A' + i % 26));
  PrintQueue *q = PrintQueue_Create(1024, 1);
  PrintQueue_SetQueueAlways(q, TRUE);
  PrintQueue_SetTimeLimit(q, (u64)state.range(0));
  u64 calls = 0;
  for (auto _ : state) {
    PrintQueue_Print(q, bitmap, 0, 0, text, font);
    do {
      u32 *count = (u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT);
      __atomic_add_fetch(count, 1, __ATOMIC_RELEASE);  // a frame each call
      calls++;
    } while (!PrintQueue_Main(q));
  }
  state.counters["calls"] = benchmark::Counter((double)calls / (double)state.iterations());
  state.counters["chars_per_call"] = benchmark::Counter(400.0 * (double)state.iterations() / (double)calls);
  state.counters["budget_ticks"] = (double)state.range(0);
  PrintQueue_Free(q);
  QJL_StrBufFree(text);
  QJL_BitmapFree(bitmap);
  QJL_FontFree(font);
}
BENCHMARK(PrintQueueMain)->Arg(PRINTQUEUE_DEFAULT_TICKS)->Arg(40);

// A creature of the kit's species 1 at level 30.
BoxVsk *Creature() {
  static BoxVsk c;
  static bool made = false;
  if (!made) {
    made = true;
    QVL_PersonalInit(0);
    QVL_CreateVsk(&c, 1, 30, 7, 0, 0x1234);
  }
  return &c;
}

// Species, item, trainer, experience, friendship, ability, the six effort
// values, the four moves, nature, form, ball and the met level.
const u32 kTwentyParams[20] = {5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 54, 55, 56, 57, 112, 111, 152, 153};

void TwentyParamsOneByOne(benchmark::State &state) {
  Prepare();
  BoxVsk *c = Creature();
  for (auto _ : state)
    for (u32 p : kTwentyParams) benchmark::DoNotOptimize(QVL_VskGetParam(c, p, nullptr));
}
BENCHMARK(TwentyParamsOneByOne);

void TwentyParamsBracketed(benchmark::State &state) {
  Prepare();
  BoxVsk *c = Creature();
  for (auto _ : state) {
    BOOL token = QVL_VskDecrypt(c);
    for (u32 p : kTwentyParams) benchmark::DoNotOptimize(QVL_VskGetParam(c, p, nullptr));
    QVL_VskReEncrypt(c, token);
  }
}
BENCHMARK(TwentyParamsBracketed);

// A full recording: four parties of six, four trainer clients and the whole
// 3,071 bytes of input, stored into and loaded from the current recording.
BtlSetup *FullRecordedSetup() {
  BtlSetup *s = BtlSetup_Create(0);
  std::memset(s, 0, sizeof *s);
  u8 compact[112] = {};
  PartyVsk c;
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) {
    s->parties[i] = VoskParty_Create(0);
    VoskParty_InitCore(s->parties[i], 6);
    for (u32 k = 0; k < 6; k++) {
      compact[0] = (u8)(i * 6 + k + 1);
      compact[6] = (u8)(k + 1);
      compact[96] = 50;
      BattleRecTool_LoadVsk(compact, &c);
      VoskParty_AddVsk(s->parties[i], &c);
    }
    s->playerInfos[i] = PlayerInfo_Create(0);
    s->trainers[i] = TrainerBattleSetup_Create(0);
  }
  BtlSetup_AllocRecBuffer(s, 0);
  s->recLength = BTL_REC_BUFFER - 1;
  for (u32 i = 0; i < s->recLength; i++) s->recBuffer[i] = (u8)i;
  return s;
}

void FreeRecordedSetup(BtlSetup *s) {
  QJL_HeapFree(s->playerInfos[0]);
  s->playerInfos[0] = nullptr;
  BtlSetup_Free(s);
}

void RecordToolStore(benchmark::State &state) {
  Prepare();
  BattleRec_Init(0);
  BtlSetup *s = FullRecordedSetup();
  for (auto _ : state) {
    BattleRecTool_StoreSetup(s);
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = 6104;
  FreeRecordedSetup(s);
  freeVSPlayerBlkClearPtr();
}
BENCHMARK(RecordToolStore);

void RecordToolLoad(benchmark::State &state) {
  Prepare();
  BattleRec_Init(0);
  BtlSetup *s = FullRecordedSetup();
  BattleRecTool_StoreSetup(s);
  BtlSetup *replay = FullRecordedSetup();
  for (auto _ : state) {
    if (!BattleRecTool_LoadSetup(replay, 0, 0)) state.SkipWithError("the recording didn't load");
    benchmark::ClobberMemory();
  }
  FreeRecordedSetup(replay);
  FreeRecordedSetup(s);
  freeVSPlayerBlkClearPtr();
}
BENCHMARK(RecordToolLoad);

// The in-run peer: the same 6,104 body bytes copied plainly.
void RecordBodyMemcpy(benchmark::State &state) {
  std::vector<u8> from(6104, 0x5A), to(6104);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RecordBodyMemcpy);

} // namespace

namespace {

std::vector<u8> gSplWork;
size_t gSplAt;
void *SplAlloc(u32 size) {
  void *p = gSplWork.data() + gSplAt;
  gSplAt += (size + 3) & ~3u;
  return p;
}

// One particle frame, simulation and drawing: 24 emitters of one particle
// a step living nine steps, so the 200 particles of the pool are all in
// use; the counter gives the geometry messages of a frame.
void ParticleFrame(benchmark::State &state) {
  Prepare();
  gSplWork.assign(0x10000, 0);
  gSplAt = 0;
  romfix::SplEmitterDef d;
  d.flags = 1;  // a sphere
  d.radius = 4096;
  d.speedAway = 64;
  d.particleLife = 9;
  d.gravity = romfix::Bytes{0, 0, 0xF0, 0xFF, 0, 0, 0, 0};
  romfix::SplTextureDef t;
  t.param = 3 | 1u << 4 | 1u << 8;
  t.image.assign(64, 1);
  static romfix::Bytes file = romfix::SplResource({d}, {t});
  SPLManager *m = SPLManager_New(SplAlloc, 24, 200, 5, 6, 63);
  SPLManager_LoadResources(m, file.data());
  const VEC_Vec at = {0, 0, 0};
  for (int i = 0; i < 24; i++) SPLManager_CreateEmitter(m, 0, &at);
  for (int i = 0; i < 10; i++) SPLManager_Update(m);
  MTX_Mtx43 view;
  MTX_Identity43_(&view);
  u64 frames = 0;
  gG3Messages = 0;
  for (auto _ : state) {
    SPLManager_Update(m);
    SPLManager_Draw(m, &view);
    frames++;
  }
  state.counters["particles"] = (double)(m->particleCapacity - m->freeParticles.count);
  state.counters["g3_messages"] = frames ? (double)gG3Messages / (double)frames : 0;
}
BENCHMARK(ParticleFrame);

// One draw of a loaded multi-cell sprite of three parts, each with its
// shadow; the counter gives the geometry messages of a draw.
void McssDraw(benchmark::State &state) {
  Prepare();
  // The fixture's archives 11 and 12, whatever an earlier case left in the
  // path list.
  static const char *paths[13];
  for (u32 i = 0; i < 13; i++) paths[i] = i == 11 ? "mcss/1" : i == 12 ? "mcss/2" : "a/0/0/0";
  QJL_ArcSysInit(paths, 13);
  if (!mcssfix::WriteArchives("mcss")) std::abort();  // the game folder's own stay
  MCSSSys *sys = MCSSSys_Create(1, 0);
  const MCSSLoadInfo info = {12, mcssfix::CHARS, mcssfix::PLTT, mcssfix::CELLS, mcssfix::ANIMS,
                             mcssfix::MULTI, mcssfix::MULTI_ANIMS, (s32)mcssfix::QUADS, 0};
  MCSS *s = MCSSSys_Add(sys, 0, 0, 0, &info);
  SIM_VCountPin(195);
  for (int i = 0; i < 3; i++) QJL_TCBMgrUpdate(QJL_VBlankGetTCBMgr());
  SIM_VCountPin(-1);
  if (!s || !(s->flags & MCSS_LOADED)) std::abort();
  u64 draws = 0;
  gG3Messages = 0;
  for (auto _ : state) {
    MCSSSys_Draw(sys);
    draws++;
  }
  state.counters["g3_messages"] = draws ? (double)gG3Messages / (double)draws : 0;
  MCSSSys_Free(sys);
}
BENCHMARK(McssDraw);
// One frame of a running circle wipe: the H-blank list once per visible line.
void CircleWipeLines(benchmark::State &state) {
  Prepare();
  QJL_WipeSet(3, WIPE_CIRCLE_OUT, 0, WIPE_BLACK, 1000, 1, 0);
  QJL_VBlankUpdate();
  QJL_WipeMain();
  QJL_VBlankUpdate();
  GXi_Reg16(GX_REG_DISPSTAT) |= 2;
  for (auto _ : state)
    for (int line = 0; line < 192; line++) {
      SIM_VCountPin(line);
      QJL_HBlankTCBUpdate();
    }
  SIM_VCountPin(-1);
  GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
  QJL_WipeForceEnd();
  QJL_VBlankUpdate();
}
BENCHMARK(CircleWipeLines);

// Layer 0 as a 256 x 256 text layer on heap 1.
void TextLayer() {
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(1);
  QJL_BGSysHeader h{};
  h.screenBufferSize = 0x800;
  h.screenSize = 1;
  h.screenBase = 31;
  h.charBase = 1;
  h.charAreaSize = 0x4000;
  QJL_BGSysCreateBG(0, &h, BG_MODE_TEXT);
}

// A frame-list scroll step that starts a row: the entering row drawn from
// its slot and its text window, the layer moved; all six rows visible.
void FrameListScrollRow(benchmark::State &state) {
  Prepare();
  TextLayer();
  BmpWin_InitAllocator(1);
  FrameListSetup s = {};
  s.bgFrame2 = FRAMELIST_NO_LAYER;
  s.rowWidth = 28;
  s.rowHeight = 4;
  s.textX = 1;
  s.textY = 1;
  s.textWidth = 10;
  s.textHeight = 2;
  const u8 speeds[6] = {16, 8, 4, 2, 1, 1};
  std::memcpy(s.speeds, speeds, 6);
  s.maxItems = 200;
  s.rowScreenCount = 1;
  s.pageRows = 6;
  FrameList *list = FrameList_Create(&s, 1);
  romfix::Bytes pal = romfix::Varc({romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(64, 0x1234))})});
  QJL_ArcTool *arc = QJL_ArcSysCreateMemoryHandle(pal.data(), (u32)pal.size(), 1);
  FrameList_LoadCursorPalette(list, arc, 0, 2, 3);
  QJL_ArcToolFree(arc);
  for (u32 i = 0; i < 200; i++) FrameList_AddItem(list, 0, (s32)i);
  while (FrameList_Draw(list)) {
  }
  for (auto _ : state) {
    list->scroll = 0;
    list->speed = 16;
    list->rowsLeft = 1;
    list->framesLeft = 0;
    list->returnMode = FRAMELIST_WAIT;
    list->mode = FRAMELIST_SCROLLING;
    benchmark::DoNotOptimize(FrameList_Main(list));
  }
  FrameList_Free(list);
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}
BENCHMARK(FrameListScrollRow);

// The peer: one frame update that uploads that layer's 2 KB screen.
void BGSysUpdateOneLayer(benchmark::State &state) {
  Prepare();
  TextLayer();
  for (auto _ : state) {
    QJL_BGSysQueueScrLoad(0);
    QJL_BGSysUpdate();
  }
  QJL_BGSysFree();
}
BENCHMARK(BGSysUpdateOneLayer);
// Two frames of the interactive sound system (one that moves the every
// other frame parts, one that doesn't) with all six parts enabled, sixteen
// 3D sources and the player walking.
void IssFrames(benchmark::State &state) {
  Started();
  // The game's archives again: an earlier case points the reader elsewhere.
  static const char *paths[ARC_COUNT];
  for (u32 i = 0; i < ARC_COUNT; i++) paths[i] = VARC_PATH_LIST[i];
  QJL_ArcSysInit(paths, ARC_COUNT);
  static GameData *gd = GameData_Create(1);
  ISS *iss = ISS_Create(gd, 1);
  ISS_Update(iss);  // the music is chosen: none
  PlayerState *player = GameData_GetPlayerState(gd);
  player->zoneId = 10;
  ISSRoadSys_Enable(iss->road);
  ISSCitySys_Enable(iss->city);
  ISSDungeonSys_Enable(iss->dungeon);
  ISSZoneSys_Enable(iss->zone, 20);
  ISSSwitchSys_Enable(iss->sw);
  ISS3DSoundSys_Enable(iss->sound3d);
  const VEC_Vec eye = {0, 0, 0}, target = {0, 0, -4096};
  ISS3DSoundSys_SetListener(iss->sound3d, &eye, &target);
  for (u32 i = 0; i < ISS_3D_UNITS; i++) {
    const VEC_Vec at = {(s32)i * 0x8000 - 0x40000, 0x1000, -(s32)i * 0x4000};
    ISS3DSoundSys_EnableUnit(iss->sound3d, i, 0x100000, 127);
    ISS3DSoundSys_SetUnitLocation(iss->sound3d, i, &at);
  }
  s32 step = 0;
  for (auto _ : state) {
    player->pos.x = (++step & 63) << 12;
    ISS_Update(iss);
    ISS_Update(iss);
  }
  ISS_Free(iss);
}
BENCHMARK(IssFrames);

// A game system over the engine as the boot leaves it, with the field's
// heaps, for the field cases.
// The field's heaps as the field process makes them, for benchmarks that
// open a field themselves; dropped again before a process makes its own.
void MakeFieldHeaps() {
  QJL_HeapCreateChild(1, 32, 0x40000);
  QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
  QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);
  if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
}
void DropFieldHeaps() {
  QJL_HeapDelete(FIELD_PARTICLE_HEAP);
  QJL_HeapDelete(FIELD_WEATHER_HEAP);
  QJL_HeapDelete(FIELD_CLACT_HEAP);
  QJL_HeapDelete(32);
}
GameSystem *FieldGameSystem() {
  Started();
  static GameSystem sys{};
  static bool made = false;
  // The game's archives, each time: other benchmarks point the archive
  // system at their own files.
  static const char *paths[ARC_COUNT];
  for (u32 i = 0; i < ARC_COUNT; i++) paths[i] = VARC_PATH_LIST[i];
  QJL_ArcSysInit(paths, ARC_COUNT);
  if (!made) {
    made = true;
    // The kit lacks some members the game system opens, which the boot's
    // assertion screen would stop on.
    QJL_DebugSetAssertFailCallback(nullptr);
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    GSYS_Create(&sys, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    MakeFieldHeaps();
  }
  return &sys;
}

// The trade station's full scene brought to its first particles (frame
// 160), then its 3D pass alone, frame after frame.
void TradeScene3DPass(benchmark::State &state) {
  FieldGameSystem();
  QJL_TextRndInit(0);
  // The trade makes its own heaps: the field's give it room.
  DropFieldHeaps();
  if (QJL_HeapGetSize(VOSKELTRADE_GFX_HEAP) || QJL_HeapGetHighestAllocatableSize(1) < VOSKELTRADE_DEMO_HEAP_SIZE + 0x1000) {
    state.SkipWithError("no room for the trade's heaps");
    MakeFieldHeaps();
    return;
  }
  static PartyVsk a, b;
  VoskParty_CreateVsk(&a, 1, 10, 0x1234, 0, 0x5678);
  VoskParty_CreateVsk(&b, 1, 12, 0x4321, 0, 0x8765);
  static VoskelTradeParam param;
  param = {};
  param.demoVrenA = &a;
  param.demoVrenB = &b;
  QJL_Proc *proc = QJL_ProcCreate(-1, &VOSKELTRADE_QXT_TRADE_PROC_FUNCTIONS, &param, 0);
  BOOL ended = FALSE;
  VoskelTradeWork *w = nullptr;
  for (int n = 0; n < 1000 && !ended; n++) {
    ended = QJL_ProcUpdate(proc);
    QJL_WipeMain();
    w = (VoskelTradeWork *)proc->work;
    if (w && w->step == VoskelTradeDemoMiddle_Run && w->frameCount >= 160) break;
  }
  if (ended || !w || w->step != VoskelTradeDemoMiddle_Run) {
    state.SkipWithError("the trade scene never reached its timeline");
  } else {
    for (auto _ : state) Vosktrade3D_Update3DScene(w);
  }
  for (int n = 0; n < 3000 && !ended; n++) ended = QJL_ProcUpdate(proc), QJL_WipeMain();
  QJL_ProcFree(proc);
  MakeFieldHeaps();
}
BENCHMARK(TradeScene3DPass);

// The map load of the kit's zone: the seven map-load frames and the spawn
// finish (the open before and the close after are not timed).
void FieldMapLoad(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  u32 peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Field *field = Field_Create(sys, 32);
    Field_CallRoutines(sys, field);  // the open
    state.ResumeTiming();
    for (u32 i = 0; i < FIELD_MAP_LOAD_STEPS + 1; i++) {
      Field_CallRoutines(sys, field);
      // The field heap's use after each step (read between steps, so a
      // block freed within one is not seen).
      peak = std::max(peak, QJL_HeapGetSize(32) - QJL_HeapGetFreeSize(32));
    }
    state.PauseTiming();
    if (!Field_CheckMapLoadFinished(field)) std::abort();
    Field_RequestClose(field);
    while (!Field_CallRoutines(sys, field)) {
    }
    Field_Free(field);
    state.ResumeTiming();
  }
  state.counters["heap_peak"] = (double)peak;
  state.counters["heap_size"] = (double)QJL_HeapGetSize(32);
}
BENCHMARK(FieldMapLoad)->Unit(benchmark::kMicrosecond);

// One running field frame: the main frame and the alternate frame (its
// in-run peer: one layer's update, BGSysUpdateOneLayer).
void FieldRunFrame(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  for (auto _ : state) {
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
  }
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
}
BENCHMARK(FieldRunFrame);

// The running frame with 40 effect objects: grass at rest on the player's
// tile, updated by the effect system's tasks and drawn in the 3D pass (its
// in-run peer: the same frame and pass without them, Arg 0).
void FieldFrameWithEffects(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
  for (int64_t i = 0; i < state.range(0); i++)
    if (!GrassTask_Start(Field_GetFieldEffects(field), player, 0, (u32)i % 8)) std::abort();
  for (auto _ : state) {
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
    FieldRenderPhase2_Fieldmap(field);
  }
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
}
BENCHMARK(FieldFrameWithEffects)->Arg(0)->Arg(40);

// The running frame in the rain: its drops spawned, moved and drawn as
// objects, its fog and light (its in-run peer: the same frame in clear
// weather, Arg 0).
void FieldFrameWithRain(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  FieldWeather *weather = Field_GetWeatherSystem(field);
  SetWeatherInit(weather, state.range(0) ? FIELD_WEATHER_RAIN : FIELD_WEATHER_CLEAR, FIELD_WEATHER_HEAP);
  for (u32 i = 0; i < 8; i++) Field_CallRoutines(sys, field);
  if (weather->tasks[0]->state != WEATHER_STATE_MAIN) std::abort();
  for (auto _ : state) {
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
    FieldRenderPhase2_Fieldmap(field);
  }
  state.counters["drops"] = (double)weather->tasks[0]->particleCount;
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
}
BENCHMARK(FieldFrameWithRain)->Arg(0)->Arg(1);

// The busy running frame: a talk window printing letter by letter (printed
// again once it ends), 40 grass objects and rain (its in-run peer: the same
// frame and 3D pass with none of them, Arg 0).
void FieldFrameBusy(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  const bool busy = state.range(0) != 0;
  MsgBGPrinter *printer = Field_GetMsgBGSys(field);
  if (!printer) std::abort();
  FieldG2D_Prepare3DSurface(field);
  QJL_TextRndInitColorIndexLUT();
  QJL_TextRndInit(0);
  SIM_UISettingSet("textspeed", 1);
  QJL_StrBuf *text = QJL_StrBufCreate(64, 32);
  for (char c : std::string("The tall grass sways in the warm rain today")) QJL_StrBufAppend(text, (u16)c);
  TalkMsgWinSlot *slot = nullptr;
  // The balloon keeps pointing at its speaker's position while it is open.
  const VEC_Vec speaker = field->playerPos;
  FieldWeather *weather = Field_GetWeatherSystem(field);
  if (busy) {
    FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
    for (u32 i = 0; i < 40; i++)
      if (!GrassTask_Start(Field_GetFieldEffects(field), player, 0, i % 8)) std::abort();
    SetWeatherInit(weather, FIELD_WEATHER_RAIN, FIELD_WEATHER_HEAP);
    slot = ActorMsgWin_CheckAndCreate(printer, 0, &speaker, text, TALKMSG_FRAME_NORMAL, 0);
    if (!slot) std::abort();
  }
  for (u32 i = 0; i < 16; i++) Field_CallRoutines(sys, field);
  u64 prints = 0;
  for (auto _ : state) {
    if (slot && MsgBGPrinter_TalkWinMain(slot)) {
      MsgBGPrinter_TalkWinPrintStr(slot, text);
      prints++;
    }
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
    FieldRenderPhase2_Fieldmap(field);
  }
  state.counters["prints"] = (double)prints;
  if (slot) {
    MsgBGPrinter_DeleteTalkWin(slot);
    for (u32 i = 0; i < 20 && !MsgBGPrinter_WaitTalkWinClose(slot); i++) Field_CallRoutines(sys, field);
  }
  QJL_StrBufFree(text);
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
}
BENCHMARK(FieldFrameBusy)->Arg(0)->Arg(1);

// A field frame with the city crowd's frame of 32 passers-by: the kit's
// zone 562 keeps the pool full (its zero interval respawns a record the
// frame it frees), each walking, stepping aside or deciding (its in-run
// peer: the same field frame without the crowd, Arg 0).
void CrowdFrameOf32(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  const bool crowd = state.range(0) != 0;
  auto *w = new QuentaraRushWork{};
  if (crowd) {
    field->zoneState.zone = 562;
    QuentaraRush_Init(nullptr, field, w);
    if (!w->player) std::abort();
  }
  u64 active = 0, frames = 0;
  for (auto _ : state) {
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
    if (!crowd) continue;
    QuentaraRush_Update(nullptr, field, w);
    for (const QuentaraPasserby &p : w->passersby) active += p.active;
    frames++;
  }
  state.counters["passersby"] = frames ? (double)active / (double)frames : 0;
  if (crowd) QuentaraRush_Free(nullptr, field, w);
  delete w;
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
}
BENCHMARK(CrowdFrameOf32)->Arg(0)->Arg(1);

// One step's encounter check on the kit's grass patch that meets nothing:
// the terrain, the manager with the lead's flags, the rate and the roll
// (the generator pinned to a seed whose roll passes no rate below 71).
void EncounterCheck(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  PlayerState *player = GSYS_GetPlayerState(sys);
  const u16 zone = player->zoneId;
  const VEC_Vec pos = player->pos;
  player->zoneId = 0;
  player->pos = {(8 << GRID_SHIFT) + (FX_fx32)GRID_HALF_TILE, 0, (20 << GRID_SHIFT) + (FX_fx32)GRID_HALF_TILE};
  FieldMapControl_LoadZone(sys, 0);
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  EncSys *enc = Field_GetEncountSystem(field);
  if (!EncSys_IsActive(enc, 1)) std::abort();
  EncountState *es = GameData_GetEncountState(GSYS_GetGameData(sys));
  for (auto _ : state) {
    es->steps = 10;
    es->rate = 0;
    PortGame_PinLC();
    if (EventWildBattleCall_CreateRandom(enc, 0)) std::abort();
  }
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
  player->zoneId = zone;
  player->pos = pos;
  FieldMapControl_LoadZone(sys, zone);
}
BENCHMARK(EncounterCheck);

// The running frame in which the player crosses into another zone's matrix
// cell and the zone is swapped without a reload (its in-run peer: the
// ordinary running frame, FieldRunFrame). Before each, the field is told
// the player stood in another zone, a step away.
void FieldSeamlessSwapFrame(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  PlayerState *player = GSYS_GetPlayerState(sys);
  const u16 zone = player->zoneId;
  const VEC_Vec pos = player->pos;
  player->zoneId = 20;
  // Tile (4, 4), inside the first cell.
  player->pos = {(4 << GRID_SHIFT) + (FX_fx32)GRID_HALF_TILE, 0, (4 << GRID_SHIFT) + (FX_fx32)GRID_HALF_TILE};
  FieldMapControl_LoadZone(sys, 20);  // matrix 0, whose first cell is zone 3's
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  for (auto _ : state) {
    state.PauseTiming();
    field->zoneState.zone = 4;
    field->zoneState.pos.x += 1;
    state.ResumeTiming();
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
    state.PauseTiming();
    if (field->zoneState.zone == 4) std::abort();  // no swap was made
    state.ResumeTiming();
  }
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
  player->zoneId = zone;
  player->pos = pos;
  FieldMapControl_LoadZone(sys, zone);
}
BENCHMARK(FieldSeamlessSwapFrame)->Unit(benchmark::kMicrosecond);
// A door warp from the step onto the door to the first running frame in
// the new zone, through the game system: the departure, the close, the
// zone swap, the open and the arrival. Counts the frames it took.
void DoorWarp(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  // The field process makes its own heaps.
  DropFieldHeaps();
  LoadFieldGlueOverlay();
  auto run = [&](GameEvent *event) {
    GSYS_SetNowEvent(sys, event);
    int frames = 0;
    while (GSYS_CheckNowEvent(sys) && frames < 2000) {
      GSYS_Update(sys);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_SndUpdate();
      PORT_Sleep(0);  // as the frame's wait does: a music change loads on the loader thread
      frames++;
    }
    return frames;
  };
  run(EventFieldOpen_Create(sys));
  int frames = 0;
  for (auto _ : state) {
    ZoneWarp door{};
    door.destZone = GSYS_GetPlayerState(sys)->zoneId;
    frames = run(EventMapChangeWarp_CreateFromEntity(sys, GSYS_GetField(sys), &door, 0));
  }
  state.counters["frames"] = frames;
  if (Field *field = GSYS_GetField(sys)) run(CreateFieldCloseEvent(sys, field));
  UnloadFieldGlueOverlay();
  MakeFieldHeaps();
}
BENCHMARK(DoorWarp)->Unit(benchmark::kMillisecond);
// A counting loop of work commands: add, compare, jump back while less;
// three commands a turn, 3,333 turns and the halt.
constexpr u16 kLoopTurns = 3333;
std::vector<u8> CountingScript() {
  m2kit::Script s;
  s.Label("loop").Cmd("WorkAdd", {0x8000, 1}).Cmd("WorkCmpConst", {0x8000, kLoopTurns});
  s.Cmd("VMJumpIf", {0, "loop"}).Cmd("VMHalt");
  return s.Bytes();
}

void ScriptDispatch(benchmark::State &state) {
  Prepare();
  std::vector<u8> code = CountingScript();
  ScriptWork *work = ScriptWork_Create(0, nullptr, nullptr, 1, 0);
  FieldScriptEnvInit init{0, 1, 0, 0, work};
  VMInitParam p{SCRIPT_STACK, SCRIPT_REGISTERS, EVCMD_TABLE, FieldScript_GetBaseCommandCount(), nullptr, 0, 1000};
  VM *vm = VM_Create(0, &p);
  VM_ChangeEnv(vm, CreateFieldScriptEnv(&init, 0));
  for (auto _ : state) {
    work->local[0] = 0;
    VM_LoadScript(vm, code.data());
    vm->scriptData = code.data();
    vm->scriptSize = (u32)code.size();
    VM_SetCallbackVerifier(vm, FieldScript_OpcodeGuard, nullptr);
    VM_Run(vm);
    if (work->local[0] != kLoopTurns) std::abort();
  }
  state.SetItemsProcessed((s64)state.iterations() * (3 * kLoopTurns + 1));
  vm->scriptData = nullptr;
  FreeFieldScriptEnv(vm->env);
  VM_Free(vm);
  ScriptWork_Free(work);
}
BENCHMARK(ScriptDispatch);

// The same byte code through one switch: operands read little-endian, the
// local value in a plain array, no access check.
void ScriptSwitchLoop(benchmark::State &state) {
  std::vector<u8> code = CountingScript();
  u16 local[1];
  u8 cmp = 0;
  for (auto _ : state) {
    local[0] = 0;
    const u8 *pc = code.data();
    auto rd16 = [&pc] {
      u16 v = (u16)(pc[0] | pc[1] << 8);
      pc += 2;
      return v;
    };
    for (bool run = true; run;) {
      switch (rd16()) {
      case 38: {  // WorkAdd var, any
        u16 id = rd16();
        local[id - 0x8000] = (u16)(local[id - 0x8000] + rd16());
        break;
      }
      case 25: {  // WorkCmpConst var, u16
        u16 id = rd16(), v = rd16();
        cmp = local[id - 0x8000] < v ? 0 : local[id - 0x8000] == v ? 1 : 2;
        break;
      }
      case 31: {  // VMJumpIf u8, rel
        u8 c = *pc++;
        s32 off = (s32)((u32)pc[0] | (u32)pc[1] << 8 | (u32)pc[2] << 16 | (u32)pc[3] << 24);
        pc += 4;
        if (c == 0 && cmp == 0) pc += off;
        break;
      }
      default: run = false;
      }
    }
    benchmark::DoNotOptimize(local[0]);
  }
  state.SetItemsProcessed((s64)state.iterations() * (3 * kLoopTurns + 1));
}
BENCHMARK(ScriptSwitchLoop);

// A script event made and run to its first command (a halt): the id
// resolved over the global rows, the file read from archive 56, the machine
// built; then freed.
void ScriptStart(benchmark::State &state) {
  Started();
  static const char *paths[ARC_COUNT];
  for (u32 i = 0; i < ARC_COUNT; i++) paths[i] = VARC_PATH_LIST[i];
  QJL_ArcSysInit(paths, ARC_COUNT);
  std::vector<romfix::Bytes> members(1235);
  members[1234] = m2kit::ScriptFile({m2kit::Script().Cmd("VMHalt")});
  std::filesystem::create_directories("a/0/5");
  if (!romfix::WriteFile("a/0/5/6", romfix::Varc(members))) std::abort();
  if (!QJL_HeapGetBase(SCRIPT_HEAP)) QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x20000);
  // The game data goes when it ends, so it doesn't split heap 1 for the
  // benchmarks after it.
  GameData *gd = GameData_Create(1);
  GameSystem sys{};
  sys.gameData = gd;
  for (auto _ : state) {
    GameEvent *ev = EventScriptCall_Create(&sys, 2000, nullptr);
    GameEvent_RunCallback(ev);  // the halt's frame
    if (!GameEvent_RunCallback(ev)) std::abort();
    GameEvent_Free(ev);
  }
  GameData_Free(gd);
}
BENCHMARK(ScriptStart);

} // namespace

// A walk route of 29 entries past three people in the way.
void WalkRoutePastBlockedTiles(benchmark::State &state) {
  Started();
  GameData *gd = GameData_Create(1);  // freed at the end, as ScriptStart's
  FldActSys *actors = GameData_GetActorSystem(gd);
  FieldActor *walker = CreateNewActorByParam(actors, 0, 5, 1, 1, 3, 0, 0);
  std::vector<FieldActor *> blockers;
  for (s32 x : {4, 9, 14}) blockers.push_back(CreateNewActorByParam(actors, x, 5, 1, (u32)(60 + x), 3, 0, 0));
  ScriptSubwork sub{};
  sub.actorSys = actors;
  FieldScriptEnv env{};
  env.subwork = &sub;
  WalkRouteParam p{};
  p.env = &env;
  p.x = 20;
  p.z = 8;
  AcmdEntry list[ROUTE_ENTRIES];
  for (auto _ : state) {
    p.axisOrder = 0;
    CreateRouteActionQueue(list, walker, &p);
    benchmark::DoNotOptimize(list[ROUTE_ENTRIES - 1].code);
  }
  if (list[ROUTE_ENTRIES - 1].code != 253) std::abort();  // the route fills the list
  for (FieldActor *b : blockers) DeleteActor(b);
  DeleteActor(walker);
  GameData_Free(gd);
}
BENCHMARK(WalkRoutePastBlockedTiles);

// The field's 3D object pass over 64 objects of one model, against the same
// pass over an empty system.
void FieldG3DObjectsDraw(benchmark::State &state) {
  Started();
  g3dfix::FillRomTables();
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 1, nullptr);
  static romfix::Bytes arc = romfix::Varc({g3dfix::Bmd0({g3dfix::Model("m", {"root"})})});
  QJL_ArcTool *handle = QJL_ArcSysCreateMemoryHandle(arc.data(), (u32)arc.size(), 1);
  FieldG3DObjSystem *objects = FieldG3DObjSystem_Create(1, 64, 64);
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  FieldG3DObjResRequest_SetModel(&req, handle, 0);
  const u16 group = FieldG3DObjSystem_AddResGroup(objects, &req, 1);
  for (s64 i = 0; i < state.range(0); i++) {
    const VEC_Vec at{(FX_fx32)(i * 0x10000), 0, 0};
    FieldG3DObjSystem_AddObj(objects, group, 0, &at);
  }
  for (auto _ : state) FieldG3DObjSystem_Draw(objects);
  FieldG3DObjSystem_Free(objects);
  QJL_ArcToolFree(handle);
  QJL_G3DSysFree();
}
BENCHMARK(FieldG3DObjectsDraw)->Arg(0)->Arg(64);

// Item use's check over every item on a party of six, against reading
// each item's record alone.
PartyVsk **SixCreatures() {
  Prepare();
  QVL_PersonalInit(0);
  static PartyVsk *six[6] = {};
  if (!six[0])
    for (u32 i = 0; i < 6; i++) six[i] = VoskParty_NewVsk((u16)(1 + i % 3), (u16)(10 + 15 * i), 1, 0, 0, 0);
  return six;
}
constexpr u16 kItemCount = 639;

void ItemUseCheckOverEveryItem(benchmark::State &state) {
  PartyVsk **six = SixCreatures();
  u32 usable = 0;
  for (auto _ : state) {
    usable = 0;
    for (u16 item = 0; item < kItemCount; item++)
      for (u32 c = 0; c < 6; c++) usable += (u32)StatusRcv_CanUseItem(six[c], item, 0, 0);
    benchmark::DoNotOptimize(usable);
  }
  state.counters["usable"] = usable;
}
BENCHMARK(ItemUseCheckOverEveryItem);

void ItemRecordsReadAlone(benchmark::State &state) {
  SixCreatures();
  for (auto _ : state)
    for (u16 item = 0; item < kItemCount; item++)
      for (u32 c = 0; c < 6; c++) {
        void *record = QVL_ItemReadDataFile(item, 0, 0);
        benchmark::DoNotOptimize(record);
        QJL_HeapFree(record);
      }
}
BENCHMARK(ItemRecordsReadAlone);

namespace {

// A single trainer battle's server and flow, made from a set-up without the
// battle process: two creatures of 999 HP that each take 2 a hit, their
// move's record cached.
struct FlowBench {
  BtlMainWork work{};
  BattleServer *server = nullptr;
  BtlServerFlow *flow = nullptr;
  PartyVsk *creatures[2] = {};
};

FlowBench *MakeFlowBench() {
  Prepare();
  QVL_PersonalInit(0);
  QVL_MoveInitDataCache(8, 0);  // the moves' records read once, not per use
  static FlowBench b;
  BtlSetup *s = BtlSetup_Create(0);
  s->battleType = BTL_KIND_TRAINER;
  s->battleStyle = BTL_STYLE_SINGLE;
  b.work.setup = s;
  static PlayerInfo player{};  // the obedience check reads the player's info
  b.work.playerInfo = &player;
  b.work.result = BTL_RESULT_UNDECIDED;
  const u8 single[6] = {0, 1, 4, 4, 4, 4};
  BtlMain_SetPositions(&b.work, single, 2);
  VoskCon_Init(&b.work.serverCon, &b.work, 1);
  for (u32 c = 0; c < 2; c++) {
    s->parties[c] = VoskParty_Create(0);
    PartyVsk *v = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(s->parties[c], v);
    QJL_HeapFree(v);
    b.creatures[c] = VoskParty_GetVsk(s->parties[c], 0);
    const u32 move = 6, pp = 40, hp = 999, attack = 1, defense = 200;
    VoskParty_SetParam(b.creatures[c], 54, &move);
    VoskParty_SetParam(b.creatures[c], 58, &pp);
    VoskParty_SetParam(b.creatures[c], 161, &hp);
    VoskParty_SetParam(b.creatures[c], 160, &hp);
    VoskParty_SetParam(b.creatures[c], 162, &attack);
    VoskParty_SetParam(b.creatures[c], 163, &defense);
    b.work.serverSrcParties[c] = s->parties[c];
    VoskCon_CreateClientParty(&b.work.serverCon, &b.work, c);
  }
  b.server = BattleServer_Create(&b.work, &b.work.randomContext, &b.work.serverCon, FALSE, 0);
  b.work.server = b.server;
  BattleServer_Start(b.server);
  b.flow = BattleServer_GetFlow(b.server);
  BtlServerFlow_StartBattle(b.flow);
  return &b;
}

void FreeFlowBench(FlowBench *b) {
  BattleServer_Delete(b->server);
  VoskCon_FreeVrens(&b->work.serverCon);
  BtlSetup_Free(b->work.setup);
  QVL_MoveFreeDataCache();
  *b = FlowBench{};
}

void Heal(FlowBench *b) {
  const u32 hp = 999, pp = 40;
  for (PartyVsk *c : b->creatures) {
    VoskParty_SetParam(c, 160, &hp);
    VoskParty_SetParam(c, 58, &pp);
  }
}

void FlowRunTurn(benchmark::State &state) {
  FlowBench *b = MakeFlowBench();
  BtlClientActions actions{};
  actions.words[0][0] = 1 | 1 << 4 | 6 << 7;
  actions.words[1][0] = 1 | 0 << 4 | 6 << 7;
  actions.counts[0] = actions.counts[1] = 1;
  for (auto _ : state) {
    Heal(b);
    BtlServerFlow_PrepareTurn(b->flow);
    benchmark::DoNotOptimize(BtlServerFlow_RunTurn(b->flow, &actions));
  }
  state.counters["queue bytes"] = b->flow->cmdQueue->length;
  FreeFlowBench(b);
}
BENCHMARK(FlowRunTurn);

// The same commands a turn puts, put by hand.
void FlowTurnCommandsDirect(benchmark::State &state) {
  FlowBench *b = MakeFlowBench();
  BtlServerCmdQueue *q = b->flow->cmdQueue;
  for (auto _ : state) {
    Heal(b);
    BtlServerCmdQueue_Reset(q);
    BtlServerCmdQueue_Put(q, 89, 0, 6);
    BtlServerCmdQueue_Put(q, 1, 12, 2);
    BtlServerCmdQueue_Put(q, 89, 12, 6);
    BtlServerCmdQueue_Put(q, 1, 0, 2);
    BtlServerCmdQueue_Put(q, 86);
    BtlServerCmdQueue_Put(q, 46, 0);
    BtlServerCmdQueue_Put(q, 46, 12);
    benchmark::DoNotOptimize(q->length);
  }
  state.counters["queue bytes"] = q->length;
  FreeFlowBench(b);
}
BENCHMARK(FlowTurnCommandsDirect);

// One trainer AI decision of a double battle: the kit's three scripts over
// four moves against the three other creatures.
void TrainerAIDecision(benchmark::State &state) {
  Prepare();
  QVL_PersonalInit(0);
  BtlMainWork work{};
  BtlSetup *s = BtlSetup_Create(0);
  s->battleType = BTL_KIND_TRAINER;
  s->battleStyle = BTL_STYLE_DOUBLE;
  work.setup = s;
  static PlayerInfo player{};
  work.playerInfo = &player;
  work.result = BTL_RESULT_UNDECIDED;
  const u8 dbl[6] = {0, 1, 0, 1, 4, 4};
  BtlMain_SetPositions(&work, dbl, 2);
  VoskCon_Init(&work.serverCon, &work, 1);
  for (u32 c = 0; c < 2; c++) {
    s->parties[c] = VoskParty_Create(0);
    for (u32 n = 0; n < 2; n++) {
      PartyVsk *v = VoskParty_NewVsk(1, 20, 1, 0, 0, 0);
      VoskParty_AddVsk(s->parties[c], v);
      QJL_HeapFree(v);
      PartyVsk *in = VoskParty_GetVsk(s->parties[c], n);
      const u32 moves[4] = {281, 280, 287, 282}, pp = 20;
      for (u32 i = 0; i < 4; i++) {
        VoskParty_SetParam(in, 54 + i, &moves[i]);
        VoskParty_SetParam(in, 58 + i, &pp);
      }
    }
    work.serverSrcParties[c] = s->parties[c];
    VoskCon_CreateClientParty(&work.serverCon, &work, c);
  }
  BattleServer *server = BattleServer_Create(&work, &work.randomContext, &work.serverCon, FALSE, 0);
  work.server = server;
  BattleServer_Start(server);
  BtlServerFlow *flow = BattleServer_GetFlow(server);
  VM *vm = TrAI_CreateVM(&work, flow, &work.serverCon, 0x07, 0);
  const u8 selectable[4] = {1, 1, 1, 1};
  for (auto _ : state) {
    TrAI_Setup(vm, selectable, 1);
    while (TrAI_Think(vm)) {
    }
    benchmark::DoNotOptimize(TrAI_GetChosenTarget(vm));
  }
  TrAI_DeleteVM(vm);
  BattleServer_Delete(server);
  VoskCon_FreeVrens(&work.serverCon);
  BtlSetup_Free(s);
}
BENCHMARK(TrainerAIDecision);

} // namespace

namespace {

// A local trainer battle of ten turns through the battle process, from its
// start to its exit, on a manager of its own. The lead (level 10, so it
// obeys without badges) knows the kit's special move 281 with 9 PP and its
// own-type physical move 280, with an attack of 200 and a special attack
// of 1: nine turns of special hits (at most 4) leave the foe's 100 HP
// standing whatever the rolls, and on turn 10, the special move's PP spent,
// the player picks the physical one, which fells the foe (at least 124). The foe hits
// back for at most 4 a turn. The end waits for a button and the exit for
// the music's fade, so A is pressed every other frame and the sound runs
// each frame. The battle caches its moves' records itself.
BtlSetup *TenTurnSetup(GameData *gd) {
  BtlSetup *s = BtlSetup_Create(0);
  BtlFieldStatus status{};
  BtlSetup_LoadGameData(s, gd, &status);
  s->battleType = BTL_KIND_TRAINER;
  s->battleStyle = BTL_STYLE_SINGLE;
  struct Member {
    u32 moves[2], pp0, hp, attack, defense, spAttack, spDefense, speed;
  } members[2] = {{{281, 280}, 9, 100, 200, 200, 1, 200, 100}, {{281, 0}, 25, 100, 1, 10, 1, 200, 10}};
  for (u32 c = 0; c < 2; c++) {
    s->parties[c] = VoskParty_Create(0);
    VoskParty_InitCore(s->parties[c], PARTY_SLOTS);
    PartyVsk *v = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
    VoskParty_AddVsk(s->parties[c], v);
    QJL_HeapFree(v);
    PartyVsk *in = VoskParty_GetVsk(s->parties[c], 0);
    const Member &m = members[c];
    for (u32 slot = 0; slot < 4; slot++) VoskParty_SetMove(in, slot < 2 ? m.moves[slot] : 0, slot);
    const u32 values[][2] = {{58, m.pp0},      {161, m.hp},     {160, m.hp},          {162, m.attack},
                             {163, m.defense}, {164, m.speed}, {165, m.spAttack}, {166, m.spDefense}};
    for (const auto &p : values) VoskParty_SetParam(in, p[0], &p[1]);
  }
  return s;
}

// The battle process on a manager of its own to its exit or 5000 frames, A
// pressed every other frame, the sound run each frame; `watch` sees the
// battle's work each frame it runs. The frames taken.
int RunBattleProcess(BtlSetup *s, const std::function<void(BtlMainWork *)> &watch) {
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr, -1, &BATTLE_PROC_FUNCTIONS, s);
  int frames = 0;
  do {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    QJL_SndUpdate();
    BrightnessController_Update();
    if (watch) watch(mgr->current && mgr->current->state == PROC_STATE_MAIN ? (BtlMainWork *)mgr->current->work : nullptr);
  } while (QJL_ProcMgrUpdate(mgr) != 0 && ++frames < 5000);
  QJL_ProcMgrFree(mgr);
  return frames;
}

// The pages take the player's choices: fight each turn, the special move
// until its PP run out, then the physical one.
void QueueTenTurnChoices() {
  m2test::QueuePage(0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  m2test::QueuePage(1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
}

// The battle's heaps take the room the field's give back, as the field
// closes before a battle: beside them the view heap can't be made. False,
// with the field's heaps back, when they don't fit.
bool MakeRoomForABattle(benchmark::State &state) {
  DropFieldHeaps();
  if (QJL_HeapGetHighestAllocatableSize(1) < 2 * (BTL_HEAP_SYSTEM_SIZE + BTL_HEAP_VIEW_SIZE + BTL_HEAP_NET_SIZE)) {
    // A child heap that can't be made stops the program: with less room
    // than twice the battle's heaps (earlier benchmarks may split heap 1),
    // say so instead.
    state.SkipWithError("heap 1 has no room for the battle's heaps");
    MakeFieldHeaps();
    return false;
  }
  return true;
}

// The turns the server asked for actions in the last battle.
u32 TurnsFought() {
  const std::vector<u32> sent = m2test::SentCmdNumbers();
  return (u32)std::count(sent.begin(), sent.end(), (u32)SVCMD_SELECT_ACTION);
}

// After the last battle: no key held, and the field's heaps back.
void BackToTheField() {
  m2test::HoldKeys(0);
  GCTX_HIDUpdate();
  MakeFieldHeaps();
}

void LocalBattleTenTurns(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  GameData *gd = GSYS_GetGameData(sys);
  if (!MakeRoomForABattle(state)) return;
  QVL_PersonalInit(0);
  int frames = 0;
  u32 turns = 0;
  s32 result = -1;
  for (auto _ : state) {
    state.PauseTiming();
    BtlSetup *s = TenTurnSetup(gd);
    gBtlClientLogLength = 0;
    QueueTenTurnChoices();
    state.ResumeTiming();
    frames = RunBattleProcess(s, nullptr);
    state.PauseTiming();
    turns = TurnsFought();
    result = s->result;
    BtlSetup_Free(s);
    state.ResumeTiming();
    if (frames >= 5000) {
      // Its heaps are left, and the field's can't be made again beside them.
      std::fprintf(stderr, "LocalBattleTenTurns: the battle did not reach its exit in 5000 frames\n");
      std::abort();
    }
  }
  BackToTheField();
  state.counters["frames"] = frames;
  state.counters["turns"] = turns;
  state.counters["result"] = result;
  if (turns != 10 || result != BTL_RES_WIN) state.SkipWithError("not the ten-turn battle won on turn 10");
}
BENCHMARK(LocalBattleTenTurns)->Unit(benchmark::kMicrosecond);

// The kit party against the kit's one-turn trainer (13): Arg(0) fought
// live, the foe's client an AI; Arg(1) the same battle replayed from its
// recording, where no client has an AI. Each timed iteration is the whole
// battle process of its one turn; "cached" is 1 when the move cache stood
// in every frame of the battle's turn, "turns" and "result" say it was the
// one-turn battle won.
void KitBattleTurn(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  GameData *gd = GSYS_GetGameData(sys);
  if (!MakeRoomForABattle(state)) return;
  QVL_PersonalInit(0);
  m2test::GiveKitBattleParty(gd);
  const bool replay = state.range(0) != 0;
  // The recording the replay plays, fought once outside the timing.
  BtlSetup *rec = m2test::NewKitTrainerBattle(gd);
  gBtlClientLogLength = 0;
  if (RunBattleProcess(rec, nullptr) >= 5000) std::abort();
  bool cached = true, ai = false;
  u32 turns = 0;
  s32 result = -1;
  for (auto _ : state) {
    state.PauseTiming();
    BtlSetup *s = m2test::NewKitTrainerBattle(gd);
    if (replay) {
      std::memcpy(s->recBuffer, rec->recBuffer, rec->recLength);
      s->recLength = rec->recLength;
      std::memcpy(s->randomState, rec->randomState, sizeof s->randomState);
      s->recPlay = 1;
    }
    gBtlClientLogLength = 0;
    state.ResumeTiming();
    const int frames = RunBattleProcess(s, [&](BtlMainWork *w) {
      if (!w || !w->mainLoop) return;
      cached = cached && QVL_MoveIsDataCachePresent();
      for (BattleClient *c : w->clients) ai = ai || (c && c->aiMachine);
    });
    state.PauseTiming();
    turns = TurnsFought();
    result = s->result;
    BtlSetup_Free(s);
    state.ResumeTiming();
    if (frames >= 5000) {
      std::fprintf(stderr, "KitBattleTurn: the battle did not reach its exit in 5000 frames\n");
      std::abort();
    }
  }
  BtlSetup_Free(rec);
  BackToTheField();
  state.counters["cached"] = cached;
  state.counters["ai"] = ai;
  state.counters["turns"] = turns;
  state.counters["result"] = result;
  if (turns != 1 || result != BTL_RES_WIN) state.SkipWithError("not the one-turn battle won");
  if (!cached) state.SkipWithError("a frame of the battle ran without the move cache");
}
BENCHMARK(KitBattleTurn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The player's view while a message prints: the ten-turn battle runs until
// its view is up and the first turn under way, then is held there while a
// benchmark drives the view alone, frame by frame, and afterwards runs to
// its end. The message is interface text 16 (six numbers), restarted once
// its text is out; only its printing frames are timed.
struct ViewBench {
  QJL_ProcMgr *mgr = nullptr;
  BtlSetup *setup = nullptr;
  BtlvCore *core = nullptr;
  int frames = 0;
};

bool StartViewBench(benchmark::State &state, ViewBench *b) {
  GameSystem *sys = FieldGameSystem();
  if (!MakeRoomForABattle(state)) return false;
  QVL_PersonalInit(0);
  b->setup = TenTurnSetup(GSYS_GetGameData(sys));
  gBtlClientLogLength = 0;
  QueueTenTurnChoices();
  b->mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(b->mgr, -1, &BATTLE_PROC_FUNCTIONS, b->setup);
  // Until the first turn's choice has been sent: the entry is over.
  for (; b->frames < 5000; b->frames++) {
    m2test::HoldKeys(b->frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    QJL_SndUpdate();
    BrightnessController_Update();
    if (QJL_ProcMgrUpdate(b->mgr) == 0) break;
    BtlAdapter *adapter = BtlAdapter_GetSlot(0);
    BattleClient *client = adapter ? (BattleClient *)adapter->owner : nullptr;
    if (client && client->viewCore && TurnsFought() > 0) {
      b->core = client->viewCore;
      break;
    }
  }
  m2test::HoldKeys(0);
  GCTX_HIDUpdate();
  if (!b->core) state.SkipWithError("the battle's view never came up");
  return b->core != nullptr;
}

void StartBenchMsg(BtlvCore *core) {
  Btlv_StringParam p;
  Btlv_StringParam_Setup(&p, BTLV_STR_UI, 16);
  for (s32 v : {1, 2, 3, 4, 5, 6}) Btlv_StringParam_AddArg(&p, v);
  Btlv_StringParam_SetWait(&p, 0);
  BtlvCore_StartMsg(core, &p);
}

// One frame of the view as the battle's loop runs it, with the client's poll.
void ViewFrame(BtlvCore *core) {
  BtlvCore_Update(core);
  BtlvCore_WaitMsg(core);
}

bool Printing(const BtlvCore *core) { return core->scu->msgState == 2; }  // the upper screen's print state

// Outside the timing: the message to its end, and a fresh one up to its
// first printing frame.
void RestartBenchMsg(BtlvCore *core) {
  for (int n = 0; n < 600 && !BtlvCore_WaitMsg(core); n++) BtlvCore_Update(core);
  StartBenchMsg(core);
  for (int n = 0; n < 600 && !Printing(core); n++) ViewFrame(core);
}

void FinishViewBench(benchmark::State &state, ViewBench *b) {
  if (b->core) RestartBenchMsg(b->core);
  if (b->core) {
    for (int n = 0; n < 600 && !BtlvCore_WaitMsg(b->core); n++) BtlvCore_Update(b->core);
  }
  for (; b->frames < 20000; b->frames++) {
    m2test::HoldKeys(b->frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    QJL_SndUpdate();
    BrightnessController_Update();
    if (QJL_ProcMgrUpdate(b->mgr) == 0) break;
  }
  if (b->frames >= 20000) {
    std::fprintf(stderr, "the view benchmark's battle did not reach its exit\n");
    std::abort();
  }
  QJL_ProcMgrFree(b->mgr);
  BtlSetup_Free(b->setup);
  m2test::HoldKeys(0);
  GCTX_HIDUpdate();
  MakeFieldHeaps();
}

// Each iteration's own time: only the call measured is timed, as pausing the
// timer costs more than the background system's update itself.
template <class F>
double Timed(F &&f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One emitter of the kit's particle resource 0 in a system of its own, which
// the view's frames move and draw with every other particle system.
struct BenchEmitter {
  Particle *system = nullptr;
  void *area = nullptr;
};

BenchEmitter AddBenchEmitter() {
  BenchEmitter e;
  BtlvEffvm *vm = BtlvEffect_GetEffvm();
  if (!vm) return e;
  const HeapID heap = (HeapID)BtlvEffvm_GetWork(vm)->heap;
  e.area = QJL_HeapAlloc(heap, BTLV_EFFVM_PARTICLE_WORK, FALSE);
  void *resource = Particle_ReadResource(BTLV_EFFVM_PARTICLE_ARC, 0, heap);
  e.system = e.area && resource ? Particle_CreateSystem(e.area, BTLV_EFFVM_PARTICLE_WORK, FALSE, heap) : nullptr;
  if (!e.system) {
    if (resource) QJL_HeapFree(resource);
    return e;
  }
  Particle_SetResourceNoUpload(e.system, resource);
  Particle_UploadResource(e.system);
  const VEC_Vec at = {0, 0, 0};
  Particle_CreateEmitter(e.system, 0, &at);
  return e;
}

void DeleteBenchEmitter(BenchEmitter *e) {
  if (e->system) Particle_DeleteSystem(e->system);
  if (e->area) QJL_HeapFree(e->area);
  *e = {};
}

void BattleViewFramePrinting(benchmark::State &state) {
  ViewBench b;
  if (!StartViewBench(state, &b)) return;
  RestartBenchMsg(b.core);
  BenchEmitter emitter = AddBenchEmitter();
  if (!emitter.system || Particle_GetEmitterCount(emitter.system) != 1) state.SkipWithError("no emitter in the view");
  u64 restarts = 0;
  for (auto _ : state) {
    if (!Printing(b.core)) {
      RestartBenchMsg(b.core);
      restarts++;
    }
    state.SetIterationTime(Timed([&] { ViewFrame(b.core); }));
  }
  state.counters["frames per message"] =
      restarts ? (double)state.iterations() / (double)restarts : (double)state.iterations();
  state.counters["emitters"] = emitter.system ? Particle_GetEmitterCount(emitter.system) : 0;
  DeleteBenchEmitter(&emitter);
  FinishViewBench(state, &b);
}
BENCHMARK(BattleViewFramePrinting)->UseManualTime();

// The peer: the background system's update of what each such frame queued.
void BattleViewBGSysUpdate(benchmark::State &state) {
  ViewBench b;
  if (!StartViewBench(state, &b)) return;
  RestartBenchMsg(b.core);
  for (auto _ : state) {
    if (!Printing(b.core)) RestartBenchMsg(b.core);
    ViewFrame(b.core);
    state.SetIterationTime(Timed([] { QJL_BGSysUpdate(); }));
  }
  FinishViewBench(state, &b);
}
BENCHMARK(BattleViewBGSysUpdate)->UseManualTime();

} // namespace

namespace {

// A two-creature set message with four word tags (both names and two
// numbers) formatted, against copying the same text: the tags' share of
// a battle message's cost.
struct StringBench {
  BtlMainWork work{};
  PartyVsk *sources[2] = {};
  BattleVren *vrens[2] = {};
  QJL_StrBuf *out = nullptr;
};

StringBench *MakeStringBench() {
  Prepare();
  QVL_PersonalInit(0);
  static StringBench b;
  b.work.setup = BtlSetup_Create(0);
  b.work.setup->battleType = 0;  // wild: the second creature's wild variant
  VoskCon_Init(&b.work.clientCon, &b.work, 0);
  QVL_SpeciesNamesResidentInit(0);  // the nicknames are the species' names
  const u8 ids[2] = {0, 12};
  for (u32 i = 0; i < 2; i++) {
    b.sources[i] = VoskParty_NewVsk(i + 1, 20, 1, 0, 0, 0);
    setNicknameToNick(b.sources[i]);
    b.vrens[i] = BattleVren_Create(b.sources[i], ids[i], 0);
    b.work.clientCon.vrens[ids[i]] = b.vrens[i];
    AddBattleVrenToParty(&b.work.clientCon.parties[ids[i] / 6], b.vrens[i]);
  }
  BtlString_Init(&b.work, 0, &b.work.clientCon, 0);
  b.out = QJL_StrBufCreate(128, 0);
  return &b;
}

void FreeStringBench(StringBench *b) {
  BtlString_Exit();
  QJL_StrBufFree(b->out);
  for (u32 i = 0; i < 2; i++) {
    BattleVren_Delete(b->vrens[i]);
    QJL_HeapFree(b->sources[i]);
  }
  BtlSetup_Free(b->work.setup);
  QJL_MsgDataFree(g_QVLSpeciesNamesResident);
  g_QVLSpeciesNamesResident = nullptr;
  *b = StringBench{};
}

const s32 kFourTagArgs[BTLSTR_ARGS] = {0, 12, 42, 7};

void BattleSetMessageFourTags(benchmark::State &state) {
  StringBench *b = MakeStringBench();
  for (auto _ : state) {
    BtlString_FormatSetMsg(b->out, 220, kFourTagArgs);
    benchmark::DoNotOptimize(b->out->chars[0]);
  }
  const std::u16string text(b->out->chars, b->out->chars + b->out->length);
  state.counters["chars"] = (double)text.size();
  if (text != u"W1 S1 S2 42 7") state.SkipWithError("not the wild variant with its four words");
  FreeStringBench(b);
}
BENCHMARK(BattleSetMessageFourTags);

// The same text, formatted once, copied into the output.
void BattleSetMessageCopy(benchmark::State &state) {
  StringBench *b = MakeStringBench();
  BtlString_FormatSetMsg(b->out, 220, kFourTagArgs);
  QJL_StrBuf *text = QJL_StrBufCreate(128, 0);
  QJL_StrBufCopy(text, b->out);
  for (auto _ : state) {
    QJL_StrBufCopy(b->out, text);
    benchmark::DoNotOptimize(b->out->chars[0]);
  }
  state.counters["chars"] = b->out->length;
  QJL_StrBufFree(text);
  FreeStringBench(b);
}
BENCHMARK(BattleSetMessageCopy);

// A recorded local battle of 50 turns played back through the battle
// process, from its start to its exit: straight (argument 0), and jumped at
// once to its last chapter, so the whole battle replays in skip mode
// (argument 1). The lead's special move 281 has 49 PP and hits for at most
// 2, the foe's for at most 2 too; on turn 50 the lead's own-type physical
// move 280 fells the foe's 120 HP (at least 124).
BtlSetup *FiftyTurnSetup(GameData *gd) {
  BtlSetup *s = TenTurnSetup(gd);
  const u32 values[2][4][2] = {{{58, 49}, {161, 120}, {160, 120}, {166, 255}},
                               {{58, 63}, {161, 120}, {160, 120}, {166, 255}}};
  for (u32 c = 0; c < 2; c++)
    for (const auto &p : values[c]) VoskParty_SetParam(VoskParty_GetVsk(s->parties[c], 0), p[0], &p[1]);
  BtlSetup_AllocRecBuffer(s, 0);
  return s;
}

BOOL gJumpAtOnce;
BOOL gJumped;
int JumpingMain(QJL_Proc *proc, int *seq, void *param, void *workp) {
  BtlMainWork *w = (BtlMainWork *)workp;
  BattleClient *c = w->clients[0];
  if (gJumpAtOnce && !gJumped && c && c->recPlayer.chapter == 1 && c->mainStep == 0) {
    gJumped = TRUE;
    BtlMain_StartRecSkip(w, c->recPlayer.maxChapter);
  }
  return BtlMain_ProcMain(proc, seq, param, workp);
}

// The battle on a manager of its own, to its exit; the frames it took.
int RunRecBattle(BtlSetup *s) {
  static PROC_FUNCTIONS procs = {BtlMain_ProcInit, JumpingMain, BtlMain_ProcExit};
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr, -1, &procs, s);
  int frames = 0;
  do {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    QJL_SndUpdate();
    QJL_FadeUpdate();
    BrightnessController_Update();
  } while (QJL_ProcMgrUpdate(mgr) != 0 && ++frames < 20000);
  QJL_ProcMgrFree(mgr);
  if (frames >= 20000) {
    std::fprintf(stderr, "RecordedBattleFiftyTurns: the battle did not reach its exit in 20000 frames\n");
    std::abort();
  }
  return frames;
}

void RecordedBattleFiftyTurns(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  GameData *gd = GSYS_GetGameData(sys);
  DropFieldHeaps();
  if (QJL_HeapGetHighestAllocatableSize(1) < 2 * (BTL_HEAP_SYSTEM_SIZE + BTL_HEAP_VIEW_SIZE + BTL_HEAP_NET_SIZE)) {
    state.SkipWithError("heap 1 has no room for the battle's heaps");
    MakeFieldHeaps();
    return;
  }
  QVL_PersonalInit(0);
  gJumpAtOnce = FALSE;
  BtlSetup *rec = FiftyTurnSetup(gd);
  gBtlClientLogLength = 0;
  // The recording's choices: fight each turn, the special move until its PP
  // run out on turn 49, then the physical one.
  for (u32 page : {0u, 1u}) gBtlvPageAnswerCount[page] = gBtlvPageAnswerRead[page] = 0;
  for (u32 turn = 0; turn < 50; turn++) {
    gBtlvPageAnswers[0][gBtlvPageAnswerCount[0]++] = 1;
    gBtlvPageAnswers[1][gBtlvPageAnswerCount[1]++] = turn < 49 ? 0 : 1;
  }
  RunRecBattle(rec);
  const std::vector<u32> sent = m2test::SentCmdNumbers();
  const u32 turns = (u32)std::count(sent.begin(), sent.end(), (u32)SVCMD_SELECT_ACTION);
  const s32 recorded = rec->result;
  int frames = 0;
  BOOL jumped = FALSE;
  for (auto _ : state) {
    state.PauseTiming();
    BtlSetup *s = FiftyTurnSetup(gd);
    std::memcpy(s->recBuffer, rec->recBuffer, rec->recLength);
    s->recLength = rec->recLength;
    std::memcpy(s->randomState, rec->randomState, sizeof s->randomState);
    s->recPlay = 1;
    gJumpAtOnce = state.range(0) != 0;
    gJumped = FALSE;
    state.ResumeTiming();
    frames = RunRecBattle(s);
    state.PauseTiming();
    jumped = gJumped;
    BtlSetup_Free(s);
    state.ResumeTiming();
  }
  BtlSetup_Free(rec);
  gJumpAtOnce = FALSE;
  BackToTheField();
  state.counters["frames"] = frames;
  state.counters["turns"] = turns;
  if (turns != 50 || recorded != BTL_RES_WIN) state.SkipWithError("not the fifty-turn battle won on turn 50");
  if (state.range(0) && !jumped) state.SkipWithError("the playback never jumped");
}
BENCHMARK(RecordedBattleFiftyTurns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A full items pocket of 310 slots in a fixed shuffle, and a bag work over it.
struct BagSortBench {
  BagSaveData bag;
  BagItem shuffled[310];
  ItemMenuWork work;
};
BagSortBench *MakeBagSortBench() {
  Prepare();
  static BagSortBench b;
  BagSave_Init(&b.bag);
  for (u32 i = 0; i < 310; i++) b.shuffled[i] = {(u16)(1 + (i * 131) % 310), (u16)(1 + i % 99)};
  std::memcpy(b.bag.general, b.shuffled, sizeof b.shuffled);
  b.work = {};
  b.work.bag = &b.bag;
  b.work.heap = 0;
  b.work.pocket = 0;
  return &b;
}

u64 NameKey(const BagItem &s) {
  static u32 size = 0;
  static const u16 *ranks = (const u16 *)PORT_AssetTestFind("KXCO", "item_menu_sort_sItemNameOrder", &size);
  return (u64)(s.id < size / 2 ? ranks[s.id] : 0) << 16 | s.id;
}

void BagSortByNameFullPocket(benchmark::State &state) {
  BagSortBench *b = MakeBagSortBench();
  for (auto _ : state) {
    std::memcpy(b->bag.general, b->shuffled, sizeof b->shuffled);
    ItemMenu_SortByName(&b->work);
    benchmark::DoNotOptimize(b->bag.general[0]);
  }
  for (u32 i = 1; i < 310; i++)
    if (NameKey(b->bag.general[i - 1]) >= NameKey(b->bag.general[i])) {
      state.SkipWithError("not in name order");
      break;
    }
}
BENCHMARK(BagSortByNameFullPocket);

// The same keys built and sorted by std::sort, the slots written back.
void BagSortStdSortSameKeys(benchmark::State &state) {
  BagSortBench *b = MakeBagSortBench();
  std::vector<std::pair<u64, BagItem>> keys(310);
  for (auto _ : state) {
    std::memcpy(b->bag.general, b->shuffled, sizeof b->shuffled);
    for (u32 i = 0; i < 310; i++) keys[i] = {NameKey(b->bag.general[i]), b->bag.general[i]};
    std::sort(keys.begin(), keys.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    for (u32 i = 0; i < 310; i++) b->bag.general[i] = keys[i].second;
    benchmark::DoNotOptimize(b->bag.general[0]);
  }
}
BENCHMARK(BagSortStdSortSameKeys);

} // namespace

namespace {

// The town map's 84 places from the kit's table, and the cursor's two
// queries of a frame (the pull's nearest place, the hit under the cursor)
// at 10,000 positions over the map.
void TownMapNearestAndHit(benchmark::State &state) {
  Started();
  static GameData *gd = GameData_Create(1);
  TownMapData *data = TownMapData_Load(1);
  TownMapPlaces places;
  TownMapPlaces_Init(&places, data, gd, 0, 1);
  if (places.count != TOWN_MAP_PLACES) state.SkipWithError("the kit's table gives 84 places");
  std::vector<std::pair<s16, s16>> at;
  for (s16 y = 0; y < 100; y++)
    for (s16 x = 0; x < 100; x++) at.push_back({(s16)(x * 249 / 100), (s16)(8 + y * 161 / 100)});
  u32 hits = 0, near = 0;
  for (auto _ : state) {
    hits = near = 0;
    for (const auto &p : at) {
      near += TownMapPlaces_GetNearest(&places, p.first, p.second) != nullptr;
      hits += TownMapPlaces_GetHit(&places, p.first, p.second) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
  state.counters["pulled"] = near;
  state.SetItemsProcessed((int64_t)state.iterations() * (int64_t)at.size());
  TownMapPlaces_Exit(&places);
  TownMapData_Free(data);
}
BENCHMARK(TownMapNearestAndHit)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The battle party list waiting on its party page with three creatures: one
// frame of its task (cursor, icon animations, button animation, window
// flush) against one background system update of its four layers. The list
// runs on a task manager of its own over the kit's game data.
struct PlistBench {
  void *taskMem = nullptr;
  QJL_TCBMgr *tasks = nullptr;
  PaletteFade *fade = nullptr;
  QJL_Font *font = nullptr;
  VoskParty *party = nullptr;
  BPlistSetup setup{};
  u8 keyFlag = 0;
};

bool StartPlistBench(benchmark::State &state, PlistBench *b) {
  GameSystem *sys = FieldGameSystem();
  QVL_PersonalInit(0);
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(0);
  BmpWin_InitAllocator(0);
  ClActSysSetup cs = {0, 0, 0, 192, 0, 16, 0, 16, 16, 16, 16, 16, 0, 0, 0};
  ClActSys_Create(&cs, &banks, 0);
  b->fade = PaletteFade_Create(0);
  PaletteFade_AllocBuffer(b->fade, 1, 512, 0);
  PaletteFade_AllocBuffer(b->fade, 3, 512, 0);
  b->font = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, 0);
  b->party = VoskParty_Create(0);
  for (u16 species : {1, 3, 1}) {
    PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(b->party, c);
    QJL_HeapFree(c);
  }
  b->taskMem = QJL_HeapAlloc(0, QJL_TCBMgrCalcAllocSize(8), FALSE);
  b->tasks = QJL_TCBMgrCreate(8, b->taskMem);
  BPlistSetup &s = b->setup;
  s.gameData = GSYS_GetGameData(sys);
  s.party = b->party;
  s.font = b->font;
  s.heap = 0;
  s.frontCount = 1;
  s.preselected[0] = s.preselected[1] = 6;
  s.tasks = b->tasks;
  s.paletteFade = b->fade;
  s.keyCursorFlag = &b->keyFlag;
  for (u8 &r : s.results) r = BPLIST_RESULT_NONE;
  BPlistMain_Start(&s);
  BPlistWork *w = b->tasks->used ? (BPlistWork *)b->tasks->sentinel.next->work : nullptr;
  for (int n = 0; n < 300 && w && (w->state != BPLIST_ST_PARTY || PaletteFade_GetActiveMask(b->fade)); n++) {
    QJL_TCBMgrUpdate(b->tasks);
    QJL_WipeMain();
    QJL_BGSysUpdate();
  }
  if (!w || w->state != BPLIST_ST_PARTY) {
    state.SkipWithError("the party list never reached its party page");
    return false;
  }
  return true;
}

void FinishPlistBench(PlistBench *b) {
  b->setup.quitRequest = 1;
  for (int n = 0; n < 300 && !b->setup.finished; n++) {
    QJL_TCBMgrUpdate(b->tasks);
    QJL_WipeMain();
  }
  if (!b->setup.finished) {
    std::fprintf(stderr, "the party list benchmark's list did not end\n");
    std::abort();
  }
  QJL_HeapFree(b->taskMem);
  QJL_HeapFree(b->party);
  QJL_FontFree(b->font);
  PaletteFade_FreeBuffer(b->fade, 1);
  PaletteFade_FreeBuffer(b->fade, 3);
  PaletteFade_Free(b->fade);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

void BattlePartyListFrame(benchmark::State &state) {
  PlistBench b;
  if (StartPlistBench(state, &b))
    for (auto _ : state) QJL_TCBMgrUpdate(b.tasks);
  FinishPlistBench(&b);
}
BENCHMARK(BattlePartyListFrame);

// The peer: the background system's update with the list's four layers queued.
void BattlePartyListBGSysUpdate(benchmark::State &state) {
  PlistBench b;
  if (StartPlistBench(state, &b))
    for (auto _ : state) {
      for (u32 l = 4; l < 8; l++) QJL_BGSysQueueScrLoad(l);
      QJL_BGSysUpdate();
    }
  FinishPlistBench(&b);
}
BENCHMARK(BattlePartyListBGSysUpdate);

// The storage box waiting on its withdraw screen over a tray of 30
// creatures and a party of three: one frame of its process (the step
// machine's main step, the print queue, the sprite animations) against one
// background system update of its seven layers.
struct BoxBench {
  Box2CallParam param{};
  QJL_Proc *proc = nullptr;
  VoskParty *party = nullptr;
};

bool StartBoxBench(benchmark::State &state, BoxBench *b, u32 mode = BOX2_MODE_WITHDRAW, int home = 54) {
  GameSystem *sys = FieldGameSystem();
  QVL_PersonalInit(0);
  QJL_TextRndInit(0);
  GameData *gd = GSYS_GetGameData(sys);
  BoxSaveAccessor *boxes = GameData_GetBoxSaveAccessor(gd);
  for (u32 slot = 0; slot < 30; slot++) {
    BoxVsk c;
    QVL_CreateVsk(&c, (u16)(1 + slot % 9), 10, 1, 0, 0x100 + slot);
    BoxSaveAccessor_SetVsk(boxes, 0, slot, &c);
  }
  b->party = VoskParty_Create(0);
  for (u16 species : {1, 4, 7}) {
    PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(b->party, c);
    QJL_HeapFree(c);
  }
  b->param.gameData = gd;
  b->param.boxSave = boxes;
  b->param.party = b->party;
  b->param.bag = GameData_GetBag(gd);
  b->param.mode = mode;
  b->proc = QJL_ProcCreate(-1, &BOX2_PROC_FUNCTIONS, &b->param, 0);
  Box2Proc_Init(b->proc, &b->proc->seq, &b->param, nullptr);
  for (int n = 0; n < 300 && b->proc->seq != home; n++) {
    Box2Proc_Main(b->proc, &b->proc->seq, &b->param, b->proc->work);
    QJL_WipeMain();
  }
  if (b->proc->seq != home) {
    state.SkipWithError("the storage box never reached its first screen");
    return false;
  }
  return true;
}

void FinishBoxBench(BoxBench *b) {
  // The leave button, pressed every other frame until the box has ended.
  int n = 0;
  for (; n < 600; n++) {
    m2test::HoldKeys(n % 2 ? 0u : (u32)KEY_X);
    GCTX_HIDUpdate();
    const int ended = Box2Proc_Main(b->proc, &b->proc->seq, &b->param, b->proc->work);
    QJL_WipeMain();
    if (ended) break;
  }
  m2test::HoldKeys(0);
  GCTX_HIDUpdate();
  if (n == 600) {
    std::fprintf(stderr, "the storage box benchmark's box did not end\n");
    std::abort();
  }
  Box2Proc_Exit(b->proc, &b->proc->seq, &b->param, b->proc->work);
  QJL_ProcFree(b->proc);
  QJL_HeapFree(b->party);
}

void StorageBoxFrame(benchmark::State &state) {
  BoxBench b;
  if (StartBoxBench(state, &b))
    for (auto _ : state) Box2Proc_Main(b.proc, &b.proc->seq, &b.param, b.proc->work);
  FinishBoxBench(&b);
}
BENCHMARK(StorageBoxFrame);

// The peer: the background system's update with the box's seven layers queued.
void StorageBoxBGSysUpdate(benchmark::State &state) {
  BoxBench b;
  if (StartBoxBench(state, &b))
    for (auto _ : state) {
      for (u32 l = 0; l < 7; l++) QJL_BGSysQueueScrLoad(l);
      QJL_BGSysUpdate();
    }
  FinishBoxBench(&b);
}
BENCHMARK(StorageBoxBGSysUpdate);

// A 3 x 3 range marked by keys in the first tray and carried to the second
// box through the box list, through the range tool's steps; the save is
// filled again between runs.
void BoxFrameWith(BoxBench *b, u32 keys) {
  m2test::HoldKeys(keys);
  GCTX_HIDUpdate();
  Box2Proc_Main(b->proc, &b->proc->seq, &b->param, b->proc->work);
  QJL_WipeMain();
}

bool BoxChoose(BoxBench *b, u32 pos, int until) {
  Box2SysWork *w = (Box2SysWork *)b->proc->work;
  BoxFrameWith(b, 0);
  CursorMove_SetCursorVisible(w->app->cursorMove, TRUE);
  CursorMove_SetPos(w->app->cursorMove, (u8)pos);
  BoxFrameWith(b, KEY_A);
  for (int n = 0; n < 400 && b->proc->seq != until; n++) BoxFrameWith(b, 0);
  return b->proc->seq == until;
}

void StorageBoxRangeBetweenTrays(benchmark::State &state) {
  BoxBench b;
  if (StartBoxBench(state, &b, BOX2_MODE_ARRANGE, 17)) {
    Box2SysWork *w = (Box2SysWork *)b.proc->work;
    BoxSaveAccessor *boxes = b.param.boxSave;
    GCTX_HIDSetUsingTouch(FALSE);
    // The range tool by its button.
    if (!BoxChoose(&b, 44, 36)) state.SkipWithError("the range tool did not start");
    for (auto _ : state) {
      if (!BoxChoose(&b, 0, 36) || !BoxChoose(&b, 14, 36) || !BoxChoose(&b, 35, 36)) {
        state.SkipWithError("the range did not move");
        break;
      }
      state.PauseTiming();
      for (u32 slot = 0; slot < 30; slot++) {
        BoxVsk c;
        QVL_CreateVsk(&c, (u16)(1 + slot % 9), 10, 1, 0, 0x100 + slot);
        BoxSaveAccessor_SetVsk(boxes, 0, slot, &c);
        Box2Main_ClearVoskData(w, 1, slot);
      }
      state.ResumeTiming();
    }
    // B leaves the tool for the tray view, where the leave button works.
    BoxFrameWith(&b, 0);
    BoxFrameWith(&b, KEY_B);
    for (int n = 0; n < 400 && b.proc->seq != 17; n++) BoxFrameWith(&b, 0);
  }
  m2test::HoldKeys(0);
  FinishBoxBench(&b);
}
BENCHMARK(StorageBoxRangeBetweenTrays)->Unit(benchmark::kMicrosecond);

// The release's check of moves that must stay known, run to its end over
// all 726 places with every box slot filled (the party of three included):
// the 49 calls of a whole release animation.
void StorageBoxReleaseScan(benchmark::State &state) {
  BoxBench b;
  if (StartBoxBench(state, &b)) {
    Box2SysWork *w = (Box2SysWork *)b.proc->work;
    BoxSaveAccessor *boxes = b.param.boxSave;
    for (u32 box = 1; box < BOX_COUNT; box++)
      for (u32 slot = 0; slot < 30; slot++) {
        BoxVsk c;
        QVL_CreateVsk(&c, (u16)(1 + slot % 9), 10, 1, 0, 0x100 + box * 30 + slot);
        BoxSaveAccessor_SetVsk(boxes, box, slot, &c);
      }
    w->tray = 0;
    w->cursorPos = 0;
    Box2Main_VoskFreeCreate(w);
    u32 calls = 0;
    for (auto _ : state) {
      w->app->releaseWork->scanPos = 0;
      calls = 1;
      while (Box2Main_VoskFreeMoveCheck(w)) calls++;
      benchmark::DoNotOptimize(w->app->releaseWork->moveBits);
    }
    state.counters["calls"] = calls;
    Box2Main_VoskFreeExit(w);
    w->cursorPos = 255;
    for (u32 box = 1; box < BOX_COUNT; box++)
      for (u32 slot = 0; slot < 30; slot++) Box2Main_ClearVoskData(w, box, slot);
  }
  FinishBoxBench(&b);
}
BENCHMARK(StorageBoxReleaseScan)->Unit(benchmark::kMicrosecond);

// The search's dimming of the 30 icons of a full tray with every criterion
// set, each creature matching all but the last test or all of them, so that
// every test is read. Its peer is one background system update of the same
// open box (StorageBoxBGSysUpdate).
void StorageBoxSearchDimming(benchmark::State &state) {
  BoxBench b;
  if (StartBoxBench(state, &b)) {
    Box2SysWork *w = (Box2SysWork *)b.proc->work;
    BoxSaveAccessor *boxes = b.param.boxSave;
    for (u32 slot = 0; slot < 30; slot++) {
      BoxVsk c;
      QVL_CreateVsk(&c, 4, 10, 1, 0, 0x100);
      const u32 marks = slot % 2 ? 0x3F : 0x1F, nature = 3, ability = 5;
      QVL_VskSetParam(&c, 11, &marks);
      QVL_VskSetParam(&c, 112, &nature);
      QVL_VskSetParam(&c, 10, &ability);
      BoxSaveAccessor_SetVsk(boxes, 0, slot, &c);
    }
    w->search.species = 4;
    w->search.itemFilter = 1;
    w->search.nature = 3 + 1;
    w->search.ability = 5;
    w->search.sex = (u8)(QVL_VskGetParam(BoxSaveAccessor_GetVsk(boxes, 0, 0), 110, nullptr) + 1);
    w->search.marks = 0x3F;
    w->search.enabled = 1;
    for (auto _ : state)
      for (u32 slot = 0; slot < 30; slot++) Box2Obj_UpdateVoskIconPalette(w, 0, slot);
    u32 grey = 0;
    for (u32 slot = 0; slot < 30; slot++) grey += w->app->trayIconPalette[slot] == 3;
    state.counters["dimmed"] = grey;
    w->search = BoxSearchCriteria{};
  }
  FinishBoxBench(&b);
}
BENCHMARK(StorageBoxSearchDimming);

// The field's party list waiting in its selection over a party of three:
// one frame of its process (input, plates, sprites, print queue) against
// one background system update of its eight layers.
struct VoskListBench {
  VoskListParam *param = nullptr;
  QJL_Proc *proc = nullptr;
  VoskParty *party = nullptr;
};

bool StartVoskListBench(benchmark::State &state, VoskListBench *b) {
  GameSystem *sys = FieldGameSystem();
  QVL_PersonalInit(0);
  QJL_TextRndInit(0);
  GameData *gd = GSYS_GetGameData(sys);
  b->party = VoskParty_Create(0);
  for (u16 species : {1, 4, 7}) {
    PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(b->party, c);
    QJL_HeapFree(c);
  }
  b->param = VoskListParam_Create(gd, VOSK_LIST_MODE_FIELD, b->party, 0);
  b->proc = QJL_ProcCreate(-1, &VOSKLIST_PROC_FUNCTIONS, b->param, 0);
  for (int n = 0; n < 60 && !VoskListProc_Init(b->proc, &b->proc->seq, b->param, b->proc->work); n++) {
  }
  VoskListWork *w = (VoskListWork *)b->proc->work;
  for (int n = 0; n < 300 && w && w->seq != 2; n++) {
    VoskListProc_Main(b->proc, &b->proc->seq, b->param, w);
    QJL_WipeMain();
  }
  if (!w || w->seq != 2) {
    state.SkipWithError("the party list never reached its selection");
    return false;
  }
  return true;
}

void FinishVoskListBench(VoskListBench *b) {
  // The back button, pressed every other frame until the list has ended.
  VoskListWork *w = (VoskListWork *)b->proc->work;
  int n = 0;
  for (; n < 600; n++) {
    m2test::HoldKeys(n % 2 ? 0u : (u32)KEY_B);
    GCTX_HIDUpdate();
    const int ended = w ? VoskListProc_Main(b->proc, &b->proc->seq, b->param, w) : 1;
    QJL_WipeMain();
    if (ended) break;
  }
  m2test::HoldKeys(0);
  GCTX_HIDUpdate();
  if (n == 600) {
    std::fprintf(stderr, "the party list benchmark's list did not end\n");
    std::abort();
  }
  if (w) VoskListProc_Exit(b->proc, &b->proc->seq, b->param, w);
  QJL_ProcFree(b->proc);
  QJL_HeapFree(b->param);
  QJL_HeapFree(b->party);
}

void FieldPartyListFrame(benchmark::State &state) {
  VoskListBench b;
  if (StartVoskListBench(state, &b))
    for (auto _ : state) VoskListProc_Main(b.proc, &b.proc->seq, b.param, b.proc->work);
  FinishVoskListBench(&b);
}
BENCHMARK(FieldPartyListFrame);

// The peer: the background system's update with the list's eight layers queued.
void FieldPartyListBGSysUpdate(benchmark::State &state) {
  VoskListBench b;
  if (StartVoskListBench(state, &b))
    for (auto _ : state) {
      for (u32 l = 0; l < 8; l++) QJL_BGSysQueueScrLoad(l);
      QJL_BGSysUpdate();
    }
  FinishVoskListBench(&b);
}
BENCHMARK(FieldPartyListBGSysUpdate);

// The effect script machine: a script of 10,000 commands run in one frame
// through its frame operation, against a plain switch over the same byte
// code.
enum : u32 { EFFVM_BENCH_COMMANDS = 10000 };

// Yield 0, then value sets, tests on the value and short jumps, then the end.
std::vector<uint8_t> EffvmBenchScript() {
  m2kit::EffectScript s;
  s.Cmd("SetYield", {0u});
  for (u32 i = 1; i + 1 < EFFVM_BENCH_COMMANDS; i++) {
    const std::string next = "l" + std::to_string(i);
    if (i % 3 == 0)
      s.Cmd("IfVarConst", {16u, 1u, 0u, m2kit::ScriptArg(next.c_str())});
    else if (i % 3 == 1)
      s.Cmd("SetValue", {i});
    else
      s.Cmd("Jump", {m2kit::ScriptArg(next.c_str())});
    s.Label(next);
  }
  s.Cmd("End");
  return s.Bytes();
}

void EffectScriptThroughTheMachine(benchmark::State &state) {
  Prepare();
  const std::vector<uint8_t> code = EffvmBenchScript();
  BtlvEffvm *machine = BtlvEffvm_Create(nullptr, 0);
  VM *vm = BtlvEffvm_VM(machine);
  for (auto _ : state) {
    VM_LoadScript(vm, code.data());
    VM_SetScriptBounds(vm, code.data(), (u32)code.size());
    benchmark::DoNotOptimize(BtlvEffvm_Main(machine));
  }
  if (BtlvEffvm_GetWork(machine)->value != (s32)(EFFVM_BENCH_COMMANDS - 3)) state.SkipWithError("the script did not run whole");
  BtlvEffvm_Delete(machine);
  state.counters["commands"] = EFFVM_BENCH_COMMANDS;
}
BENCHMARK(EffectScriptThroughTheMachine);

u32 EffvmRead32(const uint8_t *&p) {
  const u32 v = (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
  p += 4;
  return v;
}

// The same byte code by a switch over its four command numbers.
void EffectScriptThroughASwitch(benchmark::State &state) {
  const std::vector<uint8_t> code = EffvmBenchScript();
  s32 value = 0;
  for (auto _ : state) {
    const uint8_t *p = code.data();
    for (bool running = true; running;) {
      const u16 cmd = (u16)(p[0] | p[1] << 8);
      p += 2;
      switch (cmd) {
      case 58: EffvmRead32(p); break;
      case 62: value = (s32)EffvmRead32(p); break;
      case 59: {
        EffvmRead32(p);
        const u32 cond = EffvmRead32(p), c = EffvmRead32(p);
        const s32 off = (s32)EffvmRead32(p);
        if (cond == 1 && value != (s32)c) p += off;
        break;
      }
      case 72: {
        const s32 off = (s32)EffvmRead32(p);
        p += off;
        break;
      }
      default: running = false;
      }
    }
    benchmark::DoNotOptimize(value);
  }
  state.counters["commands"] = EFFVM_BENCH_COMMANDS;
}
BENCHMARK(EffectScriptThroughASwitch);

namespace {

// The creature index's habitat summary over the kit's 57 rows, every one
// known: one frame's reads of the area files, twice each.
void VoskzuvHabitatSummary(benchmark::State &state) {
  Started();
  static GameData *gd = GameData_Create(1);
  for (u32 r = 0; r < VOSKZUV_HABITAT_ROWS; r++) EventWork_FlagSet(GameData_GetEventWork(gd), 2300 + r);
  QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  auto *p = (VoskzuvAreaListParam *)QJL_HeapAlloc(VOSKZUV_HEAP, sizeof(VoskzuvAreaListParam), TRUE);
  p->gameData = gd;
  VoskzuvHabitatSave *save = SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(gd));
  for (auto _ : state) {
    VoskzuvCommon_BuildHabitatSummary(save, p);
    benchmark::DoNotOptimize(p->rows[0].markKind[0]);
  }
  state.counters["areas"] = p->areaCount;
  QJL_HeapFree(p);
  QJL_HeapDelete(VOSKZUV_HEAP);
}
BENCHMARK(VoskzuvHabitatSummary)->Unit(benchmark::kMicrosecond);

// The index search over the 649 national entries, every species seen and
// caught, with a type set so that each entry loads its personal record: a
// whole search's frames, and the time an entry; against a plain loop over
// the seen bits, which is what a search without per-entry tests would cost.
VoskZuvSave *AllKnownIndex() {
  static GameData *gd = GameData_Create(1);
  VoskZuvSave *z = GameData_GetVoskzuv(gd);
  std::memset(z->seenBits, 0xFF, sizeof z->seenBits);
  std::memset(z->caughtBits, 0xFF, sizeof z->caughtBits);
  return z;
}

void VoskzuvSearchNational(benchmark::State &state) {
  Started();
  VoskZuvSave *z = AllKnownIndex();
  QJL_HeapCreateChild(1, VOSKZUV_HEAP, VOSKZUV_HEAP_SIZE);
  const VoskzuvSearchCriteria c = {0, 0, 255, 3, 255, 255, 255};
  u32 frames = 0, hits = 0;
  for (auto _ : state) {
    VoskzuvSearchEngine *e = VoskzuvSearchEngine_Create(z, &c, VOSKZUV_HEAP);
    u16 count = 0, *list = nullptr;
    frames = 1;
    while (!VoskzuvSearchEngine_Step(e, VOSKZUV_HEAP, &count, &list)) frames++;
    VoskzuvSearchEngine_Free(e);
    hits = count;
    if (list) QJL_HeapFree(list);
  }
  state.counters["frames"] = frames;
  state.counters["hits"] = hits;
  state.counters["ns_per_entry"] =
      benchmark::Counter((double)state.iterations() * (double)(u32)VOSKZUV_SPECIES_MAX,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  QJL_HeapDelete(VOSKZUV_HEAP);
}
BENCHMARK(VoskzuvSearchNational)->Unit(benchmark::kMicrosecond);

void VoskzuvSearchSeenBitsPeer(benchmark::State &state) {
  Started();
  VoskZuvSave *z = AllKnownIndex();
  for (auto _ : state) {
    u32 seen = 0;
    for (u32 s = 1; s <= VOSKZUV_SPECIES_MAX; s++) seen += VoskZuv_IsSeen(z, s) ? 1 : 0;
    benchmark::DoNotOptimize(seen);
  }
  state.counters["ns_per_entry"] =
      benchmark::Counter((double)state.iterations() * (double)(u32)VOSKZUV_SPECIES_MAX,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(VoskzuvSearchSeenBitsPeer)->Unit(benchmark::kMicrosecond);

} // namespace
// A signature stroke corner to corner across the canvas with a 2 x 2 pen,
// then the canvas packed for the save and unpacked again, as a card's
// close and next opening do; against a plain copy of the canvas.
static void SignatureStrokePackUnpack(benchmark::State &state) {
  std::vector<u8> canvas(TRSIGN_CANVAS_BYTES), packed(TRSIGN_PACKED_BYTES);
  const u8 pen[16] = {1, 1, 0, 0, 1, 1};
  for (auto _ : state) {
    const u32 stamps = TrSign_Line(canvas.data(), 0, 0, 191, 63, pen, FALSE, 0);
    TrSign_Pack(canvas.data(), packed.data());
    TrSign_Unpack(packed.data(), canvas.data());
    benchmark::DoNotOptimize(stamps);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * TRSIGN_CANVAS_BYTES);
}
BENCHMARK(SignatureStrokePackUnpack);

static void SignatureCanvasCopy(benchmark::State &state) {
  std::vector<u8> from(TRSIGN_CANVAS_BYTES, 7), to(TRSIGN_CANVAS_BYTES);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * TRSIGN_CANVAS_BYTES);
}
BENCHMARK(SignatureCanvasCopy);

namespace {

// The sentence input's word tables and search over the kit's banks, with
// initial S typed: its bank has 271 lines, every word enabled.
struct QmsSearchBench {
  QMSIParam *param;
  QMSIData *data;
  QMSISearch *search;
};
QmsSearchBench MakeQmsSearchBench() {
  Started();
  static GameData *gd = GameData_Create(1);
  QJL_HeapCreateChild(1, QMSI_HEAP, 0x18000);
  QmsSearchBench b;
  b.param = QMSIParam_Create(QMSI_MODE_WORD, 0, nullptr, FALSE, GameData_GetSaveControl(gd), QMSI_HEAP);
  b.data = QMSIData_Create(QMSI_HEAP, b.param);
  b.search = QMSISearch_Create(nullptr, b.data, QMSI_HEAP);
  return b;
}
// The heap goes again: the main loop's benchmark needs it free.
void FreeQmsSearchBench(QmsSearchBench &b) {
  QMSISearch_Delete(b.search);
  QMSIData_Delete(b.data);
  QMSIParam_Free(b.param);
  QJL_HeapDelete(QMSI_HEAP);
}
constexpr u32 kQmsInitialS = 18;

void QmsSearchInitialS(benchmark::State &state) {
  QmsSearchBench qb = MakeQmsSearchBench(), *b = &qb;
  QMSISearch_Reset(b->search);
  QMSISearch_AddChar(b->search, kQmsInitialS);
  for (auto _ : state) {
    QMSISearch_Search(b->search);
    benchmark::DoNotOptimize(b->search->results[0]);
  }
  state.counters["results"] = QMSISearch_GetResultCount(b->search);
  FreeQmsSearchBench(qb);
}
BENCHMARK(QmsSearchInitialS)->Unit(benchmark::kMicrosecond);

// The same lines read once into memory, each compared with the prefix and
// its word's enable bit looked up, up to the same 264.
void QmsPlainPrefixCompare(benchmark::State &state) {
  QmsSearchBench qb = MakeQmsSearchBench(), *b = &qb;
  QJL_MsgData *bank = b->search->initialBanks[kQmsInitialS];
  QJL_StrBuf *line = QJL_StrBufCreate(64, QMSI_HEAP);
  std::vector<std::vector<u16>> lines;
  std::vector<u16> codes;
  for (u32 k = 0; k < QJL_MsgDataGetLineCount(bank); k++) {
    QJL_MsgDataLoadStrbuf(bank, k, line);
    lines.emplace_back(line->chars, line->chars + QJL_StrBufGetCharCount(line));
    codes.push_back(QMSIData_GetInitialWordCode(b->data, kQmsInitialS, k));
  }
  QJL_StrBufFree(line);
  const u16 prefix = QMSIInitial_GetCode(kQmsInitialS);
  u16 results[QMSI_SEARCH_MAX];
  u32 found = 0;
  for (auto _ : state) {
    found = 0;
    for (size_t k = 0; k < lines.size() && found < QMSI_SEARCH_MAX; k++)
      if (!lines[k].empty() && lines[k][0] == prefix && QMSIData_IsWordEnabled(b->data, codes[k]))
        results[found++] = codes[k];
    benchmark::DoNotOptimize(results[0]);
  }
  state.counters["results"] = found;
  FreeQmsSearchBench(qb);
}
BENCHMARK(QmsPlainPrefixCompare)->Unit(benchmark::kMicrosecond);

// A name not on the kit's seven word lists, checked against the loaded lists.
void ProfWordCheckSevenLists(benchmark::State &state) {
  Prepare();
  ProfWord *set = ProfWord_LoadLists(0);
  u16 name[PROF_WORD_CHARS] = {'a', 'b', 'c', 'd', 'e', 0xFFFF};
  for (auto _ : state) benchmark::DoNotOptimize(ProfWord_Check(set, name, 0));
  ProfWord_FreeLists(set);
}
BENCHMARK(ProfWordCheckSevenLists);

// The same lists' entries compared whole with memcmp.
void ProfWordPlainMemcmp(benchmark::State &state) {
  Prepare();
  ProfWord *set = ProfWord_LoadLists(0);
  u16 name[PROF_WORD_CHARS] = {'A', 'B', 'C', 'D', 'E', 0xFFFF};
  for (auto _ : state) {
    bool hit = false;
    for (u32 l = 0; l < PROF_WORD_LISTS && !hit; l++)
      for (u32 e = 0; e < set->lengths[l] / PROF_WORD_ENTRY_BYTES && !hit; e++)
        hit = std::memcmp(name, set->lists[l] + e * PROF_WORD_CHARS, 12) == 0;
    benchmark::DoNotOptimize(hit);
  }
  ProfWord_FreeLists(set);
}
BENCHMARK(ProfWordPlainMemcmp);

// A frame of the evolution's spiral: all 324 pieces moved and drawn while
// they spin. Its peer in the same run is BGSysUpdateAllLayers, one
// QJL_BGSysUpdate of a frame.
void EvolutionPiecesFrame(benchmark::State &state) {
  Prepare();
  auto *set = (EvolutionDemoPieces *)QJL_HeapAlloc(1, sizeof(EvolutionDemoPieces), TRUE);
  std::memset(set, 0, sizeof *set);
  EvolutionDemoPieces_Init(set, 1);
  while (set->motion != EVO_MOTION_SPIN) EvolutionDemoPieces_Move(set, 1);
  for (auto _ : state) {
    EvolutionDemoPieces_Move(set, 1);
    EvolutionDemoPieces_Draw(set, 1);
    // The spin never ends: the set is never white.
    set->spinCounter = 0;
    benchmark::DoNotOptimize(set->pieces[0].position);
  }
  state.counters["pieces"] = EVO_PIECES;
  QJL_HeapFree(set);
}
BENCHMARK(EvolutionPiecesFrame)->Unit(benchmark::kMicrosecond);

// The world tournament: one run's simulated first and second rounds, and
// two rental parties of six drawn from the kit's records. Their peer in the
// same run is ZalnRandomDraws, as many seeded draws as the work takes
// (6 for the rounds, 12 for the two parties).
ZalnSystem *TournamentRun() {
  Prepare();
  QVL_PersonalInit(0);
  static ZalnSystem *run = nullptr;
  if (!run) {
    run = ZalnSystem_Create(1, 0);
    ZalnSystem_SetTournament(run, 12);
    for (u32 i = 0; i < ZALN_ENTRANTS; i++) {
      run->entrants[i].rank = i % 4;
      run->entrants[i].type = (u8)(i % 3);
    }
  }
  return run;
}

void ZalnTournamentResults(benchmark::State &state) {
  ZalnSystem *run = TournamentRun();
  for (auto _ : state) {
    MATHRandContext32 rng;
    MATH_InitRand32(&rng, ZalnSystem_GetSeed(run));
    ZalnSystem_PlayFirstRounds(run, &rng);
    benchmark::DoNotOptimize(run->matches[5]);
  }
}
BENCHMARK(ZalnTournamentResults);

void ZalnTwoRentalParties(benchmark::State &state) {
  ZalnSystem *run = TournamentRun();
  for (auto _ : state) {
    ZalnParty_MakeParty(run, run->entryParty, 41122, 20, 6, nullptr);
    ZalnParty_MakeParty(run, run->opponentParty, 12345, 20, 6, nullptr);
    benchmark::DoNotOptimize(run->entryParty);
  }
}
BENCHMARK(ZalnTwoRentalParties)->Unit(benchmark::kMicrosecond);

void ZalnRandomDraws(benchmark::State &state) {
  ZalnSystem *run = TournamentRun();
  const u32 draws = (u32)state.range(0);
  for (auto _ : state) {
    MATHRandContext32 rng;
    MATH_InitRand32(&rng, ZalnSystem_GetSeed(run));
    u32 sum = 0;
    for (u32 i = 0; i < draws; i++) sum += MATH_Rand32(&rng, 10);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ZalnRandomDraws)->Arg(6)->Arg(12);


// One step of the 3D demo's engine that makes up 19 dropped frames: the
// boat view's path, its model and 20 commands, one a frame (light colours).
void Demo3DEngineStep(benchmark::State &state) {
  Started();
  static const char *paths[ARC_COUNT];
  for (u32 i = 0; i < ARC_COUNT; i++) paths[i] = VARC_PATH_LIST[i];
  QJL_ArcSysInit(paths, ARC_COUNT);
  u32 size = 0;
  Demo3DCmdEntry *cmds = (Demo3DCmdEntry *)PORT_AssetTestFind("KXCO", "demo3d_data_sDemo3D01_Cmds", &size);
  if (!cmds) std::abort();
  std::vector<Demo3DCmdEntry> kept(cmds, cmds + 21);
  for (s32 i = 0; i < 20; i++) cmds[i] = {12, i, {i % 4, i, 31 - i, 0, 0, 0, 0, 0}};
  cmds[20] = {DEMO3D_CMD_END, -1, {}};
  QJL_HeapCreateChild(1, DEMO3D_HEAP, 0x60000);  // the engine alone needs far less than the process
  DemoGraphic *frame = Demo3DGraphic_Create(1, DEMO3D_BOAT_VIEW, DEMO3D_HEAP);
  Demo3DParam param{};
  param.demo = DEMO3D_BOAT_VIEW;
  Demo3DEngine *engine = Demo3DEngine_Create(frame, &param, DEMO3D_HEAP);
  for (auto _ : state) {
    QJL_G3DCurveFrameSet(engine->path, 0);
    engine->cmds->next = 0;
    engine->cmds->lastFrame = -1;
    engine->cmds->finished = 0;
    benchmark::DoNotOptimize(Demo3DEngine_Main(engine, 19));
  }
  Demo3DEngine_Free(engine);
  Demo3DGraphic_Free(frame);
  QJL_HeapDelete(DEMO3D_HEAP);
  std::copy(kept.begin(), kept.end(), cmds);
}
BENCHMARK(Demo3DEngineStep)->Unit(benchmark::kMicrosecond);

// One area of the endless dungeon built from a run seed: layout, people
// and reward, as a zone set-up or a floor change does.
void DungeonFloorBuild(benchmark::State &state) {
  Prepare();
  QJL_HeapCreateChild(1, DUNGEON_HEAP, 0x4000);
  InfinityDungeon d{};
  d.kind = DUNGEON_KIND_MORVANE2;
  u32 seed = 1;
  for (auto _ : state) {
    InfinityDungeon_Seed(&d, seed++);
    InfinityDungeon_Generate(&d, 3, 2, 2);
    benchmark::DoNotOptimize(d.targetSlot);
  }
  QJL_HeapDelete(DUNGEON_HEAP);
}
BENCHMARK(DungeonFloorBuild)->Unit(benchmark::kMicrosecond);

// Thirty passers-by heard in one go, each a new sender (the ids move on
// every pass), so every record is checked and written into the log's ring.
// The logged counter reports records logged a pass (30 when each is new).
// Its peer in the same run copies the thirty records into thirty slots.
std::vector<GameBeacon> ThirtySenders(u16 firstId) {
  std::vector<GameBeacon> out(GAME_BEACON_LOG);
  for (u32 i = 0; i < GAME_BEACON_LOG; i++) {
    m2kit::GameBeaconRecord r;
    r.trainerId = (u16)(firstId + i);
    r.serial = i % 32;
    r.type = 2;
    r.subject = 25;
    r.name = {0x121, 0x122, 0x123};
    const std::vector<uint8_t> bytes = m2kit::GameBeaconBytes(r);
    std::memcpy(&out[i], bytes.data(), sizeof(GameBeacon));
  }
  return out;
}

void GameBeaconThirtySendersLogged(benchmark::State &state) {
  Started();  // the game's start makes the beacon system
  std::vector<GameBeacon> senders = ThirtySenders(1);
  u16 firstId = 1;
  double total = 0;
  for (auto _ : state) {
    u32 logged = 0;
    for (u32 i = 0; i < GAME_BEACON_LOG; i++) {
      senders[i].trainerId = (u16)(firstId + i);
      logged += GameBeaconSys_Receive(&senders[i]);
    }
    benchmark::DoNotOptimize(logged);
    total += logged;
    firstId = (u16)(firstId + GAME_BEACON_LOG);
  }
  state.counters["logged"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(GameBeaconThirtySendersLogged);

void GameBeaconThirtyRecordsCopied(benchmark::State &state) {
  const std::vector<GameBeacon> senders = ThirtySenders(1);
  static GameBeacon slots[GAME_BEACON_LOG];
  for (auto _ : state) {
    for (u32 i = 0; i < GAME_BEACON_LOG; i++) std::memcpy(&slots[i], &senders[i], sizeof(GameBeacon));
    benchmark::DoNotOptimize(slots);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(GameBeaconThirtyRecordsCopied);

// Twenty 4-byte commands packed into one packet and read back out of it by
// the network layer's frames (queued, packed, the own packet received, its
// commands dispatched), against its peer in the same run, a plain copy of
// the packet's 180 payload bytes.
constexpr u32 kPacketCommands = 20, kPacketCommandBytes = 4;

void PacketOfTwentyCommands(benchmark::State &state) {
  FieldGameSystem();
  netloop::StartLink(false);
  if (!QJL_NetGetSys()) {
    state.SkipWithError("the layer did not start");
    return;
  }
  // The own machine's negotiation request, answered by its own record.
  for (u32 i = 0; i < 3 && !NetHandle_SendNegotiation(); i++) {
  }
  for (u32 f = 0; f < 3; f++) netloop::Frame();
  if (!NetHandle_IsNegotiated(NetHandle_Get(0))) {
    netloop::StopLink();
    state.SkipWithError("the own machine was not negotiated");
    return;
  }
  const u8 body[kPacketCommandBytes] = {1, 2, 3, 4};
  const u32 command = (m2kit::kNetTestBase << 8) + 1;
  bool whole = true;
  u64 frames = 0;
  for (auto _ : state) {
    m2kit::gNetTestTable.got.clear();
    for (u32 i = 0; i < kPacketCommands; i++) whole &= QJL_NetSendCommand(NetHandle_Get(0), command, sizeof body, body);
    for (u32 f = 0; f < 8 && m2kit::gNetTestTable.got.size() < kPacketCommands; f++, frames++) netloop::Frame();
    whole &= m2kit::gNetTestTable.got.size() == kPacketCommands;
  }
  netloop::StopLink();
  state.counters["frames"] = benchmark::Counter((double)frames, benchmark::Counter::kAvgIterations);
  if (!whole) state.SkipWithError("a command was refused or not read back");
}
BENCHMARK(PacketOfTwentyCommands)->Unit(benchmark::kMicrosecond);

void PacketOfTwentyCommandsCopied(benchmark::State &state) {
  u8 from[kPacketCommands * (kPacketCommandBytes + 5)], to[sizeof from];
  for (u32 i = 0; i < sizeof from; i++) from[i] = (u8)i;
  for (auto _ : state) {
    std::memcpy(to, from, sizeof from);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PacketOfTwentyCommandsCopied)->Unit(benchmark::kMicrosecond);

// A union room frame with ten beacons heard, each from a sender with three
// group members: the table refreshed, the room's update walking up to 40
// figures in and keeping them, and the field frame around it; against its
// in-run peer, the table update alone (Arg 0). It runs before the beacon
// search's cases, which keep their search running.
struct TenUnionBeacons {
  UnionBeacon beacon[10];
  u8 mac[10][6];
  TenUnionBeacons() {
    for (u8 i = 0; i < 10; i++) {
      m2kit::UnionBeaconSpec spec;
      spec.counter = i;
      spec.trainerId = 0x100 + i;
      const u8 own[6] = {2, 0, 0, 0, 0x10, (u8)(0x30 + i)};
      for (u8 m = 0; m < 4; m++) {
        std::memcpy(spec.members[m].mac, own, 6);
        spec.members[m].mac[3] = m;
        spec.members[m].flags = UNION_MEMBER_VALID;
      }
      std::memcpy(spec.members[0].mac, own, 6);
      const std::vector<uint8_t> bytes = m2kit::UnionBeaconBytes(spec);
      std::memcpy(beacon[i].bytes, bytes.data(), UNION_BEACON_SIZE);
      std::memcpy(mac[i], own, 6);
    }
  }
};

void UnionRoomFrameTenBeacons(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  static const TenUnionBeacons heard;
  if (QJL_HeapGetSize(GAMESYS_SMALL_HEAP) == 0) QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
  net_wireless_test::gRadio = {};
  GameCommSys *comm = GSYS_GetGameCommSystem(sys);
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  GSYS_SetField(sys, field);
  // No event of an earlier case holds the room back.
  GameEvent *event = GSYS_GetNowEvent(sys);
  const auto running = sys->eventRunning;
  GSYS_SetNowEvent(sys, nullptr);
  sys->eventRunning = 0;
  auto layer = [&] {
    NetDefine_Update();
    net_wireless_test::RunRadio();
    GameCommSys_Main(comm);
  };
  if (GameCommSys_BootCheck(comm) != 0) std::abort();  // another kind still runs
  UnionMain_Boot(sys);
  for (int i = 0; i < 300 && !(comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged); i++) layer();
  UnionWork *w = (UnionWork *)GameCommSys_GetWork(comm);
  if (!w || w->netState != UNION_NET_RUNNING) std::abort();
  const bool room = state.range(0) != 0;
  auto refresh = [&] {
    for (u32 i = 0; i < 10; i++) UnionComm_AddBeacon(w, &heard.beacon[i], heard.mac[i]);
  };
  // The figures walk in before timing starts.
  if (room)
    for (int i = 0; i < 240; i++) {
      refresh();
      Field_CallRoutines(sys, field);
      Field_CallRoutines(sys, field);
      UnionMain_Update(field);
    }
  u64 figures = 0;
  for (auto _ : state) {
    refresh();
    if (!room) continue;
    Field_CallRoutines(sys, field);
    Field_CallRoutines(sys, field);
    UnionMain_Update(field);
    for (const UnionActorSlot &a : w->actors) figures += a.inUse;
  }
  state.counters["figures"] = room && state.iterations() ? (double)figures / (double)state.iterations() : 0;
  if (room && figures == 0) state.SkipWithError("no figure walked in");
  GameCommSys_ExitReq(comm);
  for (int i = 0; i < 600 && GameCommSys_BootCheck(comm) != 0; i++) layer();
  GSYS_SetField(sys, nullptr);
  GSYS_SetNowEvent(sys, event);
  sys->eventRunning = running;
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
}
BENCHMARK(UnionRoomFrameTenBeacons)->Arg(0)->Arg(1);

// A field frame with the lower screen's beacon view showing 30 logged
// passers-by: a finger held on the down arrow scrolls the lines (and on the
// up arrow once the last line is reached, so the lines keep moving);
// against its in-run peer, the same frame with the view idle (Arg 0).
// The lines counter reports the lines scrolled a frame.
void BeaconViewFrameThirtyLines(benchmark::State &state) {
  GameSystem *sys = FieldGameSystem();
  GameData *gd = GSYS_GetGameData(sys);
  // The lower screen's menu heap, given back at the end: the main loop's
  // case needs its room.
  const bool menuHeap = QJL_HeapGetSize(SUBSCREEN_MENU_WORK_HEAP) == 0;
  if (menuHeap) QJL_HeapCreateChild(1, SUBSCREEN_MENU_WORK_HEAP, 0xF000);
  // The hub on and no festival mission, so the lower screen keeps the view.
  HaloxSettings *halox = HaloxSettings_GetFromGameData(gd);
  const BOOL haloxWas = HaloxSettings_IsOn(halox), sysHaloxWas = GSYS_IsHaloxOn(sys);
  const u32 requestWas = GameData_GetHaloxPowerRequest(gd);
  LinkFestival *fest = GSYS_GetLinkFestival(sys);
  const u32 missionWas = fest->config.mission;
  HaloxSettings_SetOn(halox, TRUE);
  GSYS_SetHaloxOn(sys, TRUE);
  GameData_SetHaloxPowerRequest(gd, 0);
  fest->config.mission = FEST_NO_MISSION;
  // No event of an earlier case holds the field back.
  GameEvent *event = GSYS_GetNowEvent(sys);
  const auto running = sys->eventRunning;
  GSYS_SetNowEvent(sys, nullptr);
  sys->eventRunning = 0;
  // The passers-by earlier cases heard count as shown: no arrival holds the
  // view in its greeting.
  u32 cursor = 0;
  for (u32 slot; (slot = GameBeaconSys_GetNextNew(&cursor)) != GAME_BEACON_NONE;) GameBeaconSys_ClearNew(slot);
  GameBeaconInfoTable *log = BeaconStatus_GetInfoTable(GameData_GetBeaconStatus(gd));
  for (u32 i = 0; i < GAME_BEACON_LOG; i++) {
    GameBeacon b{};
    b.receiverMask = 0xFF;
    b.trainerId = (u16)(0x200 + i);
    b.type = 1;
    GameBeacon_SetVersion(&b, 23);
    GameBeacon_SetLanguage(&b, 2);
    GameBeacon_SetSerial(&b, i);
    b.name[0] = 0x41;
    b.name[1] = 0xFFFF;
    GameBeaconInfoTable_RingAdd(log, &b, 0, nullptr);
  }
  Field *field = Field_Create(sys, 32);
  while (!Field_CheckMapLoadFinished(field)) Field_CallRoutines(sys, field);
  GSYS_SetField(sys, field);
  FieldSubscreen *sub = Field_GetSubscreen(field);
  // One call of the field routine as the main loop makes it: input, the
  // routine, the wipes, the V-blank.
  auto call = [&](int x, int y) {
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
    Field_CallRoutines(sys, field);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  };
  FieldSubscreen_ChangeImm(sub, SUBSCREEN_BEACON_VIEW);
  BeaconView *view = FieldSubscreen_GetScreenID(sub) == SUBSCREEN_BEACON_VIEW ? (BeaconView *)sub->work : nullptr;
  // The view brightens and settles before timing starts.
  for (int i = 0; view && i < 60; i++) call(-1, 0);
  const bool scroll = state.range(0) != 0;
  const u32 lastTop = view && view->count > BEACON_VIEW_LINES ? view->count - BEACON_VIEW_LINES : 0;
  if (!view || view->count != GAME_BEACON_LOG) {
    state.SkipWithError("the view did not open with 30 lines");
  } else {
    bool down = true, moved = false;
    u64 lines = 0;
    for (auto _ : state) {
      // At either end, once the last line has landed, the finger is lifted
      // for a frame: a new press on the other arrow turns the scroll round.
      const bool turn =
          scroll && (down ? view->top == lastTop : view->top == 0) && view->seq == BEACON_SEQ_MAIN;
      if (turn) down = !down;
      const u8 top = view->top;
      const int x = scroll && !turn ? 240 : -1, y = down ? 156 : 20;
      call(x, y);
      call(x, y);
      lines += view->top != top;
      moved |= view->top != top || view->seq == BEACON_SEQ_SCROLL;
    }
    state.counters["lines"] = benchmark::Counter((double)lines, benchmark::Counter::kAvgIterations);
    if (scroll && !moved) state.SkipWithError("the lines never moved");
  }
  m2test::TouchAt(-1, 0);
  GCTX_HIDUpdate();
  if (FieldSubscreen_GetScreenID(sub) != 0) FieldSubscreen_ChangeImm(sub, 0);
  GSYS_SetField(sys, nullptr);
  GSYS_SetNowEvent(sys, event);
  sys->eventRunning = running;
  Field_RequestClose(field);
  while (!Field_CallRoutines(sys, field)) {
  }
  Field_Free(field);
  HaloxSettings_SetOn(halox, haloxWas);
  GSYS_SetHaloxOn(sys, sysHaloxWas);
  GameData_SetHaloxPowerRequest(gd, requestWas);
  fest->config.mission = missionWas;
  if (menuHeap) QJL_HeapDelete(SUBSCREEN_MENU_WORK_HEAP);
}
BENCHMARK(BeaconViewFrameThirtyLines)->Arg(0)->Arg(1);

// The beacon search with sixteen join offers heard (they stay in the pipe's
// list, so every frame weighs all sixteen): one frame of its main step
// against its peer in the same run, the network layer's own frame, in which
// the pipe ticks and refreshes the same list.
GameBeaconSearchWork *SearchWithSixteenHeard() {
  GameSystem *sys = FieldGameSystem();
  static GameBeaconSearchWork *work = nullptr;
  if (work) return work;
  if (QJL_HeapGetSize(GAMESYS_SMALL_HEAP) == 0) QJL_HeapCreateChild(1, GAMESYS_SMALL_HEAP, GAMESYS_SMALL_HEAP_SIZE);
  net_wireless_test::gRadio = {};
  GameCommSys *comm = GSYS_GetGameCommSystem(sys);
  GameCommSys_Boot(comm, GAMECOMM_KIND_BEACON_SEARCH, sys);
  auto frame = [&] {
    NetDefine_Update();
    net_wireless_test::RunRadio();
    GameCommSys_Main(comm);
  };
  for (int i = 0; i < 200 && comm->step != GAMECOMM_STEP_MAIN; i++) frame();
  frame();
  work = (GameBeaconSearchWork *)GameCommSys_GetWork(comm);
  if (!work || work->state != BEACON_SEARCH_SEARCHING) std::abort();
  // A scan answers five descriptions: the sixteen come five at a time.
  std::vector<romfix::Bytes> all;
  for (u8 i = 0; i < WHPIPE_PARENTS; i++) {
    m2kit::SearchBeacon b;
    b.members = (u8)(i % 3);
    b.kind = 1;
    all.push_back(m2kit::SearchParentDesc(b, (u8)(i + 1)));
  }
  auto heard = [] {
    u32 n = 0;
    for (u32 i = 0; i < WHPIPE_PARENTS; i++) n += NetWhpipe_GetBeaconData(i) != nullptr;
    return n;
  };
  for (size_t at = 0; at < all.size(); at += 5) {
    net_wireless_test::gRadio.parents.assign(all.begin() + at, all.begin() + std::min(all.size(), at + 5));
    for (int i = 0; i < 600 && heard() < std::min(all.size(), at + 5); i++) {
      NetDefine_Update();
      net_wireless_test::RunRadio();
    }
  }
  net_wireless_test::gRadio.parents = {};
  if (heard() != WHPIPE_PARENTS) std::abort();
  return work;
}

void BeaconSearchFrameSixteenHeard(benchmark::State &state) {
  GameBeaconSearchWork *work = SearchWithSixteenHeard();
  GameSystem *sys = FieldGameSystem();
  u32 sub = 0, chosen = 0;
  for (auto _ : state) {
    GameBeaconSearch_Main(&sub, sys, work);
    u32 slot = 0;
    chosen += GameBeaconSearch_FindJoinableBeacon(work, &slot) != nullptr;
    benchmark::DoNotOptimize(slot);
  }
  if (chosen != state.iterations()) state.SkipWithError("a heard beacon was lost");
}
BENCHMARK(BeaconSearchFrameSixteenHeard);

void BeaconSearchLayerFrameSixteenHeard(benchmark::State &state) {
  SearchWithSixteenHeard();
  for (auto _ : state) {
    NetDefine_Update();
    net_wireless_test::RunRadio();
  }
}
BENCHMARK(BeaconSearchLayerFrameSixteenHeard);


// The plaza 2D map: a walled 20 x 20-cell room with 20 objects on its
// diagonals and 128 requested moves an update, walks, runs and turns for
// every object in every way.
struct PlazaRoom {
  WF2DMAP_MAPSys *map;
  WF2DMAP_OBJSys *objs;
  WF2DMAP_REQCMDQSys *q;
  std::vector<WF2DMAP_ReqCmd> reqs;
  PlazaRoom() {
    Prepare();
    std::vector<s32> cells(20 * 20, 0);
    for (u32 i = 0; i < 20; i++) cells[i] = cells[i * 20] = cells[i * 20 + 19] = cells[19 * 20 + i] = -1;
    map = WF2DMAP_MAPSysInit(20, 20, 0);
    WF2DMAP_MAPSysDataSet(map, cells.data());
    objs = WF2DMAP_OBJSysInit(48, 0);
    for (u16 i = 0; i < 20; i++) {
      const WF2DMAP_OBJData d = {(s16)(16 * (1 + i % 18)), (s16)(16 * (1 + (i * 7) % 18)), i, 0, (u16)(i & 3), 16};
      WF2DMAP_OBJWkNew(objs, &d);
    }
    q = WF2DMAP_REQCMDQSysInit(128, 0);
    for (u32 i = 0; i < 128; i++) reqs.push_back({(u16)(i % 3 + 1), (u8)(i / 20 & 3), (u8)(i % 20)});
  }
  ~PlazaRoom() {
    WF2DMAP_REQCMDQSysExit(q);
    WF2DMAP_OBJSysExit(objs);
    WF2DMAP_MAPSysExit(map);
  }
};

// One update as the club runs it: the objects, the requests pushed, popped,
// judged and started.
void PlazaMapUpdateTwentyObjects(benchmark::State &state) {
  PlazaRoom r;
  for (auto _ : state) {
    WF2DMAP_OBJSysMain(r.objs);
    for (const WF2DMAP_ReqCmd &req : r.reqs) WF2DMAP_REQCMDQSysCmdPush(r.q, &req);
    WF2DMAP_ReqCmd req;
    WF2DMAP_ActCmd act;
    while (WF2DMAP_REQCMDQSysCmdPop(r.q, &req))
      if (WF2DMAP_JUDGESysCmdJudge(r.map, r.objs, &req, &act)) WF2DMAP_OBJSysCmdSet(r.objs, &act);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 128);
}
BENCHMARK(PlazaMapUpdateTwentyObjects);

// The peer: the judge alone over the same 128 requests.
void PlazaMapJudgeAlone(benchmark::State &state) {
  PlazaRoom r;
  for (auto _ : state) {
    WF2DMAP_ActCmd act;
    for (const WF2DMAP_ReqCmd &req : r.reqs) benchmark::DoNotOptimize(WF2DMAP_JUDGESysCmdJudge(r.map, r.objs, &req, &act));
  }
  state.SetItemsProcessed((int64_t)state.iterations() * 128);
}
BENCHMARK(PlazaMapJudgeAlone);

// A scroll frame of the kit's 64 x 64-tile club room: the view moves a tile
// across each frame, so every frame rewrites the layer from the room's four
// blocks.
void PlazaRoomScrollFrame64(benchmark::State &state) {
  Prepare();
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A | GX_VRAM_B, 0, GX_VRAM_C, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(1);
  const WF2DMAP_SCRDrawData d = {0, 0, 0, 31, 1, 0, 3, 0, 32, 29, 0};
  WF2DMAP_SCRDrawSys *sys = WF2DMAP_SCRDrawSysInit(nullptr, &d, 1);
  if (!sys->scrData) std::abort();
  WF2DMAP_SCROLLSys scroll = {0, 0};
  for (auto _ : state) {
    scroll.left = (s16)((scroll.left + 9) % 320);
    scroll.top = (s16)((scroll.top + 5) % 320);
    WF2DMAP_SCRDrawSysMain(sys, &scroll);
  }
  WF2DMAP_SCRDrawSysExit(sys);
  QJL_BGSysFree();
}
BENCHMARK(PlazaRoomScrollFrame64);

} // namespace

namespace {

// The gift checks for 1,000 received records: a third creatures, a third
// items and powers, a third refused (species 650), each checksum and
// edition first, then every bound with the creature built and freed.
void GiftChecksOfAThousandRecords(benchmark::State &state) {
  Started();
  static GameData *gd = GameData_Create(1);
  std::vector<m2kit::GiftBytes> records;
  for (u32 i = 0; i < 1000; i++) {
    m2kit::GiftBytes r = m2kit::GiftRecord();
    if (i % 3 == 1) {
      r[179] = (u8)(2 + i % 3);
      m2kit::GiftPut32(r, 0, i % 3 == 0 ? 600 : i % 3 == 1 ? 35 : 52);
    } else if (i % 3 == 2) {
      m2kit::GiftPut16(r, 26, 650);
    }
    m2kit::GiftSeal(r);
    records.push_back(r);
  }
  u64 accepted = 0;
  for (auto _ : state)
    for (const m2kit::GiftBytes &r : records)
      accepted += Mystery_IsRecvDataValid(r.data(), MysteryCheck_CountErrors(r.data(), gd, 1));
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed((int64_t)state.iterations() * 1000);
}
BENCHMARK(GiftChecksOfAThousandRecords)->Unit(benchmark::kMillisecond);

// The trade band with 24 boxes: one scroll frame (the ring update, the band
// layer and the box labels) against the colour codes of the game's boxes
// and the party.
struct TradeBand {
  VoskelTradeWork *w;
  std::vector<u16> maps;
};

TradeBand &Band24() {
  static TradeBand b;
  if (b.w) return b;
  Started();
  static GameData *gd = GameData_Create(1);
  b.w = (VoskelTradeWork *)QJL_HeapAlloc(1, sizeof(VoskelTradeWork), TRUE);
  VoskelTradeWork *w = b.w;
  w->boxCount = 24, w->columnCount = 146, w->screenTileWidth = 492, w->gridWidth = 3936;
  w->boxAccessor = GameData_GetBoxSaveAccessor(gd);
  w->party = GameData_GetParty(gd);
  for (VoskelTradeGridSlot &g : w->gridSlots) g = {(u16)(1 + (&g - w->gridSlots) % 400), 0, 0};
  b.maps.assign(4 * 32 * 24, 1);
  for (u32 m = 0; m < 4; m++) w->stripScreens[m] = b.maps.data() + m * 32 * 24;
  w->ringFirstColumn = -1;
  w->subScreenFilter = 3;
  return b;
}

void TradeBandScrollFrame(benchmark::State &state) {
  VoskelTradeWork *w = Band24().w;
  // The band's two 64-tile-wide layers, for this benchmark only.
  QJL_BGSysCreate(1);
  for (u32 layer : {5u, 7u}) {
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x1000;
    h.screenSize = 3;
    h.screenBase = (u8)(layer == 5 ? 24 : 26);
    h.charAreaSize = 0x4000;
    QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
  }
  for (auto _ : state) {
    w->scrollX = (s16)((w->scrollX + 24) % w->gridWidth);
    Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 1);
    Vosktrade2D_DrawBoxGridScreen(w);
    Vosktrade2D_DrawBoxNames(w);
  }
  benchmark::DoNotOptimize(w->bgScrollValue);
  QJL_BGSysFree();
}
BENCHMARK(TradeBandScrollFrame);

// The peer: the colour codes of the game's boxes and the party, one pass.
void TradeBandColourCodes(benchmark::State &state) {
  VoskelTradeWork *w = Band24().w;
  const s32 band = w->boxCount;
  w->boxCount = (s32)BoxSaveAccessor_GetAvailableBoxCount(w->boxAccessor);
  for (auto _ : state)
    for (s32 step = 0; step <= w->boxCount; step++) Vosktrade2D_BuildMarkingTablesFrom(w, step);
  benchmark::DoNotOptimize(w->ownBoxColors[0]);
  state.counters["boxes"] = w->boxCount;
  w->boxCount = band;
}
BENCHMARK(TradeBandColourCodes);

} // namespace

// A hundred passes: the boot screens only, before the title takes its heap.
// One frame of the musical stage in mid-show: four performers with their
// props and shadows, the kit program's scripts and tasks, the lights, the
// set, the message line and the audience's focus.
void StageFrame(benchmark::State &state) {
  Prepare();
  QJL_TextRndInit(0);
  constexpr HeapID kStage = 46, kProgram = 44;
  if (QJL_HeapGetSize(kStage) || QJL_HeapGetSize(kProgram) ||
      QJL_HeapGetHighestAllocatableSize(1) < 0xa8000 + 0x80000 + 0x2000) {
    state.SkipWithError("no room for the stage's heaps");
    return;
  }
  QJL_HeapCreateChild(1, kProgram, 0x80000);
  QJL_HeapCreateChild(1, kStage, 0xa8000);
  MusicalStageParam *param = MusicalStageParam_Create(kProgram, nullptr);
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
    MusicalStageParam_CreateNpcVosk(param, p, 1, 0, 0x100 * p, 0, kProgram);
    MusicalStageParam_SetEquip(param, p, 7, 1, 0, 0);
    MusicalStageParam_SetEquip(param, p, 8, 5, 0, 1);
  }
  param->programData = MusicalSystem_InitProgramData(kProgram);
  MusicalSystem_LoadProgramData(param->programData, nullptr, nullptr, 0, kProgram);
  param->program = MusicalProgram_Create(kProgram, param->programData, 0);
  StaActingWork *w = StaActing_Init(param, kStage);
  u32 *count = (u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT);
  for (int f = 0; f < 400 && w->step != STA_ACT_STEP_PLAY; f++) {
    __atomic_add_fetch(count, 1, __ATOMIC_RELEASE);
    QJL_WipeMain();
    StaActing_Main(w);
  }
  if (w->step != STA_ACT_STEP_PLAY) state.SkipWithError("the show never started");
  else
    for (auto _ : state) {
      __atomic_add_fetch(count, 1, __ATOMIC_RELEASE);
      StaActing_Main(w);
    }
  QJL_WipeForceEnd();
  StaActing_Term(w);
  MusicalProgram_Free(param->program);
  MusicalSystem_FreeProgramData(param->programData);
  MusicalStageParam_Free(param);
  QJL_HeapDelete(kStage);
  QJL_HeapDelete(kProgram);
}
BENCHMARK(StageFrame);

// It runs last: the boot screens keep their heap, which the applications'
// benchmarks need free.
BENCHMARK(MainLoopPass)->Iterations(100);

} // namespace
