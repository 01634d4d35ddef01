// The map's props. The bundle is ROM input: an info record, model or
// animation block is used only when it lies whole inside the member, else
// it reads as none; placements only as the chunk's checked list hands them.
#include "m1/field_prop.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/area_data.h"
#include "m1/play_time.h"
#include "m1/snd.h"
#include "m1/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA char field_prop_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_prop_sFileName", field_prop_sFileName, "u8")

// The slot time-of-day props play in each day period.
QZ_MACHDATA u8 FIELD_PROP_ANM_IDX_FOR_DAY_PART[FIELD_PROP_DAY_PERIODS];
QZ_ASSET(QZ_GAME_CODE, "field_prop_FIELD_PROP_ANM_IDX_FOR_DAY_PART", FIELD_PROP_ANM_IDX_FOR_DAY_PART, "u8")

// Raw prop types as searches name them, and the door table: a raw type,
// then the sound of each of its four animation sets.
QZ_MACHDATA u8 FIELD_PROP_TYPE_CONV[FIELD_PROP_TYPES];
QZ_MACHDATA u16 DOOR_SOUND_ID_LUT[FIELD_PROP_SOUND_ROWS][5];
QZ_ASSET(QZ_GAME_CODE, "field_prop_FIELD_PROP_TYPE_CONV", FIELD_PROP_TYPE_CONV, "u8")
QZ_ASSET(QZ_GAME_CODE, "field_prop_DOOR_SOUND_ID_LUT", DOOR_SOUND_ID_LUT, "u16*5")

namespace {

// Bundles and texture sets by area kind, and the resource shown for an id
// the bundle lacks.
enum : u32 { ARC_BUNDLE_OUTSIDE = 229, ARC_BUNDLE_INSIDE = 230, ARC_TEXTURE_OUTSIDE = 176, ARC_TEXTURE_INSIDE = 177 };
enum : u32 { DEFAULT_OUTSIDE = 21, DEFAULT_INSIDE = 20 };

// NO_ANM marks an animation offset that is not used, SHOWN marks a holder with no saved index, and
// NO_PERIOD is the day period held before the first clock update. NO_ANM and SHOWN share a value
// but live in different fields and are never compared with each other.
constexpr u32 NO_ANM = 0xFFFFFFFF, SHOWN = 0xFFFFFFFF, NO_PERIOD = 5;
// Fixed point with 12 fraction bits, so 4096 is 1.0; the search box reaches 32 units either way in
// x and 48 in z.
constexpr FX_fx32 ONE = 4096, SEARCH_HALF_X = 32 * ONE, SEARCH_HALF_Z = 48 * ONE;

// Assembled byte by byte, so the address needs no alignment; the bytes 15 00 00 00 (hex) read as
// 21.
u32 Le32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// `size` bytes at `at` lie inside a block of `length`.
bool Within(u32 length, u64 at, u64 size) { return at <= length && size <= (u64)length - at; }

// The heap comes from s->heapId, so that field must be set before the first call. A size of zero
// is raised to one byte, so the heap is not asked for an empty block.
void *Alloc(const FieldPropSystem *s, u32 size) {
  return QJL_HeapAllocate((HeapID)s->heapId, size ? size : 1, TRUE, field_prop_sFileName, __LINE__);
}

// The offset table's entry `i`, when the table holds it.
bool OffsetEntry(const u8 *bundle, u32 length, u32 i, u32 *out) {
  // Byte 2 of the bundle counts the offset entries, which are 4 bytes each and follow a 4-byte
  // head. Entry 3 is therefore read from byte 16, and only when bytes 16 to 19 exist. On failure
  // *out keeps its old value.
  if (!bundle || length < 4 || i >= bundle[2] || !Within(length, 4 + 4ull * i, 4)) return false;
  *out = Le32(bundle + 4 + 4 * i);
  return true;
}

// A 3D file at `at`, aligned and whole inside the bundle, or none.
void *FileAt(u8 *bundle, u32 length, u64 at) {
  // The first 16 bytes must be present before the checker is given the file at all.
  if (at & 3 || !Within(length, at, 16)) return nullptr;
  // A nonzero result from the check means the file is rejected. The length passed is what remains
  // of the bundle from `at`, not the file's own claim.
  return QJL_G3DResCheckFile(bundle + at, length - (u32)at) ? nullptr : bundle + at;
}

// Null data gives a null resource, so callers can hand over the result of FileAt or GetModelData
// unchecked. The block allocated here is separate from the bundle, which has to stay loaded while
// the resource is bound to its data.
QJL_G3DRes *Bind(FieldPropSystem *s, u32 kind, void *data) {
  if (!data) return nullptr;
  auto *r = (QJL_G3DRes *)Alloc(s, QJL_G3DResGetAllocSize());
  QJL_G3DResBindData(r, kind, data);
  return r;
}

const FieldPropResInfo *InfoOf(const FieldPropResInstance *in) { return in->res ? in->res->info : nullptr; }

// Slots per animation set. Zero without an info record, which makes ForSet visit no slot.
u32 PerSet(const FieldPropResInstance *in) {
  const FieldPropResInfo *info = InfoOf(in);
  return info ? info->anm.perSet : 0;
}

// Starts slot `slot` from frame 0 in `state`; a slot without animation stays stopped.
void Start(FieldPropResInstance *in, u32 slot, u32 state) {
  // Leaves before anything changes, so the slot keeps the state it had. The clock prop relies on
  // the range check, because its slot number comes from a table and not from a loop.
  if (slot >= FIELD_PROP_ANMS || !in->actor || !QJL_G3DActorGetAnm(in->actor, (u16)slot)) return;
  QJL_G3DActorBindAnm(in->actor, (u16)slot);
  QJL_G3DActorResetAnmFrame(in->actor, (u16)slot);
  in->anmStates[slot] = state;
}

// The slots of set `set`, kept within the four.
template <typename F> static void ForSet(FieldPropResInstance *in, u32 set, F f) {
  // With 2 slots per set, set 1 visits slots 2 and 3, and set 2 would begin at slot 4 and visits
  // none. With 1 slot per set, the set number and the slot number are the same.
  const u32 k = PerSet(in);
  for (u32 slot = set * k; slot < set * k + k && slot < FIELD_PROP_ANMS; slot++) f(slot);
}

// --- the four controller kinds

void StaticInit(FieldPropSystem *, FieldPropResInstance *in) {
  for (u32 i = 0; i < FIELD_PROP_ANMS; i++) in->anmStates[i] = FIELD_PROP_ANM_STOPPED;
}
void StaticUpdate(FieldPropSystem *, FieldPropResInstance *) {}
void StaticCommand(FieldPropResInstance *, u32, u32) {}

void AmbientInit(FieldPropSystem *s, FieldPropResInstance *in) {
  StaticInit(s, in);
  const u32 k = PerSet(in);
  // Only the first set is started: with 2 slots per set, slots 0 and 1 loop together from frame 0.
  for (u32 slot = 0; slot < k && slot < FIELD_PROP_ANMS; slot++) Start(in, slot, FIELD_PROP_ANM_LOOP);
}

void AmbientUpdate(FieldPropSystem *, FieldPropResInstance *in) {
  // Steps each slot without looking at anmStates, and relies on FieldPropSystem_UpdateResInstance
  // having checked the actor.
  for (u16 slot = 0; slot < FIELD_PROP_ANMS; slot++) QJL_G3DActorStepAnmFrameLoop(in->actor, slot, ONE);
}

void ClockInit(FieldPropSystem *s, FieldPropResInstance *in) {
  StaticInit(s, in);
  // Plays one slot, the one for the current day period, so s->rtc must be initialised before any
  // instance is.
  Start(in, FieldPropRTCState_GetPlayAnmIndex(&s->rtc), FIELD_PROP_ANM_LOOP);
}

void ClockUpdate(FieldPropSystem *s, FieldPropResInstance *in) {
  const u32 slot = FieldPropRTCState_GetPlayAnmIndex(&s->rtc);
  // The change flag lasts for one system update. In that update the old slot is unbound and the
  // new one starts at frame 0 without being stepped; stepping resumes on the next update.
  if (!FieldPropRTCState_HasDayPartChanged(&s->rtc)) {
    if (slot < FIELD_PROP_ANMS) QJL_G3DActorStepAnmFrameLoop(in->actor, (u16)slot, ONE);
    return;
  }
  FieldPropResInstance_AnmStopAll(in);
  Start(in, slot, FIELD_PROP_ANM_LOOP);
}

// Moves each slot by one frame according to its state. A play in either direction ends in HELD,
// which keeps the animation bound so the last pose stays visible and counts as idle. A loop does
// not end by itself, and STOPPED or HELD slots are left alone.
void DynamicUpdate(FieldPropSystem *, FieldPropResInstance *in) {
  for (u16 slot = 0; slot < FIELD_PROP_ANMS; slot++) {
    u32 &state = in->anmStates[slot];
    if (state == FIELD_PROP_ANM_LOOP) {
      QJL_G3DActorStepAnmFrameLoop(in->actor, slot, ONE);
    } else if (state == FIELD_PROP_ANM_FORWARD) {
      // A zero result means the step could not advance any further, so the forward play is over.
      if (!QJL_G3DActorStepAnmFrame(in->actor, slot, ONE)) state = FIELD_PROP_ANM_HELD;
    } else if (state == FIELD_PROP_ANM_BACKWARD && !QJL_G3DActorStepAnmFrame(in->actor, slot, -ONE)) {
      // The backward play is over, and the frame is put at exactly 0 so that the prop rests on its
      // first pose.
      const FX_fx32 start = 0;
      QJL_G3DActorSetAnmFrame(in->actor, slot, &start);
      state = FIELD_PROP_ANM_HELD;
    }
  }
}

// Every command but pause starts from all slots stopped.
void DynamicCommand(FieldPropResInstance *in, u32 set, u32 command) {
  // Pause has to leave before the stop below, which would unbind the slots and leave nothing to
  // hold.
  if (command == FIELD_PROP_CMD_PAUSE) return FieldPropResInstance_AnmSetPause(in, set);
  // An unknown command is dropped before it can stop a running animation. STOP itself matches none
  // of the three tests further down, so all it does is the stop.
  if (command > FIELD_PROP_CMD_STOP) return;
  FieldPropResInstance_AnmStopAll(in);
  if (command == FIELD_PROP_CMD_PLAY) FieldPropResInstance_AnmSetPlay(in, set);
  if (command == FIELD_PROP_CMD_PLAY_BACKWARD) FieldPropResInstance_AnmSetPlayInv(in, set);
  if (command == FIELD_PROP_CMD_PLAY_LOOP) FieldPropResInstance_AnmSetPlayLoop(in, set);
}

// One row of behaviour for a kind of prop. init runs once at the end of FieldPropResInstance_Init,
// even without an actor; update runs once per system update and only with an actor; command
// receives a set number already limited to 0 to 3.
struct FieldPropAnmController {
  void (*init)(FieldPropSystem *, FieldPropResInstance *);
  void (*update)(FieldPropSystem *, FieldPropResInstance *);
  void (*command)(FieldPropResInstance *, u32, u32);
};

}  // namespace

