// Least forms of the server flow's operations beyond its own turn loop, and of
// the battle services the flow relies on, one per operation. Each does the
// least that lets a turn run: actions in client order, a move hit as the base
// damage, no conditions, no handlers. Its own unit's definition replaces the
// entry here.

#include <cstdarg>
#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/assert.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_calc.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 { PV_MOVE = 54, PV_PP = 58, PV_STATUS = 157, PV_LEVEL = 158, PV_HP = 160, PV_STATS = 161 };

BattleVren *FrontVren(BtlServerFlow *flow, u32 pos) {
  u8 id = GetExistVoskID(&flow->posTable, pos);
  return id == BTL_VREN_NONE ? nullptr : GetVoskParam(flow->voskCon, id);
}
} // namespace


// ---------------------------------------------------------------- the command queue

// The format of each command, filled from the ROM: its low nibble is the
// number of arguments, the whole byte the encoding; 0 and 16 are messages.
QZ_MACHDATA static u8 sCmdFormats[128];
QZ_ASSET(QZ_GAME_CODE, "btl_server_cmd_sCmdFormats", sCmdFormats, "u8")

namespace {
enum : u32 { SC_END = 94, SC_RESERVED = 95, SC_MSG_STD_SE = 92, SC_DAMAGE_DISPLAY = 51, MSG_VALUES = 16 };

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
const CmdEncoding kEncodings[] = {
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

u32 FormatOf(u32 command) { return command < 128 ? sCmdFormats[command] : 1; }
BOOL IsMessage(u32 format) { return format == 0 || format == 16; }
const CmdEncoding *EncodingOf(u32 format) {
  for (const CmdEncoding &e : kEncodings)
    if (e.format == format) return &e;
  return nullptr;
}

void PutBE(BtlServerCmdQueue *queue, u32 value, u32 bytes) {
  if (queue->length + bytes > BTL_SVCMD_QUEUE_SIZE) return;
  for (u32 i = bytes; i-- > 0;) queue->buffer[queue->length++] = (u8)(value >> (8 * i));
}
u32 ReadBE(BtlServerCmdQueue *queue, u32 bytes) {
  u32 v = 0;
  for (u32 i = 0; i < bytes; i++)
    v = v << 8 | (queue->readPos < queue->length ? queue->buffer[queue->readPos++] : 0);
  return v;
}

void PutCmdArgs(BtlServerCmdQueue *queue, u32 command, const u32 *args) {
  PutBE(queue, command, 2);
  const CmdEncoding *e = EncodingOf(FormatOf(command));
  if (!e) return;
  u32 next = 0;
  for (u32 u = 0; u < e->units; u++) {
    const CmdUnit &unit = e->unit[u];
    u32 value = 0, used = 0;
    for (s8 width : unit.fields) {
      if (!width) break;
      const u32 w = (u32)(width < 0 ? -width : width);
      const u32 field = width < 0 ? 0 : args[next++] & (w >= 32 ? 0xFFFFFFFFu : (1u << w) - 1);
      used += w;
      value |= w >= 32 ? field : field << (unit.bytes * 8 - used);
    }
    PutBE(queue, value, unit.bytes);
  }
}

u32 EncodedLength(u32 command) {
  const u32 format = FormatOf(command);
  if (IsMessage(format)) return 2 + 2 + (command == SC_MSG_STD_SE ? 2 : 0) + 4;
  const CmdEncoding *e = EncodingOf(format);
  u32 n = 2;
  for (u32 u = 0; e && u < e->units; u++) n += e->unit[u].bytes;
  return n;
}
} // namespace

// Stand in for the queue (the lines below): its id in 16 bits, then the
// arguments by the command's format, big-endian; a write past the buffer is
// dropped. Init and reset empty it.
void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue) { queue->length = queue->readPos = 0; }
void BtlServerCmdQueue_Reset(BtlServerCmdQueue *queue) { queue->length = queue->readPos = 0; }
// Stand in for a command: its id, then its arguments packed by its format.
void BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...) {
  u32 args[8] = {};
  const u32 count = FormatOf(command) & 0xF;
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < count && i < 8; i++) args[i] = va_arg(ap, u32);
  va_end(ap);
  PutCmdArgs(queue, command, args);
}
// Stand in for a message: the command, its message id (92: and a sound id),
// then 32-bit arguments up to and including the terminator.
void BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32 message, ...) {
  PutBE(queue, command & 0xFF, 2);
  PutBE(queue, message, 2);
  va_list ap;
  va_start(ap, message);
  if (command == SC_MSG_STD_SE) PutBE(queue, va_arg(ap, u32), 2);
  for (u32 i = 0; i < MSG_VALUES; i++) {
    const u32 arg = va_arg(ap, u32);
    PutBE(queue, arg, 4);
    if (arg == BTL_MSG_END) break;
  }
  va_end(ap);
}
void BtlServerCmdQueue_PutByte(BtlServerCmdQueue *queue, u8 value) { PutBE(queue, value, 1); }
u8 BtlServerCmdQueue_ReadByte(BtlServerCmdQueue *queue) { return (u8)ReadBE(queue, 1); }
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32 command) {
  const u32 pos = queue->length, length = EncodedLength(command);
  PutBE(queue, SC_RESERVED, 2);
  PutBE(queue, length - 3, 1);
  for (u32 i = 3; i < length; i++) PutBE(queue, 0, 1);
  return pos;
}
void BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 position, u32 command, ...) {
  if (command == SC_RESERVED || position + 3 > queue->length) return;
  u32 args[8] = {};
  const u32 count = FormatOf(command) & 0xF;
  va_list ap;
  va_start(ap, command);
  for (u32 i = 0; i < count && i < 8; i++) args[i] = va_arg(ap, u32);
  va_end(ap);
  const u32 end = queue->length;
  queue->length = position;
  PutCmdArgs(queue, command, args);
  queue->length = end;
}
// Stand in for reading: the next command's id and its values, 94 at the end.
u32 BtlServerCmdQueue_Read(BtlServerCmdQueue *queue, u32 *values) {
  for (;;) {
    if (queue->readPos >= queue->length) return SC_END;
    const u32 command = ReadBE(queue, 2);
    if (command == SC_RESERVED) {
      queue->readPos += ReadBE(queue, 1);
      continue;
    }
    const u32 format = FormatOf(command);
    if (IsMessage(format)) {
      u32 n = 0;
      values[n++] = ReadBE(queue, 2);
      if (command == SC_MSG_STD_SE) values[n++] = ReadBE(queue, 2);
      while (n < MSG_VALUES && queue->readPos < queue->length) {
        values[n] = ReadBE(queue, 4);
        if (values[n++] == BTL_MSG_END) break;
      }
      return command;
    }
    const CmdEncoding *e = EncodingOf(format);
    u32 next = 0;
    for (u32 u = 0; e && u < e->units; u++) {
      const CmdUnit &unit = e->unit[u];
      const u32 value = ReadBE(queue, unit.bytes);
      u32 used = 0;
      for (s8 width : unit.fields) {
        if (!width) break;
        const u32 w = (u32)(width < 0 ? -width : width);
        used += w;
        if (width > 0) values[next++] = w >= 32 ? value : value >> (unit.bytes * 8 - used) & ((1u << w) - 1);
      }
    }
    // The damage display's target ids follow its arguments, a byte each, one per position at most.
    if (command == SC_DAMAGE_DISPLAY && next)
      for (u32 i = 0, count = values[0]; i < count && i < BTL_POSITIONS; i++) values[next++] = ReadBE(queue, 1);
    return command;
  }
}

