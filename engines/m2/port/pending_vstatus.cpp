// Least forms of the status screen's info and stats pages, one per
// operation: each page draws nothing and answers no input, until its own
// unit is built (its definition there then replaces the entry here).

#include "m2/vstatus.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the info page
// Stands in for the info page's handle: none.
VStaInfoWork *VStaInfo_Create(VStatusWork *) { return nullptr; }
void VStaInfo_LoadResources(VStatusWork *, VStaInfoWork *, QJL_ArcTool *) {}
void VStaInfo_Load(VStatusWork *, VStaInfoWork *) {}
void VStaInfo_Unload(VStatusWork *, VStaInfoWork *) {}
void VStaInfo_Draw(VStatusWork *, VStaInfoWork *) {}
void VStaInfo_Clear(VStatusWork *, VStaInfoWork *) {}
void VStaInfo_Main(VStatusWork *, VStaInfoWork *) {}
void VStaInfo_FreeResources(VStatusWork *, VStaInfoWork *) {}
void VStaInfo_Free(VStatusWork *, VStaInfoWork *) {}

// ---------------------------------------------------------------- the stats and moves page
// Stands in for the stats and moves page's handle: none.
VStaSkillWork *VStaSkill_Create(VStatusWork *) { return nullptr; }
void VStaSkill_LoadResources(VStatusWork *, VStaSkillWork *, QJL_ArcTool *) {}
void VStaSkill_CreateActors(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_Load(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_Unload(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_LoadForget(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_UnloadForget(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_Draw(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_Clear(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_DrawForget(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_ClearForget(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_Main(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_FreeActors(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_FreeResources(VStatusWork *, VStaSkillWork *) {}
void VStaSkill_Free(VStatusWork *, VStaSkillWork *) {}

} // namespace QZ_NS
