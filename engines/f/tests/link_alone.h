// The link as a machine alone brings it up: the comm heap at the end of
// heap 3, as a link's start makes it, the base commands, and the transport
// as the server of a group of one, which hears its own messages at the
// next frame's update.
#pragma once
#include <gtest/gtest.h>

#include "f/comm_system.h"
#include "f/heap.h"

namespace ftest {

inline void LinkAlone() {
  ASSERT_TRUE(QZ_NS::Heap_CreateAtEnd(3, QZ_NS::HEAP_COMM, 28800));
  QZ_NS::CommCmd_Init(nullptr, 0, nullptr);
  ASSERT_TRUE(QZ_NS::CommSys_InitServer(TRUE, TRUE, 512, TRUE));
  QZ_NS::CommSys_SetAlone(TRUE);
}

// The link up as a client over the stand-in wireless layer: its net id is
// the layer's AID (gFieldLeastNetId).
inline void LinkAsClient() {
  ASSERT_TRUE(QZ_NS::Heap_CreateAtEnd(3, QZ_NS::HEAP_COMM, 28800));
  QZ_NS::CommCmd_Init(nullptr, 0, nullptr);
  ASSERT_TRUE(QZ_NS::CommSys_InitClient(TRUE, TRUE, 512));
}

}  // namespace ftest