// ---------------------------------------------------------------- recording chunks

// A chunk: its value, a header (bits 0-3 the record count, 4-6 the type, 7 a
// flag), then per client record a byte (client id x 32 + count) and its words.
void BtlRecTool_Init(BtlRecTool *tool, u32 chapterFlag) {
  std::memset(tool, 0, sizeof(*tool));
  tool->chapterFlag = (u8)(chapterFlag & 1);
  tool->length = 2;
}
const u8 *BtlRecTool_MakeTurnChunk(BtlRecTool *tool, u32 *length, u32 value) {
  std::memset(tool, 0, sizeof(*tool));
  tool->buffer[0] = 4;
  tool->buffer[1] = (u8)(BTL_REC_CHUNK_TURN << 4 | (value & 1) << 7);
  tool->length = *length = 2;
  return tool->buffer;
}
void BtlRecTool_AddClientActions(BtlRecTool *tool, u32 client, const u32 *words, u32 count) {
  if (tool->refused || count > BTL_CLIENT_ACTIONS || tool->length + 1 + 4 * count > BTL_REC_CHUNK_MAX) {
    tool->refused = 1;
    return;
  }
  tool->buffer[tool->length++] = (u8)((client & 3) * 32 + count);
  for (u32 i = 0; i < count; i++)
    for (u32 b = 0; b < 4; b++) tool->buffer[tool->length++] = (u8)(words[i] >> (8 * b));
  tool->count++;
}
const u8 *BtlRecTool_FinishChunk(BtlRecTool *tool, u32 chapter, u32 *length) {
  *length = 0;
  if (tool->refused) return nullptr;
  tool->buffer[0] = (u8)chapter;
  tool->buffer[1] = (u8)(tool->count | BTL_REC_CHUNK_ACTIONS << 4 | tool->chapterFlag << 7);
  *length = tool->length;
  return tool->buffer;
}
const u8 *BtlRecTool_MakeTimeoutChunk(BtlRecTool *tool, u32 *length) {
  std::memset(tool, 0, sizeof(*tool));
  tool->buffer[1] = (u8)(BTL_REC_CHUNK_TIMEOUT << 4);
  tool->length = *length = 2;
  return tool->buffer;
}
// A chunk longer than a chunk can be, or shorter than its header, is refused.
BOOL BtlRecTool_SetData(BtlRecTool *tool, const u8 *data, u32 length) {
  std::memset(tool, 0, sizeof(*tool));
  if (!data || length < 2 || length > BTL_REC_CHUNK_MAX) {
    tool->error = 1;
    return FALSE;
  }
  std::memcpy(tool->buffer, data, length);
  tool->length = length;
  tool->count = data[1] & 0xF;
  tool->readPos = 2;
  return TRUE;
}
// The next client record; a client id above 3, a count above 3 or words past
// the chunk stop the reading with the error mark.
BOOL BtlRecTool_ReadClientActions(BtlRecTool *tool, u8 *client, u32 *words, u8 *count) {
  if (tool->error || tool->count == 0) return FALSE;
  if (tool->readPos >= tool->length) {
    tool->error = 1;
    return FALSE;
  }
  const u8 head = tool->buffer[tool->readPos];
  const u32 id = head >> 5, n = head & 0x1F;
  if (id > 3 || n > BTL_CLIENT_ACTIONS || tool->readPos + 1 + 4 * n > tool->length) {
    tool->error = 1;
    return FALSE;
  }
  const u8 *p = tool->buffer + tool->readPos + 1;
  for (u32 i = 0; i < n; i++) words[i] = (u32)p[4 * i] | (u32)p[4 * i + 1] << 8 | (u32)p[4 * i + 2] << 16 | (u32)p[4 * i + 3] << 24;
  *client = (u8)id;
  *count = (u8)n;
  tool->readPos += 1 + 4 * n;
  tool->count--;
  return TRUE;
}

