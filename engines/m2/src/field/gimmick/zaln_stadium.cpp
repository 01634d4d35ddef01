// The tournament stadium's decorations: the opening show, the light pairs,
// the crowd, the contestants' name boards and portrait boards, the idle
// display and the cut-in scenes loaded on demand.
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "g3d/g3d_res.h"
#include "gx/gx_queue.h"

#include "m2/bitmap.h"
#include "m2/field_exp_obj.h"
#include "m2/field_msgbg.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/g3d_object.h"
#include "m2/g3d_text_draw.h"
#include "m2/gimmick_scene_models.h"
#include "m2/zaln.h"

namespace QZ_NS {

namespace {

// Runs the stadium's models through one work block that the field's hooks create, step and free,
// and that the script operations look up on each call. The main scene sits in slot 0, while
// cut-ins replace one another in slot 2. Names are drawn into board textures while the boards are
// hidden, and small step-by-step tasks then load the portraits, reveal the boards and wait for
// animations to finish. ZalnStadiumGimmick_SetNames has to precede
// ZalnStadiumGimmick_ShowPortraits, because it stores the trainer classes the tasks read. Ending
// the gimmick detaches running tasks before the work is freed.
enum : u32 {
  STADIUM_HEAP = 21,
  STADIUM_RESOURCES = 34,
  STADIUM_ACTORS = 15,
  STADIUM_ANIMATIONS = 19,
  MAIN_SLOT = 0,
  CUTIN_SLOT = 2,
  CUTIN_ARCHIVE = 263,
  CUTIN_RESOURCES = 4,
  TWO_PART_RESOURCES = 6,
  TWO_PART_SCENE = 20,
  PORTRAIT_ARCHIVE = 291,
  LABELS = 3,
  RES_NAME = 16,
  NAME_COLOUR = 1088,
  TASK_DATA = 16,
  TASKS_KEPT = 8,
  PORTRAIT_TILES = 4,
  TILE_BYTES = 32,
  PORTRAIT_BYTES = PORTRAIT_TILES * PORTRAIT_TILES * TILE_BYTES,
  PALETTE_BYTES = 32,
  SHEET_ROW_BYTES = 1024,  // a sheet 32 characters wide
  PORTRAIT_COLUMN_BYTES = 896,
  // The end of the last character read: 3 * 1024 + 896 + 4 * 32 = 4096 bytes. A shorter sheet is
  // refused before copying.
  SHEET_BYTES = (PORTRAIT_TILES - 1) * SHEET_ROW_BYTES + PORTRAIT_COLUMN_BYTES + PORTRAIT_TILES * TILE_BYTES,
  // Actors by role.
  TWO_PORTRAITS = 0,
  TWO_NAMES = 1,
  ONE_PORTRAIT = 2,
  ONE_NAME = 3,
  IDLE_DISPLAY = 4,
  OPENING_SHOW = 5,
  LOOPED_DISPLAY = 6,
};

// Animations each actor is set up with.
constexpr u16 kAnmCounts[STADIUM_ACTORS] = {2, 0, 2, 0, 1, 2, 2, 0, 0, 0, 0, 3, 3, 1, 3};
// The horizontal centre of each name on its texture. Labels 0 and 1 share the board for two, label
// 2 has the board for one.
constexpr s32 kLabelCentres[LABELS] = {31, 31, 38};

}  // namespace

// The actors' animation lists lie one after another in one table.
QZ_MACHDATA static QJL_G3DSceneRes sResources[STADIUM_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sResources", sResources, "w32,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimations[STADIUM_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sAnimations", sAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[STADIUM_ACTORS] = {
    {0, 0, 0, sAnimations + 0, 0},  {0, 0, 0, nullptr, 0},          {0, 0, 0, sAnimations + 2, 0},
    {0, 0, 0, nullptr, 0},          {0, 0, 0, sAnimations + 4, 0},  {0, 0, 0, sAnimations + 5, 0},
    {0, 0, 0, sAnimations + 7, 0},  {0, 0, 0, nullptr, 0},          {0, 0, 0, nullptr, 0},
    {0, 0, 0, nullptr, 0},          {0, 0, 0, nullptr, 0},          {0, 0, 0, sAnimations + 9, 0},
    {0, 0, 0, sAnimations + 12, 0}, {0, 0, 0, sAnimations + 15, 0}, {0, 0, 0, sAnimations + 16, 0}};
// The offsets into sAnimations are running sums of kAnmCounts: actor 11 starts at 2 + 2 + 1 + 2 +
// 2 = 9, and the last list ends at 16 + 3 = 19, the table's size. Changing one count means moving
// the offsets of the actors after it.
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sActors", sActors, "u16*4,ptr,u16")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, STADIUM_RESOURCES, sActors, STADIUM_ACTORS};
QZ_MACHDATA static char sNameTexNames[LABELS][RES_NAME];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sNameTexNames", sNameTexNames, "u8")
QZ_MACHDATA static char sNamePlttNames[LABELS][RES_NAME];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sNamePlttNames", sNamePlttNames, "u8")
QZ_MACHDATA static char sFaceTexNames[LABELS][RES_NAME];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sFaceTexNames", sFaceTexNames, "u8")
QZ_MACHDATA static char sFacePlttNames[LABELS][RES_NAME];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sFacePlttNames", sFacePlttNames, "u8")
QZ_MACHDATA static u16 sCutinFiles[CUTIN_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sCutinFiles", sCutinFiles, "u16")
QZ_MACHDATA static u16 sTwoPartCutinFiles[TWO_PART_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "zaln_stadium_sTwoPartCutinFiles", sTwoPartCutinFiles, "u16")

// A queued transfer reads its source at the next vertical blank: the
// portraits' bytes wait here, not in blocks freed before then.
QZ_MACHBSS static u8 sPortraitTexels[LABELS][PORTRAIT_BYTES];
// Each label has its own row, so the two portraits queued on successive steps don't overwrite each
// other's bytes.
QZ_MACHBSS static u8 sPortraitPalettes[LABELS][PALETTE_BYTES];

namespace {

struct StadiumTask;

// The state shared by the hooks, the script operations and the tasks. cutinLoaded tells whether
// slot 2 holds a scene to free, and introPlaying makes the update watch for the end of the opening
// show.
struct ZalnStadiumWork {
  GimmickSceneHead head;
  u16 heapId;
  u32 cutinLoaded;
  u32 introPlaying;
  u16 class1, class2;
  // A null entry is a free place. The pointers lead into the tasks' own data, so a task has to
  // clear its entry when it ends.
  StadiumTask *tasks[TASKS_KEPT];  // the running tasks' data, so the end can let them go
};

// The data of one task: step is its position in its sequence, and slot is its entry in the work's
// tasks, kept so that EndOf can clear it.
struct StadiumTask {
  ZalnStadiumWork *work;  // none once the gimmick has ended
  u16 step;
  u16 slot;
};
static_assert(sizeof(StadiumTask) <= TASK_DATA, "the task's data");

HeapID Tail(const ZalnStadiumWork *w) { return (HeapID)(w->heapId | HEAPID_TAIL); }

ZalnStadiumWork *WorkOf(Field *field) {
  return (ZalnStadiumWork *)GimmickScene_GetWork(field, (s32)ZALN_STADIUM_GIMMICK);
}

void Show(FieldExpObj *set, u32 slot, u32 actor, BOOL shown) {
  FieldExpObj_SetActorHidden(set, slot, actor, shown ? FALSE : TRUE);
}

// Shows the actor and plays one of its animations from the start. The actor is shown even if the
// animation is missing, and setting frame 0 lets an animation that has already finished play
// again.
void ZalnStadiumGimmick_StartAnm(FieldExpObj *set, u32 slot, u32 actor, u32 anm, BOOL loop) {
  Show(set, slot, actor, TRUE);
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, slot, actor, anm);
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  FieldExpObjAnm_SetLooped(a, loop);
  FieldExpObj_SetAnm(set, slot, actor, anm, TRUE);
  FieldExpObj_SetAnmFrame(set, slot, actor, anm, 0);
}

BOOL Finished(FieldExpObj *set, u32 slot, u32 actor, u32 anm) {
  const FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, slot, actor, anm);
  // A missing animation counts as finished, so a task waiting for it moves on instead of waiting
  // forever.
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}

void HideBoards(FieldExpObj *set) {
  // The loop relies on the four board roles being numbered 0 to 3 without a gap.
  for (u32 a = TWO_PORTRAITS; a <= ONE_NAME; a++) Show(set, MAIN_SLOT, a, FALSE);
}

// The texture resource of an actor's model in the stadium scene.
QJL_G3DRes *BoardTextures(FieldExpObj *set, u32 actor) {
  QJL_G3DActor *a = FieldExpObj_GetActor(set, MAIN_SLOT, actor);
  QJL_G3DMdl *mdl = a ? QJL_G3DActorGetMdl(a) : nullptr;
  return mdl ? QJL_G3DMdlGetTexResource(mdl) : nullptr;
}

// ---- tasks

// A task for the work; none when the work keeps as many already or the
// field's list is full (the list would drop it unrun).
FieldTask *ZalnStadiumGimmick_AddTask(ZalnStadiumWork *w, FieldTaskFunc callback) {
  FieldTaskManager *m = Field_GetTaskManager(w->head.field);
  u32 slot = 0;
  while (slot < TASKS_KEPT && w->tasks[slot]) slot++;
  // At most TASKS_KEPT tasks run for the work at once. All the limits are checked before the task
  // is created, so nothing has to be undone on failure.
  if (!m || slot == TASKS_KEPT || FieldTaskManager_GetActiveTaskCount(m) >= m->count) {
    std::fprintf(stderr, "qzport: stadium: no room for another task; the board or cut-in stays as it is\n");
    return nullptr;
  }
  FieldTask *task = FieldTask_Create(Tail(w), TASK_DATA, callback);
  auto *t = (StadiumTask *)FieldTask_GetData(task);
  t->work = w;
  t->slot = (u16)slot;
  // Recorded so that ZalnStadiumGimmick_End can reach the task's data and cut its link to the
  // work.
  w->tasks[slot] = t;
  FieldTaskManager_AddTask(m, task, nullptr);
  return task;
}

// Frees the task's place in the work and returns 1, which ends the task; a step that returns 0 is
// called again. A task already detached from the work has no entry left to clear.
u32 EndOf(StadiumTask *t) {
  if (t->work) t->work->tasks[t->slot] = nullptr;
  t->work = nullptr;
  return 1;
}

// ---- portraits

void ZalnStadiumGimmick_MakeResName(G3dResName *out, const char *name) {
  // Clearing all 16 bytes first pads short names with zeros. A name that fills all 16 has no
  // terminator.
  std::memset(out, 0, sizeof *out);
  for (u32 i = 0; i < RES_NAME && name[i]; i++) out->name[i] = name[i];
}

u32 Entry16(const void *entry) {
  // The value is put together from single bytes, low byte first, so the entry needs no alignment.
  const u8 *p = (const u8 *)entry;
  return (u32)p[0] | (u32)p[1] << 8;
}

// Finds where a named texture lies in texture memory. The low 16 bits of both the dictionary entry
// and the block's key count units of 8 bytes: 0x10 and 0x200 give 0x80 + 0x1000 = 0x1080. On
// failure out is left unchanged.
BOOL ZalnStadiumGimmick_FindTexAddr(const G3dTextureBlock *tex, const char *name, u32 *out) {
  G3dResName key;
  ZalnStadiumGimmick_MakeResName(&key, name);
  const void *entry = tex ? QVS_G3dGetResDataByName(&tex->dict, &key) : nullptr;
  if (!entry) return FALSE;
  *out = Entry16(entry) * 8 + (tex->texKey & 0xFFFF) * 8;
  return TRUE;
}

BOOL ZalnStadiumGimmick_FindPlttAddr(const G3dTextureBlock *tex, const char *name, u32 *out) {
  // An offset of zero means the block has no palette dictionary; otherwise it counts bytes from
  // the start of the block.
  if (!tex || !tex->ofsPlttDict) return FALSE;
  G3dResName key;
  ZalnStadiumGimmick_MakeResName(&key, name);
  const void *entry = QVS_G3dGetResDataByName((const G3dNameDict *)((const u8 *)tex + tex->ofsPlttDict), &key);
  if (!entry) return FALSE;
  *out = Entry16(entry) * 8 + (tex->plttKey & 0xFFFF) * 8;
  return TRUE;
}

// The 4 x 4 characters from columns 28-31 of the sheet's first four rows,
// in texture order, into `out`; false when the files are short.
BOOL ZalnStadiumGimmick_LoadPortrait(u32 trainerClass, u8 *texels, u8 *palette, HeapID heap) {
  G2dCharacterData *chars = nullptr;
  G2dPaletteData *pltt = nullptr;
  // Each trainer class has two neighbouring members, characters then palette: class 5 uses 10 and
  // 11.
  void *charFile = QJL_G2DIOReadBGVCGR(PORTRAIT_ARCHIVE, 2 * trainerClass, FALSE, &chars, heap);
  void *plttFile = QJL_G2DIOReadVCLR(PORTRAIT_ARCHIVE, 2 * trainerClass + 1, &pltt, heap);
  const BOOL fits = chars && chars->pRawData && chars->szByte >= SHEET_BYTES && pltt && pltt->pRawData &&
                    pltt->szByte >= PALETTE_BYTES;
  if (fits) {
    QJL_Bitmap *bitmap = QJL_BitmapCreate(PORTRAIT_TILES, PORTRAIT_TILES, TILE_BYTES, heap);
    QJL_BitmapFill(bitmap, 0);
    u8 *pixels = QJL_BitmapGetPixelData(bitmap);
    const u8 *sheet = (const u8 *)chars->pRawData;
    // The sheet is 32 characters wide but the bitmap only 4, so the row strides differ. For i = 1
    // and j = 2 the source is 1024 + 896 + 64 = 1984 and the target 128 + 64 = 192.
    for (u32 i = 0; i < PORTRAIT_TILES; i++)
      for (u32 j = 0; j < PORTRAIT_TILES; j++)
        std::memcpy(pixels + 128 * i + TILE_BYTES * j, sheet + SHEET_ROW_BYTES * i + PORTRAIT_COLUMN_BYTES + TILE_BYTES * j,
                    TILE_BYTES);
    // The characters are stored one 8 by 8 block after another, while a texture wants whole pixel
    // lines, so the bitmap is reordered before its bytes are taken.
    QJL_BitmapMakeLinear(bitmap, FALSE, heap);
    std::memcpy(texels, QJL_BitmapGetPixelData(bitmap), PORTRAIT_BYTES);
    std::memcpy(palette, pltt->pRawData, PALETTE_BYTES);
    QJL_BitmapFree(bitmap);
  } else {
    std::fprintf(stderr, "qzport: stadium: the portrait of trainer class %u (archive %u, members %u and %u) is short; not drawn\n",
                 (unsigned)trainerClass, (unsigned)PORTRAIT_ARCHIVE, (unsigned)(2 * trainerClass),
                 (unsigned)(2 * trainerClass + 1));
  }
  // Both files are released whether or not the portrait fitted, but only after the last read
  // through chars and pltt.
  if (charFile) QJL_HeapFree(charFile);
  if (plttFile) QJL_HeapFree(plttFile);
  return fits;
}

// A name the board lacks would send the bytes to the start of texture or
// palette memory: that transfer is left out.
void ZalnStadiumGimmick_DrawPortrait(ZalnStadiumWork *w, u32 index, u32 trainerClass) {
  // Portraits 0 and 1 belong to the board for two, portrait 2 to the board for one.
  QJL_G3DRes *res = BoardTextures(w->head.set, index == 2 ? ONE_PORTRAIT : TWO_PORTRAITS);
  const G3dTextureBlock *tex = res ? QJL_G3DResGetTexData(res) : nullptr;
  u32 texAddr = 0, plttAddr = 0;
  const BOOL toTex = ZalnStadiumGimmick_FindTexAddr(tex, sFaceTexNames[index], &texAddr);
  const BOOL toPltt = ZalnStadiumGimmick_FindPlttAddr(tex, sFacePlttNames[index], &plttAddr);
  if (!toTex || !toPltt)
    std::fprintf(stderr, "qzport: stadium: portrait %u: the board has no %s %.16s; that part is not drawn\n",
                 (unsigned)index, toTex ? "palette" : "texture", toTex ? sFacePlttNames[index] : sFaceTexNames[index]);
  // With no place for either part there is no reason to read the files.
  if (!toTex && !toPltt) return;
  if (!ZalnStadiumGimmick_LoadPortrait(trainerClass, sPortraitTexels[index], sPortraitPalettes[index], Tail(w))) return;
  if (toTex) QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_VRAM, texAddr, sPortraitTexels[index], PORTRAIT_BYTES);
  if (toPltt) QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_3D_TEX_PLTT, plttAddr, sPortraitPalettes[index], PALETTE_BYTES);
}

