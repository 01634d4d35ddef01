// The battle field: the backdrop around the stage, chosen by field number
// and variant, with its looping animations; a reload swaps the model while
// the battle runs, its textures reaching the screen at the next V-blank.
#include "m2/btlv_stage.h"

#include <cstring>

#include "m2/g3d_object.h"
#include "m2/main.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

enum : u32 {
  ARC_BATTLE_3D = 11,
  MEMBER_FIELDS = 1,
  FIELD_ENTRIES = 32,
  VARIANTS = 8,
  STUDIO_FIELD_1 = 20,
  STUDIO_FIELD_2 = 21,
  STUDIO_FLAG_FIELD = 46,
  STUDIO_FLAG_VARIANT = 4,
  UPLOAD_PRIORITY = 10,
};

// A field code's variant index to a field-table column.
constexpr u8 FIELD_PARAM_VARIANTS[5] = {0, 4, 5, 6, 7};

// A missing row and an index past the row's 32 entries both read as an empty entry, so callers
// need no checks of their own.
u16 Entry(const u16 *row, u32 at) { return row && at < FIELD_ENTRIES ? row[at] : (u16)BTLV_NONE16; }

// Reads the row's model of `column` (entry 0 when that is empty) and its
// animations; the textures upload now or, for a reload, at the V-blank.
void Build(BtlvField *f, const u16 *row, u32 column, BOOL now) {
  f->place.trans = {0, 0, 0};
  f->place.scale = {4096, 4096, 4096};
  MTX_Identity33(&f->place.rotate);
  const u16 none = (u16)BTLV_NONE16;
  // A column of 8 or more has no entry of its own, so it takes entry 0's model and, by the check
  // further down, no animations.
  u16 member = column < VARIANTS ? Entry(row, column) : none;
  if (member == none) member = Entry(row, 0);
  if (member != none)
    f->model = QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(ARC_BATTLE_3D, member, f->heap), f->heap,
                               "a battle field model");
  if (f->model) {
    if (now) QJL_G3DResUploadTexData(f->model);
    else QJL_G3DResSetupTexData(f->model);
    f->mdl = QJL_G3DMdlCreate(f->model, 0, f->model);
  }
  if (f->mdl && column < VARIANTS)
    for (u32 set = 1; set <= BTLV_STAGE_ANIMS; set++) {
      // A row is groups of eight columns: models in 0 to 7, then one group per animation set.
      // Column 5 of set 2 is entry 21.
      const u16 anim = Entry(row, 8 * set + column);
      if (anim == none) continue;
      QJL_G3DRes *res = QJL_G3DResAdopt(QJL_ArcSysReadHeapNew(ARC_BATTLE_3D, anim, f->heap), f->heap,
                                        "a battle field animation");
      if (!res) continue;
      // The count grows only for an animation that loaded, so the arrays stay dense and k matches
      // the actor's animation index even when an earlier set was empty.
      const u32 k = f->animCount++;
      f->animRes[k] = res;
      f->animObjs[k] = QJL_G3DAnmCreate(f->mdl, res, 0);
      f->anims[k] = {BTLV_STAGE_ANIM_LOOP, 0, 0, 0};
    }
  if (f->mdl) {
    f->actor = QJL_G3DActorCreate(f->mdl, f->animCount ? f->animObjs : nullptr, f->animCount);
    for (u16 k = 0; k < f->animCount; k++)
      if (f->animObjs[k]) QJL_G3DActorBindAnm(f->actor, k);
  }
  BtlvTexPalFade_Init(&f->fade, f->model, f->heap);
}

// Frees in the reverse order of Build. The pending upload goes first, because UploadTask would
// otherwise reach a freed model at the next V-blank. Clearing the handles and the count lets Build
// fill the same record again on a reload.
void Release(BtlvField *f) {
  if (f->uploadTask) QJL_TCBRemove(f->uploadTask);
  f->uploadTask = nullptr;
  if (f->actor) QJL_G3DActorFree(f->actor);
  for (u32 k = 0; k < f->animCount; k++) {
    if (f->animObjs[k]) QJL_G3DAnmFree(f->animObjs[k]);
    if (f->animRes[k]) QJL_G3DResFree(f->animRes[k]);
  }
  if (f->mdl) QJL_G3DMdlFree(f->mdl);
  if (f->model) {
    QJL_G3DResFreeTexData(f->model);
    QJL_G3DResFree(f->model);
  }
  BtlvTexPalFade_Free(&f->fade);
  f->actor = nullptr;
  f->mdl = nullptr;
  f->model = nullptr;
  f->animCount = 0;
  std::memset(f->animObjs, 0, sizeof f->animObjs);
  std::memset(f->animRes, 0, sizeof f->animRes);
}

