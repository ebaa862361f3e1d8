// What the sections' and the clipper's kernels build on: vector types, loads and stores, the
// half-band taps and their sparse sums, the decimator and the section step. Part of
// VectorKernels.inl, inside its namespace.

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

// Lanes of a mask are 0 or all ones; halving keeps the reduction in vector registers.
ORVEL_INLINE std::int64_t AndLanes(MaskOf<V2> m) {
  return m[0] & m[1];
}
ORVEL_INLINE std::int64_t AndLanes(MaskOf<V4> m) {
  return AndLanes(__builtin_shufflevector(m, m, 0, 1) & __builtin_shufflevector(m, m, 2, 3));
}
ORVEL_INLINE std::int64_t AndLanes(MaskOf<V8> m) {
  return AndLanes(__builtin_shufflevector(m, m, 0, 1, 2, 3) & __builtin_shufflevector(m, m, 4, 5, 6, 7));
}
ORVEL_INLINE std::int64_t OrLanes(MaskOf<V2> m) {
  return m[0] | m[1];
}
ORVEL_INLINE std::int64_t OrLanes(MaskOf<V4> m) {
  return OrLanes(__builtin_shufflevector(m, m, 0, 1) | __builtin_shufflevector(m, m, 2, 3));
}
ORVEL_INLINE std::int64_t OrLanes(MaskOf<V8> m) {
  return OrLanes(__builtin_shufflevector(m, m, 0, 1, 2, 3) | __builtin_shufflevector(m, m, 4, 5, 6, 7));
}

template <class M> ORVEL_INLINE bool AllSet(M m) {
  return AndLanes(m) != 0;
}

template <class M> ORVEL_INLINE bool AllClear(M m) {
  return OrLanes(m) == 0;
}

template <class V> ORVEL_INLINE MaskOf<V> Bounded(V v) {
  return Abs(v) < kBound;
}

template <class V> ORVEL_INLINE bool AnyZero(V v) {
  return !AllClear(v == 0.0);
}
#if ORVEL_KERNEL_LANES == 8
// Straight from the comparison's mask register.
ORVEL_INLINE bool AnyZero(V8 v) {
  return _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_EQ_OQ) != 0;
}
#endif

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
template <class V, int Pairs>
ORVEL_INLINE V SparseSum(const double* odd, int newest, int oldest, const Taps<Pairs>& taps,
                         const double* centre, int centreDelay, double centreTap, int f) {
  const double* o = odd + 2 * f;
  V sum = (Load<V>(o - 2 * newest) + Load<V>(o - 2 * oldest)) * taps.v[0];
#pragma GCC unroll 32
  for (int i = 1; i < Pairs; ++i)
    sum = sum + (Load<V>(o - 2 * (newest + i)) + Load<V>(o - 2 * (oldest - i))) * taps.v[i];
  return sum + Load<V>(centre + 2 * (f - centreDelay)) * centreTap;
}

// ---- Decimator.

// Frames decimated together, as soon as the double-rate values they need are in.
constexpr int kBatch = 4;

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
  if (__builtin_expect(AnyZero(sum), 0)) {
    for (int lane = 0; lane < kLanes<V>; ++lane) {
      if (sum[lane] == 0.0)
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

template <class V> ORVEL_INLINE Nodes<V> NodesOf(const Svf<V>& s, V x) {
  Nodes<V> n;
  n.diff = x - s.ic2;
  n.band = s.Coefficient(0) * s.ic1 + s.Coefficient(1) * n.diff;
  n.low = (s.Coefficient(1) * s.ic1 + s.ic2) + s.Coefficient(2) * n.diff;
  return n;
}

template <class V> ORVEL_INLINE V OutputOf(const Svf<V>& s, V x, const Nodes<V>& n) {
  return (s.Coefficient(3) * x + s.Coefficient(4) * n.band) + s.Coefficient(5) * n.low;
}

template <class V> ORVEL_INLINE V Step(Svf<V>& s, V x, Nodes<V>& n) {
  n = NodesOf(s, x);
  // Doubling by addition is exact, like the product by 2, and quicker.
  s.ic1 = (n.band + n.band) - s.ic1;
  s.ic2 = (n.low + n.low) - s.ic2;
  return OutputOf(s, x, n);
}

template <class V> ORVEL_INLINE V Step(Svf<V>& s, V x) {
  Nodes<V> unused;
  return Step(s, x, unused);
}

template <class V> ORVEL_INLINE bool StatesFinite(const Svf<V>& s) {
  return AllSet(Abs(s.ic1) <= __DBL_MAX__) && AllSet(Abs(s.ic2) <= __DBL_MAX__);
}
