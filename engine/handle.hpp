#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Raised when code reaches through a handle whose target is gone. The engine catches it at
// the callback boundary and logs it, so a missing scene reference ends one callback only.
class missing_reference_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a handle can point at: owns a small control block that is cleared when
// the target dies, so handles read as missing instead of dangling. The block is made when the
// first handle is: most objects and components never have one, and a scene of many costs
// two allocations fewer each.
class tracked {
public:
    tracked() = default;
    tracked(const tracked&) = delete;
    tracked& operator=(const tracked&) = delete;
    virtual ~tracked() {
        if (alive_) {
            *alive_ = false;
        }
    }

    // Whether the target lives; a handle's check needs nothing of the target itself.
    const std::shared_ptr<bool>& control_block() const {
        if (!alive_) {
            alive_ = std::make_shared<bool>(true);
        }
        return alive_;
    }

private:
    mutable std::shared_ptr<bool> alive_;
};

template <class T> class handle {
public:
    handle() = default;
    handle(std::nullptr_t) {}
    handle(T* target) : block_(target ? target->control_block() : nullptr), target_(target) {}
    template <class U>
    handle(const handle<U>& other) requires std::is_convertible_v<U*, T*>
        : handle(static_cast<T*>(other.get())) {}

    T* get() const { return block_ && *block_ ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    void reset() { *this = handle(); }

    T& require() const {
        if (T* t = get()) {
            return *t;
        }
        throw missing_reference_error(block_ ? "reference to a destroyed object"
                                             : "reference not set");
    }

    friend bool operator==(const handle& a, const handle& b) { return a.get() == b.get(); }

private:
    std::shared_ptr<bool> block_;
    T* target_ = nullptr;
};

} // namespace engine
