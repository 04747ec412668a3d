// Channels of messages between scenes, and the application's pump on channel 0.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Harness.h"
#include "MessageQueue.h"
#include "ProbeScene.h"

namespace {
ProbeScene* const bouncer = new ProbeScene("bouncer");
ProbeScene* const landing = new ProbeScene("landing");

// Channels and kinds of this test's own, as a game would open and number them.
constexpr int Inbox = 7;
constexpr int Outbox = 8;
enum class ProbeKind { Ping = FirstGameKind, Pong };

std::vector<int> drain(int channel)
{
    std::vector<int> values;
    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(channel)) {
        values.push_back(queue.front(channel).getValue());
        queue.pop(channel);
    }
    return values;
}

void openProbeChannels()
{
    MessageQueue::instance().openChannel(Inbox);
    MessageQueue::instance().openChannel(Outbox);
}
}  // namespace

TEST(MessageQueue, ChannelsKeepArrivalOrderAndAreIndependent)
{
    openProbeChannels();
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Inbox, Message::of(ProbeKind::Ping, 3));
    queue.push(Outbox, Message::of(ProbeKind::Pong, 900));
    queue.push(Inbox, Message::of(ProbeKind::Ping, 5));
    queue.push(Inbox, Message::of(ProbeKind::Pong, 1200));
    ASSERT_TRUE(queue.hasMessages(Inbox));
    EXPECT_TRUE(queue.front(Inbox).is(ProbeKind::Ping));
    EXPECT_EQ(drain(Inbox), (std::vector<int>{3, 5, 1200}));
    EXPECT_TRUE(drain(Inbox).empty());  // draining an empty channel does nothing
    EXPECT_EQ(drain(Outbox), std::vector<int>{900});
}

// A message for a channel nobody opened would wait for ever: the sender hears
// of it at once. Opening is the game's; channel 0 stays the application's.
TEST(MessageQueue, OnlyOpenedChannelsTakeMessages)
{
    MessageQueue& queue = MessageQueue::instance();
    EXPECT_FALSE(queue.hasMessages(41));
    EXPECT_THROW(queue.push(41, Message::quit()), std::logic_error);
    EXPECT_FALSE(queue.hasMessages(41));
    queue.pop(41);  // nothing to drop, and no harm done
    queue.openChannel(41);
    queue.openChannel(41);
    queue.push(41, Message::quit());
    ASSERT_TRUE(queue.hasMessages(41));
    EXPECT_TRUE(queue.front(41).is(MessageKind::Quit));
    queue.pop(41);
    EXPECT_FALSE(queue.hasMessages(41));
    EXPECT_THROW(queue.openChannel(Channel::Application), std::invalid_argument);
}

// The game's kinds are numbered apart from the application's, so no message
// of the game's can be taken for a scene change or a quit.
TEST(MessageQueue, GameKindsCannotTakeTheApplicationsNumbers)
{
    enum class Stray { Low = 1 };
    EXPECT_THROW(Message::of(Stray::Low, 2), std::invalid_argument);
    const Message ping = Message::of(ProbeKind::Ping, 4);
    EXPECT_FALSE(ping.is(MessageKind::ChangeScene));
    EXPECT_FALSE(ping.is(MessageKind::Quit));
    EXPECT_EQ(ping.getText(), "");
}

TEST(MessageQueue, MessagesWaitUntilTheirReceiverDrains)
{
    openProbeChannels();
    harness::app();
    harness::start();
    tovi::Application::instance().changeScene("landing");
    MessageQueue::instance().push(Inbox, Message::of(ProbeKind::Ping, 10));
    MessageQueue::instance().push(Inbox, Message::of(ProbeKind::Ping, 20));
    harness::steps(30);
    EXPECT_EQ(drain(Inbox), (std::vector<int>{10, 20}));
}

TEST(MessageQueue, PumpIgnoresOtherKindsOnChannelZero)
{
    harness::app();
    harness::start();
    tovi::Application::instance().changeScene("landing");
    MessageQueue::instance().push(Channel::Application, Message::of(ProbeKind::Ping, 2));
    MessageQueue::instance().push(Channel::Application, Message::changeScene("no such scene"));
    harness::steps(1);
    EXPECT_FALSE(MessageQueue::instance().hasMessages(Channel::Application));
    EXPECT_EQ(harness::currentScene(), "landing");
    EXPECT_TRUE(tovi::Application::instance().isRunning());
}

TEST(MessageQueue, SceneLeftFromItsLoadIsLeftInTheSameDrain)
{
    harness::app();
    harness::start();
    tovi::Application::instance().changeScene("landing");
    bouncer->onLoad = [] { MessageQueue::instance().push(Channel::Application, Message::changeScene("landing")); };
    MessageQueue::instance().push(Channel::Application, Message::changeScene("bouncer"));
    ProbeScene::log().clear();
    harness::steps(1);
    bouncer->onLoad = nullptr;
    EXPECT_EQ(ProbeScene::log(),
              (std::vector<std::string>{"landing:unload", "bouncer:load", "bouncer:unload", "landing:load",
                                        "landing:update", "landing:draw"}));
}
