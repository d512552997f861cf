/*
 * Drives the event dispatcher through registering, posting, failing and removing, and checks what
 * each listener saw. The fixture turns a name into a callback that appends it to a shared list of
 * calls, so the order and number of calls are read off that list after a post. Listeners are
 * registered and events posted mostly through the poster behaviour, while counts and clean-up go
 * straight to the dispatcher. The replaced allocation functions at the top serve the last test,
 * which arms a counter around two posts.
 */
#include <any>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/EventDispatcher.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

// Counts heap allocations while armed, to show that a post allocates nothing.
namespace {
// Atomic because these functions replace the global ones for the whole program, so other threads
// may come through them too.
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};
}  // namespace

// The library's default array form calls this one, so array allocations are counted as well.
void* operator new(std::size_t size) {
  if (gCountAllocations) ++gAllocations;
  // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The library's nothrow form must come from the same pair: a sanitizer runtime supplies its own
// otherwise, and its blocks would reach the free() below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (gCountAllocations) ++gAllocations;
  // Failure is reported by the null itself, as this form must not throw.
  return std::malloc(size == 0 ? 1 : size);
}
// The replacement pair is malloc/free on purpose; GCC cannot see that new above is ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
// The sized form ignores the size and has to free as the plain one does, since the compiler may
// pick either for a block from new above.
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

namespace {

class Poster : public engine::Behaviour {};

// The tests compare absolute listener counts, so each one relies on starting with no listeners
// registered. The callbacks made here hold a pointer to the fixture and must not be called after
// it is gone.
class EventBusTest : public ::testing::Test {
 protected:
  // Two calls with the same name give two callbacks that do not compare equal. A test that needs
  // equal ones keeps the result and registers it twice.
  EventCallback Note(std::string name) {
    return EventCallback(
        [this, name](engine::Behaviour*, const std::any&) { calls.push_back(name); });
  }
  EventCallback Throw(std::string name, std::string message) {
    return EventCallback([this, name, message](engine::Behaviour*, const std::any&) {
      // The name is recorded before the throw, so the list of calls shows that the listener ran
      // even though it failed.
      calls.push_back(name);
      throw std::runtime_error(message);
    });
  }
  void Register(EventID id, EventCallback callback) {
    EventDispatcherExtension::RegisterListener(poster, id, std::move(callback));
  }
  void Post(EventID id) { EventDispatcherExtension::PostEvent(poster, id); }
  EventDispatcher& bus() { return *EventDispatcher::Instance(); }

