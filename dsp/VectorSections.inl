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
