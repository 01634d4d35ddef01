// Map props. The area's bundle is ROM input: every offset in it is checked
// against the bundle before use, a record or block that isn't there reads as
// none, and resource ids of 512 and above or past the bundle read as the
// first resource. Placements are small records in the chunks; every
// placement of a resource draws with its one shared instance.
#include "m2/field_prop.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m2/area_data.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_light.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"
#include "m2/snd.h"

namespace QZ_NS {

// Indexed by the day part that GetDayPeriod returns; the value is the animation slot a
// clock-driven prop loops during that part.
QZ_MACHDATA u8 FIELD_PROP_ANM_IDX_FOR_DAY_PART[FIELD_PROP_DAY_PARTS];
QZ_ASSET(QZ_GAME_CODE, "field_prop_FIELD_PROP_ANM_IDX_FOR_DAY_PART", FIELD_PROP_ANM_IDX_FOR_DAY_PART, "u8")
QZ_MACHDATA u16 DOOR_SOUND_ID_LUT[FIELD_PROP_DOOR_SOUND_ROWS][5];
QZ_ASSET(QZ_GAME_CODE, "field_prop_DOOR_SOUND_ID_LUT", DOOR_SOUND_ID_LUT, "u16*5")
QZ_MACHDATA u8 FIELD_PROP_TYPE_CONV[FIELD_PROP_RAW_TYPES];
QZ_ASSET(QZ_GAME_CODE, "field_prop_FIELD_PROP_TYPE_CONV", FIELD_PROP_TYPE_CONV, "u8")

enum : u32 {
  // The area picks one member number, and the bundle and texture archives are both read with it,
  // so the two archives of a pair must stay in step.
  BUNDLE_EXTERIOR_ARC = 225,
  BUNDLE_INTERIOR_ARC = 226,
  TEXTURE_EXTERIOR_ARC = 174,
  TEXTURE_INTERIOR_ARC = 175,
  // Resource ids, not indices: the resource that claims this id stands in for each id the area's
  // bundle lacks.
  DEFAULT_RES_EXTERIOR = 21,
  DEFAULT_RES_INTERIOR = 20,
  // Offset of the animation header inside a resource record. The animation offsets count from
  // there, so it has to match the place of anm in FieldPropResInfo.
  ANM_HEADER_AT = 16,
  NO_OFFSET = 0xFFFFFFFF,
  // One animation frame per update in fx32, where 4096 is 1.0.
  FRAME = 4096,
  HALF_SEARCH_X = 32 * 4096,
  HALF_SEARCH_Z = 48 * 4096,
};

// Little-endian and read byte by byte, so p needs no alignment. The top byte is cast first because
// shifting it as an int could reach the sign bit.
static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }
// Subtracts only once offset <= length is known, so nothing wraps. With length 100, offset 90 and
// size 16, the test is 16 <= 10 and fails.
static bool Inside(u32 length, u64 offset, u64 size) { return offset <= length && size <= length - offset; }

// ----------------------------------------------------------------- clock

void FieldPropRTCState_Init(FieldPropRTCState *c, u32 season) {
  // FIELD_PROP_DAY_PARTS is one past the last real part and means none yet, so the first update
  // that finds a real part reports a change.
  c->current = c->previous = FIELD_PROP_DAY_PARTS;
  c->changed = 0;
  c->anmIndex = 0;
  c->season = (u8)season;
}

// Changed holds for one update only: the next call copies current into previous and clears it
// unless the part moves again. Call it once per frame, before the instances that read it.
void FieldPropRTCState_Update(FieldPropRTCState *c) {
  c->previous = c->current;
  RTC_Time t;
  RTC_GetCachedTime(&t);
  c->current = GetDayPeriod(c->season, t.hour);
  c->changed = c->current != c->previous;
  // The range test guards the table read; a part outside it plays slot 0.
  c->anmIndex = c->current < FIELD_PROP_DAY_PARTS ? FIELD_PROP_ANM_IDX_FOR_DAY_PART[c->current] : 0;
}

BOOL FieldPropRTCState_HasDayPartChanged(const FieldPropRTCState *c) { return c->changed != 0; }
u8 FieldPropRTCState_GetPlayAnmIndex(const FieldPropRTCState *c) { return c->anmIndex; }

// ------------------------------------------------------------ animations

static bool HasAnm(const FieldPropResInstance *in, u32 slot) {
  return in->actor && slot < FIELD_PROP_ANMS && QJL_G3DActorGetAnm(in->actor, (u16)slot);
}

void FieldPropResInstance_AnmStopAll(FieldPropResInstance *in) {
  for (u32 s = 0; s < FIELD_PROP_ANMS; s++) {
    if (in->states[s] == FIELD_PROP_ANM_STOPPED) continue;
    // Unbinding takes the animation off the model, while a paused one stays bound and keeps
    // holding its pose.
    if (in->actor) QJL_G3DActorUnbindAnm(in->actor, (u16)s);
    in->states[s] = FIELD_PROP_ANM_STOPPED;
  }
}

// Binds, rewinds to the start and records the state; the controller's update does the stepping
// later. Playing a paused slot therefore restarts it and does not resume it.
void FieldPropResInstance_AnmSetPlay(FieldPropResInstance *in, u32 slot, u32 state) {
  if (!HasAnm(in, slot)) return;
  QJL_G3DActorBindAnm(in->actor, (u16)slot);
  QJL_G3DActorResetAnmFrame(in->actor, (u16)slot);
  in->states[slot] = state;
}

void FieldPropResInstance_AnmSetPlayLoop(FieldPropResInstance *in, u32 slot) {
  FieldPropResInstance_AnmSetPlay(in, slot, FIELD_PROP_ANM_LOOP);
}

