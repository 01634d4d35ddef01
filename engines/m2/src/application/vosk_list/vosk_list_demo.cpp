// The party list's form changes: the checks asked when an item is held or
// used, the changes to the creature, the party, the bag and the save, and
// the short scene over the creature's plate (particles, a sound, the plate
// redrawn, the cry and a closing message; for a fusion a white wipe).
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/bag_save.h"
#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/particle.h"
#include "m2/resort.h"
#include "m2/rtc_cache.h"
#include "m2/season.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/vosk_list.h"
#include "m2/vosk_voice.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Per row: the particle resource member of the list's archive and its
// number of emitters.
QZ_MACHDATA static u8 sParticleResources[8][2] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_demo_sParticleResources", sParticleResources, "u8")
// The moves that follow the fused creature's form, one column per form.
QZ_MACHDATA static u16 sSnygyMoves[2][3] = {};
QZ_ASSET(QZ_GAME_CODE, "vosk_list_demo_sSnygyMoves", sSnygyMoves, "u16")

namespace {
enum : u32 {
  LIST_ARC = 75,
  PARTICLE_WORK = 40960,
  LAYER_MSG = 0,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_MOVES = 54,
  P_PP = 58,
  P_PP_UPS = 62,
  P_FATEFUL = 109,
  P_FORM = 111,
  P_STATUS = 157,
  P_HP = 160,
  SPECIES_ORIGIN = 487,
  ITEM_ORIGIN = 112,
  SPECIES_SKY = 492,
  SPECIES_FUSED = 646,
  SPECIES_FUSED_WITH_SECOND = 644,
  SKY_REFUSED_STATUS = 32,
  KIND_ORIGIN = 1,
  KIND_ALTERED = 2,
  KIND_SKY = 3,
  KIND_FUSE = 4,
  KIND_SEPARATE = 5,
  KIND_TOGGLE = 6,
  ARG_SEPARATE = 2,
  // Both checks share one numbering: 0 means the fusion may go on, 1 the separation, and 2 to 5
  // are refusals. A caller cannot simply test for zero.
  FUSE_OK = 0,
  SEPARATE_OK = 1,
  FUSE_NOT_SPECIES = 2,
  FUSE_FAINTED = 3,
  FUSE_FORM = 4,
  SEPARATE_FULL = 5,
  SE_FUSION_FLASH = 2171,
  SE_PLAYER = 1,
  WHITE = 0x7FFF,
  MSG_DONE = 178,
  STATE_SCENE = 15,
  STATE_SCENE_END = 16,
  STATE_LEAVE = 19,
  SHORTCUT_FUSING = 7,
  SHORTCUT_SEPARATING = 8,
  ENTRY_IN_USE_LAST = 5,
  CRY_PAN = 64,
};
// What one kind of scene needs. The rows index sParticleResources, and 0xFF works as "none"
// because CreateParticles turns away any row from 8 up.
struct Setup {
  u8 row0, row1;  // 0xFF: none
  u8 frames;
  u16 sound;
};
} // namespace

static HeapID Heap(const VoskListWork *w) { return (HeapID)w->heapId; }
// A missing creature reads as 0 for any parameter, so the species tests in the checks refuse it
// without a test of their own.
static u32 Get(PartyVsk *c, u32 p) { return c ? VoskParty_GetParam(c, p, nullptr) : 0; }
static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
// Gives null for a slot outside the party. The negative test comes first, because the cast would
// turn -1 into a huge number.
static PartyVsk *At(VoskListWork *w, s32 slot) {
  VoskParty *party = w->param->party;
  if (!party || slot < 0 || (u32)slot >= VoskParty_GetVskCount(party)) return nullptr;
  return VoskParty_GetVsk(party, (u32)slot);
}

// ---------------------------------------------------------------- checks

BOOL VoskListDemo_CanBecomeOrigin(VoskListWork *, PartyVsk *c) {
  // Holding the item is part of the condition; the reverse change below asks for form 1 without
  // the item, so the two can never both apply.
  return Get(c, P_SPECIES) == SPECIES_ORIGIN && Get(c, P_ITEM) == ITEM_ORIGIN && Get(c, P_FORM) == 0;
}

BOOL VoskListDemo_CanBecomeAltered(VoskListWork *, PartyVsk *c) {
  return Get(c, P_SPECIES) == SPECIES_ORIGIN && Get(c, P_FORM) == 1 && Get(c, P_ITEM) != ITEM_ORIGIN;
}

