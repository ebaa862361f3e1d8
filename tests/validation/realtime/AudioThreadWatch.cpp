// Interposers for the C library's allocation, locking and system-call functions. The program is
// linked with its symbols exported, so the loaded module's calls reach these first; each counts
// when its thread is inside a watched span, then calls the C library's own.
#include "validation/realtime/AudioThreadWatch.h"

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <new>

extern "C" {
// The C library's internal allocator entry points. The allocation wrappers call these directly
// instead of resolving malloc with dlsym, which can itself allocate and would re-enter these
// wrappers.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace orvel::validation {
namespace {

// Per thread, so only a thread between BeginWatch and EndWatch is counted; calls from every other
// thread pass straight through.
thread_local bool tWatching = false;
// Totals shared by all threads. Relaxed increments suffice because only the counts are read, not
// their ordering against other memory.
std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gLocks{0};
std::atomic<int64_t> gSystemCalls{0};

// Counts only while the calling thread is watching.
void Count(std::atomic<int64_t>& counter) {
  if (tWatching)
    counter.fetch_add(1, std::memory_order_relaxed);
}

// The C library's own function of that name, found on first use. No function-local static:
// its guard would itself lock or make a system call.
template <class Function> Function Real(std::atomic<Function>& slot, const char* name) {
  // Two threads can both find the slot empty and resolve the symbol; each then stores the same
  // pointer.
  Function function = slot.load(std::memory_order_acquire);
  if (!function) {
    // RTLD_NEXT finds the next definition after this program in search order, which is the C
    // library's own, not this wrapper.
    function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    slot.store(function, std::memory_order_release);
  }
  return function;
}

} // namespace

void BeginWatch() {
  tWatching = true;
}
void EndWatch() {
  tWatching = false;
}
// Three separate loads rather than one snapshot, so read them once the watched span has ended.
WatchCounts Watched() {
  return {gAllocations.load(), gLocks.load(), gSystemCalls.load()};
}
// Zeroes all three totals before a new watched span.
void ResetWatch() {
  gAllocations = 0;
  gLocks = 0;
  gSystemCalls = 0;
}

} // namespace orvel::validation

using orvel::validation::Count;
using orvel::validation::gAllocations;
using orvel::validation::gLocks;
using orvel::validation::gSystemCalls;
using orvel::validation::Real;

