// Least forms of the services of the battle server that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include <cstring>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/battle_proc.h"
#include "m2/quirrow.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the battle creatures, calculator and recorder

// A battle creature reads its state from its party creature and keeps only
// its id and disguise.
struct BattleVren {
  PartyVsk *source;
  PartyVsk *disguise;
  u8 id;
  u8 stages[7];  // attack to evasion, 6 neutral
  u16 substituteHP;
  u32 turnFlags;
};

enum : u32 { LB_SPECIES = 5, LB_ITEM = 6, LB_ABILITY = 10, LB_EGG = 76, LB_STATUS = 157, LB_LEVEL = 158, LB_HP = 160, LB_MAX_HP = 161 };

static u32 LbParam(const BattleVren *v, u32 p) { return v && v->source ? VoskParty_GetParam(v->source, p, nullptr) : 0; }

// Stand in for the battle creature: made on the battle heap from its party creature.
BattleVren *BattleVren_Create(PartyVsk *source, u8 id, HeapID heap) {
  BattleVren *v = (BattleVren *)QJL_HeapAlloc(heap, sizeof(BattleVren), TRUE);
  v->source = source;
  v->id = id;
  for (u8 &stage : v->stages) stage = 6;
  return v;
}
// Stand in for the battle creature: frees it.
void BattleVren_Delete(BattleVren *creature) { QJL_HeapFree(creature); }
// Stand in for the battle creature: its id.
u8 GetVrenID(const BattleVren *creature) { return creature ? creature->id : (u8)BTL_VREN_NONE; }
// Stand in for the battle creature: the party creature's species.
u16 GetBattleVrenSpecies(const BattleVren *creature) { return (u16)LbParam(creature, LB_SPECIES); }
// Stand in for the battle creature: its stages (1-7), its stats with their
// stage applied (8-12), HP, maximum HP, level and ability of the party
// creature, 0 otherwise.
s32 GetBattleVrenStat(const BattleVren *creature, u32 stat) {
  if (creature && stat >= 1 && stat <= 7) return creature->stages[stat - 1];
  if (creature && stat >= 8 && stat <= 12) return (s32)GetBoostFromStatStage(RawBattleVrenStat(creature, stat), creature->stages[stat - 8]);
  switch (stat) {
  case BVS_HP: return (s32)LbParam(creature, LB_HP);
  case BVS_MAX_HP: return (s32)LbParam(creature, LB_MAX_HP);
  case BVS_LEVEL: return (s32)LbParam(creature, LB_LEVEL);
  case BVS_ABILITY: return (s32)LbParam(creature, LB_ABILITY);
  default: return 0;
  }
}
// Stand in for the battle creature: fainted at 0 HP.
BOOL IsFainted(const BattleVren *creature) { return LbParam(creature, LB_HP) == 0; }
// Stand in for the battle creature: not an egg and not fainted.
BOOL CanVoskelBattle(const BattleVren *creature) { return !LbParam(creature, LB_EGG) && !IsFainted(creature); }
// Stand in for the battle creature: the party creature's status, none when there is none.
u32 GetBattleVrenStatus(const BattleVren *creature) { return LbParam(creature, LB_STATUS) ? 1 : 0; }
// Stand in for the battle creature: nothing appears without a server.
BOOL BattleVren_HasAppeared(const BattleVren *) { return FALSE; }
// Stand in for the battle creature: no move was used.
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *) { return 0; }
// Stand in for the battle creature: the moves live in the party creature.
void BattleVren_CopyMoves(const BattleVren *, BattleVren *) {}
// Stand in for the battle creature: its state is the party creature's, nothing to write.
void BattleVren_WriteToSrc(BattleVren *, u32) {}
// Stand in for the battle creature: its party creature.
PartyVsk *GetSrcData(const BattleVren *creature) { return creature ? creature->source : nullptr; }
// Stand in for the battle creature: a new party creature.
void BattleVren_SetSrcData(BattleVren *creature, PartyVsk *source) { creature->source = source; }
// Stand in for the battle creature: wears a disguise.
void SetIllusionDisguise(BattleVren *creature, PartyVsk *disguise) { creature->disguise = disguise; }
// Stand in for the battle creature: drops its disguise.
void ClearIllusionDisguise(BattleVren *creature) { creature->disguise = nullptr; }
// Stand in for the battle creature: the disguise it wears.
PartyVsk *GetIllusionDisguiseSrc(const BattleVren *creature) { return creature ? creature->disguise : nullptr; }
// Stand in for the battle creature: whether it wears one.
BOOL IsIllusionDisguised(const BattleVren *creature) { return creature && creature->disguise; }
// Stand in for the battle creature: the party creature's held item.
u16 GetBattleVrenHeldItem(const BattleVren *creature) { return (u16)LbParam(creature, LB_ITEM); }

