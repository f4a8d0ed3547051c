// The blend routines: eight module-wide routine variables filled once at start-up with the scalar
// or the vector set (the processor test decides), EMMS, and the per-channel colour arithmetic.
// Names: F foreground, B background, M master alpha; every weight and alpha runs 0..255.
#pragma once

#include "bitmap32/Color32.h"

namespace Bmp32 {

using TCombineReg = TColor32 (*)(TColor32 x, TColor32 y, TColor32 w);
using TCombineMem = void (*)(TColor32 f, TColor32& b, TColor32 w);
using TBlendReg = TColor32 (*)(TColor32 f, TColor32 b);
using TBlendMem = void (*)(TColor32 f, TColor32& b);
using TBlendRegEx = TColor32 (*)(TColor32 f, TColor32 b, TColor32 m);
using TBlendMemEx = void (*)(TColor32 f, TColor32& b, TColor32 m);
using TBlendLine = void (*)(const TColor32* src, TColor32* dst, int count);
using TBlendLineEx = void (*)(const TColor32* src, TColor32* dst, int count, TColor32 m);

// One complete routine set.
struct TBlendSet {
  TCombineReg CombineReg;
  TCombineMem CombineMem;
  TBlendReg BlendReg;
  TBlendMem BlendMem;
  TBlendRegEx BlendRegEx;
  TBlendMemEx BlendMemEx;
  TBlendLine BlendLine;
  TBlendLineEx BlendLineEx;
};

// The scalar set writes alpha 0 into pixels it blends with a weight (CombineMem, the Ex routines)
// and short-cuts opaque and transparent foregrounds; the vector set blends alpha like the other
// channels with (F*W + B*(256-W) + 128) >> 8 and rounds differently in the last bit. The program's
// pixels come from the vector set wherever it is chosen, so they are the same on every machine.
extern const TBlendSet ScalarBlendSet;
extern const TBlendSet VectorBlendSet;

// The routine variables: read-only once the library has started; before that they hold the set
// the build prefers, so early callers still blend.
extern TCombineReg CombineReg;
extern TCombineMem CombineMem;
extern TBlendReg BlendReg;
extern TBlendMem BlendMem;
extern TBlendRegEx BlendRegEx;
extern TBlendMemEx BlendMemEx;
extern TBlendLine BlendLine;
extern TBlendLineEx BlendLineEx;

// True when the vector set was chosen.
extern bool MMX_ACTIVE;

// The processor test: CPUID present, family 5 or later and the MMX feature bit. False on
// processors of other families.
bool HasMMX();
// Chooses the set: the vector one where HasMMX holds, and on processors of other families (where
// its formulas are portable C++), unless the build asks for the scalar set
// (TARNWICK_BITMAP32_SCALAR_BLEND). Run by the library's start-up.
void SelectBlendRoutines();
// Puts the given set into the routine variables (start-up and tests only: no drawing may run).
void UseBlendSet(const TBlendSet& set, bool vector);
// Frees the processor's vector state after blending; nothing to do on the processors we build for.
inline void EMMS() {}

// Per-channel colour arithmetic (all four channels unless stated).
TColor32 ColorAdd(TColor32 c1, TColor32 c2);       // min(c1 + c2, 255)
TColor32 ColorSub(TColor32 c1, TColor32 c2);       // max(c1 - c2, 0)
TColor32 ColorModulate(TColor32 c1, TColor32 c2);  // (c1 * c2) >> 8
TColor32 ColorMax(TColor32 c1, TColor32 c2);
TColor32 ColorMin(TColor32 c1, TColor32 c2);
// Red, green and blue moved by `amount` and clamped; alpha kept.
TColor32 Lighten(TColor32 c, int amount);

}  // namespace Bmp32
