// The server command queue: each command its id in 16 bits, then its
// arguments packed by the command's format, big-endian. A command that would
// pass the buffer is refused whole, so a client never reads half of one; the
// reader stops at the write length, so a packet from elsewhere can't walk it
// past its bytes.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_svflow.h"

namespace QZ_NS {

enum : u32 { CMD_FORMATS = 128 };

// The format of each command, filled from the ROM: its low nibble is the
// number of arguments, the whole byte the encoding; 0 and 16 are messages.
QZ_MACHDATA static u8 sCmdFormats[CMD_FORMATS];
QZ_ASSET(QZ_GAME_CODE, "btl_server_cmd_sCmdFormats", sCmdFormats, "u8")

namespace {
enum : u32 {
  SC_MSG_STD_SE = 92,
  SC_END = 94,
  SC_RESERVED = 95,
  MSG_VALUES = 16,
  SLOT_HEAD = 3,
  MAX_FIELDS = 8,
};

// An encoding: units of 1-4 bytes, each of fields from the most significant
// bit down; a negative width is that many zero bits.
struct CmdUnit {
  u8 bytes;
  s8 fields[5];
};
struct CmdEncoding {
  u8 format;
  u8 units;
  CmdUnit unit[8];
};
constexpr CmdEncoding kEncodings[] = {
    {1, 1, {{1, {8}}}},
    {2, 2, {{1, {8}}, {1, {8}}}},
    {3, 2, {{1, {5, 3}}, {1, {8}}}},
    {4, 3, {{1, {5, 3}}, {1, {8}}, {2, {16}}}},
    {5, 3, {{2, {-1, 5, 5, 5}}, {2, {16}}, {2, {16}}}},
    {6, 2, {{2, {-1, 5, 5, 5}}, {2, {-1, 5, 5, 5}}}},
    {7, 7, {{1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}}},
    {8, 8, {{1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}, {1, {8}}}},
    {17, 1, {{2, {16}}}},
    {18, 2, {{1, {8}}, {2, {16}}}},
    {19, 2, {{1, {5, 3}}, {2, {16}}}},
    {20, 2, {{1, {5, 3}}, {1, {5, 3}}}},
    {21, 3, {{2, {-8, 5, 3}}, {2, {-8, 7, 1}}, {2, {16}}}},
    {22, 2, {{1, {3, 2, 1, 1, 1}}, {2, {16}}}},
    {34, 2, {{1, {8}}, {4, {32}}}},
    {35, 1, {{2, {-1, 5, 5, 5}}}},
    {36, 2, {{3, {5, 5, 14}}, {1, {8}}}},
    {37, 2, {{1, {3, 3, 1, 1}}, {2, {16}}}},
    {38, 3, {{3, {-4, 5, 5, 5, 5}}, {2, {16}}, {2, {16}}}},
    {50, 1, {{1, {4, 4}}}},
    {51, 1, {{3, {5, 5, 14}}}},
    {52, 2, {{3, {5, 5, 14}}, {2, {16}}}},
    {66, 1, {{1, {5, 3}}}},
    {67, 3, {{1, {8}}, {1, {8}}, {2, {16}}}},
    {68, 2, {{2, {5, 5, 6}}, {2, {16}}}},
    {83, 3, {{1, {8}}, {1, {8}}, {4, {32}}}},
    {84, 4, {{1, {8}}, {1, {8}}, {2, {16}}, {2, {16}}}},
};

u32 Mask(u32 width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }
u32 Width(s8 field) { return (u32)(field < 0 ? -field : field); }

BOOL IsMessage(u32 format) { return format == 0 || format == 16; }

// Each format byte's row of the encodings, 0xFF for none.
struct EncodingIndex {
  u8 row[256];
};
constexpr EncodingIndex MakeIndex() {
  EncodingIndex index{};
  for (u32 f = 0; f < 256; f++) index.row[f] = 0xFF;
  for (u32 i = 0; i < sizeof(kEncodings) / sizeof(kEncodings[0]); i++) index.row[kEncodings[i].format] = (u8)i;
  return index;
}
constexpr EncodingIndex kIndex = MakeIndex();

const CmdEncoding *EncodingOf(u32 format) {
  const u32 row = kIndex.row[format & 0xFF];
  return row == 0xFF ? nullptr : &kEncodings[row];
}

// The number of values an encoding carries (zero bits aside).
u32 FieldCount(const CmdEncoding *e) {
  u32 n = 0;
  for (u32 u = 0; e && u < e->units; u++)
    for (s8 width : e->unit[u].fields)
      if (width > 0) n++;
  return n;
}

u32 ArgBytes(const CmdEncoding *e) {
  u32 n = 0;
  for (u32 u = 0; e && u < e->units; u++) n += e->unit[u].bytes;
  return n;
}

// The length of a message with this many 32-bit values after its ids.
u32 MessageLength(u32 command, u32 values) { return 2 + 2 + (command == SC_MSG_STD_SE ? 2 : 0) + 4 * values; }

// The encoded length of a command with its arguments; a message counts only
// its terminator.
u32 EncodedLength(u32 command) {
  const u32 format = sCmdFormats[command];
  return IsMessage(format) ? MessageLength(command, 1) : 2 + ArgBytes(EncodingOf(format));
}

void Refuse(u32 command, const char *why) {
  std::fprintf(stderr, "qzport: battle command %u not queued: %s\n", (unsigned)command, why);
}
void EndPacket(BtlServerCmdQueue *queue, u32 at, const char *why) {
  std::fprintf(stderr, "qzport: battle command queue ends at byte %u of %u: %s\n", (unsigned)at,
               (unsigned)queue->length, why);
  queue->readPos = queue->length;
}

// The byte writers; the caller has made room for every byte of the command.
void PutU8(BtlServerCmdQueue *queue, u32 v) { queue->buffer[queue->length++] = (u8)v; }
void PutU16(BtlServerCmdQueue *queue, u32 v) {
  PutU8(queue, v >> 8);
  PutU8(queue, v);
}
void PutU24(BtlServerCmdQueue *queue, u32 v) {
  PutU8(queue, v >> 16);
  PutU16(queue, v);
}
void PutU32(BtlServerCmdQueue *queue, u32 v) {
  PutU16(queue, v >> 16);
  PutU16(queue, v);
}
// Two 16-bit values: a unit of 32 bits packs its fields across both halves.
void PutHalfwords(BtlServerCmdQueue *queue, u32 v) {
  PutU16(queue, v >> 16);
  PutU16(queue, v & 0xFFFF);
}
void PutUnit(BtlServerCmdQueue *queue, u32 bytes, u32 v) {
  switch (bytes) {
    case 1: PutU8(queue, v); break;
    case 2: PutU16(queue, v); break;
    case 3: PutU24(queue, v); break;
    default: PutHalfwords(queue, v); break;
  }
}

// The command's id, then its arguments by its format.
void PutCmdArgs(BtlServerCmdQueue *queue, u32 command, const u32 *args) {
  PutU16(queue, command);
  const CmdEncoding *e = EncodingOf(sCmdFormats[command]);
  u32 next = 0;
  for (u32 u = 0; e && u < e->units; u++) {
    const CmdUnit &unit = e->unit[u];
    const u32 bits = unit.bytes * 8u;
    u32 value = 0, used = 0;
    for (s8 field : unit.fields) {
      if (!field) break;
      const u32 w = Width(field);
      used += w;
      if (field < 0) continue;
      const u32 v = args[next++] & Mask(w);
      value |= used >= bits ? v : v << (bits - used);
    }
    PutUnit(queue, unit.bytes, value);
  }
}

// The byte readers; the caller has checked that the bytes lie before the
// write length.
u32 ReadU8(BtlServerCmdQueue *queue) { return queue->buffer[queue->readPos++]; }
u32 ReadU16(BtlServerCmdQueue *queue) {
  const u32 hi = ReadU8(queue);
  return hi << 8 | ReadU8(queue);
}
u32 ReadU24(BtlServerCmdQueue *queue) {
  const u32 hi = ReadU8(queue);
  return hi << 16 | ReadU16(queue);
}
u32 ReadU32(BtlServerCmdQueue *queue) {
  const u32 hi = ReadU16(queue);
  return hi << 16 | ReadU16(queue);
}
u32 ReadUnit(BtlServerCmdQueue *queue, u32 bytes) {
  switch (bytes) {
    case 1: return ReadU8(queue);
    case 2: return ReadU16(queue);
    case 3: return ReadU24(queue);
    default: return ReadU32(queue);
  }
}
BOOL Remains(const BtlServerCmdQueue *queue, u32 bytes) { return queue->length - queue->readPos >= bytes; }

// The arguments by the command's format, one value per field, in order.
BOOL ReadCmdArgs(BtlServerCmdQueue *queue, u32 command, u32 *values) {
  const CmdEncoding *e = EncodingOf(sCmdFormats[command]);
  if (!Remains(queue, ArgBytes(e))) return FALSE;
  u32 next = 0;
  for (u32 u = 0; e && u < e->units; u++) {
    const CmdUnit &unit = e->unit[u];
    const u32 bits = unit.bytes * 8u;
    const u32 value = ReadUnit(queue, unit.bytes);
    u32 used = 0;
    for (s8 field : unit.fields) {
      if (!field) break;
      const u32 w = Width(field);
      used += w;
      if (field > 0) values[next++] = (used >= bits ? value : value >> (bits - used)) & Mask(w);
    }
  }
  return TRUE;
}

// A message's ids, then its 32-bit values up to and including the
// terminator, at most 16 values in all.
BOOL ReadMsgArgs(BtlServerCmdQueue *queue, u32 command, u32 *values) {
  const u32 ids = command == SC_MSG_STD_SE ? 2 : 1;
  if (!Remains(queue, 2 * ids)) return FALSE;
  u32 n = 0;
  for (u32 i = 0; i < ids; i++) values[n++] = ReadU16(queue);
  while (n < MSG_VALUES && Remains(queue, 4)) {
    values[n] = ReadU32(queue);
    if (values[n++] == BTL_MSG_END) return TRUE;
  }
  return FALSE;
}

// Takes the command's arguments from the list, as many as its format packs.
void TakeArgs(u32 command, va_list ap, u32 *args) {
  const u32 count = FieldCount(EncodingOf(sCmdFormats[command]));
  for (u32 i = 0; i < count && i < MAX_FIELDS; i++) args[i] = va_arg(ap, u32);
}

// Whether a command id names a command the writer can pack by format.
BOOL CheckPackable(u32 command) {
  if (command >= CMD_FORMATS) {
    Refuse(command, "no such command");
    return FALSE;
  }
  if (IsMessage(sCmdFormats[command])) {
    Refuse(command, "a message takes its message id");
    return FALSE;
  }
  return TRUE;
}
BOOL CheckRoom(BtlServerCmdQueue *queue, u32 command, u32 bytes) {
  if (queue->length + bytes <= BTL_SVCMD_QUEUE_SIZE) return TRUE;
  Refuse(command, "it would pass the queue's 3000 bytes");
  return FALSE;
}
} // namespace

void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue) { std::memset(queue, 0, sizeof(*queue)); }

