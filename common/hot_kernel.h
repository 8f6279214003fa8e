#ifndef VORN_COMMON_HOT_KERNEL_H_
#define VORN_COMMON_HOT_KERNEL_H_

// VORN_HOT_KERNEL marks the few loops that carry the arithmetic (the PCC
// moments and solves, the gamut merge and blend). On x86-64 each is built
// twice, for the baseline and for processors with the fused multiply-add
// extension, and the loader picks the one the processor runs: the baseline
// has no fused multiply-add instruction, so there every std::fma is a library
// call. Both give the same bits, as a fused multiply-add is exact either way;
// what they call is always_inline, so each clone gets its own copy.
// The clone is named by the feature rather than by "arch=x86-64-v3": clang 14
// resolves that name by the processor's vendor field and so never picks it.
// Kernels that carry the mark live in unnamed namespaces: some compilers give
// a clone's resolver default visibility whatever the declaration says.
// A kernel takes all its storage from its caller, calls nothing that may
// throw (not even the log, which is another library's code) and says so with
// noexcept: GCC takes a call through the clones' dispatcher for one that
// cannot throw, so an exception passing through it skips the cleanups of the
// caller, such as the release of a matrix it allocated.
// Elsewhere (ARM takes its fused multiply-add from the build flags) and under
// the sanitizers, whose runtimes are not ready when the loader resolves the
// clones, the mark is empty.
#if defined(__x86_64__)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_HOT_KERNEL_NO_CLONES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define VORN_HOT_KERNEL_NO_CLONES 1
#endif
#endif
#else
#define VORN_HOT_KERNEL_NO_CLONES 1
#endif

#if defined(VORN_HOT_KERNEL_NO_CLONES)
#define VORN_HOT_KERNEL
#undef VORN_HOT_KERNEL_NO_CLONES
#else
#define VORN_HOT_KERNEL __attribute__((target_clones("default", "fma")))
#endif

#endif  // VORN_COMMON_HOT_KERNEL_H_
