// The clipper's kernel, directly or between the 129-tap filters, and the output stage. Part of
// VectorKernels.inl, inside its namespace.

template <class V> ORVEL_INLINE V Clip(V z) {
  return z > 0.0 ? z : z / (Abs(z) * 0.01 + 1.0);
}

// Vectors summed side by side, and the frames they hold.
constexpr int kChains = 4;
constexpr int kWideFrames = kChains * kLanes<VW> / 2;

// The pair terms of the 129-tap sums of G vectors of consecutive frames from f: the pairs
// (odd[f - newest - i], odd[f - oldest + i]) weighted by the odd taps, outermost first. Every load is
// an offset from one of two bases, so a value two vectors share is loaded once.
template <class V, int G>
ORVEL_INLINE void PairSums(V (&sum)[G], const double* odd, int newest, int oldest, int f) {
  constexpr int kFrames = kLanes<V> / 2;
  const double* nearer = odd + 2 * (f - newest);
  const double* farther = odd + 2 * (f - oldest);
  // Read from memory at each use: held in registers across the run, the taps would crowd out the
  // history values that the vectors share.
  const double* taps = kFir129Taps.v;
  asm volatile("" : "+r"(taps));
  V acc[G];
#pragma GCC unroll 32
  for (int i = 0; i < 32; ++i) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      V nearerValue = Load<V>(nearer + 2 * (g * kFrames - i));
      V fartherValue = Load<V>(farther + 2 * (g * kFrames + i));
      // Held as loaded: the compiler would rather load a shared value again, unaligned, than keep it.
      asm("" : "+v"(nearerValue));
      asm("" : "+v"(fartherValue));
      const V term = (nearerValue + fartherValue) * taps[i];
      V step = i == 0 ? term : acc[g] + term;
      // Each step is its own statement: otherwise the compiler expands a chain as one expression
      // tree, one chain after the other, and the shared loads outlive the registers.
      asm("" : "+v"(step));
      acc[g] = step;
    }
  }
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g)
    sum[g] = acc[g];
}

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

  // Runs wide(p) on the wide groups of [from, to) and narrow(p) on each frame after them.
  template <class Wide, class Narrow> static void Groups(int from, int to, Wide wide, Narrow narrow) {
    int p = from;
    for (; p + kWideFrames <= to; p += kWideFrames)
      wide(p);
    for (; p < to; ++p)
      narrow(p);
  }

  template <class V, int G> ORVEL_INLINE void TakeIn(const double* shaped, int p) {
    MaskOf<V> bounded = Splat<V>(0.0) == 0.0;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const int at = 2 * p + g * kLanes<V>;
      const V sampleValue = Load<V>(shaped + at) + -kFirOffset;
      Store(job.upSample + at, sampleValue);
      Store(job.upZero + at, Splat<V>(0.0 + kFirOffset));
      bounded &= Bounded(sampleValue);
    }
    Note(bounded);
  }

  // The up-sampler's two calls through the clipper into the down-sampler's streams. Their pair terms
  // wait there: the zero call's in downZero, the sample call's (unless warm) in downSample.
  template <class V, int G> ORVEL_INLINE void ClipBoth(int p, bool warm) {
    MaskOf<V> bounded = Splat<V>(0.0) == 0.0;
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const int at = 2 * p + g * kLanes<V>;
      const V sampleTerms = warm ? Splat<V>(kWarmZeroCallSum) : Load<V>(job.downSample + at);
      const V sampleCall = sampleTerms + Load<V>(job.upSample + at - 2 * 32) * kFir129Centre;
      const V zeroCall = Load<V>(job.downZero + at) + Load<V>(job.upZero + at - 2 * 32) * kFir129Centre;
      const V downSampleValue = Clip(2.0 * (sampleCall - -kFirOffset)) + -kFirOffset;
      const V downZeroValue = Clip(2.0 * (zeroCall - kFirOffset)) + kFirOffset;
      Store(job.downSample + at, downSampleValue);
      Store(job.downZero + at, downZeroValue);
      bounded &= Bounded(downSampleValue) & Bounded(downZeroValue);
    }
    Note(bounded);
  }

  // Pair terms of the up-sampler into `terms`, where the clipper finds them.
  template <class V, int G>
  ORVEL_INLINE void UpsamplerTerms(double* terms, const double* odd, int newest, int oldest, int p) {
    V sum[G];
    PairSums<V, G>(sum, odd, newest, oldest, p);
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g)
      Store(terms + 2 * p + g * kLanes<V>, sum[g]);
  }

  template <class V, int G> ORVEL_INLINE void Downsample(double* clipped, int p) {
    V sum[G];
    PairSums<V, G>(sum, job.downZero, 1, 64, p);
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const int at = 2 * p + g * kLanes<V>;
      Store(clipped + at, sum[g] + Load<V>(job.downSample + at - 2 * 32) * kFir129Centre - -kFirOffset);
    }
  }

  // Oversampled frames from `frame` while the setting stays on; returns the frame after the run.
  // The run goes through in passes: taken in, the up-sampler's sums, the clipper, the down-sampler;
  // each pass holds few values, so the sums keep the registers for the history they share. The
  // streams are numbered by oversampled frame, and `shaped` and `clipped` are based to match.
  int OversampledRun(int frame) {
    const int from = job.oversampledFrames;
    const double* shaped = job.shaped + 2 * (frame - from);
    double* clipped = job.clipped + 2 * (frame - from);
    // The odd places of the sample's call are all the offset once the oldest is.
    const bool warm =
        job.upZero[2 * (from - 64)] == kFirOffset && job.upZero[2 * (from - 64) + 1] == kFirOffset;
    int to = from;
    do {
      if (frame + kWideFrames <= job.frames) {
        TakeIn<VW, kChains>(shaped, to);
        frame += kWideFrames;
        to += kWideFrames;
      } else {
        TakeIn<V2, 1>(shaped, to);
        ++frame;
        ++to;
      }
    } while (frame < job.frames && LoadRelaxed(job.oversampling) > 0);

    Groups(
        from, to, [&](int p) { UpsamplerTerms<VW, kChains>(job.downZero, job.upSample, 0, 63, p); },
        [&](int p) { UpsamplerTerms<V2, 1>(job.downZero, job.upSample, 0, 63, p); });
    if (!warm) {
      Groups(
          from, to, [&](int p) { UpsamplerTerms<VW, kChains>(job.downSample, job.upZero, 1, 64, p); },
          [&](int p) { UpsamplerTerms<V2, 1>(job.downSample, job.upZero, 1, 64, p); });
    }
    Groups(
        from, to, [&](int p) { ClipBoth<VW, kChains>(p, warm); }, [&](int p) { ClipBoth<V2, 1>(p, warm); });
    Groups(
        from, to, [&](int p) { Downsample<VW, kChains>(clipped, p); },
        [&](int p) { Downsample<V2, 1>(clipped, p); });
    job.oversampledFrames = to;
    return frame;
  }

  template <class V, int G> ORVEL_INLINE void DirectClip(int frame) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      const int at = 2 * frame + g * kLanes<V>;
      Store(job.clipped + at, Clip(Load<V>(job.shaped + at)));
    }
  }

  int DirectRun(int frame) {
    do {
      if (frame + kWideFrames <= job.frames) {
        DirectClip<VW, kChains>(frame);
        frame += kWideFrames;
      } else if (frame + kLanes<VW> / 2 <= job.frames) {
        DirectClip<VW, 1>(frame);
        frame += kLanes<VW> / 2;
      } else {
        DirectClip<V2, 1>(frame);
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

// One channel's frames from a vector of interleaved frames.
template <int C> ORVEL_INLINE V4 Channel(V8 v) {
  return __builtin_shufflevector(v, v, C, C + 2, C + 4, C + 6);
}
template <int C> ORVEL_INLINE V2 Channel(V4 v) {
  return __builtin_shufflevector(v, v, C, C + 2);
}

// One frame of the output stage with the settings read for it.
ORVEL_INLINE void OutputFrame(const OutputJob& job, int n, std::int32_t engaged, double outputGain) {
  const V2 in{job.input[0][n], job.input[1][n]};
  const V2 out = engaged != 0 ? Load<V2>(job.clipped + 2 * n) * outputGain : in - job.denormalOffset;
  job.output[0][n] = out[0];
  job.output[1][n] = out[1];
}

// A vector of frames at once when the settings read for each of its frames agree, as they nearly
// always do; frame by frame otherwise.
template <class V> ORVEL_INLINE void OutputFrames(const OutputJob& job, int n) {
  constexpr int kFrames = kLanes<V> / 2;
  std::int32_t engaged[kFrames];
  double outputGain[kFrames];
  bool agree = true;
#pragma GCC unroll 4
  for (int k = 0; k < kFrames; ++k) {
    engaged[k] = LoadRelaxed(job.engaged);
    outputGain[k] = LoadRelaxed(job.outputGain);
    agree = agree && (engaged[k] != 0) == (engaged[0] != 0) && Bits(outputGain[k]) == Bits(outputGain[0]);
  }
  if (!agree) {
#pragma GCC unroll 4
    for (int k = 0; k < kFrames; ++k)
      OutputFrame(job, n + k, engaged[k], outputGain[k]);
    return;
  }
  using Channels = decltype(Channel<0>(V{}));
  Channels left;
  Channels right;
  if (engaged[0] != 0) {
    const V out = Load<V>(job.clipped + 2 * n) * outputGain[0];
    left = Channel<0>(out);
    right = Channel<1>(out);
  } else {
    left = Load<Channels>(job.input[0] + n) - job.denormalOffset;
    right = Load<Channels>(job.input[1] + n) - job.denormalOffset;
  }
  Store(job.output[0] + n, left);
  Store(job.output[1] + n, right);
}

void RunOutput(const OutputJob& shared) {
  // A copy of its own, which the stores cannot alias.
  const OutputJob job = shared;
  int n = 0;
  if constexpr (kLanes<VW> / 2 > 1) {
    for (; n + kLanes<VW> / 2 <= job.frames; n += kLanes<VW> / 2)
      OutputFrames<VW>(job, n);
  }
  for (; n < job.frames; ++n)
    OutputFrame(job, n, LoadRelaxed(job.engaged), LoadRelaxed(job.outputGain));
}
