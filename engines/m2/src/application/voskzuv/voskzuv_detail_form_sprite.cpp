// The form page's creature sprites: four slots (the chosen and the other
// entry, front and back), their five places each, the slide between
// entries, the opening, closing and swap of the comparison, turning,
// playing the animation twice, and the slider over the other entries.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "fx/fx_vec.h"
#include "host/asset.h"

#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/mcss.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/voskgra.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_form.h"

namespace QZ_NS {

// Flat x, y, z triples, one per place: place i starts at element i * 3, so place 4 is elements 12
// to 14.
QZ_MACHDATA static float VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS[VOSKZUV_DETAIL_FORM_PLACES * 3] = {};
QZ_ASSET(QZ_GAME_CODE, "VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS", VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS, "u32")
QZ_MACHDATA static u32 sVoskzuvDetailFormSpritePositions_raw[1328 / 4] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_form_sprite_sVoskzuvDetailFormSpritePositions_raw",
         sVoskzuvDetailFormSpritePositions_raw, "u32")
QZ_MACHDATA static s32 sSpriteScale[3] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_form_sprite_sSpriteScale", sSpriteScale, "s32")
// The heights of the swap's two arcs.
QZ_MACHDATA static float sArcHeights[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_form_sprite_sArcHeights", sArcHeights, "u32")

namespace {

// The order of the slots is relied on: below SLOT_NEXT_FRONT is the chosen entry, an odd slot is a
// back view, and adding 2 leads from a chosen slot to the other entry's same view. SLOT_NONE ends
// the loops and also means "no slot".
enum : u32 {
  SLOT_CUR_FRONT = 0,
  SLOT_CUR_BACK = 1,
  SLOT_NEXT_FRONT = 2,
  SLOT_NEXT_BACK = 3,
  SLOT_NONE = 4,
  MCSS_TASKS = 4,
  SE_SLIDER = 1605,
  SELECT_STEP = 0x400,
  SELECT_END = 0x8000,
  SLIDER_TOUCH_LEFT = 144,
  SLIDER_TOUCH_RIGHT = 231,
  SLIDER_TOUCH_TOP = 40,
  SLIDER_TOUCH_BOTTOM = 64,
};

// Turns a placement into one of the five places: 0 is the chosen sprite alone, 1 the chosen and 2
// the other one in a comparison. Places 1 and 2 are left out, as they are where the other sprite
// waits beside the page.
constexpr u32 kPlaceOf[3] = {0, 3, 4};
// Distances in x per update. While opening, the other sprite moves three times as fast as the
// chosen one, so the two arrive separately.
constexpr float kSlideStep = 2.0f, kOpenCur = 0.5f, kOpenNext = 1.5f;

VoskZuvSave *Zuv(const VoskzuvDetailFormWork *w) {
  return GameData_GetVoskzuv(VoskzuvDetailCommon_GetGameData(w->common));
}

// 4096 is 1.0 in fx32. The cast cuts towards zero, so half a unit is added away from zero first to
// round to the nearest: -1.5 becomes -6144.5 and is cut to -6144.
FX_fx32 ToFx(float v) { return (FX_fx32)(v * 4096.0f + (v < 0 ? -0.5f : 0.5f)); }

// Gives null for SLOT_NONE as well as for an empty slot, so callers test the result and not the
// slot number.
MCSS *Sprite(const VoskzuvDetailFormWork *w, u32 slot) { return slot < SLOT_NONE ? w->sprites[slot].mcss : nullptr; }

void PutAt(VoskzuvDetailFormWork *w, u32 slot, const VoskzuvDetailFormPlace &p) {
  if (MCSS *m = Sprite(w, slot)) {
    const VEC_Vec v = {ToFx(p.x), ToFx(p.y), ToFx(p.z)};
    MCSS_SetPosition(m, &v);
  }
}

// The place starts as zero because GetPlacePos leaves it alone for a bad slot or placement.
void PutAtPlacement(VoskzuvDetailFormWork *w, u32 slot, u32 placement) {
  VoskzuvDetailFormPlace p{};
  VoskzuvDetailForm_GetPlacePos(w, slot, placement, &p);
  PutAt(w, slot, p);
}

void ShowSlot(VoskzuvDetailFormWork *w, u32 slot, bool on) {
  if (MCSS *m = Sprite(w, slot)) on ? MCSS_Show(m) : MCSS_Hide(m);
}

u32 CurShown(const VoskzuvDetailFormWork *w) { return w->facingFront ? SLOT_CUR_FRONT : SLOT_CUR_BACK; }
u32 NextShown(const VoskzuvDetailFormWork *w) { return w->facingFront ? SLOT_NEXT_FRONT : SLOT_NEXT_BACK; }

// Detach and Attach bracket the sprite creation in LoadAllSprites, Turn and LoadNext, and must
// stay paired, or the sprite system is left without its task manager. StepNext and ChangeNext
// create sprites with the manager still set.
void Detach(VoskzuvDetailFormWork *w) {
  if (w->mcssSys) MCSSSys_SetTCBManager(w->mcssSys, nullptr);
}
void Attach(VoskzuvDetailFormWork *w) {
  if (w->mcssSys) MCSSSys_SetTCBManager(w->mcssSys, w->taskMgr);
}

// The five places of a sprite: a special row of its species, form, view
// and sex, else the default ones.
void VoskzuvDetailForm_InitSpritePositions(VoskzuvDetailFormSprite *s, u32 species, u32 form, u32 sex, u32 back) {
  // The defaults go in first, so a sprite that matches no special row still has all its places.
  for (u32 i = 0; i < VOSKZUV_DETAIL_FORM_PLACES; i++)
    s->places[i] = {VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS[i * 3], VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS[i * 3 + 1],
                    VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS[i * 3 + 2]};
  for (u32 r = 0; r < VOSKZUV_DETAIL_FORM_SPECIAL_ROWS; r++) {
    VoskzuvDetailFormPositionRow row;
    // Rows are copied out of the word array one struct size apart, so the layout of
    // VoskzuvDetailFormPositionRow must match the data exactly.
    std::memcpy(&row, (const u8 *)sVoskzuvDetailFormSpritePositions_raw + r * sizeof row, sizeof row);
    if (row.species != (s32)species || row.form != (s32)form || row.back != (s32)back) continue;
    // A row with sex 3 fits either sex. The first fitting row wins, so a row for one sex has to
    // stand before a general one to have an effect.
    if (row.sex != 3 && row.sex != (s32)sex) continue;
    std::memcpy(s->places, row.places, sizeof s->places);
    return;
  }
}

// Turns the shadow off: the TRUE goes to a "no shadow" switch.
void VoskzuvDetailForm_SetShadow(MCSS *m) { MCSS_SetNoShadow(m, TRUE); }

MCSS *VoskzuvDetailForm_AddMCSS(VoskzuvDetailFormWork *w, u32 species, u32 form, u32 sex, u32 rare, u32 back) {
  // The callback acts on loading, so it has to be set before MCSSSys_Add below.
  if (species == SPECIES_TOROFE) MCSSSys_SetTorofeLoadCallback(w->mcssSys, VoskZuv_GetTorofePersonality(Zuv(w), 0));
  MCSSLoadInfo info;
  SetupVoskelLoaderFSTool(species, form, sex, rare, 0, &info, back);
  MCSS *m = MCSSSys_Add(w->mcssSys, 0, 0, 0, &info);
  if (!m) return nullptr;
  VoskzuvDetailForm_SetShadow(m);
  // A new sprite stands still until PlaySpriteAnim resumes it.
  MCSS_PauseAnimation(m);
  const VEC_Vec scale = {sSpriteScale[0], sSpriteScale[1], sSpriteScale[2]};
  MCSS_SetScale(m, &scale);
  // Shifts the sprite left by a quarter of its own x offset. Multiplying before dividing keeps the
  // fraction: an offset of 3 gives -12288 / 4 = -3072, which is -0.75.
  const VEC_Vec offset = {-((FX_fx32)MCSS_GetOffsetX(m) * 4096) / 4, 0, 0};
  MCSS_SetPositionOffset(m, &offset);
  return m;
}

// A slot without its graphics stays empty.
void VoskzuvDetailForm_CreateSprite(VoskzuvDetailFormWork *w, u32 slot, const VoskzuvDetailFormEntry &e, u32 back) {
  // The slot's pointers are overwritten without being freed, so the slot must be empty. Callers
  // here either test it with Sprite or call FreeSprite first.
  if (!w->mcssSys || slot >= SLOT_NONE) return;
  const u32 species = VoskzuvDetailCommon_GetSpecies(w->common);
  VoskzuvDetailFormSprite &s = w->sprites[slot];
  s.mcss = VoskzuvDetailForm_AddMCSS(w, species, e.form, e.sex, e.rare, back);
  if (!s.mcss) return;
  // Allocated only once the sprite exists, so a slot with a sprite also has its animation record;
  // PlaySpriteAnim and StopSpriteAnim use it without a test of their own.
  s.anim = (VoskzuvDetailFormSpriteAnim *)QJL_HeapAlloc(w->heapId, sizeof(VoskzuvDetailFormSpriteAnim), TRUE);
  VoskzuvDetailForm_InitSpriteAnim(s.anim, slot, w);
  MCSS_SetAnimationEndCallback(s.mcss, (uintptr_t)s.anim, VoskzuvDetailForm_SpriteAnimEnd);
  VoskzuvDetailForm_InitSpritePositions(&s, species, e.form, e.sex, back);
}

void VoskzuvDetailForm_RemoveMCSS(VoskzuvDetailFormWork *w, MCSS *m) {
  if (w->mcssSys && m) MCSSSys_Remove(w->mcssSys, m);
}

const VoskzuvDetailFormEntry &Cur(const VoskzuvDetailFormWork *w) { return w->entries[w->curEntry]; }
const VoskzuvDetailFormEntry &Next(const VoskzuvDetailFormWork *w) { return w->entries[w->nextEntry]; }

// The other entry's sprite for the shown view, anew, at placement 2.
void RecreateNext(VoskzuvDetailFormWork *w) {
  // Both views are freed though only the shown one is rebuilt, since the hidden one would still
  // picture the former entry. Turn makes the missing view when comparing.
  VoskzuvDetailForm_FreeSprite(w, SLOT_NEXT_FRONT);
  VoskzuvDetailForm_FreeSprite(w, SLOT_NEXT_BACK);
  if (w->facingFront) VoskzuvDetailForm_CreateSprites(w, SLOT_NEXT_FRONT, SLOT_NONE, 2, &Next(w));
  else VoskzuvDetailForm_CreateSprites(w, SLOT_NONE, SLOT_NEXT_BACK, 2, &Next(w));
}

// Swap done or slide done: the chosen entry is what the index shows.
void RecordShown(VoskzuvDetailFormWork *w) {
  // Reads curEntry, so this and RefreshChosen must run after SwapCurNext, or they would still deal
  // with the former entry.
  const VoskzuvDetailFormEntry &e = Cur(w);
  addToZuv(Zuv(w), VoskzuvDetailCommon_GetSpecies(w->common), e.sex, e.colour == VOSKZUV_DETAIL_FORM_RARE, e.form);
}

void RefreshChosen(VoskzuvDetailFormWork *w) {
  VoskzuvDetailForm_ChangeIcon(w);
  VoskzuvDetailForm_PrintCur(w);
  VoskzuvDetailForm_PrintNext(w);
  VoskzuvDetailForm_UpdateColorMarks(w);
}

// Moves slots a and b (one entry's views) so that the shown one's x
// reaches `target` by `step` a frame; true once it is there.
bool MoveTowards(VoskzuvDetailFormWork *w, u32 shown, u32 a, u32 b, float target, float step) {
  VoskzuvDetailFormPlace p{};
  // Only the shown view decides how far to go; the hidden one gets the same x but keeps its own y
  // and z, so turning midway does not make the sprite jump sideways.
  VoskzuvDetailForm_GetSpritePosF32(w, shown, &p);
  p.x += step;
  const bool there = step < 0 ? p.x <= target : p.x >= target;
  // Stops overshoot: from 10 with a step of -0.5 and a target of 9.7, x would be 9.5 and is set to
  // 9.7.
  if (there) p.x = target;
  for (u32 slot : {a, b}) {
    if (!Sprite(w, slot)) continue;
    VoskzuvDetailFormPlace q{};
    VoskzuvDetailForm_GetSpritePosF32(w, slot, &q);
    q.x = p.x;
    VoskzuvDetailForm_SetSpritePosF32(w, slot, &q);
  }
  // An entry without a sprite counts as arrived; otherwise the opening or closing would wait for
  // it forever.
  return there || !Sprite(w, shown);
}

}  // namespace

// ---------------------------------------------------------------- system

void VoskzuvDetailForm_CreateMCSS(VoskzuvDetailFormWork *w) {
  w->mcssSys = MCSSSys_Create(VOSKZUV_DETAIL_FORM_SLOTS, w->heapId);
  MCSSSys_SetTexBase(w->mcssSys, 0);
  MCSSSys_EnableOrtho(w->mcssSys);
  MCSSSys_OpenArc(w->mcssSys, GetVoskelGraphicsARCID());
  // The task manager lives inside this block, so the block must stay allocated until the manager
  // is deleted.
  w->taskWork = QJL_HeapAlloc(w->heapId, QJL_TCBMgrCalcAllocSize(MCSS_TASKS), FALSE);
  w->taskMgr = QJL_TCBMgrCreate(MCSS_TASKS, w->taskWork);
  MCSSSys_SetTCBManager(w->mcssSys, w->taskMgr);
}

void VoskzuvDetailForm_FreeMCSS(VoskzuvDetailFormWork *w) {
  // The sprite system goes first because it still points to the task manager, and the manager goes
  // before the memory it lives in. Sprites are to be freed before this, as FreeSprite can return
  // them only while mcssSys exists.
  if (w->mcssSys) {
    MCSSSys_CloseArc(w->mcssSys);
    MCSSSys_Free(w->mcssSys);
    w->mcssSys = nullptr;
  }
  if (w->taskMgr) QJL_TCBMgrDelete(w->taskMgr);
  w->taskMgr = nullptr;
  if (w->taskWork) QJL_HeapFree(w->taskWork);
  w->taskWork = nullptr;
}

// Either slot may be SLOT_NONE to make just one view. Both views get the same entry and placement,
// and only the one that fits facingFront is shown.
void VoskzuvDetailForm_CreateSprites(VoskzuvDetailFormWork *w, u32 front, u32 back, u32 placement,
                                     const VoskzuvDetailFormEntry *entry) {
  if (!entry) return;
  for (u32 view = 0; view < 2; view++) {
    const u32 slot = view ? back : front;
    if (slot >= SLOT_NONE) continue;
    VoskzuvDetailForm_CreateSprite(w, slot, *entry, view);
    PutAtPlacement(w, slot, placement);
    ShowSlot(w, slot, (view == 0) == (w->facingFront != 0));
  }
}

void VoskzuvDetailForm_FreeSprite(VoskzuvDetailFormWork *w, u32 slot) {
  if (slot >= SLOT_NONE) return;
  VoskzuvDetailFormSprite &s = w->sprites[slot];
  // The sprite goes before its animation record, because its end callback holds a pointer to that
  // record. Clearing both pointers afterwards lets an already empty slot be freed again without
  // effect.
  VoskzuvDetailForm_RemoveMCSS(w, s.mcss);
  if (s.anim) QJL_HeapFree(s.anim);
  s.mcss = nullptr;
  s.anim = nullptr;
}

// ---------------------------------------------------------------- animation

void VoskzuvDetailForm_InitSpriteAnim(VoskzuvDetailFormSpriteAnim *anim, u32 slot, VoskzuvDetailFormWork *w) {
  anim->slot = slot;
  anim->work = w;
  anim->plays = 0;
  anim->stop = 0;
}

// Runs at each end of the animation. The second end only raises the stop flag; the pause itself
// waits for UpdateSprite, so a restart is requested every time.
void VoskzuvDetailForm_SpriteAnimEnd(uintptr_t param, u32) {
  auto *a = (VoskzuvDetailFormSpriteAnim *)param;
  if (++a->plays >= 2) a->stop = 1;
  if (MCSS *m = Sprite(a->work, a->slot)) MCSS_RequestRestart(m);
}

void VoskzuvDetailForm_UpdateSprite(VoskzuvDetailFormWork *w, u32 slot) {
  MCSS *m = Sprite(w, slot);
  VoskzuvDetailFormSpriteAnim *a = slot < SLOT_NONE ? w->sprites[slot].anim : nullptr;
  if (!m || !a || !a->stop) return;
  // Pausing and then restarting leaves the sprite at rest at the beginning of its animation. The
  // flag is used up here, so the pause happens once.
  MCSS_PauseAnimation(m);
  MCSS_RestartAnimation(m);
  a->stop = 0;
}

void VoskzuvDetailForm_PlaySpriteAnim(VoskzuvDetailFormWork *w, u32 slot) {
  MCSS *m = Sprite(w, slot);
  if (!m) return;
  // The count starts over so that two full plays follow, and an old stop flag is dropped because
  // the next UpdateSprite would otherwise pause the sprite at once.
  w->sprites[slot].anim->plays = 0;
  w->sprites[slot].anim->stop = 0;
  MCSS_RestartAnimation(m);
  MCSS_ResumeAnimation(m);
}

void VoskzuvDetailForm_StopSpriteAnim(VoskzuvDetailFormWork *w, u32 slot) {
  // Only a request: the sprite goes on moving until UpdateSprite is next called for this slot.
  if (Sprite(w, slot)) w->sprites[slot].anim->stop = 1;
}

// ---------------------------------------------------------------- places

void VoskzuvDetailForm_GetPlacePos(const VoskzuvDetailFormWork *w, u32 slot, u32 placement,
                                   VoskzuvDetailFormPlace *out) {
  // The output is left untouched for a bad slot or placement, so callers fill it beforehand.
  if (slot >= SLOT_NONE || placement >= 3) return;
  *out = w->sprites[slot].places[kPlaceOf[placement]];
}

// Takes a place, not a placement: 2 here is a waiting place, while placement 2 means place 4.
void VoskzuvDetailForm_SetSpritePlace(VoskzuvDetailFormWork *w, u32 slot, u32 place) {
  if (slot < SLOT_NONE && place < VOSKZUV_DETAIL_FORM_PLACES) PutAt(w, slot, w->sprites[slot].places[place]);
}

void VoskzuvDetailForm_GetSpritePosF32(const VoskzuvDetailFormWork *w, u32 slot, VoskzuvDetailFormPlace *out) {
  MCSS *m = Sprite(w, slot);
  // Leaves the output as it was when the slot is empty.
  if (!m) return;
  VEC_Vec v;
  MCSS_GetPosition(m, &v);
  *out = {(float)v.x / 4096.0f, (float)v.y / 4096.0f, (float)v.z / 4096.0f};
}

void VoskzuvDetailForm_SetSpritePosF32(VoskzuvDetailFormWork *w, u32 slot, const VoskzuvDetailFormPlace *pos) {
  PutAt(w, slot, *pos);
}

// ---------------------------------------------------------------- loading, turning

void VoskzuvDetailForm_LoadAllSprites(VoskzuvDetailFormWork *w) {
  Detach(w);
  const u32 curPlacement = VoskzuvDetailForm_IsComparing(w) ? 1 : 0;
  for (u32 slot = 0; slot < SLOT_NONE; slot++) {
    const bool cur = slot < SLOT_NEXT_FRONT;
    // With a single entry there is nothing to compare with, so the other two slots stay empty.
    if (!cur && w->entryCount < 2) continue;
    const u32 placement = cur ? curPlacement : 2;
    // A sprite that is already loaded is only moved back to its placement; just the missing ones
    // are created.
    if (Sprite(w, slot)) PutAtPlacement(w, slot, placement);
    else VoskzuvDetailForm_CreateSprites(w, slot % 2 ? SLOT_NONE : slot, slot % 2 ? slot : SLOT_NONE, placement,
                                         cur ? &Cur(w) : &Next(w));
  }
  // The loop has put the other sprite at its comparison place. When only one is to be seen, it is
  // moved on to waiting place 2.
  if (w->mode == VOSKZUV_DETAIL_FORM_SINGLE) {
    w->slideDir = 1;
    VoskzuvDetailForm_PlaceNext(w);
  }
  Attach(w);
}

void VoskzuvDetailForm_Turn(VoskzuvDetailFormWork *w) {
  // The old views must be hidden before facingFront flips, as CurShown and NextShown choose the
  // slot by it.
  for (u32 slot : {CurShown(w), NextShown(w)}) ShowSlot(w, slot, false);
  w->facingFront = !w->facingFront;
  const bool comparing = VoskzuvDetailForm_IsComparing(w);
  const u32 cur = CurShown(w);
  Detach(w);
  // Made after the flip, so CreateSprites sees the new direction and shows the view. A view kept
  // from an earlier turn is used again.
  if (!Sprite(w, cur))
    VoskzuvDetailForm_CreateSprites(w, w->facingFront ? cur : SLOT_NONE, w->facingFront ? SLOT_NONE : cur,
                                    comparing ? 1 : 0, &Cur(w));
  if (comparing) {
    for (u32 slot : {SLOT_NEXT_FRONT, SLOT_NEXT_BACK})
      if (!Sprite(w, slot))
        VoskzuvDetailForm_CreateSprites(w, slot == SLOT_NEXT_FRONT ? slot : SLOT_NONE,
                                        slot == SLOT_NEXT_BACK ? slot : SLOT_NONE, 2, &Next(w));
  }
  Attach(w);
  // Needed for views that were already loaded, which have been hidden since the last turn. An
  // empty slot is passed over.
  ShowSlot(w, cur, true);
  ShowSlot(w, NextShown(w), true);
}

void VoskzuvDetailForm_StepNext(VoskzuvDetailFormWork *w) {
  if (w->entryCount < 2) return;
  const u16 before = w->nextEntry;
  // Takes the neighbour in the slide's direction, wrapping round. Adding count - 1 steps back
  // without going below zero: entry 0 of 4 gives (0 + 3) % 4 = 3. With two entries the other one
  // is already right.
  if (w->entryCount > 2)
    w->nextEntry = (u16)((w->curEntry + (w->slideDir ? 1u : w->entryCount - 1u)) % w->entryCount);
  // The loaded sprite is kept if it shows the same entry in the current view, which saves a reload
  // after a slide between two entries.
  if (!Sprite(w, NextShown(w)) || w->nextEntry != before) RecreateNext(w);
  VoskzuvDetailForm_PlaceNext(w);
}

void VoskzuvDetailForm_LoadNext(VoskzuvDetailFormWork *w) {
  // Only for the single view, where the other sprite waits unseen; in a comparison it is left
  // alone.
  if (w->mode != VOSKZUV_DETAIL_FORM_SINGLE || w->entryCount < 2) return;
  Detach(w);
  RecreateNext(w);
  Attach(w);
}

void VoskzuvDetailForm_PlaceNext(VoskzuvDetailFormWork *w) {
  // The waiting side must agree with the sign of the step in UpdateSlide: with slideDir set, the
  // sprite starts at place 2 and moves towards smaller x.
  for (u32 slot : {SLOT_NEXT_FRONT, SLOT_NEXT_BACK}) VoskzuvDetailForm_SetSpritePlace(w, slot, w->slideDir ? 2 : 1);
}

void VoskzuvDetailForm_ChangeNext(VoskzuvDetailFormWork *w) {
  RecreateNext(w);
  VoskzuvDetailForm_PrintNext(w);
  VoskzuvDetailForm_UpdateColorMarks(w);
}

void VoskzuvDetailForm_AddNext(VoskzuvDetailFormWork *w, u32 k) {
  // Changes the index only; the sprite and texts follow with ChangeNext. A step back is k = count
  // - 1: with 3 entries, 2 becomes (2 + 2) % 3 = 1. The chosen entry is not skipped.
  if (w->entryCount) w->nextEntry = (u16)((w->nextEntry + k) % w->entryCount);
}

void VoskzuvDetailForm_SwapCurNext(VoskzuvDetailFormWork *w) {
  const u16 t = w->curEntry;
  w->curEntry = w->nextEntry;
  w->nextEntry = t;
  // Sprites, animation records and places move together between the slots, so nothing is reloaded
  // and nothing moves on the screen.
  for (u32 a : {0u, 1u}) {
    const VoskzuvDetailFormSprite s = w->sprites[a];
    w->sprites[a] = w->sprites[a + 2];
    w->sprites[a + 2] = s;
  }
  // The end callback finds its sprite through this number, so it must follow the record to its new
  // slot.
  for (u32 slot = 0; slot < SLOT_NONE; slot++)
    if (w->sprites[slot].anim) w->sprites[slot].anim->slot = slot;
}

// ---------------------------------------------------------------- motions

void VoskzuvDetailForm_UpdateSlide(VoskzuvDetailFormWork *w) {
  if (w->mode != VOSKZUV_DETAIL_FORM_SLIDING) return;
  // Handled one update after the sprite reaches its target. The swap comes first, since the texts,
  // the record, the places and StepNext all go by the new curEntry.
  if (w->slideState == VOSKZUV_DETAIL_FORM_SLIDE_ARRIVED) {
    VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_SINGLE);
    VoskzuvDetailForm_SwapCurNext(w);
    VoskzuvDetailForm_StopSpriteAnim(w, SLOT_NEXT_FRONT);
    VoskzuvDetailForm_StopSpriteAnim(w, SLOT_NEXT_BACK);
    RefreshChosen(w);
    RecordShown(w);
    VoskzuvDetailForm_SetSpritePlace(w, SLOT_CUR_FRONT, 0);
    VoskzuvDetailForm_SetSpritePlace(w, SLOT_CUR_BACK, 0);
    // The next neighbour is always prepared on the same side, whichever way this slide went.
    w->slideDir = 1;
    VoskzuvDetailForm_StepNext(w);
    w->slideState = VOSKZUV_DETAIL_FORM_SLIDE_IDLE;
    return;
  }
  if (w->slideState != VOSKZUV_DETAIL_FORM_SLIDE_MOVING) return;
  const float step = w->slideDir ? -kSlideStep : kSlideStep;
  const u32 next = NextShown(w);
  if (Sprite(w, next)) {
    VoskzuvDetailFormPlace p{};
    VoskzuvDetailForm_GetSpritePosF32(w, next, &p);
    // The target is the incoming sprite's own place 0, where it will stand as the chosen one.
    const float target = w->sprites[next].places[0].x;
    p.x += step;
    if (w->slideDir ? p.x <= target : p.x >= target) {
      p.x = target;
      w->slideState = VOSKZUV_DETAIL_FORM_SLIDE_ARRIVED;
    }
    VoskzuvDetailForm_SetSpritePosF32(w, SLOT_NEXT_FRONT, &p);
    VoskzuvDetailForm_SetSpritePosF32(w, SLOT_NEXT_BACK, &p);
  } else {
    // With no sprite to wait for, the slide ends at once and the entries still change.
    w->slideState = VOSKZUV_DETAIL_FORM_SLIDE_ARRIVED;
  }
  const u32 cur = CurShown(w);
  if (Sprite(w, cur)) {
    VoskzuvDetailFormPlace p{};
    VoskzuvDetailForm_GetSpritePosF32(w, cur, &p);
    // The outgoing sprite moves by the same step with no target of its own; it is placed anew once
    // the slide has ended.
    p.x += step;
    VoskzuvDetailForm_SetSpritePosF32(w, SLOT_CUR_FRONT, &p);
    VoskzuvDetailForm_SetSpritePosF32(w, SLOT_CUR_BACK, &p);
  }
}