// Draws one portrait, plays the board's reveal, then shows the name. Drawing and revealing are
// separate steps, so the queued transfer has a chance to run before the board appears. The class
// is read when the step runs, not when the task is added.
u32 ZalnStadiumGimmick_PortraitTask(void *data) {
  auto *t = (StadiumTask *)data;
  ZalnStadiumWork *w = t->work;
  if (!w) return 1;
  FieldExpObj *set = w->head.set;
  switch (t->step) {
  case 0: ZalnStadiumGimmick_DrawPortrait(w, 2, w->class1); break;
  case 1:
    ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, ONE_PORTRAIT, 0, TRUE);
    ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, ONE_PORTRAIT, 1, FALSE);
    Show(set, MAIN_SLOT, IDLE_DISPLAY, FALSE);
    break;
  case 2:
    // Returning before step is raised repeats this check on the next call, until the reveal,
    // animation 1, is over. Animation 0 loops and so can't be waited for.
    if (!Finished(set, MAIN_SLOT, ONE_PORTRAIT, 1)) return 0;
    Show(set, MAIN_SLOT, ONE_NAME, TRUE);
    break;
  default: return EndOf(t);
  }
  t->step++;
  return 0;
}

// Works like the single portrait's task, but loads the two portraits on separate steps so that one
// call doesn't read both.
u32 ZalnStadiumGimmick_PortraitsTask(void *data) {
  auto *t = (StadiumTask *)data;
  ZalnStadiumWork *w = t->work;
  if (!w) return 1;
  FieldExpObj *set = w->head.set;
  switch (t->step) {
  case 0: ZalnStadiumGimmick_DrawPortrait(w, 0, w->class1); break;
  case 1: ZalnStadiumGimmick_DrawPortrait(w, 1, w->class2); break;
  case 2:
    ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, TWO_PORTRAITS, 0, TRUE);
    ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, TWO_PORTRAITS, 1, FALSE);
    break;
  case 3:
    if (!Finished(set, MAIN_SLOT, TWO_PORTRAITS, 1)) return 0;
    // The idle display stays up until the reveal has finished here, while the single portrait's
    // task hides it as the reveal starts.
    Show(set, MAIN_SLOT, IDLE_DISPLAY, FALSE);
    Show(set, MAIN_SLOT, TWO_NAMES, TRUE);
    break;
  default: return EndOf(t);
  }
  t->step++;
  return 0;
}

