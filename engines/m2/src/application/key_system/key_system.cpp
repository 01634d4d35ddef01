// The link application's shell: the process with its two modes, the set-up
// every flow runs in, the sequence stack and the scene slot that drive the
// flows, the drifting background with its palette fades, the cell actors,
// the tags, the standard windows and the top menu. A broken main save only
// shows its message; a communication error drops the running flow and
// reopens the top menu.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/host_services.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/save_outside.h"
#include "m2/snd.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The music kept ready while the application runs (only the first two are used).
QZ_MACHDATA static u32 sPreloadedSeqs[2] = {};
QZ_ASSET(QZ_GAME_CODE, "key_system_sPreloadedSeqs", sPreloadedSeqs, "u32")

namespace {

// Several of these are bases rather than single ids: the top menu's help text is MSG_TOP_INFO plus
// the cursor, so cursor 2 prints message 74, and the four help messages must stay consecutive and
// in menu order.
enum : u32 {
  HEAP_PARENT = 1,
  OVL_OUTSIDE_SAVE = 331,
  OVL_SHARED = 139,
  MSG_ARC = 2,
  MSG_FILE = 67,
  MSG_ARC_COMMON = 3,
  MSG_FILE_COMMON = 208,
  MSG_WIRELESS_OFF = 22,
  FONT_ARC = 23,
  FONT_PALETTE = 5,
  BGM = 1225,
  TEXT_CHARS = 128,
  LAYER_MSG = 0,
  LAYER_LIST = 1,
  LAYER_PICTURE = 2,
  LAYER_BACK = 3,
  LAYER_INFO = 4,
  LAYER_SUB_PICTURE = 6,
  LAYER_SUB_BACK = 7,
  WIN_PALETTE = 14,
  FRAME_PALETTE = 15,
  FRAME_CHAR = 1,
  MSG_TOP_MENU_TITLE = 84,
  MSG_TOP_INFO = 72,
  MSG_FIRST = 0,
  MSG_SAVE_CORRUPTED = 161,
  MSG_YES = 65,
  MSG_NO = 66,
  TOP_LEAVE = 3,
  FADE_FRAMES = 30,
  FADE_ERROR = 9,
  SCROLL_STEP = 819,
  SCROLL_SET_Y = 3,
  XFER_MAIN_BG_PLTT = 15,
  XFER_SUB_BG_PLTT = 31,
  SCREEN_KIND_TOP = 0,
};

const char kTopTag[] = "MAN";

HeapID Heap() { return (HeapID)KEYSYS_HEAP; }

// An empty name marks a free slot, so it matches nothing. The comparison covers one character less
// than the field, the same length KeySystemTags_Set keeps, so an over-long name still finds its
// shortened entry; two names that differ only beyond that length count as the same tag.
BOOL TagNameIs(const KeySystemTag &t, const char *name) {
  return t.name[0] && std::strncmp(t.name, name, sizeof(t.name) - 1) == 0;
}

} // namespace

// ---------------------------------------------------------------- sequence stack

KeySystemSeq *KeySystemSeq_Create(u32 capacity, KeySystemWork *w, KeySystemSeqFn first, HeapID heap) {
  // The first step is written to entry 0 below, so there has to be room for at least one entry
  // even when the caller asks for none.
  if (capacity == 0) capacity = 1;
  auto *s = (KeySystemSeq *)QJL_HeapAlloc(heap, sizeof(KeySystemSeq), TRUE);
  s->work = w;
  s->top = 0;
  s->capacity = capacity;
  s->entries = (KeySystemSeqEntry *)QJL_HeapAlloc(heap, sizeof(KeySystemSeqEntry) * capacity, TRUE);
  std::memset(s->entries, 0, sizeof(KeySystemSeqEntry) * capacity);
  s->entries[0].fn = first;
  return s;
}

void KeySystemSeq_Free(KeySystemSeq *s) {
  // Null is accepted. The entries go first because the pointer to them lives in the block freed
  // after them.
  if (!s) return;
  QJL_HeapFree(s->entries);
  QJL_HeapFree(s);
}

// Replaces the running step in its own slot and restarts at state 0. The old step is not returned
// to, while whatever lies below it stays waiting; use Push when the caller has to resume.
void KeySystemSeq_Set(KeySystemSeq *s, KeySystemSeqFn fn) {
  s->entries[s->top] = {fn, 0};
}

void KeySystemSeq_Push(KeySystemSeq *s, KeySystemSeqFn fn) {
  // An empty top entry, as left after a Reset or after popping the last step, is reused, so no
  // empty entry ends up beneath a live one.
  if (s->entries[s->top].fn) {
    // The flows never nest past the stack; a deeper push would overwrite memory.
    if ((u32)s->top + 1 >= s->capacity) {
      std::fprintf(stderr, "key_system: sequence stack full (%u entries); push dropped\n", (unsigned)s->capacity);
      return;
    }
    // The caller's entry stays below with its state kept, and it resumes from that state once the
    // new step pops itself.
    s->top++;
  }
  // The state is cleared along with the function, so a step that is pushed again starts from its
  // first case.
  s->entries[s->top] = {fn, 0};
}

// The bottom entry can be cleared but the index stops at 0. That leaves entry 0 without a
// function, which is exactly what KeySystemSeq_IsEmpty looks for.
void KeySystemSeq_Pop(KeySystemSeq *s) {
  s->entries[s->top] = {nullptr, 0};
  if (s->top > 0) s->top--;
}

// Entry 0 is kept even if it is not the step asked for. Callers that search for a step that is not
// on the stack therefore end up on the bottom step with its state unchanged.
void KeySystemSeq_PopTo(KeySystemSeq *s, KeySystemSeqFn fn) {
  while (s->top > 0 && s->entries[s->top].fn != fn) KeySystemSeq_Pop(s);
}

// Empties the whole stack from inside any depth. KeySystem_ProcMain then reports the process as
// finished, which is how the outermost sequences end the application.
void KeySystemSeq_Reset(KeySystemSeq *s) {
  for (u32 i = 0; i < s->capacity; i++) s->entries[i] = {nullptr, 0};
  s->top = 0;
}

void KeySystemSeq_Run(KeySystemSeq *s) {
  // The state is handed over as a pointer into this entry. It still points at the running step
  // after that step pushes another, since the array does not move, but after a Pop it refers to a
  // cleared slot.
  KeySystemSeqEntry &e = s->entries[s->top];
  if (e.fn) e.fn(s, &e.state, s->work);
}

// Looking at the bottom entry is enough, because Push moves up only from an occupied entry.
BOOL KeySystemSeq_IsEmpty(const KeySystemSeq *s) { return s->entries[0].fn ? FALSE : TRUE; }
BOOL KeySystemSeq_IsCurrent(const KeySystemSeq *s, KeySystemSeqFn fn) { return s->entries[s->top].fn == fn; }
// Works on the top entry at the time of the call: after a push that is the new step, not the one
// that made the push.
void KeySystemSeq_AddState(KeySystemSeq *s, u32 n) { s->entries[s->top].state += n; }

