// Writes the game's icon as a PNG: velmaro-icon SIZE FILE. The install draws it at each size.
#include "content/art/app_icon.hpp"

#include <iostream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velmaro-icon SIZE FILE\n";
        return 2;
    }
    constexpr int smallest = 16;
    constexpr int largest = 1024;
    int size = 0;
    try {
        size = std::stoi(argv[1]);
    } catch (const std::exception&) {
        size = 0;
    }
    if (size < smallest || size > largest) {
        std::cerr << "velmaro-icon: size \"" << argv[1] << "\" is not " << smallest << " to "
                  << largest << " pixels\n";
        return 2;
    }
    try {
        engine::write_png(argv[2], content::draw_app_icon(size));
    } catch (const std::runtime_error& e) {
        std::cerr << "velmaro-icon: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