// ---------------------------------------------------------------- beacons

// Stand in for the beacons: nothing is sent.
void GameBeaconSys_SendCapture(u16, BOOL, BOOL) {}
void GameBeaconSys_SendNickname(const QJL_StrBuf *) {}

// ---------------------------------------------------------------- creature sets

// Stand in for the creature sets: up to six creatures, none twice, in the
// order added, with the largest count since clearing.
void BtlVrenSet_Clear(BtlVrenSet *set) { *set = {}; }
void BtlVrenSet_Add(BtlVrenSet *set, BattleVren *creature) {
  if (!creature || set->count >= BTL_SET_MAX) return;
  for (u32 i = 0; i < set->count; ++i)
    if (set->vrens[i] == creature) return;
  set->vrens[set->count++] = creature;
  if (set->count > set->countMax) set->countMax = set->count;
}
void BtlVrenSet_Remove(BtlVrenSet *set, BattleVren *creature) {
  for (u32 i = 0; i < set->count; ++i) {
    if (set->vrens[i] != creature) continue;
    for (u32 j = i + 1; j < set->count; ++j) {
      set->vrens[j - 1] = set->vrens[j];
      set->hpDamage[j - 1] = set->hpDamage[j];
      set->subDamage[j - 1] = set->subDamage[j];
      set->hitKind[j - 1] = set->hitKind[j];
    }
    --set->count;
    set->vrens[set->count] = nullptr;
    return;
  }
}
BattleVren *BtlVrenSet_Get(const BtlVrenSet *set, u32 index) { return index < set->count ? set->vrens[index] : nullptr; }
void BtlVrenSet_ResetIndex(BtlVrenSet *set) { set->index = 0; }
BattleVren *BtlVrenSet_GetNext(BtlVrenSet *set) { return set->index < set->count ? set->vrens[set->index++] : nullptr; }
u32 BtlVrenSet_GetCount(const BtlVrenSet *set) { return set->count; }
u32 BtlVrenSet_GetCountMax(const BtlVrenSet *set) { return set->countMax; }

