// The musical's link: two to four machines agree on the program, the
// participants and the sound, and trade item uses during the show.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/musical_system.h"
#include "m2/net_command.h"
#include "m2/player_info.h"
#include "m2/vsk.h"

namespace QZ_NS {

struct GameCommSys;
struct GameData;
struct GameSystem;

enum : u32 {
  MUS_COMM_PLAYERS = 4,
  MUS_COMM_CMD_BASE = 0x1100,
  MUS_COMM_COMMANDS = 9,
  MUS_COMM_VOSK_SIZE = 356,  // the participant, then its party record
  MUS_COMM_PLAYER_DATA_SIZE = 172,  // points, player info, stored creature
  MUS_COMM_SOUND_CHUNK = 14336,
  MUS_COMM_QUEUE = 8,
  MUS_COMM_QUEUE_EMPTY = 0xFFFF,
  MUS_COMM_LIMELIGHT_NONE = 4,
  MUS_COMM_SLOT_NONE = 10,
  MUS_COMM_RESULT_EMPTY = 0xFF,
  MUS_COMM_TIMING_PAIR = 17,
  MUS_COMM_TIMING_START = 70,
  MUS_COMM_TIMING_DATA = 64,
  MUS_COMM_TIMING_PROGRAM = 66,
  MUS_COMM_TIMING_EXIT = 65,
  MUS_COMM_ANGLE_LIMIT = 2730,
  MUS_COMM_WORK_HEAP = 4,
  MUS_COMM_PROGRAM_HEAP = 4,   // the program member a child receives
  MUS_COMM_FILES_HEAP = 44,    // its message archive, script and sound
  MUS_COMM_BEACON_SIZE = 40,
  MUS_COMM_BEACON_TAG = 0x3A0B,
  MUS_COMM_MODE_INFRARED = 1,  // the infrared matching makes the link
  MUS_COMM_MUSIC_HEADER = 12,
  MUS_COMM_SOUND_MAX_CHUNKS = 255,  // the chunk count is a byte
};

static_assert(MUS_COMM_VOSK_SIZE == (u32)MUSICAL_VOSK_PARAM_SIZE + (u32)PARTYVSK_SIZE, "a participant block");
static_assert(MUS_COMM_PLAYER_DATA_SIZE == 4 + sizeof(PlayerInfo) + (u32)BOXVSK_SIZE, "a player data block");

struct MusCommMsg {
  u8 op;
  u8 pad[3];
  u32 value;
};
static_assert(sizeof(MusCommMsg) == 8, "the link message");

struct MusCommPlayer {
  u32 dataValid;
  u32 voskReceived;
  u32 infoReceived;
  u32 requestPending;
  u8 requestSlot;
  u8 equipUsed;
  u8 stagePos;
  u8 results[2];
  u8 *vosk;        // MUS_COMM_VOSK_SIZE: the participant, then its party record
  u16 *points;     // into `data`
  PlayerInfo *info;
  BoxVsk *box;
  u8 *data;        // MUS_COMM_PLAYER_DATA_SIZE
};

struct MusCommWork {
  u16 heap;
  u32 netError;
  u32 setUp;
  u32 mode;
  u32 netStarted;
  alignas(4) u8 beacon[MUS_COMM_BEACON_SIZE];
  u32 role;
  u32 step;
  GameCommSys *commSys;
  GameSystem *system;
  GameData *gameData;
  PlayerInfo *ownInfo;
  MusCommPlayer players[MUS_COMM_PLAYERS];
  MusicalVoskParam *ownVosk;
  u8 *voskSend;
  u8 *allVosks;
  u16 ownPoints;
  PlayerInfo *ownInfoSrc;
  BoxVsk *ownBox;
  u8 *infoSend;
  u8 *allInfo;
  MusicalProgramData *program;
  u32 programPoints;
  u32 programNpcs;
  u8 soundChunks;
  u32 sendingSound;
  u32 waitingChunk;
  u32 allInfoReceived;
  u32 allVosksReceived;
  u32 programSizeKnown;
  u32 messageSizeKnown;
  u32 scriptSizeKnown;
  u32 programReceived;
  u32 messageReceived;
  u32 scriptReceived;
  u32 soundStep;
  u8 limelight;
  u32 queuePending;
  u32 queue[MUS_COMM_QUEUE];
  u32 propCount;  // the prop table's length, for checking peers' records
  u32 quit;  // buffers freed: nothing more is taken
};

// Receive functions of the command table (the link's outside input).
void MusComm_RecvMessage(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvPlayerData(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvAllPlayerData(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvVosk(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvAllVosks(s32 netId, s32 size, const void *data, void *work, void *handle);
void *MusComm_GetPlayerDataBuffer(s32 netId, void *work, s32 size);
void *MusComm_GetAllPlayerDataBuffer(s32 netId, void *work, s32 size);
void *MusComm_GetVoskBuffer(s32 netId, void *work, s32 size);
void *MusComm_GetAllVosksBuffer(s32 netId, void *work, s32 size);
void MusComm_RecvSound(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvProgram(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvMessageArc(s32 netId, s32 size, const void *data, void *work, void *handle);
void MusComm_RecvScript(s32 netId, s32 size, const void *data, void *work, void *handle);
void *MusComm_GetSoundBuffer(s32 netId, void *work, s32 size);
void *MusComm_GetProgramBuffer(s32 netId, void *work, s32 size);
void *MusComm_GetMessageArcBuffer(s32 netId, void *work, s32 size);
void *MusComm_GetScriptBuffer(s32 netId, void *work, s32 size);
// A participant from a peer that the stage may use: known kind, props in the
// table, angles within range; its pointer field is never read.
BOOL MusComm_IsVoskValid(const MusCommWork *w, const MusicalVoskParam *vosk);

// The beacon offered while searching, and the layer's same-game test.
void *MusComm_GetBeacon(void *work);
u32 MusComm_GetBeaconSize(void *work);
BOOL MusComm_IsSameGame(u32 own, u32 heard);

// The game communication system's kind 4.
void *MusComm_Init(u32 *step, void *work);
void MusComm_Update(u32 *step, void *work, void *same);
BOOL MusComm_Exit(u32 *step, void *work, void *same);
BOOL MusComm_ExitWait(u32 *step, void *work, void *same);
// One frame of the exchange.
void MusComm_Main(MusCommWork *w);

void MusComm_Boot(HeapID heap, GameSystem *system, GameCommSys *commSys, u32 mode);
void *MusComm_GetNetInitData(GameData *gd);
void MusComm_UpdateRole(void *comm);
void MusComm_RegisterCommands(void *comm);
void MusComm_SetUp(void *comm, PlayerInfo *info, BoxVsk *creature, GameCommSys *commSys, MusicalProgramData *data,
                   HeapID heap);
void MusComm_Quit(void *comm);
void MusComm_SendTiming(void *comm, u32 number);
BOOL MusComm_IsTimingReached(void *comm, u32 number);
void MusComm_BeginDataTiming(void *comm, u32 points, u32 npcs);
void MusComm_BeginProgramTiming(void *comm);
void MusComm_BeginSendVosk(void *comm, MusicalVoskParam *vosk);
void MusComm_StartSendingSound(void *comm);
BOOL MusComm_IsParent(void *comm);
BOOL MusComm_AreAllInfoReceived(void *comm);
BOOL MusComm_AreAllVosksReceived(void *comm);
BOOL MusComm_IsProgramReceived(void *comm);
BOOL MusComm_IsScriptReceived(void *comm);
BOOL MusComm_IsSoundReceived(void *comm);
u32 MusComm_GetProgramPoints(void *comm);
u32 MusComm_GetProgramNpcs(void *comm);
PlayerInfo *MusComm_GetPlayerInfo(void *comm, u32 entry);
BoxVsk *MusComm_GetPlayerVsk(void *comm, u32 entry);
u16 *MusComm_GetPlayerMusicalId(void *comm, u32 entry);
MusicalVoskParam *MusComm_GetVoskByPos(void *comm, u32 pos);
u8 MusComm_GetSelfPos(void *comm);
u8 MusComm_GetPlayerPos(void *comm, u32 player);
BOOL MusComm_RequestEquip(void *comm, u8 slot);
void MusComm_SetEquipRequest(void *comm, u8 pos, u8 slot);
u8 MusComm_GetEquipUsed(void *comm, u8 pos);
void MusComm_ClearEquipUsed(void *comm, u8 pos);
u8 MusComm_GetLimelightPos(void *comm);
void MusComm_ClearLimelightPos(void *comm);
void MusComm_QueueEquipResult(void *comm, u8 pos, u8 slot, u8 result);
u8 MusComm_GetPlayerEquip(void *comm, u32 pos, u32 which);

extern NetCommandRow sMusCommCommands[MUS_COMM_COMMANDS];
struct QJL_NetInitData;
extern QJL_NetInitData sMusCommInitData;

} // namespace QZ_NS
