#ifndef MODALCHECK_TESTS_SANITIZEDBUILD_H
#define MODALCHECK_TESTS_SANITIZEDBUILD_H

#if defined(__SANITIZE_ADDRESS__)
#define MODALCHECK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MODALCHECK_ADDRESS_SANITIZER 1
#endif
#endif

// Whether the tests, and so the program they run, are built with the address sanitizer (and
// the undefined behaviour sanitizer, which the sanitized build always adds).
#ifdef MODALCHECK_ADDRESS_SANITIZER
constexpr bool builtWithAddressSanitizer = true;
#else
constexpr bool builtWithAddressSanitizer = false;
#endif

#endif
