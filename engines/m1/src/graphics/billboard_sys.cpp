// The billboard actor system: texture materials and actors handed out in
// runs, and the actors' step-list animations. Requests that don't fit the
// free runs create nothing and answer 0xFFFF; an animation number past the
// handle's table stops its animation, and a list whose commands lead only
// to each other stops after 256 of them in an update.
#include "m1/billboard_sys.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Keeps two fixed-size tables over one billboard scene, one of texture materials and one of actor
// handles, with an area manager for each that hands out runs of entries. Actor requests look their
// material up in the first table, so materials have to be loaded before the actors that use them.
// An update walks the handles that have an actor, runs the callback and then steps the animation,
// which either picks a face in the scene or copies the frame's image through the transfer
// function. Deleting resets the entries and returns their run.
QZ_MACHDATA static BlActSceneSetup BLACT_DEFAULT_CONFIG;
QZ_ASSET(QZ_GAME_CODE, "billboard_sys_BLACT_DEFAULT_CONFIG", BLACT_DEFAULT_CONFIG, "u16*2,fx32*3,u16*4,u8*4")

static void *Alloc(HeapID heap, u32 size, BOOL clear) {
  return QJL_HeapAllocate(heap, size, clear, __FILE_NAME__, __LINE__);
}


BlActSys *BlActSys_Create(u16 texMatMax, u16 actorMax, BlActTransferFunc transfer,
                                            HeapID heapId) {
  BlActSys *s = (BlActSys *)Alloc(heapId, sizeof(BlActSys), TRUE);
  s->heapId = heapId;
  s->transfer = transfer;
  // A local copy takes the two limits, so the shared defaults stay unchanged for the next system.
  BlActSceneSetup setup = BLACT_DEFAULT_CONFIG;
  setup.materialMax = texMatMax;
  setup.actorMax = actorMax;
  s->scene = BlActScene_Create(&setup, heapId);
  s->texMatMax = texMatMax;
  s->texMats = (BlActTexMat *)Alloc(heapId, texMatMax * sizeof(BlActTexMat), TRUE);
  s->texMatArea = QJL_AreaManCreate(texMatMax, heapId);
  s->actorMax = actorMax;
  s->handles = (BlActHandle *)Alloc(heapId, actorMax * sizeof(BlActHandle), TRUE);
  s->handleArea = QJL_AreaManCreate(actorMax, heapId);
  // The tables come zeroed, but 0 is a usable material or actor number, so empty entries must be
  // marked with BB_NONE explicitly.
  for (u16 i = 0; i < texMatMax; i++) s->texMats[i] = {BB_NONE, nullptr};
  for (u16 i = 0; i < actorMax; i++) BlActHandle_Reset(&s->handles[i]);
  return s;
}

// Rewinds to the first step but keeps the animation number, the table and the animating flag.
// Clearing lastCommand also makes BlActSys_GetActorLastCmd report no command until the list
// reaches one.
void BlActHandle_ResetAnim(BlActHandle *h) {
  h->step = 0;
  h->wait = 0;
  h->loopCount = 0;
  h->lastCommand = 0;
}

void BlActHandle_Reset(BlActHandle *h) {
  *h = BlActHandle{};
  h->actor = BB_NONE;
  BlActHandle_ResetAnim(h);
}

static void Restart(BlActHandle &h) { BlActHandle_ResetAnim(&h); }
static void ResetHandle(BlActHandle &h) { BlActHandle_Reset(&h); }

// The actors let go of their materials while the scene still exists, and the scene goes only after
// both tables. Resources still held in texMats are not released here; BlActSys_FreeMaterials does
// that, so it has to run first.
void BlActSys_Free(BlActSys *sys) {
  for (u16 i = 0; i < sys->actorMax; i++)
    if (sys->handles[i].actor != BB_NONE) BlActScene_ClearActorMaterial(sys->scene, (u16)sys->handles[i].actor);
  QJL_AreaManFree(sys->handleArea);
  QJL_HeapFree(sys->handles);
  QJL_AreaManFree(sys->texMatArea);
  QJL_HeapFree(sys->texMats);
  BlActScene_Delete(sys->scene);
  QJL_HeapFree(sys);
}

