// What the research radar's three screens share for the whole run: the
// heap and game handles, the return button that stays on the lower screen
// with its touch rectangle and flash, which screen came before the current
// one, how the player left it, and the forced exit.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/research_radar.h"
#include "m2/services.h"

namespace QZ_NS {

QZ_MACHDATA ClActSysSetup sCommonClActSetup = {};
QZ_ASSET(QZ_GAME_CODE, "research_common_sCommonClActSetup", sCommonClActSetup, "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA QJL_BGSysVRAMBanks sCommonVRAMConfig = {};
QZ_ASSET(QZ_GAME_CODE, "research_common_sCommonVRAMConfig", sCommonVRAMConfig, "s32*12")
QZ_MACHDATA ResearchActorEntry sCommonActors[1] = {};
QZ_ASSET(QZ_GAME_CODE, "research_common_sCommonActors", sCommonActors, "s16*2,u16,u8*2,u32*5")
// {left, right, top, bottom}: the return button and the end entry.
QZ_MACHDATA u8 sCommonTouchRects[2][4] = {};
QZ_ASSET(QZ_GAME_CODE, "research_common_sCommonTouchRects", sCommonTouchRects, "u8*4")
QZ_MACHDATA ResearchPaletteAnimeEntry sCommonPaletteAnimes[1] = {};
QZ_ASSET(QZ_GAME_CODE, "research_common_sCommonPaletteAnimes", sCommonPaletteAnimes, "u8*4,u32,u16*2")

namespace {

// BACK_ANIMS is the highest of the four member numbers, so one bounds check against it covers the
// other three.
enum : u32 {
  UI_ARCHIVE = 82,
  BACK_PALETTE = 19,
  BACK_CHARS = 20,
  BACK_CELLS = 21,
  BACK_ANIMS = 24,
  BACK_PALETTES = 4,
  UNIT_PRIORITY = 2,
};

bool HasMember(QJL_ArcTool *arc, u32 m) { return arc && m < QJL_ArcToolGetDataMax(arc); }

// Sprite palette 0 of the lower screen from colour 0.
u16 *BackColours() { return (u16 *)s_HW_OBJ_PLTT; }

} // namespace

// Returns null only if the block itself can't be allocated. Missing button graphics are reported
// and leave back null, while the touch rectangles and palette animation are still set up.
ResearchCommon *ResearchCommon_Create(HeapID heap, GameSystem *system) {
  // The block has to come back cleared: back is tested further down even when no actor was made.
  ResearchCommon *c = (ResearchCommon *)QJL_HeapAlloc(heap, sizeof(ResearchCommon), TRUE);
  if (!c) return nullptr;
  c->heapId = (u16)heap;
  c->system = system;
  c->gameData = system ? GSYS_GetGameData(system) : nullptr;
  ClActSys_Create(&sCommonClActSetup, &sCommonVRAMConfig, heap);
  // -1 marks a resource as not loaded, because 0 is a usable index. ResearchCommon_Delete frees
  // only those at 0 or above.
  c->chars = c->palette = c->cells = -1;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(UI_ARCHIVE, (HeapID)(heap | HEAPID_TAIL));
  if (HasMember(arc, BACK_ANIMS)) {
    c->chars = ClActSys_LoadChars(arc, BACK_CHARS, FALSE, CLACT_VRAM_MAIN, heap);
    c->palette = ClActSys_LoadPlttRange(arc, BACK_PALETTE, CLACT_VRAM_MAIN, 0, 0, BACK_PALETTES, heap);
    c->cells = ClActSys_LoadCellAnims(arc, BACK_CELLS, BACK_ANIMS, heap);
  }
  if (arc) QJL_ArcToolFree(arc);
  c->unit = ClActUnit_Create(1, UNIT_PRIORITY, heap);
  const ResearchActorEntry &e = sCommonActors[0];
  // The actor needs its unit and all three resources; with one missing, none is made.
  if (c->unit && c->chars >= 0 && c->palette >= 0 && c->cells >= 0) {
    const ClActorSetup s = {e.x, e.y, e.sequence, e.priority, e.bgPriority};
    c->back = ClActor_Create(c->unit, (u16)c->chars, (u16)c->palette, (u16)c->cells, &s, (u16)e.target, heap);
  }
  if (c->back) ClActor_SetVisible(c->back, TRUE);
  else std::fprintf(stderr, "qzport: the research radar's return button (archive 82) is missing; not shown\n");
  // Reorders the table's {left, right, top, bottom} into the {top, bottom, left, right} the touch
  // test reads: {10, 20, 30, 40} becomes {30, 40, 10, 20}. The end entry goes through the same
  // swap.
  for (u32 i = 0; i < 2; i++) {
    c->touchRects[i][0] = sCommonTouchRects[i][2];
    c->touchRects[i][1] = sCommonTouchRects[i][3];
    c->touchRects[i][2] = sCommonTouchRects[i][0];
    c->touchRects[i][3] = sCommonTouchRects[i][1];
  }
  c->anime = PaletteAnime_Create(heap);
  // The count comes from entry 0. ResearchCommon_StartPaletteAnime takes just type and blend from
  // the table, so a further entry would have to share this count.
  PaletteAnime_Setup(c->anime, BackColours(), BackColours(), sCommonPaletteAnimes[0].count);
  return c;
}

// Takes things down in reverse: the palette is restored while its resource is still loaded, the
// actor goes before its unit, the unit before the graphics, and the actor system last.
void ResearchCommon_Delete(ResearchCommon *c) {
  if (!c) return;
  PaletteAnime_Restore(c->anime);
  PaletteAnime_Delete(c->anime);
  if (c->back) ClActor_Delete(c->back);
  if (c->unit) ClActUnit_Delete(c->unit);
  if (c->chars >= 0) ClActSys_FreeChars((u32)c->chars);
  if (c->palette >= 0) ClActSys_FreePltt((u32)c->palette);
  if (c->cells >= 0) ClActSys_FreeCellAnims((u32)c->cells);
  ClActSys_Delete();
  QJL_HeapFree(c);
}

HeapID ResearchCommon_GetHeapID(const ResearchCommon *c) { return (HeapID)c->heapId; }
GameSystem *ResearchCommon_GetGameSystem(const ResearchCommon *c) { return c->system; }
GameData *ResearchCommon_GetGameData(const ResearchCommon *c) { return c->gameData; }
// Points into c, so it is valid only while c lives.
const u8 *ResearchCommon_GetTouchRects(const ResearchCommon *c) { return &c->touchRects[0][0]; }

// Call once per screen change. From screen 1, setting 2 leaves 1 as the previous screen; setting 2
// again would make both 2.
void ResearchCommon_SetSeq(ResearchCommon *c, u32 screen) {
  c->prevSeq = c->seq;
  c->seq = screen;
}

u32 ResearchCommon_GetPrevSeq(const ResearchCommon *c) { return c->prevSeq; }
// The graph screen stores 1 when left by touch or forced exit and 0 when left with the B button.
// It reads the value back when set up, to choose between touch and key input.
void ResearchCommon_SetTouchMode(ResearchCommon *c, u32 mode) { c->touchMode = mode; }
u32 ResearchCommon_GetTouchMode(const ResearchCommon *c) { return c->touchMode; }
void ResearchCommon_UpdatePaletteAnime(ResearchCommon *c) { PaletteAnime_Update(c->anime); }

// An index past the table is ignored; with one entry, only 0 starts something.
void ResearchCommon_StartPaletteAnime(ResearchCommon *c, u32 index) {
  if (index >= sizeof sCommonPaletteAnimes / sizeof sCommonPaletteAnimes[0]) return;
  PaletteAnime_Start(c->anime, sCommonPaletteAnimes[index].type, sCommonPaletteAnimes[index].blend);
}

void ResearchCommon_StopPaletteAnime(ResearchCommon *c) { PaletteAnime_Stop(c->anime); }
void ResearchCommon_RestorePalette(ResearchCommon *c) { PaletteAnime_Restore(c->anime); }
// Nothing here clears the flag, so it holds until c is deleted. The graph screen polls it in its
// two input steps and leaves as if the return button had been touched.
void ResearchCommon_SetForceExit(ResearchCommon *c) { c->forceExit = 1; }
BOOL ResearchCommon_IsForceExit(const ResearchCommon *c) { return c->forceExit != 0; }

} // namespace QZ_NS
