// The animation scripts' sounds and background switches inside a running
// wild battle: pans turned for the sides that act, the timed sounds by the
// frames they play on, the cross-blend's and fade's steps, the switched
// background's members and the scroll and wave it starts, each animation
// ending with the battle's heap back.
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "battle_anim_fixture.h"
#include "f/battle_anim_bg_switch.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_sound.h"
#include "f/bg_config.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/sound_effects.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_anim_sound_bg_test {

struct Pan {
  bool all;
  s32 pan;
  u32 frame;
  bool operator==(const Pan &) const = default;
};
std::vector<Pan> gPans;
u32 gFrame;

// An effect that plays until it is stopped.
constexpr u16 kEndless = 7;

class BattleAnimSoundBg : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    gPans.clear();
    gFrame = 0;
  }
  static u32 Frames(BattleSystem *sys) {
    return RunFrames(sys, [](u32 f) { gFrame = f + 1; });
  }
};

// Pans are written for the player's creature attacking the enemy: the
// other pairs and contests turn them; a step is signed toward its end.
TEST_F(BattleAnimSoundBg, PansFollowTheSidesThatAct) {
  const struct {
    s16 attacker, defender;
    u32 contest;
    s8 pan, expected;
  } cases[] = {{0, 1, 0, 100, 100}, {1, 0, 0, 100, -100}, {0, 0, 0, 100, -100}, {0, 0, 0, -100, -100},
               {1, 1, 0, 100, 100}, {1, 1, 0, -100, 100}, {0, 1, 1, 100, -100}, {1, 0, 1, 100, 100},
               {1, 1, 1, -100, -100}};
  EXPECT_EQ(BattleAnimSound_CorrectStepDirection(-117, 117, -8), 8);
  EXPECT_EQ(BattleAnimSound_CorrectStepDirection(117, -117, 8), -8);
  EXPECT_EQ(BattleAnimSound_CorrectStepDirection(20, 20, 5), 0);
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (const auto &c : cases) {
      gPans.clear();
      WriteAnims({{1, AnimScriptWriter()
                          .Op("PlayPannedSoundEffect", {kEndless, (u32)(s32)c.pan})
                          .Op("PanSoundEffects", {(u32)(s32)c.pan})
                          .Op("StopSoundEffect", {kEndless})
                          .Op("End")}});
      ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, c.attacker, c.defender));
      BattleAnimSystem_SetIsContest(sys->animSystem, c.contest);
      Run(sys);
      BattleAnimSystem_SetIsContest(sys->animSystem, 0);
      EXPECT_EQ(gPans, (std::vector<Pan>{{false, c.expected, 0}, {true, c.expected, 0}}))
          << c.attacker << "->" << c.defender << " contest " << c.contest << " pan " << (int)c.pan;
      EXPECT_FALSE(Sound_IsAnyEffectPlaying());
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The timed sounds play on the frames of their task runs; each is counted
// until it ends, the sound wait holds the script on till then, and every
// context goes back to the heap.
TEST_F(BattleAnimSoundBg, TimedSoundsPlayOnTheirFrames) {
  const struct {
    const char *what;
    AnimScriptWriter script;
    std::vector<Pan> pans;
  } cases[] = {
      {"looped, interval 2 count 3: runs 1, 4 and 7",
       AnimScriptWriter().Op("PlayLoopedSoundEffect", {kEndless, 40, 2, 3}),
       {{false, 40, 0}, {false, 40, 3}, {false, 40, 6}}},
      {"delayed 0: the first run", AnimScriptWriter().Op("PlayDelayedSoundEffect", {kEndless, 0xFFFFFFF0u, 0}),
       {{false, -16, 0}}},
      {"delayed 3: the fourth run", AnimScriptWriter().Op("PlayDelayedSoundEffect", {kEndless, 5, 3}), {{false, 5, 3}}},
      {"moving with step 0 pans once to the centre",
       AnimScriptWriter().Op("PlayMovingSoundEffectAtkDef", {kEndless, 0xFFFFFF8Bu, 117, 0, 0}),
       {{false, -117, 0}, {true, 0, 0}}},
      {"moving from the centre by the step turned toward the end, every second frame",
       AnimScriptWriter().Op("PlayMovingSoundEffectAtkDef", {kEndless, 0xFFFFFFF0u, 30, 0xFFFFFFF6u, 1}),
       {{false, -16, 0}, {true, 10, 1}, {true, 20, 3}, {true, 30, 5}}},
      {"moving, uncorrected, stops with the effect",
       AnimScriptWriter().Op("PlayMovingSoundEffectNoCorrection", {1, 0, 100, 10, 0}), {{false, 0, 0}, {true, 10, 0}}},
  };
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (const auto &c : cases) {
      gPans.clear();
      gFrame = 0;
      AnimScriptWriter w = c.script;
      w.Op("WaitForSoundEffects").Op("SetVar", {0, 1}).Op("StopSoundEffect", {kEndless}).Op("End");
      WriteAnims({{1, w}});
      ASSERT_TRUE(Start(sys, 1));
      RunFrames(sys, [&](u32 f) { gFrame = f + 1; });
      EXPECT_EQ(gPans, c.pans) << c.what;
      EXPECT_EQ(BattleAnimSystem_GetScriptVar(sys->animSystem, 0), 1) << c.what;
      EXPECT_EQ(sys->animSystem->soundTaskCount, 0u) << c.what;
      Sound_StopAllEffects(0);
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The sound wait holds on for an effect that never stops and goes on at
// its 91st call.
TEST_F(BattleAnimSoundBg, TheSoundWaitGivesUpAfterNinetyOneFrames) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    WriteAnims({{1, AnimScriptWriter()
                        .Op("PlaySoundEffect", {kEndless})
                        .Op("WaitForSoundEffects")
                        .Op("SetVar", {0, 1})
                        .Op("StopSoundEffect", {kEndless})
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    u32 set = 0;
    RunFrames(sys, [&](u32 f) {
      if (!set && BattleAnimSystem_GetScriptVar(sys->animSystem, 0) == 1) set = f;
    });
    EXPECT_EQ(set + 1, 91u);
  });
}


// `op` with its operands, the wait, variable 0 set, a blend back to the
// battle's own, the wait and End.
AnimScriptWriter AndBack(const char *op, std::vector<romfix::ScriptArg> args, AnimScriptWriter w = {}) {
  return w.Op(op, args).Op("WaitForBgSwitch").Op("SetVar", {0, 1}).Op("RestoreBg", {1, 0}).Op("WaitForBgSwitch").Op("End");
}

u32 Alpha() { return GXi_Reg16(GX_REG_BLDALPHA); }
u32 Pair(u32 bg2, u32 bg3) { return bg2 | bg3 << 8; }
u16 Entry(BattleSystem *sys, u32 i) { return ((const u16 *)Bg_GetTilemapBuffer(sys->bgConfig, 3))[i]; }

// The cross-blend steps both coefficients by 2 a frame, the switched
// background's members on layer 3 between; the restore blends back to the
// battle's own at 31 and 0, reloads it and gives layer 2 back.
TEST_F(BattleAnimSoundBg, BlendSwitchStepsAndRestores) {
  std::vector<u32> toNew, toBase;
  for (u32 k = 1; k <= 15; k++) toNew.push_back(Pair(31 - 2 * k, 2 * k)), toBase.push_back(Pair(2 * k, 31 - 2 * k));
  toNew.push_back(Pair(2, 29));
  toBase.push_back(Pair(31, 0));
  UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    WriteAnims({{1, AndBack("SwitchBg", {1, 0})}});
    ASSERT_TRUE(Start(sys, 1));
    std::vector<u32> alphas;
    u16 switched = 0, palette = 0;
    RunFrames(sys, [&](u32) {
      if (alphas.empty() || alphas.back() != Alpha()) alphas.push_back(Alpha());
      if (!switched && BattleAnimSystem_GetScriptVar(sys->animSystem, 0) == 1)
        switched = Entry(sys, 1), palette = PaletteData_GetUnfadedBuffer(sys->palette, 0)[144];
    });
    EXPECT_NE(std::search(alphas.begin(), alphas.end(), toNew.begin(), toNew.end()), alphas.end());
    EXPECT_NE(std::search(alphas.begin(), alphas.end(), toBase.begin(), toBase.end()), alphas.end());
    EXPECT_EQ(switched, 1 | 9 << 12) << "the switched tilemap";
    EXPECT_EQ(palette, fkit::KitAnimBgColour(1, 0)) << "its palette as palette 9";
    EXPECT_EQ(Entry(sys, 1), 1) << "the battle's own tilemap back";
    EXPECT_EQ(Bg_GetPriority(sys->bgConfig, 2), 1) << "layer 2 given back";
    EXPECT_EQ(sys->animSystem->bgSwitchState, 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// Variable 7 picks the mirrored tilemap by the sides; SwitchBgEx picks its
// background by the defender's side.
TEST_F(BattleAnimSoundBg, TheSidesPickTheTilemap) {
  const struct {
    const char *what;
    u32 var7;
    s16 attacker, defender;
    u16 flip;
  } cases[] = {{"not mirrored", 0, 1, 0, 0},          {"the enemy at the player", 1, 1, 0, 0x400},
               {"the player at the enemy", 1, 0, 1, 0}, {"2: partners of the player", 2, 0, 0, 0},
               {"2: partners of the enemy", 2, 1, 1, 0x400}, {"3 at the player's side", 3, 0, 0, 0x400}};
  UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    for (const auto &c : cases) {
      WriteAnims({{1, AndBack("SwitchBg", {2, 0}, AnimScriptWriter().Op("SetVar", {7, c.var7}))}});
      ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, c.attacker, c.defender));
      u16 entry = 0;
      RunFrames(sys, [&](u32) {
        if (!entry && BattleAnimSystem_GetScriptVar(sys->animSystem, 0) == 1) entry = Entry(sys, 1);
      });
      EXPECT_EQ(entry, 1 | 9 << 12 | c.flip) << c.what;
    }
    for (s16 defender : {1, 0}) {
      WriteAnims({{1, AndBack("SwitchBgEx", {1, 2, 3})}});
      ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, 0, defender));
      u16 colour = 0;
      RunFrames(sys, [&](u32) {
        if (!colour && BattleAnimSystem_GetScriptVar(sys->animSystem, 0) == 1)
          colour = PaletteData_GetUnfadedBuffer(sys->palette, 0)[144];
      });
      EXPECT_EQ(colour, fkit::KitAnimBgColour(defender == 1 ? 1 : 2, 0)) << defender;
    }
  });
}

