/*
 * Maps a show result to a fixed, capitalised word; a value cast from outside the enumerators gives
 * "unknown".
 */
#include "game/platform/vantra_network.hpp"

namespace velmaro {

const char* to_string(vantra_show_result result) {
    switch (result) {
    case vantra_show_result::failed:
        return "Failed";
    case vantra_show_result::skipped:
        return "Skipped";
    case vantra_show_result::finished:
        return "Finished";
    }
    return "unknown";
}

} // namespace velmaro
