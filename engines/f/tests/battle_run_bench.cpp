// Whole battles through the battle application over the kit's save: one
// turn of two moves through the turn controller's frames, against the same
// I/O commands put into the queues directly and carried out by the
// battlers alone; and a ten-turn wild battle from the application's start
// to its exit. The moves' scripts do nothing, so a turn can repeat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "f/application.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_system.h"
#include "f/field_app_launchers.h"
#include "f/field_battle_dto.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "romfix/battle_script_writer.h"
#include "romfix/romfix.h"

#include "battle_menu_player.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_save_bench {
SaveData *PrepareSave();  // save_bench.cpp's
}

namespace f_battle_run_bench {

constexpr u32 kPrimaryHeap = 3, kFrameLimit = 20000;
constexpr u32 kRun = 4;

// The battle's log lines (missing data of the kit) go nowhere while a
// benchmark runs.
struct Quiet {
  int saved = dup(2);
  Quiet() {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~Quiet() {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
  }
};

// Archives 0, 1 and 30: every member one end command, while a benchmark
// runs; the kit's own files are put back after, for the benchmarks after.
struct Scripts {
  std::vector<std::pair<std::string, std::string>> kept;
  Scripts() {
    const romfix::Bytes end = romfix::BattleScriptWriter().Op("End").Bytes();
    for (u32 archive : {0u, 1u, 30u}) {
      const std::string path = "a/0/" + std::to_string(archive / 10 % 10) + "/" + std::to_string(archive % 10);
      std::ifstream in(path, std::ios::binary);
      kept.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), {}));
      if (!romfix::WriteFile(path, romfix::Varc(std::vector<romfix::Bytes>(500, end)))) std::abort();
    }
  }
  ~Scripts() {
    for (const auto &[path, bytes] : kept) {
      if (bytes.empty()) {
        std::remove(path.c_str());
        continue;
      }
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), (std::streamsize)bytes.size());
    }
  }
};

// A wild battle of the save's player with a level-10 creature against a
// level-5 one, both with the kit's first species.
struct Battle {
  FieldBattleDTO *dto = nullptr;
  ApplicationManager *app = nullptr;
  // The battlers answer in tasks of the game's main list, as in the game.
  // The battle screen queues its layer set-ups after the V-blank.
  std::vector<u8> tasks, vBlankTasks, postVBlankTasks;
  SysTaskManager *keptTasks = gSystem.mainTaskMgr;
  SysTaskManager *keptVBlankTasks = gSystem.vBlankTaskMgr;
  SysTaskManager *keptPostVBlankTasks = gSystem.postVBlankTaskMgr;

