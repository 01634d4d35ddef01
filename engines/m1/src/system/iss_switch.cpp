// The switch subsystem: per BGM a set of nine track groups that scripts
// fade in and out, reset when the player leaves the set's zones.
#include "m1/iss.h"

#include <cstdio>

#include "m1/snd.h"

namespace QZ_NS {

// Keeps one set of nine switches per archive member, each a track mask whose volume fades between
// silent and full. Enabling picks the set whose BGM number matches the playing one; fade requests
// then only change a switch's state, and the update steps the counters and sends the volumes.
// Leaving the set's zones resets the switches and disables the subsystem, so it must be enabled
// again before a fade can run.
enum : u32 {
  SET_MASKS_AT = 4,
  SET_FRAMES_AT = 22,
  SET_ZONE_COUNT_AT = 24,
  SET_ZONES_AT = 25,
};

// ---------------------------------------------------------------- one switch

void ISSSwitch_ReqFadeIn(ISSSwitch *sw) {
  // A switch that is on or rising is left alone, so a repeated request does not restart the fade.
  if (sw->state == ISS_SWITCH_ON || sw->state == ISS_SWITCH_FADE_IN) return;
  sw->state = ISS_SWITCH_FADE_IN;
  // The count starts at 0 whatever came before: a fade-in asked for halfway through a fade-out
  // begins from silence.
  sw->fadeCounter = 0;
}

void ISSSwitch_ReqFadeOut(ISSSwitch *sw) {
  if (sw->state == ISS_SWITCH_OFF || sw->state == ISS_SWITCH_FADE_OUT) return;
  sw->state = ISS_SWITCH_FADE_OUT;
  sw->fadeCounter = 0;
}

void ISSSwitch_Update(ISSSwitch *sw) {
  if (sw->state != ISS_SWITCH_FADE_IN && sw->state != ISS_SWITCH_FADE_OUT) return;
  // With 30 frames the 30th update both fills the counter and ends the fade. With 0 frames the
  // counter stays 0 and the first update ends it.
  if (sw->fadeCounter < sw->fadeFrames) sw->fadeCounter++;
  if (sw->fadeCounter >= sw->fadeFrames) sw->state = sw->state == ISS_SWITCH_FADE_IN ? ISS_SWITCH_ON : ISS_SWITCH_OFF;
}

// A fade is over before its frames could be 0.
s32 ISSSwitch_GetVolume(const ISSSwitch *sw) {
  switch (sw->state) {
    case ISS_SWITCH_ON:
      return ISS_VOLUME_MAX;
    case ISS_SWITCH_FADE_IN:
      // Multiplying before dividing matters in whole numbers: at 15 of 60 frames this gives a
      // quarter of the maximum, where dividing first would give 0 until the last frame.
      return sw->fadeFrames ? sw->fadeCounter * ISS_VOLUME_MAX / sw->fadeFrames : ISS_VOLUME_MAX;
    case ISS_SWITCH_FADE_OUT:
      return sw->fadeFrames ? ISS_VOLUME_MAX - sw->fadeCounter * ISS_VOLUME_MAX / sw->fadeFrames : 0;
    default:
      return 0;
  }
}

// Tells where the switch is heading, not what is heard: a fade-in counts as on from its first
// frame, a fade-out as off.
BOOL ISSSwitch_IsOn(const ISSSwitch *sw) { return sw->state == ISS_SWITCH_ON || sw->state == ISS_SWITCH_FADE_IN; }

// ---------------------------------------------------------------- a set

// Switch 0 on, the others off.
static void ResetSet(ISSSwitchSet *set) {
  for (u32 i = 0; i < ISS_SWITCHES; i++) {
    set->switches[i]->state = i == 0 ? ISS_SWITCH_ON : ISS_SWITCH_OFF;
    set->switches[i]->fadeCounter = 0;
  }
}

static void CommitSet(const ISSSwitchSet *set) {
  for (const ISSSwitch *sw : set->switches)
    QJL_SndBGMSetVolume(sw->trackMask, ISS_VOLUME_MAX * ISSSwitch_GetVolume(sw) / ISS_VOLUME_MAX);
}

void ISSSwitchSet_Load(ISSSwitchSet *set, const u8 *file, u32 size) {
  // Bytes 0 to 24 are the fixed part; a shorter file leaves the set as it was.
  if (size < SET_ZONES_AT) return;
  set->bgm = (s32)ISS_Get32(file);
  // One fade length serves all switches of the set.
  const u16 frames = ISS_Get16(file + SET_FRAMES_AT);
  for (u32 i = 0; i < ISS_SWITCHES; i++) {
    set->switches[i]->trackMask = ISS_Get16(file + SET_MASKS_AT + 2 * i);
    set->switches[i]->fadeFrames = frames;
  }
  u32 zones = file[SET_ZONE_COUNT_AT];
  // The count byte is held to the room in the set and to the whole zone numbers left in the file.
  // A file of 31 bytes has 6 after the fixed part, so at most 3 zones are read.
  if (zones > ISS_SET_ZONES) zones = ISS_SET_ZONES;
  if (zones > (size - SET_ZONES_AT) / 2) zones = (size - SET_ZONES_AT) / 2;
  set->zoneCount = (u8)zones;
  for (u32 i = 0; i < zones; i++) set->zones[i] = ISS_Get16(file + SET_ZONES_AT + 2 * i);
}

static ISSSwitchSet *CreateSet(HeapID heap, QJL_ArcTool *tool, u32 member) {
  auto *set = (ISSSwitchSet *)QJL_HeapAllocate(heap, sizeof(ISSSwitchSet), TRUE, __FILE_NAME__, __LINE__);
  for (ISSSwitch *&sw : set->switches) {
    sw = (ISSSwitch *)QJL_HeapAllocate(heap, sizeof(ISSSwitch), TRUE, __FILE_NAME__, __LINE__);
    sw->state = ISS_SWITCH_OFF;
  }
  const u32 size = QJL_ArcToolGetDataLength(tool, member);
  if (size < SET_ZONES_AT) {
    std::fprintf(stderr, "qzport: archive %u, member %u: %u bytes, a switch set needs %u; it plays no switches\n",
                 (unsigned)ARC_ISS_SWITCH, (unsigned)member, (unsigned)size, (unsigned)SET_ZONES_AT);
    // The set is still returned with its switches allocated, so freeing needs no special case.
    set->bgm = -1;
    return set;
  }
  u8 *file = (u8 *)QJL_HeapAllocate((HeapID)(heap | HEAPID_TAIL), size, FALSE, __FILE_NAME__, __LINE__);
  QJL_ArcToolRead(tool, member, file);
  ISSSwitchSet_Load(set, file, size);
  // Loading copied the values out, so the set keeps no pointer into this buffer.
  QJL_HeapFree(file);
  return set;
}

static void FreeSet(ISSSwitchSet *set) {
  for (ISSSwitch *sw : set->switches) QJL_HeapFree(sw);
  QJL_HeapFree(set);
}

static BOOL SetHasZone(const ISSSwitchSet *set, u16 zone) {
  for (u32 i = 0; i < set->zoneCount; i++)
    if (set->zones[i] == zone) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- the subsystem

ISSSwitchSys *ISSSwitchSys_Create(HeapID heap) {
  auto *sys = (ISSSwitchSys *)QJL_HeapAllocate(heap, sizeof(ISSSwitchSys), TRUE, __FILE_NAME__, __LINE__);
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(ARC_ISS_SWITCH, (HeapID)(heap | HEAPID_TAIL));
  sys->setCount = QJL_ArcToolGetDataMax(tool);
  sys->sets = (ISSSwitchSet **)QJL_HeapAllocate(heap, sys->setCount * sizeof(ISSSwitchSet *) + 1, TRUE,
                                                __FILE_NAME__, __LINE__);
  for (s32 i = 0; i < sys->setCount; i++) sys->sets[i] = CreateSet(heap, tool, (u32)i);
  QJL_ArcToolFree(tool);
  return sys;
}

void ISSSwitchSys_Free(ISSSwitchSys *sys) {
  // The sets go first, as they are reached through the array freed next.
  for (s32 i = 0; i < sys->setCount; i++) FreeSet(sys->sets[i]);
  QJL_HeapFree(sys->sets);
  QJL_HeapFree(sys);
}

void ISSSwitchSys_Enable(ISSSwitchSys *sys) {
  if (sys->enabled) return;
  sys->enabled = 1;
  const s32 bgm = QJL_SndBGMGetID();
  ISSSwitchSet *found = nullptr;
  for (u32 i = 0; i < (u8)sys->setCount; i++) {
    if (sys->sets[i]->bgm == bgm) {
      found = sys->sets[i];
      break;
    }
  }
  // Enabling again on the same BGM keeps the switches as they stand; ISSSwitchSys_ChangeZone has
  // already reset them if the player left the zones.
  if (found == sys->current) return;
  sys->current = found;
  // Without a set for this BGM current is null, which makes requests and updates do nothing.
  if (!found) return;
  ResetSet(found);
  CommitSet(found);
}

void ISSSwitchSys_Disable(ISSSwitchSys *sys) { sys->enabled = 0; }

void ISSSwitchSys_ChangeZone(ISSSwitchSys *sys, u16 zone) {
  // With no current set, any zone change disables the subsystem.
  if (!sys->enabled || (sys->current && SetHasZone(sys->current, zone))) return;
  // Only the states change here. No volume is sent until the subsystem is enabled again.
  if (sys->current) ResetSet(sys->current);
  ISSSwitchSys_Disable(sys);
}

void ISSSwitchSys_Update(ISSSwitchSys *sys) {
  if (!sys->enabled || !sys->current) return;
  for (ISSSwitch *sw : sys->current->switches) ISSSwitch_Update(sw);
  CommitSet(sys->current);
}

void ISSSwitchSys_ReqSwitchFadeIn(ISSSwitchSys *sys, u32 index) {
  if (sys->current && index < ISS_SWITCHES) ISSSwitch_ReqFadeIn(sys->current->switches[index]);
}

void ISSSwitchSys_ReqSwitchFadeOut(ISSSwitchSys *sys, u32 index) {
  if (sys->current && index < ISS_SWITCHES) ISSSwitch_ReqFadeOut(sys->current->switches[index]);
}

BOOL ISSSwitchSys_IsSwitchOn(const ISSSwitchSys *sys, u32 index) {
  return sys->current && index < ISS_SWITCHES && ISSSwitch_IsOn(sys->current->switches[index]);
}

} // namespace QZ_NS
