// The send queue and the byte ring of the net layer's transport.
#include "m1/net_queue.h"

#include <cstring>

#include "m1/assert.h"

namespace QZ_NS {

enum : u32 { MAX_COMMAND_BYTES = 32767 };

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

// ---------------------------------------------------------------- ring

void NetRingBuff_Init(NetRingBuff *ring, u8 *storage, u16 size) {
  ring->storage = storage;
  ring->size = size;
  ring->start = 0;
  ring->end = 0;
}

// When the end has wrapped behind the start the size is added: with size 100, start 90 and end 10,
// 20 bytes are in use.
u32 NetRingBuff_GetUsedSize(const NetRingBuff *ring) {
  if (ring->end >= ring->start) return (u32)(ring->end - ring->start);
  return ring->size + (u32)ring->end - (u32)ring->start;
}

u32 NetRingBuff_GetFreeSize(const NetRingBuff *ring) { return ring->size - NetRingBuff_GetUsedSize(ring); }

u32 NetRingBuff_CalcFreeSize(const NetRingBuff *ring) {
  if (ring->end < ring->start) return (u32)(ring->start - ring->end);
  return ring->size - (u32)(ring->end - ring->start);
}

void NetRingBuff_Write(NetRingBuff *ring, const void *source, u32 n) {
  // One byte always stays free, so a full ring never reads as empty.
  if (n >= NetRingBuff_GetFreeSize(ring)) {
    NetSystem_SetError();
    return;
  }
  if (!source) {
    if (n) Assert("ring write without bytes", __LINE__);
    // A null source writes nothing and leaves the end where it was.
    return;
  }
  const u8 *s = (const u8 *)source;
  for (u32 i = 0; i < n; i++) ring->storage[((u32)ring->end + i) % ring->size] = s[i];
  ring->end = (s16)(((u32)ring->end + n) % ring->size);
}

// Copies the smallest of n, the limit and the bytes in use, and leaves the start alone, so
// NetRingBuff_Read can build on it and then move the start by the same count.
u32 NetRingBuff_Peek(const NetRingBuff *ring, void *destination, u32 n, u32 limit) {
  u8 *d = (u8 *)destination;
  u32 copied = 0;
  u32 at = (u32)ring->start;
  for (u32 visited = 0; visited < n && at != (u32)ring->end && copied < limit; visited++) {
    d[copied++] = ring->storage[at];
    at = (at + 1) % ring->size;
  }
  return copied;
}

u32 NetRingBuff_Read(NetRingBuff *ring, void *destination, u32 n, u32 limit) {
  const u32 copied = NetRingBuff_Peek(ring, destination, n, limit);
  ring->start = (s16)(((u32)ring->start + copied) % ring->size);
  return copied;
}

// An empty ring yields 0 after the assertion and its start does not move.
u8 NetRingBuff_ReadByte(NetRingBuff *ring) {
  u8 b = 0;
  if (NetRingBuff_Read(ring, &b, 1, 1) == 0) Assert("byte read from an empty ring", __LINE__);
  return b;
}

u16 NetRingBuff_ReadU16(NetRingBuff *ring) {
  // Read in a statement of its own because C++ does not fix the order in which the operands of |
  // are evaluated, and the high byte comes first in the ring.
  const u32 high = NetRingBuff_ReadByte(ring);
  return (u16)(high << 8 | NetRingBuff_ReadByte(ring));
}

// Has nothing to do, since NetRingBuff_Write moves the end itself.
void NetRingBuff_Commit(NetRingBuff *) {}

// ---------------------------------------------------------------- queue

void NetQueue_Init(NetQueue *queue, u32 entryCount, NetRingBuff *ring, HeapID heap) {
  std::memset(queue, 0, sizeof *queue);
  queue->entries =
      (NetQueueEntry *)QJL_HeapAllocate(heap, entryCount * (u32)sizeof(NetQueueEntry), TRUE, __FILE_NAME__, __LINE__);
  queue->entryCount = entryCount;
  queue->ring = ring;
}

// An all-zero entry is a free one, because NetQueue_Push looks for command 0.
void NetQueue_Clear(NetQueue *queue) {
  if (queue->entries) std::memset(queue->entries, 0, queue->entryCount * sizeof(NetQueueEntry));
  queue->first = queue->last = queue->current = nullptr;
}

// The ring is left alone: the queue just borrows it.
void NetQueue_Free(NetQueue *queue) {
  if (queue->entries) QJL_HeapFree(queue->entries);
  queue->entries = nullptr;
  queue->first = queue->last = queue->current = nullptr;
}

// Command 0 marks a free entry and so cannot be queued. Without copy the data must stay in place
// until it has been written out, and it may be null only for size 0, because a null payload means
// that the bytes are in the ring.
BOOL NetQueue_Push(NetQueue *queue, u16 command, const void *data, u32 size, BOOL copy, u8 destination) {
  NetQueueEntry *e = nullptr;
  for (u32 i = 0; i < queue->entryCount && !e; i++)
    if (queue->entries[i].command == 0) e = &queue->entries[i];
  if (!e) {
    Assert("send queue full", __LINE__);
    return FALSE;
  }
  if (size >= MAX_COMMAND_BYTES) Assert("command too large to queue", __LINE__);
  // The entry and the header hold 16 bits of size: more would be lost.
  if (size > 0xFFFF) return FALSE;
  if (copy) {
    // Checked before the write, so a full ring leaves the entry free instead of queueing a command
    // whose bytes are missing.
    if (size + NET_COMMAND_HEADER_BYTES >= NetRingBuff_GetFreeSize(queue->ring)) {
      Assert("send ring full", __LINE__);
      return FALSE;
    }
    NetRingBuff_Write(queue->ring, data, size);
    e->payload = nullptr;
  } else {
    e->payload = (const u8 *)data;
  }
  e->size = (u16)size;
  e->command = command;
  e->destination = destination;
  e->headerWritten = 0;
  e->next = nullptr;
  // Appending at the tail is essential: copied payloads lie in the ring in push order without any
  // position of their own, so entries have to leave in that same order.
  e->previous = queue->last;
  if (queue->last) queue->last->next = e;
  else queue->first = e;
  queue->last = e;
  return TRUE;
}

static void Unlink(NetQueue *queue, NetQueueEntry *e) {
  if (e->previous) e->previous->next = e->next;
  else if (queue->first == e) queue->first = e->next;
  if (e->next) e->next->previous = e->previous;
  else if (queue->last == e) queue->last = e->previous;
  e->previous = e->next = nullptr;
}

// Moves the payload pointer or the ring's start and shrinks the size, so a cut command continues
// exactly where it stopped.
static void CopyOut(NetQueue *queue, NetQueueEntry *e, NetQueueCursor *c, u32 n) {
  if (e->payload) {
    std::memcpy(c->write, e->payload, n);
    e->payload += n;
  } else {
    NetRingBuff_Read(queue->ring, c->write, n, n);
  }
  c->write += n;
  e->size = (u16)(e->size - n);
}

enum WriteResult { WRITE_DONE, WRITE_NO_FIT, WRITE_CUT };

static WriteResult NetQueueEntry_Write(NetQueue *queue, NetQueueEntry *e, NetQueueCursor *c, BOOL notFirst) {
  if (!e->headerWritten) {
    // A command starts a payload or fits whole behind others; a payload that
    // cannot hold the header takes nothing.
    if ((notFirst && c->remaining < e->size + NET_COMMAND_HEADER_BYTES) || c->remaining < NET_COMMAND_HEADER_BYTES)
      return WRITE_NO_FIT;
    c->write[0] = (u8)(e->command >> 8);
    c->write[1] = (u8)e->command;
    // Written while size still covers the whole payload, high byte first. A continued command
    // skips the header, as its size by then counts just the rest.
    c->write[2] = (u8)(e->size >> 8);
    c->write[3] = (u8)e->size;
    c->write[4] = e->destination;
    c->write += NET_COMMAND_HEADER_BYTES;
    c->remaining = (u16)(c->remaining - NET_COMMAND_HEADER_BYTES);
  }
  // With 95 bytes left after the header and a payload of 300, 95 are copied and 205 wait for the
  // next buffer.
  if (c->remaining < e->size) {
    CopyOut(queue, e, c, c->remaining);
    c->remaining = NET_QUEUE_CUT;
    e->headerWritten = 1;
    return WRITE_CUT;
  }
  const u32 n = e->size;
  CopyOut(queue, e, c, n);
  c->remaining = (u16)(c->remaining - n);
  return WRITE_DONE;
}

// Returns FALSE when a command was cut and TRUE otherwise, including when nothing was queued. A
// cut command or one that did not fit is already off the list, so current keeps it and the next
// call takes it first.
BOOL NetQueue_FillBuffer(NetQueue *queue, NetQueueCursor *cursor) {
  BOOL notFirst = FALSE;
  while (cursor->remaining != 0) {
    NetQueueEntry *e = queue->current;
    if (e) {
      queue->current = nullptr;
    } else {
      e = queue->first;
      if (!e) break;
      Unlink(queue, e);
    }
    const WriteResult r = NetQueueEntry_Write(queue, e, cursor, notFirst);
    notFirst = TRUE;
    if (r == WRITE_NO_FIT) {
      queue->current = e;
      return TRUE;
    }
    if (r == WRITE_CUT) {
      queue->current = e;
      return FALSE;
    }
    // Clearing the entry sets its command to 0, which hands it back to NetQueue_Push.
    std::memset(e, 0, sizeof *e);
  }
  return TRUE;
}

// Counts the entry table rather than walking the list, so a command held in current is included
// and NetQueue_IsEmpty stays false until its last byte is written.
u32 NetQueue_CountEntries(const NetQueue *queue) {
  u32 n = 0;
  for (u32 i = 0; i < queue->entryCount; i++)
    if (queue->entries[i].command != 0) n++;
  return n;
}

BOOL NetQueue_IsEmpty(const NetQueue *queue) { return NetQueue_CountEntries(queue) == 0; }

BOOL NetQueue_HasCommand(const NetQueue *queue, u16 command) {
  for (u32 i = 0; i < queue->entryCount; i++)
    if (queue->entries[i].command == command) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