// The two-part cut-in's second actor starts once the first has played.
u32 ZalnStadiumGimmick_EndTask(void *data) {
  auto *t = (StadiumTask *)data;
  ZalnStadiumWork *w = t->work;
  // Step 1 means the second actor was started on an earlier call, so nothing is left to do. EndOf
  // also copes with a work that is gone.
  if (!w || t->step) return EndOf(t);
  FieldExpObj *set = w->head.set;
  if (!Finished(set, CUTIN_SLOT, 0, 0)) return 0;
  // ZalnStadiumGimmick_StartAnm also undoes the hiding and pausing done when the scene was loaded.
  for (u32 a = 0; a < 3; a++) ZalnStadiumGimmick_StartAnm(set, CUTIN_SLOT, 1, a, FALSE);
  t->step = 1;
  return 0;
}

// ---- names

void ZalnStadiumGimmick_DrawNamePlate(ZalnStadiumWork *w, u32 label, const QJL_StrBuf *name, QJL_Font *font) {
  // Without a name the plate keeps whatever it showed before.
  if (!name) return;
  QJL_G3DRes *res = BoardTextures(w->head.set, label < 2 ? TWO_NAMES : ONE_NAME);
  // Half the width is taken off the centre: 40 pixels on label 0 start at 31 - 20 = 11. Without a
  // font the width is 0 and the text starts at the centre itself.
  const s32 width = font ? (s32)QJL_FontGetBlockWidth(name, font, 0) : 0;
  G3DTextDraw_CreateResource(res, sNameTexNames[label], nullptr, sNamePlttNames[label], name,
                             kLabelCentres[label] - width / 2, 0, NAME_COLOUR, Tail(w), nullptr);
}