// A fade lets the partial wait go on once the background is swapped, the
// full wait only after the fade-in; the restore fades back the same way.
TEST_F(BattleAnimSoundBg, AFadeSwapsAtItsMidpoint) {
  UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    WriteAnims({{1, AnimScriptWriter()
                        .Op("SetVar", {4, 1})
                        .Op("SwitchBg", {3, 1})
                        .Op("WaitForPartialBgSwitch")
                        .Op("SetVar", {0, 1})
                        .Op("WaitForBgSwitch")
                        .Op("SetVar", {1, 1})
                        .Op("RestoreBg", {3, 1})
                        .Op("WaitForBgSwitch")
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    s32 partial = -1, whole = -1;
    u8 stateAtPartial = 0;
    u16 entry = 0;
    RunFrames(sys, [&](u32 f) {
      if (partial < 0 && BattleAnimSystem_GetScriptVar(sys->animSystem, 0) == 1)
        partial = (s32)f, stateAtPartial = sys->animSystem->bgSwitchState, entry = Entry(sys, 1);
      if (whole < 0 && BattleAnimSystem_GetScriptVar(sys->animSystem, 1) == 1) whole = (s32)f;
    });
    EXPECT_GT(partial, 0);
    EXPECT_EQ(stateAtPartial, 2);
    EXPECT_EQ(entry, 1 | 9 << 12);
    EXPECT_GT(whole, partial) << "the fade-in still runs";
    EXPECT_EQ(Entry(sys, 1), 1);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The scroll flag moves layer 3 by variables 0-3 (mirrored by variable 6),
// SetBgSwitchVar changes it while it runs, the restore's mark stops it;
// one left running stops with End. The wave moves each band by its speed.
TEST_F(BattleAnimSoundBg, ScrollAndWaveRunUntilStopped) {
  const struct {
    const char *what;
    s16 attacker, defender;
    u32 var6;
    bool restore;
    s32 sign;
  } cases[] = {{"as written", 0, 1, 0, true, 1}, {"mirrored", 1, 0, 1, true, -1}, {"stopped by End", 0, 1, 0, false, 1}};
  UseKitFile(PathOf(fkit::kKitBattleGraphicsArchive).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    for (const auto &c : cases) {
      AnimScriptWriter w;
      w.Op("SetVar", {6, c.var6}).Op("SetVar", {0, 3}).Op("SetVar", {2, 10});
      w.Op("SwitchBg", {1, 0x20000}).Op("WaitForBgSwitch").Op("SetBgSwitchVar", {3, 40}).Op("SetBgSwitchVar", {1, 2});
      w.Op("Delay", {2});
      if (c.restore) w.Op("RestoreBg", {1, 0x40000}).Op("WaitForBgSwitch");
      w.Op("SetVar", {9, 1}).Op("Delay", {3}).Op("End");
      WriteAnims({{1, w}});
      ASSERT_TRUE(Start(sys, 1, 0, nullptr, 0, c.attacker, c.defender));
      std::vector<s32> xs, ys;
      s32 xAtEnd = 1;
      RunFrames(sys, [&](u32) {
        const s32 x = Bg_GetXOffset(sys->bgConfig, 3), y = Bg_GetYOffset(sys->bgConfig, 3);
        if (xs.empty() || xs.back() != x) xs.push_back(x);
        if (y && (ys.empty() || ys.back() != y)) ys.push_back(y);
        if (BattleAnimSystem_GetScriptVar(sys->animSystem, 9) == 1 && c.restore) xAtEnd = x;
      });
      const std::vector<s32> first = {c.sign * 13, c.sign * 16, c.sign * 19};
      EXPECT_NE(std::search(xs.begin(), xs.end(), first.begin(), first.end()), xs.end()) << c.what;
      ASSERT_GE(ys.size(), 2u) << c.what;
      EXPECT_EQ(ys[1] - ys[0], 2) << c.what << ": dy set";
      EXPECT_EQ(ys[0], 42) << c.what << ": y set to 40, then a step";
      if (c.restore) {
        EXPECT_EQ(xAtEnd, 0) << c.what;
      }
      const s32 x = Bg_GetXOffset(sys->bgConfig, 3);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      EXPECT_EQ(Bg_GetXOffset(sys->bgConfig, 3), x) << c.what << ": no longer moving";
      EXPECT_EQ(sys->animSystem->bgAnim, nullptr);
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << c.what;
    }
    WriteAnims({{1, AnimScriptWriter()
                        .Op("SwitchBg", {1, 0x200000})
                        .Op("WaitForBgSwitch")
                        .Op("Delay", {3})
                        .Op("RestoreBg", {1, 0x40000})
                        .Op("WaitForBgSwitch")
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    std::vector<u32> lines;
    RunFrames(sys, [&](u32) {
      auto *wave = (BattleBgAnim *)sys->animSystem->bgAnim;
      if (lines.empty() && wave && sys->animSystem->bgSwitchState == 0) {
        const u32 *buffer = CustomBgScrollContext_GetWriteBuffer(wave->bands->scroll);
        lines.assign(buffer, buffer + 192);
      }
    });
    ASSERT_EQ(lines.size(), 192u);
    const u32 runs = lines[0] & 0xFFFF;  // band 0 moves 1 a run
    EXPECT_GT(runs, 0u);
    for (u32 band = 0; band < 16; band++) {
      EXPECT_EQ(lines[8 * band], (u16)(fkit::KitAnimWaveSpeed(band) * (s32)runs)) << band;
      EXPECT_EQ(lines[8 * band + 7], lines[8 * band]) << band;
    }
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << "the wave's blocks back";
  });
}


// The kit's two moves through the real system with every archive they
// read: move 1's particles, emitter, panned sound and waits, move 2's
// background switch and restore around a battler copy; each ends and the
// battle's heap is whole after both.
TEST_F(BattleAnimSoundBg, TheKitsMovesPlayThroughAndGiveTheHeapBack) {
  UseKitFile(PathOf(BATTLE_ANIM_MOVE_ARCHIVE).c_str());
  UseKitFile(PathOf(29).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    BattleAnimSystem *a = sys->animSystem;
    bool particles = false, copy = false, switched = false;
    for (u16 move : {1, 2}) {
      gPans.clear();
      ASSERT_TRUE(Start(sys, move)) << move;
      const u32 frames = RunFrames(sys, [&](u32 f) {
        gFrame = f + 1;
        particles = particles || a->context->particleSystems[0];
        copy = copy || a->copies[0];
        switched = switched || a->bgSwitchState != 0;
      });
      EXPECT_LT(frames, kCallCap) << move;
      EXPECT_FALSE(BattleAnimSystem_IsMoveActive(a)) << move;
      if (move == 1) {
        ASSERT_FALSE(gPans.empty());
        EXPECT_EQ(gPans[0].pan, -64) << "the player's creature at the enemy: as written";
      }
    }
    EXPECT_TRUE(particles);
    EXPECT_TRUE(copy);
    EXPECT_TRUE(switched);
    EXPECT_EQ(a->bgSwitchState, 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}


// With the battle's heap used up, a switch, a timed sound and a particle
// system can't be had: each command does nothing, nothing is left waiting
// and the script goes on to its end.
TEST_F(BattleAnimSoundBg, CommandsWithoutMemoryDoNothingAndTheScriptGoesOn) {
  UseKitFile(PathOf(29).c_str());
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    WriteAnims({{1, AnimScriptWriter()
                        .Op("SwitchBg", {1, 1})
                        .Op("WaitForBgSwitch")
                        .Op("PlayLoopedSoundEffect", {kEndless, 0, 0, 2})
                        .Op("PlayDelayedSoundEffect", {kEndless, 0, 5})
                        .Op("WaitForSoundEffects")
                        .Op("LoadParticleSystem", {0, fkit::kKitAnimParticleMember})
                        .Op("CreateEmitter", {0, 0, 3})
                        .Op("WaitForAllEmitters")
                        .Op("SetVar", {0, 1})
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    std::vector<void *> taken;
    for (u32 size = 0x10000; size >= 4; size /= 2)
      while (void *b = Heap_Alloc(HEAP_BATTLE, size)) taken.push_back(b);
    BattleAnimSystem *a = sys->animSystem;
    bool counted = false;
    const u32 frames = RunFrames(sys, [&](u32) { counted = counted || a->soundTaskCount || a->bgSwitchState; });
    for (void *b : taken) Heap_Free(b);
    EXPECT_LT(frames, 20u);
    EXPECT_EQ(BattleAnimSystem_GetScriptVar(a, 0), 1);
    EXPECT_FALSE(counted) << "nothing started, nothing to wait for";
    EXPECT_EQ(a->context->particleSystems[0], nullptr);
    Sound_StopAllEffects(0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

}  // namespace f_battle_anim_sound_bg_test

extern "C" {
void __real__ZN3kov15Sound_PanEffectEtti(u16, u16, int);
void __wrap__ZN3kov15Sound_PanEffectEtti(u16 sequence, u16 tracks, int pan) {
  f_battle_anim_sound_bg_test::gPans.push_back({false, pan, f_battle_anim_sound_bg_test::gFrame});
  __real__ZN3kov15Sound_PanEffectEtti(sequence, tracks, pan);
}
void __real__ZN3kov19Sound_PanAllEffectsEi(int);
void __wrap__ZN3kov19Sound_PanAllEffectsEi(int pan) {
  f_battle_anim_sound_bg_test::gPans.push_back({true, pan, f_battle_anim_sound_bg_test::gFrame});
  __real__ZN3kov19Sound_PanAllEffectsEi(pan);
}
}
