// The musical's link: what the machines exchange, and what a peer's records
// must hold before the stage may use them.
#include "m2/mus_comm.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/musical_save.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 {
  OP_POSITIONS = 1,
  OP_PROGRAM_SIZE = 4,
  OP_MESSAGE_SIZE = 5,
  OP_SCRIPT_SIZE = 6,
  OP_SOUND_SIZE = 7,
  OP_POINTS = 8,
  OP_NPCS = 9,
  OP_REQUEST = 10,
  OP_USED = 11,
  OP_RESULT = 12,
  ROLE_PARENT = 1,
  SE_RESULT_1 = 1580,
  SE_RESULT_2 = 1579,
};

static MusCommWork *Work(void *comm) { return (MusCommWork *)comm; }

static BOOL NameEmpty(const PlayerInfo *info) { return info->name[0] == 0 || info->name[0] == 0xFFFF; }

static BOOL SizeIs(const char *what, s32 size, u32 want) {
  if (size == (s32)want) return TRUE;
  std::fprintf(stderr, "qzport: musical link: %s dropped (%d bytes, not %u)\n", what, size, want);
  return FALSE;
}

static MusCommPlayer *Sender(MusCommWork *w, s32 netId) {
  if (!w || netId < 0 || netId >= (s32)MUS_COMM_PLAYERS || !w->setUp) return nullptr;
  return &w->players[netId];
}

BOOL MusComm_IsVoskValid(const MusCommWork *w, const MusicalVoskParam *v) {
  const char *why = nullptr;
  if (v->kind != MUSICAL_VOSK_PLAYER && v->kind != MUSICAL_VOSK_COMM && v->kind != MUSICAL_VOSK_NPC &&
      v->kind != MUSICAL_VOSK_NEW)
    why = "unknown participant kind";
  for (u32 e = 0; !why && e < MUSICAL_EQUIPS; e++) {
    const MusicalEquip &q = v->equips[e];
    if (q.prop != MUSICAL_NO_PROP && q.prop >= w->propCount) why = "prop past the prop table";
    else if (q.angle < -(s32)MUS_COMM_ANGLE_LIMIT || q.angle > (s32)MUS_COMM_ANGLE_LIMIT) why = "angle out of range";
  }
  if (!why) return TRUE;
  std::fprintf(stderr, "qzport: musical link: participant record dropped (%s)\n", why);
  return FALSE;
}

// Takes a peer's 356-byte block into `p`: the pointer field is set to the
// copy's own party record, never taken from the sender.
static BOOL TakeVosk(MusCommWork *w, MusCommPlayer *p, const u8 *block) {
  MusicalVoskParam v;
  std::memcpy(&v, block, sizeof v);
  if (!MusComm_IsVoskValid(w, &v)) {
    std::memset(p->vosk, 0, MUS_COMM_VOSK_SIZE);
    p->voskReceived = 0;
    return FALSE;
  }
  if (p->vosk != block) std::memcpy(p->vosk, block, MUS_COMM_VOSK_SIZE);
  ((MusicalVoskParam *)p->vosk)->vsk = (PartyVsk *)(p->vosk + MUSICAL_VOSK_PARAM_SIZE);
  p->voskReceived = 1;
  return TRUE;
}

static void PlayerDataPointers(MusCommPlayer *p) {
  p->points = (u16 *)p->data;
  p->info = (PlayerInfo *)(p->data + 4);
  p->box = (BoxVsk *)(p->data + 4 + sizeof(PlayerInfo));
}

// ---------------------------------------------------------------- receiving

