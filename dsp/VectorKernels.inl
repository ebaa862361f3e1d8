// The signal path's vector kernels, built once per instruction set: the including file defines
// ORVEL_KERNEL_LANES (doubles in the widest vector worth using) and ORVEL_KERNEL_TABLE (the name of
// its table). Every operation is the scalar path's, in its order, on lanes that hold the same values
// as the scalar path's variables, so the results are the same bits:
// - with eight lanes, sections step side by side in the lanes of one vector: the boost and atten
//   low-passes with the shelf and the high-pass, and the bell with the 15 kHz low-pass; a section
//   that follows another in the chain trails it by a step, so both step at once. With fewer lanes
//   each section steps the two channels in one vector, in a front and a back pass over the chunk;
// - the half-band filters keep their histories as streams of the values taken in on the sample's
//   call and on the zero's call, and sum only the taps that are not zero. A zero tap adds a signed
//   zero, which changes nothing unless the sum itself is zero: the decimator then sums again with
//   every tap, and a 129-tap filter's result is the offset whatever the zero's sign. Values near
//   overflow or not finite would make a zero tap count, so the chunk is handed back instead.
// - the up-sampler's zero call sees only the constant values it took in before, except in the first
//   64 frames after a reset.

#include "dsp/HalfBandFir129.h"
#include "dsp/HalfBandTaps.h"
#include "dsp/VectorKernels.h"

#include <cstddef>
#include <cstdint>

// Vectors cross no function boundary that is not inlined, so their calling convention is moot.
#pragma GCC diagnostic ignored "-Wpsabi"

#define ORVEL_INLINE inline __attribute__((always_inline))

namespace vector_kernels {
namespace {

typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));
typedef double V8 __attribute__((vector_size(64)));
typedef double VW __attribute__((vector_size(8 * ORVEL_KERNEL_LANES)));
typedef std::int64_t I2 __attribute__((vector_size(16)));
typedef std::int64_t I4 __attribute__((vector_size(32)));
typedef std::int64_t I8 __attribute__((vector_size(64)));

template <class V> using MaskOf = decltype(V{} < V{});
template <class V> constexpr int kLanes = static_cast<int>(sizeof(V) / sizeof(double));

// Below this magnitude no pair of history values, and no sum of their products, can overflow.
constexpr double kBound = 0x1p1000;
constexpr double kFirOffset = HalfBandFir129::kInitialOffset;

