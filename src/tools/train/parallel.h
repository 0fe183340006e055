#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace vandrel {

// Runs job(i) for i in [0, count) on `threads` threads; results must be stored by index.
template <class Job>
void parallelFor(size_t count, unsigned threads, const Job& job) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next.fetch_add(1)) < count;) job(i);
        });
    for (std::thread& th : pool) th.join();
}

}  // namespace vandrel
