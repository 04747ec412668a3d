#include "scenes/Messages.h"

namespace {
// Opened before main runs, so every scene finds its channel open.
const bool opened = [] {
    MessageQueue& queue = MessageQueue::instance();
    for (int channel : {Channel::Game, Channel::Highscore, Channel::Levels})
        queue.openChannel(channel);
    return true;
}();
}  // namespace
