// Fuzz entry of the side records written outside this game or read back
// from the save: the input is cut into a radar transfer record, a
// tournament download, the hall of fame records, the companion world
// block and a received online profile (the rest zero), and every reader
// and check runs over them.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/extra_blocks.h"
#include "m2/hall_of_fame.h"
#include "m2/qdz_profile.h"
#include "m2/random.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"

using namespace QZ_NS;

namespace {

struct Input {
  SomnarRadarRecord radar;
  u8 download[ZALN_DOWNLOAD_SIZE];
  HallOfFameSave hall;
  SomnarWorldSave world;
  QdzProfile profile;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  static Input in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);

  u32 words[SOMNAR_RADAR_WORDS];
  ValidateSomnarRadarSave(&in.radar);
  RavelleSaveData_Load(&in.radar, in.radar.key, words);
  for (u32 w : words) SomnarRadar_GetVoskelBit(w);
  ZalnDownloadData_IsCRCValid(in.download);

  HallOfFamePCMember m{};
  m.nickname = QJL_StrBufCreate(32, 0);
  m.trainerName = QJL_StrBufCreate(32, 0);
  RTC_Date date;
  const u32 teams = HallOfFameSave_GetTeamCount(&in.hall);
  for (u32 n = 0; n <= teams; n++) {
    HallOfFameSave_GetEntryNumber(&in.hall, n);
    HallOfFameSave_GetDate(&in.hall, n, &date);
    for (u32 k = 0; k <= HallOfFameSave_GetVoskelCount(&in.hall, n); k++) HallOfFameSave_GetVoskel(&in.hall, n, k, &m);
  }
  QJL_StrBufFree(m.nickname);
  QJL_StrBufFree(m.trainerName);

  for (u32 i = 0; i <= SOMNAR_ITEMS; i++) {
    SomnarWorldSave_GetItem(&in.world, i);
    SomnarWorldSave_GetItemCount(&in.world, i);
  }
  SomnarWorldSave_GetResult(&in.world, SomnarWorldSave_GetResultIndex(&in.world));

  const QdzProfile *p = &in.profile;
  QdzProfile_GetSex(p);
  QdzProfile_GetSpecies(p);
  QdzProfile_GetForm(p);
  QdzProfile_GetCountry(p);
  QdzProfile_GetRegion(p);
  QdzProfile_GetBirthMonth(p);
  QdzProfile_GetUnionView(p);
  QJL_StrBufFree(QdzProfile_CreateNameStrBuf(p, 0));
  QMSData sentence;
  if (QJL_StrBuf *text = QdzProfile_GetIntroduction(p, &sentence, 0)) QJL_StrBufFree(text);
  return 0;
}