void FieldPropResInstance_AnmSetPlayInv(FieldPropResInstance *in, u32 slot) {
  if (!HasAnm(in, slot)) return;
  QJL_G3DActorBindAnm(in->actor, (u16)slot);
  // Backward play starts from the end: the frame is set to the full frame count, and DynamicUpdate
  // steps it down by one frame per update.
  FX_fx32 frames = 0;
  QJL_G3DActorGetAnmFrameCount(in->actor, (u16)slot, &frames);
  QJL_G3DActorSetAnmFrame(in->actor, (u16)slot, &frames);
  in->states[slot] = FIELD_PROP_ANM_BACKWARD;
}

// A stopped slot is left stopped, since it is not bound and has no pose to hold.
void FieldPropResInstance_AnmSetPause(FieldPropResInstance *in, u32 slot) {
  if (slot < FIELD_PROP_ANMS && in->states[slot] != FIELD_PROP_ANM_STOPPED) in->states[slot] = FIELD_PROP_ANM_PAUSED;
}

// A slot out of range counts as idle, so code waiting on a slot that cannot exist does not wait
// forever.
BOOL FieldPropResInstance_IsAnmIdle(const FieldPropResInstance *in, u32 slot) {
  if (slot >= FIELD_PROP_ANMS) return TRUE;
  return in->states[slot] == FIELD_PROP_ANM_STOPPED || in->states[slot] == FIELD_PROP_ANM_PAUSED;
}

static const FieldPropResInfo *InfoOf(const FieldPropResInstance *in) { return in->res ? in->res->info : nullptr; }

// The result indexes FIELD_PROP_ANMCNT_VTABLES, so it must stay within 0 to 3. An instance without
// a record also gets 0.
static u32 KindOf(const FieldPropResInstance *in) {
  const FieldPropResInfo *info = InfoOf(in);
  return info && info->anm.kind <= 3 ? info->anm.kind : 0;  // above 3: static
}

// How many animation slots one set covers; 0 without a record, which makes the loops built on it
// do nothing.
static u32 PerSet(const FieldPropResInstance *in) {
  const FieldPropResInfo *info = InfoOf(in);
  return info ? info->anm.perSet : 0;
}

static void StaticInit(FieldPropResInstance *in, FieldPropSystem *) {
  for (u32 &s : in->states) s = FIELD_PROP_ANM_STOPPED;
}
static void StaticUpdate(FieldPropResInstance *, FieldPropSystem *) {}
static void StaticCommand(FieldPropResInstance *, u32, u32) {}

// Starts the first perSet slots looping at once. The count is capped at the slot array, and empty
// slots are skipped by the HasAnm test in AnmSetPlay.
static void AmbientInit(FieldPropResInstance *in, FieldPropSystem *) {
  StaticInit(in, nullptr);
  const u32 c = PerSet(in) < FIELD_PROP_ANMS ? PerSet(in) : FIELD_PROP_ANMS;
  for (u32 s = 0; s < c; s++) FieldPropResInstance_AnmSetPlayLoop(in, s);
}

// A slot can only be in the loop state after HasAnm passed, so the actor exists whenever this
// steps one.
static void StepLoops(FieldPropResInstance *in) {
  for (u32 s = 0; s < FIELD_PROP_ANMS; s++)
    if (in->states[s] == FIELD_PROP_ANM_LOOP) QJL_G3DActorStepAnmFrameLoop(in->actor, (u16)s, FRAME);
}

static void AmbientUpdate(FieldPropResInstance *in, FieldPropSystem *) { StepLoops(in); }

// Reads the slot from the clock as it stands, so the clock must have been updated before an
// instance of this kind is made; FieldPropSystem_Create sees to that.
static void ClockInit(FieldPropResInstance *in, FieldPropSystem *system) {
  StaticInit(in, nullptr);
  FieldPropResInstance_AnmSetPlayLoop(in, FieldPropRTCState_GetPlayAnmIndex(&system->clock));
}

static void ClockUpdate(FieldPropResInstance *in, FieldPropSystem *system) {
  if (FieldPropRTCState_HasDayPartChanged(&system->clock)) {
    // The old part's animation has to be unbound first, or both would stay bound and looping. The
    // new one begins at its first frame and is first stepped on the next update.
    FieldPropResInstance_AnmStopAll(in);
    FieldPropResInstance_AnmSetPlayLoop(in, FieldPropRTCState_GetPlayAnmIndex(&system->clock));
    return;
  }
  StepLoops(in);
}

// Advances each slot by its own state. Stopped and paused slots fall to the default and keep their
// frame.
static void DynamicUpdate(FieldPropResInstance *in, FieldPropSystem *) {
  for (u32 s = 0; s < FIELD_PROP_ANMS; s++) {
    switch (in->states[s]) {
      case FIELD_PROP_ANM_LOOP: QJL_G3DActorStepAnmFrameLoop(in->actor, (u16)s, FRAME); break;
      case FIELD_PROP_ANM_ONCE:
        // A false result from the step means the end was reached. The slot is paused rather than
        // stopped, so it stays bound and a door, say, remains open.
        if (!QJL_G3DActorStepAnmFrame(in->actor, (u16)s, FRAME)) in->states[s] = FIELD_PROP_ANM_PAUSED;
        break;
      case FIELD_PROP_ANM_BACKWARD:
        if (!QJL_G3DActorStepAnmFrame(in->actor, (u16)s, -(FX_fx32)FRAME)) {
          // Sets the frame to exactly 0, so the pose after backward play matches the start of
          // forward play whatever the last step left.
          const FX_fx32 zero = 0;
          QJL_G3DActorSetAnmFrame(in->actor, (u16)s, &zero);
          in->states[s] = FIELD_PROP_ANM_PAUSED;
        }
        break;
      default: break;
    }
  }
}

