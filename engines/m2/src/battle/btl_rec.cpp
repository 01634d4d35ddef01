// The battle recorder. A chunk's header byte holds its block count (bits
// 0-3), its type (4-6) and the chapter mark (7); an actions chunk's blocks
// are a byte (client id in bits 5-7, action count in 0-4) and that many
// 32-bit action words, low byte first. The server sends each chunk behind
// its command-check request byte; the stream keeps it without.
#include "m2/btl_rec.h"

#include <cstring>

#include "m2/btl_action.h"

namespace QZ_NS {

namespace {

enum : u8 {
  STATE_TYPE = 0x3F,
  STATE_CHAPTER = 0x40,
  STATE_OVERFLOW = 0x80,
  REQUEST_BATTLE_START = 4,
};

u8 MakeHeader(u32 count, u32 type, u32 chapter) {
  return (u8)((count & 0xF) | (type & 7) << 4 | (chapter ? 0x80 : 0));
}
u32 HeaderCount(u8 header) { return header & 0xF; }
u32 HeaderType(u8 header) { return header >> 4 & 7; }
u32 HeaderChapter(u8 header) { return header >> 7; }
u32 BlockClient(u8 block) { return block >> 5; }
u32 BlockCount(u8 block) { return block & 0x1F; }

u32 ReadWord(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

const u8 *SmallChunk(BtlRecTool *tool, u32 *size, u32 request, u32 type, u32 chapter) {
  std::memset(tool, 0, sizeof *tool);
  tool->state = (u8)type;
  tool->used = 2;
  tool->chunk[0] = (u8)request;
  tool->chunk[1] = MakeHeader(0, type, chapter);
  *size = 2;
  return tool->chunk;
}

} // namespace

// ---------------------------------------------------------------- the server's chunks

void BtlRecTool_Init(BtlRecTool *tool, u32 chapter) {
  std::memset(tool, 0, sizeof *tool);
  if (chapter) tool->state = STATE_CHAPTER;
}

// A block that would take the chunk past 60 bytes spoils the whole chunk.
void BtlRecTool_AddClientActions(BtlRecTool *tool, u32 clientId, const u32 *actions, u32 count) {
  if ((tool->state & STATE_TYPE) != BTL_REC_CHUNK_ACTIONS) {
    tool->state = (u8)((tool->state & ~STATE_TYPE) | BTL_REC_CHUNK_ACTIONS);
    tool->used = 2;
  }
  if (clientId >= 4 || (tool->clients & 1u << clientId)) return;
  if (count > 0x1F || tool->used + 1 + 4 * count > BTL_REC_CHUNK_MAX) {
    tool->state |= STATE_OVERFLOW;
    return;
  }
  u8 *p = tool->chunk + tool->used;
  *p++ = (u8)(clientId << 5 | count);
  for (u32 i = 0; i < count; i++)
    for (u32 b = 0; b < 4; b++) *p++ = (u8)(actions[i] >> (8 * b));
  tool->used = (u8)(p - tool->chunk);
  tool->clients |= (u8)(1u << clientId);
  tool->blocks++;
}

const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u32 request, u32 *size) {
  *size = 0;
  if (tool->state & STATE_OVERFLOW) return nullptr;
  if (tool->used < 2) tool->used = 2;  // no client added: an actions chunk of no blocks
  const u32 type = (tool->state & STATE_TYPE) ? (tool->state & STATE_TYPE) : (u32)BTL_REC_CHUNK_ACTIONS;
  tool->chunk[0] = (u8)request;
  tool->chunk[1] = MakeHeader(tool->blocks, type, tool->state & STATE_CHAPTER);
  *size = tool->used;
  return tool->chunk;
}

const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *size, u32 chapter) {
  return SmallChunk(tool, size, REQUEST_BATTLE_START, BTL_REC_CHUNK_TURN, chapter);
}

const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *size) {
  return SmallChunk(tool, size, 0, BTL_REC_CHUNK_TIMEOUT, 0);
}

