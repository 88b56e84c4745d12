#pragma once

#include <cstddef>
#include <memory>

// Base of what the user can remove while windows, messages or threads still refer to it (a
// document, a project). They keep a RefRemovivel, which reads null once the object is gone.
class Removivel {
public:
    Removivel() = default;
    Removivel(const Removivel&) = delete;
    Removivel& operator=(const Removivel&) = delete;

protected:
    ~Removivel() = default;

private:
    template <typename T> friend class RefRemovivel;
    // Lives exactly as long as the object; references watch it without keeping it.
    std::shared_ptr<const bool> vida_ = std::make_shared<const bool>(true);
};

// A reference that notices the removal of its object. Taking or copying one is safe on any thread;
// Get is read where the object is removed (the user-interface thread), so a non-null answer stays
// valid for the rest of that call.
template <typename T> class RefRemovivel {
public:
    RefRemovivel() = default;
    RefRemovivel(std::nullptr_t) {}
    RefRemovivel(T* objeto) : objeto_(objeto) {
        if (objeto)
            vida_ = static_cast<const Removivel*>(objeto)->vida_;
    }

    // The object, or null when there was none or it is gone.
    T* Get() const { return vida_.expired() ? nullptr : objeto_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

    friend bool operator==(const RefRemovivel& r, const T* p) { return r.Get() == p; }
    friend bool operator==(const RefRemovivel& r, std::nullptr_t) { return r.Get() == nullptr; }

private:
    T* objeto_ = nullptr;
    std::weak_ptr<const bool> vida_;
};
