// The zone part: each listed zone has its own set of sounding tracks, and
// crossing into another zone cross-fades between the two sets.
#include "m2/iss.h"

namespace QZ_NS {

// Fades tracks in and out as the player changes zone, using a table of zone descriptions read from
// the archive. Enabling sets up the first zone's tracks, and a zone change works out which tracks
// differ between the old and new descriptions. The update then moves those two masks over the
// fade's frames.
ISSZoneSys *ISSZoneSys_Create(HeapID heap) {
  ISSZoneSys *sys = (ISSZoneSys *)QJL_HeapAlloc(heap, sizeof(ISSZoneSys), TRUE);
  sys->current = ISS_ZONE_NONE;
  // Members too short for a description are left out.
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_ZONE, ISS_ZONE_DESC_BYTES, (HeapID)(heap | HEAPID_TAIL), &sys->count);
  sys->descs = (ISSZoneDesc *)QJL_HeapAlloc(heap, sys->count * sizeof(ISSZoneDesc), TRUE);
  for (u32 i = 0; i < sys->count; i++) {
    const u8 *r = raw + ISS_ZONE_DESC_BYTES * i;
    sys->descs[i] = {ISS_Read16(r), ISS_Read16(r + 2), ISS_Read16(r + 4), ISS_Read16(r + 6)};
  }
  QJL_HeapFree(raw);
  return sys;
}

void ISSZoneSys_Free(ISSZoneSys *sys) {
  QJL_HeapFree(sys->descs);
  QJL_HeapFree(sys);
}

static u8 DescOf(const ISSZoneSys *sys, u16 zone) {
  for (u32 i = 0; i < sys->count; i++)
    if ((s16)sys->descs[i].zone == (s16)zone) return (u8)i;
  return ISS_ZONE_NONE;
}

void ISSZoneSys_Update(ISSZoneSys *sys) {
  if (!sys->enabled || sys->fadeCounter >= sys->fadeFrames) return;
  sys->fadeCounter++;
  // Frame 1 of 4 gives 0.25, so the incoming tracks get 31 and the outgoing ones 95.
  float share = (float)sys->fadeCounter / (float)sys->fadeFrames;
  if (sys->fadeIn) QJL_SndBGMSetVolume(sys->fadeIn, (s32)(share * 127.0f));
  if (sys->fadeOut) QJL_SndBGMSetVolume(sys->fadeOut, (s32)(127.0f * (1.0f - share)));
}

void ISSZoneSys_Enable(ISSZoneSys *sys, u16 zone) {
  if (sys->enabled) return;
  u8 found = DescOf(sys, zone);
  if (found == ISS_ZONE_NONE) return;
  sys->current = found;
  sys->enabled = 1;
  sys->fadeIn = sys->descs[found].tracksOn;
  sys->fadeOut = sys->descs[found].tracksOff;
  // A fade of one frame makes the next update set the tracks to 127 and 0 directly.
  sys->fadeFrames = 1;
  sys->fadeCounter = 0;
}

void ISSZoneSys_Disable(ISSZoneSys *sys) { sys->enabled = 0; }

void ISSZoneSys_ChangeZone(ISSZoneSys *sys, u16 zone) {
  if (!sys->enabled) return;
  u8 found = DescOf(sys, zone);
  // An unlisted zone leaves the current zone and any running fade alone.
  if (found == ISS_ZONE_NONE) return;
  const ISSZoneDesc &o = sys->descs[sys->current];
  const ISSZoneDesc &n = sys->descs[found];
  // Only tracks that change are faded. With old on 3 and off 12, new on 6 and off 9, mask 4 fades
  // in, mask 1 fades out and track 1 plays on.
  sys->fadeIn = o.tracksOff & n.tracksOn;
  sys->fadeOut = o.tracksOn & n.tracksOff;
  sys->fadeFrames = n.fadeFrames;
  sys->fadeCounter = 0;
  sys->current = found;
}

} // namespace QZ_NS