template <class V> ORVEL_INLINE V Load(const double* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

template <class V> ORVEL_INLINE void Store(double* p, V v) {
  __builtin_memcpy(p, &v, sizeof v);
}

template <class V> ORVEL_INLINE V Splat(double x) {
  V v{};
  for (int i = 0; i < kLanes<V>; ++i)
    v[i] = x;
  return v;
}

template <class V, class I> ORVEL_INLINE V Abs(V v) {
  return reinterpret_cast<V>(reinterpret_cast<I>(v) & 0x7fffffffffffffffLL);
}
ORVEL_INLINE V2 Abs(V2 v) {
  return Abs<V2, I2>(v);
}
ORVEL_INLINE V4 Abs(V4 v) {
  return Abs<V4, I4>(v);
}
ORVEL_INLINE V8 Abs(V8 v) {
  return Abs<V8, I8>(v);
}

template <class M> ORVEL_INLINE bool AllSet(M m) {
  bool all = true;
  for (std::size_t i = 0; i < sizeof(M) / sizeof(m[0]); ++i)
    all = all && m[i] != 0;
  return all;
}

template <class M> ORVEL_INLINE bool AllClear(M m) {
  bool any = false;
  for (std::size_t i = 0; i < sizeof(M) / sizeof(m[0]); ++i)
    any = any || m[i] != 0;
  return !any;
}

template <class V> ORVEL_INLINE MaskOf<V> Bounded(V v) {
  return Abs(v) < kBound;
}

ORVEL_INLINE V4 Cat(V2 a, V2 b) {
  return __builtin_shufflevector(a, b, 0, 1, 2, 3);
}
ORVEL_INLINE V8 Cat(V4 a, V4 b) {
  return __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
template <int First, class V> ORVEL_INLINE V2 Pair(V v) {
  return __builtin_shufflevector(v, v, First, First + 1);
}

ORVEL_INLINE double LoadRelaxed(const double* p) {
  double v;
  __atomic_load(p, &v, __ATOMIC_RELAXED);
  return v;
}
ORVEL_INLINE std::int32_t LoadRelaxed(const std::int32_t* p) {
  return __atomic_load_n(p, __ATOMIC_RELAXED);
}

ORVEL_INLINE std::uint64_t Bits(double x) {
  std::uint64_t b;
  __builtin_memcpy(&b, &x, sizeof b);
  return b;
}

// ---- Taps: plain copies of the folded kernels, so no library code runs here.

template <int N> struct Taps { double v[N]; };

template <int N, std::size_t Slots> constexpr Taps<N> AllTaps(const std::array<double, Slots>& slots) {
  Taps<N> t{};
  for (int i = 0; i < N; ++i)
    t.v[i] = slots[static_cast<std::size_t>(i)];
  return t;
}

// The taps at odd distances, outermost first: the ones that pair the zero-call values.
template <int N, std::size_t Slots> constexpr Taps<N> OddTaps(const std::array<double, Slots>& slots) {
  Taps<N> t{};
  for (int i = 0; i < N; ++i)
    t.v[i] = slots[static_cast<std::size_t>(2 * i + 1)];
  return t;
}

constexpr Taps<33> kDecimatorSlots = AllTaps<33>(half_band_taps::k65);
constexpr Taps<16> kDecimatorTaps = OddTaps<16>(half_band_taps::k65);
constexpr Taps<32> kFir129Taps = OddTaps<32>(half_band_taps::k129);
constexpr double kDecimatorCentre = half_band_taps::k65[32];
constexpr double kFir129Centre = half_band_taps::k129[64];

// The up-sampler's sum before its centre tap on the sample's call, once 64 zero calls have filled
// every odd place with the offset.
constexpr double WarmZeroCallSum() {
  double sum = (kFirOffset + kFirOffset) * kFir129Taps.v[0];
  for (int i = 1; i < 32; ++i)
    sum = sum + (kFirOffset + kFirOffset) * kFir129Taps.v[i];
  return sum;
}
constexpr double kWarmZeroCallSum = WarmZeroCallSum();

// ---- Sparse half-band sums over interleaved streams, one vector of consecutive frames at a time.
// For frame f: the pairs (odd[f - newest - i], odd[f - oldest + i]) weighted by the odd taps,
// outermost first, then centre[f - centreDelay] times the centre tap.
// G vectors of consecutive frames at once, so that G chains of sums run side by side.
template <class V, int G, int Pairs>
ORVEL_INLINE void SparseSums(V (&sum)[G], const double* odd, int newest, int oldest, const Taps<Pairs>& taps,
                             const double* centre, int centreDelay, double centreTap, int f) {
  constexpr int kStep = kLanes<V>;
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g) {
    const double* o = odd + 2 * f + g * kStep;
    sum[g] = (Load<V>(o - 2 * newest) + Load<V>(o - 2 * oldest)) * taps.v[0];
  }
#pragma GCC unroll 32
  for (int i = 1; i < Pairs; ++i) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const double* o = odd + 2 * f + g * kStep;
      sum[g] = sum[g] + (Load<V>(o - 2 * (newest + i)) + Load<V>(o - 2 * (oldest - i))) * taps.v[i];
    }
  }
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g)
    sum[g] = sum[g] + Load<V>(centre + 2 * (f - centreDelay) + g * kStep) * centreTap;
}

template <class V, int Pairs>
ORVEL_INLINE V SparseSum(const double* odd, int newest, int oldest, const Taps<Pairs>& taps,
                         const double* centre, int centreDelay, double centreTap, int f) {
  V sum[1];
  SparseSums<V, 1>(sum, odd, newest, oldest, taps, centre, centreDelay, centreTap, f);
  return sum[0];
}

