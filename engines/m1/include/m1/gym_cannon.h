// The cannon gym: ten cannons the player steps into from a side; the
// cannon turns, fires and carries him along a stored path to a landing
// tile, the camera following and shaking once.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GSYS;

enum : u32 {
  CANNON_GIMMICK = 5,
  CANNON_WORK_KEY = 1,
  CANNONS = 10,
  CANNON_NONE = 10,
  CANNON_SIDES = 4,
  CANNON_ANIMS = 8,
  CANNON_CAMERAS = 14,
  CANNON_PATH_ARCHIVE = 121,
  CANNON_PATH_FRAMES = 150,
  CANNON_PATH_BYTES = CANNON_PATH_FRAMES * 12,
  CANNON_WIDE_CAMERA = 11,
};

// A shot of one side of a cannon, from the ROM.
struct CannonShot {
  s32 pathFile;  // -1 no shot
  s32 x, y, z;   // the landing tile
  s32 camera;    // a CANNON_CAMERA row
};

struct CannonCamera {
  u16 pitch, yaw;
  u8 frames, returnStart, returnFrames, pad;
};

struct CannonShake {
  u8 active, frames, delay, toggle, cycles, done, bound;
};

struct GymCannonWork {
  u8 cannon;
  u8 facing;
  u8 flying;
  u8 cameraReturned;
  VEC_Vec frames[CANNON_PATH_FRAMES];
  const VEC_Vec *path;  // the loaded frames, or none
  u16 pathFrame;
  u16 pathLength;
  u16 returnStart;
  u16 returnFrames;
  CannonShake shake;
};

// The side of a facing (0 up, 1 down, 2 left, 3 right): up 0, down 1,
// left 3, right 2.
u32 CannonGym_DirSlot(u32 facing);
// A slot turned by quarter turns round the ring 0, 2, 1, 3; a slot off the
// ring comes back as it was.
u32 CannonGym_RotateDir(u32 slot, u32 quarterTurns);
u32 CannonGym_LocalDir(u32 facing, u32 cannon);
u32 CannonGym_AnimBase(u32 localSlot);
// The first cannon standing on tile (x, z), or CANNON_NONE.
u32 CannonGym_FindCannon(s32 x, s32 z);
// Reads path file `file` of archive 121 into `frames` (room for
// CANNON_PATH_FRAMES); the frame count read, 0 when there is none.
u16 CannonGym_LoadPath(u32 file, VEC_Vec *frames);

void CannonGym_Init(Field *field);
void CannonGym_End(Field *field);
void CannonGym_Update(Field *field);
GameEvent *CannonGym_CheckInteract(GSYS *gsys);
int CannonGym_EventShot(GameEvent *event, int *seq, void *data);

}  // namespace QZ_NS
