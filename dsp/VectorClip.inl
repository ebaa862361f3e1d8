// The clipper's kernel, directly or between the 129-tap filters, and the output stage. Part of
// VectorKernels.inl, inside its namespace.

template <class V> ORVEL_INLINE V Clip(V z) {
  return z > 0.0 ? z : z / (Abs(z) * 0.01 + 1.0);
}

// Vectors summed side by side, and the frames they hold.
constexpr int kChains = 4;
constexpr int kWideFrames = kChains * kLanes<VW> / 2;

// The 129-tap sums of G vectors of consecutive frames from f: the pairs (odd[f - newest - i],
// odd[f - oldest + i]) weighted by the odd taps, outermost first, then centre[f - 32] times the centre
// tap. Every load is an offset from one of two bases, so a value two vectors share is loaded once.
template <class V, int G>
ORVEL_INLINE void Fir129Sums(V (&sum)[G], const double* odd, int newest, int oldest, const double* centre, int f) {
  constexpr int kFrames = kLanes<V> / 2;
  const double* nearer = odd + 2 * (f - newest);
  const double* farther = odd + 2 * (f - oldest);
  // Read from memory at each use: held in registers across the run, the taps would crowd out the
  // history values that the vectors share.
  const double* taps = kFir129Taps.v;
  asm volatile("" : "+r"(taps));
  V acc[G];
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g)
    acc[g] = (Load<V>(nearer + 2 * g * kFrames) + Load<V>(farther + 2 * g * kFrames)) * taps[0];
#pragma GCC unroll 32
  for (int i = 1; i < 32; ++i) {
#pragma GCC unroll 8
    for (int g = 0; g < G; ++g) {
      acc[g] = acc[g] + (Load<V>(nearer + 2 * (g * kFrames - i)) + Load<V>(farther + 2 * (g * kFrames + i))) *
                            taps[i];
      // Each step is its own statement: otherwise the compiler expands a chain as one expression
      // tree, one chain after the other, and the shared loads outlive the registers.
      asm("" : "+v"(acc[g]));
    }
  }
#pragma GCC unroll 8
  for (int g = 0; g < G; ++g)
    sum[g] = acc[g] + Load<V>(centre + 2 * (f - 32 + g * kFrames)) * kFir129Centre;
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
    Fir129Sums<V, G>(zeroCall, job.upSample, 0, 63, job.upZero, pushed);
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
    Fir129Sums<V, G>(result, job.downZero, 1, 64, job.downSample, pushed);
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
