// The frame video capture: the 3D command words of each frame in two streams
// that swap at SWAP_BUFFERS, the renderers' copy of the frame video state,
// ".vcs" files of chosen frames and the H-blank DMA lines.
#pragma once
#include "gx/g3.h"
#include "base/qz_types.h"

enum : u32 {
  VCAP_IO9_SIZE = 0x700,
  VCAP_IO9B_SIZE = 0x70,
  VCAP_VRAM_SIZE = 0xA4000,
  VCAP_PLTT_SIZE = 2048,
  VCAP_OAM_SIZE = 2048,
  VCAP_LSHT_SIZE = 256 * 384 * 4,
  VCAP_L3D_SIZE = 256 * 192 * 4,
  VCAP_HDMA_LINE = 112,  // the stride of one line of H-blank DMA bytes
  // Set in the normal register once its value is in the stream (a packed
  // normal never uses bit 31): a write by the game clears it, so a repeat of
  // the same normal is still seen as a command of its own.
  VCAP_REG_TAKEN = 0x80000000u,
};

extern "C" {
// Nothing is recorded while this is not 0 (the test script's "vcapwalk").
extern int SIM_VCapTestOff;

void SIM_VCapMsg(const draw_msg *msg);
void SIM_VCapList(const u32 *words, u32 length);
int SIM_VCapSuppress(int delta);
void SIM_VCapTag(u32 a, u32 b, u32 c);
void SIM_VCapSwapInfo(u32 *swaps, u32 *doneSwapVBlank, u32 *vblank);
// For test programs that run many cases in one process: the capture as the
// program starts it, nothing recorded and its switches read again.
void SIM_VCapForgetForTest(void);

// Fills the five blocks and the frame's 3D words (growing *words when it must);
// returns the number of words, 0 when the buffer cannot grow.
u32 SIM_VCapGather(u8 *io9, u8 *io9b, u8 *vram, u8 *pltt, u8 *oam, u32 **words, u32 *capacity);
u8 *SIM_VCapBankHome(u32 bank);
void SIM_VCapFrameBegin(void);
void SIM_VCapFrameEnd(int x, int y, int width, int height, int unused, int scale, bool aOnTop, bool vertical,
                      bool cannotRead);

// H-blank DMA: the 192 lines one channel writes into a 2D register.
int SIM_VCapHDma(u32 ch, int *engine, u32 *offset, u32 *n, u8 *lines, u32 stride);
void SIM_HDmaFrameDone(void);

// Neighbours in the front end.
int SIM_HasFrameRenderer(void);
int SIM_FrameRendererActive(void);
const char *SIM_GetLibqvtGitHash(void);
void *SIM_GLGetProc(const char *name);
}