// The decimator's whole sum for one channel, zero taps included, for a sum of zero whose sign counts.
__attribute__((noinline, cold)) double FullDecimatorSum(const double* sample, const double* zero, int f,
                                                        int c) {
  // At frame f's call: h[2j] is the sample value of frame f - j, h[2j + 1] the zero value of f - 1 - j.
  auto h = [&](int k) { return k % 2 == 0 ? sample[2 * (f - k / 2) + c] : zero[2 * (f - 1 - k / 2) + c]; };
  double sum = (h(0) + h(64)) * kDecimatorSlots.v[0];
  for (int k = 1; k < 32; ++k)
    sum = sum + (h(k) + h(64 - k)) * kDecimatorSlots.v[k];
  return sum + h(32) * kDecimatorSlots.v[32];
}

template <class V>
ORVEL_INLINE void DecimateVector(const double* sample, const double* zero, double* out, int f) {
  V sum = SparseSum<V, 16>(zero, 1, 32, kDecimatorTaps, sample, 16, kDecimatorCentre, f);
  const MaskOf<V> zeroSum = sum == 0.0;
  if (__builtin_expect(!AllClear(zeroSum), 0)) {
    for (int lane = 0; lane < kLanes<V>; ++lane) {
      if (zeroSum[lane])
        sum[lane] = FullDecimatorSum(sample, zero, f + lane / 2, lane % 2);
    }
  }
  Store(out + 2 * f, sum + sum);
}

// Decimator outputs of frames [first, end).
ORVEL_INLINE void Decimate(const double* sample, const double* zero, double* out, int first, int end) {
  int f = first;
  for (; f + kLanes<VW> / 2 <= end; f += kLanes<VW> / 2)
    DecimateVector<VW>(sample, zero, out, f);
  for (; f < end; ++f)
    DecimateVector<V2>(sample, zero, out, f);
}

// ---- Sections.

// Coefficients a1, a2, a3, m0, m1, m2 in memory, states in registers.
template <class V> struct Svf {
  const double* c;
  V ic1, ic2;
  ORVEL_INLINE V Coefficient(int k) const { return Load<V>(c + k * kLanes<V>); }
};

template <class V> struct Nodes { V band, low, diff; };

template <class V> ORVEL_INLINE V Step(Svf<V>& s, V x, Nodes<V>& n) {
  n.diff = x - s.ic2;
  n.band = s.Coefficient(0) * s.ic1 + s.Coefficient(1) * n.diff;
  n.low = (s.Coefficient(1) * s.ic1 + s.ic2) + s.Coefficient(2) * n.diff;
  // Doubling by addition is exact, like the product by 2, and quicker.
  s.ic1 = (n.band + n.band) - s.ic1;
  s.ic2 = (n.low + n.low) - s.ic2;
  return (s.Coefficient(3) * x + s.Coefficient(4) * n.band) + s.Coefficient(5) * n.low;
}

template <class V> ORVEL_INLINE V Step(Svf<V>& s, V x) {
  Nodes<V> unused;
  return Step(s, x, unused);
}

// Lanes outside `active` keep their states and their last nodes.
template <class V> ORVEL_INLINE V StepSome(Svf<V>& s, V x, Nodes<V>& last, MaskOf<V> active) {
  Svf<V> t = s;
  Nodes<V> n;
  const V out = Step(t, x, n);
  s.ic1 = active ? t.ic1 : s.ic1;
  s.ic2 = active ? t.ic2 : s.ic2;
  last.band = active ? n.band : last.band;
  last.low = active ? n.low : last.low;
  last.diff = active ? n.diff : last.diff;
  return out;
}

