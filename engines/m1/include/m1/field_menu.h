// The field menu's event: while the lower screen shows the menu the actors
// stand still; a chosen entry runs its application and the verdict shows
// the menu again, closes it, or starts a field move or a common event.
#pragma once
#include "base/qz_types.h"
#include "m1/field_proc_link.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GSYS;

extern char field_menu_sFileName[32];

enum : u32 { FIELD_MENU_BUTTONS = 16 };
// The application row of each menu button (from the ROM image).
extern s32 field_menu_FIELD_MENU_APP_IDS[FIELD_MENU_BUTTONS];

struct FieldMenuWork {
  s16 heapId;
  GameEvent *event;
  GSYS *gsys;
  Field *field;
  u32 selectedButton;
  u32 state;
  u32 returnScreen;
  FieldAppCallRequest request;
};

GameEvent *EventFieldMenu_Create(GSYS *gsys, Field *field, HeapID heap);
GameEvent *EventFieldMenu_CreateUnionRoom(GSYS *gsys, Field *field, HeapID heap);
int EventFieldMenu_Callback(GameEvent *event, int *state, void *work);
s32 FieldMenu_GetAppId(u32 button);
BOOL FieldMenu_CanRetry(void *data, FieldAppCallRequest *request);
BOOL FieldMenu_CanLeaveField(void *data, FieldAppCallRequest *request);
BOOL FieldMenu_OnAppEnd(void *data, FieldAppCallRequest *request);

// The field move a request's verdict 2 names, for `field`; none when it
// can't be used.
GameEvent *CreateFieldMoveFromRequest(const FieldAppCallRequest *request, Field *field);

// The button the lower screen's menu stand-in picks on A (a case chooses).
extern u32 PortFieldMenu_button;

// Returns the lower screen from the menu to `screen`.
GameEvent *EventFieldMenuReturn_Create(GSYS *gsys, Field *field, u32 screen);

} // namespace QZ_NS
