// The scripted radio behind the wireless manager's wrapped requests in this
// program (the shared wm_script.h; net_wireless_test.cpp defines the wraps):
// each taken request's result waits until RunRadio, and a scan hears the
// descriptions in `parents`.
#pragma once
#include "wm_script.h"

namespace net_wireless_test {

using wmscript::Answer;
using wmscript::gRadio;
using wmscript::Radio;
using wmscript::Record;

// Answers the requests taken so far (and those their answers make), 64 at
// most.
inline void RunRadio() { wmscript::Run(64); }

} // namespace net_wireless_test
