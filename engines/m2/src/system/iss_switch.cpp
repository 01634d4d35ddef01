// Switch sets: groups of a piece of music's tracks that scripts fade in and
// out, under a master volume, in the zones the set lists. Requests meant for
// one piece of music wait until it plays.
#include <cstdio>

#include "host/divzero.h"

#include "m2/iss.h"

namespace QZ_NS {

// Mixes groups of music tracks from two factors, a fade per switch and a master fade per set, and
// sends their product to the sound player on each enabled update. The sets are read from the
// archive at creation. Enabling the part picks the first set whose music ID matches the playing
// music, and script calls then act on that current set. Requests tied to a music ID are parked
// until an update finds that music playing. A change to a zone the set does not list resets the
// set and disables the part.
enum : u32 {
  SET_BGM_AT = 0,
  SET_MASKS_AT = 4,
  SET_FADE_AT = 22,
  SET_ZONE_COUNT_AT = 24,
};

// ---------------------------------------------------------------- switch

ISSSwitch *ISSSwitch_Create(HeapID heap) {
  ISSSwitch *sw = (ISSSwitch *)QJL_HeapAlloc(heap, sizeof(ISSSwitch), TRUE);
  sw->state = ISS_SWITCH_OFF;
  return sw;
}

void ISSSwitch_Free(ISSSwitch *sw) { QJL_HeapFree(sw); }

void ISSSwitch_Set(ISSSwitch *sw, u16 fadeFrames, u16 trackMask) {
  sw->fadeFrames = fadeFrames;
  sw->trackMask = trackMask;
}

// Every change of state restarts the counter, so a fade that reverses another one begins at its
// own end of the range and not at the volume reached so far.
static void SetState(ISSSwitch *sw, s32 state) {
  sw->state = state;
  sw->fadeCounter = 0;
}

// A switch that is fading in already counts as on and one that is fading out as off, so repeating
// a request does not restart its fade.
BOOL ISSSwitch_IsOn(const ISSSwitch *sw) { return sw->state == ISS_SWITCH_ON || sw->state == ISS_SWITCH_FADE_IN; }

void ISSSwitch_ReqFadeIn(ISSSwitch *sw) {
  if (!ISSSwitch_IsOn(sw)) SetState(sw, ISS_SWITCH_FADE_IN);
}

void ISSSwitch_ReqFadeOut(ISSSwitch *sw) {
  if (sw->state != ISS_SWITCH_OFF && sw->state != ISS_SWITCH_FADE_OUT) SetState(sw, ISS_SWITCH_FADE_OUT);
}

// Unmute and mute go straight to the end state and drop any fade under way.
void ISSSwitch_Unmute(ISSSwitch *sw) { SetState(sw, ISS_SWITCH_ON); }
void ISSSwitch_Mute(ISSSwitch *sw) { SetState(sw, ISS_SWITCH_OFF); }

void ISSSwitch_Update(ISSSwitch *sw) {
  if (sw->state != ISS_SWITCH_FADE_IN && sw->state != ISS_SWITCH_FADE_OUT) return;
  if (sw->fadeCounter < sw->fadeFrames) sw->fadeCounter++;
  // Tested after the count, so a length of 3 ends the fade on the third update and a length of 0
  // on the first.
  if (sw->fadeCounter >= sw->fadeFrames) SetState(sw, sw->state == ISS_SWITCH_FADE_IN ? ISS_SWITCH_ON : ISS_SWITCH_OFF);
}

// A fade length of 0 comes from the file: the division gives the handheld's
// answer (the dividend) instead of trapping.
static s32 FadeShare(const ISSSwitch *sw) {
  // Multiplying before dividing keeps the fraction in integer arithmetic: frame 2 of 8 gives a
  // quarter of ISS_VOLUME_MAX, rounded down.
  return (s32)(u32)_s32_div_f(sw->fadeCounter * (s32)ISS_VOLUME_MAX, sw->fadeFrames);
}

static s32 SwitchVolume(const ISSSwitch *sw) {
  switch (sw->state) {
  case ISS_SWITCH_ON: return ISS_VOLUME_MAX;
  case ISS_SWITCH_FADE_IN: return FadeShare(sw);
  case ISS_SWITCH_FADE_OUT: return ISS_VOLUME_MAX - FadeShare(sw);
  default: return 0;
  }
}

void ISSSwitch_CommitVolume(const ISSSwitch *sw, s32 master) {
  // Dividing by the maximum brings the product back into range: either factor at 0 silences the
  // tracks, and both at the maximum give the maximum.
  QJL_SndBGMSetVolume(sw->trackMask, master * SwitchVolume(sw) / ISS_VOLUME_MAX);
}

// ---------------------------------------------------------------- switch set

ISSSwitchSet *ISSSwitchSet_Create(HeapID heap) {
  ISSSwitchSet *set = (ISSSwitchSet *)QJL_HeapAlloc(heap, sizeof(ISSSwitchSet), TRUE);
  set->masterState = ISS_MASTER_NONE;
  set->masterVolume = ISS_VOLUME_MAX;
  // The loop variable is a reference to the pointer, so each new switch is stored in the array
  // itself.
  for (ISSSwitch *&sw : set->switches) sw = ISSSwitch_Create(heap);
  return set;
}

void ISSSwitchSet_Free(ISSSwitchSet *set) {
  // The set owns its switches, and they must go first because the set holds the only list of them.
  for (ISSSwitch *sw : set->switches) ISSSwitch_Free(sw);
  QJL_HeapFree(set);
}

void ISSSwitchSet_LoadArcData(ISSSwitchSet *set, u32 member) {
  u32 length = QJL_ArcSysGetDataLength(ARC_ISS_SWITCH, member);
  // A member too short for its fixed fields leaves the set empty.
  if (!ISS_MemberFits(ARC_ISS_SWITCH, member, length, ISS_SET_ZONES_AT)) return;
  u8 raw[ISS_SET_ZONES_AT + 2 * ISS_SET_ZONES];
  // Counts whole two-byte zones after the fixed fields, so 7 bytes hold 3 zones. The subtraction
  // is unsigned and needs a length of at least ISS_SET_ZONES_AT.
  u32 held = (length - ISS_SET_ZONES_AT) / 2;
  // The smaller bound keeps the read inside raw, which has room for ISS_SET_ZONES zones.
  u32 readable = held < ISS_SET_ZONES ? held : ISS_SET_ZONES;
  QJL_ArcSysReadRange(raw, ARC_ISS_SWITCH, member, 0, ISS_SET_ZONES_AT + 2 * readable);
  set->bgm = ISS_Read32(raw + SET_BGM_AT);
  u16 fade = ISS_Read16(raw + SET_FADE_AT);
  // All switches of a set share one fade length, while each has its own track mask.
  for (u32 i = 0; i < ISS_SWITCHES; i++) ISSSwitch_Set(set->switches[i], fade, ISS_Read16(raw + SET_MASKS_AT + 2 * i));
  // More zones than a set holds, or than the member carries, keep the first.
  u32 listed = raw[SET_ZONE_COUNT_AT];
  u32 count = listed < readable ? listed : readable;
  if (count != listed)
    std::fprintf(stderr, "qzport: archive %u, member %u: %u zones listed, the first %u kept\n", ARC_ISS_SWITCH,
                 member, listed, count);
  set->zoneCount = (u8)count;
  for (u32 i = 0; i < count; i++) set->zones[i] = ISS_Read16(raw + ISS_SET_ZONES_AT + 2 * i);
}

static void MasterStep(ISSSwitchSet *set) {
  if (set->masterState == ISS_MASTER_NONE) return;
  if (set->fadeCounter < set->fadeFrames) set->fadeCounter++;
  // Works from the start of the fade and not from the last volume, so rounding does not add up:
  // 100 to 40 over 4 frames gives 85, 70, 55, 40. The divisor is not 0 here, because
  // SetMasterVolumeFade starts a fade only with a frame count above 0.
  s32 moved = set->fadeDistance * set->fadeCounter / set->fadeFrames;
  set->masterVolume = set->masterState == ISS_MASTER_FADE_IN ? set->fadeStart + moved : set->fadeStart - moved;
  if (set->fadeCounter >= set->fadeFrames) set->masterState = ISS_MASTER_NONE;
}

void ISSSwitchSet_Update(ISSSwitchSet *set) {
  MasterStep(set);
  for (ISSSwitch *sw : set->switches) ISSSwitch_Update(sw);
}

// Switch numbers come from scripts: one past the nine reaches nothing.
static ISSSwitch *SwitchOf(const ISSSwitchSet *set, u32 index) {
  return index < ISS_SWITCHES ? set->switches[index] : nullptr;
}

void ISSSwitchSet_ReqSwitchFadeIn(ISSSwitchSet *set, u32 index) {
  if (ISSSwitch *sw = SwitchOf(set, index)) ISSSwitch_ReqFadeIn(sw);
}
void ISSSwitchSet_ReqSwitchFadeOut(ISSSwitchSet *set, u32 index) {
  if (ISSSwitch *sw = SwitchOf(set, index)) ISSSwitch_ReqFadeOut(sw);
}
void ISSSwitchSet_UnmuteSwitch(ISSSwitchSet *set, u32 index) {
  if (ISSSwitch *sw = SwitchOf(set, index)) ISSSwitch_Unmute(sw);
}
void ISSSwitchSet_MuteSwitch(ISSSwitchSet *set, u32 index) {
  if (ISSSwitch *sw = SwitchOf(set, index)) ISSSwitch_Mute(sw);
}
BOOL ISSSwitchSet_IsSwitchOn(const ISSSwitchSet *set, u32 index) {
  const ISSSwitch *sw = SwitchOf(set, index);
  return sw && ISSSwitch_IsOn(sw);
}

void ISSSwitchSet_ResetState(ISSSwitchSet *set) {
  set->masterState = ISS_MASTER_NONE;
  set->masterVolume = set->fadeDistance = set->fadeStart = ISS_VOLUME_MAX;
  set->fadeCounter = set->fadeFrames = 0;
  // After a reset only switch 0 sounds, at full master volume. This changes state alone; the
  // tracks follow at the next ISSSwitchSet_ApplyVolume.
  ISSSwitch_Unmute(set->switches[0]);
  for (u32 i = 1; i < ISS_SWITCHES; i++) ISSSwitch_Mute(set->switches[i]);
}

u32 ISSSwitchSet_GetBGMId(const ISSSwitchSet *set) { return set->bgm; }

BOOL ISSSwitchSet_CheckHasZone(const ISSSwitchSet *set, u16 zone) {
  for (u32 i = 0; i < set->zoneCount; i++)
    if (set->zones[i] == zone) return TRUE;
  return FALSE;
}

void ISSSwitchSet_ApplyVolume(const ISSSwitchSet *set) {
  for (const ISSSwitch *sw : set->switches) ISSSwitch_CommitVolume(sw, set->masterVolume);
}

void ISSSwitchSet_SetMasterVolumeFade(ISSSwitchSet *set, s32 volume, u16 frames) {
  // No frames means the volume is set at once and a running fade is dropped. It also keeps a 0 out
  // of the division in MasterStep.
  if (frames == 0) {
    set->masterVolume = volume;
    set->masterState = ISS_MASTER_NONE;
    return;
  }
  // A request for the volume already reached stops a running fade right there.
  if (volume == set->masterVolume) {
    set->masterState = ISS_MASTER_NONE;
    return;
  }
  set->masterState = volume > set->masterVolume ? ISS_MASTER_FADE_IN : ISS_MASTER_FADE_OUT;
  set->fadeCounter = 0;
  set->fadeFrames = frames;
  // The distance is kept positive; the direction lives in masterState.
  set->fadeDistance = volume > set->masterVolume ? volume - set->masterVolume : set->masterVolume - volume;
  // Starting from the present volume lets a new fade take over from an unfinished one without a
  // jump.
  set->fadeStart = set->masterVolume;
}

// ---------------------------------------------------------------- switch part

ISSSwitchSys *ISSSwitchSys_Create(HeapID heap) {
  ISSSwitchSys *sys = (ISSSwitchSys *)QJL_HeapAlloc(heap, sizeof(ISSSwitchSys), TRUE);
  u16 members = QJL_ArcSysGetDataMax(ARC_ISS_SWITCH);
  // The set count is stored in eight bits, so members past the first 255 are left out.
  if (members > 0xFF) members = 0xFF;
  sys->setCount = (u8)members;
  sys->sets = (ISSSwitchSet **)QJL_HeapAlloc(heap, members * sizeof(ISSSwitchSet *), TRUE);
  for (u32 i = 0; i < members; i++) {
    sys->sets[i] = ISSSwitchSet_Create(heap);
    ISSSwitchSet_LoadArcData(sys->sets[i], i);
  }
  return sys;
}

void ISSSwitchSys_Free(ISSSwitchSys *sys) {
  for (u32 i = 0; i < sys->setCount; i++) ISSSwitchSet_Free(sys->sets[i]);
  QJL_HeapFree(sys->sets);
  QJL_HeapFree(sys);
}

void ISSSwitchSys_Update(ISSSwitchSys *sys) {
  if (!sys->enabled) return;
  s32 playing = (s32)QJL_SndBGMGetID();
  // Requests are handled before the fades advance and the volumes are sent, so a mute is heard in
  // the same update.
  for (ISSSwitchMuteRequest &r : sys->mute) {
    // A request for other music, or one made while no set is current, stays in its slot for a
    // later update.
    if (!r.enabled || !sys->current || r.bgm != playing) continue;
    // A negative index turns into a large unsigned one and reaches no switch.
    if (r.unmute) ISSSwitchSet_UnmuteSwitch(sys->current, (u32)r.switchIndex);
    else ISSSwitchSet_MuteSwitch(sys->current, (u32)r.switchIndex);
    r = ISSSwitchMuteRequest{};
  }
  ISSSwitchMasterRequest &m = sys->master;
  if (m.enabled && sys->current && m.bgm == playing) {
    ISSSwitchSet_SetMasterVolumeFade(sys->current, m.volume, (u16)m.frames);
    m = ISSSwitchMasterRequest{};
  }
  if (sys->current) {
    ISSSwitchSet_Update(sys->current);
    ISSSwitchSet_ApplyVolume(sys->current);
  }
}

void ISSSwitchSys_Enable(ISSSwitchSys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  u32 playing = QJL_SndBGMGetID();
  ISSSwitchSet *found = nullptr;
  for (u32 i = 0; i < sys->setCount && !found; i++)
    if (ISSSwitchSet_GetBGMId(sys->sets[i]) == playing) found = sys->sets[i];
  // With the same set as before, its switches and master volume carry on as they were.
  if (found == sys->current) return;
  // Without a match the part is enabled with no current set, and its updates send nothing.
  sys->current = found;
  if (found) {
    ISSSwitchSet_ResetState(found);
    ISSSwitchSet_ApplyVolume(found);
  }
}

void ISSSwitchSys_Disable(ISSSwitchSys *sys) { sys->enabled = 0; }

void ISSSwitchSys_ChangeZone(ISSSwitchSys *sys, u16 zone) {
  if (!sys->enabled) return;
  if (sys->current && ISSSwitchSet_CheckHasZone(sys->current, zone)) return;
  // The set stays current after the reset, so enabling again during the same music keeps it and
  // returns early.
  if (sys->current) ISSSwitchSet_ResetState(sys->current);
  ISSSwitchSys_Disable(sys);
}

void ISSSwitchSys_ReqSwitchFadeIn(ISSSwitchSys *sys, u32 index) {
  if (sys->current) ISSSwitchSet_ReqSwitchFadeIn(sys->current, index);
}
void ISSSwitchSys_ReqSwitchFadeOut(ISSSwitchSys *sys, u32 index) {
  if (sys->current) ISSSwitchSet_ReqSwitchFadeOut(sys->current, index);
}
BOOL ISSSwitchSys_IsSwitchOn(const ISSSwitchSys *sys, u32 index) {
  return sys->current && ISSSwitchSet_IsSwitchOn(sys->current, index);
}

void ISSSwitchSys_SeqMasterVolumeFade(ISSSwitchSys *sys, s32 volume, u16 frames) {
  // Acts on the current set at once, whatever music plays, unlike
  // ISSSwitchSys_ReqMasterVolumeChange.
  if (sys->current) ISSSwitchSet_SetMasterVolumeFade(sys->current, volume, frames);
}

void ISSSwitchSys_ResetSwitches(ISSSwitchSys *sys) {
  if (sys->current) ISSSwitchSet_ResetState(sys->current);
}

void ISSSwitch_ReqSwitchMuteStateChange(ISSSwitchSys *sys, s32 index, BOOL unmute, s32 bgm) {
  for (ISSSwitchMuteRequest &r : sys->mute) {
    // The first free slot is taken; with every slot in use the request is dropped.
    if (r.enabled) continue;
    r = ISSSwitchMuteRequest{1, unmute ? 1 : 0, bgm, index};
    return;
  }
}

void ISSSwitchSys_ResetMuteStateChangeRequests(ISSSwitchSys *sys) {
  for (ISSSwitchMuteRequest &r : sys->mute) r = ISSSwitchMuteRequest{};
}

void ISSSwitchSys_ReqMasterVolumeChange(ISSSwitchSys *sys, s32 volume, s32 frames, s32 bgm) {
  // There is one slot, so the first request holds it until an update carries it out or it is
  // reset.
  if (!sys->master.enabled) sys->master = ISSSwitchMasterRequest{1, bgm, volume, frames};
}

void ISSSwitchSys_ResetMasterVolumeChangeRequest(ISSSwitchSys *sys) { sys->master = ISSSwitchMasterRequest{}; }

} // namespace QZ_NS
