// The hall-of-fame viewer's sprites: two sets of creature sprites (a new
// page goes into the set not shown), their places on the ring and their
// depth order, the four touch buttons and the page number sprite.
#include "m2/hall_of_fame_pc.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/box2.h"
#include "m2/math.h"
#include "m2/voskgra.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// By team size - 1 and ring slot: the slot's starting angle and the fade
// level a creature takes there while one is zoomed; then the actor
// system's set-up.
struct HallOfFamePCPlace {
  // The angle is in degrees; the fade runs from 0, unchanged, to 16 and is clamped to that range
  // when used.
  s16 angle, fade;
};
struct HallOfFamePCObjPlaces {
  // These are the 72 leading s16 values of the layout string below: six team sizes, six slots, two
  // fields. The first index is the team size less one, so an empty team has no row.
  HallOfFamePCPlace places[HOFPC_MEMBERS][HOFPC_MEMBERS];
  ClActSysSetup system;
};
QZ_MACHDATA HallOfFamePCObjPlaces sHallOfFamePCObjPlaces = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_obj_sHallOfFamePCObjPlaces", sHallOfFamePCObjPlaces,
         "s16*72,s16*4,u8*4,u32,u16*4,u16*2")
// Creature slots 0-5, then the arrows, the leave and the return buttons.
QZ_MACHDATA Box2ActorData sHallOfFamePCObjVoskSetups[HOFPC_MEMBERS] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_obj_sHallOfFamePCObjVoskSetups", sHallOfFamePCObjVoskSetups,
         "s16*2,u16,u8*2,u32*3,u16*2")
QZ_MACHDATA Box2ActorData sHallOfFamePCObjButtonSetups[4] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_pc_obj_sHallOfFamePCObjButtonSetups", sHallOfFamePCObjButtonSetups,
         "s16*2,u16,u8*2,u32*3,u16*2")

namespace {
enum : u32 {
  // Actors 0 to 5 are one set and 6 to 11 the other; their resources are numbered with the same
  // offset.
  SET = HOFPC_MEMBERS,  // actors of one creature set
  CREATURE_ACTORS = 2 * SET,
  UI_MAPPING = 2,
  // Twelve creature palettes of 32 bytes come first, so the buttons' colours start right after
  // them.
  TOUCH_BAR_PLTT_OFFSET = 384,
  PAGE_X = 40,
  PAGE_Y = 168,
  PAGE_WIDTH = 5,
  PAGE_HEIGHT = 3,
  TILE_BYTES = 32,
  RING_X = 128,
  RING_Y = 88,
  // Radii in pixels. Around the centre at 128, 88 the places span x 28 to 228 and y 44 to 132.
  RING_RX = 100,
  RING_RY = 44,
  PLACE_MASK = 0x7FFFF000,
  CELL_KIND = 0,
};
const HeapID kHeap = (HeapID)HOFPC_HEAP;
const HeapID kTail = (HeapID)((u32)HOFPC_HEAP | (u32)HEAPID_TAIL);
} // namespace

static ClActor *Actor(HallOfFamePCWork *work, u32 actor) { return actor < HOFPC_ACTORS ? work->actors[actor] : nullptr; }

// -1 stands for no resource, both for an entry out of range and for one not loaded.
static s32 Res(const s32 *table, u32 entry) { return entry < HOFPC_RES ? table[entry] : -1; }

static ClActor *CreateActor(HallOfFamePCWork *work, const Box2ActorData &row, u32 raise) {
  // raise is 0 for the buttons and the first creature set and 6 for the second, so one table row
  // serves both sets. The resources have to be loaded before this call, or it returns null.
  const s32 c = Res(work->charRes, row.charSlot + raise), p = Res(work->plttRes, row.plttSlot + raise),
            e = Res(work->cellRes, row.cellSlot + raise);
  if (!work->actorUnit || c < 0 || p < 0 || e < 0) return nullptr;
  ClActorSetup header;
  // The row starts with the same fields in the same order as ClActorSetup, and this copy depends
  // on that.
  std::memcpy(&header, &row, sizeof header);
  return ClActor_Create(work->actorUnit, (u16)c, (u16)p, (u16)e, &header, row.screen, kHeap);
}

