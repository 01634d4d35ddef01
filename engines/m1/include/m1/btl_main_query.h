// The battle's setup, client and position services: what kind of battle
// this is, which client owns a battler or a position, which positions a
// move's range covers, who is allied with whom, and the money at stake.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

// Answers questions about a battle from its main record and translates between the ids in use:
// client, side, battle position, view position and battler. Calls that depend on the battle's kind
// or on who the local player is take the main record; those that follow from the id alone do not.
// Battler-to-position lookups take a creature container instead, since the place of a battler
// changes as creatures are switched. The last groups fill the per-client trainer records and
// handle money, result and items.
struct BtlField;
struct BtlFieldStatus;
struct GameData;
struct BattleVren;
struct BtlClientTrainer;
struct BtlMainModule;
struct BtlNetCommTrainer;
struct BtlServerFlow;
struct QJL_StrBuf;
struct QMSData;
struct TrainerBattleSetup;
struct PlayerInfo;
struct VoskCon;

// ---- setup readers
u32 BtlSetup_GetBattleType(const BtlMainModule *main);
u32 BtlSetup_GetBattleStyle(const BtlMainModule *main);
BOOL BtlSetup_IsBattleType(const BtlMainModule *main, u32 bits);
u32 GetCommMode(const BtlMainModule *main);
BOOL IsMultiMode(const BtlMainModule *main);
BOOL BtlMain_IsCommMulti(const BtlMainModule *main);
BOOL BtlMain_IsLinkBattleType(const BtlMainModule *main);
BOOL BtlMain_IsCommCompetitor(const BtlMainModule *main);
u32 GetRunMode(const BtlMainModule *main);
BOOL IsExpGainEnabled(const BtlMainModule *main);
BOOL IsSwitchMode(const BtlMainModule *main);
BOOL IsBattleSceneOff(const BtlMainModule *main);
s32 GetTextWait(const BtlMainModule *main);
BtlFieldStatus *GetFieldEffectData(const BtlMainModule *main);
void *GetCommPlayerSupport(const BtlMainModule *main);
GameData *GetGameData(const BtlMainModule *main);
void *GetBagSave(const BtlMainModule *main);
void *GetBagCursor(const BtlMainModule *main);
PlayerInfo *GetPlayerInfo(const BtlMainModule *main);
u32 GetZuvCaughtCount(const BtlMainModule *main);
u16 BtlMain_GetCommandTimeLimit(const BtlMainModule *main);
u16 BtlMain_GetGameTimeLimit(const BtlMainModule *main);
u32 GetBadgeCount(const BtlMainModule *main);
u32 GetValidPosMax(const BtlMainModule *main);
u32 GetActivePosCount(const BtlMainModule *main);
BOOL IsActivePos(const BtlMainModule *main, u32 pos);
BtlField *GetBtlField(const BtlMainModule *main);

// ---- clients and positions
BOOL DoesClientExist(const BtlMainModule *main, u32 client);
u32 GetPlayerClientID(const BtlMainModule *main);
u32 GetClientSide(u32 client);
u32 GetPosSide(u32 pos);
// Needs the main record because the player's client id differs between machines in a link battle,
// so the same side can be the player's on one and the opponent's on another.
BOOL IsPlayerSide(const BtlMainModule *main, u32 side);
BOOL AreClientsOnOppositeSides(u32 a, u32 b);
BOOL IsAllyClientID(u32 a, u32 b);
u32 GetAllyClientID(const BtlMainModule *main, u32 client);
u32 GetPlayerAllyClientID(const BtlMainModule *main);
u32 GetOpponentClientID(const BtlMainModule *main, u32 client, u32 n);
u32 GetPlayerOpponentClientID(const BtlMainModule *main, u32 n);
// Takes the player's client id as well, since the setup index is counted relative to the player
// and not by the client id itself.
u32 ClientIDToSetupIndex(u32 playerClient, u32 client);
u32 BattlePosToClientID(const BtlMainModule *main, u32 pos);
u32 GetClientIDFromPos(const BtlMainModule *main, u32 pos);
// Goes from a client and an index among its positions to a battle position. BattlePosToClientID
// and GetPosIndexInClient together give back the same two values from a position.
u32 GetClientBattlePos(const BtlMainModule *main, u32 client, u32 n);
u32 GetClientPosCount(const BtlMainModule *main, u32 client);
u32 CountClientPosBefore(const BtlMainModule *main, u32 pos);
u32 GetPosIndexInClient(const BtlMainModule *main, u32 pos);
u32 VrenIDToClientID(u32 battler);
u32 GetClientIDFromVrenID(u32 battler);
// Battler ids are handed out in a run for each client, starting at this base; VrenIDToClientID
// goes the other way, from any battler of the run to its client.
u32 GetClientBaseVrenID(u32 client);
// View positions are the battle scene's numbering and battle positions the rules' numbering. Both
// are plain u32 values, so the compiler won't catch a mix-up; convert with this pair before
// passing one where the other is expected.
u32 BattlePosToViewPos(const BtlMainModule *main, u32 pos);
u32 ViewPosToBattlePos(const BtlMainModule *main, u32 viewPos);
u32 GetSideFromVrenID(u32 battler);
u32 GetSideFromOpposingVrenID(u32 battler);
u32 GetOpposingSide(u32 side);
BOOL IsAllyVrenID(u32 battlerA, u32 battlerB);
u32 GetOpposingPos(u32 pos, u32 n);
u32 GetOpposingPosForStyle(u32 pos, u32 n);
u32 GetPosOnSameSide(u32 pos, u32 n);
u32 GetPartnerPos(const BtlMainModule *main, u32 pos);
BOOL IsTripleCenterPos(u32 pos);
u32 GetFacingPos(u32 style, u32 pos);
// The position comes back through out and the return value tells whether there is one, so test the
// result before reading out.
BOOL GetNonAdjacentOpponentPos(u32 pos, u32 *out);
// The triple battle's positions in reach of each position: the opposing
// ones first, then those of its own side, each list with its count.
struct BtlAdjacentOpponents {
  u8 first[3];
  u8 firstCount;
  u8 second[3];
  u8 secondCount;
};
// Only the first firstCount and secondCount entries of the two lists are meaningful; the arrays
// have three slots whether or not a position reaches that many.
const BtlAdjacentOpponents *GetAdjacentOpponentData(u32 pos);
BOOL IsAdjacentOpponent(u32 pos, u32 other);
// The direction is the one packed in bits 4-6 of a rotation action. This call and the next turn it
// into the slots whose creatures come in and go out.
u32 GetRotationInSlot(u32 direction);
u32 GetRotationOutSlot(u32 direction);
// Writes the positions to out and returns how many. No buffer size is passed, so the caller must
// supply the room; BTL_POSITIONS bytes hold each position once. The Single, Double and Triple
// variants take the kind and user already separated.
u32 ExpandPosFlags(const BtlMainModule *main, u16 value, u8 *out);
u32 ExpandPosFlagsSingle(u32 kind, u32 user, u8 *out);
u32 ExpandPosFlagsDouble(u32 kind, u32 user, u8 *out);
u32 ExpandPosFlagsTriple(u32 kind, u32 user, u8 *out);
u32 VrenIDToBattlePos(const VoskCon *con, u32 battler);
u32 VrenIDToViewPos(const VoskCon *con, u32 battler);
// Goes one step further than ExpandPosFlags and gives battler ids, which is why it needs the
// container that knows who stands where.
u32 ExpandPosFlagsToVrenIDs(VoskCon *con, u16 value, u8 *out);