// Stand in for the battle creature: its HP plus amount, at most its maximum.
void HPAdd(BattleVren *creature, u32 amount) {
  const u32 hp = LbParam(creature, LB_HP), max = LbParam(creature, LB_MAX_HP);
  u32 v = hp + amount > max ? max : hp + amount;
  if (creature && creature->source) VoskParty_SetParam(creature->source, LB_HP, &v);
}
// Stand in for the battle creature: no HP left.
void HPZero(BattleVren *creature) {
  u32 v = 0;
  if (creature && creature->source) VoskParty_SetParam(creature->source, LB_HP, &v);
}
// Stand in for the battle creature: either type of its species' base form matches (typeless never).
BOOL DoesVrenHaveType(const BattleVren *creature, u32 type) {
  if (type == BTL_MOVE_TYPELESS || !creature) return FALSE;
  const u32 species = GetBattleVrenSpecies(creature);
  return QVL_PersonalGetParamSingle(species, 0, PERSONAL_TYPE_1) == type ||
         QVL_PersonalGetParamSingle(species, 0, PERSONAL_TYPE_2) == type;
}
// Stand in for the battle creature: moves the stage up, at most 12; the stages really moved.
u32 BattleVren_RaiseStatStage(BattleVren *creature, u32 stat, u32 stages) {
  if (stat < 1 || stat > 7) return 0;
  u8 &s = creature->stages[stat - 1];
  const u32 moved = s + stages > 12 ? 12u - s : stages;
  s = (u8)(s + moved);
  return moved;
}
// Stand in for the battle creature: moves the stage down, at least 0; the stages really moved.
u32 BattleVren_LowerStatStage(BattleVren *creature, u32 stat, u32 stages) {
  if (stat < 1 || stat > 7) return 0;
  u8 &s = creature->stages[stat - 1];
  const u32 moved = stages > s ? s : stages;
  s = (u8)(s - moved);
  return moved;
}
// Stand in for the battle creature: no critical stage is kept.
u32 BattleVren_GetCritStage(const BattleVren *) { return 0; }
// Stand in for the battle creature: a substitute stands while it has HP.
BOOL IsSubstituteActive(const BattleVren *creature) { return creature && creature->substituteHP != 0; }
// Stand in for the battle creature: its substitute's HP.
u16 BattleVren_GetSubstituteHP(const BattleVren *creature) { return creature ? creature->substituteHP : 0; }
// Stand in for the battle creature: a new substitute HP (no move condition is kept to end).
void BattleVren_SetSubstituteHP(BattleVren *creature, u32 hp) { creature->substituteHP = (u16)hp; }
// Stand in for the battle creature: the substitute takes the damage; a damage not below its HP breaks it.
BOOL BattleVren_DamageSubstitute(BattleVren *creature, u16 *damage) {
  if (*damage < creature->substituteHP) {
    creature->substituteHP = (u16)(creature->substituteHP - *damage);
    return FALSE;
  }
  *damage = creature->substituteHP;
  creature->substituteHP = 0;
  return TRUE;
}
// Stand in for the battle creature: a per-turn flag (0-31).
BOOL GetTurnFlag(const BattleVren *creature, u32 flag) { return creature && flag < 32 && (creature->turnFlags >> flag & 1); }
// Stand in for the battle creature: sets a per-turn flag (0-31).
void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag) {
  if (flag < 32) creature->turnFlags |= 1u << flag;
}
// Stand in for the battle creature: no damage records are kept.
void BattleVren_AddDamageRecord(BattleVren *, const BattleVrenDamageRecord *) {}

// Stand in for the calculator: nothing to stop.
void BtlCalc_Exit(void) {}
// Stand in for the calculator: no heap to keep.
void BtlCalc_SetHeapID(HeapID) {}
// Stand in for the calculator: no prize money.
s32 BtlCalc_GetPrizeMoney(const BtlSetup *) { return 0; }
// Stand in for the calculator: no loss money.
s32 BtlCalc_GetLostMoney(u32, const void *) { return 0; }
// Stand in for the calculator: no class is a boss.
BOOL BtlCalc_IsBossTrainerClass(u32) { return FALSE; }
// Stand in for the item data: every field reads 0.
s32 ItemGetParam(u16, u32) { return 0; }

