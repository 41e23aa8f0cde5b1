/* Read before each of musl's sources: its functions, public and internal, take the simulation's
   prefix, and the attribute musl's own headers would give its internal ones. The C library's
   <math.h> is read first, under its own names; musl's internal header declares a few kernels
   the C library declares differently, renamed here too. */
#include "maths/functions.h"

#include <math.h>

#define sinf velmaro_sinf
#define cosf velmaro_cosf
#define tanf velmaro_tanf
#define atanf velmaro_atanf
#define atan2f velmaro_atan2f
#define atan velmaro_atan
#define atan2 velmaro_atan2
#define __sindf velmaro_sindf_kernel
#define __cosdf velmaro_cosdf_kernel
#define __tandf velmaro_tandf_kernel
#define __rem_pio2f velmaro_rem_pio2f
#define __rem_pio2_large velmaro_rem_pio2_large
#define __sin velmaro_sin_kernel
#define __cos velmaro_cos_kernel
#define __tan velmaro_tan_kernel
#define __sinl velmaro_sinl_kernel
#define __cosl velmaro_cosl_kernel
#define __tanl velmaro_tanl_kernel
#define hidden __attribute__((__visibility__("hidden")))
