// The player's client playing out a creature's experience gain: the gauge,
// each level gained with its stats, effect, message, jingle and window, and
// the moves learned at that level, with the dialogue to forget an old one.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleClient;
struct BattleVren;
struct BattleVrenLevelUp;
struct BtlvCore;
struct Btlv_StringParam;

enum : u32 {
  EXP_EFFECT_LEVEL_UP = 605,
  EXP_MSG_LEVEL_UP = 60,
  EXP_JINGLE_LEVEL_UP = 1301,
  EXP_SE_FORGET = 1387,
  EXP_AVENUE_LEVEL_UP = 9,
  EXP_AUTO_CLOSE_FRAMES = 80,
  EXP_MSG_WAIT_HOLD = 255,
  // Learn-move messages and the yes/no texts of its questions.
  LEARN_MSG_LEARNED = 3,
  LEARN_MSG_TOO_MANY = 4,
  LEARN_MSG_FORGOT = 5,
  LEARN_MSG_STOP = 7,
  LEARN_MSG_GAVE_UP = 8,
  LEARN_YESNO_FORGET = 2,
  LEARN_YESNO_KEEP = 3,
  LEARN_YESNO_STOP = 4,
  LEARN_YESNO_GO_ON = 5,
  LEARN_SLOT_CANCEL = 4,
  LEARN_MOVE_KNOWN = 0xFFFE,
  LEARN_MOVE_NO_SLOT = 0x8000,
};

// The moves the creature learns at its level, one step a frame; true when
// none is left to offer.
BOOL BattleClient_LearnMoveSeq(BattleClient *client, u32 *step, BattleVren *creature);
// The printer's callback for the forget message: event 3 plays the sound,
// event 5 holds printing while it plays.
u32 BattleClient_ForgetMoveSECallback(u32 event);

// ---- the effect system's gauge operations the sequence asks for (the view
// operations it calls are in m2/btlv_core_ops.h)
void BtlvEffect_CalcGaugeExp(u32 viewPos, u32 exp, BattleVren *creature);
void BtlvEffect_CalcGaugeExpLevelUp(u32 viewPos, BattleVren *creature);
BOOL BtlvEffect_CheckGaugeExist(u32 viewPos);

} // namespace QZ_NS
