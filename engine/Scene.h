// Base of every screen of the program; each scene registers itself by name.
#pragma once

#include <string>

namespace tovi {

class Scene {
public:
    // Registers the new scene with the application under its name.
    explicit Scene(const std::string& name);
    virtual ~Scene() = default;

    virtual void load() = 0;
    virtual void unload() = 0;
    virtual void update() = 0;
    virtual void draw() = 0;

    std::string getName() const { return name; }

private:
    std::string name;
};

}  // namespace tovi
