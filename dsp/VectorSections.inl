// The sections' kernel with the decimator inside its loop. Part of VectorKernels.inl, inside its
// namespace.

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

using Field = SectionColumns::Field;

// With fewer than eight lanes the lanes are filled and emptied one by one, in local vectors, which
// keeps the states that the caller holds free of lane indexes, and so in registers.
template <class V, int N>
ORVEL_INLINE Svf<V> Gather(const SectionColumns& sections, const int (&index)[N], double (&lanes)[6][8],
                           Nodes<V>& last) {
  V c[6]{};
  Svf<V> s{};
  Nodes<V> n{};
  for (int i = 0; i < N; ++i) {
    const auto x = [&](Field f) { return sections.field[f][index[i]]; };
    for (int k = 0; k < 6; ++k)
      c[k][i] = x(static_cast<Field>(SectionColumns::kA1 + k));
    s.ic1[i] = x(SectionColumns::kIc1);
    s.ic2[i] = x(SectionColumns::kIc2);
    n.band[i] = x(SectionColumns::kBand);
    n.low[i] = x(SectionColumns::kLow);
    n.diff[i] = x(SectionColumns::kDiff);
  }
  for (int k = 0; k < 6; ++k)
    Store(&lanes[0][0] + k * kLanes<V>, c[k]);
  s.c = &lanes[0][0];
  last = n;
  return s;
}

template <class V, int N>
ORVEL_INLINE void Scatter(const Svf<V> s, const Nodes<V> last, const int (&index)[N],
                          SectionColumns& sections) {
  for (int i = 0; i < N; ++i) {
    const auto x = [&](Field f) -> double& { return sections.field[f][index[i]]; };
    x(SectionColumns::kIc1) = s.ic1[i];
    x(SectionColumns::kIc2) = s.ic2[i];
    x(SectionColumns::kBand) = last.band[i];
    x(SectionColumns::kLow) = last.low[i];
    x(SectionColumns::kDiff) = last.diff[i];
  }
}

template <class V> ORVEL_INLINE bool StatesFinite(const Svf<V>& s) {
  return AllSet(Abs(s.ic1) <= __DBL_MAX__) && AllSet(Abs(s.ic2) <= __DBL_MAX__);
}

#if ORVEL_KERNEL_LANES == 8
// Each iteration steps one vector twice, on the sample and on the zero after it. Lanes 0 to 3 hold
// the sections that run at twice the rate and so take both steps: bell L R, 15 kHz low-pass L R.
// Lanes 4 to 7 hold sections that step once a frame: the low band's low-passes on the sample's step,
// the shelf and the high-pass on the zero's.
constexpr int kSampleStepSections[8] = {4, 5, 8, 9, 0, 1, 2, 3};
constexpr int kZeroStepSections[8] = {4, 5, 8, 9, 6, 7, 10, 11};
constexpr __mmask8 kDoubleRateLanes = 0x0f;
constexpr __mmask8 kAllLanes = 0xff;

// Iteration i: the low band takes frame i, the bell frame i - kBellLag, the 15 kHz low-pass the
// frame before the bell's, the shelf frame i - kShelfLag and the high-pass the frame before the
// shelf's. The chain of the double-rate states sets the pace; the lags give every input a step or
// more to come in, so that no step waits for one: the low band's sum for the bell, a decimated
// batch for the shelf.
constexpr int kBellLag = 2;
// The iteration that takes frame f's last values into the decimator comes kValueLag later.
constexpr int kValueLag = kBellLag + 1;
constexpr int kBatch = 4;
constexpr int kShelfLag = 10;
constexpr int kHighPassLag = kShelfLag + 1;
constexpr MaskOf<V8> kSampleStepLags = {kBellLag, kBellLag, kValueLag, kValueLag, 0, 0, 0, 0};
constexpr MaskOf<V8> kZeroStepLags = {kBellLag,  kBellLag,  kValueLag,    kValueLag,
                                      kShelfLag, kShelfLag, kHighPassLag, kHighPassLag};

// The K-th piece of type P of v: one instruction, where shuffles across widths may take several.
template <class P, int K, class V> ORVEL_INLINE P Piece(V v) {
  P p;
  __builtin_memcpy(&p, reinterpret_cast<const char*>(&v) + K * sizeof p, sizeof p);
  return p;
}