void MusComm_RecvMessage(s32 netId, s32 size, const void *data, void *work, void *) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || !SizeIs("message", size, sizeof(MusCommMsg))) return;
  MusCommMsg m;
  std::memcpy(&m, data, sizeof m);
  switch (m.op) {
  case OP_POSITIONS: {
    u8 pos[MUS_COMM_PLAYERS];
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      pos[i] = (u8)(m.value >> (4 * i) & 0xF);
      if (pos[i] > 3) {
        std::fprintf(stderr, "qzport: musical link: stage positions dropped (position %u)\n", pos[i]);
        return;
      }
    }
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) w->players[i].stagePos = pos[i];
    break;
  }
  // The buffers for the program, archive, script and sound are the next step
  // of this link; the sizes are recorded so the flags move on.
  case OP_PROGRAM_SIZE: w->programSizeKnown = 1; break;
  case OP_MESSAGE_SIZE: w->messageSizeKnown = 1; break;
  case OP_SCRIPT_SIZE: w->scriptSizeKnown = 1; break;
  case OP_SOUND_SIZE:
    if (w->role == ROLE_PARENT) w->soundStep = 3;
    break;
  case OP_POINTS: w->programPoints = m.value; break;
  case OP_NPCS: w->programNpcs = m.value; break;
  case OP_REQUEST:
    if (w->role != ROLE_PARENT) break;
    if ((m.value & 0xFF) >= MUSICAL_EQUIPS) {
      std::fprintf(stderr, "qzport: musical link: item request dropped (slot %u)\n", m.value & 0xFF);
      break;
    }
    w->players[netId].requestPending = 1;
    w->players[netId].requestSlot = (u8)m.value;
    break;
  case OP_USED: {
    const u32 lime = m.value >> 16 & 0xF;
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const u32 n = m.value >> (4 * i) & 0xF;
      if (n != MUS_COMM_SLOT_NONE && n >= MUSICAL_EQUIPS) {
        std::fprintf(stderr, "qzport: musical link: item use dropped (slot %u)\n", n);
        return;
      }
    }
    for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
      const u32 n = m.value >> (4 * i) & 0xF;
      if (n != MUS_COMM_SLOT_NONE) w->players[i].equipUsed = (u8)n;
    }
    w->limelight = (u8)lime;
    break;
  }
  case OP_RESULT: {
    const u32 result = m.value >> 16, pos = m.value >> 8 & 0xFF, slot = m.value & 0xFF;
    if (pos >= MUS_COMM_PLAYERS || slot >= MUSICAL_EQUIPS) {
      std::fprintf(stderr, "qzport: musical link: item result dropped (position %u, slot %u)\n", pos, slot);
      break;
    }
    u8 *r = w->players[pos].results;
    if (r[0] == MUS_COMM_RESULT_EMPTY) r[0] = (u8)slot;
    else if (r[1] == MUS_COMM_RESULT_EMPTY) r[1] = (u8)slot;
    if (result == 1) QJL_SndSEPlay(SE_RESULT_1);
    else if (result == 2) QJL_SndSEPlay(SE_RESULT_2);
    break;
  }
  default: break;
  }
}

void *MusComm_GetPlayerDataBuffer(s32 netId, void *work, s32 size) {
  MusCommPlayer *p = Sender(Work(work), netId);
  if (!p || !SizeIs("player data", size, MUS_COMM_PLAYER_DATA_SIZE)) return nullptr;
  p->infoReceived = 0;
  return p->data;
}

void MusComm_RecvPlayerData(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommPlayer *p = Sender(Work(work), netId);
  if (!p || size != (s32)MUS_COMM_PLAYER_DATA_SIZE) return;
  p->infoReceived = 1;
  p->dataValid = 1;
}

void *MusComm_GetAllPlayerDataBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || !SizeIs("all player data", size, MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS))
    return nullptr;
  for (MusCommPlayer &p : w->players) p.infoReceived = 0;
  w->allInfoReceived = 0;
  return w->allInfo;
}

void MusComm_RecvAllPlayerData(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || size != (s32)(MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS)) return;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    MusCommPlayer &p = w->players[i];
    std::memcpy(p.data, w->allInfo + i * MUS_COMM_PLAYER_DATA_SIZE, MUS_COMM_PLAYER_DATA_SIZE);
    p.dataValid = p.infoReceived = NameEmpty(p.info) ? 0 : 1;
  }
  w->allInfoReceived = 1;
}

void *MusComm_GetVoskBuffer(s32 netId, void *work, s32 size) {
  MusCommPlayer *p = Sender(Work(work), netId);
  if (!p || !SizeIs("participant record", size, MUS_COMM_VOSK_SIZE)) return nullptr;
  p->voskReceived = 0;
  return p->vosk;
}

void MusComm_RecvVosk(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  MusCommPlayer *p = Sender(w, netId);
  if (!p || size != (s32)MUS_COMM_VOSK_SIZE) return;
  TakeVosk(w, p, p->vosk);
}

void *MusComm_GetAllVosksBuffer(s32 netId, void *work, s32 size) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || !SizeIs("all participant records", size, MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS))
    return nullptr;
  for (MusCommPlayer &p : w->players) p.voskReceived = 0;
  w->allVosksReceived = 0;
  return w->allVosks;
}

void MusComm_RecvAllVosks(s32 netId, s32 size, const void *, void *work, void *) {
  MusCommWork *w = Work(work);
  if (!Sender(w, netId) || size != (s32)(MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS)) return;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    MusCommPlayer &p = w->players[i];
    if (NameEmpty(p.info)) p.voskReceived = 0;
    else TakeVosk(w, &p, w->allVosks + i * MUS_COMM_VOSK_SIZE);
  }
  w->allVosksReceived = 1;
}

