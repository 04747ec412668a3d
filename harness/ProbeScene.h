// A scene that records the calls it receives, for tests of the engine loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scene.h"

class ProbeScene : public tovi::Scene {
public:
    explicit ProbeScene(const std::string& sceneName) : tovi::Scene(sceneName) {}

    void load() override
    {
        record("load");
        if (onLoad)
            onLoad();
    }
    void unload() override { record("unload"); }
    void update() override
    {
        record("update");
        if (onUpdate)
            onUpdate();
    }
    void draw() override { record("draw"); }

    // Calls received, each as "<name>:<call>", shared by all probes in order.
    static std::vector<std::string>& log()
    {
        static std::vector<std::string> calls;
        return calls;
    }

    std::function<void()> onLoad;
    std::function<void()> onUpdate;

private:
    void record(const char* call) { log().push_back(getName() + ":" + call); }
};
