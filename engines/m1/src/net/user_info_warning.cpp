// The online library's notice to the user: one message in a framed window on
// the main screen's BG1, held until A or B is pressed anew. It runs its own
// small loop, so each pass lets a frame go by for the keys to change.
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "m1/bg_sys.h"
#include "m1/bitmap.h"
#include "m1/font.h"
#include "m1/g2d_io.h"
#include "m1/key.h"
#include "m1/main.h"
#include "m1/msgdata.h"
#include "m1/net_err.h"
#include "m1/offline.h"
#include "m1/save_error.h"
#include "m1/sdk_copies.h"
#include "m1/services.h"
#include "m1/strbuf.h"
#include "m1/ui.h"
#include "m1/xnc_rap.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MESSAGE_FILE = 232,
  MESSAGE = 16,
  MESSAGE_ALT = 42,
  HEAP = 1,
  CHAR_BYTES = 0x4000,
  SCREEN_BYTES = 2048,
  PALETTE_BYTES = 32,
  ANSWER_KEYS = KEY_A | KEY_B,
};

void Pass() {
  Machine_ProcessExitRequest();
  GCTX_HIDUpdate();
  PORT_WaitIrq(1, OS_IE_V_BLANK);
}

void Init(u32 message) {
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  ErrorWindow_SetUp();
  ErrorWindow_Load(HEAP);
  ErrorWindow_Print(MESSAGE_FILE, message, HEAP);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(16);
}

void Exit() {
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  QJL_BGSysDisableBGsA();
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_BYTES);
  std::memset(G2_GetBG1ScrPtr(), 0, SCREEN_BYTES);
  u16 white[PALETTE_BYTES / 2];
  for (u16 &c : white) c = 0x7FFF;
  GX_LoadBGPltt(white, 0, sizeof white);
  GX_SetVisiblePlane(0);
  GX_ResetBankForSubBG();
  GX_ResetBankForBG();
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
}

} // namespace

void YTCUserInfoWarning_Show(void) {
  Init(UserInfoWarning_UseAltMessage() ? MESSAGE_ALT : MESSAGE);
  while (ReadKeys() & ANSWER_KEYS) Pass();
  while (!(ReadKeys() & ANSWER_KEYS)) Pass();
  Exit();
}

} // namespace QZ_NS
