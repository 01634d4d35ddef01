// Fuzz entry of the interactive sound's archives: the input is a member,
// twice over, of one archive that stands for all six; every subsystem is
// made from it, run for a few frames and freed, leaving no block behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/game_data.h"
#include "m1/iss.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static const char *paths[ARC_ISS_3D + 1];
  const char *file = m1fuzz::ScratchArchive();
  for (u32 arc : {ARC_ISS_BGM_INFO, ARC_ISS_CITY, ARC_ISS_ZONE, ARC_ISS_DUNGEON, ARC_ISS_SWITCH, ARC_ISS_3D})
    paths[arc] = file;
  romfix::Bytes member;
  if (size) member.assign(data, data + size);
  if (!romfix::WriteFile(file, romfix::Varc({member, member}))) std::abort();
  QJL_ArcSysInit(paths, ARC_ISS_3D + 1);

  // A player in the zone the member names first, so that lookups find it.
  PlayerState player;
  std::memset(&player, 0, sizeof player);
  if (size >= 2) player.zoneId = (u16)(data[0] | data[1] << 8);

  BGMInfo *info = BGMInfo_Create(0);
  if (BGMInfo_GetISSSubsystem(info, player.zoneId) >= ISS_TYPES) std::abort();
  BGMInfo_Free(info);

  ISSCitySys *city = ISSCitySys_Create(&player, 0);
  ISSRoadSys *road = ISSRoadSys_Create(&player, 0);
  ISSZoneSys *zone = ISSZoneSys_Create(0);
  ISSSwitchSys *sw = ISSSwitchSys_Create(0);
  ISS3DSoundSys *s3d = ISS3DSoundSys_Create(0);
  ISSDungeonSys *dungeon = ISSDungeonSys_Create(nullptr, &player, 0);  // never enabled: no season is read
  ISSDungeonSys_IsZoneRegist(dungeon, player.zoneId);
  for (s32 i = 0; i < sw->setCount; i++)
    if (sw->sets[i]->zoneCount > ISS_SET_ZONES) std::abort();
  ISSCitySys_Enable(city);
  ISSRoadSys_Enable(road);
  ISSZoneSys_Enable(zone, player.zoneId);
  ISSSwitchSys_Enable(sw);
  ISS3DSoundSys_Enable(s3d);
  const VEC_Vec eye = {0, 0, 0}, target = {0, 0, 4096};
  ISS3DSoundSys_SetListener(s3d, &eye, &target);
  ISS3DSoundSys_EnableUnit(s3d, player.zoneId & 15, player.zoneId << 8, 127);
  for (s32 f = 0; f < 8; f++) {
    player.pos = {f << 14, -f << 13, f << 12};
    ISS3DSoundSys_SetUnitLocation(s3d, player.zoneId & 15, &player.pos);
    if (f == 4) {
      ISSCitySys_ChangeZone(city, (u16)(player.zoneId + 1));
      ISSZoneSys_ChangeZone(zone, player.zoneId);
      ISSSwitchSys_ReqSwitchFadeIn(sw, (u32)f);
    }
    ISSCitySys_Update(city);
    ISSRoadSys_Update(road);
    ISSZoneSys_Update(zone);
    ISSSwitchSys_Update(sw);
    ISS3DSoundSys_Update(s3d);
  }
  ISSDungeonSys_Free(dungeon);
  ISS3DSoundSys_Free(s3d);
  ISSSwitchSys_Free(sw);
  ISSZoneSys_Free(zone);
  ISSRoadSys_Free(road);
  ISSCitySys_Free(city);
  if (QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "iss_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
