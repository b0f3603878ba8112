#include "velmora/levels/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "velmora/levels/LevelChecker.h"

namespace velmora {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

void Survey(const LevelData& level, const RouteWish& wish, RoutePlanner::Areas& c) {
    c.obstacles.clear();
    c.boosts.clear();
    c.launches.clear();
    for (const LevelPlatform& p : level.platforms)
        for (const LevelPiece& piece : p.pieces) {
            const float px = p.position.x + piece.position.x, pz = p.position.z + piece.position.z;
            switch (LevelChecker::RoleOf(piece)) {
                case PieceRole::Boost:
                    // The pad's trigger is 2.6 wide and 2 deep; a racer's middle within
                    // ~1 of its centre takes it.
                    c.boosts.push_back({px - 0.9f, px + 0.9f, pz - 0.6f, pz + 0.6f});
                    break;
                case PieceRole::Launch: {
                    glm::vec2 lo, hi;
                    LevelChecker::PieceGround(piece, lo, hi);
                    c.launches.push_back({p.position.x + lo.x + 0.6f, p.position.x + hi.x - 0.6f,
                                          pz - 0.5f, pz + 0.5f});
                    break;
                }
                case PieceRole::Obstacle: {
                    glm::vec2 lo, hi;
                    if (!LevelChecker::PieceGround(piece, lo, hi))
                        break;
                    const float m = wish.obstacleMargin;
                    c.obstacles.push_back({p.position.x + lo.x - m, p.position.x + hi.x + m,
                                           p.position.z + lo.y - m, p.position.z + hi.y + m});
                    break;
                }
            }
        }
}

}  // namespace

std::vector<float> RoutePlanner::PadXs(const LevelData& level) {
    const LevelPlatform& f = level.Finish();
    const int n = static_cast<int>(f.trampolines.size());
    std::vector<float> xs;
    for (int i = 0; i < n; ++i)
        xs.push_back(f.position.x + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) *
                                        f.trampolineSpacing);
    return xs;
}

float RoutePlanner::PadRowZ(const LevelData& level) {
    const LevelPlatform& f = level.Finish();
    return f.position.z - f.size.y * 0.5f + f.trampolineZ;
}

float RoutePlanner::PadHalfWidth(const LevelData& level) {
    return std::max(0.3f, level.Finish().trampolineSpacing * 0.5f - 0.8f);
}

RoutePlanner::RoutePlanner(const LevelData& level) : level_(level), pads_(PadXs(level)) {
    if (level.platforms.empty())
        return;
    xMin_ = xMax_ = level.platforms.front().position.x;
    for (const LevelPlatform& p : level.platforms) {
        xMin_ = std::min(xMin_, p.position.x - p.size.x * 0.5f);
        xMax_ = std::max(xMax_, p.position.x + p.size.x * 0.5f);
    }
    // Room for a plan from the start roof's back edge, the longest there is.
    const LevelPlatform& start = level.Start();
    const float z0 = start.position.z - start.size.y * 0.5f;
    const std::size_t nx = static_cast<std::size_t>(std::ceil((xMax_ - xMin_) / kStepX)) + 1;
    const std::size_t nz =
        static_cast<std::size_t>(std::max(2.0f, std::ceil((PadRowZ(level) - z0) / kStepZ) + 2));
    here_.reserve(nx);
    best_.reserve(nx);
    next_.reserve(nx);
    airborne_.reserve(nz);
    from_.reserve(nx * nz);
}

Route RoutePlanner::Plan(const LevelData& level, const RouteWish& wish) {
    RoutePlanner planner(level);
    Route route;
    planner.Plan(wish, route);
    return route;
}