void VoskzuvDetailForm_UpdateOpenClose(VoskzuvDetailFormWork *w) {
  switch (w->mode) {
  // OPENED and CLOSED last for one call and then pass into the lasting mode.
  case VOSKZUV_DETAIL_FORM_OPENED: VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_COMPARING); return;
  case VOSKZUV_DETAIL_FORM_CLOSED: VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_SINGLE); return;
  case VOSKZUV_DETAIL_FORM_OPENING:
  case VOSKZUV_DETAIL_FORM_CLOSING: break;
  default: return;
  }
  const bool open = w->mode == VOSKZUV_DETAIL_FORM_OPENING;
  if (w->entryCount >= 2) {
    // When closing, the chosen sprite returns to the middle place 0 and the other to waiting place
    // 2.
    const u32 curPlace = open ? 3 : 0, nextPlace = open ? 4 : 2;
    const float sign = open ? -1.0f : 1.0f;
    // Each half stops by itself. Both flags must be 0 when a motion starts, or that half is
    // skipped.
    if (!w->curArrived) {
      const u32 cur = CurShown(w);
      const float target = Sprite(w, cur) ? w->sprites[cur].places[curPlace].x : 0;
      if (MoveTowards(w, cur, SLOT_CUR_FRONT, SLOT_CUR_BACK, target, sign * kOpenCur)) {
        w->curArrived = 1;
        // The motion changes x alone, so the final place is set in full to bring y and z into
        // line, for the hidden view too.
        for (u32 slot : {SLOT_CUR_FRONT, SLOT_CUR_BACK}) VoskzuvDetailForm_SetSpritePlace(w, slot, curPlace);
      }
    }
    if (!w->nextArrived) {
      const u32 next = NextShown(w);
      const float target = Sprite(w, next) ? w->sprites[next].places[nextPlace].x : 0;
      if (MoveTowards(w, next, SLOT_NEXT_FRONT, SLOT_NEXT_BACK, target, sign * kOpenNext)) {
        w->nextArrived = 1;
        for (u32 slot : {SLOT_NEXT_FRONT, SLOT_NEXT_BACK}) VoskzuvDetailForm_SetSpritePlace(w, slot, nextPlace);
      }
    }
    if (!w->curArrived || !w->nextArrived) return;
  }
  VoskzuvDetailForm_SetMode(w, open ? VOSKZUV_DETAIL_FORM_OPENED : VOSKZUV_DETAIL_FORM_CLOSED);
}