QZ_MACHDATA NetCommandRow sMusCommCommands[MUS_COMM_COMMANDS] = {
    {MusComm_RecvMessage, nullptr},
    {MusComm_RecvPlayerData, MusComm_GetPlayerDataBuffer},
    {MusComm_RecvAllPlayerData, MusComm_GetAllPlayerDataBuffer},
    {MusComm_RecvVosk, MusComm_GetVoskBuffer},
    {MusComm_RecvAllVosks, MusComm_GetAllVosksBuffer},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
};

// ---------------------------------------------------------------- set up and quit

void MusComm_SetUp(void *comm, PlayerInfo *info, BoxVsk *creature, GameCommSys *, MusicalProgramData *data,
                   HeapID heap) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  const MusicalSave *save =
      w->gameData ? getAddressOfMusicalDataInfo(GameData_GetSaveControl(w->gameData)) : nullptr;
  w->heap = (u16)heap;
  for (u32 i = 0; i < MUS_COMM_PLAYERS; i++) {
    MusCommPlayer &p = w->players[i];
    p.dataValid = p.voskReceived = p.infoReceived = p.requestPending = 0;
    p.stagePos = (u8)i;
    p.requestSlot = p.equipUsed = MUS_COMM_SLOT_NONE;
    p.vosk = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_VOSK_SIZE, TRUE);
    p.data = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_PLAYER_DATA_SIZE, TRUE);
    PlayerDataPointers(&p);
    p.results[0] = p.results[1] = MUS_COMM_RESULT_EMPTY;
  }
  w->ownPoints = save ? (u16)MusicalSave_GetTotalPoints(save) : 0;
  w->ownInfoSrc = info;
  w->ownBox = creature;
  w->voskSend = w->infoSend = nullptr;
  w->allVosks = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_VOSK_SIZE * MUS_COMM_PLAYERS, TRUE);
  w->allInfo = (u8 *)QJL_HeapAlloc(heap, MUS_COMM_PLAYER_DATA_SIZE * MUS_COMM_PLAYERS, TRUE);
  w->allInfoReceived = w->allVosksReceived = 0;
  w->programSizeKnown = w->messageSizeKnown = w->scriptSizeKnown = 0;
  w->programReceived = w->messageReceived = w->scriptReceived = 0;
  w->soundChunks = 0;
  w->sendingSound = w->waitingChunk = w->soundStep = 0;
  w->queuePending = 0;
  w->limelight = MUS_COMM_LIMELIGHT_NONE;
  for (u32 &q : w->queue) q = MUS_COMM_QUEUE_EMPTY;
  w->program = data;
  MusItemData *props = MusItemData_Init(heap);
  w->propCount = props ? props->count : 0;
  MusItemData_Free(props);
  w->setUp = 1;
  w->step = 1;
}

static void FreeBuffer(u8 **p) {
  if (*p) QJL_HeapFree(*p);
  *p = nullptr;
}

void MusComm_Quit(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (MusCommPlayer &p : w->players) {
    FreeBuffer(&p.vosk);
    FreeBuffer(&p.data);
    p.points = nullptr;
    p.info = nullptr;
    p.box = nullptr;
  }
  FreeBuffer(&w->voskSend);
  FreeBuffer(&w->infoSend);
  FreeBuffer(&w->allVosks);
  FreeBuffer(&w->allInfo);
  w->setUp = 0;
  if (w->commSys) GameCommSys_ExitReq(w->commSys);
}

// ---------------------------------------------------------------- timings and steps

void MusComm_SendTiming(void *comm, u32 number) {
  if (comm) NetHandle_SendTimingPair(NetHandle_GetOwn(), number & 0xFF, MUS_COMM_TIMING_PAIR);
}

BOOL MusComm_IsTimingReached(void *comm, u32 number) {
  MusCommWork *w = Work(comm);
  if (!w || w->netError) return TRUE;
  return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), number & 0xFF, MUS_COMM_TIMING_PAIR);
}

void MusComm_BeginDataTiming(void *comm, u32 points, u32 npcs) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  MusComm_SendTiming(w, MUS_COMM_TIMING_DATA);
  w->programPoints = points;
  w->programNpcs = npcs;
  w->step = 6;
}

void MusComm_BeginProgramTiming(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  MusComm_SendTiming(w, MUS_COMM_TIMING_PROGRAM);
  w->step = 12;
}

void MusComm_BeginSendVosk(void *comm, MusicalVoskParam *vosk) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  w->ownVosk = vosk;
  w->step = 18;
}

void MusComm_StartSendingSound(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w || w->sendingSound) return;
  w->sendingSound = 1;
  w->soundChunks = 0;
  w->soundStep = 1;
  w->waitingChunk = 0;
}

// ---------------------------------------------------------------- questions

