// Adam steps on a flat parameter vector, and portable Gaussian noise.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/random.h"

namespace vandrel {

struct Adam {
    double rate = 0.01, beta1 = 0.9, beta2 = 0.999, epsilon = 1e-8;
    std::vector<double> m, v;
    long steps = 0;

    // Moves params against grad.
    void step(std::vector<double>& params, const std::vector<double>& grad) {
        if (m.empty()) m.assign(params.size(), 0.0), v.assign(params.size(), 0.0);
        ++steps;
        const double c1 = 1 - std::pow(beta1, double(steps)), c2 = 1 - std::pow(beta2, double(steps));
        for (size_t i = 0; i < params.size(); ++i) {
            m[i] = beta1 * m[i] + (1 - beta1) * grad[i];
            v[i] = beta2 * v[i] + (1 - beta2) * grad[i] * grad[i];
            params[i] -= rate * (m[i] / c1) / (std::sqrt(v[i] / c2) + epsilon);
        }
    }
};

// Ranks scaled onto -0.5..0.5, lowest fitness first; equal fitness values share the mean of
// their ranks, so the order in which they were evaluated cannot matter.
inline std::vector<double> centredRanks(const std::vector<double>& fitness) {
    const size_t n = fitness.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return fitness[a] < fitness[b]; });
    std::vector<double> rank(n, 0.0);
    for (size_t first = 0; first < n;) {
        size_t last = first;
        while (last + 1 < n && fitness[order[last + 1]] == fitness[order[first]]) ++last;
        const double shared = n > 1 ? (double(first + last) / 2.0) / double(n - 1) - 0.5 : 0.0;
        for (size_t r = first; r <= last; ++r) rank[order[r]] = shared;
        first = last + 1;
    }
    return rank;
}

// Box-Muller over MT19937 outputs, so noise is the same on every machine.
inline double gaussian(Mt19937& rng) {
    const double u1 = (double(rng()) + 1.0) / 4294967297.0;
    const double u2 = double(rng()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace vandrel