void VoskzuvDetailForm_UpdateSelect(VoskzuvDetailFormWork *w) {
  if (!w->selectRunning) return;
  // From 0, 32 steps of 0x400 make the half turn 0x8000: 31 updates draw the arc and the last one
  // finishes.
  w->selectAngle += SELECT_STEP;
  if (w->selectAngle < SELECT_END) {
    // t runs evenly from 0 to 1 while s rises and falls. At 0x4000, t is 0.5 and s is 1, so the
    // sprites are halfway across and at the full height of their arcs.
    const float s = (float)FX_SinIdx((int)w->selectAngle) / 4096.0f, t = (float)w->selectAngle / 32768.0f;
    for (u32 slot = 0; slot < SLOT_NONE; slot++) {
      if (!Sprite(w, slot)) continue;
      const VoskzuvDetailFormSprite &sp = w->sprites[slot];
      const bool cur = slot < SLOT_NEXT_FRONT;
      // The chosen sprite goes from place 3 to 4 and the other from 4 to 3, each by its own table,
      // so their ends can differ between species and forms.
      const VoskzuvDetailFormPlace &from = sp.places[cur ? 3 : 4], &to = sp.places[cur ? 4 : 3];
      const VoskzuvDetailFormPlace p = {from.x + t * (to.x - from.x), from.y + s * sArcHeights[cur ? 0 : 1], from.z};
      PutAt(w, slot, p);
    }
    return;
  }
  w->selectAngle = SELECT_END;
  w->selectRunning = 0;
  VoskzuvDetailForm_SetMode(w, VOSKZUV_DETAIL_FORM_COMPARING);
  if (w->entryCount >= 2) {
    // Slots still have their old meaning here: the other sprite takes the chosen one's placement
    // just before SwapCurNext makes it the chosen one.
    PutAtPlacement(w, SLOT_NEXT_FRONT, 1);
    PutAtPlacement(w, SLOT_NEXT_BACK, 1);
    PutAtPlacement(w, SLOT_CUR_FRONT, 2);
    PutAtPlacement(w, SLOT_CUR_BACK, 2);
    VoskzuvDetailForm_SwapCurNext(w);
    RefreshChosen(w);
    RecordShown(w);
  }
  // Only three or more entries have a slider, and its knob must be moved because both indexes have
  // changed.
  if (w->entryCount >= 3) w->snapRequest = 1;
}

