// The engine's preconditions, stated where they are needed and checked in
// the builds that hunt for faults (the sanitizer, fuzzing and cross builds
// define DUNMERE_CHECKS), not in the release build, whose speed they would
// cost. A failed check names itself on standard error and aborts.
#pragma once

#if defined(DUNMERE_CHECKS)

#include <cstdio>
#include <cstdlib>

namespace dunmere::detail {

[[noreturn]] inline void PreconditionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace dunmere::detail

#define DUNMERE_ASSERT(condition)     \
  ((condition) ? static_cast<void>(0) \
               : ::dunmere::detail::PreconditionFailed(#condition, __FILE__, __LINE__))

#else

// Not evaluated, but still compiled, so that a check cannot rot.
#define DUNMERE_ASSERT(condition) static_cast<void>(sizeof(!(condition)))

#endif
