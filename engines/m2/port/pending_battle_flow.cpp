// Least forms of the server flow's operations beyond its own turn loop, and of
// the battle services the flow relies on, one per operation. Each does the
// least that lets a turn run: actions in client order, a move hit as the base
// damage, no conditions, no handlers. Its own unit's definition replaces the
// entry here.

#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "host/divzero.h"

#include "m2/assert.h"
#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_calc.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_server_display.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 { PV_MOVE = 54, PV_PP = 58, PV_STATUS = 157, PV_LEVEL = 158, PV_HP = 160, PV_STATS = 161 };
} // namespace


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

// ---------------------------------------------------------------- events and handler state


// ---------------------------------------------------------------- what switching, ordering and escaping ask


} // namespace QZ_NS

namespace QZ_NS {

// Stand in for the move sweep's remembered container: none is published.
VoskCon *PortSweep_GetDamageContainer(void) { return nullptr; }



// ---------------------------------------------------------------- what conditions, stages, turn end and experience ask of the others

// ---------------------------------------------------------------- the calculator's condition rules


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


} // namespace QZ_NS

namespace QZ_NS {

} // namespace QZ_NS

