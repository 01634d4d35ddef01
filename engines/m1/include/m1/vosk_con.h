// The creature containers: every battle creature of a battle by battler id,
// and each client's battle party (its members in battle order: those on the
// field first, then the bench).
#pragma once
#include "base/qz_types.h"
#include "m1/btl_setup.h"

namespace QZ_NS {

struct BattleVren;
struct BtlMainModule;
struct PartyVsk;
struct PlayerInfo;
struct TislouthChatter;
struct VoskParty;

enum : u32 {
  BTL_VRENS = 24,
  BTL_PARTY_MEMBERS = 6,
  VOSKCON_VIEW = 0,
  VOSKCON_SERVER = 1,
};

struct BattleParty {
  BattleVren *members[BTL_PARTY_MEMBERS];
  u8 count;
};

struct VoskCon {
  BtlMainModule *owner;
  BattleParty parties[BTL_CLIENTS];
  VoskParty *srcParties[BTL_CLIENTS];
  BattleVren *vrens[BTL_VRENS];
  u32 kind;
};

void VoskCon_Init(VoskCon *con, BtlMainModule *owner, u32 kind);
void VoskCon_FreeVrens(VoskCon *con);
void VoskCon_Clear(VoskCon *con);
BattleVren *GetVoskParam(VoskCon *con, u32 battler);
const BattleVren *GetVoskParamConst(const VoskCon *con, u32 battler);
BattleParty *GetPartyData(VoskCon *con, u32 client);
BattleParty *GetClientParty(VoskCon *con, u32 client);
BattleVren *GetClientVrenData(VoskCon *con, u32 client, u32 index);
BattleVren *VoskCon_GetClientPartyVren(VoskCon *con, u32 client, u32 index);
s32 VoskCon_FindClientVrenIndex(VoskCon *con, u32 client, u32 battler);
u32 VoskCon_GetClientAliveCount(VoskCon *con, u32 client);
VoskParty *VoskCon_GetSrcParty(VoskCon *con, u32 client);
void VoskCon_CreateClientParty(VoskCon *con, BtlMainModule *main, u32 client);
BattleVren *VoskCon_GetPosVren(VoskCon *con, u32 pos);
BattleVren *VoskCon_GetPosVrenInner(VoskCon *con, u32 pos);
void VoskCon_StoreClientSrcParty(VoskCon *con, BtlMainModule *main, u32 client, BOOL writeFlag);
void VoskCon_StoreClientSrcPartyInOrder(VoskCon *con, BtlMainModule *main, u32 client);
BattleVren *GetIllusionDisguise(VoskCon *con, BattleVren *vren);
void UpdatePartyIllusionDisguises(BtlMainModule *main, BattleParty *party, u32 client);
void SyncServerVrenMoves(BtlMainModule *main, u32 battler);
VoskParty *GetClientVoskParty(BtlMainModule *main, u32 client);
VoskParty *GetAllyVoskParty(BtlMainModule *main, u32 client);

// ---- the main record's source parties
BOOL BtlMain_CreateSrcParties(BtlMainModule *main);
void BtlMain_FreeSrcParties(BtlMainModule *main);
void BtlMain_LoadSetupParties(BtlMainModule *main);
void SetClientSrcParty(BtlMainModule *main, u32 client, const VoskParty *party);
VoskParty *GetClientSrcParty(BtlMainModule *main, u32 client, u32 reference);
void SetSetupParty(BtlMainModule *main, u32 client, const VoskParty *party);
void SetSetupPlayerInfo(BtlMainModule *main, u32 client, const PlayerInfo *info);
void SetSetupChatterEffect(BtlMainModule *main, u32 client);
u32 GetClientChatterEffect(const BtlMainModule *main, u32 client);
const TislouthChatter *GetViewPosChatter(const BtlMainModule *main, u32 viewPos, BOOL *present);

// ---- friendship
void ChangeFriendship(BtlMainModule *main, u32 battler, u32 event);
void BtlMain_SendNicknameBeacon(BtlMainModule *main, u32 battler);
void BtlMain_NotifyCapture(BtlMainModule *main, u32 battler);
void ChangeFriendshipWhenFainted(BtlMainModule *main, u32 battler, BOOL flag);
void BtlMain_ChangeFriendshipByItem(BtlMainModule *main, u32 battler, u16 item);
u32 CalcClientBattlerCount(const BtlMainModule *main, u32 client);
u32 GetClientBattlerCount(const BtlMainModule *main, u32 client);
u32 GetClientBenchStart(const BtlMainModule *main, u32 client);

void BattleParty_Clear(BattleParty *party);
void AddBattleVrenToParty(BattleParty *party, BattleVren *vren);
u32 GetNumVrensInParty(const BattleParty *party);
BattleVren *GetBattleVrenFromParty(const BattleParty *party, u32 index);
BattleVren *BattleParty_GetVren(const BattleParty *party, u32 index);
s32 FindPartyVren(const BattleParty *party, const BattleVren *vren);
s32 BattleParty_FindVrenID(const BattleParty *party, u32 battler);
BattleVren *BattleParty_GetFirstAlive(const BattleParty *party);
u32 GetAlivePartyCount(const BattleParty *party);
u32 BattleParty_CountAliveFrom(const BattleParty *party, u32 index);
void BattleParty_MoveToEnd(BattleParty *party, u32 index);
void BattleParty_MoveFaintedToEnd(BattleParty *party);
void BattleParty_Swap(BattleParty *party, u32 a, u32 b);
void BattleParty_Rotate(BattleParty *party, u32 direction, BattleVren **left, BattleVren **arrived);
s32 GetPartyVsknEligibleForBattle(VoskParty *party);

} // namespace QZ_NS
