// The kit's move scripts as a battle shows them, run whole through the
// battle process: move 1's camera, emitter, sprite and sound commands frame
// by frame, and a move made from behind a substitute played between its
// two substitute scripts as one busy period.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle_game_fixture.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btlv_camera.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_effvm.h"
#include "m2/btlv_mcss.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/particle.h"
#include "m2/proc.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"
#include "m2/player_info.h"

namespace btlv_move_script_e2e_test {

using namespace QZ_NS;

enum : u32 { MOVE_ONE = 1, MOVE_SUBSTITUTE = 164, SE_MOVE_ONE = 1800, kMovePage = 1 };
enum : u16 { PHASE_INTO = 612, PHASE_OUT = 613 };

// One frame of the view while the machine holds a script of move 1's.
struct Frame {
  int at = 0;  // the process's frame
  u16 phase = 0;  // 612 the substitute's pre-step, 1 the move, 613 its return
  VEC_Vec camera{};
  u32 emitters = 0;
  FX_fx32 attackerX = 0;
  bool busy = false;
  size_t sounds = 0;  // sound 1800 heard so far
};
// The frames after the last one holding the script: what the view was left as.
struct After {
  bool seen = false, scriptLoaded = true, busy = true;
  u32 emitters = 1;
  FX_fx32 attackerX = 0, homeX = 0;
};
std::vector<Frame> gFrames;
VEC_Vec gCameraBefore;  // the camera in the last frame before the script
After gAfter;
int gFrame = 0;

u32 Emitters(const BtlvEffvmWork *w) {
  u32 n = 0;
  for (Particle *p : w->particles)
    if (p) n += Particle_GetEmitterCount(p);
  return n;
}

const MCSS *SpriteAt(u32 pos) {
  const BtlvMcss *m = BtlvEffect_GetMcss();
  if (!m) return nullptr;
  for (const BtlvMcssSlot &s : m->slots)
    if (s.sprite && s.viewPos == pos) return s.sprite;
  return nullptr;
}

size_t Heard() { return (size_t)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)SE_MOVE_ONE); }

int WatchedMain(QJL_Proc *proc, int *seq, void *param, void *work) {
  const int r = BtlMain_ProcMain(proc, seq, param, work);
  gFrame++;
  BtlvEffvm *vm = BtlvEffect_GetInstance() ? BtlvEffect_GetEffvm() : nullptr;
  if (!vm) return r;
  const BtlvEffvmWork *w = BtlvEffvm_GetWork(vm);
  const bool ours = w->script && w->effect == MOVE_ONE;
  const MCSS *attacker = SpriteAt((u32)w->attacker);
  if (ours) {
    Frame f;
    f.at = gFrame;
    f.phase = w->heldScript ? (u16)PHASE_INTO : (w->flags & EFFVM_EFFECT_SCRIPT) ? (u16)PHASE_OUT : (u16)MOVE_ONE;
    VEC_Vec target;
    BtlvCamera_GetPosTarget(BtlvEffect_GetCamera(), &f.camera, &target);
    f.emitters = Emitters(w);
    if (attacker) {
      VEC_Vec p;
      MCSS_GetPosition(attacker, &p);
      f.attackerX = p.x;
    }
    f.busy = BtlvEffect_IsBusy();
    f.sounds = Heard();
    gFrames.push_back(f);
  } else if (gFrames.empty()) {
    VEC_Vec target;
    if (BtlvEffect_GetCamera()) BtlvCamera_GetPosTarget(BtlvEffect_GetCamera(), &gCameraBefore, &target);
  } else if (!gAfter.seen) {
    gAfter.seen = true;
    gAfter.scriptLoaded = w->script != nullptr;
    gAfter.busy = BtlvEffect_IsBusy();
    gAfter.emitters = Emitters(w);
    if (attacker) {
      VEC_Vec p, home;
      MCSS_GetPosition(attacker, &p);
      BtlvMcss_GetDefaultPos(BtlvEffect_GetMcss(), &home, (u32)w->attacker);
      gAfter.attackerX = p.x;
      gAfter.homeX = home.x;
    }
  }
  return r;
}

class MoveScriptBattle : public m2test::BattleGameTest {
 protected:
  void SetUp() override {
    BattleGameTest::SetUp();
    // The screens and fonts, the move and effect scripts, the particles
    // and the creatures' pictures.
    for (const char *a : {"a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6", "a/0/0/6", "a/0/0/4"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gFrames.clear();
    gAfter = {};
    gCameraBefore = {};
    gFrame = 0;
    m2test::gSounds.clear();
  }
  void TearDown() override {
    m2test::QueuePage(kMovePage, {});
    if (setup_) BtlSetup_Free(setup_);
    BattleGameTest::TearDown();
  }
  // One creature of the given moves and 200 HP, so the battle lasts.
  static void Fill(VoskParty *party, u32 species, std::initializer_list<u16> moves) {
    VoskParty_InitCore(party, PARTY_SLOTS);
    PartyVsk *c = VoskParty_NewVsk((u16)species, 20, 1, 0, 0, 0);
    VoskParty_AddVsk(party, c);
    QJL_HeapFree(c);
    PartyVsk *in = VoskParty_GetVsk(party, 0);
    u32 slot = 0;
    for (u16 m : moves) VoskParty_SetMove(in, m, slot++);
    for (u32 p : {161u, 160u}) {  // max HP, HP
      u32 v = 200;
      VoskParty_SetParam(in, p, &v);
    }
  }
  // The player's creature of these moves against the kit's species 29, run
  // to the end; false when it took every frame.
  bool Run(std::initializer_list<u16> moves) {
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = BTL_KIND_TRAINER;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    for (u32 i = 0; i < 2; i++) setup_->parties[i] = VoskParty_Create(0);
    Fill(setup_->parties[0], 1, moves);
    Fill(setup_->parties[1], 1, {});
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), name);
    VoskParty_SetupMetData(VoskParty_GetVsk(setup_->parties[0], 0), 0, GetGameDataPlayerInfo(gd_), 0, 0);
    static PROC_FUNCTIONS procs = {BtlMain_ProcInit, WatchedMain, BtlMain_ProcExit};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &procs, setup_);
    int frames = 0;
    int running = 1;
    do {
      m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
      GCTX_HIDUpdate();
      running = m2test::ProcessFrame(mgr);
      QJL_VBlankUpdate();
    } while (running != 0 && ++frames < m2test::kBattleFrames);
    QJL_ProcMgrFree(mgr);
    return frames < m2test::kBattleFrames;
  }
  BtlSetup *setup_ = nullptr;
};

