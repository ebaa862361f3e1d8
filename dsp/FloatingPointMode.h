#pragma once

// True while the floating-point environment is the one the vector kernels assume: round to nearest,
// subnormals kept (neither flushed nor read as zero) and every exception masked. A host may change
// any of these on its audio thread.
bool DefaultFloatingPointMode();
