#pragma once

namespace game {

// Where the current level's run stands, kept in this one place: the HUD, the pause paths, the
// bot and the replay ask it, and nothing else keeps its own "is the run over".
//
//   BeforePlay -> Flight (tap to start; a retry goes straight here) -> Running
//   -> Ending (the first of Win or Lose; the run is over from here) -> ResultPanel <-> Replay
//
// and every level copy starts again at BeforePlay or Flight. Paused is a phase too: it sits over
// any of the others, which it leaves unchanged underneath, and only its own continue leaves it.
class RunPhase {
 public:
  enum class Phase { BeforePlay, Flight, Running, Ending, ResultPanel, Replay, Paused };
  enum class Outcome { None, Win, Lose };

  // The game's own (a world made aside keeps its own).
  static RunPhase& Current();

  Phase phase() const { return paused_ ? Phase::Paused : phase_; }
  // The phase under a pause (the phase itself when not paused).
  Phase beneath() const { return phase_; }
  bool paused() const { return paused_; }
  Outcome outcome() const { return outcome_; }
  // Win or Lose has been posted for this copy: nothing may pause, restart or pay it again.
  bool over() const { return outcome_ != Outcome::None; }
  bool playing() const { return phase_ == Phase::Flight || phase_ == Phase::Running; }
  // Counts the level copies: whatever one copy scheduled checks it is still the current one.
  int copy() const { return copy_; }
  // The win's result (next level, or the chosen level's mode cleared) has been applied.
  bool settled() const { return settled_; }
  // A restart has begun: the copy is on its way out, and nothing more may restart, pay or open
  // anything for it.
  bool leaving() const { return leaving_; }

  // A new level copy: the before-play screen, or straight into a run (a retry).
  void NewCopy(bool straightIn);
  void StartFlight();
  void StartRunning();
  // The first outcome of a copy holds; a later one is refused (false).
  bool End(Outcome outcome);
  void ShowResult();
  void ShowReplay();
  void EndReplay();
  // Marks the win's result as applied; false when it already was.
  bool Settle();
  // False when a restart has begun already.
  bool Leave();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  void Reset() { *this = RunPhase(); }

  static const char* Name(Phase phase);

 private:
  Phase phase_ = Phase::BeforePlay;
  Outcome outcome_ = Outcome::None;
  bool paused_ = false;
  bool settled_ = false;
  bool leaving_ = false;
  int copy_ = 0;
};

}  // namespace game
