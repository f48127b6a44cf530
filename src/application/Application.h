#pragma once

#include "Creatable.h"

#include <QString>

#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class QApplication;
class QWidget;

namespace application {

// The program's application object: it readies Qt, keeps the title (shown only as the error
// box's caption), creates the long-lived windows and the data module in a fixed order, owns them,
// runs the event loop and frees them at the end, the last created first.
class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static bool exists();
    static Application& instance();

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // The first window created: the one shown by run() and whose closing ends it.
    QWidget* mainForm() const { return mainForm_; }

    // Creates a T owned by the application. `reference` points at the new object from the
    // moment its construction begins, so that code run during the construction can already
    // reach it through its global; it is reset to null if the construction fails.
    template <typename T> void createForm(T*& reference);

    // Shows the main window and processes events until it is closed; returns the exit status.
    int run();

private:
    struct Owned {
        void* object;
        void (*destroy)(void*);
    };
    void adopt(Owned owned, QWidget* widget);

    std::unique_ptr<QApplication> qt_;
    QString title_;
    QWidget* mainForm_ = nullptr;
    std::vector<Owned> owned_;
};

template <typename T> void Application::createForm(T*& reference) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    T* object = nullptr;
    try {
        object = new (storage) T();
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    QWidget* widget = nullptr;
    if constexpr (std::is_base_of_v<QWidget, T>)
        widget = object;
    adopt({object,
           [](void* p) {
               static_cast<T*>(p)->~T();
               ::operator delete(p);
           }},
          widget);
    if constexpr (std::is_base_of_v<Creatable, T>)
        static_cast<Creatable*>(object)->afterConstruction();
}

} // namespace application
