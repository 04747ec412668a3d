// Channels of messages that carry scene switches and data between scenes.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

// The kinds of message the application acts on. A game numbers kinds of its
// own from FirstGameKind on; what they mean is the game's business.
enum class MessageKind : int {
    ChangeScene = 0,
    Quit = 1,
};
constexpr int FirstGameKind = 16;

// The application drains channel 0; a game opens its own channels at start-up.
namespace Channel {
constexpr int Application = 0;
}  // namespace Channel

class Message {
public:
    static Message changeScene(const std::string& sceneName)
    {
        return Message(static_cast<int>(MessageKind::ChangeScene), sceneName, 0);
    }
    static Message quit() { return Message(static_cast<int>(MessageKind::Quit), std::string(), 0); }
    // A message of one of the game's own kinds (an enum numbered from
    // FirstGameKind on) with a value; throws std::invalid_argument for a
    // number below FirstGameKind.
    template <typename Kind>
    static Message of(Kind kind, std::int32_t value = 0)
    {
        return gameMessage(static_cast<int>(kind), value);
    }

    virtual ~Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

    int getKind() const { return kind; }
    template <typename Kind>
    bool is(Kind kind_) const
    {
        return kind == static_cast<int>(kind_);
    }
    // The scene name of a ChangeScene message; empty for the other kinds.
    const std::string& getText() const { return text; }
    // The value of a game's message; 0 for the application's kinds.
    std::int32_t getValue() const { return value; }

private:
    static Message gameMessage(int kind, std::int32_t value);
    Message(int kind_, const std::string& text_, std::int32_t value_) : kind(kind_), text(text_), value(value_) {}

    int kind;
    std::string text;
    std::int32_t value;
};

class MessageQueue {
public:
    static MessageQueue& instance();

    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Opens one of the game's channels; opening one twice does nothing.
    // Throws std::invalid_argument for the application's own channel.
    void openChannel(int channel);
    // Throws std::logic_error for a channel nobody opened: its messages would
    // wait for a reader that never comes.
    void push(int channel, const Message& message);
    // False for a channel nobody opened.
    bool hasMessages(int channel) const;
    // Both need a channel for which hasMessages is true.
    Message& front(int channel);
    void pop(int channel);

private:
    MessageQueue();

    std::map<int, std::list<Message>> channels;
};
