// The archive stream wrappers, the host's side of the engines' stream
// player.
#pragma once
#include "host/sound_stream.h"
