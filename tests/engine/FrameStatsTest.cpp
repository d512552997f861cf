/*
 * Feeds made-up frame times, in seconds, to the frame statistics and checks what comes back. A
 * whole run must give its quantiles and maximum even after far more frames than are kept, while
 * the short window and the slowest list each see the same frames and keep different ones.
 */
#include "engine/core/FrameStats.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FrameStatsTest, QuantilesOfTheFramesAdded) {
  FrameStats empty;
  EXPECT_EQ(empty.Quantile(0.5), 0.0);

  FrameStats stats;
  for (int i = 100; i >= 1; --i) stats.Add(i / 1000.0);  // 1..100 ms, in reverse
  struct Case {
    double q, ms;
  } cases[] = {{0.0, 1}, {0.5, 50}, {0.99, 99}, {1.0, 100}};
  // A quantile is one of the added times, not the mean of two neighbours: the median of 1..100 ms
  // is 50, not 50.5.
  for (const Case& c : cases) EXPECT_NEAR(stats.Quantile(c.q) * 1000.0, c.ms, 1e-3) << c.q;
  EXPECT_EQ(stats.count(), 100u);
  EXPECT_DOUBLE_EQ(stats.max(), 0.1);
}

TEST(FrameStatsTest, ALongRunKeepsItsShapeAndItsWorstFrame) {
  FrameStats stats;
  const int frames = 300000;  // past the kept bound several times over
  unsigned seed = 7;
  for (int i = 0; i < frames; ++i) {
    seed = seed * 1103515245u + 12345u;
    const bool slow = (seed >> 16) % 10 == 0;  // one frame in ten, at random
    stats.Add(i == 123457 ? 0.5 : (slow ? 0.02 : 0.01));
  }
  EXPECT_EQ(stats.count(), static_cast<size_t>(frames));
  EXPECT_DOUBLE_EQ(stats.max(), 0.5) << "the one stall is never thinned away";
  // About nine frames in ten last 10 ms, so the median is 10 ms and 0.95 falls among the slower
  // tenth.
  EXPECT_NEAR(stats.Quantile(0.5), 0.01, 1e-6);
  EXPECT_NEAR(stats.Quantile(0.95), 0.02, 1e-6);
}

// The overlay's window forgets old frames; the slowest list keeps the worst few, worst first.
TEST(FrameStatsTest, TheRecentWindowAndTheSlowestFrames) {
  FrameWindow recent(4);
  SlowestFrames slowest(3);
  const double frames[] = {0.5, 0.01, 0.03, 0.02, 0.04, 0.01, 0.01, 0.2};
  for (long i = 0; i < 8; ++i) {
    recent.Add(frames[i]);
    slowest.Add(i, frames[i], frames[i] / 2);
  }
  EXPECT_EQ(recent.count(), 4u);
  EXPECT_NEAR(recent.max(), 0.2, 1e-6) << "the first frame's 0.5 s has left the window";
  EXPECT_NEAR(recent.Quantile(0.5), 0.01, 1e-6);
  ASSERT_EQ(slowest.frames().size(), 3u);
  // Frame 0 took 0.5 s, frame 7 0.2 s and frame 4 0.04 s; frame 7's world time is half of its 0.2.
  const long expected[] = {0, 7, 4};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(slowest.frames()[i].frame, expected[i]);
  EXPECT_DOUBLE_EQ(slowest.frames()[1].worldSeconds, 0.1);
  EXPECT_GT(FrameStats::CurrentMemoryMiB(), 0.0);
}

}  // namespace
}  // namespace engine
