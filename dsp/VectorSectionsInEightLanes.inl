// The sections' kernel where a vector holds eight doubles (AVX-512): one vector of twelve sections
// in eight lanes steps twice per iteration, on the sample and on the zero after it, with every state
// in registers. Part of VectorKernels.inl, inside its namespace.
//
// Iteration i steps a lane of lag L on frame i - L. The lags let every input come in a step or
// more before it is taken, so that only the double-rate states' own chain sets the pace:
//
//   lane   sample's step          zero's step            lag
//   0, 1   bell L, R              bell L, R              2 (the low band's sum of frame i - 2)
//   2, 3   15 kHz low-pass L, R   15 kHz low-pass L, R   3 (the bell's output of the iteration before)
//   4, 5   boost low-pass L, R    shelf L, R             0, 10 (a decimated batch)
//   6, 7   atten low-pass L, R    2 Hz high-pass L, R    0, 11 (the shelf's output of the iteration before)
//
// The double-rate sections take both steps on the same states; the others one step each.

struct Lane {
  SectionRole role;
  int channel;
  int lag;
};

constexpr int kBellLag = 2;
constexpr int kTopLowPassLag = 3;
constexpr int kShelfLag = 10;
constexpr int kHighPassLag = 11;

constexpr Lane kSampleStepLanes[8] = {{kBell, 0, kBellLag},
                                      {kBell, 1, kBellLag},
                                      {kTopLowPass, 0, kTopLowPassLag},
                                      {kTopLowPass, 1, kTopLowPassLag},
                                      {kBoostLowPass, 0, 0},
                                      {kBoostLowPass, 1, 0},
                                      {kAttenLowPass, 0, 0},
                                      {kAttenLowPass, 1, 0}};
constexpr Lane kZeroStepLanes[8] = {{kBell, 0, kBellLag},
                                    {kBell, 1, kBellLag},
                                    {kTopLowPass, 0, kTopLowPassLag},
                                    {kTopLowPass, 1, kTopLowPassLag},
                                    {kShelf, 0, kShelfLag},
                                    {kShelf, 1, kShelfLag},
                                    {kDcHighPass, 0, kHighPassLag},
                                    {kDcHighPass, 1, kHighPassLag}};
using LaneTable = Lane[8];

// The iteration that takes frame f's last double-rate values into the decimator comes this much later.
constexpr int kValueLag = kTopLowPassLag;

constexpr bool DoubleRate(SectionRole role) {
  return role == kBell || role == kTopLowPass;
}

constexpr int LaneOf(const LaneTable& table, SectionRole role, int channel) {
  for (int lane = 0; lane < 8; ++lane) {
    if (table[lane].role == role && table[lane].channel == channel)
      return lane;
  }
  return -1;
}

constexpr int MaxLag(const LaneTable& table, bool doubleRateOnly) {
  int lag = -1;
  for (const Lane& l : table)
    lag = !doubleRateOnly || DoubleRate(l.role) ? (l.lag > lag ? l.lag : lag) : lag;
  return lag;
}

constexpr int MinLag(const LaneTable& table) {
  int lag = 1 << 30;
  for (const Lane& l : table)
    lag = l.lag < lag ? l.lag : lag;
  return lag;
}

constexpr bool ChannelsSideBySide(const LaneTable& table) {
  for (int lane = 0; lane < 8; lane += 2) {
    const Lane& l = table[lane];
    const Lane& r = table[lane + 1];
    if (l.channel != 0 || r.channel != 1 || l.role != r.role || l.lag != r.lag)
      return false;
  }
  return true;
}

constexpr bool SameDoubleRateLanes() {
  for (int lane = 0; lane < 8; ++lane) {
    const Lane& s = kSampleStepLanes[lane];
    const Lane& z = kZeroStepLanes[lane];
    if (DoubleRate(s.role) != DoubleRate(z.role) ||
        (DoubleRate(s.role) && (s.role != z.role || s.channel != z.channel || s.lag != z.lag)))
      return false;
  }
  return true;
}

