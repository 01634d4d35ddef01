// The fake engine's second unit: overlay data and one more table.
#include "host/asset.h"
#include "fake_engine.h"
#include "base/machine_mem.h"

namespace QZ_NS {

QZ_OVLDATA(0001) int gFakeOvl1Data = 11;
QZ_OVLBSS(0000) int gFakeOvl0Bss[4];
QZ_MACHBSS u8 gFakeZeroB[64];

QZ_MACHDATA u8 gFakeList[25];  // 40 console bytes: 5 elements of 8, 5 host bytes each
QZ_ASSET(FAKE_CODE, "fake_unit_b.gFakeList", gFakeList, "n8,u8*4")

const u8 *FakeListTable(void) { return gFakeList; }
size_t FakeListSize(void) { return sizeof gFakeList; }

} // namespace QZ_NS
