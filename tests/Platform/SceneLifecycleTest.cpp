// Component lifecycle order, deferred destruction, weak handles, activation and error boundaries.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Core/ServiceLocator.h"
#include "Platform/Engine/Engine.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

// Shared by all probes in the order they are called. It is global so that entries such as
// OnDestroy can still be read after the component that wrote them has gone.
std::vector<std::string> g_log;

// Writes its name and the callback's name to g_log each time the engine calls it, so a test can
// compare whole call sequences, across several components, with one vector.
class Probe : public Component {
public:
    explicit Probe(std::string name, bool throwInUpdate = false) : _name(std::move(name)), _throw(throwInUpdate) {}
    int updates = 0;

protected:
    void Awake() override { g_log.push_back(_name + ".Awake"); }
    void OnEnable() override { g_log.push_back(_name + ".OnEnable"); }
    void Start() override { g_log.push_back(_name + ".Start"); }
    void Update() override {
        ++updates;
        g_log.push_back(_name + ".Update");
        // Thrown after the count and the log entry, so a failing update is still seen to have run.
        if (_throw) throw std::runtime_error(_name + " failed");
    }
    void OnDisable() override { g_log.push_back(_name + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(_name + ".OnDestroy"); }

private:
    std::string _name;
    bool _throw;
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is global and may hold entries from the test before.
        g_log.clear();
        engine.RegisterScene("A", [](Scene&) {});
        engine.RegisterScene("B", [](Scene&) {});
        engine.Boot("A");
    }
    // Declared before the engine, so it is constructed first and destroyed last and is there for
    // everything the engine logs in between.
    Testing::LogCapture logs;
    // Nothing moves by itself: a frame passes when a test calls Step.
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false}};
};

TEST_F(SceneLifecycleTest, CallbacksRunInTheDocumentedOrder) {
    auto object = engine.ActiveScene().CreateObject("probe");
    auto probe = object->AddComponent<Probe>("P");
    // AddComponent on an active object runs Awake and OnEnable before it returns; Start waits for
    // the next frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"P.Awake", "P.OnEnable"}));
    engine.Step(Platform::FixedStep);
    engine.Step(Platform::FixedStep);
    probe->Destroy();
    // The handle counts as dead at once, although OnDisable and OnDestroy have not run yet.
    EXPECT_TRUE(!probe->IsAlive());
    EXPECT_EQ(g_log.back(), "P.Update") << "destruction is deferred to the end of the frame";
    engine.Step(Platform::FixedStep);
    // Two full frames give two updates. The third step brings no update, only the two closing
    // callbacks, because the component was already marked when that frame began.
    EXPECT_EQ(g_log, (std::vector<std::string>{"P.Awake", "P.OnEnable", "P.Start", "P.Update", "P.Update",
                                               "P.OnDisable", "P.OnDestroy"}));
}

TEST_F(SceneLifecycleTest, ActivationTogglesEnableAndDisableOnTheSubtree) {
    auto parent = engine.ActiveScene().CreateObject("parent");
    auto child = parent->CreateChild("child");
    child->AddComponent<Probe>("C");
    // Drops the Awake and OnEnable that AddComponent has just logged, so the list below starts
    // with the deactivation.
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    engine.Step(Platform::FixedStep);  // inactive: no Start, no Update
    parent->SetActive(true);
    engine.Step(Platform::FixedStep);
    // Awake is not repeated when the parent comes back. Start does appear, because the component
    // was switched off before it ever had a frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.OnDisable", "C.OnEnable", "C.Start", "C.Update"}));
}

TEST_F(SceneLifecycleTest, AwakeWaitsForAnInactiveObjectToBecomeActive) {
    auto object = engine.ActiveScene().CreateObject("sleeper");
    object->SetActive(false);
    object->AddComponent<Probe>("S");
    // Not even Awake may run while the object is inactive; both callbacks follow inside SetActive,
    // without a step.
    EXPECT_TRUE(g_log.empty());
    object->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.Awake", "S.OnEnable"}));
}

