// The battle subway on the script side: the challenge's work kept by the
// game data from the create command to the free command, its save blocks
// (57 play, 58 score, 59 online), the trainer numbers of a set, the
// opponents and partners of a battle, the link to a second machine in the
// linked multi modes, and the script commands that drive it all.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/btl_inst.h"
#include "m1/heap.h"

namespace QZ_NS {

// Runs a challenge around one work structure that script commands create, use across battles and
// finally free. The work gathers the play, score and online data, the chosen members, the drawn
// trainer numbers and the opponents and partners built from them, from which a battle setup is
// made. In the linked modes the same work also carries the send buffer and what the receive
// handlers are given, so it must outlive the registered link commands.
struct BSubwayPlayData;
struct BSubwayScoreData;
struct BSubwayWifiData;
struct BtlSetup;
struct Field;
struct FldActor;
struct FldActSys;
struct FieldScriptEnv;
struct GameData;
struct GameEvent;
struct GSYS;
struct NetHandle;
struct VM;
struct VoskParty;

enum : u32 {
  BSUBWAY_WORK_TAG = 0x12345678,
  BSUBWAY_HEAP = 4,
  BSUBWAY_BATTLES = 7,
  BSUBWAY_TRAINER_NOS = 14,
  // Two numbers for each of the seven battles, enough for modes with two opponents.
  BSUBWAY_MEMBERS = 4,
  BSUBWAY_PARTNERS = 3,
  // The largest value winCount can hold; one more win added without a check would wrap it to 0.
  BSUBWAY_WIN_MAX = 0xFFFF,
  BSUBWAY_SEND_SIZE = 70,
  BSUBWAY_BEACON_SIZE = 40,
  BSUBWAY_BEACON_TAG = 14859,
  BSUBWAY_PLAYER_INFO_SIZE = 32,
  BSUBWAY_COMM_BASE = 0x2C00,
  BSUBWAY_COMM_COMMANDS = 8,
  // The first number past the eight commands, 0x2C00 to 0x2C07, so it can't be mistaken for one of
  // them.
  BSUBWAY_COMM_NONE = 0x2C08,
  BSUBWAY_POINT_ROWS = 7,
  BSUBWAY_POINT_COLUMNS = 10,
  BSUBWAY_PASSENGERS = 81,
  // State bits.
  BSWSTATE_SET_DONE = 0x1,
  // Covers two bits, so a plain nonzero test is true when either is set.
  BSWSTATE_FLAT_POINTS = 0x6,
  BSWSTATE_RETIRE = 0x8,
  BSWSTATE_PARTNER_SHIFT = 5,
  // A three-bit number in bits 5-7: state 0x40 gives (0x40 & 0xE0) >> 5 = 2. Clear the whole mask
  // before storing a new one, or old bits mix in.
  BSWSTATE_PARTNER = 0xE0,
  BSWSTATE_SCRIPT_A = 0x100,
  BSWSTATE_ADD_COMMANDS = 0x200,
  BSWSTATE_RECORD_SHIFT = 10,
  // A two-bit number in bits 10-11, read in the same way: 0x800 gives 2.
  BSWSTATE_RECORD = 0xC00,
  BSWSTATE_SCRIPT_B = 0x1000,
};

// The play data's values by id.
enum : u32 {
  BSWPLAY_MODE = 0,
  BSWPLAY_WON = 1,
  // Set explicitly because ids 2 to 4 have no name here; counting on from BSWPLAY_WON would make
  // it 2.
  BSWPLAY_MEMBERS = 5,
  BSWPLAY_PARTNER_SEED = 6,
  BSWPLAY_PARTNER_FIXED = 7,
  BSWPLAY_TRAINERS = 8,
  BSWPLAY_PARTNER_INDEX = 9,
  BSWPLAY_BATTLE_BOX = 10,
  BSWPLAY_RANK_CHECK = 11,
};

struct BSubwayScrWork {
  u32 tag;
  u16 heapId;
  u8 memberCount;
  u8 mode;
  u8 playerGender;
  u8 partnerGender;
  u16 state;
  u16 winCount;
  u16 recordStreak;
  u16 sendCommand;
  u16 partnerStage;
  u16 partnerSpecies[2];
  // Entry i here, in memberSpecies and in memberItems belongs to the same member, so the three
  // arrays must be filled and reordered together.
  u8 memberPos[BSUBWAY_MEMBERS];
  u16 memberSpecies[BSUBWAY_MEMBERS];
  u16 memberItems[BSUBWAY_MEMBERS];
  s16 trainerNos[BSUBWAY_TRAINER_NOS];
  GameData *gameData;
  BSubwayPlayData *playData;
  BSubwayScoreData *scoreData;
  BSubwayWifiData *wifiData;
  // Six entries, two more than the member arrays hold, so a copy into them must be bounded by
  // BSUBWAY_MEMBERS.
  u8 selection[6];
  u16 selectionExit;
  u16 selectionCancel;
  BtlInstTrainer opponents[2];
  // Shares its index with partnerSeeds and partnerFixed. Valid indices are 0 to 2, although the
  // partner bits in state could hold up to 7.
  BtlInstTrainer partners[BSUBWAY_PARTNERS];
  BtlInstSeed partnerSeeds[BSUBWAY_PARTNERS];
  u8 partnerFixed[BSUBWAY_PARTNERS];
  // The link area.
  u8 sendBuffer[BSUBWAY_SEND_SIZE];
  // A byte array promises no alignment for wider types, so multi-byte values are best copied in
  // and out.
  u8 beacon[BSUBWAY_BEACON_SIZE];
  void *entryMenu;
  u16 *entryMenuResult;
  u8 recvCount;
  u8 recvMode;
  u8 timing;
  u16 recvValue;
  u16 resultVar;
  u8 partnerInfo[BSUBWAY_PLAYER_INFO_SIZE];
  u8 matching[64];
  VoskParty *partyCopy;
  BtlSetup *setup;
  u8 recordParams[32];
  u16 recordOut[2];
};

// Takes the bare mode rather than the work, so it can be asked before a work exists.
u32 BsubwayScr_GetMemberNum(u32 mode);
BOOL BsubwayScr_IsMultiMode(u32 mode);
BOOL BsubwayScr_IsSuperMode(u32 mode);
u32 BSubwayWork_PartnerIndex(const BSubwayScrWork *work);

// ---- the work and its records
BSubwayScrWork *BsubwayScr_CreateWork(GSYS *gsys, BOOL resume, u16 mode);
void BsubwayScr_DeleteWork(GSYS *gsys, BSubwayScrWork *work);
// The game data keeps a pointer to the work; it must not survive BsubwayScr_DeleteWork, or a later
// command would reach freed memory.
void BsubwayScr_ClearWorkPtr(GSYS *gsys);
VoskParty *BsubwayScr_GetParty(BSubwayScrWork *work);
void BsubwayScr_LoadPartyCopy(BSubwayScrWork *work);
u32 BsubwayScr_GetWinCount(BSubwayScrWork *work);
void BsubwayScr_SetWinCount(BSubwayScrWork *work, u32 count);
void BsubwayScr_ClearWinCount(BSubwayScrWork *work);
void BsubwayScr_IncWinCount(BSubwayScrWork *work);
void BsubwayScr_SetWinCountFromRound(BSubwayScrWork *work, u32 stage, u32 battle);
// Depends on the win count alone: at seven battles a set, 17 wins are two full sets and three
// battles of the next.
u32 BsubwayScr_GetStageNo(u32 winCount);
void BsubwayScr_SaveRestPlayData(BSubwayScrWork *work);
void BsubwayScr_SavePlayDataMembers(BSubwayScrWork *work);
void BsubwayScr_LoadMembers(BSubwayScrWork *work);
u32 BsubwayScr_SetSelectedMembers(BSubwayScrWork *work);
u32 BsubwayScr_IsWinMax(BSubwayScrWork *work);
void BsubwayScr_ClearStateBits(BSubwayScrWork *work);
void BsubwayScr_ChangeCommMultiMode(BSubwayScrWork *work);
u32 BsubwayScr_ResetSavedPlay(BSubwayScrWork *work);
void BsubwayScr_SetLoseScore(BSubwayScrWork *work);
void BsubwayScr_SetClearScore(BSubwayScrWork *work);
void BsubwayScr_SaveRecordParty(BSubwayScrWork *work);
void BsubwayScr_SaveMemberParty(BSubwayScrWork *work, u32 slot);
void BsubwayScr_PackBattleVren(PartyVsk *creature, BtlInstVoskel *out);
u32 BsubwayScr_AddBattlePoints(BSubwayScrWork *work);
u16 BsubwayScr_UpdateStageRank(BSubwayScoreData *score, GSYS *gsys, u32 kind);
BtlSetup *BsubwayScr_CreateBtlSetup(BSubwayScrWork *work, GSYS *gsys);
void *BsubwayScr_GetNameInputEncounterWork(BSubwayScrWork *work);

// ---- trainers
u16 randFFFFFFFFdivFFFF(BSubwayScrWork *work);
u32 BSubwayScr_PickTrainerInRanges(BSubwayScrWork *work, const u16 *table, u32 stage);
u32 BsubwayScr_DrawTrainerNo(BSubwayScrWork *work, u32 stage, u32 battle, u32 mode, BOOL second);
void BsubwayScr_DrawTrainerNos(BSubwayScrWork *work);
// Pass as count only the entries already filled, so that stale numbers further on don't reject a
// valid draw.
BOOL BsubwayScr_IsTrainerNoUsed(const s16 *numbers, u32 n, u32 count);
// The seed is writable here but const in BsubwayScr_CreatePartnerVrens: what is kept from this
// call lets the same partner be built again later.
BOOL BsubwayScr_CreateTrainer(BSubwayScrWork *work, BtlInstTrainer *record, u32 number, u32 count,
                              const u16 *avoidSpecies, const u16 *avoidItems, BtlInstSeed *seed, HeapID heap);
void BsubwayScr_CreateRoundTrainers(BSubwayScrWork *work);
void BsubwayScr_CreatePartners(BSubwayScrWork *work, BOOL gender0);
void BsubwayScr_CreatePartnerVrens(BSubwayScrWork *work, BtlInstTrainer *record, u32 number, BOOL fixed,
                                   const BtlInstSeed *seed, HeapID heap);
u32 BsubwayScr_GetTrainerObjCode(BSubwayScrWork *work, u32 index);
u32 BsubwayScr_GetVrenIv(u32 number);

// ---- the link
void BSubwayComm_InitNet(BSubwayScrWork *work);
void BSubwayComm_AddCommands(BSubwayScrWork *work);
// The receive handlers get the work as a bare pointer, so remove the commands before the work is
// freed.
void BSubwayComm_RemoveCommands(void);
void BSubwayComm_SendTiming(u32 n);
// Polled with the same n that was given to BSubwayComm_SendTiming; a different n waits for another
// meeting point.
BOOL BSubwayComm_IsTimingRecv(u32 n);
// Fill the buffer here before BSubwayComm_Send; on the other side, set the receive mode before
// polling BSubwayComm_CheckRecv.
void BSubwayComm_SetSendData(BSubwayScrWork *work, u32 kind, u16 value);
BOOL BSubwayComm_Send(BSubwayScrWork *work);
void BSubwayComm_SetRecvMode(BSubwayScrWork *work, u32 mode);
BOOL BSubwayComm_CheckRecv(BSubwayScrWork *work, u16 *out);
void *BSubwayComm_GetBeacon(void *work);
u32 BSubwayComm_GetBeaconSize(void *work);
BOOL BSubwayComm_IsMatchingBeacon(u32 a, u32 b, void *work);
// The eight handlers from here on share one signature and match BSUBWAY_COMM_COMMANDS in number;
// adding one means raising that constant, which also moves BSUBWAY_COMM_NONE.
void BSubwayComm_RecvMembers(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvTrainers(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvRetire(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvPlayerInfo(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvPlayMode(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvCommand5(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvCommand6(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);
void BSubwayComm_RecvCommand7(s32 sender, s32 size, const void *data, void *work, NetHandle *handle);

// ---- the events
GameEvent *EventBSubwayBattle_Create(BSubwayScrWork *work, GSYS *gsys, void *field);
GameEvent *EventBSubwayCommBattle_Create(GSYS *gsys, Field *field, BtlSetup *setup, void *linkArea);

// ---- the script commands (1 when the script waits)
u32 Scrcmd_Bsubway_CreateWork(VM *vm, void *env);
u32 Scrcmd_Bsubway_ClearWork(VM *vm, void *env);
u32 Scrcmd_Bsubway_FreeWork(VM *vm, void *env);
u32 Scrcmd_Bsubway_Tool(VM *vm, void *env);
u32 BSubway_GetZonePlayMode(u32 zone);
void BSubway_PlacePassengers(BSubwayScrWork *work, GameData *gd, FldActSys *actors, void *field);
BOOL BSubwayCmd_IsNpcEntryAvailable(BSubwayScrWork *work, u32 index);
// Returns nothing to signal failure, so ask BSubwayCmd_IsNpcEntryAvailable about the index first.
void BSubwayCmd_GetNpcEntryInfo(BSubwayScrWork *work, u32 index, u16 *a, u16 *b, u16 *c);
u32 BSubwayCmd_GetActorParam1(FldActor *actor);
u32 BSubway_GetModeRegulation(u32 mode);

}  // namespace QZ_NS
