// Least forms of the party list's main sequence, plates, message window,
// menus and battle layer, which its process and screens drive; each entry
// goes when its own unit lands.
#include "m2/vosk_list.h"

namespace QZ_NS {

// Stands in for the main sequence: the list ends at once, leaving the
// position and result as the caller put them.
BOOL VoskList_Main(VoskListWork *) { return TRUE; }
// Stands in for the mode's opening: no prompt, no buttons.
void VoskList_InitMode(VoskListWork *) {}
// Stand in for the plates: none made, none entered.
VoskListPlate *VoskListPlate_Create(VoskListWork *, u32, PartyVsk *) { return nullptr; }
VoskListPlate *VoskListPlate_CreateEmpty(VoskListWork *, u32) { return nullptr; }
void VoskListPlate_Free(VoskListWork *, VoskListPlate *) {}
u32 VoskListPlate_GetEntry(const VoskListPlate *) { return 8; }
// Stand in for the message window and the menus: none made.
VoskListMessage *VoskListMessage_Create(VoskListWork *) { return nullptr; }
void VoskListMessage_Free(VoskListWork *, VoskListMessage *) {}
VoskListMenu *VoskListMenu_Create(VoskListWork *) { return nullptr; }
void VoskListMenu_Free(VoskListWork *, VoskListMenu *) {}
void VoskListMenu_FreeButton(VoskListWork *, VoskListButton *) {}
// Stand in for the battle layer of the upper screen: nothing shown.
void VoskListBattle_Init(VoskListWork *) {}
void VoskListBattle_Exit(VoskListWork *) {}

} // namespace QZ_NS