void UploadTask(QJL_TCB *task, void *work) {
  BtlvField *f = (BtlvField *)work;
  if (f->model) QJL_G3DResUploadTexDataCore(f->model);
  // The handle is cleared as the task ends itself, so a later Release does not remove it a second
  // time.
  f->uploadTask = nullptr;
  QJL_TCBRemove(task);
}

} // namespace

BtlvField *BtlvField_Create(u32, u32 number, u32 variant, HeapID heap, u32 studioMode, u32 studioRule,
                            s32 studioFlag) {
  BtlvField *f = (BtlvField *)QJL_HeapAlloc(heap, sizeof(BtlvField), TRUE);
  f->heap = heap;
  if (studioMode == 1) {
    number = STUDIO_FIELD_1;
  } else if (studioMode == 2) {
    number = STUDIO_FIELD_2;
    variant = 0;
    if (studioRule != 0) {
      // The rule packs the field number in its low byte and a variant index above it: 0x0205 gives
      // field 5 and column 2 + 3 = 5, the same mapping as FIELD_PARAM_VARIANTS.
      number = studioRule & 0xFF;
      const u32 high = (studioRule >> 8) & 0xFF;
      variant = high ? high + 3 : 0;
    }
  }
  // This comes after the studio choices, so it also overrides the variant taken from a rule.
  if (studioFlag && number == STUDIO_FLAG_FIELD) variant = STUDIO_FLAG_VARIANT;
  f->row = number;
  u16 *row = BtlvBgTable_ReadRow(MEMBER_FIELDS, number, FIELD_ENTRIES, heap, "field");
  if (row) Build(f, row, variant, TRUE);
  else BtlvTexPalFade_Init(&f->fade, nullptr, heap);
  if (row) QJL_HeapFree(row);
  return f;
}

void BtlvField_Delete(BtlvField *f) {
  if (!f) return;
  Release(f);
  QJL_HeapFree(f);
}

void BtlvField_Reload(BtlvField *f, u32 code) {
  if (!f) return;
  const u32 index = code >> 8, number = code & 0xFF;
  // 0x0203 is field 3 with index 2, hence column 5; an index of 5 or more falls back to column 0.
  const u32 column = index < sizeof FIELD_PARAM_VARIANTS ? FIELD_PARAM_VARIANTS[index] : 0;
  Release(f);
  f->row = number;
  u16 *row = BtlvBgTable_ReadRow(MEMBER_FIELDS, number, FIELD_ENTRIES, f->heap, "field");
  if (!row) {
    // Release freed the old fade, so it is set up again without a model for the later calls that
    // still use it.
    BtlvTexPalFade_Init(&f->fade, nullptr, f->heap);
    return;
  }
  Build(f, row, column, FALSE);
  QJL_HeapFree(row);
  if (f->model) f->uploadTask = QJL_VBlankTCBAdd(UploadTask, f, UPLOAD_PRIORITY);
}

void BtlvField_Main(BtlvField *f) {
  if (!f) return;
  // A hidden field keeps stepping, since only the drawing checks that flag; 4096 is one frame in
  // 20.12 fixed point.
  for (u16 k = 0; k < f->animCount; k++)
    if (f->actor && f->animObjs[k]) QJL_G3DActorStepAnmFrameLoop(f->actor, k, 4096);
  BtlvEffect_UpdateTexPaletteFade(&f->fade);
}

void BtlvField_Draw(BtlvField *f) {
  if (f && f->actor && !f->hidden) QJL_G3DSysDrawObj(f->actor, &f->place);
}

void BtlvField_StartPaletteFade(BtlvField *f, u8 start, u8 end, u8 wait, u16 colour) {
  if (f) BtlvTexPalFade_Start(&f->fade, start, end, wait, colour);
}

BOOL BtlvField_IsPaletteFading(const BtlvField *f) { return f && f->fade.active; }

void BtlvField_SetHidden(BtlvField *f, BOOL flag) {
  if (f) f->hidden = flag ? 1 : 0;
}

} // namespace QZ_NS
