// The field menu on the lower screen: up to six item buttons and a bottom
// slot, a pulsing cursor moved by keys or touch, the opening and closing
// scroll, and the result left for the lower screen's controller.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldSubscreen;
struct GameData;
struct EventWork;
struct FieldMenu;

FieldMenu *FieldMenu_Create(HeapID workHeap, HeapID tempHeap, FieldSubscreen *subscreen, Field *field, BOOL scrollIn);
void FieldMenu_Update(FieldMenu *menu);
void FieldMenu_UpdateScroll(FieldMenu *menu);
void FieldMenu_LoadBar(HeapID tempHeap, BOOL scrollIn);
void FieldMenu_SetCursorItem(FieldMenu *menu, u32 item);
u32 FieldMenu_GetSelectedItem(FieldMenu *menu);
u32 FieldMenu_GetMenuType(GameData *gameData, EventWork *eventWork, u32 zoneId);
void FieldMenu_Free(FieldMenu *menu);

} // namespace QZ_NS
