#pragma once

#include "maths/functions.h"

// What decides a run takes its transcendental functions from here, never from <cmath>: one
// implementation compiled into every build (the desktop, the browser, a server) computes the
// same bits everywhere, where each C library rounds its own way in rare cases. Drawing and sound
// may keep <cmath>. Only the overloads defined exist: a double given to a float function fails
// to compile rather than losing its precision unseen.
namespace maths {

inline float sin(float x) {
    return velmaro_sinf(x);
}
inline float cos(float x) {
    return velmaro_cosf(x);
}
inline float tan(float x) {
    return velmaro_tanf(x);
}
inline float atan(float x) {
    return velmaro_atanf(x);
}
inline float atan2(float y, float x) {
    return velmaro_atan2f(y, x);
}
inline double atan(double x) {
    return velmaro_atan(x);
}
inline double atan2(double y, double x) {
    return velmaro_atan2(y, x);
}

double sin(double) = delete;
double cos(double) = delete;
double tan(double) = delete;

} // namespace maths
