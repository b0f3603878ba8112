#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/core/PortableMath.h"

namespace pm = engine::portable;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Distance in representable floats (NaN handled by the callers).
std::int64_t Ulps(float a, float b) {
    const auto order = [](float f) {
        const auto i = std::bit_cast<std::int32_t>(f);
        return i < 0 ? std::int64_t{INT32_MIN} - i : std::int64_t{i};
    };
    return std::llabs(order(a) - order(b));
}

float Call(const std::string& name, const std::vector<float>& a) {
    if (name == "sin")
        return pm::Sin(a[0]);
    if (name == "cos")
        return pm::Cos(a[0]);
    if (name == "tan")
        return pm::Tan(a[0]);
    if (name == "asin")
        return pm::Asin(a[0]);
    if (name == "acos")
        return pm::Acos(a[0]);
    if (name == "atan")
        return pm::Atan(a[0]);
    if (name == "exp")
        return pm::Exp(a[0]);
    if (name == "exp2")
        return pm::Exp2(a[0]);
    if (name == "log")
        return pm::Log(a[0]);
    if (name == "log2")
        return pm::Log2(a[0]);
    if (name == "atan2")
        return pm::Atan2(a[0], a[1]);
    if (name == "pow")
        return pm::Pow(a[0], a[1]);
    if (name == "hypot")
        return pm::Hypot(a[0], a[1]);
    ADD_FAILURE() << "no function " << name;
    return 0.0f;
}

struct Case {
    const char* name;
    std::vector<float> args;
    float expected;
};

// Correctly rounded results (from 400-bit arithmetic): inputs where the desktop C library
// is a float off, the floats nearest to multiples of pi/2 (where the argument reduction
// loses most), the largest floats, and exact results at the bottom of the float range.
TEST(PortableMathTest, HardInputsComeOutCorrectlyRounded) {
    const Case cases[] = {
        {"pow", {0x1.c0831p-3f, 0x1.111112p-6f}, 0x1.f33404p-1f},
        {"sin", {0x1.5c28f6p-1f}, 0x1.41f128p-1f},
        {"sin", {0x1.6cccccp+1f}, 0x1.2660a8p-2f},
        {"cos", {0x1.3ae148p+0f}, 0x1.564268p-2f},
        {"cos", {0x1.033332p+2f}, -0x1.3ae19ep-1f},
        {"tan", {0x1.333332p-2f}, 0x1.3cc2a2p-2f},
        {"acos", {0x1.355476p-9f}, 0x1.91850ap+0f},
        {"asin", {0x1.5f99c2p-6f}, 0x1.5fa0aap-6f},
        {"exp", {0x1.fae146p+1f}, 0x1.a3a894p+5f},
        {"log", {0x1.570a3cp+0f}, 0x1.2bb192p-2f},
        {"atan2", {0x1.999998p-5f, 0x1.f851ecp-1f}, 0x1.9f7b1ep-5f},
        {"sin", {0x1.921fb6p+0f}, 0x1p+0f},
        {"cos", {0x1.921fb6p+0f}, -0x1.777a5cp-25f},
        {"sin", {0x1.5fdbbep+3f}, -0x1p+0f},
        {"cos", {0x1.5fdbbep+3f}, -0x1.3774eep-22f},
        {"sin", {0x1.88b2f8p+10f}, 0x1.f6ad7ep-15f},
        {"cos", {0x1.88b2f8p+10f}, 0x1p+0f},
        {"sin", {0x1.32cc36p+18f}, 0x1.fffc38p-1f},
        {"cos", {0x1.32cc36p+18f}, -0x1.f1b898p-8f},
        {"sin", {0x1.7681ccp+30f}, -0x1.c750aep-1f},
        {"cos", {0x1.7681ccp+30f}, 0x1.d45338p-2f},
        {"sin", {0x1.124c12p+42f}, -0x1.ff7754p-1f},
        {"cos", {0x1.124c12p+42f}, 0x1.760204p-5f},
        {"sin", {0x1.fffffep+127f}, -0x1.0b3366p-1f},
        {"cos", {-0x1.fffffep+127f}, 0x1.b4bf2cp-1f},
        {"tan", {0x1.2d97c8p+2f}, -0x1.3fe4dap+26f},
        {"exp2", {-0x1.2cp+7f}, 0.0f},
        {"pow", {0x1p+1f, -0x1.2cp+7f}, 0.0f},
        {"pow", {0x1p+1f, -0x1.2ap+7f}, 0x1p-149f},
        {"pow", {0x1.921fb6p+0f, 0x1.62ccccp+6f}, 0x1.b9f0c2p+57f},
        {"log2", {0x1.fffffep-1f}, -0x1.715478p-24f},
        {"atan2", {0x1p+0f, -0x1p-149f}, 0x1.921fb6p+0f},
        {"exp", {-0x1.9fe368p+6f}, 0x1p-149f},
        {"hypot", {0x1.fffffep+127f, 0x1.fffffep+127f}, kInf},
    };
    for (const Case& c : cases) {
        const float got = Call(c.name, c.args);
        EXPECT_EQ(Bits(got), Bits(c.expected))
            << c.name << "(" << c.args[0] << (c.args.size() > 1 ? ", ..." : "") << ") = " << got
            << ", not " << c.expected;
    }
}

