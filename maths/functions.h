/* The simulation's transcendental functions, by their C names: musl's implementations compiled
   from Debian's source under a prefix of their own, so they never meet the C library's. */
#ifndef VELMARO_MATHS_FUNCTIONS_H
#define VELMARO_MATHS_FUNCTIONS_H

#ifdef __cplusplus
extern "C" {
#endif

float velmaro_sinf(float x);
float velmaro_cosf(float x);
float velmaro_tanf(float x);
float velmaro_atanf(float x);
float velmaro_atan2f(float y, float x);
double velmaro_atan(double x);
double velmaro_atan2(double y, double x);

#ifdef __cplusplus
}
#endif

#endif