void RoutePlanner::Plan(const RouteWish& wish, Route& route) {
    const LevelData& level = level_;
    route.feasible = false;
    route.pad = -1;
    route.cost = 0.0f;
    route.line.xs.clear();
    if (level.platforms.size() < 2)
        return;
    const float xMin = std::min(xMin_, wish.startX), xMax = std::max(xMax_, wish.startX);
    const int nx = static_cast<int>(std::ceil((xMax - xMin) / kStepX)) + 1;
    const float rowZ = PadRowZ(level);
    const int nz = std::max(2, static_cast<int>(std::ceil((rowZ - wish.startZ) / kStepZ)) + 1);
    const float dz = (rowZ - wish.startZ) / static_cast<float>(nz - 1);
    const int reach = std::max(1, static_cast<int>(wish.maxSlope * dz / kStepX));
    Survey(level, wish, course_);
    const Areas& course = course_;
    const std::vector<float>& pads = pads_;
    const float half = PadHalfWidth(level);
    const auto xAt = [&](int j) { return xMin + kStepX * static_cast<float>(j); };

    // Cost of standing at each cell of one row; kInf off the roofs.
    std::vector<float>& here = here_;
    std::vector<char>& airborne = airborne_;
    here.resize(static_cast<std::size_t>(nx));
    airborne.resize(static_cast<std::size_t>(nz));
    const auto rowCost = [&](int i) {
        const float z = wish.startZ + dz * static_cast<float>(i);
        bool anyRoof = false;
        for (const LevelPlatform& p : level.platforms)
            anyRoof = anyRoof || std::fabs(z - p.position.z) <= p.size.y * 0.5f;
        // The last stretch before the row runs straight down the middle of a pad: a racer
        // crossing the row aslant may catch the pad beside its own.
        const bool runIn = z >= rowZ - kPadRunIn;
        airborne[static_cast<std::size_t>(i)] = !anyRoof || runIn;
        for (int j = 0; j < nx; ++j) {
            const float x = xAt(j);
            float c = anyRoof ? kInf : 0.0f;
            for (std::size_t k = 0; k < level.platforms.size(); ++k) {
                const LevelPlatform& p = level.platforms[k];
                const float hw = p.size.x * 0.5f;
                const float m = std::min(wish.margin, hw * 0.5f);
                if (std::fabs(z - p.position.z) > p.size.y * 0.5f ||
                    std::fabs(x - p.position.x) > hw - m)
                    continue;
                const float off = (x - p.position.x) / hw;
                float roof = wish.centreWeight * off * off * dz;
                if (k < wish.roofBias.size())
                    roof += wish.roofBias[k] * dz;
                c = std::min(c, roof);
            }
            if (c < kInf && runIn) {
                bool onPad = false;
                for (float pad : pads)
                    onPad = onPad || std::fabs(x - pad) <= half;
                if (!onPad)
                    c = kInf;
            }
            if (c < kInf && wish.avoidObstacles)
                for (const Area& a : course.obstacles)
                    if (a.Holds(x, z)) {
                        c = kInf;
                        break;
                    }
            if (c < kInf) {
                for (const Area& a : course.boosts)
                    if (a.Holds(x, z))
                        c -= wish.boostReward;
                for (const Area& a : course.launches)
                    if (a.Holds(x, z))
                        c -= wish.launchReward;
            }
            here[static_cast<std::size_t>(j)] = c;
        }
    };

    // Forward pass: best cost to each cell, and where it came from.
    std::vector<float>& best = best_;
    std::vector<float>& next = next_;
    std::vector<int>& from = from_;
    best.assign(static_cast<std::size_t>(nx), kInf);
    next.assign(static_cast<std::size_t>(nx), kInf);
    from.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), -1);
    const int j0 =
        std::clamp(static_cast<int>(std::lround((wish.startX - xMin) / kStepX)), 0, nx - 1);
    rowCost(0);
    best[static_cast<std::size_t>(j0)] =
        std::isinf(here[static_cast<std::size_t>(j0)]) ? 0.0f : here[static_cast<std::size_t>(j0)];
    for (int i = 1; i < nz; ++i) {
        rowCost(i);
        // In the air a racer keeps the course it took off with.
        const int r =
            airborne[static_cast<std::size_t>(i)] || airborne[static_cast<std::size_t>(i - 1)]
                ? 0
                : reach;
        for (int j = 0; j < nx; ++j) {
            float b = kInf;
            int arg = -1;
            const float c = here[static_cast<std::size_t>(j)];
            if (!std::isinf(c))
                for (int d = -r; d <= r; ++d) {
                    const int k = j + d;
                    if (k < 0 || k >= nx)
                        continue;
                    const float v = best[static_cast<std::size_t>(k)] +
                                    wish.sideWeight * kStepX * static_cast<float>(std::abs(d));
                    if (v < b) {
                        b = v;
                        arg = k;
                    }
                }
            next[static_cast<std::size_t>(j)] = std::isinf(b) ? kInf : b + c;
            from[static_cast<std::size_t>(i) * static_cast<std::size_t>(nx) +
                 static_cast<std::size_t>(j)] = arg;
        }
        best.swap(next);
    }

    // The end: on a finish trampoline, the one most worth it.
    float bestEnd = kInf;
    int endJ = -1;
    for (int j = 0; j < nx; ++j) {
        if (std::isinf(best[static_cast<std::size_t>(j)]))
            continue;
        const float x = xAt(j);
        int pad = -1;
        for (std::size_t k = 0; k < pads.size(); ++k)
            if (std::fabs(x - pads[k]) <= half)
                pad = static_cast<int>(k);
        if (pad < 0)
            continue;
        float v = best[static_cast<std::size_t>(j)];
        if (static_cast<std::size_t>(pad) < wish.padRewards.size())
            v -= wish.padRewards[static_cast<std::size_t>(pad)];
        // Nearer a pad's middle is safer.
        v += 0.01f * std::fabs(x - pads[static_cast<std::size_t>(pad)]);
        if (v < bestEnd) {
            bestEnd = v;
            endJ = j;
            route.pad = pad;
        }
    }
    route.line.z0 = wish.startZ;
    route.line.dz = dz;
    route.line.xs.assign(static_cast<std::size_t>(nz), wish.startX);
    if (endJ < 0)
        return;
    route.feasible = true;
    route.cost = bestEnd;
    int j = endJ;
    for (int i = nz - 1; i >= 0; --i) {
        route.line.xs[static_cast<std::size_t>(i)] = xAt(j);
        if (i > 0)
            j = from[static_cast<std::size_t>(i) * static_cast<std::size_t>(nx) +
                     static_cast<std::size_t>(j)];
        if (j < 0)
            j = j0;
    }
}

}  // namespace velmora