extern "C" {

// Each allocation wrapper counts first, then hands the call to the C library's internal entry
// point.
void* malloc(size_t size) {
  Count(gAllocations);
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  Count(gAllocations);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  Count(gAllocations);
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  Count(gAllocations);
  return __libc_memalign(alignment, size);
}
// aligned_alloc is routed to the same memalign entry point.
void* aligned_alloc(size_t alignment, size_t size) {
  Count(gAllocations);
  return __libc_memalign(alignment, size);
}
// Returns 0 when memory came back or the size was 0, and an error code otherwise, because
// posix_memalign reports errors through its result, not errno.
int posix_memalign(void** out, size_t alignment, size_t size) {
  Count(gAllocations);
  *out = __libc_memalign(alignment, size);
  return *out || size == 0 ? 0 : 12;
}
// Frees count as allocations too, so a span that only frees still shows up.
void free(void* p) {
  Count(gAllocations);
  __libc_free(p);
}

// Defines a wrapper that counts, then forwards its arguments to the C library's function found
// through Real. Its slot is a constant-initialised atomic, so it has no initialisation guard.
#define ORVEL_INTERPOSE(counter, result, name, params, args)                                                 \
  result name params {                                                                                       \
    Count(counter);                                                                                          \
    static std::atomic<result(*) params> slot{nullptr};                                                      \
    return Real(slot, #name) args;                                                                           \
  }

// Waits, signals and semaphore operations count under locks as well.
ORVEL_INTERPOSE(gLocks, int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
ORVEL_INTERPOSE(gLocks, int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
ORVEL_INTERPOSE(gLocks, int, pthread_mutex_unlock, (pthread_mutex_t * m), (m))
ORVEL_INTERPOSE(gLocks, int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
ORVEL_INTERPOSE(gLocks, int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
ORVEL_INTERPOSE(gLocks, int, pthread_rwlock_unlock, (pthread_rwlock_t * l), (l))
ORVEL_INTERPOSE(gLocks, int, pthread_spin_lock, (pthread_spinlock_t * l), (l))
ORVEL_INTERPOSE(gLocks, int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
ORVEL_INTERPOSE(gLocks, int, pthread_cond_timedwait,
                (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
ORVEL_INTERPOSE(gLocks, int, pthread_cond_signal, (pthread_cond_t * c), (c))
ORVEL_INTERPOSE(gLocks, int, pthread_cond_broadcast, (pthread_cond_t * c), (c))
ORVEL_INTERPOSE(gLocks, int, sem_wait, (sem_t * s), (s))
ORVEL_INTERPOSE(gLocks, int, sem_post, (sem_t * s), (s))

ORVEL_INTERPOSE(gSystemCalls, ssize_t, read, (int fd, void* buffer, size_t n), (fd, buffer, n))
ORVEL_INTERPOSE(gSystemCalls, ssize_t, write, (int fd, const void* buffer, size_t n), (fd, buffer, n))
ORVEL_INTERPOSE(gSystemCalls, int, close, (int fd), (fd))
ORVEL_INTERPOSE(gSystemCalls, int, nanosleep, (const struct timespec* t, struct timespec* left), (t, left))
ORVEL_INTERPOSE(gSystemCalls, int, clock_nanosleep,
                (clockid_t clock, int flags, const struct timespec* t, struct timespec* left),
                (clock, flags, t, left))
ORVEL_INTERPOSE(gSystemCalls, int, usleep, (useconds_t us), (us))
ORVEL_INTERPOSE(gSystemCalls, int, sched_yield, (), ())
ORVEL_INTERPOSE(gSystemCalls, int, poll, (struct pollfd * fds, nfds_t n, int timeout), (fds, n, timeout))
ORVEL_INTERPOSE(gSystemCalls, int, select, (int n, fd_set* r, fd_set* w, fd_set* e, struct timeval* t),
                (n, r, w, e, t))
ORVEL_INTERPOSE(gSystemCalls, void*, mmap, (void* a, size_t n, int prot, int flags, int fd, off_t off),
                (a, n, prot, flags, fd, off))
ORVEL_INTERPOSE(gSystemCalls, int, munmap, (void* a, size_t n), (a, n))
ORVEL_INTERPOSE(gSystemCalls, int, mprotect, (void* a, size_t n, int prot), (a, n, prot))

#undef ORVEL_INTERPOSE

// Variadic ones take their arguments as the C library does.
int open(const char* path, int flags, ...) {
  Count(gSystemCalls);
  va_list list;
  va_start(list, flags);
  // The mode is read whatever the flags are. The C library's open uses it only when the flags ask
  // to create a file, and mode_t arrives promoted to int.
  const auto mode = static_cast<mode_t>(va_arg(list, int));
  va_end(list);
  static std::atomic<int (*)(const char*, int, ...)> slot{nullptr};
  const auto real = Real(slot, "open");
  return real(path, flags, mode);
}
int ioctl(int fd, unsigned long request, ...) {
  Count(gSystemCalls);
  va_list list;
  va_start(list, request);
  // The third argument is taken as a pointer and forwarded as one.
  void* argument = va_arg(list, void*);
  va_end(list);
  static std::atomic<int (*)(int, unsigned long, ...)> slot{nullptr};
  const auto real = Real(slot, "ioctl");
  return real(fd, request, argument);
}
long syscall(long number, ...) {
  Count(gSystemCalls);
  va_list list;
  va_start(list, number);
  // The argument count depends on the call number, which is unknown here, so six longs are always
  // read and passed on.
  long a[6];
  for (long& value : a)
    value = va_arg(list, long);
  va_end(list);
  static std::atomic<long (*)(long, ...)> slot{nullptr};
  const auto real = Real(slot, "syscall");
  return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

} // extern "C"
