// A case on the two-machine loopback link: the layer up over the loopback
// device (this machine the parent) before the case, shut down after it.
#pragma once
#include "m2_test.h"
#include "net_loopback.h"

namespace netloop {

class LinkCase : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    StartLink();
    ASSERT_NE(QJL_NetGetSys(), nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(StopLink());
    M2Test::TearDown();
  }
};

} // namespace netloop