// A received chunk, request byte first: at most 60 bytes, at least its header.
BOOL BtlRecTool_SetData(BtlRecTool *tool, const u8 *chunk, u32 size) {
  std::memset(tool, 0, sizeof *tool);
  if (!chunk || size < 2 || size > BTL_REC_CHUNK_MAX) return FALSE;
  std::memcpy(tool->chunk, chunk, size);
  tool->used = (u8)size;
  tool->blocks = (u8)HeaderCount(chunk[1]);
  tool->state = (u8)(HeaderType(chunk[1]) | (HeaderChapter(chunk[1]) ? STATE_CHAPTER : 0));
  return TRUE;
}

// The next client block from the position (0 is the first after the request
// byte and the header); FALSE at the chunk's end, for a chunk of another
// type, and for a block that passes the chunk.
BOOL BtlRecTool_ReadClientActions(BtlRecTool *tool, u32 *pos, u8 *clientId, u8 *count, const u8 **actions) {
  if ((tool->state & STATE_TYPE) != BTL_REC_CHUNK_ACTIONS) return FALSE;
  const u32 at = 2 + *pos;
  if (at >= tool->used) return FALSE;
  const u8 block = tool->chunk[at];
  const u32 n = BlockCount(block);
  if (at + 1 + 4 * n > tool->used) return FALSE;
  *clientId = (u8)BlockClient(block);
  *count = (u8)n;
  *actions = tool->chunk + at + 1;
  *pos += 1 + 4 * n;
  return TRUE;
}

u8 BtlRec_GetCmdCheckReq(const void *chunk) { return *(const u8 *)chunk; }

// ---------------------------------------------------------------- the client's recorder

struct BtlRecorder {
  u16 length;
  u8 overflow;
  u8 data[BTL_REC_CAPACITY];
  u32 capacity;
};

BtlRecorder *BtlRecorder_Create(HeapID heap, u32 studioMode) {
  BtlRecorder *recorder = (BtlRecorder *)QJL_HeapAlloc(heap, sizeof(BtlRecorder), TRUE);
  recorder->capacity = studioMode ? BTL_REC_STUDIO_CAPACITY : BTL_REC_CAPACITY;
  return recorder;
}

void BtlRecorder_Delete(BtlRecorder *recorder) { QJL_HeapFree(recorder); }

// The chunk is kept without its request byte while the stream stays within
// the capacity; the first that would not fit ends the recording there.
void BtlRecorder_AddData(BtlRecorder *recorder, const void *chunk, u32 size) {
  if (recorder->overflow || size == 0) return;
  const u32 n = size - 1;
  if (recorder->length + n > recorder->capacity) {
    recorder->overflow = 1;
    return;
  }
  std::memcpy(recorder->data + recorder->length, (const u8 *)chunk + 1, n);
  recorder->length = (u16)(recorder->length + n);
}

const void *BtlRecorder_GetData(BtlRecorder *recorder, u32 *size) {
  *size = recorder->length;
  return recorder->data;
}

// ---------------------------------------------------------------- playback

void BtlRecReader_Init(BtlRecReader *reader, const u8 *stream, u32 size) {
  std::memset(reader, 0, sizeof *reader);
  reader->data = stream;
  reader->size = stream ? size & ~BTL_REC_ENDED : 0;
}

// A new read from the start finds a broken place again where it is.
void BtlRecReader_Reset(BtlRecReader *reader) {
  reader->size &= ~BTL_REC_ENDED;
  for (u32 &pos : reader->readPos) pos = 0;
}

namespace {

u32 StreamSize(const BtlRecReader *reader) { return reader->size & ~BTL_REC_ENDED; }

const u32 *OneAction(BtlRecReader *reader, u32 clientId, u32 action, u32 *count) {
  u32 *out = reader->actions[clientId < 4 ? clientId : 0];
  out[0] = action;
  *count = 1;
  return out;
}

const u32 *Ended(BtlRecReader *reader, u32 clientId, u32 *count, u32 *chapter) {
  reader->size |= BTL_REC_ENDED;
  *chapter = 0;
  return OneAction(reader, clientId, BTL_ACTION_REC_ERROR, count);
}

} // namespace

