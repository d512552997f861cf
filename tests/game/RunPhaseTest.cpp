/*
 * Walks one RunPhase through a table of steps and, after each, compares the phase, the over flag
 * and the copy count with the row. The same object serves the whole table, so a row starts from
 * the state the row before left, and inserting or moving a row changes what the later ones test. A
 * second test covers settling a win and carrying a pause into a new copy.
 */
#include "game/shell/RunPhase.h"

#include <string>

#include <gtest/gtest.h>

namespace game {
namespace {

using Phase = RunPhase::Phase;
using Outcome = RunPhase::Outcome;

// Each step moves the run one way; the phase it ends in, and whether the run is over.
TEST(RunPhaseTest, EachCopyWalksThePhasesOnceAndTheFirstOutcomeHolds) {
  enum class Do { NewCopy, NewRetry, Flight, Run, Win, Lose, Result, Replay, EndReplay, Pause,
                  Resume };
  struct Step {
    Do what;
    Phase phase;
    bool over;
  };
  // Flight, Pause, Run, Resume ends in Running and not back in Flight: the phase hidden by a pause
  // still changes while Paused is what gets reported.
  const Step steps[] = {
      {Do::NewCopy, Phase::BeforePlay, false},
      {Do::Run, Phase::Running, false},  // a hero that starts by itself (a forced level)
      {Do::NewCopy, Phase::BeforePlay, false},
      {Do::Flight, Phase::Flight, false},
      {Do::Pause, Phase::Paused, false},
      {Do::Run, Phase::Paused, false},  // the run goes on underneath only once continued
      {Do::Resume, Phase::Running, false},
      {Do::Win, Phase::Ending, true},
      {Do::Lose, Phase::Ending, true},  // refused: the win holds
      {Do::Flight, Phase::Ending, true},
      {Do::Result, Phase::ResultPanel, true},
      {Do::Replay, Phase::ResultPanel, true},  // a win has no replay
      {Do::NewRetry, Phase::Flight, false},
      {Do::Result, Phase::Flight, false},  // no result without an outcome
      {Do::Run, Phase::Running, false},
      {Do::Lose, Phase::Ending, true},
      {Do::Result, Phase::ResultPanel, true},
      {Do::Replay, Phase::Replay, true},
      {Do::Pause, Phase::Paused, true},
      {Do::Resume, Phase::Replay, true},
      {Do::EndReplay, Phase::ResultPanel, true},
      {Do::NewCopy, Phase::BeforePlay, false},
  };
  RunPhase run;
  int copies = 0;
  for (const Step& s : steps) {
    switch (s.what) {
      case Do::NewCopy:
      case Do::NewRetry:
        // A retry passes true and is expected in Flight at once, where a plain copy waits in
        // BeforePlay.
        run.NewCopy(s.what == Do::NewRetry);
        ++copies;
        break;
      case Do::Flight:
        run.StartFlight();
        break;
      case Do::Run:
        run.StartRunning();
        break;
      case Do::Win:
        run.End(Outcome::Win);
        break;
      case Do::Lose:
        run.End(Outcome::Lose);
        break;
      case Do::Result:
        run.ShowResult();
        break;
      case Do::Replay:
        // The caller checks for the loss, so on the win row ShowReplay is not called at all.
        if (run.outcome() == Outcome::Lose) run.ShowReplay();
        break;
      case Do::EndReplay:
        run.EndReplay();
        break;
      case Do::Pause:
        run.Pause();
        break;
      case Do::Resume:
        run.Resume();
        break;
    }
    // Names make a failure readable. Since s refers into the array, &s - steps is the row's index,
    // counted from 0.
    EXPECT_EQ(RunPhase::Name(run.phase()), std::string(RunPhase::Name(s.phase)))
        << "after step " << (&s - steps);
    EXPECT_EQ(run.over(), s.over) << "after step " << (&s - steps);
    EXPECT_EQ(run.copy(), copies);
  }
}

TEST(RunPhaseTest, AWinIsSettledOnceAndAPauseOutlivesACopy) {
  RunPhase run;
  run.NewCopy(false);
  run.End(Outcome::Win);
  EXPECT_TRUE(run.Settle());
  EXPECT_FALSE(run.Settle());
  run.Pause();
  run.NewCopy(false);
  // The settled mark belongs to one copy, so starting another clears it.
  EXPECT_FALSE(run.settled());
  EXPECT_TRUE(run.paused()) << "only its own continue ends a pause";
}

}  // namespace
}  // namespace game