  engine::World world;
  // Initialised from the world, so it has to stay declared below it.
  Poster& poster = world.CreateObject("poster").AddBehaviour<Poster>();
  std::vector<std::string> calls;
};

TEST_F(EventBusTest, CallsInRegistrationOrderAndTwiceWhenRegisteredTwice) {
  const EventCallback a = Note("a");
  Register(EventID::Win, a);
  Register(EventID::Win, Note("b"));
  Register(EventID::Win, a);
  Register(EventID::Lose, Note("lose"));
  Post(EventID::Win);
  // Both registrations of the same callback are kept, each in its own place in the order.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
  // Four callbacks are registered, but under two events, Win and Lose.
  EXPECT_EQ(bus().ListenerCount(), 2) << "counts events, not callbacks";
}

TEST_F(EventBusTest, PostingWithoutListenersIsSilent) {
  LogCapture log;
  Post(EventID::UpdateCoin);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(bus().ListenerCount(), 0);
}

TEST_F(EventBusTest, SenderAndBoxedArgumentsReachTheListener) {
  std::vector<std::string> seen;
  // any_cast needs the exact type: the 12.5f posted below matches float, while a plain 12.5 would
  // arrive as a double and throw.
  Register(EventID::AttackBoss, EventCallback([&](engine::Behaviour* sender, const std::any& arg) {
             EXPECT_EQ(sender, &poster);
             seen.push_back(std::to_string(std::any_cast<float>(arg)));
           }));
  Register(EventID::JumpPlatform, EventCallback([&](engine::Behaviour*, const std::any& arg) {
             const auto flags = std::any_cast<std::array<bool, 2>>(arg);
             seen.push_back(std::string(flags[0] ? "T" : "F") + (flags[1] ? "T" : "F"));
           }));
  // A post without an argument still hands the listener an any, one that holds no value.
  Register(EventID::Win, EventCallback([&](engine::Behaviour*, const std::any& arg) {
             seen.push_back(arg.has_value() ? "value" : "empty");
           }));
  EventDispatcherExtension::PostEvent(poster, EventID::AttackBoss, 12.5f);
  EventDispatcherExtension::PostEvent(poster, EventID::JumpPlatform,
                                      std::array<bool, 2>{true, false});
  Post(EventID::Win);
  // std::to_string prints a float with six decimals, hence 12.500000.
  EXPECT_EQ(seen, (std::vector<std::string>{"12.500000", "TF", "empty"}));
}

TEST_F(EventBusTest, ThrowingListenerIsLoggedDroppedAndThePostGoesOn) {
  Register(EventID::Win, Note("first"));
  Register(EventID::Win, Throw("second", "boom"));
  Register(EventID::Win, Note("third"));
  // Capturing starts after the registrations, so the two lines expected below come from the post
  // alone.
  LogCapture log;
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
  // Stops the test here if the count is wrong, since the lines are indexed next.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Exception);
  EXPECT_EQ(log.lines()[0].text, "boom");
  EXPECT_EQ(log.lines()[1].level, LogLevel::Info);
  EXPECT_EQ(log.lines()[1].text, "Remove listener at Win that cause the exception, message: boom");

  calls.clear();
  // The second post shows that the thrower is gone and that its neighbours kept their order.
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST_F(EventBusTest, FailingOnlyListenerTakesItsEventAway) {
  // An empty callback, a wrong argument type and a throw all count as a failing listener.
  struct Case {
    EventID id;
    EventCallback callback;
  };
  std::vector<Case> cases = {
      {EventID::Lose, EventCallback()},
      {EventID::BossHit, EventCallback([](engine::Behaviour*, const std::any& arg) {
         (void)std::any_cast<float>(arg);
       })},
      {EventID::ShakeCamera, Throw("shake", "bad shake")},
  };
  // Keeps one event alive throughout, so every case goes from 1 to 2 events on registering and
  // back to 1 after the failure.
  Register(EventID::Win, Note("stays"));
  for (Case& c : cases) {
    Register(c.id, c.callback);
    ASSERT_EQ(bus().ListenerCount(), 2);
    LogCapture log;
    // All three cases get the same string. The BossHit listener fails on it with a bad cast, while
    // the other two fail whatever the argument is.
    EventDispatcherExtension::PostEvent(poster, c.id, std::string("not a float"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 1) << EventIDName(c.id);
    EXPECT_TRUE(log.Contains("Remove listener at " + EventIDName(c.id) +
                             " that cause the exception, message: "));
    EXPECT_EQ(bus().ListenerCount(), 1) << EventIDName(c.id);
  }
}

TEST_F(EventBusTest, RemoveEventDropsEveryonesCallbacks) {
  // A second sender, to show that an event has one list shared by all who register for it.
  Poster& other = world.CreateObject("other").AddBehaviour<Poster>();
  EventDispatcherExtension::RegisterListener(other, EventID::UpdateCoin, Note("other"));
  Register(EventID::UpdateCoin, Note("mine"));
  Register(EventID::Win, Note("win"));
  // Asked for by one poster, yet the callback registered through the other goes too. Win is
  // untouched and remains the one event counted.
  EventDispatcherExtension::_RemoveEvent(poster, EventID::UpdateCoin);
  Post(EventID::UpdateCoin);
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"win"}));
  EXPECT_EQ(bus().ListenerCount(), 1);
}

TEST_F(EventBusTest, ChangesDuringAPost) {
  // Registering during a post: the newcomer runs from the next post on.
  Register(EventID::Attack, EventCallback([this](engine::Behaviour*, const std::any&) {
             calls.push_back("adder");
             Register(EventID::Attack, Note("added"));
           }));
  Post(EventID::Attack);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
  calls.clear();
  // The adder runs again and registers a second newcomer, which again has to wait, so "added"
  // appears once and not twice.
  Post(EventID::Attack);
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "added"}));

  // Removing the whole event during a post: the post finishes the list it started with.
  calls.clear();
  Register(EventID::Win, EventCallback([this](engine::Behaviour*, const std::any&) {
             calls.push_back("remover");
             EventDispatcherExtension::_RemoveEvent(poster, EventID::Win);
           }));
  Register(EventID::Win, Note("after remover"));
  Post(EventID::Win);
  // The event was removed during the first post, so this one finds no listener and adds nothing to
  // the list.
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"remover", "after remover"}));

  // Posting from inside a post: the inner post completes before the outer one goes on.
  calls.clear();
  Register(EventID::Lose, EventCallback([this](engine::Behaviour*, const std::any&) {
             calls.push_back("lose 1");
             // The inner post's "hit" must land between the two Lose listeners. A queued post
             // would put it last.
             Post(EventID::OnHeroHit);
           }));
  Register(EventID::Lose, Note("lose 2"));
  Register(EventID::OnHeroHit, Note("hit"));
  Post(EventID::Lose);
  EXPECT_EQ(calls, (std::vector<std::string>{"lose 1", "hit", "lose 2"}));
}

