/*
 * Computes the imitation loss of one row and its gradient by hand-written back-propagation.
 * rowLossGradient first runs the network forward: every target passes through the same two tanh
 * layers to a logit per variant, and the mean of the second layer gives a value whose sigmoid is
 * the probability of action 0. It then carries the errors back through the same layers in reverse.
 * Results are added to g, so a caller can sum over many samples; g must already have the length of
 * p.
 */
#include "imitation.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {
constexpr int H = kVhHidden, F = kVhFeatures, M = kVhVariants;
// Each block starts where the one before it ends, with weight matrices stored output by output.
// The order has to agree with the flat parameter vectors passed in.
constexpr size_t oW1 = 0, oB1 = oW1 + H * F, oW2 = oB1 + H, oB2 = oW2 + H * H, oW3 = oB2 + H, oB3 = oW3 + M * H,
                 oWn = oB3 + M, oBn = oWn + H;
}  // namespace

double rowLossGradient(const std::vector<double>& p, const RowSample& s, std::vector<double>& g) {
    const int n = s.n;
    std::vector<double> h1(size_t(n) * H), h2(size_t(n) * H), logit(size_t(n) * M, 0.0);
    double pooled[H] = {};
    double maxLogit = -1e300;
    for (int j = 0; j < n; ++j) {
        double* a1 = &h1[size_t(j) * H];
        double* a2 = &h2[size_t(j) * H];
        for (int k = 0; k < H; ++k) {
            double z = p[oB1 + k];
            for (int f = 0; f < F; ++f) z += p[oW1 + size_t(k) * F + f] * s.features[size_t(j)][size_t(f)];
            a1[k] = std::tanh(z);
        }
        for (int k = 0; k < H; ++k) {
            double z = p[oB2 + k];
            for (int u = 0; u < H; ++u) z += p[oW2 + size_t(k) * H + u] * a1[u];
            a2[k] = std::tanh(z);
            pooled[k] += a2[k];
        }
        for (int m = 0; m < M; ++m) {
            // Logits of invalid variants keep their 0, but the softmax below leaves them out.
            if (!s.valid[size_t(j) * M + m]) continue;
            double z = p[oB3 + m];
            for (int k = 0; k < H; ++k) z += p[oW3 + size_t(m) * H + k] * a2[k];
            logit[size_t(j) * M + m] = z;
            maxLogit = std::max(maxLogit, z);
        }
    }
    double v = p[oBn];
    for (int k = 0; k < H; ++k) {
        pooled[k] /= n;
        v += p[oWn + k] * pooled[k];
    }
    const double sig = 1.0 / (1.0 + std::exp(-v));
    double total = 0;
    std::vector<double> soft(size_t(n) * M, 0.0);
    // Subtracting the largest logit makes the top term exp(0) = 1, so nothing overflows and the
    // total is at least 1. This needs one valid variant in the row, which addRows ensures.
    for (size_t a = 0; a < soft.size(); ++a)
        if (s.valid[a]) total += soft[a] = std::exp(logit[a] - maxLogit);
    for (double& e : soft) e /= total;

    double loss, dv;
    std::vector<double> dl(size_t(n) * M, 0.0);
    if (s.action == 0) {
        loss = -std::log(std::max(sig, 1e-12));
        // Derivative of the loss by v: at a sigmoid of 0.8 it is -0.2, so descending raises v and
        // makes action 0 likelier.
        dv = -(1 - sig);
    } else {
        const size_t chosen = size_t(s.action - 1);
        // An order has probability (1 - sig) * soft[chosen], hence two logarithms. The floor of
        // 1e-12 keeps them finite.
        loss = -std::log(std::max(1 - sig, 1e-12)) - std::log(std::max(soft[chosen], 1e-12));
        dv = sig;
        for (size_t a = 0; a < soft.size(); ++a)
            if (s.valid[a]) dl[a] = soft[a] - (a == chosen ? 1.0 : 0.0);
    }

    g[oBn] += dv;
    double dPooled[H];
    for (int k = 0; k < H; ++k) {
        g[oWn + k] += dv * pooled[k];
        // The mean passes each target 1/n of the error.
        dPooled[k] = dv * p[oWn + k] / n;
    }
    for (int j = 0; j < n; ++j) {
        const double* a1 = &h1[size_t(j) * H];
        const double* a2 = &h2[size_t(j) * H];
        double dz2[H];
        for (int k = 0; k < H; ++k) {
            // The second layer feeds both the pooled value and the logits, so the two errors are
            // added before the tanh derivative, 1 - a * a, is applied.
            double d = dPooled[k];
            for (int m = 0; m < M; ++m) d += dl[size_t(j) * M + m] * p[oW3 + size_t(m) * H + k];
            dz2[k] = d * (1 - a2[k] * a2[k]);
        }
        for (int m = 0; m < M; ++m) {
            const double d = dl[size_t(j) * M + m];
            // Skips invalid variants, and every variant when the action is 0.
            if (d == 0) continue;
            g[oB3 + m] += d;
            for (int k = 0; k < H; ++k) g[oW3 + size_t(m) * H + k] += d * a2[k];
        }
        double dz1[H] = {};
        for (int k = 0; k < H; ++k) {
            g[oB2 + k] += dz2[k];
            for (int u = 0; u < H; ++u) {
                g[oW2 + size_t(k) * H + u] += dz2[k] * a1[u];
                dz1[u] += dz2[k] * p[oW2 + size_t(k) * H + u];
            }
        }
        for (int u = 0; u < H; ++u) {
            const double d = dz1[u] * (1 - a1[u] * a1[u]);
            g[oB1 + u] += d;
            for (int f = 0; f < F; ++f) g[oW1 + size_t(u) * F + f] += d * s.features[size_t(j)][size_t(f)];
        }
    }
    return loss;
}

}  // namespace vandrel
