#pragma once
// What every fuzz target may and may not do with a bad input: refuse it with one of the readers'
// own errors (a clear message), never anything else.
#include <cstdio>
#include <cstdlib>
#include <exception>

#define FUZZ_CHECK(cond)                                                                        \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

// Runs `body`; the reader's error type is a refusal, any other exception a fault.
template <class Refusal, class F>
bool Refused(F&& body) {
    try {
        body();
        return false;
    } catch (const Refusal& e) {
        FUZZ_CHECK(e.what() && e.what()[0] != '\0');
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unexpected exception: %s\n", e.what());
        std::abort();
    }
}
