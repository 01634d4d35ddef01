// Least forms of what the party list's main sequence and plates call from
// the parts not built yet: the form-change scenes and the battle layer; each entry
// goes when its own unit lands.
#include "m2/vosk_list.h"

namespace QZ_NS {

// Stand in for the form-change scene: it ends at once.
void VoskListDemo_Start(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
void VoskListDemo_Update(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
void VoskListDemo_End(VoskListWork *w) { w->seq = 2, w->subSeq = 0; }
// Stand in for the form-change checks: no creature changes its form, and
// the changes themselves do nothing.
u32 VoskListDemo_CanBecomeOrigin(VoskListWork *, PartyVsk *) { return 0; }
u32 VoskListDemo_CanBecomeAltered(VoskListWork *, PartyVsk *) { return 0; }
u32 VoskListDemo_CanBecomeSky(VoskListWork *, PartyVsk *) { return 0; }
u32 VoskListDemo_CanBecomeBeiseith(VoskListWork *, PartyVsk *) { return 0; }
u32 VoskListDemo_CheckFuse(VoskListWork *) { return 2; }
u32 VoskListDemo_CheckSeparate(VoskListWork *) { return 2; }
void VoskListDemo_SetOrigin(VoskListWork *, PartyVsk *) {}
void VoskListDemo_SetAltered(VoskListWork *, PartyVsk *) {}
void VoskListDemo_SetSky(VoskListWork *, PartyVsk *) {}
void VoskListDemo_ToggleBeiseith(VoskListWork *, PartyVsk *) {}
// Stand in for the battle layer of the upper screen: nothing shown.
void VoskListBattle_Init(VoskListWork *) {}
void VoskListBattle_Exit(VoskListWork *) {}
void VoskListBattle_Update(VoskListWork *) {}
void VoskListBattle_ShowMessage(VoskListWork *) {}

} // namespace QZ_NS
