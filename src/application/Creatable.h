#pragma once

namespace application {

// A long-lived object that the application creates: once its constructor has finished, the
// application calls afterConstruction(), where it finishes what the last act of its creation
// does (a child window becomes visible and runs its show handler; the data module runs its
// creation handler).
class Creatable {
public:
    virtual ~Creatable() = default;
    virtual void afterConstruction() {}
};

} // namespace application