// Stand in for the client id list: empty.
void BtlClientIDList_Init(BtlClientIDList *list) {
  list->count = 0;
  for (u8 &id : list->ids) id = BTL_CLIENT_NONE;
}
// Stand in for the client id list: adds an id once.
void BtlClientIDList_Add(BtlClientIDList *list, u32 client) {
  for (u32 i = 0; i < list->count; i++)
    if (list->ids[i] == client) return;
  if (list->count < BTL_CLIENTS && client < BTL_CLIENTS) list->ids[list->count++] = (u8)client;
}
// Stand in for the client id list: its count.
u32 BtlClientIDList_GetCount(const BtlClientIDList *list) { return list->count; }
// Stand in for the client id list: 3 when only the player's side ran, 4 when only the other, both by battle type.
s32 BtlClientIDList_GetEscapeResult(const BtlClientIDList *list, u32 player, u32 battleType) {
  bool own = false, other = false;
  for (u32 i = 0; i < list->count && i < BTL_CLIENTS; i++) {
    if ((list->ids[i] & 1) == (player & 1)) own = true;
    else other = true;
  }
  if (own && other) return battleType == BTL_KIND_FACILITY || battleType == BTL_KIND_COMM ? BTL_RES_DRAW : BTL_RES_RUN;
  return own ? BTL_RES_RUN : BTL_RES_ENEMY_RUN;
}

// Stand in for the server flow: no turn was run.
u16 GetTurnCounter(const BtlServerFlow *) { return 0; }
// Stand in for the server flow: no switch was made.
u8 BtlServerFlow_GetSwitchCount(const BtlServerFlow *, u32) { return 0; }
// Stand in for the server flow: no hit was counted.
u8 BtlServerFlow_GetHitCount(const BtlServerFlow *, u32) { return 0; }

// Stand in for the adapters: nothing to start.
void BtlAdapter_InitSystem(u32) {}
// Stand in for the adapters: nothing to stop.
void BtlAdapter_QuitSystem(void) {}
// Stand in for the recorder: reads nothing of the recording.
void BtlRecReader_Init(BtlRecReader *reader, const u8 *buffer, u32 length) {
  reader->data = buffer;
  reader->length = length;
  for (u32 &at : reader->readPos) at = 0;
}
// Stand in for the recorder: a client has read everything.
BOOL BtlRecReader_IsReadComplete(const BtlRecReader *, u32) { return TRUE; }
// Stand in for the development battle overlay: nothing to load.
void BattleOverlay_LoadDev(void) {}
// Stand in for the development battle overlay: nothing to unload.
void BattleOverlay_UnloadDev(void) {}

// ---------------------------------------------------------------- the battle server, clients, view and network

struct BattleServer {
  BtlMainWork *work;
};
struct BattleClient {
  u8 id;
};

// Stand in for the battle server: a record on the battle heap.
BattleServer *BattleServer_Create(BtlMainWork *work, const MATHRandContext32 *, VoskCon *, BOOL, HeapID heap) {
  BattleServer *s = (BattleServer *)QJL_HeapAlloc(heap, sizeof(BattleServer), TRUE);
  s->work = work;
  return s;
}
// Stand in for the battle server: frees it.
void BattleServer_Delete(BattleServer *server) { QJL_HeapFree(server); }
// Stand in for the battle server: nothing to attach.
void BattleServer_AttachClient(BattleServer *, BtlAdapter *, u32, u32) {}
// Stand in for the battle server: no network adapter to make.
void BattleServer_AttachNetClient(BattleServer *, u32, void *, u32, u32) {}
// Stand in for the battle server: no command-check slot to fill.
void BattleServer_AttachCmdCheckClient(BattleServer *, u32, u32) {}
// Stand in for the battle server: nothing to start.
void BattleServer_Start(BattleServer *) {}
// Stand in for the battle server: the battle is over at once.
BOOL BattleServer_Main(BattleServer *) { return TRUE; }
// Stand in for the battle server: no flow.
BtlServerFlow *BattleServer_GetFlow(BattleServer *) { return nullptr; }
// Stand in for the battle server: nobody ran.
void BattleServer_GetClientIDList(BattleServer *, BtlClientIDList *out) { BtlClientIDList_Init(out); }