BlActScene *BlActSys_GetScene(BlActSys *sys) { return sys->scene; }

// Takes one unbroken run of entries and returns its first index; request i lands in entry first +
// i, which is what an actor request's texMatOffset counts on.
u16 BlActSys_ExecMatLoadRequests(BlActSys *sys, const BlActMatLoadRequest *requests,
                                          u16 count) {
  const u32 first = QJL_AreaManAllocDefault(sys->texMatArea, count);
  if (first == AREAMAN_NONE) return BB_NONE;
  for (u16 i = 0; i < count; i++) {
    const BlActMatLoadRequest &r = requests[i];
    BlActTexMat &t = sys->texMats[first + i];
    // Mode 2 makes no material and only keeps the resource. Modes 0 and 1 both make one and keep
    // no resource, and mode 1 also trims it.
    if (r.mode == 2) {
      t = {BB_NONE, r.resource};
      continue;
    }
    if (r.mode > 2) continue;  // no such mode: the entry as it was
    t.material = BlActScene_AddMaterialNewTex(sys->scene, r.resource, r.formatIndex, r.sizeCode, r.frameWidth,
                                              r.frameHeight);
    t.resource = nullptr;
    if (r.mode == 1) BlActScene_TrimMatTex(sys->scene, t.material);
  }
  return (u16)first;
}

u16 BlActSys_AddTexMat(BlActSys *sys, u16 material, QJL_G3DRes *resource) {
  const u32 i = QJL_AreaManAllocDefault(sys->texMatArea, 1);
  if (i == AREAMAN_NONE) return BB_NONE;
  sys->texMats[i] = {material, resource};
  return (u16)i;
}

// Releases what the entries hold as well as the entries. A range past the table is refused whole:
// with 10 entries, first 8 and count 3 gives 11 and nothing is freed.
void BlActSys_FreeMaterials(BlActSys *sys, u16 first, u16 count) {
  if ((u32)first + count > sys->texMatMax) return;
  for (u16 i = first; i < first + count; i++) {
    BlActTexMat &t = sys->texMats[i];
    if (t.material != BB_NONE) BlActScene_FreeMaterial(sys->scene, t.material);
    if (t.resource) QJL_G3DResFree(t.resource);
    t = {BB_NONE, nullptr};
  }
  QJL_AreaManDeAlloc(sys->texMatArea, first, count);
}

// Gives back the entry only. The material and the resource registered through BlActSys_AddTexMat
// stay with whoever supplied them.
void BlActSys_FreeTexMat(BlActSys *sys, u16 index) {
  if (index >= sys->texMatMax) return;
  sys->texMats[index] = {BB_NONE, nullptr};
  QJL_AreaManDeAlloc(sys->texMatArea, index, 1);
}

u16 BlActSys_GetTexMatMaterial(const BlActSys *sys, u16 index) {
  return sys->texMats[index].material;
}

u16 BlActSys_ExecActorRequests(BlActSys *sys, u16 texMatBase, const BlActActorRequest *requests,
                                        u16 count, u8 facingKind) {
  const u32 first = QJL_AreaManAllocDefault(sys->handleArea, count);
  if (first == AREAMAN_NONE) return BB_NONE;
  for (u16 i = 0; i < count; i++) {
    const BlActActorRequest &r = requests[i];
    BlActHandle &h = sys->handles[first + i];
    ResetHandle(h);
    h.texMat = (u16)(texMatBase + r.texMatOffset);
    // An index past the table gives the actor BB_NONE as its material instead of reading outside
    // texMats.
    const u16 material = h.texMat < sys->texMatMax ? sys->texMats[h.texMat].material : (u16)BB_NONE;
    h.actor = BlActScene_AddNewActor(sys->scene, material, r.scaleX, r.scaleY, &r.position, r.alpha,
                                              (u8)r.lightMask, facingKind);
    h.callback = r.callback;
    h.userData = r.userData;
    BlActScene_SetActorHidden(sys->scene, (u16)h.actor, &r.visible);
    // A new actor counts as ended until an animation is set, so a caller waiting for the end
    // command doesn't wait on an actor that has none.
    h.lastCommand = BB_CMD_END;
  }
  return (u16)first;
}

