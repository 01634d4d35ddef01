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
#include "m2/btl_vren.h"
#include "m2/btlv_input.h"
#include "m2/vsk_data.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/btlv_effect.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the battle server, clients, view and network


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
// Stand in for the effect system: no palette fade of its own yet.
PaletteFade *BtlvEffect_GetPaletteFade(void) { return nullptr; }
// Stand in for the effect system: the move animation ends at once.
void BtlvEffect_StartMove(const BtlvMoveRequest *) {}
// Stand in for the effect system: idle at once.
BOOL BtlvEffect_IsBusy(void) { return FALSE; }
// Stand in for the effect system: no gauge to show.
void BtlvEffect_AddGauge(BtlMainWork *, BattleVren *, u32) {}
// Stand in for the effect system: no gauge to remove.
void BtlvEffect_DelGauge(u32) {}
// Stand in for the effect system: the gauge is set at once.
void BtlvEffect_CalcGaugeHP(u32, s32) {}
// Stand in for the effect system: the gauge is set at once.
void BtlvEffect_CalcGaugeHPAtOnce(u32, s32) {}
// Stand in for the effect system: no gauge runs.
BOOL BtlvEffect_CheckExecuteGauge(void) { return FALSE; }
// Stand in for the effect system: no music to keep.
void BtlvEffect_SetNoPinchBgm(u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_AddVoskel(PartyVsk *, u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_DelVoskel(u32) {}
// Stand in for the effect system: no sprites.
void BtlvEffect_ChangeSprite(PartyVsk *, u32) {}
// Stand in for the effect system: no sprites, so no change to animate.
void BtlvEffect_StartChangeSprite(PartyVsk *, u32) {}
// Stand in for the effect system: the blink ends at once.
void BtlvEffect_StartDamage(u32, u16) {}
// Stand in for the effect system: the fainting ends at once.
void BtlvEffect_StartEffect23B(u32) {}
// Stand in for the effect system: the script ends at once.
void BtlvEffect_StartPos(u32, u32) {}
// Stand in for the effect system: nothing remembered.
void BtlvEffect_ClearVoices(void) {}
// Stand in for the effect system: nothing recorded.
void BtlvEffect_SetAbility(u32, u16) {}
// Stand in for the effect system: no timer.
void BtlvEffect_SetTimerVisible(u32, BOOL, u32) {}
// Stand in for the effect system: no task manager of its own yet.
QJL_TCBMgr *BtlvEffect_GetTCBManager(void) { return nullptr; }
// Stand in for the effect system: not created yet.
void *BtlvEffect_GetWork(void) { return nullptr; }
// Stand in for the effect system: its state is kept, nothing reads it.
QZ_MACHBSS static u8 sBtlvEffectState;
u8 BtlvEffect_GetState(void) { return sBtlvEffectState; }
// Stand in for the effect system: keeps the state for its reader.
void BtlvEffect_SetState(u8 state) { sBtlvEffectState = state; }
// Stand in for the effect system: it does not know the battle yet.
BOOL BtlvEffect_IsBagEnabled(void) { return FALSE; }
// Stand in for the effect system: it does not know the battle yet.
BOOL BtlvEffect_IsShooterEnabled(void) { return FALSE; }
// Stand in for the effect system: no idle animation.
void BtlvEffect_SetIdleEffectMode(u32) {}
// Stand in for the effect system: no idle animation.
void BtlvEffect_RestartIdleEffect(u32) {}
// Stand in for the effect system: no idle animation.
void BtlvEffect_StopIdleEffect(void) {}
// Stand in for the effect system: no camera.
void BtlvEffect_ZoomCamera(u32, u32, u32, u32, u32) {}
// Stand in for the effect system: no gauges.
void BtlvEffect_SetGaugeFlag(void) {}
// Stand in for the effect system: no gauges.
BtlvGauge *BtlvEffect_GetGauge(void) { return nullptr; }
// Stand in for the effect system: no sprites.
BtlvMcss *BtlvEffect_GetMcss(void) { return nullptr; }
// Stand in for the gauges: nothing changed.
BOOL BtlvGauge_CheckChanged(BtlvGauge *, u32) { return FALSE; }
// Stand in for the sprites: nothing changed.
BOOL BtlvMcss_CheckChanged(BtlvMcss *, u32) { return FALSE; }
// Stand in for the demo finger: none.
BtlvFingerCursor *BtlvFingerCursor_Create(PaletteFade *, u32, HeapID) { return nullptr; }
// Stand in for the demo finger: started at once.
BOOL BtlvFingerCursor_Start(BtlvFingerCursor *, s32, s32, u32, u32, u32) { return TRUE; }
// Stand in for the demo finger: it has touched.
u32 BtlvFingerCursor_IsTouched(BtlvFingerCursor *) { return 1; }
// Stand in for the demo finger: nothing to delete.
void BtlvFingerCursor_Delete(BtlvFingerCursor *) {}
// Stand in for the communication icon: no icon to move.
void QJL_NetSetIconScreen(u32, HeapID) {}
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

// What the least layer carries of the adapters' exchanges. It has only this
// machine: a server command for this machine's client comes back to it, and
// its reply makes the replies complete; a command for a client no machine
// plays is sent at once and answered with nothing. The tests set and read the
// sends still to refuse, the last block sent, the block waiting, the last
// reply and the replies of each client's machine.
enum : u32 { NET_BLOCK_MAX = 3008, NET_REPLY_MAX = 64 };
QZ_MACHBSS u32 gBtlNetSendRefusals;
QZ_MACHBSS u8 gBtlNetSentBlock[NET_BLOCK_MAX];
QZ_MACHBSS u32 gBtlNetSentSize;
QZ_MACHBSS u8 gBtlNetRecvBlock[NET_BLOCK_MAX];
QZ_MACHBSS u32 gBtlNetRecvSize;
QZ_MACHBSS u8 gBtlNetReplySent[NET_REPLY_MAX];
QZ_MACHBSS u32 gBtlNetReplySentSize;
QZ_MACHBSS u8 gBtlNetReplies[BTL_CLIENTS][NET_REPLY_MAX];
QZ_MACHBSS u32 gBtlNetReplySizes[BTL_CLIENTS];
QZ_MACHBSS u32 gBtlNetRepliesIn;
QZ_MACHBSS static u32 sNetSentSinceReset;
QZ_MACHBSS static u32 sNetOwnPending;

// Stand in for the battle network layer: this machine's client gets the block back.
BOOL BtlNet_SendServerCmd(u32 client, const void *block, u32 size) {
  if (gBtlNetSendRefusals) {
    gBtlNetSendRefusals--;
    return FALSE;
  }
  gBtlNetSentSize = size < NET_BLOCK_MAX ? size : (u32)NET_BLOCK_MAX;
  std::memcpy(gBtlNetSentBlock, block, gBtlNetSentSize);
  sNetSentSinceReset = 1;
  if (client == sNetClient && !gBtlNetRecvSize) {
    std::memcpy(gBtlNetRecvBlock, gBtlNetSentBlock, gBtlNetSentSize);
    gBtlNetRecvSize = gBtlNetSentSize;
    sNetOwnPending = 1;
  }
  return TRUE;
}
// Stand in for the battle network layer: a block is waiting for this machine's
// client. Where the other machine runs the server, none of its commands
// arrive, so its quit is there at once and the battle ends.
BOOL BtlNet_IsServerCmdReceived(void) {
  if (!gBtlNetRecvSize && gBtlNetPeerIsServer) {
    const u16 quit[2] = {9, 0};
    std::memcpy(gBtlNetRecvBlock, quit, sizeof quit);
    gBtlNetRecvSize = sizeof quit;
  }
  return gBtlNetRecvSize != 0;
}
// Stand in for the battle network layer: the waiting block and its size.
u32 BtlNet_GetServerCmd(const void **block) {
  *block = gBtlNetRecvSize ? gBtlNetRecvBlock : nullptr;
  return gBtlNetRecvSize < NET_BLOCK_MAX ? gBtlNetRecvSize : (u32)NET_BLOCK_MAX;
}
// Stand in for the battle network layer: the reply of this machine's client; releases the waiting block.
BOOL BtlNet_SendReply(const void *data, u32 size) {
  gBtlNetReplySentSize = size < NET_REPLY_MAX ? size : (u32)NET_REPLY_MAX;
  if (data) std::memcpy(gBtlNetReplySent, data, gBtlNetReplySentSize);
  if (sNetClient < BTL_CLIENTS) {
    std::memcpy(gBtlNetReplies[sNetClient], gBtlNetReplySent, gBtlNetReplySentSize);
    gBtlNetReplySizes[sNetClient] = gBtlNetReplySentSize;
  }
  gBtlNetRecvSize = 0;
  sNetOwnPending = 0;
  return TRUE;
}
// Stand in for the battle network layer: in once this machine's client replied (or a case says so).
BOOL BtlNet_AreRepliesReceived(void) { return gBtlNetRepliesIn || (sNetSentSinceReset && !sNetOwnPending); }
// Stand in for the battle network layer: the reply of the client's machine, none for a client no machine plays.
u32 BtlNet_GetReply(u32 client, const void **data) {
  *data = client < BTL_CLIENTS ? gBtlNetReplies[client] : nullptr;
  return client < BTL_CLIENTS && gBtlNetReplySizes[client] <= NET_REPLY_MAX ? gBtlNetReplySizes[client] : 0;
}
// Stand in for the battle network layer: every reply pending again.
void BtlNet_ResetReplies(void) {
  gBtlNetRepliesIn = 0;
  sNetSentSinceReset = 0;
  for (u32 &size : gBtlNetReplySizes) size = 0;
}

} // namespace QZ_NS
