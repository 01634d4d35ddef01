// The tabs of an open creature index entry on the touch screen: taps and
// keys that switch the entry's pages or close it, the key cursor over the
// tabs, the key focus shared with the pages' own controls, and the touch
// screen's fade as the entry opens and closes.
#pragma once
#include "base/qz_types.h"
#include "f/touch_screen.h"
#include "f/voskzuv_text.h"

namespace QZ_NS {

struct EntryMainData;
struct Sprite;
struct SpriteResource;
struct VoskzuvGraphicData;
struct VoskzuvGraphicsMan;
struct VoskzuvScreen;
struct VoskzuvSortData;

enum : s32 { ENTRY_TABS = 6, ENTRY_TAB_BACK = 5 };

struct EntrySubData {
  EntryMainData *entry;
  VoskzuvSortData *sortData;
  s32 tabState[ENTRY_TABS];
  s32 pageSwitch;
  s32 ready;
  s32 exiting;
  s32 pageFocus;
};

struct EntrySubState {
  EntrySubData *data;
  TouchScreenActions *actions;
  TouchScreenHitTable hitTable[ENTRY_TABS + 1];
  VoskzuvPanel *panel;
  VoskzuvPanelButton buttons[ENTRY_TABS];
  s32 refusalLatch;
};

struct EntrySubGraphics {
  Sprite *tabs[ENTRY_TABS];
  SpriteResource *resources[4];
};

struct EntrySubParts {
  VoskzuvGraphicData *graphics;
};

BOOL EntrySub_IsPageSwitch(const VoskzuvScreen *screen);
BOOL EntrySub_IsReady(const VoskzuvScreen *screen);
BOOL EntrySub_HasPageFocus(const VoskzuvScreen *screen);
void EntrySub_SetPageFocus(VoskzuvScreen *screen, s32 value);

// What a page below the tabs does on its way in and out, given its
// graphics work: build (and unload) its parts, set their sprites' OAM
// mode, and anything more on its first step out (may be none).
struct EntrySubPageSteps {
  u32 workSize;
  s32 blendSteps;
  void (*build)(VoskzuvGraphicData *graphics, void *work, u32 heapId);
  void (*mode)(void *work, u32 oamMode);
  void (*leave)(VoskzuvGraphicData *graphics, void *work);
  void (*unload)(VoskzuvGraphicData *graphics, void *work, u32 heapId);
};
// A step a call: switching pages, the page blends in or out over the
// steps; opening or closing the entry, the tabs' fade of the whole touch
// screen is awaited. The cursor pulses while the page is in. 1 when done.
int EntrySub_PageGraphicsInit(VoskzuvGraphicsMan *man, VoskzuvGraphicData *graphics, const VoskzuvScreen *tabBar,
                              const EntrySubPageSteps *steps);
int EntrySub_PageGraphicsExit(VoskzuvGraphicsMan *man, VoskzuvGraphicData *graphics, const VoskzuvScreen *tabBar,
                              const EntrySubPageSteps *steps);

}  // namespace QZ_NS