BOOL VoskListDemo_CanBecomeSky(VoskListWork *w, PartyVsk *c) {
  if (Get(c, P_SPECIES) != SPECIES_SKY || Get(c, P_FORM) != 0 || Get(c, P_FATEFUL) != 1) return FALSE;
  // The status is tested as a bit mask, so whatever else is set beside this bit does not matter.
  if (Get(c, P_STATUS) & SKY_REFUSED_STATUS) return FALSE;
  RTC_Time now;
  RTC_GetCachedTime(&now);
  const u32 season = w->param->season;
  // The start hour counts and the end hour does not: if the season gave 6 and 20, the change would
  // work from 6:00 to 19:59.
  return now.hour >= GetLightChangeHoursForSeasons(season, 0) && now.hour < GetLightChangeHoursForSeasons(season, 3);
}

BOOL VoskListDemo_CanBecomeBeiseith(VoskListWork *, PartyVsk *c) {
  // The form is not asked for, since the change goes both ways.
  const u32 species = Get(c, P_SPECIES);
  return species == 641 || species == 642 || species == 645;
}

// Only the unfused form of a creature that has not fainted can fuse. The order decides which
// refusal is reported when several apply: species, then form, then HP.
u32 VoskListDemo_CheckFuse(VoskListWork *w) {
  PartyVsk *c = w->target;
  if (Get(c, P_SPECIES) != SPECIES_FUSED) return FUSE_NOT_SPECIES;
  if (Get(c, P_FORM) != 0) return FUSE_FORM;
  if (Get(c, P_HP) == 0) return FUSE_FAINTED;
  return FUSE_OK;
}

u32 VoskListDemo_CheckSeparate(VoskListWork *w) {
  PartyVsk *c = w->target;
  if (Get(c, P_SPECIES) != SPECIES_FUSED) return FUSE_NOT_SPECIES;
  if (Get(c, P_FORM) == 0) return FUSE_FORM;
  // Separate puts the kept creature back into the party, which needs a free place.
  if (w->param->party && VoskParty_GetVskCount(w->param->party) >= VOSK_LIST_PARTY_MAX) return SEPARATE_FULL;
  return SEPARATE_OK;
}

// ---------------------------------------------------------------- changes

static void ChangeForm(VoskListWork *w, PartyVsk *c, u32 form) {
  // The form changes first, so that the creature is entered in voskZuv with its new form.
  VoskParty_ChangeForme(c, form);
  if (w->param->voskZuv) addVskToZuv((VoskZuvSave *)w->param->voskZuv, VoskParty_ToBoxVsk(c));
}

void VoskListDemo_SetOrigin(VoskListWork *w, PartyVsk *c) { ChangeForm(w, c, 1); }
void VoskListDemo_SetSky(VoskListWork *w, PartyVsk *c) { ChangeForm(w, c, 1); }
void VoskListDemo_SetAltered(VoskListWork *w, PartyVsk *c) { ChangeForm(w, c, 0); }
// Form 0 becomes 1 and any other form goes back to 0.
void VoskListDemo_ToggleBeiseith(VoskListWork *w, PartyVsk *c) { ChangeForm(w, c, Get(c, P_FORM) == 0 ? 1 : 0); }

// Swaps each known move for the one in the same row of sSnygyMoves under the column of the new
// form. Moves that are not in the table stay. Both columns must be 0 to 2, or nothing happens.
static void ChangeSnygyMoves(PartyVsk *c, u32 from, u32 to) {
  if (from > 2 || to > 2) return;
  for (u32 s = 0; s < 4; s++) {
    const u32 move = Get(c, P_MOVES + s);
    // An empty move slot is left empty and is not looked up.
    if (move == 0) continue;
    for (const u16 *row : sSnygyMoves) {
      if (row[from] != move) continue;
      Set(c, P_MOVES + s, row[to]);
      // The PP are capped and not refilled: with a new maximum of 5, 10 left becomes 5 and 3 left
      // stays 3.
      const u32 max = QVL_MoveGetMaxPP(row[to], Get(c, P_PP_UPS + s));
      if (Get(c, P_PP + s) > max) Set(c, P_PP + s, max);
      break;
    }
  }
}

