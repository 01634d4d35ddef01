// A move's per-move routine (Kinesis: a spoon and its two trailing copies
// on their path, faded in and out) run by its task frame by frame until it
// ends, against setting the same sprites' places, draw flags and blend
// coefficients directly, frame for frame, on three sprites the script keeps.
// The script loads the kit's effect sprite resources (archives 21-24).
#include <benchmark/benchmark.h>

#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "romfix/anim_script_writer.h"
#include "romfix/romfix.h"

#include "f/battle_anim_funcs.h"
#include "f/battle_anim_system.h"
#include "f/heap.h"
#include "f/sprite.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "battle_anim_sprite_script.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_battle_anim_routine_bench {

// The cap bounds both the frame loops and the wind-down in Finish, so a routine that never ends
// cannot hang the benchmark.
constexpr u32 kKinesis = 2, kFrameCap = 2000;

struct SpriteShot {
  s16 x, y;
  u8 drawn;
};
struct FrameShot {
  std::vector<SpriteShot> sprites;
  // Raw GX_REG_BLDALPHA value, holding one coefficient in the low five bits and the other in bits
  // 8 to 12.
  u16 alpha;
};

// A battle's animation system over a sprite system of its own; move 1
// starts the routine on a new effect sprite, move 2 keeps three sprites
// for a frame.
struct Stage {
  SpriteSystem *sprites = nullptr;
  BattleAnimSystem *system = nullptr;
  // Backing memory for the two task managers; it has to live as long as gSystem points at them.
  std::vector<u8> tasks, postTasks;
  // These initialisers run before the constructor body, so they catch the managers that were
  // installed before the stage replaces them.
  SysTaskManager *keptTasks = gSystem.mainTaskMgr, *keptPostTasks = gSystem.postVBlankTaskMgr;

  Stage() {
    ftest::BenchInKitHeaps();
    Heap_Create(3, HEAP_BATTLE, 0x40000);
    tasks.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
    postTasks.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, postTasks.data());
    GX_SetBankForOBJ(GX_VRAM_B);
    VramTransfer_New(32, 0);
    sprites = SpriteSystem_Alloc(HEAP_BATTLE);
    const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
    const CharTransferTemplateWithModes chars{32, 0x8000, 0x4000, 0x200010, 0x200010};
    SpriteSystem_Init(sprites, &oam, &chars, 32);
    romfix::AnimScriptWriter end, routine = ftest::LoadEffectSprites(), kept = ftest::LoadEffectSprites();
    // Member 0 holds only End, so that moves 1 and 2 land on the members of the same number.
    end.Op("End");
    routine.Op("AddSpriteWithFunc", {0, (int)kKinesis, 0, 0, 0, 0, 0, 0})
        .Op("WaitForAnimTasks")
        .Op("FreeSpriteManager", {0})
        .Op("End");
    for (int i = 0; i < 3; i++) kept.Op("AddSprite", {0, i, 0, 0, 0, 0, 0, 0});
    // The delay keeps the manager alive after the first script call. The sprites then stay until
    // Finish runs the script further.
    kept.Op("Delay", {1}).Op("FreeSpriteManager", {0}).Op("End");
    // The kit folder names archive n "a/<hundreds>/<tens>/<units>".
    romfix::WriteFile("a/0/0/8", romfix::Varc({end.Bytes(), routine.Bytes(), kept.Bytes()}));
    system = BattleAnimSystem_New(HEAP_BATTLE);
  }
  ~Stage() {
    // Teardown goes in reverse: the animation system and sprites go before the heap they were
    // allocated from, and the old task managers are put back before the vectors are released.
    BattleAnimSystem_Delete(system);
    SpriteSystem_Free(sprites);
    VramTransfer_Free();
    gSystem.mainTaskMgr = keptTasks, gSystem.postVBlankTaskMgr = keptPostTasks;
    Heap_Destroy(HEAP_BATTLE);
  }
  // Runs the script once, up to its first wait, and reports success only if that call left a
  // sprite manager in slot 0, which Kept relies on.
  bool Start(u16 move) {
    MoveAnimation request = {};
    request.move = move, request.attacker = 0, request.defender = 1;
    BattleAnimSetup setup = {};
    setup.spriteSystem = sprites;
    // Gives types 0, 1, 255, 255: two battlers and two empty places.
    for (u8 b = 0; b < 4; b++) setup.battlers.battlerTypes[b] = b < 2 ? b : 255;
    setup.scriptArchive = BATTLE_ANIM_MOVE_ARCHIVE;
    if (!BattleAnimSystem_StartMove(system, &request, move, &setup)) return false;
    BattleAnimSystem_ExecuteScript(system);
    return system->spriteManagers[0] != nullptr;
  }
  void Finish() {
    // Script and tasks advance together, because the script's wait ends only after the tasks have
    // run out.
    for (u32 n = 0; BattleAnimSystem_IsMoveActive(system) && n < kFrameCap; n++) {
      BattleAnimSystem_ExecuteScript(system);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    }
    BattleAnimSystem_FreeScriptData(system);
  }
  std::vector<Sprite *> Kept() const {
    std::vector<Sprite *> all;
    SpriteManager *m = system->spriteManagers[0];
    // The list is a ring closed by its sentinel, so coming back to the sentinel ends the walk.
    for (Sprite *s = m->spriteList->sentinel.next; s && s != &m->spriteList->sentinel; s = s->next) all.push_back(s);
    return all;
  }
  // The routine's frames, each traced.
  std::vector<FrameShot> Trace() {
    std::vector<FrameShot> frames;
    if (!Start(1)) return frames;
    // Only tasks run here, not the script, so the script stays at its wait and the manager is
    // still there to read after the routine's last frame.
    for (u32 n = 0; system->animTaskCount && n < kFrameCap; n++) {
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      FrameShot f{{}, GXi_Reg16(GX_REG_BLDALPHA)};
      // The list is read anew after each frame's tasks, so the shot holds the sprites as that
      // frame left them.
      for (Sprite *s : Kept()) {
        SpriteShot shot{0, 0, s->drawFlag};
        Sprite_GetPositionXY(s, &shot.x, &shot.y);
        f.sprites.push_back(shot);
      }
      frames.push_back(f);
    }
    Finish();
    return frames;
  }
};

