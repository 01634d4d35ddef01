// The packet system's two containers: a byte ring for copies of queued
// command data and for received payload bytes, and a pool of queued
// commands that fills packet payloads and cuts a command at the end of one.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct NetRingBuff {
  u8 *data;
  s32 size;
  s32 received;  // the packet system's: set by the first packet accepted
  s16 readPos;
  s16 writePos;
};

struct NetQueueEntry {
  const u8 *data;  // null: the bytes wait in the queue's ring
  NetQueueEntry *prev;
  NetQueueEntry *next;
  u16 remaining;
  u16 command;  // 0: a free slot
  u8 mask;
  u8 headerWritten;
};

struct NetQueue {
  NetQueueEntry *first;
  NetQueueEntry *last;
  NetQueueEntry *current;  // cut, or too big to start: it opens the next payload
  NetRingBuff *ring;
  NetQueueEntry *pool;
  s32 count;
  u32 continued;  // the last packet ended inside a command
};

// Where a payload is being filled; space 0xFFFF: filled by a cut command.
struct NetQueueCursor {
  u8 *p;
  u16 space;
};

enum : u16 { NET_QUEUE_CUT = 0xFFFF };

void NetRingBuff_Init(NetRingBuff *ring, u8 *data, s32 size);
void NetRingBuff_Write(NetRingBuff *ring, const void *src, s32 len);
s32 NetRingBuff_Read(NetRingBuff *ring, void *dst, s32 max, s32 limit);
u8 NetRingBuff_ReadByte(NetRingBuff *ring);
u16 NetRingBuff_ReadU16(NetRingBuff *ring);
s32 NetRingBuff_GetUsedSize(const NetRingBuff *ring);
s32 NetRingBuff_GetFreeSize(const NetRingBuff *ring);
void NetRingBuff_Commit(NetRingBuff *ring);

void NetQueue_Init(NetQueue *queue, s32 count, NetRingBuff *ring, HeapID heap);
void NetQueue_Clear(NetQueue *queue);
void NetQueue_Free(NetQueue *queue);
BOOL NetQueue_Push(NetQueue *queue, u16 command, const void *data, u32 size, BOOL fast, BOOL copy, u8 mask);
BOOL NetQueue_FillBuffer(NetQueue *queue, NetQueueCursor *cursor);
BOOL NetQueue_IsEmpty(const NetQueue *queue);
BOOL NetQueue_HasCommand(const NetQueue *queue, u16 command);

} // namespace QZ_NS
