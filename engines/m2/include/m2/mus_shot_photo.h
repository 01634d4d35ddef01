// The musical's photograph: the 432-byte record the save keeps and the
// recorder exchanges, and the scene that rebuilds the stage from one on the
// screen that shows the 3D picture.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"
#include "m2/musical_system.h"

namespace QZ_NS {

struct BillboardActorScene;
struct BmpWin;
struct MusItemDrawSys;
struct MusVoskDrawSys;
struct QJL_Font;
struct QJL_G3DCamera;
struct StaActBgSys;
struct StaActLightSlot;
struct StaActLightSys;
struct StaActVoskSys;
struct StaActVoskWork;

enum : u32 {
  MUSICAL_SHOT_SIZE = 432,
  MUSICAL_SHOT_VOSKS = 4,
  MUSICAL_SHOT_PROPS = 8,
  MUSICAL_SHOT_NAME_CHARS = 8,
  MUSICAL_SHOT_TITLE_CHARS = 37,  // 36 and the terminator
};

struct MusicalShotProp {
  u16 prop;   // 255 none
  s16 angle;
  u8 equipPos;  // 10 none
  u8 spare[3];
};

struct MusicalShotVosk {
  u16 species;
  u8 look;  // bits 0-1 sex, 2 rare, 3-7 form
  u8 spare;
  u32 personality;
  u16 ownerName[MUSICAL_SHOT_NAME_CHARS];
  MusicalShotProp props[MUSICAL_SHOT_PROPS];  // in wear order
};

struct MusicalShotData {
  // bits 0-4 base program, 5-8 top scorers, 9-15 year, 16-20 month (0: no
  // photo), 21-26 day, 27-28 the player's participant
  u32 header;
  MusicalShotVosk vosks[MUSICAL_SHOT_VOSKS];
  u16 title[MUSICAL_SHOT_TITLE_CHARS];
  u8 trailer[2];  // 23 and 1 from the musical event
};
static_assert(sizeof(MusicalShotVosk) == 88 && sizeof(MusicalShotData) == MUSICAL_SHOT_SIZE, "the photo record");

struct MusShotPhoto {
  HeapID heapId;
  const MusicalShotData *shot;
  MusicalVoskParam *vosks[MUSICAL_SHOT_VOSKS];
  QJL_G3DCamera *camera;
  BillboardActorScene *bbScene;
  MusVoskDrawSys *voskDraw;
  MusItemDrawSys *itemDraw;
  StaActBgSys *bgSys;
  StaActVoskSys *voskSys;
  StaActVoskWork *performers[MUSICAL_SHOT_VOSKS];
  StaActLightSys *lightSys;
  StaActLightSlot *lights[MUSICAL_SHOT_VOSKS];
  BmpWin *dateWin;
  BmpWin *titleWin;
  QJL_Font *dateFont;
  QJL_Font *titleFont;
};

// A participant record of entry `i`, as the musical would have made it;
// props at equip positions past the body are left off with one line.
MusicalVoskParam *MusShotPhoto_MakeVosk(const MusicalShotData *shot, u32 i, HeapID heap);
// Standing place i's x (fixed point); places past 3 stand at place 3.
FX_fx32 MusShotPhoto_GetVoskX(u32 place);

// The record must outlive the scene. None when no record is given.
MusShotPhoto *MusShotPhoto_Create(const MusicalShotData *photo, HeapID heap);
void MusShotPhoto_Main(MusShotPhoto *display);
// Releases the scene and the upper screen's background frames 0-3.
void MusShotPhoto_Delete(MusShotPhoto *display);

}  // namespace QZ_NS
