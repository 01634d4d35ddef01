// What the battle process asks of the battle creatures, the calculator, the
// adapters and recorder, the battle server, the clients, the view and the
// battle network layer.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/random.h"
#include "m2/btl_net.h"

namespace QZ_NS {

// Joins the parts of a running battle through functions on pointers to types that are only named
// here, so a caller needs no knowledge of their layout. A client is created first, because its
// adapter is what attaches it to a server and because the view is built around an existing client.
// The server in turn gives out its flow, which the turn, switch and hit queries read. Creation
// calls take the heap to use, and the objects have matching delete calls.
struct BtlMainWork;
struct BtlSetup;
struct VoskCon;
struct VoskParty;
struct PartyVsk;
struct BattleVren;
struct BattleParty;
struct BattleServer;
struct BattleClient;
struct BtlServerFlow;
struct BtlvCore;
struct BtlField;
struct BtlAdapter;
struct BtlClientIDList;
struct BtlRecReader;
struct PlayerInfo;
struct TrainerBattleSetup;
struct TislouthChatter;

// Battle creature stats asked for by number.
enum : u32 { BVS_HP = 13, BVS_MAX_HP = 14, BVS_LEVEL = 15, BVS_ABILITY = 17 };

// ---- battle creatures
BattleVren *BattleVren_Create(PartyVsk *source, u8 id, HeapID heap);
void BattleVren_Delete(BattleVren *creature);
u8 GetVrenID(const BattleVren *creature);
u16 GetBattleVrenSpecies(const BattleVren *creature);
// The stat is chosen by number, with the BVS_ values above naming the ones needed here, such as 13
// for current HP and 14 for the maximum.
s32 GetBattleVrenStat(const BattleVren *creature, u32 stat);
BOOL IsFainted(const BattleVren *creature);
BOOL CanVoskelBattle(const BattleVren *creature);
u32 GetBattleVrenStatus(const BattleVren *creature);
BOOL BattleVren_HasAppeared(const BattleVren *creature);
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *creature);
// The source comes first and the destination second, the reverse of memcpy. With two non-const
// creatures, swapped arguments still compile.
void BattleVren_CopyMoves(const BattleVren *source, BattleVren *destination);
void BattleVren_WriteToSrc(BattleVren *creature, u32 flag);
// A const creature still yields a writable party record, so a change made through the result
// reaches the record itself.
PartyVsk *GetSrcData(const BattleVren *creature);
void BattleVren_SetSrcData(BattleVren *creature, PartyVsk *source);
void SetIllusionDisguise(BattleVren *creature, PartyVsk *disguise);
void BattleVren_ResetIllusion(BattleVren *creature);
PartyVsk *BattleVren_GetViewSrcData(const BattleVren *creature);
BOOL IsIllusionEnabled(const BattleVren *creature);
u16 GetBattleVrenHeldItem(const BattleVren *creature);

// ---- the calculator
void BtlCalc_Init(const MATHRandContext32 *context, HeapID heap);
void BtlCalc_Exit(void);
// The context is const, so the caller's own generator is not advanced through this pointer.
void BtlCalc_ResetRand(const MATHRandContext32 *context);
void BtlCalc_SetHeapID(HeapID heap);
s32 BtlCalc_GetPrizeMoney(const BtlSetup *setup);
s32 BtlCalc_GetLostMoney(u32 progress, const BattleParty *party);
BOOL BtlCalc_IsBossTrainerClass(u32 trainerClass);
s32 ItemGetParam(u16 item, u32 field);

// ---- client id lists
void BtlClientIDList_Init(BtlClientIDList *list);
// The list has no create call here: the caller supplies the storage and runs BtlClientIDList_Init
// on it before adding ids.
void BtlClientIDList_Add(BtlClientIDList *list, u32 client);
u32 BtlClientIDList_GetCount(const BtlClientIDList *list);
s32 BtlClientIDList_GetEscapeResult(const BtlClientIDList *list, u32 player, u32 battleType);

