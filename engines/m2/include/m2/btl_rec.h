// The battle recording: the server's chunk of each decision point, the
// client's recorder that keeps the stream, and the reader that hands each
// client its recorded actions back.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  BTL_REC_CHUNK_MAX = 60,
  BTL_REC_CHUNK_ACTIONS = 1,
  BTL_REC_CHUNK_TURN = 2,
  BTL_REC_CHUNK_TIMEOUT = 3,
  BTL_REC_CHUNK_BLOCKS = 4,     // client blocks of an actions chunk at most
  BTL_REC_READ_ACTIONS = 16,    // the reader's buffer of one client's actions
  BTL_REC_CAPACITY = 3072,
  BTL_REC_STUDIO_CAPACITY = 356,
  BTL_REC_ENDED = 0x80000000u,  // the reader's size: the stream was found ended or broken
};

// One chunk being built or read: byte 0 its used length (from the request
// byte), byte 1 the clients added, byte 2 their blocks, byte 3 the type
// (bits 0-5), the chapter flag (6) and the overflow (7); then the chunk as
// sent: the request byte, the header, the blocks.
struct BtlRecTool {
  u8 used;
  u8 clients;
  u8 blocks;
  u8 state;
  u8 chunk[BTL_REC_CHUNK_MAX];
};
static_assert(sizeof(BtlRecTool) == 64, "the chunk's build area");

struct BtlRecorder;

// The reader of a stored stream: the size (with BTL_REC_ENDED), each
// client's position and its last actions read.
struct BtlRecReader {
  const u8 *data;
  u32 size;
  u32 readPos[4];
  u32 actions[4][BTL_REC_READ_ACTIONS];
};

// ---- the server's chunks
void BtlRecTool_Init(BtlRecTool *tool, u32 chapter);
void BtlRecTool_AddClientActions(BtlRecTool *tool, u32 clientId, const u32 *actions, u32 count);
const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u32 request, u32 *size);
const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *size, u32 chapter);
const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *size);
BOOL BtlRecTool_SetData(BtlRecTool *tool, const u8 *chunk, u32 size);
BOOL BtlRecTool_ReadClientActions(BtlRecTool *tool, u32 *pos, u8 *clientId, u8 *count, const u8 **actions);
u8 BtlRec_GetCmdCheckReq(const void *chunk);

// ---- the client's recorder
BtlRecorder *BtlRecorder_Create(HeapID heap, u32 studioMode);
void BtlRecorder_Delete(BtlRecorder *recorder);
void BtlRecorder_AddData(BtlRecorder *recorder, const void *chunk, u32 size);
const void *BtlRecorder_GetData(BtlRecorder *recorder, u32 *size);

// ---- playback
void BtlRecReader_Init(BtlRecReader *reader, const u8 *stream, u32 size);
void BtlRecReader_Reset(BtlRecReader *reader);
const u32 *BtlRecReader_ReadActions(BtlRecReader *reader, u32 clientId, u32 *count, u32 *chapter);
u32 BtlRecReader_SkipTurnChunk(BtlRecReader *reader, u32 clientId);
u32 BtlRecReader_CountChapters(const BtlRecReader *reader);
BOOL BtlRecReader_IsReadComplete(const BtlRecReader *reader, u32 clientId);

} // namespace QZ_NS