TEST_F(SceneLifecycleTest, WeakHandleAndRegistryTellADeadComponent) {
    auto object = engine.ActiveScene().CreateObject("service");
    // The test keeps a weak handle, so after the destruction nothing here holds the component
    // alive.
    std::weak_ptr<Probe> handle = object->AddComponent<Probe>("X");
    // The strong pointer from lock is a temporary. If the registry kept it, the handle below would
    // never expire.
    Core::ServiceLocator::Register(handle.lock());
    engine.Step(Platform::FixedStep);  // the frame walk has held it
    engine.Step(Platform::FixedStep);
    object->Destroy();
    engine.Step(Platform::FixedStep);
    EXPECT_TRUE(handle.expired());
    std::shared_ptr<Probe> found;
    // TryGet reports whether something is registered, not whether it still lives, so a caller has
    // to check the pointer as well.
    EXPECT_TRUE(Core::ServiceLocator::TryGet(found)) << "still registered";
    EXPECT_EQ(found, nullptr) << "but never a dangling pointer";
    // The registry is static and would carry the dead registration into later tests.
    Core::ServiceLocator::Clear();
}

TEST_F(SceneLifecycleTest, AComponentAddedAfterQuietFramesStartsOnTheNextFrame) {
    auto object = engine.ActiveScene().CreateObject("steady");
    auto first = object->AddComponent<Probe>("A");
    // Several frames with no change to the component set, so that the later addition meets a walk
    // that has settled.
    for (int i = 0; i < 3; ++i) engine.Step(Platform::FixedStep);
    g_log.clear();
    auto later = engine.ActiveScene().CreateObject("later")->AddComponent<Probe>("B");
    engine.Step(Platform::FixedStep);
    first->SetEnabled(false);
    engine.Step(Platform::FixedStep);
    // The new component starts before any update of its first frame, then updates after A in order
    // of creation. Disabling A logs at once, and the last step updates B alone.
    EXPECT_EQ(g_log, (std::vector<std::string>{"B.Awake", "B.OnEnable", "B.Start", "A.Update", "B.Update",
                                               "A.OnDisable", "B.Update"}));
}

// Only starts: it has no Update of its own.
class Quiet : public Component {
protected:
    void Start() override { g_log.push_back("Quiet.Start"); }
};