template <class V, int N>
Svf<V> Gather(const Section* sections, const int (&index)[N], double (&lanes)[6][8], Nodes<V>& last) {
  V c[6]{};
  Svf<V> s{};
  for (int i = 0; i < N; ++i) {
    const Section& x = sections[index[i]];
    c[0][i] = x.a1;
    c[1][i] = x.a2;
    c[2][i] = x.a3;
    c[3][i] = x.m0;
    c[4][i] = x.m1;
    c[5][i] = x.m2;
    s.ic1[i] = x.ic1eq;
    s.ic2[i] = x.ic2eq;
    last.band[i] = x.bandValue;
    last.low[i] = x.lowValue;
    last.diff[i] = x.diffValue;
  }
  for (int k = 0; k < 6; ++k)
    Store(&lanes[0][0] + k * kLanes<V>, c[k]);
  s.c = &lanes[0][0];
  return s;
}

template <class V, int N>
void Scatter(const Svf<V>& s, const Nodes<V>& last, const int (&index)[N], Section* sections) {
  for (int i = 0; i < N; ++i) {
    Section& x = sections[index[i]];
    x.ic1eq = s.ic1[i];
    x.ic2eq = s.ic2[i];
    x.bandValue = last.band[i];
    x.lowValue = last.low[i];
    x.diffValue = last.diff[i];
  }
}

template <class V> ORVEL_INLINE bool StatesFinite(const Svf<V>& s) {
  return AllSet(Abs(s.ic1) <= __DBL_MAX__) && AllSet(Abs(s.ic2) <= __DBL_MAX__);
}

#if ORVEL_KERNEL_LANES == 8
// Lanes of the once-per-frame vector: boost low-pass L R, atten low-pass L R, shelf L R, high-pass L R.
constexpr int kFrameLanes[8] = {0, 1, 2, 3, 6, 7, 10, 11};
// Lanes of the twice-per-frame vector: bell L R, 15 kHz low-pass L R.
constexpr int kDoubleRateLanes[4] = {4, 5, 8, 9};
// Frames decimated together, and the frames by which the shelf trails the front sections: enough
// for a batch to be ready well before the shelf needs it.
constexpr int kBatch = 4;
constexpr int kLag = 2 * kBatch;
// A section that takes another's output takes the one from two steps back, so that the chain from
// one output to the next input spans two steps and no step waits on it.
constexpr int kTrail = 2;

struct SectionRun {
  SectionsJob& job;
  const double* const left;
  const double* const right;
  double* const sampleValues;
  double* const zeroValues;
  double* const shaped;
  const int len;
  const double offset;
  const double boostFactor;
  Svf<V8> frame{};
  Nodes<V8> frameLast{};
  Svf<V4> doubled{};
  Nodes<V4> doubledLast{};
  // The outputs of the last two iterations (the shelf's feed the high-pass), and of the last two
  // double-rate steps on the sample and on the zero (the bell's feed the low-pass).
  V8 frameOut[kTrail]{};
  V4 sampleOut{};
  V4 zeroOut{};
  std::uint64_t lowBoostBits = 0;
  std::uint64_t lowAttenBits = 0;
  double lowBoostScale = 0.0;
  double lowAttenScale = 0.0;
  MaskOf<V2> bounded = Splat<V2>(0.0) == 0.0;

  explicit SectionRun(SectionsJob& j)
      : job(j), left(j.input[0]), right(j.input[1]), sampleValues(j.decimatorSample),
        zeroValues(j.decimatorZero), shaped(j.shaped), len(j.frames), offset(j.denormalOffset),
        boostFactor(j.boostFactor) {
    frame = Gather<V8>(j.sections, kFrameLanes, j.coefficientLanes[0], frameLast);
    doubled = Gather<V4>(j.sections, kDoubleRateLanes, j.coefficientLanes[1], doubledLast);
    ReadGains(true);
  }

  ORVEL_INLINE void ReadGains(bool force) {
    const double lowBoost = LoadRelaxed(job.lowBoost);
    const double lowAtten = LoadRelaxed(job.lowAtten);
    if (force || Bits(lowBoost) != lowBoostBits || Bits(lowAtten) != lowAttenBits) {
      lowBoostBits = Bits(lowBoost);
      lowAttenBits = Bits(lowAtten);
      lowBoostScale = lowBoost / 10.0;
      lowAttenScale = lowAtten / 10.0;
    }
  }