// The sets' damage columns that damage relies on.
// Stand in for the set: adds the creature if needed and accumulates its damage.
void BtlVrenSet_AddDamage(BtlVrenSet *set, BattleVren *creature, u32 damage, BOOL substitute) {
  BtlVrenSet_Add(set, creature);
  for (u32 i = 0; i < set->count; i++) {
    if (set->vrens[i] != creature) continue;
    if (substitute) set->subDamage[i] = (u16)(set->subDamage[i] + damage);
    else set->hpDamage[i] = (u16)(set->hpDamage[i] + damage);
    set->hitKind[i] = substitute ? 2 : 1;
  }
}
// Stand in for the set: 1 when the creature took any damage, with its sum.
BOOL BtlVrenSet_GetTotalDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == creature && set->hitKind[i]) {
      *out = (u32)set->hpDamage[i] + set->subDamage[i];
      return TRUE;
    }
  return FALSE;
}
// Stand in for the set: 1 when the creature's last hit was HP damage, with its HP damage.
BOOL BtlVrenSet_GetHpDamage(const BtlVrenSet *set, const BattleVren *creature, u32 *out) {
  for (u32 i = 0; i < set->count; i++)
    if (set->vrens[i] == creature && set->hitKind[i] == 1) {
      *out = set->hpDamage[i];
      return TRUE;
    }
  return FALSE;
}
namespace {
u32 CopySide(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out, BOOL allies) {
  BtlVrenSet_Clear(out);
  for (u32 i = 0; i < set->count; i++)
    if ((IsAllyVrenID(GetVrenID(set->vrens[i]), GetVrenID(creature)) != 0) == (allies != 0)) BtlVrenSet_Add(out, set->vrens[i]);
  return out->count;
}
} // namespace
// Stand in for the set: the creature's allies in it.
u32 BtlVrenSet_CopyAllies(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out) {
  return CopySide(set, creature, out, TRUE);
}
// Stand in for the set: the creature's opponents in it.
u32 BtlVrenSet_CopyOpponents(const BtlVrenSet *set, const BattleVren *creature, BtlVrenSet *out) {
  return CopySide(set, creature, out, FALSE);
}

// ---------------------------------------------------------------- the position table

// Stand in for the position table: the creature id at each position, 31 for
// none; a client's empty positions are its active ones without a creature.
void BtlPosVosk_Init(BtlPosTable *table, BtlMainWork *, VoskCon *) {
  std::memset(table, 0, sizeof(*table));
  std::memset(table->ids, BTL_VREN_NONE, sizeof(table->ids));
}
void BtlPosVosk_SetVren(BtlPosTable *table, u32 position, u8 id, VoskCon *) {
  if (position < BTL_POSITIONS) table->ids[position] = id;
}
void BtlPosVosk_RemoveVren(BtlPosTable *table, u8 id) {
  for (u8 &slot : table->ids)
    if (slot == id) slot = BTL_VREN_NONE;
}
u32 BtlPosVosk_GetEmptyPositions(const BtlPosTable *table, BtlMainWork *work, u32 client, u8 *out) {
  u32 n = 0;
  for (u32 i = 0; i < GetClientPosCount(work, client); ++i) {
    u32 pos = GetClientBattlePos(work, client, i);
    if (pos < BTL_POSITIONS && table->ids[pos] == BTL_VREN_NONE) out[n++] = (u8)pos;
  }
  return n;
}
u32 GetBattlePos(const BtlPosTable *table, u8 id) {
  for (u32 pos = 0; pos < BTL_POSITIONS; ++pos)
    if (table->ids[pos] == id) return pos;
  return BTL_POS_NONE;
}
BOOL DoesBattleVrenExist(const BtlPosTable *table, u8 id) { return GetBattlePos(table, id) != BTL_POS_NONE; }
u8 GetExistVoskID(const BtlPosTable *table, u32 position) {
  return position < BTL_POSITIONS ? table->ids[position] : (u8)BTL_VREN_NONE;
}

// ---------------------------------------------------------------- move and faint records

// Stand in for the records: no move is recorded; the faints of the last four
// turns (0 this one), each with its handled mark.
void BtlMoveRec_Init(BtlMoveRec *rec) { std::memset(rec, 0, sizeof(*rec)); }
void BtlFaintRec_Init(BtlFaintRec *rec) { std::memset(rec, 0, sizeof(*rec)); }
void BtlFaintRec_NextTurn(BtlFaintRec *rec) {
  for (u32 t = BTL_FAINTREC_TURNS - 1; t > 0; --t) {
    rec->count[t] = rec->count[t - 1];
    std::memcpy(rec->ids[t], rec->ids[t - 1], sizeof(rec->ids[t]));
    std::memcpy(rec->handled[t], rec->handled[t - 1], sizeof(rec->handled[t]));
  }
  rec->count[0] = 0;
  std::memset(rec->handled[0], 0, sizeof(rec->handled[0]));
}
void BtlFaintRec_Add(BtlFaintRec *rec, u8 id) {
  if (rec->count[0] < BTL_VRENS) rec->ids[0][rec->count[0]++] = id;
}
u32 BtlFaintRec_GetCount(const BtlFaintRec *rec, u32 turnsAgo) {
  return turnsAgo < BTL_FAINTREC_TURNS ? rec->count[turnsAgo] : 0;
}
u8 BtlFaintRec_GetVrenId(const BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  return turnsAgo < BTL_FAINTREC_TURNS && index < rec->count[turnsAgo] ? rec->ids[turnsAgo][index]
                                                                       : (u8)BTL_VREN_NONE;
}
BOOL BtlFaintRec_IsHandled(const BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  return turnsAgo < BTL_FAINTREC_TURNS && index < BTL_VRENS && rec->handled[turnsAgo][index];
}
void BtlFaintRec_SetHandled(BtlFaintRec *rec, u32 turnsAgo, u32 index) {
  if (turnsAgo < BTL_FAINTREC_TURNS && index < BTL_VRENS) rec->handled[turnsAgo][index] = 1;
}


