// The wireless manager's requests answered by the scripted radio of
// wm_radio.h: the wraps' definitions, included by one unit of each program
// that lists them.
#pragma once
#include "real_radio.h"
#include "wm_radio.h"
#include "wm_script_wraps.h"
