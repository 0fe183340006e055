/*
 * Checks the imitation loss and its helpers on small random samples. One sample builder feeds both
 * the gradient test and the sharpening test, which use rowLossGradient as their probe: its return
 * value is the loss, its last argument receives the gradient. The last test needs no sample and
 * sends random parameters through the weight struct and the generated source text. Fixed seeds
 * make each run repeat the same numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "imitation.h"
#include "params.h"
#include "sim/random.h"

namespace vandrel {
namespace {

RowSample makeSample(Mt19937& rng, int n, int action) {
    RowSample s;
    s.n = n;
    s.features.resize(size_t(n));
    for (auto& x : s.features)
        for (float& f : x) f = float(uniformInt(rng, -100, 100)) / 100.0f;
    s.valid.assign(size_t(n) * kVhVariants, 0);
    // Row 0 stays without a valid choice, and later rows allow variants 0 and 2 only, so a
    // non-zero action passed in has to name one of those.
    for (int j = 1; j < n; ++j) s.valid[size_t(j) * kVhVariants] = s.valid[size_t(j) * kVhVariants + 2] = 1;
    s.action = action;
    return s;
}

// The hand-written backward pass must agree with finite differences of the loss.
TEST(Imitation, GradientMatchesFiniteDifferences) {
    Mt19937 rng(7);
    std::vector<double> params(kVhParamCount);
    for (double& p : params) p = double(uniformInt(rng, -300, 300)) / 1000.0;
    for (int action : {0, 4 * 2 + 1 + 2}) {
        const RowSample sample = makeSample(rng, 5, action);
        std::vector<double> grad(kVhParamCount, 0.0);
        rowLossGradient(params, sample, grad);
        // Each parameter checked costs two more loss evaluations, so only every 37th is tried.
        for (size_t i = 0; i < kVhParamCount; i += 37) {
            std::vector<double> plus = params, minus = params, scratch(kVhParamCount);
            plus[i] += 1e-5;
            minus[i] -= 1e-5;
            // Central difference: the two points lie 2e-5 apart, and the gradients written to
            // scratch are ignored.
            const double numeric =
                (rowLossGradient(plus, sample, scratch) - rowLossGradient(minus, sample, scratch)) / 2e-5;
            EXPECT_NEAR(grad[i], numeric, 1e-5 + 1e-4 * std::fabs(numeric)) << "parameter " << i;
        }
    }
}

// Sharpening multiplies the do-nothing log-odds and the gaps between the logits of the
// choices by the factor, so every choice keeps its rank.
TEST(Imitation, SharpenedHeadScalesLogOddsAndLogitGaps) {
    Mt19937 rng(11);
    std::vector<double> params(kVhParamCount);
    for (double& p : params) p = double(uniformInt(rng, -300, 300)) / 1000.0;
    RowSample sample = makeSample(rng, 6, 0);
    const auto lossOf = [&](const std::vector<double>& p, int action) {
        std::vector<double> scratch(kVhParamCount, 0.0);
        sample.action = action;
        return rowLossGradient(p, sample, scratch);
    };
    // The loss is the negative log of the action's probability, so exp(-loss) recovers it: a loss
    // of ln 4 gives 0.25 and log-odds of ln(1/3).
    const auto logOdds = [](double loss) { return std::log(std::exp(-loss) / (1 - std::exp(-loss))); };
    std::vector<double> sharp = params;
    sharpenHead(sharp, 2.5);
    const int a = 4 * 1 + 1, b = 4 * 3 + 1 + 2;
    EXPECT_NEAR(logOdds(lossOf(sharp, 0)), 2.5 * logOdds(lossOf(params, 0)), 1e-9);
    // Subtracting two losses cancels what both choices share, leaving only their logit gap.
    EXPECT_NEAR(lossOf(sharp, a) - lossOf(sharp, b), 2.5 * (lossOf(params, a) - lossOf(params, b)), 1e-9);
    const size_t hidden = 32 * 18 + 32 + 32 * 32 + 32;  // the hidden layers stay as they were
    EXPECT_EQ(std::vector<double>(sharp.begin(), sharp.begin() + hidden),
              std::vector<double>(params.begin(), params.begin() + hidden));
}

TEST(Imitation, GeneratedTableRoundTripsEveryValue) {
    Mt19937 rng(3);
    std::vector<double> params(kVhParamCount);
    for (double& p : params) p = double(int32_t(rng())) / 1e9;
    const VeryHardWeights w = unflattenWeights(params);
    const std::string source = weightsSource(w, "test");
    EXPECT_NE(source.find("const VeryHardWeights kVeryHardWeights"), std::string::npos);
    // %.9g keeps every float exact: parse the numbers back in order.
    std::vector<float> parsed;
    // Starting at the brace skips digits in the text before it. Moving on by what stof consumed
    // keeps an exponent such as e-05 from being read as another number.
    for (size_t at = source.find("= {"); (at = source.find_first_of("-0123456789", at)) != std::string::npos;) {
        size_t end = 0;
        parsed.push_back(std::stof(source.substr(at), &end));
        at += end;
    }
    ASSERT_EQ(parsed.size(), kVhParamCount);
    const std::vector<double> back = flattenWeights(w);
    for (size_t i = 0; i < kVhParamCount; ++i) EXPECT_EQ(parsed[i], float(back[i]));
}

}  // namespace
}  // namespace vandrel