// ---------------------------------------------------------------- scene slot

KeySystemScene *KeySystemScene_Create(KeySystemWork *w, HeapID heap) {
  auto *s = (KeySystemScene *)QJL_HeapAlloc(heap, sizeof(KeySystemScene), TRUE);
  *s = KeySystemScene{};
  s->work = w;
  return s;
}

void KeySystemScene_Free(KeySystemScene *s) {
  if (s) QJL_HeapFree(s);
}

void KeySystemScene_Start(KeySystemScene *s, const KeySystemSceneFuncs *funcs, HeapID heap) {
  // A scene that is still shown also refuses a new start, so the old one has to be ended first.
  // The refused call changes nothing.
  if (s->state != KEYSYS_SCENE_IDLE) return;
  // The table is copied, so the caller's need not outlive the call. Nothing runs yet; init is
  // called from the next KeySystemScene_Update with the heap stored here.
  s->funcs = *funcs;
  s->heap = (u16)heap;
  s->state = KEYSYS_SCENE_STARTING;
}

// Moves the scene on by one frame. Starting falls through to running, so init and the first call
// of main share a frame; main is then repeated each frame until it returns true. A shown scene has
// nothing to run and rests until its end is requested.
void KeySystemScene_Update(KeySystemScene *s) {
  switch (s->state) {
  case KEYSYS_SCENE_STARTING:
    if (s->funcs.init) s->funcs.init(s->work, (HeapID)s->heap);
    s->state = KEYSYS_SCENE_RUNNING;
    [[fallthrough]];
  case KEYSYS_SCENE_RUNNING:
    // A scene without a main function counts as ready at once.
    if (!s->funcs.main || s->funcs.main(s->work)) s->state = KEYSYS_SCENE_SHOWN;
    break;
  case KEYSYS_SCENE_ENDING:
    // Exit and the optional follow-up run in the same frame, after which the slot accepts a new
    // start.
    if (s->funcs.exit) s->funcs.exit(s->work);
    s->state = KEYSYS_SCENE_FINISHING;
    [[fallthrough]];
  case KEYSYS_SCENE_FINISHING:
    if (s->funcs.after) s->funcs.after(s->work);
    s->state = KEYSYS_SCENE_IDLE;
    break;
  default: break;
  }
}

void KeySystemScene_RequestEnd(KeySystemScene *s) {
  // The request counts only once the scene is fully shown. While it is still starting or running
  // it is ignored and not remembered, so callers wait for KeySystemScene_IsIdle before asking.
  if (s->state == KEYSYS_SCENE_SHOWN) s->state = KEYSYS_SCENE_ENDING;
}

BOOL KeySystemScene_IsIdle(const KeySystemScene *s) {
  // True in both resting states, nothing loaded and fully shown, so one test serves for waiting on
  // an opening and on a closing. It does not tell the two apart.
  return s->state == KEYSYS_SCENE_IDLE || s->state == KEYSYS_SCENE_SHOWN ? TRUE : FALSE;
}

void KeySystemScene_SeqStart(KeySystemSeq *seq, u32 *state, KeySystemWork *w, const KeySystemSceneFuncs *funcs) {
  // Start takes the slot out of idle, so the wait holds until the scene is shown. If a scene is
  // already shown, Start does nothing and the wait is satisfied straight away, which lets a menu
  // ask for its scene without knowing whether it is up.
  KeySystemSeq_StepThenPop(seq, state, [w, funcs] { KeySystemScene_Start(w->scene, funcs, Heap()); },
                           [w] { return KeySystemScene_IsIdle(w->scene); });
}

void KeySystemScene_Abort(KeySystemScene *s) {
  // Ends a shown scene immediately instead of through KeySystemScene_Update. Exit is called here,
  // but the follow-up function is skipped. In the other states, and for a null slot, nothing
  // happens.
  if (!s || s->state != KEYSYS_SCENE_SHOWN) return;
  if (s->funcs.exit) s->funcs.exit(s->work);
  s->state = KEYSYS_SCENE_IDLE;
}

// ---------------------------------------------------------------- tags

void KeySystemTags_Init(KeySystemTags *tags, HeapID) { KeySystemTags_Clear(tags); }

// Takes the first free slot without looking for an existing tag of that name. Setting a name twice
// uses two slots, and lookups then see the one in the lower slot, so remove a tag before storing
// it anew. With no slot free the tag is dropped without notice.
void KeySystemTags_Set(KeySystemTags *tags, const char *name, s32 value) {
  for (KeySystemTag &t : tags->entries) {
    if (t.name[0]) continue;
    t.value = value;
    std::strncpy(t.name, name, sizeof(t.name) - 1);
    // strncpy writes no terminator when the name fills the space it is given, so the last byte is
    // set here.
    t.name[sizeof(t.name) - 1] = 0;
    return;
  }
}

void KeySystemTags_Remove(KeySystemTags *tags, const char *name) {
  for (KeySystemTag &t : tags->entries)
    if (TagNameIs(t, name)) {
      // Clearing the entry empties its name, which frees the slot. One match is removed per call.
      t = KeySystemTag{};
      return;
    }
}

BOOL KeySystemTags_Has(const KeySystemTags *tags, const char *name) {
  for (const KeySystemTag &t : tags->entries)
    if (TagNameIs(t, name)) return TRUE;
  return FALSE;
}

s32 KeySystemTags_Get(const KeySystemTags *tags, const char *name) {
  for (const KeySystemTag &t : tags->entries)
    if (TagNameIs(t, name)) return t.value;
  // A missing tag reads as 0, the same as a stored 0; call KeySystemTags_Has first where the
  // difference matters.
  return 0;
}

void KeySystemTags_Clear(KeySystemTags *tags) { std::memset(tags, 0, sizeof(*tags)); }

// ---------------------------------------------------------------- background

KeySystemBG *KeySystemBG_Create(HeapID heap) {
  auto *bg = (KeySystemBG *)QJL_HeapAlloc(heap, sizeof(KeySystemBG), TRUE);
  // Zeroing also sets the fade kind to 0, which means no fade is running.
  std::memset(bg, 0, sizeof(*bg));
  // Kept because KeySystemBG_LoadScreen takes no heap of its own and loads later from this one.
  bg->heap = (u16)heap;
  return bg;
}

