#include "m2/box2.h"