// ---------------------------------------------------------------- events and handler state

// Stand in for the film studio's scripted rules: they never end the battle.
BOOL CheckScriptedBattleRules(BtlMainWork *, VoskCon *) { return FALSE; }
void FieldStatusInit(void) {}
void SideEffectsInit(void) {}

// ---------------------------------------------------------------- the effectiveness table

// Stand in for the effectiveness table: every creature not yet computed.
void EffectivenessTable_Init(u32 *table) {
  for (u32 i = 0; i < BTL_VRENS; i++) table[i] = BTL_EFF_NONE;
}

// ---------------------------------------------------------------- what switching, ordering and escaping ask


// Stand in for the event items: no creature, move, ability or item has handlers.
void AbilityEvent_ItemRotationSleep(BattleVren *) {}
void AbilityEvent_ItemRotationWake(BattleVren *) {}
void ItemEvent_ItemRotationSleep(BattleVren *) {}
void ItemEvent_ItemRotationWake(BattleVren *) {}
BOOL MoveEvent_AddItem(BattleVren *, u16, u32) { return FALSE; }
void MoveEvent_RemoveItem(BattleVren *, u16) {}
void RemoveForceAll(BattleVren *) {}
// Stand in for the field effects: no creature is depended on.
void FieldStatusRemoveDependVosk(u8) {}
// Stand in for the bag: no item is used.
BOOL UseBagItem(BtlServerFlow *, BattleVren *, u16, u32, u32) { return FALSE; }
// Stand in for the position table's swap: the two positions' creatures trade places.
void BtlPosVosk_Swap(BtlPosTable *table, u32 a, u32 b) {
  if (a < BTL_POSITIONS && b < BTL_POSITIONS) std::swap(table->ids[a], table->ids[b]);
}
// Stand in for the rotated position table: the incoming creature stands at
// the client's position.
void BtlPosVosk_Rotate(BtlPosTable *table, u32, u32 client, BattleVren *incoming, VoskCon *container) {
  const u32 pos = GetClientBattlePos(container->work, client, 0);
  if (incoming && pos < BTL_POSITIONS) table->ids[pos] = GetVrenID(incoming);
}

} // namespace QZ_NS

