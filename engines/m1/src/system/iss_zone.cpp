// The zone subsystem: each listed zone has its audible and silent tracks,
// cross-faded when the player crosses into another listed zone.
#include "m1/iss.h"

#include "m1/snd.h"

namespace QZ_NS {

// Keeps a table of zones with a mask of audible tracks, a mask of silent ones and a fade length,
// and blends the BGM from one row to the next. Enabling and zone changes only set up masks and
// counters; the update alone sends volumes. An unlisted zone leaves the row in use standing.
ISSZoneSys *ISSZoneSys_Create(HeapID heap) {
  auto *sys = (ISSZoneSys *)QJL_HeapAllocate(heap, sizeof(ISSZoneSys), TRUE, __FILE_NAME__, __LINE__);
  sys->current = ISS_NONE;
  u8 count = 0;
  u8 *raw = ISS_ReadMemberHeads(ARC_ISS_ZONE, ISS_ZONE_DESC_BYTES, heap, &count);
  sys->count = count;
  sys->descs = (ISSZoneDesc *)QJL_HeapAllocate(heap, count * sizeof(ISSZoneDesc) + 1, TRUE, __FILE_NAME__, __LINE__);
  for (u32 i = 0; i < count; i++) {
    const u8 *r = raw + ISS_ZONE_DESC_BYTES * i;
    sys->descs[i] = {ISS_Get16(r), ISS_Get16(r + 2), ISS_Get16(r + 4), ISS_Get16(r + 6)};
  }
  QJL_HeapFree(raw);
  return sys;
}

void ISSZoneSys_Free(ISSZoneSys *sys) {
  QJL_HeapFree(sys->descs);
  QJL_HeapFree(sys);
}

static u8 DescOf(const ISSZoneSys *sys, u16 zone) {
  for (s32 i = 0; i < sys->count; i++)
    if (sys->descs[i].zone == zone) return (u8)i;
  return ISS_NONE;
}

void ISSZoneSys_Enable(ISSZoneSys *sys, u16 zone) {
  if (sys->enabled) return;
  const u8 found = DescOf(sys, zone);
  // While enabled, current has to be a real index, since ISSZoneSys_ChangeZone reads the old row
  // through it.
  if (found == ISS_NONE) return;
  sys->enabled = 1;
  sys->current = found;
  sys->fadeInMask = sys->descs[found].audible;
  sys->fadeOutMask = sys->descs[found].silent;
  // One frame makes the first update send full volume and silence directly.
  sys->fadeFrames = 1;
  sys->fadeCounter = 0;
}

void ISSZoneSys_Disable(ISSZoneSys *sys) { sys->enabled = 0; }

void ISSZoneSys_ChangeZone(ISSZoneSys *sys, u16 zone) {
  if (!sys->enabled) return;
  const u8 found = DescOf(sys, zone);
  if (found == ISS_NONE) return;
  const ISSZoneDesc &was = sys->descs[sys->current], &next = sys->descs[found];
  // Only tracks that change sides fade. With 0x0300 silent before and 0x0100 audible now, just
  // track 8 rises; tracks audible in both rows are not touched.
  sys->fadeInMask = (u16)(was.silent & next.audible);
  sys->fadeOutMask = (u16)(was.audible & next.silent);
  sys->fadeFrames = next.fadeFrames;
  sys->fadeCounter = 0;
  sys->current = found;
}

// A fade of 0 frames never runs, so the share never divides by 0.
void ISSZoneSys_Update(ISSZoneSys *sys) {
  if (!sys->enabled || sys->fadeCounter >= sys->fadeFrames) return;
  sys->fadeCounter++;
  // At frame 3 of 4 the share is 0.75: rising tracks get 95, falling ones 31.
  const float share = (float)sys->fadeCounter / (float)sys->fadeFrames;
  if (sys->fadeInMask) QJL_SndBGMSetVolume(sys->fadeInMask, (s32)(share * 127.0f));
  if (sys->fadeOutMask) QJL_SndBGMSetVolume(sys->fadeOutMask, (s32)(127.0f * (1.0f - share)));
}

} // namespace QZ_NS