// The sample's step input: the low band's sum (in lanes 4 and 5 of `lowBand`) for the bell, the
// bell's last output on the sample for the low-pass, and the new input for the low band.
ORVEL_INLINE V8 SampleInput(V8 lowBand, V8 lastOut, V2 x) {
  const V8 doubleRate = __builtin_shufflevector(lowBand, lastOut, 4, 5, 8, 9, 0, 1, 2, 3);
  return __builtin_shufflevector(doubleRate, _mm512_castpd128_pd512(x), 0, 1, 2, 3, 8, 9, 8, 9);
}

// The zero's step input: zero for the bell, the bell's last output on the zero for the low-pass, the
// decimated value for the shelf and the shelf's last output for the high-pass.
ORVEL_INLINE V8 ZeroInput(V8 lastOut, const double* decimated) {
  const V8 high =
      _mm512_castps_pd(_mm512_maskz_broadcast_f32x4(0xff00, _mm_castpd_ps(_mm_loadu_pd(decimated))));
  return __builtin_shufflevector(lastOut, high, 8, 9, 0, 1, 12, 13, 4, 5);
}

// A column's values for the sections `Index` names, lane by lane: the twelve load as two vectors,
// sections 0 to 7 and 8 to 11, and one permutation picks the lanes.
template <const int (&Index)[8]> ORVEL_INLINE V8 LanesOf(const double* column) {
  const V8 high = _mm512_castpd256_pd512(Load<V4>(column + 8));
  return __builtin_shufflevector(Load<V8>(column), high, Index[0], Index[1], Index[2], Index[3], Index[4],
                                 Index[5], Index[6], Index[7]);
}

// Where section j's value lies in the sample's step's lanes followed by the zero's step's.
constexpr int BankLane(int j) {
  for (int lane = 0; lane < 8; ++lane) {
    if (kSampleStepSections[lane] == j)
      return lane;
  }
  for (int lane = 0; lane < 8; ++lane) {
    if (kZeroStepSections[lane] == j)
      return 8 + lane;
  }
  return -1;
}

ORVEL_INLINE void ToColumn(double* column, V8 sampleStep, V8 zeroStep) {
  Store(column, __builtin_shufflevector(sampleStep, zeroStep, BankLane(0), BankLane(1), BankLane(2),
                                        BankLane(3), BankLane(4), BankLane(5), BankLane(6), BankLane(7)));
  Store(column + 8,
        __builtin_shufflevector(sampleStep, zeroStep, BankLane(8), BankLane(9), BankLane(10), BankLane(11)));
}

// Whether every lane of the values so far was bounded, and so far with these too.
ORVEL_INLINE __mmask8 StillBounded(__mmask8 bounded, V8 v) {
  return _mm512_mask_cmp_pd_mask(bounded, Abs(v), Splat<V8>(kBound), _CMP_LT_OQ);
}

// The states and last nodes of one step's lanes.
struct LaneBank {
  V8 ic1, ic2;
  Nodes<V8> last;
};

// All that changes from one iteration to the next. The run keeps it in a local that no pointer
// reaches, so it stays in registers across the gains' atomic loads.
struct LaneStates {
  LaneBank sampleStep;
  LaneBank zeroStep;
  // The last iteration's outputs.
  V8 sampleOut;
  V8 zeroOut;
  // The low band's sums of the last two iterations, in lanes 4 and 5.
  V8 lowBand;
  V8 lowBandBefore;
  std::uint64_t lowBoostBits;
  std::uint64_t lowAttenBits;
  // Boost and atten scales in lanes 4 to 7.
  V8 gainScales;
  // Whether the values taken into the decimator so far were bounded, by batch and by single frame.
  __mmask8 boundedBatches;
  MaskOf<V2> boundedFrames;
};

ORVEL_INLINE void Keep(Nodes<V8>& last, const Nodes<V8>& n, __mmask8 lanes) {
  last.band = _mm512_mask_mov_pd(last.band, lanes, n.band);
  last.low = _mm512_mask_mov_pd(last.low, lanes, n.low);
  last.diff = _mm512_mask_mov_pd(last.diff, lanes, n.diff);
}