void BlActSys_DeleteActors(BlActSys *sys, u16 first, u16 count) {
  if ((u32)first + count > sys->actorMax) return;
  for (u16 i = first; i < first + count; i++) {
    BlActHandle &h = sys->handles[i];
    if (h.actor != BB_NONE) BlActScene_ClearActorMaterial(sys->scene, (u16)h.actor);
    ResetHandle(h);
  }
  QJL_AreaManDeAlloc(sys->handleArea, first, count);
}

enum : u32 { COMMANDS_PER_UPDATE = 256 };

// The low 14 bits hold either a frame number or a command, with the commands starting at
// BB_CMD_GOTO. Masking the two flip bits keeps a flipped frame from being taken for a command.
static bool IsCommand(u16 code) { return (code & 0x3FFF) >= BB_CMD_GOTO; }

// One update of a handle's animation.
static void Animate(BlActSys *sys, u16 index, BlActHandle &h) {
  if (!h.anims || !h.animating) return;
  if (h.wait) {
    h.wait--;
    return;
  }
  const BlActAnimStep *step;
  // Commands that only lead to each other would never reach a frame.
  for (u32 commands = 0;; commands++) {
    // Tested on every pass, because a change command can set a number past the table in the middle
    // of the loop.
    if (h.anim >= h.animCount) return;  // past the table: stopped
    if (commands == COMMANDS_PER_UPDATE) {
      std::fprintf(stderr,
                   "qzport: billboard actor %u: animation %u reaches no frame in %u commands; its frame stays\n",
                   index, h.anim, (unsigned)COMMANDS_PER_UPDATE);
      return;
    }
    step = &h.anims[h.anim][h.step];
    const u16 code = step->code & 0x3FFF;
    if (!IsCommand(code)) break;
    h.lastCommand = code;
    switch (code) {
    case BB_CMD_GOTO:
      h.step = step->param;
      h.wait = 0;
      break;
    case BB_CMD_LOOP:
      // The high byte is the number of jumps and the low byte the target step. With 0x0302 the
      // list goes back to step 2 three times; on the fourth arrival the count is cleared and the
      // next step follows, so steps 2 onward play four times in all.
      if (h.loopCount < (step->param >> 8)) {
        h.step = step->param & 0xFF;
        h.wait = 0;
        h.loopCount++;
      } else {
        h.loopCount = 0;
        h.wait = 0;
        h.step++;
      }
      break;
    case BB_CMD_CHANGE:
      h.anim = step->param;
      // The restart also clears the lastCommand stored just above, so a change command doesn't
      // show up there.
      Restart(h);
      break;
    default:
      // The step is not advanced, so later updates meet the same end command again and the last
      // frame stays up.
      return;  // End
    }
  }
  h.step++;
  const u16 frame = step->code & 0x3FFF;
  const u16 actor = (u16)h.actor;
  const BlActTexMat *t = h.texMat < sys->texMatMax ? &sys->texMats[h.texMat] : nullptr;
  // An entry with a resource keeps one image in video memory and overwrites it for each new frame;
  // an entry without one has its frames loaded already and only switches the face.
  if (t && t->resource) {
    const u16 material = BlActScene_GetActorMaterial(sys->scene, actor);
    u32 offset = 0, size = 0, addr = 0;
    // A resource without a material has no VRAM to copy into.
    if (sys->transfer && material < sys->scene->setup.materialMax) {
      BlActScene_GetMaterialFaceLocation(sys->scene, material, frame, &offset, &size, 0);
      BlActScene_GetMaterialTexAddr(sys->scene, material, &addr);
      sys->transfer(0, addr, (const u8 *)QJL_G3DResGetTexImageData(t->resource) + offset, size);
    }
  } else {
    BlActScene_SetActorFace(sys->scene, actor, &frame);
  }
  // Bit 14 flips in S and bit 15 in T: 0x4005 has a low part of 5, flip S on and flip T off.
  const u32 flipS = (step->code >> 14) & 1, flipT = (step->code >> 15) & 1;
  BlActScene_SetActorFlipS(sys->scene, actor, &flipS);
  BlActScene_SetActorFlipT(sys->scene, actor, &flipT);
  // The current update already counts as one. A param of 4 stores 3, three updates count that down
  // and the next step comes on the fourth; 0 and 1 both last one update.
  h.wait = step->param ? (u16)(step->param - 1) : 0;
}

