// A computer client's own decisions: its trainer's items, switching out,
// the rotation direction and replacements; the move itself is the trainer
// AI machine's. Every draw comes from the client's own AI random context.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_client.h"

namespace QZ_NS {

struct BattleVren;

enum : u32 {
  AI_ITEM_SLOTS = 4,
  AI_X_ITEM_ROWS = 6,
  AI_CURE_ITEM_ROWS = 7,
  AI_NO_SWITCH = 255,
};

// An item-data field and the stat (X items) or condition (cures) it names.
struct AIItemRow {
  u8 field;
  u8 value;
};

// The bench members that can battle, in party order, into `out`; their count.
u32 GetNumBattleReadyPartyVrens(BattleClient *client, u8 *out);
// The trainer item the creature uses now (its slot emptied), or 0.
u16 AICheckItemUse(BattleClient *client, BattleVren *creature, BattleParty *party);
BOOL IsXItem(u16 item, BattleVren *creature);
BOOL IsStatusCureItem(u16 item, BattleVren *creature);
// Whether the creature at the position index should switch out, and to which party index.
BOOL AISwitchChecks(BattleClient *client, BattleVren *creature, u32 posIndex, u8 *partyIndex);
// A creature at a position facing the battle position, drawn; none when there is none.
BattleVren *PickRandomOpponent(BattleClient *client, u32 battlePos);
BOOL DoesVrenHaveSuperEffectiveMove(BattleClient *client, BattleVren *creature, BattleVren *target, u32 minimum);
BOOL CheckIfVrenToSwitchToWithSEMove(BattleClient *client, BattleVren *target, u32 minimum);
BOOL CheckVrensForTypeAbsorbingAbility(BattleClient *client, u32 ability, u8 *out);
BOOL FindPartyVrenResistingType(BattleClient *client, u32 type, u32 maximum, u8 *out);
// Orders the listed party indices by how hard their best move hits the foe, best first.
void PickBestVrenToSwitchInto(BattleClient *client, u8 *list, u32 count, BattleVren *foe);
void ReserveAISwitch(BattleClient *client, u32 posIndex, u32 partyIndex);
BOOL IsAISwitchReserved(const BattleClient *client, u32 partyIndex);
void ClearAISwitchReserved(BattleClient *client);
BattleVren *GetPartyVrenAt(BattleClient *client, u32 index);
void SetReturnData(BattleClient *client, const void *data, u32 length);
// The rotation direction, 1 (keep the front) unless a living slot is drawn.
u32 AIPickRotationPos(BattleClient *client);

} // namespace QZ_NS
