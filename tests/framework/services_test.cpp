// Singletons, the per-frame host, the resource loader, the pool and the hero portraits.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/hero_image_utils.h"
#include "framework/mono_mgr.h"
#include "framework/pool_mgr.h"
#include "framework/res_mgr.h"
#include "framework/singleton_mono.h"
#include "support/ui_harness.h"

namespace {

using engine::GameObject;

// A manager made for this test alone, so that resetting and counting do not depend on a real one.
struct Counter : BaseManager<Counter> {
    int value = 0;
};

TEST(Singletons, BaseManagerMakesOneInstanceUntilReset) {
    Counter::GetInstance().value = 5;
    EXPECT_EQ(Counter::GetInstance().value, 5);
    EXPECT_EQ(&Counter::GetInstance(), &Counter::GetInstance());
    ManagerRegistry::ResetAll();
    // Has to come before the next GetInstance, which would create a new instance. HasInstance only
    // looks.
    EXPECT_FALSE(Counter::HasInstance());
    EXPECT_EQ(Counter::GetInstance().value, 0);
}

// The two kinds differ in who makes the object: Board is null until a component is added to the
// scene, while Music creates its own object on first use.
struct Board : SingletonMono<Board> {};
struct Music : SingletonAutoMono<Music> {};

TEST(Singletons, SceneSingletons) {
    testing_support::UiHarness ui;
    EXPECT_EQ(Board::GetInstance(), nullptr);
    auto* b = GameObject::Create("PlayingPanel", ui.Root())->AddComponent<Board>();
    EXPECT_EQ(Board::GetInstance(), b);
    engine::Engine::Get().Destroy(b->Owner());
    ui.RunFrames(1);
    // After the frame that frees the board the singleton reads as null again and does not keep the
    // old pointer.
    EXPECT_EQ(Board::GetInstance(), nullptr);

    Music* m = Music::GetInstance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Music::GetInstance(), m);
    EXPECT_EQ(m->Owner()->Name(), "Music");
    EXPECT_TRUE(m->Owner()->dontDestroyOnLoad);
    engine::Engine::Get().ClearScene();
    ui.RunFrames(1);
    EXPECT_EQ(Music::GetInstance(), m) << "kept across scene changes";
}

struct Ticker {
    int ticks = 0;
    void Tick() { ++ticks; }
};

// The arguments are stored with the routine, but out only points to the caller's variable, which
// must live until the routine has ended.
engine::Routine CountAfter(double seconds, int* out) {
    co_await engine::Seconds(seconds);
    ++*out;
}

TEST(MonoMgrs, UpdateListenersAndRoutines) {
    testing_support::UiHarness ui;
    Ticker t;
    auto& mono = MonoMgr::GetInstance();
    mono.AddUpdateListener(Listener<>::Of(&t, &Ticker::Tick));
    // Adding an equal listener twice counts twice: 2 listeners over 2 frames give 4 ticks. One
    // removal takes away one of them, so the next frame adds a single tick.
    mono.AddUpdateListener(Listener<>::Of(&t, &Ticker::Tick));
    ui.RunFrames(2);
    EXPECT_EQ(t.ticks, 4);
    mono.RemoveUpdateListener(Listener<>::Of(&t, &Ticker::Tick));
    ui.RunFrames(1);
    EXPECT_EQ(t.ticks, 5);
    int done = 0;
    mono.StartCoroutine(CountAfter(0.1, &done));
    // 0.1 s is 6 frames at 60 per second: still waiting after 5, done with the next.
    ui.RunFrames(5);
    EXPECT_EQ(done, 0);
    ui.RunFrames(1);
    EXPECT_EQ(done, 1);
}

class Pools : public ::testing::Test {
  protected:
    Pools() : ui(Options()) {}
    testing_support::UiHarness::Options Options() {
        assets.Write("Prefabs/Toast.json", R"({"root": {"name": "ToastTemplate",
            "children": [{"name": "MsgText", "components": [{"type": "Text"}]}]}})");
        testing_support::UiHarness::Options o;
        o.assetRoots = {assets.Path()};
        return o;
    }
    // Must stay above ui, whose initialiser calls Options and so writes the template through
    // assets.
    testing_support::AssetDir assets;
    testing_support::UiHarness ui;
};

TEST_F(Pools, AnEmptyPoolLoadsTheTemplateOnALaterFrame) {
    GameObject* got = nullptr;
    PoolMgr::GetInstance().GetObj("Prefabs/Toast", [&](GameObject* o) { got = o; });
    EXPECT_EQ(got, nullptr);
    ui.RunFrames(1);
    ASSERT_NE(got, nullptr);
    // The new object is named after its pool key, not "ToastTemplate" as in the file.
    EXPECT_EQ(got->Name(), "Prefabs/Toast");
    EXPECT_NE(got->Find("MsgText"), nullptr);
}