constexpr __mmask8 DoubleRateLanes() {
  __mmask8 mask = 0;
  for (int lane = 0; lane < 8; ++lane)
    mask = static_cast<__mmask8>(mask | (DoubleRate(kSampleStepLanes[lane].role) ? 1 << lane : 0));
  return mask;
}

constexpr MaskOf<V8> Lags(const LaneTable& t) {
  return MaskOf<V8>{t[0].lag, t[1].lag, t[2].lag, t[3].lag, t[4].lag, t[5].lag, t[6].lag, t[7].lag};
}

// The rules the run relies on.
static_assert(ChannelsSideBySide(kSampleStepLanes) && ChannelsSideBySide(kZeroStepLanes),
              "each section's channels sit side by side, left first, at one lag");
static_assert(SameDoubleRateLanes(), "a double-rate section takes both steps in its lanes, on its states");
static_assert(kSampleStepLanes[LaneOf(kSampleStepLanes, kBoostLowPass, 0)].lag == 0 &&
                  kSampleStepLanes[LaneOf(kSampleStepLanes, kAttenLowPass, 0)].lag == 0,
              "the low band takes the iteration's frame");
static_assert(kBellLag == 2, "the bell takes the low band's sum of two iterations before (lowBandBefore)");
static_assert(kTopLowPassLag == kBellLag + 1,
              "the 15 kHz low-pass takes the bell's output of the iteration before");
static_assert(kShelfLag >= kValueLag + kBatch,
              "the shelf takes a frame only after the iteration that decimates the frame's batch");
static_assert(kHighPassLag == kShelfLag + 1,
              "the high-pass takes the shelf's output of the iteration before, and its output goes where the "
              "shelf's decimated input was read from");
static_assert(MinLag(kZeroStepLanes) == kBellLag && MaxLag(kSampleStepLanes, true) == kValueLag,
              "before the bell's first frame only the sample's step has work, after the 15 kHz low-pass's "
              "last only the zero's");
static_assert(MaxLag(kSampleStepLanes, false) == kValueLag && MaxLag(kZeroStepLanes, false) == kHighPassLag,
              "the sample's step ends with the 15 kHz low-pass, the zero's with the high-pass");
static_assert(kBatch == kLanes<V8> / 2, "a batch of frames is decimated as one vector");

constexpr __mmask8 kDoubleRateLanes = DoubleRateLanes();
constexpr __mmask8 kAllLanes = 0xff;
constexpr MaskOf<V8> kSampleStepLags = Lags(kSampleStepLanes);
constexpr MaskOf<V8> kZeroStepLags = Lags(kZeroStepLanes);

// The K-th piece of type P of v: one instruction, where shuffles across widths may take several.
template <class P, int K, class V> ORVEL_INLINE P Piece(V v) {
  P p;
  __builtin_memcpy(&p, reinterpret_cast<const char*>(&v) + K * sizeof p, sizeof p);
  return p;
}

// Where the low band's sum of a frame lies in the vector LowBand gives: in the boost low-pass's lanes.
constexpr int LowBandSumLane(int channel) {
  return LaneOf(kSampleStepLanes, kBoostLowPass, channel);
}

// Shuffle indexes of the sample's step input, over (low band's sums, last output on the sample):
// the low band's sum for the bell, the bell's output for the 15 kHz low-pass; the other lanes are
// filled with the frame's input next.
constexpr int SampleSource(int lane) {
  const Lane& l = kSampleStepLanes[lane];
  return l.role == kBell         ? LowBandSumLane(l.channel)
         : l.role == kTopLowPass ? 8 + LaneOf(kSampleStepLanes, kBell, l.channel)
                                 : lane;
}
// Then over (that, the frame's input in lanes 0 and 1).
constexpr int SampleInputSource(int lane) {
  return DoubleRate(kSampleStepLanes[lane].role) ? lane : 8 + kSampleStepLanes[lane].channel;
}

