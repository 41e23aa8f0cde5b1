#include "engine/preferences.hpp"

#include "engine/files.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

// One entry a line: a type letter (i, f or s), a space, the key, a tab, the value. Keys hold
// no tab or newline; string values escape backslash, tab and newline.
namespace {

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) {
            return false;
        }
        switch (s[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool valid_key(const std::string& key) {
    return !key.empty() && key.find_first_of("\t\n") == std::string::npos;
}

} // namespace

preferences::preferences(std::filesystem::path file, engine::log& log)
    : file_(std::move(file)), log_(&log) {
    reload();
}

void preferences::reload() {
    values_.clear();
    std::ifstream in(file_);
    if (!in) {
        return;
    }
    std::map<std::string, stored> loaded;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto tab = line.find('\t');
        bool ok = line.size() >= 3 && line[1] == ' ' && tab != std::string::npos && tab > 2;
        if (ok) {
            const std::string key = line.substr(2, tab - 2);
            const std::string raw = line.substr(tab + 1);
            std::istringstream field(raw);
            switch (line[0]) {
            case 'i': {
                int v = 0;
                ok = static_cast<bool>(field >> v) && field.eof();
                loaded[key] = v;
                break;
            }
            case 'f': {
                // strtof reads back everything flush writes, inf and nan included.
                char* end = nullptr;
                const float v = std::strtof(raw.c_str(), &end);
                ok = !raw.empty() && end == raw.c_str() + raw.size();
                loaded[key] = v;
                break;
            }
            case 's': {
                std::string v;
                ok = unescape(raw, v);
                loaded[key] = v;
                break;
            }
            default:
                ok = false;
            }
        }
        if (!ok) {
            log_->error("Preferences file " + file_.string() + " is damaged at line " +
                        std::to_string(number) + "; using defaults");
            return;
        }
    }
    values_ = std::move(loaded);
}

int preferences::get_int(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const int* v = std::get_if<int>(&it->second)) {
        return *v;
    }
    return fallback;
}

float preferences::get_float(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const float* v = std::get_if<float>(&it->second)) {
        return *v;
    }
    return fallback;
}

std::string preferences::get_string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    if (const std::string* v = std::get_if<std::string>(&it->second)) {
        return *v;
    }
    return fallback;
}

void preferences::flush() {
    std::ostringstream out;
    out.precision(9);
    for (const auto& [key, v] : values_) {
        if (!valid_key(key)) {
            log_->error("Preference key \"" + key + "\" holds a tab or newline; not saved");
            continue;
        }
        if (const int* i = std::get_if<int>(&v)) {
            out << "i " << key << '\t' << *i << '\n';
        } else if (const float* f = std::get_if<float>(&v)) {
            out << "f " << key << '\t' << *f << '\n';
        } else {
            out << "s " << key << '\t' << escape(std::get<std::string>(v)) << '\n';
        }
    }
    try {
        write_file_atomically(file_, out.str());
    } catch (const std::exception& e) {
        log_->error(std::string("Preferences not saved: ") + e.what());
    }
}

} // namespace engine
