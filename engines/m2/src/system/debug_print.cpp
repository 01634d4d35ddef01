// The debug print surface: the main screen turned into a text surface of
// 32 x 8 characters, a message printed on it, and the game stopped.
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "base/machine_mem.h"

#include "m2/text_print.h"

namespace QZ_NS {

enum : u32 { SURFACE_W = 32, SURFACE_H = 8, SURFACE_BYTES = SURFACE_W * SURFACE_H * 32 };

QZ_MACHBSS static QJL_TextPrintParam sDebugPrint;

QJL_TextPrintParam *QJL_DebugPrintGetParam(void) { return &sDebugPrint; }

void QJL_DebugPrintCreateSurface(void) {
  GX_SetVisiblePlane(0);
  GX_ResetBankForBG();
  GX_SetBankForBG(GX_VRAM_A);
  GX_SetDispSelect(0);
  GX_SetGraphicsMode(1, 0, 0);
  G2_BlendNone();
  GX_SetMasterBrightness(0);
  GX_SetVisibleWnd(0);
  GX_SetVisiblePlane(1);
  GX_SetBGScrOffset(0);
  GX_SetBGCharOffset(0);
  G2_SetBG0Control(0, 0, 0, 4, 0);
  G2_SetBG0Priority(0);
  G2_SetBG0Offset(0, 0);
  static constexpr u16 kColours[2] = {0x7FFF, 0x60E1};  // entries 1 and 2
  GX_LoadBGPltt(kColours, 2, sizeof kColours);
  QJL_TextPrintInit(nullptr);
  if (!sDebugPrint.target) sDebugPrint.target = QJL_BitmapCreate(SURFACE_W, SURFACE_H, 32, 0);
  QJL_BitmapFill(sDebugPrint.target, 2);
  sDebugPrint.x = sDebugPrint.y = 0;
  sDebugPrint.letterGap = 1;
  sDebugPrint.lineGap = 1;
  sDebugPrint.colours = 1 | 2 << 4;
}

// A message without a line break is followed by one, so that the next
// message starts on a new line.
void QJL_DebugPrintOutputMessage(const char *text) {
  if (!sDebugPrint.target) return;
  QJL_TextPrintDrawString(text, &sDebugPrint);
  if (!std::strchr(text, '\n')) QJL_TextPrintDrawString("\n", &sDebugPrint);
}

void QJL_DebugPrintCommit(void) {
  u16 entries[SURFACE_W * SURFACE_H];
  for (u32 i = 0; i < SURFACE_W * SURFACE_H; i++) entries[i] = (u16)i;
  GX_LoadBG0Scr(entries, 0, sizeof entries);
  if (sDebugPrint.target) {
    DC_FlushRange(sDebugPrint.target->pixels, SURFACE_BYTES);
    GX_LoadBG0Char(sDebugPrint.target->pixels, 0, SURFACE_BYTES);
  }
  OS_Terminate();
}

} // namespace QZ_NS
