/*
 * Checks the Lib helpers that clone, remove and relayer objects and those that convert and split
 * text. The object tests work on the engine's global scene, so their fixture resets it before and
 * after each one; the text tests need no scene and use plain TEST. Marker counts its Awake calls,
 * which shows whether a clone was woken.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "util/Lib.h"

using namespace tess;

namespace {
class Marker : public ComponentOf<Marker> {
  public:
    static constexpr const char* kTypeName = "Marker";
    int awakes = 0;
    void Awake() override { ++awakes; }
};
struct LibTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};
} // namespace

TEST_F(LibTest, RemoveObjectsThenCloneInSameFrame) {
    Object* root = Object::Create("Root");
    for (int i = 0; i < 3; ++i)
        Object::Create("Old", root);
    Object* tmpl = Object::Create("Tmpl");
    tmpl->AddComponent<Marker>();
    // Removal takes effect in two steps: the three old children turn inactive at once but keep
    // indices 0 to 2 until the next frame, so the clone made meanwhile lands at index 3 and moves
    // to 0 after Frame.
    Lib::RemoveObjects(root);
    Marker* m = Lib::AddObject<Marker>(tmpl->GetComponent<Marker>(), root);
    ASSERT_EQ(root->ChildCount(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(root->Child(i)->activeSelf());
    EXPECT_EQ(root->Child(3), m->object());
    Engine::Frame(0.016f);
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(root->Child(0), m->object());
}

TEST_F(LibTest, TypedCloneKeepsOrSetsActiveFlagAndPlacement) {
    Object* parent = Object::Create("Parent");
    Object* tmpl = Object::Create("Tmpl");
    tmpl->localPosition = {5, 6, 7};
    tmpl->localScale = {3, 3, 3};
    // The template is inactive, so a clone made without the flag stays inactive and its awakes
    // stays 0; passing true activates the clone and wakes it once.
    tmpl->SetActive(false);
    tmpl->AddComponent<Marker>();
    Marker* a = Lib::AddObject<Marker>(tmpl->GetComponent<Marker>(), parent);
    EXPECT_FALSE(a->object()->activeSelf());
    EXPECT_EQ(a->awakes, 0);
    Marker* b = Lib::AddObject<Marker>(tmpl->GetComponent<Marker>(), parent, true);
    EXPECT_TRUE(b->object()->activeSelf());
    EXPECT_EQ(b->awakes, 1);
    EXPECT_EQ(b->object()->localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(b->object()->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(b->object()->parent(), parent);
}

TEST_F(LibTest, TypedCloneOfNoneLeavesAFreshTopLevelObject) {
    Object* parent = Object::Create("Parent");
    // Counted after Parent exists, so the one extra root is the object left at top level, not the
    // returned Marker's, which sits under parent.
    size_t before = Engine::ActiveScene().RootCount();
    Marker* m = Lib::AddObject<Marker>(static_cast<Marker*>(nullptr), parent);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->object()->parent(), parent);
    EXPECT_EQ(Engine::ActiveScene().RootCount(), before + 1);
}

TEST_F(LibTest, OnlyUntypedCloneZeroesAnchoredPosition) {
    Object* parent = Object::Create("Parent");
    Object* tmpl = Object::Create("Win");
    tmpl->AddComponent<RectNode>()->anchoredPosition = {10, 20, 0};
    tmpl->AddComponent<Marker>();
    Object* untyped = Lib::AddObject(tmpl, parent);
    EXPECT_EQ(untyped->GetComponent<RectNode>()->anchoredPosition, Vec3(0, 0, 0));
    Marker* typed = Lib::AddObject<Marker>(tmpl->GetComponent<Marker>(), parent);
    EXPECT_EQ(typed->object()->GetComponent<RectNode>()->anchoredPosition, Vec3(10, 20, 0));
}

// Outer spaces are ignored, but an inner one gives 0. One past the largest int32_t, 2147483648,
// also gives 0 instead of wrapping or clamping.
TEST(LibConvert, ConvertToIntAbsorbsBadText) {
    struct Case {
        std::optional<std::string> in;
        int32_t out;
    } cases[] = {{" 42 ", 42},
                 {"-7", -7},
                 {"+5", 5},
                 {"4a", 0},
                 {"2147483648", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN},
                 {std::nullopt, 0},
                 {"", 0},
                 {"-", 0},
                 {"1 2", 0}};
    for (auto& c : cases)
        EXPECT_EQ(Lib::ConvertToInt(c.in), c.out) << c.in.value_or("<none>");
}

TEST(LibParse, ParseStrKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lib::ParseStr("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(Lib::ParseStr("abc", ","), (V{"abc"}));
    // Absent text gives one empty piece, not an empty list.
    EXPECT_EQ(Lib::ParseStr(std::nullopt, ","), (V{""}));
    EXPECT_EQ(Lib::ParseStr("a b", ""), (V{"a b"}));
    EXPECT_EQ(Lib::ParseStr("a::b::", "::"), (V{"a", "b", ""}));
}

TEST_F(LibTest, SetLayerReachesInactiveDescendants) {
    Object* root = Object::Create("Root");
    Object* child = Object::Create("Child", root);
    // The inactive child stands between root and grand, so the recursive call must pass through
    // it.
    child->SetActive(false);
    Object* grand = Object::Create("Grand", child);
    Lib::SetLayer(root, 8, true);
    EXPECT_EQ(grand->layer, 8);
    Lib::SetLayer(root, 3, false);
    EXPECT_EQ(root->layer, 3);
    EXPECT_EQ(child->layer, 8);
}