// The row number is the info record's anm.kind: 0 static, 1 ambient, 2 driven by commands, 3
// driven by the clock. The kind is bundle data, so the rows cannot be reordered. Only row 2 reacts
// to animation commands.
QZ_MACHDATA static FieldPropAnmController FIELD_PROP_ANMCNT_VTABLES[4] = {
    {StaticInit, StaticUpdate, StaticCommand},
    {AmbientInit, AmbientUpdate, StaticCommand},
    {StaticInit, DynamicUpdate, DynamicCommand},
    {ClockInit, ClockUpdate, StaticCommand},
};

// A kind past the table's rows behaves as a static prop.
static const FieldPropAnmController &ControllerOf(const FieldPropResInstance *in) {
  // An instance without a resource or info record also gets row 0, so callers can use the result
  // without a check.
  const FieldPropResInfo *info = InfoOf(in);
  return FIELD_PROP_ANMCNT_VTABLES[info && info->anm.kind < 4 ? info->anm.kind : 0];
}

// ------------------------------------------------------------- time of day

void FieldPropRTCState_Init(FieldPropRTCState *c, u32 season) {
  // Starting from a period that is none of the real ones makes the first update below see a change
  // and choose a slot.
  c->current = NO_PERIOD;
  c->season = (u8)season;
  FieldPropRTCState_Update(c);
}

