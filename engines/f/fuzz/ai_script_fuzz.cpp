// Fuzz entry of the trainer AI's scripts: the input is the AI's script
// table (its first 42432 bytes, the rest 0), one decision made with all 32
// flags for the foe of a local single battle whose battlers know four
// moves. Whatever the words hold, the machine reads nothing past the table,
// keeps its calls within eight, leaves every score at 0 or more, answers a
// slot or flight, and gives heap 5 every block back.
#include <cstdint>
#include <cstring>

#include "romfix/romfix.h"

#include "f/trainer_ai.h"
#include "battle_fuzz.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

constexpr const char *kEntry = "ai_script_fuzz";
constexpr u32 kLastArchive = 194;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = false;
  if (!started) {
    // Every archive the battle opens is an empty one ("x", and the last
    // in "input.varc"): the decision reads no game file.
    if (!ffuzz::StartWithInputArchive("qz_f_ai_script", kLastArchive))
      ffuzz::BattleStop(kEntry, "no path table registered");
    if (!romfix::WriteFile("x", romfix::Varc({})) || !romfix::WriteFile("input.varc", romfix::Varc({})))
      ffuzz::BattleStop(kEntry, "no empty archive");
    started = true;
  }
  ffuzz::BattleOnce();
  std::memset(gTrainerAITable, 0, sizeof gTrainerAITable);
  if (size) std::memcpy(gTrainerAITable, data, size < sizeof gTrainerAITable ? size : sizeof gTrainerAITable);
  BattleSystem *sys = ffuzz::NewBattle(kEntry, false);
  BattleContext *ctx = sys->battleCtx;
  ctx->ai.script = gTrainerAITable;
  for (u32 b = 0; b < 2; b++) {
    BattleVren &v = ctx->battlers[b];
    for (u32 i = 0; i < 4; i++) {
      v.moves[i] = (u16)(10 + i), v.pp[i] = 5;
      ctx->ai.moveTable[10 + i].power = (u8)(20 * i);
      ctx->ai.moveTable[10 + i].type = (u8)(5 * i);
    }
    for (s8 &s : v.statStages) s = 6;
    v.level = 10, v.curHP = 40, v.maxHP = 100, v.type1 = 12, v.type2 = 3;
  }
  sys->trainers[1].param8 = 0xFFFFFFFFu;
  const u8 choice = TrainerAI_Main(sys, 1);
  if (choice > AI_RESULT_FLEE) ffuzz::BattleStop(kEntry, "a choice past the slots and flight");
  if (ctx->ai.callDepth > AI_CALL_DEPTH) ffuzz::BattleStop(kEntry, "a call stack past eight");
  for (s8 score : ctx->ai.moveScores)
    if (score < 0) ffuzz::BattleStop(kEntry, "a score below 0");
  ffuzz::FreeBattle(kEntry, sys);
  return 0;
}