  template <bool Steady, class V> ORVEL_INLINE V StepAll(Svf<V>& s, V x, Nodes<V>& last, MaskOf<V> active) {
    return Steady ? Step(s, x) : StepSome(s, x, last, active);
  }

  // Iteration i: the front sections and the bell take frame i, the 15 kHz low-pass frame i - 1, the
  // shelf frame i - kLag and the high-pass frame i - kLag - kTrail. With Steady every one of them
  // has a frame to take, and the last nodes are left to the iterations around, which hold every
  // section's last step.
  template <bool Steady> ORVEL_INLINE void Iterate(int i) {
    const bool front = Steady || i < len;
    const bool trailing = Steady || (i >= 1 && i <= len);
    const int shelfFrame = i - kLag;
    const int highPassFrame = shelfFrame - kTrail;
    const bool shelfActive = Steady || (shelfFrame >= 0 && shelfFrame < len);
    const bool highPassActive = Steady || (highPassFrame >= 0 && highPassFrame < len);

    V2 x{};
    if (front) {
      ReadGains(false);
      x = V2{offset + left[i], offset + right[i]};
    }
    V2 decimated{};
    if (shelfActive)
      decimated = Load<V2>(shaped + 2 * shelfFrame);
    const V8 frameIn = Cat(Cat(x, x), Cat(decimated, Pair<4>(frameOut[kTrail - 1])));
    const MaskOf<V8> frameActive = {-front,       -front,       -front,          -front,
                                    -shelfActive, -shelfActive, -highPassActive, -highPassActive};
    const V8 out = StepAll<Steady>(frame, frameIn, frameLast, frameActive);
    frameOut[1] = frameOut[0];
    frameOut[0] = out;
    if (highPassActive)
      Store(shaped + 2 * highPassFrame, Pair<6>(out));

    if (front || trailing) {
      V2 y{};
      if (front) {
        const V2 boost = (Pair<0>(out) * lowBoostScale) * boostFactor;
        const V2 atten = Pair<2>(out) * lowAttenScale;
        y = (boost - atten) + x;
      }
      const MaskOf<V4> active = {-front, -front, -trailing, -trailing};
      sampleOut = StepAll<Steady>(doubled, Cat(y, Pair<0>(sampleOut)), doubledLast, active);
      zeroOut = StepAll<Steady>(doubled, Cat(V2{}, Pair<0>(zeroOut)), doubledLast, active);
      if (trailing) {
        const V2 sampleValue = Pair<2>(sampleOut);
        const V2 zeroValue = Pair<2>(zeroOut);
        Store(sampleValues + 2 * (i - 1), sampleValue);
        Store(zeroValues + 2 * (i - 1), zeroValue);
        bounded &= Bounded(sampleValue) & Bounded(zeroValue);
      }
    }

    // A batch's last frame needs its own sample value, taken in one iteration later. The shelf's
    // input for frame f sits where the high-pass output for f goes, and is read first.
    if (i % kBatch == 0 && i >= kBatch && i - kBatch < len) {
      Decimate(sampleValues, zeroValues, shaped, i - kBatch, i < len ? i : len);
    }
  }

  void Run() {
    int i = 0;
    for (; i < kLag + kTrail; ++i)
      Iterate<false>(i);
    for (; i < len - 1; ++i)
      Iterate<true>(i);
    for (; i < len + kLag + kTrail; ++i)
      Iterate<false>(i);
    Scatter(frame, frameLast, kFrameLanes, job.sections);
    Scatter(doubled, doubledLast, kDoubleRateLanes, job.sections);
    job.bounded = AllSet(bounded) && StatesFinite(frame) && StatesFinite(doubled);
  }
};

void RunSections(SectionsJob& job) {
  SectionRun(job).Run();
}

#else

// Frames decimated together, as soon as the double-rate values they need are in.
constexpr int kBatch = 4;

struct GainScales {
  const double* lowBoost;
  const double* lowAtten;
  std::uint64_t lowBoostBits = 0;
  std::uint64_t lowAttenBits = 0;
  double lowBoostScale = 0.0;
  double lowAttenScale = 0.0;