// The first showing of move 1: the camera slides 0x4000 aside over its
// first frames, the emitter lives from its command to the end, the
// attacker steps forward and walks home, sound 1800 plays once from the
// frame its command runs, and the frame after the script's last the view
// holds no script, no emitter and the attacker at home.
TEST_F(MoveScriptBattle, MoveOnesScriptRunsItsCommandsFrameByFrameAndEndsIdle) {
  ASSERT_TRUE(Run({MOVE_ONE}));
  ASSERT_FALSE(gFrames.empty()) << "move 1 was shown";
  // The first showing only: its frames run one after another.
  std::vector<Frame> first;
  for (const Frame &f : gFrames) {
    if (!first.empty() && f.at != first.back().at + 1) break;
    first.push_back(f);
  }
  ASSERT_GE(first.size(), 12u) << "camera, sprite and frame waits take their frames";
  for (const Frame &f : first) {
    SCOPED_TRACE(f.at);
    EXPECT_EQ(f.phase, (u16)MOVE_ONE) << "no substitute";
    EXPECT_TRUE(f.busy);
  }
  // Camera: moves over its frames, then holds 0x4000 aside from the start.
  const VEC_Vec start = gCameraBefore;
  u32 cameraSteps = 0;
  for (size_t i = 1; i < first.size(); i++) cameraSteps += first[i].camera.x != first[i - 1].camera.x;
  EXPECT_GE(cameraSteps, 4u) << "a slide, not a jump";
  bool reached = false;
  for (const Frame &f : first) reached |= f.camera.x - start.x == 0x4000 || start.x - f.camera.x == 0x4000;
  EXPECT_TRUE(reached) << "the camera ends its move 0x4000 aside";
  // Emitter: none before its command, then alive in later frames.
  EXPECT_EQ(first.front().emitters, 0u);
  const auto live = std::find_if(first.begin(), first.end(), [](const Frame &f) { return f.emitters > 0; });
  ASSERT_NE(live, first.end()) << "the emitter exists";
  // Sprite: steps forward (x changes over several frames) and comes back.
  const FX_fx32 home = first.front().attackerX;
  FX_fx32 farthest = 0;
  u32 spriteSteps = 0;
  for (size_t i = 1; i < first.size(); i++) {
    spriteSteps += first[i].attackerX != first[i - 1].attackerX;
    const FX_fx32 d = first[i].attackerX - home;
    if ((d < 0 ? -d : d) > (farthest < 0 ? -farthest : farthest)) farthest = d;
  }
  EXPECT_GE(spriteSteps, 6u) << "out over six frames and home over four";
  EXPECT_EQ(farthest < 0 ? -farthest : farthest, 0x4000) << "it steps 0x4000";
  // Sound: once, in the first frames, from the first showing.
  EXPECT_EQ(first.front().sounds, 0u);
  EXPECT_EQ(first.back().sounds, 1u);
  const auto heard = std::find_if(first.begin(), first.end(), [](const Frame &f) { return f.sounds > 0; });
  EXPECT_LE(heard - first.begin(), 6) << "the sound's command is the fifth";
  // The end: idle, nothing left of the script.
  ASSERT_TRUE(gAfter.seen);
  EXPECT_FALSE(gAfter.scriptLoaded);
  EXPECT_EQ(gAfter.emitters, 0u);
  EXPECT_EQ(gAfter.attackerX, gAfter.homeX) << "the end puts the sprite back";
}

// The player's creature makes a substitute (move 164, turn 1), then uses
// move 1 from behind it: the substitute's pre-step 612, the move's own
// script, then 613, in frames that follow one another with the view busy
// in each, never idle in between.
TEST_F(MoveScriptBattle, AMoveFromBehindASubstitutePlays612TheMoveAnd613AsOneBusyPeriod) {
  m2test::QueuePage(kMovePage, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  ASSERT_TRUE(Run({MOVE_SUBSTITUTE, MOVE_ONE}));
  ASSERT_FALSE(gFrames.empty()) << "move 1 was shown";
  std::vector<Frame> first;
  for (const Frame &f : gFrames) {
    if (!first.empty() && f.at != first.back().at + 1) break;
    first.push_back(f);
  }
  std::vector<u16> phases;
  for (const Frame &f : first) {
    SCOPED_TRACE(f.at);
    EXPECT_TRUE(f.busy) << "one busy period";
    if (phases.empty() || phases.back() != f.phase) phases.push_back(f.phase);
  }
  EXPECT_EQ(phases, (std::vector<u16>{PHASE_INTO, MOVE_ONE, PHASE_OUT}));
  ASSERT_TRUE(gAfter.seen);
  EXPECT_FALSE(gAfter.scriptLoaded);
}

} // namespace btlv_move_script_e2e_test