void BtlServerCmdQueue_Reset(BtlServerCmdQueue *queue) { queue->length = queue->readPos = 0; }

BOOL BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...) {
  if (!CheckPackable(command) || !CheckRoom(queue, command, EncodedLength(command))) return FALSE;
  u32 args[MAX_FIELDS] = {};
  va_list ap;
  va_start(ap, command);
  TakeArgs(command, ap, args);
  va_end(ap);
  PutCmdArgs(queue, command, args);
  return TRUE;
}

BOOL BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32 message, ...) {
  command &= 0xFF;
  u32 values[MSG_VALUES];
  u32 n = 0;
  values[n++] = message;
  va_list ap;
  va_start(ap, message);
  if (command == SC_MSG_STD_SE) values[n++] = va_arg(ap, u32);
  BOOL ended = FALSE;
  while (!ended && n < MSG_VALUES) {
    values[n] = va_arg(ap, u32);
    ended = values[n++] == BTL_MSG_END;
  }
  va_end(ap);
  // A reader keeps 16 values; a longer message would end its packet there.
  if (!ended) {
    Refuse(command, "its arguments pass the 16 values a reader keeps");
    return FALSE;
  }
  const u32 ids = command == SC_MSG_STD_SE ? 2 : 1;
  if (!CheckRoom(queue, command, MessageLength(command, n - ids))) return FALSE;
  PutU16(queue, command);
  for (u32 i = 0; i < ids; i++) PutU16(queue, values[i]);
  for (u32 i = ids; i < n; i++) PutU32(queue, values[i]);
  return TRUE;
}

