/* Read before every source that includes Box2D, Box2D's own too: its inline rotations and its
   step call the C library's float trigonometry by name, and take the simulation's instead. */
#ifndef VELMARO_MATHS_BOX2D_MATHS_H
#define VELMARO_MATHS_BOX2D_MATHS_H

#include "maths/functions.h"

#include <math.h>

#define sinf(x) velmaro_sinf(x)
#define cosf(x) velmaro_cosf(x)
#define atan2f(y, x) velmaro_atan2f(y, x)

#endif
