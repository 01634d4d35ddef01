// The message objects the battle's party and bag screens each keep: a
// loader of their bank of archive 26, a template and the 512-character
// string every message box text is formatted into.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MessageLoader;
struct PaletteData;
struct String;
struct StringTemplate;

void BattleSubMenu_OpenMessages(u32 bank, u32 heapID, MessageLoader **loader, StringTemplate **strTemplate,
                                String **text);
// Frees what was made and clears the pointers.
void BattleSubMenu_CloseMessages(MessageLoader **loader, StringTemplate **strTemplate, String **text);
// The lower screen's text rows: the message colours in row 15 and the
// message-box frame's (of frame option `frame`) in row 14.
void BattleSubMenu_LoadTextPalettes(PaletteData *paletteData, u32 frame, u32 heapID);

}  // namespace QZ_NS