// One step of the vector on the lanes `active`, with the states of `own`. The double-rate lanes'
// states go to `other` as well, whose step takes them on: straight from the subtraction, since a
// blend after it would lengthen the chain of those states. Without Shares the double-rate lanes
// are known to be idle.
template <bool Record, bool Shares>
ORVEL_INLINE V8 StepShared(LaneBank& own, LaneBank& other, const double* c, V8 x, __mmask8 active) {
  const Svf<V8> s{c, own.ic1, own.ic2};
  const Nodes<V8> n = NodesOf(s, x);
  // Doubling by addition is exact, like the product by 2, and quicker.
  const V8 twiceBand = n.band + n.band;
  const V8 twiceLow = n.low + n.low;
  const __mmask8 shared = active & kDoubleRateLanes;
  if constexpr (Shares) {
    other.ic1 = _mm512_mask_sub_pd(other.ic1, shared, twiceBand, s.ic1);
    other.ic2 = _mm512_mask_sub_pd(other.ic2, shared, twiceLow, s.ic2);
  }
  own.ic1 = _mm512_mask_sub_pd(own.ic1, active, twiceBand, s.ic1);
  own.ic2 = _mm512_mask_sub_pd(own.ic2, active, twiceLow, s.ic2);
  if constexpr (Record) {
    Keep(own.last, n, active);
    if constexpr (Shares)
      Keep(other.last, n, shared);
  }
  return OutputOf(s, x, n);
}

class SectionRun {
public:
  explicit SectionRun(SectionsJob& j)
      : job(j), left(j.input[0]), right(j.input[1]), sampleValues(j.decimatorSample),
        zeroValues(j.decimatorZero), shaped(j.shaped), lowBoost(j.lowBoost), lowAtten(j.lowAtten),
        sampleCoefficients(&j.coefficientLanes[0][0][0]), zeroCoefficients(&j.coefficientLanes[1][0][0]),
        len(j.frames),
        offset(j.denormalOffset), boostWeights{0.0, 0.0, 0.0, 0.0, j.boostFactor, j.boostFactor, 1.0, 1.0} {}

  // Between the ramps every lane has a frame to take, and the last nodes are left to the ramps,
  // which hold every section's last step.
  ORVEL_INLINE void Run() {
    LaneStates s = Gathered();
    // No lane takes its last frame in the first kHighPassLag iterations of a longer chunk.
    int i = len > kHighPassLag ? Start<Kind::kRamp>(s) : Start<Kind::kLast>(s);
    const int steadyEnd = len - 1;
    for (; i < steadyEnd && !BatchDoneAt(i); ++i)
      Iterate<Kind::kSteady>(s, i);
    for (; i + kBatch <= steadyEnd; i += kBatch) {
      Iterate<Kind::kSteady>(s, i);
      DecimateBatch(s, DoneFrames(i) - kBatch);
      Iterate<Kind::kSteady>(s, i + 1);
      Iterate<Kind::kSteady>(s, i + 2);
      Iterate<Kind::kSteady>(s, i + 3);
    }
    for (; i < DoubleRateEnd(); ++i)
      Iterate<Kind::kLast>(s, i);
    for (; i < len + kHighPassLag; ++i)
      Iterate<Kind::kLast, Steps::kZero>(s, i);
    SectionColumns& columns = *job.sectionsAfter;
    ToColumn(columns.field[SectionColumns::kIc1], s.sampleStep.ic1, s.zeroStep.ic1);
    ToColumn(columns.field[SectionColumns::kIc2], s.sampleStep.ic2, s.zeroStep.ic2);
    ToColumn(columns.field[SectionColumns::kBand], s.sampleStep.last.band, s.zeroStep.last.band);
    ToColumn(columns.field[SectionColumns::kLow], s.sampleStep.last.low, s.zeroStep.last.low);
    ToColumn(columns.field[SectionColumns::kDiff], s.sampleStep.last.diff, s.zeroStep.last.diff);
    job.bounded = s.boundedBatches == 0xff && AllSet(s.boundedFrames) &&
                  StatesFinite(Svf<V8>{nullptr, s.sampleStep.ic1, s.sampleStep.ic2}) &&
                  StatesFinite(Svf<V8>{nullptr, s.zeroStep.ic1, s.zeroStep.ic2});
  }

private:
  ORVEL_INLINE LaneStates Gathered() const {
    LaneStates s{};
    s.sampleStep = GatheredBank<kSampleStepSections>(job.coefficientLanes[0]);
    s.zeroStep = GatheredBank<kZeroStepSections>(job.coefficientLanes[1]);
    SetGains(s, LoadRelaxed(lowBoost), LoadRelaxed(lowAtten));
    s.boundedBatches = 0xff;
    s.boundedFrames = Splat<V2>(0.0) == 0.0;
    return s;
  }

