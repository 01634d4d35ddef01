// Fuzz entry of the battle script machine: the input is one member of the
// subscript archive (members 0-3 hold it, so calls nest; the move script
// archive is empty), run from word 0 in a local single battle and a linked
// double one for up to 400 frames, the battlers' records answering each
// frame. Whatever the words hold, the machine reads nothing past the
// member, indexes no fifth battler, keeps its call stack within four
// entries and gives heap 5 every block back.
#include <cstdint>

#include "romfix/romfix.h"

#include "f/battle_script.h"
#include "battle_fuzz.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

constexpr const char *kEntry = "battle_script_fuzz";
constexpr u32 kFrames = 400;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = false;
  if (!started) {
    if (!ffuzz::StartWithInputArchive("qz_f_battle_script", BATTLE_SCRIPT_SUBSCRIPTS))
      ffuzz::BattleStop(kEntry, "no path table registered");
    // Archive 0 (the move scripts, named "x") holds no member.
    if (!romfix::WriteFile("x", romfix::Varc({}))) ffuzz::BattleStop(kEntry, "no move script archive");
    started = true;
  }
  ffuzz::BattleOnce();
  if (size > 0x1000) return 0;
  const romfix::Bytes member(data, data + size);
  if (!romfix::WriteFile("input.varc", romfix::Varc({member, member, member, member}))) return 0;
  for (bool linked : {false, true}) {
    BattleSystem *sys = ffuzz::NewBattle(kEntry, linked);
    BattleContext *ctx = sys->battleCtx;
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, 0);
    for (u32 frame = 0; frame < kFrames; frame++) {
      const u32 ended = BattleScript_Exec(sys, ctx);
      if (ctx->scriptDepth > BATTLE_SCRIPT_MAX_DEPTH) ffuzz::BattleStop(kEntry, "a call stack past four");
      if (sys->maxBattlers != (linked ? 4 : 2)) ffuzz::BattleStop(kEntry, "the battler count changed");
      ffuzz::BattleFrame(sys);
      if (ended) break;
    }
    // A task started in the last frame ends in the next.
    ffuzz::BattleFrame(sys);
    ffuzz::FreeBattle(kEntry, sys);
  }
  return 0;
}