// ---- cut-ins

void ZalnStadiumGimmick_LoadCutin(ZalnStadiumWork *w, const QJL_G3DScene *scene) {
  FieldExpObj *set = w->head.set;
  // Slot 2 holds one cut-in at a time, so the old scene is freed before the next is loaded there.
  if (w->cutinLoaded) FieldExpObj_FreeScene(set, CUTIN_SLOT);
  LoadFieldExpandObjData(set, scene, CUTIN_SLOT);
  w->cutinLoaded = 1;
}

void ZalnStadiumGimmick_PlaceCutinActor(FieldExpObj *set, u32 actor, u32 side) {
  // The positions are fixed point with 12 fraction bits: side 0 lies at x = 0x100000, or 256
  // units, and side 1 at 0x300000, or 768. Depth is 256 for both.
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, CUTIN_SLOT, actor))
    s->trans = VEC_Vec{(FX_fx32)((side << 21) + 0x100000), 0, 0x100000};
  FieldExpObj_SetActorCulling(set, CUTIN_SLOT, actor, TRUE);
}

QJL_G3DSceneRes CutinRes(u32 file) {
  QJL_G3DSceneRes r{};
  r.arcId = CUTIN_ARCHIVE;
  r.dataId = (u16)file;
  r.kind = G3D_SCENE_RES_ARCSYS;
  return r;
}