  GainScales(const double* boost, const double* atten) : lowBoost(boost), lowAtten(atten) { Read(true); }

  ORVEL_INLINE void Read(bool force) {
    const double boost = LoadRelaxed(lowBoost);
    const double atten = LoadRelaxed(lowAtten);
    if (force || Bits(boost) != lowBoostBits || Bits(atten) != lowAttenBits) {
      lowBoostBits = Bits(boost);
      lowAttenBits = Bits(atten);
      lowBoostScale = boost / 10.0;
      lowAttenScale = atten / 10.0;
    }
  }
};

// With fewer than eight lanes the states of that run would not fit in the registers: each section
// steps on its own in a vector of both channels, in two passes. The front pass steps the low-band
// sections and the bell on frame i and the 15 kHz low-pass on frame i - 1, and decimates each batch
// once its values are in; the back pass then steps the shelf on frame i and the high-pass on frame
// i - 1. Only the last iterations of a pass record the nodes.
template <bool Record> ORVEL_INLINE V2 StepPair(Svf<V2>& s, V2 x, Nodes<V2>& last) {
  return Record ? Step(s, x, last) : Step(s, x);
}

template <int N> struct PairBank {
  Svf<V2> s[N];
  Nodes<V2> last[N];

  PairBank(const Section* sections, const int (&index)[2 * N], double (*lanes)[6][8]) {
    for (int k = 0; k < N; ++k)
      s[k] = Gather<V2>(sections, {index[2 * k], index[2 * k + 1]}, lanes[k], last[k]);
  }
  void Scatter(const int (&index)[2 * N], Section* sections) const {
    for (int k = 0; k < N; ++k)
      vector_kernels::Scatter(s[k], last[k], {index[2 * k], index[2 * k + 1]}, sections);
  }
  bool Finite() const {
    bool finite = true;
    for (int k = 0; k < N; ++k)
      finite = finite && StatesFinite(s[k]);
    return finite;
  }
};

struct FrontPairs {
  enum { kBoost, kAtten, kBell, kTopLowPass };
  static constexpr int kIndex[8] = {0, 1, 2, 3, 4, 5, 8, 9};
  SectionsJob& job;
  const double* const left;
  const double* const right;
  double* const sampleValues;
  double* const zeroValues;
  double* const shaped;
  const int len;
  const double offset;
  const double boostFactor;
  GainScales gains;
  PairBank<4> bank;
  V2 bellSample{};
  V2 bellZero{};
  MaskOf<V2> bounded = Splat<V2>(0.0) == 0.0;

  explicit FrontPairs(SectionsJob& j)
      : job(j), left(j.input[0]), right(j.input[1]), sampleValues(j.decimatorSample),
        zeroValues(j.decimatorZero), shaped(j.shaped), len(j.frames), offset(j.denormalOffset),
        boostFactor(j.boostFactor), gains(j.lowBoost, j.lowAtten),
        bank(j.sections, kIndex, j.coefficientLanes) {}

  template <bool Record> ORVEL_INLINE void Iterate(int i) {
    if (i >= 1) {
      const V2 sampleValue = StepPair<Record>(bank.s[kTopLowPass], bellSample, bank.last[kTopLowPass]);
      const V2 zeroValue = StepPair<Record>(bank.s[kTopLowPass], bellZero, bank.last[kTopLowPass]);
      Store(sampleValues + 2 * (i - 1), sampleValue);
      Store(zeroValues + 2 * (i - 1), zeroValue);
      bounded &= Bounded(sampleValue) & Bounded(zeroValue);
    }
    if (i < len) {
      gains.Read(false);
      const V2 x = {offset + left[i], offset + right[i]};
      const V2 boost =
          (StepPair<Record>(bank.s[kBoost], x, bank.last[kBoost]) * gains.lowBoostScale) * boostFactor;
      const V2 atten = StepPair<Record>(bank.s[kAtten], x, bank.last[kAtten]) * gains.lowAttenScale;
      const V2 y = (boost - atten) + x;
      bellSample = StepPair<Record>(bank.s[kBell], y, bank.last[kBell]);
      bellZero = StepPair<Record>(bank.s[kBell], V2{}, bank.last[kBell]);
    }
    // Frame f's sum takes the zero-call values up to frame f - 1 and, for a zero sum, its own
    // sample value, which comes in at iteration f + 1.
    if (i % kBatch == 0 && i >= kBatch)
      Decimate(sampleValues, zeroValues, shaped, i - kBatch, i);
  }

