// The lower screen's command driver through a player client and its view:
// the pages it fills and the action words it writes from the buttons the
// input reports.
#include <vector>

#include <gtest/gtest.h>

#include "btl_client_fixture.h"
#include "btl_server_support.h"
#include "btlv_scd_feed.h"
#include "btlv_view_rig.h"
#include "hid_frames.h"
#include "m2/btl_action.h"
#include "m2/btl_main.h"
#include "m2/btlv_core.h"
#include "m2/btlv_scd.h"

namespace btlv_scd_test {
using namespace QZ_NS;

// The feed's own answers are the test program's, not the machine's: each
// case starts with none waiting.
class FeedReset : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &) override {
    for (s32 &w : btlv_scd_feed::gWaiting) w = btlv_scd_feed::NONE;
    gBtlvRecorderPress = 0;
    gBtlRotationAnswers = {};
    btlv_scd_feed::gRotationWant = 0;
  }
};
const bool kFeedReset = (testing::UnitTest::GetInstance()->listeners().Append(new FeedReset), true);

}  // namespace btlv_scd_test
