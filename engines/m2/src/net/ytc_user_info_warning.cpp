// The online library's notice to the user: one message on the save-error
// window, held until A or B is pressed anew.
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"

#include "m2/key.h"
#include "m2/main.h"
#include "m2/save_error.h"
#include "m2/services.h"
#include "m2/xnc_rap_common.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MSG_FILE = 439,
  MSG_NOTICE = 16,
  MSG_NOTICE_SUCCESSOR = 42,
  CHAR_CLEAR_BYTES = 0x4000,
  SCREEN_CLEAR_BYTES = 0x800,
  PALETTE_BYTES = 32,
  ANSWER_KEYS = KEY_A | KEY_B,
};

// The pad as the notice reads it: of two opposite directions held, the
// second gives way.
u32 Held(void) {
  u32 keys = GCTX_HIDGetHeldKeys();
  if (keys & KEY_UP) keys &= ~(u32)KEY_DOWN;
  if (keys & KEY_LEFT) keys &= ~(u32)KEY_RIGHT;
  return keys;
}

void NextFrame(void) {
  Machine_ProcessExitRequest();
  GCTX_HIDUpdate();
  PORT_WaitIrq(1, OS_IE_V_BLANK);
}

} // namespace

void YTCUserInfoWarning_Show(void) {
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GX_ResetBankForSubBG();
  SaveError_SetUpBackground();
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_CLEAR_BYTES);
  SaveError_LoadWindow();
  SaveError_DrawMessage(MSG_FILE, isRunningOnVQHy() ? MSG_NOTICE_SUCCESSOR : MSG_NOTICE);
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(16);

  GCTX_HIDUpdate();
  while (Held() & ANSWER_KEYS) NextFrame();
  while (!(Held() & ANSWER_KEYS)) NextFrame();

  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(-16);
  GXS_SetVisiblePlane(0);
  std::memset(G2_GetBG1CharPtr(), 0, CHAR_CLEAR_BYTES);
  std::memset(G2_GetBG1ScrPtr(), 0, SCREEN_CLEAR_BYTES);
  u16 white[PALETTE_BYTES / 2];
  for (u16 &c : white) c = 0x7FFF;
  GX_LoadBGPltt(white, 0, sizeof white);
  GX_SetVisiblePlane(0);
  GX_ResetBankForBG();
  GX_ResetBankForSubBG();
  GX_SetMasterBrightness(0);
  GXS_SetMasterBrightness(0);
}

} // namespace QZ_NS
