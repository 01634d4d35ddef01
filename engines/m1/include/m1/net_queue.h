// The net layer's two containers: a byte ring for received payload bytes and
// for copies of queued command data, and a pool of queued commands that packs
// packet payloads and cuts a command at the end of one.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct NetRingBuff {
  u8 *storage;  // the transport's
  u32 size;
  s16 start;
  s16 end;
};

struct NetQueueEntry {
  const u8 *payload;  // null: the bytes wait in the queue's ring
  NetQueueEntry *previous;
  NetQueueEntry *next;
  u16 size;     // bytes still to write
  u16 command;  // 0: a free entry
  u8 destination;
  u8 headerWritten;  // cut across packets: the rest goes without a header
};

struct NetQueue {
  NetQueueEntry *first;
  NetQueueEntry *last;
  NetQueueEntry *current;  // cut, or too big to start: it opens the next payload
  NetRingBuff *ring;
  NetQueueEntry *entries;
  u32 entryCount;
  u32 continued;  // the packet writer's: the last packet ended inside a command
};

// Where a payload is being filled; remaining 0xFFFF: filled by a cut command.
struct NetQueueCursor {
  u8 *write;
  u16 remaining;
};

enum : u16 { NET_QUEUE_CUT = 0xFFFF };
enum : u32 { NET_COMMAND_HEADER_BYTES = 5 };

void NetRingBuff_Init(NetRingBuff *ring, u8 *storage, u16 size);
void NetRingBuff_Write(NetRingBuff *ring, const void *source, u32 n);
u32 NetRingBuff_Peek(const NetRingBuff *ring, void *destination, u32 n, u32 limit);
u32 NetRingBuff_Read(NetRingBuff *ring, void *destination, u32 n, u32 limit);
u8 NetRingBuff_ReadByte(NetRingBuff *ring);
u16 NetRingBuff_ReadU16(NetRingBuff *ring);
u32 NetRingBuff_GetUsedSize(const NetRingBuff *ring);
u32 NetRingBuff_GetFreeSize(const NetRingBuff *ring);
u32 NetRingBuff_CalcFreeSize(const NetRingBuff *ring);
void NetRingBuff_Commit(NetRingBuff *ring);

void NetQueue_Init(NetQueue *queue, u32 entryCount, NetRingBuff *ring, HeapID heap);
void NetQueue_Clear(NetQueue *queue);
void NetQueue_Free(NetQueue *queue);
BOOL NetQueue_Push(NetQueue *queue, u16 command, const void *data, u32 size, BOOL copy, u8 destination);
BOOL NetQueue_FillBuffer(NetQueue *queue, NetQueueCursor *cursor);
BOOL NetQueue_IsEmpty(const NetQueue *queue);
u32 NetQueue_CountEntries(const NetQueue *queue);
BOOL NetQueue_HasCommand(const NetQueue *queue, u16 command);

// The transport's error flag (a ring overrun sets it).
void NetSystem_SetError(void);

} // namespace QZ_NS
