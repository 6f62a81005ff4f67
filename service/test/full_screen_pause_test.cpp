#include "full_screen_pause.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlix::service {
namespace {

using N = NotificationState;

TEST(FullScreenInFront, OnlyTheFullScreenAnswersCount) {
  for (const N state : {N::busy, N::runningD3dFullScreen, N::presentationMode}) {
    EXPECT_TRUE(FullScreenInFront(state)) << static_cast<int>(state);
  }
  for (const N state : {N::notPresent, N::acceptsNotifications, N::quietTime, N::app, static_cast<N>(0),
                        static_cast<N>(99)}) {
    EXPECT_FALSE(FullScreenInFront(state)) << static_cast<int>(state);
  }
}

// One step: who acts (the system's answer or the user), and the pause after it.
struct Step {
  enum class Actor { system, userPauses, userResumes } actor;
  N answer;
  bool pausedAfter;
};
constexpr Step System(N answer, bool pausedAfter) { return {Step::Actor::system, answer, pausedAfter}; }
constexpr Step UserPauses() { return {Step::Actor::userPauses, N::acceptsNotifications, true}; }
constexpr Step UserResumes() { return {Step::Actor::userResumes, N::acceptsNotifications, false}; }

struct Row {
  const char* name;
  std::vector<Step> steps;
};

const Row kRows[] = {
    {"FullScreenPausesAndItsEndResumes",
     {System(N::acceptsNotifications, false), System(N::busy, true), System(N::busy, true),
      System(N::acceptsNotifications, false)}},
    {"EachFullScreenAnswerPauses",
     {System(N::runningD3dFullScreen, true), System(N::presentationMode, true), System(N::quietTime, false)}},
    {"AServiceStartedDuringAFullScreenProgramPauses", {System(N::busy, true), System(N::notPresent, false)}},
    {"APauseTheUserChoseBeforeStays",
     {UserPauses(), System(N::busy, true), System(N::acceptsNotifications, true)}},
    {"APauseTheUserTakesOverDuringTheProgramStays",
     {System(N::busy, true), UserResumes(), UserPauses(), System(N::acceptsNotifications, true)}},
    {"AResumeDuringTheProgramIsNotOverruledByTheNextLook",
     {System(N::busy, true), UserResumes(), System(N::busy, false), System(N::runningD3dFullScreen, false),
      System(N::acceptsNotifications, false)}},
    {"TheNextFullScreenProgramPausesAgain",
     {System(N::busy, true), UserResumes(), System(N::acceptsNotifications, false), System(N::busy, true),
      System(N::app, false)}},
};

class FullScreenPauseRows : public ::testing::TestWithParam<Row> {};

TEST_P(FullScreenPauseRows, PausesAndResumesOnlyItsOwnPause) {
  PauseState state;
  FullScreenPause watch(state);
  int index = 0;
  for (const Step& step : GetParam().steps) {
    switch (step.actor) {
      case Step::Actor::system: watch.Observe(step.answer); break;
      case Step::Actor::userPauses: state.Set(true); break;
      case Step::Actor::userResumes: state.Set(false); break;
    }
    EXPECT_EQ(step.pausedAfter, state.paused()) << "after step " << index;
    ++index;
  }
}

INSTANTIATE_TEST_SUITE_P(, FullScreenPauseRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
}  // namespace vorlix::service