BOOL BtlServerCmdQueue_PutByte(BtlServerCmdQueue *queue, u8 value) {
  if (queue->length >= BTL_SVCMD_QUEUE_SIZE) {
    std::fprintf(stderr, "qzport: battle command byte not queued: the queue's 3000 bytes are full\n");
    return FALSE;
  }
  PutU8(queue, value);
  return TRUE;
}

u8 BtlServerCmdQueue_ReadByte(BtlServerCmdQueue *queue) {
  return Remains(queue, 1) ? (u8)ReadU8(queue) : (u8)0;
}

u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command) {
  if (command >= CMD_FORMATS) {
    Refuse(command, "no such command to reserve");
    return BTL_SVCMD_NO_SLOT;
  }
  const u32 length = EncodedLength(command);
  if (length < SLOT_HEAD) {
    Refuse(command, "too short to reserve");
    return BTL_SVCMD_NO_SLOT;
  }
  if (!CheckRoom(queue, command, length)) return BTL_SVCMD_NO_SLOT;
  const u32 at = queue->length;
  PutU16(queue, SC_RESERVED);
  PutU8(queue, length - SLOT_HEAD);
  std::memset(queue->buffer + queue->length, 0, length - SLOT_HEAD);
  queue->length += length - SLOT_HEAD;
  return at;
}