ORVEL_INLINE V8 SampleInput(V8 lowBand, V8 lastOut, V2 x) {
  const V8 doubleRate = __builtin_shufflevector(lowBand, lastOut, SampleSource(0), SampleSource(1),
                                                SampleSource(2), SampleSource(3), SampleSource(4),
                                                SampleSource(5), SampleSource(6), SampleSource(7));
  return __builtin_shufflevector(doubleRate, _mm512_castpd128_pd512(x), SampleInputSource(0),
                                 SampleInputSource(1), SampleInputSource(2), SampleInputSource(3),
                                 SampleInputSource(4), SampleInputSource(5), SampleInputSource(6),
                                 SampleInputSource(7));
}

// Shuffle indexes of the zero's step input, over (last output on the zero, a vector of zeros in lanes
// 0 to 3 and the decimated frame in lanes 4, 5 and 6, 7): zero for the bell, the bell's output for the
// 15 kHz low-pass, the decimated value for the shelf and the shelf's output for the high-pass.
constexpr int ZeroSource(int lane) {
  const Lane& l = kZeroStepLanes[lane];
  return l.role == kBell         ? 8 + l.channel
         : l.role == kTopLowPass ? LaneOf(kZeroStepLanes, kBell, l.channel)
         : l.role == kShelf      ? 12 + l.channel
                                 : LaneOf(kZeroStepLanes, kShelf, l.channel);
}

ORVEL_INLINE V8 ZeroInput(V8 lastOut, const double* decimated) {
  const V8 high =
      _mm512_castps_pd(_mm512_maskz_broadcast_f32x4(0xff00, _mm_castpd_ps(_mm_loadu_pd(decimated))));
  return __builtin_shufflevector(lastOut, high, ZeroSource(0), ZeroSource(1), ZeroSource(2), ZeroSource(3),
                                 ZeroSource(4), ZeroSource(5), ZeroSource(6), ZeroSource(7));
}

// Bank index of the section in a lane.
constexpr int SectionIn(const LaneTable& table, int lane) {
  return static_cast<int>(table[lane].role) + table[lane].channel;
}

// A column's values for the sections of a step, lane by lane: the twelve load as two vectors,
// sections 0 to 7 and 8 to 11, and one permutation picks the lanes.
template <const LaneTable& Table> ORVEL_INLINE V8 LanesOf(const double* column) {
  const V8 high = _mm512_castpd256_pd512(Load<V4>(column + 8));
  return __builtin_shufflevector(Load<V8>(column), high, SectionIn(Table, 0), SectionIn(Table, 1),
                                 SectionIn(Table, 2), SectionIn(Table, 3), SectionIn(Table, 4),
                                 SectionIn(Table, 5), SectionIn(Table, 6), SectionIn(Table, 7));
}