// Kind 0 or 1 gives form 1 or 2. The test comes before the first change, so a missing creature or
// save leaves the party as it was.
static void Fuse(VoskListWork *w, u32 kind, s32 snygySlot, s32 partnerSlot) {
  VoskListParam *p = w->param;
  PartyVsk *snygy = At(w, snygySlot), *partner = At(w, partnerSlot);
  if (!snygy || !partner || !p->flaeftMolythSave) return;
  // The partner must be stored before it leaves the party, as this copy is what Separate gives
  // back. The removal comes after the changes to snygy, since it can move the party's members to
  // other slots.
  FlaeftMolythSave_SetVsk(p->flaeftMolythSave, partner);
  ChangeSnygyMoves(snygy, 0, kind + 1);
  ChangeForm(w, snygy, kind + 1);
  VoskParty_RemoveVsk(p->party, (u32)partnerSlot);
  if (p->bag) BagSave_SwitchOwnedROVAvuzirod(p->bag, 0);
  if (p->shortcutSave) ShortcutSave_SwitchROVAvuzirod(p->shortcutSave, SHORTCUT_FUSING);
}

static void Separate(VoskListWork *w, PartyVsk *snygy) {
  VoskListParam *p = w->param;
  if (!snygy || !p->flaeftMolythSave) return;
  // The form is read before it is reset, because it names the column the current moves stand in.
  const u32 form = Get(snygy, P_FORM);
  ChangeSnygyMoves(snygy, form, 0);
  VoskParty_ChangeForme(snygy, 0);
  // This needs a free place in the party, the condition VoskListDemo_CheckSeparate tests. With no
  // kept creature nothing is added.
  if (PartyVsk *kept = FlaeftMolythSave_GetVsk(p->flaeftMolythSave)) VoskParty_AddVsk(p->party, kept);
  if (p->bag) BagSave_SwitchOwnedROVAvuzirod(p->bag, 1);
  if (p->shortcutSave) ShortcutSave_SwitchROVAvuzirod(p->shortcutSave, SHORTCUT_SEPARATING);
}

// ---------------------------------------------------------------- the scene's set-up

static void CreateParticles(VoskListWork *w, u32 system, u32 row, s32 slot) {
  // Turns away the 0xFF row and slots without a plate. The system's places in the work then stay
  // null, and the scene runs without these particles.
  if (row >= 8 || slot < 0 || slot >= (s32)VOSK_LIST_PARTY_MAX) return;
  const HeapID heap = Heap(w);
  void *resource = Particle_ReadResource(LIST_ARC, sParticleResources[row][0], heap);
  if (!resource) return;
  void *work = QJL_HeapAlloc(heap, PARTICLE_WORK, TRUE);
  if (!work) {
    QJL_HeapFree(resource);
    return;
  }
  Particle *ps = Particle_CreateSystem(work, PARTICLE_WORK, TRUE, heap);
  if (!ps) {
    QJL_HeapFree(resource);
    QJL_HeapFree(work);
    return;
  }
  // The work records the system only once both allocations have succeeded. The failures above free
  // what they took themselves, so VoskListDemo_End sees either a complete pair or nothing.
  w->particleWork[system] = work;
  w->particleSystems[system] = ps;
  Particle_SetResource(ps, resource, 0, QJL_VBlankGetTCBMgr());
  s16 x, y;
  VoskListPlate_GetCursorPos(w->plates[slot], &x, &y);
  // Turns the plate's cursor position into fixed point, where 4096 is 1.0 and 38 pixels make one
  // unit. A cursor at 78, 34 gives 38 * 4096 / 38 = 4096 on both axes.
  const VEC_Vec at = {(s32)(x - 40) * 4096 / 38, (s32)(y + 4) * 4096 / 38, 64 * 4096};
  const u32 emitters = sParticleResources[row][1];
  for (u32 e = 0; e < emitters; e++) Particle_CreateEmitter(ps, e, &at);
}

// Returns false for an unknown kind and leaves s unset, so the caller must not read it then.
static bool SetupOf(const VoskListWork *w, Setup *s) {
  switch (w->demoKind) {
  case KIND_ORIGIN:
  case KIND_ALTERED: *s = {0, 0xFF, 65, 1603}; return true;
  case KIND_SKY: *s = {1, 0xFF, 38, 1604}; return true;
  // The fusion is the one kind with two effects. demoArg 0 takes row 3 and sound 2169, demoArg 1
  // takes row 4 and sound 2168.
  case KIND_FUSE: *s = {2, (u8)(w->demoArg + 3), 110, (u16)(w->demoArg == 0 ? 2169 : 2168)}; return true;
  case KIND_SEPARATE: {
    // The effect depends on the creature about to come back, which is still in the save at this
    // point. If there is none, its species reads as 0 and row 5 is used.
    PartyVsk *kept = w->param->flaeftMolythSave ? FlaeftMolythSave_GetVsk(w->param->flaeftMolythSave) : nullptr;
    *s = {(u8)(Get(kept, P_SPECIES) == SPECIES_FUSED_WITH_SECOND ? 6 : 5), 0xFF, 130, 2170};
    return true;
  }
  case KIND_TOGGLE: *s = {7, 0xFF, 25, 2267}; return true;
  default: return false;
  }
}

