#pragma once

// The berry tag: one berry's card on the upper screen with its flavour
// graph in 3D, stepped through the berries of the bag with up and down.
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/application.h"
#include "f/window.h"

namespace QZ_NS {

struct BerryTagData;
struct BerryData;
struct BgConfig;
struct Camera;
struct MessageLoader;
struct StringTemplate;
struct FontSpecialChars;

enum : u32 {
  HEAP_BERRY_TAG = 36,
  BERRY_TAG_WINDOWS = 12,
  BERRY_TAG_CORNERS = 16,
};

enum BerryTagState : int {
  BERRY_TAG_STATE_FADE_IN = 0,
  BERRY_TAG_STATE_INPUT = 1,
  BERRY_TAG_STATE_CHANGE = 2,
  BERRY_TAG_STATE_FADE_OUT = 3,
};

// A graph corner's bounds: its place at full strength, at none, and the
// change per flavour point.
struct BerryTagBounds {
  VEC_Fx16 full;
  VEC_Fx16 base;
  VEC_Fx16 step;
};

struct BerryTag {
  BgConfig *bgConfig;
  Window windows[BERRY_TAG_WINDOWS];
  MessageLoader *messages;
  StringTemplate *strTemplate;
  FontSpecialChars *specialChars;
  Camera *camera;
  VEC_Fx16 corners[BERRY_TAG_CORNERS];
  VEC_Fx16 steps[BERRY_TAG_CORNERS];
  VEC_Fx16 targets[BERRY_TAG_CORNERS];
  u32 stepCount;
  BerryTagData *args;
  BerryData *berryData;
  u8 blendPhase;
  u8 blendLevel;
};

extern ApplicationManagerTemplate gBerryTagAppTemplate;

int BerryTag_Init(ApplicationManager *manager, int *state);
int BerryTag_Main(ApplicationManager *manager, int *state);
int BerryTag_Exit(ApplicationManager *manager, int *state);

// The next berry of the list from `from` (-1 down, 1 up); `from` when none.
u8 BerryTag_FindBerry(const BerryTagData *args, u8 from, s32 direction);
void BerryTag_SetVecFromValue(const BerryTagBounds *bounds, VEC_Fx16 *out, u32 value);
void BerryTag_SetVecDifference(const VEC_Fx16 *from, const VEC_Fx16 *to, VEC_Fx16 *out);
void BerryTag_InitMaxAndDeltaRects(BerryTag *tag);
void BerryTag_UpdateGraph(BerryTag *tag);
// The 16 corners as four green quads, both faces shown, of this alpha.
void BerryTag_DrawGraph(const VEC_Fx16 *corners, u32 alpha);
void BerryTag_PrintString(BerryTag *tag, u32 group);
void BerryTag_PrintStrings(BerryTag *tag);
// A size in tenths of the shown unit, rounded.
u32 BerryTag_SizeTenths(u32 size);

}  // namespace QZ_NS
