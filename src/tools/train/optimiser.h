// Adam steps on a flat parameter vector, and portable Gaussian noise.
#pragma once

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

// Box-Muller over MT19937 outputs, so noise is the same on every machine.
inline double gaussian(Mt19937& rng) {
    const double u1 = (double(rng()) + 1.0) / 4294967297.0;
    const double u2 = double(rng()) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
}

}  // namespace vandrel