// Set s covers slots s * perSet up to, but not including, (s + 1) * perSet. With perSet 2, set 1
// means slots 2 and 3; slots at or past FIELD_PROP_ANMS are dropped.
static void DynamicCommand(FieldPropResInstance *in, u32 set, u32 command) {
  const u32 c = PerSet(in);
  // Each command but pause first clears all slots, other sets included, so two sets never play
  // together. Pause must keep the slots bound to freeze them where they are.
  if (command != FIELD_PROP_CMD_PAUSE) FieldPropResInstance_AnmStopAll(in);
  for (u32 s = set * c; s < set * c + c && s < FIELD_PROP_ANMS; s++) {
    switch (command) {
      case FIELD_PROP_CMD_PLAY: FieldPropResInstance_AnmSetPlay(in, s, FIELD_PROP_ANM_ONCE); break;
      case FIELD_PROP_CMD_PLAY_BACKWARD: FieldPropResInstance_AnmSetPlayInv(in, s); break;
      case FIELD_PROP_CMD_LOOP: FieldPropResInstance_AnmSetPlayLoop(in, s); break;
      case FIELD_PROP_CMD_PAUSE: FieldPropResInstance_AnmSetPause(in, s); break;
      default: break;
    }
  }
}

// Indexed by KindOf, so the order is fixed by the bundle's kind values. Only kind 2 acts on
// commands, and it starts with nothing playing; kinds 1 and 3 start their loops in init.
QZ_MACHDATA FieldPropAnmController FIELD_PROP_ANMCNT_VTABLES[4] = {
    {StaticInit, StaticUpdate, StaticCommand},
    {AmbientInit, AmbientUpdate, StaticCommand},
    {StaticInit, DynamicUpdate, DynamicCommand},
    {ClockInit, ClockUpdate, StaticCommand},
};

void FieldPropResInstance_CallAnmCmd(FieldPropResInstance *in, u32 set, u32 command) {
  if (!in->actor) return;
  // A set of 4 or more is treated as set 0, which includes the 0xFFFF a new handle starts with.
  FIELD_PROP_ANMCNT_VTABLES[KindOf(in)].execCommand(in, set >= 4 ? 0 : set, command);
}

// Builds the model, then its animations, then the actor that ties them together. A null resource
// or one without a model leaves the actor null, and update, command, draw and free all test for
// that.
void FieldPropResInstance_Init(FieldPropResInstance *in, FieldPropResource *res, QJL_G3DRes *textures,
                               FieldPropSystem *system) {
  std::memset(in, 0, sizeof *in);
  in->res = res;
  QJL_G3DMdl *mdl = res && res->mdlRes ? QJL_G3DMdlCreate(res->mdlRes, 0, textures) : nullptr;
  if (!mdl) return;
  QJL_G3DAnm *anms[FIELD_PROP_ANMS] = {};
  for (u32 i = 0; i < FIELD_PROP_ANMS; i++)
    if (res->anmRes[i]) anms[i] = QJL_G3DAnmCreate(mdl, res->anmRes[i], 0);
  in->actor = QJL_G3DActorCreate(mdl, anms, FIELD_PROP_ANMS);
  // Comes last because init may bind animations, which needs the actor.
  FIELD_PROP_ANMCNT_VTABLES[KindOf(in)].init(in, system);
}

void FieldPropResInstance_Free(FieldPropResInstance *in) {
  if (!in->actor) return;
  // The animations and the model are reached through the actor, so the actor itself is freed last.
  // Clearing the pointer makes a second call harmless.
  for (u32 i = 0; i < FIELD_PROP_ANMS; i++) QJL_G3DAnmFree(QJL_G3DActorGetAnm(in->actor, (u16)i));
  QJL_G3DMdlFree(QJL_G3DActorGetMdl(in->actor));
  QJL_G3DActorFree(in->actor);
  in->actor = nullptr;
}

// ----------------------------------------------------------------- bundle

// A block of the bundle at `at`, when it lies inside, is aligned and reads
// as a 3D file.
static void *Block3D(u8 *bundle, u32 length, u64 at) {
  // The first 16 bytes must lie inside before the check may read them; that also proves at <=
  // length, so the length passed on cannot wrap.
  if (!Inside(length, at, 16) || (at & 3)) return nullptr;
  // A nonzero result is a failed check.
  if (QJL_G3DResCheckFile(bundle + at, length - (u32)at)) return nullptr;
  return bundle + at;
}

// The count is the upper seven bits of byte 2, so 0x0B gives 5. It is at most 127, and an index
// thus never has bit 0x80, which FieldPropSystem_ConvResIDToIndex rejects.
static u32 CountIn(const u8 *bundle, u32 length) { return length >= 3 ? bundle[2] >> 1 : 0; }

// The offset table starts at byte 4 with one 32-bit record offset per resource. The result points
// into the bundle and lives only as long as the bundle does.
const FieldPropResInfo *FieldPropResBundle_GetResInfo(const u8 *bundle, u32 length, u32 index) {
  if (!bundle || index >= CountIn(bundle, length) || !Inside(length, 4 + 4ull * index, 4)) return nullptr;
  const u32 at = Read32(bundle + 4 + 4 * index);
  if (!Inside(length, at, sizeof(FieldPropResInfo)) || (at & 3)) return nullptr;
  return (const FieldPropResInfo *)(bundle + at);
}

// The model offsets follow the record offsets. With 5 resources, the model offset of resource 2 is
// at 4 + 4 * (5 + 2) = 32. A null bundle must come with length 0, as the count is read before the
// null test.
void *FieldPropResBundle_GetModelData(u8 *bundle, u32 length, u32 index) {
  const u32 n = CountIn(bundle, length);
  if (!bundle || index >= n || !Inside(length, 4 + 4ull * (n + index), 4)) return nullptr;
  return Block3D(bundle, length, Read32(bundle + 4 + 4 * (n + index)));
}

