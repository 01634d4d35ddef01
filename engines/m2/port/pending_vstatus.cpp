// Least forms of the status screen's pages, its sprite panel and the ribbon
// data, one per operation: each page draws nothing and answers no input,
// until its own unit is built (its definition there then replaces the entry
// here).

#include "m2/vstatus.h"

namespace QZ_NS {

// No ribbon rows yet: every field reads as a parameter that no record
// holds, so no creature shows a ribbon.
u32 Ribbon_GetData(u32, u32) { return 0xFFFFFFFFu; }

// ---------------------------------------------------------------- the sprite panel
// Stands in for the sprite panel's handle: none.
VStaSubWork *VStaSub_Create(VStatusWork *) { return nullptr; }
void VStaSub_LoadResources(VStatusWork *, VStaSubWork *, QJL_ArcTool *) {}
void VStaSub_CreateActors(VStatusWork *, VStaSubWork *) {}
void VStaSub_Load(VStatusWork *, VStaSubWork *) {}
void VStaSub_Unload(VStatusWork *, VStaSubWork *) {}
void VStaSub_Draw(VStatusWork *, VStaSubWork *) {}
void VStaSub_Clear(VStatusWork *, VStaSubWork *) {}
void VStaSub_Main(VStatusWork *, VStaSubWork *) {}
void VStaSub_FreeActors(VStatusWork *, VStaSubWork *) {}
void VStaSub_FreeResources(VStatusWork *, VStaSubWork *) {}
void VStaSub_Free(VStatusWork *, VStaSubWork *) {}

// ---------------------------------------------------------------- the ribbon page
// Stands in for the ribbon page's handle: none.
VStaRibbonWork *VStaRibbon_Create(VStatusWork *) { return nullptr; }
void VStaRibbon_LoadResources(VStatusWork *, VStaRibbonWork *, QJL_ArcTool *) {}
void VStaRibbon_CreateActors(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_Load(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_Unload(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_LoadVoskel(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_UnloadVoskel(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_Draw(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_Clear(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_Main(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_FreeActors(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_FreeResources(VStatusWork *, VStaRibbonWork *) {}
void VStaRibbon_Free(VStatusWork *, VStaRibbonWork *) {}

} // namespace QZ_NS