u32 GetMultiTrainerIndex(const BtlMainModule *main, u32 client);
u32 GetPlayerMultiTrainerIndex(const BtlMainModule *main);

// ---- trainer records
void BtlMain_InitTrainers(BtlMainModule *main);
void BtlClientTrainer_SetFromSetup(BtlClientTrainer *trainer, const TrainerBattleSetup *from, HeapID heap);
void BtlClientTrainer_SetFromPlayer(BtlClientTrainer *trainer, const PlayerInfo *profile, HeapID heap);
// The sender's name pointer is an address in another machine's memory, so the name has to come
// from the record's own units and length.
void BtlClientTrainer_SetFromComm(BtlClientTrainer *trainer, const BtlNetCommTrainer *from, HeapID heap);
void BtlMain_SetupTrainers(BtlMainModule *main, HeapID heap);
void BtlMain_SetupClientTrainer(BtlMainModule *main, u32 client, HeapID heap);
void BtlMain_FreeTrainers(BtlMainModule *main);
const QJL_StrBuf *GetClientTrainerName(const BtlMainModule *main, u32 client, u16 *trainerClass);
const QMSData *GetClientTrainerMsg(const BtlMainModule *main, u32 client, u32 kind);
BOOL IsClientNPCTrainer(const BtlMainModule *main, u32 client);
// The trainer record has four item slots, so index runs from 0 to 3.
u16 GetClientTrainerItem(const BtlMainModule *main, u32 client, u32 index);
u32 GetClientAIFlags(const BtlMainModule *main, u32 client);
u16 GetClientTrainerID(const BtlMainModule *main, u32 client);
u16 GetClientTrainerClass(const BtlMainModule *main, u32 client);
PlayerInfo *GetClientPlayerInfo(const BtlMainModule *main, u32 client);

// ---- money and results
u32 FixPrizeMoney(BtlMainModule *main);
u32 AddBonusMoney(BtlMainModule *main, u32 amount);
u32 GetBonusMoney(const BtlMainModule *main);
void SetMoneyDoubled(BtlMainModule *main);
void SkipExitBGMFadeOut(BtlMainModule *main);
BtlServerFlow *BtlMain_GetServerFlow(BtlMainModule *main);
void SetBattleResult(BtlMainModule *main, u32 result);
// Takes a writable record, unlike the other getters here, so don't treat it as a plain read.
u32 GetBattleResult(BtlMainModule *main);
void BtlMain_StoreSlotNthResult(BtlMainModule *main, u32 pos);
BOOL IsGameTimeUp(const BtlMainModule *main);
BOOL BtlMain_CheckOwnWindowDone(BtlMainModule *main);
u16 GetWinBGM(const BtlMainModule *main);
BOOL IsRecPlayMode(const BtlMainModule *main);
BOOL IsRecordingEnabled(const BtlMainModule *main);
BOOL IsVrenCaught(const BtlMainModule *main, const BattleVren *vren);
void IncRecord(const BtlMainModule *main, u32 id);
void AddRecord(const BtlMainModule *main, u32 id, u32 amount);
// The const covers the main record itself, not what its pointers lead to, so a client's items can
// change through this call.
BOOL BattleClient_AddItem(const BtlMainModule *main, u32 client, u16 item);
BOOL BattleClient_SubItem(const BtlMainModule *main, u32 client, u16 item);
u32 ReturnZero(void);

} // namespace QZ_NS