  bool Run() {
    int i = 0;
    for (; i < len - 1; ++i)
      Iterate<false>(i);
    for (; i <= len; ++i)
      Iterate<true>(i);
    const int decimated = len / kBatch * kBatch;
    if (decimated < len)
      Decimate(sampleValues, zeroValues, shaped, decimated, len);
    bank.Scatter(kIndex, job.sections);
    return AllSet(bounded) && bank.Finite();
  }
};

// The high-pass output of a frame goes where its decimator output was, which is read first.
bool RunBackPairs(SectionsJob& job) {
  enum { kShelf, kHighPass };
  static constexpr int kIndex[4] = {6, 7, 10, 11};
  PairBank<2> bank(job.sections, kIndex, job.coefficientLanes + 4);
  const int len = job.frames;
  double* const shaped = job.shaped;
  V2 shelfOut{};
  auto iterate = [&]<bool Record>(int i) {
    if (i >= 1)
      Store(shaped + 2 * (i - 1), StepPair<Record>(bank.s[kHighPass], shelfOut, bank.last[kHighPass]));
    if (i < len)
      shelfOut = StepPair<Record>(bank.s[kShelf], Load<V2>(shaped + 2 * i), bank.last[kShelf]);
  };
  int i = 0;
  for (; i < len - 1; ++i)
    iterate.template operator()<false>(i);
  for (; i <= len; ++i)
    iterate.template operator()<true>(i);
  bank.Scatter(kIndex, job.sections);
  return bank.Finite();
}

void RunSections(SectionsJob& job) {
  const bool frontBounded = FrontPairs(job).Run();
  job.bounded = frontBounded && RunBackPairs(job);
}
#endif

// ---- The clipper.

template <class V> ORVEL_INLINE V Clip(V z) {
  return z > 0.0 ? z : z / (Abs(z) * 0.01 + 1.0);
}

// Vectors summed side by side, and the frames they hold.
constexpr int kChains = 4;
constexpr int kWideFrames = kChains * kLanes<VW> / 2;

struct ClipRun {
  ClipJob& job;
  MaskOf<VW> boundedWide = Splat<VW>(0.0) == 0.0;
  MaskOf<V2> boundedNarrow = Splat<V2>(0.0) == 0.0;

  explicit ClipRun(ClipJob& j) : job(j) {}

  template <class M> ORVEL_INLINE void Note(M m) {
    if constexpr (sizeof(M) == sizeof(boundedWide)) {
      boundedWide &= m;
    } else {
      boundedNarrow &= m;
    }
  }