// ---------------------------------------------------------------- slider

void VoskzuvDetailForm_GetSliderSpan(u32 n, u32 i, s32 *start, s32 *mid, s32 *end) {
  if (n == 0) n = 1;
  const s32 a = (s32)VOSKZUV_DETAIL_FORM_SLIDER_X + (s32)(i * VOSKZUV_DETAIL_FORM_SLIDER_W / n);
  const s32 b = (s32)VOSKZUV_DETAIL_FORM_SLIDER_X + (s32)((i + 1) * VOSKZUV_DETAIL_FORM_SLIDER_W / n);
  s32 m;
  if (i == 0) m = a;
  else if (i + 1 == n) m = b - 1;
  else m = a >= b ? a : (a + b - 1) / 2;
  if (start) *start = a;
  if (mid) *mid = m;
  if (end) *end = b;
}

u32 VoskzuvDetailForm_GetSliderIndex(u32 n, s32 x) {
  if (n == 0) return 0;
  for (u32 i = 0; i < n; i++) {
    s32 a, b;
    VoskzuvDetailForm_GetSliderSpan(n, i, &a, nullptr, &b);
    // A point left of the bar belongs to the first span; one right of it falls through to the
    // last.
    if (i == 0 && x < b) return 0;
    if (x >= a && x < b) return i;
  }
  return n - 1;
}