// Call once per frame. The old period is saved before the new one is read, so `changed` is set for
// the single update in which the period moves and is cleared by the next one. A second call in the
// same frame would lose the change before the props saw it.
void FieldPropRTCState_Update(FieldPropRTCState *c) {
  c->previous = c->current;
  c->current = GetRealTimeDayPeriod(c->season);
  c->changed = c->current != c->previous;
  // A period outside the table plays slot 0.
  c->playAnm = c->current < FIELD_PROP_DAY_PERIODS ? FIELD_PROP_ANM_IDX_FOR_DAY_PART[c->current] : 0;
}

BOOL FieldPropRTCState_HasDayPartChanged(const FieldPropRTCState *c) { return c->changed != 0; }
u8 FieldPropRTCState_GetPlayAnmIndex(const FieldPropRTCState *c) { return c->playAnm; }

// ---------------------------------------------------------- instance slots

void FieldPropResInstance_AnmStopAll(FieldPropResInstance *in) {
  for (u16 slot = 0; slot < FIELD_PROP_ANMS; slot++) {
    // Only slots that were started have an animation bound, so stopped ones need no unbind.
    if (in->anmStates[slot] == FIELD_PROP_ANM_STOPPED) continue;
    if (in->actor) QJL_G3DActorUnbindAnm(in->actor, slot);
    in->anmStates[slot] = FIELD_PROP_ANM_STOPPED;
  }
}

void FieldPropResInstance_AnmSetPlay(FieldPropResInstance *in, u32 set) {
  ForSet(in, set, [in](u32 slot) { Start(in, slot, FIELD_PROP_ANM_FORWARD); });
}

void FieldPropResInstance_AnmSetPlayLoop(FieldPropResInstance *in, u32 set) {
  ForSet(in, set, [in](u32 slot) { Start(in, slot, FIELD_PROP_ANM_LOOP); });
}

// Like Start, but it begins on the end frame. Start can't be used here because it rewinds to frame
// 0, where a backward play would be over at once.
void FieldPropResInstance_AnmSetPlayInv(FieldPropResInstance *in, u32 set) {
  ForSet(in, set, [in](u32 slot) {
    if (!in->actor || !QJL_G3DActorGetAnm(in->actor, (u16)slot)) return;
    QJL_G3DActorBindAnm(in->actor, (u16)slot);
    // Stays 0 if the count call writes nothing, so the slot would then begin at the first frame.
    FX_fx32 end = 0;
    QJL_G3DActorGetAnmFrameCount(in->actor, (u16)slot, &end);
    QJL_G3DActorSetAnmFrame(in->actor, (u16)slot, &end);
    in->anmStates[slot] = FIELD_PROP_ANM_BACKWARD;
  });
}

void FieldPropResInstance_AnmSetPause(FieldPropResInstance *in, u32 set) {
  ForSet(in, set, [in](u32 slot) {
    // A stopped slot stays stopped, since it has no pose to hold. Nothing resumes a held slot from
    // where it is: the next play command starts over from frame 0 or from the end.
    if (in->anmStates[slot] != FIELD_PROP_ANM_STOPPED) in->anmStates[slot] = FIELD_PROP_ANM_HELD;
  });
}

void FieldPropResInstance_CallAnmCmd(FieldPropResInstance *in, u32 set, u32 command) {
  // Only the low byte of the set counts, and 4 or more becomes 0. A fresh handle's current set of
  // 0xFFFF turns into 0xFF and so addresses set 0.
  ControllerOf(in).command(in, (set & 0xFF) >= 4 ? 0 : set & 0xFF, command);
}

BOOL FieldPropResInstance_IsAnmIdle(const FieldPropResInstance *in, u32 slot) {
  // The slot is narrowed in the same way as the set in CallAnmCmd, so the state array is never
  // read past its fourth entry.
  const u32 state = in->anmStates[(slot & 0xFF) >= 4 ? 0 : slot & 0xFF];
  return state == FIELD_PROP_ANM_STOPPED || state == FIELD_PROP_ANM_HELD;
}

BOOL FieldPropResInstance_GetAnmFrame(const FieldPropResInstance *in, u32 slot, FX_fx32 *out) {
  *out = 0;
  return in->actor && slot < FIELD_PROP_ANMS && QJL_G3DActorGetAnmFrame(in->actor, (u16)slot, out);
}

void FieldPropSystem_UpdateResInstance(FieldPropSystem *s, FieldPropResInstance *in) {
  // The update functions use the actor without a check of their own; this test is what protects
  // them.
  if (in->actor) ControllerOf(in).update(s, in);
}

// Builds the model, then its animations, which are created against that model, then the actor that
// joins them. The textures must be loaded by now. Only the pointer to the resource is kept, so the
// resource has to outlive the instance. Without a model the actor stays null, and the instance
// neither moves nor draws.
void FieldPropResInstance_Init(FieldPropSystem *s, FieldPropResInstance *in, FieldPropResource *res) {
  std::memset(in, 0, sizeof *in);
  in->res = res;
  QJL_G3DMdl *model = res && res->mdlRes ? QJL_G3DMdlCreate(res->mdlRes, 0, s->textures) : nullptr;
  if (model) {
    QJL_G3DAnm *anms[FIELD_PROP_ANMS] = {};
    for (u32 i = 0; i < FIELD_PROP_ANMS; i++) anms[i] = res->anmRes[i] ? QJL_G3DAnmCreate(model, res->anmRes[i], 0) : nullptr;
    in->actor = QJL_G3DActorCreate(model, anms, FIELD_PROP_ANMS);
  }
  // Runs even without an actor, so that anmStates holds valid states in either case.
  ControllerOf(in).init(s, in);
}

void FieldPropResInstance_Free(FieldPropResInstance *in) {
  if (in->actor) {
    // The actor is the only record of the model and the animations, so they are fetched from it
    // before it is freed. The model goes last because the animations were created on it.
    QJL_G3DMdl *model = QJL_G3DActorGetMdl(in->actor);
    for (u16 i = 0; i < FIELD_PROP_ANMS; i++) {
      QJL_G3DAnm *anm = QJL_G3DActorGetAnm(in->actor, i);
      if (anm) QJL_G3DAnmFree(anm);
    }
    QJL_G3DActorFree(in->actor);
    if (model) QJL_G3DMdlFree(model);
  }
  // Clears the actor pointer too, which makes a second call do nothing.
  std::memset(in, 0, sizeof *in);
}

// ------------------------------------------------------------------ bundle