TEST_F(SceneLifecycleTest, ComponentsWithoutAnUpdateLeaveTheWalkWithoutDisturbingTheOthers) {
    auto& scene = engine.ActiveScene();
    scene.CreateObject("quiet")->AddComponent<Quiet>();
    auto before = scene.CreateObject("before")->AddComponent<Probe>("A");
    // The sleeping object is created between the two probes, so dropping or adding its component
    // could shift the place of the one after it.
    auto sleeper = scene.CreateObject("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Quiet>();
    auto after = scene.CreateObject("after")->AddComponent<Probe>("B");
    for (int i = 0; i < 3; ++i) engine.Step(Platform::FixedStep);
    // Exactly three updates in three frames: none skipped and none run twice as the quiet
    // component drops out.
    EXPECT_EQ(before->updates, 3);
    EXPECT_EQ(after->updates, 3);

    g_log.clear();
    sleeper->SetActive(true);  // no component came or went: the walk must still start it
    engine.Step(Platform::FixedStep);
    engine.Step(Platform::FixedStep);
    // Quiet.Start comes before A.Update although the sleeper was created after A, so pending
    // starts run ahead of all updates in a frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"Quiet.Start", "A.Update", "B.Update", "A.Update", "B.Update"}));
}

TEST_F(SceneLifecycleTest, ErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    auto object = engine.ActiveScene().CreateObject("faulty");
    // The faulty component is added first, so the good one is updated only if the walk goes on
    // past the error.
    auto bad = object->AddComponent<Probe>("Bad", true);
    auto good = object->AddComponent<Probe>("Good");
    engine.Step(Platform::FixedStep);
    engine.Step(Platform::FixedStep);
    // The count of 2 shows that a component that has thrown is called again on the next frame, not
    // switched off.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_EQ(good->updates, 2);
    // Asserted because front on an empty list in the next line would be undefined.
    ASSERT_FALSE(logs.Lines(LogLevel::Error).empty());
    EXPECT_NE(logs.Lines(LogLevel::Error).front().find("Bad failed"), std::string::npos);
}

TEST_F(SceneLifecycleTest, SceneSwitchKeepsPersistentObjectsAndRunsHooksBeforeStart) {
    auto keeper = engine.ActiveScene().CreateObject("keeper");
    // Both handles are weak, so survival across the switch is decided by the engine and not by
    // this test.
    std::weak_ptr<Probe> kept = keeper->AddComponent<Probe>("K");
    engine.DontDestroyOnLoad(keeper);
    std::weak_ptr<Probe> doomed = engine.ActiveScene().CreateObject("doomed")->AddComponent<Probe>("D");
    std::vector<std::string> hookSeen;
    engine.AddSceneLoadedHook([&](Scene& scene) {
        hookSeen.push_back(scene.Name());
        g_log.push_back("hook");
    });
    // Registering the name again replaces the empty builder from SetUp.
    engine.RegisterScene("B", [](Scene& scene) { scene.CreateObject("b")->AddComponent<Probe>("B"); });
    g_log.clear();
    engine.LoadScene("B");
    EXPECT_EQ(engine.ActiveScene().Name(), "A") << "the switch waits for the end of the frame";
    // The old scene still gets this whole frame, including the first Start and Update of K and D,
    // before the switch. That is why only the tail of the log is compared.
    engine.Step(Platform::FixedStep);
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
    EXPECT_FALSE(kept.expired());
    EXPECT_TRUE(doomed.expired());
    EXPECT_EQ(hookSeen, std::vector<std::string>{"B"});
    // The new scene's components were enabled before the hook, and start only on the next frame.
    const std::vector<std::string> expectedTail{"D.OnDisable", "D.OnDestroy", "B.Awake", "B.OnEnable", "hook"};
    // Guards the subtraction below: with a shorter log, end minus five would lie before the
    // beginning.
    ASSERT_GE(g_log.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(g_log.end() - static_cast<long>(expectedTail.size()), g_log.end()),
              expectedTail);
    EXPECT_NE(engine.FindObject("keeper"), nullptr);
}

TEST_F(SceneLifecycleTest, StartupHooksRunBeforeTheFirstSceneSoItGetsItsSceneHook) {
    // The fixture's engine has already booted, so the order of startup needs one of its own.
    Engine fresh{EngineOptions{.headless = true, .renderEveryFrame = false}};
    std::vector<std::string> order;
    fresh.RegisterScene("First", [&](Scene&) { order.push_back("build First"); });
    fresh.AddStartupHook([&](Engine& e) {
        order.push_back("startup");
        // Scene hooks are called as scenes load. Had the startup hook run after the first load,
        // "loaded First" would be missing.
        e.AddSceneLoadedHook([&](Scene& s) { order.push_back("loaded " + s.Name()); });
    });
    fresh.Boot("First");
    EXPECT_EQ(order, (std::vector<std::string>{"startup", "build First", "loaded First"}));
}

TEST_F(SceneLifecycleTest, FindFirstReturnsTheFirstLiveComponentOfExactlyThatType) {
    auto first = engine.ActiveScene().CreateObject("one")->AddComponent<Probe>("1");
    auto second = engine.ActiveScene().CreateObject("two")->AddComponent<Probe>("2");
    EXPECT_EQ(engine.FindFirst<Probe>(), first);
    first->Destroy();
    // No step has passed, so the first probe has not been torn down yet; the search itself skips
    // it.
    EXPECT_EQ(engine.FindFirst<Probe>(), second) << "a component marked for destruction is no longer live";
}

}  // namespace
}  // namespace Match3::Platform

namespace Match3::Platform {
namespace {

TEST(EngineRoutineTest, RoutineKeepsItsOwnStateAndStopsWithItsOwner) {
    Testing::LogCapture logs;
    Engine engine{EngineOptions{.headless = true, .renderEveryFrame = false}};
    engine.RegisterScene("A", [](Scene&) {});
    engine.Boot("A");
    auto owner = std::make_shared<int>(0);
    std::vector<int> seen;
    // The counter lives inside the stored lambda, so it keeps its value between frames: the calls
    // see 1, 2 and 3. Returning true asks for another frame, and the third call returns false and
    // ends the routine.
    engine.StartRoutine(owner, [&seen, count = 0]() mutable {
        seen.push_back(++count);
        return count < 3;
    });
    auto orphanOwner = std::make_shared<int>(0);
    int orphanCalls = 0;
    // This routine would run for ever by its result, so only the loss of its owner can stop it.
    engine.StartRoutine(orphanOwner, [&orphanCalls] {
        ++orphanCalls;
        return true;
    });
    engine.Step(Platform::FixedStep);
    // The engine must not hold the owner itself, or this reset would not end the routine.
    orphanOwner.reset();
    for (int i = 0; i < 4; ++i) engine.Step(Platform::FixedStep);
    // Five steps in all, yet three calls for the first routine and one for the second, which ran
    // in the single frame before its owner went.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(orphanCalls, 1);
}

}  // namespace
}  // namespace Match3::Platform
