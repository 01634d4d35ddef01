// Least form of the host front end's touch log until the front end exists.
#include "tp/tp.h"

extern "C" int SIM_TouchSampled(const TP_Point *sample) { return sample->touch != 0; }
