#include "ai/very_hard_pair.h"

#include <bit>
#include <cstring>

#include "ai/very_hard_math.h"

namespace vandrel {

namespace {

// W floats side by side (a GCC and Clang vector type). A multiplication or addition of two
// of them is W independent single-precision operations, and with contraction off nothing is
// fused, so each lane computes exactly what a scalar loop would.
template <int W>
struct LaneType {
    typedef float type __attribute__((vector_size(W * sizeof(float))));
};
template <int W>
using Lanes = typename LaneType<W>::type;
static_assert(sizeof(Lanes<4>) == 4 * sizeof(float) && sizeof(Lanes<8>) == 8 * sizeof(float));

bool isZeroOrOne(float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return bits == 0u || bits == 0x3f800000u;
}

// out = tanh(start + the sum over f = first .. inputs - 1 of weightsT[f] * input[f]), each
// unit's sum adding its terms in index order; the sums stay in registers throughout.
template <int W>
[[gnu::always_inline]] inline void tanhLayer(const float* start, const float (*weightsT)[kVhHidden],
                                             const float* input, int first, int inputs, float* out) {
    constexpr int groups = kVhHidden / W;
    Lanes<W> sum[groups];
    for (int g = 0; g < groups; ++g) std::memcpy(&sum[g], start + W * g, sizeof sum[g]);
    for (int f = first; f < inputs; ++f) {
        const float x = input[f];  // the multiplication broadcasts it to every lane
        for (int g = 0; g < groups; ++g) {
            Lanes<W> w;
            std::memcpy(&w, weightsT[f] + W * g, sizeof w);
            sum[g] += w * x;
        }
    }
    alignas(32) float z[kVhHidden];
    std::memcpy(z, sum, sizeof z);
    for (int k = 0; k < kVhHidden; ++k) out[k] = vhTanh(z[k]);
}

// Layers 1 and 2 of one pair.
template <int W>
[[gnu::always_inline]] inline void hiddenLayers(const VeryHardNet& net, const VhFeatureVector& x, float* h2) {
    // A source the seat owns starts from the shared sums of its first three features.
    const float* start = net.b1;
    int first = 0;
    if (std::bit_cast<uint32_t>(x[0]) == 0x3f800000u && isZeroOrOne(x[1]) && isZeroOrOne(x[2])) {
        start = net.head[int(x[1]) + 2 * int(x[2])];
        first = 3;
    }
    alignas(32) float h1[kVhHidden];
    tanhLayer<W>(start, net.w1t, x.data(), first, kVhFeatures, h1);
    tanhLayer<W>(net.b2, net.w2t, h1, 0, kVhHidden, h2);
}

// The four logits of P pairs, each pair's side by side; the P sums are independent, so they
// run interleaved instead of waiting on one another.
template <int P>
[[gnu::always_inline]] inline void amountLogits(const VeryHardNet& net, VhPairOutput* out, const int* which) {
    static_assert(kVhVariants == 4);
    Lanes<4> sum[P];
    for (int p = 0; p < P; ++p) std::memcpy(&sum[p], net.b3, sizeof sum[p]);
    for (int k = 0; k < kVhHidden; ++k) {
        Lanes<4> w;
        std::memcpy(&w, net.w3t[k], sizeof w);
        for (int p = 0; p < P; ++p) sum[p] += w * out[which[p]].h2[k];
    }
    for (int p = 0; p < P; ++p) std::memcpy(out[which[p]].logits, &sum[p], sizeof sum[p]);
}

template <int W>
[[gnu::always_inline]] inline void evaluatePairsWith(const VeryHardNet& net, const VhFeatureVector* x,
                                                     VhPairOutput* out, const int* which, int count) {
    for (int c = 0; c < count; ++c) hiddenLayers<W>(net, x[which[c]], out[which[c]].h2);
    int c = 0;
    for (; c + 4 <= count; c += 4) amountLogits<4>(net, out, which + c);
    for (; c < count; ++c) amountLogits<1>(net, out, which + c);
}

using PairsKernel = void (*)(const VeryHardNet&, const VhFeatureVector*, VhPairOutput*, const int*, int);

void evaluatePairs4(const VeryHardNet& net, const VhFeatureVector* x, VhPairOutput* out, const int* which, int count) {
    evaluatePairsWith<4>(net, x, out, which, count);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VANDREL_VH_EIGHT_LANES 1
// The same code compiled for AVX2 (which has no fused multiply-add; FMA is a separate
// extension, and contraction is off anyway).
[[gnu::target("avx2")]] void evaluatePairs8(const VeryHardNet& net, const VhFeatureVector* x, VhPairOutput* out,
                                            const int* which, int count) {
    evaluatePairsWith<8>(net, x, out, which, count);
}
#endif

bool hasEightLanes() {
#ifdef VANDREL_VH_EIGHT_LANES
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

PairsKernel kernelFor(int lanes) {
#ifdef VANDREL_VH_EIGHT_LANES
    if (lanes == 8) return evaluatePairs8;
#endif
    (void)lanes;
    return evaluatePairs4;
}

struct KernelChoice {
    int lanes = hasEightLanes() ? 8 : 4;
    PairsKernel kernel = kernelFor(lanes);
};

KernelChoice& kernelChoice() {
    static KernelChoice choice;
    return choice;
}

}  // namespace

void evaluatePairs(const VeryHardNet& net, const VhFeatureVector* x, VhPairOutput* out, const int* which, int count) {
    kernelChoice().kernel(net, x, out, which, count);
}

int veryHardLanes() { return kernelChoice().lanes; }

bool setVeryHardLanes(int lanes) {
    if (lanes != 4 && !(lanes == 8 && hasEightLanes())) return false;
    kernelChoice() = {lanes, kernelFor(lanes)};
    return true;
}

}  // namespace vandrel
