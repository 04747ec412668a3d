/*
 * Keeps one list of messages per opened channel in a process-wide queue: senders push onto a
 * channel, and its drainer checks hasMessages, reads front and pops, oldest first. Channel 0
 * exists from the start; callers open the others.
 */
#include "MessageQueue.h"

#include <stdexcept>

Message Message::gameMessage(int kind, std::int32_t value)
{
    if (kind < FirstGameKind)
        throw std::invalid_argument("message kind " + std::to_string(kind) + " is the application's");
    return Message(kind, std::string(), value);
}

MessageQueue& MessageQueue::instance()
{
    // Allocated once and never deleted, so the queue is still there during static destruction.
    static MessageQueue* queue = new MessageQueue();
    return *queue;
}

// operator[] creates the empty list for channel 0.
MessageQueue::MessageQueue() { channels[Channel::Application]; }

void MessageQueue::openChannel(int channel)
{
    if (channel == Channel::Application)
        throw std::invalid_argument("channel 0 is the application's");
    // Opening a channel that is already open keeps its messages.
    channels[channel];
}

void MessageQueue::push(int channel, const Message& message)
{
    const auto found = channels.find(channel);
    if (found == channels.end())
        throw std::logic_error("no channel " + std::to_string(channel) + " was opened");
    found->second.push_back(message);
}

bool MessageQueue::hasMessages(int channel) const
{
    const auto found = channels.find(channel);
    return found != channels.end() && !found->second.empty();
}

// at() throws std::out_of_range for a channel never opened.
Message& MessageQueue::front(int channel) { return channels.at(channel).front(); }

void MessageQueue::pop(int channel)
{
    const auto found = channels.find(channel);
    // A pop on an unknown or empty channel does nothing.
    if (found != channels.end() && !found->second.empty())
        found->second.pop_front();
}
