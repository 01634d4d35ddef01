// The billboard actor system: texture materials and actors handed out in
// runs, and the actors' step-list animations. Requests that don't fit the
// free runs create nothing and answer 0xFFFF; an animation number past the
// handle's table stops its animation.
#include <cstring>

#include "m2/billboard_actor.h"

namespace QZ_NS {

// Keeps two pools beside one actor scene: texture materials, and handles that pair a scene actor
// with a material index and an animation. Both are handed out as consecutive runs, so a caller
// holds a first index and a count. Materials have to be loaded before the actors that use them,
// because an actor takes its material number at creation. An update runs a handle's callback, then
// its step list, which ends in a new face on the scene actor or in a copy of texels through the
// transfer function.
BillboardActorSys *BillboardActorSys_Create(u16 texMatMax, u16 actorMax, BillboardActorTransfer transfer,
                                            HeapID heapId) {
  BillboardActorSys *s = (BillboardActorSys *)QJL_HeapAlloc(heapId, sizeof(BillboardActorSys), TRUE);
  s->heapId = heapId;
  s->transfer = transfer;
  // A copy, so the two limits set below don't change the shared default.
  BillboardActorSceneSetup setup = *BillboardActor_DefaultConfig();
  setup.materialMax = texMatMax;
  setup.actorMax = actorMax;
  s->scene = BillboardActorScene_Create(&setup, heapId);
  s->texMatMax = texMatMax;
  s->texMats = (BillboardTexMat *)QJL_HeapAlloc(heapId, texMatMax * sizeof(BillboardTexMat), TRUE);
  s->texMatArea = QJL_AreaManCreate(texMatMax, heapId);
  s->actorMax = actorMax;
  s->handles = (BillboardActorHandle *)QJL_HeapAlloc(heapId, actorMax * sizeof(BillboardActorHandle), TRUE);
  s->handleArea = QJL_AreaManCreate(actorMax, heapId);
  for (u16 i = 0; i < texMatMax; i++) s->texMats[i] = {BB_NONE, nullptr};
  for (u16 i = 0; i < actorMax; i++) {
    BillboardActorHandle &h = s->handles[i];
    h = BillboardActorHandle{};
    // BB_NONE marks a free slot. A zeroed field would name scene actor 0, and the update and the
    // teardown would both act on it.
    h.actor = BB_NONE;
  }
  return s;
}

// Rewinds the position inside the current animation. The table, the animation number and the
// animating flag are kept, so a running handle goes on from step 0.
static void Restart(BillboardActorHandle &h) {
  h.step = 0;
  h.wait = 0;
  h.loopCount = 0;
  h.lastCommand = 0;
}

static void ResetHandle(BillboardActorHandle &h) {
  h = BillboardActorHandle{};
  h.actor = BB_NONE;
  Restart(h);
}

// The actors let go of their materials while the scene still exists; it is deleted after that.
// Resources kept in texMats are not freed here but in BillboardActorSys_FreeMaterials, which has
// to run earlier, while the system is alive.
void BillboardActorSys_Free(BillboardActorSys *sys) {
  for (u16 i = 0; i < sys->actorMax; i++)
    if (sys->handles[i].actor != BB_NONE) BillboardActorScene_ClearActorMaterial(sys->scene, (u16)sys->handles[i].actor);
  QJL_AreaManFree(sys->handleArea);
  QJL_HeapFree(sys->handles);
  QJL_AreaManFree(sys->texMatArea);
  QJL_HeapFree(sys->texMats);
  BillboardActorScene_Delete(sys->scene);
  QJL_HeapFree(sys);
}

BillboardActorScene *BillboardActorSys_GetScene(BillboardActorSys *sys) { return sys->scene; }

u16 BillboardActorSys_ExecMatLoadRequests(BillboardActorSys *sys, const BillboardMatLoadRequest *requests,
                                          u16 count) {
  const u32 first = QJL_AreaManAllocDefault(sys->texMatArea, count);
  if (first == AREAMAN_NONE) return BB_NONE;
  for (u16 i = 0; i < count; i++) {
    const BillboardMatLoadRequest &r = requests[i];
    BillboardTexMat &t = sys->texMats[first + i];
    // Mode 2 keeps the resource and makes no material. The entry's material number stays BB_NONE
    // until someone supplies one through another entry, such as BillboardActorSys_AddTexMat.
    if (r.mode == 2) {
      t = {BB_NONE, r.resource};
      continue;
    }
    t.material = BillboardActorScene_AddMaterialNewTex(sys->scene, r.resource, r.formatIndex, r.sizeCode,
                                                       r.frameWidth, r.frameHeight);
    // With no resource here, Animate picks a face of the material instead of copying texels into
    // it.
    t.resource = nullptr;
    if (r.mode == 1) BillboardActorScene_TrimMatTex(sys->scene, t.material);
  }
  return (u16)first;
}

u16 BillboardActorSys_AddTexMat(BillboardActorSys *sys, u16 material, QJL_G3DRes *resource) {
  const u32 i = QJL_AreaManAllocDefault(sys->texMatArea, 1);
  if (i == AREAMAN_NONE) return BB_NONE;
  sys->texMats[i] = {material, resource};
  return (u16)i;
}

void BillboardActorSys_FreeMaterials(BillboardActorSys *sys, u16 first, u16 count) {
  // The sum is taken in 32 bits: a failed load's 0xFFFF with a count of 1 gives 65536 and is
  // turned away, where 16 bits would wrap to 0 and pass.
  if ((u32)first + count > sys->texMatMax) return;
  for (u16 i = first; i < first + count; i++) {
    BillboardTexMat &t = sys->texMats[i];
    if (t.material != BB_NONE) BillboardActorScene_FreeMaterial(sys->scene, t.material);
    if (t.resource) QJL_G3DResFree(t.resource);
    t = {BB_NONE, nullptr};
  }
  QJL_AreaManDeAlloc(sys->texMatArea, first, count);
}

// Forgets the entry without freeing its material or resource, unlike
// BillboardActorSys_FreeMaterials. It suits entries from BillboardActorSys_AddTexMat whose parts
// belong to the caller.
void BillboardActorSys_FreeTexMat(BillboardActorSys *sys, u16 index) {
  if (index >= sys->texMatMax) return;
  sys->texMats[index] = {BB_NONE, nullptr};
  QJL_AreaManDeAlloc(sys->texMatArea, index, 1);
}

u16 BillboardActorSys_GetTexMatMaterial(const BillboardActorSys *sys, u16 index) {
  return sys->texMats[index].material;
}

u16 BillboardActorSys_ExecActorRequests(BillboardActorSys *sys, u16 texMatBase, const BillboardActorRequest *requests,
                                        u16 count, u8 facingKind) {
  const u32 first = QJL_AreaManAllocDefault(sys->handleArea, count);
  if (first == AREAMAN_NONE) return BB_NONE;
  for (u16 i = 0; i < count; i++) {
    const BillboardActorRequest &r = requests[i];
    BillboardActorHandle &h = sys->handles[first + i];
    ResetHandle(h);
    h.texMat = (u16)(texMatBase + r.texMatOffset);
    // An index past the table gives an actor without a material. The handle keeps that index, so
    // later users of h.texMat have to test it again.
    const u16 material = h.texMat < sys->texMatMax ? sys->texMats[h.texMat].material : (u16)BB_NONE;
    h.actor = BillboardActorScene_AddNewActor(sys->scene, material, r.scaleX, r.scaleY, &r.position, r.alpha,
                                              (u8)r.lightMask, facingKind);
    h.callback = r.callback;
    h.userData = r.userData;
    BillboardActorScene_SetActorHidden(sys->scene, (u16)h.actor, &r.visible);
    // A new actor reads as ended until an animation is set, so code that waits for the end through
    // BillboardActorSys_GetActorLastCmd doesn't hang on an actor with no animation.
    h.lastCommand = BB_CMD_END;
  }
  return (u16)first;
}

void BillboardActorSys_DeleteActors(BillboardActorSys *sys, u16 first, u16 count) {
  if ((u32)first + count > sys->actorMax) return;
  for (u16 i = first; i < first + count; i++) {
    BillboardActorHandle &h = sys->handles[i];
    if (h.actor != BB_NONE) BillboardActorScene_ClearActorMaterial(sys->scene, (u16)h.actor);
    // Besides marking the slot free, this drops the callback and the step table, so nothing of the
    // old actor is left for the slot's next user.
    ResetHandle(h);
  }
  QJL_AreaManDeAlloc(sys->handleArea, first, count);
}

// A goto that names its own step is followed 256 times in one update, which then gives up without
// showing a frame. The next update tries again.
enum : u32 { COMMANDS_PER_UPDATE = 256 };

// The top two bits are a frame's flips, so they are masked off before the comparison.
static bool IsCommand(u16 code) { return (code & 0x3FFF) >= BB_CMD_GOTO; }

// One update of a handle's animation.
static void Animate(BillboardActorSys *sys, BillboardActorHandle &h) {
  if (!h.anims || !h.animating) return;
  // The frame set earlier stays up while this counts down.
  if (h.wait) {
    h.wait--;
    return;
  }
  const BillboardActorStep *step;
  // Commands that only lead to each other would never reach a frame.
  for (u32 commands = 0;; commands++) {
    if (h.anim >= h.animCount || commands == COMMANDS_PER_UPDATE) return;  // past the table: stopped
    step = &h.anims[h.anim][h.step];
    const u16 code = step->code & 0x3FFF;
    if (!IsCommand(code)) break;
    // Stays set while later frames are shown, so a caller can still read which command was last
    // passed.
    h.lastCommand = code;
    switch (code) {
    case BB_CMD_GOTO:
      h.step = step->param;
      h.wait = 0;
      break;
    case BB_CMD_LOOP:
      // The high byte is the number of jumps back, the low byte the step to jump to. With 0x0302
      // the list returns to step 2 three times, so that stretch plays four times. A handle has one
      // loop counter, so loops can't be nested.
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
      // Also clears lastCommand, so a change can't be seen by the caller afterwards. The new
      // number is tested against the table at the top of the loop.
      Restart(h);
      break;
    default:
      // The step is not advanced, so later updates read the same command again and the last frame
      // stays.
      return;  // End
    }
  }
  // Moved on before the frame is shown: BillboardActorSys_GetActorStep answers the step to be read
  // next.
  h.step++;
  const u16 frame = step->code & 0x3FFF;
  const u16 actor = (u16)h.actor;
  const BillboardTexMat *t = h.texMat < sys->texMatMax ? &sys->texMats[h.texMat] : nullptr;
  if (t && t->resource) {
    const u16 material = BillboardActorScene_GetActorMaterial(sys->scene, actor);
    u32 offset = 0, size = 0, addr = 0;
    // A resource without a material has no VRAM to copy into.
    if (sys->transfer && material < sys->scene->setup.materialMax) {
      // The frame number becomes a byte offset into the resource's texture image, and that part
      // alone is copied over the material's texels.
      BillboardActorScene_GetMaterialFaceLocation(sys->scene, material, frame, &offset, &size);
      BillboardActorScene_GetMaterialTexAddr(sys->scene, material, &addr);
      sys->transfer(0, addr, (const u8 *)QJL_G3DResGetTexImageData(t->resource) + offset, size);
    }
  } else {
    BillboardActorScene_SetActorFace(sys->scene, actor, &frame);
  }
  // Bit 14 flips S and bit 15 flips T: a code of 0x4003 is frame 3 with S flipped.
  const u32 flipS = (step->code >> 14) & 1, flipT = (step->code >> 15) & 1;
  BillboardActorScene_SetActorFlipS(sys->scene, actor, &flipS);
  BillboardActorScene_SetActorFlipT(sys->scene, actor, &flipT);
  // This update counts as the first one. A param of 3 stores 2, two updates count it down and the
  // third reads the next step; 0 and 1 both last one update.
  h.wait = step->param ? (u16)(step->param - 1) : 0;
}

void BillboardActorSys_UpdateActors(BillboardActorSys *sys) {
  for (u16 i = 0; i < sys->actorMax; i++) {
    BillboardActorHandle &h = sys->handles[i];
    if (h.actor == BB_NONE) continue;
    // Runs before the animation, so a change it makes shows in the same update. If it deletes its
    // own actor, the cleared table makes Animate return at once.
    if (h.callback) h.callback(sys, i, h.userData);
    Animate(sys, h);
  }
}

void BillboardActorSys_Draw(BillboardActorSys *sys, const QJL_G3DCamera *camera, const QJL_G3DLight *lightSet) {
  BillboardActorScene_Draw(sys->scene, camera, lightSet);
}

void BillboardActorSys_SetActorVisible(BillboardActorSys *sys, u16 index, u32 flag) {
  BillboardActorScene_SetActorHidden(sys->scene, (u16)sys->handles[index].actor, &flag);
}

BOOL BillboardActorSys_IsActorVisible(const BillboardActorSys *sys, u16 index) {
  return BillboardActorScene_IsActorVisible(sys->scene, (u16)sys->handles[index].actor);
}

void BillboardActorSys_SetActorLight(BillboardActorSys *sys, u16 index, BOOL on, u32 light) {
  const u16 actor = (u16)sys->handles[index].actor;
  if (on) BillboardActorScene_EnableActorLight(sys->scene, actor, (u8)(1u << light));
  else BillboardActorScene_DisableActorLight(sys->scene, actor, (u8)(1u << light));
}

void BillboardActorSys_SetActorAnimating(BillboardActorSys *sys, u16 index, u32 flag) {
  sys->handles[index].animating = flag;
}

// The table is kept by pointer and must outlive its use. The animating flag is left alone, and it
// is off on a new handle, so BillboardActorSys_SetActorAnimating is needed as well.
void BillboardActorSys_SetActorAnims(BillboardActorSys *sys, u16 index, const BillboardActorStep *const *table,
                                     u16 count) {
  BillboardActorHandle &h = sys->handles[index];
  h.anims = table;
  h.animCount = count;
  h.anim = 0;
  Restart(h);
}

void BillboardActorSys_SetActorAnim(BillboardActorSys *sys, u16 index, u16 anim) {
  sys->handles[index].anim = anim;
  Restart(sys->handles[index]);
}

u16 BillboardActorSys_GetActorAnim(const BillboardActorSys *sys, u16 index) { return sys->handles[index].anim; }

void BillboardActorSys_SetActorStep(BillboardActorSys *sys, u16 index, u16 step) {
  // Has to come first, as it sets the step to 0.
  Restart(sys->handles[index]);
  sys->handles[index].step = step;
}

u16 BillboardActorSys_GetActorStep(const BillboardActorSys *sys, u16 index) { return sys->handles[index].step; }
u16 BillboardActorSys_GetSceneActor(const BillboardActorSys *sys, u16 index) { return (u16)sys->handles[index].actor; }
u16 BillboardActorSys_GetMatByActor(const BillboardActorSys *sys, u16 index) { return sys->handles[index].texMat; }

BOOL BillboardActorSys_GetActorLastCmd(const BillboardActorSys *sys, u16 index, u16 *out) {
  *out = sys->handles[index].lastCommand;
  return IsCommand(*out) && *out <= BB_CMD_END;
}

void BillboardActorSys_ShareActorPltt(BillboardActorSys *sys, u16 index, u16 sourceTexMat) {
  BillboardActorHandle &h = sys->handles[index];
  if (h.texMat >= sys->texMatMax || sourceTexMat >= sys->texMatMax) return;
  QJL_G3DRes *r = sys->texMats[sourceTexMat].resource;
  // From here on the actor's frames are copied from the source's resource too, not just its
  // palette. This happens even when there is no transfer function.
  sys->texMats[h.texMat].resource = r;
  if (!r || !sys->transfer) return;
  u32 addr = 0;
  BillboardActorScene_GetMaterialPlttAddr(sys->scene, sys->texMats[h.texMat].material, &addr);
  sys->transfer(1, addr, QJL_G3DResGetTexPaletteData(r), 32);
}

} // namespace QZ_NS
