// The emitter placements of a running wild battle's move animations: each
// callback number puts the emitter a script creates at the battlers, its
// axis chosen by their types and mirrored for the enemy, its convergence
// or magnet target relative to it; a number past the table ends the script.
#include <tuple>

#include "battle_anim_fixture.h"
#include "f/battle_anim_util.h"
#include "f/battle_particle_util.h"
#include "f/particle_system.h"
#include "f/spl.h"

using namespace QZ_NS;
using romfix::AnimScriptWriter;

namespace f_battle_particle_util_test {

// Plays short animation scripts in a wild battle and checks where each callback number leaves the
// emitter it is given. For each check, the place lambda writes a script for move 1, starts it, and
// copies the emitter's values in the frame where the script's variable 0 reads 1. The expected
// values come from the battlers' world positions read in that same frame, or from the kit's own
// tables. The scripts run one after another in one battle, so the free heap size at the end also
// shows whether each gave its memory back.
class BattleParticleUtil : public ftest::BattleAnimTest {
 protected:
  void SetUp() override {
    BattleAnimTest::SetUp();
    UseKitFile(PathOf(BATTLE_PARTICLE_ARCHIVE).c_str());
  }
};

// An emitter as its callback left it, and the battlers' world positions
// under the same camera.
struct Placed {
  // Both targets are relative to the emitter's position, so expectations subtract that position
  // from a world point. world is indexed by battler number.
  VEC_Vec position, convergence, magnet;
  VEC_Fx16 axis;
  VEC_Vec world[2];
};

// A vector as a comparable, printable value.
std::tuple<s32, s32, s32> T(const VEC_Vec &v) { return {v.x, v.y, v.z}; }
VEC_Vec Minus(const VEC_Vec &a, const VEC_Vec &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

TEST_F(BattleParticleUtil, CallbacksPlaceTheEmitterAtTheBattlers) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    BattleAnimSystem *a = sys->animSystem;
    // Taken before the first script, so a block left behind by any later run shows up in the last
    // comparison.
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    // The emitter `emitter` placed by `callback` with the blocks after it.
    auto place = [&](s16 attacker, u32 emitter, u32 callback, std::vector<std::vector<u32>> blocks) {
      AnimScriptWriter w;
      // The particle archive member is loaded first, since the emitter is created from it; the
      // callback then reads its parameters from the SetExtraParams blocks that follow.
      w.Op("LoadParticleSystem", {0, fkit::kKitAnimParticleKeptMember}).Op("CreateEmitterEx", {0, 0, emitter, callback});
      // Each inner vector becomes one SetExtraParams command, in order, so a callback that reads
      // blocks in sequence finds them as listed.
      for (const auto &b : blocks) {
        std::vector<romfix::ScriptArg> args;
        for (u32 v : b) args.push_back(v);
        w.Op("SetExtraParams", args);
      }
      // Variable 0 signals that the emitter exists, and the delay keeps the particle system loaded
      // long enough for the frame callback to see it.
      w.Op("SetVar", {0, 1}).Op("Delay", {1}).Op("UnloadParticleSystem", {0}).Op("End");
      WriteAnims({{1, w}});
      Placed p = {};
      EXPECT_TRUE(Start(sys, 1, 0, nullptr, 0, attacker, (s16)(1 - attacker)));
      bool got = false;
      RunFrames(sys, [&](u32) {
        SPLEmitter *e = a->context->emitters[0];
        // Captures once, and only after the script has set its signal and the emitter is there.
        if (got || BattleAnimSystem_GetScriptVar(a, 0) != 1 || !e) return;
        got = true;
        // Values are copied rather than the pointer kept, because the script unloads the particle
        // system before place returns.
        p.position = e->position, p.axis = e->axis;
        ParticleSystem_GetEmitterConvergenceTarget(e, &p.convergence);
        ParticleSystem_GetEmitterMagnetTarget(e, &p.magnet);
        for (u32 b = 0; b < 2; b++) BattleAnimUtil_GetBattlerWorldPos_Normal(a, b, &p.world[b]);
      });
      // EXPECT rather than ASSERT, as the lambda returns a value; on failure p stays all zero.
      EXPECT_TRUE(got) << callback;
      return p;
    };
    auto axes = [](std::vector<u32> offset) {
      std::vector<std::vector<u32>> b;
      // Seven axis blocks with distinct values, then the offset. Block 1 is {100, 10, 1} and block
      // 2 is {200, 20, 2}, so the resulting axis tells which block was read.
      for (u32 i = 1; i <= 7; i++) b.push_back({100 * i, 10 * i, i});
      b.push_back(offset);
      return b;
    };

    // The enemy's move: the negated single-battle axis, the offset mirrored.
    Placed p = place(1, 0, 5, axes({100, 200, 0}));
    EXPECT_EQ(p.axis.x, -100);
    EXPECT_EQ(p.axis.y, -10);
    // The offset's X and Y change sign for the enemy, and so does the Z taken from its battler.
    EXPECT_EQ(T(p.position), T((VEC_Vec{-100, -200, -p.world[1].z})));
    p = place(0, 0, 5, axes({100, 200, 0}));
    EXPECT_EQ(p.axis.x, 100);
    EXPECT_EQ(T(p.position), T((VEC_Vec{100, 200, p.world[0].z})));
    // The centre line is never mirrored.
    for (s16 attacker : {0, 1}) {
      p = place(attacker, 0, 5, axes({0, 3200, 7}));
      // With an X of 0 the Y stays 3200 for both sides, and the Z is the battler's own, not the
      // block's 7.
      EXPECT_EQ(T(p.position), T((VEC_Vec{0, 3200, p.world[attacker].z}))) << attacker;
    }
    // No offset: at the source.
    p = place(1, 0, 6, axes({0, 0, 0}));
    EXPECT_EQ(T(p.position), T(p.world[0])) << "reversed: from the defender";
    // Targets relative to the emitter, by mode.
    p = place(1, 1, 8, axes({100, 200, 0}));
    EXPECT_EQ(T(p.convergence), T(Minus({0, -3200, 0}, p.position))) << "the centre, mirrored";
    std::vector<std::vector<u32>> explicitBlocks = axes({100, 200, 0});
    // An extra block after the usual eight: a point and a mirror mask. Mask 2 turns (10, 20, 30)
    // into (10, -20, 30).
    explicitBlocks.push_back({10, 20, 30, 2});
    p = place(1, 1, 11, explicitBlocks);
    EXPECT_EQ(T(p.convergence), T(Minus({10, -20, 30}, p.position))) << "mask 2 mirrors Y only";
    p = place(1, 1, 12, axes({100, 200, 0}));
    EXPECT_EQ(T(p.magnet), T(Minus({-1000, -2000, -3000}, p.position))) << "the resource's own, mirrored";
    p = place(0, 1, 14, axes({0, 0, 0}));
    // A zero offset leaves the emitter at the player's battler, so the relative target is simply
    // the difference of the two battlers' positions.
    EXPECT_EQ(T(p.magnet), T(Minus(p.world[1], p.world[0]))) << "the defender";
    // Simple placements.
    for (u32 cb : {3u, 21u}) {
      p = place(1, 0, cb, {});
      EXPECT_EQ(T(p.position), T(p.world[1])) << cb << ": the attacker";
    }
    p = place(1, 0, 4, {});
    EXPECT_EQ(T(p.position), T(p.world[0])) << "the defender";
    EXPECT_EQ(T(place(1, 0, 18, {}).position),
              T({fkit::KitEmitterCoefficient(0, 1, 0) * 172, fkit::KitEmitterCoefficient(1, 1, 0) * 172, 0}));
    VEC_Vec side = {};
    BattleAnimUtil_GetBattlerTypeWorldPos_Normal(1, &side, 0, 1);
    EXPECT_EQ(T(place(1, 0, 19, {}).position), T(side)) << "the enemy's single-battle place";
    EXPECT_EQ(T(place(0, 0, 22, {}).position), T(place(0, 0, 0, {}).position)) << "as the resource puts it";
    // The generic placement (17): six words, then each step's blocks.
    auto generic = [&](s16 attacker, std::vector<u32> six, std::vector<std::vector<u32>> more = {}) {
      // The six control words must come first; blocks in more are read only as those words call
      // for them.
      more.insert(more.begin(), six);
      return place(attacker, 1, 17, more);
    };
    p = place(0, 1, 0, {});
    // Callback 0 serves as the baseline for the generic placement with six zeros.
    const VEC_Vec asMade = p.position;
    p = generic(0, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(T(p.position), T(asMade)) << "all 0: the emitter as made";
    p = generic(1, {0, 0, 4, 0, 0, 0}, {{0, 10, 20, 30}});
    EXPECT_EQ(T(p.position), T(Minus(p.world[1], {10, 20, 30}))) << "the enemy's offset mirrored";
    p = generic(1, {0, 0, 4, 0, 0, 0}, {{1, 10, 20, 30}});
    // Subtracting the negated offset adds it: world + (10, 20, 30), unlike the mirrored case
    // above.
    EXPECT_EQ(T(p.position), T(Minus(p.world[1], {-10, -20, -30}))) << "flag 1: as written";
    p = generic(1, {1, 0, 1, 0, 0, 0});
    EXPECT_EQ(p.position.z, 256) << "priority 1 before the player's battler";
    EXPECT_EQ(p.position.x, p.world[1].x);
    // Only the first of six blocks is non-zero, so reading another battler type's block would
    // leave the emitter without an offset.
    std::vector<std::vector<u32>> six(6, std::vector<u32>{0, 0, 0, 0});
    six[0] = {0, 7, 8, 9};
    p = generic(0, {0, 0, 100, 0, 0, 0}, six);
    EXPECT_EQ(T(p.position), T((VEC_Vec{p.world[0].x + 7, p.world[0].y + 8, p.world[0].z + 9}))) << "type 0's of six";
    // Two bits are set but just one block is given: if the first took a block, the second would
    // miss its point.
    p = generic(0, {0, 0, 1, 0, 1u << 2 | 1u << 4, 0}, {{1, 0, 5, 6, 7}});
    EXPECT_EQ(T(p.magnet), T(Minus({5, 6, 7}, p.position))) << "RandomMag reads nothing; MagnetPos the next block";
    for (u32 b : {2u, 0u}) {
      p = generic(0, {0, 0, 1, 0, 1u << 12, 0}, {{4, 0, 1, b, 0}});
      // The cast keeps the division signed; dividing by the unsigned b would spoil negative
      // coordinates. A b of 0 counts as 1, giving the whole position.
      const VEC_Vec half = {p.world[1].x / (s32)(b ? b : 1), p.world[1].y / (s32)(b ? b : 1), p.world[1].z / (s32)(b ? b : 1)};
      EXPECT_EQ(T(p.convergence), T(Minus(half, p.position))) << "a / b of the target, b " << b;
    }
    p = generic(0, {0, 0, 0, 1, 0, 0});
    EXPECT_EQ(p.axis.x, fkit::KitEmitterAxis(0, 0, 1, 0));
    EXPECT_EQ(p.axis.z, fkit::KitEmitterAxis(0, 0, 1, 2) / 2) << "Z halved";
    p = generic(1, {0, 0, 0, 6, 0, 0});
    EXPECT_EQ(p.axis.x, -fkit::KitEmitterRecord(0, 0)) << "R0 with flag 0, turned";
    EXPECT_EQ(p.axis.y, -fkit::KitEmitterRecord(0, 1));

    // A callback number past the table ends the script there.
    WriteAnims({{1, AnimScriptWriter()
                        .Op("LoadParticleSystem", {0, fkit::kKitAnimParticleMember})
                        .Op("CreateEmitter", {0, 0, BATTLE_EMITTER_CALLBACKS})
                        .Op("SetVar", {0, 1})
                        .Op("End")}});
    ASSERT_TRUE(Start(sys, 1));
    RunFrames(sys, [](u32) {});
    // Earlier scripts left this variable at 1, so 0 shows both that a new start clears it and that
    // the SetVar after the bad callback did not run.
    EXPECT_EQ(BattleAnimSystem_GetScriptVar(a, 0), 0);
    // This script has no unload command, so ending it must release the particle system.
    EXPECT_EQ(a->context->particleSystems[0], nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before) << "every particle system's block back";
  });
}

}  // namespace f_battle_particle_util_test