const FieldPropResInfo *FieldPropResBundle_GetResInfo(const u8 *bundle, u32 length, u32 index) {
  u32 at = 0;
  // The first half of the offset table points to info records and the second half to models. With
  // 6 entries there are 3 resources: infos at entries 0 to 2, models at 3 to 5.
  if (!bundle || index >= (u32)(bundle[2] >> 1) || !OffsetEntry(bundle, length, index, &at)) return nullptr;
  // The record is used in place through a cast, hence the alignment test. The returned pointer is
  // valid for as long as the bundle is.
  if (at & 3 || !Within(length, at, sizeof(FieldPropResInfo))) return nullptr;
  return (const FieldPropResInfo *)(bundle + at);
}

void *FieldPropResBundle_GetModelData(u8 *bundle, u32 length, u32 index) {
  u32 at = 0;
  // The model of resource `index` sits half a table further on: with 6 entries, resource 1 finds
  // its info at entry 1 and its model at entry 4.
  if (!bundle || index >= (u32)(bundle[2] >> 1) || !OffsetEntry(bundle, length, index + (bundle[2] >> 1), &at))
    return nullptr;
  return FileAt(bundle, length, at);
}

const FieldPropResAnmHeader *FieldPropResInfo_GetAnmHeader(const FieldPropResInfo *info) { return &info->anm; }

u32 FieldPropResAnmHeader_GetAnmCount(const FieldPropResAnmHeader *h) {
  u32 count = 0;
  for (u32 i = 0; i < FIELD_PROP_ANMS; i++)
    if (h->offsets[i] != NO_ANM) count++;
  return count;
}

u32 FieldPropResInfo_GetTypeConv(const FieldPropResInfo *info) {
  // Type 0 is the answer for a missing record or a raw type outside the table.
  return info && info->propType < FIELD_PROP_TYPES ? FIELD_PROP_TYPE_CONV[info->propType] : 0;
}

// Gives an index for any id. An id out of range is looked up as id 0, and an entry that is empty
// or past the resources becomes index 0. When no resources are loaded the result is still 0, which
// GetResInfo then turns down.
u32 FieldPropSystem_ConvResIDToIndex(const FieldPropSystem *s, u32 id) {
  const u8 v = s->resIds[id < FIELD_PROP_RES_IDS ? id : 0];
  return (v & FIELD_PROP_RES_EMPTY) || v >= s->resCount ? 0 : v;
}

const FieldPropResInfo *FieldPropSystem_GetResInfo(const FieldPropSystem *s, u32 index) {
  return s->resources && index < s->resCount ? s->resources[index].info : nullptr;
}

const FieldPropResInfo *FieldPropSystem_FindResInfo(const FieldPropSystem *s, u32 id) {
  return FieldPropSystem_GetResInfo(s, FieldPropSystem_ConvResIDToIndex(s, id));
}

// -------------------------------------------------------------------- life

FieldPropSystem *FieldPropSystem_Create(HeapID heap, FieldG3DMapper *mapper, u32 season) {
  auto *s = (FieldPropSystem *)QJL_HeapAllocate(heap, sizeof(FieldPropSystem), TRUE, field_prop_sFileName, __LINE__);
  // Set first, because every later allocation through Alloc takes its heap from here.
  s->heapId = (s16)heap;
  s->mapper = mapper;
  FieldPropRTCState_Init(&s->rtc, season);
  // Release also writes the SHOWN mark into each holder, which a zero-filled block would not
  // contain.
  for (FieldChunkPropHolder &h : s->holders) FieldChunkPropHolder_Release(&h);
  return s;
}

u32 FieldPropSystem_GetBundleIndexForArea(u32 area) {
  // Areas from 210 on have a bundle each, so 213 uses bundle 3. Below that they go in groups of
  // four: areas 2 to 5 use bundle 0 and 6 to 9 use bundle 1.
  if (area >= 210) return area - 210;
  if (area >= 2) return (area - 2) / 4;  // the four seasons of an area share one bundle
  return 0;
}

void FieldPropSystem_LoadResBundle(FieldPropSystem *s, u32 arc, u32 member) {
  const u32 members = QJL_ArcSysGetDataMax((ARCID)arc);
  // A member the archive lacks falls back to the first one.
  if (member >= members) member = 0;
  // Reset before anything can fail. A resCount of 0 makes InitResources and InstantiateResources
  // return at once, so a failed load leaves an area without props.
  s->bundle = nullptr;
  s->bundleLength = 0;
  s->resCount = 0;
  if (!members) return;
  const u32 length = QJL_ArcSysGetDataLength((ARCID)arc, member);
  s->bundle = (u8 *)QJL_ArcSysReadHeapNew((ARCID)arc, member, (HeapID)s->heapId);
  if (!s->bundle) return;
  s->bundleLength = length;
  const u32 count = length >= 4 ? s->bundle[2] >> 1 : 0;
  // Each resource needs two 4-byte offsets, so 3 resources need 24 bytes after the 4-byte head. A
  // bundle that fails here stays allocated until FieldPropSystem_Free but offers no resources.
  if (length < 4 || !Within(length, 4, 8ull * count)) {
    std::fprintf(stderr, "qzport: prop bundle %u of archive %u: its %u bytes hold no table of %u offsets; no props\n",
                 member, arc, length, 2 * count);
    return;
  }
  s->resCount = (u16)count;
}

void FieldPropSystem_LoadTextures(FieldPropSystem *s, u32 arc, u32 member, const u8 *) {
  s->textures = nullptr;
  // Unlike the bundle, a missing texture member has no fallback, and the models are then created
  // with null textures.
  if (member >= QJL_ArcSysGetDataMax((ARCID)arc)) return;
  s->textures = QJL_G3DSysReadArcSysResource((ARCID)arc, member);
  if (s->textures) QJL_G3DResUploadAndReleaseTexData(s->textures);
}

// Maps a resource id to its index in the bundle. If two records carry the same id, the later one
// wins; records with an id outside the table can't be reached by id.
void FieldPropSystem_BuildResIDLUT(FieldPropSystem *s, u32 defaultId) {
  std::memset(s->resIds, FIELD_PROP_RES_EMPTY, sizeof s->resIds);
  for (u32 i = 0; i < s->resCount; i++) {
    const FieldPropResInfo *info = FieldPropResBundle_GetResInfo(s->bundle, s->bundleLength, i);
    if (info && info->resId < FIELD_PROP_RES_IDS) s->resIds[info->resId] = (u8)i;
  }
  // Read after the real ids are filled in and before the gaps are. If the default id is resource
  // 7, every id the bundle lacks becomes 7. If the default is missing too, the gaps stay empty and
  // ConvResIDToIndex answers 0.
  const u8 fallback = s->resIds[defaultId < FIELD_PROP_RES_IDS ? defaultId : 0];
  for (u8 &v : s->resIds)
    if (v == FIELD_PROP_RES_EMPTY) v = fallback;
}

