// Fuzz entry of the trade station's outside records: the input is cut into
// a deposit record as the service sends it (296 bytes), the station's save
// block (248 bytes) and the met-places survey; the readers the station runs
// over them go through: the partner's status, the survey's places, the wish
// tests, the level term, the headword range and the block's creature.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/country.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/vsk.h"
#include "m2/world_trade.h"
#include "m2/world_trade_data.h"
#include "m2/world_trade_upload.h"

using namespace QZ_NS;

namespace {

enum : u32 { WTR_FUZZ_SPECIES = 5, WTR_FUZZ_HELD_ITEM = 6 };

struct WtrFuzzInput {
  XvwTrData record;
  WorldTradeData block;
  RuderEdazuSurvey survey;
  u32 headword, row, ratio;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  QJL_HeapCreateChild(0, WORLDTRADE_HEAP, WORLDTRADE_HEAP_SIZE);
  static WtrFuzzInput in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  XvwTrData *r = &in.record;

  PlayerInfo *info = WorldTrade_MakePartnerStatus(r);
  QJL_StrBuf *name = copyTrainerNameToNewStrbuf(info, WORLDTRADE_HEAP);
  QJL_StrBufFree(name);
  RuderEdazuVisitor_GetCountry(info);
  RuderEdazuVisitor_GetProvince(info);
  UnionView_GetTrainerType(PlayerInfo_GetUnionView(info));
  QJL_HeapFree(info);

  Upload_WifiHistoryDataSet(&in.survey, r);
  Country_GetValidRegion(Country_GetValidCountry(r->country, r->province, r->language), r->province, r->language);

  WorldTrade_WishIsMet(&r->want_simple, &r->post_simple);
  WorldTrade_WantShowsSex(r->want_simple.species, r->want_simple.sex);
  WorldTrade_LevelTermGet(r->want_simple.level_min, r->want_simple.level_max, in.row & 1);
  MyVosk_SexMarkColor(r->post_simple.sex);
  SubLcd_FieldObjLook((s32)r->union_view);
  WorldTrade_SexSelectionCheck(&r->want_simple, in.ratio & 0xFF);
  WorldTrade_LevelMinMaxSet(&r->want_simple, in.row, in.row >> 8 & 1);
  s32 start = 0, end = 0;
  WorldTrade_HeadwordRangeGet(in.headword % 64, &start, &end);

  VoskParty_GetParam((PartyVsk *)r->vsk, WTR_FUZZ_SPECIES, nullptr);
  VoskParty_GetParam((PartyVsk *)r->vsk, WTR_FUZZ_HELD_ITEM, nullptr);
  WorldTradeData_GetFlag(&in.block);
  WorldTradeData_GetReturnBox(&in.block);
  PartyVsk kept;
  WorldTradeData_GetVsk(&in.block, &kept);
  VoskParty_GetParam(&kept, WTR_FUZZ_SPECIES, nullptr);
  return 0;
}
