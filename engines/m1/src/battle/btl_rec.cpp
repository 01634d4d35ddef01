// Recorder chunks: built by the server, stored by the clients, read back per
// client in a replay. Stored data comes from saved videos and from peers, so
// every read stays inside the chunk or the data and damaged data replays as
// the recorded error action.
#include "m1/btl_rec.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

QZ_MACHDATA char btl_rec_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_rec_sFileName", btl_rec_sFileName, "u8")

namespace {
// One state byte holds the chunk type in its low six bits, with the chapter and overflow marks in
// the top two.
enum : u8 { STATE_TYPE = 0x3F, STATE_CHAPTER = 0x40, STATE_OVERFLOW = 0x80 };
u32 HeaderType(u8 header) { return header >> 4 & 7; }
u32 HeaderChapter(u8 header) { return header >> 7; }
} // namespace

// Packs the group count into bits 0 to 3, the type into bits 4 to 6 and the chapter mark into bit
// 7. Groups 2, type 1 and chapter 1 give 0x92.
u8 MakeHeader(u32 groups, u32 type, u32 chapter) {
  return (u8)((groups & 15) + ((type << 4) & 0x70) + ((chapter << 7) & 0x80));
}

// ---------------------------------------------------------------- the server's chunk

void BtlRecTool_Init(BtlRecTool *tool, u32 chapter) {
  std::memset(tool, 0, sizeof(*tool));
  if (chapter) tool->state |= STATE_CHAPTER;
}

const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *size, u32 chapter) {
  tool->chunk[0] = BTL_REC_ROUND_START;
  tool->chunk[1] = MakeHeader(0, BTL_REC_TYPE_TURN, chapter);
  *size = 2;
  return tool->chunk;
}

const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *size) {
  tool->chunk[0] = BTL_REC_ROUND_TIMEOUT;
  tool->chunk[1] = MakeHeader(0, BTL_REC_TYPE_TIMEOUT, 0);
  *size = 2;
  return tool->chunk;
}

void BtlRecTool_AddClientActions(BtlRecTool *tool, u8 clientID, const BattleAction *actions, u32 count) {
  // The first group of a chunk sets the type and leaves two bytes free for the round kind and the
  // header, which BtlRecTool_FinishChunk fills in last.
  if (tool->length == 0) {
    tool->state = (u8)((tool->state & ~STATE_TYPE) | BTL_REC_TYPE_ACTIONS);
    tool->length = 2;
  }
  const u8 bit = (u8)(1u << (clientID & 7));
  // Each client gets one group per chunk; a second call for the same client is ignored.
  if (tool->clients & bit) return;
  // A group takes one byte plus four per action: 3 actions after a length of 2 give 15.
  const u32 length = tool->length + 4 * count + 1;
  if (length > BTL_REC_CHUNK_MAX) {
    // The mark stays even if a later group would fit, so BtlRecTool_FinishChunk returns null
    // rather than a chunk lacking a client.
    tool->state |= STATE_OVERFLOW;
    return;
  }
  tool->clients |= bit;
  tool->groups++;
  // The count sits in the low five bits and the client above them, so client 1 with 3 actions is
  // 0x23. A count above 31 would spill into the client.
  tool->chunk[tool->length] = (u8)(count + clientID * 32);
  std::memcpy(&tool->chunk[tool->length + 1], actions, 4 * count);
  tool->length = (u8)length;
}

const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u8 roundKind, u32 *size) {
  if (tool->state & STATE_OVERFLOW) {
    *size = 0;
    return nullptr;
  }
  tool->chunk[0] = roundKind;
  tool->chunk[1] = MakeHeader(tool->groups, tool->state & STATE_TYPE, (tool->state & STATE_CHAPTER) != 0);
  *size = tool->length;
  return tool->chunk;
}

