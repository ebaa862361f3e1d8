#pragma once

// True while the floating-point environment is one the vector kernels give the scalar path's bits
// in: round to nearest and every exception masked. Flush-to-zero and denormals-are-zero, which most
// hosts set on their audio threads, may be on or off: both paths then do the same operations under
// the same mode.
bool VectorKernelsMatchScalarHere();

// Flush-to-zero (tiny results become zero) and denormals-are-zero (subnormal operands are read as
// zero) for this thread while the object lives, as a host sets them; the former mode comes back at
// the end. On a processor without these modes it changes nothing and Supported() says so.
class ScopedSubnormalMode {
public:
  ScopedSubnormalMode(bool flushToZero, bool denormalsAreZero);
  ~ScopedSubnormalMode();
  ScopedSubnormalMode(const ScopedSubnormalMode&) = delete;
  ScopedSubnormalMode& operator=(const ScopedSubnormalMode&) = delete;

  static bool Supported();

private:
  [[maybe_unused]] unsigned mFormer = 0;
};
