/*
 * Keeps skid marks and smoke from one frame to the next, with one entry for each trail or emitter.
 * update() drops the entries whose owner is gone, adds missing ones, ages what is there and then
 * adds points and puffs as far as the preset allows. marks_of() and puffs_of() hand out parts of
 * these lists, so their results must not be kept past the next update().
 */
#include "engine/render/marks.hpp"

#include "engine/game_object.hpp"

#include <algorithm>

namespace engine::render {

namespace {

// A new mark point once the wheel has moved this far (world units).
constexpr float mark_spacing = 0.25f;
constexpr float puff_life_seconds = 1.4f;
constexpr float puff_life_spread = 0.6f;
constexpr float puff_speed = 0.8f;
constexpr float puff_position_spread = 0.3f;
const std::vector<puff> no_puffs;

// The pointer leads into the list and holds only until the list grows or shrinks, which is why
// callers take back() again after adding an entry.
template <class T, class E> E* entry_for(std::vector<E>& list, T* owner) {
    for (E& e : list) {
        if (e.owner.get() == owner) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace

// Uses the upper 24 bits, because the low bits of such a generator repeat quickly and a float
// holds 24 bits exactly. The result runs from 0 to just under 1.
float marks::next_random() {
    // A small deterministic generator: pictures of the same run come out the same.
    random_state_ = random_state_ * 1664525u + 1013904223u;
    return static_cast<float>(random_state_ >> 8) / static_cast<float>(1u << 24);
}

void marks::update(const std::vector<trail*>& trails,
                   const std::vector<particle_emitter*>& emitters, double now, float dt,
                   const quality_preset& preset, int quality) {
    std::erase_if(trails_, [](const trail_marks& m) { return !m.owner; });
    for (trail* t : trails) {
        trail_marks* m = entry_for(trails_, t);
        if (m == nullptr) {
            trails_.push_back({handle<trail>(t), {}, false});
            m = &trails_.back();
        }
        const bool on = t->emitting && quality >= t->min_quality && preset.trail_points > 0;
        if (on) {
            const vec2 p = t->object().position().xy();
            const bool moved =
                m->points.empty() || (p - m->points.back().position).length() >= mark_spacing;
            // A trail that starts again gets a point at once, even where it last stopped, because
            // that point carries the flag that keeps the gap from being joined.
            if (!m->was_emitting || moved) {
                m->points.push_back({p, now, !m->was_emitting});
            }
        }
        m->was_emitting = on;
        // Points are in order of time, so checking the front is enough. A preset with 0 points
        // empties the trail here.
        while (!m->points.empty() &&
               (static_cast<int>(m->points.size()) > preset.trail_points ||
                now - m->points.front().time > static_cast<double>(preset.trail_seconds))) {
            m->points.pop_front();
            if (!m->points.empty()) {
                m->points.front().strip_start = true;
            }
        }
    }

    std::erase_if(smoke_, [](const smoke& s) { return !s.owner; });
    // Counted before this update removes old puffs, so their places come free only in the next
    // one. It is negative after a change to a lower preset, and then no puffs are added.
    int budget = preset.max_puffs - static_cast<int>(puff_count());
    for (particle_emitter* e : emitters) {
        smoke* s = entry_for(smoke_, e);
        if (s == nullptr) {
            smoke_.push_back({handle<particle_emitter>(e), 0, {}});
            s = &smoke_.back();
        }
        for (puff& p : s->puffs) {
            p.age += dt;
            p.position = p.position + p.velocity * dt;
        }
        std::erase_if(s->puffs, [](const puff& p) { return p.age >= p.life; });
        // Puffs already in the air have aged and moved above, so they live out their time after
        // the emitter stops.
        if (!e->emitting || quality < e->min_quality || preset.max_puffs == 0) {
            s->pending = 0;
            continue;
        }
        // Carries fractions over between frames: at a rate of 30 and a dt of 0.016 each frame adds
        // 0.48, so the third one makes a puff and keeps 0.44.
        s->pending += e->rate * dt;
        const vec2 origin = e->object().position().xy();
        while (s->pending >= 1) {
            s->pending -= 1;
            // Puffs that find no room are still counted off, or they would all burst out once
            // there is some.
            if (budget <= 0) {
                continue;
            }
            --budget;
            puff p;
            p.position = origin + vec2{(next_random() - 0.5f) * puff_position_spread,
                                       (next_random() - 0.5f) * puff_position_spread};
            p.velocity = {(next_random() - 0.5f) * puff_speed, (next_random() - 0.5f) * puff_speed};
            p.life = puff_life_seconds + next_random() * puff_life_spread;
            p.tint = e->tint;
            s->puffs.push_back(p);
        }
    }
}

const trail_marks* marks::marks_of(const trail& t) const {
    for (const trail_marks& m : trails_) {
        if (m.owner.get() == &t) {
            return &m;
        }
    }
    return nullptr;
}

const std::vector<puff>& marks::puffs_of(const particle_emitter& e) const {
    for (const smoke& s : smoke_) {
        if (s.owner.get() == &e) {
            return s.puffs;
        }
    }
    return no_puffs;
}

std::size_t marks::puff_count() const {
    std::size_t n = 0;
    for (const smoke& s : smoke_) {
        n += s.puffs.size();
    }
    return n;
}

} // namespace engine::render