static void FreeRes(HallOfFamePCWork *work, u32 entry) {
  // Handle 0 is a valid one, so the tests are for >= 0. Resetting to -1 afterwards prevents a
  // second release.
  if (work->charRes[entry] >= 0) ClActSys_FreeChars((u32)work->charRes[entry]);
  if (work->plttRes[entry] >= 0) ClActSys_FreePltt((u32)work->plttRes[entry]);
  if (work->cellRes[entry] >= 0) ClActSys_FreeCellAnims((u32)work->cellRes[entry]);
  work->charRes[entry] = work->plttRes[entry] = work->cellRes[entry] = -1;
}

static void DeleteActor(HallOfFamePCWork *work, u32 actor) {
  if (work->actors[actor]) ClActor_Delete(work->actors[actor]);
  work->actors[actor] = nullptr;
}

void HallOfFamePCObj_Init(HallOfFamePCWork *work) {
  ClActSys_Create(&sHallOfFamePCObjPlaces.system, HallOfFamePCMain_GetVramBanks(), kHeap);
  // The cleared work holds zeros, which would read as valid handles, so the tables are set to -1
  // before any load.
  for (u32 i = 0; i < HOFPC_RES; i++) work->charRes[i] = work->plttRes[i] = work->cellRes[i] = -1;
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), kTail)) {
    work->charRes[HOFPC_RES_BUTTONS] =
        ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_MAIN, kHeap);
    work->plttRes[HOFPC_RES_BUTTONS] =
        ClActSys_LoadPltt(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_MAIN, TOUCH_BAR_PLTT_OFFSET, kHeap);
    work->cellRes[HOFPC_RES_BUTTONS] = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(UI_MAPPING),
                                                              AppMenuCommon_GetTouchBarAnimFile(UI_MAPPING), kHeap);
    QJL_ArcToolFree(ui);
  }
  work->actorUnit = ClActUnit_Create(HOFPC_UNIT_ACTORS, 0, kHeap);
  std::memset(work->actors, 0, sizeof work->actors);
  for (u32 i = 0; i < 4; i++)
    work->actors[HOFPC_OBJ_ARROW_LEFT + i] = CreateActor(work, sHallOfFamePCObjButtonSetups[i], 0);
  // The teams have to be loaded by now: the page count decides whether the arrows and the page
  // number appear.
  const BOOL paged = work->pageCount > 1;
  HallOfFamePCObj_SetVisible(work, HOFPC_OBJ_ARROW_LEFT, paged);
  HallOfFamePCObj_SetVisible(work, HOFPC_OBJ_ARROW_RIGHT, paged);
  if (work->actorUnit) {
    work->pageOamSys = BmpOam_Init(kHeap, work->actorUnit);
    work->pageBitmap = QJL_BitmapCreate(PAGE_WIDTH, PAGE_HEIGHT, TILE_BYTES, kHeap);
    // The page sprite borrows the buttons' palette resource, so it can't be made without it.
    if (work->pageOamSys && work->pageBitmap && work->plttRes[HOFPC_RES_BUTTONS] >= 0) {
      BmpOamActorDesc d{};
      d.bitmap = work->pageBitmap;
      d.x = PAGE_X;
      d.y = PAGE_Y;
      d.paletteRes = (u32)work->plttRes[HOFPC_RES_BUTTONS];
      d.paletteOffset = 1;
      d.surface = CLACT_VRAM_MAIN;
      d.screen = 0;
      work->pageOam = BmpOam_ActorAdd(work->pageOamSys, &d);
      if (work->pageOam) BmpOam_ActorSetDrawEnable(work->pageOam, paged);
    }
  }
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, 1);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, 1);
}

void HallOfFamePCObj_Exit(HallOfFamePCWork *work) {
  // Goes from user to provider: the sprite before its bitmap and system, the actors before their
  // unit and resources, and the actor system last.
  if (work->pageOam) BmpOam_ActorDel(work->pageOam);
  if (work->pageBitmap) QJL_BitmapFree(work->pageBitmap);
  if (work->pageOamSys) BmpOam_Exit(work->pageOamSys);
  work->pageOam = nullptr;
  work->pageBitmap = nullptr;
  work->pageOamSys = nullptr;
  for (u32 i = 0; i < HOFPC_ACTORS; i++) DeleteActor(work, i);
  if (work->actorUnit) ClActUnit_Delete(work->actorUnit);
  work->actorUnit = nullptr;
  for (u32 i = 0; i < HOFPC_RES; i++) FreeRes(work, i);
  ClActSys_Delete();
}