  Battle() {
    tasks.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
    vBlankTasks.assign(SysTaskManager_GetRequiredSize(SYSTEM_VBLANK_TASKS), 0);
    gSystem.vBlankTaskMgr = SysTaskManager_Init(SYSTEM_VBLANK_TASKS, vBlankTasks.data());
    postVBlankTasks.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, postVBlankTasks.data());
    SaveData *save = f_save_bench::PrepareSave();
    Voskel *z = Voskel_New(kPrimaryHeap);
    Party *party = SaveData_GetParty(save);
    Party_InitWithCapacity(party, PARTY_SIZE_MAX);
    Voskel_InitWith(z, fkit::kSpeciesMixed, 10, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
    Party_AddVoskel(party, z);
    dto = FieldBattleDTO_New(kPrimaryHeap, 0);
    FieldBattleDTO_InitFromGameState(dto, nullptr, save, 0, nullptr, nullptr, nullptr);
    Voskel_InitWith(z, fkit::kSpeciesMixed, 5, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
    Party_AddVoskel(dto->parties[1], z);
    Heap_Free(z);
    ftest::gMenuAnswerCount[0] = 0;
    app = ApplicationManager_New(&gBattleApplicationTemplate, dto, kPrimaryHeap);
  }
  ~Battle() {
    ApplicationManager_Free(app);
    FieldBattleDTO_Free(dto);
    gSystem.mainTaskMgr = keptTasks;
    gSystem.vBlankTaskMgr = keptVBlankTasks;
    gSystem.postVBlankTaskMgr = keptPostVBlankTasks;
  }
  // One frame: the application, then the tasks.
  bool Frame() {
    const bool done = ApplicationManager_Exec(app);
    Tasks();
    return done;
  }
  // The player at the lower screen's menus, the main list's tasks, then the
  // V-blank's callback and its two lists.
  static void Tasks() {
    ftest::BattleMenuPlayer::PlayDirect();
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    if (gSystem.vBlankCallback) gSystem.vBlankCallback(gSystem.vBlankCallbackData);
    SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  BattleContext *Context() const { return ((BattleSystem *)ApplicationManager_Data(app))->battleCtx; }
  // Frames until the application ends: false when it never did.
  bool ToExit() {
    for (u32 i = 0; i < kFrameLimit; i++)
      if (Frame()) return true;
    return false;
  }
  // Frames until the controller is at turn `turn`, before its command
  // menus are asked (the battlers answer in the frame they are asked).
  bool ToTurn(u32 turn) {
    for (u32 i = 0; i < kFrameLimit; i++) {
      Frame();
      if (app->subState == 9) {
        const BattleContext *ctx = Context();
        if (ctx->turnCount >= turn && ctx->controlState < BCS_INIT_COMMAND_SELECTION) return true;
      }
    }
    return false;
  }
  // The player runs at the next command menu, and the battle ends.
  bool Leave() {
    ftest::gMenuAnswers[0][0] = kRun;
    ftest::gMenuAnswerCount[0] = 1;
    return ToExit();
  }
};

// Both battlers' first moves get their PP back, so every turn is the same.
void RefillPP(BattleContext *ctx) {
  for (u32 b = 0; b < 2; b++) ctx->battlers[b].pp[0] = 10;
}

void TurnThroughController(benchmark::State &state) {
  Quiet quiet;
  Scripts scripts;
  Battle battle;
  if (!battle.ToTurn(1)) return state.SkipWithError("the battle never reached its second turn");
  BattleContext *ctx = battle.Context();
  for (auto _ : state) {
    RefillPP(ctx);
    if (!battle.ToTurn(ctx->turnCount + 1)) return state.SkipWithError("a turn never ended");
  }
  if (!battle.Leave()) state.SkipWithError("the battle never ended");
}
BENCHMARK(TurnThroughController);

// One turn's I/O commands for the battlers as the controller wrote them
// into the server queue: battler and bytes.
struct Command {
  u8 battler;
  std::vector<u8> bytes;
};

std::vector<Command> RecordTurn(Battle &battle) {
  auto *sys = (BattleSystem *)ApplicationManager_Data(battle.app);
  std::vector<Command> turn;
  u32 from = sys->clientWriteIndex;
  const u32 next = battle.Context()->turnCount + 1;
  RefillPP(battle.Context());
  for (u32 i = 0; i < kFrameLimit && battle.Context()->turnCount < next; i++) {
    battle.Frame();
    const u32 to = sys->clientWriteIndex;
    if (to < from) from = 0;  // the writer went back to the ring's start
    while (from + BATTLE_MSG_HEADER <= to) {
      const u8 *m = sys->clientMessages + from;
      const u32 size = m[2] | m[3] << 8;
      if (m[0] == BTL_MSG_COMMAND) turn.push_back({m[1], std::vector<u8>(m + BATTLE_MSG_HEADER, m + BATTLE_MSG_HEADER + size)});
      from += BATTLE_MSG_HEADER + size;
    }
  }
  return turn;
}

void TurnThroughQueues(benchmark::State &state) {
  Quiet quiet;
  Scripts scripts;
  Battle battle;
  if (!battle.ToTurn(1)) return state.SkipWithError("the battle never reached its second turn");
  const std::vector<Command> turn = RecordTurn(battle);
  if (!battle.ToTurn(battle.Context()->turnCount)) return state.SkipWithError("the next turn never came");
  auto *sys = (BattleSystem *)ApplicationManager_Data(battle.app);
  BattleContext *ctx = sys->battleCtx;
  for (auto _ : state) {
    for (const Command &c : turn) {
      const u32 need = BATTLE_MSG_HEADER + (u32)c.bytes.size();
      if (sys->clientWriteIndex + need > BATTLE_QUEUE_SIZE) sys->clientEndIndex = sys->clientWriteIndex, sys->clientWriteIndex = 0;
      u8 *m = sys->clientMessages + sys->clientWriteIndex;
      m[0] = BTL_MSG_COMMAND, m[1] = c.battler, m[2] = (u8)c.bytes.size(), m[3] = (u8)(c.bytes.size() >> 8);
      std::memcpy(m + BATTLE_MSG_HEADER, c.bytes.data(), c.bytes.size());
      sys->clientWriteIndex = (u16)(sys->clientWriteIndex + need);
      BattleIO_EnqueueVal(ctx, 0, c.battler, c.bytes[0]);
      // The in-run peer: the command handed out, carried out, acknowledged.
      for (u32 i = 0; i < 16 && !BattleIO_QueueIsEmpty(ctx); i++) {
        BattleController_TryRecvLocalMessage(sys, 1);
        for (s32 b = 0; b < sys->maxBattlers; b++) BattleSystem_ExecuteBattlerCommand(sys, sys->battlers[b]);
        // The player's menus take frames to come up and be answered: each is
        // answered before the next command, as the menus allow only one.
        for (u32 f = 0; f < kFrameLimit && ftest::BattleMenuPlayer::Waits(); f++) Battle::Tasks();
        SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);  // the other battlers' answering tasks
        BattleController_TryRecvLocalMessage(sys, 0);
        // The controller takes a menu's answer, so the next one and its
        // acknowledgement can come in.
        BattleIO_ClearBuffer(ctx, c.battler);
      }
    }
  }
  state.counters["commands"] = (double)turn.size();
  for (u32 b = 0; b < BATTLERS_MAX; b++) BattleIO_ClearBuffer(ctx, b);
  if (!battle.Leave()) state.SkipWithError("the battle never ended");
}
BENCHMARK(TurnThroughQueues);

// Ten turns of Fight with the first move (the menus' own answers), then
// the player runs; the application made, run and freed each time.
void TenTurnBattle(benchmark::State &state) {
  Quiet quiet;
  Scripts scripts;
  for (auto _ : state) {
    Battle battle;
    if (!battle.ToTurn(10)) return state.SkipWithError("the battle never reached its eleventh turn");
    if (!battle.Leave()) return state.SkipWithError("the battle never ended");
    // The escape's script (an end command here) would set the result.
    if (battle.dto->totalTurnsElapsed != 10) return state.SkipWithError("the battle did not last ten turns");
  }
}
BENCHMARK(TenTurnBattle);

}  // namespace f_battle_run_bench
