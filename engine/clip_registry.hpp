#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A made sound: mono samples from -1 to 1.
struct sound {
    std::vector<float> samples;
    int rate = 44100;
    bool loops = false; // made to repeat without a seam
};

// The sounds a game's clips name, each as a recipe that makes its samples at a sample rate. The
// game registers them before its first frame; the window's mixer makes them once, off the frame
// loop, and headless runs never do.
class clip_registry {
public:
    using recipe = std::function<sound(int rate)>;

    // Registers the clip's recipe, replacing one of the same name.
    void add(std::string name, recipe make);
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;
    std::map<std::string, sound, std::less<>> make_all(int rate) const;

private:
    std::map<std::string, recipe, std::less<>> recipes_;
};

} // namespace engine