const FieldPropResAnmHeader *FieldPropResInfo_GetAnmHeader(const FieldPropResInfo *info) { return &info->anm; }

// Counts the used offsets without noting where they are. LoadResources then reads that many from
// the front, so used offsets have to come before unused ones.
u32 FieldPropResAnmHeader_GetAnmCount(const FieldPropResAnmHeader *h) {
  u32 n = 0;
  for (u32 off : h->offsets) n += off != NO_OFFSET;
  return n;
}

// A null record or a raw type outside the table converts to 0, the value that
// FieldPropSystem_FindPropsInArea takes as any type when searching.
u32 FieldPropResInfo_GetTypeConv(const FieldPropResInfo *info) {
  return info && info->rawType < FIELD_PROP_RAW_TYPES ? FIELD_PROP_TYPE_CONV[info->rawType] : 0;
}

// An id beyond the table is looked up as id 0. The result may still be 0 when the bundle has no
// resources, so FieldPropSystem_GetResInfo checks the index again.
u32 FieldPropSystem_ConvResIDToIndex(const FieldPropSystem *s, u32 id) {
  const u8 v = s->resIds[id < FIELD_PROP_RES_IDS ? id : 0];
  return (v & 0x80) || v >= s->resCount ? 0 : v;
}

const FieldPropResInfo *FieldPropSystem_GetResInfo(const FieldPropSystem *s, u32 index) {
  return index < s->resourceCount ? s->resources[index].info : nullptr;
}

const FieldPropResInfo *FieldPropSystem_FindResInfo(const FieldPropSystem *s, u32 id) {
  return FieldPropSystem_GetResInfo(s, FieldPropSystem_ConvResIDToIndex(s, id));
}

// ------------------------------------------------------------------ life

FieldPropSystem *FieldPropSystem_Create(HeapID heap, FieldG3DMapper *mapper, u32 season) {
  FieldPropSystem *s = (FieldPropSystem *)QJL_HeapAlloc(heap, sizeof(FieldPropSystem), TRUE);
  s->heapId = heap;
  s->mapper = mapper;
  FieldPropRTCState_Init(&s->clock, season);
  // Sets the current day part now, so the first clock-driven instance starts on the right
  // animation.
  FieldPropRTCState_Update(&s->clock);
  for (FieldChunkPropHolder &h : s->holders) FieldChunkPropHolder_Release(&h);
  return s;
}

// Goes from users to what they use: holders, actors, the 3D resources, then the bundle that the
// records and blocks point into, and the textures last. Handles are not touched, though their
// instances point into s->resources, so they must be freed before it.
static void FreeArea(FieldPropSystem *s) {
  for (FieldChunkPropHolder &h : s->holders) FieldChunkPropHolder_Release(&h);
  for (u32 i = 0; i < s->instanceCount; i++) FieldPropResInstance_Free(&s->instances[i]);
  for (u32 i = 0; i < s->resourceCount; i++) {
    QJL_HeapFree(s->resources[i].mdlRes);
    for (QJL_G3DRes *a : s->resources[i].anmRes) QJL_HeapFree(a);
  }
  QJL_HeapFree(s->instances);
  QJL_HeapFree(s->resources);
  QJL_HeapFree(s->bank.entries);
  QJL_HeapFree(s->bundle);
  if (s->textures) {
    QJL_G3DResFreeTexData(s->textures);
    QJL_G3DResFree(s->textures);
  }
  s->instances = nullptr;
  s->resources = nullptr;
  s->bank = FieldPropResBank{nullptr, 0};
  s->bundle = nullptr;
  s->textures = nullptr;
  // The zero counts make each index lookup fail cleanly and let this run again on a system with no
  // area loaded.
  s->bundleLength = s->resCount = s->resourceCount = s->instanceCount = 0;
}

void FieldPropSystem_Free(FieldPropSystem *s) {
  // Handles go first: freeing one gives its holder the resource index back and frees an actor
  // built on the area's resources, and both must still exist. Each free only nulls its slot, so
  // the walk over the array stays valid.
  for (FieldPropHandle *h : s->handles)
    if (h) FieldPropHandle_Free(h);
  FreeArea(s);
  QJL_HeapFree(s);
}

// Wraps a block of the bundle in a resource object. It is a plain heap block, which FreeArea gives
// back with QJL_HeapFree; null data gives null, which later reads as not there.
static QJL_G3DRes *Holder(FieldPropSystem *s, u32 kind, void *data) {
  if (!data) return nullptr;
  QJL_G3DRes *r = (QJL_G3DRes *)QJL_HeapAlloc((HeapID)s->heapId, QJL_G3DResGetAllocSize(), TRUE);
  QJL_G3DResBindData(r, kind, data);
  return r;
}

