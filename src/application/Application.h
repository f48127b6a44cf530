#pragma once

#include "Creatable.h"

#include <QFont>
#include <QString>

#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class QApplication;
class QWidget;

namespace application {

// The program's application object: it readies Qt and the form font, keeps the title (shown only
// as the error box's caption), creates the long-lived windows and the data module in a fixed
// order, owns them, runs the event loop and frees them at the end, the last created first.
//
// Qt gives every top-level window a task bar button of its own, so the main window carries the
// program's button, with its own caption, without being asked to.
//
// The program reads no command line: Qt is handed the program's name alone, so that none of its
// own options (-reverse, -qwindowgeometry, -platform, -style …) reach it from there. Qt's
// environment variables still apply: they are how the desktop adapts the toolkit to the screen.
class Application {
public:
    // `argc` and `argv` are the process's; only argv[0] is used.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static bool exists();
    static Application& instance();

    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Tahoma, 11 pixels high: the font of every window, which their controls take over. Where
    // Tahoma is not installed it is the system's sans-serif font at that size.
    const QFont& formFont() const { return formFont_; }

    // The first window created: the one shown by run() and whose closing ends it.
    QWidget* mainForm() const { return mainForm_; }

    // Creates a T owned by the application. `reference` points at the new object from the
    // moment its construction begins, so that code run during the construction can already
    // reach it through its global; it is reset to null if the construction fails, and when the
    // application frees the object. `loaded` runs between the constructor and the object's last
    // act of creation (Creatable::afterConstruction): there objects made earlier complete their
    // references to the new one.
    template <typename T> void createForm(T*& reference);
    template <typename T, typename Loaded> void createForm(T*& reference, Loaded&& loaded);

    // Shows the main window, in the state the program was started for, and processes events
    // until it is closed; returns the exit status.
    int run();

private:
    struct Owned {
        void* object;
        void (*destroy)(void*);
        void* reference; // the T*& given to createForm
        void (*clear)(void*);
    };
    void adopt(Owned owned, QWidget* widget) noexcept;

    // What Qt is given in place of the command line; Qt keeps references to both for its whole
    // life, so they are declared before it.
    std::string programName_;
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> qt_;
    QFont formFont_;
    QString title_;
    QWidget* mainForm_ = nullptr;
    std::vector<Owned> owned_;
};

template <typename T> void Application::createForm(T*& reference) {
    createForm(reference, [](T&) {});
}

template <typename T, typename Loaded>
void Application::createForm(T*& reference, Loaded&& loaded) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // Reserved now so that taking ownership of the finished object cannot fail.
    owned_.reserve(owned_.size() + 1);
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
    reference = object;
    QWidget* widget = nullptr;
    if constexpr (std::is_base_of_v<QWidget, T>)
        widget = object;
    adopt({object,
           [](void* p) {
               static_cast<T*>(p)->~T();
               ::operator delete(p);
           },
           &reference, [](void* r) { *static_cast<T**>(r) = nullptr; }},
          widget);
    std::forward<Loaded>(loaded)(*object);
    if constexpr (std::is_base_of_v<Creatable, T>)
        static_cast<Creatable*>(object)->afterConstruction();
}

} // namespace application