void BlActSys_UpdateActors(BlActSys *sys) {
  for (u16 i = 0; i < sys->actorMax; i++) {
    BlActHandle &h = sys->handles[i];
    if (h.actor == BB_NONE) continue;
    // The callback runs before the animation, so an animation it sets here already shows its first
    // frame in this update.
    if (h.callback) h.callback(sys, i, h.userData);
    Animate(sys, i, h);
  }
}

void BlActSys_Draw(BlActSys *sys, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet) {
  BlActScene_Draw(sys->scene, camera, lightSet);
}

void BlActSys_SetActorVisible(BlActSys *sys, u16 index, u32 flag) {
  BlActScene_SetActorHidden(sys->scene, (u16)sys->handles[index].actor, &flag);
}

BOOL BlActSys_IsActorVisible(const BlActSys *sys, u16 index) {
  return BlActScene_IsActorVisible(sys->scene, (u16)sys->handles[index].actor);
}

void BlActSys_SetActorAnimating(BlActSys *sys, u16 index, u32 flag) {
  sys->handles[index].animating = flag;
}

void BlActSys_SetActorAnims(BlActSys *sys, u16 index, const BlActAnimStep *const *table,
                                     u16 count) {
  BlActHandle &h = sys->handles[index];
  h.anims = table;
  h.animCount = count;
  h.anim = 0;
  Restart(h);
}

void BlActSys_SetActorAnim(BlActSys *sys, u16 index, u16 anim) {
  sys->handles[index].anim = anim;
  Restart(sys->handles[index]);
}

u16 BlActSys_GetActorAnim(const BlActSys *sys, u16 index) { return sys->handles[index].anim; }

// The restart must come first, since it sets the step to 0.
void BlActSys_SetActorStep(BlActSys *sys, u16 index, u16 step) {
  Restart(sys->handles[index]);
  sys->handles[index].step = step;
}

u16 BlActSys_GetActorStep(const BlActSys *sys, u16 index) { return sys->handles[index].step; }
u16 BlActSys_GetSceneActor(const BlActSys *sys, u16 index) { return (u16)sys->handles[index].actor; }
u16 BlActSys_GetMatByActor(const BlActSys *sys, u16 index) { return sys->handles[index].texMat; }

// TRUE only for the known commands. The value is written to out in either case.
BOOL BlActSys_GetActorLastCmd(const BlActSys *sys, u16 index, u16 *out) {
  *out = sys->handles[index].lastCommand;
  return IsCommand(*out) && *out <= BB_CMD_END;
}

// The change is made in the texture material entry, so other actors using the same entry are
// affected too. A source without a resource still replaces the entry's pointer with null, after
// which frames are chosen by face.
void BlActSys_ShareActorPltt(BlActSys *sys, u16 index, u16 sourceTexMat) {
  BlActHandle &h = sys->handles[index];
  if (h.texMat >= sys->texMatMax || sourceTexMat >= sys->texMatMax) return;
  QJL_G3DRes *r = sys->texMats[sourceTexMat].resource;
  sys->texMats[h.texMat].resource = r;
  if (!r || !sys->transfer) return;
  u32 addr = 0;
  BlActScene_GetMaterialPlttAddr(sys->scene, sys->texMats[h.texMat].material, &addr);
  // Kind 1 goes with palette data, where Animate passes 0 for image data. The 32 bytes are one
  // palette of sixteen 16-bit colours.
  sys->transfer(1, addr, QJL_G3DResGetTexPaletteData(r), 32);
}

} // namespace QZ_NS