void FieldPropSystem_InitResources(FieldPropSystem *s) {
  if (!s->resCount) return;
  s->resources = (FieldPropResource *)Alloc(s, sizeof(FieldPropResource) * s->resCount);
  for (u32 i = 0; i < s->resCount; i++) {
    FieldPropResource &r = s->resources[i];
    r.info = FieldPropResBundle_GetResInfo(s->bundle, s->bundleLength, i);
    r.mdlRes = Bind(s, QJL_G3D_RES_BIND_MDL, FieldPropResBundle_GetModelData(s->bundle, s->bundleLength, i));
    if (!r.info || !r.mdlRes) {
      std::fprintf(stderr, "qzport: prop bundle: resource %u has no %s inside the bundle; it is not drawn\n", i,
                   r.info ? "model" : "info record");
      // The entry keeps what was found: a record without a model still answers type and door
      // lookups.
      continue;
    }
    // Animation offsets count from 16 bytes into the info record. With the record at 0x40 and an
    // offset of 0x20, the file is at 0x70. The sum is 64 bits wide, so a huge offset can't wrap
    // back into the bundle.
    const u64 header = (u64)((const u8 *)r.info - s->bundle) + 16;
    u32 k = 0;
    for (u32 a = 0; a < FIELD_PROP_ANMS; a++) {
      const u32 off = r.info->anm.offsets[a];
      if (off == NO_ANM) continue;
      // Used offsets are packed into the lowest slots: with only the second and fourth in use,
      // they land in slots 0 and 1. A file that fails its check still takes its slot, as null, so
      // those after it keep their places.
      r.anmRes[k++] = Bind(s, QJL_G3D_RES_BIND_ANM, FileAt(s->bundle, s->bundleLength, header + off));
    }
  }
}

void FieldPropSystem_InstantiateResources(FieldPropSystem *s, FieldPropResBank *bank) {
  if (!s->resCount || !s->resources) return;
  bank->entries = (FieldPropBankEntry *)Alloc(s, sizeof(FieldPropBankEntry) * s->resCount);
  bank->count = s->resCount;
  s->instanceCount = s->resCount;
  s->instances = (FieldPropResInstance *)Alloc(s, sizeof(FieldPropResInstance) * s->resCount);
  // One instance per resource, shared by every chunk prop that shows it. The bank entry borrows
  // the actor the instance owns, so it can only be filled after the instance is initialised.
  for (u32 i = 0; i < s->resCount; i++) {
    FieldPropResInstance_Init(s, &s->instances[i], &s->resources[i]);
    bank->entries[i] = FieldPropBankEntry{s->instances[i].actor, 0};
  }
}

void FieldPropSystem_LoadArea(FieldPropSystem *s, u32 zone, const AreaData *area, const u8 *luminanceTable) {
  const u32 member = FieldPropSystem_GetBundleIndexForArea(ZoneData_GetAreaID(zone));
  // No area data counts as inside.
  const BOOL outside = area && AreaData_IsExterior(area);
  FieldPropSystem_LoadResBundle(s, outside ? ARC_BUNDLE_OUTSIDE : ARC_BUNDLE_INSIDE, member);
  FieldPropSystem_LoadTextures(s, outside ? ARC_TEXTURE_OUTSIDE : ARC_TEXTURE_INSIDE, member, luminanceTable);
  // The order from here on matters: the id table and the resources need the loaded bundle, and the
  // instances need both the resources and the textures.
  FieldPropSystem_BuildResIDLUT(s, outside ? DEFAULT_OUTSIDE : DEFAULT_INSIDE);
  FieldPropSystem_InitResources(s);
  FieldPropSystem_InstantiateResources(s, &s->bank);
}

FieldPropResBank *FieldPropSystem_GetResBank(FieldPropSystem *s) { return &s->bank; }

void FieldPropSystem_Update(FieldPropSystem *s) {
  // The clock goes first, so that handles and shared instances all see a period change in the same
  // update.
  FieldPropRTCState_Update(&s->rtc);
  for (FieldPropHandle *h : s->handles)
    if (h) FieldPropSystem_UpdateResInstance(s, &h->instance);
  for (u32 i = 0; i < s->instanceCount; i++) FieldPropSystem_UpdateResInstance(s, &s->instances[i]);
}

void FieldPropSystem_Free(FieldPropSystem *s) {
  // Handles go first, because freeing one edits this system's handle table and makes its holder's
  // prop visible again. After that each layer is freed before what it was built from: instances,
  // then resources, then the bundle and the textures.
  for (FieldPropHandle *h : s->handles) FieldPropHandle_Free(h);
  QJL_HeapFree(s->bank.entries);
  s->bank = FieldPropResBank{nullptr, 0};
  for (u32 i = 0; i < s->instanceCount; i++) FieldPropResInstance_Free(&s->instances[i]);
  QJL_HeapFree(s->instances);
  s->instanceCount = 0;
  for (u32 i = 0; s->resources && i < s->resCount; i++) {
    for (QJL_G3DRes *a : s->resources[i].anmRes) QJL_HeapFree(a);
    QJL_HeapFree(s->resources[i].mdlRes);
  }
  QJL_HeapFree(s->resources);
  QJL_HeapFree(s->bundle);
  s->resCount = 0;
  if (s->textures) {
    QJL_G3DResFreeTexData(s->textures);
    QJL_G3DResFree(s->textures);
  }
  QJL_HeapFree(s);
}

// ------------------------------------------------------------- chunk props

void FieldChunkPropHolder_Release(FieldChunkPropHolder *h) { *h = FieldChunkPropHolder{nullptr, SHOWN, 0, 0, nullptr}; }