static void SetupParticles(VoskListWork *w) {
  Setup s;
  if (!SetupOf(w, &s)) return;
  w->demoFrames = s.frames;
  w->demoSound = s.sound;
  if (w->demoKind == KIND_FUSE) {
    // In a fusion secondCursor is the slot of the creature that stays and cursor that of its
    // partner, the same roles as in the call to Fuse.
    CreateParticles(w, 0, s.row0, w->secondCursor);
    CreateParticles(w, 1, s.row1, w->cursor);
  } else {
    CreateParticles(w, 0, s.row0, w->cursor);
  }
}

// Begins the scene for the demoKind and demoArg set beforehand. VoskListDemo_Update then runs it,
// and VoskListDemo_End must follow to release the particles and bring the background back.
void VoskListDemo_Start(VoskListWork *w) {
  w->frameCount = 0;
  // CreateParticles may give up early, and VoskListDemo_End frees whatever is not null, so old
  // pointers must not remain.
  w->particleWork[0] = w->particleWork[1] = nullptr;
  w->particleSystems[0] = w->particleSystems[1] = nullptr;
  // The 3D picture is shown through BG0, so the text layer has to give it up before 3D is set up.
  VoskList_ReleaseBG0();
  VoskList_Init3D(w);
  SetupParticles(w);
  w->seq = STATE_SCENE;
  w->demoStep = 0;
}

// ---------------------------------------------------------------- every frame

static BOOL UpdateForm(VoskListWork *w) {
  switch (w->demoStep) {
  case 0:
    QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
    QJL_SndSEPlay(w->demoSound);
    w->demoStep = 1;
    [[fallthrough]];
  case 1:
    // Step 0 falls through, so the first update already counts. With 65 frames the plate is
    // redrawn on the 66th update.
    if (++w->frameCount > w->demoFrames) {
      if (w->cursor >= 0 && w->cursor < (s32)VOSK_LIST_PARTY_MAX)
        VoskListPlate_SetVsk(w, w->plates[w->cursor], w->target, 0);
      w->demoStep = 2;
    }
    return FALSE;
  case 2:
    // The cry waits until the first system has no emitters left and no sound is playing, so that
    // it does not mix with the scene's own sound.
    if ((w->particleSystems[0] && Particle_GetEmitterCount(w->particleSystems[0]) != 0) ||
        QJL_SndPlayerIsActiveAny())
      return FALSE;
    w->cryPlayer = VoskVoice_Play(Get(w->target, P_SPECIES), Get(w->target, P_FORM), CRY_PAN, FALSE, 0, 0, FALSE,
                                  nullptr);
    w->demoStep = 3;
    return FALSE;
  default: return !VoskVoice_IsPlaying(w->cryPlayer);
  }
}

// Makes the plates anew for the party as it now stands. Positions past the last creature get an
// empty plate, and entryCount is counted again from the entries 0 to 5.
static void RebuildPlates(VoskListWork *w) {
  VoskParty *party = w->param->party;
  const u32 count = party ? VoskParty_GetVskCount(party) : 0;
  w->entryCount = 0;
  for (u32 pos = 0; pos < VOSK_LIST_PARTY_MAX; pos++) {
    // The plate is drawn back at its resting place before it is freed.
    VoskListPlate_DrawSlid(w, w->plates[pos], 0);
    VoskListPlate_Free(w, w->plates[pos]);
    w->plates[pos] = pos < count ? VoskListPlate_Create(w, pos, VoskParty_GetVsk(party, pos))
                                 : VoskListPlate_CreateEmpty(w, pos);
    if (VoskListPlate_GetEntry(w->plates[pos]) <= ENTRY_IN_USE_LAST) w->entryCount++;
  }
  for (ClActor *a : {w->cursorActor, w->secondCursorActor})
    if (a) ClActor_SetVisible(a, FALSE);
}