  template <const int (&Index)[8]> ORVEL_INLINE LaneBank GatheredBank(double (&coefficients)[6][8]) const {
    const SectionColumns& columns = *job.sections;
    for (int k = 0; k < 6; ++k)
      Store(coefficients[k], LanesOf<Index>(columns.field[SectionColumns::kA1 + k]));
    return {LanesOf<Index>(columns.field[SectionColumns::kIc1]),
            LanesOf<Index>(columns.field[SectionColumns::kIc2]),
            {LanesOf<Index>(columns.field[SectionColumns::kBand]),
             LanesOf<Index>(columns.field[SectionColumns::kLow]),
             LanesOf<Index>(columns.field[SectionColumns::kDiff])}};
  }

  static ORVEL_INLINE void SetGains(LaneStates& s, double boost, double atten) {
    s.lowBoostBits = Bits(boost);
    s.lowAttenBits = Bits(atten);
    s.gainScales = V8{0.0, 0.0, 0.0, 0.0, boost / 10.0, boost / 10.0, atten / 10.0, atten / 10.0};
  }

  ORVEL_INLINE void ReadGains(LaneStates& s) const {
    const double boost = LoadRelaxed(lowBoost);
    const double atten = LoadRelaxed(lowAtten);
    if (__builtin_expect(((Bits(boost) ^ s.lowBoostBits) | (Bits(atten) ^ s.lowAttenBits)) != 0, 0))
      SetGains(s, boost, atten);
  }

  // The low band's sum in lanes 4 and 5, from the low-passes' outputs and their input; the atten
  // half is weighted by 1.
  ORVEL_INLINE V8 LowBand(V8 out, V8 in, V8 gainScales) const {
    const V8 weighted = (out * gainScales) * boostWeights;
    return (weighted - __builtin_shufflevector(weighted, weighted, 2, 3, 2, 3, 6, 7, 6, 7)) + in;
  }

  // Ramp iterations, at either end of the chunk, step only the lanes that have a frame to take and
  // record their nodes; frames outside the chunk are read as zeros or as the chunk's last.
  // Iterations at the chunk's ends step only the lanes that have a frame to take, and those that
  // may hold a lane's last step record the nodes.
  enum class Kind { kSteady, kRamp, kLast };
  // Before the bell's first frame only the sample's step has work, after the 15 kHz low-pass's last
  // only the zero's.
  enum class Steps { kBoth, kSample, kZero };

  ORVEL_INLINE int DoubleRateEnd() const { return len + kValueLag; }

  // The iterations before the steady ones; returns the next.
  template <Kind K> ORVEL_INLINE int Start(LaneStates& s) const {
    int i = 0;
    for (; i < kBellLag; ++i)
      Iterate<K, Steps::kSample>(s, i);
    for (; i < kHighPassLag && i < DoubleRateEnd(); ++i)
      Iterate<K>(s, i);
    return i;
  }

  template <Kind K, Steps Taken = Steps::kBoth> ORVEL_INLINE void Iterate(LaneStates& s, int i) const {
    constexpr bool Ramp = K != Kind::kSteady;
    constexpr bool Record = K == Kind::kLast;
    constexpr bool Shares = Taken == Steps::kBoth;
    if constexpr (Taken != Steps::kZero) {
      const __mmask8 active = Ramp ? Within(i - kSampleStepLags) : kAllLanes;
      ReadGains(s);
      const int frame = Ramp && i >= len ? len - 1 : i;
      const V2 x = offset + V2{left[frame], right[frame]};
      const V8 in = SampleInput(s.lowBandBefore, s.sampleOut, x);
      s.sampleOut = StepShared<Record, Shares>(s.sampleStep, s.zeroStep, sampleCoefficients, in, active);
      s.lowBandBefore = s.lowBand;
      s.lowBand = LowBand(s.sampleOut, in, s.gainScales);
    }
    if constexpr (Taken != Steps::kSample) {
      const __mmask8 active = Ramp ? Within(i - kZeroStepLags) : kAllLanes;
      const double nothing[2] = {};
      const int shelfFrame = i - kShelfLag;
      const double* decimated =
          Ramp && (shelfFrame < 0 || shelfFrame >= len) ? nothing : shaped + 2 * shelfFrame;
      s.zeroOut = StepShared<Record, Shares>(s.zeroStep, s.sampleStep, zeroCoefficients,
                                             ZeroInput(s.zeroOut, decimated), active);
      const int highPassFrame = i - kHighPassLag;
      if (!Ramp || (highPassFrame >= 0 && highPassFrame < len))
        Store(shaped + 2 * highPassFrame, Piece<V2, 3>(s.zeroOut));
    }
    const int valueFrame = i - kValueLag;
    if (Taken == Steps::kBoth && (!Ramp || (valueFrame >= 0 && valueFrame < len))) {
      Store(sampleValues + 2 * valueFrame, Piece<V2, 1>(s.sampleOut));
      Store(zeroValues + 2 * valueFrame, Piece<V2, 1>(s.zeroOut));
    }
    if (Ramp && BatchDoneAt(i))
      DecimateAt(s, DoneFrames(i));
  }

