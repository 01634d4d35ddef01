// The script's value windows on the top screen: the money, the coins or
// points, the savings next to the money, each opened, refreshed and closed
// by its commands; and the floor window that closes itself once its
// variable reads 0xFFFF.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MessageFormat;
struct ScriptMenu;
struct Window;

// The points box's kinds; any other shows the athlete points.
enum : u8 { POINTS_COINS = 0, POINTS_BATTLE = 1 };

// The open commands answer none without the field's layers.
Window *FieldSystem_ShowMoneyBox(FieldSystem *fs, u8 x, u8 y);
void MoneyBoxSys_Update(FieldSystem *fs, Window *window);
void MoneyBoxSys_Delete(Window *window);
Window *ov01_021EEC00(FieldSystem *fs, u8 kind, u8 x, u8 y);
void ov01_021EEC7C(FieldSystem *fs, Window *window, u8 kind);
void ov01_021EEC68(Window *window);
Window *ov01_021EED60(FieldSystem *fs, u8 x, u8 y);
void ov01_021EEE44(FieldSystem *fs, Window *window);
void ov01_021EEE30(Window *window);
ScriptMenu *PrintCurFloorInNewWindow(FieldSystem *fs, u8 x, u8 y, u16 *closeVar, MessageFormat *format, u16 floor);
// Floor 0, with one line, for a map of no building's.
u32 MapNumToFloorNo(u32 map);

} // namespace QZ_NS
