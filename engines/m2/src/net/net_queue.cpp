// The send queue and the byte ring of the packet system.
#include "m2/net_queue.h"

#include <cstring>

#include "m2/assert.h"
#include "m2/net_packet.h"

namespace QZ_NS {

// Queues outgoing commands and packs them, each behind a five-byte header, into payloads.
// NetQueue_Push takes a free pool slot, copies the data into the ring or keeps the caller's
// pointer, and appends the entry to a linked list; NetQueue_FillBuffer takes entries off the front
// and writes them at the cursor. Bytes in the ring carry no mark of their owner, so entries must
// leave in the order they were pushed, or one command would read another's data.
enum : u32 { HEADER_BYTES = 5, MAX_COMMAND_BYTES = 32767 };

// ---------------------------------------------------------------- ring

void NetRingBuff_Init(NetRingBuff *ring, u8 *data, s32 size) {
  ring->data = data;
  ring->size = size;
  ring->readPos = 0;
  ring->writePos = 0;
}

s32 NetRingBuff_GetUsedSize(const NetRingBuff *ring) {
  if (ring->writePos >= ring->readPos) return ring->writePos - ring->readPos;
  return ring->size + ring->writePos - ring->readPos;
}

s32 NetRingBuff_GetFreeSize(const NetRingBuff *ring) { return ring->size - NetRingBuff_GetUsedSize(ring); }

void NetRingBuff_Write(NetRingBuff *ring, const void *src, s32 len) {
  QJL_ASSERT(src);
  // One byte always stays free, so a full ring never reads as empty.
  if (!src || len < 0 || len >= NetRingBuff_GetFreeSize(ring)) {
    NetSystem_SetError();
    return;
  }
  const u8 *s = (const u8 *)src;
  s32 at = ring->writePos;
  for (s32 i = 0; i < len; i++) {
    ring->data[at] = s[i];
    if (++at >= ring->size) at = 0;
  }
  // Moved only after all bytes are in place. Positions are held as s16, so the ring size must stay
  // within 32767.
  ring->writePos = (s16)at;
}

// Copies at most the smaller of max and limit and stops early at the write position, so the result
// can be shorter than asked; an empty ring gives 0.
s32 NetRingBuff_Read(NetRingBuff *ring, void *dst, s32 max, s32 limit) {
  const s32 want = max < limit ? max : limit;
  u8 *d = (u8 *)dst;
  s32 n = 0;
  s32 at = ring->readPos;
  while (n < want && at != ring->writePos) {
    d[n++] = ring->data[at];
    if (++at >= ring->size) at = 0;
  }
  ring->readPos = (s16)at;
  return n;
}

u8 NetRingBuff_ReadByte(NetRingBuff *ring) {
  u8 b = 0;
  if (NetRingBuff_Read(ring, &b, 1, 1) == 0) QJL_ASSERT(!"read from an empty ring");
  return b;
}

u16 NetRingBuff_ReadU16(NetRingBuff *ring) {
  // The high byte is read in a statement of its own, because two reads within one expression would
  // have no fixed order. Bytes 0x12, 0x34 give 0x1234.
  const u32 hi = NetRingBuff_ReadByte(ring);
  return (u16)(hi << 8 | NetRingBuff_ReadByte(ring));
}

void NetRingBuff_Commit(NetRingBuff *) {}

// ---------------------------------------------------------------- queue

void NetQueue_Init(NetQueue *queue, s32 count, NetRingBuff *ring, HeapID heap) {
  std::memset(queue, 0, sizeof *queue);
  queue->pool = (NetQueueEntry *)QJL_HeapAlloc(heap, (u32)count * sizeof(NetQueueEntry), TRUE);
  queue->count = count;
  queue->ring = ring;
}

void NetQueue_Clear(NetQueue *queue) {
  // Only the entries go; bytes already copied to the ring stay there until the ring is reset as
  // well.
  if (queue->pool) std::memset(queue->pool, 0, (u32)queue->count * sizeof(NetQueueEntry));
  queue->first = queue->last = queue->current = nullptr;
}

void NetQueue_Free(NetQueue *queue) {
  if (queue->pool) QJL_HeapFree(queue->pool);
  queue->pool = nullptr;
  queue->first = queue->last = queue->current = nullptr;
}

BOOL NetQueue_Push(NetQueue *queue, u16 command, const void *data, u32 size, BOOL, BOOL copy, u8 mask) {
  NetQueueEntry *e = nullptr;
  // A slot counts as free while its command is 0, so command number 0 must not be pushed.
  for (s32 i = 0; i < queue->count && !e; i++)
    if (queue->pool[i].command == 0) e = &queue->pool[i];
  if (!e) {
    QJL_ASSERT(!"send queue full");
    return FALSE;
  }
  if (size >= MAX_COMMAND_BYTES) {
    QJL_ASSERT(!"command too large to queue");
    return FALSE;
  }
  if (copy) {
    // The header is never stored in the ring, yet its five bytes count here. With 100 bytes free,
    // 94 bytes of data pass (99) and 95 are refused (100).
    if ((s32)(size + HEADER_BYTES) >= NetRingBuff_GetFreeSize(queue->ring)) {
      QJL_ASSERT(!"send ring full");
      return FALSE;
    }
    if (size) NetRingBuff_Write(queue->ring, data, (s32)size);
    e->data = nullptr;
  } else {
    e->data = (const u8 *)data;
  }
  e->remaining = (u16)size;
  e->command = command;
  e->mask = mask;
  e->headerWritten = 0;
  e->next = nullptr;
  e->prev = queue->last;
  if (queue->last) queue->last->next = e;
  else queue->first = e;
  queue->last = e;
  return TRUE;
}

static void Unlink(NetQueue *queue, NetQueueEntry *e) {
  if (e->prev) e->prev->next = e->next;
  else if (queue->first == e) queue->first = e->next;
  if (e->next) e->next->prev = e->prev;
  else if (queue->last == e) queue->last = e->prev;
  e->prev = e->next = nullptr;
}

static void CopyOut(NetQueue *queue, NetQueueEntry *e, NetQueueCursor *c, u32 n) {
  if (e->data) {
    std::memcpy(c->p, e->data, n);
    e->data += n;
  } else {
    NetRingBuff_Read(queue->ring, c->p, (s32)n, (s32)n);
  }
  c->p += n;
  e->remaining = (u16)(e->remaining - n);
}

enum WriteResult { WRITE_DONE, WRITE_NO_FIT, WRITE_CUT };

static WriteResult WriteEntry(NetQueue *queue, NetQueueEntry *e, NetQueueCursor *c, BOOL first) {
  if (!e->headerWritten) {
    // Only the first command of a payload may be cut; its header goes whole.
    if ((!first && c->space < e->remaining + HEADER_BYTES) || c->space < HEADER_BYTES) return WRITE_NO_FIT;
    c->p[0] = (u8)(e->command >> 8);
    c->p[1] = (u8)e->command;
    c->p[2] = (u8)(e->remaining >> 8);
    c->p[3] = (u8)e->remaining;
    c->p[4] = e->mask;
    c->p += HEADER_BYTES;
    c->space = (u16)(c->space - HEADER_BYTES);
  }
  // With 20 bytes of space, a first command of 30 bytes writes its header and 15 bytes; the other
  // 15 open the next payload without a header.
  if (c->space < e->remaining) {
    CopyOut(queue, e, c, c->space);
    c->space = NET_QUEUE_CUT;
    e->headerWritten = 1;
    return WRITE_CUT;
  }
  const u32 n = e->remaining;
  CopyOut(queue, e, c, n);
  c->space = (u16)(c->space - n);
  return WRITE_DONE;
}

BOOL NetQueue_FillBuffer(NetQueue *queue, NetQueueCursor *cursor) {
  BOOL first = TRUE;
  while (cursor->space > 0) {
    NetQueueEntry *e = queue->current;
    if (e) {
      queue->current = nullptr;
    } else {
      e = queue->first;
      if (!e) break;
      // Off the list, the entry keeps its pool slot; if it does not fit or is cut, current alone
      // holds it for the next call.
      Unlink(queue, e);
    }
    const WriteResult r = WriteEntry(queue, e, cursor, first);
    first = FALSE;
    if (r == WRITE_NO_FIT) {
      queue->current = e;
      return TRUE;
    }
    if (r == WRITE_CUT) {
      queue->current = e;
      return FALSE;
    }
    // Zeroing the command is what gives the slot back to NetQueue_Push.
    std::memset(e, 0, sizeof *e);
  }
  return TRUE;
}

BOOL NetQueue_IsEmpty(const NetQueue *queue) {
  // Scans the pool and not the list, since an entry held in current is off the list but still
  // waits to be sent.
  for (s32 i = 0; i < queue->count; i++)
    if (queue->pool[i].command != 0) return FALSE;
  return TRUE;
}

BOOL NetQueue_HasCommand(const NetQueue *queue, u16 command) {
  for (s32 i = 0; i < queue->count; i++)
    if (queue->pool[i].command == command) return TRUE;
  return FALSE;
}

} // namespace QZ_NS