  // G vectors of frames from `frame` on (chunk numbering), which are the oversampled frames from
  // `pushed` on: their values into the up-sampler, through it and the clipper into the down-sampler.
  template <class V, int G> ORVEL_INLINE void Upsample(int frame, int pushed, bool warm) {
    constexpr int kStep = kLanes<V>;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const V sampleValue = Load<V>(job.shaped + 2 * frame + g * kStep) + -kFirOffset;
      Store(job.upSample + 2 * pushed + g * kStep, sampleValue);
      Store(job.upZero + 2 * pushed + g * kStep, Splat<V>(0.0 + kFirOffset));
      Note(Bounded(sampleValue));
    }
    V sampleCall[G];
    if (warm) {
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g) {
        sampleCall[g] =
            kWarmZeroCallSum + Load<V>(job.upSample + 2 * (pushed - 32) + g * kStep) * kFir129Centre;
      }
    } else {
      SparseSums<V, G>(sampleCall, job.upZero, 1, 64, kFir129Taps, job.upSample, 32, kFir129Centre, pushed);
    }
    V zeroCall[G];
    SparseSums<V, G>(zeroCall, job.upSample, 0, 63, kFir129Taps, job.upZero, 32, kFir129Centre, pushed);
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const V downSampleValue = Clip(2.0 * (sampleCall[g] - -kFirOffset)) + -kFirOffset;
      const V downZeroValue = Clip(2.0 * (zeroCall[g] - kFirOffset)) + kFirOffset;
      Store(job.downSample + 2 * pushed + g * kStep, downSampleValue);
      Store(job.downZero + 2 * pushed + g * kStep, downZeroValue);
      Note(Bounded(downSampleValue) & Bounded(downZeroValue));
    }
  }

  template <class V, int G> ORVEL_INLINE void Downsample(int frame, int pushed) {
    V result[G];
    SparseSums<V, G>(result, job.downZero, 1, 64, kFir129Taps, job.downSample, 32, kFir129Centre, pushed);
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g)
      Store(job.clipped + 2 * frame + g * kLanes<V>, result[g] - -kFirOffset);
  }

  template <class V> ORVEL_INLINE void DirectClip(int frame) {
    Store(job.clipped + 2 * frame, Clip(Load<V>(job.shaped + 2 * frame)));
  }

  // Oversampled frames from `frame` while the setting stays on; returns the frame after the run.
  int OversampledRun(int frame) {
    const int start = frame;
    const int pushedAtStart = job.oversampledFrames;
    int pushed = pushedAtStart;
    // The odd places of the sample's call are all the offset once the oldest is.
    const bool warm =
        job.upZero[2 * (pushed - 64)] == kFirOffset && job.upZero[2 * (pushed - 64) + 1] == kFirOffset;
    do {
      if (frame + kWideFrames <= job.frames) {
        Upsample<VW, kChains>(frame, pushed, warm);
        frame += kWideFrames;
        pushed += kWideFrames;
      } else {
        Upsample<V2, 1>(frame, pushed, warm);
        ++frame;
        ++pushed;
      }
    } while (frame < job.frames && LoadRelaxed(job.oversampling) > 0);
    int f = start;
    int p = pushedAtStart;
    for (; f + kWideFrames <= frame; f += kWideFrames, p += kWideFrames)
      Downsample<VW, kChains>(f, p);
    for (; f < frame; ++f, ++p)
      Downsample<V2, 1>(f, p);
    job.oversampledFrames = pushed;
    return frame;
  }

  int DirectRun(int frame) {
    do {
      if (frame + kLanes<VW> / 2 <= job.frames) {
        DirectClip<VW>(frame);
        frame += kLanes<VW> / 2;
      } else {
        DirectClip<V2>(frame);
        ++frame;
      }
    } while (frame < job.frames && LoadRelaxed(job.oversampling) <= 0);
    return frame;
  }

  void Run() {
    job.oversampledFrames = 0;
    int frame = 0;
    while (frame < job.frames) {
      frame = LoadRelaxed(job.oversampling) > 0 ? OversampledRun(frame) : DirectRun(frame);
    }
    job.bounded = AllSet(boundedWide) && AllSet(boundedNarrow);
  }
};

void RunClip(ClipJob& job) {
  ClipRun(job).Run();
}

void RunOutput(const OutputJob& job) {
  for (int n = 0; n < job.frames; ++n) {
    const V2 in{job.input[0][n], job.input[1][n]};
    const std::int32_t engaged = LoadRelaxed(job.engaged);
    const double outputGain = LoadRelaxed(job.outputGain);
    const V2 out = engaged != 0 ? Load<V2>(job.clipped + 2 * n) * outputGain : in - job.denormalOffset;
    job.output[0][n] = out[0];
    job.output[1][n] = out[1];
  }
}

} // namespace

extern const Kernels ORVEL_KERNEL_TABLE = {RunSections, RunClip, RunOutput};

} // namespace vector_kernels

#undef ORVEL_INLINE
