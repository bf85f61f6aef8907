/*
 * Checks when coroutines started on a behaviour run, wait, end and are stopped. The routines write
 * to a journal as they go; a test starts them, steps the engine with Frames and compares the
 * journal, which shows the order and the frame in which each part ran. StartRoutine runs a body at
 * once up to its first wait, so entries can appear before any frame. A count of live probes shows
 * whether a coroutine's frame was freed.
 */
#include "CoreFixture.h"
#include "engine/core/Time.h"

using namespace engine;
using Journal = std::vector<std::string>;

namespace {

// Counts how many probes are alive, so a test can see a routine's frame freed.
struct Probe {
    static inline int alive = 0;
    Probe() { ++alive; }
    // A copy has to count too, because its destructor also takes one off.
    Probe(const Probe&) { ++alive; }
    ~Probe() { --alive; }
};

class Runner : public Behaviour {
public:
    Journal j;
    bool flag = false;

    Routine Frames3() {
        // A local lives in the coroutine's frame, so it goes when the body ends or when the
        // suspended frame is destroyed.
        Probe p;
        j.push_back("begin");
        co_await NextFrame();
        j.push_back("frame " + std::to_string(Time::frameCount()));
        co_await NextFrame();
        j.push_back("frame " + std::to_string(Time::frameCount()));
        co_await NextFrame();
        j.push_back("end");
    }
    Routine WaitSeconds(float s) {
        co_await Seconds(s);
        j.push_back("seconds at frame " + std::to_string(Time::frameCount()));
    }
    Routine WaitReal(float s) {
        co_await RealSeconds(s);
        j.push_back("real at frame " + std::to_string(Time::frameCount()));
    }
    Routine WaitFixed() {
        co_await FixedStep();
        j.push_back(std::string("fixed, in step: ") + (Time::inFixedTimeStep() ? "yes" : "no"));
    }
    Routine WaitEnd() {
        co_await EndOfFrame();
        j.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    Routine WaitUntil() {
        // The lambda reads flag through this, so a test can change it after the wait has begun.
        co_await Until([this] { return flag; });
        j.push_back("until");
    }
    Routine WaitWhile() {
        co_await While([this] { return flag; });
        j.push_back("while");
    }
    Routine Child(int n) {
        Probe p;
        j.push_back("child " + std::to_string(n));
        co_await NextFrame();
        j.push_back("child done " + std::to_string(n));
    }
    Routine Parent() {
        j.push_back("parent");
        co_await Child(1);
        co_await Child(2);
        j.push_back("parent done");
    }
    Routine StopsItself() {
        j.push_back("before");
        // StopRoutine clears the handle it is given, so it gets a copy and m_self keeps its value.
        RoutineHandle self = m_self;
        StopRoutine(self);
        // The body still runs on from StopRoutine to this wait; it is just not resumed afterwards.
        co_await NextFrame();
        j.push_back("never");
    }
    Routine Instant() {
        j.push_back("instant");
        co_return;
    }
    RoutineHandle m_self;
};

class RoutineTest : public CoreTest {
protected:
    Runner* MakeRunner() {
        m_go = GameObject::Create("runner");
        return m_go->AddComponent<Runner>();
    }
    GameObject* m_go = nullptr;
};

}  // namespace

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndFreesTheFrame) {
    Runner* r = MakeRunner();
    RoutineHandle h = r->StartRoutine(r->Frames3());
    EXPECT_EQ(r->j, (Journal{"begin"}));  // runs at once up to its first wait
    EXPECT_EQ(Probe::alive, 1);
    Frames(3);
    EXPECT_EQ(r->j, (Journal{"begin", "frame 1", "frame 2", "end"}));
    EXPECT_FALSE(r->IsRoutineRunning(h));
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
}

TEST_F(RoutineTest, SecondsCountScaledTimeAndStopAtTimeScaleZero) {
    Runner* r = MakeRunner();
    // Binary-exact lengths keep the arithmetic exact: 4 frames of 1/32 s make 0.125 s.
    r->StartRoutine(r->WaitSeconds(0.125f));
    r->StartRoutine(r->WaitReal(0.125f));
    Time::SetTimeScale(0.f);
    Frames(10, 0.03125);
    EXPECT_EQ(r->j, (Journal{"real at frame 4"}));  // real time runs on, game time does not
    Time::SetTimeScale(1.f);
    // The wait gained nothing in frames 1 to 10, so it needs frames 11 to 14: 4 * 0.03125 = 0.125
    // s.
    Frames(10, 0.03125);
    EXPECT_EQ(r->j, (Journal{"real at frame 4", "seconds at frame 14"}));
}

