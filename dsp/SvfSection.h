#pragma once

// One trapezoidal state-variable filter section. The output weights m0 (input), m1 (band node) and
// m2 (low node) choose the response: low-pass, high-pass, bell or shelf all share the same step.
// The owner rewrites coefficients every block; the integrator states carry on untouched.
struct SvfSection {
  double a1 = 0.0;
  double a2 = 0.0;
  double a3 = 0.0;
  double m0 = 0.0;
  double m1 = 0.0;
  double m2 = 0.0;
  // Gain term and its root, kept beside the coefficients they were derived from; the step ignores them.
  double A = 1.0;
  double sqrtA = 1.0;
  double ic1eq = 0.0;
  double ic2eq = 0.0;
  // Nodes of the latest step, for inspection only.
  double bandValue = 0.0;
  double lowValue = 0.0;
  double diffValue = 0.0;

  // g: warped corner, tan(pi * f / rate); k: damping, 1 / Q.
  void SetCoefficients(double g, double k) {
    a1 = 1.0 / ((g + k) * g + 1.0);
    a2 = g * a1;
    a3 = g * a2;
  }

  void SetWeights(double inputWeight, double bandWeight, double lowWeight) {
    m0 = inputWeight;
    m1 = bandWeight;
    m2 = lowWeight;
  }

  void SetGain(double gain, double gainRoot) {
    A = gain;
    sqrtA = gainRoot;
  }

  double Step(double x) {
    const double diff = x - ic2eq;
    const double band = a1 * ic1eq + a2 * diff;
    const double low = (a2 * ic1eq + ic2eq) + a3 * diff;
    bandValue = band;
    lowValue = low;
    diffValue = diff;
    ic1eq = 2.0 * band - ic1eq;
    ic2eq = 2.0 * low - ic2eq;
    return (m0 * x + m1 * band) + m2 * low;
  }

  // Back to rest, keeping the coefficients and weights.
  void ClearState() {
    ic1eq = 0.0;
    ic2eq = 0.0;
    bandValue = 0.0;
    lowValue = 0.0;
    diffValue = 0.0;
  }
};