// The slider leaves out the chosen entry, so those after it move down by one: with entry 1 chosen
// out of 4, entries 0, 2 and 3 are at positions 0, 1 and 2.
u32 VoskzuvDetailForm_GetSliderPos(u32 cur, u32 next) { return next > cur ? next - 1 : next; }

// The reverse of GetSliderPos: with entry 1 chosen, position 1 gives entry 2. A position past the
// last one gives 0.
u32 VoskzuvDetailForm_GetSliderEntry(u32 count, u32 cur, u32 k) {
  for (u32 i = 0, seen = 0; i < count; i++) {
    if (i == cur) continue;
    if (seen++ == k) return i;
  }
  return 0;
}

namespace {

ClActor *Decor(const VoskzuvDetailFormWork *w, u32 i) { return w->decor[i]; }

// There is one span fewer than entries. Callers first check that there are more than two, so the
// subtraction cannot wrap.
s32 KnobX(const VoskzuvDetailFormWork *w) {
  s32 mid = VOSKZUV_DETAIL_FORM_SLIDER_X;
  VoskzuvDetailForm_GetSliderSpan(w->entryCount - 1u, VoskzuvDetailForm_GetSliderPos(w->curEntry, w->nextEntry),
                                  nullptr, &mid, nullptr);
  return mid;
}

void PutKnob(VoskzuvDetailFormWork *w, s32 x) {
  if (ClActor *k = Decor(w, VOSKZUV_DETAIL_FORM_SLIDER_KNOB)) ClActor_SetPos(k, (s16)x, VOSKZUV_DETAIL_FORM_SLIDER_Y);
}

}  // namespace

