// Fainting and experience: a fainted foe's experience and effort values
// handed to the player's creatures level by level, the forced faint, the
// event before a creature leaves the field, and the highest foe level.
#include "m2/btl_svflow.h"

#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"

namespace QZ_NS {

namespace {

// CMD_HP_ZERO and CMD_FAINT are sent as a pair, and CMD_EFFORT goes before CMD_EXP for each
// creature that gains.
enum : u32 {
  SIDE_FOES = 1,
  LEVEL_MAX = 100,
  SETUP_FLAG_DEFEAT_A = 0x4000,
  SETUP_FLAG_DEFEAT_B = 0x8000,
  RECORD_EXP = 27,
  EV_BEFORE_FAINT = 163,
  VAR_ID = 2,
  CMD_HP_ZERO = 3,
  CMD_EFFORT = 62,
  CMD_FAINT = 67,
  CMD_EXP = 69,
};

} // namespace

// Only creatures on the foes' side give experience. AddExpAndEVs must run first because it works
// out the shares in expWork that ServerControl_GiveExp then hands out; the result tells whether
// anyone gained.
BOOL ServerControl_GainExpFromFainted(BtlServerFlow *flow, BattleVren *fainted) {
  if (GetSideFromVrenID(GetVrenID(fainted)) != SIDE_FOES) return FALSE;
  BtlMainWork *work = flow->mainModule;
  BattleParty *party = GetPartyData(flow->voskCon, GetPlayerClientID(work));
  AddExpAndEVs(flow, party, fainted, flow->expWork);
  if (BtlSetup_GetBattleType(work) == BTL_KIND_WILD) {
    const u32 flags = BtlSetup_IsBattleType(work, SETUP_FLAG_DEFEAT_A | SETUP_FLAG_DEFEAT_B);
    GameBeaconSys_SendDefeatMission(GetBattleVrenSpecies(fainted), (flags & SETUP_FLAG_DEFEAT_A) != 0,
                                    (flags & SETUP_FLAG_DEFEAT_B) != 0);
  }
  return ServerControl_GiveExp(flow, party, flow->expWork);
}

// Entry i of exp belongs to party slot i, so the two must stay in the same order.
BOOL ServerControl_GiveExp(BtlServerFlow *flow, BattleParty *party, BtlExpEntry *exp) {
  BOOL any = FALSE;
  for (u32 i = 0; i < BTL_PARTY_MAX; i++) {
    BattleVren *v = BattleParty_GetVren(party, i);
    // An empty slot, a zero share or a creature at level 100 is passed over whole, with no message
    // and no effort command.
    if (!v || exp[i].exp == 0 || GetBattleVrenStat(v, BVS_LEVEL) >= (s32)LEVEL_MAX) continue;
    const u32 id = GetVrenID(v);
    BtlServerCmdQueue_PutMsg(flow->cmdQueue, 90, exp[i].boosted ? 43 : 42, id, exp[i].exp, BTL_MSG_END);
    const u8 *e = exp[i].effort;
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EFFORT, id, (u32)e[0], (u32)e[1], (u32)e[2], (u32)e[3], (u32)e[4],
                          (u32)e[5]);
    // Each level reached is its own step; the rest is added after the last.
    u32 remaining = exp[i].exp;
    // remaining is a copy that shrinks as levels are reached, so the command and the record below
    // can still use the full share.
    while (BattleVren_AddExp(v, &remaining, flow->levelUpInfo)) {
    }
    BtlServerCmdQueue_Put(flow->cmdQueue, CMD_EXP, id, exp[i].exp);
    AddRecord(flow->mainModule, RECORD_EXP, exp[i].exp);
    any = TRUE;
  }
  return any;
}

// HP has to be zero before the faint check looks at the creature, so the display step goes first.
BOOL ServerControl_FaintVoskel(BtlServerFlow *flow, BattleVren *creature) {
  ServerDisplay_FaintVoskel(flow, creature, 0);
  return ServerControl_CheckFainted(flow, creature);
}

void ServerDisplay_FaintVoskel(BtlServerFlow *flow, BattleVren *creature, u32 kind) {
  // The server's own copy is changed along with the queued command, which keeps both sides at
  // zero.
  HPZero(creature);
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_HP_ZERO, (u32)GetVrenID(creature));
  BtlServerCmdQueue_Put(flow->cmdQueue, CMD_FAINT, (u32)GetVrenID(creature), kind);
}

// No answer is read back; handlers act only through what they do themselves.
void ServerEvent_BeforeFaint(BtlServerFlow *flow, BattleVren *creature) {
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_ID, GetVrenID(creature));
  BattleEvent_CallHandlers(flow, EV_BEFORE_FAINT);
  BattleEventVar_Pop();
}

// Looks at creatures on the field, not those in reserve, and skips the player's allies and empty
// positions. The result is at least 1, even with no foe present.
u32 GetEnemyMaxLevel(BtlServerFlow *flow) {
  BtlMainWork *work = flow->mainModule;
  const u32 player = GetPlayerClientID(work);
  const u32 last = GetValidPosMax(work);
  u32 level = 1;
  // last is itself a valid position, hence the <=, while the second test keeps pos within the
  // position table.
  for (u32 pos = 0; pos <= last && pos < BTL_POSITIONS; pos++) {
    const u32 client = BattlePosToClientID(work, pos);
    if (client == BTL_CLIENT_NONE || IsAllyClientID(client, player)) continue;
    const u8 id = GetExistVoskID(&flow->posTable, pos);
    if (id == BTL_VREN_NONE) continue;
    const u32 l = (u32)GetBattleVrenStat(GetVoskParam(flow->voskCon, id), BVS_LEVEL);
    if (l > level) level = l;
  }
  return level;
}

} // namespace QZ_NS