// Chunk after chunk from the client's position until one holds its block or
// a time-out; the end of the stream, an actions chunk of no blocks or more
// than four, a block of more than 16 actions or one past the stream, and a
// chunk of no known type end the reader.
const u32 *BtlRecReader_ReadActions(BtlRecReader *reader, u32 clientId, u32 *count, u32 *chapter) {
  *count = 0;
  *chapter = 0;
  if ((reader->size & BTL_REC_ENDED) || clientId >= 4) return Ended(reader, clientId, count, chapter);
  const u32 size = StreamSize(reader);
  u32 pos = reader->readPos[clientId];
  for (;;) {
    if (pos >= size) return Ended(reader, clientId, count, chapter);
    const u8 header = reader->data[pos++];
    *chapter = HeaderChapter(header);
    switch (HeaderType(header)) {
    case BTL_REC_CHUNK_TURN: reader->readPos[clientId] = pos; continue;
    case BTL_REC_CHUNK_TIMEOUT:
      reader->readPos[clientId] = pos;
      return OneAction(reader, clientId, BTL_ACTION_REC_TIMEOUT, count);
    case BTL_REC_CHUNK_ACTIONS: break;
    default: return Ended(reader, clientId, count, chapter);
    }
    const u32 blocks = HeaderCount(header);
    if (blocks == 0 || blocks > BTL_REC_CHUNK_BLOCKS) return Ended(reader, clientId, count, chapter);
    s32 found = -1;
    for (u32 b = 0; b < blocks; b++) {
      if (pos >= size) return Ended(reader, clientId, count, chapter);
      const u8 block = reader->data[pos];
      const u32 n = BlockCount(block);
      if (n > BTL_REC_READ_ACTIONS || pos + 1 + 4 * n > size) return Ended(reader, clientId, count, chapter);
      if (BlockClient(block) == clientId) {
        for (u32 i = 0; i < n; i++) reader->actions[clientId][i] = ReadWord(reader->data + pos + 1 + 4 * i);
        found = (s32)n;
      }
      pos += 1 + 4 * n;
    }
    reader->readPos[clientId] = pos;
    if (found >= 0) {
      *count = (u32)found;
      return reader->actions[clientId];
    }
  }
}

u32 BtlRecReader_SkipTurnChunk(BtlRecReader *reader, u32 clientId) {
  if ((reader->size & BTL_REC_ENDED) || clientId >= 4) return 0;
  const u32 pos = reader->readPos[clientId];
  if (pos >= StreamSize(reader) || HeaderType(reader->data[pos]) != BTL_REC_CHUNK_TURN) return 0;
  reader->readPos[clientId] = pos + 1;
  return HeaderChapter(reader->data[pos]);
}

// The chapter marks a reader can reach: the count stops at the stream's end
// and at the first chunk the reader would refuse.
u32 BtlRecReader_CountChapters(const BtlRecReader *reader) {
  const u32 size = StreamSize(reader);
  u32 marks = 0;
  for (u32 pos = 0; pos < size;) {
    const u8 header = reader->data[pos++];
    const u32 type = HeaderType(header);
    if (type == BTL_REC_CHUNK_ACTIONS) {
      const u32 blocks = HeaderCount(header);
      if (blocks == 0 || blocks > BTL_REC_CHUNK_BLOCKS) break;
      bool broken = false;
      for (u32 b = 0; b < blocks && !broken; b++) {
        const u32 n = pos < size ? BlockCount(reader->data[pos]) : 0;
        broken = pos >= size || n > BTL_REC_READ_ACTIONS || pos + 1 + 4 * n > size;
        if (!broken) pos += 1 + 4 * n;
      }
      if (broken) break;
    } else if (type != BTL_REC_CHUNK_TURN && type != BTL_REC_CHUNK_TIMEOUT) {
      break;
    }
    marks += HeaderChapter(header);
  }
  return marks;
}

BOOL BtlRecReader_IsReadComplete(const BtlRecReader *reader, u32 clientId) {
  if ((reader->size & BTL_REC_ENDED) || clientId >= 4) return TRUE;
  return reader->readPos[clientId] == StreamSize(reader);
}

} // namespace QZ_NS
