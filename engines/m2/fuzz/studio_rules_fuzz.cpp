// Fuzz entry of the film studio's rules files: the input is one file. Every
// turn's scene is looked for under each trigger, choice and outcome, and
// every value, line, event, choice and score the scenes give is read.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/btl_client_studio.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const StudioRules rules = {data, (u32)size};
  const u32 scenes = StudioRules_GetSceneCount(&rules);
  if (scenes && size < STUDIO_RULES_SIZE) __builtin_trap();
  volatile s32 sum = 0;
  for (u32 turn = 0; turn <= STUDIO_TURN_OTHER_END; turn++) {
    sum = sum + StudioRules_GetTurnEvent(&rules, turn) + StudioRules_GetTurnLine(&rules, turn, turn & 1);
    for (u32 choice = 0; choice <= STUDIO_CHOICES; choice++) {
      StudioRecord record{};
      record.lastChoice = (u8)choice;
      record.faintedSpecies = (u16)(turn * 7);
      record.firstMove = (u16)turn;
      record.played = turn & 1 ? 0 : 0xFFF;
      const s32 found = Studio_FindScene(&rules, &record, turn, (s32)choice - 2);
      if (found >= (s32)scenes) __builtin_trap();
      if (found < 0) continue;
      StudioScore score{};
      score.lastResult = 1;  // the turn message takes no random number
      for (u32 c = 0; c < STUDIO_CHOICES; c++) sum = sum + (s32)StudioScore_AddChoicePoints(&score, &rules, (u32)found, c);
      StudioScore_AddScenePoints(&score, &rules, (u32)found);
      StudioScore_SetTurnPoints(&score, &rules, turn);
      const s32 total = StudioScore_CalcTotal(&score, &rules, choice);
      if (total > 9999 || total < -9998) __builtin_trap();
      sum = sum + (s32)Studio_DecideEnding(&rules, (u32)found) + (s32)Studio_GetResultMsgId(&rules, (u32)found, choice) +
            (s32)Studio_GetTurnMsgId(&score, &rules, turn, choice);
      record.scene = (s8)found;
      for (u32 line = 0; line <= STUDIO_SCENE_LINES; line++) {
        record.lineIndex = (u8)line;
        sum = sum + Studio_IsStateReached(&rules, &record);
      }
    }
  }
  return 0;
}
