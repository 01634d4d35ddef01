// What the capture's parts share among themselves.
#pragma once
#include <vector>

#include "base/qz_types.h"
#include "hw/sim_hw.h"

namespace vcap {

struct Mtx {
  s32 m[4][4];
};

// The shadow of the geometry state that every stream starts from.
struct G3State {
  u32 mode;
  Mtx proj, pos, vec, tex;
  Mtx projSlot, texSlot;
  Mtx posStack[32], vecStack[32];
  u32 storedMask;
  u32 projLevel, posLevel, texLevel;
  u32 lightVec[4], lightColor[4];
  Mtx lightMtx[4];
  u32 lightsWithVec, lightsWithColor;
  u32 diffAmb, specEmi, polyAttr, texImage, texPltt, viewport, color, normal, texcoord;
  u32 setFlags;
  Mtx normalVecMtx, normalTexMtx, texcoordTexMtx;
  u32 colorSource;
  u32 shininess[32];
  s16 vx, vy, vz;
  u8 vtxKnown;
  u32 pending;
};

void G3Reset(G3State *s);
// Builds the frame's words: prologue then the done stream. False when no
// stream has been ended by a swap yet (the reset state's prologue only).
bool Fill3D(std::vector<u32> &words, u32 *prologueCount, u32 *commandCount, u32 *swapVBlank);
// Only the prologue of the done stream's start state; false without one.
bool DonePrologue(std::vector<u32> &words, u32 *prologueCount);
// The done stream's words, null without one.
const u32 *DoneWords(u32 *count);

// Reads the environment once; the stream side resets its shadow then.
void ParseEnv();
void StreamsStart();  // the live shadow reset and copied into the current stream
// Tests only: the streams and the H-blank DMA log as at the program's start.
void StreamsForgetForTest();
void HDmaForgetForTest();
extern int sEnabled;
extern bool sFollow;
inline void ParseEnvOnce() {
  if (sEnabled == -1) ParseEnv();
}

inline u32 VBlankCount() { return SIM_Read<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT); }

}  // namespace vcap
