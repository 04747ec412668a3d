// Where files that must outlive the program live, and how a write to them is made lasting.
#pragma once

#include <string>

namespace tovi {

class Storage {
public:
    // The path of a lasting file called name: the working directory natively,
    // the page's persistent folder in a browser.
    static std::string path(const std::string& name);
    // Called after a lasting file was replaced. Natively the write already
    // reached the disk; a browser copies its folder into the page's database.
    static void written();
};

}  // namespace tovi