static void LoadResources(FieldPropSystem *s) {
  const HeapID heap = (HeapID)s->heapId;
  const u32 n = s->resCount;
  // Asks for at least one element, so an area without resources never requests a block of size 0.
  s->resources = (FieldPropResource *)QJL_HeapAlloc(heap, sizeof(FieldPropResource) * (n ? n : 1), TRUE);
  s->instances = (FieldPropResInstance *)QJL_HeapAlloc(heap, sizeof(FieldPropResInstance) * (n ? n : 1), TRUE);
  s->bank.entries = (FieldPropBankEntry *)QJL_HeapAlloc(heap, sizeof(FieldPropBankEntry) * (n ? n : 1), TRUE);
  s->resourceCount = s->instanceCount = n;
  for (u32 i = 0; i < n; i++) {
    FieldPropResource &r = s->resources[i];
    r.info = FieldPropResBundle_GetResInfo(s->bundle, s->bundleLength, i);
    r.mdlRes = Holder(s, QJL_G3D_RES_BIND_MDL, FieldPropResBundle_GetModelData(s->bundle, s->bundleLength, i));
    // A resource with missing parts keeps its place in the array, because resIds and the
    // placements refer to resources by index.
    if (!r.mdlRes) std::fprintf(stderr, "qzport: prop bundle: resource %u has no model; not drawn\n", i);
    if (!r.info) std::fprintf(stderr, "qzport: prop bundle: resource %u has no record; static\n", i);
    if (!r.info || !r.mdlRes) continue;
    // The sum is kept in 64 bits, so a huge offset such as NO_OFFSET cannot wrap back into the
    // bundle and is turned down by Block3D.
    const u64 header = (u64)((const u8 *)r.info - s->bundle) + ANM_HEADER_AT;
    const u32 count = FieldPropResAnmHeader_GetAnmCount(&r.info->anm);
    for (u32 k = 0; k < count; k++)
      r.anmRes[k] = Holder(s, QJL_G3D_RES_BIND_ANM, Block3D(s->bundle, s->bundleLength, header + r.info->anm.offsets[k]));
  }
  // A second pass, since each instance needs its resource's model and animations bound first. The
  // bank entry of a resource without a model holds a null actor.
  for (u32 i = 0; i < n; i++) {
    FieldPropResInstance_Init(&s->instances[i], &s->resources[i], s->textures, s);
    s->bank.entries[i] = FieldPropBankEntry{s->instances[i].actor, 0};
  }
  s->bank.count = n;
}

// Replaces the whole area: bundle, textures, id table, then resources. The id table needs the
// resource count, and LoadResources needs the textures because models are created with them.
void FieldPropSystem_LoadArea(FieldPropSystem *s, u32, AreaData *area, FieldColorPostFX *effect) {
  FreeArea(s);
  const BOOL exterior = AreaData_IsExterior(area);
  const ARCID bundleArc = exterior ? BUNDLE_EXTERIOR_ARC : BUNDLE_INTERIOR_ARC;
  const u16 members = QJL_ArcSysGetDataMax(bundleArc);
  u32 member = AreaData_GetPropBundleID(area);
  // An area that names a member past the archive gets member 0, and the textures below follow that
  // same number.
  if (member >= members) member = 0;
  if (members) {
    s->bundle = (u8 *)QJL_ArcSysReadHeapNew(bundleArc, member, (HeapID)(s->heapId | 0x8000));
    s->bundleLength = s->bundle ? QJL_ArcSysGetDataLength(bundleArc, member) : 0;
  }
  s->resCount = CountIn(s->bundle, s->bundleLength);
  // Both offset tables must fit: 4 bytes each for record and model, so 5 resources need 40 bytes
  // from byte 4. If they don't, the area loads with no resources rather than some.
  if (s->resCount && !Inside(s->bundleLength, 4, 8ull * s->resCount)) {
    std::fprintf(stderr, "qzport: prop bundle %u: %u resources do not fit its %u bytes; no props\n", member,
                 s->resCount, s->bundleLength);
    s->resCount = 0;
  }
  const ARCID texArc = exterior ? TEXTURE_EXTERIOR_ARC : TEXTURE_INTERIOR_ARC;
  if (member < QJL_ArcSysGetDataMax(texArc)) {
    s->textures = QJL_G3DSysReadArcSysResource(texArc, member);
    // The colour effect has to work on the texture data before the next step uploads and releases
    // it.
    if (s->textures && effect) FieldColorPostFX_Apply(effect, s->textures);
    if (s->textures) QJL_G3DResUploadAndReleaseTexData(s->textures);
  }
  std::memset(s->resIds, FIELD_PROP_RES_NONE, sizeof s->resIds);
  for (u32 i = 0; i < s->resCount; i++) {
    const FieldPropResInfo *info = FieldPropResBundle_GetResInfo(s->bundle, s->bundleLength, i);
    // When two resources claim the same id, the later one wins.
    if (info && info->resId < FIELD_PROP_RES_IDS) s->resIds[info->resId] = (u8)i;
  }
  // Read after the table is filled, since the default id has to be claimed by a resource of this
  // bundle. If it is not, the unclaimed ids keep the none value.
  const u8 fallback = s->resIds[exterior ? DEFAULT_RES_EXTERIOR : DEFAULT_RES_INTERIOR];
  for (u8 &v : s->resIds)
    if (v == FIELD_PROP_RES_NONE) v = fallback;
  LoadResources(s);
}

FieldPropResBank *FieldPropSystem_GetResBank(FieldPropSystem *s) { return &s->bank; }

// --------------------------------------------------------------- placing

void FieldChunkPropHolder_Release(FieldChunkPropHolder *h) {
  h->chunk = nullptr;
  h->keptIndex = -1;
  h->instanceIndex = -1;
  h->visible = 0;
  h->instance = nullptr;
}

// Takes the first free holder and ties it to slot index of the chunk. Returns null when no holder
// is free, in which case the chunk is not touched, or when the chunk turns the prop down, in which
// case the holder stays free.
FieldChunkPropHolder *FieldPropSystem_LinkPropToChunk(FieldPropSystem *s, FieldChunk *chunk,
                                                      const FieldChunkPropInstance *instance, s32 index) {
  for (FieldChunkPropHolder &h : s->holders) {
    if (h.chunk) continue;
    if (FieldPropSystem_InstantiateProp(chunk, instance, index) < 0) return nullptr;
    // Holds a pointer into the chunk's own props array, so a holder must be released before its
    // chunk goes away.
    h = FieldChunkPropHolder{chunk, -1, (s16)index, 1, &chunk->props[index]};
    return &h;
  }
  return nullptr;
}

FieldChunkPropHolder *FieldPropSystem_InstantiateFromInfo(FieldPropSystem *s, FieldChunk *chunk,
                                                          const FieldChunkPropInstance *instance, s32 index) {
  return FieldPropSystem_LinkPropToChunk(s, chunk, instance, index);
}

