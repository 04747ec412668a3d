// Channels of messages between scenes, and the application's pump on channel 0.
#include <gtest/gtest.h>

#include "Harness.h"
#include "MessageQueue.h"
#include "support/ProbeScene.h"

namespace {
ProbeScene* const bouncer = new ProbeScene("bouncer");
ProbeScene* const landing = new ProbeScene("landing");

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
}  // namespace

TEST(MessageQueue, ChannelsKeepArrivalOrderAndAreIndependent)
{
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Game, Message::level(3));
    queue.push(Channel::Highscore, Message::finalScore(900));
    queue.push(Channel::Game, Message::level(5));
    queue.push(Channel::Game, Message::score(1200));
    EXPECT_EQ(drain(Channel::Game), (std::vector<int>{3, 5, 1200}));
    EXPECT_TRUE(drain(Channel::Game).empty());  // draining an empty channel does nothing
    EXPECT_EQ(drain(Channel::Highscore), std::vector<int>{900});
}

TEST(MessageQueue, PushedMessageIsACopyThatOutlivesTheSendersOwn)
{
    MessageQueue& queue = MessageQueue::instance();
    {
        Message message = Message::changeScene("highscore");
        queue.push(Channel::Application, message);
        // A queue that kept the sender's message would now hold this one.
        message = Message::score(7);
    }
    ASSERT_TRUE(queue.hasMessages(Channel::Application));
    const Message copy = queue.front(Channel::Application);
    queue.pop(Channel::Application);
    EXPECT_EQ(copy.getKind(), MessageKind::ChangeScene);
    EXPECT_EQ(copy.getText(), "highscore");
}

TEST(MessageQueue, UnusedChannelIsCreatedEmptyOnFirstQuestion)
{
    EXPECT_FALSE(MessageQueue::instance().hasMessages(7));
    MessageQueue::instance().push(7, Message::quit());
    EXPECT_TRUE(MessageQueue::instance().hasMessages(7));
    EXPECT_EQ(MessageQueue::instance().front(7).getKind(), MessageKind::Quit);
}

TEST(MessageQueue, MessagesWaitUntilTheirReceiverDrains)
{
    harness::app();
    harness::start();
    tovi::Application::instance().changeScene("landing");
    MessageQueue::instance().push(Channel::Highscore, Message::finalScore(10));
    MessageQueue::instance().push(Channel::Highscore, Message::finalScore(20));
    harness::steps(30);
    EXPECT_EQ(drain(Channel::Highscore), (std::vector<int>{10, 20}));
}

TEST(MessageQueue, PumpIgnoresOtherKindsOnChannelZero)
{
    harness::app();
    harness::start();
    tovi::Application::instance().changeScene("landing");
    MessageQueue::instance().push(Channel::Application, Message::level(2));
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