BOOL MusComm_IsParent(void *comm) { return comm ? Work(comm)->role == ROLE_PARENT : FALSE; }
BOOL MusComm_AreAllInfoReceived(void *comm) { return comm ? Work(comm)->allInfoReceived : FALSE; }
BOOL MusComm_AreAllVosksReceived(void *comm) { return comm ? Work(comm)->allVosksReceived : TRUE; }
BOOL MusComm_IsProgramReceived(void *comm) { return comm ? Work(comm)->programReceived : FALSE; }
BOOL MusComm_IsScriptReceived(void *comm) { return comm ? Work(comm)->scriptReceived : TRUE; }

BOOL MusComm_IsSoundReceived(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w || !w->program || !w->program->music) return FALSE;
  const u32 *sizes = (const u32 *)w->program->music;
  const u32 size = 12 + sizes[0] + sizes[1] + sizes[2];
  return (u32)w->soundChunks * MUS_COMM_SOUND_CHUNK >= size;
}

u32 MusComm_GetProgramPoints(void *comm) { return comm ? Work(comm)->programPoints : 0; }
u32 MusComm_GetProgramNpcs(void *comm) { return comm ? Work(comm)->programNpcs : 0; }

static MusCommPlayer *Player(void *comm, u32 netId) {
  MusCommWork *w = Work(comm);
  if (!w || !w->setUp || netId >= MUS_COMM_PLAYERS) return nullptr;
  return &w->players[netId];
}

PlayerInfo *MusComm_GetPlayerInfo(void *comm, u32 entry) {
  MusCommPlayer *p = Player(comm, entry);
  return p && Work(comm)->step != 0 && p->infoReceived ? p->info : nullptr;
}

BoxVsk *MusComm_GetPlayerVsk(void *comm, u32 entry) {
  MusCommPlayer *p = Player(comm, entry);
  return p && Work(comm)->step != 0 && p->infoReceived ? p->box : nullptr;
}

u16 *MusComm_GetPlayerMusicalId(void *comm, u32 entry) {
  MusCommPlayer *p = Player(comm, entry);
  return p ? p->points : nullptr;
}

MusicalVoskParam *MusComm_GetVoskByPos(void *comm, u32 pos) {
  MusCommWork *w = Work(comm);
  if (!w || !w->setUp) return nullptr;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos && p.voskReceived) return (MusicalVoskParam *)p.vosk;
  return nullptr;
}

u8 MusComm_GetSelfPos(void *comm) {
  if (!comm) return 0;
  MusCommPlayer *p = Player(comm, QJL_NetGetHandleNetId(NetHandle_GetOwn()));
  return p ? p->stagePos : 0;
}

u8 MusComm_GetPlayerPos(void *comm, u32 player) {
  MusCommPlayer *p = Player(comm, player);
  return p ? p->stagePos : (u8)player;
}

// ---------------------------------------------------------------- item use on stage

BOOL MusComm_RequestEquip(void *comm, u8 slot) {
  if (!comm) return FALSE;
  const MusCommMsg m = {OP_REQUEST, {0, 0, 0}, slot};
  return QJL_NetSendCommand(NetHandle_GetOwn(), MUS_COMM_CMD_BASE, sizeof m, &m);
}

void MusComm_SetEquipRequest(void *comm, u8 pos, u8 slot) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos) {
      p.requestPending = 1;
      p.requestSlot = slot;
    }
}

u8 MusComm_GetEquipUsed(void *comm, u8 pos) {
  MusCommWork *w = Work(comm);
  if (!w) return MUS_COMM_SLOT_NONE;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos) return p.equipUsed;
  return MUS_COMM_SLOT_NONE;
}

void MusComm_ClearEquipUsed(void *comm, u8 pos) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (MusCommPlayer &p : w->players)
    if (p.stagePos == pos) p.equipUsed = MUS_COMM_SLOT_NONE;
}

u8 MusComm_GetLimelightPos(void *comm) {
  MusCommWork *w = Work(comm);
  if (!w || w->limelight > 3) return MUS_COMM_LIMELIGHT_NONE;
  return w->players[w->limelight].stagePos;
}

void MusComm_ClearLimelightPos(void *comm) {
  if (comm) Work(comm)->limelight = MUS_COMM_LIMELIGHT_NONE;
}

void MusComm_QueueEquipResult(void *comm, u8 pos, u8 slot, u8 result) {
  MusCommWork *w = Work(comm);
  if (!w) return;
  for (u32 &q : w->queue)
    if (q == MUS_COMM_QUEUE_EMPTY) {
      q = ((u32)result << 16) + ((u32)pos << 8) + slot;
      w->queuePending = 1;
      return;
    }
}

u8 MusComm_GetPlayerEquip(void *comm, u32 pos, u32 which) {
  MusCommPlayer *p = Player(comm, pos);
  return p && which < 2 ? p->results[which] : (u8)MUS_COMM_RESULT_EMPTY;
}

} // namespace QZ_NS
