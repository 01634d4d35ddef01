// The battle's party screen on the lower screen: a creature to send in,
// the target of a bag item, or the move to forget for a new one. The
// caller fills the context, starts the screen and polls `isFinished`.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct Party;
struct BattleParty;

// The learn-move mode (0 and 1 switch, 2 uses an item) and the move slot
// chosen when the new move is given up.
enum : u8 { BATTLE_PARTY_MODE_LEARN_MOVE = 3, BATTLE_PARTY_KEEP_MOVES = 4 };

struct BattlePartyContext {
  Party *party;
  u8 reserved0[8];
  BattleSystem *battleSystem;
  u32 heapID;
  u8 reserved1;
  u8 selectedPartyIndex;
  u8 partnerChoice;
  u8 battlerPartyIndex;
  u8 partnerPartyIndex;
  u32 itemBlockTurns[2];
  u16 hpRestored;
  u16 item;
  u16 moveToLearn;  // or, switching, nonzero when the creature is trapped
  u32 battler;
  u8 partyOrder[6];
  u8 cursorVisible;
  u8 itemPocket;
  u8 selectedMoveSlot;
  u8 mode;
  u8 isFinished;
};

// Starts the screen's task on the context; it sets `isFinished` last.
BattleParty *BattlePartyTask_Start(BattlePartyContext *context);

}  // namespace QZ_NS