void ZalnStadiumGimmick_LoadSinglePortraitScene(ZalnStadiumWork *w, u32 side) {
  QJL_G3DSceneRes res[TWO_PART_RESOURCES];
  // The first two files belong to the first actor and advance by 2 per side; the other four belong
  // to the second and advance by 4. Side 1 therefore adds 2 to files 0 and 1 and 4 to files 2 to
  // 5.
  for (u32 i = 0; i < TWO_PART_RESOURCES; i++) res[i] = CutinRes(sTwoPartCutinFiles[i] + (i < 2 ? 2 : 4) * side);
  // The first number in each entry is an index into res, so these lists have to keep the order of
  // the files above.
  const QJL_G3DSceneAnm first[1] = {{1, 0}};
  const QJL_G3DSceneAnm second[3] = {{3, 0}, {4, 0}, {5, 0}};
  const QJL_G3DSceneActor actors[2] = {{0, 0, 0, first, 1}, {2, 0, 2, second, 3}};
  const QJL_G3DScene scene = {res, TWO_PART_RESOURCES, actors, 2};
  ZalnStadiumGimmick_LoadCutin(w, &scene);
  FieldExpObj *set = w->head.set;
  for (u32 a = 0; a < 2; a++) ZalnStadiumGimmick_PlaceCutinActor(set, a, side);
  ZalnStadiumGimmick_StartAnm(set, CUTIN_SLOT, 0, 0, FALSE);
  // The second actor waits hidden with its animations paused until ZalnStadiumGimmick_EndTask sees
  // the first one finish. If no task can be added, it stays hidden.
  Show(set, CUTIN_SLOT, 1, FALSE);
  for (u32 a = 0; a < 3; a++) {
    FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(set, CUTIN_SLOT, 1, a);
    if (!anm) continue;
    FieldExpObjAnm_SetLooped(anm, FALSE);
    FieldExpObjAnm_SetPaused(anm, TRUE);
    FieldExpObj_SetAnm(set, CUTIN_SLOT, 1, a, FALSE);
  }
  ZalnStadiumGimmick_AddTask(w, ZalnStadiumGimmick_EndTask);
}

}  // namespace

