// What the net system's cases share: the heaps, archive 0 and object memory
// for the wireless icon, the overlay manager, the input context, the table
// area and the net boot as the engine's start-up makes them.
#pragma once
#include "host/ovl.h"
#include "kit_net.h"
#include "m1_test.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/std.h"
#include "m1/ui.h"

namespace m1test {

// The kit's beacon, through the getters a game gives its record.
inline void *KitBeacon(void *) { return (void *)m1kit::NetBeacon().data(); }
inline u32 KitBeaconSize(void *) { return (u32)m1kit::NetBeacon().size(); }

// The kit's record of `kind`: heaps 13 to 15 in the net boot's heap, and
// the kit's beacon for the wireless kinds.
inline QZ_NS::QJL_NetInitParam KitNetRecord(u8 kind) {
  const m1kit::NetInitValues v = m1kit::NetInitRecord(kind);
  QZ_NS::QJL_NetInitParam p{};
  p.parentHeap = v.parentHeap;
  p.netHeap = v.netHeap;
  p.deviceHeap = v.deviceHeap;
  p.infraredHeap = v.infraredHeap;
  p.deviceHeapSize = v.deviceHeapSize;
  p.maxConnections = v.maxConnections;
  p.maxSendSize = v.maxSendSize;
  p.deviceKind = v.kind;
  p.serviceId = v.serviceId;
  p.wirelessGameId = v.wirelessGameId;
  if (v.wirelessGameId) {
    p.getBeaconData = KitBeacon;
    p.getBeaconSize = KitBeaconSize;
  }
  return p;
}

class M1NetTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    IconScreens();
    PortOvl_Reset();
    QZ_NS::QJL_OvlManagerInit(0, 16, 4, 4);
    QZ_NS::QJL_HIDInit(0, 0);  // the net system blocks sleep in the input context
    QZ_NS::initTableArea(0);   // the state machine seeds the shared generator
    QZ_NS::QJL_NetBoot(1, 0, 1, 12);
  }
  static QZ_NS::QJL_NetInitParam NetRecord(u8 kind) { return KitNetRecord(kind); }
  // Whether overlay `id` is loaded in any region.
  static BOOL Loaded(s32 id) {
    for (u32 region = 0; region < 3; region++) {
      const QZ_NS::QJL_OvlSlot *list = QZ_NS::QJL_OvlGetList(region);
      for (u32 i = 0; i < QZ_NS::QJL_OvlGetListCount(region); i++)
        if (list[i].id == id && list[i].loaded) return TRUE;
    }
    return FALSE;
  }
  static void NetFrames(int n) {
    for (int i = 0; i < n; i++) QZ_NS::QJL_NetMainWhileWaiting();
  }
};

} // namespace m1test