void KeySystemBG_Load(KeySystemBG *bg, HeapID heap) {
  for (u32 layer : {0u, 1u, 4u}) QJL_BGSysClearCharCore(layer, 0x20, 0, heap);
  QJL_BGSysLoadVCLRDefault(KEYSYS_ARC, 0, G2DIO_PLTT_MAIN_BG, 0, 32, heap);
  QJL_BGSysLoadVCLRDefault(KEYSYS_ARC, 0, G2DIO_PLTT_SUB_BG, 0, 32, heap);
  for (u32 layer : {3u, 2u, 7u, 6u}) QJL_BGSysLoadVCGRStatic(KEYSYS_ARC, 3, layer, 0, 0, FALSE, heap);
  for (u32 layer : {3u, 7u}) loadBGScrToVramByVarcNoReserveNegAlign(KEYSYS_ARC, 6, layer, 0, 0, FALSE, heap);
  // Palette offsets and sizes are in bytes, with 32 bytes to a row of 16 colours. Offset 32 is
  // therefore row 1, the palette number that KeySystem_CreateMenuList gives its list.
  QJL_BGSysLoadVCLRDefault(KEYSYS_ARC, 1, G2DIO_PLTT_MAIN_BG, 32, 64, heap);
  // The 10 is the same position that KeySystem_CreateMenuList passes as its frame character, so
  // the two have to change together.
  QJL_BGSysLoadVCGRStatic(KEYSYS_ARC, 4, LAYER_LIST, 10, 0, FALSE, heap);
  // Rows 0-4 of the first palette: the looks the fades blend between.
  G2dPaletteData *pal = nullptr;
  if (void *file = QJL_G2DIOReadVCLR(KEYSYS_ARC, 0, &pal, heap)) {
    // Colours are two bytes each, so five full rows need 160 bytes. Entries beyond the end of a
    // shorter palette are filled with 0 instead of being read past it.
    const u32 have = pal ? pal->szByte / 2 : 0;
    const u16 *colours = pal ? (const u16 *)pal->pRawData : nullptr;
    for (u32 r = 0; r < 5; r++)
      for (u32 j = 0; j < 16; j++) bg->pal[r][j] = 16 * r + j < have ? colours[16 * r + j] : 0;
    // The colours have been copied into the background's own rows by now, so the fades do not
    // depend on the file.
    QJL_HeapFree(file);
  }
  // Every framed window here draws with FRAME_CHAR and FRAME_PALETTE, so the frame graphics must
  // be in place on both layers before the first window is made.
  LoadSysMsgBox(LAYER_MSG, FRAME_CHAR, FRAME_PALETTE, 0, Heap());
  LoadSysMsgBox(LAYER_INFO, FRAME_CHAR, FRAME_PALETTE, 0, Heap());
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_MAIN_BG, WIN_PALETTE * 32, 32, heap);
  QJL_BGSysLoadVCLRDefault(FONT_ARC, FONT_PALETTE, G2DIO_PLTT_SUB_BG, WIN_PALETTE * 32, 32, heap);
}

void KeySystemBG_Free(KeySystemBG *bg) {
  if (bg) QJL_HeapFree(bg);
}

// Only records the fade; KeySystemBG_Update does the blending. A fade already in progress is
// replaced and the new one starts from its first row, whatever colours are showing.
void KeySystemBG_StartFade(KeySystemBG *bg, u32 kind, u16 frames) {
  bg->fadeKind = kind;
  bg->fadeCounter = 0;
  bg->fadeDuration = frames;
}

void KeySystemBG_LoadScreen(KeySystemBG *bg, u32 layer, u32 kind) {
  // Maps a screen kind to its entry in the archive: kind 1 is entry 9 and kind 2 is entry 8, so
  // the order is not plain counting. Kinds from 5 up are ignored.
  static constexpr u32 kScreens[5] = {7, 9, 8, 10, 11};
  if (kind >= 5) return;
  loadBGScrToVramByVarcNoReserveNegAlign(KEYSYS_ARC, kScreens[kind], layer, 0, 0, FALSE, (HeapID)bg->heap);
}

void KeySystemBG_Update(KeySystemBG *bg) {
  // The position carries 12 fractional bits. A step of 819 is about 0.2 of a unit per update, so
  // the picture moves by one unit roughly every five updates. Both screens use the same value and
  // stay in step.
  bg->scroll -= SCROLL_STEP;
  QJL_BGSysMoveBGReq(LAYER_BACK, SCROLL_SET_Y, bg->scroll >> 12);
  QJL_BGSysMoveBGReq(LAYER_SUB_BACK, SCROLL_SET_Y, bg->scroll >> 12);
  if (bg->fadeKind == 0) return;
  // {from, to} rows of each fade kind 1-9.
  static constexpr u8 kRows[9][2] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}, {0, 3}, {3, 0}, {3, 4}, {4, 3}, {0, 0}};
  // Kinds outside the table are cancelled before they can index past it.
  if (bg->fadeKind > 9) {
    bg->fadeKind = 0;
    return;
  }
  // Kinds count from 1. Kind 3, used when the first top menu entry opens its flow, takes index 2
  // and so runs from row 0 to row 1. Kind 9 has row 0 at both ends and simply puts the base
  // colours back.
  const u8 *rows = kRows[bg->fadeKind - 1];
  // Over 0 frames the quotient is the dividend, as the engine's division gives it.
  const u32 factor = bg->fadeDuration ? (u32)bg->fadeCounter * 0x7FFF / bg->fadeDuration : (u32)bg->fadeCounter * 0x7FFF;
  // Angle 0 gives the blend's second colours: factor 0 shows the first row.
  const u16 angle = (u16)(factor > 0x7FFF ? 0x7FFF : factor);
  // The target row goes first and the starting row second. In a 30-frame fade, counter 15 gives 15
  // * 0x7FFF / 30 = 16383, about halfway through the range, and counter 30 gives the full 0x7FFF.
  KeySystem_BlendPalette(XFER_MAIN_BG_PLTT, bg->mainColours, angle, 0, bg->pal[rows[1]], bg->pal[rows[0]]);
  KeySystem_BlendPalette(XFER_SUB_BG_PLTT, bg->subColours, angle, 0, bg->pal[rows[1]], bg->pal[rows[0]]);
  // The end is tested after drawing, so the update at which the counter equals the duration still
  // shows the final colours. A 30-frame fade thus takes 31 updates, counters 0 to 30.
  if (bg->fadeCounter >= bg->fadeDuration)
    bg->fadeKind = 0;
  else
    bg->fadeCounter++;
}

// ---------------------------------------------------------------- cell actors

