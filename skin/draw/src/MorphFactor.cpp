// The morph factor's rounding and step.
#include "skin/draw/MorphFactor.h"

#include <algorithm>
#include <cmath>

TspMorphFactor::TspMorphFactor(double value) : value_(std::clamp(std::round(value * 1e6) / 1e6, 0.0, 1.0)) {}

void TspMorphFactor::Step(bool hot) { *this = TspMorphFactor(hot ? value_ + kStep : value_ - kStep); }
