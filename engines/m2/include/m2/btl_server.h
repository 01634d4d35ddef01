// The battle server beyond what the battle process asks of it: its
// attachments, the adapters it talks through, its recording chunks and the
// playback's reading of them, the command check, and the beacons it sends.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BattleServer;
struct BattleVren;
struct BtlAdapter;
struct BtlClientActions;
struct QJL_StrBuf;

enum : u32 {
  BTL_REC_CHUNK_MAX = 60,
  BTL_REC_CHUNK_ACTIONS = 1,
  BTL_REC_CHUNK_TURN = 2,
  BTL_REC_CHUNK_TIMEOUT = 3,
  BTL_REPLY_MAX = 64,
};

// Server commands sent to the clients.
enum : u32 {
  SVCMD_START = 1,
  SVCMD_SELECT_ACTION = 3,
  SVCMD_SWITCH_PROMPT = 4,
  SVCMD_CHANGE_END_TURN = 5,
  SVCMD_CHANGE_MID_TURN = 6,
  SVCMD_ASK_ESCAPE = 7,
  SVCMD_SERVER_QUEUE = 8,
  SVCMD_QUIT = 9,
  SVCMD_RECORD = 10,
  SVCMD_END_TRAINER = 11,
  SVCMD_END_FACILITY = 12,
  SVCMD_END_COMM = 13,
  SVCMD_END_WILD_WIN = 14,
  SVCMD_END_WILD_LOSE = 15,
  SVCMD_TIME_UP = 16,
};

// The recording chunk maker and reader: one chunk of at most 60 bytes.
struct BtlRecTool {
  u8 buffer[BTL_REC_CHUNK_MAX + 4];
  u32 length;
  u32 readPos;
  u8 chapterFlag;
  u8 count;
  u8 refused;
  u8 error;
};

// ---- the server
void BattleServer_AttachNetClient(BattleServer *server, u32 mode, void *netHandle, u32 client, u32 positions);
void BattleServer_AttachCmdCheckClient(BattleServer *server, u32 client, u32 positions);
BOOL BattleServer_ReadRecActions(BattleServer *server, const u8 *data, u32 length);
BOOL BattleServer_CheckCmdMismatch(BattleServer *server, u32 chapter, const u8 *data, u32 length);
const BtlClientActions *BattleServer_GetActions(const BattleServer *server);

// ---- recording chunks
void BtlRecTool_Init(BtlRecTool *tool, u32 chapterFlag);
const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *length, u32 value);
void BtlRecTool_AddClientActions(BtlRecTool *tool, u32 client, const u32 *words, u32 count);
const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u32 chapter, u32 *length);
const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *length);
BOOL BtlRecTool_SetData(BtlRecTool *tool, const u8 *data, u32 length);
BOOL BtlRecTool_ReadClientActions(BtlRecTool *tool, u8 *client, u32 *words, u8 *count);

// ---- beacons
void GameBeaconSys_SendCapture(u16 species, BOOL optionA, BOOL optionB);
void GameBeaconSys_SendNickname(const QJL_StrBuf *name);

} // namespace QZ_NS