namespace {

// The first five fields go into the set-up passed to ClActor_Create; the last three are applied to
// the finished actor. The order matters because the table below fills them by position.
struct ActorKind {
  s16 x, y;
  u16 anim;
  u8 softPri, bgPri;
  u8 autoAnim, shown, affine;  // affine 1 normal, 3 double size
};

// Kinds 11 and 21 make nothing (anim 0xFFFF).
constexpr ActorKind kActorKinds[KEYSYS_ACTOR_KINDS] = {
    {128, 113, 0, 0, 1, 1, 1, 3},  {128, 77, 1, 0, 1, 1, 1, 3},   {57, 154, 2, 0, 1, 1, 1, 1},
    {200, 38, 3, 0, 1, 1, 1, 1},   {0, 0, 7, 0, 0, 1, 1, 3},      {0, 0, 7, 0, 0, 1, 1, 3},
    {0, 0, 7, 0, 0, 1, 1, 3},      {200, 38, 6, 0, 2, 1, 1, 3},   {128, 98, 8, 0, 1, 0, 0, 3},
    {128, 98, 10, 2, 1, 0, 0, 3},  {128, 98, 11, 0, 0, 0, 0, 3},  {0, 0, 0xFFFF, 0, 0, 0, 0, 0},
    {128, 98, 12, 1, 1, 0, 0, 3},  {200, 38, 6, 0, 2, 1, 0, 3},   {200, 38, 6, 0, 2, 1, 0, 3},
    {200, 38, 6, 0, 2, 1, 0, 3},   {200, 38, 6, 0, 2, 1, 0, 3},   {200, 38, 6, 0, 2, 1, 0, 3},
    {200, 38, 6, 0, 2, 1, 0, 3},   {200, 38, 6, 0, 2, 1, 0, 3},   {200, 38, 6, 0, 2, 1, 0, 3},
    {0, 0, 0xFFFF, 0, 0, 0, 0, 0}, {248, 40, 13, 0, 0, 1, 0, 3},  {248, 174, 14, 0, 0, 1, 0, 3},
    {128, 96, 15, 0, 0, 1, 0, 3},
};

} // namespace

void KeySystemClAct_Init(KeySystemClAct *set, KeySystemGraphic *frame, HeapID) {
  std::memset(set, 0, sizeof(*set));
  // The unit belongs to the graphic frame and is only borrowed, so the frame has to exist before
  // this call and must outlive the actors.
  set->unit = KeySystemGraphic_GetClActUnit(frame);
}

void KeySystemClAct_LoadResources(KeySystemClAct *set, HeapID heap) {
  // One archive handle serves all three loads and is closed once they are done. The ids stored
  // here are needed by KeySystemClAct_Create, so this comes before any actor is made.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(KEYSYS_ARC, heap);
  set->paletteRes = (u32)ClActSys_LoadPlttRange(arc, 2, CLACT_VRAM_MAIN, 0, 0, 4, heap);
  set->charRes = (u32)ClActSys_LoadChars(arc, 5, FALSE, CLACT_VRAM_MAIN, heap);
  set->cellRes = (u32)ClActSys_LoadCellAnims(arc, 13, 14, heap);
  QJL_ArcToolFree(arc);
}

void KeySystemClAct_FreeResources(KeySystemClAct *set) {
  // Actors are built from these resources, so they are deleted before the resources are released.
  // Kinds that were not created are skipped by the delete.
  for (u32 k = 0; k < KEYSYS_ACTOR_KINDS; k++) KeySystemClAct_Delete(set, k);
  ClActSys_FreeCellAnims(set->cellRes);
  ClActSys_FreeChars(set->charRes);
  ClActSys_FreePltt(set->paletteRes);
}

ClActor *KeySystemClAct_Create(KeySystemClAct *set, u32 kind, HeapID heap) {
  // Null is an ordinary result for the two blank kinds as well as for an out-of-range kind or a
  // missing unit, so callers have to check it.
  if (kind >= KEYSYS_ACTOR_KINDS || kActorKinds[kind].anim == 0xFFFF || !set->unit) return nullptr;
  // There is one actor per kind. Creating a kind again deletes the previous actor, and pointers to
  // it kept elsewhere stop being valid. The slot is empty from here on, so a failed creation
  // leaves it null.
  KeySystemClAct_Delete(set, kind);
  const ActorKind &k = kActorKinds[kind];
  const ClActorSetup setup = {k.x, k.y, k.anim, k.softPri, k.bgPri};
  ClActor *a = ClActor_Create(set->unit, (u16)set->charRes, (u16)set->paletteRes, (u16)set->cellRes, &setup,
                              CLACT_VRAM_MAIN, heap);
  if (!a) return nullptr;
  ClActor_SetAffineMode(a, k.affine);
  ClActor_SetAutoAnim(a, k.autoAnim);
  ClActor_SetVisible(a, k.shown);
  set->actors[kind] = a;
  return a;
}

ClActor *KeySystemClAct_GetActor(const KeySystemClAct *set, u32 kind) {
  return kind < KEYSYS_ACTOR_KINDS ? set->actors[kind] : nullptr;
}

void KeySystemClAct_Delete(KeySystemClAct *set, u32 kind) {
  // Safe to repeat: an empty slot or an unknown kind is ignored, and the slot is cleared after the
  // deletion.
  if (kind >= KEYSYS_ACTOR_KINDS || !set->actors[kind]) return;
  ClActor_Delete(set->actors[kind]);
  set->actors[kind] = nullptr;
}

u32 KeySystemClAct_GetResource(const KeySystemClAct *set, u32 index) {
  // The order is palette, characters, cells. Any other index yields 0.
  switch (index) {
  case 0: return set->paletteRes;
  case 1: return set->charRes;
  case 2: return set->cellRes;
  default: return 0;
  }
}

ClActUnit *KeySystemClAct_GetUnit(const KeySystemClAct *set) { return set->unit; }

// ---------------------------------------------------------------- standard windows

void KeySystem_CreateMsgWinOn(KeySystemWork *w, u32 layer, HeapID heap) {
  // An existing window is kept as it is, even if it was made on another layer, so callers may ask
  // for one without checking.
  if (w->msgWin) return;
  w->msgWin = KeySystemMsgWin_Create(layer, 1, 19, 30, 4, WIN_PALETTE, w->font, heap);
  KeySystemMsgWin_SetColor(w->msgWin, KEYSYS_COLOUR_MSG);
  KeySystemMsgWin_DrawFrame(w->msgWin, FRAME_CHAR, FRAME_PALETTE);
  KeySystemMsgWin_Clear(w->msgWin);
}

void KeySystem_CreateMsgWin(KeySystemWork *w, HeapID heap) { KeySystem_CreateMsgWinOn(w, LAYER_MSG, heap); }

// The window is not asked which layer it is on, so pass the layer it was created with; otherwise a
// different layer's screen is queued for refresh.
void KeySystem_FreeMsgWinOn(KeySystemWork *w, u32 layer) {
  if (!w->msgWin) return;
  KeySystemMsgWin_Free(w->msgWin);
  w->msgWin = nullptr;
  QJL_BGSysQueueScrLoad(layer);
}

void KeySystem_FreeMsgWin(KeySystemWork *w) { KeySystem_FreeMsgWinOn(w, LAYER_MSG); }

