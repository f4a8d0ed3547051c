// The scalar and vector blend sets, their selection at start-up, and the colour arithmetic.
#include "bitmap32/Blend.h"

#include "bitmap32/LowLevel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <emmintrin.h>
#define BMP32_X86 1
#endif

namespace Bmp32 {
namespace {

// ---- scalar set: two channels at a time in the 16-bit halves of a 32-bit word ----

// (c * w + 128) >> 8 for all four channels; with w <= 255 no half carries into the next.
inline TColor32 ScaleChannels(TColor32 c, TColor32 w) {
  const TColor32 low = (((c & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const TColor32 high = (((c >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return low | high;
}

// ((x * w + 128) >> 8) + ((y * (255 - w) + 128) >> 8) per channel; the two never pass 255.
inline TColor32 ScalarMix(TColor32 x, TColor32 y, TColor32 w) {
  return ScaleChannels(x, w) + ScaleChannels(y, 255 - w);
}

TColor32 ScalarCombineReg(TColor32 x, TColor32 y, TColor32 w) {
  if (w == 0) return y;
  if (w == 255) return x;
  return ScalarMix(x, y, w);
}

void ScalarCombineMem(TColor32 f, TColor32& b, TColor32 w) {
  if (w == 0) return;
  if (w == 255) {
    b = f;
    return;
  }
  b = ScalarMix(f & 0x00FFFFFFu, b & 0x00FFFFFFu, w);
}

TColor32 ScalarBlendReg(TColor32 f, TColor32 b) {
  const TColor32 fa = f >> 24;
  if (fa == 255) return f;
  if (fa == 0) return b;
  return ScalarMix(f, b, fa);
}

void ScalarBlendMem(TColor32 f, TColor32& b) {
  const TColor32 fa = f >> 24;
  if (fa == 0) return;
  b = fa == 255 ? f : ScalarMix(f, b, fa);
}

TColor32 ScalarBlendRegEx(TColor32 f, TColor32 b, TColor32 m) {
  const TColor32 fa = f >> 24;
  if (fa == 0) return b;
  const TColor32 w = ((m + 1) * fa) >> 8;
  if (w == 0) return b;
  return ScalarMix(f & 0x00FFFFFFu, b & 0x00FFFFFFu, w & 0xFF);
}

void ScalarBlendMemEx(TColor32 f, TColor32& b, TColor32 m) {
  const TColor32 fa = f >> 24;
  if (fa == 0) return;
  const TColor32 w = ((m + 1) * fa) >> 8;
  if (w == 0) return;
  b = ScalarMix(f & 0x00FFFFFFu, b & 0x00FFFFFFu, w & 0xFF);
}

void ScalarBlendLine(const TColor32* src, TColor32* dst, int count) {
  for (int i = 0; i < count; ++i) ScalarBlendMem(src[i], dst[i]);
}

void ScalarBlendLineEx(const TColor32* src, TColor32* dst, int count, TColor32 m) {
  for (int i = 0; i < count; ++i) ScalarBlendMemEx(src[i], dst[i], m);
}

// ---- vector set: channels in 16-bit lanes, the difference times the weight kept to 16 bits ----

// One lane: ((f - b) * w + (b << 8) + 128) in 16 bits, shifted right by 8. For weights up to 255
// this is exactly (f*w + b*(256-w) + 128) >> 8.
inline TColor32 Lane(TColor32 f, TColor32 b, TColor32 w) {
  const std::uint32_t sum = std::uint32_t(int(f) - int(b)) * (w & 0xFFFF) + (b << 8) + 128;
  return (sum & 0xFFFF) >> 8;
}

inline TColor32 VectorMix(TColor32 f, TColor32 b, TColor32 w) {
  return Lane(f >> 24, b >> 24, w) << 24 | Lane((f >> 16) & 0xFF, (b >> 16) & 0xFF, w) << 16 |
         Lane((f >> 8) & 0xFF, (b >> 8) & 0xFF, w) << 8 | Lane(f & 0xFF, b & 0xFF, w);
}

TColor32 VectorCombineReg(TColor32 x, TColor32 y, TColor32 w) { return VectorMix(x, y, w); }

void VectorCombineMem(TColor32 f, TColor32& b, TColor32 w) {
  if (w == 0) return;
  b = w == 255 ? f : VectorMix(f, b, w);
}

TColor32 VectorBlendReg(TColor32 f, TColor32 b) { return VectorMix(f, b, f >> 24); }

void VectorBlendMem(TColor32 f, TColor32& b) {
  const TColor32 fa = f >> 24;
  if (fa == 0) return;
  b = fa == 255 ? f : VectorMix(f, b, fa);
}

TColor32 VectorBlendRegEx(TColor32 f, TColor32 b, TColor32 m) {
  const TColor32 w = ((m + 1) * (f >> 24)) >> 8;
  return w == 0 ? b : VectorMix(f, b, w);
}

void VectorBlendMemEx(TColor32 f, TColor32& b, TColor32 m) {
  const TColor32 fa = f >> 24;
  if (fa == 0) return;
  const TColor32 w = ((m + 1) * fa) >> 8;
  if (w != 0) b = VectorMix(f, b, w);
}

#ifdef BMP32_X86
// The lane formula for the channels of two pixels, each pixel's weight in its four lanes.
inline __m128i MixLanes(__m128i f, __m128i b, __m128i w) {
  const __m128i diff = _mm_mullo_epi16(_mm_sub_epi16(f, b), w);
  const __m128i sum = _mm_add_epi16(_mm_add_epi16(diff, _mm_slli_epi16(b, 8)), _mm_set1_epi16(128));
  return _mm_srli_epi16(sum, 8);
}

// Four pixels mixed with four weights, one per 32-bit lane (only their low 16 bits count).
inline __m128i MixFour(__m128i f, __m128i b, __m128i weights) {
  const __m128i zero = _mm_setzero_si128();
  // The low 16 bits of each weight into lanes 0, 2, 4, 6 and copied to their neighbours.
  const __m128i low16 = _mm_shufflelo_epi16(_mm_shufflehi_epi16(weights, 0xA0), 0xA0);  // w0 w0 w1 w1 | w2 w2 w3 w3
  const __m128i lowPixels = _mm_unpacklo_epi32(low16, low16);   // w0 x4, w1 x4
  const __m128i highPixels = _mm_unpackhi_epi32(low16, low16);  // w2 x4, w3 x4
  const __m128i low = MixLanes(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(b, zero), lowPixels);
  const __m128i high = MixLanes(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(b, zero), highPixels);
  return _mm_packus_epi16(low, high);
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}
#endif

// Per pixel: weight 0 leaves the pixel (the formula gives it back exactly), 255 stores the source.
void VectorBlendLine(const TColor32* src, TColor32* dst, int count) {
  int i = 0;
#ifdef BMP32_X86
  const __m128i opaque = _mm_set1_epi32(255);
  for (; i + 4 <= count; i += 4) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i alpha = _mm_srli_epi32(f, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) continue;
    const __m128i isOpaque = _mm_cmpeq_epi32(alpha, opaque);
    if (_mm_movemask_epi8(isOpaque) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), f);
      continue;
    }
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Select(isOpaque, f, MixFour(f, b, alpha)));
  }
#endif
  for (; i < count; ++i) VectorBlendMem(src[i], dst[i]);
}

// The weight here is ((Fa + 1) * M) >> 8, and only a transparent source or a zero weight skips
// the pixel (a zero weight gives the background back exactly).
void VectorBlendLineEx(const TColor32* src, TColor32* dst, int count, TColor32 m) {
  int i = 0;
#ifdef BMP32_X86
  if (m <= 255) {  // (Fa + 1) * M stays within 16 bits
    const __m128i master = _mm_set1_epi32(int(m));
    for (; i + 4 <= count; i += 4) {
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i alpha = _mm_srli_epi32(f, 24);
      const __m128i transparent = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
      if (_mm_movemask_epi8(transparent) == 0xFFFF) continue;
      // Each 32-bit lane holds a small value, so the 16-bit multiply-add gives the product.
      const __m128i weights = _mm_srli_epi32(_mm_madd_epi16(_mm_add_epi32(alpha, _mm_set1_epi32(1)), master), 8);
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Select(transparent, b, MixFour(f, b, weights)));
    }
  }
#endif
  for (; i < count; ++i) {
    const TColor32 fa = src[i] >> 24;
    if (fa == 0) continue;
    const TColor32 w = ((fa + 1) * m) >> 8;
    if (w != 0) dst[i] = VectorMix(src[i], dst[i], w);
  }
}

#ifdef TARNWICK_BITMAP32_SCALAR_BLEND
constexpr bool kScalarBuild = true;
#else
constexpr bool kScalarBuild = false;
#endif

// ---- colour arithmetic ----

template <typename Op>
TColor32 PerChannel(TColor32 c1, TColor32 c2, Op op) {
  TColor32 result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int value = op(int((c1 >> shift) & 0xFF), int((c2 >> shift) & 0xFF));
    result |= TColor32(value & 0xFF) << shift;
  }
  return result;
}

}  // namespace

const TBlendSet ScalarBlendSet{ScalarCombineReg, ScalarCombineMem, ScalarBlendReg,  ScalarBlendMem,
                               ScalarBlendRegEx, ScalarBlendMemEx, ScalarBlendLine, ScalarBlendLineEx};
const TBlendSet VectorBlendSet{VectorCombineReg, VectorCombineMem, VectorBlendReg,  VectorBlendMem,
                               VectorBlendRegEx, VectorBlendMemEx, VectorBlendLine, VectorBlendLineEx};

bool MMX_ACTIVE = !kScalarBuild;
TCombineReg CombineReg = kScalarBuild ? ScalarCombineReg : VectorCombineReg;
TCombineMem CombineMem = kScalarBuild ? ScalarCombineMem : VectorCombineMem;
TBlendReg BlendReg = kScalarBuild ? ScalarBlendReg : VectorBlendReg;
TBlendMem BlendMem = kScalarBuild ? ScalarBlendMem : VectorBlendMem;
TBlendRegEx BlendRegEx = kScalarBuild ? ScalarBlendRegEx : VectorBlendRegEx;
TBlendMemEx BlendMemEx = kScalarBuild ? ScalarBlendMemEx : VectorBlendMemEx;
TBlendLine BlendLine = kScalarBuild ? ScalarBlendLine : VectorBlendLine;
TBlendLineEx BlendLineEx = kScalarBuild ? ScalarBlendLineEx : VectorBlendLineEx;

bool HasMMX() {
#ifdef BMP32_X86
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;  // no CPUID, or no function 1
  const unsigned family = (eax >> 8) & 0xF;
  return family >= 5 && (edx & (1u << 23)) != 0;
#else
  return false;
#endif
}

void UseBlendSet(const TBlendSet& set, bool vector) {
  MMX_ACTIVE = vector;
  CombineReg = set.CombineReg;
  CombineMem = set.CombineMem;
  BlendReg = set.BlendReg;
  BlendMem = set.BlendMem;
  BlendRegEx = set.BlendRegEx;
  BlendMemEx = set.BlendMemEx;
  BlendLine = set.BlendLine;
  BlendLineEx = set.BlendLineEx;
}

void SelectBlendRoutines() {
#ifdef BMP32_X86
  const bool vector = !kScalarBuild && HasMMX();
#else
  const bool vector = !kScalarBuild;
#endif
  UseBlendSet(vector ? VectorBlendSet : ScalarBlendSet, vector);
}

TColor32 ColorAdd(TColor32 c1, TColor32 c2) {
  return PerChannel(c1, c2, [](int a, int b) { return a + b > 255 ? 255 : a + b; });
}
TColor32 ColorSub(TColor32 c1, TColor32 c2) {
  return PerChannel(c1, c2, [](int a, int b) { return a - b < 0 ? 0 : a - b; });
}
TColor32 ColorModulate(TColor32 c1, TColor32 c2) {
  return PerChannel(c1, c2, [](int a, int b) { return (a * b) >> 8; });
}
TColor32 ColorMax(TColor32 c1, TColor32 c2) {
  return PerChannel(c1, c2, [](int a, int b) { return a > b ? a : b; });
}
TColor32 ColorMin(TColor32 c1, TColor32 c2) {
  return PerChannel(c1, c2, [](int a, int b) { return a < b ? a : b; });
}

TColor32 Lighten(TColor32 c, int amount) {
  const auto move = [&](int shift) { return TColor32(Clamp(int((c >> shift) & 0xFF) + amount)) << shift; };
  return (c & 0xFF000000u) | move(16) | move(8) | move(0);
}

}  // namespace Bmp32
