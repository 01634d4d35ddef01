// The player's spins: carried tile by tile over slide tiles until blocked,
// and the warp panel's spin up out of view or down into it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct PlayerAvatar;

enum : u32 {
  SE_SLIDE = 1624,
  SE_WARP_SPIN = 1615,
  WARP_SPIN_PRIORITY = 100,
  WARP_SPIN_FRAMES = 20,
};

struct SlideTask {
  u32 direction;
  u32 frames;
  u32 step;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
};

struct WarpSpin {
  FieldSystem *fieldSystem;
  BOOL *done;
  u32 step;
  u32 frames;
  u32 facing;
};

BOOL ov5_021E1154(FieldSystem *fieldSystem, PlayerAvatar *avatar);
BOOL ov5_021E120C(FieldTask *task);
void FieldSystem_StartWarpAnimation(FieldSystem *fieldSystem, BOOL leaving, BOOL *done);
// The next facing of a spin: north to west, south to east, west to south,
// east to north.
s32 SpinTiles_QuarterTurn(s32 direction);
// The sprite's rise after n frames over a base: (base + n x 2048) x n.
s32 SpinTiles_Rise(double base, s32 n);

}  // namespace QZ_NS
