#include "velmora/camera/RacerVisibilityController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <glm/trigonometric.hpp>

#include "corvane/systems/pubsub/PubSubManager.h"
#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/ScreenProjection.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "velmora/ball/UnitBallController.h"
#include "velmora/camera/CameraFollowController.h"
#include "velmora/course/finish/BasketballHoopController.h"
#include "velmora/events/ShopPanelStateChangedEvent.h"
#include "velmora/standings/TraveledUnitInfoController.h"
#include "velmora/standings/UIDistanceTraveledController.h"
#include "velmora/standings/UnitTraveledDataController.h"
#include "velmora/units/base/UnitController.h"

namespace velmora {

namespace {

constexpr float kRacerHeight = 1.8f;
constexpr float kRacerWidthShare = 0.55f;  // of its height on screen, arms included
constexpr float kCrownSize = 0.45f;        // world units
constexpr float kBallRadius = 0.2f;        // world units, at the ball's own scale 1
constexpr float kHoopRadius = 0.7f;        // world units, the ring and the net under it
constexpr float kControlsRefresh = 0.5f;   // seconds between looks for new controls

float TextWidth(const engine::TextLabel& label) {
    // Names never change during a race; measure each text once at unit size. The widths
    // sit in a fixed table found by the text's hash, so a new text adds no allocation and
    // the table cannot grow without end; when it is crowded the text is measured afresh.
    struct Slot {
        // The text itself is not stored; hash and length together stand for it.
        std::size_t hash = 0;
        std::size_t length = 0;
        float width = 0.0f;
        bool used = false;
    };
    static std::array<Slot, 1024> slots;
    const std::size_t hash = std::hash<std::string>{}(label.text);
    const auto measure = [&label] {
        const engine::Font& font =
            label.bold ? engine::Font::DefaultBold() : engine::Font::Default();
        return engine::TextLayout::MeasureWidth(font, label.text, 1.0f);
    };
    float width = -1.0f;
    // Tries up to 16 neighbouring slots while width is still -1, which means not found. Slots are
    // never freed, so an empty one proves the text is not stored further on; it is filled there
    // and matches in the same pass.
    for (std::size_t probe = 0; probe < 16 && width < 0.0f; ++probe) {
        Slot& slot = slots[(hash + probe) % slots.size()];
        if (!slot.used)
            slot = {hash, label.text.size(), measure(), true};
        if (slot.hash == hash && slot.length == label.text.size())
            width = slot.width;
    }
    if (width < 0.0f)
        width = measure();
    // Width grows with the font size and with an outline on both sides: a unit width of 4 at size
    // 2 with an outline of 0.1 gives 4 * 2 * 1.2 = 9.6.
    return width * label.fontSize * (1.0f + 2.0f * label.outlineWidth);
}

void Grow(engine::ScreenRect& into, const engine::ScreenRect& r, bool& any) {
    if (!any) {
        into = r;
        any = true;
        return;
    }
    into.min = glm::min(into.min, r.min);
    into.max = glm::max(into.max, r.max);
}

// A node shrunk to almost nothing in x or y counts as hidden although it is still active.
bool Visible(const engine::Node& n) {
    const glm::vec3 s = n.LossyScale();
    return n.ActiveInHierarchy() && std::abs(s.x) > 1e-3f && std::abs(s.y) > 1e-3f;
}

}  // namespace

bool RacerVisibilityController::Occludes(const RacerBox& racer, const RacerBox& player) {
    if (racer.depth <= 0.0f || racer.depth >= player.depth - 0.4f)
        return false;
    auto overlap = [](const engine::ScreenRect& a, const engine::ScreenRect& b) {
        const glm::vec2 lo = glm::max(a.min, b.min);
        const glm::vec2 hi = glm::min(a.max, b.max);
        return hi.x <= lo.x || hi.y <= lo.y ? 0.0f : (hi.x - lo.x) * (hi.y - lo.y);
    };
    auto area = [](const engine::ScreenRect& r) { return std::max(1.0f, r.Size().x * r.Size().y); };
    // A brush at the edge leaves the player readable; a real cover does not.
    if (overlap(racer.rect, player.rect) >= 0.12f * area(player.rect))
        return true;
    // Nearer racers in the column below the player's feet fill the view the player reads
    // the course through, even before they overlap it.
    const float w = player.rect.Size().x * 0.5f;
    const engine::ScreenRect column{{player.rect.min.x - w, -1e6f},
                                    {player.rect.max.x + w, player.rect.min.y}};
    return overlap(racer.rect, column) >= 0.3f * area(racer.rect);
}

float RacerVisibilityController::Approach(float current, float target, float rate, float dt) {
    return engine::Approach(current, target, rate, dt);
}

// The result points into tracked and goes stale as soon as an entry is added or erased.
RacerVisibilityController::Tracked* RacerVisibilityController::Find(
    const UnitTraveledDataController* data) {
    for (Tracked& t : tracked)
        if (t.data.Get() == data)
            return &t;
    return nullptr;
}

const RacerVisibilityController::Tracked* RacerVisibilityController::FindByNode(
    const engine::Node& racer) const {
    for (const Tracked& t : tracked)
        if (const UnitTraveledDataController* d = t.data.Get(); d && d->NodePtr() == &racer)
            return &t;
    return nullptr;
}

float RacerVisibilityController::BodyAlphaOf(const engine::Node& racer) const {
    const Tracked* t = FindByNode(racer);
    // A racer that is not tracked counts as fully visible.
    return t ? t->bodyAlpha : 1.0f;
}

float RacerVisibilityController::LabelAlphaOf(const engine::Node& racer) const {
    const Tracked* t = FindByNode(racer);
    return t ? t->labelAlpha : 1.0f;
}

void RacerVisibilityController::Track(UnitTraveledDataController* data) {
    Tracked t;
    t.data = data;
    engine::Node* labelNode = nullptr;
    if (TraveledUnitInfoController* info = data->traveledUnitInfoController)
        labelNode = info->NodePtr();
    if (labelNode) {
        t.label = labelNode;
        // The label's home, read before this class has moved it; later shifts are measured from
        // here.
        t.labelLocal = labelNode->LocalPosition();
        for (engine::TextLabel* text : labelNode->GetComponentsInChildren<engine::TextLabel>(true))
            t.texts.emplace_back(text, text->color.a);
        for (engine::MeshRenderer* r :
             labelNode->GetComponentsInChildren<engine::MeshRenderer>(true))
            t.labelMeshes.emplace_back(r, r->Alpha());
    }
    // Meshes under the label are left out, since they fade with the label; in both lists they
    // would be written twice with different alphas.
    for (engine::MeshRenderer* r :
         data->GetNode().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!labelNode || !r->GetNode().IsChildOf(labelNode))
            t.body.emplace_back(r, r->Alpha());
    tracked.push_back(std::move(t));
}

RacerVisibilityController::RacerBox RacerVisibilityController::BoxOf(
    const engine::Node& racer) const {
    const glm::vec3 feet = racer.Position();
    const glm::vec3 a = childCamera->WorldToScreenPoint(feet);
    const glm::vec3 b = childCamera->WorldToScreenPoint(feet + glm::vec3(0.0f, kRacerHeight, 0.0f));
    const float height = std::abs(b.y - a.y);
    // A racer 200 pixels tall gets a half width of 55, so a box 110 wide around its feet.
    const float halfWidth = 0.5f * height * kRacerWidthShare;
    RacerBox box;
    box.rect = {{a.x - halfWidth, std::min(a.y, b.y)}, {a.x + halfWidth, std::max(a.y, b.y)}};
    box.depth = a.z;
    return box;
}

bool RacerVisibilityController::LabelRect(const Tracked& t, engine::ScreenRect& rect,
                                          float& depth) const {
    engine::Node* label = t.label.Get();
    const UnitTraveledDataController* data = t.data.Get();
    if (!label || !data || !label->ActiveInHierarchy())
        return false;
    const glm::vec3 natural =
        glm::vec3(data->GetNode().LocalToWorld() * glm::vec4(t.labelLocal, 1.0f));
    const glm::vec3 sn = childCamera->WorldToScreenPoint(natural);
    if (sn.z <= 0.1f)
        return false;
    const glm::vec3 sc = childCamera->WorldToScreenPoint(label->Position());
    const float screenH = static_cast<float>(engine::Input::ScreenHeight());
    auto pixelsPerUnit = [&](float z) {
        return engine::PixelsPerUnit(*childCamera, std::max(0.1f, z), screenH);
    };

    bool any = false;
    for (const auto& [textRef, base] : t.texts) {
        const engine::TextLabel* text = textRef.Get();
        if (!text)
            continue;
        const engine::Node& n = text->GetNode();
        if (text->text.empty() || !Visible(n))
            continue;
        const glm::vec3 p = childCamera->WorldToScreenPoint(n.Position());
        const glm::vec3 s = n.LossyScale();
        const float k = pixelsPerUnit(p.z);
        const glm::vec2 half =
            0.5f * k * glm::vec2(TextWidth(*text) * std::abs(s.x), text->fontSize * std::abs(s.y));
        Grow(rect, {glm::vec2(p) - half, glm::vec2(p) + half}, any);
    }
    for (const auto& [meshRef, base] : t.labelMeshes) {
        const engine::MeshRenderer* mesh = meshRef.Get();
        if (!mesh)
            continue;
        const engine::Node& n = mesh->GetNode();
        if (!Visible(n))
            continue;
        const glm::vec3 p = childCamera->WorldToScreenPoint(n.Position());
        const glm::vec2 half(0.5f * kCrownSize * pixelsPerUnit(p.z) * std::abs(n.LossyScale().y));
        Grow(rect, {glm::vec2(p) - half, glm::vec2(p) + half}, any);
    }
    if (!any)
        return false;
    // Measured where the label stands now; asked for where it would stand unmoved.
    rect = rect.Moved(glm::vec2(sn) - glm::vec2(sc));
    depth = sn.z;
    return true;
}

void RacerVisibilityController::LayFixedLabels(std::vector<engine::ScreenRect>& out, float dt) {
    const std::size_t known = fixedLabels.size();
    std::erase_if(fixedLabels, [](const FixedLabel& f) { return !f.text.Get(); });
    // Which live texts are the course's is worked out again only when the set changes.
    const auto& texts = engine::Registry<engine::TextLabel>::Items();
    if (fixedLabels.size() != known || texts != registrySeen) {
        registrySeen = texts;
        activeFixed.clear();
        for (engine::TextLabel* text : texts) {
            engine::Node& n = text->GetNode();
            if (n.GetComponentInParent<UnitTraveledDataController>(true))
                continue;
            auto it = std::find_if(fixedLabels.begin(), fixedLabels.end(),
                                   [&](const FixedLabel& f) { return f.text.Get() == text; });
            if (it == fixedLabels.end()) {
                fixedLabels.push_back({text, n.LocalPosition(), 0.0f, text->color.a, 1.0f});
                it = fixedLabels.end() - 1;
            }
            activeFixed.push_back(static_cast<std::size_t>(it - fixedLabels.begin()));
        }
    }
    const float screenW = static_cast<float>(engine::Input::ScreenWidth());
    const float screenH = static_cast<float>(engine::Input::ScreenHeight());
    for (std::size_t index : activeFixed) {
        const auto it = fixedLabels.begin() + static_cast<std::ptrdiff_t>(index);
        engine::TextLabel* text = it->text.Get();
        engine::Node& n = text->GetNode();
        if (text->text.empty() || !Visible(n))
            continue;
        const glm::vec3 natural =
            n.Parent() ? glm::vec3(n.Parent()->LocalToWorld() * glm::vec4(it->local, 1.0f))
                       : it->local;
        const glm::vec3 p = childCamera->WorldToScreenPoint(natural);
        if (p.z <= 0.1f)
            continue;
        const float k = engine::PixelsPerUnit(*childCamera, p.z, screenH);
        const glm::vec3 s = n.LossyScale();
        const glm::vec2 half =
            0.5f * k * glm::vec2(TextWidth(*text) * std::abs(s.x), text->fontSize * std::abs(s.y));
        const engine::ScreenRect rect{glm::vec2(p) - half, glm::vec2(p) + half};
        float target = 0.0f;
        if (p.x >= 0.0f && p.x <= screenW)
            target = engine::LabelLayout::ClampShift(
                         rect, {{kSideMargin, rect.min.y}, {screenW - kSideMargin, rect.max.y}})
                         .x;
        it->offsetX = Approach(it->offsetX, target, kMoveRate, dt);
        if (std::abs(it->offsetX) < 0.5f)
            n.SetLocalPosition(it->local);
        else
            n.SetPosition(WorldForScreenOffset(natural, {it->offsetX, 0.0f}));
        const engine::ScreenRect placed = rect.Moved({it->offsetX, 0.0f});
        // A hoop's label is drawn over everything; over the player's racer or its ball it
        // only hides what the player looks for.
        const bool overPlayer =
            havePlayerFocus && (placed.Overlaps(playerBodyBall) ||
                                (hadPlayerLabel && placed.Overlaps(lastPlayerLabel)));
        it->alpha =
            Approach(it->alpha, overPlayer ? kFixedOverPlayerAlpha : 1.0f, kLabelFadeRate, dt);
        text->SetAlpha(it->baseAlpha * it->alpha);
        out.push_back(placed);
    }
}

glm::vec3 RacerVisibilityController::WorldForScreenOffset(const glm::vec3& natural,
                                                          glm::vec2 offset) const {
    return engine::WorldForScreenOffset(*childCamera, natural, offset);
}

void RacerVisibilityController::MoveLabel(Tracked& t, glm::vec2 offset) {
    engine::Node* label = t.label.Get();
    const UnitTraveledDataController* data = t.data.Get();
    if (!label || !data)
        return;
    if (std::abs(offset.x) < 0.5f && std::abs(offset.y) < 0.5f) {
        label->SetLocalPosition(t.labelLocal);
        return;
    }
    const glm::vec3 natural =
        glm::vec3(data->GetNode().LocalToWorld() * glm::vec4(t.labelLocal, 1.0f));
    // The offset counts from home and not from the present place, so applying it again does not
    // move the label further.
    label->SetPosition(WorldForScreenOffset(natural, offset));
}

void RacerVisibilityController::Apply(Tracked& t) {
    for (auto& [r, base] : t.body)
        if (engine::MeshRenderer* m = r.Get())
            m->SetAlpha(base * t.bodyAlpha);
    for (auto& [r, base] : t.labelMeshes)
        if (engine::MeshRenderer* m = r.Get())
            m->SetAlpha(base * t.labelAlpha);
    for (auto& [text, base] : t.texts)
        if (engine::TextLabel* l = text.Get())
            l->SetAlpha(base * t.labelAlpha);
}

void RacerVisibilityController::Restore(Tracked& t) {
    t.bodyAlpha = 1.0f;
    t.labelAlpha = 1.0f;
    Apply(t);
    if (engine::Node* label = t.label.Get())
        label->SetLocalPosition(t.labelLocal);
}

void RacerVisibilityController::OnDestroy() {
    for (Tracked& t : tracked)
        if (t.data.Get())
            Restore(t);
    tracked.clear();
    for (FixedLabel& f : fixedLabels)
        if (engine::TextLabel* text = f.text.Get()) {
            text->GetNode().SetLocalPosition(f.local);
            text->SetAlpha(f.baseAlpha);
        }
    fixedLabels.clear();
    registrySeen.clear();
    activeFixed.clear();
}

void RacerVisibilityController::Awake() {
    // Room for more racers and course labels than a level has, so the per-frame lists and
    // the finish's new labels fit without growing mid-race.
    constexpr std::size_t kRoom = 64;
    tracked.reserve(kRoom);
    fixedLabels.reserve(kRoom);
    registrySeen.reserve(4 * kRoom);
    activeFixed.reserve(kRoom);
    requests.reserve(kRoom);
    requestOwner.reserve(kRoom);
    blockers.reserve(kRoom);
    bodyTargets.reserve(kRoom);
    labelTargets.reserve(kRoom);
    laidOut.reserve(kRoom);
    keepClear.reserve(kRoom);
    controls.reserve(kRoom);
    buttonsFound.reserve(kRoom);
    fieldsFound.reserve(kRoom);
    hoopBursts.reserve(kRoom);
    follow = GetNode().GetComponent<CameraFollowController>();
    Own(corvane::PubSubManager::Connect<ShopPanelStateChangedEvent>(
        this, &RacerVisibilityController::ShopPanelStateChanged));
}

void RacerVisibilityController::ShopPanelStateChanged(ShopPanelStateChangedEvent data) {
    shopOpen = data.IsOpen;
}

void RacerVisibilityController::GatherControls(std::vector<engine::ScreenRect>& out, float dt) {
    const auto& canvases = engine::Registry<engine::Canvas>::Items();
    controlsAge += dt;
    // Screens open and close by switching their nodes; a new look now and then (or when a
    // canvas comes or goes) finds the controls of a screen built mid-level.
    if (canvases.size() != canvasesSeen || controlsAge >= kControlsRefresh) {
        canvasesSeen = canvases.size();
        controlsAge = 0.0f;
        controls.clear();
        // Into lists kept from look to look: a look allocates nothing once they have grown.
        for (engine::Canvas* canvas : canvases) {
            canvas->GetNode().GetComponentsInChildren(buttonsFound, true);
            canvas->GetNode().GetComponentsInChildren(fieldsFound, true);
            for (engine::Button* b : buttonsFound)
                if (auto* rt = b->GetNode().GetComponent<engine::RectTransform>())
                    controls.emplace_back(rt);
            for (engine::InputField* f : fieldsFound)
                if (auto* rt = f->GetNode().GetComponent<engine::RectTransform>())
                    controls.emplace_back(rt);
        }
    }
    const float screenArea = static_cast<float>(engine::Input::ScreenWidth()) *
                             static_cast<float>(engine::Input::ScreenHeight());
    for (const auto& ref : controls) {
        const engine::RectTransform* rt = ref.Get();
        if (!rt || !rt->GetNode().ActiveInHierarchy())
            continue;
        const engine::Canvas* canvas = rt->GetCanvas();
        if (canvas && !canvas->IsActiveAndEnabled())
            continue;
        const auto corners = rt->ScreenCorners();
        engine::ScreenRect r{corners[0], corners[0]};
        for (const glm::vec2& c : corners) {
            r.min = glm::min(r.min, c);
            r.max = glm::max(r.max, c);
        }
        const glm::vec2 size = r.Size();
        // Scaled away, or a whole-screen tap catcher (a dimmed panel) that the layout
        // cannot keep labels off anyway.
        if (size.x < 2.0f || size.y < 2.0f || size.x * size.y > 0.5f * screenArea)
            continue;
        out.push_back(r);
    }
}

bool RacerVisibilityController::BallRect(engine::ScreenRect& out) const {
    const UnitBallController* ball = playerBall.Get();
    if (!ball || !ball->ballModel || !Visible(*ball->ballModel))
        return false;
    const glm::vec3 p = childCamera->WorldToScreenPoint(ball->ballModel->Position());
    if (p.z <= 0.1f)
        return false;
    const float k =
        engine::PixelsPerUnit(*childCamera, p.z, static_cast<float>(engine::Input::ScreenHeight()));
    const float half =
        std::max(8.0f, kBallRadius * k * std::abs(ball->ballModel->LossyScale().x) * 1.3f);
    out = {glm::vec2(p) - half, glm::vec2(p) + half};
    return true;
}

void RacerVisibilityController::GrowByBall(engine::ScreenRect& rect,
                                           const UnitTraveledDataController& player) {
    if (!playerBall.Get() ||
        playerBall->unitController != player.GetNode().GetComponent<UnitController>())
        playerBall = player.GetNode().GetComponentInChildren<UnitBallController>(true);
    engine::ScreenRect ball;
    if (BallRect(ball)) {
        rect.min = glm::min(rect.min, ball.min);
        rect.max = glm::max(rect.max, ball.max);
    }
}

bool RacerVisibilityController::HoopRect(RacerBox& out) const {
    if (!follow || !follow->InFinishFlight())
        return false;
    const glm::vec3 h = childCamera->WorldToScreenPoint(follow->FinishHoop());
    if (h.z <= 0.1f)
        return false;
    const float k =
        engine::PixelsPerUnit(*childCamera, h.z, static_cast<float>(engine::Input::ScreenHeight()));
    const glm::vec2 half(kHoopRadius * k);
    out.rect = {glm::vec2(h) - half, glm::vec2(h) + half};
    out.depth = h.z;
    return true;
}

void RacerVisibilityController::ClearBurstsOver(const engine::ScreenRect& focus) {
    if (!follow || !follow->InFinishFlight())
        return;
    const UnitBallController* ball = playerBall.Get();
    // Once the player's ball is in, the bursts at the hoop are its own celebration.
    if (ball && ball->HasScored())
        return;
    if (hoopBursts.empty())
        for (engine::ParticleSystem* ps : engine::Registry<engine::ParticleSystem>::Items())
            if (auto* hoop = ps->GetNode().GetComponentInParent<BasketballHoopController>(true);
                hoop && hoop->hitBallVfx == ps)
                hoopBursts.emplace_back(ps);
    const float screenH = static_cast<float>(engine::Input::ScreenHeight());
    for (const auto& ref : hoopBursts) {
        engine::ParticleSystem* ps = ref.Get();
        if (!ps || !ps->IsAlive())
            continue;
        const glm::vec3 p = childCamera->WorldToScreenPoint(ps->GetNode().Position());
        if (p.z <= 0.1f)
            continue;
        const glm::vec2 half(2.0f * kHoopRadius *
                             engine::PixelsPerUnit(*childCamera, p.z, screenH));
        if (engine::ScreenRect{glm::vec2(p) - half, glm::vec2(p) + half}.Overlaps(focus))
            ps->Stop(true, true);  // another racer's score: it must not bury the player's ball
    }
}

void RacerVisibilityController::LateUpdate() {
    if (!childCamera || !childCamera->Enabled())
        return;
    // Fades and label places are only ever seen; a run that draws nothing skips them.
    if (!engine::App::Presents())
        return;
    const float dt = engine::Time::UnscaledDeltaTime();
    const auto& units = UIDistanceTraveledController::GetUnitsSortedList();
    std::erase_if(tracked, [&](const Tracked& t) {
        const UnitTraveledDataController* d = t.data.Get();
        return !d || std::find(units.begin(), units.end(), d) == units.end();
    });
    const UnitTraveledDataController* player = nullptr;
    for (UnitTraveledDataController* d : units) {
        if (!Find(d))
            Track(d);
        if (d->IsPlayer())
            player = d;
    }

    const float w = static_cast<float>(engine::Input::ScreenWidth());
    const float h = static_cast<float>(engine::Input::ScreenHeight());
    const engine::ScreenRect area{{0.02f * w, kBottomShare * h}, {0.98f * w, kTopShare * h}};
    const engine::ScreenRect screen{{0.0f, 0.0f}, {w, h}};

    blockers.clear();
    keepClear.clear();
    RacerBox playerBox;
    havePlayerFocus = false;
    haveHoop = false;
    if (player) {
        engine::Node* ring = playerRing.Get();
        if (!ring || ring->Parent() != player->NodePtr())
            playerRing = ring = player->GetNode().FindChild(kPlayerRingName);
        if (ring) {
            const float scale = follow && follow->InFinishFlight() ? 0.0f : 1.0f;
            if (ring->LocalScale().x != scale)
                ring->SetLocalScale(glm::vec3(scale));
        }
    }
    const bool havePlayer = player && Visible(player->GetNode());
    haveHoop = HoopRect(hoopBox);
    if (havePlayer)
        playerBox = BoxOf(player->GetNode());
    if (havePlayer && playerBox.depth > 0.0f) {
        GrowByBall(playerBox.rect, *player);
        playerBodyBall = playerBox.rect;
        havePlayerFocus = true;
    } else if (haveHoop) {
        // The racer gone from view once it has scored: its hoop still counts as its.
        playerBox = hoopBox;
        playerBodyBall = hoopBox.rect;
        havePlayerFocus = true;
    }
    if (havePlayerFocus) {
        playerFocus = playerBodyBall;
        if (haveHoop) {
            playerFocus.min = glm::min(playerFocus.min, hoopBox.rect.min);
            playerFocus.max = glm::max(playerFocus.max, hoopBox.rect.max);
        }
        blockers.push_back(playerFocus);
        keepClear.push_back(playerFocus);
    }
    GatherControls(keepClear, dt);
    blockers.insert(blockers.end(), keepClear.begin() + (havePlayerFocus ? 1 : 0), keepClear.end());
    // The player's tag where it stood last frame: a bot's label sliding across it goes too.
    hadPlayerLabel = havePlayerLabel;
    lastPlayerLabel = playerLabel;
    havePlayerLabel = false;
    // Drawn in by the layout's gap, so that a neighbour placed right beside it this frame is
    // not hidden for the tag's own move since.
    if (havePlayerFocus && hadPlayerLabel)
        keepClear.push_back({lastPlayerLabel.min + 4.0f, lastPlayerLabel.max - 4.0f});
    LayFixedLabels(blockers, dt);
    if (havePlayerFocus)
        ClearBurstsOver(playerFocus);

    const glm::vec3 lens = childCamera->GetNode().Position();
    requests.clear();
    requestOwner.clear();
    bodyTargets.assign(tracked.size(), 1.0f);
    labelTargets.assign(tracked.size(), 1.0f);
    for (std::size_t i = 0; i < tracked.size(); ++i) {
        Tracked& t = tracked[i];
        const UnitTraveledDataController* d = t.data.Get();
        const engine::Node& node = d->GetNode();
        if (!Visible(node))
            continue;
        const bool isPlayer = d == player;
        // The shop shows the player's racer up close to try skins on: its own tag would
        // only stand over the outfit.
        if (isPlayer && shopOpen)
            labelTargets[i] = 0.0f;
        if (!isPlayer) {
            // Measured from the lens to the racer's middle: one whose feet are already
            // behind the camera still fills the screen with the rest of it.
            const float distance =
                glm::distance(lens, node.Position() + glm::vec3(0.0f, 0.5f * kRacerHeight, 0.0f));
            const RacerBox box = BoxOf(node);
            // The racer with its ball, and in the finish flight the hoop it flies to, each
            // against its own depth.
            const bool inTheWay = havePlayerFocus && box.depth > 0.0f &&
                                  (Occludes(box, {playerBodyBall, playerBox.depth}) ||
                                   (haveHoop && Occludes(box, hoopBox)));
            RacerFade::Fade f = RacerFade::FadeTargets(distance, inTheWay, !shopOpen);
            // In the finish flight the ball is all the player looks at: what is in front
            // of it thins out to the lens's ghost.
            if (inTheWay && haveHoop)
                f.body = std::min(f.body, RacerFade::kLensBody);
            bodyTargets[i] = f.body;
            labelTargets[i] = f.label;
            // A racer put back somewhere (a respawn, a finisher shown on its spot) takes its
            // fade at once instead of showing up whole in the way.
            if (t.seen && glm::distance(t.lastPosition, node.Position()) > kJumpDistance) {
                t.labelAlpha = std::min(t.labelAlpha, f.label);
                t.bodyAlpha = std::min(t.bodyAlpha, f.body);
            }
        }
        engine::ScreenRect rect;
        float depth = 0.0f;
        if (LabelRect(t, rect, depth)) {
            const glm::vec2 anchor = rect.Center();
            // A label blown up by a racer right at the lens says nothing; it only covers.
            // Nor does one too far away to read: it only adds specks that pile up.
            const bool readable = rect.Size().x <= kMaxLabelShare * w &&
                                  rect.Size().y <= kMaxLabelShare * 0.5f * h &&
                                  rect.Size().y >= kMinLabelHeight * h;
            const bool onScreen = readable && anchor.x >= screen.min.x &&
                                  anchor.x <= screen.max.x && anchor.y >= screen.min.y &&
                                  anchor.y <= screen.max.y;
            // The player's own label comes first; it stands over its racer's head. Labels
            // that are to go anyway take no room from the others.
            requests.push_back({rect, isPlayer ? -1.0f : depth, onScreen && labelTargets[i] > 0.0f,
                                t.placed, t.placedOffset,
                                isPlayer && havePlayerFocus ? std::size_t{1} : std::size_t{0}});
            requestOwner.push_back(i);
        }
    }

    const auto& placements = layout.PlaceInto(requests, area, blockers);
    laidOut.assign(tracked.size(), 0);
    for (std::size_t k = 0; k < placements.size(); ++k) {
        const std::size_t i = requestOwner[k];
        Tracked& t = tracked[i];
        const engine::LabelLayout::Placement& p = placements[k];
        laidOut[i] = 1;
        t.placed = p.shown;
        t.placedOffset = p.offset;
        // A hidden label fades where it stands instead of jumping first, kept on screen.
        const glm::vec2 goal = p.shown ? p.offset
                                       : t.offset + engine::LabelLayout::ClampShift(
                                                        requests[k].rect.Moved(t.offset), area);
        t.offset.x = Approach(t.offset.x, goal.x, kMoveRate, dt);
        t.offset.y = Approach(t.offset.y, goal.y, kMoveRate, dt);
        if (!p.shown)
            labelTargets[i] = 0.0f;
        // Where it stands now, mid-slide: over the player or a control it goes at once.
        const engine::ScreenRect shown = requests[k].rect.Moved(t.offset);
        const bool own = t.data.Get() == player;
        if (own) {
            // The course's labels give way to it next frame.
            playerLabel = shown;
            havePlayerLabel = p.shown;
        }
        if (!own && engine::LabelLayout::MustHide(shown, keepClear)) {
            t.labelAlpha = 0.0f;
            labelTargets[i] = 0.0f;
        }
        MoveLabel(t, t.offset);
    }
    for (std::size_t i = 0; i < tracked.size(); ++i) {
        Tracked& t = tracked[i];
        const RacerFade::Fade goal =
            RacerFade::Staged({labelTargets[i], bodyTargets[i]}, {t.labelAlpha, t.bodyAlpha});
        t.labelAlpha = Approach(t.labelAlpha, goal.label, kLabelFadeRate, dt);
        t.bodyAlpha = Approach(t.bodyAlpha, goal.body, kFadeRate, dt);
        Apply(t);
        t.lastPosition = t.data->GetNode().Position();
        t.seen = true;
    }
}

}  // namespace velmora