TEST(PortableMathTest, SpecialValues) {
    const float max = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float pi = 3.14159265f, halfPi = 1.57079633f;
    const Case cases[] = {
        {"sin", {-0.0f}, -0.0f},
        {"sin", {tiny}, tiny},
        {"tan", {-0.0f}, -0.0f},
        {"cos", {0.0f}, 1.0f},
        {"sin", {kInf}, kNaN},
        {"cos", {-kInf}, kNaN},
        {"sin", {kNaN}, kNaN},
        {"asin", {-0.0f}, -0.0f},
        {"asin", {1.0f}, halfPi},
        {"asin", {1.0000001f}, kNaN},
        {"acos", {1.0f}, 0.0f},
        {"acos", {-1.0f}, pi},
        {"acos", {-1.0000001f}, kNaN},
        {"atan", {-kInf}, -halfPi},
        {"atan", {-0.0f}, -0.0f},
        {"exp", {0.0f}, 1.0f},
        {"exp", {89.0f}, kInf},
        {"exp", {-kInf}, 0.0f},
        {"exp", {-104.0f}, 0.0f},
        {"exp", {kNaN}, kNaN},
        {"exp2", {10.0f}, 1024.0f},
        {"exp2", {-149.0f}, tiny},
        {"exp2", {128.0f}, kInf},
        {"log", {1.0f}, 0.0f},
        {"log", {0.0f}, -kInf},
        {"log", {-0.0f}, -kInf},
        {"log", {-1.0f}, kNaN},
        {"log", {kInf}, kInf},
        {"log2", {0.125f}, -3.0f},
        {"log2", {tiny}, -149.0f},
        {"pow", {kNaN, 0.0f}, 1.0f},
        {"pow", {1.0f, kNaN}, 1.0f},
        {"pow", {-8.0f, 1.0f / 3.0f}, kNaN},
        {"pow", {-2.0f, 3.0f}, -8.0f},
        {"pow", {-2.0f, 2.0f}, 4.0f},
        {"pow", {-0.0f, -3.0f}, -kInf},
        {"pow", {0.0f, -2.0f}, kInf},
        {"pow", {-0.0f, 3.0f}, -0.0f},
        {"pow", {-0.0f, 2.0f}, 0.0f},
        {"pow", {-1.0f, kInf}, 1.0f},
        {"pow", {0.5f, kInf}, 0.0f},
        {"pow", {0.5f, -kInf}, kInf},
        {"pow", {-kInf, 3.0f}, -kInf},
        {"pow", {-kInf, -3.0f}, -0.0f},
        {"pow", {kInf, -1.0f}, 0.0f},
        {"pow", {10.0f, 3.0f}, 1000.0f},
        {"pow", {max, 2.0f}, kInf},
        {"pow", {9.0f, 0.5f}, 3.0f},
        {"atan2", {0.0f, -0.0f}, pi},
        {"atan2", {-0.0f, -1.0f}, -pi},
        {"atan2", {-0.0f, 0.0f}, -0.0f},
        {"atan2", {1.0f, 0.0f}, halfPi},
        {"atan2", {-kInf, kInf}, -0.785398163f},
        {"atan2", {kInf, -kInf}, 2.35619449f},
        {"atan2", {-1.0f, kInf}, -0.0f},
        {"atan2", {1.0f, -kInf}, pi},
        {"atan2", {kNaN, 1.0f}, kNaN},
        {"hypot", {kInf, kNaN}, kInf},
        {"hypot", {3.0f, -4.0f}, 5.0f},
        {"hypot", {kNaN, 1.0f}, kNaN},
    };
    for (const Case& c : cases) {
        const float got = Call(c.name, c.args);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.name << "(" << c.args[0] << ") = " << got;
        else
            EXPECT_EQ(Bits(got), Bits(c.expected))
                << c.name << "(" << c.args[0]
                << (c.args.size() > 1 ? ", " + std::to_string(c.args[1]) : "") << ") = " << got
                << ", not " << c.expected;
    }
}

