#include "MessageQueue.h"

MessageQueue& MessageQueue::instance()
{
    static MessageQueue* queue = new MessageQueue();
    return *queue;
}

MessageQueue::MessageQueue()
{
    channels[Channel::Application];
    channels[Channel::Game];
    channels[Channel::Highscore];
}

void MessageQueue::push(int channel, const Message& message) { channels[channel].push_back(message); }

bool MessageQueue::hasMessages(int channel) { return !channels[channel].empty(); }

Message& MessageQueue::front(int channel) { return channels[channel].front(); }

void MessageQueue::pop(int channel)
{
    std::list<Message>& queue = channels[channel];
    if (!queue.empty())
        queue.pop_front();
}