// Stand in for the battle server: no capture to tell.
void BattleServer_NotifyCapture(BattleServer *, const BattleVren *) {}
// Stand in for the battle server: no nickname beacon.
void BattleServer_SendNicknameBeacon(BattleServer *, const BattleVren *) {}

// Stand in for the battle client: a record on the given heap.
BattleClient *BattleClient_Create(BtlMainWork *, VoskCon *, u32, void *, u32 client, u32, u32, BOOL, BOOL,
                                  const MATHRandContext32 *, HeapID heap) {
  BattleClient *c = (BattleClient *)QJL_HeapAlloc(heap, sizeof(BattleClient), TRUE);
  c->id = (u8)client;
  return c;
}
// Stand in for the battle client: frees it.
void BattleClient_Delete(BattleClient *client) { QJL_HeapFree(client); }
// Stand in for the battle client: the server's end command is taken at once.
BOOL BattleClient_Main(BattleClient *) { return TRUE; }
// Stand in for the battle client: no adapter.
BtlAdapter *BattleClient_GetAdapter(BattleClient *) { return nullptr; }
// Stand in for the battle client: no view to keep.
void BattleClient_SetViewCore(BattleClient *, BtlvCore *) {}
// Stand in for the battle client: no command check to run.
void BattleClient_SetCmdCheckServer(BattleClient *, BattleServer *) {}
// Stand in for the battle client: no recording to read.
void BattleClient_SetRecPlayData(BattleClient *, BtlRecReader *) {}
// Stand in for the battle client: nothing was recorded.
const u8 *BattleClient_GetRecordData(BattleClient *, u32 *length) {
  *length = 0;
  return nullptr;
}
// Stand in for the battle client: nobody ran.
void BattleClient_GetClientIDList(BattleClient *, BtlClientIDList *out) { BtlClientIDList_Init(out); }
// Stand in for the battle client: it ends anyway.
void BattleClient_SetForceQuit(BattleClient *) {}
// Stand in for the battle client: no chapter to skip to.
void BattleClient_StartChapterSkip(BattleClient *, u32) {}
// Stand in for the battle client: no chapter skip to end.
void BattleClient_EndChapterSkip(BattleClient *) {}
// Stand in for the battle client: no clock runs out.
BOOL BattleClient_IsGameTimeOver(BattleClient *) { return FALSE; }
// Stand in for the battle client: a playback is never cancelled.
BOOL BattleClient_IsPlaybackCancelled(BattleClient *) { return FALSE; }

// Stand in for the battle client: no item shooter to fill.
void BattleClient_AddShooterEnergy(BattleClient *, u32) {}

// Stand in for the view: nothing to start.
void BtlvCore_InitSystem(HeapID) {}
// Stand in for the view: nothing to stop.
void BtlvCore_ExitSystem(void) {}
// Stand in for the view: no graphics to reset.
void BtlvCore_ResetGraphics(HeapID) {}
// Stand in for the view: none.
BtlvCore *BtlvCore_Create(BtlMainWork *, BattleClient *, VoskCon *, BOOL, HeapID) { return nullptr; }
// Stand in for the view: nothing to delete.
void BtlvCore_Delete(BtlvCore *) {}
// Stand in for the view: nothing to draw.
void BtlvCore_Update(BtlvCore *) {}
// Stand in for the battle field: none.
BtlField *BtlField_Create(HeapID) { return nullptr; }
// Stand in for the battle field: nothing to delete.
void BtlField_Delete(BtlField *) {}
// Stand in for the studio cut-in: none.
ZuridovuCutin *ZuridovuCutin_Create(HeapID) { return nullptr; }
// Stand in for the studio cut-in: nothing to delete.
void ZuridovuCutin_Delete(ZuridovuCutin *) {}

// The least battle network layer: every timing is reached and every message
// accepted at once. What the other machines sent is what a case puts here
// (empty: nothing arrived); this machine's own messages come back to it.
QZ_MACHBSS BtlNetRecord gBtlNetParties[BTL_CLIENTS];
QZ_MACHBSS BtlNetRecord gBtlNetInfos[BTL_CLIENTS];
QZ_MACHBSS BtlNetRecord gBtlNetChatters[BTL_CLIENTS];
QZ_MACHBSS BtlNetRecord gBtlNetTrainer;
QZ_MACHBSS u8 gBtlNetSync[32];
QZ_MACHBSS u32 gBtlNetPeerIsServer;
QZ_MACHBSS u32 gBtlNetError;
QZ_MACHBSS u8 gBtlNetCommonVersion;
QZ_MACHBSS u32 gBtlNetTimingsStarted;  // bit n: timing n was started