// As UpdateForm, but the party itself changes, so a white wipe hides the screen while the plates
// are rebuilt.
static BOOL UpdateFusion(VoskListWork *w) {
  switch (w->demoStep) {
  case 0:
    QJL_BGSysSetBGEnabled(LAYER_MSG, TRUE);
    QJL_SEPlayKeepVol(w->demoSound, SE_PLAYER);
    w->demoStep = 1;
    [[fallthrough]];
  case 1:
    if (++w->frameCount > w->demoFrames) {
      if (w->demoArg != ARG_SEPARATE) QJL_SndSEPlay(SE_FUSION_FLASH);
      QJL_WipeSet(3, 0, 0, WHITE, 12, 1, Heap(w));
      w->demoStep = 2;
    }
    return FALSE;
  case 2:
    // The party may change only once the screen is fully white and the sound is over; otherwise
    // the player would see the plates being replaced.
    if (!QJL_WipeIsFinished() || QJL_SndPlayerIsActiveAny()) return FALSE;
    if (w->demoArg == ARG_SEPARATE) Separate(w, At(w, w->secondCursor));
    else Fuse(w, w->demoArg, w->secondCursor, w->cursor);
    // Removing a partner from a lower slot moves the fused creature down by one: with the partner
    // in 1 and the creature in 3, both cursors become 2.
    if (w->cursor < w->secondCursor) w->cursor = w->secondCursor = w->secondCursor - 1;
    w->target = At(w, w->cursor);
    RebuildPlates(w);
    w->demoStep = 3;
    return FALSE;
  case 3: {
    // The plates' text must be finished before the cry and the wipe that shows the screen again.
    for (VoskListPlate *p : w->plates)
      if (VoskListPlate_IsPrinting(p)) return FALSE;
    PartyVsk *snygy = At(w, w->secondCursor);
    w->cryPlayer = VoskVoice_Play(Get(snygy, P_SPECIES), Get(snygy, P_FORM), CRY_PAN, FALSE, 0, 0, FALSE, nullptr);
    w->demoStep = 4;
    return FALSE;
  }
  case 4:
    if (VoskVoice_IsPlaying(w->cryPlayer)) return FALSE;
    QJL_WipeSet(3, 1, 1, WHITE, 12, 1, Heap(w));
    w->demoStep = 5;
    return FALSE;
  default: return QJL_WipeIsFinished();
  }
}

// Runs one frame of the scene. The particles are updated and drawn even in the frame that ends it,
// so the picture has no gap before VoskListDemo_End.
void VoskListDemo_Update(VoskListWork *w) {
  BOOL done = FALSE;
  switch (w->demoKind) {
  case KIND_ORIGIN:
  case KIND_ALTERED:
  case KIND_SKY:
  case KIND_TOGGLE: done = UpdateForm(w); break;
  case KIND_FUSE:
  case KIND_SEPARATE: done = UpdateFusion(w); break;
  // An unknown kind ends at once.
  default: done = TRUE; break;
  }
  if (done) w->seq = STATE_SCENE_END;
  Particle_UpdateAll();
  QJL_G3DSysReset();
  Particle_DrawAll();
  QJL_G3DSysReqSwapBuffers();
}

// ---------------------------------------------------------------- end

void VoskListDemo_End(VoskListWork *w) {
  for (u32 i = 0; i < 2; i++) {
    // The system lives in its work memory, so it is deleted before that memory is freed.
    if (w->particleSystems[i]) Particle_DeleteSystem(w->particleSystems[i]), w->particleSystems[i] = nullptr;
    if (w->particleWork[i]) QJL_HeapFree(w->particleWork[i]), w->particleWork[i] = nullptr;
  }
  // Undoes VoskListDemo_Start in reverse order: 3D goes first, then BG0 becomes a text layer
  // again, and the message frame is loaded anew for it.
  VoskList_Exit3D(w);
  VoskList_CreateBG0();
  VoskListMessage_LoadFrame(w, w->message);
  const u32 kind = w->demoKind;
  // Without a known kind there is nothing to report, so the list leaves without a message.
  if (kind < KIND_ORIGIN || kind > KIND_TOGGLE) {
    w->seq = STATE_LEAVE;
    return;
  }
  VoskListMessage_CreateWordSet(w, w->message);
  VoskListMessage_SetVskName(w, w->message, 0, w->target);
  // After the message the list closes, except that an origin or altered change made in field mode
  // goes back to the selection.
  VoskListFunc after = VoskList_MessageDoneExit;
  if ((kind == KIND_ORIGIN || kind == KIND_ALTERED) && w->param->mode == VOSK_LIST_MODE_FIELD)
    after = VoskList_MessageDoneSelect;
  VoskList_ShowMessage(w, MSG_DONE, TRUE, after);
}

} // namespace QZ_NS
