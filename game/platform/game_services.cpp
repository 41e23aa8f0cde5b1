/*
 * Holds the pointer behind shared() and install(), which neither own nor delete the client, and
 * turns a service_reply into text, with "unknown" for a value outside the enumerators.
 */
#include "game/platform/game_services.hpp"

namespace velmaro {

namespace {

game_services_client* shared_client = nullptr;

} // namespace

const char* to_string(service_reply reply) {
    switch (reply) {
    case service_reply::done:
        return "done";
    case service_reply::not_signed_in:
        return "not signed in";
    case service_reply::refused:
        return "refused";
    }
    return "unknown";
}

game_services_client* game_services_client::shared() {
    return shared_client;
}

void game_services_client::install(game_services_client* client) {
    shared_client = client;
}

} // namespace velmaro