void HallOfFamePCObj_Animate(HallOfFamePCWork *work) {
  for (ClActor *a : work->actors)
    if (a && !ClActor_IsAutoAnim(a)) ClActor_SetAnimSpeed(a, CLACT_ONE);
  ClActSys_Draw();
}

void HallOfFamePCObj_SetVisible(HallOfFamePCWork *work, u32 actor, BOOL on) {
  if (ClActor *a = Actor(work, actor)) ClActor_SetVisible(a, on);
}

void HallOfFamePCObj_SetAnime(HallOfFamePCWork *work, u32 actor, u32 sequence) {
  ClActor *a = Actor(work, actor);
  if (!a) return;
  // Without the reset, the new sequence could start at the time the old one had reached.
  ClActor_SetAnimTime(a, 0);
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_SetAutoAnim(a, TRUE);
}

BOOL HallOfFamePCObj_IsAnimating(HallOfFamePCWork *work, u32 actor) {
  ClActor *a = Actor(work, actor);
  // A missing actor counts as finished, so a wait on it can't hang.
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

void HallOfFamePCObj_SetPos(HallOfFamePCWork *work, u32 actor, s16 x, s16 y) {
  if (ClActor *a = Actor(work, actor)) ClActor_SetSurfacePos(a, x, y, CLACT_VRAM_MAIN);
}

void HallOfFamePCObj_GetPos(HallOfFamePCWork *work, u32 actor, s16 *x, s16 *y) {
  // For a missing actor x and y are left untouched, so the caller should give them a value first.
  if (ClActor *a = Actor(work, actor)) ClActor_GetSurfacePos(a, x, y, CLACT_VRAM_MAIN);
}

// The first actor of the set on show. HallOfFamePCObj_LoadVoskel flips the toggle after filling a
// set, so this is the reverse of its raise: the first load fills 0 to 5, the toggle becomes 1, and
// the base is 0.
u32 HallOfFamePCObj_GetVoskBase(const HallOfFamePCWork *work) { return work->setToggle == 0 ? (u32)SET : 0u; }

void HallOfFamePCObj_SetVoskPos(HallOfFamePCWork *work, u32 actor, s16 angle) {
  const u16 deg = (u16)angle;
  // Fixed point with 12 fraction bits, which the mask drops to leave whole pixels. At 0 degrees x
  // is 100 + 128 = 228 and y is 88; at 90 degrees x is 128 and y is 44 + 88 = 132, the lowest
  // point.
  const s32 x = (RING_RX * QJL_MathCosDegWrap(deg) + (RING_X << 12)) & PLACE_MASK;
  const s32 y = (RING_RY * QJL_MathSinDegWrap(deg) + (RING_Y << 12)) & PLACE_MASK;
  HallOfFamePCObj_SetPos(work, actor, (s16)(x >> 12), (s16)(y >> 12));
}

void HallOfFamePCObj_SortPriority(HallOfFamePCWork *work) {
  const u32 base = HallOfFamePCObj_GetVoskBase(work), n = HallOfFamePCMain_GetShownCount(work);
  ClActor *left[HOFPC_MEMBERS];
  u32 count = 0;
  // Missing actors are left out, so the priorities have no gaps.
  for (u32 i = 0; i < n; i++)
    if (ClActor *a = Actor(work, base + i)) left[count++] = a;
  // A selection sort by height: each pass finds the lowest sprite left and gives it the next
  // number. Heights 132, 60 and 100 get priorities 0, 2 and 1.
  for (u32 k = 0; k < count; k++) {
    u32 best = k;
    s16 bx = 0, by = 0;
    ClActor_GetSurfacePos(left[k], &bx, &by, CLACT_VRAM_MAIN);
    for (u32 j = k + 1; j < count; j++) {
      s16 x = 0, y = 0;
      ClActor_GetSurfacePos(left[j], &x, &y, CLACT_VRAM_MAIN);
      if (y > by) {
        by = y;
        best = j;
      }
    }
    ClActor *t = left[k];
    left[k] = left[best];
    left[best] = t;
    ClActor_SetPriority(left[k], (u8)k);
  }
}

void HallOfFamePCObj_SetVoskFade(HallOfFamePCWork *work) {
  const u32 n = HallOfFamePCMain_GetShownCount(work);
  if (n == 0) return;
  for (u32 j = 0; j < n; j++) {
    // Ring slot 0 belongs to the chosen creature and the rest follow in order. With six creatures
    // and cur = 4, slot 3 goes to creature (4 + 3) % 6 = 1.
    const u32 i = ((u32)work->cur + j) % n;
    const s16 fade = sHallOfFamePCObjPlaces.places[n - 1][j].fade;
    // Levels past 16 would blend past the colour itself.
    work->fadeLevel[i] = work->fadeNow[i] = (u8)(fade < 0 ? 0 : fade > 16 ? 16 : fade);
  }
}

void HallOfFamePCObj_LoadVoskel(HallOfFamePCWork *work) {
  // Hides the old page before its replacement is built.
  for (u32 i = 0; i < CREATURE_ACTORS; i++) HallOfFamePCObj_SetVisible(work, i, FALSE);
  const u32 raise = work->setToggle == 1 ? (u32)SET : 0u;
  const u32 n = HallOfFamePCMain_GetShownCount(work);
  QJL_ArcTool *arc = MakeVoskGraArcHandle(kTail);
  const HallOfFamePCTeam *team = n ? &work->teams[work->page] : nullptr;
  for (u32 b = 0; b < n; b++) {
    const Box2ActorData &row = sHallOfFamePCObjVoskSetups[b];
    const u32 actor = b + raise;
    const u32 ec = row.charSlot + raise, ep = row.plttSlot + raise, ee = row.cellSlot + raise;
    // The sums index the resource tables, so rows reaching past the twelve creature entries are
    // skipped.
    if (ec >= CREATURE_ACTORS || ep >= CREATURE_ACTORS || ee >= CREATURE_ACTORS) continue;
    const HallOfFamePCMember &m = team->members[b];
    const u32 rare = QVL_UtilPIDIsRare(m.trainerId, m.personality);
    // One byte holds both values: 0x45 is form 5 and sex 1.
    const u32 form = m.formSex & 0x3F, sex = m.formSex >> 6;
    // Without the archive the entries stay -1, and CreateActor then returns null for this
    // creature.
    if (arc) {
      work->charRes[ec] =
          VoskGra_LoadClActChars(arc, m.species, form, sex, rare, 0, 0, m.personality, CLACT_VRAM_MAIN, kHeap);
      // Each actor has its own 32-byte palette: actor 7 starts at byte 224.
      work->plttRes[ep] =
          VoskGra_LoadClActPalette(arc, m.species, form, sex, rare, 0, 0, CLACT_VRAM_MAIN, TILE_BYTES * actor, kHeap);
    }
    work->cellRes[ee] = VoskGra_LoadClActCellAnims(CELL_KIND, kHeap);
    work->actors[actor] = CreateActor(work, row, raise);
    const s16 angle = sHallOfFamePCObjPlaces.places[n - 1][b].angle;
    work->angle[b] = angle;
    HallOfFamePCObj_SetVoskPos(work, actor, angle);
  }
  // The fade blends from its own copy of the colours, so the copy is taken again once the new
  // palettes are in VRAM. Otherwise the next blend would bring back the old page's colours.
  if (work->paletteFade) PaletteFade_LoadFromVRAM(work->paletteFade, 2, 0, 512);
  if (arc) QJL_ArcToolFree(arc);
  const u32 other = raise ? 0u : (u32)SET;
  // Clears all six places whatever the new team's size, since the old page may have had more
  // creatures. The actors go before the resources they use.
  for (u32 i = other; i < other + SET; i++) {
    DeleteActor(work, i);
    FreeRes(work, i);
  }
  // Has to come before the sort, which finds the set on show through this toggle.
  work->setToggle = work->setToggle ? 0 : 1;
  HallOfFamePCObj_SortPriority(work);
}

} // namespace QZ_NS
