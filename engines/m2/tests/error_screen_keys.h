// The error screen's frame wait presses A for one frame when this countdown
// reaches 0 (net_ldata_err_test.cpp wraps the wait); -1 leaves the keys.
#pragma once

namespace m2test {
extern int gErrScreenPressIn;
}
