// The creature index's list page: its record shared with the list's
// display and touch screen, the keys that scroll it with a speed that grows
// while Up or Down is held, page jumps, and the requests that hand over to
// the search, the entry, a rebuilt list or the end of the index.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskzuvApp;
struct VoskzuvDataMan;
struct VoskzuvGraphicData;
struct VoskzuvGraphicsMan;
struct VoskzuvScreen;
struct VoskzuvSortData;

enum : s32 {
  VOSKZUV_LIST_STEP_FRAMES = 640,
  VOSKZUV_LIST_SPEED = 60,
  VOSKZUV_LIST_BOOSTS = 4,
};

// Directions of a step: towards the next or the previous display index.
enum : s32 { VOSKZUV_SCROLL_NONE = 0, VOSKZUV_SCROLL_NEXT = 1, VOSKZUV_SCROLL_PREVIOUS = 2 };
enum : s32 { VOSKZUV_LIST_IDLE = 0, VOSKZUV_LIST_SCROLLING = 1, VOSKZUV_LIST_LEAVING = 2 };

struct VoskzuvListMainData {
  u32 *request;
  VoskzuvSortData *sort;
  s32 scrollDir;
  s32 scrollCounter;
  s32 skipFade;
  s32 spriteCarried;
  s32 fromSearch;
  s32 displayActive;
  s32 moveState;
  s32 clearSearchFlag;
  s32 exitFlag;
  s32 entryFlag;
  s32 switchFlag;
  s32 searchFlag;
};

struct VoskzuvListScroll {
  s32 stepDir;
  s32 speed;
  s32 stepsToBoost;
  s32 boostsLeft;
  s32 pageMode;
  s32 pageStepsLeft;
  s32 pageDelta;
  s32 pageDirCode;
};

struct VoskzuvListMainGraphics {
  VoskzuvGraphicData *graphics;
};

int VoskzuvListMain_DataInit(VoskzuvDataMan *dataMan, void *data);
int VoskzuvListMain_DataMain(VoskzuvDataMan *dataMan, void *data);
int VoskzuvListMain_DataExit(VoskzuvDataMan *dataMan, void *data);
// The speed-up of a held key: 1.6 times two to the image's exponent, kept
// where four speed-ups stay below a step's length.
float VoskzuvListMain_AccelerationFactor(void);

// The list's display steps (its display's unit).
int VoskzuvListMain_GraphicsInit(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                                 const VoskzuvDataMan *dataMan);
int VoskzuvListMain_GraphicsMain(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                                 const VoskzuvDataMan *dataMan);
int VoskzuvListMain_GraphicsExit(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                                 const VoskzuvDataMan *dataMan);

}  // namespace QZ_NS