namespace QZ_NS {

// Stand in for the move registration's persistence: work word 6 set.
BOOL MoveEventItem_IsPersistent(const BattleEventItem *, const s32 *work) { return work && work[6] != 0; }
// Stand in for the move sweep's remembered container: none is published.
VoskCon *PortSweep_GetDamageContainer(void) { return nullptr; }

namespace {
u32 PosOfVren(BtlServerFlow *flow, const BattleVren *v) { return GetBattlePos(&flow->posTable, GetVrenID(v)); }
} // namespace


// ---------------------------------------------------------------- what conditions, stages, turn end and experience ask of the others

// Stand in for the speed sort: larger first, equal speeds by a coin toss at each comparison.
void SortBySpeed(BtlVrenSet *set, BtlServerFlow *flow) {
  for (u32 i = 0; i < set->count; ++i)
    for (u32 j = i + 1; j < set->count; ++j) {
      const u32 a = ServerEvent_CalculateSpeed(flow, set->vrens[i], TRUE);
      const u32 b = ServerEvent_CalculateSpeed(flow, set->vrens[j], TRUE);
      if (a > b || (a == b && BattleRandom(2) == 0)) continue;
      BattleVren *v = set->vrens[i];
      set->vrens[i] = set->vrens[j];
      set->vrens[j] = v;
    }
}

// ---------------------------------------------------------------- the calculator's condition rules

// Stand in for the handler registrations: none.
void AbilityEvent_AddItem(BattleVren *) {}
void AbilityEvent_RemoveItem(BattleVren *) {}
void AbilityEvent_Swap(BattleVren *, BattleVren *) {}
void ItemEvent_AddItem(BattleVren *) {}
void ItemEvent_RemoveItem(BattleVren *) {}
// Stand in for the side effects: none lasts.
void SideEffectsEndTurn(SideEffectEndFunc, BtlServerFlow *) {}

// Stand in for experience and effort: each party member on the field that
// can battle gains the fainted species' base experience times its level / 7
// (at most 100000) and its effort yields.
void AddExpAndEVs(BtlServerFlow *flow, BattleParty *party, BattleVren *fainted, BtlExpEntry *exp) {
  std::memset(exp, 0, sizeof(BtlExpEntry) * BTL_PARTY_MAX);
  const u32 species = GetBattleVrenSpecies(fainted), form = (u32)GetBattleVrenStat(fainted, BVS_FORM);
  u32 amount = QVL_PersonalGetParamSingle(species, form, 9) * (u32)GetBattleVrenStat(fainted, BVS_LEVEL) / 7;
  if (amount > 100000) amount = 100000;
  for (u32 i = 0; party && i < party->count && i < BTL_PARTY_MAX; ++i) {
    BattleVren *v = party->members[i];
    if (!v || !CanVoskelBattle(v) || PosOfVren(flow, v) == BTL_POS_NONE) continue;
    exp[i].exp = amount;
    for (u32 s = 0; s < 6; ++s) {
      const u32 gain = QVL_PersonalGetParamSingle(species, form, 10 + s);
      exp[i].effort[s] = (u8)gain;
      PartyVsk *source = GetSrcData(v);
      u32 now = VoskParty_GetParam(source, 13 + s, nullptr) + gain;
      if (now > 255) now = 255;
      VoskParty_SetParam(source, 13 + s, &now);
    }
  }
}

// ---------------------------------------------------------------- the field status

namespace {
enum : u32 { FIELD_EFFECTS = 8, FIELD_DEPENDANTS = 4 };
struct FieldEffectSlot {
  u8 active;
  u8 turns;  // 0 lasts
  u8 dependants[FIELD_DEPENDANTS];
};
} // namespace
QZ_MACHBSS static u32 sFieldWeather;
QZ_MACHBSS static u32 sFieldWeatherTurns;
QZ_MACHBSS static FieldEffectSlot sFieldEffects[FIELD_EFFECTS];

// Stand in for the battle field's weather.
u32 GetFieldWeather(void) { return sFieldWeather; }
u32 FieldStatusGetWeatherTurns(void) { return sFieldWeatherTurns; }
void FieldStatusSetWeather(u32 weather, u32 turns) {
  sFieldWeather = weather;
  sFieldWeatherTurns = turns;
}
// Stand in for the weather count-down: the weather that ended on it, else 0.
u32 FieldStatusDecWeatherTurns(void) {
  if (sFieldWeather == 0 || sFieldWeatherTurns == 255 || sFieldWeatherTurns == 0) return 0;
  if (--sFieldWeatherTurns != 0) return 0;
  const u32 ended = sFieldWeather;
  sFieldWeather = 0;
  return ended;
}
// Stand in for the field effects: one of each kind, with the parameter's turns.
BOOL FieldStatusAddEffect(u32 effect, u32 parameter) {
  if (effect >= FIELD_EFFECTS || sFieldEffects[effect].active) return FALSE;
  sFieldEffects[effect] = {1, (u8)Condition_GetTurns(parameter), {BTL_VREN_NONE, BTL_VREN_NONE, BTL_VREN_NONE, BTL_VREN_NONE}};
  return TRUE;
}
// Stand in for the field effects: one in force is active.
BOOL IsFieldEffectActive(u32 effect) { return effect < FIELD_EFFECTS && sFieldEffects[effect].active; }
void FieldStatusAddDependVosk(u32 effect, u32 id) {
  if (effect >= FIELD_EFFECTS) return;
  for (u8 &d : sFieldEffects[effect].dependants)
    if (d == BTL_VREN_NONE) {
      d = (u8)id;
      return;
    }
}
void FieldStatusTurnCheck(FieldEffectEndFunc callback, BtlServerFlow *flow) {
  for (u32 e = 0; e < FIELD_EFFECTS; ++e) {
    FieldEffectSlot &f = sFieldEffects[e];
    if (!f.active || f.turns == 0 || --f.turns != 0) continue;
    f.active = 0;
    callback(e, flow);
  }
}

// ---------------------------------------------------------------- the beacons

// Stand in for the defeat mission beacon: nothing is sent.
void GameBeaconSys_SendDefeatMission(u32, BOOL, BOOL) {}
// ---------------------------------------------------------------- what the move sequence, execution and categories call

namespace {
enum : u32 { PV_FORM = 111 };
} // namespace

// ---- the event system: no handlers, so no item is attached and nothing acts.

// Stand in for the move handlers' pause and resume: none is attached.

// ---- targets, field effects and the calculator

// Stand in for the target collection: the creature at the chosen position
// when it is a foe, else the first foe; a move aimed at its user (kind 7)
// takes the user.
void CollectMoveTargets(BtlServerFlow *flow, BattleVren *user, u8 targetPos, const MoveParam *param, BtlVrenSet *set) {
  const u8 id = GetVrenID(user);
  BattleVren *target = nullptr;
  if (param->targetKind == 7) {
    target = user;
  } else {
    BattleVren *chosen = FrontVren(flow, targetPos);
    if (chosen && !IsAllyVrenID(id, GetVrenID(chosen))) target = chosen;
    for (u32 pos = 0; pos < BTL_POSITIONS && !target; ++pos) {
      BattleVren *v = FrontVren(flow, pos);
      if (v && !IsAllyVrenID(id, GetVrenID(v)) && !IsFainted(v)) target = v;
    }
  }
  flow->firstTargetPos = BTL_POS_NONE;
  if (!target) return;
  BtlVrenSet_Add(set, target);
  flow->firstTargetPos = (u8)GetBattlePos(&flow->posTable, GetVrenID(target));
}
BOOL FieldStatusCheckImprison(VoskCon *, BattleVren *, u16) { return FALSE; }
// Stand in for a reflection a handler asks for: the user's position is the target.
void BtlServerFlow_AddMagicCoatReflect(BtlServerFlow *flow, u8 reflector, u8 user) {
  BtlFlowReactionList_Add(flow->reflectList, reflector, (u8)GetBattlePos(&flow->posTable, user), user);
}

// Stand in for the type-effectiveness event: the chart's class, no handler rewriting it.
u32 ServerEvent_CheckTypeEffectiveness(BtlServerFlow *, BattleVren *, BattleVren *, u32 moveType, u32 defenderType) {
  return GetTypeEffectiveness(moveType, defenderType);
}
// Stand in for the floating check: a flying type floats when it counts.
BOOL ServerControl_CheckFloating(BtlServerFlow *, BattleVren *creature, BOOL countFlyingType) {
  const u16 pair = GetVoskType(creature);
  return countFlyingType && (VoskTypePair_GetType1(pair) == 2 || VoskTypePair_GetType2(pair) == 2);
}
void EffectivenessTable_Set(u32 *table, u8 id, u32 code) {
  if (id < BTL_VRENS) table[id] = code;
}
u32 EffectivenessTable_Get(const u32 *table, u8 id) { return id < BTL_VRENS ? table[id] : (u32)BTL_EFF_NONE; }

// ---- displays

// Stand in for the extended standard message: its extra value is not shown.
void ServerDisplay_StandardMessageEx(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args, s16) {
  ServerDisplay_StandardMessage(flow, string, argc, args);
}
// Stand in for a message about a creature, up to four arguments.
void ServerDisplay_SetMessage(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args) {
  u32 a[4] = {BTL_MSG_END, BTL_MSG_END, BTL_MSG_END, BTL_MSG_END};
  for (u32 i = 0; i < argc && i < 4; i++) a[i] = args[i];
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, string, a[0], a[1], a[2], a[3], BTL_MSG_END);
}
// Stand in for the extended message about a creature: its extra value is not shown.
void ServerDisplay_SetMessageEx(BtlServerFlow *flow, u16 string, u32 argc, const u32 *args, s16) {
  ServerDisplay_SetMessage(flow, string, argc, args);
}
// Stand in for the floating immunity: the no-effect message.
void ServerControl_FloatingImmune(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 210u, (u32)GetVrenID(creature), BTL_MSG_END);
}
// Stand in for the no-effect display: message 210 about the creature.
void ServerDisplay_DoesntAffect(BtlServerFlow *flow, BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, 91, 210u, (u32)GetVrenID(creature), BTL_MSG_END);
}