void KeySystem_PrintMsg(KeySystemWork *w, u32 msg, u32 mode, HeapID heap) {
  // The window is made on demand on the standard message layer; one already open, on whichever
  // layer, is reused.
  if (!w->msgWin) KeySystem_CreateMsgWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, msg, mode);
}

// No window counts as finished, so a wait on this test cannot hang after the window has been
// freed.
BOOL KeySystem_IsMsgDone(KeySystemWork *w) { return !w->msgWin || KeySystemMsgWin_IsDone(w->msgWin); }

void KeySystem_CreateTitleWin(KeySystemWork *w, u8 width, HeapID heap) {
  // The first caller decides the width: while a title window exists, a later request for another
  // width has no effect.
  if (w->titleWin) return;
  w->titleWin = KeySystemMsgWin_Create(LAYER_MSG, 0, 1, width, 2, WIN_PALETTE, w->font, heap);
  KeySystemMsgWin_SetColor(w->titleWin, KEYSYS_COLOUR_TITLE);
  KeySystemMsgWin_SetPos(w->titleWin, 0, 0, KEYSYS_ALIGN_CENTRE);
}

static void KeySystem_CreateDefaultTitleWin(KeySystemWork *w, HeapID heap) { KeySystem_CreateTitleWin(w, 14, heap); }

void KeySystem_FreeTitleWin(KeySystemWork *w) {
  if (!w->titleWin) return;
  KeySystemMsgWin_Clear(w->titleWin);
  KeySystemMsgWin_Free(w->titleWin);
  w->titleWin = nullptr;
  QJL_BGSysQueueScrLoad(LAYER_MSG);
}

void KeySystem_CreateInfoWin(KeySystemWork *w, HeapID heap) {
  if (w->infoWin) return;
  w->infoWin = KeySystemMsgWin_Create(LAYER_INFO, 2, 2, 28, 20, WIN_PALETTE, w->font, heap);
  KeySystemMsgWin_SetColor(w->infoWin, KEYSYS_COLOUR_MSG);
  KeySystemMsgWin_DrawFrame(w->infoWin, FRAME_CHAR, FRAME_PALETTE);
}

KeySystemList *KeySystem_CreateMenuList(KeySystemWork *w, const u32 *labels, u32 count, u32 cursor, HeapID heap) {
  KeySystemListSetup s = {};
  s.layer = LAYER_LIST;
  s.unused = 14;
  s.frameChar = 10;
  s.palette = 1;
  s.msg = w->msg;
  s.font = w->font;
  s.count = count;
  s.cursor = cursor;
  // Items sit five rows apart, at rows 5, 10, 15 and 20. The count handed on above is not limited
  // to four as this loop is, so callers must not ask for more than four items.
  for (u32 i = 0; i < count && i < 4; i++) s.items[i] = {labels[i], 3, (u8)(5 * i + 5), 26, 2};
  // The list is returned, not stored in the work, so the caller owns it and has to free it.
  return KeySystemList_Create(&s, heap);
}

void KeySystem_FreeInfoWin(KeySystemWork *w) {
  if (!w->infoWin) return;
  KeySystemMsgWin_Free(w->infoWin);
  w->infoWin = nullptr;
  QJL_BGSysQueueScrLoad(LAYER_INFO);
}

void KeySystem_CreateYesNoMenu(KeySystemWork *w, HeapID heap) { KeySystem_CreateYesNoMenuAt(w, 13, heap); }

void KeySystem_CreateYesNoMenuAt(KeySystemWork *w, u8 row, HeapID heap) {
  // An open menu is kept, so free the old one before asking for a different row.
  if (w->menu) return;
  KeySystemMenuSetup s = {};
  s.msg = w->msg;
  s.font = w->font;
  s.queue = w->queue;
  s.labels[0] = MSG_YES;
  s.labels[1] = MSG_NO;
  s.count = 2;
  s.layer = LAYER_MSG;
  s.textPalette = WIN_PALETTE;
  s.framePalette = FRAME_PALETTE;
  s.frameChar = FRAME_CHAR;
  s.cancelAllowed = 1;
  // Backing out gives 1, the index of the No label above, so cancelling and choosing No can be
  // handled alike.
  s.cancelValue = 1;
  s.cursor = 0;
  w->menu = KeySystemMenu_CreateAt(&s, 21, row, 10, 4, heap);
}

void KeySystem_FreeMenu(KeySystemWork *w) {
  if (!w->menu) return;
  KeySystemMenu_Free(w->menu);
  w->menu = nullptr;
}

// ---------------------------------------------------------------- set-up and teardown

BOOL KeySystem_HasMainSave(KeySystemWork *w) {
  // Works without a parameter block or game data, and then reports no save.
  SaveControl *save = w->param && w->param->gameData ? GameData_GetSaveControl(w->param->gameData) : nullptr;
  return save && SaveControl_IsDataAlreadyPresent(save) ? TRUE : FALSE;
}

void KeySystem_Setup(KeySystemWork *w, HeapID heap) {
  // Both overlays are loaded ahead of the rest of the set-up; KeySystem_Teardown unloads them last
  // and in reverse order.
  QJL_OvlLoad(OVL_OUTSIDE_SAVE);
  QJL_OvlLoad(OVL_SHARED);
  SaveControl *save = GameData_GetSaveControl(w->param->gameData);
  w->outside = SaveOutside_Load(heap);
  void *keyData = w->outside ? SaveOutside_GetKeyData(w->outside) : nullptr;
  w->memoryLink = KeySystemData_GetMemoryLink(keyData);
  // The key information comes from the main save when one is present, otherwise from the outside
  // save, and is null when neither is available. The memory link is taken from the outside save in
  // either case.
  if (save && SaveControl_IsDataAlreadyPresent(save))
    w->keyInfo = getKeyInfoSaveBlk(save);
  else
    w->keyInfo = keyData ? KeySystemData_GetKeyInfo((KeySystemData *)keyData) : nullptr;
  w->graphic = KeySystemGraphic_Create(1, heap);
  w->font = QJL_FontCreate(FONT_ARC, 0, 0, 0, heap);
  w->queue = PrintQueue_CreateDefault(heap);
  w->msg = QJL_MsgSysLoadData(0, MSG_ARC, MSG_FILE, heap);
  w->words = QJL_WordSetSystemCreateDefault(heap);
  w->text = QJL_StrBufCreate(TEXT_CHARS, heap);
  w->bg = KeySystemBG_Create(heap);
  KeySystemBG_Load(w->bg, heap);
  w->clact = (KeySystemClAct *)QJL_HeapAlloc(heap, sizeof(KeySystemClAct), TRUE);
  // This asks the graphic frame for its actor unit, so the frame must have been created above.
  KeySystemClAct_Init(w->clact, w->graphic, heap);
  KeySystemClAct_LoadResources(w->clact, heap);
  w->scene = KeySystemScene_Create(w, heap);
  KeySystemFlow_Init(w, KEYSYS_HEAP);
  DataConvert_Init(w, KEYSYS_HEAP);
  TirvelFlow_Init(w, KEYSYS_HEAP);
  // Windows take their font from the work, so the title comes after the font has been created.
  KeySystem_CreateDefaultTitleWin(w, heap);
  // A teardown that keeps the music leaves this handle set. The next set-up then neither preloads
  // again nor restarts the tune, so it plays on across the change.
  if (!w->preload) {
    const u16 seqs[2] = {(u16)sPreloadedSeqs[0], (u16)sPreloadedSeqs[1]};
    w->preload = QJL_SndBGMStack_Preload(seqs, 2);
    QJL_SndBGMPlay(BGM, 0xFFFF);
  }
}

