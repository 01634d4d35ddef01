// The creature index's search: its settings (sort order, name group, two
// types, body form) and the sequence that closes the shutter, runs the
// sort and hands the result to the list, on the upper screen; the touch
// screen's buttons and option lists that edit the settings with the
// stylus or the keys, each list fading out and the next in.
#pragma once
#include "base/qz_types.h"

#include "f/touch_screen.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_graphics.h"

namespace QZ_NS {

struct Sprite;
struct SpriteResource;
struct VoskzuvDataMan;
struct VoskzuvGraphicsMan;
struct VoskzuvListMainData;
struct VoskzuvPanel;
struct VoskzuvPanelButton;
struct VoskzuvScreen;
struct VoskzuvSortData;
struct VoskzuvTextData;

// What the lower screen edits.
enum : u32 {
  SEARCH_METHOD_ORDER = 0,
  SEARCH_METHOD_NAME = 1,
  SEARCH_METHOD_TYPE = 2,
  SEARCH_METHOD_FORM = 3,
  SEARCH_METHODS = 4,
  SEARCH_ORDERS = 6,
  SEARCH_NAMES = 10,
  SEARCH_TYPES = 18,
  SEARCH_FORMS = 15,
};

// The screens' states through a search.
enum : u32 {
  SEARCH_SCREEN_SELECTING = 0,
  SEARCH_SCREEN_CLOSING = 1,
  SEARCH_SCREEN_SEARCHING = 2,
  SEARCH_SCREEN_REOPENING = 3,
  SEARCH_SCREEN_LEAVING = 4,
};

// The request kinds: leave without searching, or search.
enum : u32 { SEARCH_LEAVE = 0, SEARCH_RUN = 1 };

struct VoskzuvSearchSettings {
  u32 *request;
  VoskzuvSortData *sortData;
  VoskzuvListMainData *listData;
  u32 filterMethod;
  u32 sortOrder;
  u32 filterName;
  u32 filterType[2];
  u32 filterForm;
  u32 searchRequested;
  u32 requestKind;
  u32 emptyResult;
  u32 screenState;
  s32 screenTimer;
};

struct VoskzuvSearchGraphics {
  VoskzuvGraphicData *graphics;
};

struct VoskzuvSearchDisplay {
  s32 shownMethod;
  s32 shownOrder;
  s32 shownName;
  s32 shownType[2];
  s32 shownForm;
  s32 shownEmpty;
  s32 emptyCountdown;
  Sprite *silhouette;
  SpriteResource *resources[4];
  VoskzuvLoadingScreen loading;
  Sprite *loadingSprite;
  void *shutterFile;
  const u16 *shutter;  // a 32 x 32 tilemap, none when the member is short
};

// ---------------------------------------------------------------- the touch screen

// Main buttons: leave, the four settings, search.
enum : u32 {
  SEARCH_SUB_LEAVE = 0,
  SEARCH_SUB_START = 5,
  SEARCH_SUB_MAIN = 6,
  SEARCH_SUB_OPTIONS = 15,
  SEARCH_SUB_NO_PRESS = 0xFFFF,
};

// The option lists: by method, and the type list's two pages.
enum : s32 {
  SEARCH_LIST_ORDER = 0,
  SEARCH_LIST_NAME = 1,
  SEARCH_LIST_TYPE_FIRST = 2,
  SEARCH_LIST_TYPE_SECOND = 3,
  SEARCH_LIST_FORM = 4,
};

// Fade commands the controls post to the display.
enum : s32 { SEARCH_FADE_NONE = 0, SEARCH_FADE_IN = 1, SEARCH_FADE_OUT = 2 };

struct SearchSubData {
  u32 *request;
  VoskzuvSortData *sortData;
  VoskzuvScreen *searchScreen;
  VoskzuvScreen *ownScreen;
};

struct SearchSubGraphics {
  VoskzuvGraphicData *graphics;
  s32 fadeCommand;
  s32 *done;
};

struct SearchSubControls {
  TouchScreenActions *mainActions;
  TouchScreenHitTable mainHit[SEARCH_SUB_MAIN + 1];
  TouchScreenActions *optionActions;
  TouchScreenHitTable optionHit[SEARCH_SUB_OPTIONS + 1];
  SearchSubData *data;
  VoskzuvPanel *panel;
  VoskzuvPanelButton *panelButtons;
  s32 requestedPage;
  s32 shownMethod;
  s32 builtPage;
  s32 mainStates[SEARCH_SUB_MAIN];
  s32 optionStates[SEARCH_SUB_OPTIONS];
  s32 mainPress;
  s32 optionPress;
  s32 nextTypeSlot;
  s32 keyLatch;
  s32 typeTouchLatch;
  s32 mainHoldCount;
  s32 done;
};

struct SearchSubDisplay {
  Sprite *mainSprites[SEARCH_SUB_MAIN];
  VoskzuvTextData *mainLabels[SEARCH_SUB_MAIN];
  Sprite *optionSprites[SEARCH_SUB_OPTIONS];
  VoskzuvTextData *optionLabels[SEARCH_SUB_OPTIONS];
  Sprite *silhouettes[SEARCH_SUB_OPTIONS];
  SpriteResource *buttonResources[4];
  SpriteResource *silhouetteResources[4];
  s32 shownMethod;
  s32 shownPage;
  VoskzuvTransformation fade;
  s32 runningCommand;
  s32 fadeStep;
  s32 *done;
};

// The settings, through the search's upper screen. A value out of range is
// asserted and not taken.
void VoskzuvSearch_SetFilterMethod(VoskzuvScreen *screen, u32 method);
u32 VoskzuvSearch_GetFilterMethod(const VoskzuvScreen *screen);
void VoskzuvSearch_SetSortOrder(VoskzuvScreen *screen, u32 order);
u32 VoskzuvSearch_GetSortOrder(const VoskzuvScreen *screen);
void VoskzuvSearch_SetFilterName(VoskzuvScreen *screen, u32 name);
u32 VoskzuvSearch_GetFilterName(const VoskzuvScreen *screen);
// Slot 0 the first type, any other the second.
void VoskzuvSearch_SetFilterType(VoskzuvScreen *screen, u32 type, u32 slot);
u32 VoskzuvSearch_GetFilterType(const VoskzuvScreen *screen, u32 slot);
void VoskzuvSearch_SetFilterForm(VoskzuvScreen *screen, u32 form);
u32 VoskzuvSearch_GetFilterForm(const VoskzuvScreen *screen);
void VoskzuvSearch_SetFilteredState(VoskzuvScreen *screen, u32 kind);
u32 VoskzuvSearch_GetFilteredState(const VoskzuvScreen *screen);
u32 VoskzuvSearch_GetScreenState(const VoskzuvScreen *screen);
s32 VoskzuvSearch_GetScreenTimer(const VoskzuvScreen *screen);

// The upper screen's display steps (its display's unit).
int EnterVoskzuvSearch(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                       const VoskzuvDataMan *dataMan);
int UpdateDisplay(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data, const VoskzuvDataMan *dataMan);
int ExitVoskzuvSearch(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                      const VoskzuvDataMan *dataMan);

// The touch screen's display steps (its display's unit).
int SearchSubGraphicsEnter(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                           const VoskzuvDataMan *dataMan);
int SearchSubGraphicsUpdate(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                            const VoskzuvDataMan *dataMan);
int SearchSubGraphicsExit(void *graphics, VoskzuvGraphicsMan *graphicsMan, const void *data,
                          const VoskzuvDataMan *dataMan);

// A search screen's display coming in or leaving, a step a frame, on a
// screen of the brightness controller: in, the record allocated, `build`
// and a one-step fade from dark; out, a fade to dark over six steps (none
// when `fade` is false), `clear` and the record freed. True once done.
BOOL VoskzuvSearch_EnterStep(VoskzuvGraphicsMan *man, u32 size, u32 screen, void (*build)(void *), void *context);
BOOL VoskzuvSearch_LeaveStep(VoskzuvGraphicsMan *man, BOOL fade, u32 screen, void (*clear)(void *), void *context);

// The option list the controls show for a method and type page, and its
// number of options.
s32 SearchSub_OptionList(s32 method, s32 page);
u32 SearchSub_OptionCount(s32 list);

}  // namespace QZ_NS
