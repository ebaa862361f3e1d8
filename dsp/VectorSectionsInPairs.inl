// The sections' kernel where vectors are narrow (SSE2, AVX2): each section steps both channels in
// one vector, left in lane 0 and right in lane 1, in two passes over the chunk. The front pass steps
// the low band's low-passes and the bell on frame i and the 15 kHz low-pass on frame i - 1, and
// decimates each batch once its values are in; the back pass then steps the shelf on frame i and the
// high-pass on frame i - 1. Only the last iterations of a pass record the nodes. Part of
// VectorKernels.inl, inside its namespace.

// One section's pair of channels: coefficients laid out in `lanes`, states and last nodes in
// registers of the caller, free of lane indexes.
struct SectionPair {
  Svf<V2> s;
  Nodes<V2> last;

  SectionPair() = default;
  SectionPair(const SectionColumns& sections, SectionRole role, double (&lanes)[6][8]) {
    const auto field = [&](SectionColumns::Field f) {
      return V2{sections.field[f][role], sections.field[f][role + 1]};
    };
    for (int k = 0; k < 6; ++k)
      Store(&lanes[0][0] + k * kLanes<V2>,
            field(static_cast<SectionColumns::Field>(SectionColumns::kA1 + k)));
    s = {&lanes[0][0], field(SectionColumns::kIc1), field(SectionColumns::kIc2)};
    last = {field(SectionColumns::kBand), field(SectionColumns::kLow), field(SectionColumns::kDiff)};
  }

  void Scatter(SectionRole role, SectionColumns& sections) const {
    const auto put = [&](SectionColumns::Field f, V2 v) {
      sections.field[f][role] = v[0];
      sections.field[f][role + 1] = v[1];
    };
    put(SectionColumns::kIc1, s.ic1);
    put(SectionColumns::kIc2, s.ic2);
    put(SectionColumns::kBand, last.band);
    put(SectionColumns::kLow, last.low);
    put(SectionColumns::kDiff, last.diff);
  }
};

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

template <bool Record> ORVEL_INLINE V2 StepPair(SectionPair& p, V2 x) {
  return Record ? Step(p.s, x, p.last) : Step(p.s, x);
}

// The pairs of one pass, by role.
template <int N> struct PairBank {
  const SectionRole (&roles)[N];
  SectionPair pair[N];

  PairBank(const SectionColumns& sections, const SectionRole (&r)[N], double (*lanes)[6][8]) : roles(r) {
    for (int k = 0; k < N; ++k)
      pair[k] = SectionPair(sections, roles[k], lanes[k]);
  }
  void Scatter(SectionColumns& sections) const {
    for (int k = 0; k < N; ++k)
      pair[k].Scatter(roles[k], sections);
  }
  bool Finite() const {
    bool finite = true;
    for (int k = 0; k < N; ++k)
      finite = finite && StatesFinite(pair[k].s);
    return finite;
  }
};

struct FrontPairs {
  // Places in the bank.
  enum { kBoost, kAtten, kBellPair, kTopLowPassPair };
  static constexpr SectionRole kRoles[4] = {kBoostLowPass, kAttenLowPass, kBell, kTopLowPass};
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
        bank(*j.sections, kRoles, j.coefficientLanes) {}

  template <bool Record> ORVEL_INLINE void Iterate(int i) {
    if (i >= 1) {
      const V2 sampleValue = StepPair<Record>(bank.pair[kTopLowPassPair], bellSample);
      const V2 zeroValue = StepPair<Record>(bank.pair[kTopLowPassPair], bellZero);
      Store(sampleValues + 2 * (i - 1), sampleValue);
      Store(zeroValues + 2 * (i - 1), zeroValue);
      bounded &= Bounded(sampleValue) & Bounded(zeroValue);
    }
    if (i < len) {
      gains.Read(false);
      const V2 x = {offset + left[i], offset + right[i]};
      const V2 boost = (StepPair<Record>(bank.pair[kBoost], x) * gains.lowBoostScale) * boostFactor;
      const V2 atten = StepPair<Record>(bank.pair[kAtten], x) * gains.lowAttenScale;
      const V2 y = (boost - atten) + x;
      bellSample = StepPair<Record>(bank.pair[kBellPair], y);
      bellZero = StepPair<Record>(bank.pair[kBellPair], V2{});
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
    bank.Scatter(*job.sectionsAfter);
    return AllSet(bounded) && bank.Finite();
  }
};

// The high-pass output of a frame goes where its decimator output was, which is read first.
bool RunBackPairs(SectionsJob& job) {
  enum { kShelfPair, kHighPassPair };
  static constexpr SectionRole kRoles[2] = {kShelf, kDcHighPass};
  PairBank<2> bank(*job.sections, kRoles, job.coefficientLanes + 4);
  const int len = job.frames;
  double* const shaped = job.shaped;
  V2 shelfOut{};
  auto iterate = [&]<bool Record>(int i) {
    if (i >= 1)
      Store(shaped + 2 * (i - 1), StepPair<Record>(bank.pair[kHighPassPair], shelfOut));
    if (i < len)
      shelfOut = StepPair<Record>(bank.pair[kShelfPair], Load<V2>(shaped + 2 * i));
  };
  int i = 0;
  for (; i < len - 1; ++i)
    iterate.template operator()<false>(i);
  for (; i <= len; ++i)
    iterate.template operator()<true>(i);
  bank.Scatter(*job.sectionsAfter);
  return bank.Finite();
}

void RunSections(SectionsJob& job) {
  const bool frontBounded = FrontPairs(job).Run();
  job.bounded = frontBounded && RunBackPairs(job);
}
