/*
 * Copies source's text into the label on every update; both must be set.
 */
#include "content/ui/live_label.hpp"

namespace content {

void live_label::update() {
    label->value = source();
}

} // namespace content