void KeySystem_Teardown(KeySystemWork *w, BOOL keepMusic) {
  // Pass TRUE only when KeySystem_Setup will follow: the handle then stays in the work for it to
  // find. The final exit passes FALSE.
  if (!keepMusic) {
    QJL_SndBGMStopImmediate();
    if (w->preload) QJL_SndBGMStack_Unload(w->preload);
    w->preload = nullptr;
  }
  TirvelFlow_Exit(w);
  KeySystemFlow_Exit(w);
  // The scene's exit function still uses the work's windows and list, so it runs before they are
  // freed. For the top scene this is also where the menu list is released.
  KeySystemScene_Abort(w->scene);
  // The windows go before the font and print queue they were built to work with, which are freed
  // further down.
  KeySystem_FreeTitleWin(w);
  KeySystem_FreeInfoWin(w);
  KeySystem_FreeMsgWin(w);
  KeySystemScene_Free(w->scene);
  w->scene = nullptr;
  KeySystemBG_Free(w->bg);
  w->bg = nullptr;
  if (w->clact) {
    KeySystemClAct_FreeResources(w->clact);
    QJL_HeapFree(w->clact);
  }
  w->clact = nullptr;
  // The 3D part goes before its frame.
  if (w->graphic && w->graphic->active3D) KeySystemGraphic_Set3D(w->graphic, 1);
  KeySystemGraphic_Free(w->graphic);
  w->graphic = nullptr;
  if (w->outside) SaveOutside_Free(w->outside);
  w->outside = nullptr;
  // These two pointers are cleared without being freed, as the work does not own what they refer
  // to.
  w->memoryLink = nullptr;
  w->keyInfo = nullptr;
  if (w->text) QJL_StrBufFree(w->text);
  w->text = nullptr;
  if (w->words) QJL_WordSetSystemFree(w->words);
  w->words = nullptr;
  if (w->msg) QJL_MsgDataFree(w->msg);
  w->msg = nullptr;
  if (w->queue) PrintQueue_Free(w->queue);
  w->queue = nullptr;
  if (w->font) QJL_FontFree(w->font);
  w->font = nullptr;
  QJL_OvlUnload(OVL_SHARED);
  QJL_OvlUnload(OVL_OUTSIDE_SAVE);
}

// ---------------------------------------------------------------- common sequences

void KeySystem_SeqFadeIn(KeySystemSeq *seq, u32 *state, KeySystemWork *) {
  // The level runs from 16 down to 0 here and from 0 up to 16 in the fade-outs. The second
  // function is the condition for popping, so the step beneath resumes once the fade has stopped.
  KeySystemSeq_StepThenPop(seq, state, [] { QJL_FadeSet(3, 16, 0, 0); }, [] { return !QJL_FadeIsRunning(); });
}

void KeySystem_SeqFadeInUnused(KeySystemSeq *seq, u32 *state, KeySystemWork *w) { KeySystem_SeqFadeIn(seq, state, w); }

void KeySystem_SeqFadeOut(KeySystemSeq *seq, u32 *state, KeySystemWork *) {
  KeySystemSeq_StepThenPop(seq, state, [] { QJL_FadeSet(3, 0, 16, 0); }, [] { return !QJL_FadeIsRunning(); });
}

void KeySystem_SeqFadeOutWhite(KeySystemSeq *seq, u32 *state, KeySystemWork *) {
  KeySystemSeq_StepThenPop(seq, state, [] { QJL_FadeSet(12, 0, 16, 0); }, [] { return !QJL_FadeIsRunning(); });
}

void KeySystem_SeqEndScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // The request moves a shown scene out of its resting state, so the wait lasts until
  // KeySystemScene_Update has run the scene's exit. If nothing is loaded, the condition already
  // holds.
  KeySystemSeq_StepThenPop(seq, state, [w] { KeySystemScene_RequestEnd(w->scene); },
              [w] { return KeySystemScene_IsIdle(w->scene); });
}

void KeySystem_SeqWirelessOff(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: {
    KeySystem_CreateMsgWin(w, Heap());
    // This text is in another message file than the one the application keeps open, so that file
    // is loaded just for this print.
    QJL_MsgData *common = QJL_MsgSysLoadData(0, MSG_ARC_COMMON, MSG_FILE_COMMON, Heap());
    KeySystemMsgWin_PrintMsg(w->msgWin, common, MSG_WIRELESS_OFF, KEYSYS_PRINT_STREAM);
    QJL_MsgDataFree(common);
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    *state = 1;
    break;
  }
  case 1:
    // The window stays up until the streamed print reports that it is done; it is then freed and
    // the step beneath continues.
    if (!KeySystemMsgWin_IsDone(w->msgWin)) break;
    KeySystem_FreeMsgWin(w);
    QJL_BGSysQueueScrLoad(LAYER_MSG);
    KeySystemSeq_Pop(seq);
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// ---------------------------------------------------------------- the top scene and the message scene

static void KeySystemTopScene_Init(KeySystemWork *w, HeapID heap) {
  KeySystem_CreateDefaultTitleWin(w, heap);
  u32 cursor = 0;
  // KeySystem_SeqTopMenu stores the chosen line before opening a flow, so coming back puts the
  // cursor on the same entry. The tag is removed after reading because setting it again would add
  // a second one instead of replacing it.
  if (KeySystemTags_Has(&w->tags, kTopTag)) {
    cursor = (u32)KeySystemTags_Get(&w->tags, kTopTag);
    KeySystemTags_Remove(&w->tags, kTopTag);
  }
  // The order of the labels is the order of the choices in KeySystem_SeqTopMenu: the last one has
  // cursor 3, which is TOP_LEAVE.
  static constexpr u32 kLabels[4] = {69, 70, 162, 71};
  w->list = KeySystem_CreateMenuList(w, kLabels, 4, cursor, heap);
  KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_TOP_MENU_TITLE, KEYSYS_PRINT_NOW);
  KeySystem_CreateInfoWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, MSG_TOP_INFO + (u32)KeySystemList_GetCursor(w->list), KEYSYS_PRINT_NOW);
  KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, SCREEN_KIND_TOP);
}

