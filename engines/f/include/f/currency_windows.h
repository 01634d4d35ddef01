// The small windows field scripts open over the field: money, coins,
// battle points, the building's floor and the move tutor's four costs.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldMenuManager;
struct FieldSystem;
struct StringTemplate;
struct Window;

enum : u32 {
  MONEY_WINDOW_BANK = 543,
  CURRENCY_WINDOW_BANK = 361,
  FLOOR_WINDOW_CLOSE = 0xFFFF,  // the close variable's value that ends the floor window
};

Window *FieldMenu_CreateMoneyWindow(FieldSystem *fieldSystem, u32 x, u32 y);
void FieldMenu_PrintMoneyToWindow(FieldSystem *fieldSystem, Window *window);
void FieldMenu_DeleteMoneyWindow(Window *window);
Window *FieldMenu_DrawCoinWindow(FieldSystem *fieldSystem, u32 x, u32 y);
void FieldMenu_PrintCoinsToWindow(FieldSystem *fieldSystem, Window *window);
Window *FieldMenu_DrawBPWindow(FieldSystem *fieldSystem, u32 x, u32 y);
void FieldMenu_PrintBPToWindow(FieldSystem *fieldSystem, Window *window);
void FieldMenu_DeleteSpecialCurrencyWindow(Window *window);
FieldMenuManager *FieldMenu_ShowCurrentFloorWindow(FieldSystem *fieldSystem, u8 x, u8 y, u16 *closeVar,
                                                   StringTemplate *strTemplate);
u16 FieldMenu_GetFloorsAbove(u32 mapHeaderID);
FieldMenuManager *FieldMenuManager_NewMoveTutorCostWindow(FieldSystem *fieldSystem, u8 x, u8 y, u16 *responseVar,
                                                          StringTemplate *strTemplate, u8 cost0, u8 cost1, u8 cost2,
                                                          u8 cost3);
void FieldMenuManager_DeleteMoveTutorCost(FieldMenuManager *manager);

} // namespace QZ_NS
