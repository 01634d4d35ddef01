// The creature index entry's area page: the species' places at a time of
// day on the region's map, fields as cells and dungeons as marks.
#pragma once
#include "base/qz_types.h"

#include "f/voskzuv_graphics.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"

// Declared outside QZ_NS because the type is global; a declaration inside the namespace would name
// a different, incomplete type.
struct G2dCharacterData;

namespace QZ_NS {

struct Sprite;
struct SpriteResource;

enum : u32 {
  VOSKZUV_AREA_MAP = 30,
  VOSKZUV_AREA_MARKS = 44,
};

struct VoskzuvAreaData {
  VoskzuvSortData *sort;
  s32 timeIndex;
  VoskzuvScreen *frame;
};

struct VoskzuvAreaParts {
  VoskzuvGraphicData *graphics;
  s32 exitX, exitY;
  s32 moveOnExit;
  s32 exitSteps;
};

// The hidden lists are bare pointers, so each is only usable together with its own count.
// loadedTime records the time of day that the two time lists stand for.
struct VoskzuvAreaEncounters {
  s32 loadedTime;
  u8 *hiddenFields;
  u8 *hiddenDungeons;
  u32 hiddenFieldCount;
  u32 hiddenDungeonCount;
  VoskzuvEncounterList timeDungeons;
  VoskzuvEncounterList timeFields;
  VoskzuvEncounterList specialDungeons;
  VoskzuvEncounterList specialFields;
};

struct VoskzuvAreaDisplay {
  s32 shownTime;
  // Room for 44 marks, of which markCount says how many are in use.
  Sprite *marks[VOSKZUV_AREA_MARKS];
  SpriteResource *markResources[4];
  s32 markCount;
  Sprite *habitatNotice;
  VoskzuvTextData *habitatLabel;
  SpriteResource *noticeResources[4];
  VoskzuvTextData *timeLabels[3];
  // Flat arrays of 30 by 30, 900 bytes each. Check both coordinates against 30: taken row by row,
  // column 30 of row 0 is index 30, which lands in row 1 instead of outside the array.
  u8 timeCells[VOSKZUV_AREA_MAP * VOSKZUV_AREA_MAP];
  u8 specialCells[VOSKZUV_AREA_MAP * VOSKZUV_AREA_MAP];
  void *cellFiles[2];
  G2dCharacterData *cellPictures[2];
  VoskzuvDungeonPos *dungeonCoords;
  u32 dungeonCount;
  VoskzuvFieldShape *fieldCoords;
  u32 fieldCount;
  s32 blinkCounter;
  s32 blinkPhase;
  VoskzuvTransformation spriteMove;
  s32 timeDungeonCount, timeFieldCount, specialDungeonCount, specialFieldCount;
  s32 leaving;
};

}  // namespace QZ_NS
