/*
 * Each update sets the label to the current car's name, or to empty text when names has no such
 * index.
 */
#include "content/car_name_label.hpp"

#include "game/progress/data_utility.hpp"

namespace content {

void car_name_label::update() {
    const int car = velmaro::Data_Utility::Current_Player;
    const bool known = car >= 0 && static_cast<std::size_t>(car) < names.size();
    label->value = known ? names[static_cast<std::size_t>(car)] : std::string();
}

} // namespace content