TEST_F(EventBusTest, ListenerRemovingItselfDuringItsCallIsSafe) {
  // Declared before it is assigned so that the lambda can refer to the very callback it is stored
  // in. The reference is to this local, which therefore has to outlive the post.
  EventCallback self;
  self = EventCallback([&](engine::Behaviour*, const std::any&) {
    calls.push_back("self");
    bus().RemoveListener(EventID::Win, self);
    bus().ClearAllListener();
    // Uses the captured fixture after the dispatcher has dropped the callback, so the post must
    // keep the running closure alive until it returns.
    calls.push_back("still running");
  });
  Register(EventID::Win, self);
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "still running"}));
  EXPECT_EQ(bus().ListenerCount(), 0);
}

TEST_F(EventBusTest, RemoveListenerTakesTheFirstEqualCallback) {
  const EventCallback a = Note("a");
  Register(EventID::Win, a);
  Register(EventID::Win, Note("b"));
  Register(EventID::Win, a);
  // From a, b, a the first a goes and leaves b, a. Taking the last one instead would leave a, b.
  bus().RemoveListener(EventID::Win, a);
  bus().RemoveListener(EventID::Win, Note("a"));  // made separately: not equal, nothing removed
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));

  const EventCallback only = Note("only");
  Register(EventID::Lose, only);
  bus().RemoveListener(EventID::Lose, only);
  // Win still has its two callbacks and is the one event left.
  EXPECT_EQ(bus().ListenerCount(), 1) << "an emptied list leaves the map";
}

TEST_F(EventBusTest, RemoveRedundanciesDropsCallbacksOfDestroyedOwners) {
  engine::SceneObject& doomed = world.CreateObject("doomed");
  // The callbacks below differ in their owner and not in what they do, so ownership decides which
  // of them go.
  auto noop = [](engine::Behaviour*, const std::any&) {};
  Register(EventID::Win, EventCallback(doomed, noop));
  Register(EventID::Win, Note("free"));
  Register(EventID::Win, EventCallback(doomed, noop));
  Register(EventID::Lose, EventCallback(doomed, noop));
  Register(EventID::Attack, EventCallback());
  bus().RemoveRedundancies();
  // Three events were registered. Attack held nothing but the empty callback and disappears with
  // it, leaving Win and Lose.
  EXPECT_EQ(bus().ListenerCount(), 2) << "the empty callback goes, the living ones stay";

  engine::Destroy(&doomed);
  // A frame is run between the destroy call and the clean-up, so that the owner really is gone
  // when the callbacks are checked.
  world.Frame(1.0f / 60.0f);
  bus().RemoveRedundancies();
  // Lose loses its one callback and leaves the map. Win loses two but keeps the free one.
  EXPECT_EQ(bus().ListenerCount(), 1);
  Post(EventID::Win);
  EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
}

TEST_F(EventBusTest, APostAllocatesNothing) {
  float received = 0.0f;
  for (int i = 0; i < 3; ++i) {
    Register(EventID::BossHpPercent, EventCallback([&](engine::Behaviour*, const std::any& arg) {
               received += std::any_cast<float>(arg);
             }));
  }
  // Boxed before the counter is armed, so that making the box cannot count against the post.
  const std::any boxed = 0.5f;  // the poster's box
  EventDispatcher& dispatcher = bus();
  gCountAllocations = true;
  // A control: registering must allocate, otherwise the zero expected below could simply mean that
  // nothing is being counted.
  Register(EventID::Win, Note("counted"));
  gCountAllocations = false;
  ASSERT_GT(gAllocations, 0) << "the counter works";
  gAllocations = 0;
  gCountAllocations = true;
  dispatcher.PostEvent(EventID::BossHpPercent, &poster, boxed);
  // The second route boxes its float inside the counted stretch, so that box has to come without
  // heap memory too.
  EventDispatcherExtension::PostEvent(poster, EventID::BossHpPercent, 0.25f);
  // Disarmed before the checks, so that whatever the test macros allocate stays out of the count.
  gCountAllocations = false;
  EXPECT_EQ(gAllocations, 0);
  // Three listeners each receive 0.5 and 0.25, which makes 3 x 0.75 = 2.25 and proves that both
  // posts were delivered.
  EXPECT_FLOAT_EQ(received, 2.25f);
}

}  // namespace