TEST_F(Pools, PushedObjectsAreReusedAtOnce) {
    auto& pool = PoolMgr::GetInstance();
    GameObject* first = nullptr;
    pool.GetObj("Prefabs/Toast", [&](GameObject* o) { first = o; });
    ui.RunFrames(1);
    ASSERT_NE(first, nullptr);
    // Placed in a layer first, so the parent checks below prove that PushObj moved it back under
    // its pool's own node.
    first->SetParent(ui.Layer(2));
    pool.PushObj("Prefabs/Toast", first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent()->Name(), "Prefabs/Toast");
    EXPECT_EQ(first->Parent()->Parent()->Name(), "Pool");
    GameObject* again = nullptr;
    pool.GetObj("Prefabs/Toast", [&](GameObject* o) { again = o; });
    EXPECT_EQ(again, first) << "handed back at once, without a load";
    EXPECT_TRUE(again->ActiveSelf());
    // A reused object comes back active but without a parent, so the caller has to place it.
    EXPECT_EQ(again->Parent(), nullptr);
    GameObject* second = nullptr;
    // The only pooled object has been handed out, so this request goes through a load again and
    // needs a frame.
    pool.GetObj("Prefabs/Toast", [&](GameObject* o) { second = o; });
    ui.RunFrames(1);
    EXPECT_NE(second, first) << "the pool was empty again: a new one";
}

TEST_F(Pools, ClearForgetsThePoolsAndTheirObjects) {
    auto& pool = PoolMgr::GetInstance();
    GameObject* obj = GameObject::Create("Prefabs/Toast");
    // The reference turns null once the object is freed, so the test can see that without touching
    // the raw pointer, which is no longer valid by then.
    engine::Ref<GameObject> ref(obj);
    pool.PushObj("Prefabs/Toast", obj);
    pool.Clear();
    ui.RunFrames(1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(pool.poolDic.empty());
}

TEST(ResMgrs, TemplatesBecomeNewInstancesAndWrongKindsGiveNothing) {
    testing_support::AssetDir assets;
    assets.Write("Prefabs/KingButton.json", R"({"root": {"name": "KingButton"}})");
    assets.Write("Language/x.txt", "text");
    testing_support::UiHarness ui({{assets.Path()}});
    auto& res = ResMgr::GetInstance();
    GameObject* a = res.Load<GameObject>("Prefabs/KingButton");
    GameObject* b = res.Load<GameObject>("Prefabs/KingButton");
    // Each load makes an instance of its own, so changing one button does not alter the next.
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(res.Load<engine::TextAsset>("Language/x")->text, "text");
    engine::SetWarningsQuiet(true);
    EXPECT_EQ(res.Load<GameObject>("Language/x"), nullptr);
    bool called = false;
    // The callback runs even when the load gives nothing, so callers must check for null. The flag
    // proves that the check inside was reached.
    res.LoadAsync<engine::AudioClip>("Language/x", [&](auto clip) {
        called = true;
        EXPECT_EQ(clip, nullptr);
    });
    ui.RunFrames(1);
    engine::SetWarningsQuiet(false);
    EXPECT_TRUE(called);
    // One warning from the direct load and one from the asynchronous one. Taking them also empties
    // the list for later tests.
    EXPECT_EQ(engine::TakeWarnings().size(), 2u);
}

TEST(HeroPortraits, ImageIdsMapToPortraitNumbers) {
    testing_support::AssetDir assets;
    // Writes files 0 to 295, the full set that the mapping below relies on, before the portraits
    // are first asked for.
    for (int i = 0; i < 296; ++i)
        assets.Write("Images/heroimgs/" + std::to_string(i) + ".svg", "<svg/>");
    testing_support::UiHarness ui({{assets.Path()}});
    auto& portraits = HeroImageUtils::GetInstance();
    ASSERT_EQ(portraits.sprites.size(), 296u);
    auto* image = GameObject::Create("HeadImage", ui.Root())->AddComponent<engine::Image>();
    struct Case {
        int imgId;
        int portrait;
    };
    // An id from 1 to 296 gives the portrait one below it, so 296 gives 295. Zero and negative ids
    // give 0, and ids above 296 give 290.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{296, 295}, Case{297, 290},
                   Case{300, 290}, Case{-4, 0}}) {
        // Goes through the image and then through PortraitIndex alone, so that the two cannot
        // drift apart.
        portraits.SetSprite(image, c.imgId);
        EXPECT_EQ(image->Sprite(), "Images/heroimgs/" + std::to_string(c.portrait)) << c.imgId;
        EXPECT_EQ(HeroImageUtils::PortraitIndex(c.imgId), c.portrait);
    }
}

}  // namespace