void VoskzuvDetailForm_UpdateSlider(VoskzuvDetailFormWork *w) {
  const bool shown = w->mode == VOSKZUV_DETAIL_FORM_COMPARING && w->entryCount > 2;
  for (u32 i : {VOSKZUV_DETAIL_FORM_SLIDER_BAR, VOSKZUV_DETAIL_FORM_SLIDER_KNOB})
    if (ClActor *a = Decor(w, i)) ClActor_SetVisible(a, shown);
  if (!shown) return;
  PutKnob(w, KnobX(w));
  // A newly placed knob needs no snap, and a drag or command from before is dropped.
  w->snapRequest = 0;
  w->sliderByCommand = 0;
  w->dragging = 0;
}

void VoskzuvDetailForm_SnapSlider(VoskzuvDetailFormWork *w) {
  if (w->entryCount > 2) PutKnob(w, KnobX(w));
}

void VoskzuvDetailForm_DragSlider(VoskzuvDetailFormWork *w) {
  VoskzuvDetailTouchbar *t = VoskzuvDetailCommon_GetTouchbar(w->common);
  u32 x = 0, y = 0;
  // A drag must begin with a fresh press inside the touch area; after that the pen may leave the
  // area, as only holding counts.
  if (!w->dragging) {
    if (w->entryCount <= 2 || !QJL_HIDGetTouchPressedPoint(&x, &y)) return;
    if (x < SLIDER_TOUCH_LEFT || x > SLIDER_TOUCH_RIGHT || y < SLIDER_TOUCH_TOP || y >= SLIDER_TOUCH_BOTTOM) return;
    w->dragging = 1;
    // The touch bar is off during the drag, so that sliding across it presses nothing, and comes
    // back on release.
    VoskzuvDetailTouchbar_SetActive(t, FALSE);
    QJL_SndSEPlay(SE_SLIDER);
  } else if (!QJL_HIDGetTouchHeldPoint(&x, &y)) {
    w->dragging = 0;
    VoskzuvDetailTouchbar_SetActive(t, TRUE);
    return;
  }
  GCTX_HIDSetUsingTouch(TRUE);
  // Made signed and kept within the bar, so the knob stays on it however far the pen goes.
  s32 at = (s32)x;
  if (at < (s32)VOSKZUV_DETAIL_FORM_SLIDER_X) at = VOSKZUV_DETAIL_FORM_SLIDER_X;
  if (at > (s32)VOSKZUV_DETAIL_FORM_SLIDER_END) at = VOSKZUV_DETAIL_FORM_SLIDER_END;
  PutKnob(w, at);
  const u32 n = w->entryCount - 1u;
  const u32 entry = VoskzuvDetailForm_GetSliderEntry(w->entryCount, w->curEntry, VoskzuvDetailForm_GetSliderIndex(n, at));
  // The knob follows the pen at every update, but the sprite is reloaded and the sound played only
  // when another span is reached.
  if (entry != w->nextEntry) {
    w->nextEntry = (u16)entry;
    VoskzuvDetailForm_ChangeNext(w);
    QJL_SndSEPlay(SE_SLIDER);
  }
}

void VoskzuvDetailForm_CheckSlider(VoskzuvDetailFormWork *w) {
  // A touch bar button pressed in the same update takes precedence over the slider.
  if (VoskzuvDetailTouchbar_IsFormButtonTriggered(VoskzuvDetailCommon_GetTouchbar(w->common))) return;
  const bool input = w->mode == VOSKZUV_DETAIL_FORM_COMPARING && w->inputEnabled &&
                     w->pressedButton == VOSKZUV_DETAIL_FORM_NO_BUTTON;
  // sliderByCommand lets the slider run even when the page's own input is closed.
  if (!input && !w->sliderByCommand) return;
  // A waiting snap keeps dragging off; UpdateSlider clears the request.
  if (w->snapRequest) VoskzuvDetailForm_SnapSlider(w);
  else VoskzuvDetailForm_DragSlider(w);
}

}  // namespace QZ_NS