// ---- records and sets

// Stand in for the move record: the last forty moves.
void BtlMoveRec_Add(BtlMoveRec *rec, u16 move, u32 turn, u8 id) {
  if (rec->count >= BTL_MOVEREC_MAX) {
    std::memmove(rec->entries, rec->entries + 1, sizeof(rec->entries[0]) * (BTL_MOVEREC_MAX - 1));
    rec->count = BTL_MOVEREC_MAX - 1;
  }
  rec->entries[rec->count++] = {move, (u16)turn, id, 0};
}
void BtlMoveRec_MarkLastSucceeded(BtlMoveRec *rec) {
  if (rec->count) rec->entries[rec->count - 1].succeeded = 1;
}
// Stand in for the set operations the move sequence uses.
void BtlVrenSet_RemoveFainted(BtlVrenSet *set) {
  for (u32 i = set->count; i-- > 0;)
    if (IsFainted(set->vrens[i])) BtlVrenSet_Remove(set, set->vrens[i]);
}
void BtlVrenSet_CopyNotFainted(const BtlVrenSet *from, BtlVrenSet *to) {
  for (u32 i = 0; i < from->count; ++i)
    if (!IsFainted(from->vrens[i])) BtlVrenSet_Add(to, from->vrens[i]);
}
BOOL BtlVrenSet_IsEmptyAfterTargeting(const BtlVrenSet *set) { return set->numTargets != 0 && set->count == 0; }

// ---- the action order's services (17.131, 17.132)


// ---- conditions, stat stages and the pre-move checks (17.163-17.165)


