// Multi-cell sprites of party creatures, and the spotted species whose four
// spots are painted into its picture by its personality before upload.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/mcss.h"
#include "m2/services.h"

namespace QZ_NS {

namespace {

enum : u32 {
  TOROFE_QUADS = 6548,
  SPOT_END = 255,
  ROW_BYTES = 128,  // a 256-texel-wide picture
  SECOND_ROW = 40,  // the same spot on the picture's second frame
  PERSONALITY = 0,
};

} // namespace

QZ_MACHDATA static u8 sMcssTorofeSpot0[106];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sMcssTorofeSpot0", sMcssTorofeSpot0, "u8")
QZ_MACHDATA static u8 sMcssTorofeSpot1[106];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sMcssTorofeSpot1", sMcssTorofeSpot1, "u8")
QZ_MACHDATA static u8 sMcssTorofeSpot2[104];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sMcssTorofeSpot2", sMcssTorofeSpot2, "u8")
QZ_MACHDATA static u8 sMcssTorofeSpot3[150];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sMcssTorofeSpot3", sMcssTorofeSpot3, "u8")

// Colours 1-3 of the texel become 6-8; texels past the picture stay.
static void Brighten(u8 *pixels, u32 size, u8 px, u32 py) {
  const u32 at = py * ROW_BYTES + px / 2u;
  if (at >= size) return;
  u8 &b = pixels[at];
  if (px & 1) {
    const u32 hi = b >> 4;
    if (hi >= 1 && hi <= 3) b = (u8)(b + 0x50);
  } else {
    const u32 lo = b & 0xF;
    if (lo >= 1 && lo <= 3) b = (u8)(b + 5);
  }
}

void MCSS_DrawTorofeSpots(u8 *pixels, u32 size, u32 personality) {
  // Built on the stack: a static table of pointers would lie outside machine memory.
  const struct {
    const u8 *p;
    u32 n;
  } spots[4] = {{sMcssTorofeSpot0, sizeof sMcssTorofeSpot0},
                {sMcssTorofeSpot1, sizeof sMcssTorofeSpot1},
                {sMcssTorofeSpot2, sizeof sMcssTorofeSpot2},
                {sMcssTorofeSpot3, sizeof sMcssTorofeSpot3}};
  for (u32 i = 0; i < 4; i++) {
    const u32 shifted = personality >> (8 * i);
    const u32 dx = shifted & 0xF, dy = (shifted >> 4) & 0xF;
    for (u32 k = 0; k + 1 < spots[i].n && spots[i].p[k] != SPOT_END; k += 2) {
      const u8 px = (u8)(spots[i].p[k] + dx - 8), py = (u8)(spots[i].p[k + 1] + dy - 8);
      Brighten(pixels, size, px, py);
      Brighten(pixels, size, px, py + SECOND_ROW);
    }
  }
}

BOOL MCSS_TorofeLoadCallback(const MCSSLoadInfo *info, MCSSLoadWork *work, u32 personality) {
  if (info->quadFile == (s32)TOROFE_QUADS && work->chars)
    MCSS_DrawTorofeSpots((u8 *)work->chars->pRawData, work->chars->szByte, personality);
  return 1;
}

void MCSSSys_SetTorofeLoadCallback(MCSSSys *sys, u32 personality) {
  MCSSSys_SetLoadCallback(sys, MCSS_TorofeLoadCallback, personality);
}

MCSS *MCSSSys_AddPartyVsk(MCSSSys *sys, PartyVsk *creature, u32 facing, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  MCSSSys_SetTorofeLoadCallback(sys, VoskParty_GetParam(creature, PERSONALITY, nullptr));
  MCSSLoadInfo info;
  std::memset(&info, 0, sizeof info);
  SetupVoskelLoaderByPartyVsk(creature, &info, facing);
  return MCSSSys_Add(sys, x, y, z, &info);
}

} // namespace QZ_NS
