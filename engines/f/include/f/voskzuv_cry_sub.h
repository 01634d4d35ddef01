// The cry page's touch screen of an open index entry: a small player for
// the species' cry with play and loop buttons, a ring that bends pitch and
// sets pan or echo while the cry plays, a switch choosing pan or echo and
// a dial adding a filter or a reverb to all sound.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"
#include "g2d/g2d_data.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;

enum : u32 {
  CRY_SUB_ADJUSTERS = 3,
  CRY_SUB_BUTTONS = 2,
  CRY_SUB_NO_EVENT = 100,
  CRY_SUB_LOOP_GAP = 10,
  CRY_SUB_DIAL_TURN = 88,
};

enum : s32 { CRY_SUB_EFFECT_NONE = 0, CRY_SUB_EFFECT_REVERB = 1, CRY_SUB_EFFECT_FILTER = 2 };

struct CrySubData {
  VoskzuvSortData *sortData;
  VoskzuvScreen *tabBar;
  s32 pitch;
};

struct CrySubState {
  CrySubData *data;
  TouchScreenActions *adjusters;
  TouchScreenHitTable adjusterTable[CRY_SUB_ADJUSTERS + 1];
  TouchScreenActions *buttons;
  TouchScreenHitTable buttonTable[CRY_SUB_BUTTONS + 1];
  s32 buttonEvent[CRY_SUB_BUTTONS];
  s32 ringLocked;
  s32 pressLatch;
  s32 keyPhase;
  s32 playing;
  s32 switchDragging;
  s32 switchStartX;
  s32 switchPosition;
  s32 pitch;
  s32 pan;
  s32 echoVolume;
  s32 ballActive;
  s32 dialDragging;
  s32 effect;
  s32 lastX, lastY;
  s32 dialPosition;
  s32 dialMagnitude;
  s32 loop;
  s32 loopCountdown;
  void *wave;
};

enum : u32 { CRY_SUB_SWITCH = 0, CRY_SUB_DIAL = 1, CRY_SUB_PLAY = 2, CRY_SUB_LOOP = 3, CRY_SUB_SPRITES = 4 };

struct CrySubGraphics {
  Sprite *sprites[CRY_SUB_SPRITES];
  SpriteResource *resources[4];
  VoskzuvTextData *labels[2];
  void *ballFile;
  G2dPaletteData *ballPalette;
  s32 shownSwitch;
  s32 shownPlay;
  s32 shownLoop;
  s32 shownBall;
  u32 playedSamples;
  u16 reelAngle;
};

struct CrySubParts {
  VoskzuvGraphicData *graphics;
};

// The dial's new position after a move of `length` pixels along its
// circle: one turn is 88 positions and the arc 33-55 is never stopped in.
s32 CrySub_TurnDial(s32 position, s32 length);

}  // namespace QZ_NS