BOOL BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 position, u32 command, ...) {
  // A refused reservation has said so already.
  if (command == SC_RESERVED || position == BTL_SVCMD_NO_SLOT) return FALSE;
  if (!CheckPackable(command)) return FALSE;
  if (position > queue->length || queue->length - position < SLOT_HEAD) {
    Refuse(command, "no reserved slot at its position");
    return FALSE;
  }
  const u8 *slot = queue->buffer + position;
  if ((u32)(slot[0] << 8 | slot[1]) != SC_RESERVED || queue->length - position - SLOT_HEAD < slot[2]) {
    Refuse(command, "no reserved slot at its position");
    return FALSE;
  }
  // Only a command of the slot's own length fills it: a longer one would
  // overwrite the commands after it, a shorter one leave bytes unread.
  if (EncodedLength(command) != SLOT_HEAD + slot[2]) {
    Refuse(command, "its length is not its slot's");
    return FALSE;
  }
  u32 args[MAX_FIELDS] = {};
  va_list ap;
  va_start(ap, command);
  TakeArgs(command, ap, args);
  va_end(ap);
  const u32 end = queue->length;
  queue->length = position;
  PutCmdArgs(queue, command, args);
  queue->length = end;
  return TRUE;
}

u32 BtlServerCmdQueue_Read(BtlServerCmdQueue *queue, u32 *values) {
  if (queue->length > BTL_SVCMD_QUEUE_SIZE) queue->length = BTL_SVCMD_QUEUE_SIZE;
  for (;;) {
    if (queue->readPos >= queue->length) return SC_END;
    const u32 at = queue->readPos;
    if (!Remains(queue, 2)) {
      EndPacket(queue, at, "a command id cut short");
      return SC_END;
    }
    const u32 command = ReadU16(queue);
    if (command == SC_RESERVED) {
      if (!Remains(queue, 1) || !Remains(queue, 1 + queue->buffer[queue->readPos])) {
        EndPacket(queue, at, "a reserved slot passes the write length");
        return SC_END;
      }
      queue->readPos += 1 + queue->buffer[queue->readPos];
      continue;
    }
    if (command >= CMD_FORMATS) {
      EndPacket(queue, at, "a command id past the format table");
      return SC_END;
    }
    const u32 format = sCmdFormats[command];
    if (IsMessage(format)) {
      if (!ReadMsgArgs(queue, command, values)) {
        EndPacket(queue, at, "a message without its terminator");
        return SC_END;
      }
      return command;
    }
    if (!ReadCmdArgs(queue, command, values)) {
      EndPacket(queue, at, "arguments pass the write length");
      return SC_END;
    }
    return command;
  }
}

} // namespace QZ_NS
