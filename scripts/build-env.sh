# Sourced by the scripts that build: the compiler cache keyed on paths inside the checkout, so
# that a fresh clone in another folder hits what an earlier clone cached, and as many test jobs
# as the machine has cores.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
