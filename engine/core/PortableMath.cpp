#include "engine/core/PortableMath.h"

#include <cstdint>

// No <cmath> here: this file defines the C library's own names below, and the platforms'
// headers declare them with differing exception specifications.
//
// Everything is computed in double from float arguments and rounded to float once at the
// end. Built with -ffp-contract=off (see engine/CMakeLists.txt): a fused multiply-add would
// round differently from the separate operations.

namespace engine::portable {
namespace {

// std::bit_cast is missing from the browser build's standard library.
template <class To, class From>
constexpr To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two have few enough bits that k times them is exact for
// |k| < 2^18.
constexpr double kHalfPi1 = 0x1.921fb54480000p+0;
constexpr double kHalfPi2 = -0x1.e973dcb380000p-35;
constexpr double kHalfPi3 = -0x1.9cceba3f91f19p-70;
// ln 2 in two parts; k times the first is exact for |k| < 2^8.
constexpr double kLn2Hi = 0x1.62e42fefa3a00p-1;
constexpr double kLn2Lo = -0x1.0ca86c3898d00p-49;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
// ln 2 / 32 in two parts; k times the first is exact for |k| < 2^13.
constexpr double kLn2By32Hi = 0x1.62e42fefa4000p-6;
constexpr double kLn2By32Lo = -0x1.8432a1b0e2634p-48;
constexpr double k32ByLn2 = 0x1.71547652b82fep+5;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;

// 2^(j/32) for j = 0..31.
// clang-format off
constexpr double kTwoToJBy32[32] = {
    0x1p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f09p+0, 0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e454p+0
};
// clang-format on

// For m near 1 + j/64, j = -19..27: c, 1/(1 + j/64) rounded to 28 bits (so that c times a
// float is exact in double), and -ln c; ln m = -ln c + ln(m c) with m c close to 1.
constexpr int kLogFirst = -19;
// clang-format off
constexpr double kLogInverse[47] = {
    0x1.6c16c16p+0, 0x1.642c85ap+0, 0x1.5c9882cp+0, 0x1.5555556p+0,
    0x1.4e5e0a8p+0, 0x1.47ae148p+0, 0x1.4141414p+0, 0x1.3b13b14p+0,
    0x1.3521cfcp+0, 0x1.2f684bep+0, 0x1.29e412ap+0, 0x1.2492492p+0,
    0x1.1f7047ep+0, 0x1.1a7b962p+0, 0x1.15b1e6p+0, 0x1.1111112p+0,
    0x1.0c9715p+0, 0x1.0842108p+0, 0x1.041041p+0, 0x1p+0,
    0x1.f81f82p-1, 0x1.f07c1fp-1, 0x1.e9131acp-1, 0x1.e1e1e1ep-1,
    0x1.dae6076p-1, 0x1.d41d41ep-1, 0x1.cd8568ap-1, 0x1.c71c71cp-1,
    0x1.c0e0704p-1, 0x1.bacf914p-1, 0x1.b4e81b4p-1, 0x1.af286bcp-1,
    0x1.a98ef6p-1, 0x1.a41a41ap-1, 0x1.9ec8e96p-1, 0x1.999999ap-1,
    0x1.948b0fcp-1, 0x1.8f9c19p-1, 0x1.8acb91p-1, 0x1.8618618p-1,
    0x1.8181818p-1, 0x1.7d05f42p-1, 0x1.78a4c82p-1, 0x1.745d174p-1,
    0x1.702e05cp-1, 0x1.6c16c16p-1, 0x1.6816816p-1
};
constexpr double kLogOfInverse[47] = {
    -0x1.68ac83c7c6a14p-2, -0x1.522ae09f8a3d8p-2, -0x1.3c25278733184p-2, -0x1.269621334db92p-2,
    -0x1.1178e84a7e47cp-2, -0x1.f991c6eb3b379p-3, -0x1.d1037f1e55e7bp-3, -0x1.a93ed3e8ad9e3p-3,
    -0x1.823c16ad1a3c2p-3, -0x1.5bf406dd43db2p-3, -0x1.365fcb0d59016p-3, -0x1.1178e8027e47cp-3,
    -0x1.da727670446a2p-4, -0x1.9335e6a594988p-4, -0x1.4d31165207eacp-4, -0x1.08598c39e3a06p-4,
    -0x1.894aa1c9fb343p-5, -0x1.0415d81e74444p-5, -0x1.0205648935847p-6, 0.0,
    0x1.fc0a890fc03e4p-7, 0x1.f829b1e7833p-6, 0x1.77458f532dcfcp-5, 0x1.f0a30c21162a6p-5,
    0x1.341d79c5bd1d1p-4, 0x1.6f0d284656b4cp-4, 0x1.a926d318ad564p-4, 0x1.e2707722af2e6p-4,
    0x1.0d77e7a908e59p-3, 0x1.29552fb9ff523p-3, 0x1.44d2b710b7d1ep-3, 0x1.5ff3073a793d4p-3,
    0x1.7ab890410d909p-3, 0x1.9525a9e3456b4p-3, 0x1.af3c949e0bff3p-3, 0x1.c8ff7c59a9a22p-3,
    0x1.e2707726af2e6p-3, 0x1.fb9186b5e3e2bp-3, 0x1.0a324e0f390e3p-2, 0x1.1675cacaba60ep-2,
    0x1.22941fc0f7966p-2, 0x1.2e8e2b9811d31p-2, 0x1.3a64c53f945eap-2, 0x1.4618bc31c5ec2p-2,
    0x1.51aad874df82dp-2, 0x1.5d1bdc17809cap-2, 0x1.686c8200b14afp-2
};
// clang-format on

// Largest argument reduced with the three-part pi/2; past it the bits of 2/pi are used.
constexpr double kSmallReduction = 0x1p18;

// atan(i/8) for i = 0..8.
// clang-format off
constexpr double kAtanEighths[9] = {
    0.0, 0x1.fd5ba9aac2f6ep-4, 0x1.f5b75f92c80ddp-3,
    0x1.6f61941e4def1p-2, 0x1.dac670561bb4fp-2, 0x1.1e00babdefeb4p-1,
    0x1.4978fa3269ee1p-1, 0x1.700a7c5784634p-1, 0x1.921fb54442d18p-1
};
// clang-format on

// The binary digits of 2/pi, 32 to a word, after 64 zero bits that stand for the bits
// before the point (so windows that start there read zeros).
// clang-format off
constexpr std::uint32_t kTwoOverPiBits[14] = {
    0, 0, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
    0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C
};
// clang-format on

constexpr float kQuietNaN = BitCast<float>(0x7FC00000u);  // one NaN for every platform
constexpr float kInfinity = BitCast<float>(0x7F800000u);

bool IsNaN(float x) {
    return x != x;
}
bool IsInf(float x) {
    return (BitCast<std::uint32_t>(x) & 0x7FFFFFFFu) == 0x7F800000u;
}
bool SignBit(float x) {
    return (BitCast<std::uint32_t>(x) >> 31) != 0;
}
double Abs(double x) {
    return x < 0.0 ? -x : x;
}
double Sqrt(double x) {
    return __builtin_sqrt(x);  // IEEE requires it correctly rounded
}
// Nearest whole number for |x| < 2^62; ties may go either way, which the callers allow.
double Nearest(double x) {
    return static_cast<double>(static_cast<std::int64_t>(x + (x >= 0.0 ? 0.5 : -0.5)));
}
// 2^k for -1022 <= k <= 1023.
double TwoTo(int k) {
    return BitCast<double>(static_cast<std::uint64_t>(k + 1023) << 52);
}

// Taylor series, good to about 1e-19 relative on |r| <= pi/4.
double SinKernel(double r) {
    const double r2 = r * r;
    const double p =
        -1.0 / 6.0 +
        r2 * (1.0 / 120.0 +
              r2 * (-1.0 / 5040.0 +
                    r2 * (1.0 / 362880.0 + r2 * (-1.0 / 39916800.0 +
                                                 r2 * (1.0 / 6227020800.0 +
                                                       r2 * (-1.0 / 1307674368000.0 +
                                                             r2 * (1.0 / 355687428096000.0)))))));
    return r + r * (r2 * p);
}
double CosKernel(double r) {
    const double r2 = r * r;
    const double p =
        -1.0 / 2.0 +
        r2 * (1.0 / 24.0 +
              r2 * (-1.0 / 720.0 +
                    r2 * (1.0 / 40320.0 +
                          r2 * (-1.0 / 3628800.0 +
                                r2 * (1.0 / 479001600.0 + r2 * (-1.0 / 87178291200.0 +
                                                                r2 * (1.0 / 20922789888000.0)))))));
    return 1.0 + r2 * p;
}

std::uint32_t TwoOverPiWindow(int first) {
    // 32 bits of 2/pi from bit `first` on (bit 1 is worth 1/2); first >= -63.
    const int pos = first + 63;
    const int word = pos >> 5;
    const int shift = pos & 31;
    std::uint32_t v = kTwoOverPiBits[word] << shift;
    if (shift != 0)
        v |= kTwoOverPiBits[word + 1] >> (32 - shift);
    return v;
}

// x - q * pi/2 for |x| >= 2^18, exactly enough for any float: x * 2/pi is formed with
// integer arithmetic from the bits of 2/pi that matter (those that give whole multiples
// of 4 are skipped).
double ReduceLarge(float xf, int& quadrant) {
    const std::uint32_t bits = BitCast<std::uint32_t>(xf);
    const std::uint32_t m = (bits & 0x7FFFFFu) | 0x800000u;
    const int e = static_cast<int>((bits >> 23) & 0xFFu) - 150;  // |x| = m * 2^e, e >= -5
    std::uint32_t w[4];
    for (int j = 0; j < 4; ++j)
        w[j] = TwoOverPiWindow(e - 1 + 32 * j);
    // m * w as 160 bits, p[0] highest; the product is |x| * 2/pi (mod 4) times 2^126.
    std::uint32_t p[5];
    std::uint64_t carry = 0;
    for (int j = 3; j >= 0; --j) {
        const std::uint64_t t = static_cast<std::uint64_t>(m) * w[j] + carry;
        p[j + 1] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    p[0] = static_cast<std::uint32_t>(carry);
    unsigned q = (p[1] >> 30) & 3u;
    // The 126 fraction bits as 64 high and 62 low ones.
    std::uint64_t hi = (static_cast<std::uint64_t>(p[1] & 0x3FFFFFFFu) << 34) |
                       (static_cast<std::uint64_t>(p[2]) << 2) | (p[3] >> 30);
    std::uint64_t lo = (static_cast<std::uint64_t>(p[3] & 0x3FFFFFFFu) << 32) | p[4];
    double f;
    if ((hi >> 63) != 0) {
        // Past half way: the next quadrant, less (1 - fraction).
        ++q;
        const std::uint64_t nlo = (0x4000000000000000ull - lo) & 0x3FFFFFFFFFFFFFFFull;
        const std::uint64_t nhi = ~hi + (lo == 0 ? 1u : 0u);
        f = -(static_cast<double>(nhi) * 0x1p-64 + static_cast<double>(nlo) * 0x1p-126);
    } else {
        f = static_cast<double>(hi) * 0x1p-64 + static_cast<double>(lo) * 0x1p-126;
    }
    double r = f * kHalfPi;
    if ((bits >> 31) != 0) {
        r = -r;
        q = 0u - q;
    }
    quadrant = static_cast<int>(q & 3u);
    return r;
}

// r = x - quadrant * pi/2 with |r| <= about pi/4; x finite.
double ReduceHalfPi(float xf, int& quadrant) {
    const double x = xf;
    const double ax = Abs(x);
    if (ax <= kQuarterPi) {
        quadrant = 0;
        return x;
    }
    if (ax < kSmallReduction) {
        const double k = Nearest(x * kTwoOverPi);
        quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
        return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    }
    return ReduceLarge(xf, quadrant);
}

// atan(t) for 0 <= t <= 1: atan(c) from the table plus the series of the small rest.
double AtanUnit(double t) {
    const int i = static_cast<int>(t * 8.0 + 0.5);
    const double c = i * 0.125;
    const double u = (t - c) / (1.0 + t * c);  // |u| <= 1/16
    const double u2 = u * u;
    const double p =
        -1.0 / 3.0 +
        u2 * (1.0 / 5.0 +
              u2 * (-1.0 / 7.0 + u2 * (1.0 / 9.0 + u2 * (-1.0 / 11.0 +
                                                         u2 * (1.0 / 13.0 + u2 * (-1.0 / 15.0))))));
    return kAtanEighths[i] + (u + u * (u2 * p));
}

// atan2(b, a) for a, b >= 0 finite, not both 0: in [0, pi/2].
double AtanRatio(double b, double a) {
    return b <= a ? AtanUnit(b / a) : kHalfPi - AtanUnit(a / b);
}

// 2^(k/32) e^r for |r| <= ln 2 / 64 and k / 32 in -170..140: the table's power times
// the Taylor series of the small rest (good to about 1e-17).
double ScaledExp(int k, double r) {
    const double p =
        1.0 +
        r * (1.0 + r * (1.0 / 2.0 + r * (1.0 / 6.0 + r * (1.0 / 24.0 +
                                                          r * (1.0 / 120.0 + r * (1.0 / 720.0))))));
    return kTwoToJBy32[k & 31] * p * TwoTo(k >> 5);  // k >> 5 rounds down
}

// e^x for -110 <= x <= 90 (beyond the float range on both sides, inside the double one).
double ExpD(double x) {
    const double k = Nearest(x * k32ByLn2);
    const double r = (x - k * kLn2By32Hi) - k * kLn2By32Lo;  // the first difference is exact
    return ScaledExp(static_cast<int>(k), r);
}

// 2^t for -160 <= t <= 130.
double Exp2D(double t) {
    const double k = Nearest(t * 32.0);
    const double r = (t - k * 0.03125) * kLn2;  // the difference is exact
    return ScaledExp(static_cast<int>(k), r);
}

// ln x = e ln 2 + ln m with m in [sqrt(1/2), sqrt(2)); x > 0 finite. Returns e and ln m.
double LogMantissa(double x, int& e) {
    const std::uint64_t bits = BitCast<std::uint64_t>(x);
    e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;  // x came from a float: never subnormal
    double m = BitCast<double>((bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    if (m > kSqrt2) {
        m *= 0.5;
        ++e;
    }
    // m came from a float (24 bits), c has 28: m c is exact, and so is m c - 1.
    const int j = static_cast<int>(Nearest((m - 1.0) * 64.0)) - kLogFirst;
    const double r = m * kLogInverse[j] - 1.0;  // |r| < 0.0112
    const double log1p =
        r +
        (r * r) *
            (-1.0 / 2.0 +
             r * (1.0 / 3.0 +
                  r * (-1.0 / 4.0 +
                       r * (1.0 / 5.0 + r * (-1.0 / 6.0 + r * (1.0 / 7.0 + r * (-1.0 / 8.0)))))));
    return kLogOfInverse[j] + log1p;
}

double LogD(double x) {
    int e;
    const double lm = LogMantissa(x, e);
    return e * kLn2Hi + (e * kLn2Lo + lm);
}

bool IsInteger(float y) {
    if (Abs(y) >= 0x1p23)
        return true;  // every float this large is whole
    return static_cast<float>(static_cast<std::int32_t>(y)) == y;
}
bool IsOddInteger(float y) {
    if (Abs(y) >= 0x1p24)
        return false;
    return IsInteger(y) && (static_cast<std::int32_t>(y) & 1) != 0;
}

}  // namespace

float Sin(float x) {
    if (IsNaN(x))
        return x;
    if (IsInf(x))
        return kQuietNaN;
    if (x == 0.0f)
        return x;  // keeps the sign of zero
    int q;
    const double r = ReduceHalfPi(x, q);
    switch (q) {
        case 0:
            return static_cast<float>(SinKernel(r));
        case 1:
            return static_cast<float>(CosKernel(r));
        case 2:
            return static_cast<float>(-SinKernel(r));
        default:
            return static_cast<float>(-CosKernel(r));
    }
}

float Cos(float x) {
    if (IsNaN(x))
        return x;
    if (IsInf(x))
        return kQuietNaN;
    int q;
    const double r = ReduceHalfPi(x, q);
    switch (q) {
        case 0:
            return static_cast<float>(CosKernel(r));
        case 1:
            return static_cast<float>(-SinKernel(r));
        case 2:
            return static_cast<float>(-CosKernel(r));
        default:
            return static_cast<float>(SinKernel(r));
    }
}

void SinCos(float x, float* sin, float* cos) {
    // The same bits as Sin and Cos apart; compilers merge such pairs into one call.
    *sin = Sin(x);
    *cos = Cos(x);
}

float Tan(float x) {
    if (IsNaN(x))
        return x;
    if (IsInf(x))
        return kQuietNaN;
    if (x == 0.0f)
        return x;
    int q;
    const double r = ReduceHalfPi(x, q);
    const double s = SinKernel(r);
    const double c = CosKernel(r);
    return static_cast<float>((q & 1) == 0 ? s / c : -c / s);
}

float Atan2(float y, float x) {
    if (IsNaN(y))
        return y;
    if (IsNaN(x))
        return x;
    const bool negY = SignBit(y);
    double a;
    if (y == 0.0f) {
        a = SignBit(x) ? kPi : 0.0;
        if (a == 0.0)
            return y;  // +-0
    } else if (IsInf(x)) {
        if (IsInf(y))
            a = SignBit(x) ? 3.0 * kQuarterPi : kQuarterPi;
        else
            a = SignBit(x) ? kPi : 0.0;
        if (a == 0.0)
            return negY ? -0.0f : 0.0f;
    } else if (IsInf(y) || x == 0.0f) {
        a = kHalfPi;
    } else {
        a = AtanRatio(Abs(y), Abs(x));
        if (x < 0.0f)
            a = kPi - a;
    }
    return static_cast<float>(negY ? -a : a);
}

float Atan(float x) {
    if (IsNaN(x) || x == 0.0f)
        return x;
    const double a = IsInf(x) ? kHalfPi : AtanRatio(Abs(x), 1.0);
    return static_cast<float>(x < 0.0f ? -a : a);
}

float Asin(float x) {
    if (IsNaN(x) || x == 0.0f)
        return x;
    const double d = x;
    if (Abs(d) > 1.0)
        return kQuietNaN;
    const double c = Sqrt((1.0 - d) * (1.0 + d));
    const double a = AtanRatio(Abs(d), c);
    return static_cast<float>(d < 0.0 ? -a : a);
}

float Acos(float x) {
    if (IsNaN(x))
        return x;
    const double d = x;
    if (Abs(d) > 1.0)
        return kQuietNaN;
    const double s = Sqrt((1.0 - d) * (1.0 + d));
    const double a = AtanRatio(s, Abs(d));
    return static_cast<float>(d < 0.0 ? kPi - a : a);
}

float Exp(float x) {
    if (IsNaN(x))
        return x;
    if (x > 90.0f)
        return kInfinity;
    if (x < -110.0f)
        return 0.0f;
    return static_cast<float>(ExpD(x));
}

float Exp2(float x) {
    if (IsNaN(x))
        return x;
    if (x > 130.0f)
        return kInfinity;
    if (x < -160.0f)
        return 0.0f;
    return static_cast<float>(Exp2D(x));
}

float Log(float x) {
    if (IsNaN(x))
        return x;
    if (x < 0.0f)
        return kQuietNaN;
    if (x == 0.0f)
        return -kInfinity;
    if (IsInf(x))
        return x;
    return static_cast<float>(LogD(x));
}

float Log2(float x) {
    if (IsNaN(x))
        return x;
    if (x < 0.0f)
        return kQuietNaN;
    if (x == 0.0f)
        return -kInfinity;
    if (IsInf(x))
        return x;
    int e;
    const double lm = LogMantissa(x, e);
    return static_cast<float>(e + lm * kInvLn2);
}

float Pow(float x, float y) {
    if (y == 0.0f || x == 1.0f)
        return 1.0f;
    if (IsNaN(x))
        return x;
    if (IsNaN(y))
        return y;
    const bool oddY = IsOddInteger(y);
    if (x == 0.0f) {
        if (y < 0.0f)
            return oddY && SignBit(x) ? -kInfinity : kInfinity;
        return oddY ? x : 0.0f;
    }
    if (IsInf(y)) {
        const float ax = x < 0.0f ? -x : x;
        if (ax == 1.0f)
            return 1.0f;
        return (ax > 1.0f) == (y > 0.0f) ? kInfinity : 0.0f;
    }
    if (IsInf(x)) {
        const float magnitude = y < 0.0f ? 0.0f : kInfinity;
        return SignBit(x) && oddY ? -magnitude : magnitude;
    }
    double sign = 1.0;
    double ax = x;
    if (x < 0.0f) {
        if (!IsInteger(y))
            return kQuietNaN;
        sign = oddY ? -1.0 : 1.0;
        ax = -ax;
    }
    const std::uint64_t axBits = BitCast<std::uint64_t>(ax);
    if ((axBits & 0x000FFFFFFFFFFFFFull) == 0) {
        // A power of two: 2^(n y) with n y exact, so exact results (halfway cases among the
        // smallest floats included) come out exactly.
        const double t2 = static_cast<double>(y) * (static_cast<int>(axBits >> 52) - 1023);
        if (t2 > 130.0)
            return static_cast<float>(sign) * kInfinity;
        if (t2 < -160.0)
            return static_cast<float>(sign * 0.0);
        return static_cast<float>(sign * Exp2D(t2));
    }
    const double t = static_cast<double>(y) * LogD(ax);
    if (t > 90.0)
        return static_cast<float>(sign) * kInfinity;
    if (t < -110.0)
        return static_cast<float>(sign * 0.0);
    return static_cast<float>(sign * ExpD(t));
}

float Hypot(float x, float y) {
    if (IsInf(x) || IsInf(y))
        return kInfinity;
    if (IsNaN(x))
        return x;
    if (IsNaN(y))
        return y;
    const double dx = x, dy = y;
    return static_cast<float>(Sqrt(dx * dx + dy * dy));  // the squares are exact in double
}

}  // namespace engine::portable

// The C library's names, so that every caller in the program gets the functions above: our
// code, glm and the physics library's headers inlined into it, and the physics library
// itself (a static library in the browser build; on the desktop a shared one, whose calls
// bind to the program's definitions before libm's).
extern "C" {
float sinf(float x) {
    return engine::portable::Sin(x);
}
float cosf(float x) {
    return engine::portable::Cos(x);
}
void sincosf(float x, float* s, float* c) {
    engine::portable::SinCos(x, s, c);
}
float tanf(float x) {
    return engine::portable::Tan(x);
}
float asinf(float x) {
    return engine::portable::Asin(x);
}
float acosf(float x) {
    return engine::portable::Acos(x);
}
float atanf(float x) {
    return engine::portable::Atan(x);
}
float atan2f(float y, float x) {
    return engine::portable::Atan2(y, x);
}
float expf(float x) {
    return engine::portable::Exp(x);
}
float exp2f(float x) {
    return engine::portable::Exp2(x);
}
float logf(float x) {
    return engine::portable::Log(x);
}
float log2f(float x) {
    return engine::portable::Log2(x);
}
float powf(float x, float y) {
    return engine::portable::Pow(x, y);
}
float hypotf(float x, float y) {
    return engine::portable::Hypot(x, y);
}
}
