/*
 * Fits the parameters to the samples in place with minibatch Adam, on a private copy of the
 * samples that it can reorder. Every epoch reshuffles with the seeded generator, and each batch
 * adds up its chunk losses and gradients before a single step.
 */
#include "supervised.h"

#include <cstdio>

#include "optimiser.h"
#include "parallel.h"
#include "params.h"

namespace vandrel {

double fitImitation(std::vector<double>& params, std::vector<RowSample> samples, int epochs, uint32_t seed,
                    unsigned threads) {
    Mt19937 rng(seed);
    Adam adam;
    adam.rate = 0.003;
    const size_t batch = 512, chunks = 32;
    double epochLoss = 0;
    for (int epoch = 0; epoch < epochs; ++epoch) {
        shuffleList(rng, samples);
        epochLoss = 0;
        for (size_t start = 0; start < samples.size(); start += batch) {
            const size_t end = std::min(samples.size(), start + batch);
            std::vector<std::vector<double>> grads(chunks, std::vector<double>(kVhParamCount, 0.0));
            std::vector<double> losses(chunks, 0.0);
            // Chunk c takes samples c, c + 32, c + 64 and so on, and writes only its own slots, so
            // no lock is needed. The chunk count stays at 32 whatever `threads` is, which fixes
            // the order of the floating-point sums.
            parallelFor(chunks, threads, [&](size_t c) {
                for (size_t s = start + c; s < end; s += chunks)
                    losses[c] += rowLossGradient(params, samples[s], grads[c]);
            });
            std::vector<double> grad(kVhParamCount, 0.0);
            for (size_t c = 0; c < chunks; ++c) {
                epochLoss += losses[c];
                // Dividing by the real batch size keeps a short last batch a mean too: 1,000
                // samples give batches of 512 and 488.
                for (size_t i = 0; i < kVhParamCount; ++i) grad[i] += grads[c][i] / double(end - start);
            }
            adam.step(params, grad);
        }
        epochLoss /= double(samples.size());
        std::printf("imitation epoch %d: mean loss %.4f\n", epoch + 1, epochLoss);
        std::fflush(stdout);
    }
    return epochLoss;
}

}  // namespace vandrel