// ---- the field's hooks

void ZalnStadiumGimmick_Setup(Field *field) {
  auto *w = (ZalnStadiumWork *)GimmickScene_AllocWork(field, sizeof(ZalnStadiumWork), FALSE);
  if (!w) return;
  w->heapId = STADIUM_HEAP;
  // A longer list than an actor's share of the table would read the next
  // actor's, or past the table.
  for (u32 a = 0; a < STADIUM_ACTORS; a++) {
    if (sActors[a].anmCount <= kAnmCounts[a]) continue;
    std::fprintf(stderr, "qzport: stadium: actor %u lists %u animations, it has %u; the rest are left out\n",
                 (unsigned)a, (unsigned)sActors[a].anmCount, (unsigned)kAnmCounts[a]);
    sActors[a].anmCount = kAnmCounts[a];
  }
  FieldExpObj *set = w->head.set;
  // The counts have to be cut down before this call, which is handed sActors through sSceneSetup.
  LoadFieldExpandObjData(set, &sSceneSetup, MAIN_SLOT);
  const VEC_Vec origin{0, 0, 0};
  for (u32 a = 0; a < STADIUM_ACTORS; a++) GimmickScene_InitModel(set, a, kAnmCounts[a], &origin, TRUE);
  FieldExpObj_SetActorCulling(set, MAIN_SLOT, OPENING_SHOW, FALSE);
  FieldExpObj_SetActorCulling(set, MAIN_SLOT, LOOPED_DISPLAY, FALSE);
}