// Returns the number of chunk slots handed out, counting props that failed to link. The records
// must hold count * FIELD_PROP_RECORD_SIZE bytes; that is not checked here.
u32 FieldPropSystem_InstantiateProps(FieldPropSystem *s, FieldChunk *chunk, const u8 *records, u32 count) {
  u32 next = 0;
  for (u32 i = 0; i < count; i++) {
    const u8 *r = records + i * FIELD_PROP_RECORD_SIZE;
    const FX_fx32 x = (FX_fx32)Read32(r), y = (FX_fx32)Read32(r + 4), z = (FX_fx32)Read32(r + 8);
    const u16 rot = (u16)(r[12] | r[13] << 8);
    // Unlike the fields before it, the id is stored high byte first: bytes 01 02 give 258.
    const u32 id = (u32)(r[14] << 8 | r[15]);
    // The record's Z runs the opposite way to the scene's, hence the sign change.
    const FieldChunkPropInstance prop = {(s32)FieldPropSystem_ConvResIDToIndex(s, id), {x, y, -z}, rot};
    FieldPropSystem_InstantiateFromInfo(s, chunk, &prop, (s32)next);
    const FieldPropResInfo *info = FieldPropSystem_FindResInfo(s, id);
    // A prop may name a door, which becomes a second placement in the next slot with the same
    // rotation.
    if (info && info->doorResId != 0xFFFF) {
      const FieldChunkPropInstance door = {
          (s32)FieldPropSystem_ConvResIDToIndex(s, info->doorResId),
          {info->doorX * 4096 + x, info->doorY * 4096 + y, info->doorZ * 4096 - z},
          rot};
      FieldPropSystem_InstantiateFromInfo(s, chunk, &door, (s32)next + 1);
      next += 2;
    } else {
      next += 1;
    }
  }
  return next;
}

void FieldPropSystem_ReleaseChunkPropHolder(FieldPropSystem *, FieldChunkPropHolder *h) {
  // Has to come before the holder is cleared, as it needs the chunk and the slot index stored
  // there.
  if (h->chunk) FieldChunk_ReleasePropInstance(h->chunk, h->instanceIndex);
  FieldChunkPropHolder_Release(h);
}

void FieldPropSystem_ReleaseChunkPropHolders(FieldPropSystem *s, FieldChunk *chunk) {
  for (FieldChunkPropHolder &h : s->holders)
    if (h.chunk && h.chunk == chunk) FieldPropSystem_ReleaseChunkPropHolder(s, &h);
}

void FieldPropSystem_UnlinkChunk(FieldPropSystem *s, FieldChunk *chunk) { FieldPropSystem_ReleaseChunkPropHolders(s, chunk); }

// --------------------------------------------------------- placed props

s32 FieldChunkPropHolder_GetResIndex(const FieldChunkPropHolder *h) {
  // A hidden prop has -1 in the chunk and its real index in keptIndex, so the answer is the same
  // whether it is shown or not. The holder must be linked, as its instance is read unchecked.
  return h->instance->resIndex == -1 ? h->keptIndex : h->instance->resIndex;
}

// The holder's resource as an index the bundle has.
static u32 HolderIndex(const FieldPropSystem *s, const FieldChunkPropHolder *h) {
  const s32 i = FieldChunkPropHolder_GetResIndex(h);
  return i < 0 || (i & 0x80) || (u32)i >= s->resCount ? 0 : (u32)i;
}

u32 FieldChunkPropHolder_GetPropType(const FieldPropSystem *s, const FieldChunkPropHolder *h) {
  return FieldPropResInfo_GetTypeConv(FieldPropSystem_GetResInfo(s, HolderIndex(s, h)));
}

// The chunk's world position plus the prop's position within the chunk; the holder must be linked.
void FieldChunkPropHolder_GetPosAbs(const FieldChunkPropHolder *h, VEC_Vec *out) {
  VEC_Vec at;
  FieldChunk_GetWorldPos(h->chunk, &at);
  VEC_Add(&at, &h->instance->pos, out);
}

void FieldChunkPropHolder_SetVisible(FieldChunkPropHolder *h, BOOL visible) {
  // Doing nothing when the state is unchanged protects keptIndex. Hiding index 7 stores 7 and
  // writes -1; a second hide would store that -1 over the 7 and lose the prop.
  if (!h->chunk || (h->visible != 0) == (visible != 0)) return;
  if (visible) {
    h->instance->resIndex = h->keptIndex;
    h->keptIndex = -1;
    h->visible = 1;
  } else {
    h->keptIndex = h->instance->resIndex;
    h->instance->resIndex = -1;
    h->visible = 0;
  }
}

void FieldChunkPropHolder_ChangeResID(FieldPropSystem *s, FieldChunkPropHolder *h, u32 id) {
  h->instance->resIndex = (s32)FieldPropSystem_ConvResIDToIndex(s, id);
}

// Acts on the shared instance, so all placements of that resource animate together. To animate one
// placement alone, make a handle from it.
void FieldChunkPropHolder_CallAnmCmd(FieldPropSystem *s, FieldChunkPropHolder *h, u32 set, u32 command) {
  const u32 i = HolderIndex(s, h);
  if (i < s->instanceCount) FieldPropResInstance_CallAnmCmd(&s->instances[i], set, command);
}

// The box reaches 32 units either way in X and 48 in Z; at x = 100 it spans 68 to 132. The casts
// keep the sums signed, since the constants are unsigned.
void FieldPropSearchArea_Set(FieldPropSearchArea *a, const VEC_Vec *pos) {
  *a = FieldPropSearchArea{pos->x - (FX_fx32)HALF_SEARCH_X, pos->x + (FX_fx32)HALF_SEARCH_X,
                           pos->z - (FX_fx32)HALF_SEARCH_Z, pos->z + (FX_fx32)HALF_SEARCH_Z};
}