void BM_KinesisRoutineFrames(benchmark::State &state) {
  Stage stage;
  const size_t frames = stage.Trace().size();
  if (frames == 0) {
    state.SkipWithError("the routine did not start");
    return;
  }
  // Starting and finishing the move are kept off the clock; only the task frames are timed.
  for (auto _ : state) {
    state.PauseTiming();
    stage.Start(1);
    state.ResumeTiming();
    for (u32 n = 0; stage.system->animTaskCount && n < kFrameCap; n++) SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    state.PauseTiming();
    stage.Finish();
    state.ResumeTiming();
  }
  state.SetItemsProcessed((int64_t)(state.iterations() * frames));
  state.counters["frames"] = (double)frames;
}
BENCHMARK(BM_KinesisRoutineFrames);

void BM_KinesisAttributesSetDirectly(benchmark::State &state) {
  Stage stage;
  const std::vector<FrameShot> trace = stage.Trace();
  // The trace has already finished move 1, so move 2 can start on the same system.
  if (trace.empty() || !stage.Start(2)) {
    state.SkipWithError("the routine did not start");
    return;
  }
  const std::vector<Sprite *> kept = stage.Kept();
  SpriteManager *manager = stage.system->spriteManagers[0];
  for (auto _ : state) {
    for (const FrameShot &f : trace) {
      for (size_t i = 0; i < f.sprites.size() && i < kept.size(); i++) {
        Sprite_SetPositionXY(kept[i], f.sprites[i].x, f.sprites[i].y);
        Sprite_SetDrawFlag(kept[i], f.sprites[i].drawn);
      }
      // Splits the register value back into its two coefficients: 0x0C04 gives 4 and 12.
      G2_ChangeBlendAlpha(f.alpha & 0x1F, f.alpha >> 8 & 0x1F);
      SpriteSystem_DrawSprites(manager);
    }
  }
  stage.Finish();
  // Counts frames, as the routine's benchmark does, so the two rates compare directly.
  state.SetItemsProcessed((int64_t)(state.iterations() * trace.size()));
  state.counters["frames"] = (double)trace.size();
  state.counters["sprites"] = (double)kept.size();
}
BENCHMARK(BM_KinesisAttributesSetDirectly);

}  // namespace f_battle_anim_routine_bench