  ORVEL_INLINE __mmask8 Within(MaskOf<V8> frames) const {
    const __m512i f = reinterpret_cast<__m512i>(frames);
    return _mm512_mask_cmplt_epi64_mask(_mm512_cmpge_epi64_mask(f, _mm512_setzero_si512()), f,
                                        _mm512_set1_epi64(len));
  }

  // Frames whose values are all in after iteration i.
  static ORVEL_INLINE int DoneFrames(int i) { return i - kValueLag + 1; }
  static ORVEL_INLINE bool BatchDoneAt(int i) { return DoneFrames(i) % kBatch == 0 && DoneFrames(i) > 0; }

  // Decimates the batch that ends at `done`, or the part of it within the chunk. A batch's last frame
  // needs its own sample value; the shelf's input for frame f sits where the high-pass output for f
  // goes, and is read first.
  ORVEL_INLINE void DecimateAt(LaneStates& s, int done) const {
    const int first = done - kBatch;
    if (done <= len) {
      DecimateBatch(s, first);
      return;
    }
    for (int f = first; f < len; ++f) {
      DecimateVector<V2>(sampleValues, zeroValues, shaped, f);
      s.boundedFrames &= Bounded(Load<V2>(sampleValues + 2 * f)) & Bounded(Load<V2>(zeroValues + 2 * f));
    }
  }

  ORVEL_INLINE void DecimateBatch(LaneStates& s, int first) const {
    DecimateVector<V8>(sampleValues, zeroValues, shaped, first);
    s.boundedBatches = StillBounded(s.boundedBatches, Load<V8>(sampleValues + 2 * first));
    s.boundedBatches = StillBounded(s.boundedBatches, Load<V8>(zeroValues + 2 * first));
  }

  SectionsJob& job;
  const double* const left;
  const double* const right;
  double* const sampleValues;
  double* const zeroValues;
  double* const shaped;
  const double* const lowBoost;
  const double* const lowAtten;
  const double* const sampleCoefficients;
  const double* const zeroCoefficients;
  const int len;
  const double offset;
  const V8 boostWeights;
};

void RunSections(SectionsJob& job) {
  SectionRun run(job);
  run.Run();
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

  PairBank(const SectionColumns& sections, const int (&index)[2 * N], double (*lanes)[6][8]) {
    for (int k = 0; k < N; ++k)
      s[k] = Gather<V2>(sections, {index[2 * k], index[2 * k + 1]}, lanes[k], last[k]);
  }
  void Scatter(const int (&index)[2 * N], SectionColumns& sections) const {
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
        bank(*j.sections, kIndex, j.coefficientLanes) {}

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
    bank.Scatter(kIndex, *job.sectionsAfter);
    return AllSet(bounded) && bank.Finite();
  }
};

// The high-pass output of a frame goes where its decimator output was, which is read first.
bool RunBackPairs(SectionsJob& job) {
  enum { kShelf, kHighPass };
  static constexpr int kIndex[4] = {6, 7, 10, 11};
  PairBank<2> bank(*job.sections, kIndex, job.coefficientLanes + 4);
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
  bank.Scatter(kIndex, *job.sectionsAfter);
  return bank.Finite();
}

void RunSections(SectionsJob& job) {
  const bool frontBounded = FrontPairs(job).Run();
  job.bounded = frontBounded && RunBackPairs(job);
}
#endif
