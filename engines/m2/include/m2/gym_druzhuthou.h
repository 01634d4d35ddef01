// The wind tunnel gym: the wind rises calm, breeze, gust while the player
// stands in the open past the start line, and a gust blows him down the
// tunnel; a launch cell fires him to the far end, and a script blows a
// trainer away the same way.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;
struct FieldPlayer;
struct FieldSnd;

enum : u32 {
  DRUZHUTHOU_GIMMICK = 5,
  DRUZHUTHOU_WORK_TAG = 1,
  DRUZHUTHOU_ROWS = 51,
  DRUZHUTHOU_COLUMNS = 23,
  DRUZHUTHOU_FANS = 17,
  DRUZHUTHOU_ACTORS = 23,
  DRUZHUTHOU_GUST_FRAMES = 120,
  DRUZHUTHOU_CELL_OPEN = 0,
  DRUZHUTHOU_CELL_WALL = 1,
  DRUZHUTHOU_CELL_START = 2,
  DRUZHUTHOU_CELL_LAUNCH = 3,
  DRUZHUTHOU_CELL_SHELTER = 4,
  DRUZHUTHOU_AMBIENCE = 2073,
};

// The saved record over the gimmick state's user words.
struct DruzhuthouSave {
  s32 started;
  u16 frames;
};

struct DruzhuthouWork {
  u16 heapId;
  u8 stage;
  s32 started;
  u16 windFrames;
  s8 alpha[2];  // actors 21 and 22
  s32 fadingIn[2];
  s32 fadingOut;
  s32 centreStep, centreTarget;
  s32 fanStep, fanTarget;
  s32 pitch, pitchTarget;
  FieldExpObj *set;
  FieldPlayer *player;
  FieldSnd *sound;
  DruzhuthouSave *save;
};

void GymDruzhuthou_Init(Field *field);
void GymDruzhuthou_End(Field *field);
void GymDruzhuthou_Update(Field *field);
GameEvent *GymDruzhuthou_CheckStep(GameSystem *gameSystem);
GameEvent *GymDruzhuthou_StartCannon(GameSystem *gameSystem, u16 actorId);

// The work block while the wind tunnel runs, else null.
DruzhuthouWork *GymDruzhuthou_GetWork(Field *field);
// The grid's cell type; a cell outside the grid is a wall.
s32 Druzhuthou_GetCell(s32 x, s32 z);

}  // namespace QZ_NS
