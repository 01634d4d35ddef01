// The running battle: its process and work record, the numbering of
// positions, clients and creatures, the two creature containers, the local
// setup sequences with their trainer data, the link setup sequences with
// their exchanges, and the queries every other part of the battle asks of
// the work.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_rec.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/qms_data.h"
#include "m2/random.h"

namespace QZ_NS {

// Keeps a running battle in one record, BtlMainWork, which the process, setup and query functions
// receive as their work. Setup and cleanup run as stepped BtlMainSeq sequences, with a main loop
// chosen by function pointer between them. Inside the work, client ids index parallel arrays of
// clients, trainers and source parties, posClients ties field positions to clients, and two
// VoskCon records keep creatures for the clients' and the server's view of the battle. Positions,
// parties and containers have to be filled before the queries that read them can give a meaningful
// answer.
struct BtlSetup;
struct BtlFieldStatus;
struct VoskParty;
struct PartyVsk;
struct PlayerInfo;
struct QJL_StrBuf;
struct TrainerBattleSetup;
struct TislouthChatter;
struct GameData;
struct BattleVren;
struct BattleServer;
struct BattleClient;
struct BtlServerFlow;
struct BtlvCore;
struct BtlField;
struct ZuridovuCutin;
struct BtlAdapter;
struct BtlMainWork;
struct BtlNetRecord;
struct BtlNetTrainer;

// Heap ids, sizes in bytes, array lengths and "none" markers share this one unsigned enum, so the
// compiler will not notice when one kind is passed for another. The view heap is the largest at
// 0xAC500 = 705792 bytes, against 131072 for the system heap and 32768 for the link heap.
enum : u32 {
  BTL_HEAP_SYSTEM = 18,
  BTL_HEAP_VIEW = 19,
  BTL_HEAP_NET = 20,
  BTL_HEAP_SYSTEM_SIZE = 0x20000,
  BTL_HEAP_VIEW_SIZE = 0xAC500,
  BTL_HEAP_NET_SIZE = 0x8000,
  BTL_CLIENTS = 4,
  BTL_POSITIONS = 6,
  BTL_PARTY_MAX = 6,
  // Must stay BTL_CLIENTS times BTL_PARTY_MAX: 4 clients with 6 members each give 24 creatures.
  // The containers size their tables from these three values, so a change to one has to be carried
  // into the others.
  BTL_VRENS = 24,
  // Equal to BTL_POSITIONS, so it is one past the last position, 5. Test for it before indexing
  // posClients, where entry 6 would lie outside the array.
  BTL_POS_NONE = 6,
  // Equal to BTL_CLIENTS, one past the last client id, 3. Used as an index it would run off the
  // end of the per-client arrays.
  BTL_CLIENT_NONE = 4,
  // Unlike the position and client markers this is not the array length: creature ids stop at 23,
  // and 24 to 30 are neither valid indexes nor this marker. A range check therefore needs
  // BTL_VRENS, not a comparison with 31.
  BTL_VREN_NONE = 31,
  BTL_VIEW_NONE = 255,
  // The first value after the result codes 0 to 6, so an undecided battle cannot be mistaken for a
  // finished one.
  BTL_RESULT_UNDECIDED = 7,
  BTL_MONEY_MAX = 99999,
  BTL_RECORD_BATTLES = 4,
  BTL_STUDIO_ARC = 269,
  BTL_ABILITY_ILLUSION = 149,
};

// Result codes the process writes into the set-up.
enum : s32 {
  // Losing is zero, so a result that was merely zero-filled reads as a loss and not as undecided,
  // which is 7. The field has to be set explicitly before it is read.
  BTL_RES_LOSE = 0,
  BTL_RES_WIN = 1,
  BTL_RES_DRAW = 2,
  BTL_RES_RUN = 3,
  BTL_RES_ENEMY_RUN = 4,
  BTL_RES_CAPTURE = 5,
  BTL_RES_COMM_ERROR = 6,
};

// The setup's battle types and styles.
enum : u32 {
  // Types and styles are two separate numberings that both start at 0: value 1 is a trainer battle
  // as a type but a double battle as a style. Both getters return a plain u32, so a mixed-up
  // comparison still compiles.
  BTL_KIND_WILD = 0,
  BTL_KIND_TRAINER = 1,
  BTL_KIND_FACILITY = 2,
  BTL_KIND_COMM = 3,
  BTL_KIND_CAPTURE_DEMO = 4,
  BTL_STYLE_SINGLE = 0,
  BTL_STYLE_DOUBLE = 1,
  BTL_STYLE_TRIPLE = 2,
  BTL_STYLE_ROTATION = 3,
};

// Flag bits of the work.
enum : u8 {
  // Each constant is a single bit, to be set with OR and tested with AND. A work with a
  // communication error and animations on holds 0x01 | 0x04 = 0x05. The eight bits fill the u8
  // field completely, so a ninth flag needs a wider type.
  BTLW_COMM_ERROR = 0x01,
  BTLW_ABANDONED = 0x02,
  BTLW_ANIMATIONS = 0x04,
  BTLW_PRIZE_FIXED = 0x08,
  BTLW_LOSS_DONE = 0x10,
  BTLW_KEEP_BGM = 0x20,
  BTLW_MONEY_DOUBLED = 0x40,
  BTLW_VOLUME_CALLBACKS = 0x80,
};

// A count and four client ids, 4 for an empty slot.
struct BtlClientIDList {
  // Says how many entries of ids are in use. Zero-filling the list gives a count of 0 but leaves
  // client id 0 in the slots, so a reader that looks at the slots needs the empty marker written
  // there.
  s32 count;
  u8 ids[BTL_CLIENTS];
};

// A party in its current battle order. It holds pointers, not creatures, so an index is a place in
// the line-up and differs from a creature id, which stays with the creature when the order
// changes.
struct BattleParty {
  BattleVren *members[BTL_PARTY_MAX];
  u8 count;
};

// One side's complete set of creatures, reachable two ways: by creature id through vrens, or by
// client and place through parties. Both lead to pointers, so freeing a creature leaves dangling
// entries in either table until they are cleared.
struct VoskCon {
  // Back pointer to the battle. Calls such as VoskCon_GetPosVren get a position but no work, and
  // the map from position to client is kept in the work, so this must be set before such a lookup.
  // Since the work embeds its containers, a byte copy of a work would leave this pointing at the
  // source.
  BtlMainWork *work;
  BattleParty parties[BTL_CLIENTS];
  VoskParty *srcParties[BTL_CLIENTS];
  // Has 24 entries, so the "none" id 31 must be caught before it is used as an index.
  BattleVren *vrens[BTL_VRENS];
  s32 flag;  // 0 the clients' and view's creatures, 1 the server's
};

// What one client's trainer brings to the battle. The three TrainerData_SetFrom functions fill it
// from a setup record, a player's info or a link record, so readers need not care where the
// trainer came from.
struct BtlTrainerData {
  PlayerInfo *playerInfo;  // none for a trainer of the game data
  QJL_StrBuf *name;
  u16 trainerClass;
  u16 trainerId;
  u32 aiFlags;
  // Four entries; the n given to GetClientTrainerItem counts within them, from 0 to 3.
  u16 items[4];
  // Kept beside loseMsg so that GetClientTrainerMsg can choose by the result it is given.
  QMSData winMsg;
  QMSData loseMsg;
};

// The step counter belongs to the caller, which lets a sequence return in the middle of its work
// and pick up at *step on the next call. Anything else that must survive between calls has to live
// behind user, since local variables are lost.
typedef int (*BtlMainSeqFunc)(int *step, void *user);

// The state of one resumable sequence: what to call, what to pass it and how far it has got.
struct BtlMainSeq {
  BtlMainSeqFunc func;
  // BtlMainSeq_Set has no argument for this, so a follow-up has to be put in place by other means
  // than its parameters.
  BtlMainSeqFunc followUp;
  void *user;
  s32 step;
};

// BtlMain_MainLoopAlone, BtlMain_MainLoopCommServer and BtlMain_MainLoopCommClient share this
// signature, so the battle can keep its choice in mainLoop and need not decide again on each pass.
typedef BOOL (*BtlMainLoopFunc)(BtlMainWork *work);

// Arrays of length BTL_CLIENTS here are parallel: entry 2 of clients, trainers, clientDone,
// srcParties and chatter concerns the same client, id 2.
struct BtlMainWork {
  BtlSetup *setup;
  BtlvCore *viewCore;
  BattleServer *server;
  BattleServer *cmdCheckServer;
  BattleClient *clients[BTL_CLIENTS];
  BtlTrainerData trainers[BTL_CLIENTS];
  PlayerInfo *playerInfo;
  u8 clientDone[BTL_CLIENTS];
  // Held by value next to serverCon, with separate pointer tables. A caller has to pass the
  // container that suits its role, because a creature's place or state may differ between the two.
  VoskCon clientCon;
  VoskCon serverCon;
  VoskParty *srcParties[BTL_CLIENTS];
  VoskParty *serverSrcParties[BTL_CLIENTS];
  VoskParty *scratchParty;
  BtlField *battleField;
  PartyVsk *disguiseVsk;
  void *partyPacket;
  BtlRecReader recReader;
  TislouthChatter *chatter[BTL_CLIENTS];
  MATHRandContext32 randomContext;
  u8 syncRecord[32];
  // Indexed by position, holding client ids. A position thus has one client, while a client may
  // appear at several positions.
  u8 posClients[BTL_POSITIONS];
  // The money fields are 32-bit because the sums outgrow 16 bits: BTL_MONEY_MAX is 99999, and
  // twice that is 199998.
  s32 prizeMoney;
  s32 bonusMoney;
  s32 lossMoney;
  u32 textSpeed;
  u16 gameTimeLimit;
  u16 commandTimeLimit;
  s32 result;
  BtlClientIDList escapedClients;
  BtlMainSeq mainSeq;
  // Separate from mainSeq.step. A nested exchange that advanced the outer counter would make the
  // outer sequence skip its own steps.
  s32 subStep;
  BtlMainLoopFunc mainLoop;
  u16 heapId;
  u8 clientCount;
  u8 playerClientId;
  u8 playerPos;
  u8 serverFlag;
  u8 exchangeCounter;
  u8 extraPartyCount;
  u8 packetClientId;
  u8 flags;
  void *studioRules;
  // The length belonging to studioRules. The pointer is untyped, so the size cannot be recovered
  // from it and the two must change together.
  u32 studioRulesSize;
  u8 *studioWork;
  ZuridovuCutin *studioCutin;
};

// ---- the process (btl_main.cpp): the one table every caller queues
extern PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS;
int BtlMain_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int BtlMain_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int BtlMain_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
// Takes the function and its user pointer; the sequence then makes progress through calls to
// BtlMainSeq_Run.
void BtlMainSeq_Set(BtlMainSeq *seq, BtlMainSeqFunc func, void *user);
BOOL BtlMainSeq_Run(BtlMainSeq *seq);
void BtlMain_SetSetupSeq(BtlMainSeq *seq, BtlMainWork *work, BtlSetup *setup);
void BtlMain_SetCleanupSeq(BtlMainSeq *seq, BtlMainWork *work, BtlSetup *setup);
void BtlMain_InitTrainers(BtlMainWork *work);
void BtlMain_CreateSrcParties(BtlMainWork *work);
void BtlMain_FreeSrcParties(BtlMainWork *work);
void BtlMain_FreeTrainers(BtlMainWork *work);
s32 BtlMain_DetermineResult(BtlMainWork *work);
s32 GetBattleResult(BtlMainWork *work);
void SetBattleResult(BtlMainWork *work, s32 code);
void BtlMain_StoreRecData(BtlMainWork *work);
void BtlMain_StoreResultStats(BtlMainWork *work);
void BtlMain_StorePartiesToSetup(BtlMainWork *work);
void BtlSetup_ClearResults(BtlSetup *setup);
BOOL BtlMain_MainLoopAlone(BtlMainWork *work);
BOOL BtlMain_MainLoopCommServer(BtlMainWork *work);
BOOL BtlMain_MainLoopCommClient(BtlMainWork *work);
void BtlMain_ForceQuitClients(BtlMainWork *work);
BOOL BtlMain_AreAllClientsDone(BtlMainWork *work);
BOOL BtlMain_IsRecReadComplete(BtlMainWork *work);
void BtlMain_LoadStudioData(BtlMainWork *work, u32 movie);
void BtlMain_FreeStudioData(BtlMainWork *work);

// ---- positions, clients and view positions (btl_pos.cpp)
u32 GetClientBattlePos(const BtlMainWork *work, u32 client, u32 n);
u32 GetClientPosCount(const BtlMainWork *work, u32 client);
BOOL DoesClientExist(const BtlMainWork *work, u32 client);
u32 BattlePosToClientID(const BtlMainWork *work, u32 pos);
u32 GetClientIDFromPos(const BtlMainWork *work, u32 pos);
// The inverse of GetClientBattlePos: that goes from a client and its n-th position to a field
// position, this goes from a field position back to n.
u32 GetPosIndexInClient(const BtlMainWork *work, u32 pos);
void GetPosClientAndIndex(const BtlMainWork *work, u32 pos, u8 *client, u8 *index);
u32 GetPlayerClientID(const BtlMainWork *work);
u32 GetAllyClientID(const BtlMainWork *work, u32 client);
u32 GetPlayerAllyClientID(const BtlMainWork *work);
BOOL IsAllyClientID(u32 a, u32 b);
u32 GetOpponentClientID(const BtlMainWork *work, u32 client, u32 n);
u32 GetPlayerOpponentClientID(const BtlMainWork *work, u32 n);
u32 GetClientSide(const BtlMainWork *work, u32 client);
BOOL IsPlayerSide(const BtlMainWork *work, u32 side);
BOOL AreClientsOnOppositeSides(const BtlMainWork *work, u32 a, u32 b);
// Needs no work, so the side follows from the position number alone and is the same in every
// battle style.
u32 GetPosSide(u32 pos);
u32 GetOpposingSide(u32 side);
u32 GetSideFromVrenID(u32 id);
u32 GetSideFromOpposingVrenID(u32 id);
BOOL IsAllyVrenID(u32 a, u32 b);
// Needs no work either: which ids belong to a client is fixed, and party reordering does not
// change it.
u32 GetClientFirstVrenID(u32 client);
u32 VrenIDToClientID(u32 id);
u32 GetClientIDFromVrenID(u32 id);
// Takes a container because a creature's position depends on its place in the party, and the
// clients' and server's containers keep their own orders. The same id can give different positions
// in the two.
u32 VrenIDToBattlePos(const BtlMainWork *work, const VoskCon *container, u32 id);
u32 VrenIDToViewPos(const BtlMainWork *work, const VoskCon *container, u32 id);
BOOL IsMultiMode(const BtlMainWork *work);
u32 GetMultiMode(const BtlMainWork *work);
u32 GetMultiTrainerIndex(const BtlMainWork *work, u32 client);
u32 GetPlayerMultiTrainerIndex(const BtlMainWork *work);
BOOL BtlMain_IsCommMulti(const BtlMainWork *work);
u32 CalcClientBattlerCount(const BtlMainWork *work, u32 client);
u32 GetClientBattlerCount(const BtlMainWork *work, u32 client);
u32 GetClientBenchStart(const BtlMainWork *work, u32 client);
u32 ClientIDToSetupIndex(u32 player, u32 client);
u32 GetOpposingPosForStyle(u32 style, u32 pos, u32 slot);
// The same question as GetOpposingPosForStyle, for callers that have the battle at hand and not a
// style.
u32 GetOpposingPos(const BtlMainWork *work, u32 pos, u32 slot);
u32 GetPosOnSameSide(u32 pos, u32 slot);
u32 GetPartnerPos(const BtlMainWork *work, u32 pos);
BOOL IsTripleCenterPos(u32 pos);
u32 GetFacingPos(u32 style, u32 pos);
// The answer comes through out and the return value tells whether there is one, so check it before
// reading out.
BOOL GetNonAdjacentOpponentPos(u32 pos, u8 *out);
const u8 *GetAdjacentOpponentData(u32 pos);
BOOL IsAdjacentOpponent(u32 pos, u32 other);
u32 GetValidPosMax(const BtlMainWork *work);
u32 GetActivePosCount(const BtlMainWork *work);
BOOL IsActivePos(const BtlMainWork *work, u32 pos);
u32 GetRotationInSlot(u32 kind);
u32 GetRotationOutSlot(u32 kind);
u32 BattlePosToViewPos(const BtlMainWork *work, u32 pos);
u32 ViewPosToBattlePos(const BtlMainWork *work, u32 view);
// Turns one packed word into a list. No length is passed for out, so the caller must supply room
// for as many positions as the word may name; BTL_POSITIONS entries cover the whole field.
u32 ExpandPosFlags(const BtlMainWork *work, u16 word, u8 *out);
u32 ExpandPosFlagsToVrenIDs(const BtlMainWork *work, const VoskCon *container, u16 word, u8 *out);
void BtlMain_SetPositions(BtlMainWork *work, const u8 *clients, u32 clientCount);

// ---- creature containers and battle parties (vosk_con.cpp)
void VoskCon_Init(VoskCon *container, BtlMainWork *work, s32 flag);
void VoskCon_CreateClientParty(VoskCon *container, BtlMainWork *work, u32 client);
void VoskCon_Clear(VoskCon *container);
// Has to run while the table still holds its pointers: once they are cleared, the creatures can no
// longer be reached through the container to be freed.
void VoskCon_FreeVrens(VoskCon *container);
VoskParty *VoskCon_GetSrcParty(VoskCon *container, u32 client);
BattleParty *GetPartyData(VoskCon *container, u32 client);
BattleParty *GetClientParty(VoskCon *container, u32 client);
BattleVren *GetVoskParam(VoskCon *container, u32 id);
const BattleVren *GetVoskParamConst(const VoskCon *container, u32 id);
BattleVren *VoskCon_GetPosVren(VoskCon *container, u32 pos);
BattleVren *VoskCon_GetClientPartyVren(VoskCon *container, u32 client, u32 n);
BattleVren *GetClientVrenData(VoskCon *container, u32 client, u32 n);
// Signed, unlike the neighbouring counts, so a negative value can stand for "not found". Check the
// sign before using the result as an index.
s32 VoskCon_FindClientVrenIndex(const VoskCon *container, u32 client, u32 id);
u32 VoskCon_GetClientAliveCount(VoskCon *container, u32 client);
void VoskCon_StoreClientSrcParty(VoskCon *container, BtlMainWork *work, u32 client, u32 flag);
void VoskCon_StoreClientSrcPartyInOrder(VoskCon *container, BtlMainWork *work, u32 client);
VoskParty *GetClientVoskParty(BtlMainWork *work, u32 client);
VoskParty *GetAllyVoskParty(BtlMainWork *work, u32 client);
void SyncServerVrenMoves(BtlMainWork *work, u32 id);
BattleVren *GetIllusionDisguise(BtlMainWork *work, VoskCon *container, BattleVren *creature);
void UpdatePartyIllusionDisguises(BtlMainWork *work, BattleParty *party, u32 client);
VoskParty *GetClientSrcParty(BtlMainWork *work, u32 client, s32 flag);
void SetClientSrcParty(BtlMainWork *work, u32 client, const VoskParty *party);
void BtlMain_LoadSetupParties(BtlMainWork *work, BtlSetup *setup);
void BattleParty_Clear(BattleParty *party);
void AddBattleVrenToParty(BattleParty *party, BattleVren *creature);
u32 GetNumVrensInParty(const BattleParty *party);
BattleVren *BattleParty_GetVren(const BattleParty *party, u32 n);
BattleVren *GetBattleVrenFromParty(const BattleParty *party, u32 n);
u32 GetAlivePartyCount(const BattleParty *party);
u32 BattleParty_CountAliveFrom(const BattleParty *party, u32 n);
BattleVren *BattleParty_GetFirstAlive(const BattleParty *party);
// Reordering makes saved indexes stale. With A, B, C in the party, moving index 0 to the end gives
// B, C, A, and index 1 now means C where it meant B. Keep the creature id across such a call and
// look the index up again.
void BattleParty_MoveToEnd(BattleParty *party, u32 n);
void BattleParty_MoveFaintedToEnd(BattleParty *party);
void BattleParty_Swap(BattleParty *party, u32 a, u32 b);
// Hands back the creatures leaving and entering through two pointers, since after the rotation
// their old places no longer identify them.
void BattleParty_Rotate(BattleParty *party, u32 kind, BattleVren **leaving, BattleVren **entering);
s32 FindPartyVren(const BattleParty *party, const BattleVren *creature);
s32 BattleParty_FindVrenID(const BattleParty *party, u32 id);
s32 GetPartyVsknEligibleForBattle(VoskParty *party);

// ---- local set-up sequences and trainer data (btl_setup_alone.cpp)
int BtlMain_SetupAloneSingle(int *step, void *work);
int BtlMain_SetupAloneDouble(int *step, void *work);
int BtlMain_SetupAloneTriple(int *step, void *work);
int BtlMain_SetupAloneRotation(int *step, void *work);
int BtlMain_SetupAloneMulti(int *step, void *work);
int BtlMain_Cleanup(int *step, void *work);
void BtlMain_SetupPlayerAndParties(BtlMainWork *work, BtlSetup *setup);
void BtlMain_SetupTrainers(BtlMainWork *work, BtlSetup *setup);
void BtlMain_SetupClientTrainer(BtlMainWork *work, u32 client);
void BtlMain_SetupRecReader(BtlMainWork *work, BtlSetup *setup);
void BtlMain_CreateViewCore(BtlMainWork *work, BtlSetup *setup, BOOL comm);
void TrainerData_SetFromSetup(BtlTrainerData *data, const TrainerBattleSetup *record);
// The one filler of the three that is given a heap, so the caller decides where its allocations
// go.
void TrainerData_SetFromPlayer(BtlTrainerData *data, HeapID heap, const PlayerInfo *info);
void TrainerData_SetFromComm(BtlTrainerData *data, const BtlNetTrainer *record);
u32 GetClientChatterEffect(BtlMainWork *work, u32 client);
void BtlMain_StartRecSkip(BtlMainWork *work, u32 chapter);
void BtlMain_EndRecSkip(BtlMainWork *work);

// ---- the link battle's setup sequences and exchanges (btl_setup_comm.cpp)
int BtlMain_SetupCommSingle(int *step, void *work);
int BtlMain_SetupCommDouble(int *step, void *work);
int BtlMain_SetupCommTriple(int *step, void *work);
int BtlMain_SetupCommRotation(int *step, void *work);
// The exchange and create steps take the work first and the counter second, the reverse of
// BtlMainSeqFunc. They are meant to be called from within a setup sequence and cannot be installed
// as one.
int BtlMain_CommExchangeSyncData(BtlMainWork *work, int *step);
int BtlMain_CommExchangeParties(BtlMainWork *work, int *step);
int BtlMain_CommExchangeTrainers(BtlMainWork *work, int *step);
int BtlMain_CommExchangeChatter(BtlMainWork *work, int *step);
int BtlMain_CommCreateSingle(BtlMainWork *work, int *step);
int BtlMain_CommCreateDouble(BtlMainWork *work, int *step);
int BtlMain_CommCreateTriple(BtlMainWork *work, int *step);
int BtlMain_CommCreateRotation(BtlMainWork *work, int *step);
int BtlMain_CommCreateViewCore(BtlMainWork *work, int *step);
void SetSetupParty(BtlMainWork *work, u32 client, const VoskParty *party);
void SetSetupPlayerInfo(BtlMainWork *work, u32 client, const PlayerInfo *info);
void SetSetupChatterEffect(BtlMainWork *work, u32 client);
BOOL IsClientNPCTrainer(const BtlMainWork *work, u32 client);
// What another machine sent, each kind as its exchange takes it: the sync
// record's options kept to their fields, a voice longer than its block
// dropped (false), and of a party, player info or trainer record the one fit
// to use, or none (the battle is then abandoned).
void BtlMain_CommApplySyncRecord(BtlMainWork *work, const void *record);
VoskParty *BtlMain_CommCheckParty(BtlMainWork *work, const BtlNetRecord *record);
const PlayerInfo *BtlMain_CommCheckPlayerInfo(const BtlNetRecord *record);
// Gives the type TrainerData_SetFromComm takes, so the check naturally comes first and its result
// must be tested for none before it is passed on.
const BtlNetTrainer *BtlMain_CommCheckTrainer(const BtlNetRecord *record);
BOOL BtlMain_CommTakeVoice(BtlMainWork *work, u32 client, const BtlNetRecord *record);

// ---- queries, money, records and friendship (btl_main_query.cpp)
s32 FixPrizeMoney(BtlMainWork *work);
void AddBonusMoney(BtlMainWork *work, s32 amount);
void SetMoneyDoubled(BtlMainWork *work);
s32 GetBonusMoney(const BtlMainWork *work);
s32 CalcLossMoney(BtlMainWork *work);
void IncRecord(BtlMainWork *work, u32 record);
void AddRecord(BtlMainWork *work, u32 record, u32 amount);
void ChangeFriendship(BtlMainWork *work, const BattleVren *creature, u32 event);
void ChangeFriendshipByItem(BtlMainWork *work, const BattleVren *creature, u16 item);
void ChangeFriendshipWhenFainted(BtlMainWork *work, const BattleVren *creature, u32 flag);
BOOL IsExpGainEnabled(const BtlMainWork *work);
BOOL IsSwitchMode(const BtlMainWork *work);
u32 GetRunMode(const BtlMainWork *work);
BOOL IsBagEnabled(const BtlMainWork *work);
BOOL IsShooterEnabled(const BtlMainWork *work);
void BattleClient_SubItem(BtlMainWork *work, u32 client, u16 item);
void BattleClient_AddItem(BtlMainWork *work, u32 client, u16 item);
void BtlMain_StoreSlotNthResult(BtlMainWork *work, u32 pos);
void SetCmdCheckError(BtlMainWork *work);
void SkipExitBGMFadeOut(BtlMainWork *work);
void SetFastestTextSpeed(BtlMainWork *work);
s32 GetTextWait(const BtlMainWork *work);
const QMSData *GetClientTrainerMsg(const BtlMainWork *work, u32 client, s32 result);
u32 GetClientAIFlags(const BtlMainWork *work, u32 client);
u16 GetClientTrainerItem(const BtlMainWork *work, u32 client, u32 n);
u16 GetClientTrainerID(const BtlMainWork *work, u32 client);
u16 GetClientTrainerClass(const BtlMainWork *work, u32 client);
const QJL_StrBuf *GetClientTrainerName(const BtlMainWork *work, u32 client, u16 *trainerClass);
const PlayerInfo *GetClientPlayerInfo(const BtlMainWork *work, u32 client);
u32 BtlSetup_GetBattleType(const BtlMainWork *work);
u32 BtlSetup_GetBattleStyle(const BtlMainWork *work);
// Returns u32 and not BOOL, so test for nonzero and do not compare with TRUE.
u32 BtlSetup_IsBattleType(const BtlMainWork *work, u32 flag);
u32 GetCommMode(const BtlMainWork *work);
// Asks the setup and not the work, so it can be used before a battle's work exists.
BOOL BtlMain_IsCommCompetitor(const BtlSetup *setup);
BOOL BtlMain_IsCommTrainerBattle(const BtlMainWork *work);
BOOL IsRecPlayMode(const BtlMainWork *work);
BOOL IsRecordingEnabled(const BtlMainWork *work);
BOOL IsBattleSceneOff(const BtlMainWork *work);
u32 GetBadgeCount(const BtlMainWork *work);
u16 GetWinBGM(const BtlMainWork *work);
BtlFieldStatus *GetFieldEffectData(const BtlMainWork *work);
PlayerInfo *GetPlayerInfo(const BtlMainWork *work);
GameData *GetGameData(const BtlMainWork *work);
void *GetBagSave(const BtlMainWork *work);
void *GetBagCursor(const BtlMainWork *work);
BtlField *GetBtlField(const BtlMainWork *work);
u16 GetCommandTimeLimit(const BtlMainWork *work);
u16 GetGameTimeLimit(const BtlMainWork *work);
BtlServerFlow *GetServerFlow(const BtlMainWork *work);
u16 GetServerTurnCount(const BtlMainWork *work);
BtlSetup *GetBattleSetup(const BtlMainWork *work);
u32 GetStudioMode(const BtlMainWork *work);
u32 GetStudioMovieId(const BtlMainWork *work);
void *GetStudioRules(const BtlMainWork *work);
u8 *GetStudioWork(const BtlMainWork *work);
u16 GetPlayerFirstActionMove(const BtlMainWork *work);
u32 ReturnZero(void);
void NotifyVrenLevelUp(BtlMainWork *work, const BattleVren *creature);
void NotifyVrenCaught(BtlMainWork *work, const BattleVren *creature);
void RegisterZuvVren(BtlMainWork *work, u32 flag, const BattleVren *creature);
void AddClientShooterEnergy(BtlMainWork *work, u32 client, u32 amount);
BOOL IsGameTimeUp(const BtlMainWork *work);
BOOL BtlMain_CheckOwnWindowDone(BtlMainWork *work);
// Expects a view position, not a battle position; convert with BattlePosToViewPos first when only
// the latter is known.
BOOL GetViewPosChatter(BtlMainWork *work, u32 view, TislouthChatter **out);
void *GetCommPlayerSupport(const BtlMainWork *work);
PlayerInfo *GetCommSupporterInfo(const BtlMainWork *work);
BOOL IsVrenCaught(const BtlMainWork *work, const BattleVren *creature);
u16 GetZuvCaughtCount(const BtlMainWork *work);
const u8 *GetShooterSettings(const BtlMainWork *work);
u16 GetStudioEndingBGM0(const BtlMainWork *work);
u16 GetStudioEndingBGM2(const BtlMainWork *work);
BOOL IsStudioSkipDisabled(const BtlMainWork *work);
BOOL func_ov167_0219c99c(const BtlMainWork *work);
void SetRecPlayQuit(BtlMainWork *work);
ZuridovuCutin *GetZuridovuCutin(const BtlMainWork *work);

} // namespace QZ_NS
