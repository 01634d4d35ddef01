// Fuzz entry of the festival mission archive and of a mission configuration
// from another machine: the input is the archive file. Every mission and
// level is loaded, the species lists read, and each loaded configuration,
// and the input's first 44 bytes taken as one, place spots, people and
// hidden people in a zone of twenty proxy entries.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/arc.h"
#include "m2/fes_gimmick.h"
#include "m2/field_fest_mission.h"
#include "m2/hidden_grove.h"

using namespace QZ_NS;

static void Place(const FestMissionConfig *c, EventData *ed, QJL_ArcTool *arc) {
  static FestSparkleWork spots;
  static FestPeopleWork people;
  FestSparkle_PlaceInZone(&spots, c, ed, 300);
  FesMissionPeople_LoadSpecies(arc, c, &people);
  FesMissionPeople_ChooseInZone(&people, c, ed, 300);
  FesMissionPeople_IsOnSale(c);
  FesMissionPeople_GetObjCode(&people, c);
  FesMissionHollowPerson hollow[FEST_HOLLOW_PEOPLE];
  FesMissionHollow_Setup(hollow, c);
  // The field's operations over the places, without a field.
  static FesGimmick g;
  std::memset(&g, 0, sizeof g);
  g.config = (FestMissionConfig *)c;
  g.missionWork = (u8 *)&spots;
  const VEC_Vec at{};
  FestSparkle_IsOnTile(&g, 0, 0, 0);
  FestSparkle_CheckPickUpGrid(&g, &at);
  g.missionWork = (u8 *)&people;
  FesMissionGimmick_RemoveBlockedPeople(&g, &people);
  g.missionWork = (u8 *)hollow;
  RivalSelect_IsSelectedAndActive(&g, hollow[0].place);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static const char *paths[1] = {m2fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Bytes(data, data + size))) return 0;
  QJL_ArcSysInit(paths, 1);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  static BGEntity proxies[FEST_CANDIDATES];
  static EventData ed;
  std::memset(&ed, 0, sizeof ed);
  for (u32 i = 0; i < FEST_CANDIDATES; i++) {
    proxies[i] = BGEntity{};
    proxies[i].kind = (u16)(4 + i % 2);
    proxies[i].form = (u16)(i % 3 == 0);
  }
  ed.bgs = proxies;
  ed.bgCount = FEST_CANDIDATES;
  FestMissionConfig c;
  for (u32 mission = 0; mission < FEST_MISSIONS + 2; mission++)
    for (u32 level = 0; level < FEST_LEVELS + 1; level++) {
      FestMission_Load(arc, mission, level, &c);
      c.instance = mission * 7 + level;
      if (level == 0 || mission % 8 == 0) Place(&c, &ed, arc);
    }
  if (u8 *all = FestMissionData_LoadAll(arc, 0)) QJL_HeapFree(all);
  if (void *headers = FestMissionData_LoadHeaders(arc, 0)) QJL_HeapFree(headers);
  std::memset(&c, 0, sizeof c);
  if (size) std::memcpy(&c, data, size < sizeof c ? size : sizeof c);
  Place(&c, &ed, arc);
  if (arc) QJL_ArcToolFree(arc);
  return 0;
}
