#pragma once

#include <box2d/box2d.h>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {
class world;
class rigid_body;
} // namespace engine

namespace bench {

// The reference for the engine's racing frame: a Box2D world and nothing else, holding the
// same bodies and fixtures as an engine world's physics, that replays the motion recorded
// from the engine's frames. What the engine costs beyond it is the engine's own.
class bare_box2d_world {
public:
    // Copies every active rigid body and collider of w, where they are now.
    explicit bare_box2d_world(const engine::world& w);

    // Keeps the engine's frame just run: its fixed steps and where its bodies were going.
    void record(const engine::world& w);
    std::size_t recorded_frames() const { return frames_.size(); }
    // Replays recorded frame i: its steps, each with the bodies' velocities as recorded.
    void replay(std::size_t i);

    int body_count() const { return b2_.GetBodyCount(); }
    int fixture_count() const;

private:
    struct motion {
        b2Vec2 velocity;
        float angular_velocity; // radians per second
    };
    struct frame {
        int steps;
        std::vector<motion> bodies; // in the order of moving_
    };

    b2World b2_{b2Vec2(0, 0)};
    std::vector<const engine::rigid_body*> sources_;
    std::vector<b2Body*> moving_;
    std::vector<frame> frames_;
};

} // namespace bench