static BOOL KeySystemTopScene_Main(KeySystemWork *w) {
  // Polled every frame until title, help text and list have all been printed. The layers are
  // queued together only then, so no half-printed menu is sent to the screen.
  if (!KeySystemMsgWin_IsDone(w->titleWin) || !KeySystemMsgWin_IsDone(w->infoWin) ||
      !KeySystemList_IsPrinted(w->list))
    return FALSE;
  for (u32 layer : {LAYER_MSG, LAYER_PICTURE, LAYER_LIST, LAYER_INFO}) QJL_BGSysQueueScrLoad(layer);
  return TRUE;
}

static void KeySystemTopScene_Exit(KeySystemWork *w) {
  // The title window is left standing; the next scene's request for one finds it and reuses it.
  KeySystem_FreeInfoWin(w);
  KeySystemList_Free(w->list);
  w->list = nullptr;
  QJL_BGSysQueueScrLoad(LAYER_LIST);
  QJL_BGSysQueueScrLoad(LAYER_INFO);
}

static void KeySystemMsgScene_Init(KeySystemWork *w, HeapID heap) {
  KeySystem_CreateMsgWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_FIRST, KEYSYS_PRINT_NOW);
  KeySystem_CreateDefaultTitleWin(w, heap);
  KeySystemMsgWin_PrintMsg(w->titleWin, w->msg, MSG_TOP_MENU_TITLE, KEYSYS_PRINT_NOW);
  KeySystemBG_LoadScreen(w->bg, LAYER_PICTURE, SCREEN_KIND_TOP);
}

static BOOL KeySystemMsgScene_Main(KeySystemWork *w) {
  if (!KeySystemMsgWin_IsDone(w->msgWin) || !KeySystemMsgWin_IsDone(w->titleWin)) return FALSE;
  QJL_BGSysQueueScrLoad(LAYER_PICTURE);
  QJL_BGSysQueueScrLoad(LAYER_MSG);
  return TRUE;
}

// The message window lives as long as the scene does, which lets KeySystem_SeqSaveCorrupted print
// into it while the scene is shown.
static void KeySystemMsgScene_Exit(KeySystemWork *w) { KeySystem_FreeMsgWin(w); }

QZ_MACHDATA static KeySystemSceneFuncs sTopSceneFuncs = {KeySystemTopScene_Init, KeySystemTopScene_Main,
                                                         KeySystemTopScene_Exit, nullptr};
QZ_MACHDATA static KeySystemSceneFuncs sMsgSceneFuncs = {KeySystemMsgScene_Init, KeySystemMsgScene_Main,
                                                         KeySystemMsgScene_Exit, nullptr};

static void KeySystem_SeqStartTopScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // The stack stores plain functions without extra arguments, so a scene that is to be pushed
  // needs a small step of its own naming its table.
  KeySystemScene_SeqStart(seq, state, w, &sTopSceneFuncs);
}

static void KeySystem_SeqStartMsgScene(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  KeySystemScene_SeqStart(seq, state, w, &sMsgSceneFuncs);
}

// ---------------------------------------------------------------- the top menu

static void KeySystem_SeqTopMenu(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  // State 0 asks for the scene, 1 handles the list, 2 closes the scene and 3 opens the chosen
  // flow; any other state leaves the menu. The scene may already be shown on entry, as when
  // KeySystem_SeqTop opened it, and then the first push finishes without rebuilding anything.
  switch (*state) {
  case 0:
    *state = 1;
    KeySystemSeq_Push(seq, KeySystem_SeqStartTopScene);
    break;
  case 1: {
    if (!w->list) break;
    KeySystemList_Update(w->list);
    const u32 cursor = (u32)KeySystemList_GetCursor(w->list);
    if (KeySystemList_IsChanged(w->list) && w->infoWin && KeySystemMsgWin_IsDone(w->infoWin))
      KeySystemMsgWin_PrintMsg(w->infoWin, w->msg, MSG_TOP_INFO + cursor, KEYSYS_PRINT_NOW);
    if (!KeySystemList_IsDecided(w->list)) break;
    w->topChoice = cursor;
    // Leaving pops the menu with its scene still up, since KeySystem_SeqTop fades to white first
    // and ends the scene afterwards. No cursor tag is stored on this path.
    if (cursor == TOP_LEAVE) {
      *state = 4;
      break;
    }
    KeySystemTags_Set(&w->tags, kTopTag, (s32)cursor);
    *state = 2;
    break;
  }
  case 2:
    *state = 3;
    // The scene is closed completely before the flow opens, because the single scene slot refuses
    // a start while another scene is shown.
    KeySystemSeq_Push(seq, KeySystem_SeqEndScene);
    break;
  case 3:
    *state = 0;
    // The state is already back at 0, so when the flow pops itself the menu builds its scene
    // again. Choice 1, for example, fades from row 0 to row 2 and pushes DataConvert_SeqMenu.
    switch (w->topChoice) {
    case 0:
      KeySystemBG_StartFade(w->bg, 3, FADE_FRAMES);
      KeySystemSeq_Push(seq, KeySystemFlow_SeqMenu);
      break;
    case 1:
      KeySystemBG_StartFade(w->bg, 4, FADE_FRAMES);
      KeySystemSeq_Push(seq, DataConvert_SeqMenu);
      break;
    default:
      KeySystemBG_StartFade(w->bg, 5, FADE_FRAMES);
      KeySystemSeq_Push(seq, TirvelFlow_SeqMenu);
      break;
    }
    break;
  default: KeySystemSeq_Pop(seq); break;
  }
}

// Each case advances its own state and pushes a child, so the next case runs only after that child
// has popped. The last case empties the stack, which ends the process.
void KeySystem_SeqTop(KeySystemSeq *seq, u32 *state, KeySystemWork *) {
  switch (*state) {
  case 0: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqStartTopScene); break;
  case 1: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeIn); break;
  case 2: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqTopMenu); break;
  case 3: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeOutWhite); break;
  case 4: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  default: KeySystemSeq_Reset(seq); break;
  }
}

static void KeySystem_SeqSaveCorrupted(KeySystemSeq *seq, u32 *state, KeySystemWork *w) {
  switch (*state) {
  case 0: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqStartMsgScene); break;
  case 1: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeIn); break;
  case 2:
    // The scene left its window; a scene that never built one shows nothing.
    if (!w->msgWin) KeySystem_CreateMsgWin(w, Heap());
    // This replaces the first message that the scene printed in the same window. It is streamed,
    // so the next state waits for it to finish before fading out.
    KeySystemMsgWin_PrintMsg(w->msgWin, w->msg, MSG_SAVE_CORRUPTED, KEYSYS_PRINT_STREAM);
    ++*state;
    break;
  case 3:
    if (KeySystemMsgWin_IsDone(w->msgWin)) ++*state;
    break;
  case 4: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqFadeOutWhite); break;
  case 5: ++*state, KeySystemSeq_Push(seq, KeySystem_SeqEndScene); break;
  default: KeySystemSeq_Reset(seq); break;
  }
}

