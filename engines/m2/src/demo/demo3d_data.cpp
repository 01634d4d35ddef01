// The 3D demo scenes' data: set-ups, command lists and model units by demo
// id, the model variant the scene key chooses, and the display capture.
#include "m2/demo3d_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "host/asset.h"

#include "m2/main.h"

namespace QZ_NS {

namespace {

// Demo ids start at 1, so id n has its data at index n - 1 here, while its row in the scene table
// is n.
constexpr u32 kScenes = DEMO3D_LAST_ID;

// Each scene's rows, the scene table's row 0 excepted.
struct SceneData {
  Demo3DSetup setup;
  Demo3DCmdEntry cmds[DEMO3D_CMDS_MAX];
  Demo3DCmdEntry endCmds[DEMO3D_END_CMDS_MAX];
  Demo3DUnit units[DEMO3D_UNITS_MAX];
  Demo3DVariant variants[DEMO3D_UNITS_MAX][DEMO3D_VARIANTS_MAX];
  Demo3DFileSet files[DEMO3D_UNITS_MAX][DEMO3D_VARIANTS_MAX][DEMO3D_FILE_SETS_MAX];
  // Indexed by unit, variant, file set and position, so a set has room for DEMO3D_FILE_IDS_MAX ids
  // whatever count its row gives.
  u16 fileIds[DEMO3D_UNITS_MAX][DEMO3D_VARIANTS_MAX][DEMO3D_FILE_SETS_MAX][DEMO3D_FILE_IDS_MAX];
};

} // namespace

QZ_MACHDATA static SceneData sDemo3DData[kScenes];
// Shared by all scene set-ups: Demo3DData_CreateSceneSetup points the actor here, and anmCount can
// reach DEMO3D_FILE_IDS_MAX - 1.
QZ_MACHDATA static QJL_G3DSceneAnm sDemo3DAnimations[DEMO3D_ANIMATIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3DAnimations", sDemo3DAnimations, "u16*2")

// The pointers of every row are the program's own: only counts, selectors
// and numbers come from the ROM.
static void LinkScene(SceneData &d) {
  // Links up to the fixed maxima and not the ROM's counts, so a count capped to the same maxima
  // cannot lead to an unlinked row.
  for (u32 u = 0; u < DEMO3D_UNITS_MAX; u++) {
    d.units[u].variants = d.variants[u];
    for (u32 v = 0; v < DEMO3D_VARIANTS_MAX; v++) {
      d.variants[u][v].sets = d.files[u][v];
      for (u32 s = 0; s < DEMO3D_FILE_SETS_MAX; s++) d.files[u][v][s].ids = d.fileIds[u][v][s];
    }
  }
}

// Row 0 is left unlinked, so its pointers stay null. Refused ids land on it, which is how the
// accessors come to return null.
QZ_MACHDATA static Demo3DScene sDemo3DScenes[DEMO3D_SCENES] = {};
QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3DScenes", sDemo3DScenes, "ptr*4,u32*2")

// Links the rows before the machine's state is first kept.
__attribute__((constructor)) static void Demo3DData_LinkRows() {
  // The table row runs one ahead of the data index: i = 0 fills row 1, leaving row 0 for refused
  // ids.
  for (u32 i = 0; i < kScenes; i++) {
    SceneData &d = sDemo3DData[i];
    LinkScene(d);
    Demo3DScene &row = sDemo3DScenes[i + 1];
    row.setup = &d.setup;
    row.cmds = d.cmds;
    row.endCmds = d.endCmds;
    row.units = d.units;
  }
}

// Each table of a scene registers in its own namespace (one line each).
#define DEMO3D_SCENE_ASSETS(NN, I) \
  namespace k##NN##_Setup { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_Setup", sDemo3DData[I].setup, "u16*4,s32*6,s16*2,u32,u16*5,u8*2,u16,u8*8,u16*8,u8*4") } \
  namespace k##NN##_Cmds { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_Cmds", sDemo3DData[I].cmds, "u32,s32*9") } \
  namespace k##NN##_EndCmds { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_EndCmds", sDemo3DData[I].endCmds, "u32,s32*9") } \
  namespace k##NN##_Units { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_Units", sDemo3DData[I].units, "ptr,u16*2,u32") } \
  namespace k##NN##_Variants { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_Variants", sDemo3DData[I].variants, "ptr,u32*2") } \
  namespace k##NN##_Files { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_Files", sDemo3DData[I].files, "ptr,u32*2") } \
  namespace k##NN##_FileIds { QZ_ASSET(QZ_GAME_CODE, "demo3d_data_sDemo3D" #NN "_FileIds", sDemo3DData[I].fileIds, "u16") }

// The first argument is pasted into the asset names as text, so its leading zero matters: 01 gives
// sDemo3D01_Setup. The second is the data index, one less than the id.
DEMO3D_SCENE_ASSETS(01, 0)
DEMO3D_SCENE_ASSETS(02, 1)
DEMO3D_SCENE_ASSETS(03, 2)
DEMO3D_SCENE_ASSETS(04, 3)
DEMO3D_SCENE_ASSETS(05, 4)
DEMO3D_SCENE_ASSETS(06, 5)
DEMO3D_SCENE_ASSETS(07, 6)
DEMO3D_SCENE_ASSETS(08, 7)
DEMO3D_SCENE_ASSETS(09, 8)
DEMO3D_SCENE_ASSETS(10, 9)
DEMO3D_SCENE_ASSETS(11, 10)
DEMO3D_SCENE_ASSETS(12, 11)
DEMO3D_SCENE_ASSETS(13, 12)
DEMO3D_SCENE_ASSETS(14, 13)
DEMO3D_SCENE_ASSETS(15, 14)
DEMO3D_SCENE_ASSETS(16, 15)
DEMO3D_SCENE_ASSETS(17, 16)
DEMO3D_SCENE_ASSETS(18, 17)
DEMO3D_SCENE_ASSETS(19, 18)
DEMO3D_SCENE_ASSETS(20, 19)
DEMO3D_SCENE_ASSETS(21, 20)
DEMO3D_SCENE_ASSETS(22, 21)
DEMO3D_SCENE_ASSETS(23, 22)
DEMO3D_SCENE_ASSETS(24, 23)
DEMO3D_SCENE_ASSETS(25, 24)
DEMO3D_SCENE_ASSETS(26, 25)
#undef DEMO3D_SCENE_ASSETS

// ---------------------------------------------------------------- accessors

u32 Demo3DData_CheckId(u32 id) {
  // Turns an id outside the range into 0, the empty row, so the result can index the scene table
  // without another check. A bad id is reported again on each lookup.
  if (id >= 1 && id <= DEMO3D_LAST_ID) return id;
  std::fprintf(stderr, "qzport: 3D demo %u is not a scene (1-%u): refused\n", (unsigned)id, (unsigned)DEMO3D_LAST_ID);
  return 0;
}

// The reference is valid for any id; a refused one gives row 0, so test the row's pointers, not
// the row.
static const Demo3DScene &Row(u32 id) { return sDemo3DScenes[Demo3DData_CheckId(id)]; }

const Demo3DSetup *Demo3DData_GetSetup(u32 id) { return Row(id).setup; }

// Returns null for a refused id, before the heap or the archive is touched.
QJL_G3DCurve *Demo3DData_LoadCamera(u32 id, HeapID heap, u32 preloadFrames) {
  const Demo3DSetup *setup = Demo3DData_GetSetup(id);
  if (!setup) return nullptr;
  return QJL_G3DCurveLoadFileStream(heap, DEMO3D_ARC, setup->cameraFile, preloadFrames);
}

u32 Demo3DData_GetUnitCount(u32 id) {
  const Demo3DScene &row = Row(id);
  // The count comes from the ROM, while the units array has a fixed size. The cap keeps a caller
  // that loops up to this count inside the array.
  if (row.unitCount > DEMO3D_UNITS_MAX) {
    std::fprintf(stderr, "qzport: 3D demo %u claims %u units, more than %u: capped\n", (unsigned)id,
                 (unsigned)row.unitCount, (unsigned)DEMO3D_UNITS_MAX);
    return DEMO3D_UNITS_MAX;
  }
  return row.unitCount;
}

// Null for a refused id. No length comes with the list.
const Demo3DCmdEntry *Demo3DData_GetCmds(u32 id) { return Row(id).cmds; }
const Demo3DCmdEntry *Demo3DData_GetEndCmds(u32 id) { return Row(id).endCmds; }

// A refused id reads as no flags set, so it counts as full rate and single 3D.
static u16 Flags(u32 id) {
  const Demo3DSetup *setup = Demo3DData_GetSetup(id);
  return setup ? setup->flags : 0;
}

// 4096 is 1.0 in FX_fx32. The masked flag is itself the shift count, so this works because
// DEMO3D_FLAG_HALF_RATE is bit 0: set, the step is 4096 >> 1 = 2048, half a frame. The flag cannot
// move to another bit without changing this line.
FX_fx32 Demo3DData_GetFrameStep(u32 id) { return 4096 >> (Flags(id) & DEMO3D_FLAG_HALF_RATE); }

BOOL Demo3DData_IsDual3D(u32 id) { return (Flags(id) & DEMO3D_FLAG_DUAL_3D) ? TRUE : FALSE; }

// Both outputs are written in all cases; a refused id gives colour flag 0 and length 0.
void Demo3DData_GetFadeParams(u32 id, BOOL fadeOut, u8 *colorFlag, u8 *length) {
  const Demo3DSetup *setup = Demo3DData_GetSetup(id);
  u8 flag = 0, frames = 0;
  if (setup) {
    flag = fadeOut ? setup->fadeOutWhite : setup->fadeInWhite;
    frames = fadeOut ? setup->fadeOutFrames : setup->fadeInFrames;
    // At half rate the fade needs twice the count to keep pace: a stored 20 becomes 40. The result
    // is a u8, so stored lengths of such scenes have to be 127 or less.
    if (setup->flags & DEMO3D_FLAG_HALF_RATE) frames = (u8)(frames * 2);
  }
  *colorFlag = flag;
  *length = frames;
}

// ---------------------------------------------------------------- scene set-up

Demo3DSceneSetup *Demo3DData_CreateSceneSetup(HeapID heap) {
  // Makes three heap blocks, which Demo3DData_FreeSceneSetup gives back. What is the same for all
  // units is filled in here, so one set-up can be passed to Demo3DData_SetSceneSetup for unit
  // after unit.
  Demo3DSceneSetup *work = (Demo3DSceneSetup *)QJL_HeapAlloc(heap, sizeof(Demo3DSceneSetup), TRUE);
  // Sized for the longest id list, so changing units needs no new allocation.
  work->res = (QJL_G3DSceneRes *)QJL_HeapAlloc(heap, sizeof(QJL_G3DSceneRes) * DEMO3D_FILE_IDS_MAX, TRUE);
  work->actor = (QJL_G3DSceneActor *)QJL_HeapAlloc(heap, sizeof(QJL_G3DSceneActor), TRUE);
  for (u32 i = 0; i < DEMO3D_FILE_IDS_MAX; i++) {
    work->res[i].arcId = DEMO3D_ARC;
    work->res[i].kind = G3D_SCENE_RES_ARCSYS;
  }
  // Points at the static table, which the set-up does not own and must not free.
  work->actor->anms = sDemo3DAnimations;
  work->head.res = work->res;
  work->head.actors = work->actor;
  return work;
}

static u32 Capped(u32 count, u32 rows, const char *what) {
  if (count <= rows) return count;
  std::fprintf(stderr, "qzport: 3D demo %s count %u is more than %u: capped\n", what, (unsigned)count, (unsigned)rows);
  return rows;
}

// The unit's selector names the key field that picks the variant; an unknown selector gives
// variant 0.
const Demo3DVariant *Demo3DData_GetVariant(const Demo3DUnit *unit, const Demo3DSceneKey *key) {
  u32 value = 0;
  switch (unit->selector) {
  case DEMO3D_SELECT_GENDER: value = key->gender; break;
  case DEMO3D_SELECT_VARIANT: value = key->variant; break;
  case DEMO3D_SELECT_SEASON: value = key->season; break;
  default: break;
  }
  // A value past the unit's variants falls back to the first: with a count of 2, season 3 gives
  // variant 0. A count of 0 also ends there, so the result is a row in every case.
  if (value >= Capped(unit->count, DEMO3D_VARIANTS_MAX, "variant")) value = 0;
  return &unit->variants[value];
}

void Demo3DData_SetSceneSetup(Demo3DSceneSetup *work, const Demo3DSceneKey *key, u32 unit) {
  // Just the low byte of the unit number counts: 0x102 means unit 2.
  unit &= 0xFF;
  const Demo3DScene &row = Row(key->demoId);
  u32 ids = 0;
  const u16 *list = nullptr;
  // The bound is the array's size, not the scene's own unit count. A refused demo id has null
  // units and skips both branches, which leaves the set-up empty.
  if (row.units && unit < DEMO3D_UNITS_MAX) {
    const Demo3DVariant *variant = Demo3DData_GetVariant(&row.units[unit], key);
    const u32 sets = Capped(variant->count, DEMO3D_FILE_SETS_MAX, "file-set");
    // With fewer than two file sets the day period plays no part. Otherwise it is the set index,
    // and one past the end falls back to set 0: three sets and period 4 give set 0.
    u32 set = sets < 2 ? 0 : key->dayPeriod;
    if (set >= sets) set = 0;
    ids = Capped(variant->sets[set].count, DEMO3D_FILE_IDS_MAX, "file-id");
    list = variant->sets[set].ids;
  } else if (row.units) {
    std::fprintf(stderr, "qzport: 3D demo unit %u is past the scene's rows: refused\n", (unsigned)unit);
  }
  work->head.resCount = (u16)ids;
  // Entries past the new list are zeroed, so no id of the unit set before stays behind. The list
  // may be null here, but then ids is 0 and it is not read.
  for (u32 i = 0; i < DEMO3D_FILE_IDS_MAX; i++) work->res[i].dataId = (u16)(i < ids ? list[i] : 0);
  work->head.actorCount = 1;
  // One animation fewer than files: four files give 3. The test for 0 keeps an empty list from
  // wrapping to 65535.
  work->actor->anmCount = (u16)(ids ? ids - 1 : 0);
}

void Demo3DData_FreeSceneSetup(Demo3DSceneSetup *work) {
  // The two inner blocks go first, as their addresses are read from the work.
  QJL_HeapFree(work->actor);
  QJL_HeapFree(work->res);
  QJL_HeapFree(work);
}

// ---------------------------------------------------------------- capture

namespace {
enum : u32 {
  CAPTURE_TASK_PRIORITY = 5,
  CAPTURE_VBLANK_PRIORITY = 0,
  // 128 KB, the full size of each of the VRAM banks A to D.
  CAPTURE_BANK_BYTES = 0x20000,
  DISP_VRAM_A = 2,
  DISP_VRAM_B = 6,
  DISP_VRAM_C = 10,
  DISP_VRAM_D = 14,
  CAPTURE_HEAP = 108,
};

// The bank a VRAM display mode shows (bank number 0-3), or -1.
int DisplayBank(u32 dispMode) {
  switch (dispMode) {
  case DISP_VRAM_A: return 0;
  case DISP_VRAM_B: return 1;
  case DISP_VRAM_C: return 2;
  case DISP_VRAM_D: return 3;
  default: return -1;
  }
}

void ClearBank(int bank) {
  // Ignores -1, so the result of DisplayBank can be passed straight in.
  if (bank >= 0) std::memset(GXi_SimVramBankHome((u32)bank), 0, CAPTURE_BANK_BYTES);
}
} // namespace

static void Demo3DCapture_VBlank(QJL_TCB *task, void *work) {
  Demo3DCapture *c = (Demo3DCapture *)work;
  const int bank = DisplayBank(c->param.dispMode);
  // GX_Bank has one bit per bank, so bank 3 (D) becomes 1 << 3 = 8. The bank is handed over before
  // the display mode that shows it is set.
  if (bank >= 0) GX_SetBankForLCDC((GX_Bank)(1u << bank));
  else GX_DisableBankForLCDC();
  GX_SetGraphicsMode(c->param.dispMode, c->param.bgMode, c->param.bg0Use);
  // From here on Demo3DCapture_Task may capture. The step then clears its own handle before it
  // removes itself, so Demo3DCapture_End does not remove it a second time.
  c->ready = 1;
  c->vblank = nullptr;
  QJL_TCBRemove(task);
}

static void Demo3DCapture_Task(QJL_TCBEx *, void *work) {
  Demo3DCapture *c = (Demo3DCapture *)work;
  // Waits for the V-blank step, as an earlier run would replace the first capture's 16 to 0 blend
  // with the caller's weights.
  if (!c->ready) return;
  const Demo3DCaptureParam &p = c->param;
  GX_SetCapture(p.size, p.mode, p.sourceA, p.sourceB, p.destination, p.blendA, p.blendB);
}

static void Demo3DCapture_Begin(Demo3DCapture *c) {
  const Demo3DCaptureParam &p = c->param;
  ClearBank(DisplayBank(p.dispMode));
  // The first capture takes the new picture alone.
  GX_SetCapture(p.size, p.mode, p.sourceA, p.sourceB, p.destination, 16, 0);
  // The display switch is left to the V-blank, after the bank has been cleared and the first
  // capture requested.
  c->vblank = QJL_VBlankTCBAdd(Demo3DCapture_VBlank, c, CAPTURE_VBLANK_PRIORITY);
}

Demo3DCapture *Demo3DCapture_Create(QJL_TCBExMgr *manager, const Demo3DCaptureParam *param) {
  QJL_TCBEx *task = QJL_TCBExMgrAddTask(manager, Demo3DCapture_Task, sizeof(Demo3DCapture), CAPTURE_TASK_PRIORITY);
  if (!task) {
    std::fprintf(stderr, "qzport: 3D demo capture has no task slot left: not started\n");
    return nullptr;
  }
  // The work lives in the task's own data, so there is no separate block to free.
  Demo3DCapture *c = (Demo3DCapture *)QJL_TCBExGetData(task);
  std::memset(c, 0, sizeof *c);
  c->task = task;
  c->param = *param;
  c->ready = 0;
  // Read before Demo3DCapture_Begin, whose V-blank step changes the assignment; Demo3DCapture_End
  // puts this one back.
  c->savedLCDC = GX_GetBankForLCDC();
  Demo3DCapture_Begin(c);
  return c;
}

// The two weights apply from the captures of Demo3DCapture_Task on; the first capture uses 16 and
// 0.
Demo3DCapture *Demo3DCapture_Start(QJL_TCBExMgr *manager, u32 blendA, u32 blendB) {
  Demo3DCaptureParam p = {};
  p.dispMode = DISP_VRAM_D;
  p.bgMode = 0;
  p.bg0Use = 1;
  p.size = 3;
  p.mode = 2;
  p.sourceA = 0;
  p.sourceB = 0;
  // Has to name the bank that dispMode shows: DisplayBank gives 3 for DISP_VRAM_D.
  p.destination = 3;
  p.blendA = blendA;
  p.blendB = blendB;
  p.heapId = CAPTURE_HEAP;
  return Demo3DCapture_Create(manager, &p);
}

void Demo3DCapture_End(Demo3DCapture *capture, u32 dispMode, u32 bgMode, u32 bg0Use) {
  // Demo3DCapture_Create returns null when no task slot is left, so ending a capture that did not
  // start is allowed.
  if (!capture) return;
  // A V-blank step that has not run yet would switch the capture display on
  // again after the end, and touch the work once it is gone.
  if (capture->vblank) QJL_TCBRemove(capture->vblank);
  capture->vblank = nullptr;
  GX_SetGraphicsMode(dispMode, bgMode, bg0Use);
  GX_SetBankForLCDC((GX_Bank)capture->savedLCDC);
  const int bank = DisplayBank(capture->param.dispMode);
  if (bank >= 0) ClearBank(bank);
  else GX_DisableBankForLCDC();
  // The task's end is a request, so ready is cleared first: a run before the task goes makes no
  // new capture. The caller must drop its pointer after this call.
  capture->ready = 0;
  QJL_TCBExRequestEnd(capture->task);
}

// Returns to display mode 1 with BG mode 0 and BG0 use 1, the same two BG settings that
// Demo3DCapture_Start uses.
void Demo3DCapture_Stop(Demo3DCapture *capture) { Demo3DCapture_End(capture, 1, 0, 1); }

} // namespace QZ_NS
