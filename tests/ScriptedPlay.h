// Small input scripts over the harness for screens driven by held buttons and touches.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "Harness.h"
#include "MessageQueue.h"

namespace scripted {

// A touch at one point: the update of the next step sees it down, the one after sees it lifted.
inline void tap(int x, int y)
{
    harness::pointerMove(x, y);
    harness::pointerPress();
    harness::steps(1);
    harness::pointerRelease();
    harness::steps(1);
}

// The loop started in a fresh working directory with no input held and no
// message waiting; removes the directory afterwards.
class Session {
public:
    Session()
    {
        harness::app();
        directory = harness::enterTempRunDir();
        harness::releaseAll();
        harness::pointerRelease();
        harness::dropMessages();
        // Starting the loop a second time in one process would make the
        // lockstep clock jump backwards; later tests reuse the running loop.
        static const bool started = [] {
            harness::start();
            return true;
        }();
        (void)started;
        harness::steps(1);
    }
    ~Session()
    {
        if (chdir(PALLETTO_RUN_DIR) == 0)
            std::filesystem::remove_all(directory);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::string directory;
};

// Switches to a scene the way another screen would: the message is handled at
// the start of the next step.
inline void enter(const std::string& scene)
{
    MessageQueue::instance().push(Channel::Application, Message::changeScene(scene));
    harness::steps(1);
}

// The scene most recently asked for on channel 0, or "" when none waits.
inline std::string requestedScene()
{
    MessageQueue& queue = MessageQueue::instance();
    return queue.hasMessages(Channel::Application) ? queue.front(Channel::Application).getText() : std::string();
}

}  // namespace scripted
