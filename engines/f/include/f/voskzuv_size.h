// The size page of an open index entry: its touch screen's two buttons
// choose the height or the weight comparison on the upper screen; the
// height comparison sets the creature's silhouette beside the trainer.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;

enum : u32 { SIZE_CHECK_BUTTONS = 2 };

struct SizeCheckSubData {
  u32 *request;
  u32 selected;
  VoskzuvSortData *sortData;
  VoskzuvScreen *tabBar;
};

struct SizeCheckSubState {
  SizeCheckSubData *data;
  TouchScreenActions *actions;
  TouchScreenHitTable hitTable[SIZE_CHECK_BUTTONS + 1];
  u32 buttonState[SIZE_CHECK_BUTTONS];
};

struct SizeCheckSubGraphics {
  Sprite *buttons[SIZE_CHECK_BUTTONS];
  VoskzuvTextData *labels[SIZE_CHECK_BUTTONS];
  SpriteResource *resources[4];
  s32 look[SIZE_CHECK_BUTTONS];
};

struct SizeCheckSubParts {
  VoskzuvGraphicData *graphics;
};

struct HeightCheckMainData {
  VoskzuvSortData *sortData;
  VoskzuvScreen *entryScreen;
};

struct HeightCheckMainGraphics {
  SpriteResource *resources[4];
  Sprite *trainer;
};

struct HeightCheckMainParts {
  VoskzuvGraphicData *graphics;
};

enum : u32 { WEIGHT_TILT_ROWS = 17 };

struct WeightTiltRow {
  s32 threshold;
  u32 wobble;
  s16 tiltStep;
  s16 tiltAngle;
  u32 bounce;
  s32 bounceSpeed;
};

struct WeightCheckMainData {
  VoskzuvSortData *sortData;
  VoskzuvScreen *entryScreen;
};

struct WeightCheckMainState {
  u32 difference;
  u32 heavier;
};

struct SoftwareSprite;
struct SoftwareSpriteChars;
struct SoftwareSpritePalette;
struct SysTask;

struct WeightCheckMainParts {
  VoskzuvGraphicData *graphics;
  SoftwareSpriteChars *beamChars;
  SoftwareSpritePalette *beamPalette;
  SoftwareSprite *beam;
  void *charFile;
  void *paletteFile;
};

enum : u32 {
  WEIGHT_FIGURE = 0,
  WEIGHT_ICON = 1,
  WEIGHT_BASE = 2,
  WEIGHT_RIGHT_PAN = 3,
  WEIGHT_LEFT_PAN = 4,
  WEIGHT_SPRITES = 5,
};

// A swing, tilt or hop in progress; `phase` counts its steps.
struct WeightMotion {
  s32 angle;
  s32 step;
  s32 target;
  s32 phase;
  s32 counter;
  s32 frame;
  s32 speed;
  s32 x0, y0;
  Sprite *sprite;
};

struct WeightCheckMainGraphicState {
  Sprite *sprites[WEIGHT_SPRITES];
  SpriteResource *iconResources[4];
  SpriteResource *scaleResources[4];
  SysTask *task;
  const WeightTiltRow *row;
  u32 heavier;
  s32 direction;
  WeightMotion motion;
  s32 done;
  s32 state;
  SoftwareSprite *beam;
  u16 iconStored[48];
  u16 scaleStored[80];
  u16 iconPalette[48];
  u16 scalePalette[80];
};

// The difference from the trainer's reference weight (380 for a boy, 340
// otherwise) and whether the creature weighs at least as much.
u32 WeightCheckMain_Compare(s32 weight, s32 trainerGender, u32 *heavier);
// The first row whose threshold reaches the difference; past them all, the
// last row.
const WeightTiltRow *WeightCheckMain_TiltRow(u32 difference);

// The affine scale (256 natural) of a comparison value; a value of 0 or
// less, which would divide by nothing, draws at natural size.
s32 HeightCheckMain_Scale(s32 value);

}  // namespace QZ_NS