// Over wide sweeps every result is within a float of the double-precision library's,
// rounded to float; a wrong coefficient or a slip in a reduction path shows up here.
TEST(PortableMathTest, WithinAFloatOfDoublePrecisionOverSweeps) {
    struct Sweep {
        const char* name;
        std::function<float(float)> ours;
        std::function<double(double)> reference;
        float from, to;
    };
    const Sweep sweeps[] = {
        {"sin", pm::Sin, [](double x) { return std::sin(x); }, -1e4f, 1e4f},
        {"sin (large)", pm::Sin, [](double x) { return std::sin(x); }, 1e5f, 3e38f},
        {"cos", pm::Cos, [](double x) { return std::cos(x); }, -1e4f, 1e4f},
        {"cos (large)", pm::Cos, [](double x) { return std::cos(x); }, -3e38f, -1e5f},
        {"tan", pm::Tan, [](double x) { return std::tan(x); }, -100.0f, 100.0f},
        {"asin", pm::Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"acos", pm::Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"atan", pm::Atan, [](double x) { return std::atan(x); }, -1e6f, 1e6f},
        {"exp", pm::Exp, [](double x) { return std::exp(x); }, -103.0f, 88.7f},
        {"exp2", pm::Exp2, [](double x) { return std::exp2(x); }, -149.0f, 127.9f},
        {"log", pm::Log, [](double x) { return std::log(x); }, 1e-38f, 3e38f},
        {"log2", pm::Log2, [](double x) { return std::log2(x); }, 1e-38f, 3e38f},
        {"pow(x, 0.37)", [](float x) { return pm::Pow(x, 0.37f); },
         [](double x) { return std::pow(x, double{0.37f}); }, 1e-30f, 1e30f},
        {"pow(1.7, y)", [](float y) { return pm::Pow(1.7f, y); },
         [](double y) { return std::pow(double{1.7f}, y); }, -160.0f, 160.0f},
        {"atan2(y, -3)", [](float y) { return pm::Atan2(y, -3.0f); },
         [](double y) { return std::atan2(y, -3.0); }, -1e3f, 1e3f},
    };
    constexpr int kSteps = 40000;
    for (const Sweep& s : sweeps) {
        // Linear sweeps for ranges around zero, geometric ones for the wide positive ones.
        const bool geometric = s.from > 0.0f && s.to / s.from > 1e3f;
        const bool negativeGeometric = s.to < 0.0f && s.from / s.to > 1e3f;
        std::int64_t worst = 0;
        float worstAt = 0.0f;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            float x;
            if (geometric)
                x = static_cast<float>(s.from * std::pow(double{s.to} / s.from, t));
            else if (negativeGeometric)
                x = static_cast<float>(s.to * std::pow(double{s.from} / s.to, t));
            else
                x = static_cast<float>(s.from + (double{s.to} - s.from) * t);
            const float want = static_cast<float>(s.reference(x));
            const std::int64_t d = Ulps(s.ours(x), want);
            if (d > worst) {
                worst = d;
                worstAt = x;
            }
        }
        EXPECT_LE(worst, 1) << s.name << " is " << worst << " floats off at " << worstAt;
    }
}

// The C library's names go to these functions: in this program's own calls, and in the
// shared physics library's (its velocity damping raises to a power with powf).
TEST(PortableMathTest, CLibraryNamesAndThePhysicsLibraryUseThem) {
    const float d = 0x1.8fdf3cp-1f, dt = 1.0f / 60.0f;  // the desktop libm rounds this powf up
    float (*volatile powfByName)(float, float) = &::powf;
    float (*volatile sinfByName)(float) = &::sinf;
    EXPECT_EQ(Bits(powfByName(1.0f - d, dt)), Bits(0x1.f33404p-1f));
    EXPECT_EQ(Bits(sinfByName(0x1.5c28f6p-1f)), Bits(pm::Sin(0x1.5c28f6p-1f)));

    btSphereShape shape(0.5f);
    btRigidBody body(1.0f, nullptr, &shape);
    body.setDamping(d, d);
    body.setLinearVelocity(btVector3(1.0f, 1.0f, 1.0f));
    body.applyDamping(dt);
    EXPECT_EQ(Bits(body.getLinearVelocity().x()), Bits(0x1.f33404p-1f));
}

}  // namespace