// Where section j's value lies in the sample's step's lanes followed by the zero's step's; a
// double-rate section's is in the sample's step's.
constexpr int BankLane(int j) {
  for (int lane = 0; lane < 8; ++lane) {
    if (SectionIn(kSampleStepLanes, lane) == j)
      return lane;
  }
  for (int lane = 0; lane < 8; ++lane) {
    if (SectionIn(kZeroStepLanes, lane) == j)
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

// The pairs of lanes that hold the decimator's inputs and the high-pass output.
constexpr int kTopLowPassPiece = LaneOf(kSampleStepLanes, kTopLowPass, 0) / 2;
constexpr int kHighPassPiece = LaneOf(kZeroStepLanes, kDcHighPass, 0) / 2;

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
  // The low band's sums of the last two iterations, in the boost low-pass's lanes.
  V8 lowBand;
  V8 lowBandBefore;
  std::uint64_t lowBoostBits;
  std::uint64_t lowAttenBits;
  // Boost and atten scales in the low band's lanes.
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
        len(j.frames), offset(j.denormalOffset), boostWeights(LowBandLanes(j.boostFactor, 1.0)) {}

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
    s.sampleStep = GatheredBank<kSampleStepLanes>(job.coefficientLanes[0]);
    s.zeroStep = GatheredBank<kZeroStepLanes>(job.coefficientLanes[1]);
    SetGains(s, LoadRelaxed(lowBoost), LoadRelaxed(lowAtten));
    s.boundedBatches = 0xff;
    s.boundedFrames = Splat<V2>(0.0) == 0.0;
    return s;
  }

  template <const LaneTable& Index> ORVEL_INLINE LaneBank GatheredBank(double (&coefficients)[6][8]) const {
    const SectionColumns& columns = *job.sections;
    for (int k = 0; k < 6; ++k)
      Store(coefficients[k], LanesOf<Index>(columns.field[SectionColumns::kA1 + k]));
    return {LanesOf<Index>(columns.field[SectionColumns::kIc1]),
            LanesOf<Index>(columns.field[SectionColumns::kIc2]),
            {LanesOf<Index>(columns.field[SectionColumns::kBand]),
             LanesOf<Index>(columns.field[SectionColumns::kLow]),
             LanesOf<Index>(columns.field[SectionColumns::kDiff])}};
  }

  // `boost` in the boost low-pass's lanes, `atten` in the atten low-pass's, zero elsewhere.
  static ORVEL_INLINE V8 LowBandLanes(double boost, double atten) {
    V8 v{};
    for (int lane = 0; lane < 8; ++lane) {
      const SectionRole role = kSampleStepLanes[lane].role;
      v[lane] = role == kBoostLowPass ? boost : role == kAttenLowPass ? atten : 0.0;
    }
    return v;
  }

  static ORVEL_INLINE void SetGains(LaneStates& s, double boost, double atten) {
    s.lowBoostBits = Bits(boost);
    s.lowAttenBits = Bits(atten);
    s.gainScales = LowBandLanes(boost / 10.0, atten / 10.0);
  }

  ORVEL_INLINE void ReadGains(LaneStates& s) const {
    const double boost = LoadRelaxed(lowBoost);
    const double atten = LoadRelaxed(lowAtten);
    if (__builtin_expect(((Bits(boost) ^ s.lowBoostBits) | (Bits(atten) ^ s.lowAttenBits)) != 0, 0))
      SetGains(s, boost, atten);
  }

  // Shuffle indexes that bring the atten low-pass's lane of each channel under the boost low-pass's.
  static constexpr int AttenUnderBoost(int lane) {
    const Lane& l = kSampleStepLanes[lane];
    return l.role == kBoostLowPass ? LaneOf(kSampleStepLanes, kAttenLowPass, l.channel) : lane;
  }

  // The low band's sum in the boost low-pass's lanes, from the low-passes' outputs and their input;
  // the atten half is weighted by 1.
  ORVEL_INLINE V8 LowBand(V8 out, V8 in, V8 gainScales) const {
    const V8 weighted = (out * gainScales) * boostWeights;
    const V8 atten = __builtin_shufflevector(weighted, weighted, AttenUnderBoost(0), AttenUnderBoost(1),
                                             AttenUnderBoost(2), AttenUnderBoost(3), AttenUnderBoost(4),
                                             AttenUnderBoost(5), AttenUnderBoost(6), AttenUnderBoost(7));
    return (weighted - atten) + in;
  }

  // Iterations at the chunk's ends step only the lanes that have a frame to take (frames outside the
  // chunk are read as zeros or as the chunk's last), and those that may hold a lane's last step
  // record the nodes.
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
        Store(shaped + 2 * highPassFrame, Piece<V2, kHighPassPiece>(s.zeroOut));
    }
    const int valueFrame = i - kValueLag;
    if (Taken == Steps::kBoth && (!Ramp || (valueFrame >= 0 && valueFrame < len))) {
      Store(sampleValues + 2 * valueFrame, Piece<V2, kTopLowPassPiece>(s.sampleOut));
      Store(zeroValues + 2 * valueFrame, Piece<V2, kTopLowPassPiece>(s.zeroOut));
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