// Creates a prop in the chunk's slot and records it in the first free holder. A null chunk is what
// marks a holder as free. Returns null when the holders run out or the chunk refuses the prop.
FieldChunkPropHolder *FieldPropSystem_LinkPropToChunk(FieldPropSystem *s, FieldChunk *chunk,
                                                      const FieldChunkPropInstance *request, s32 slot) {
  FieldChunkPropHolder *free = nullptr;
  for (u32 i = 0; i < FIELD_PROP_HOLDERS && !free; i++)
    if (!s->holders[i].chunk) free = &s->holders[i];
  // The holder is looked for before the prop is made, so a full table leaves the chunk untouched.
  // The holder is written only after the chunk has delivered its instance, and stays free on
  // failure.
  if (!free || FieldPropSystem_InstantiateProp(chunk, request, slot) < 0) return nullptr;
  FieldChunkPropInstance *instance = FieldChunk_GetPropInstance(chunk, slot);
  if (!instance) return nullptr;
  *free = FieldChunkPropHolder{chunk, SHOWN, (u16)slot, 1, instance};
  return free;
}

// Decodes one placement: bytes 0 to 11 are x, y and z in little-endian fixed point, with z
// negated; bytes 12 and 13 are the turn, also little-endian; bytes 14 and 15 are the id with the
// high byte first, so 01 02 is id 258.
static FieldChunkPropInstance Request(const FieldPropSystem *s, const u8 *p) {
  const u32 id = (u32)p[14] << 8 | p[15];
  return FieldChunkPropInstance{(s32)FieldPropSystem_ConvResIDToIndex(s, id),
                                {(FX_fx32)Le32(p), (FX_fx32)Le32(p + 4), -(FX_fx32)Le32(p + 8)},
                                (u16)(p[12] | p[13] << 8)};
}

FieldChunkPropHolder *FieldPropSystem_InstantiateFromInfo(FieldPropSystem *s, FieldChunk *chunk, const u8 *placement,
                                                          s32 slot) {
  const FieldChunkPropInstance request = Request(s, placement);
  return FieldPropSystem_LinkPropToChunk(s, chunk, &request, slot);
}

BOOL FieldPropSystem_CheckCreateDoorReq(const FieldPropSystem *s, u32 id, VEC_Vec *offset, u32 *index) {
  const FieldPropResInfo *info = FieldPropSystem_FindResInfo(s, id);
  // 0xFFFF in the record means the prop has no door. An id the bundle lacks resolves to the
  // fallback resource, so that resource's door applies. The outputs are written only on TRUE, and
  // door offsets are whole units: 2 becomes 8192.
  if (!info || info->doorResId == 0xFFFF) return FALSE;
  *index = FieldPropSystem_ConvResIDToIndex(s, info->doorResId);
  *offset = VEC_Vec{info->doorX * ONE, info->doorY * ONE, info->doorZ * ONE};
  return TRUE;
}

// Returns the number of slots used. A plain prop takes one and a prop with a door takes two, the
// door in the second. If the second of three placements has a door, the slots are 0, then 1 and 2,
// then 3, and the result is 4. A slot is used up even if its prop could not be created.
u32 FieldPropSystem_InstantiateProps(FieldPropSystem *s, FieldChunk *chunk, const void *placements, u32 count) {
  const auto *p = (const u8 *)placements;
  u32 slot = 0;
  for (u32 i = 0; i < count; i++, p += FIELD_PROP_PLACEMENT_SIZE) {
    FieldPropSystem_InstantiateFromInfo(s, chunk, p, (s32)slot);
    VEC_Vec offset;
    u32 door = 0;
    if (FieldPropSystem_CheckCreateDoorReq(s, (u32)p[14] << 8 | p[15], &offset, &door)) {
      // The door's offset isn't turned with the prop.
      const FieldChunkPropInstance base = Request(s, p);
      // The door takes the prop's own turn. Its z offset is added to a z that Request has already
      // negated, so the offset's sign is kept as stored. The door's record is not searched for a
      // further door.
      const FieldChunkPropInstance request = {
          (s32)door, {base.pos.x + offset.x, base.pos.y + offset.y, offset.z + base.pos.z}, base.rotY};
      FieldPropSystem_LinkPropToChunk(s, chunk, &request, (s32)slot + 1);
      slot++;
    }
    slot++;
  }
  return slot;
}

void FieldPropSystem_ReleaseChunkPropHolder(FieldPropSystem *, FieldChunkPropHolder *h) {
  // The chunk lets go of the prop before the holder forgets which chunk and slot it was.
  if (h->chunk) FieldChunk_ReleasePropInstance(h->chunk, h->slot);
  FieldChunkPropHolder_Release(h);
}

// Free holders have a null chunk, so a null argument would match all of them; the test for a chunk
// prevents that.
void FieldPropSystem_ReleaseChunkPropHolders(FieldPropSystem *s, FieldChunk *chunk) {
  for (FieldChunkPropHolder &h : s->holders)
    if (h.chunk == chunk && chunk) FieldPropSystem_ReleaseChunkPropHolder(s, &h);
}

void FieldPropSystem_UnlinkChunk(FieldPropSystem *s, FieldChunk *chunk) { FieldPropSystem_ReleaseChunkPropHolders(s, chunk); }

u32 FieldChunkPropHolder_GetResIndex(const FieldChunkPropHolder *h) {
  // A hidden prop has -1 in its instance, and its real index waits in savedIndex. The holder must
  // be linked, since the instance is not checked.
  return h->instance->resIndex == -1 ? h->savedIndex : (u32)h->instance->resIndex;
}

void FieldChunkPropHolder_SetVisible(FieldChunkPropHolder *h, BOOL visible) {
  // A released holder has no instance. A handle freed after its chunk was released can arrive
  // here.
  if (!h->instance) return;
  if (visible) {
    // With nothing saved the prop was not hidden, and its index must stay as it is.
    if (h->savedIndex != SHOWN) h->instance->resIndex = (s32)h->savedIndex;
    h->savedIndex = SHOWN;
    h->visible = 1;
  } else {
    // Hiding resource 7 saves 7 and writes -1; showing it writes 7 back. The test keeps a second
    // hide from replacing the saved 7 with -1.
    if (h->instance->resIndex != -1) h->savedIndex = (u32)h->instance->resIndex;
    h->instance->resIndex = -1;
    h->visible = 0;
  }
}

void FieldChunkPropHolder_ChangeResID(FieldPropSystem *s, FieldChunkPropHolder *h, u32 id) {
  h->instance->resIndex = (s32)FieldPropSystem_ConvResIDToIndex(s, id);
}

void FieldChunkPropHolder_GetPosAbs(const FieldChunkPropHolder *h, VEC_Vec *out) {
  // The instance's position is relative to its chunk, so the chunk's world position is added.
  VEC_Vec world;
  FieldChunk_GetWorldPos(h->chunk, &world);
  VEC_Add(&world, &h->instance->pos, out);
}