void ZalnStadiumGimmick_Update(Field *field) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  FieldExpObj *set = w->head.set;
  FieldExpObj_StepAllAnimations(set);
  // The animations are stepped first, so the show's last frame is noticed in the same update. The
  // looping display then takes its place.
  if (!w->introPlaying || !Finished(set, MAIN_SLOT, OPENING_SHOW, 0)) return;
  Show(set, MAIN_SLOT, OPENING_SHOW, FALSE);
  ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, LOOPED_DISPLAY, 0, TRUE);
  ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, LOOPED_DISPLAY, 1, TRUE);
  // Without this reset the looping display would start again from frame 0 on every update.
  w->introPlaying = 0;
}

// Tasks still running let go of the work first: they end at their next
// frame without touching it.
void ZalnStadiumGimmick_End(Field *field) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  for (StadiumTask *&t : w->tasks) {
    // The tasks outlive this call, and a null work is what tells them to stop.
    if (t) t->work = nullptr;
    t = nullptr;
  }
  // The cut-in goes while the work still exists, since the model set is reached through it.
  if (w->cutinLoaded) FieldExpObj_FreeScene(w->head.set, CUTIN_SLOT);
  GimmickScene_FreeWork(field, &w->head);
}

// ---- the script commands' operations

void ZalnStadiumGimmick_SetNames(Field *field, u32 mode, const QJL_StrBuf *name1, const QJL_StrBuf *name2, u32 class1,
                                 u32 class2) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  // The boards stay hidden from here until a portrait task shows them, so the redrawing of the
  // names isn't seen. This happens for any mode, even one that draws no name.
  HideBoards(w->head.set);
  w->class1 = (u16)class1;
  w->class2 = (u16)class2;
  MsgBGPrinter *printer = Field_GetMsgBGSys(field);
  QJL_Font *font = printer ? MsgBGPrinter_GetFont(printer) : nullptr;
  if (mode == 0) {
    ZalnStadiumGimmick_DrawNamePlate(w, 0, name1, font);
    ZalnStadiumGimmick_DrawNamePlate(w, 1, name2, font);
  } else if (mode == 1 || mode == 2) {
    ZalnStadiumGimmick_DrawNamePlate(w, 2, name1, font);
  }
}

