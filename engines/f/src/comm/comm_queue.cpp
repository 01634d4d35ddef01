// Byte rings, the command queue and the comm-type tables of the link.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/comm_system.h"
#include "f/heap.h"

namespace QZ_NS {

// ---------------------------------------------------------------- rings

void CommRing_Init(CommRing *ring, u8 *area, int size) {
  // The ring borrows the area. Readers run from start to end and writers move writePos, so written
  // bytes stay hidden until CommRing_UpdateEndPos. Positions are s16, so a size must fit in that.
  ring->data = area;
  ring->size = (s16)size;
  ring->start = ring->end = ring->writePos = 0;
}

// Measured from writePos, so it also counts bytes that readers can't see yet.
static int FreeForWrite(const CommRing *ring) {
  const int used = ring->writePos >= ring->start ? ring->writePos - ring->start
                                                 : ring->size + ring->writePos - ring->start;
  return ring->size - used;
}

void CommRring_Write(CommRing *ring, const u8 *src, int length) {
  if (!src) {
    ErrorHandling_AssertFail();
    return;
  }
  if (length <= 0) return;
  // Filling the ring completely would make writePos equal start, which reads as empty, so one byte
  // stays free. With 64 bytes and 60 used, a write of 3 passes, while a write of 4 stores nothing
  // and raises the link error.
  if (length >= FreeForWrite(ring)) {
    CommSys_SetError();
    return;
  }
  for (int i = 0; i < length; i++) {
    ring->data[ring->writePos] = src[i];
    ring->writePos = (s16)((ring->writePos + 1) % ring->size);
  }
}

void CommRing_UpdateEndPos(CommRing *ring) { ring->end = ring->writePos; }

int CommRing_DataSize(const CommRing *ring) {
  return ring->end >= ring->start ? ring->end - ring->start : ring->size + ring->end - ring->start;
}

// Measured from the published end, unlike FreeForWrite, so written but unpublished bytes still
// count as free.
int CommRing_RemainingSize(const CommRing *ring) { return ring->size - CommRing_DataSize(ring); }

int CommRing_Peek(CommRing *ring, u8 *dst, int length) {
  // A request past what is published is cut short, so callers must use the returned count.
  const int n = length < CommRing_DataSize(ring) ? length : CommRing_DataSize(ring);
  int pos = ring->start;
  for (int i = 0; i < n; i++) {
    dst[i] = ring->data[pos];
    pos = (pos + 1) % ring->size;
  }
  return n < 0 ? 0 : n;
}

int CommRing_Read(CommRing *ring, u8 *dst, int length) {
  const int n = CommRing_Peek(ring, dst, length);
  ring->start = (s16)((ring->start + n) % ring->size);
  return n;
}

u8 CommRing_ReadByte(CommRing *ring) {
  // An empty ring yields 0, the same as a real zero byte, so callers check CommRing_DataSize
  // first.
  u8 b = 0;
  CommRing_Read(ring, &b, 1);
  return b;
}

// ---------------------------------------------------------------- command queue

void CommQueueMan_Init(CommQueueMan *manager, int count, CommRing *ring) {
  std::memset(manager, 0, sizeof *manager);
  manager->slots = (CommQueue *)Heap_Alloc(HEAP_COMM, (u32)(sizeof(CommQueue) * count));
  if (manager->slots) std::memset(manager->slots, 0, sizeof(CommQueue) * count);
  // If the allocation fails, the count is zero and CommQueue_Write finds no slot and returns
  // FALSE.
  manager->count = manager->slots ? count : 0;
  manager->ring = ring;
}

// The ring is left alone, so its owner must reset it as well: copied payloads are matched to slots
// purely by their order.
void CommQueueMan_Reset(CommQueueMan *manager) {
  if (manager->slots) std::memset(manager->slots, 0, sizeof(CommQueue) * manager->count);
  manager->first = manager->last = manager->current = nullptr;
}

void CommQueueMan_Delete(CommQueueMan *manager) {
  if (manager->slots) Heap_Free(manager->slots);
  manager->slots = nullptr;
  manager->count = 0;
}

// A slot with command 0 is free, which is why command 0 can't be queued. With copy set, the
// payload moves into the ring; without it only the pointer is kept, and the data must stay valid
// until it is packed.
BOOL CommQueue_Write(CommQueueMan *manager, int command, const u8 *data, int size, BOOL copy) {
  CommQueue *slot = nullptr;
  for (int i = 0; i < manager->count && !slot; i++)
    if (manager->slots[i].command == 0) slot = &manager->slots[i];
  if (!slot || command <= 0 || command > 255) return FALSE;
  if (size >= 0xFFFE) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  int n = CommCmd_PacketSizeOf(command);
  // The size argument matters only for variable commands; for the others the command table
  // decides.
  if (n == COMM_SIZE_VARIABLE) n = size;
  if (n < 0) return FALSE;
  u8 flags = 0;
  if (copy) {
    // Keeps a margin beyond the payload: with 20 bytes remaining, 16 are accepted (19 < 20) and 17
    // are refused.
    if (n + 3 >= CommRing_RemainingSize(manager->ring)) return FALSE;
    if (n > 0 && !data) return FALSE;
    if (n > 0) {
      CommRring_Write(manager->ring, data, n);
      CommRing_UpdateEndPos(manager->ring);
    }
    flags = 2;
  }
  *slot = CommQueue{data, manager->last, nullptr, (u16)n, (u8)command, flags};
  if (manager->last) manager->last->next = slot;
  else manager->first = slot;
  manager->last = slot;
  return TRUE;
}

// Looks at the slots rather than the list, because a partly packed command has left the list but
// keeps its slot and still counts as waiting.
BOOL CommQueue_IsEmpty(const CommQueueMan *manager) {
  for (int i = 0; i < manager->count; i++)
    if (manager->slots[i].command) return FALSE;
  return TRUE;
}

BOOL CommQueueMan_IsCmdInQueue(const CommQueueMan *manager, int command) {
  for (int i = 0; i < manager->count; i++)
    if (manager->slots[i].command == command) return TRUE;
  return FALSE;
}

// A command that was put back comes first, since its remaining bytes must follow directly. The
// slot is handed out unlinked, so a caller that doesn't finish it must store it in current again.
static CommQueue *TakeNext(CommQueueMan *manager) {
  CommQueue *slot = manager->current;
  if (slot) {
    manager->current = nullptr;
    return slot;
  }
  slot = manager->first;
  if (!slot) return nullptr;
  manager->first = slot->next;
  if (manager->first) manager->first->prev = nullptr;
  else manager->last = nullptr;
  slot->prev = slot->next = nullptr;
  return slot;
}

// Each source carries on where the last call stopped: a ring read moves start, and a borrowed
// pointer is advanced. A null pointer sends zeros of the stated length.
static void CopyData(CommQueueMan *manager, CommQueue *slot, u8 *dst, int n) {
  if (slot->flags & 2) {
    CommRing_Read(manager->ring, dst, n);
  } else if (slot->data) {
    std::memcpy(dst, slot->data, (size_t)n);
    slot->data += n;
  } else {
    std::memset(dst, 0, (size_t)n);
  }
}

// Returns FALSE when the packet ends inside a command, which the next packet must continue. With
// 10 bytes of room, a variable command of 20 sends a 3-byte header and 7 bytes, then 10, then the
// last 3.
BOOL CommQueue_PackCounted(CommQueueMan *manager, u8 *buffer, int room, BOOL splitAll, int *used) {
  int pos = 0;
  // The first command in a packet may always be split, or one larger than a packet would never
  // leave; later ones follow splitAll.
  bool splittable = true;
  while (room > 0) {
    CommQueue *slot = TakeNext(manager);
    if (!slot) break;
    const bool variable = CommCmd_PacketSizeOf(slot->command) == COMM_SIZE_VARIABLE;
    const int h = variable ? 3 : 1;
    // Flag 1 says that the header went out in an earlier packet, so a continued command needs room
    // for data alone.
    const int pending = (slot->flags & 1) ? 0 : h;
    if (room < pending + slot->size && !splittable) {
      manager->current = slot;
      break;
    }
    if (!(slot->flags & 1)) {
      // A header is never divided between two packets; the command waits for the next one.
      if (room < h) {
        manager->current = slot;
        break;
      }
      buffer[pos++] = slot->command;
      if (variable) {
        // The size goes high byte first: 300 is sent as 1, 44.
        buffer[pos++] = (u8)(slot->size >> 8);
        buffer[pos++] = (u8)slot->size;
      }
      room -= h;
      slot->flags |= 1;
    }
    if (room < slot->size) {
      CopyData(manager, slot, buffer + pos, room);
      pos += room;
      slot->size = (u16)(slot->size - room);
      manager->current = slot;
      if (used) *used = pos;
      return FALSE;
    }
    CopyData(manager, slot, buffer + pos, slot->size);
    pos += slot->size;
    room -= slot->size;
    // Zeroing the command is what returns the slot to CommQueue_Write.
    std::memset(slot, 0, sizeof *slot);
    splittable = splitAll;
  }
  if (room > 0) std::memset(buffer + pos, COMM_PADDING, (size_t)room);
  if (used) *used = pos;
  return TRUE;
}

BOOL CommQueue_Pack(CommQueueMan *manager, u8 *buffer, int room, BOOL splitAll) {
  return CommQueue_PackCounted(manager, buffer, room, splitAll, nullptr);
}

// ---------------------------------------------------------------- comm-type tables

QZ_MACHDATA static u8 sMaxMachines[COMM_TYPE_COUNT];
QZ_MACHDATA static u8 sMinMachines[COMM_TYPE_COUNT];
QZ_ASSET(QZ_GAME_CODE, "comm_queue_sMaxMachines", sMaxMachines, "u8")
QZ_ASSET(QZ_GAME_CODE, "comm_queue_sMinMachines", sMinMachines, "u8")

// More than eight players would overrun every per-net-id array.
static int Machines(const u8 *table, int type) {
  if (type < 0 || type >= COMM_TYPE_COUNT) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return table[type] > COMM_MACHINES_MAX ? (int)COMM_MACHINES_MAX : (int)table[type];
}

// This is the highest net id rather than a player count, which is why loops over peers use <= and
// CommType_MaxPlayers adds one.
int CommLocal_MaxMachines(int type) { return Machines(sMaxMachines, type); }
int CommLocal_MinMachines(int type) { return Machines(sMinMachines, type); }

// The peer-to-peer and match types below are subsets of this group; type 24, for one, is in the
// group but in neither subset.
BOOL CommLocal_IsWifiGroup(int type) { return (type >= 19 && type <= 25) || type == 29 || (type >= 33 && type <= 36); }
BOOL CommLocal_IsWifiPeerToPeer(int type) { return type == 29 || type == 33 || type == 35; }
BOOL CommLocal_IsWifiMatchType(int type) { return (type >= 19 && type <= 23) || type == 34; }
BOOL CommLocal_IsUnionType(int type) { return type == 7 || type == 9 || type == 13 || type == 18 || type == 26; }
BOOL CommLocal_NeedsShortLifetime(int type) { return (type >= 1 && type <= 5) || type == 8; }

}  // namespace QZ_NS
