// The lower screen's command driver through a player client and its view:
// the pages it fills and the action words it writes from the buttons the
// input reports.
#include <vector>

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
}  // namespace btlv_scd_test