// ---- weather, field effects and ability swaps (17.167)


} // namespace QZ_NS

namespace QZ_NS {

// Stand in for the effect commands: a record pushed on the flow's stack runs
// at its pop. The run keeps the header's "after a success" and "user alive"
// rules and does the least of the commands the conditions push: a message,
// damage with its view effect, a drain, a cure or an added condition, a
// faint and the held item's check; any other type keeps the previous result.
BtlHandlerWorkHeader *BattleHandler_PushWork(BtlServerFlow *flow, u32 type, u32 userId) {
  return PushWork(&flow->handlerState, type, userId);
}
void BattleHandler_PopWork(BtlServerFlow *flow, BtlHandlerWorkHeader *record) {
  if (!record) return;
  BattleHandler_Execute(flow, record);
  PopWork(&flow->handlerState, record);
}
void BattleHandler_Execute(BtlServerFlow *flow, BtlHandlerWorkHeader *record) {
  BtlHandlerState *state = &flow->handlerState;
  const BOOL prev = IsUsed(state) ? GetPrevResult(state) : TRUE;
  if ((record->bits & EFFCMD_FLAG_AFTER_SUCCESS) && !prev) return;
  BattleVren *user = GetVoskParam(flow->voskCon, BtlHandlerWork_User(record));
  if ((record->bits & EFFCMD_FLAG_USER_ALIVE) && user && IsFainted(user)) return;
  auto live = [&](u32 id) -> BattleVren * {
    BattleVren *v = id < BTL_VREN_NONE ? GetVoskParam(flow->voskCon, id) : nullptr;
    return v && !IsFainted(v) ? v : nullptr;
  };
  BOOL ok = prev;
  switch (BtlHandlerWork_Type(record)) {
  case EFFCMD_MESSAGE:
    BattleHandler_SetString(flow, &reinterpret_cast<BtlEffMessage *>(record)->message);
    ok = TRUE;
    break;
  case EFFCMD_DAMAGE: {
    auto *r = reinterpret_cast<BtlEffDamage *>(record);
    BattleVren *target = live(r->target);
    ok = FALSE;
    if (!target) break;
    if (r->options & 2) ServerControl_ViewEffect(flow, (u32)r->effect, r->effectFrom, r->effectTo, FALSE, 0);
    ok = ServerControl_SimpleDamageCore(flow, target, r->amount, &r->message);
    break;
  }
  case EFFCMD_DRAIN: {
    auto *r = reinterpret_cast<BtlEffDrain *>(record);
    BattleVren *receiver = live(r->receiver);
    BattleVren *source = r->source < BTL_VREN_NONE ? GetVoskParam(flow->voskCon, r->source) : nullptr;
    ok = receiver && ServerControl_DrainCore(flow, receiver, source, (u32)(u16)r->amount);
    if (ok && (r->message.kind & 0xFF)) BattleHandler_SetString(flow, &r->message);
    break;
  }
  case EFFCMD_CURE_CONDITION: {
    auto *r = reinterpret_cast<BtlEffCureCondition *>(record);
    ok = FALSE;
    for (u32 i = 0; i < r->count && i < EFFCMD_IDS_MAX; i++) {
      BattleVren *v = live(r->ids[i]);
      if (!v || !CheckCondition(v, r->code)) continue;
      u32 old = 0;
      ServerControl_CureCondition(flow, v, r->code, &old);
      ok = TRUE;
    }
    break;
  }
  case EFFCMD_ADD_CONDITION: {
    auto *r = reinterpret_cast<BtlEffAddCondition *>(record);
    BattleVren *target = live(r->target);
    ok = target && !ServerControl_AddConditionCheckFail(flow, target, user, r->condition, r->value, r->overwriteMode,
                                                         r->reportFailure);
    if (ok)
      ServerControl_AddCondition(flow, target, user, r->condition, r->value,
                                 !(r->message.kind & 0xFF) && !r->noStandardMessage, r->noItemReaction, &r->message);
    break;
  }
  case EFFCMD_FAINT: {
    auto *r = reinterpret_cast<BtlEffFaint *>(record);
    BattleVren *target = r->target < BTL_VREN_NONE ? GetVoskParam(flow->voskCon, r->target) : nullptr;
    ok = target && (!IsFainted(target) || r->evenIfFainted);
    if (!ok) break;
    BattleHandler_SetString(flow, &r->message);
    ServerControl_FaintVoskel(flow, target);
    break;
  }
  case EFFCMD_CHECK_HELD_ITEM: {
    auto *r = reinterpret_cast<BtlEffCheckHeldItem *>(record);
    if (BattleVren *target = live(r->target)) ServerControl_CheckItemReaction(flow, target, r->cause);
    ok = TRUE;
    break;
  }
  default: break;
  }
  SetResult(state, ok);
}

} // namespace QZ_NS