TEST_F(RoutineTest, FixedStepEndOfFrameUntilWhile) {
    Runner* r = MakeRunner();
    Time::SetTimeScale(0.f);
    r->StartRoutine(r->WaitFixed());
    r->StartRoutine(r->WaitEnd());
    // flag is true when WaitWhile starts and false when WaitUntil starts, so both must wait. Left
    // false, it lets WaitWhile through in the first frame and holds WaitUntil back.
    r->flag = true;
    r->StartRoutine(r->WaitWhile());
    r->flag = false;
    r->StartRoutine(r->WaitUntil());
    Frames(2, 0.02);
    // No fixed step while time stands still; the end of frame comes in the first frame.
    EXPECT_EQ(r->j, (Journal{"while", "end of frame 1"}));
    r->flag = true;
    Time::SetTimeScale(1.f);
    Frames(1, 0.02);
    // A frame of 0.02 s makes one fixed step. The routine resumes after that step, when
    // inFixedTimeStep is false again, and before the Until wait is checked.
    EXPECT_EQ(r->j, (Journal{"while", "end of frame 1", "fixed, in step: no", "until"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInPlace) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Parent());
    EXPECT_EQ(r->j, (Journal{"parent", "child 1"}));
    Frames(1);
    // The parent goes on in the same frame in which its child ends, so child 2 starts without a
    // frame in between.
    EXPECT_EQ(r->j, (Journal{"parent", "child 1", "child done 1", "child 2"}));
    Frames(1);
    EXPECT_EQ(r->j.back(), "parent done");
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesForGood) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Parent());
    // Only Child holds a probe, so this one belongs to the nested frame.
    EXPECT_EQ(Probe::alive, 1);
    m_go->SetActive(false);
    EXPECT_EQ(Probe::alive, 0);  // the nested frame is freed with its parent
    m_go->SetActive(true);
    Frames(3);
    EXPECT_EQ(r->j, (Journal{"parent", "child 1"}));  // never resumed

    r->StartRoutine(r->Frames3());
    Object::Destroy(m_go);
    Frames(1);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(RoutineScheduler::ActiveCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotStopItsRoutines) {
    Runner* r = MakeRunner();
    r->StartRoutine(r->Frames3());
    r->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(r->j.back(), "end");
}

TEST_F(RoutineTest, StopFromInsideAndStopAll) {
    Runner* r = MakeRunner();
    r->m_self = RoutineHandle(0);
    // The routine learns its own handle only after it starts, so give it the next one.
    RoutineHandle first = r->StartRoutine(r->Instant());
    EXPECT_FALSE(r->IsRoutineRunning(first));
    // This relies on ids being handed out one after another, even to a routine that ends while it
    // is being started. The check on h.id below confirms the guess.
    r->m_self = RoutineHandle(first.id + 1);
    RoutineHandle h = r->StartRoutine(r->StopsItself());
    EXPECT_EQ(h.id, first.id + 1);
    Frames(2);
    EXPECT_EQ(r->j, (Journal{"instant", "before"}));

    RoutineHandle a = r->StartRoutine(r->Frames3());
    RoutineHandle b = r->StartRoutine(r->WaitSeconds(5));
    r->StopRoutine(a);
    EXPECT_FALSE(a);  // the caller's handle is cleared
    EXPECT_TRUE(r->IsRoutineRunning(b));
    r->StopAllRoutines();
    EXPECT_FALSE(r->IsRoutineRunning(b));
    // WaitSeconds holds no probe, so this shows that the frame of the routine stopped through a is
    // gone.
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    Runner* r = MakeRunner();
    m_go->SetActive(false);
    // The coroutine object is made before StartRoutine is called, but its body has not begun, so a
    // refusal leaves neither a journal entry nor a probe.
    RoutineHandle h = r->StartRoutine(r->Frames3());
    EXPECT_FALSE(h);
    EXPECT_TRUE(r->j.empty());
    EXPECT_EQ(Probe::alive, 0);
}