// Mode 0 starts the task for two portraits and modes 1 and 2 the task for one. Anything higher
// shows no portrait and returns to the looping idle display.
void ZalnStadiumGimmick_ShowPortraits(Field *field, u32 mode) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  FieldExpObj *set = w->head.set;
  HideBoards(set);
  if (mode == 0) ZalnStadiumGimmick_AddTask(w, ZalnStadiumGimmick_PortraitsTask);
  else if (mode <= 2) ZalnStadiumGimmick_AddTask(w, ZalnStadiumGimmick_PortraitTask);
  else ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, IDLE_DISPLAY, 0, TRUE);
}

void ZalnStadiumGimmick_PlayIntro(Field *field) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  FieldExpObj *set = w->head.set;
  ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, OPENING_SHOW, 0, FALSE);
  ZalnStadiumGimmick_StartAnm(set, MAIN_SLOT, OPENING_SHOW, 1, FALSE);
  Show(set, MAIN_SLOT, LOOPED_DISPLAY, FALSE);
  // Set after the show has been started, so the update waits for this run; calling again during a
  // show restarts it from frame 0.
  w->introPlaying = 1;
}

void ZalnStadiumGimmick_SwitchLights(Field *field, u32 state, u32 pair) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  // Actors 7 and 9 form pair 0, and 8 and 10 serve any other pair. One of the two is visible at a
  // time: state 0 with pair 1 shows 10 and hides 8.
  const u32 lower = pair == 0 ? 7 : 8, higher = lower + 2;
  const u32 shown = state ? lower : higher, hidden = state ? higher : lower;
  Show(w->head.set, MAIN_SLOT, shown, TRUE);
  Show(w->head.set, MAIN_SLOT, hidden, FALSE);
}

void ZalnStadiumGimmick_PlayCrowd(Field *field, u32 kind) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w || kind > 3) return;
  // The counts passed below match kAnmCounts for actors 11 to 14, so each of their animations is
  // started.
  auto play = [w](u32 actor, u32 count) {
    for (u32 a = 0; a < count; a++) ZalnStadiumGimmick_StartAnm(w->head.set, MAIN_SLOT, actor, a, FALSE);
  };
  // Kind 2 combines kinds 0 and 1 and adds actor 13, while kind 3 uses actor 14 alone.
  if (kind == 0 || kind == 2) play(11, 3);
  if (kind == 1 || kind == 2) play(12, 3);
  if (kind == 2) play(13, 1);
  if (kind == 3) play(14, 3);
}

void ZalnStadiumGimmick_LoadPortraitScene(Field *field, u32 scene, u32 side) {
  ZalnStadiumWork *w = WorkOf(field);
  if (!w) return;
  // This scene is built from two actors and six files, so the numbering below doesn't apply to it.
  if (scene == TWO_PART_SCENE) {
    ZalnStadiumGimmick_LoadSinglePortraitScene(w, side);
    return;
  }
  QJL_G3DSceneRes res[CUTIN_RESOURCES];
  // Each scene takes eight file numbers, four per side: scene 3 on side 1 adds 24 + 4 = 28 to each
  // base number.
  for (u32 i = 0; i < CUTIN_RESOURCES; i++) res[i] = CutinRes(sCutinFiles[i] + 8 * scene + 4 * side);
  const QJL_G3DSceneAnm anms[3] = {{1, 0}, {2, 0}, {3, 0}};
  const QJL_G3DSceneActor actor = {0, 0, 0, anms, 3};
  const QJL_G3DScene setup = {res, CUTIN_RESOURCES, &actor, 1};
  ZalnStadiumGimmick_LoadCutin(w, &setup);
  FieldExpObj *set = w->head.set;
  ZalnStadiumGimmick_PlaceCutinActor(set, 0, side);
  // The three animations play once together, and no task is needed because there is no second
  // actor to start.
  for (u32 a = 0; a < 3; a++) ZalnStadiumGimmick_StartAnm(set, CUTIN_SLOT, 0, a, FALSE);
}

}  // namespace QZ_NS
