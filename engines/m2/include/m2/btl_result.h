// Who won a battle: by the creatures left on each side, by a link battle's
// judgement of losses and HP, or by the scripted rule of a film's scene.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlMainWork;
struct BtlServerFlow;
struct VoskCon;

// Where a studio-rules file (archive 269, member = the film) keeps its
// scene's battle rule: signed 16-bit values, little-endian. A file too short
// to hold them checks no rule.
enum : u32 {
  STUDIO_RULE_COUNT_AT = 60,             // turn limit; rule 0's foes to defeat
  STUDIO_RULE_KIND_AT = 62,              // 0-8; another kind checks nothing
  STUDIO_RULE_SPECIES_SHOOTING_AT = 64,  // the target species in studio mode 1
  STUDIO_RULE_SPECIES_AT = 66,           // the target species in the other modes
  STUDIO_RULE_MOVE_AT = 68,              // rule 2: the move that must defeat the target
  STUDIO_RULE_END = 70,
};

// The rule's outcome: 0 the battle goes on, 1 fulfilled, negative broken.
enum : s32 {
  STUDIO_RULE_GOES_ON = 0,
  STUDIO_RULE_FULFILLED = 1,
  STUDIO_RULE_TURN_LIMIT = -2,
  STUDIO_RULE_PLAYER_DOWN = -3,
  STUDIO_RULE_FOE_FAINTED = -4,
  STUDIO_RULE_FOES_DOWN = -5,
  STUDIO_RULE_OTHER_SPECIES = -6,
  STUDIO_RULE_TARGET_FAINTED = -7,
  STUDIO_RULE_TOO_FEW = -8,
  STUDIO_RULE_WRONG_MOVE = -9,
};

s32 CheckScriptedBattleRules(BtlMainWork *mainModule, VoskCon *container);
s32 CalcBattleResult(BtlServerFlow *flow);

} // namespace QZ_NS
