#include <stdexcept>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Required.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

// Stands for a component built with its references: two it cannot do without, one it can.
struct PanelRefs {
    Required<Node*> panel;
    Required<Ref<Node>> title;
    Ref<Node> hint = nullptr;  // optional
};

class Panel : public Component, public PanelRefs {
  public:
    using Refs = PanelRefs;
    explicit Panel(Refs refs) : Refs(std::move(refs)) {}
};

// Whether a Refs can be written with only the named members given: the check a builder that
// leaves one out fails at compile time.
template <class R, class P>
concept BuiltWithPanelOnly = requires(P p) {
    R{.panel = p};
};
template <class R, class P>
concept BuiltWithPanelAndTitle = requires(P p) {
    R{.panel = p, .title = p};
};
template <class R, class P>
concept BuiltWithEverything = requires(P p) {
    R{.panel = p, .title = p, .hint = p};
};
template <class P>
concept TakesNull = requires {
    P(nullptr);
};

static_assert(!std::is_default_constructible_v<Required<Node*>>);
static_assert(!std::is_default_constructible_v<Required<Ref<Node>>>);
static_assert(!TakesNull<Required<Node*>> && !TakesNull<Required<Ref<Node>>>);
static_assert(!std::is_default_constructible_v<PanelRefs>);
static_assert(!std::is_default_constructible_v<Panel>);
static_assert(!BuiltWithPanelOnly<PanelRefs, Node*>, "a left-out required member must not build");
static_assert(BuiltWithPanelAndTitle<PanelRefs, Node*>, "the optional one may be left out");
static_assert(BuiltWithEverything<PanelRefs, Node*>);

TEST(Required, AComponentReadsWhatItWasBuiltWith) {
    App app;
    SceneManager::BuildScope scope(SceneManager::Get());
    Node* root = CreateNode("Root");
    Node* a = root->CreateChild("A");
    Node* b = root->CreateChild("B");
    auto* panel = root->AddComponent<Panel>(Panel::Refs{.panel = a, .title = b});
    EXPECT_EQ(panel->panel.Get(), a);
    EXPECT_EQ(panel->title.Get(), b);
    EXPECT_EQ(&*panel->panel, a);
    EXPECT_EQ(panel->title->Name(), "B");
    Node* asPointer = panel->panel;
    EXPECT_EQ(asPointer, a);
    EXPECT_FALSE(panel->hint);
}

TEST(Required, NullAtRunTimeThrowsNamingTheType) {
    Node* missing = nullptr;
    try {
        Required<Node*> r(missing);
        ADD_FAILURE() << "took null";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "a required reference to engine::Node was given null");
    }
    EXPECT_THROW(Required<Ref<Node>>{Ref<Node>()}, std::invalid_argument);
}

// A weak one reads null once its object is gone, as in a scene being torn down.
TEST(Required, AWeakOneReadsNullOnceItsObjectIsGone) {
    App app;
    Node* root = nullptr;
    Node* child = nullptr;
    {
        SceneManager::BuildScope scope(SceneManager::Get());
        root = CreateNode("Root");
        child = root->CreateChild("Child");
    }
    Required<Ref<Node>> weak(child);
    const Ref<Node>& passedOn = weak;  // as a weak reference, to code that takes one
    ASSERT_EQ(weak.Get(), child);
    Destroy(child);
    app.Tick(app.FrameStep());
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_FALSE(passedOn);
}

}  // namespace