// The resource a holder shows, as an index the system has.
static u32 ShownIndex(const FieldPropSystem *s, const FieldChunkPropHolder *h) {
  const u32 i = FieldChunkPropHolder_GetResIndex(h);
  // The result can still be out of range when no resources are loaded, so callers compare it with
  // instanceCount or go through GetResInfo.
  return (i & 0x80) || i >= s->resCount ? 0 : i;
}

// The command goes to the instance shared by the resource, so every chunk prop showing that
// resource animates with it. To animate one prop alone, lift it into a handle.
void FieldChunkPropHolder_CallAnmCmd(FieldPropSystem *s, FieldChunkPropHolder *h, u32 set, u32 command) {
  const u32 i = ShownIndex(s, h);
  if (i < s->instanceCount) FieldPropResInstance_CallAnmCmd(&s->instances[i], set, command);
}

BOOL FieldChunkPropHolder_GetAnmFrame(FieldPropSystem *s, FieldChunkPropHolder *h, u32 slot, FX_fx32 *out) {
  const u32 i = ShownIndex(s, h);
  *out = 0;
  return i < s->instanceCount && FieldPropResInstance_GetAnmFrame(&s->instances[i], slot, out);
}

u32 FieldChunkPropHolder_GetPropType(const FieldPropSystem *s, const FieldChunkPropHolder *h) {
  return FieldPropResInfo_GetTypeConv(FieldPropSystem_GetResInfo(s, ShownIndex(s, h)));
}

// ----------------------------------------------------------------- handles

BOOL FieldPropSystem_RegistHandle(FieldPropSystem *s, FieldPropHandle *h) {
  for (u32 i = 0; i < FIELD_PROP_HANDLES; i++) {
    if (s->handles[i]) continue;
    s->handles[i] = h;
    return TRUE;
  }
  return FALSE;
}

void FieldPropSystem_DeleteHandle(FieldPropSystem *s, FieldPropHandle *h) {
  for (u32 i = 0; i < FIELD_PROP_HANDLES; i++)
    if (s->handles[i] == h) s->handles[i] = nullptr;
}

FieldPropHandle *FieldPropSystem_FindHandleByID(const FieldPropSystem *s, u32 id) {
  // The low four bits are the slot in the handle table. An id names the slot and not the handle:
  // once a handle is freed, its old id finds whatever is registered there next, or null.
  if ((id & 0xFFFF) < FIELD_PROP_HANDLE_ID || (id & 15) >= FIELD_PROP_HANDLES) return nullptr;
  return s->handles[id & 15];
}

u32 FieldPropSystem_GetHandleID(const FieldPropSystem *s, const FieldPropHandle *h) {
  if (!h) return 0;
  for (u32 i = 0; i < FIELD_PROP_HANDLES; i++)
    if (s->handles[i] == h) return FIELD_PROP_HANDLE_ID | i;
  // 0 stands for no handle, whether h is null or not in the table.
  return 0;
}

static FieldPropHandle *MakeHandle(FieldPropSystem *s, FieldChunkPropHolder *holder, u32 index) {
  auto *h = (FieldPropHandle *)Alloc(s, sizeof(FieldPropHandle));
  h->system = s;
  // No set has been chosen yet. Sound lookups refuse this value, while a silent command with it
  // acts on set 0.
  h->currentSet = 0xFFFF;
  h->holder = holder;
  // The handle gets an instance of its own, so its animation runs apart from the shared one of the
  // same resource. An index without a resource gives a handle that draws nothing.
  FieldPropResInstance_Init(s, &h->instance, s->resources && index < s->resCount ? &s->resources[index] : nullptr);
  return h;
}

// Lifts a placed prop out of its chunk so it can be moved and animated alone. The handle copies
// the prop's turn and world position, shifted by the mapper's origin if there is a mapper, at
// scale 1. The caller gets null if there is no prop to lift.
FieldPropHandle *FieldPropSystem_CreateHandleFromExisting(FieldPropSystem *s, FieldChunkPropHolder *holder) {
  // A hidden prop has no resource of its own to lift.
  if (!holder || !holder->instance || holder->instance->resIndex == -1) return nullptr;
  FieldPropHandle *h = MakeHandle(s, holder, ShownIndex(s, holder));
  const u16 angle = holder->instance->rotY;
  MTX_RotY33_(&h->status.rotate, FX_SinIdx(angle), FX_CosIdx(angle));
  VEC_Vec at, origin = {0, 0, 0};
  FieldChunkPropHolder_GetPosAbs(holder, &at);
  if (s->mapper) FieldG3DMapper_GetOriginOffset(s->mapper, &origin);
  VEC_Add(&at, &origin, &h->status.trans);
  h->status.scale = VEC_Vec{ONE, ONE, ONE};
  FieldPropSystem_RegistHandle(s, h);
  // Hides the chunk's copy so the prop isn't shown twice; FieldPropHandle_Free brings it back.
  FieldChunkPropHolder_SetVisible(holder, FALSE);
  return h;
}

FieldPropHandle *FieldPropSystem_CreateHandleAtPos(FieldPropSystem *s, u32 type, const VEC_Vec *pos) {
  FieldChunkPropHolder *holder = FieldPropSystem_FindPropAtPos(s, type, pos);
  return holder ? FieldPropSystem_CreateHandleFromExisting(s, holder) : nullptr;
}

FieldPropHandle *FieldPropSystem_CreateHandleNew(FieldPropSystem *s, u32 resId, const QJL_G3DObjStatus *status) {
  // With no holder there is nothing to hide now and nothing to show again when the handle is
  // freed.
  FieldPropHandle *h = MakeHandle(s, nullptr, FieldPropSystem_ConvResIDToIndex(s, resId));
  h->status = *status;
  FieldPropSystem_RegistHandle(s, h);
  return h;
}

void FieldPropHandle_Free(FieldPropHandle *h) {
  if (!h) return;
  // Taken out of the table first, so that no update, draw or id lookup can reach a handle that is
  // being freed.
  FieldPropSystem_DeleteHandle(h->system, h);
  FieldPropResInstance_Free(&h->instance);
  if (h->holder) FieldChunkPropHolder_SetVisible(h->holder, TRUE);
  QJL_HeapFree(h);
}