// ---------------------------------------------------------------- the process

QZ_MACHDATA static KeySystemSeqFn sStartSeqs[2] = {KeySystemFlow_SeqGameClear, KeySystem_SeqTop};

static int KeySystem_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  // The heap comes first, as the work block and all that follows is allocated from it.
  QJL_HeapCreateChild(HEAP_PARENT, KEYSYS_HEAP, KEYSYS_HEAP_SIZE);
  auto *w = (KeySystemWork *)QJL_ProcInitSubsystem(proc, sizeof(KeySystemWork), Heap());
  std::memset(w, 0, sizeof(*w));
  w->param = (KeySystemParam *)param;
  // Started without parameters, the process builds its own and always runs in start-menu mode. The
  // flag set at the end makes KeySystem_ProcExit free them again.
  if (!w->param) {
    w->param = (KeySystemParam *)QJL_HeapAlloc(Heap(), sizeof(KeySystemParam), TRUE);
    std::memset(w->param, 0, sizeof(*w->param));
    w->param->zero = KEYSYS_MODE_START_MENU;
    w->param->gameData = GameData_Create(Heap());
    InitZoneDataSystem(Heap());
    w->ownParam = TRUE;
  }
  w->net = KeySystemNet_Create(w->param->gameData, Heap());
  KeySystemTags_Clear(&w->tags);
  const u32 mode = (u32)w->param->zero == KEYSYS_MODE_START_MENU ? 1 : 0;
  KeySystemSeqFn first = sStartSeqs[mode];
  SaveControl *save = GameData_GetSaveControl(w->param->gameData);
  // A broken main save overrides the mode, so neither the top menu nor the game-clear flow is
  // started.
  if (save && (SaveControl_GetErrors(save) & SAVE_ERROR_MAIN_BROKEN)) first = KeySystem_SeqSaveCorrupted;
  w->seq = KeySystemSeq_Create(KEYSYS_SEQ_ENTRIES, w, first, Heap());
  KeySystem_Setup(w, Heap());
  return 1;
}

// A communication error drops the running flow and reopens the top menu.
static void KeySystem_OnCommError(KeySystemWork *w) {
  KeySystemNet_Reset(w->net);
  QJL_SndStop();
  // The dropped flow gets no chance to clean up after itself, so its answer buffer is released
  // here.
  if (w->answerBuffer) QJL_HeapFree(w->answerBuffer);
  w->answerBuffer = nullptr;
  KeySystemNet_SetMode(w->net, 0);
  // If KeySystem_SeqTop is on the stack it keeps its state and continues once the reopened menu
  // pops. In the other mode the bottom step stays beneath the menu instead.
  KeySystemSeq_PopTo(w->seq, KeySystem_SeqTop);
  KeySystem_FreeMenu(w);
  KeySystemScene_Abort(w->scene);
  // Fade kind 9 restores the base palette row, undoing whatever colours the dropped flow had faded
  // to.
  KeySystemBG_StartFade(w->bg, FADE_ERROR, 1);
  KeySystem_FreeMsgWin(w);
  // Clearing the tags also forgets the stored menu line, so the reopened menu starts at its first
  // entry.
  KeySystemTags_Clear(&w->tags);
  KeySystemSeq_Push(w->seq, KeySystem_SeqTopMenu);
}

static int KeySystem_ProcMain(QJL_Proc *, int *, void *, void *work) {
  auto *w = (KeySystemWork *)work;
  if (w->net && KeySystemNet_CheckError(w->net)) {
    KeySystem_OnCommError(w);
    // The rest of the frame is skipped; the newly pushed menu gets its first run in the next one.
    return 0;
  }
  // Sequences run before the scene and the windows, so a scene start or a print requested by a
  // step is picked up by the updates below in the same frame.
  KeySystemSeq_Run(w->seq);
  if (w->graphic) {
    KeySystemGraphic_Update(w->graphic);
    KeySystemGraphic_Begin3D(w->graphic);
    KeySystemGraphic_End3D(w->graphic);
  }
  if (w->scene) KeySystemScene_Update(w->scene);
  if (w->bg) KeySystemBG_Update(w->bg);
  if (w->queue) PrintQueue_Main(w->queue);
  if (w->titleWin) KeySystemMsgWin_Update(w->titleWin);
  if (w->msgWin) KeySystemMsgWin_Update(w->msgWin);
  if (w->infoWin) KeySystemMsgWin_Update(w->infoWin);
  if (w->group) KeySystemMsgWinGroup_Update(w->group);
  if (w->list) KeySystemList_Draw(w->list);
  if (w->menu) KeySystemMenu_UpdatePrint(w->menu);
  if (w->net) KeySystemNet_Update(w->net);
  // Returning 1 ends the process, and that happens once the bottom sequence entry is empty.
  return KeySystemSeq_IsEmpty(w->seq) ? 1 : 0;
}

static int KeySystem_ProcExit(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (KeySystemWork *)work;
  if (w->enteredId) QJL_StrBufFree(w->enteredId);
  w->enteredId = nullptr;
  // What a flow dropped by a communication error still held.
  for (QJL_StrBuf *&t : w->distributionTexts) {
    if (t) QJL_StrBufFree(t);
    t = nullptr;
  }
  for (void **held : {&w->converted, &w->mergeBackup}) {
    if (*held) QJL_HeapFree(*held);
    *held = nullptr;
  }
  KeySystem_Teardown(w, FALSE);
  KeySystemSeq_Free(w->seq);
  w->seq = nullptr;
  if (w->net) KeySystemNet_Free(w->net);
  w->net = nullptr;
  // Only parameters made by KeySystem_ProcInit are freed, and only then is the system reset. A
  // caller's own block is left alone.
  if (w->ownParam) {
    FreeZoneDataSystem();
    GameData_Free(w->param->gameData);
    QJL_HeapFree(w->param);
    w->param = nullptr;
    PORT_ResetSystem(0, "KeySystem_ProcExit");
  }
  if (w->answerBuffer) QJL_HeapFree(w->answerBuffer);
  w->answerBuffer = nullptr;
  QJL_ProcReleaseSubsystem(proc);
  // The heap goes last, since the work and the objects released above were allocated in it.
  QJL_HeapDelete(KEYSYS_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS VELMORA_LINK_PROC_FUNCTIONS = {KeySystem_ProcInit, KeySystem_ProcMain, KeySystem_ProcExit};

} // namespace QZ_NS