// The edges count as inside, and height is not looked at.
BOOL FieldPropAreaBounds_Contains(const FieldPropSearchArea *a, const VEC_Vec *p) {
  return p->x >= a->minX && p->x <= a->maxX && p->z >= a->minZ && p->z <= a->maxZ;
}

// The caller must free the returned list with QJL_HeapFree, even when the count is 0. Matches come
// in holder order, not by distance, and those past FIELD_PROP_SEARCH_MAX are dropped. Hidden props
// are found too.
FieldChunkPropHolder **FieldPropSystem_FindPropsInArea(FieldPropSystem *s, const FieldPropSearchArea *area,
                                                        u32 propType, u32 *count) {
  FieldChunkPropHolder **list = (FieldChunkPropHolder **)QJL_HeapAlloc(
      (HeapID)s->heapId, sizeof(FieldChunkPropHolder *) * FIELD_PROP_SEARCH_MAX, TRUE);
  u32 n = 0;
  for (FieldChunkPropHolder &h : s->holders) {
    if (!h.chunk || n == FIELD_PROP_SEARCH_MAX) continue;
    if (propType != 0 && propType != FieldChunkPropHolder_GetPropType(s, &h)) continue;
    VEC_Vec at;
    FieldChunkPropHolder_GetPosAbs(&h, &at);
    if (FieldPropAreaBounds_Contains(area, &at)) list[n++] = &h;
  }
  *count = n;
  return list;
}

// Gives the first match in holder order, which need not be the nearest. The holder stays valid
// after the list is freed because it lives in the system.
FieldChunkPropHolder *FieldPropSystem_FindProp(FieldPropSystem *s, u32 propType, const FieldPropSearchArea *area) {
  u32 n;
  FieldChunkPropHolder **list = FieldPropSystem_FindPropsInArea(s, area, propType, &n);
  FieldChunkPropHolder *first = n ? list[0] : nullptr;
  QJL_HeapFree(list);
  return first;
}

FieldChunkPropHolder *FieldPropSystem_FindPropAtPos(FieldPropSystem *s, u32 propType, const VEC_Vec *pos) {
  FieldPropSearchArea a;
  FieldPropSearchArea_Set(&a, pos);
  return FieldPropSystem_FindProp(s, propType, &a);
}

// ---------------------------------------------------------------- handles

static FieldPropHandle *NewHandle(FieldPropSystem *s, u32 index, FieldChunkPropHolder *holder) {
  FieldPropHandle *h = (FieldPropHandle *)QJL_HeapAlloc((HeapID)s->heapId, sizeof(FieldPropHandle), TRUE);
  h->system = s;
  // Stands for no set yet: sound lookups fail on it, and the animation calls treat it as 0.
  h->currentSet = 0xFFFF;
  h->holder = holder;
  h->scale = VEC_Vec{4096, 4096, 4096};
  MTX_Identity33_(&h->rotate);
  FieldPropResInstance_Init(&h->instance, index < s->resourceCount ? &s->resources[index] : nullptr, s->textures, s);
  return h;
}

BOOL FieldPropSystem_RegistHandle(FieldPropSystem *s, FieldPropHandle *h) {
  for (FieldPropHandle *&slot : s->handles) {
    if (slot) continue;
    slot = h;
    return TRUE;
  }
  // The creating functions return the handle even then, so its owner still has to free it;
  // FieldPropSystem_Free only reaches registered ones.
  return FALSE;  // made but not registered: neither updated nor drawn
}

// Only empties the slot and moves no other handle, so the ids of the rest stay valid.
void FieldPropSystem_DeleteHandle(FieldPropSystem *s, FieldPropHandle *h) {
  for (FieldPropHandle *&slot : s->handles)
    if (slot == h) slot = nullptr;
}

// Lifts a placed prop out of its chunk: the handle copies its rotation and world position, plus
// the mapper's origin offset, and draws in its place.
FieldPropHandle *FieldPropSystem_CreateHandleFromExisting(FieldPropSystem *s, FieldChunkPropHolder *holder) {
  FieldPropHandle *h = NewHandle(s, HolderIndex(s, holder), holder);
  const u16 rot = holder->instance->rotY;
  MTX_RotY33(&h->rotate, FX_SinIdx(rot), FX_CosIdx(rot));
  VEC_Vec at, origin = {0, 0, 0};
  FieldChunkPropHolder_GetPosAbs(holder, &at);
  if (s->mapper) FieldG3DMapper_GetOriginOffset(s->mapper, &origin);
  VEC_Add(&at, &origin, &h->trans);
  FieldPropSystem_RegistHandle(s, h);
  // Without this the prop would be drawn twice, once by the chunk and once by the handle.
  // FieldPropHandle_Free shows it again.
  FieldChunkPropHolder_SetVisible(holder, FALSE);
  return h;
}

// Has no holder behind it, so freeing the handle brings no placed prop back.
FieldPropHandle *FieldPropSystem_CreateHandleNew(FieldPropSystem *s, u32 resId, const QJL_G3DObjStatus *t) {
  FieldPropHandle *h = NewHandle(s, FieldPropSystem_ConvResIDToIndex(s, resId), nullptr);
  h->trans = t->trans;
  h->scale = t->scale;
  h->rotate = t->rotate;
  FieldPropSystem_RegistHandle(s, h);
  return h;
}

FieldPropHandle *FieldPropSystem_CreateHandleAtPos(FieldPropSystem *s, u32 propType, const VEC_Vec *pos) {
  FieldChunkPropHolder *holder = FieldPropSystem_FindPropAtPos(s, propType, pos);
  return holder ? FieldPropSystem_CreateHandleFromExisting(s, holder) : nullptr;
}

