/*
 * Serializes a player_data into one exactly sized buffer. encode_player_data goes over the record
 * twice: first it adds up the bytes and refuses sizes that do not fit an int32, then it writes the
 * same pieces through stream_writer. A piece added to one pass has to be added to the other.
 */
#include "game/progress/nrbf_writer.hpp"

#include "game/progress/save_record_layout.hpp"

#include <limits>
#include <stdexcept>

namespace velmaro {

namespace {

namespace layout = save_record_layout;

// Fills a stream sized beforehand, so a save costs one allocation: the stream itself.
class stream_writer {
public:
    explicit stream_writer(std::size_t size) : bytes_(size) {}
    // There is no bounds check here: the size given to the constructor must cover every byte
    // written.
    void u8(std::uint8_t value) { bytes_[at_++] = value; }
    template <std::size_t N> void block(const std::array<std::uint8_t, N>& bytes) {
        for (const std::uint8_t b : bytes) {
            u8(b);
        }
    }
    // Call this last, since it moves the buffer out of the writer.
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Lengths are stored as signed 32-bit values: 2147483647 still passes, one more throws with the
// name given in what.
std::int32_t checked_i32(std::size_t size, std::string_view what) {
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::length_error(std::string(what) + " of " + std::to_string(size) +
                                " entries is too long for a save stream");
    }
    return static_cast<std::int32_t>(size);
}

// Runs the real encoder against a counter, so the computed size cannot drift from what is written.
// For "Velmaro" the name is 7 + 55 = 62 characters, which takes one length byte.
std::size_t varint_bytes(std::uint32_t value) {
    layout::byte_counter c;
    layout::put_varint(c, value);
    return c.size;
}

} // namespace

std::string library_display_name(std::string_view library_name) {
    return std::string(library_name) + std::string(nrbf::library_display_suffix);
}

std::vector<std::uint8_t> encode_player_data(const player_data& data,
                                             std::string_view library_name) {
    const auto name_length = static_cast<std::uint32_t>(
        checked_i32(library_name.size() + nrbf::library_display_suffix.size(), "library name"));
    // The final 1 is the message_end byte; the 25 int32 members add 100 bytes.
    std::size_t size = layout::opening.size() + varint_bytes(name_length) + name_length +
                       layout::class_record.size() +
                       player_data_int_members.size() * sizeof(std::int32_t) + 1;
    for (const auto& member : player_data_array_members) {
        const std::vector<std::int32_t>& entries = data.*member.field;
        // Called only for its exception, which makes the narrowing cast of the same size in the
        // write loop lossless.
        checked_i32(entries.size(), member.name);
        size += layout::array_header_bytes + entries.size() * sizeof(std::int32_t);
    }

    stream_writer out(size);
    out.block(layout::opening);
    layout::put_varint(out, name_length);
    layout::put_text(out, library_name);
    layout::put_text(out, nrbf::library_display_suffix);
    out.block(layout::class_record);
    for (const auto& member : player_data_int_members) {
        layout::put_i32(out, data.*member.field);
    }
    // Ids count up in the order of player_data_array_members. read_exact_player_data counts the
    // same way, so reordering that table changes which array gets which id.
    std::int32_t array_id = layout::first_array_id;
    for (const auto& member : player_data_array_members) {
        const std::vector<std::int32_t>& entries = data.*member.field;
        layout::put_record(out, nrbf::record_type::array_single_primitive);
        layout::put_i32(out, array_id++);
        layout::put_i32(out, static_cast<std::int32_t>(entries.size()));
        out.u8(layout::int32_code);
        for (const std::int32_t entry : entries) {
            layout::put_i32(out, entry);
        }
    }
    layout::put_record(out, nrbf::record_type::message_end);
    return out.take();
}

} // namespace velmaro