void FieldPropHandle_Draw(FieldPropHandle *h) {
  if (h->instance.actor) QJL_G3DSysDrawObj(h->instance.actor, &h->status);
}

void FieldPropSystem_DrawAllHandles(FieldPropSystem *s) {
  for (FieldPropHandle *h : s->handles)
    if (h) FieldPropHandle_Draw(h);
}

void FieldPropHandle_CallAnmCmd(FieldPropHandle *h, u32 set, u32 command) {
  if (!h) return;
  // The set is remembered because the silent command, the idle test and the sound lookup all work
  // on the current set.
  h->currentSet = (s32)set;
  FieldPropResInstance_CallAnmCmd(&h->instance, set, command);
}

void FieldPropHandle_CallAnmCmdSilent(FieldPropHandle *h, u32 command) {
  // Repeats a command on the remembered set and leaves that choice as it is.
  if (h) FieldPropResInstance_CallAnmCmd(&h->instance, (u32)h->currentSet, command);
}

BOOL FieldPropHandle_IsAnmIdle(const FieldPropHandle *h, u32 slot) {
  return h && FieldPropResInstance_IsAnmIdle(&h->instance, slot);
}

BOOL FieldPropHandle_IsCurrentAnmIdle(const FieldPropHandle *h) { return h && FieldPropHandle_IsAnmIdle(h, (u32)h->currentSet); }

BOOL FieldPropHandle_IsAnmFinished(FieldPropHandle *h) {
  // No handle counts as finished, so a caller that waits for TRUE is not kept waiting. A looping
  // set, in contrast, does not become idle until it is paused or stopped.
  if (!h) return TRUE;
  if (!FieldPropHandle_IsCurrentAnmIdle(h)) return FALSE;
  FieldPropHandle_CallAnmCmdSilent(h, FIELD_PROP_CMD_PAUSE);
  return TRUE;
}

BOOL FieldPropHandle_CheckAnmIdle(FieldPropHandle *h, u32 slot) {
  if (!h) return TRUE;
  if (!FieldPropHandle_IsAnmIdle(h, slot)) return FALSE;
  // This also makes `slot` the current set, which the later sound and idle queries then use.
  FieldPropHandle_CallAnmCmd(h, slot, FIELD_PROP_CMD_PAUSE);
  return TRUE;
}

u32 FieldPropHandle_GetPropType(const FieldPropHandle *h) {
  const FieldPropResInfo *info = h ? InfoOf(&h->instance) : nullptr;
  // This is the raw type, not the converted one that searches compare, because the door table is
  // keyed by raw types.
  return info ? info->propType : 0;
}

BOOL FieldPropHandle_GetAnimSoundIDCore(const FieldPropHandle *h, u32 set, u16 *out) {
  if (!h) return FALSE;
  *out = 0;
  // Also turns away a handle whose set was never chosen, which still holds 0xFFFF.
  if (set >= 4) return FALSE;
  const u32 type = FieldPropHandle_GetPropType(h);
  for (u32 row = 0; row < FIELD_PROP_SOUND_ROWS; row++) {
    // Column 0 is the type and the sets follow, so set 2 reads column 3. The first matching row
    // wins.
    if (DOOR_SOUND_ID_LUT[row][0] != type) continue;
    *out = DOOR_SOUND_ID_LUT[row][1 + set];
    return TRUE;
  }
  return FALSE;
}

BOOL FieldPropHandle_GetAnimSoundID(const FieldPropHandle *h, u16 *out) {
  return h && FieldPropHandle_GetAnimSoundIDCore(h, (u32)h->currentSet, out);
}

BOOL FieldPropHandle_IsAnimSoundFinished(const FieldPropHandle *h) {
  u16 sound = 0;
  if (!FieldPropHandle_GetAnimSoundID(h, &sound)) return FALSE;
  return QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(sound));
}

// ------------------------------------------------------------------ search

void FieldPropSearchArea_Set(FieldPropSearchArea *a, const VEC_Vec *pos) {
  // The box is centred on the position and has no height limit. For x = 100 and z = 100 it covers
  // x from 68 to 132 and z from 52 to 148.
  a->minZ = pos->z - SEARCH_HALF_Z;
  a->maxZ = pos->z + SEARCH_HALF_Z;
  a->minX = pos->x - SEARCH_HALF_X;
  a->maxX = pos->x + SEARCH_HALF_X;
}

FieldChunkPropHolder **FieldPropSystem_FindPropsInArea(FieldPropSystem *s, const FieldPropSearchArea *area, u32 type,
                                                        u32 *count) {
  // Allocated even when nothing matches, and the caller has to free it. Matches come in holder
  // order, not by distance, and the search ends once the array is full.
  auto **found = (FieldChunkPropHolder **)Alloc(s, sizeof(FieldChunkPropHolder *) * FIELD_PROP_SEARCH_MAX);
  u32 n = 0;
  for (u32 i = 0; i < FIELD_PROP_HOLDERS && n < FIELD_PROP_SEARCH_MAX; i++) {
    FieldChunkPropHolder *h = &s->holders[i];
    // Type 0 matches every linked prop. Free holders are skipped before anything reads their
    // instance, which is null.
    if (!h->chunk || (type && (FieldChunkPropHolder_GetPropType(s, h) & 0xFF) != type)) continue;
    VEC_Vec at;
    FieldChunkPropHolder_GetPosAbs(h, &at);
    if (at.x >= area->minX && at.x <= area->maxX && at.z >= area->minZ && at.z <= area->maxZ) found[n++] = h;
  }
  *count = n;
  return found;
}

FieldChunkPropHolder *FieldPropSystem_FindProp(FieldPropSystem *s, u32 type, const FieldPropSearchArea *area) {
  u32 n = 0;
  FieldChunkPropHolder **found = FieldPropSystem_FindPropsInArea(s, area, type, &n);
  // The holder itself belongs to the system, so it stays valid after the list is freed. If several
  // props match, this is the one in the lowest holder, not the nearest.
  FieldChunkPropHolder *first = n ? found[0] : nullptr;
  QJL_HeapFree(found);
  return first;
}

FieldChunkPropHolder *FieldPropSystem_FindPropAtPos(FieldPropSystem *s, u32 type, const VEC_Vec *pos) {
  FieldPropSearchArea area;
  FieldPropSearchArea_Set(&area, pos);
  return FieldPropSystem_FindProp(s, type, &area);
}

} // namespace QZ_NS