struct LeastNetPacket {
  u32 client;
  VoskParty party;
};

QZ_MACHBSS static u32 sNetClient;
QZ_MACHBSS static u8 sNetSync[32];
QZ_MACHBSS static u32 sNetSyncSent;
QZ_MACHBSS static VoskParty sNetParties[BTL_CLIENTS];
QZ_MACHBSS static BtlNetRecord sNetPartyRecs[BTL_CLIENTS];
QZ_MACHBSS static PlayerInfo sNetInfo;
QZ_MACHBSS static BtlNetRecord sNetInfoRec;
QZ_MACHBSS static TislouthChatter sNetChatter;
QZ_MACHBSS static BtlNetRecord sNetChatterRec;
QZ_MACHBSS static BtlNetTrainer sNetTrainer;
QZ_MACHBSS static BtlNetRecord sNetTrainerRec;
QZ_MACHBSS static BtlNetRecord sNetNone;

static const BtlNetRecord *Received(const BtlNetRecord *given, const BtlNetRecord *own) {
  if (given->data) return given;
  return own->data ? own : nullptr;
}

// Stand in for the battle network layer: none without a handle.
void BtlNet_Init(void *, u32, HeapID) {}
// Stand in for the battle network layer: forgets this machine's messages.
void BtlNet_Exit(void) {
  sNetSyncSent = 0;
  for (BtlNetRecord &r : sNetPartyRecs) r = {};
  sNetInfoRec = sNetChatterRec = sNetTrainerRec = {};
}
// Stand in for the battle network layer: the error a case gives.
BOOL BtlNet_CheckError(void) { return gBtlNetError != 0; }
// Stand in for the battle network layer: synchronised at once.
BOOL BtlNet_IsInitSynced(void) { return TRUE; }
// Stand in for the battle network layer: nothing to wait for.
void BtlNet_StartTiming(u32 timing) {
  if (timing < 32) gBtlNetTimingsStarted |= 1u << timing;
}
// Stand in for the battle network layer: every timing is reached.
BOOL BtlNet_CheckTiming(u32) { return TRUE; }
// Stand in for the battle network layer: keeps this machine's client id.
BOOL BtlNet_SendVersion(u32 client) {
  sNetClient = client < BTL_CLIENTS ? client : 0;
  return TRUE;
}
// Stand in for the battle network layer: decided at once.
BOOL BtlNet_IsServerDecided(void) { return TRUE; }
// Stand in for the battle network layer: this machine, unless a case makes the other one the server.
BOOL BtlNet_IsServer(void) { return gBtlNetPeerIsServer == 0; }
// Stand in for the battle network layer: the version a case gives.
u8 BtlNet_GetCommonVersion(void) { return gBtlNetCommonVersion; }
// Stand in for the battle network layer: the record comes back to the server.
BOOL BtlNet_SendSyncData(const void *record) {
  std::memcpy(sNetSync, record, sizeof sNetSync);
  sNetSyncSent = 1;
  return TRUE;
}
// Stand in for the battle network layer: the server's record, the case's when the other machine is the server.
BOOL BtlNet_GetSyncData(void *out) {
  if (gBtlNetPeerIsServer) std::memcpy(out, gBtlNetSync, sizeof gBtlNetSync);
  else if (sNetSyncSent) std::memcpy(out, sNetSync, sizeof sNetSync);
  else return FALSE;
  return TRUE;
}
// Stand in for the battle network layer: this machine's party arrives as its own client's.
BOOL BtlNet_SendParty(const VoskParty *party) {
  if (!party) return TRUE;
  std::memcpy(&sNetParties[sNetClient], party, sizeof(VoskParty));
  sNetPartyRecs[sNetClient] = {&sNetParties[sNetClient], sizeof(VoskParty)};
  return TRUE;
}
// Stand in for the battle network layer: everything has arrived.
BOOL BtlNet_ArePartiesReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's party of that client, else this machine's.
const BtlNetRecord *BtlNet_GetParty(u32 client) {
  if (client >= BTL_CLIENTS) return nullptr;
  return Received(&gBtlNetParties[client], &sNetPartyRecs[client]);
}
// Stand in for the battle network layer: a packet on the given heap.
void *BtlNet_CreatePartyPacket(u32, HeapID heap) { return QJL_HeapAlloc(heap, sizeof(LeastNetPacket), TRUE); }
// Stand in for the battle network layer: the party goes into the packet.
void BtlNet_SetPartyPacket(void *packet, const VoskParty *party, u32 client) {
  LeastNetPacket *p = (LeastNetPacket *)packet;
  p->client = client < BTL_CLIENTS ? client : 0;
  if (party) std::memcpy(&p->party, party, sizeof(VoskParty));
}
// Stand in for the battle network layer: the packet's party arrives as its client's.
BOOL BtlNet_SendPartyPacket(void *packet) {
  const LeastNetPacket *p = (const LeastNetPacket *)packet;
  std::memcpy(&sNetParties[p->client], &p->party, sizeof(VoskParty));
  sNetPartyRecs[p->client] = {&sNetParties[p->client], sizeof(VoskParty)};
  return TRUE;
}
// Stand in for the battle network layer: it has arrived.
BOOL BtlNet_IsClientPartyReceived(u32) { return TRUE; }
// Stand in for the battle network layer: frees the packet.
void BtlNet_FreePartyPacket(void *packet) { QJL_HeapFree(packet); }
// Stand in for the battle network layer: nothing to end.
void BtlNet_EndPartyExchange(void) {}
// Stand in for the battle network layer: this machine's info arrives as its own client's.
BOOL BtlNet_SendPlayerInfo(const PlayerInfo *info) {
  if (!info) return TRUE;
  sNetInfo = *info;
  sNetInfoRec = {&sNetInfo, sizeof sNetInfo};
  return TRUE;
}
// Stand in for the battle network layer: everything has arrived.
BOOL BtlNet_ArePlayerInfosReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's info of that client, else this machine's own.
const BtlNetRecord *BtlNet_GetPlayerInfo(u32 client) {
  if (client >= BTL_CLIENTS) return nullptr;
  return Received(&gBtlNetInfos[client], client == sNetClient ? &sNetInfoRec : &sNetNone);
}
// Stand in for the battle network layer: the record travels as characters and their count.
BOOL BtlNet_SendTrainer(const TrainerBattleSetup *record) {
  std::memset(&sNetTrainer, 0, sizeof sNetTrainer);
  if (record) {
    sNetTrainer.trainerId = record->trainerId;
    sNetTrainer.trainerClass = record->trainerClass;
    sNetTrainer.aiFlags = record->aiFlags;
    std::memcpy(sNetTrainer.items, record->items, sizeof sNetTrainer.items);
    std::memcpy(sNetTrainer.sentences, record->sentences, sizeof sNetTrainer.sentences);
    if (record->name) {
      const u32 n = QJL_StrBufGetCharCount(record->name);
      sNetTrainer.nameLength = (u16)(n < 16 ? n : 16);
      std::memcpy(sNetTrainer.name, QJL_StrBufGetStringPtr(record->name), sNetTrainer.nameLength * 2);
    }
  }
  sNetTrainerRec = {&sNetTrainer, sizeof sNetTrainer};
  return TRUE;
}
// Stand in for the battle network layer: it has arrived.
BOOL BtlNet_IsTrainerReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's record, else the one this machine sent.
const BtlNetRecord *BtlNet_GetTrainer(void) { return Received(&gBtlNetTrainer, &sNetTrainerRec); }
// Stand in for the battle network layer: the record this machine sent is gone.
void BtlNet_FreeTrainer(void) { sNetTrainerRec = {}; }
// Stand in for the battle network layer: nothing to end.
void BtlNet_EndTrainerExchange(void) {}
// Stand in for the battle network layer: nothing to begin.
void BtlNet_BeginChatterExchange(void) {}
// Stand in for the battle network layer: this machine's voice arrives as its own client's.
BOOL BtlNet_SendChatter(const TislouthChatter *voice) {
  if (!voice) return TRUE;
  sNetChatter = *voice;
  sNetChatterRec = {&sNetChatter, sizeof sNetChatter};
  return TRUE;
}
// Stand in for the battle network layer: everything has arrived.
BOOL BtlNet_AreChattersReceived(void) { return TRUE; }
// Stand in for the battle network layer: the case's voice of that client, else this machine's own.
const BtlNetRecord *BtlNet_GetChatter(u32 client) {
  if (client >= BTL_CLIENTS) return nullptr;
  return Received(&gBtlNetChatters[client], client == sNetClient ? &sNetChatterRec : &sNetNone);
}
// Stand in for the battle network layer: nothing to end.
void BtlNet_EndChatterExchange(void) {}

} // namespace QZ_NS