void FieldPropHandle_Free(FieldPropHandle *h) {
  if (!h) return;
  FieldPropSystem_DeleteHandle(h->system, h);
  FieldPropResInstance_Free(&h->instance);
  // Does nothing if the holder was released in the meantime, because its chunk is then null.
  if (h->holder) FieldChunkPropHolder_SetVisible(h->holder, TRUE);
  QJL_HeapFree(h);
}

// An id is the slot number plus a base. The lower bound is tested before the subtraction, which
// could otherwise wrap; a free slot gives null.
FieldPropHandle *FieldPropSystem_FindHandleByID(FieldPropSystem *s, u32 id) {
  if (id < FIELD_PROP_HANDLE_ID_BASE || id >= FIELD_PROP_HANDLE_ID_BASE + FIELD_PROP_HANDLES) return nullptr;
  return s->handles[id - FIELD_PROP_HANDLE_ID_BASE];
}

// Returns 0 for a null handle or one that never got a slot.
u32 FieldPropSystem_GetHandleID(const FieldPropSystem *s, const FieldPropHandle *h) {
  for (u32 i = 0; h && i < FIELD_PROP_HANDLES; i++)
    if (s->handles[i] == h) return FIELD_PROP_HANDLE_ID_BASE + i;
  return 0;
}

void FieldPropHandle_Draw(FieldPropHandle *h) {
  if (!h->instance.actor) return;
  const QJL_G3DObjStatus status = {h->trans, h->scale, h->rotate};
  QJL_G3DSysDrawObjBBoxCull(h->instance.actor, &status);
}

void FieldPropSystem_DrawAllHandles(FieldPropSystem *s) {
  for (FieldPropHandle *h : s->handles)
    if (h) FieldPropHandle_Draw(h);
}

// Remembers the set, which the idle, finished and sound queries then refer to.
void FieldPropHandle_CallAnmCmd(FieldPropHandle *h, u32 set, u32 command) {
  h->currentSet = (s32)set;
  FieldPropResInstance_CallAnmCmd(&h->instance, set, command);
}

// Sends the command to the remembered set and leaves that set as it was.
void FieldPropHandle_CallAnmCmdSilent(FieldPropHandle *h, u32 command) {
  FieldPropResInstance_CallAnmCmd(&h->instance, (u32)h->currentSet, command);
}

// The animation numbered as the current set; 0 for a set of 4 or more.
static u32 CurrentSlot(const FieldPropHandle *h) { return (u32)h->currentSet >= 4 ? 0 : (u32)h->currentSet; }

BOOL FieldPropHandle_IsAnmIdle(const FieldPropHandle *h, u32 anmIndex) {
  return h && FieldPropResInstance_IsAnmIdle(&h->instance, anmIndex);
}

BOOL FieldPropHandle_IsCurrentAnmIdle(const FieldPropHandle *h) { return h && FieldPropHandle_IsAnmIdle(h, CurrentSlot(h)); }

// Not a pure query: once the current animation is idle it also sends a pause to the set. A null
// handle counts as finished here, whereas FieldPropHandle_IsAnmIdle says FALSE for it.
BOOL FieldPropHandle_IsAnmFinished(FieldPropHandle *h) {
  if (!h) return TRUE;
  if (!FieldPropResInstance_IsAnmIdle(&h->instance, CurrentSlot(h))) return FALSE;
  FieldPropHandle_CallAnmCmdSilent(h, FIELD_PROP_CMD_PAUSE);
  return TRUE;
}

// Returns the raw type from the record, not the converted one that
// FieldChunkPropHolder_GetPropType gives. The door sound table is keyed by the raw type.
u32 FieldPropHandle_GetPropType(const FieldPropHandle *h) {
  const FieldPropResInfo *info = h ? InfoOf(&h->instance) : nullptr;
  return info ? info->rawType : 0;
}

BOOL FieldPropHandle_GetAnimSoundIDCore(const FieldPropHandle *h, u32 set, u16 *out) {
  *out = 0;
  // Each row is a raw type followed by four sounds, one per set, so set 2 reads row[3]. A set of 4
  // or more would run past the row.
  if (!h || set >= 4) return FALSE;
  const u32 raw = FieldPropHandle_GetPropType(h);
  for (const auto &row : DOOR_SOUND_ID_LUT) {
    if (row[0] != raw) continue;
    *out = row[1 + set];
    return TRUE;
  }
  return FALSE;
}

BOOL FieldPropHandle_GetAnimSoundID(const FieldPropHandle *h, u16 *out) {
  // A null handle is passed on as set 4, which fails the range test and leaves the output at 0.
  return FieldPropHandle_GetAnimSoundIDCore(h, h ? (u32)h->currentSet : 4, out);
}

BOOL FieldPropHandle_IsAnimSoundFinished(const FieldPropHandle *h) {
  u16 id;
  return FieldPropHandle_GetAnimSoundID(h, &id) && QJL_SndIsPlaying(id);
}

// ------------------------------------------------------------------ frame

static void UpdateInstance(FieldPropResInstance *in, FieldPropSystem *s) {
  if (in->actor) FIELD_PROP_ANMCNT_VTABLES[KindOf(in)].update(in, s);
}

void FieldPropSystem_Update(FieldPropSystem *s) {
  // Must run before the instances: the changed flag lasts one update, and clock-driven props would
  // miss the switch if they ran first.
  FieldPropRTCState_Update(&s->clock);
  for (FieldPropHandle *h : s->handles)
    if (h) UpdateInstance(&h->instance, s);
  // The shared instances step once per frame however many placements draw with them, so the number
  // of placements does not alter the speed.
  for (u32 i = 0; i < s->instanceCount; i++) UpdateInstance(&s->instances[i], s);
}

} // namespace QZ_NS
