// Channels of messages that carry scene switches and data between scenes.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

enum class MessageKind : int {
    ChangeScene = 0,
    FinalScore = 1,
    Quit = 2,
    Level = 3,
    Score = 4,
    // To the game: the level is played alone, as practice.
    Practice = 5,
    // To the level select: how a practised level ended (a PracticeOutcome).
    Outcome = 6,
    // To the game: the game is the menu's demo, played by a replay; it keeps
    // nothing and goes back to the menu.
    Demo = 7,
};

// Who drains which channel.
namespace Channel {
constexpr int Application = 0;
constexpr int Game = 1;
constexpr int Highscore = 2;
constexpr int Levels = 3;
}  // namespace Channel

class Message {
public:
    static Message changeScene(const std::string& sceneName) { return Message(MessageKind::ChangeScene, sceneName, 0); }
    static Message quit() { return Message(MessageKind::Quit, std::string(), 0); }
    static Message finalScore(std::int32_t value) { return Message(MessageKind::FinalScore, std::string(), value); }
    static Message level(std::int32_t value) { return Message(MessageKind::Level, std::string(), value); }
    static Message score(std::int32_t value) { return Message(MessageKind::Score, std::string(), value); }
    static Message practice() { return Message(MessageKind::Practice, std::string(), 0); }
    static Message outcome(std::int32_t value) { return Message(MessageKind::Outcome, std::string(), value); }
    static Message demo() { return Message(MessageKind::Demo, std::string(), 0); }

    virtual ~Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

    MessageKind getKind() const { return kind; }
    // The scene name of a ChangeScene message; empty for the other kinds.
    const std::string& getText() const { return text; }
    // The value of FinalScore, Level, Score and Outcome; 0 for the other kinds.
    std::int32_t getValue() const { return value; }

private:
    Message(MessageKind kind_, const std::string& text_, std::int32_t value_) : kind(kind_), text(text_), value(value_)
    {
    }

    MessageKind kind;
    std::string text;
    std::int32_t value;
};

class MessageQueue {
public:
    static MessageQueue& instance();

    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    void push(int channel, const Message& message);
    bool hasMessages(int channel);
    // Both need a channel for which hasMessages is true.
    Message& front(int channel);
    void pop(int channel);

    // Drops every message of every channel; for harnesses that reuse the process.
    void clear();

private:
    MessageQueue();

    std::map<int, std::list<Message>> channels;
};
