// The battle's record of choices: the server packs each round's actions per
// client into a chunk, clients store the chunks one after the other, and a
// replay reads each client's actions back from the stored data.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  BTL_REC_CHUNK_MAX = 60,
  BTL_REC_DATA_MAX = 3072,
  BTL_REC_CLIENTS = 4,
  BTL_REC_CLIENT_ACTIONS = 16,
  // Actions one group can carry inside a chunk; a reading caller's buffer holds this many.
  BTL_REC_GROUP_ACTIONS = (BTL_REC_CHUNK_MAX - 3) / 4,
  BTL_REC_TYPE_ACTIONS = 1,
  BTL_REC_TYPE_TURN = 2,
  BTL_REC_TYPE_TIMEOUT = 3,
  BTL_REC_ROUND_TIMEOUT = 0,
  BTL_REC_ROUND_SELECT = 1,
  BTL_REC_ROUND_FAINT_CHANGE = 2,
  BTL_REC_ROUND_TURN_CHANGE = 3,
  BTL_REC_ROUND_START = 4,
  BTL_RECREADER_DONE = 0x80000000u,
};

struct BtlRecTool {
  u8 length;
  u8 clients;
  u8 groups;
  u8 state;
  u8 chunk[BTL_REC_CHUNK_MAX];
};
static_assert(sizeof(BtlRecTool) == 64);

struct BtlRecorder {
  u16 used;
  u8 overflow;
  u8 data[BTL_REC_DATA_MAX];
};

struct BtlRecReader {
  const u8 *data;
  u32 size;
  u32 pos[BTL_REC_CLIENTS];
  BattleAction actions[BTL_REC_CLIENTS][BTL_REC_CLIENT_ACTIONS];
};

u8 MakeHeader(u32 groups, u32 type, u32 chapter);

void BtlRecTool_Init(BtlRecTool *tool, u32 chapter);
const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *size, u32 chapter);
const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *size);
void BtlRecTool_AddClientActions(BtlRecTool *tool, u8 clientID, const BattleAction *actions, u32 count);
const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u8 roundKind, u32 *size);
void BtlRecTool_SetData(BtlRecTool *tool, const void *chunk, u32 size);
BOOL BtlRecTool_ReadClientActions(const BtlRecTool *tool, u32 *pos, u8 *clientID, u8 *count, BattleAction *actions);

BtlRecorder *BtlRecorder_Create(HeapID heap);
void BtlRecorder_Delete(BtlRecorder *recorder);
void BtlRecorder_AddData(BtlRecorder *recorder, const void *chunk, u32 size);
u8 BtlRec_GetCmdCheckReq(const void *chunk);
const u8 *BtlRecorder_GetData(const BtlRecorder *recorder, u32 *size);

void BtlRecReader_Init(BtlRecReader *reader, const void *data, u32 size);
void BtlRecReader_Reset(BtlRecReader *reader);
u32 BtlRecReader_SkipTurnChunk(BtlRecReader *reader, u8 clientID);
const BattleAction *BtlRecReader_ReadActions(BtlRecReader *reader, u8 clientID, u8 *count, u8 *chapter);
u32 BtlRecReader_CountChapters(const BtlRecReader *reader);
BOOL BtlRecReader_IsReadComplete(const BtlRecReader *reader, u8 clientID);

} // namespace QZ_NS