void BtlRecTool_SetData(BtlRecTool *tool, const void *chunk, u32 size) {
  // A longer chunk is not one the server builds; only its first 60 bytes are kept.
  if (size > BTL_REC_CHUNK_MAX) size = BTL_REC_CHUNK_MAX;
  if (size) std::memcpy(tool->chunk, chunk, size);
  tool->length = (u8)size;
  tool->clients = tool->groups = tool->state = 0;
}

// Reads one group per call, moving pos on for the next; start with pos at 0. At position 2 a group
// byte of 0x23 yields client 1, 3 actions and a new position of 15. The actions buffer needs room
// for up to 31.
BOOL BtlRecTool_ReadClientActions(const BtlRecTool *tool, u32 *pos, u8 *clientID, u8 *count, BattleAction *actions) {
  if (*pos == 0) *pos = 2;
  if (*pos >= tool->length) return FALSE;
  const u8 group = tool->chunk[*pos];
  const u32 n = group & 31, end = *pos + 1 + 4 * n;
  // A group reaching past the chunk or naming no client ends the reading.
  if (end > tool->length || group >> 5 >= BTL_REC_CLIENTS) return FALSE;
  *clientID = (u8)(group >> 5);
  *count = (u8)n;
  std::memcpy(actions, &tool->chunk[*pos + 1], 4 * n);
  *pos = end;
  return TRUE;
}

// ---------------------------------------------------------------- the client's store

BtlRecorder *BtlRecorder_Create(HeapID heap) {
  return (BtlRecorder *)QJL_HeapAllocate(heap, sizeof(BtlRecorder), TRUE, btl_rec_sFileName, __LINE__);
}

void BtlRecorder_Delete(BtlRecorder *recorder) { QJL_HeapFree(recorder); }

void BtlRecorder_AddData(BtlRecorder *recorder, const void *chunk, u32 size) {
  // Once a chunk has failed to fit, nothing more is stored, so the data ends on a whole chunk and
  // has no gap in the middle.
  if (recorder->overflow || size == 0) return;
  const u32 used = recorder->used + size - 1;
  if (used > BTL_REC_DATA_MAX) {
    recorder->overflow = 1;
    return;
  }
  // The first byte, the round kind, is left out; the stored data starts each chunk at its header.
  std::memcpy(&recorder->data[recorder->used], (const u8 *)chunk + 1, size - 1);
  recorder->used = (u16)used;
}

u8 BtlRec_GetCmdCheckReq(const void *chunk) { return *(const u8 *)chunk; }

const u8 *BtlRecorder_GetData(const BtlRecorder *recorder, u32 *size) {
  *size = recorder->used;
  return recorder->data;
}

// ---------------------------------------------------------------- replay

void BtlRecReader_Init(BtlRecReader *reader, const void *data, u32 size) {
  reader->data = (const u8 *)data;
  // The top-level size field also carries the done mark, so that bit is cleared from the incoming
  // size.
  reader->size = size & ~BTL_RECREADER_DONE;
  BtlRecReader_Reset(reader);
}

void BtlRecReader_Reset(BtlRecReader *reader) { std::memset(reader->pos, 0, sizeof(reader->pos)); }

