/*
 * Builds nodes from a callback that leaves chosen fields unset, and checks that the component's
 * Awake logs one line naming what is missing while the component still runs. Each case has its own
 * App and log capture, so the counts start at zero. The callback fills the fields, then Awake
 * passes them to RequireConfigured, then frames tick to show that nothing is logged again.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/RequireConfigured.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Stands for a component a template wires: two required references, one optional.
class Wired : public Component {
  public:
    Node* target = nullptr;
    Ref<Node> marker;
    std::string rowPrefab;
    Node* optionalExtra = nullptr;  // optional: no check

    void Awake() override {
        // The list mixes a raw pointer, a Ref and a string, each paired with the name to print.
        // The result is true only when all three are set. As Awake runs once, so does the check;
        // optionalExtra is left out and may stay null without a line.
        complete = RequireConfigured(
            *this, {{"target", target}, {"marker", marker}, {"rowPrefab", rowPrefab}});
    }
    void Update() override {
        ++updates;
        // The component keeps updating after a failed check, so the cases without a target get
        // here with null.
        if (target)
            target->Translate({0.0f, 1.0f, 0.0f});
    }

    bool complete = false;
    int updates = 0;
};

constexpr const char* kMissing = "is missing its configured";

struct Case {
    const char* name;
    bool target, marker, prefab;
    // The expected end of the line: "field" for one name, "fields" for several, joined with commas
    // in the order Awake lists them.
    const char* missing;  // null: no line
};

TEST(RequireConfigured, OneLineNamingNodeAndEveryMissingFieldThenRunsOn) {
    const Case cases[] = {
        {"all set", true, true, true, nullptr},
        {"one pointer", false, true, true, "field target:"},
        {"a ref", true, false, true, "field marker:"},
        {"a template name", true, true, false, "field rowPrefab:"},
        {"two", false, false, true, "fields target, marker:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app;
        LogCapture log;
        Node* level = CreateNode("Level");
        Node* panel = level->CreateChild("Panel");
        Node* other = CreateNode("Other");
        // The callback has to do the wiring: Awake runs after it but before Instantiate returns,
        // so fields set on the returned node would be too late for the check.
        Node* n = Instantiate(
            [&](Node& root) {
                auto* w = root.AddComponent<Wired>();
                if (c.target)
                    w->target = other;
                if (c.marker)
                    w->marker = other;
                if (c.prefab)
                    w->rowPrefab = "Row";
            },
            "Board", panel);
        auto* w = n->GetComponent<Wired>();
        for (int i = 0; i < 5; ++i)
            app.Tick(app.FrameStep());
        EXPECT_EQ(w->updates, 5) << "keeps running";
        EXPECT_EQ(w->complete, c.missing == nullptr);
        if (!c.missing) {
            EXPECT_EQ(log.CountContaining(kMissing), 0u);
            continue;
        }
        ASSERT_EQ(log.CountContaining(kMissing), 1u) << "said once, not every frame";
        // The node is named by its path from the root, so three nested nodes give
        // Level/Panel/Board.
        EXPECT_EQ(log.CountContaining("Wired on \"Level/Panel/Board\" " + std::string(kMissing) +
                                      " " + c.missing),
                  1u)
            << (log.Lines().empty() ? "" : log.Lines().back());
    }
}

TEST(RequireConfigured, AReferenceToADestroyedObjectCountsAsMissing) {
    App app;
    LogCapture log;
    Ref<Node> gone = CreateNode("Gone");
    // Destroy only marks the node; the tick below frees it, and from then on the Ref reads as
    // absent.
    Destroy(gone.Get());
    app.Tick(app.FrameStep());
    ASSERT_FALSE(gone);
    Node* n = Instantiate(
        [&](Node& root) {
            auto* w = root.AddComponent<Wired>();
            w->target = CreateNode("Target");
            w->marker = gone;
            w->rowPrefab = "Row";
        },
        "Board");
    EXPECT_FALSE(n->GetComponent<Wired>()->complete);
    EXPECT_EQ(log.CountContaining("missing its configured field marker"), 1u);
}

}  // namespace
