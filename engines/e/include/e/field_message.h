// The field's standard dialog box at the bottom of the screen: its window,
// its frame in the player's style and its printing at the player's speed.
#pragma once
#include "base/qz_types.h"

#include "e/player_data.h"

namespace QZ_NS {

struct BgConfig;
struct String;
struct Window;

void DialogBox_AddWindowToLayer3(BgConfig *bgConfig, Window *window, u32 layer);
void DialogBox_LoadFrame(Window *window, const Options *options);
void DialogBox_Clear(Window *window);
u8 DialogBox_PrintMessage(Window *window, const String *text, const Options *options, BOOL speedUpAllowed);
BOOL DialogBox_IsPrintFinished(u8 printerId);

} // namespace QZ_NS