namespace {
u32 DataSize(const BtlRecReader *reader) { return reader->size & ~BTL_RECREADER_DONE; }
BOOL IsDone(const BtlRecReader *reader) { return (reader->size & BTL_RECREADER_DONE) != 0; }

enum class Read { NEXT, FOUND, DAMAGED };

// One chunk at the client's position; the position moves past it.
Read ReadChunk(BtlRecReader *reader, u8 client, u8 *count, u8 *chapter) {
  const u8 *data = reader->data;
  const u32 size = DataSize(reader);
  // Each client has its own position, so clients can read the same data at different speeds.
  u32 &pos = reader->pos[client];
  const u8 header = data[pos++];
  *chapter = (u8)HeaderChapter(header);
  BattleAction *buffer = reader->actions[client];
  switch (HeaderType(header)) {
  case BTL_REC_TYPE_ACTIONS: {
    // Its groups follow; a header with nothing after it is cut off.
    if (pos >= size) return Read::DAMAGED;
    const u32 groups = header & 15;
    if (groups < 1 || groups > BTL_REC_CLIENTS) return Read::DAMAGED;
    BOOL found = FALSE;
    for (u32 g = 0; g < groups; g++) {
      if (pos >= size) return Read::DAMAGED;
      const u8 group = data[pos++];
      const u32 n = group & 31;
      if (pos + 4 * n > size) return Read::DAMAGED;
      // The loop goes on after a match, because the position must end up past the whole chunk.
      if ((group >> 5) == client) {
        if (n > BTL_REC_CLIENT_ACTIONS) return Read::DAMAGED;
        std::memcpy(buffer, &data[pos], 4 * n);
        *count = (u8)n;
        found = TRUE;
      }
      pos += 4 * n;
    }
    // A chunk without a group for this client is not damage; the caller reads on to the next one.
    return found ? Read::FOUND : Read::NEXT;
  }
  case BTL_REC_TYPE_TIMEOUT:
    // A timeout chunk has no groups and holds for whichever client reads it, as one timeout
    // action.
    BattleAction_SetRecTimeout(buffer);
    *count = 1;
    *chapter = 0;
    return Read::FOUND;
  case BTL_REC_TYPE_TURN: return Read::NEXT;
  default: return Read::DAMAGED;
  }
}
} // namespace

// Moves past a turn chunk and returns its chapter mark. A 0 can also mean that no turn chunk was
// there, in which case the position stays put.
u32 BtlRecReader_SkipTurnChunk(BtlRecReader *reader, u8 clientID) {
  if (clientID >= BTL_REC_CLIENTS || IsDone(reader)) return 0;
  u32 &pos = reader->pos[clientID];
  if (pos >= DataSize(reader) || HeaderType(reader->data[pos]) != BTL_REC_TYPE_TURN) return 0;
  return HeaderChapter(reader->data[pos++]);
}

const BattleAction *BtlRecReader_ReadActions(BtlRecReader *reader, u8 clientID, u8 *count, u8 *chapter) {
  *count = 0;
  *chapter = 0;
  if (clientID >= BTL_REC_CLIENTS) return nullptr;
  while (!IsDone(reader) && reader->pos[clientID] < DataSize(reader)) {
    const Read r = ReadChunk(reader, clientID, count, chapter);
    if (r == Read::FOUND) return reader->actions[clientID];
    if (r == Read::DAMAGED) break;
  }
  // The mark is shared, so after one client meets damage or the end of the data, reads for the
  // other clients give the error action too.
  reader->size |= BTL_RECREADER_DONE;
  BattleAction_SetRecError(reader->actions[clientID]);
  *count = 1;
  *chapter = 0;
  return reader->actions[clientID];
}

u32 BtlRecReader_CountChapters(const BtlRecReader *reader) {
  const u32 size = DataSize(reader);
  u32 pos = 0, chapters = 0;
  while (pos < size) {
    const u8 header = reader->data[pos++];
    chapters += HeaderChapter(header);
    if (HeaderType(header) == BTL_REC_TYPE_ACTIONS) {
      // Steps over each group by its size alone, one byte plus four per action: 0x23 moves 13
      // bytes. The test on pos ends the walk when a group runs past the data.
      for (u32 g = header & 15; g > 0 && pos < size; g--) pos += 1 + 4 * (reader->data[pos] & 31);
    } else {
      pos += header & 15;
    }
  }
  return chapters;
}

BOOL BtlRecReader_IsReadComplete(const BtlRecReader *reader, u8 clientID) {
  return IsDone(reader) || (clientID < BTL_REC_CLIENTS && reader->pos[clientID] == DataSize(reader));
}

} // namespace QZ_NS
