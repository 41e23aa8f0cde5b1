#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content_test {

// A closed point list "[[x, y], ..., [x0, y0]]" from a parametric curve over one turn.
inline std::string closed_points(int count,
                                 const std::function<std::pair<double, double>(double)>& at) {
    std::string text = "[";
    for (int i = 0; i <= count; ++i) {
        const double turn = 2.0 * 3.14159265358979323846 * (i % count) / count;
        const auto [x, y] = at(turn);
        char point[64];
        std::snprintf(point, sizeof point, "%s[%.3f, %.3f]", i == 0 ? "" : ", ", x, y);
        text += point;
    }
    return text + "]";
}

inline std::string circle_points(double radius, int count) {
    return closed_points(count, [radius](double a) {
        return std::pair{radius * std::cos(a), radius * std::sin(a)};
    });
}

// A valid track file's text; `changes` replaces top-level fields by their JSON text, and an
// empty text leaves the field out.
inline std::string track_json(const std::map<std::string, std::string>& changes = {}) {
    const std::vector<std::pair<std::string, std::string>> fields{
        {"scene", "\"Level4\""},
        {"current_Level_Type", "\"SimpleDrift\""},
        {"target_Skid_Points", "1500"},
        {"total_Laps", "2"},
        {"total_Positions", "70"},
        {"reset_chance", "1"},
        {"width", "16"},
        {"theme", R"({"name": "test", "ground": "#5f8f3e", "asphalt": "#45464c",
                     "wall": "#e8e8e8", "kerb": "#d03a2f", "line": "#f2f2f2"})"},
        {"centre_line", circle_points(100.0, 36)},
    };
    std::map<std::string, std::string> merged(changes);
    for (const auto& [name, value] : fields) {
        merged.try_emplace(name, value);
    }
    std::string text = "{";
    for (const auto& [name, value] : merged) {
        if (value.empty()) {
            continue;
        }
        text += (text.size() > 1 ? ",\n\"" : "\n\"") + name + "\": " + value;
    }
    return text + "\n}";
}

// Twelve flags spread over the lap, on the centre line.
inline std::string twelve_flags() {
    std::string text = "[";
    for (int i = 0; i < 12; ++i) {
        text += (i ? ", " : "") + std::string("{\"at\": ") + std::to_string(0.05 + i * 0.075) +
                ", \"offset\": 0}";
    }
    return text + "]";
}

} // namespace content_test