// ---- server flow queries
u16 GetTurnCounter(const BtlServerFlow *flow);
u8 BtlServerFlow_GetSwitchCount(const BtlServerFlow *flow, u32 client);
u8 BtlServerFlow_GetHitCount(const BtlServerFlow *flow, u32 which);

// ---- recording and overlays
void BattleOverlay_LoadDev(void);
void BattleOverlay_UnloadDev(void);

// ---- the battle server
BattleServer *BattleServer_Create(BtlMainWork *work, const MATHRandContext32 *context, VoskCon *container,
                                  BOOL competitor, HeapID heap);
void BattleServer_Delete(BattleServer *server);
// The adapter can come from BattleClient_GetAdapter, so that client must already exist. The
// network variant below takes a net handle instead.
void BattleServer_AttachClient(BattleServer *server, BtlAdapter *adapter, u32 client, u32 positions);
// This and the next function are also declared in m2/btl_server.h. Change both places together:
// differing parameters would declare a second overload rather than raise an error here.
void BattleServer_AttachNetClient(BattleServer *server, u32 mode, void *netHandle, u32 client, u32 positions);
void BattleServer_AttachCmdCheckClient(BattleServer *server, u32 client, u32 positions);
void BattleServer_Start(BattleServer *server);
BOOL BattleServer_Main(BattleServer *server);
BtlServerFlow *BattleServer_GetFlow(BattleServer *server);
void BattleServer_GetClientIDList(BattleServer *server, BtlClientIDList *out);
void BattleServer_NotifyCapture(BattleServer *server, const BattleVren *creature);
void BattleServer_SendNicknameBeacon(BattleServer *server, const BattleVren *creature);

// ---- battle clients
BattleClient *BattleClient_Create(BtlMainWork *work, VoskCon *container, u32 commMode, void *netHandle, u32 client,
                                  u32 positions, u32 kind, BOOL bagMode, BOOL aiOff, const MATHRandContext32 *random,
                                  HeapID heap);
void BattleClient_Delete(BattleClient *client);
BOOL BattleClient_Main(BattleClient *client);
BtlAdapter *BattleClient_GetAdapter(BattleClient *client);
// Completes a two-way link: BtlvCore_Create needs the client, so the client can only be given its
// core afterwards.
void BattleClient_SetViewCore(BattleClient *client, BtlvCore *core);
void BattleClient_SetCmdCheckServer(BattleClient *client, BattleServer *server);
// The reader is not const because reading moves its position. It keeps separate positions for four
// clients, so clients can share one reader without disturbing each other's place.
void BattleClient_SetRecPlayData(BattleClient *client, BtlRecReader *reader);
// Returns bytes with their length through the pointer, the same pair BtlRecReader_Init takes for
// playback.
const u8 *BattleClient_GetRecordData(BattleClient *client, u32 *length);
void BattleClient_GetClientIDList(BattleClient *client, BtlClientIDList *out);
void BattleClient_SetForceQuit(BattleClient *client);
void BattleClient_StartChapterSkip(BattleClient *client, u32 chapter);
void BattleClient_EndChapterSkip(BattleClient *client);
BOOL BattleClient_IsGameTimeUp(BattleClient *client);
BOOL BattleClient_IsRecPlayCanceled(const BattleClient *client);
void BattleClient_AddShooterEnergy(BattleClient *client, u32 amount);

// ---- the view
void BtlvCore_InitSystem(HeapID heap);
// Takes no core, like BtlvCore_InitSystem, so this pair covers view state that is not tied to one
// BtlvCore.
void BtlvCore_ExitSystem(void);
void BtlvCore_ResetGraphics(HeapID heap);
BtlvCore *BtlvCore_Create(BtlMainWork *work, BattleClient *client, VoskCon *container, BOOL competitor, HeapID heap);
void BtlvCore_Delete(BtlvCore *core);
void BtlvCore_Update(BtlvCore *core);
BtlField *BtlField_Create(HeapID heap);
void BtlField_Delete(BtlField *field);

// ---- the battle network layer: m2/btl_net.h

} // namespace QZ_NS
